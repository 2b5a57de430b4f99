// The tile's playback side over the recorder stand-in: the playback window and menu a
// tile offering instant playback builds, the range an instant playback asks for (the
// owner's alarm window or the device's time), the switch between the live label and
// the playback window, the playback menu's Preview entry, the playback slots, and the
// recording the tile shows, read from its frames' stamps.

#include <controller/LiveView/LiveViewController.h>
#include <controller/Playback/BaseCameraPlaybackController.h>
#include <ui/LiveViewEventTip.h>
#include <ui/LiveViewMenuMgr.h>
#include <ui/Playback/InstantPlaybackDisplayWnd.h>
#include <ui/Playback/PlaybackMenuManager.h>
#include <ui/Playback/PlaybackMenuParam.h>
#include <ui/StreamKeyConfigWindow.h>
#include <ui/StreamPlayStateBar.h>
#include <ui/StreamPlayStateBarSupportTimeSlider.h>
#include <ui/StreamPlayWindow.h>

#include "SiteBuilder.h"
#include "TileTestSupport.h"

#include <calyxguitoolkit/Menu.h>
#include <mediakit/StampReader.h>
#include <pavosdk/Simulation.h>
#include <retrova/Simulation.h>
#include <tessarel/Simulation.h>

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace CalyxPlayWindow;
namespace HostSim = Tessarel::Simulation;
namespace DeviceSim = PavoSDK::Simulation;
using TileTest::CTestCameras;
using TileTest::CTestPlaybackTimes;

namespace {

// The two cameras sit on the same device and differ in that the second has no recordings, which is
// what makes a playback start fail in failedStartStaysLive.
constexpr int kRecordedCamera = 1;
constexpr int kUnrecordedCamera = 2;
// Upper bound for each wait in this file. The waits return as soon as their condition holds, so a
// passing run rarely spends it.
constexpr int kWaitMs = 10000;
// How far before the alarm an instant playback starts: with an alarm at second 1000 the range
// begins at 970.
constexpr int kSecondsBack = 30;
constexpr int64_t kSecondMs = 1000;
// The stamps of a playback started a moment ago may run this far past its play time.
constexpr int64_t kStartSlackMs = 3000;

// Holds 13, the instant playback action, so a tile built with this default list gets a playback
// window. playbackWindowAndMenu passes shorter lists to build a tile with and without it.
const QList<int> kAlarmDialogItems = {4, 7, 8, 9, 10, 11, 13, 14, 16};
// The entries of the playback menu. The tests rely on PreviewAction being among them and on
// ReversePlayAction being absent, so a change here can turn playbackWindowAndMenu and previewEntry
// around.
const QList<int> kAlarmDialogPlaybackIds = {2, 3, 4, 5, 6, 8, 9, 11, 12, 13, 17, 19, 20, 22, 24, 28};

CSiteBuilder Site()
{
    CSiteBuilder site;
    site.Camera(kRecordedCamera, "Gate", 102).OnDevice("{dev-1}", 1).Size(320, 180)
        .Camera(kUnrecordedCamera, "Shed", 102).OnDevice("{dev-1}", 2).Size(320, 180).NoRecordings();
    return site;
}

// Whole seconds, the fraction dropped, so a time built from this can lie up to a second before the
// real moment.
int64_t NowSeconds() { return QDateTime::currentSecsSinceEpoch(); }

// Finds a state bar label by its object name. The result is null when no label has that name and
// the callers use it unchecked, so renaming a label in the state bar means renaming it here.
QLabel* Mark(CStreamPlayWindow* pTile, const char* pName)
{
    return pTile->StateBar()->findChild<QLabel*>(QLatin1String(pName));
}

// The stamp of the camera's newest frame the tile's video shows, after i64AfterMs.
std::optional<MediaKit::StampInfo> Shown(CStreamPlayWindow* pTile, int iCameraID, int64_t i64AfterMs)
{
    // The result is empty when no such frame was found, so callers verify it before reading the
    // stamp.
    return TileTest::ShownVideoStampAfter(pTile, iCameraID, i64AfterMs);
}

} // namespace

// QtTest runs the private slots in the order declared, once per row where a matching _data slot
// exists. The simulated site is loaded once for the whole run, while the holder and the tile are
// made anew for every row, so no row inherits a playing tile.
class TestStreamPlayWindowPlayback : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void playbackWindowAndMenu_data();
    void playbackWindowAndMenu();
    void extraActionInBothMenus();
    void instantPlaybackShowsTheAlarm_data();
    void instantPlaybackShowsTheAlarm();
    void playbackAction_data();
    void playbackAction();
    void previewEntry_data();
    void previewEntry();
    void failedStartStaysLive();
    void clipRecordMark_data();
    void clipRecordMark();
    void soundSlots_data();
    void soundSlots();
    void menuOfTheShownSide();
    void liveStartLeavesPlayback();

private:
    // With bTimes false the tile gets no playback times at all, and the start of a playback then
    // comes from the device's clock instead of the owner's alarm.
    CStreamPlayWindow* NewTile(bool bTimes, const QList<int>& items = kAlarmDialogItems);
    // Starts the alarm window's playback; true once the playback window shows.
    bool PlayAlarm(int iCameraID, int64_t i64Alarm);

    // Set as the clip directory in initTestCase and removed with its contents when the test object
    // is destroyed.
    QTemporaryDir m_dir;
    // The tile is handed plain pointers to this and to m_times, so both must outlive it. They are
    // declared before m_pHolder, and members are destroyed in reverse order.
    CTestCameras m_cameras;
    CTestPlaybackTimes m_times;
    std::unique_ptr<QWidget> m_pHolder;
    // Deleted through m_pHolder, its parent, never directly. Null between rows, which cleanup
    // depends on.
    CStreamPlayWindow* m_pTile = nullptr;
};

void TestStreamPlayWindowPlayback::initTestCase()
{
    QVERIFY(m_dir.isValid());
    Retrova::Simulation::SetClipDirectory(m_dir.path().toStdString());
    HostSim::SetWidgetsShown(false);
    QString strError;
    QVERIFY2(Site().Load(&strError), qPrintable(strError));
}

void TestStreamPlayWindowPlayback::init()
{
    // previewEntry withdraws a right, and a failed check there returns before its last line gives
    // the right back. Granting everything here keeps such a failure from spreading to later rows.
    HostSim::GrantAllRights();
    HostSim::ClearRecords();
    HostSim::SetForcedDiskSpace(1);
    DeviceSim::Reset();
    m_pHolder = std::make_unique<QWidget>();
    m_pHolder->resize(340, 200);
}

void TestStreamPlayWindowPlayback::cleanup()
{
    // cleanup also runs after a row that failed early, when there may be no tile yet. Live view is
    // stopped first, while the tile and the cameras it uses still exist.
    if (m_pTile)
        m_pTile->StopLiveView();
    // Deletes the tile along with the holder. The pointer is cleared right after, so the next
    // cleanup can't touch a deleted tile.
    m_pHolder.reset();
    m_pTile = nullptr;
}

CStreamPlayWindow* TestStreamPlayWindowPlayback::NewTile(bool bTimes, const QList<int>& items)
{
    m_pTile = new CStreamPlayWindow(items, kAlarmDialogPlaybackIds, &m_cameras, bTimes ? &m_times : nullptr,
                                    m_pHolder.get(), 1, 1);
    m_pTile->setGeometry(0, 0, 320, 180);
    // QWidget::isVisible is true only when all ancestors are shown too, so without this every
    // visibility check on the tile's marks and windows would read false.
    m_pHolder->show();
    return m_pTile;
}

// Needs a tile from NewTile. It returns a bool instead of checking for itself because QVERIFY
// leaves the function with a bare return, which works only in a void function.
bool TestStreamPlayWindowPlayback::PlayAlarm(int iCameraID, int64_t i64Alarm)
{
    // Set before the start, because the range of the playback is taken from these times.
    m_times.SetAlarm(i64Alarm);
    m_pTile->StartInstantPlayback(m_cameras.GetCameraByID(iCameraID), kSecondsBack);
    // qWaitFor runs the event loop, so the start can complete in the meantime. False means the
    // playback window did not show within kWaitMs.
    return QTest::qWaitFor([&] { return m_pTile->IsPlaybackCurrent(); }, kWaitMs);
}

void TestStreamPlayWindowPlayback::playbackWindowAndMenu_data()
{
    QTest::addColumn<bool>("playback");
    QTest::newRow("with action 13") << true;
    QTest::newRow("without action 13") << false;
}

void TestStreamPlayWindowPlayback::playbackWindowAndMenu()
{
    QFETCH(bool, playback);
    QList<int> items = {4, 9, 16};
    if (playback)
        items << CLiveViewMenuMgr::InstantPlaybackAction;
    NewTile(true, items);
    QCOMPARE(m_pTile->PlaybackWindow() != nullptr, playback);
    // The playback menu holds the owner's entries either way.
    QVERIFY(m_pTile->PlaybackMenuMgr());
    QVERIFY(m_pTile->PlaybackMenuMgr()->GetAction(CPlaybackMenuManager::PreviewAction));
    QVERIFY(!m_pTile->PlaybackMenuMgr()->GetAction(CPlaybackMenuManager::ReversePlayAction));
    if (!playback) {
        // Nothing to switch to: the slots leave the live label shown.
        QSignalSpy type(m_pTile, &CStreamPlayWindow::SignalPlayTypeChanged);
        m_pTile->OnPlaybackStarted();
        QCOMPARE(m_pTile->CurrentDisplay(), m_pTile->LiveViewWindow());
        QVERIFY(type.isEmpty());
        QVERIFY(!m_pTile->StartPlayback());
        // The checks below use the playback window, which is null in this row.
        return;
    }
    CInstantPlaybackDisplayWnd* pWindow = m_pTile->PlaybackWindow();
    QCOMPARE(pWindow->parentWidget(), m_pTile);
    // isHidden reads the window's own state. A false isVisible could also come from a hidden
    // parent.
    QVERIFY(pWindow->isHidden());
    QCOMPARE(pWindow->pos(), QPoint(1, 1));
    // Under the marks, the tip, the stream-key window and the close button.
    const QObjectList& children = m_pTile->children();
    // Qt draws sibling widgets in the order of children(), the later ones on top. With the window
    // at index 3, a mark at index 5 covers it and one at index 1 would be hidden by it.
    const int iWindow = children.indexOf(pWindow);
    for (QWidget* pAbove : std::initializer_list<QWidget*>{m_pTile->StateBar(), m_pTile->EventTip(),
                                                            m_pTile->StreamKeyWindow(),
                                                            m_pTile->findChild<QPushButton*>("m_pCloseBtn")})
        QVERIFY2(children.indexOf(pAbove) > iWindow, qPrintable(pAbove->objectName()));
}

void TestStreamPlayWindowPlayback::extraActionInBothMenus()
{
    NewTile(true);
    // Lives on the stack and ends before cleanup deletes the tile. A destroyed QAction removes
    // itself from the widgets it was added to, so neither menu keeps a dead entry.
    QAction extra(QStringLiteral("Extra"), nullptr);
    m_pTile->SetExtraAction(&extra);
    QVERIFY(m_pTile->MenuMgr()->GetMainMenu()->actions().contains(&extra));
    QVERIFY(m_pTile->PlaybackMenuMgr()->actions().contains(&extra));
}

void TestStreamPlayWindowPlayback::instantPlaybackShowsTheAlarm_data()
{
    QTest::addColumn<int>("alarmAgo"); // seconds before now
    // Even the nearer row has its whole range in the past: it runs from 90 to 55 seconds before
    // now.
    QTest::newRow("a minute ago") << 60;
    QTest::newRow("two hours ago") << 7200;
}

// As the alarm dialog starts it: from 30 s before the alarm, the recording runs on.
void TestStreamPlayWindowPlayback::instantPlaybackShowsTheAlarm()
{
    QFETCH(int, alarmAgo);
    NewTile(true);
    QSignalSpy type(m_pTile, &CStreamPlayWindow::SignalPlayTypeChanged);
    // Read once and reused, so that the expected dates and stamps don't drift while the playback
    // starts.
    const int64_t i64Alarm = NowSeconds() - alarmAgo;
    QVERIFY(PlayAlarm(kRecordedCamera, i64Alarm));
    // One signal exactly: a start that announced itself twice would fail here.
    QCOMPARE(type.count(), 1);
    QCOMPARE(type.first().at(0).toBool(), true);
    QVERIFY(m_pTile->PlaybackWindow()->isVisible());
    QVERIFY(m_pTile->LiveViewWindow()->isHidden());
    QVERIFY(Mark(m_pTile, "m_pLabPlaybackState")->isVisible());
    // No live view was started on this tile, and an instant playback must not start one.
    QVERIFY(!m_pTile->Controller()->IsPreview());
    // The start and end dates are checked apart because the range can cross midnight. An alarm at
    // 00:00:10 starts at 23:59:40 the day before and ends at 00:00:15.
    const QDate dateStart = QDateTime::fromSecsSinceEpoch(i64Alarm - kSecondsBack).date();
    QCOMPARE(m_pTile->TimeSliderBar()->GetStartDate(), dateStart);
    QCOMPARE(m_pTile->TimeSliderBar()->GetEndDate(), QDateTime::fromSecsSinceEpoch(i64Alarm + 5).date());

    // With an alarm at second 1000, i64FromMs is 970000. The first stamp must be later than
    // 969999, so a frame exactly on the start counts, and at most 973000.
    const int64_t i64FromMs = (i64Alarm - kSecondsBack) * kSecondMs;
    const std::optional<MediaKit::StampInfo> first = Shown(m_pTile, kRecordedCamera, i64FromMs - 1);
    QVERIFY(first);
    QVERIFY2(first->i64Ms <= i64FromMs + kStartSlackMs, qPrintable(QString::number(first->i64Ms - i64FromMs)));
    // A second, later stamp shows that the picture moves on and is not one still frame. It must
    // not pass the end of the range, 5 seconds after the alarm.
    const std::optional<MediaKit::StampInfo> later = Shown(m_pTile, kRecordedCamera, first->i64Ms);
    QVERIFY(later);
    QVERIFY(later->i64Ms <= (i64Alarm + 5) * kSecondMs);
}

void TestStreamPlayWindowPlayback::playbackAction_data()
{
    QTest::addColumn<bool>("times");
    QTest::addColumn<int>("deviceOffset"); // seconds the device's clock is off
    QTest::addColumn<int>("relay");        // seconds back the action asks for
    QTest::addColumn<int>("alarmAgo");     // the owner's alarm, seconds before now
    QTest::addColumn<int>("expectedAgo");  // where playback starts, seconds before now
    // The two offsets add up: the alarm 300 seconds ago and 60 seconds back give 360.
    QTest::newRow("owner's window, 60 s back") << true << 0 << 60 << 300 << 360;
    QTest::newRow("device time, 60 s back") << false << 0 << 60 << 0 << 60;
    // The device believes it is 3600 seconds earlier, so 60 seconds back on its clock is 3660
    // seconds before the host's now. The alarm column plays no part in the rows without times.
    QTest::newRow("device an hour behind") << false << -3600 << 60 << 0 << 3660;
}

// Action 13 on a live tile plays the previewed camera back; live view goes on undrawn.
void TestStreamPlayWindowPlayback::playbackAction()
{
    QFETCH(bool, times);
    QFETCH(int, deviceOffset);
    QFETCH(int, relay);
    QFETCH(int, alarmAgo);
    QFETCH(int, expectedAgo);
    NewTile(times);
    m_times.SetAlarm(NowSeconds() - alarmAgo);
    QVERIFY(TileTest::StartLive(m_pTile, kRecordedCamera));
    calyxdesk::ICamera* pCamera = m_cameras.GetCameraByID(kRecordedCamera);
    // Has to precede the action, which works out its start from the device's time in the rows
    // without times.
    DeviceSim::SetDeviceTimeOffset(pCamera->GetLoginID(), deviceOffset);

    // Taken before the action, so the real start can come slightly later than this. The bounds
    // below allow for it: for an expected 1000000, stamps after 998000 and up to 1005000 pass.
    const int64_t i64ExpectedMs = (NowSeconds() - expectedAgo) * kSecondMs;
    m_pTile->OnLiveViewActionTriggered(CLiveViewMenuMgr::InstantPlaybackAction, relay, 0);
    // The action passes seconds back as a positive number and the tile keeps them as a negative
    // offset: 60 becomes -60.
    QCOMPARE(m_pTile->SecondsOffset(), -relay);
    QTRY_VERIFY_WITH_TIMEOUT(m_pTile->IsPlaybackCurrent(), kWaitMs);
    // Still true because live view keeps running beneath the playback.
    QVERIFY(m_pTile->Controller()->IsPreview());
    const std::optional<MediaKit::StampInfo> shown = Shown(m_pTile, kRecordedCamera, i64ExpectedMs - 2 * kSecondMs);
    QVERIFY(shown);
    QVERIFY2(shown->i64Ms <= i64ExpectedMs + kStartSlackMs + 2 * kSecondMs,
             qPrintable(QString::number(shown->i64Ms - i64ExpectedMs)));
}

void TestStreamPlayWindowPlayback::previewEntry_data()
{
    QTest::addColumn<bool>("live");       // live view ran under the playback
    QTest::addColumn<bool>("right");      // the operator may watch live
    QTest::addColumn<int>("entry");
    QTest::addColumn<bool>("backToLive");
    QTest::addColumn<bool>("liveAfter");
    QTest::newRow("Preview after action 13") << true << true << int(CPlaybackMenuManager::PreviewAction) << true
                                             << true;
    QTest::newRow("Preview after an instant playback") << false << true
                                                       << int(CPlaybackMenuManager::PreviewAction) << true << true;
    // Leaving playback and starting live view are separate results: the live label comes back
    // although the camera may not start.
    QTest::newRow("Preview without the live right") << false << false << int(CPlaybackMenuManager::PreviewAction)
                                                    << true << false;
    // The test emits the menu's signal itself, so an id that has no entry can reach the tile,
    // which must then stay in playback.
    QTest::newRow("an entry the menu lacks") << false << true << int(CPlaybackMenuManager::ReversePlayAction)
                                             << false << false;
}

void TestStreamPlayWindowPlayback::previewEntry()
{
    QFETCH(bool, live);
    QFETCH(bool, right);
    QFETCH(int, entry);
    QFETCH(bool, backToLive);
    QFETCH(bool, liveAfter);
    NewTile(true);
    if (live) {
        m_times.SetAlarm(NowSeconds() - 60);
        QVERIFY(TileTest::StartLive(m_pTile, kRecordedCamera));
        m_pTile->OnLiveViewActionTriggered(CLiveViewMenuMgr::InstantPlaybackAction, kSecondsBack, 0);
        QTRY_VERIFY_WITH_TIMEOUT(m_pTile->IsPlaybackCurrent(), kWaitMs);
    } else {
        QVERIFY(PlayAlarm(kRecordedCamera, NowSeconds() - 60));
    }
    // Changed only once the playback runs, so a missing right affects the way back to live view
    // and not the setup.
    HostSim::SetRightGranted(1, right);
    // Drops the right requests made during the setup. Otherwise one of them could be taken for a
    // request caused by the Preview entry.
    HostSim::ClearRecords();
    QSignalSpy type(m_pTile, &CStreamPlayWindow::SignalPlayTypeChanged);
    PlaybackMenuParam param;
    param.iActionId = entry;
    // The checks that follow don't wait, so the switch must be complete when this emit returns.
    emit m_pTile->PlaybackMenuMgr()->SignalPlaybackMenuTriggered(param);

    QCOMPARE(m_pTile->IsPlaybackCurrent(), !backToLive);
    if (!backToLive) {
        QVERIFY(type.isEmpty());
        return;
    }
    QCOMPARE(type.count(), 1);
    QCOMPARE(type.first().at(0).toBool(), false);
    QCOMPARE(m_pTile->CurrentDisplay(), m_pTile->LiveViewWindow());
    QVERIFY(m_pTile->PlaybackWindow()->isHidden());
    QVERIFY(!Mark(m_pTile, "m_pLabPlaybackState")->isVisible());
    // A tile that was not live asks for the right before it starts its camera.
    bool bAsked = false;
    for (const HostSim::RightRequest& request : HostSim::RightRequests())
        bAsked = bAsked || (request.iRight == 1 && request.iValue == kRecordedCamera && request.iWay == 1);
    // Live view that ran on under the playback needs no new start and so no request. Only a tile
    // that was playing back alone asks.
    QCOMPARE(bAsked, !live);
    QCOMPARE(m_pTile->Controller()->IsPreview(), liveAfter);
    // The playback began about 90 seconds ago, 30 before an alarm 60 seconds old. A stamp from the
    // last 2 seconds can therefore only come from live view.
    if (liveAfter) {
        const std::optional<MediaKit::StampInfo> shown =
            Shown(m_pTile, kRecordedCamera, QDateTime::currentMSecsSinceEpoch() - 2 * kSecondMs);
        QVERIFY(shown);
    }
    HostSim::SetRightGranted(1, true);
}

// A camera without recordings: the playback window reports the failure, the tile stays live.
void TestStreamPlayWindowPlayback::failedStartStaysLive()
{
    NewTile(true);
    QSignalSpy type(m_pTile, &CStreamPlayWindow::SignalPlayTypeChanged);
    m_times.SetAlarm(NowSeconds() - 60);
    m_pTile->StartInstantPlayback(m_cameras.GetCameraByID(kUnrecordedCamera), kSecondsBack);
    // Waits for the signal and not for the tile's state: IsPlaybackCurrent is false before the
    // start as well, so checking it alone would pass before anything had happened.
    QTRY_VERIFY_WITH_TIMEOUT(!type.isEmpty(), kWaitMs);
    QCOMPARE(type.last().at(0).toBool(), false);
    QVERIFY(!m_pTile->IsPlaybackCurrent());
    QCOMPARE(m_pTile->CurrentDisplay(), m_pTile->LiveViewWindow());
    QVERIFY(!Mark(m_pTile, "m_pLabPlaybackState")->isVisible());
}

void TestStreamPlayWindowPlayback::clipRecordMark_data()
{
    QTest::addColumn<bool>("live");
    QTest::newRow("playback over live view") << true;
    // Without live view the tile shows no record mark, a clip or not.
    QTest::newRow("instant playback alone") << false;
}

// In playback the record mark is the clip being cut, on the clip's change and on record events.
void TestStreamPlayWindowPlayback::clipRecordMark()
{
    // Doubles as the expected state of the record mark while a clip is being cut.
    QFETCH(bool, live);
    NewTile(true);
    m_times.SetAlarm(NowSeconds() - 60);
    if (live) {
        QVERIFY(TileTest::StartLive(m_pTile, kRecordedCamera));
        m_pTile->OnLiveViewActionTriggered(CLiveViewMenuMgr::InstantPlaybackAction, kSecondsBack, 0);
        QTRY_VERIFY_WITH_TIMEOUT(m_pTile->IsPlaybackCurrent(), kWaitMs);
    } else {
        QVERIFY(PlayAlarm(kRecordedCamera, NowSeconds() - 60));
    }
    auto* pController =
        qobject_cast<CBaseCameraPlaybackController*>(m_pTile->PlaybackWindow()->GetPlaybackController());
    QVERIFY(pController);
    QLabel* pRecord = Mark(m_pTile, "m_pLabRecordState");
    // Playing back alone must not raise the mark. This also makes sure that its later appearance
    // is due to the clip.
    QVERIFY(!pRecord->isVisible());

    QVERIFY(pController->StartClips());
    QTRY_VERIFY_WITH_TIMEOUT(m_pTile->PlaybackWindow()->IsClips(), kWaitMs);
    // Without live view this holds at once, since the mark was hidden already. The record event
    // sent below then gives the mark a second occasion to appear wrongly.
    QTRY_COMPARE_WITH_TIMEOUT(pRecord->isVisible(), live, kWaitMs);
    if (live)
        QCOMPARE(pRecord->toolTip(), QStringLiteral("Manual Record"));
    m_pTile->OnUpdateLiveViewState(TileTest::Event(Lumivue::PREVIEW_RECORD_STATE, kRecordedCamera));
    QCOMPARE(pRecord->isVisible(), live);

    QVERIFY(pController->StopClips());
    // The clip's end is awaited first, so that the record event below meets a window that is no
    // longer cutting.
    QTRY_VERIFY_WITH_TIMEOUT(!m_pTile->PlaybackWindow()->IsClips(), kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!pRecord->isVisible(), kWaitMs);
    m_pTile->OnUpdateLiveViewState(TileTest::Event(Lumivue::PREVIEW_RECORD_STATE, kRecordedCamera));
    QVERIFY(!pRecord->isVisible());
}

void TestStreamPlayWindowPlayback::soundSlots_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<bool>("mark");
    QTest::newRow("sound opened") << "opened" << true;
    QTest::newRow("sound closed") << "closed" << false;
    // A change of volume is reported by the same signal but does not raise the sound mark by
    // itself.
    QTest::newRow("volume changed") << "volume" << false;
}

void TestStreamPlayWindowPlayback::soundSlots()
{
    QFETCH(QString, slot);
    QFETCH(bool, mark);
    NewTile(true);
    QVERIFY(PlayAlarm(kRecordedCamera, NowSeconds() - 60));
    // Created after the playback has started, so the count covers only the one slot called below.
    QSignalSpy sound(m_pTile, &CStreamPlayWindow::SignalUpdatePlaybackSoundState);
    if (slot == QLatin1String("volume"))
        m_pTile->OnPlaybackSoundValueChanged(40);
    else
        m_pTile->OnPlaybackSoundOpened(slot == QLatin1String("opened"));
    QCOMPARE(sound.count(), 1);
    QCOMPARE(Mark(m_pTile, "m_pLabVoiceState")->isVisible(), mark);
}

// The context menu follows the side shown: the playback menu over a playback.
void TestStreamPlayWindowPlayback::menuOfTheShownSide()
{
    NewTile(true);
    QVERIFY(PlayAlarm(kRecordedCamera, NowSeconds() - 60));
    QWidget* pShown = nullptr;
    // Armed before the menu is opened, because a popup menu can hold its caller until it closes.
    // The timer then fires inside the menu's own event loop, notes the popup and closes it so that
    // OnShowMenu returns. The lambda captures pShown by reference, so the function must stay alive
    // past the 200 ms, which the wait below provides.
    QTimer::singleShot(200, [&] {
        pShown = QApplication::activePopupWidget();
        if (pShown)
            pShown->close();
    });
    m_pTile->OnShowMenu(QPoint(10, 10));
    QTRY_VERIFY_WITH_TIMEOUT(pShown, kWaitMs);
    QCOMPARE(pShown, static_cast<QWidget*>(m_pTile->PlaybackMenuMgr()));
}

// Live view starting on a tile in playback takes the tile back to the live label.
void TestStreamPlayWindowPlayback::liveStartLeavesPlayback()
{
    NewTile(true);
    QVERIFY(PlayAlarm(kRecordedCamera, NowSeconds() - 60));
    QVERIFY(TileTest::StartLive(m_pTile, kRecordedCamera));
    QCOMPARE(m_pTile->CurrentDisplay(), m_pTile->LiveViewWindow());
    QVERIFY(!Mark(m_pTile, "m_pLabPlaybackState")->isVisible());
    // The alarm playback shows frames about 90 seconds old, so a stamp within the last 2 seconds
    // proves that the live picture is on the tile.
    const std::optional<MediaKit::StampInfo> shown =
        Shown(m_pTile, kRecordedCamera, QDateTime::currentMSecsSinceEpoch() - 2 * kSecondMs);
    QVERIFY(shown);
}

// Supplies main with the QApplication that the widgets need. The .moc include after it is required
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestStreamPlayWindowPlayback)
#include "tst_StreamPlayWindowPlayback.moc"
