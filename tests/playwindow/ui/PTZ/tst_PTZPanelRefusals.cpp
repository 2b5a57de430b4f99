// The PTZ panel on a device that refuses every PTZ call: each control an operator can
// reach is used once, and afterwards the panel shows what the device holds (nothing
// switched on, no preset named, no patrol point) and the device is where it was.

#include <ui/PTZ/InputPresetInfoDlg.h>
#include <ui/PTZ/PTZControl.h>
#include <ui/PTZ/PTZControlWnd.h>

#include <ModalAnswer.h>
#include <SiteBuilder.h>

#include <calyxdesk/Simulation.h>
#include <calyxguitoolkit/BaseDialogWithBottom.h>
#include <pavosdk/PavoSDK.h>
#include <pavosdk/Simulation.h>
#include <simwiring/PtzWiring.h>
#include <tessarel/Simulation.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

namespace Device = PavoSDK::Simulation;
using CalyxPlayWindow::CPTZControlWnd;

namespace {

constexpr int kCameraID = 1;

// Every device call a PTZ control ends in.
const char* const kPtzCalls[] = {
    "PAVO_PTZControlWithSpeed", "PAVO_PTZPreset",     "PAVO_PTZCruise",       "PAVO_PTZTrack",
    "PAVO_PTZTrackEx",          "PAVO_PTZSelZoomIn",  "PAVO_GetPTZCruise",    "PAVO_GetPresetName",
    "PAVO_SetPresetName",       "PAVO_FocusOnePush",  "PAVO_ResetLens",       "PAVO_SetManualDeicing",
};

} // namespace

class TestPTZPanelRefusals : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void everyControlOnARefusingDevice_data();
    void everyControlOnARefusingDevice();
};

void TestPTZPanelRefusals::init()
{
    QString strError;
    CSiteBuilder site;
    site.Camera(kCameraID, "Gate", 101).OnDevice("{D1}", 1).DeviceName("Dome").Size(320, 180).Ptz();
    QVERIFY2(site.Load(&strError), qPrintable(strError));
    Device::Reset();
    SimWiring::WirePtzToDevices();
    Tessarel::Simulation::SetWidgetsShown(false);
    Tessarel::Simulation::ClearRecords();
}

void TestPTZPanelRefusals::cleanup()
{
    Device::ClearInjectedErrors();
    SimWiring::UnwirePtzFromDevices();
}

void TestPTZPanelRefusals::everyControlOnARefusingDevice_data()
{
    QTest::addColumn<int>("error");
    QTest::newRow("parameter") << int(PAVO_ERROR_PARAMETER);
    QTest::newRow("not supported") << int(PAVO_ERROR_NOT_SUPPORTED);
    QTest::newRow("buffer too small") << int(PAVO_ERROR_BUFFER_TOO_SMALL);
}

void TestPTZPanelRefusals::everyControlOnARefusingDevice()
{
    QFETCH(int, error);
    calyxdesk::ICamera* pCamera = Tessarel::Simulation::FindCamera(kCameraID);
    const Device::PtzPosition before = Device::GetPtzPosition(pCamera->GetLoginID(), pCamera->GetChannelNumber());

    CPTZControlWnd panel(nullptr, false, false, false);
    QVERIFY(panel.SetCamera(pCamera, std::string()));
    panel.SetEnable(true);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    for (const char* pCall : kPtzCalls)
        Device::InjectError(pCamera->GetLoginID(), pCall, Device::kAnyCommand, uint32_t(error), Device::kAlways);

    // Every question is answered yes, every name given, so each command reaches the device.
    CModalAnswerer<QDialog> answerer([](QDialog* pDialog) {
        if (auto* pPreset = qobject_cast<CalyxPlayWindow::CInputPresetInfoDlg*>(pDialog)) {
            auto* pEdit = pPreset->findChild<QLineEdit*>(QStringLiteral("m_pEditName"));
            QTest::keyClicks(pEdit, QStringLiteral("Gate"));
            QTest::keyClick(pPreset, Qt::Key_Return);
            // A refused save closes it too; one that stays open would wait for ever.
            if (pPreset->isVisible())
                pPreset->reject();
            return;
        }
        // OK as the operator clicks it.
        if (auto* pToolkit = qobject_cast<CalyxGUIToolkit::CBaseDialogWithBottom*>(pDialog))
            QTest::mouseClick(pToolkit->GetOKBtn(), Qt::LeftButton);
        else
            pDialog->accept();
    });

    auto* pTabs = panel.findChild<QTabWidget*>(QStringLiteral("m_pTabWidget"));
    QVERIFY(pTabs);
    int iUsed = 0;
    for (int iTab = 0; iTab < pTabs->count(); ++iTab) {
        pTabs->setCurrentIndex(iTab);
        for (QAbstractButton* pButton : panel.findChildren<QAbstractButton*>()) {
            if (!pButton->isVisible() || !pButton->isEnabled() || pButton->window() != &panel)
                continue;
            // A press and a release, held for nothing, as a quick click.
            QTest::mouseClick(pButton, Qt::LeftButton);
            ++iUsed;
        }
        // The patrol table's cells: the Add row adds a point.
        auto* pPatrols = panel.findChild<QTableWidget*>(QStringLiteral("m_pTreeViewPatrol"));
        if (pPatrols && pPatrols->isVisible() && pPatrols->rowCount() > 0) {
            const QRect addCell = pPatrols->visualRect(pPatrols->model()->index(pPatrols->rowCount() - 1, 0));
            QTest::mouseClick(pPatrols->viewport(), Qt::LeftButton, Qt::NoModifier, addCell.center());
        }
    }
    QVERIFY(iUsed > 20);

    // The panel shows what the device holds: nothing of it changed.
    CalyxPlayWindow::CPTZControl* pControl = panel.GetPTZControl();
    QVERIFY(!pControl->IsLightOn());
    QVERIFY(!pControl->IsWiperOn());
    QVERIFY(!pControl->IsAutoScan());
    QVERIFY(!pControl->IsPatternRecording());
    QVERIFY(!pControl->IsPatternRunning());
    QVERIFY(!pControl->IsPatrolRunning());
    const Device::PtzAuxiliaries aux = Device::GetPtzAuxiliaries(pCamera->GetLoginID(), pCamera->GetChannelNumber());
    QVERIFY(!aux.bLight && !aux.bWiper && !aux.bAutoPan && !aux.bPatrolRunning && !aux.bPatternRunning);
    QCOMPARE(aux.iPatternRecording, 0);
    const Device::PtzPosition after = Device::GetPtzPosition(pCamera->GetLoginID(), pCamera->GetChannelNumber());
    QCOMPARE(after.fPan, before.fPan);
    QCOMPARE(after.fTilt, before.fTilt);
    QCOMPARE(after.fZoom, before.fZoom);
    for (int iPreset = 1; iPreset <= 300; ++iPreset)
        QVERIFY(!Device::IsPresetSet(pCamera->GetLoginID(), pCamera->GetChannelNumber(), iPreset));
    auto* pPresets = panel.findChild<QTableWidget*>(QStringLiteral("m_pTreeViewPreset"));
    QVERIFY(pPresets);
    for (int iRow = 0; iRow < pPresets->rowCount(); ++iRow)
        QVERIFY2(pPresets->item(iRow, 1)->text() != QLatin1String("Gate"), qPrintable(QString::number(iRow)));
    auto* pPatrols = panel.findChild<QTableWidget*>(QStringLiteral("m_pTreeViewPatrol"));
    QCOMPARE(pPatrols->rowCount(), 1); // the Add row only

    // Each refusal was told to the operator.
    int iErrorBoxes = 0;
    for (const Tessarel::Simulation::Notice& notice : Tessarel::Simulation::Notices())
        iErrorBoxes += notice.kind == Tessarel::Simulation::NoticeKind::ErrorBox ? 1 : 0;
    QVERIFY2(iErrorBoxes >= 10, qPrintable(QString::number(iErrorBoxes)));
}

QTEST_MAIN(TestPTZPanelRefusals)
#include "tst_PTZPanelRefusals.moc"
