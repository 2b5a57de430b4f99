// The play-window tile over the live-view controller and the preview library:
// selection names, what a tile with and without instant playback builds, the live-state
// reactions (unknown cameras, reconnect texts, encrypted streams, record marks,
// alarms), alarm-host outputs and their right, door commands, the instant
// playback camera, teardown, and the live picture the tile shows.

#include <controller/LiveView/LiveViewController.h>
#include <controller/LiveView/LiveViewControllerPlugin.h>
#include <ui/LiveViewEventTip.h>
#include <ui/LiveViewMenuMgr.h>
#include <ui/StreamKeyConfigWindow.h>
#include <ui/StreamPlayStateBar.h>
#include <ui/StreamPlayStateBarSupportTimeSlider.h>
#include <ui/StreamPlayWindow.h>

#include "TileTestSupport.h"
#include "SiteBuilder.h"

#include <calyxdesk/ICamera.h>
#include <calyxdesk/Simulation.h>
#include <corvel/LastError.h>
#include <featrix/Simulation.h>
#include <lumivue/BasePreview.h>
#include <lumivue/PreviewICamera.h>
#include <lumivue/Simulation.h>
#include <mediakit/StampReader.h>
#include <pavosdk/PavoSDK.h>
#include <pavosdk/Simulation.h>
#include <tessarel/AccessControlSimulation.h>
#include <tessarel/PublicClientController.h>
#include <tessarel/Simulation.h>

#include <QAction>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <map>
#include <memory>

using namespace CalyxPlayWindow;
namespace HostSim = Tessarel::Simulation;
namespace PreviewSim = Lumivue::Simulation;
namespace DeviceSim = PavoSDK::Simulation;
using TileTest::CTestCameras;
using TileTest::Event;
using TileTest::NoticeTexts;

namespace {

// The alarm-host tests hand this camera ID to the device simulation where a login is expected, so
// they rely on the camera and its login sharing the number 1. Code for the thermal camera asks the
// camera for its login instead.
constexpr int kPlainCamera = 1;
constexpr int kThermalCamera = 2;
constexpr int kKeyCamera = 50;      // made by the test, not on the site
constexpr int kUnknownCamera = 99;
// Upper limit for the waits on library events. The QTRY macros poll and go on as soon as the
// condition holds, so a generous value costs time just when a test is about to fail.
constexpr int kWaitMs = 10000;
// Allowed distance between the time stamped into a grabbed picture and the wall clock, in either
// direction.
constexpr int64_t kStampToleranceMs = 2000;

// The two cameras sit on different devices, so a test that changes {dev-1}, such as its alarm
// outputs, leaves the thermal camera's device as it was. Both pictures are 320 by 180, the size
// NewTile() gives the tile.
CSiteBuilder Site()
{
    CSiteBuilder site;
    site.Camera(kPlainCamera, "Gate", 101).OnDevice("{dev-1}", 1).Size(320, 180)
        .Camera(kThermalCamera, "Boiler", 101).OnDevice("{dev-2}", 1).Size(320, 180).Thermal();
    return site;
}

// Holds 13, the entry that brings the playback window, so a tile from NewTile() without arguments
// can do instant playback. Tests that need other menu entries pass their own list.
const QList<int> kAlarmDialogItems = {4, 7, 8, 9, 10, 11, 13, 14, 16};

// Counts the recorded SDK calls of one function. The cast to int is there for QCOMPARE, which
// wants the same type on both sides and is given plain int literals.
int JournalCount(const char* pFunction) { return static_cast<int>(DeviceSim::Journal(pFunction).size()); }

} // namespace

// Qt Test runs init() and cleanup() around each data row, not just around each function, so a row
// starts with a fresh holder and an empty m_pTile. The site is loaded once in initTestCase() and
// shared by the whole run: a test that changes a camera, a device or the client controller has to
// put the value back, or leave that to init() or cleanup().
class TestStreamPlayWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void selectionNames_data();
    void selectionNames();
    void childrenWithoutInstantPlayback();
    void unknownCameraStopsAndIsNotPassedOn();
    void reconnectTexts_data();
    void reconnectTexts();
    void encryptedStream_data();
    void encryptedStream();
    void recordMarkFollowsLocalRecording();
    void alarmsOfTheCamera();
    void alarmHostStatusBytes_data();
    void alarmHostStatusBytes();
    void lockAndSirenNeedTheAlarmHostRight_data();
    void lockAndSirenNeedTheAlarmHostRight();
    void openingTheMenuCommandsNothing();
    void doorActionNotice_data();
    void doorActionNotice();
    void cameraSignalActions_data();
    void cameraSignalActions();
    void stateCodeNotices_data();
    void stateCodeNotices();
    void soundAndTalkMarks();
    void stopPreviewAction();
    void hostToolbarConfig();
    void hoverControls_data();
    void hoverControls();
    void manualTemperatureDisplayAction();
    void deleteManualRule();
    void instantPlaybackRange_data();
    void instantPlaybackRange();
    void stopLiveViewForgetsInstantPlaybackCamera();
    void teardownWithTemperatureDisplay();
    void reconnectNoticeDropsTemperatureCallback();
    void liveTileShowsItsCameraNow();

private:
    // Makes the new tile the one StartLive() works on. A tile made earlier in the same test is not
    // deleted here; it stays a child of the holder until the test deletes it or cleanup() runs.
    CStreamPlayWindow* NewTile(const QList<int>& items = kAlarmDialogItems);
    // Works on m_pTile, so NewTile() has to come first.
    bool StartLive(int iCameraID);

    // One directory for the whole run, removed with the test object; init() points recordings and
    // snapshots at sub-directories of it.
    QTemporaryDir m_dir;
    // The tile gets a pointer to this object, so it must outlive the tile. cleanup() keeps that
    // order.
    CTestCameras m_cameras;
    // Parent window and owner of the tiles: resetting it deletes those that are still its
    // children. Many tests show it, because isVisible() on a tile's child is false as long as the
    // window is not shown.
    std::unique_ptr<QWidget> m_pHolder;
    // The tile made last, borrowed from the holder. A test that deletes it and goes on must not
    // use the old pointer.
    CStreamPlayWindow* m_pTile = nullptr;
};

// Runs once before the tests. If a check fails here, Qt Test skips all test functions, so a site
// that does not load shows up as one clear error and not as a failure in each test.
void TestStreamPlayWindow::initTestCase()
{
    QVERIFY(m_dir.isValid());
    HostSim::SetWidgetsShown(false);
    QString strError;
    QVERIFY2(Site().Load(&strError), qPrintable(strError));
}

void TestStreamPlayWindow::init()
{
    // The simulations are global and keep their state between tests. Granting all rights here also
    // covers a test that refused a right and stopped at a failed check before it could grant it
    // again.
    HostSim::GrantAllRights();
    HostSim::ClearRecords();
    HostSim::SetForcedDiskSpace(1);
    HostSim::ClearDoorControls();
    DeviceSim::Reset();
    Featrix::Simulation::Reset();
    // The verifier that encryptedStream() installs captures that function's locals by reference,
    // so it has to be gone before another test can trigger a key check.
    Featrix::Simulation::SetCheckInfoVerifier(nullptr);
    // This is the function name without the data row, so the rows of one test share their record
    // and snapshot directories while different tests stay apart.
    const QString strTest = QString::fromLatin1(QTest::currentTestFunction());
    PreviewSim::SetRecordDirectory(m_dir.filePath(strTest + QStringLiteral("/records")).toStdString());
    PreviewSim::SetSnapshotDirectory(m_dir.filePath(strTest + QStringLiteral("/snapshots")).toStdString());
    m_pHolder = std::make_unique<QWidget>();
    m_pHolder->resize(340, 200);
}

void TestStreamPlayWindow::cleanup()
{
    // The holder goes first because it deletes the tile, and the tile was built on m_cameras.
    // Clearing the cameras earlier would leave a living tile, perhaps with a running preview, on
    // cameras that no longer exist.
    m_pHolder.reset();
    m_pTile = nullptr;
    m_cameras.Clear();
    // The hook set in teardownWithTemperatureDisplay() counts into a local variable of that test,
    // so it must not stay installed for the tests that follow.
    PreviewSim::SetFramePaintedHook(nullptr);
    // The site's camera outlives the test, so the door that doorActionNotice() links is taken off
    // again; -1 stands for no access point there. The lookup is tested for null because cleanup()
    // also runs after a failed test.
    if (calyxdesk::Simulation::CSimCamera* pCamera = HostSim::FindCamera(kPlainCamera))
        pCamera->SetLinkedDoorID(-1);
}

// Places the tile in the top left corner of the 340 by 200 holder. That leaves a strip below y =
// 180, which selectionNames() uses for a second widget that can take the focus.
CStreamPlayWindow* TestStreamPlayWindow::NewTile(const QList<int>& items)
{
    m_pTile = new CStreamPlayWindow(items, {}, &m_cameras, nullptr, m_pHolder.get(), 1, 1);
    m_pTile->setGeometry(0, 0, 320, 180);
    return m_pTile;
}

bool TestStreamPlayWindow::StartLive(int iCameraID)
{
    return TileTest::StartLive(m_pTile, iCameraID);
}

// Without the frame the name stays on the not-selected one even for a selected tile, with or
// without focus, so both columns hold the same text in the second row.
void TestStreamPlayWindow::selectionNames_data()
{
    QTest::addColumn<bool>("frame");
    QTest::addColumn<QString>("unfocused");
    QTest::addColumn<QString>("focused");
    QTest::newRow("with frame") << true << "m_pStreamPlayWindow_SelectedAndNoFocused"
                                << "m_pStreamPlayWindow_Selected";
    QTest::newRow("without frame") << false << "m_pStreamPlayWindow_NotSelected"
                                   << "m_pStreamPlayWindow_NotSelected";
}

void TestStreamPlayWindow::selectionNames()
{
    QFETCH(bool, frame);
    QFETCH(QString, unfocused);
    QFETCH(QString, focused);
    NewTile();
    // Exists to take the keyboard focus away from the tile; y = 185 puts it just below the tile's
    // lower edge at 180.
    auto* pOther = new QLineEdit(m_pHolder.get());
    pOther->move(0, 185);
    m_pTile->SetShowSelectedFrame(frame);
    QCOMPARE(m_pTile->objectName(), QStringLiteral("m_pStreamPlayWindow_NotSelected"));
    QSignalSpy selected(m_pTile, &CStreamPlayWindow::SignalPlayWindowSelected);

    // Hidden, the tile cannot take the focus.
    m_pTile->SetSelected(true);
    // Counted before anything else happens, so this signal can only come from the first
    // SetSelected(true).
    QCOMPARE(selected.count(), 1);
    QCOMPARE(m_pTile->objectName(), unfocused);

    m_pHolder->show();
    // hasFocus() is true just for a widget in the active window. Without the activation and the
    // wait, the focus checks below would time out although the tile behaves correctly.
    QApplication::setActiveWindow(m_pHolder.get());
    QVERIFY(QTest::qWaitForWindowActive(m_pHolder.get()));
    m_pTile->SetSelected(true);
    QTRY_VERIFY(m_pTile->hasFocus());
    QCOMPARE(m_pTile->objectName(), focused);
    pOther->setFocus();
    QTRY_VERIFY(!m_pTile->hasFocus());
    QCOMPARE(m_pTile->objectName(), unfocused);
    m_pTile->setFocus();
    QTRY_COMPARE(m_pTile->objectName(), focused);

    m_pTile->SetSelected(false);
    QCOMPARE(m_pTile->objectName(), QStringLiteral("m_pStreamPlayWindow_NotSelected"));
    // The spy has seen three SetSelected() calls and several focus changes, yet the total is two:
    // one from the first selection and a single one from everything after it. A signal on each
    // focus change would push the count up.
    QCOMPARE(selected.count(), 2);
    // An unselected tile keeps its name through focus changes.
    pOther->setFocus();
    QTRY_VERIFY(!m_pTile->hasFocus());
    QCOMPARE(m_pTile->objectName(), QStringLiteral("m_pStreamPlayWindow_NotSelected"));
}

void TestStreamPlayWindow::childrenWithoutInstantPlayback()
{
    // The names are looked for among the tile's direct children, so widgets nested inside the bars
    // neither match nor count.
    const QStringList expected = {QStringLiteral("Windows_m_pStateBar"), QStringLiteral("m_pLiveViewEventTip"),
                                  QStringLiteral("m_pLiveViewWindow"), QStringLiteral("m_pCloseBtn")};
    // The same three entries are tried without and with the playback entry, so a difference
    // between the two passes comes from that entry alone.
    for (const bool bPlayback : {false, true}) {
        QList<int> items = {4, 9, 16};
        if (bPlayback)
            items << CLiveViewMenuMgr::InstantPlaybackAction;
        CStreamPlayWindow* pTile = NewTile(items);
        QCOMPARE(pTile->HasInstantPlayback(), bPlayback);
        QCOMPARE(pTile->MenuMgr()->GetAction(CLiveViewMenuMgr::InstantPlaybackAction) != nullptr, bPlayback);
        QStringList names;
        int iWidgets = 0;
        for (QWidget* pChild : pTile->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (qobject_cast<QMenu*>(pChild))
                continue;   // the menus pop up from the tile
            ++iWidgets;
            // Children with other names, or none, still raise iWidgets but are left out of the
            // list. A new child therefore shows up in the count, and a renamed or doubled one in
            // the list.
            if (!pChild->objectName().isEmpty() && expected.contains(pChild->objectName()))
                names << pChild->objectName();
        }
        // Both lists are sorted because findChildren() returns children in the parent's order,
        // which depends on construction and stacking and is not part of what is tested.
        names.sort();
        QStringList sorted = expected;
        sorted.sort();
        QCOMPARE(names, sorted);
        // Those four, the stream-key window and the hover bar, and the playback window with 13.
        QCOMPARE(iWidgets, bPlayback ? 7 : 6);
        QCOMPARE(pTile->PlaybackWindow() != nullptr, bPlayback);
        QVERIFY(pTile->StreamKeyWindow()->isHidden());
        QVERIFY(pTile->TimeSliderBar()->isHidden());
        QCOMPARE(pTile->TimeSliderBar()->GetMode(), int(CStreamPlayStateBarSupportTimeSlider::LiveMode));
        QCOMPARE(pTile->CurrentDisplay(), pTile->LiveViewWindow());
        // Deleted here so that the first pass's tile does not sit in the holder beside the second
        // one. The destructor takes the tile out of its parent, so the holder will not delete it
        // again.
        delete pTile;
    }
}

// A known camera first brings the state bar up, so that finding it hidden after the unknown camera
// shows a change and not merely the starting state.
void TestStreamPlayWindow::unknownCameraStopsAndIsNotPassedOn()
{
    NewTile();
    QSignalSpy passed(m_pTile, &CStreamPlayWindow::SignalUpdateLiveViewState);
    m_pTile->OnUpdateLiveViewState(Event(Lumivue::PREVIEW_SOUND_OPENED, kPlainCamera));
    QCOMPARE(passed.count(), 1);
    // The holder is not shown in this test, so isVisible() would be false in any case. isHidden()
    // reads the bar's own flag and works without a visible window.
    QVERIFY(!m_pTile->StateBar()->isHidden());

    m_pTile->OnUpdateLiveViewState(Event(Lumivue::PREVIEW_SOUND_OPENED, kUnknownCamera));
    QCOMPARE(passed.count(), 1);
    QVERIFY(m_pTile->StateBar()->isHidden());   // the stopped state cleared the marks

    // After the plug-ins are gone nothing is handled.
    m_pTile->ClearPlugins();
    m_pTile->OnUpdateLiveViewState(Event(Lumivue::PREVIEW_SOUND_OPENED, kPlainCamera));
    QCOMPARE(passed.count(), 1);
    QVERIFY(m_pTile->StateBar()->isHidden());
}

// The third row reuses code 7 from the first. Just module 19 with error 104 sets it apart, and
// that pair opens the stream-key window and leaves the tip alone.
void TestStreamPlayWindow::reconnectTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("module");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("streamKey");
    QTest::newRow("reconnecting") << 7 << int(Lumivue::PREVIEW_MODULE_STREAM) << int(Lumivue::PREVIEW_ERROR_STREAM_LOST)
                                  << "Reconnecting." << false;
    QTest::newRow("connecting") << 8 << int(Lumivue::PREVIEW_MODULE_STREAM) << int(Lumivue::PREVIEW_ERROR_STREAM_OPEN)
                                << "connecting to device." << false;
    QTest::newRow("stream key") << 7 << 19 << 104 << "Reconnecting." << true;
}

void TestStreamPlayWindow::reconnectTexts()
{
    QFETCH(int, code);
    QFETCH(int, module);
    QFETCH(int, error);
    QFETCH(QString, word);
    QFETCH(bool, streamKey);
    NewTile();
    m_pHolder->show();
    // A marker text: in the stream-key row it must still be there afterwards, which proves that
    // the tip was left untouched and not cleared or rewritten.
    m_pTile->EventTip()->SetTip(QStringLiteral("before"));
    QSignalSpy passed(m_pTile, &CStreamPlayWindow::SignalUpdateLiveViewState);
    m_pTile->OnUpdateLiveViewState(Event(code, kPlainCamera, module, error));
    QCOMPARE(passed.count(), 1);

    const QString strError = CPublicClientController::Instance()->GetErrorInfoByCode(module, error);
    // An empty error text would let the comparisons below pass without showing that the error is
    // appended at all.
    QVERIFY(!strError.isEmpty());
    // The event list gets the name, the word and the error with blanks; the tip none between.
    QCOMPARE(NoticeTexts(HostSim::NoticeKind::Event),
             QStringList{QStringLiteral("Gate ") + word + QLatin1Char(' ') + strError});
    // In the first row the tip is "Reconnecting." directly followed by the error text, while the
    // event list has "Gate Reconnecting.", a blank and then the same error text.
    QCOMPARE(m_pTile->EventTip()->GetTip(), streamKey ? QStringLiteral("before") : word + strError);
    QCOMPARE(m_pTile->StreamKeyWindow()->isVisible(), streamKey);
    // Updates are switched off on this window while a live picture runs, as
    // liveTileShowsItsCameraNow() checks. Qt must be allowed to paint it again here, or the texts
    // would not appear over the dead picture.
    QVERIFY(m_pTile->LiveViewWindow()->updatesEnabled());
}

// The access kind matters just while the camera has no key: 4 opens the key window in the tile, 0
// sends the user elsewhere with a notice. With a key stored, the device's answer decides, and a
// rejected key is the one case where the event is not passed on.
void TestStreamPlayWindow::encryptedStream_data()
{
    QTest::addColumn<int>("accessKind");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("deviceAccepts");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<bool>("keyWindow");
    QTest::addColumn<bool>("passedOn");
    QTest::newRow("stream-key camera without key")
        << 4 << "" << false << "Vault The video is encrypted. Input the stream key to view the video." << true << true;
    QTest::newRow("other camera without key")
        << 0 << "" << false
        << "Vault  stream is encrypted.  Please go to the Modify Camera interface to set the Encryption Key and "
           "restart live view."
        << false << true;
    QTest::newRow("stored key rejected")
        << 0 << "wrong-key" << false
        << "Vault Invalid encryption key. Go to camera interface to modify encryption key and retry." << false << false;
    QTest::newRow("stored key accepted") << 0 << "right-key" << true << "" << false << true;
}

void TestStreamPlayWindow::encryptedStream()
{
    QFETCH(int, accessKind);
    QFETCH(QString, key);
    QFETCH(bool, deviceAccepts);
    QFETCH(QString, notice);
    QFETCH(bool, keyWindow);
    QFETCH(bool, passedOn);
    calyxdesk::CameraStruct record;
    record.iCameraID = kKeyCamera;
    // Camera and login share the number 50, so kKeyCamera serves below both for the simulated
    // device and for the event.
    record.iLoginID = kKeyCamera;
    record.strCameraName = "Vault";
    record.iAccessKind = accessKind;
    record.iDeviceCategory = 101;
    record.strDeviceGUID = "{dev-50}";
    record.strChannelGUID = "{chan-50}";
    calyxdesk::Simulation::CSimCamera* pCamera = m_cameras.Add(record);
    // The first two rows have no key and must not call this at all, so that the camera counts as
    // having none.
    if (!key.isEmpty())
        pCamera->SetStreamKey(key.toStdString(), true);
    Featrix::Simulation::SetDeviceModel(kKeyCamera, "fixed-camera");
    // Stands in for the device's key check. To refuse, it arms error 1111 and then makes a config
    // read that runs into it, so the failure is reported by the SDK itself before the verifier
    // returns false. What the read puts into the buffer does not matter.
    Featrix::Simulation::SetCheckInfoVerifier(
        [&](int iLoginID, const Featrix::CheckInfoCfg&, Featrix::ResponseStatus&) {
            if (deviceAccepts)
                return true;
            DeviceSim::InjectError(iLoginID, "PAVO_GetDVRConfig", DeviceSim::kAnyCommand, 1111, 1);
            uint8_t buffer[76] = {};
            uint32_t uReturned = 0;
            PAVO_GetDVRConfig(iLoginID, 1107, 0, buffer, sizeof(buffer), &uReturned);
            return false;
        });

    NewTile();
    m_pHolder->show();
    QSignalSpy passed(m_pTile, &CStreamPlayWindow::SignalUpdateLiveViewState);
    m_pTile->OnUpdateLiveViewState(Event(Lumivue::PREVIEW_STREAM_ENCRYPTED, kKeyCamera));
    // An empty text in the row means that no notice may appear, so it becomes an empty list; a
    // list with one empty string would ask for a blank notice.
    QCOMPARE(NoticeTexts(HostSim::NoticeKind::RightBottom),
             notice.isEmpty() ? QStringList() : QStringList{notice});
    QCOMPARE(m_pTile->StreamKeyWindow()->isVisible(), keyWindow);
    QCOMPARE(passed.count(), passedOn ? 1 : 0);
}

// Recording is started and stopped with the same action, which works as a toggle. The mark does
// not follow the action itself but the record event, so the test treats the controller's state and
// the mark as two separate things.
void TestStreamPlayWindow::recordMarkFollowsLocalRecording()
{
    NewTile();
    m_pHolder->show();
    QVERIFY(StartLive(kPlainCamera));
    QLabel* pRecord = m_pTile->StateBar()->findChild<QLabel*>(QStringLiteral("m_pLabRecordState"));
    QVERIFY(pRecord);
    QVERIFY(!pRecord->isVisible());

    QSignalSpy passed(m_pTile, &CStreamPlayWindow::SignalUpdateLiveViewState);
    m_pTile->OnLiveViewActionTriggered(CLiveViewMenuMgr::RecordAction, 0, 0);
    // The record event comes from the library some time after the action, so the mark has to be
    // waited for.
    QTRY_VERIFY_WITH_TIMEOUT(pRecord->isVisible(), kWaitMs);
    QCOMPARE(pRecord->toolTip(), QStringLiteral("Manual Record"));

    m_pTile->OnLiveViewActionTriggered(CLiveViewMenuMgr::RecordAction, 0, 0);
    QVERIFY(!m_pTile->Controller()->IsRecording());
    // The next record event takes the mark away.
    m_pTile->OnUpdateLiveViewState(Event(Lumivue::PREVIEW_RECORD_STATE, kPlainCamera));
    // No wait is needed here, because the event was handed to the tile directly and is handled
    // before the call returns.
    QVERIFY(!pRecord->isVisible());
    m_pTile->StopLiveView();
}

void TestStreamPlayWindow::alarmsOfTheCamera()
{
    NewTile();
    m_pHolder->show();
    calyxdesk::ICamera* pCamera = m_cameras.GetCameraByID(kPlainCamera);
    // The plug-in ID and channel GUID together pick out the camera an alarm belongs to. They are
    // taken from the camera so that the calls below can spoil one of them at a time and leave the
    // other right.
    const calyxdesk::StrGUID guid = pCamera->GetChannelGUID();
    const std::string strPlugin = pCamera->GetPluginID();
    QLabel* pAlarm = m_pTile->StateBar()->findChild<QLabel*>(QStringLiteral("m_pLabAlarmState"));
    const auto motion = static_cast<calyxdesk::Alarm::AlarmType>(3);

    // Not previewing: nothing.
    m_pTile->OnUpdateAlarmState(guid, strPlugin, motion, true, QStringLiteral("Motion"));
    QVERIFY(!pAlarm->isVisible());

    QVERIFY(StartLive(kPlainCamera));
    // The calls that must be ignored come before the matching one, while the mark is still hidden.
    // In reverse order a visible mark would not tell which call had set it.
    m_pTile->OnUpdateAlarmState(guid, strPlugin + "-other", motion, true, QStringLiteral("Motion"));
    QVERIFY(!pAlarm->isVisible());
    m_pTile->OnUpdateAlarmState(std::string(), strPlugin, motion, true, QStringLiteral("Motion"));
    QVERIFY(!pAlarm->isVisible());
    m_pTile->OnUpdateAlarmState(guid, strPlugin, motion, true, QStringLiteral("Motion"));
    QVERIFY(pAlarm->isVisible());
    QCOMPARE(pAlarm->toolTip(), QStringLiteral("Motion"));
    // The same alarm with the active flag false takes the mark away; the text is still passed but
    // no longer shown.
    m_pTile->OnUpdateAlarmState(guid, strPlugin, motion, false, QStringLiteral("Motion"));
    QVERIFY(!pAlarm->isVisible());
    m_pTile->StopLiveView();
}

// The first column selects the output: 0 is the siren, 1 the lock, and 2 matches neither. Status
// byte 0 reads as off and 1 as on, while 2 gives no answer at all and is not taken as "on" for
// being non-zero.
void TestStreamPlayWindow::alarmHostStatusBytes_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("byte");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("state");
    QTest::newRow("siren off") << 0 << 0 << true << false;
    QTest::newRow("siren on") << 0 << 1 << true << true;
    QTest::newRow("siren byte 2") << 0 << 2 << false << false;
    QTest::newRow("lock off") << 1 << 0 << true << false;
    QTest::newRow("lock on") << 1 << 1 << true << true;
    QTest::newRow("lock byte 2") << 1 << 2 << false << false;
    QTest::newRow("other output") << 2 << 1 << false << false;
}

void TestStreamPlayWindow::alarmHostStatusBytes()
{
    QFETCH(int, which);
    QFETCH(int, byte);
    QFETCH(bool, answer);
    QFETCH(bool, state);
    DeviceSim::DeviceSetup setup;
    setup.bAlarmHost = true;
    DeviceSim::ConfigureDevice(kPlainCamera, setup);
    // For selector 2 the lock gets the byte, so the device does hold a readable 1. The refusal in
    // that row must then come from the selector and not from a missing value.
    const uint32_t dwType = which == 0 ? PAVO_ALARMHOST_SIREN : PAVO_ALARMHOST_ELECTRIC_LOCK;
    DeviceSim::SetAlarmHostOutput(kPlainCamera, dwType, 1, static_cast<uint8_t>(byte));
    // Starts as the opposite of what is expected, so a call that returns true without writing the
    // state is caught. In the "siren on" row it starts as false and has to become true.
    bool bState = !state;
    QCOMPARE(CStreamPlayWindow::GetAlarmHostOutputStatus(kPlainCamera, which, bState), answer);
    // When the call returns false the state carries no meaning, so it is not compared.
    if (answer)
        QCOMPARE(bState, state);

    // A failed read leaves the SDK's error in the last-error store.
    DeviceSim::InjectError(kPlainCamera, "PAVO_GetDVRConfig", PAVO_GET_ALARMHOST_OUTPUT_STATUS, 23, 1);
    QVERIFY(!CStreamPlayWindow::GetAlarmHostOutputStatus(kPlainCamera, which, bState));
    int iModule = 0;
    int iCode = 0;
    Corvel::GetLastError(iModule, iCode);
    // Module 1 is where errors of the device SDK are filed in the last-error store;
    // deleteManualRule() expects the same pair of module and code.
    QCOMPARE(iModule, 1);
    QCOMPARE(iCode, 23);
}

void TestStreamPlayWindow::lockAndSirenNeedTheAlarmHostRight_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<bool>("granted");
    QTest::newRow("lock granted") << int(CLiveViewMenuMgr::ElecAction) << true;
    QTest::newRow("lock refused") << int(CLiveViewMenuMgr::ElecAction) << false;
    QTest::newRow("siren granted") << int(CLiveViewMenuMgr::SirenAction) << true;
    QTest::newRow("siren refused") << int(CLiveViewMenuMgr::SirenAction) << false;
}

void TestStreamPlayWindow::lockAndSirenNeedTheAlarmHostRight()
{
    QFETCH(int, action);
    QFETCH(bool, granted);
    DeviceSim::DeviceSetup setup;
    setup.bAlarmHost = true;
    DeviceSim::ConfigureDevice(kPlainCamera, setup);
    NewTile({1, 2, 3, 4});
    m_pHolder->show();
    QVERIFY(StartLive(kPlainCamera));
    // The right is changed after the live view is up and the records are cleared next, so what is
    // counted below comes from the click and not from the start.
    HostSim::SetRightGranted(CStreamPlayWindow::kAlarmHostRight, granted);
    DeviceSim::ClearJournal();
    HostSim::ClearRecords();

    QAction* pAction = m_pTile->MenuMgr()->GetAction(action);
    QVERIFY(pAction);
    // setChecked() emits toggled() but not triggered(), so the device is commanded by the change
    // of the check mark. Code that changes the mark for any other reason therefore has to keep
    // that signal from acting as a click.
    pAction->setChecked(true);   // the operator's click

    const std::vector<DeviceSim::JournalEntry> calls = DeviceSim::Journal("PAVO_AlarmHostAssistantControl");
    QCOMPARE(static_cast<int>(calls.size()), granted ? 1 : 0);
    // The menu action and the device's output type are different numbers, so the action is
    // translated before it is compared with the journal.
    const uint32_t dwType = action == CLiveViewMenuMgr::SirenAction ? PAVO_ALARMHOST_SIREN : PAVO_ALARMHOST_ELECTRIC_LOCK;
    if (granted) {
        QCOMPARE(calls.front().dwCommand, dwType);
        QCOMPARE(DeviceSim::GetAlarmHostOutput(kPlainCamera, dwType, 1), uint8_t(1));
    } else {
        QCOMPARE(DeviceSim::GetAlarmHostOutput(kPlainCamera, dwType, 1), uint8_t(0));
        QVERIFY(!pAction->isChecked());   // the refused click is taken back
    }
    bool bAsked = false;
    // Looks for one matching request and does not count them, since other rights may be asked for
    // as well. It runs for the refused rows and the granted ones: the question must be put in
    // both.
    for (const HostSim::RightRequest& request : HostSim::RightRequests())
        bAsked |= request.kind == HostSim::RightKind::AlarmHost
                  && request.iRight == CStreamPlayWindow::kAlarmHostRight;
    QVERIFY(bAsked);
    HostSim::SetRightGranted(CStreamPlayWindow::kAlarmHostRight, true);
    m_pTile->StopLiveView();
}

// Opening the menu reads the outputs and sets the check marks to match. As
// lockAndSirenNeedTheAlarmHostRight() shows, a changed mark normally commands the device, so this
// refresh must not be mistaken for a click and switch a lock or siren.
void TestStreamPlayWindow::openingTheMenuCommandsNothing()
{
    DeviceSim::DeviceSetup setup;
    setup.bAlarmHost = true;
    DeviceSim::ConfigureDevice(kPlainCamera, setup);
    DeviceSim::SetAlarmHostOutput(kPlainCamera, PAVO_ALARMHOST_ELECTRIC_LOCK, 1, 1);
    DeviceSim::SetAlarmHostOutput(kPlainCamera, PAVO_ALARMHOST_SIREN, 1, 0);
    // What the site says about the device having outputs is separate from the output states in the
    // SDK simulation. The first decides whether the entries are in the menu, the second how they
    // are checked.
    calyxdesk::Simulation::CSimDevice* pDevice = HostSim::FindDevice("{dev-1}");
    QVERIFY(pDevice);
    pDevice->SetAlarmOutputs(true, true);
    NewTile({1, 2, 3, 4});
    m_pHolder->show();
    QVERIFY(StartLive(kPlainCamera));
    QAction* pLock = m_pTile->MenuMgr()->GetAction(CLiveViewMenuMgr::ElecAction);
    QAction* pSiren = m_pTile->MenuMgr()->GetAction(CLiveViewMenuMgr::SirenAction);
    // With signals on, setting the stale mark would itself count as a click and switch the siren
    // on, and the test would lose the mismatch it needs.
    pSiren->blockSignals(true);
    pSiren->setChecked(true);   // stale: the device's siren is off
    pSiren->blockSignals(false);
    DeviceSim::ClearJournal();

    // Emitting the signal by hand runs the menu's refresh without popping up a window that would
    // wait for input.
    emit m_pTile->MenuMgr()->GetMainMenu()->aboutToShow();
    QVERIFY(pLock->isChecked());
    QVERIFY(!pSiren->isChecked());
    QCOMPARE(JournalCount("PAVO_AlarmHostAssistantControl"), 0);
    // One status read for each of the two outputs. More would mean that opening the menu queries
    // the device several times for the same mark.
    QCOMPARE(JournalCount("PAVO_GetDVRConfig"), 2);
    QCOMPARE(DeviceSim::GetAlarmHostOutput(kPlainCamera, PAVO_ALARMHOST_ELECTRIC_LOCK, 1), uint8_t(1));
    QVERIFY(m_pTile->MenuMgr()->GetMainMenu()->actions().contains(pLock));

    // Without the outputs the entries leave the menu.
    pDevice->SetAlarmOutputs(false, false);
    emit m_pTile->MenuMgr()->GetMainMenu()->aboutToShow();
    QVERIFY(!m_pTile->MenuMgr()->GetMainMenu()->actions().contains(pLock));
    QVERIFY(!m_pTile->MenuMgr()->GetMainMenu()->actions().contains(pSiren));
    pDevice->SetAlarmOutputs(false, false);
    m_pTile->StopLiveView();
}

// The expected command is a type and a flag: type 1 is a single open or close, type 2 makes the
// state remain, and the flag is true for open. Remain closed is thus type 2 with false. Type 0
// marks rows in which nothing may be sent.
void TestStreamPlayWindow::doorActionNotice_data()
{
    QTest::addColumn<int>("door");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("flag");
    QTest::newRow("open") << 7 << int(CLiveViewMenuMgr::OpenDoorAction) << 1 << true;
    QTest::newRow("close") << 7 << int(CLiveViewMenuMgr::CloseDoorAction) << 1 << false;
    QTest::newRow("remain open") << 7 << int(CLiveViewMenuMgr::RemainOpenAction) << 2 << true;
    QTest::newRow("remain closed") << 7 << int(CLiveViewMenuMgr::RemainClosedAction) << 2 << false;
    QTest::newRow("no access point") << -1 << int(CLiveViewMenuMgr::OpenDoorAction) << 0 << false;
    QTest::newRow("not a door action") << 7 << int(CLiveViewMenuMgr::SnapshotAction) << 0 << false;
}

void TestStreamPlayWindow::doorActionNotice()
{
    QFETCH(int, door);
    QFETCH(int, action);
    QFETCH(int, type);
    QFETCH(bool, flag);
    // Has to be set before the action, which takes the door from the camera. In the -1 row there
    // is no door, so neither a command nor a notice may follow.
    HostSim::FindCamera(kPlainCamera)->SetLinkedDoorID(door);
    NewTile();
    m_pHolder->show();
    // Not previewing: nothing.
    m_pTile->OnDoorActionTriggered(CLiveViewMenuMgr::OpenDoorAction);
    QVERIFY(HostSim::DoorControls().isEmpty());
    QVERIFY(StartLive(kPlainCamera));
    // Drops what starting the live view may have recorded, so the notices compared below belong to
    // the door action. The door commands were found empty just above.
    HostSim::ClearRecords();

    m_pTile->OnDoorActionTriggered(CLiveViewMenuMgr::LiveViewActionType(action));
    const QList<HostSim::DoorControl> controls = HostSim::DoorControls();
    if (type == 0) {
        QVERIFY(controls.isEmpty());
        QVERIFY(NoticeTexts(HostSim::NoticeKind::RightBottom).isEmpty());
    } else {
        QCOMPARE(controls.size(), 1);
        QCOMPARE(controls.front().iDoorID, door);
        QCOMPARE(controls.front().iType, type);
        QCOMPARE(controls.front().bFlag, flag);
        QCOMPARE(NoticeTexts(HostSim::NoticeKind::RightBottom),
                 QStringList{QStringLiteral("The access control point is added to the execution queue. Please check "
                                            "access control point status.")});
    }
    m_pTile->StopLiveView();
}

// The signals are given as SIGNAL() strings because a data column cannot hold differently typed
// member pointers. The last three rows share one signal and differ in its second argument: unlock
// and lock 1 send 0, lock 2 sends 1.
void TestStreamPlayWindow::cameraSignalActions_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<int>("second");   // the second argument, -1 for none
    QTest::newRow("stream state") << int(CLiveViewMenuMgr::CameraStateAction)
                                  << QByteArray(SIGNAL(SignalShowStreamState(uint))) << -1;
    QTest::newRow("remote config") << int(CLiveViewMenuMgr::RemoteConfigAction)
                                   << QByteArray(SIGNAL(SignalShowStreamConfig(uint))) << -1;
    QTest::newRow("VCA config") << int(CLiveViewMenuMgr::VCAConfigAction)
                                << QByteArray(SIGNAL(SignalShowStreamVCAConfig(uint))) << -1;
    QTest::newRow("basic config") << int(CLiveViewMenuMgr::BasicConfigAction)
                                  << QByteArray(SIGNAL(SignalProxyWebConfig(uint))) << -1;
    QTest::newRow("advanced config") << int(CLiveViewMenuMgr::AdvancedConfigAction)
                                     << QByteArray(SIGNAL(SignalMoreRemConfig(uint))) << -1;
    QTest::newRow("unlock") << int(CLiveViewMenuMgr::UnlockDoorAction)
                            << QByteArray(SIGNAL(SignalUnlockDoor(uint, uint))) << 0;
    QTest::newRow("lock 1") << int(CLiveViewMenuMgr::Lock1Action) << QByteArray(SIGNAL(SignalUnlockDoor(uint, uint)))
                            << 0;
    QTest::newRow("lock 2") << int(CLiveViewMenuMgr::Lock2Action) << QByteArray(SIGNAL(SignalUnlockDoor(uint, uint)))
                            << 1;
}

void TestStreamPlayWindow::cameraSignalActions()
{
    QFETCH(int, action);
    QFETCH(QByteArray, signal);
    QFETCH(int, second);
    // The locks come with their sub-menu (25), the two configuration entries with theirs.
    const QList<int> items = {17, 18, 19, 24, 25};
    NewTile(items);
    m_pTile->MenuMgr()->SetConfigSubMenu(true);
    m_pHolder->show();
    QSignalSpy spy(m_pTile, signal.constData());
    // A string that does not match a declared signal yields an invalid spy that stays at zero, and
    // the check before the live view would then pass for the wrong reason.
    QVERIFY(spy.isValid());
    // Without a live view there is no camera to name.
    m_pTile->OnLiveViewActionTriggered(CLiveViewMenuMgr::LiveViewActionType(action), 0, 0);
    QCOMPARE(spy.count(), 0);
    QVERIFY(StartLive(kPlainCamera));
    m_pTile->OnLiveViewActionTriggered(CLiveViewMenuMgr::LiveViewActionType(action), 0, 0);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toUInt(), uint(kPlainCamera));
    if (second >= 0)
        QCOMPARE(spy.at(0).at(1).toUInt(), uint(second));
    // NewTile() below moves m_pTile to another tile, so the first one's preview is stopped while
    // it can still be reached through the member.
    m_pTile->StopLiveView();

    // An action the tile does not offer does nothing.
    CStreamPlayWindow* pBare = NewTile({4});
    // The spy must sit on the second tile; the first is still alive in the holder, but its signals
    // are no longer of interest.
    QSignalSpy bare(pBare, signal.constData());
    QVERIFY(StartLive(kPlainCamera));
    pBare->OnLiveViewActionTriggered(CLiveViewMenuMgr::LiveViewActionType(action), 0, 0);
    QCOMPARE(bare.count(), 0);
    pBare->StopLiveView();
}

void TestStreamPlayWindow::stateCodeNotices_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("voice talk") << int(Lumivue::PREVIEW_VOICE_TALK_EXCEPTION) << "Voice talk exception.";
    QTest::newRow("PTZ exception") << int(Lumivue::PREVIEW_PTZ_EXCEPTION) << "PTZ Exception.";
    QTest::newRow("PTZ control") << int(Lumivue::PREVIEW_PTZ_CONTROL_FAILED) << "controls PTZ failed.";
}

// These failures are reported in a notice and still passed on to the host. No live view is needed,
// as the event names the camera itself.
void TestStreamPlayWindow::stateCodeNotices()
{
    QFETCH(int, code);
    QFETCH(QString, prefix);
    NewTile();
    QSignalSpy passed(m_pTile, &CStreamPlayWindow::SignalUpdateLiveViewState);
    const int iModule = Lumivue::PREVIEW_MODULE_DEVICE;
    const int iError = 23;
    m_pTile->OnUpdateLiveViewState(Event(code, kPlainCamera, iModule, iError));
    const QString strError = CPublicClientController::Instance()->GetErrorInfoByCode(iModule, iError);
    // The two texts are joined without a blank, so the PTZ row gives "PTZ Exception." with the
    // error text right behind it. The camera's name is not part of this notice, unlike the event
    // texts in reconnectTexts().
    QCOMPARE(NoticeTexts(HostSim::NoticeKind::RightBottom), QStringList{prefix + strError});
    QCOMPARE(passed.count(), 1);
}

// The sound mark follows preview events, while the talk mark is switched by a slot of its own.
// That is why the first is waited for and the second can be checked at once.
void TestStreamPlayWindow::soundAndTalkMarks()
{
    NewTile();
    m_pHolder->show();
    QLabel* pSound = m_pTile->StateBar()->findChild<QLabel*>(QStringLiteral("m_pLabVoiceState"));
    QLabel* pTalk = m_pTile->StateBar()->findChild<QLabel*>(QStringLiteral("m_pLabTalkState"));
    QVERIFY(StartLive(kPlainCamera));
    m_pTile->OnLiveViewActionTriggered(CLiveViewMenuMgr::SoundAction, 0, 0);
    QVERIFY(m_pTile->Controller()->Preview()->IsOpenSound());
    QTRY_VERIFY_WITH_TIMEOUT(pSound->isVisible(), kWaitMs);
    m_pTile->OnLiveViewActionTriggered(CLiveViewMenuMgr::SoundAction, 0, 0);
    QVERIFY(!m_pTile->Controller()->Preview()->IsOpenSound());
    // The closing event is handed over directly, so the check does not depend on when the library
    // delivers its own.
    m_pTile->OnUpdateLiveViewState(Event(Lumivue::PREVIEW_SOUND_CLOSED, kPlainCamera));
    QVERIFY(!pSound->isVisible());
    m_pTile->OnUpdateVoiceTalkState(true);
    QVERIFY(pTalk->isVisible());
    m_pTile->OnUpdateVoiceTalkState(false);
    QVERIFY(!pTalk->isVisible());
    m_pTile->StopLiveView();
}

// The controller has stopped when the action returns, but the tile clears itself only when the
// library's stopped event arrives, so the first is checked at once and the second is waited for.
void TestStreamPlayWindow::stopPreviewAction()
{
    NewTile({3, 4});
    m_pHolder->show();
    QVERIFY(StartLive(kPlainCamera));
    QSignalSpy closed(m_pTile, &CStreamPlayWindow::SignalPlayClosedByBtn);
    QSignalSpy passed(m_pTile, &CStreamPlayWindow::SignalUpdateLiveViewState);
    m_pTile->OnLiveViewActionTriggered(CLiveViewMenuMgr::PreviewAction, 0, 0);
    QCOMPARE(closed.count(), 1);
    QVERIFY(!m_pTile->Controller()->IsPreview());
    // The stopped state follows from the library and clears the tile.
    QTRY_VERIFY_WITH_TIMEOUT(m_pTile->LiveViewWindow()->updatesEnabled(), kWaitMs);
    QVERIFY(m_pTile->StateBar()->isHidden());

    // A restart request starts the camera again.
    m_pTile->OnUpdateLiveViewState(Event(Lumivue::PREVIEW_RESTART, kPlainCamera));
    // The restart is done inside the event call, and the camera comes from the event, not from a
    // preview that is still running.
    QVERIFY(m_pTile->Controller()->IsPreview());
    m_pTile->StopLiveView();
}

void TestStreamPlayWindow::hostToolbarConfig()
{
    ToolbarStruct custom;
    // Position 0 gets 11 and position 11 gets 0 while the other positions keep their defaults, so
    // the bar cannot pass by simply showing the default order.
    custom.flags.fill(1);
    custom.order[0] = 11;
    custom.order[11] = 0;
    // Has to come before NewTile(): the tile picks the configuration up while it is built.
    CPublicClientController::Instance()->SetToolbarConfig(custom);
    NewTile();
    QCOMPARE(m_pTile->TimeSliderBar()->GetToolbarConfig().order, custom.order);
    QCOMPARE(m_pTile->TimeSliderBar()->GetToolbarConfig().flags, custom.flags);
    // A change the controller relays reaches the bar too.
    custom.order[0] = 0;
    custom.order[11] = 11;
    // Passed straight to the tile's slot and not stored in the controller. The order differs from
    // the one the tile was built with, so a bar that ignored the change would fail.
    m_pTile->OnChangedCustomPlayWindowToolBar(custom);
    QCOMPARE(m_pTile->TimeSliderBar()->GetToolbarConfig().order, custom.order);
    // The controller is one shared instance, and a custom order left in it would reach the tiles
    // of later tests.
    CPublicClientController::Instance()->SetToolbarConfig(ToolbarStruct());
}

void TestStreamPlayWindow::hoverControls_data()
{
    QTest::addColumn<bool>("closeButton");
    QTest::newRow("close button") << true;
    QTest::newRow("close button off") << false;
}

void TestStreamPlayWindow::hoverControls()
{
    QFETCH(bool, closeButton);
    NewTile();
    m_pTile->SetShowCloseButton(closeButton);
    m_pHolder->show();
    QPushButton* pClose = m_pTile->findChild<QPushButton*>(QStringLiteral("m_pCloseBtn"));
    QVERIFY(pClose);
    // Made-up enter and leave events keep the test independent of where the real pointer is.
    // sendEvent() delivers them before it returns, so the checks need no waiting.
    QEvent enter(QEvent::Enter);
    QEvent leave(QEvent::Leave);
    // Without live view the pointer changes nothing.
    QCoreApplication::sendEvent(m_pTile, &enter);
    QVERIFY(!pClose->isVisible());

    QVERIFY(StartLive(kPlainCamera));
    QCoreApplication::sendEvent(m_pTile, &enter);
    QCOMPARE(pClose->isVisible(), closeButton);
    // The state bar keeps as much room free on the right as the close button is wide, so the marks
    // do not lie under it. With the button switched off there is nothing to make room for and the
    // margin stays 0.
    QCOMPARE(m_pTile->StateBar()->GetRightMargin(), closeButton ? pClose->width() : 0);
    QCoreApplication::sendEvent(m_pTile, &leave);
    QVERIFY(!pClose->isVisible());
    QVERIFY(!m_pTile->TimeSliderBar()->isVisible());
    QCOMPARE(m_pTile->StateBar()->GetRightMargin(), 0);

    // The close button stops the preview and reports it.
    if (closeButton) {
        QCoreApplication::sendEvent(m_pTile, &enter);
        QSignalSpy closed(m_pTile, &CStreamPlayWindow::SignalPlayClosedByBtn);
        // A press on the button counts as choosing the tile as well as closing it, so one click
        // must give exactly one of each signal.
        QSignalSpy selected(m_pTile, &CStreamPlayWindow::SignalPlayWindowSelected);
        pClose->click();
        QCOMPARE(closed.count(), 1);
        QCOMPARE(selected.count(), 1);
        QVERIFY(!m_pTile->Controller()->IsPreview());
    }
    // In the close-button row the preview has already stopped by now, so this also calls
    // StopLiveView() on a tile with nothing playing.
    m_pTile->StopLiveView();
}

void TestStreamPlayWindow::manualTemperatureDisplayAction()
{
    NewTile({4, 30, 31});
    CLiveViewMenuMgr* pMenu = m_pTile->MenuMgr();
    QAction* pRules = pMenu->GetAction(CLiveViewMenuMgr::ManualThermometryAction);
    QVERIFY(pRules);
    // The tool bar hides the entry until live view finds manual thermometry; a hidden action is disabled.
    pMenu->SetActionVisible(CLiveViewMenuMgr::ManualThermometryAction, true);
    // The starting state is read and not assumed. The first action must flip it and the second
    // bring it back, and the rules entry must be enabled just while the display is on.
    const bool bBefore = pMenu->GetManualTemperatureDisplayState();
    m_pTile->OnLiveViewActionTriggered(CLiveViewMenuMgr::ManualTemperatureDisplayAction, 0, 0);
    QCOMPARE(pMenu->GetManualTemperatureDisplayState(), !bBefore);
    QCOMPARE(pRules->isEnabled(), !bBefore);
    m_pTile->OnLiveViewActionTriggered(CLiveViewMenuMgr::ManualTemperatureDisplayAction, 0, 0);
    QCOMPARE(pMenu->GetManualTemperatureDisplayState(), bBefore);
    QCOMPARE(pRules->isEnabled(), bBefore);
}

void TestStreamPlayWindow::deleteManualRule()
{
    NewTile();
    PAVO_EX_MANUAL_THERMOMETRY rule;
    // Clears the whole C structure, so members that are not set below do not carry stray stack
    // contents into the SDK call.
    std::memset(&rule, 0, sizeof(rule));
    rule.byRuleID = 3;
    rule.byEnable = 1;
    QVERIFY(!m_pTile->DeleteManualTherData(nullptr, rule));
    // Returning false is not enough for a missing camera: the empty journal shows that the device
    // was not addressed at all.
    QCOMPARE(JournalCount("PAVO_SetSTDConfig"), 0);

    calyxdesk::ICamera* pCamera = m_cameras.GetCameraByID(kThermalCamera);
    const int iLogin = pCamera->GetLoginID();
    const int iChannel = pCamera->GetChannelNumber();
    DeviceSim::DeviceSetup setup;
    setup.bThermal = true;
    DeviceSim::ConfigureDevice(iLogin, setup);
    // One point rule on the device, as the live tile writes it.
    const int iWritten = TileTest::WriteManualRule(pCamera);
    QVERIFY(iWritten >= 0);
    const std::vector<PAVO_EX_MANUAL_THERMOMETRY> rules = DeviceSim::GetManualThermometryRules(iLogin, iChannel);
    QCOMPARE(static_cast<int>(rules.size()), 1);
    QCOMPARE(int(rules.front().byRuleID), iWritten);
    rule.byRuleID = rules.front().byRuleID;
    // Writing the rule also goes to the device, so the journal is emptied to leave just the calls
    // made by the deletion.
    DeviceSim::ClearJournal();
    QVERIFY(m_pTile->DeleteManualTherData(pCamera, rule));
    QVERIFY(DeviceSim::GetManualThermometryRules(iLogin, iChannel).empty());
    const std::vector<DeviceSim::JournalEntry> calls = DeviceSim::Journal("PAVO_SetSTDConfig");
    QCOMPARE(static_cast<int>(calls.size()), 1);
    // Deleting is not a command of its own: the rule is written once more with the set command,
    // and the device then drops it.
    QCOMPARE(calls.front().dwCommand, PAVO_SET_MANUAL_THERMOMETRY);
    QCOMPARE(calls.front().iLoginID, pCamera->GetLoginID());
    // The recorded input is the raw structure: 1240 bytes, with its own size in the first four,
    // the channel in the next four and the rule's ID at offset 24. A change of packing or member
    // order would move these offsets and break the call on the device.
    QCOMPARE(static_cast<int>(calls.front().input.size()), 1240);
    uint32_t dwSize = 0;
    uint32_t dwChannel = 0;
    // Copied out with memcpy because a byte buffer has no guaranteed alignment for 32-bit reads.
    std::memcpy(&dwSize, calls.front().input.data(), 4);
    std::memcpy(&dwChannel, calls.front().input.data() + 4, 4);
    QCOMPARE(dwSize, 1240u);
    QCOMPARE(dwChannel, uint32_t(pCamera->GetChannelNumber()));
    QCOMPARE(calls.front().input.at(24), rule.byRuleID);
    // The rule is passed in with byEnable set to 1, yet the byte after the ID must go out as 0.
    // Handing the caller's rule on unchanged would write it again and not remove it.
    QCOMPARE(calls.front().input.at(25), uint8_t(0));

    // The rule is already gone from the device, but the call is still made and has to report the
    // SDK's failure with code 17.
    DeviceSim::InjectError(iLogin, "PAVO_SetSTDConfig", PAVO_SET_MANUAL_THERMOMETRY, 17, 1);
    QVERIFY(!m_pTile->DeleteManualTherData(pCamera, rule));
    int iModule = 0;
    int iCode = 0;
    Corvel::GetLastError(iModule, iCode);
    QCOMPARE(iModule, 1);
    QCOMPARE(iCode, 17);
}

// Times and offsets are in seconds. In the first row playback begins at alarm - 30, and the start,
// given as the alarm time, is pulled back to the same point so that the range covers it. In the
// second the start is alarm - 100, already earlier, and stays. In the third the range reaches
// 86400 s, one day, back from its end.
void TestStreamPlayWindow::instantPlaybackRange_data()
{
    QTest::addColumn<bool>("plugin");
    QTest::addColumn<qint64>("t1");
    QTest::addColumn<qint64>("t2");
    QTest::addColumn<qint64>("t3");
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("end");
    QTest::addColumn<qint64>("play");
    const qint64 alarm = 1767600000;
    QTest::newRow("alarm plug-in, 30 s back")
        << true << alarm << alarm + 5 << alarm << qint64(-30) << alarm - 30 << alarm + 5 << alarm - 30;
    QTest::newRow("earlier start kept")
        << true << alarm - 100 << alarm + 5 << alarm << qint64(-30) << alarm - 100 << alarm + 5 << alarm - 30;
    QTest::newRow("device time, 30 s back")
        << false << qint64(0) << alarm << qint64(0) << qint64(-30) << alarm - 86400 << alarm << alarm - 30;
}

void TestStreamPlayWindow::instantPlaybackRange()
{
    QFETCH(bool, plugin);
    QFETCH(qint64, t1);
    QFETCH(qint64, t2);
    QFETCH(qint64, t3);
    QFETCH(qint64, offset);
    QFETCH(qint64, start);
    QFETCH(qint64, end);
    QFETCH(qint64, play);
    // RangeUpTo() takes just the end and the offset, so the zeros for t1 and t3 in the third row
    // go unused.
    const CStreamPlayWindow::PlaybackRange range = plugin ? CStreamPlayWindow::RangeFromPlugin(t1, t2, t3, offset)
                                                          : CStreamPlayWindow::RangeUpTo(t2, offset);
    // The cast keeps QCOMPARE's two sides of one type, as int64_t and qint64 can be different
    // types of the same size on some platforms.
    QCOMPARE(qint64(range.i64Start), start);
    QCOMPARE(qint64(range.i64End), end);
    QCOMPARE(qint64(range.i64Play), play);
}

void TestStreamPlayWindow::stopLiveViewForgetsInstantPlaybackCamera()
{
    NewTile();
    m_pHolder->show();
    calyxdesk::ICamera* pCamera = m_cameras.GetCameraByID(kPlainCamera);
    m_pTile->StartInstantPlayback(nullptr, 30);
    QVERIFY(!m_pTile->InstantPlaybackCamera());
    m_pTile->StartInstantPlayback(pCamera, 30);
    QCOMPARE(m_pTile->InstantPlaybackCamera(), pCamera);
    // The caller gives the seconds to go back as a positive number and the tile keeps them as a
    // negative offset, the sign the range functions expect: 30 becomes -30.
    QCOMPARE(m_pTile->SecondsOffset(), -30);

    // Clears requests made by the instant playback, so that any right request found after the stop
    // would come from a camera being started again.
    HostSim::ClearRecords();
    m_pTile->StopLiveView();
    QVERIFY(!m_pTile->InstantPlaybackCamera());
    // Going back to live did not start the forgotten camera.
    QVERIFY(!m_pTile->Controller()->IsPreview());
    QVERIFY(HostSim::RightRequests().isEmpty());

    // The stop action keeps the tile where it is and only forgets the camera.
    m_pTile->StartInstantPlayback(pCamera, 30);
    m_pTile->StopPreview();
    QVERIFY(!m_pTile->InstantPlaybackCamera());
    QVERIFY(!m_pTile->Controller()->IsPreview());
}

void TestStreamPlayWindow::teardownWithTemperatureDisplay()
{
    NewTile({4, 9, 32});
    m_pHolder->show();
    QVERIFY(StartLive(kThermalCamera));
    m_pTile->OnLiveViewActionTriggered(CLiveViewMenuMgr::TemperatureDisplayAction, 0, 0);
    QVERIFY(m_pTile->IsTemperatureDisplay());
    Lumivue::CBasePreview* pPreview = m_pTile->Controller()->Preview();
    QVERIFY(pPreview->IsShowRegion());
    // Waiting for five more frames from here makes sure that pictures are flowing with the
    // temperature display already on, which is the state the deletion has to cope with.
    const int64_t i64Delivered = PreviewSim::FramesDelivered(pPreview);
    QTRY_VERIFY_WITH_TIMEOUT(PreviewSim::FramesDelivered(pPreview) >= i64Delivered + 5, kWaitMs);

    // Deleted while it paints with temperatures: no crash (the sanitizers watch), and
    // the next tile plays.
    const WId hOld = m_pTile->LiveViewWindow()->winId();
    int iOther = 0;
    PreviewSim::SetFramePaintedHook([&](const PreviewSim::FramePainted& frame) {
        if (frame.hWnd != hOld)
            ++iOther;
    });
    // Deleted on purpose without StopLiveView(): the destructor alone has to end the preview and
    // its callbacks. The pointer is cleared right after, so nothing uses it before NewTile() sets
    // it again.
    delete m_pTile;
    m_pTile = nullptr;

    // A child added to a window that is already visible stays hidden until it is shown itself, so
    // this test needs the explicit show(), unlike those that build the tile first.
    NewTile()->show();
    QVERIFY(StartLive(kPlainCamera));
    QTRY_VERIFY_WITH_TIMEOUT(iOther >= 10, kWaitMs);
    m_pTile->StopLiveView();
}

void TestStreamPlayWindow::reconnectNoticeDropsTemperatureCallback()
{
    NewTile({4, 9, 32});
    m_pHolder->show();
    QVERIFY(StartLive(kThermalCamera));
    m_pTile->OnLiveViewActionTriggered(CLiveViewMenuMgr::TemperatureDisplayAction, 0, 0);
    Lumivue::CBasePreview* pPreview = m_pTile->Controller()->Preview();
    // Confirms that the callback is there before the stream is lost; otherwise its absence at the
    // end would prove nothing.
    QVERIFY(PreviewSim::HasThermometricCallback(pPreview));
    // A lost stream: the controller closes the regions and tells the tile.
    PreviewSim::SetStreamLost(pPreview, true);
    // The loss reaches the tile through the library's event, so the first change is waited for.
    // Once the tile has dropped the display, the regions and the callback must be gone too.
    QTRY_VERIFY_WITH_TIMEOUT(!m_pTile->IsTemperatureDisplay(), kWaitMs);
    QVERIFY(!pPreview->IsShowRegion());
    QVERIFY(!PreviewSim::HasThermometricCallback(pPreview));
    PreviewSim::SetStreamLost(pPreview, false);
    m_pTile->StopLiveView();
}

void TestStreamPlayWindow::liveTileShowsItsCameraNow()
{
    NewTile();
    // As the alarm dialog builds it: no close button over the picture's top edge.
    m_pTile->SetShowCloseButton(false);
    m_pHolder->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pHolder.get()));
    QVERIFY(StartLive(kPlainCamera));
    // With updates off, Qt does not repaint the window over the pictures the library puts there.
    QVERIFY(!m_pTile->LiveViewWindow()->updatesEnabled());

    bool bFound = false;
    int64_t i64Skew = 0;
    // Grabs the tile and reads the stamp in the picture. It returns false while there is no stamp
    // or it names another camera, so the wait below tries again. The skew belongs to the last
    // grab: a picture 300 ms behind the clock gives -300 and passes.
    auto stampNow = [&] {
        const QImage image = m_pTile->grab().toImage();
        const std::vector<MediaKit::StampInfo> stamps = MediaKit::CStampReader::Read(image);
        if (stamps.empty())
            return false;
        bFound = stamps.front().iCameraID == kPlainCamera;
        i64Skew = stamps.front().i64Ms - QDateTime::currentMSecsSinceEpoch();
        return bFound;
    };
    QTRY_VERIFY_WITH_TIMEOUT(stampNow(), kWaitMs);
    QVERIFY2(qAbs(i64Skew) <= kStampToleranceMs, qPrintable(QString::number(i64Skew)));

    QSignalSpy passed(m_pTile, &CStreamPlayWindow::SignalUpdateLiveViewState);
    m_pTile->StopLiveView();
    QVERIFY(!m_pTile->IsLiveViewStreaming());
    // The streaming flag falls with the call itself, but the window is given back to Qt only once
    // the library's stopped event has been handled.
    QTRY_VERIFY_WITH_TIMEOUT(m_pTile->LiveViewWindow()->updatesEnabled(), kWaitMs);
}

// This form creates a QApplication, which the widgets need. The .moc file is included below
// because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(TestStreamPlayWindow)
#include "tst_StreamPlayWindow.moc"
