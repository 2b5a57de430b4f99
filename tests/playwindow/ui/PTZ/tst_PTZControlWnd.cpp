// The PTZ panel: buttons and keys to device commands, the control-type table, the
// 3D-PTZ rule, binding, abilities, and the auxiliaries that every panel of a
// camera shows alike.

#include "PtzDeviceFixture.h"

#include "ui/PTZ/PTZControl.h"
#include "ui/PTZ/PTZControlDialog.h"
#include "ui/PTZ/PTZControlWnd.h"

#include <ModalAnswer.h>

#include <calyxguitoolkit/Slider.h>
#include <calyxguitoolkit/TableWidget.h>
#include <calyxguitoolkit/WarningDlg.h>
#include <corvel/LastError.h>
#include <featrix/BasicCapability.h>
#include <featrix/DynChannelAbility.h>
#include <tessarel/PublicClientController.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <set>

using CalyxPlayWindow::CPTZControlWnd;
using Tessarel::Simulation::NoticeKind;

namespace {

// Panels are driven here by mouse, key and direct calls, and the result is read back as recorded
// text: device calls, ability queries and notices. The simulations keep those records globally, so
// a test clears them right before the step it wants to measure. Each data row runs between init
// and cleanup and so starts with newly built devices. Commands pass from the panel through a sink
// to the simulated device, and a refusal comes back as the base library's last error. Shared
// state, such as a camera's light, is checked on several panels at once.
constexpr int kDome = 1;
constexpr int kOtherDome = 2;
constexpr int kCloud = 3;
// The speed an untouched slider gives. The expected call strings below spell the same 4 out as
// text, so a change here has to be made there too.
constexpr int kSliderDefault = 4;

// The panel's device stand-in: commands reach the simulated devices, a failure is
// the base library's last error as the host wiring makes it, and listed stream
// operations fail as a faulty device would.
class CPanelDevices : public PtzTest::CPtzDevices
{
public:
    CPanelDevices()
    {
        // Listed names are tested before the command is run, so a forced failure leaves the
        // simulated device's state untouched. The error is set before returning false because the
        // caller learns the reason only through the last error.
        Lumivue::Simulation::SetPtzCommandSink([this](const Lumivue::Simulation::PtzCommand& command) {
            if (m_failing.count(command.strName)) {
                Corvel::SetLastError(Lumivue::PREVIEW_MODULE_DEVICE, PAVO_ERROR_PARAMETER);
                return false;
            }
            if (PavoSDK::Simulation::RunPtzCommand(command.iLoginID, command.iChannel, command.strName, command.args,
                                                   command.pRecord))
                return true;
            // Reached only when the simulated SDK itself refused the command. Its error number is
            // copied into the base library's last error under the same module as a forced failure,
            // so both kinds look alike to the panel.
            Corvel::SetLastError(Lumivue::PREVIEW_MODULE_DEVICE, int(PAVO_GetLastError()));
            return false;
        });
    }
    // The name must equal the command's strName exactly. Nothing takes a name out again, so the
    // operation keeps failing until this object is destroyed at the end of the row.
    void FailOperation(const std::string& strName) { m_failing.insert(strName); }

private:
    std::set<std::string> m_failing;
};

// Searches all descendants by object name. A missing button aborts the whole run through qFatal,
// which is why callers use the result without a null check.
QAbstractButton* Button(CPTZControlWnd& panel, const char* pszName)
{
    auto* pButton = panel.findChild<QAbstractButton*>(QLatin1String(pszName));
    if (!pButton)
        qFatal("no button %s", pszName);
    return pButton;
}

// Press and release are sent as separate events because the panel acts on each: a move button
// starts its command on the press and stops it on the release.
void Click(QAbstractButton* pButton)
{
    QTest::mousePress(pButton, Qt::LeftButton);
    QTest::mouseRelease(pButton, Qt::LeftButton);
}

// Returns the texts in the order they were recorded, counted from the last ClearRecords. Notices
// of other kinds are left out, so an empty list does not mean that nothing at all was shown.
QStringList NoticesOf(NoticeKind eKind)
{
    QStringList texts;
    for (const Tessarel::Simulation::Notice& notice : Tessarel::Simulation::Notices())
        if (notice.kind == eKind)
            texts << notice.strText;
    return texts;
}

// Tests compare the whole style sheet with this string, so it has to match what the panel sets
// character for character.
const QString kOnStyle =
    QStringLiteral("QPushButton{border-image:url(:/CalyxGUIToolkit/Button/Images/Button/ButtonHover.png);}");

} // namespace

class TestPTZControlWnd : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<CPanelDevices> m_pDevices;
    // Both camera pointers come from the devices object and are set again with it in init. They
    // are not to be used after cleanup.
    calyxdesk::ICamera* m_pDome = nullptr;
    calyxdesk::ICamera* m_pCloud = nullptr;

    std::unique_ptr<CPTZControlWnd> BoundPanel(calyxdesk::ICamera* pCamera)
    {
        // The panel is bound before it is enabled, and the records are cleared last, because
        // binding reads abilities and may leave entries. Building another panel clears the same
        // global records, so a test that needs several panels builds them all before its first
        // click.
        auto pPanel = std::make_unique<CPTZControlWnd>(nullptr, false, false, false);
        pPanel->SetCamera(pCamera, std::string());
        pPanel->SetEnable(true);
        PtzTest::CPtzDevices::ClearCalls();
        Tessarel::Simulation::ClearRecords();
        Featrix::Simulation::ClearQueries();
        return pPanel;
    }

private slots:
    void init()
    {
        m_pDevices = std::make_unique<CPanelDevices>();
        m_pDome = m_pDevices->AddCamera(kDome);
        // The returned pointer is not kept, since no test binds this camera. It is there so that
        // the first camera is not the only ordinary one.
        m_pDevices->AddCamera(kOtherDome);
        m_pCloud = m_pDevices->AddCamera(kCloud, PtzTest::kCloudDevice);
    }
    void cleanup() { m_pDevices.reset(); }

    void buttonsWithoutCameraSendNothing_data()
    {
        QTest::addColumn<bool>("bFishEye");
        QTest::newRow("ordinary panel") << false;
        QTest::newRow("fish-eye panel") << true;
    }
    // Without a camera the ordinary panel stays silent, while the fish-eye panel reports each
    // click by signals: two clicks give two starts and two stops. Neither one reaches a device.
    void buttonsWithoutCameraSendNothing()
    {
        QFETCH(bool, bFishEye);
        CPTZControlWnd panel(nullptr, false, bFishEye, false);
        QSignalSpy starts(&panel, &CPTZControlWnd::SignalPTZControlStart);
        QSignalSpy stops(&panel, &CPTZControlWnd::SignalPTZControlStop);
        Click(Button(panel, "m_pBtnUp"));
        Click(Button(panel, "m_pBtnFocusDistanceSub"));
        QCOMPARE(PtzTest::CPtzDevices::Calls(), QStringList());
        QCOMPARE(starts.count(), bFishEye ? 2 : 0);
        QCOMPARE(stops.count(), bFishEye ? 2 : 0);
        if (bFishEye) {
            // A start signal carries the command code first and the speed second. The
            // focus-distance-minus button reports the zoom-out code.
            QCOMPARE(starts.at(0).at(0).toInt(), CPTZControlWnd::kCodeUp);
            QCOMPARE(starts.at(0).at(1).toInt(), kSliderDefault);
            QCOMPARE(starts.at(1).at(0).toInt(), CPTZControlWnd::kCodeZoomOut);
        }
    }

    // In an expected call the numbers are code, stop flag and speed. One click on m_pBtnUp
    // therefore gives Control(21,0,4) on the press and Control(21,1,4) on the release.
    void buttonsSendTheirCodes_data()
    {
        QTest::addColumn<QString>("strButton");
        QTest::addColumn<bool>("bEnabled");
        QTest::addColumn<QStringList>("calls");
        const std::pair<const char*, int> buttons[] = {
            {"m_pBtnUp", 21},        {"m_pBtnDown", 22},           {"m_pBtnLeft", 23},
            {"m_pBtnRight", 24},     {"m_pBtnLeftUp", 25},         {"m_pBtnRightUp", 26},
            {"m_pBtnLeftDown", 27},  {"m_pBtnRightDown", 28},      {"m_pBtnFocusDistanceAdd", 11},
            {"m_pBtnFocusDistanceSub", 12}, {"m_pBtnFocusPointAdd", 13}, {"m_pBtnFocusPointSub", 14},
            {"m_pBtnApertureAdd", 15}, {"m_pBtnApertureSub", 16},
        };
        for (const auto& [name, code] : buttons)
            QTest::newRow(name) << name << true
                                << QStringList{QStringLiteral("Control(%1,0,4)").arg(code),
                                               QStringLiteral("Control(%1,1,4)").arg(code)};
        QTest::newRow("disabled up") << "m_pBtnUp" << false << QStringList();
        // This button has a name much like an aperture button's but has no command behind it, so
        // an enabled click still sends nothing.
        QTest::newRow("icon-only zoom cell") << "m_pBtnApertureSub_2" << true << QStringList();
    }
    void buttonsSendTheirCodes()
    {
        QFETCH(QString, strButton);
        QFETCH(bool, bEnabled);
        QFETCH(QStringList, calls);
        auto pPanel = BoundPanel(m_pDome);
        QAbstractButton* pButton = Button(*pPanel, strButton.toLatin1().constData());
        // Applied after BoundPanel, which enables the panel as a whole, so that the row's own flag
        // is the one in force during the click.
        pButton->setEnabled(bEnabled);
        Click(pButton);
        QCOMPARE(PtzTest::CPtzDevices::Calls("Control("), calls);
    }

    // A press is dropped when it repeats the last start with the same code and speed. The second
    // press at speed 4 vanishes; with the slider at 6 the press goes out again, and the stop
    // carries 6 as well. The stop ends the memory of the last start, so the final press at 6 is
    // sent although an equal one went before it.
    void repeatedPressesAreDropped()
    {
        auto pPanel = BoundPanel(m_pDome);
        QAbstractButton* pUp = Button(*pPanel, "m_pBtnUp");
        QTest::mousePress(pUp, Qt::LeftButton);
        QTest::mousePress(pUp, Qt::LeftButton);
        pPanel->findChild<CalyxGUIToolkit::CSlider*>("m_pSliderSpeed")->setValue(6);
        QTest::mousePress(pUp, Qt::LeftButton);
        QTest::mouseRelease(pUp, Qt::LeftButton);
        QTest::mousePress(pUp, Qt::LeftButton);
        QCOMPARE(PtzTest::CPtzDevices::Calls("Control("),
                 QStringList({"Control(21,0,4)", "Control(21,0,6)", "Control(21,1,6)", "Control(21,0,6)"}));
    }

    // The keys go to the panel itself, not to a button, and share the rule that repeats are
    // dropped: two Left presses and one release give one start and one stop. Key_A has no move and
    // must add nothing to the list.
    void arrowKeys()
    {
        auto pPanel = BoundPanel(m_pDome);
        QTest::keyPress(pPanel.get(), Qt::Key_Left);
        QTest::keyPress(pPanel.get(), Qt::Key_Left); // held down: a repeat of the same move
        QTest::keyRelease(pPanel.get(), Qt::Key_Left);
        QTest::keyPress(pPanel.get(), Qt::Key_Down);
        QTest::keyRelease(pPanel.get(), Qt::Key_Down);
        QTest::keyClick(pPanel.get(), Qt::Key_A);
        QCOMPARE(PtzTest::CPtzDevices::Calls(),
                 QStringList({"Control(23,0,4)", "Control(23,1,4)", "Control(22,0,4)", "Control(22,1,4)"}));
    }

    void controlTypeTable_data()
    {
        QTest::addColumn<int>("iType");
        QTest::addColumn<QStringList>("calls");
        // -1: the answer is the device's (a preset, route or pattern the device may not have)
        QTest::addColumn<int>("iResult");
        QTest::newRow("0 none") << 0 << QStringList() << 0;
        // The index plus one is the control type, so type 1 sends code 13 and type 3 sends code
        // 11. The order follows the type numbers, not the codes.
        const int lens[] = {13, 14, 11, 12, 15, 16};
        for (int i = 0; i < 6; ++i)
            QTest::newRow(qPrintable(QString("%1 lens").arg(i + 1)))
                << i + 1 << QStringList{QStringLiteral("Control(%1,0,5)").arg(lens[i])} << 1;
        // Light, wiper and auto pan go out with 4 although the test passes 5 as the speed, unlike
        // the lens and move types around them.
        QTest::newRow("7 light") << 7 << QStringList{"Control(2,0,4)"} << 1;
        QTest::newRow("8 wiper") << 8 << QStringList{"Control(3,0,4)"} << 1;
        QTest::newRow("9 auto pan") << 9 << QStringList{"Control(29,0,4)"} << 1;
        // Types 10 to 17 in order: type 10 sends 21, type 11 sends 26, and type 17 sends 25.
        // Reordering this array would pair moves with the wrong types.
        const int moves[] = {21, 26, 24, 28, 22, 27, 23, 25};
        for (int i = 0; i < 8; ++i)
            QTest::newRow(qPrintable(QString("%1 move").arg(i + 10)))
                << i + 10 << QStringList{QStringLiteral("Control(%1,0,5)").arg(moves[i])} << 1;
        // Some types send their command and still answer false: 18, 19 and 36 expect a recorded
        // call together with the result 0. The answer alone does not tell whether anything was
        // sent.
        QTest::newRow("18 one-touch focus") << 18 << QStringList{"FocusOnePush()"} << 0;
        QTest::newRow("19 lens reset") << 19 << QStringList{"ResetLens()"} << 0;
        QTest::newRow("20 preset") << 20 << QStringList{"Preset(39,3)"} << -1;
        QTest::newRow("21 patrol") << 21 << QStringList{"Cruise(37,3,0,0)"} << -1;
        QTest::newRow("22 pattern") << 22 << QStringList{"Track(36)"} << -1;
        // Types 23 to 35 must neither send nor succeed, and neither must 37, which lies past the
        // last type with a command.
        for (int iType = 23; iType <= 35; ++iType)
            QTest::newRow(qPrintable(QString("%1 none").arg(iType))) << iType << QStringList() << 0;
        QTest::newRow("36 selected pattern") << 36 << QStringList{"TrackEx(36,1)"} << 0;
        QTest::newRow("37 beyond") << 37 << QStringList() << 0;
    }
    void controlTypeTable()
    {
        QFETCH(int, iType);
        QFETCH(QStringList, calls);
        QFETCH(int, iResult);
        auto pPanel = BoundPanel(m_pDome);
        // The 3 is the number used by presets and patrols, as in Preset(39,3), and the 5 is the
        // speed. The last argument turns the 3D judgement off, so that no row is suppressed by it.
        const bool bAnswer = pPanel->PtzControl(CPTZControlWnd::PtzControlType(iType), false, 3, 5, false);
        QCOMPARE(PtzTest::CPtzDevices::Calls(), calls);
        const std::vector<Lumivue::Simulation::PtzCall> sent = Lumivue::Simulation::PtzCalls();
        // For rows marked -1 the panel must pass on what the device answered to the last call. The
        // comparison above ends the test if the call list is wrong, so back() is reached only when
        // a call was recorded.
        QCOMPARE(bAnswer, iResult < 0 ? sent.back().bOk : iResult == 1);
    }

    // With no camera bound, a move that would otherwise succeed answers false and sends nothing.
    void controlTypeNeedsCamera()
    {
        CPTZControlWnd panel(nullptr, false, false, false);
        QVERIFY(!panel.PtzControl(CPTZControlWnd::PTZ_UP, false, 0, 5, false));
        QCOMPARE(PtzTest::CPtzDevices::Calls(), QStringList());
    }

    void threeDSuppression_data()
    {
        // -1: no cache entry; 0, 1: the cached flag. The dome model itself supports 3D.
        QTest::addColumn<int>("iDeviceCache");
        QTest::addColumn<int>("iChannelCache");
        QTest::addColumn<bool>("bModel3D");
        QTest::addColumn<bool>("bJudge");
        QTest::addColumn<bool>("bSent");
        // With judgement on, a camera that supports 3D gets no move or zoom commands from
        // PtzControl. Where both caches have an entry the channel's one decides: device 1 with
        // channel 0 sends, device 0 with channel 1 does not.
        QTest::newRow("cached yes") << 1 << 1 << false << true << false;
        QTest::newRow("cached yes, judgement off") << 1 << 1 << false << false << true;
        QTest::newRow("channel says no") << 1 << 0 << true << true << true;
        QTest::newRow("channel says yes") << 0 << 1 << false << true << false;
        QTest::newRow("queried yes") << -1 << -1 << true << true << false;
        QTest::newRow("queried no") << -1 << -1 << false << true << true;
    }
    void threeDSuppression()
    {
        QFETCH(int, iDeviceCache);
        QFETCH(int, iChannelCache);
        QFETCH(bool, bModel3D);
        QFETCH(bool, bJudge);
        QFETCH(bool, bSent);
        // The model documents are replaced before the panel is bound, because binding already
        // reads abilities. Both documents must say no, since either could otherwise supply the
        // dome's own yes.
        if (!bModel3D) {
            Featrix::Simulation::SetModelDocument(PtzTest::kModel, "BasicCapability",
                                                  R"(<BasicCapability playback="true" ptz3D="false"/>)");
            Featrix::Simulation::SetModelDocument(PtzTest::kModel, "DynChannelAbility",
                                                  R"(<DynChannelAbility ptz3D="false"/>)");
        }
        auto pPanel = BoundPanel(m_pDome);
        const std::string strKey = m_pDome->GetDeviceKeyText();
        const std::string strKey2 = m_pDome->GetDeviceKeyText2();
        // The cache entries are written after binding, so they are what the first PtzControl call
        // finds. A value of -1 writes nothing and leaves the answer to the model documents.
        if (iDeviceCache >= 0)
            Featrix::BasicCapability::SaveIsSupper3DPTZAbility(strKey, strKey2, iDeviceCache == 1);
        if (iChannelCache >= 0)
            Featrix::DynChannelAbility::SaveIsSupper3DPTZAbilityWithChannel(strKey, strKey2, 1, iChannelCache == 1);

        // Suppression is not a failure: the call answers true whether or not the command goes out,
        // and only the recorded calls show the difference. Zoom follows the same rule as the move.
        QVERIFY(pPanel->PtzControl(CPTZControlWnd::PTZ_UP, false, 0, 5, bJudge));
        QVERIFY(pPanel->PtzControl(CPTZControlWnd::PTZ_ZOOM_IN, false, 0, 5, bJudge));
        const QStringList sent{"Control(21,0,5)", "Control(11,0,5)"};
        QCOMPARE(PtzTest::CPtzDevices::Calls(), bSent ? sent : QStringList());
        // The answer is kept: asking again reads no ability.
        Featrix::Simulation::ClearQueries();
        pPanel->PtzControl(CPTZControlWnd::PTZ_DOWN, false, 0, 5, bJudge);
        QCOMPARE(Featrix::Simulation::Queries().size(), size_t(0));
    }

    // Binding the camera that is already bound succeeds without any ability query. The new camera
    // with id 4 is the counter-check: it must cause queries, which shows that the empty list
    // before it was not just a silent recorder.
    void bindingTheSameCameraReadsNothing()
    {
        auto pPanel = BoundPanel(m_pDome);
        QVERIFY(pPanel->SetCamera(m_pDome, std::string()));
        QCOMPARE(Featrix::Simulation::Queries().size(), size_t(0));
        QVERIFY(pPanel->SetCamera(m_pDevices->AddCamera(4), std::string()));
        QVERIFY(!Featrix::Simulation::Queries().empty());
    }

    void cloudCamera()
    {
        // The panel is built by hand because BoundPanel would clear the queries made while
        // binding, and those are what this test examines.
        CPTZControlWnd panel(nullptr, false, false, false);
        Featrix::Simulation::ClearQueries();
        QVERIFY(panel.SetCamera(m_pCloud, std::string()));
        QVERIFY(panel.IsCloudDevice());
        // isHidden is used because the panel is never shown: isVisible would be false for every
        // child here, while isHidden tells whether the button itself was hidden.
        QVERIFY(!Button(panel, "m_pBtnPresetAdd")->isHidden());
        QCOMPARE(panel.findChild<CalyxGUIToolkit::CTableWidget*>("m_pTreeViewPreset")->rowCount(), 300);
        // A cloud camera must be bound without asking for its PTZ or event ability. The query text
        // is passed along so that a failure names the query that should not have been made.
        for (const std::string& strQuery : Featrix::Simulation::Queries())
            QVERIFY2(strQuery.find("PTZAbility") == std::string::npos && strQuery.find("EventAbility") == std::string::npos,
                     strQuery.c_str());
        // An ordinary camera hides the button again.
        QVERIFY(panel.SetCamera(m_pDome, std::string()));
        QVERIFY(Button(panel, "m_pBtnPresetAdd")->isHidden());
    }

    void abilityErrors_data()
    {
        QTest::addColumn<QString>("strKind");
        QTest::addColumn<int>("iError");
        QTest::addColumn<QString>("strShown");
        // The two abilities treat the same code differently: 1000 is silent for the PTZ ability
        // but shown for the event ability, while 23 is silent for both. An empty text stands for
        // no message.
        QTest::newRow("PTZ not supported") << "PTZAbility" << 23 << QString();
        QTest::newRow("PTZ unreadable") << "PTZAbility" << 1000 << QString();
        QTest::newRow("PTZ other") << "PTZAbility" << 17 << "Failed to get PTZ ability.";
        QTest::newRow("event not supported") << "EventAbility" << 23 << QString();
        QTest::newRow("event unreadable") << "EventAbility" << 1000 << "Failed to get event ability.";
    }
    void abilityErrors()
    {
        QFETCH(QString, strKind);
        QFETCH(int, iError);
        QFETCH(QString, strShown);
        // The error is injected before SetCamera because abilities are read while binding. Binding
        // must still succeed, so a failed ability read costs the user at most a message.
        Featrix::Simulation::InjectError(kDome, strKind.toStdString(), iError);
        CPTZControlWnd panel(nullptr, false, false, false);
        QSignalSpy failed(&panel, &CPTZControlWnd::SignalShowLastErrorInfoGetAbilityFailed);
        Tessarel::Simulation::ClearRecords();
        QVERIFY(panel.SetCamera(m_pDome, std::string()));
        const QStringList boxes = NoticesOf(NoticeKind::ErrorBox);
        QCOMPARE(boxes.size(), strShown.isEmpty() ? 0 : 1);
        // The signal and the error box go together: one of each for a shown error, none for a
        // silent one.
        QCOMPARE(failed.count(), strShown.isEmpty() ? 0 : 1);
        if (!strShown.isEmpty()) {
            QVERIFY2(boxes.front().contains(strShown), qPrintable(boxes.front()));
            QVERIFY2(boxes.front().contains(CPublicClientController::Instance()->GetErrorInfoByCode(1, iError)),
                     qPrintable(boxes.front()));
        }
    }

    void lightFollowsOnEveryPanelOfTheCamera()
    {
        // All three panels exist before the click, two on the same camera and one on another. The
        // second has to follow without being touched, and the third must keep its style.
        auto pFirst = BoundPanel(m_pDome);
        auto pSecond = BoundPanel(m_pDome);
        auto pOther = BoundPanel(m_pDevices->AddCamera(6));
        Click(Button(*pFirst, "m_pBtnLight"));
        // The light is a toggle, so press and release together give a single command, unlike a
        // move button with its start and stop.
        QCOMPARE(PtzTest::CPtzDevices::Calls(), QStringList{"Control(2,0,4)"});
        for (CPTZControlWnd* pPanel : {pFirst.get(), pSecond.get()}) {
            QCOMPARE(Button(*pPanel, "m_pBtnLight")->styleSheet(), kOnStyle);
            // The blink alternates the toggle bit every half second.
            QTRY_VERIFY_WITH_TIMEOUT(Button(*pPanel, "m_pBtnLight")->isCheckable(), 2000);
        }
        QVERIFY(Button(*pOther, "m_pBtnLight")->styleSheet() != kOnStyle);

        // Rebound to another camera, the second panel no longer follows the first.
        QVERIFY(pSecond->SetCamera(m_pDevices->AddCamera(7), std::string()));
        // The style is emptied by hand so that any later refresh of this panel could be noticed.
        // The first panel then switches the light off, and the empty style must survive.
        Button(*pSecond, "m_pBtnLight")->setStyleSheet(QString());
        Click(Button(*pFirst, "m_pBtnLight"));
        QVERIFY(Button(*pFirst, "m_pBtnLight")->styleSheet() != kOnStyle);
        QCOMPARE(Button(*pSecond, "m_pBtnLight")->styleSheet(), QString());
        QVERIFY(!PavoSDK::Simulation::GetPtzAuxiliaries(kDome, 1).bLight);
    }

    // Light, wiper and auto pan all travel as the Control operation, so the same forced failure
    // serves three rows. The one-touch functions have operation names of their own.
    void refusedAuxiliariesKeepTheirState_data()
    {
        QTest::addColumn<QString>("strButton");
        QTest::addColumn<QString>("strOperation");
        QTest::newRow("light") << "m_pBtnLight" << "Control";
        QTest::newRow("wiper") << "m_pBtnWiper" << "Control";
        QTest::newRow("auto pan") << "m_pBtnMiddle" << "Control";
        QTest::newRow("one-touch patrol") << "m_pBtnCurise" << "OneTouchCurise";
        QTest::newRow("one-touch park") << "m_pBtnLighthouse" << "OneTouchLightHouse";
    }
    void refusedAuxiliariesKeepTheirState()
    {
        QFETCH(QString, strButton);
        QFETCH(QString, strOperation);
        auto pPanel = BoundPanel(m_pDome);
        CalyxPlayWindow::CPTZControl* pControl = pPanel->GetPTZControl();
        // The failure is listed only after binding, so it can hit nothing but the click under
        // test.
        m_pDevices->FailOperation(strOperation.toStdString());
        Click(Button(*pPanel, strButton.toLatin1().constData()));
        // Every flag is checked in every row, which also catches a refused button that changes the
        // state of a different one. The user sees exactly one error box.
        QVERIFY(!pControl->IsLightOn());
        QVERIFY(!pControl->IsWiperOn());
        QVERIFY(!pControl->IsAutoScan());
        QVERIFY(!pPanel->IsOneTouchPatrolOn());
        QVERIFY(!pPanel->IsOneTouchParkOn());
        QVERIFY(Button(*pPanel, strButton.toLatin1().constData())->styleSheet() != kOnStyle);
        QCOMPARE(NoticesOf(NoticeKind::ErrorBox).size(), 1);
    }

    // The argument sent is the state wanted, so patrol sends 1 and then 0. The flag that picks it
    // changes only after success, and park keeps its own flag: its first click sends 1 whatever
    // patrol did.
    void oneTouchTogglesAfterSuccess()
    {
        auto pPanel = BoundPanel(m_pDome);
        Click(Button(*pPanel, "m_pBtnCurise"));
        QVERIFY(pPanel->IsOneTouchPatrolOn());
        Click(Button(*pPanel, "m_pBtnCurise"));
        QVERIFY(!pPanel->IsOneTouchPatrolOn());
        Click(Button(*pPanel, "m_pBtnLighthouse"));
        QVERIFY(pPanel->IsOneTouchParkOn());
        QCOMPARE(PtzTest::CPtzDevices::Calls(),
                 QStringList({"OneTouchCurise(1)", "OneTouchCurise(0)", "OneTouchLightHouse(1)"}));
    }

    void wiperStatusFalseDoesNotBlink_data()
    {
        QTest::addColumn<QString>("strOptions");
        QTest::addColumn<bool>("bBlinks");
        QTest::newRow("only false") << "false" << false;
        QTest::newRow("true and false") << "true,false" << true;
    }
    void wiperStatusFalseDoesNotBlink()
    {
        QFETCH(QString, strOptions);
        QFETCH(bool, bBlinks);
        // Set before binding, because the panel takes the options from the ability it reads then.
        PtzTest::CPtzDevices::SetPtzAbility("<PTZAbility><RemoveWiperStatus opt=\"" + strOptions.toStdString()
                                            + "\"/></PTZAbility>");
        auto pPanel = BoundPanel(m_pDome);
        Click(Button(*pPanel, "m_pBtnWiper"));
        QAbstractButton* pWiper = Button(*pPanel, "m_pBtnWiper");
        QCOMPARE(pWiper->styleSheet(), kOnStyle);
        const bool bBefore = pWiper->isCheckable();
        // The refresh is called directly rather than waiting for the timer. No events are
        // processed between the two readings, so a change can only come from this call. The on
        // style appears in both rows; only the blinking depends on the options.
        pPanel->OnUpdateWiperIcon();
        QCOMPARE(pWiper->isCheckable() != bBefore, bBlinks);
    }

    void deicing_data()
    {
        QTest::addColumn<bool>("bSwitchOff");
        QTest::addColumn<uint>("uError");
        QTest::addColumn<bool>("bResult");
        QTest::addColumn<bool>("bHeatingAfter");
        QTest::addColumn<int>("eKind");
        QTest::addColumn<QString>("strText");
        // A kind of -1 means no notice at all, and an error of 0 means none is injected. After a
        // refusal the heater stays as it was: off in the rows that switch on, still on in the rows
        // that switch off.
        QTest::newRow("on") << false << 0u << true << true << -1 << QString();
        QTest::newRow("on, 3003") << false << 3003u << false << false << int(NoticeKind::MessageBox)
                                  << "Failed to enable manual de-icing heater.";
        QTest::newRow("on, 3001") << false << 3001u << false << false << int(NoticeKind::MessageBox)
                                  << "Manual de-icing heater is not supported, switch POE mode to POE+, 24VAC, or "
                                     "12VDC power supply mode.";
        QTest::newRow("on, other") << false << 17u << false << false << int(NoticeKind::RightBottom)
                                   << "Failed to enable manual de-icing heater.";
        QTest::newRow("off") << true << 0u << true << false << -1 << QString();
        QTest::newRow("off, 3001") << true << 3001u << false << true << int(NoticeKind::MessageBox)
                                   << "The de-icing heater is only supported under POE+, 24VAC, or 12VDC power "
                                      "supply.";
        QTest::newRow("off, other") << true << 17u << false << true << int(NoticeKind::RightBottom)
                                    << "Failed to disable manual de-icing heater.";
    }
    void deicing()
    {
        QFETCH(bool, bSwitchOff);
        QFETCH(uint, uError);
        QFETCH(bool, bResult);
        QFETCH(bool, bHeatingAfter);
        QFETCH(int, eKind);
        QFETCH(QString, strText);
        auto pPanel = BoundPanel(m_pDome);
        // Switching on asks for consent in a modal dialog, which would hold up the test if nobody
        // answered it. This object presses OK and counts how often it did.
        CModalAnswerer consent([](CalyxGUIToolkit::CWarningDlg* pDialog) { pDialog->GetOKBtn()->click(); });
        // ControlDeicing toggles, so the rows that switch off need one successful switch-on first.
        // The records are cleared and the error injected only after that, so the preparation
        // neither fails nor counts as a notice.
        if (bSwitchOff) {
            QVERIFY(pPanel->ControlDeicing());
            QCOMPARE(consent.Answered(), 1);
        }
        Tessarel::Simulation::ClearRecords();
        if (uError != 0)
            PavoSDK::Simulation::InjectError(kDome, "PAVO_SetManualDeicing", PavoSDK::Simulation::kAnyCommand,
                                             uError, 1);
        QCOMPARE(pPanel->ControlDeicing(), bResult);
        // The device's state and the panel's remembered status are checked separately, since after
        // a refusal both must still show the old value.
        QCOMPARE(PavoSDK::Simulation::GetPtzAuxiliaries(kDome, 1).bDeicing, bHeatingAfter);
        QCOMPARE(pPanel->GetPTZControl()->GetManualDeicingStatus() == 1, bHeatingAfter);
        const QList<Tessarel::Simulation::Notice> notices = Tessarel::Simulation::Notices();
        QCOMPARE(notices.size(), eKind < 0 ? 0 : 1);
        if (eKind >= 0) {
            QCOMPARE(int(notices.front().kind), eKind);
            // Only the beginning of the text is fixed, so a notice may add details such as the
            // error after it.
            QVERIFY2(notices.front().strText.startsWith(strText), qPrintable(notices.front().strText));
        }
    }

    void cloudRefusesThreeDAndDeicing_data()
    {
        QTest::addColumn<QString>("strButton");
        QTest::newRow("3D") << "m_pBtn3D";
        QTest::newRow("de-icing") << "m_pBtnDeicing";
    }
    // A cloud camera is refused inside the panel: one error box with the text for code 320015, no
    // signal to open 3D, and no call to the device.
    void cloudRefusesThreeDAndDeicing()
    {
        QFETCH(QString, strButton);
        auto pPanel = BoundPanel(m_pCloud);
        QSignalSpy opened(pPanel.get(), &CPTZControlWnd::SignalOpen3DPos);
        Click(Button(*pPanel, strButton.toLatin1().constData()));
        const QStringList boxes = NoticesOf(NoticeKind::ErrorBox);
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes.front().contains(CPublicClientController::Instance()->GetErrorInfoByCode(15, 320015)));
        QVERIFY(boxes.front().contains("controls PTZ failed."));
        QVERIFY(!pPanel->Is3DPositionOpen());
        QCOMPARE(opened.count(), 0);
        QCOMPARE(PtzTest::CPtzDevices::Calls(), QStringList());
    }

    void threeDButtonToggles()
    {
        auto pPanel = BoundPanel(m_pDome);
        QSignalSpy opened(pPanel.get(), &CPTZControlWnd::SignalOpen3DPos);
        Click(Button(*pPanel, "m_pBtn3D"));
        QVERIFY(pPanel->Is3DPositionOpen());
        QCOMPARE(Button(*pPanel, "m_pBtn3D")->styleSheet(), kOnStyle);
        pPanel->ClosePanel(); // closing with 3D on switches it off through the closed signal
        QVERIFY(!pPanel->Is3DPositionOpen());
        // One signal comes from the click and one from closing. The second carries false, which
        // tells listeners to leave 3D mode.
        QCOMPARE(opened.count(), 2);
        QCOMPARE(opened.at(1).at(0).toBool(), false);
    }

    void dialogCloseUnbindsThePanel()
    {
        CalyxPlayWindow::CPTZControlDialog dialog;
        QCOMPARE(dialog.size(), QSize(215, 390));
        QCOMPARE(dialog.GetTitle(), QStringLiteral("PTZ"));
        CPTZControlWnd* pPanel = dialog.GetPTZControlWnd();
        QVERIFY(pPanel->SetCamera(m_pDome, std::string()));
        pPanel->SetEnable(true);
        pPanel->Set3DPositionOpen(true);
        // Shown before the click because a dialog that was never shown is hidden anyway, and the
        // isHidden check below would prove nothing. The spy is created afterwards, so it counts
        // only the closing.
        dialog.show();
        QSignalSpy closed(pPanel, &CPTZControlWnd::SignalPTZWndClosed);
        auto* pClose = dialog.findChild<QAbstractButton*>("m_pCloseBtn");
        QVERIFY(pClose);
        pClose->click();
        QCOMPARE(closed.count(), 1);
        QVERIFY(!pPanel->Is3DPositionOpen());
        // Closing the dialog also releases the camera, so the panel must be bound again before it
        // can be used from the same dialog. The result 0 is QDialog's Rejected.
        QVERIFY(!pPanel->IsCameraValid());
        QVERIFY(dialog.isHidden());
        QCOMPARE(dialog.result(), 0);
    }
};

// Supplies main with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestPTZControlWnd)
#include "tst_PTZControlWnd.moc"
