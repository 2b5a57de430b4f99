// The host's door groups, door commands and snapshot picture type.

#include <tessarel/AccessControlSimulation.h>
#include <tessarel/LogicModel.h>
#include <tessarel/PublicClientController.h>

#include <QAbstractItemModelTester>
#include <QtTest>

namespace Sim = Tessarel::Simulation;

// The simulated host keeps its state for the whole process, so each test clears or restores what
// it sets; otherwise the next one would start with leftovers.
class TestAccessControl : public QObject
{
    Q_OBJECT
private slots:
    void doorGroups_treeOfGroupsAndDoors();
    void doorControl_recorded();
    void snapshotPicType();
};

void TestAccessControl::doorGroups_treeOfGroupsAndDoors()
{
    CPublicClientController* pController = CPublicClientController::Instance();
    Sim::ClearDoorGroups();
    // Without groups there is no model at all, not an empty one, so a caller has to test the
    // pointer.
    QVERIFY(pController->GetDoorGroupMgrModel() == nullptr);

    Sim::SetDoorGroups({{QStringLiteral("Hall"), {{7, QStringLiteral("East")}, {8, QStringLiteral("West")}}}});
    Tessarel::CLogicModel* pModel = pController->GetDoorGroupMgrModel();
    QVERIFY(pModel != nullptr);
    // Stays attached to the model and checks its signals and indexes during the later replacement
    // of the groups too; a breach fails the test.
    QAbstractItemModelTester tester(pModel, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(pModel->rowCount(), 1);
    const QModelIndex miHall = pModel->index(0, 0);
    QCOMPARE(miHall.data().toString(), QStringLiteral("Hall"));
    QCOMPARE(pModel->rowCount(miHall), 2);
    QCOMPARE(pModel->index(1, 0, miHall).data().toString(), QStringLiteral("West"));
    QCOMPARE(pModel->index(1, 0, miHall).data(Tessarel::CLogicModel::DoorIDRole).toUInt(), 8u);
    // A group row has no door, and the role says so with an invalid value. Converted with toUInt()
    // it would read as 0.
    QVERIFY(!miHall.data(Tessarel::CLogicModel::DoorIDRole).isValid());

    // New groups replace the rows of the same model.
    Sim::SetDoorGroups({{QStringLiteral("Lobby"), {}}, {QStringLiteral("Yard"), {{9, QStringLiteral("Gate")}}}});
    QCOMPARE(pController->GetDoorGroupMgrModel(), pModel);
    QCOMPARE(pModel->rowCount(), 2);
    QCOMPARE(pModel->index(1, 0).data().toString(), QStringLiteral("Yard"));
    Sim::ClearDoorGroups();
    QVERIFY(pController->GetDoorGroupMgrModel() == nullptr);
}

void TestAccessControl::doorControl_recorded()
{
    Sim::ClearDoorControls();
    CPublicClientController* pController = CPublicClientController::Instance();
    QVERIFY(pController->AcsDoorControl(7, 1, true));
    QVERIFY(pController->AcsDoorControl(8, 2, false));
    // A negative door is refused and must not be recorded, which is why two entries follow from
    // three calls.
    QVERIFY(!pController->AcsDoorControl(-1, 1, true));
    const QList<Sim::DoorControl> controls = Sim::DoorControls();
    QCOMPARE(controls.size(), 2);
    QCOMPARE(controls.at(0).iDoorID, 7);
    QCOMPARE(controls.at(0).iType, 1);
    QCOMPARE(controls.at(0).bFlag, true);
    QCOMPARE(controls.at(1).iDoorID, 8);
    QCOMPARE(controls.at(1).bFlag, false);
    Sim::ClearDoorControls();
    QVERIFY(Sim::DoorControls().isEmpty());
}

void TestAccessControl::snapshotPicType()
{
    QCOMPARE(CPublicClientController::Instance()->GetSnapshotPicType(), 0);
    Sim::SetSnapshotPicType(1);
    QCOMPARE(CPublicClientController::Instance()->GetSnapshotPicType(), 1);
    // Back to 0, the value that the first check expects to find.
    Sim::SetSnapshotPicType(0);
}

QTEST_MAIN(TestAccessControl)
#include "tst_AccessControl.moc"
