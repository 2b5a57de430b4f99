// The access-point linkage dialog, its group combo box and the combination
// model headed by "Clear".

#include <ui/CombinationModelWithClearItem.h>
#include <ui/GroupComboBox.h>
#include <ui/LinkageAccessPoint.h>

#include <calyxguitoolkit/FilterViewContainer.h>
#include <calyxguitoolkit/TreeView.h>
#include <tessarel/AccessControlSimulation.h>
#include <tessarel/LogicModel.h>

#include "ModalAnswer.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QtTest>


using CalyxPlayWindow::CCombinationModelWithClearItem;
using CalyxPlayWindow::CGroupComboBox;
using CalyxPlayWindow::CLinkageAccessPoint;
namespace Sim = Tessarel::Simulation;

namespace {

// Role under which the hand-built items hold their door ID and the tests read it back through the
// combination model. Group items made by Group() have no value there.
constexpr int kDoorIDRole = 824;

// Rows of the combination model: 0 "Clear", 1 "Building A" (11 Front, 12 Back), 2 "Building B" (21 Gate).
void LoadDoors()
{
    // Goes into simulation state shared by the whole program, so the dialog tests call this before
    // they construct the dialog, and cleanup() takes it away again. "Building A" is row 1, not 0,
    // in the combined model because "Clear" comes first.
    Sim::SetDoorGroups({{QStringLiteral("Building A"), {{11, QStringLiteral("Front")}, {12, QStringLiteral("Back")}}},
                        {QStringLiteral("Building B"), {{21, QStringLiteral("Gate")}}}});
}

// Returns an unowned item; the caller hands it to a model or a parent item, which then deletes it.
// Without an ID, or with a negative one, the role stays unset, while 0 would be stored as an ID.
QStandardItem* Item(const QString& strText, int iDoorID = -1)
{
    auto* pItem = new QStandardItem(strText);
    // Stored unsigned, the same type in which the model test searches for it with QVariant(11u).
    if (iDoorID >= 0)
        pItem->setData(static_cast<unsigned int>(iDoorID), kDoorIDRole);
    return pItem;
}

// appendRow passes ownership of the doors to the group, in list order, so the first door is child
// row 0. An empty list gives a group without doors, as the tests use for "Z".
QStandardItem* Group(const QString& strText, const QList<QStandardItem*>& doors)
{
    QStandardItem* pGroup = Item(strText);
    for (QStandardItem* pDoor : doors)
        pGroup->appendRow(pDoor);
    return pGroup;
}

// findChild matches both the type and the object name, so renaming the box inside the dialog means
// changing the name here as well.
CGroupComboBox* ComboOf(QWidget* pDialog)
{
    return pDialog->findChild<CGroupComboBox*>(QStringLiteral("m_pLinkageAccessPoint"));
}

QCheckBox* CheckBoxOf(QWidget* pDialog)
{
    return pDialog->findChild<QCheckBox*>(QStringLiteral("m_pEnableCheckBox"));
}

// The group row counts the "Clear" row: with LoadDoors() in place, (1, 1) is Back with ID 12 and
// (2, 0) is Gate with ID 21. The group row must exist, because an invalid parent index means the
// root and would yield a top-level row instead of a door.
QModelIndex Door(CGroupComboBox* pCombo, int iGroupRow, int iDoorRow)
{
    QAbstractItemModel* pModel = pCombo->LocationModel();
    return pModel->index(iDoorRow, 0, pModel->index(iGroupRow, 0));
}

// Presses a row of the combo box's pop-up tree as the operator does.
void PressRow(CGroupComboBox* pCombo, const QModelIndex& miIndex)
{
    pCombo->showPopup();
    CalyxGUIToolkit::CTreeView* pTree = pCombo->GetTreeView();
    // A row inside a collapsed group has an empty visual rectangle, so the groups are opened
    // before the position is asked for.
    pTree->expandAll();
    // visualRect answers in viewport coordinates, which is why the mouse events below go to the
    // viewport and not to the tree itself.
    const QRect rcRow = pTree->visualRect(miIndex);
    QTest::mousePress(pTree->viewport(), Qt::LeftButton, Qt::NoModifier, rcRow.center());
    QTest::mouseRelease(pTree->viewport(), Qt::LeftButton, Qt::NoModifier, rcRow.center());
}


} // namespace

// Tests the three parts from the inside out. The model tests feed the combination model from a
// QStandardItemModel, the dialog tests take their doors from the simulation and run the dialog
// modally, and the combo tests drive the box directly and count its signals. Qt Test runs the
// private slots in order of declaration; a slot ending in _data supplies the rows for the slot of
// the same name.
class TestLinkageAccessPoint : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void model_clearRowHeadsTheDoorGroups();
    void model_followsChangesOfTheDoorModel();
    void dialog_formAfterConstruction();
    void dialog_binding_data();
    void dialog_binding();
    void dialog_keys_data();
    void dialog_keys();
    void combo_pressingRows();
    void combo_modelChangeSlots();
};

// Qt Test calls this after each test function and after each data row. The dialog_binding rows
// that want no door model depend on it, since an earlier row may have loaded the doors.
void TestLinkageAccessPoint::cleanup()
{
    Sim::ClearDoorGroups();
}

void TestLinkageAccessPoint::model_clearRowHeadsTheDoorGroups()
{
    QStandardItemModel doors;
    doors.appendRow(Group(QStringLiteral("A"), {Item(QStringLiteral("Front"), 11)}));
    CCombinationModelWithClearItem model;
    // Attached while the model has just its "Clear" row, so the tester also checks the row
    // notifications that AddModel sends.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), 1);
    model.AddModel(&doors);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.columnCount(), 1);

    const QModelIndex miClear = model.index(0, 0);
    QCOMPARE(miClear.data().toString(), QStringLiteral("Clear"));
    // The "Clear" row repeats its text under this role and a group row has nothing there, so the
    // role tells the two apart even if a group were itself named "Clear".
    QCOMPARE(miClear.data(Qt::UserRole + 1).toString(), QStringLiteral("Clear"));
    QVERIFY(!(model.flags(miClear) & Qt::ItemIsEditable));
    QCOMPARE(model.rowCount(miClear), 0);

    const QModelIndex miGroup = model.index(1, 0);
    QCOMPARE(miGroup.data().toString(), QStringLiteral("A"));
    QVERIFY(!miGroup.data(Qt::UserRole + 1).isValid());
    const QModelIndex miDoor = model.index(0, 0, miGroup);
    QCOMPARE(miDoor.data(kDoorIDRole).toUInt(), 11u);
    // A tree view walks upwards through parent(), so a door has to lead back to the very index its
    // group has in the combined model, row 1, and not to the source model's row 0.
    QCOMPARE(miDoor.parent(), miGroup);

    // The search starts at the "Clear" row and needs MatchRecursive, because doors sit one level
    // below the rows it walks. The limit of 1 stops it at the first hit.
    const QModelIndexList hits =
        model.match(model.index(0, 0), kDoorIDRole, QVariant(11u), 1, Qt::MatchExactly | Qt::MatchRecursive);
    QCOMPARE(hits.size(), 1);
    QCOMPARE(hits.first(), miDoor);
}

void TestLinkageAccessPoint::model_followsChangesOfTheDoorModel()
{
    QStandardItemModel doors;
    CCombinationModelWithClearItem model;
    model.AddModel(&doors);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

    doors.appendRow(Group(QStringLiteral("A"), {Item(QStringLiteral("Front"), 11), Item(QStringLiteral("Back"), 12)}));
    doors.appendRow(Group(QStringLiteral("B"), {Item(QStringLiteral("Gate"), 21)}));
    QCOMPARE(model.rowCount(), 3);
    // Group B is source row 1 and combined row 2. A persistent index is moved along only when the
    // model announces its insertions and removals properly, so this one checks the forwarding
    // through the rest of the test.
    const QPersistentModelIndex miGate = model.index(0, 0, model.index(2, 0));
    QCOMPARE(miGate.data().toString(), QStringLiteral("Gate"));

    // Source row 0 becomes combined row 1, below "Clear", and pushes Gate's group from row 2 to
    // row 3.
    doors.insertRow(0, Group(QStringLiteral("Z"), {}));
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("Z"));
    QCOMPARE(miGate.data().toString(), QStringLiteral("Gate"));
    QCOMPARE(miGate.parent().row(), 3);

    QSignalSpy spyChanged(&model, &QAbstractItemModel::dataChanged);
    // item() counts in the source model, where Z is 0, A is 1 and B is 2. The spy expects a single
    // change, reported with the combined model's index and not the source's.
    doors.item(2)->child(0)->setText(QStringLiteral("Main gate"));
    QCOMPARE(spyChanged.count(), 1);
    QCOMPARE(spyChanged.first().at(0).toModelIndex(), QModelIndex(miGate));
    QCOMPARE(miGate.data().toString(), QStringLiteral("Main gate"));

    // Removes Front from group A, which is source row 1 but combined row 2; Back, ID 12, moves up
    // to door row 0.
    doors.item(1)->removeRow(0);
    QCOMPARE(model.rowCount(model.index(2, 0)), 1);
    QCOMPARE(model.index(0, 0, model.index(2, 0)).data(kDoorIDRole).toUInt(), 12u);

    // Takes Z and A away in one step. Only "Clear" and B remain, so Gate's group drops from row 3
    // to row 1 while the persistent index stays valid.
    doors.removeRows(0, 2);
    QCOMPARE(model.rowCount(), 2);
    QVERIFY(miGate.isValid());
    QCOMPARE(miGate.parent().row(), 1);

    // Clearing resets the source model instead of removing row by row; the "Clear" row does not
    // belong to the source and has to survive it.
    doors.clear();
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("Clear"));
}

void TestLinkageAccessPoint::dialog_formAfterConstruction()
{
    LoadDoors();
    CLinkageAccessPoint dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Linkage Access Point Configure"));
    QCOMPARE(dialog.GetTitle(), QStringLiteral("Linkage Access Point Configure"));
    QCOMPARE(dialog.size(), QSize(400, 200));
    // The blank at the end belongs to the expected text.
    QCOMPARE(CheckBoxOf(&dialog)->text(), QStringLiteral("Enable Linkage Access Point "));
    QVERIFY(!CheckBoxOf(&dialog)->isChecked());
    auto* pLabel = dialog.findChild<QLabel*>(QStringLiteral("label"));
    QCOMPARE(pLabel->text(), QStringLiteral("Linkage Access Point:"));
    QVERIFY(!pLabel->isEnabled());
    QVERIFY(!ComboOf(&dialog)->isEnabled());
    // Top-level rows only: "Clear" and the two buildings. The doors are counted below their
    // groups.
    QCOMPARE(ComboOf(&dialog)->LocationModel()->rowCount(), 3);
    // -1 stands for no linked door, both here and in the stored and result columns of
    // dialog_binding.
    QCOMPARE(dialog.GetDoorID(), -1);

    CheckBoxOf(&dialog)->click();
    QVERIFY(pLabel->isEnabled());
    QVERIFY(ComboOf(&dialog)->isEnabled());
}

// What the operator does before pressing OK. Tick leaves an already ticked box alone, the Pick
// actions tick it first if needed, and TickUntick clicks twice, ending where it began but as a
// deliberate change.
enum class Action { None, Tick, PickBack, PickGate, PressClear, Untick, TickUntick };
// Lets QTest::addColumn and QFETCH carry the enumeration inside a QVariant.
Q_DECLARE_METATYPE(Action)

void TestLinkageAccessPoint::dialog_binding_data()
{
    QTest::addColumn<bool>("doorModel");
    // With -1 the test does not call SetDoorID at all, so the dialog keeps its state from
    // construction.
    QTest::addColumn<int>("storedID");
    QTest::addColumn<Action>("action");
    QTest::addColumn<bool>("checkedAtStart");
    QTest::addColumn<QString>("shownAtStart");
    QTest::addColumn<int>("result");

    QTest::newRow("no binding, OK") << true << -1 << Action::None << false << "" << -1;
    // A tick alone names no door, so the result is still -1.
    QTest::newRow("no binding, ticked, nothing chosen") << true << -1 << Action::Tick << false << "" << -1;
    QTest::newRow("no binding, door chosen") << true << -1 << Action::PickBack << false << "" << 12;
    QTest::newRow("binding kept") << true << 11 << Action::None << true << "Front" << 11;
    QTest::newRow("binding changed") << true << 11 << Action::PickGate << true << "Front" << 21;
    QTest::newRow("binding cleared by the Clear row") << true << 11 << Action::PressClear << true << "Front" << -1;
    // Unticking counts as removing the link, although Front is still the last door chosen.
    QTest::newRow("binding removed by unticking") << true << 11 << Action::Untick << true << "Front" << -1;
    // A binding the dialog cannot show is not erased by a plain OK.
    QTest::newRow("no door model, binding kept") << false << 11 << Action::None << false << "" << 11;
    QTest::newRow("no door model, ticked, binding kept") << false << 11 << Action::Tick << false << "" << 11;
    // The box ends unticked just as in the plain OK row above, yet the result is -1 and not 11:
    // the operator's own unticking erases even a link the dialog could not show.
    QTest::newRow("no door model, ticked and unticked") << false << 11 << Action::TickUntick << false << "" << -1;
    QTest::newRow("no door model, no binding") << false << -1 << Action::Tick << false << "" << -1;
    // ID 99 matches none of the loaded doors 11, 12 and 21. The dialog starts ticked with an empty
    // box, and OK hands 99 back unless another row is pressed.
    QTest::newRow("door not in the model, binding kept") << true << 99 << Action::None << true << "" << 99;
    QTest::newRow("door not in the model, Clear row") << true << 99 << Action::PressClear << true << "" << -1;
    QTest::newRow("door not in the model, another door") << true << 99 << Action::PickGate << true << "" << 21;
}

void TestLinkageAccessPoint::dialog_binding()
{
    QFETCH(bool, doorModel);
    QFETCH(int, storedID);
    QFETCH(Action, action);
    QFETCH(bool, checkedAtStart);
    QFETCH(QString, shownAtStart);
    QFETCH(int, result);

    if (doorModel)
        LoadDoors();
    CLinkageAccessPoint dialog;
    if (storedID != -1)
        dialog.SetDoorID(storedID);
    QCOMPARE(CheckBoxOf(&dialog)->isChecked(), checkedAtStart);
    QCOMPARE(ComboOf(&dialog)->isEnabled(), checkedAtStart);
    QCOMPARE(ComboOf(&dialog)->currentText(), shownAtStart);

    // Stays true for the actions that do not press "Clear". It is verified after RunModal because
    // a failing QVERIFY inside the lambda would merely leave the lambda, before OK is clicked.
    bool bPopupClosed = true;
    const int iResult = RunModal(dialog, [&](CLinkageAccessPoint* pDialog) {
        CGroupComboBox* pCombo = ComboOf(pDialog);
        QCheckBox* pCheck = CheckBoxOf(pDialog);
        switch (action) {
        case Action::None:
            break;
        case Action::Tick:
            // click() toggles, so without this test a dialog that starts ticked would be unticked.
            if (!pCheck->isChecked())
                pCheck->click();
            break;
        case Action::TickUntick:
            pCheck->click();
            pCheck->click();
            break;
        case Action::Untick:
            pCheck->click();
            break;
        case Action::PickBack:
        case Action::PickGate:
            // The combo box is disabled while the check box is unticked, so the link is enabled
            // before a door is picked.
            if (!pCheck->isChecked())
                pCheck->click();
            PressRow(pCombo, action == Action::PickBack ? Door(pCombo, 1, 1) : Door(pCombo, 2, 0));
            break;
        case Action::PressClear:
            // Pressing "Clear" must both close the pop-up and empty the box. With stored ID 99 the
            // box is empty from the start, and there the result column shows that the link was
            // dropped.
            PressRow(pCombo, pCombo->LocationModel()->index(0, 0));
            bPopupClosed = !pCombo->IsPopupVisible() && pCombo->count() == 0;
            break;
        }
        pDialog->GetOKBtn()->click();
    });
    QCOMPARE(iResult, int(QDialog::Accepted));
    QVERIFY(bPopupClosed);
    QCOMPARE(dialog.GetDoorID(), result);
}

void TestLinkageAccessPoint::dialog_keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("dialogResult");
    QTest::newRow("Return") << int(Qt::Key_Return) << int(QDialog::Accepted);
    QTest::newRow("Enter") << int(Qt::Key_Enter) << int(QDialog::Accepted);
    QTest::newRow("Select") << int(Qt::Key_Select) << int(QDialog::Accepted);
    QTest::newRow("Escape") << int(Qt::Key_Escape) << int(QDialog::Rejected);
}

void TestLinkageAccessPoint::dialog_keys()
{
    QFETCH(int, key);
    QFETCH(int, dialogResult);
    LoadDoors();
    CLinkageAccessPoint dialog;
    // Starts from Front, 11, and then picks Gate, 21, so that the accepted and the cancelled
    // result differ.
    dialog.SetDoorID(11);
    const int iResult = RunModal(dialog, [&](CLinkageAccessPoint* pDialog) {
        PressRow(ComboOf(pDialog), Door(ComboOf(pDialog), 2, 0));
        // Key_Select has no text, so the event goes in as it is.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // Sent straight to the dialog, so it does not matter which child has the focus. sendEvent
        // returns after delivery, which allows the event to live on the stack.
        QApplication::sendEvent(pDialog, &press);
    });
    QCOMPARE(iResult, dialogResult);
    // A cancelled dialog leaves the result as given.
    QCOMPARE(dialog.GetDoorID(), dialogResult == QDialog::Accepted ? 21 : 11);
}

void TestLinkageAccessPoint::combo_pressingRows()
{
    QWidget host;
    host.resize(400, 100);
    auto* pCombo = new CGroupComboBox(&host);
    pCombo->setGeometry(10, 10, 300, 24);
    QStandardItemModel doors;
    doors.appendRow(Group(QStringLiteral("A"), {Item(QStringLiteral("Front"), 11), Item(QStringLiteral("Back"), 12)}));
    CCombinationModelWithClearItem model;
    model.AddModel(&doors);
    pCombo->SetLocationModel(&model);
    host.show();
    // The pop-up's rows are pressed by their position on screen, so the host must be shown first.
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    // The counts run on through the whole test, as pressed/changed: 1/0 after the group row, 2/1
    // after Back, still 2/1 after Back again, and 2/2 after Front is set by code.
    QSignalSpy spyPressed(pCombo, &CGroupComboBox::SignalPressed);
    QSignalSpy spyChanged(pCombo, &CGroupComboBox::SignalCurrentIndexChanged);

    // A group row: passed on, nothing selected, the pop-up stays.
    PressRow(pCombo, model.index(1, 0));
    QCOMPARE(spyPressed.count(), 1);
    QCOMPARE(spyChanged.count(), 0);
    QVERIFY(pCombo->IsPopupVisible());
    QVERIFY(!pCombo->GetCurrentIndex().isValid());

    // A door: closes the pop-up, shows the door, both signals.
    const QModelIndex miBack = model.index(1, 0, model.index(1, 0));
    PressRow(pCombo, miBack);
    QVERIFY(!pCombo->IsPopupVisible());
    // The box itself holds just the chosen door as its one item; the full tree lives in the
    // pop-up.
    QCOMPARE(pCombo->count(), 1);
    QCOMPARE(pCombo->currentText(), QStringLiteral("Back"));
    QCOMPARE(pCombo->GetCurrentIndex(), miBack);
    QCOMPARE(spyPressed.count(), 2);
    QCOMPARE(spyChanged.count(), 1);
    QCOMPARE(spyChanged.last().at(0).toModelIndex(), miBack);

    // The same door again: the pop-up closes, no signal.
    PressRow(pCombo, miBack);
    QVERIFY(!pCombo->IsPopupVisible());
    QCOMPARE(spyPressed.count(), 2);
    QCOMPARE(spyChanged.count(), 1);

    // Set programmatically: only the change signal; invalid and top-level indexes are ignored.
    const QModelIndex miFront = model.index(0, 0, model.index(1, 0));
    pCombo->SetCurrentIndex(miFront);
    QCOMPARE(spyPressed.count(), 2);
    QCOMPARE(spyChanged.count(), 2);
    QCOMPARE(pCombo->currentText(), QStringLiteral("Front"));
    // The tree follows a selection made by code, so the pop-up opens on the right row.
    QCOMPARE(pCombo->GetTreeView()->currentIndex(), miFront);
    // Three calls that must change nothing: an invalid index, a group row, and the door that is
    // already current.
    pCombo->SetCurrentIndex(QModelIndex());
    pCombo->SetCurrentIndex(model.index(1, 0));
    pCombo->SetCurrentIndex(miFront);
    QCOMPARE(spyChanged.count(), 2);
    QCOMPARE(pCombo->GetCurrentIndex(), miFront);

    pCombo->ClearSelection();
    QCOMPARE(pCombo->count(), 0);
    // Without a selection both rows are -1 and the box holds no item.
    QCOMPARE(pCombo->GetCurrentGroupRow(), -1);
    QCOMPARE(pCombo->GetCurrentDoorRow(), -1);
    QVERIFY(!pCombo->GetCurrentIndex().isValid());
}

// Uses the door model directly, without the "Clear" row, so group rows start at 0 and (0, 1) means
// A1. The steps build on each other, and each expected row follows from the rows left by the step
// before.
void TestLinkageAccessPoint::combo_modelChangeSlots()
{
    CGroupComboBox combo;
    QStandardItemModel doors;
    doors.appendRow(Group(QStringLiteral("A"), {Item(QStringLiteral("A0"), 1), Item(QStringLiteral("A1"), 2),
                                                Item(QStringLiteral("A2"), 3)}));
    doors.appendRow(Group(QStringLiteral("B"), {Item(QStringLiteral("B0"), 4)}));
    // From here the model's own notifications drive the box.
    combo.SetLocationModel(&doors);
    QSignalSpy spyChanged(&combo, &CGroupComboBox::SignalCurrentIndexChanged);
    combo.SetCurrentIndex(0, 1);
    QCOMPARE(combo.currentText(), QStringLiteral("A1"));

    // A door inserted before the current one moves it down.
    doors.item(0)->insertRow(0, Item(QStringLiteral("new"), 9));
    // The door was at row 1; "new" at row 0 pushes it to 2. The box must follow the door, not keep
    // the row number.
    QCOMPARE(combo.GetCurrentDoorRow(), 2);
    QCOMPARE(combo.GetCurrentIndex().data().toString(), QStringLiteral("A1"));

    // A group inserted before the current one moves it down; one in another group changes nothing.
    doors.insertRow(0, Group(QStringLiteral("Z"), {}));
    QCOMPARE(combo.GetCurrentGroupRow(), 1);
    // Group row 2 is B now that Z has taken row 0.
    doors.item(2)->appendRow(Item(QStringLiteral("B1"), 5));
    QCOMPARE(combo.GetCurrentIndex().data().toString(), QStringLiteral("A1"));

    // The current door's new name reaches the box.
    doors.item(1)->child(2)->setText(QStringLiteral("A1 renamed"));
    QCOMPARE(combo.currentText(), QStringLiteral("A1 renamed"));

    // A door removed before the current one moves it up.
    doors.item(1)->removeRow(0);
    QCOMPARE(combo.GetCurrentDoorRow(), 1);
    QCOMPARE(combo.GetCurrentIndex().data().toString(), QStringLiteral("A1 renamed"));

    // The current door removed: the door in its place becomes current.
    spyChanged.clear();
    // Group A holds A0, A1 and A2, so A2 slides into row 1. The current row number stays the same
    // although the door differs, and one change signal is still due.
    doors.item(1)->removeRow(1);
    QCOMPARE(combo.GetCurrentIndex().data().toString(), QStringLiteral("A2"));
    QCOMPARE(combo.currentText(), QStringLiteral("A2"));
    QCOMPARE(spyChanged.count(), 1);

    // The last door of its group removed: the group's last row becomes current.
    doors.item(1)->removeRow(1);
    // A0 and A2 were left and the current one, row 1, is gone. No door follows it, so the choice
    // falls back to row 0.
    QCOMPARE(combo.GetCurrentIndex().data().toString(), QStringLiteral("A0"));

    // The group's only door removed: nothing is current, the box is empty.
    spyChanged.clear();
    doors.item(1)->removeRow(0);
    QVERIFY(!combo.GetCurrentIndex().isValid());
    QCOMPARE(combo.count(), 0);
    // Losing the last choice is announced as well, once, with an invalid index.
    QCOMPARE(spyChanged.count(), 1);
    QVERIFY(!spyChanged.first().at(0).toModelIndex().isValid());

    // The current group removed: the first group's first door, when it has one, becomes current.
    combo.SetCurrentIndex(2, 0);
    QCOMPARE(combo.currentText(), QStringLiteral("B0"));
    doors.removeRow(2);
    // Only Z and A are left, both without doors, so no door can become current. The group row is 1
    // while the door row is -1: a valid group row alone does not mean that a door is chosen.
    QCOMPARE(combo.GetCurrentGroupRow(), 1);
    QCOMPARE(combo.GetCurrentDoorRow(), -1);
    QCOMPARE(combo.count(), 0);
}

// Supplies main() with a QApplication. The include below it is needed because the Q_OBJECT class
// is declared in this source file and not in a header.
QTEST_MAIN(TestLinkageAccessPoint)
#include "tst_LinkageAccessPoint.moc"
