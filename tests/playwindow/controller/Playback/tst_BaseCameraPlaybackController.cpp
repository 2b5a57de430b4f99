// The camera playback controller over the real playback library: the notification
// kinds, the menu per play state, the reverse limit, failures, clips, snapshots, sound,
// the OSD timer, stream keys, rights and the order of its teardown.

#include "PlaybackControllerFixture.h"

#include <controller/Playback/PlaybackThermometricData.h>
#include <thermometry/ThermometryBlockBuilder.h>
#include <ui/CustomCaptureDialog.h>

#include <calyxguitoolkit/ValidateLineEdit.h>
#include <featrix/ConfigCapXML.h>
#include <featrix/Simulation.h>
#include <gdi/Gdi.h>
#include <pavosdk/PavoSDK.h>
#include <pavosdk/Simulation.h>
#include <retrova/Errors.h>
#include <retrova/NotifyInfo.h>
#include <tessarel/PublicClientController.h>
#include <retrova/PlaybackObserver.h>

#include <MediaFixtures.h>
#include <ModalAnswer.h>

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

using namespace PlaybackControllerTest;
using CalyxPlayWindow::CBaseCameraWithSearchController;
using Tessarel::Simulation::NoticeKind;
using M = CPlaybackMenuManager;

namespace {

// This module and code pair is what the tests hand to FailNextCall and DeliverNotification. The
// host's lookup must turn it into kDeviceFailedText, since the error box checks compare the whole
// string.
constexpr int kDeviceModule = 1;
constexpr int kDeviceFailed = 29;
const QString kDeviceFailedText = QStringLiteral("The device operation failed.");
// The encrypted-stream tests build their own camera from this id and login instead of taking one
// from the site, so the key flag and access kind can differ per row.
constexpr int kKeyCamera = 31;
constexpr int kKeyLogin = 7;
// The clip must grow past this size before the file limit is set, so the failure strikes a clip
// that already holds data and not its first write.
constexpr qint64 kClipWrittenBeforeFull = 8 * 1024;
// The file limit is put this far above the clip's current size, so a few more writes succeed and a
// later one fails.
constexpr qint64 kClipRoomLeft = 4 * 1024;

// Counts the library's notifications on its own thread (registered after the controller).
class CCountingObserver : public Retrova::CPlaybackObserver
{
public:
    // Runs on the library's thread, so it touches nothing but the atomic counter. Every kind other
    // than PLAYBACK_ENCRYPTED is ignored, which lets a test wait for exactly that one.
    void OnPlaybackNotify(const Retrova::PlaybackNotifyInfo* pInfo) override
    {
        if (pInfo->iCode == Retrova::PLAYBACK_ENCRYPTED)
            ++m_iEncrypted;
    }
    std::atomic<int> m_iEncrypted{0};
};

// A search controller as the playback sees one: something with an invokable ClearSearch.
class CSearchProbe : public QObject
{
    Q_OBJECT
public:
    // Q_INVOKABLE puts the method in the meta-object, so it can be called by name on a plain
    // QObject pointer. Renaming it would make such a call find nothing, and close() would count
    // zero.
    Q_INVOKABLE void ClearSearch() { ++m_iCleared; }
    int m_iCleared = 0;
};

// What the drawing callback saw; outlives the controller and its children.
struct DrawState
{
    // Both fields are atomic because the drawing callback may write them on another thread while
    // the test thread polls them.
    std::atomic<int> iCalls{0};
    std::atomic<bool> bRunning{false};
};
// Static, so a callback that comes too late still writes to live memory and shows up as a wrong
// count instead of a crash. The count is set to zero at the start of the test that uses it.
DrawState s_draw;

// The sleep stretches each call to about 15 ms, long enough for the test to begin a teardown while
// one is running. The count goes up before the flag drops, so whoever sees bRunning false after a
// call also sees that call counted.
void SlowDraw(int, HDC, void*)
{
    s_draw.bRunning = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
    ++s_draw.iCalls;
    s_draw.bRunning = false;
}

// Looks for a part of the text in any error box recorded since the last ClearRecords. It suits
// tests where the rest of the box may vary. With no box recorded the answer is false.
bool ErrorBoxWith(const QString& strText)
{
    for (const QString& strBox : NoticeTexts(NoticeKind::ErrorBox)) {
        if (strBox.contains(strText))
            return true;
    }
    return false;
}

} // namespace

class TestBaseCameraPlaybackController : public QObject
{
    Q_OBJECT

private:
    // Owns the controller, the menu and the playback under test. init() builds a fresh one for
    // each test row, so no play state leaks from one row to the next.
    std::unique_ptr<CPlaybackBench> m_pBench;
    // Stays null until UseRecordingDelegate() is called. init() clears it because the delegate of
    // the row before belonged to a controller that is gone.
    CRecordingDelegate* m_pDelegate = nullptr;
    // Held in a member and not in the test function, because the bench still has this camera when
    // the function returns. cleanup() drops the bench first and the camera after it.
    std::unique_ptr<calyxdesk::Simulation::CSimCamera> m_pKeyCamera;

    CBaseCameraWithSearchController* Controller() const { return m_pBench->controller; }

    // Call this before anything whose notifications matter, since the delegate records only what
    // arrives after it is set. Barrier() cannot work without it.
    void UseRecordingDelegate()
    {
        m_pDelegate = new CRecordingDelegate(Controller());
        Controller()->SetDelegate(m_pDelegate);
    }

    // Returns when every notification the library sent so far has been handled.
    void Barrier()
    {
        // Fails at once if the test forgot UseRecordingDelegate(). As in any helper, a failed
        // QVERIFY leaves only this function, and the calling test runs on, already marked as
        // failed.
        QVERIFY(m_pDelegate);
        // Counts the 27s seen so far because the library may have sent some itself. With one
        // already in the list, the wait ends when the count reaches two.
        const int iBefore = m_pDelegate->m_kinds.count(27);
        // The marker joins the same queue as the real notifications, so when it reaches the
        // delegate as kind 27 those sent before it have been handled. A buffered notice is used
        // because the controller changes nothing on it.
        Retrova::Simulation::DeliverNotification(m_pBench->Playback(), Retrova::PLAYBACK_BUFFERED);
        QTRY_VERIFY_WITH_TIMEOUT(m_pDelegate->m_kinds.count(27) > iBefore, kWaitMs);
    }

    // Segments are given in milliseconds, while the play calls take seconds. The default is a
    // single recording of 3600000 ms, one hour, long enough that no test reaches its end by
    // accident.
    void Ready(const std::vector<RecordSegment>& segments = {{kT0, kT0 + 3600000, 0}})
    {
        QVERIFY(m_pBench->SetFiles(SiteCamera(), segments));
    }

    // Starts ten seconds into the recording by default: (kT0 + 10000) / 1000 turns milliseconds
    // into the seconds the controller takes.
    void PlayForward(int64_t i64Seconds = (kT0 + 10000) / 1000)
    {
        QSignalSpy started(Controller(), &CBaseCameraPlaybackController::SignalPlaybackStarted);
        QVERIFY(Controller()->StartSequencePlayback(i64Seconds));
        // QSignalSpy::wait() counts only signals emitted after it is entered. The helper therefore
        // depends on SignalPlaybackStarted coming from the event loop and not from inside the
        // start call.
        QVERIFY(started.wait(kWaitMs));
    }

    // Takes the bench as an argument because one test plays in two of them. The default start is
    // 1800 seconds in, the middle of the default hour, so there is half an hour to play backwards.
    void PlayReverse(CPlaybackBench& bench, int64_t i64Seconds = (kT0 + 1800000) / 1000)
    {
        QSignalSpy started(bench.controller.data(), &CBaseCameraPlaybackController::SignalPlaybackStarted);
        QVERIFY(bench.controller->StartReversePlayback(i64Seconds, false));
        QVERIFY(started.wait(kWaitMs));
    }

private slots:
    void initTestCase()
    {
        // The site is loaded once for all tests, so a change made to one of its cameras stays for
        // the tests that follow unless the test undoes it.
        QVERIFY(Tessarel::Simulation::LoadSite(SiteJson()));
        UseSmallPictures(Tessarel::Simulation::FindCamera(kCamera));
        UseSmallPictures(Tessarel::Simulation::FindCamera(kEagleCamera));
        Tessarel::Simulation::SetWidgetsShown(false);
    }

    void init()
    {
        // The simulations are reset before the bench is built, so its controller starts from a
        // clean library with all rights granted.
        Retrova::Simulation::Reset();
        Tessarel::Simulation::GrantAllRights();
        // A forced value makes the disk check independent of the machine the tests run on. With 1
        // snapshots and clips go ahead; diskSpace() sets 0 to have them refused.
        Tessarel::Simulation::SetForcedDiskSpace(1);
        m_pBench = std::make_unique<CPlaybackBench>();
        m_pDelegate = nullptr;
        // Comes last, so notices and logs caused by building the bench are not counted by tests
        // that compare whole lists.
        Tessarel::Simulation::ClearRecords();
    }

    void cleanup()
    {
        // The bench goes before the key camera, since its controller may still refer to that
        // camera while it shuts down.
        m_pBench.reset();
        m_pKeyCamera.reset();
        // The verifiers are lambdas that hold references to locals of a finished test function.
        // Left in place, one would write to a dead stack frame if a later test had a key checked.
        Featrix::Simulation::SetCheckInfoVerifier(nullptr);
        Tessarel::Simulation::SetForcedDiskSpace(-1);
    }

    // Playing a recording to its end: 802 at the start, 803 and the delegate's notice at the end.
    void playsToTheEnd_data()
    {
        QTest::addColumn<bool>("reverse");
        QTest::newRow("forward") << false;
        QTest::newRow("reverse") << true;
    }
    void playsToTheEnd()
    {
        QFETCH(bool, reverse);
        // A recording of 1200 ms lets the real playback reach its end well within the wait, in
        // either direction.
        Ready({{kT0, kT0 + 1200, 0}});
        QSignalSpy stopped(Controller(), &CBaseCameraPlaybackController::SignalPlaybackStopped);
        QSignalSpy started(Controller(), &CBaseCameraPlaybackController::SignalPlaybackStarted);
        // A start time of -1 asks for the whole recording: forward begins at its start, reverse at
        // its end.
        QVERIFY(reverse ? Controller()->StartReversePlayback(-1, false) : Controller()->StartSequencePlayback(-1));
        QVERIFY(stopped.wait(kWaitMs));
        QCOMPARE(started.count(), 1);
        // The whole list is compared, so a second stop record or a wrong order fails as well.
        QCOMPARE(LogCodes(QStringLiteral("Playback")), QList<int>({802, 803}));
        // Polled, because the notice may come a little after the stopped signal that ended the
        // wait above.
        QTRY_COMPARE(NoticeTexts(NoticeKind::RightBottomAndEvent), QStringList{QStringLiteral("Dock Playback complete.")});
        QVERIFY(!Controller()->IsPlaybacking());
        QVERIFY(!m_pBench->Enabled(M::StopAction));
        QVERIFY(!m_pBench->Enabled(M::PauseAction));
        QVERIFY(m_pBench->Enabled(M::SequencePlayAction));
        // From the beginning is -1 itself, in either direction.
        QCOMPARE(Retrova::Simulation::LastStartParam(m_pBench->Playback()).i64StartTime, int64_t(-1));
    }

    // One reverse playback in the client; any way the first ends frees the place.
    void oneReversePlayback_data()
    {
        // Each row ends the first reverse playback in another way. The steps before and after are
        // the same for all rows.
        QTest::addColumn<QString>("end");
        QTest::newRow("stopped") << "stop";
        QTest::newRow("reached the start") << "end";
        QTest::newRow("failed") << "failed";
        QTest::newRow("closed") << "close";
    }
    void oneReversePlayback()
    {
        QFETCH(QString, end);
        const bool bShort = end == QLatin1String("end");
        // Only the row that plays down to the start needs a short recording. The others need the
        // first playback still running when the second is refused.
        Ready(bShort ? std::vector<RecordSegment>{{kT0, kT0 + 1200, 0}}
                     : std::vector<RecordSegment>{{kT0, kT0 + 3600000, 0}});
        // A second controller in the same process, so the limit is shown to hold across
        // controllers and not just within one.
        CPlaybackBench second;
        QVERIFY(second.SetFiles(SiteCamera(), {{kT0, kT0 + 3600000, 0}}));
        QSignalSpy stopped(Controller(), &CBaseCameraPlaybackController::SignalPlaybackStopped);
        PlayReverse(*m_pBench, bShort ? -1 : (kT0 + 1800000) / 1000);

        // The refusal gives a notice at the bottom right and no error box, and the second
        // controller stays idle.
        QVERIFY(!second.controller->StartReversePlayback((kT0 + 1800000) / 1000, false));
        QCOMPARE(NoticeTexts(NoticeKind::RightBottom), QStringList{QStringLiteral("No more reverse play allowed.")});
        QVERIFY(!second.controller->IsPlaybacking());

        if (end == QLatin1String("stop")) {
            Controller()->StopPlayback();
        } else if (end == QLatin1String("failed")) {
            // A reported failure is enough to free the place, although the library itself plays on
            // after such a notification, as reportedErrors() shows.
            Retrova::Simulation::DeliverNotification(m_pBench->Playback(), Retrova::PLAYBACK_FAILED, kDeviceModule,
                                                     kDeviceFailed);
            QVERIFY(stopped.wait(kWaitMs));
        } else if (end == QLatin1String("close")) {
            // Neither Close() nor StopPlayback() is followed by a wait, so the place must be free
            // by the time they return.
            Controller()->Close();
        } else {
            QVERIFY(stopped.wait(kWaitMs));
        }
        PlayReverse(second);
        QVERIFY(second.controller->IsReversePlaybacking());
        // Still the single notice from the refusal above, so the second attempt was accepted
        // without another.
        QCOMPARE(NoticeTexts(NoticeKind::RightBottom).size(), 1);
    }

    // A library call that fails: the error box with the host's text, the menu as the library stands.
    void failedLibraryCalls_data()
    {
        // The starts are tried on an idle playback, which must stay idle. The other operations are
        // tried on a running one, which must keep running when they fail.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("playingAfter");
        QTest::newRow("forward start") << "forward" << false;
        QTest::newRow("reverse start") << "reverse" << false;
        QTest::newRow("transcoded start") << "convert" << false;
        QTest::newRow("pause") << "pause" << true;
        QTest::newRow("fast") << "fast" << true;
        QTest::newRow("slow") << "slow" << true;
        QTest::newRow("single frame") << "frame" << true;
        QTest::newRow("normal") << "normal" << true;
        QTest::newRow("seek") << "seek" << true;
        QTest::newRow("by file") << "file" << true;
    }
    void failedLibraryCalls()
    {
        QFETCH(QString, operation);
        QFETCH(bool, playingAfter);
        UseRecordingDelegate();
        Ready();
        if (playingAfter)
            PlayForward();
        // Drops the log entries of the start, so the box list below can hold only what the failing
        // call produced.
        Tessarel::Simulation::ClearRecords();
        // The forward start sets the eagle-eye view first, so its own failure is a real one: a time after every recording.
        const bool bForward = operation == QLatin1String("forward");
        // FailNextCall hits whichever library call comes next, so nothing that calls the library
        // may be put between this line and the operation.
        if (!bForward)
            Retrova::Simulation::FailNextCall(m_pBench->Playback(), kDeviceModule, kDeviceFailed);
        CBaseCameraWithSearchController* c = Controller();
        bool bResult = true;
        // The only recording lasts 3600 seconds and the start asked for is at 7200, so the library
        // finds no record at or after it.
        if (bForward)
            bResult = c->StartSequencePlayback(kT0 / 1000 + 7200);
        else if (operation == QLatin1String("reverse"))
            bResult = c->StartReversePlayback(kT0 / 1000 + 60, false);
        else if (operation == QLatin1String("convert"))
            bResult = c->StartConvertPlayback(1, 2, 3, kT0 / 1000);
        else if (operation == QLatin1String("pause"))
            bResult = c->Pause(true);
        else if (operation == QLatin1String("fast"))
            bResult = c->Fast();
        else if (operation == QLatin1String("slow"))
            bResult = c->Slow();
        else if (operation == QLatin1String("frame"))
            bResult = c->Frame();
        else if (operation == QLatin1String("normal"))
            bResult = c->Normal();
        else if (operation == QLatin1String("seek"))
            bResult = c->SetPlaybackTime(kT0 / 1000 + 100);
        else
            bResult = c->SetPlaybackByFile(0);
        QVERIFY(!bResult);
        // The forward start fails with the library's own error, so its text is looked up through
        // the client and not taken from the injected pair.
        const QString strError = bForward ? CPublicClientController::Instance()->GetErrorInfoByCode(
                                                Retrova::kErrorModule, Retrova::ERROR_NO_RECORD)
                                          : kDeviceFailedText;
        // Comparing the full list proves there was one box and no more. The box starts with the
        // camera's name, then the operation, then the text for the error.
        QCOMPARE(NoticeTexts(NoticeKind::ErrorBox), QStringList{QStringLiteral("Dock Playback failed!: ") + strError});
        // With a running playback, notifications of its start may still be queued and would change
        // the menu later, so they are drained before the menu is read.
        if (playingAfter)
            Barrier();
        QCOMPARE(c->IsPlaybacking(), playingAfter);
        QCOMPARE(m_pBench->Enabled(M::StopAction), playingAfter);
        QCOMPARE(m_pBench->Enabled(M::PauseAction), playingAfter);
        QCOMPARE(m_pBench->Enabled(M::SnapshotAction), playingAfter);
    }

    // Errors the library reports: the box looks the text up by (module, code).
    void reportedErrors_data()
    {
        QTest::addColumn<int>("libraryCode");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("stops");
        // Only this kind counts as the end of a playback. The two clip errors below it share one
        // text and leave the play state alone.
        QTest::newRow("playback failed") << int(Retrova::PLAYBACK_FAILED) << "Playback failed!" << true;
        QTest::newRow("clip failed") << int(Retrova::PLAYBACK_CLIP_FAILED) << "Clipping failed." << false;
        QTest::newRow("clip write failed") << int(Retrova::PLAYBACK_CLIP_WRITE_FAILED) << "Clipping failed." << false;
    }
    void reportedErrors()
    {
        QFETCH(int, libraryCode);
        QFETCH(QString, operation);
        QFETCH(bool, stops);
        UseRecordingDelegate();
        Ready();
        PlayForward();
        QSignalSpy stopped(Controller(), &CBaseCameraPlaybackController::SignalPlaybackStopped);
        // The error pair travels inside the notification, and no library call fails here. This is
        // the path for errors that occur while playing.
        Retrova::Simulation::DeliverNotification(m_pBench->Playback(), libraryCode, kDeviceModule, kDeviceFailed);
        Barrier();
        QCOMPARE(NoticeTexts(NoticeKind::ErrorBox), QStringList{"Dock " + operation + ": " + kDeviceFailedText});
        // A failed playback gives one stopped signal and one 803 entry. A failed clip gives
        // neither.
        QCOMPARE(stopped.count(), stops ? 1 : 0);
        QCOMPARE(LogCodes(QStringLiteral("Playback")).count(803), stops ? 1 : 0);
        // The library plays on, and the menu says so.
        QVERIFY(Controller()->IsPlaybacking());
        QVERIFY(m_pBench->Enabled(M::PauseAction));
        QVERIFY(m_pBench->Enabled(M::StopAction));
    }

    // Kinds the controller does nothing with still reach the delegate, and change nothing.
    void passedOnUnchanged_data()
    {
        // Pairs the library's code with the number under which the delegate sees it. The row name
        // is that number.
        QTest::addColumn<int>("libraryCode");
        QTest::addColumn<int>("kind");
        QTest::newRow("14") << int(Retrova::PLAYBACK_STREAM_RESUMED) << 14;
        QTest::newRow("22") << int(Retrova::PLAYBACK_VOLUME_CHANGED) << 22;
        QTest::newRow("26") << int(Retrova::PLAYBACK_BUFFERING) << 26;
        QTest::newRow("27") << int(Retrova::PLAYBACK_BUFFERED) << 27;
    }
    void passedOnUnchanged()
    {
        QFETCH(int, libraryCode);
        QFETCH(int, kind);
        UseRecordingDelegate();
        Ready();
        PlayForward();
        // Drains what the start caused before the spy and the log copy are taken, so the
        // comparisons below see only the delivered notification.
        Barrier();
        QSignalSpy changed(Controller(), &CBaseCameraPlaybackController::SignalPlayStateChanged);
        const QList<int> logs = LogCodes(QStringLiteral("Playback"));
        Retrova::Simulation::DeliverNotification(m_pBench->Playback(), libraryCode);
        Barrier();
        QVERIFY(m_pDelegate->m_kinds.contains(kind));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(LogCodes(QStringLiteral("Playback")), logs);
        // Looks at every kind of notice together, so a message of an unexpected kind fails the row
        // too.
        QVERIFY(AllNoticeTexts().isEmpty());
    }

    // The menu per play state: enabled and visible entries.
    void menuPerState_data()
    {
        // The enabled column is complete: an entry that is checked below but not listed there must
        // be disabled. The visible and hidden columns name only the entries that matter for the
        // state.
        QTest::addColumn<QString>("state");
        QTest::addColumn<QList<int>>("enabled");
        QTest::addColumn<QList<int>>("visible");
        QTest::addColumn<QList<int>>("hidden");
        const QList<int> none;
        QTest::newRow("initial") << "initial" << none << QList<int>{M::ReversePlayAction, M::SequencePlayAction}
                                 << QList<int>{M::PauseAction};
        // With files set but nothing playing, only the two play entries are enabled. Stop, single
        // frame, fast and slow are shown but cannot be used yet.
        QTest::newRow("ready") << "ready" << QList<int>{M::ReversePlayAction, M::SequencePlayAction}
                               << QList<int>{M::ReversePlayAction, M::SequencePlayAction, M::StopAction,
                                             M::PlaySingleFrameAction, M::FastAction, M::SlowAction}
                               << QList<int>{M::PauseAction, M::ReverseSingleFrameAction};
        // While playing forward, the forward entry gives its place to pause, and reverse stays on
        // offer as a change of direction.
        QTest::newRow("forward") << "forward"
                                 << QList<int>{M::ReversePlayAction, M::PauseAction, M::StopAction, M::FastAction,
                                               M::SlowAction, M::PlaySingleFrameAction, M::SnapshotAction,
                                               M::RecordAction, M::SoundAction, M::QuickAddTagAction}
                                 << QList<int>{M::ReversePlayAction, M::PauseAction, M::PlaySingleFrameAction}
                                 << QList<int>{M::SequencePlayAction, M::ReverseSingleFrameAction};
        // The mirror of the forward row, with one difference: sound is not enabled while playing
        // in reverse.
        QTest::newRow("reverse") << "reverse"
                                 << QList<int>{M::SequencePlayAction, M::PauseAction, M::StopAction, M::FastAction,
                                               M::SlowAction, M::ReverseSingleFrameAction, M::SnapshotAction,
                                               M::RecordAction, M::QuickAddTagAction}
                                 << QList<int>{M::SequencePlayAction, M::PauseAction, M::ReverseSingleFrameAction}
                                 << QList<int>{M::ReversePlayAction, M::PlaySingleFrameAction};
        // Pausing brings the forward entry back in place of pause, and speed and single frame are
        // switched off. Snapshot, record and sound stay, as there is still a playback.
        QTest::newRow("paused") << "paused"
                                << QList<int>{M::ReversePlayAction, M::SequencePlayAction, M::StopAction,
                                              M::SnapshotAction, M::RecordAction, M::SoundAction,
                                              M::QuickAddTagAction}
                                << QList<int>{M::ReversePlayAction, M::SequencePlayAction}
                                << QList<int>{M::PauseAction};
        // Differs from the paused row in one entry: single frame stays enabled, so the user can
        // step on to the next picture.
        QTest::newRow("single frame") << "frame"
                                      << QList<int>{M::ReversePlayAction, M::SequencePlayAction, M::StopAction,
                                                    M::PlaySingleFrameAction, M::SnapshotAction, M::RecordAction,
                                                    M::SoundAction, M::QuickAddTagAction}
                                      << QList<int>{M::ReversePlayAction, M::SequencePlayAction}
                                      << QList<int>{M::PauseAction};
        QTest::newRow("stopped") << "stopped" << QList<int>{M::ReversePlayAction, M::SequencePlayAction}
                                 << QList<int>{M::ReversePlayAction, M::SequencePlayAction}
                                 << QList<int>{M::PauseAction};
    }
    void menuPerState()
    {
        QFETCH(QString, state);
        QFETCH(QList<int>, enabled);
        QFETCH(QList<int>, visible);
        QFETCH(QList<int>, hidden);
        UseRecordingDelegate();
        // The initial state is the one before any files are set, so Ready() is skipped for it
        // alone.
        if (state != QLatin1String("initial"))
            Ready();
        // The states paused, frame and stopped are all reached from a forward playback, so each of
        // them starts with PlayForward().
        if (state == QLatin1String("reverse"))
            PlayReverse(*m_pBench);
        else if (state != QLatin1String("initial") && state != QLatin1String("ready"))
            PlayForward();
        if (state == QLatin1String("paused"))
            QVERIFY(Controller()->Pause(true));
        else if (state == QLatin1String("frame"))
            QVERIFY(Controller()->Frame());
        else if (state == QLatin1String("stopped"))
            Controller()->StopPlayback();
        if (state != QLatin1String("initial"))
            Barrier();
        // The fixed set of entries whose enabled state is tested in every row. An entry added to
        // the enabled column has no effect unless it is also listed here.
        const QList<int> checked = {M::ReversePlayAction, M::SequencePlayAction, M::PauseAction, M::StopAction,
                                    M::FastAction, M::SlowAction, M::ReverseSingleFrameAction,
                                    M::PlaySingleFrameAction, M::SnapshotAction, M::RecordAction, M::SoundAction,
                                    M::QuickAddTagAction};
        // The message carries the entry's id, since a bare failure in a loop would not tell which
        // entry was wrong.
        for (int iId : checked)
            QVERIFY2(m_pBench->Enabled(iId) == enabled.contains(iId), qPrintable(QString::number(iId)));
        for (int iId : visible)
            QVERIFY2(m_pBench->Visible(iId), qPrintable(QString::number(iId)));
        for (int iId : hidden)
            QVERIFY2(!m_pBench->Visible(iId), qPrintable(QString::number(iId)));
    }

    // The ends of the speed scale switch off the way further.
    void speedEnds_data()
    {
        // The scale runs from -4 to 4. At either end only the way back stays enabled, and in
        // between both are.
        QTest::addColumn<int>("speed");
        QTest::addColumn<bool>("fast");
        QTest::addColumn<bool>("slow");
        QTest::newRow("fastest") << 4 << false << true;
        QTest::newRow("slowest") << -4 << true << false;
        QTest::newRow("between") << 2 << true << true;
    }
    void speedEnds()
    {
        QFETCH(int, speed);
        QFETCH(bool, fast);
        QFETCH(bool, slow);
        Ready();
        PlayForward();
        QSignalSpy speeds(Controller(), &CBaseCameraPlaybackController::SignalPlaySpeedChanged);
        QVERIFY(Controller()->SetSpeedTo(speed));
        // Waits for the last reported speed and not for the first signal, because the menu follows
        // the reports and other speeds may be reported on the way.
        QTRY_VERIFY_WITH_TIMEOUT(!speeds.isEmpty() && speeds.last().at(0).toInt() == speed, kWaitMs);
        QCOMPARE(m_pBench->Enabled(M::FastAction), fast);
        QCOMPARE(m_pBench->Enabled(M::SlowAction), slow);
        // The call must agree with the menu entry: at speed 4 Fast() returns false, at -4 and 2 it
        // returns true.
        QCOMPARE(Controller()->Fast(), fast);
    }

    // The first tick after the ready state sets the play time; later ticks only update it.
    void osdTimer()
    {
        Ready();
        QSignalSpy set(Controller(), &CBaseCameraPlaybackController::SignalSetPlayTime);
        QSignalSpy update(Controller(), &CBaseCameraPlaybackController::SignalUpdateOSDTime);
        // No picture yet: the library says -1 and nothing goes out.
        QCOMPARE(Controller()->GetOSDTime(), int64_t(-1));
        // Calls the tick by hand, so the case without a picture is tested without waiting for the
        // timer.
        Controller()->OnTimerout();
        QCOMPARE(set.count() + update.count(), 0);

        QVERIFY(Controller()->StartSequencePlayback((kT0 + 20000) / 1000));
        // Three updates mean several ticks have passed, so a set count of one really shows that
        // later ticks do not set the time again.
        QTRY_VERIFY_WITH_TIMEOUT(update.count() >= 3, kWaitMs);
        QCOMPARE(set.count(), 1);
        const qint64 first = set.first().at(0).value<time_t>();
        // The first tick sends both signals with the same time, so whoever listens to either
        // starts from the same value.
        QCOMPARE(first, update.first().at(0).value<time_t>());
        // The start was asked at 20 seconds into the recording. Two seconds of room allow for the
        // pictures played before the first tick.
        QVERIFY(first >= (kT0 + 20000) / 1000 && first <= (kT0 + 22000) / 1000);
        Controller()->StopPlayback();
        const int iUpdates = update.count();
        // The wait runs the event loop for up to 700 ms and ends early if an update comes, so it
        // passes only if the stop really ended the updates.
        QVERIFY(!QTest::qWaitFor([&] { return update.count() > iUpdates; }, 700));
    }

    // Clipping: the record entry follows 15 and 16; 17 writes 807 and 808 with the file, a real MP4.
    void clip()
    {
        QTemporaryDir dir;
        // The clip goes to a temporary folder that is removed with the local variable, so each run
        // starts with an empty one.
        Retrova::Simulation::SetClipDirectory(dir.path().toStdString());
        Ready();
        QVERIFY(!Controller()->StartClips()); // not playing
        PlayForward();
        QSignalSpy recording(Controller(), &CBaseCameraPlaybackController::SignalRecordChanged);
        QCOMPARE(m_pBench->Text(M::RecordAction), QStringLiteral("Start Recording"));
        QVERIFY(Controller()->StartClips());
        QVERIFY(!Controller()->StartClips()); // one at a time
        // The signal comes from a library notification and not from StartClips() itself, and the
        // menu text is checked only after it.
        QVERIFY(recording.wait(kWaitMs));
        QCOMPARE(recording.last().at(0).toBool(), true);
        QCOMPARE(m_pBench->Text(M::RecordAction), QStringLiteral("Stop Recording"));
        const uint64_t shown = Retrova::Simulation::FramesShown(m_pBench->Playback());
        // Waits for more than 30 further pictures, so the file has some to spare over the 20
        // frames asked for at the end.
        QTRY_VERIFY_WITH_TIMEOUT(Retrova::Simulation::FramesShown(m_pBench->Playback()) > shown + 30, kWaitMs);
        QVERIFY(Controller()->StopClips());
        // Stopping is only a request at first. Entry 808 in the log is the sign that the file is
        // finished, so the signal, the menu and the folder are read after it.
        QTRY_VERIFY_WITH_TIMEOUT(LogCodes(QStringLiteral("Video")).contains(808), kWaitMs);
        QCOMPARE(recording.last().at(0).toBool(), false);
        QCOMPARE(m_pBench->Text(M::RecordAction), QStringLiteral("Start Recording"));
        QCOMPARE(LogCodes(QStringLiteral("Video")), QList<int>({807, 808}));
        const QStringList clips = QDir(dir.path()).entryList({QStringLiteral("*.mp4")});
        // Exactly one file, so no temporary or second clip is left beside the one that was logged.
        QCOMPARE(clips.size(), 1);
        const QString strClip = QDir(dir.path()).filePath(clips.front());
        QCOMPARE(LogDetails(QStringLiteral("Video"), 807), QStringList{strClip});
        QCOMPARE(LogDetails(QStringLiteral("Video"), 808), QStringList{strClip});
        QCOMPARE(NoticeTexts(NoticeKind::RightBottom), QStringList{strClip});
        // Reads the clip back and counts its decoded frames. A file that merely exists, or has a
        // broken index, would not pass.
        const QMap<QString, QString> probe = ProbeVideo(strClip);
        QVERIFY2(probe.value(QStringLiteral("nb_read_frames")).toInt() > 20, qPrintable(strClip));
    }

    // A clip that cannot be whole leaves a playable file or none; the menu offers a new one.
    void clipFaults_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("stopped at once") << "at once";
        QTest::newRow("folder cannot be written") << "folder";
        QTest::newRow("disk fills mid-clip") << "full";
    }
    void clipFaults()
    {
        QFETCH(QString, fault);
        QTemporaryDir dir;
        QString strClips = dir.path();
        if (fault == QLatin1String("folder")) {
            // A plain file stands where a folder is needed, so creating the folder below it fails
            // whatever rights the test runs with. Taking away write permission would not stop a
            // privileged user.
            QFile blocker(dir.filePath(QStringLiteral("file")));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            strClips = blocker.fileName() + QStringLiteral("/clips");
        }
        Retrova::Simulation::SetClipDirectory(strClips.toStdString());
        UseRecordingDelegate();
        Ready();
        PlayForward();
        Tessarel::Simulation::ClearRecords();
        if (fault == QLatin1String("folder")) {
            // Here the start itself fails and says so in its return value. The other two rows get
            // past the start and meet their fault later.
            QVERIFY(!Controller()->StartClips());
            QVERIFY(ErrorBoxWith(QStringLiteral("Dock start recording failed.")));
        } else if (fault == QLatin1String("at once")) {
            // No event loop runs between start and stop, so the stop comes before the controller
            // has handled the notification of the start. Barrier() then lets both be handled.
            QVERIFY(Controller()->StartClips());
            QVERIFY(Controller()->StopClips());
            Barrier();
        } else {
            QVERIFY(Controller()->StartClips());
            QString strPath;
            // The file's name is chosen by the library, so the test waits for it to appear and
            // reads it from the folder.
            QTRY_VERIFY_WITH_TIMEOUT(!QDir(strClips).entryList({QStringLiteral("*.mp4")}).isEmpty(), kWaitMs);
            strPath = QDir(strClips).filePath(QDir(strClips).entryList({QStringLiteral("*.mp4")}).front());
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(strPath).size() > kClipWrittenBeforeFull, kWaitMs);
            // Going over RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process. Ignored,
            // it leaves the write to fail with an error, much as on a full disk.
            signal(SIGXFSZ, SIG_IGN);
            rlimit old{};
            QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
            rlimit full = old;
            // Only the soft limit is lowered, since an unprivileged process could not raise the
            // hard one again. With a clip of 10240 bytes the limit becomes 14336.
            full.rlim_cur = static_cast<rlim_t>(QFileInfo(strPath).size() + kClipRoomLeft);
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &full), 0);
            // The result is kept and checked later, because the limit holds for every file the
            // process writes. A failing check here would return with the limit still in force.
            const bool bFailed = QTest::qWaitFor([] { return ErrorBoxWith(QStringLiteral("Clipping failed.")); },
                                                 kWaitMs);
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &old), 0);
            QVERIFY(bFailed);
            Barrier();
        }
        QVERIFY(!Controller()->IsClips());
        QCOMPARE(m_pBench->Text(M::RecordAction), QStringLiteral("Start Recording"));
        // Lists whatever the fault left behind. A folder that could not be created gives an empty
        // list. The log check below depends on it too: a clip stopped at once has both entries if
        // a file remains and none otherwise.
        const QStringList left = QDir(strClips).entryList(QDir::Files);
        for (const QString& strName : left) {
            const QString strFile = QDir(strClips).filePath(strName);
            // One readable frame is enough: the clip may be short, but it must not be a file that
            // cannot be opened.
            QVERIFY2(ProbeVideo(strFile).value(QStringLiteral("nb_read_frames")).toInt() > 0, qPrintable(strFile));
        }
        // A clip that failed is no clip: no 807 or 808 for it, and the box said so.
        if (fault == QLatin1String("full"))
            QCOMPARE(LogCodes(QStringLiteral("Video")), QList<int>());
        else if (fault == QLatin1String("at once"))
            QCOMPARE(LogCodes(QStringLiteral("Video")).size(), left.isEmpty() ? 0 : 2);
        // Losing the clip must not end the playback it was taken from.
        QVERIFY(Controller()->IsPlaybacking());
    }

    // Snapshots are logged once, with the final name; a cancelled custom name leaves nothing.
    void snapshots_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("result");
        QTest::newRow("plain") << "plain" << true;
        QTest::newRow("custom name") << "accept" << true;
        QTest::newRow("custom name cancelled") << "cancel" << false;
    }
    void snapshots()
    {
        QFETCH(QString, kind);
        QFETCH(bool, result);
        QTemporaryDir dir;
        Retrova::Simulation::SetSnapshotDirectory(dir.path().toStdString());
        UseRecordingDelegate();
        Ready();
        PlayForward();
        bool bResult = false;
        if (kind == QLatin1String("plain")) {
            bResult = Controller()->Snapshot();
        } else {
            // Set up before CustomSnapshot(), since the dialog holds that call until it is
            // answered. The lambda acts as the user and either cancels or types a name.
            CModalAnswerer<CalyxPlayWindow::CCustomCaptureDialog> answer(
                [&](CalyxPlayWindow::CCustomCaptureDialog* pDialog) {
                    if (kind == QLatin1String("cancel")) {
                        pDialog->OnCancelBtnClicked();
                        return;
                    }
                    // The field is found by its object name, so renaming it in the dialog breaks
                    // this test and not the build.
                    auto* pEdit = pDialog->findChild<CalyxGUIToolkit::CValidateLineEdit*>(QStringLiteral("m_pEditName"));
                    QVERIFY(pEdit);
                    pEdit->setText(QStringLiteral("gate.jpg"));
                    pDialog->GetOKBtn()->click();
                });
            bResult = Controller()->CustomSnapshot();
            // The dialog came up exactly once. Without this check a CustomSnapshot() that never
            // asked could still pass the cancelled row.
            QCOMPARE(answer.Answered(), 1);
        }
        QCOMPARE(bResult, result);
        Barrier(); // the library's own snapshot notification too
        // Kind 25 arrives even when the name was cancelled, because the library took its picture
        // before the user decided. That alone must not lead to a log entry.
        QVERIFY(m_pDelegate->m_kinds.contains(25));
        const QStringList logged = LogDetails(QStringLiteral("Snapshot"), 806);
        if (!result) {
            QVERIFY(logged.isEmpty());
            // The picture already taken has to be deleted on cancel, so the folder must be empty
            // and not merely free of the custom name.
            QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
            return;
        }
        QCOMPARE(logged.size(), 1);
        // With a custom name the path is known beforehand. The plain name is chosen elsewhere, so
        // there the log, the notice and the file are compared with the path the controller
        // reports.
        const QString strExpected = kind == QLatin1String("accept") ? dir.filePath(QStringLiteral("gate.jpg"))
                                                                   : QString::fromLocal8Bit(Controller()->GetLastSnapshotPath().c_str());
        QCOMPARE(logged.front(), strExpected);
        QCOMPARE(QString::fromLocal8Bit(Controller()->GetLastSnapshotPath().c_str()), strExpected);
        QVERIFY(QFileInfo::exists(strExpected));
        QCOMPARE(NoticeTexts(NoticeKind::Snapshot), QStringList{strExpected});
    }

    // The sound comes back at its volume only when a start replaced the other direction with sound open.
    void soundCarryOver_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<bool>("sound");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("restored");
        QTest::newRow("forward to reverse, sound open") << "forward" << true << "reverse" << true;
        QTest::newRow("reverse to forward, sound open") << "reverse" << true << "forward" << true;
        QTest::newRow("forward to reverse, no sound") << "forward" << false << "reverse" << false;
        // An explicit stop ends the sound for good, so the later forward start begins silent
        // although sound had been open before.
        QTest::newRow("stopped, then forward") << "stopped" << true << "forward" << false;
    }
    void soundCarryOver()
    {
        QFETCH(QString, first);
        QFETCH(bool, sound);
        QFETCH(QString, second);
        QFETCH(bool, restored);
        constexpr uint16_t kVolume = 1234;
        UseRecordingDelegate();
        Ready();
        if (first == QLatin1String("reverse"))
            PlayReverse(*m_pBench);
        else
            PlayForward();
        if (sound) {
            QVERIFY(Controller()->OpenSound());
            QVERIFY(Controller()->SetVolume(kVolume));
        }
        if (first == QLatin1String("stopped"))
            Controller()->StopPlayback();
        // Opening the sound and setting its volume cause notifications of their own. They must be
        // in the list before its size is noted, or they would look like a restored sound.
        Barrier();
        const int iFrom = m_pDelegate->m_kinds.size();
        if (second == QLatin1String("reverse"))
            PlayReverse(*m_pBench);
        else
            PlayForward(kT0 / 1000 + 100);
        Barrier();
        // Only the kinds seen since the second start count. A 22 among them means the volume was
        // set again as part of that start.
        const QList<int> after = m_pDelegate->m_kinds.mid(iFrom);
        QCOMPARE(after.contains(22), restored);
        QCOMPARE(Controller()->IsOpenSound(), restored);
        QCOMPARE(m_pBench->Text(M::SoundAction), restored ? QStringLiteral("Close Sound") : QStringLiteral("Open Sound"));
        // Being open is not enough: the volume must be the 1234 set in the first direction.
        if (restored)
            QCOMPARE(Controller()->GetVolume(), kVolume);
    }

    // Encrypted streams: which notice, whether the owner hears of it, whether the delegate does.
    void encryptedStream_data()
    {
        QTest::addColumn<bool>("keyFlag");
        QTest::addColumn<int>("accessKind");
        QTest::addColumn<bool>("deviceAccepts");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("exception");
        QTest::addColumn<bool>("delegate");
        // The only row where the owner hears of it through SignalSkyletPlayException. It takes a
        // camera without a key whose access kind is 4; with kind 0 only the notice differs and no
        // signal goes out.
        QTest::newRow("stream-key camera without key")
            << false << 4 << true << "Yard The video is encrypted. Input the stream key to view the video." << true
            << true;
        QTest::newRow("other camera without key")
            << false << 0 << true
            << "Yard  stream is encrypted.  Please go to the Modify Camera interface to set the Encryption Key and "
               "restart playback."
            << false << true;
        // The only row where the delegate is not told: the rejected key is dealt with by the
        // notice alone.
        QTest::newRow("key rejected by the device")
            << true << 0 << false
            << "Yard Invalid encryption key. Go to camera interface to modify encryption key and restart playback."
            << false << false;
        QTest::newRow("key accepted") << true << 0 << true << QString() << false << true;
    }
    void encryptedStream()
    {
        QFETCH(bool, keyFlag);
        QFETCH(int, accessKind);
        QFETCH(bool, deviceAccepts);
        QFETCH(QString, notice);
        QFETCH(bool, exception);
        QFETCH(bool, delegate);
        calyxdesk::CameraStruct record;
        record.iCameraID = kKeyCamera;
        record.iLoginID = kKeyLogin;
        record.iDeviceCategory = 101;
        record.strCameraName = "Yard";
        record.bStreamKey = keyFlag;
        record.iAccessKind = accessKind;
        // The record must be complete before the camera is built from it and handed to the bench,
        // since the checks depend on the name, key flag and access kind given here.
        m_pKeyCamera = std::make_unique<calyxdesk::Simulation::CSimCamera>(record);
        UseSmallPictures(m_pKeyCamera.get());
        Featrix::Simulation::SetDeviceModel(kKeyLogin, "fixed-camera");
        int iAsked = 0;
        // Stands in for the device's answer to the key check and counts how often it is asked.
        // Returning true accepts the key.
        Featrix::Simulation::SetCheckInfoVerifier([&](int iLoginID, const Featrix::CheckInfoCfg&, Featrix::ResponseStatus&) {
            ++iAsked;
            if (deviceAccepts)
                return true;
            // A rejection must leave an SDK error behind as well as return false. The error is
            // injected for a single use and the call that follows uses it up, so it is already
            // raised when the verifier returns.
            PavoSDK::Simulation::InjectError(iLoginID, "PAVO_GetDVRConfig", PavoSDK::Simulation::kAnyCommand, 1111, 1);
            uint8_t buffer[76] = {};
            uint32_t uReturned = 0;
            PAVO_GetDVRConfig(iLoginID, 1107, 0, buffer, sizeof(buffer), &uReturned);
            return false;
        });
        UseRecordingDelegate();
        QVERIFY(m_pBench->SetFiles(m_pKeyCamera.get(), {{kT0, kT0 + 600000, 0}}));
        QSignalSpy exceptions(Controller(), &CBaseCameraPlaybackController::SignalSkyletPlayException);
        Tessarel::Simulation::ClearRecords();
        // The notification is delivered without starting a playback. Having the camera set is
        // enough for the controller to decide what to say.
        Retrova::Simulation::DeliverNotification(m_pBench->Playback(), Retrova::PLAYBACK_ENCRYPTED);
        Barrier();
        QCOMPARE(NoticeTexts(NoticeKind::RightBottom), notice.isEmpty() ? QStringList() : QStringList{notice});
        QCOMPARE(exceptions.count(), exception ? 1 : 0);
        if (exception)
            QCOMPARE(exceptions.first(), (QList<QVariant>{19, 104}));
        QCOMPARE(m_pDelegate->m_kinds.contains(28), delegate);
        // The device is asked once when the camera has a key and not at all when it has none.
        QCOMPARE(iAsked, keyFlag ? 1 : 0);
    }

    // An encrypted-stream notification still queued when the playback is closed names nobody.
    void encryptedStreamAfterClose()
    {
        calyxdesk::CameraStruct record;
        record.iCameraID = kKeyCamera;
        record.iLoginID = kKeyLogin;
        record.strCameraName = "Yard";
        record.bStreamKey = true;
        m_pKeyCamera = std::make_unique<calyxdesk::Simulation::CSimCamera>(record);
        int iAsked = 0;
        Featrix::Simulation::SetDeviceModel(kKeyLogin, "fixed-camera");
        // The comma expression counts the call and returns false, so a key check made by mistake
        // would also produce a notice and fail twice over.
        Featrix::Simulation::SetCheckInfoVerifier(
            [&](int, const Featrix::CheckInfoCfg&, Featrix::ResponseStatus&) { return ++iAsked, false; });
        UseRecordingDelegate();
        QVERIFY(m_pBench->SetFiles(m_pKeyCamera.get(), {{kT0, kT0 + 600000, 0}}));
        CCountingObserver observer;
        // Observers are told in the order they registered, so being second lets this one confirm
        // that the controller has already been told.
        m_pBench->Playback()->RegisterObserver(&observer);
        Tessarel::Simulation::ClearRecords();
        Retrova::Simulation::DeliverNotification(m_pBench->Playback(), Retrova::PLAYBACK_ENCRYPTED);
        // The controller, registered first, has queued its copy once the second observer has it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
        // Yields instead of using a QTest wait, because running the event loop would hand the
        // queued notification to the controller before Close(). The deadline keeps a lost
        // notification from hanging the test.
        while (observer.m_iEncrypted.load() == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        QCOMPARE(observer.m_iEncrypted.load(), 1);
        Controller()->Close();
        // Runs the event loop for the first time since the delivery, so the stale notification is
        // handled now, after the close. It must be dropped without a notice.
        Barrier();
        // The observer lives on this stack frame, so it has to be unregistered, and any running
        // call finished, before the function returns.
        m_pBench->Playback()->SyncUnregisterObserver(&observer);
        QCOMPARE(iAsked, 0);
        QVERIFY(AllNoticeTexts().isEmpty());
        QVERIFY(!m_pDelegate->m_kinds.contains(28));
    }

    // The playback right is asked before anything of a recording is played or moved to.
    void playbackRight_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("forward") << "forward";
        QTest::newRow("reverse") << "reverse";
        QTest::newRow("transcoded") << "convert";
        QTest::newRow("seek") << "seek";
        QTest::newRow("by file") << "file";
        QTest::newRow("restore") << "restore";
    }
    void playbackRight()
    {
        QFETCH(QString, operation);
        UseRecordingDelegate();
        // Two recordings, 0 to 600 and 1200 to 1800 seconds, so a seek or a file change that
        // slipped through would show as a jump over the gap.
        Ready({{kT0, kT0 + 600000, 0}, {kT0 + 1200000, kT0 + 1800000, 0}});
        const bool bPlaying = operation == QLatin1String("seek") || operation == QLatin1String("file")
                              || operation == QLatin1String("restore");
        CBaseCameraPlaybackController::PlayStateInfo state;
        if (bPlaying) {
            PlayForward(kT0 / 1000 + 5);
            // Waits for a real picture time, so the saved state describes a playback that is under
            // way. The restore row hands it back after a stop.
            QTRY_VERIFY_WITH_TIMEOUT(Controller()->GetOSDTime() > 0, kWaitMs);
            state = Controller()->GetPlayState();
            if (operation == QLatin1String("restore"))
                Controller()->StopPlayback();
        }
        Barrier();
        const int64_t i64Before = Controller()->GetOSDTime();
        // The right is withdrawn only now, as the playback above needed it to start.
        Tessarel::Simulation::SetRightGranted(7, false);
        Tessarel::Simulation::ClearRecords();
        CBaseCameraWithSearchController* c = Controller();
        bool bResult = true;
        if (operation == QLatin1String("forward"))
            bResult = c->StartSequencePlayback(kT0 / 1000);
        else if (operation == QLatin1String("reverse"))
            bResult = c->StartReversePlayback(kT0 / 1000 + 60, false);
        else if (operation == QLatin1String("convert"))
            bResult = c->StartConvertPlayback(1, 2, 3, kT0 / 1000);
        else if (operation == QLatin1String("seek"))
            bResult = c->SetPlaybackTime((kT0 + 1300000) / 1000);
        else if (operation == QLatin1String("file"))
            bResult = c->SetPlaybackByFile(1);
        else
            bResult = c->RestorePlayState(state);
        QVERIFY(!bResult);
        const QList<Tessarel::Simulation::RightRequest> asked = Tessarel::Simulation::RightRequests();
        // One request per operation, for right 7 on this camera. A second one would mean the right
        // is asked again further down the same path.
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.front().iRight, 7);
        QCOMPARE(asked.front().iValue, kCamera);
        QCOMPARE(asked.front().iWay, 1);
        Barrier();
        // A refused seek or file change leaves the running playback as it is. A refused restore
        // finds it stopped and must not start it.
        QCOMPARE(c->IsPlaybacking(), bPlaying && operation != QLatin1String("restore"));
        // The time may have moved on a little but must still lie in the first recording, below
        // 1200 seconds, so nothing jumped to the second one.
        if (bPlaying && operation != QLatin1String("restore"))
            QVERIFY(c->GetOSDTime() < (kT0 + 1200000) / 1000 && c->GetOSDTime() >= i64Before);
        Tessarel::Simulation::SetRightGranted(7, true);
    }

    // What the start requests carry.
    void startRequests_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<qint64>("time");
        QTest::addColumn<int>("transcode");
        QTest::addColumn<int>("resolution");
        QTest::newRow("forward from the beginning") << "forward" << qint64(-1) << 0 << -1;
        QTest::newRow("reverse from the end") << "reverse" << qint64(-1) << 0 << -1;
        QTest::newRow("forward at a time") << "forward" << qint64(kT0 / 1000 + 30) << 0 << -1;
        // Transcoding is the only start that sets a resolution and a bit rate. In the other rows
        // both stay at -1.
        QTest::newRow("transcoded") << "convert" << qint64(kT0 / 1000 + 30) << 1 << 5;
    }
    void startRequests()
    {
        QFETCH(QString, start);
        QFETCH(qint64, time);
        QFETCH(int, transcode);
        QFETCH(int, resolution);
        Ready();
        bool bOk = false;
        if (start == QLatin1String("forward"))
            bOk = Controller()->StartSequencePlayback(time);
        else if (start == QLatin1String("reverse"))
            bOk = Controller()->StartReversePlayback(time, false);
        else
            bOk = Controller()->StartConvertPlayback(resolution, 6, 7, time);
        QVERIFY(bOk);
        // Read without waiting for the started signal, since the simulation notes the parameters
        // when the start is called.
        const Retrova::PlaybackParam param = Retrova::Simulation::LastStartParam(m_pBench->Playback());
        QCOMPARE(qint64(param.i64StartTime), time);
        QCOMPARE(int(param.bySync), 0);
        QCOMPARE(int(param.byTranscode), transcode);
        QCOMPARE(param.iResolution, resolution);
        // The second argument of StartConvertPlayback arrives as the bit rate, so the 6 passed
        // above is expected here.
        QCOMPARE(param.iBitRate, transcode ? 6 : -1);
        QCOMPARE(param.iStreamKind, -1); // the site camera has no stream kind of its own
    }

    // SetPlaybackMenu: the same menu again changes nothing; another one takes the bindings.
    void rebindingTheMenu()
    {
        UseRecordingDelegate();
        QSignalSpy init(Controller(), &CBaseCameraPlaybackController::SignalInitPlayState);
        Controller()->SetPlaybackMenu(m_pBench->menu.get());
        QCOMPARE(init.count(), 0);
        // A local menu that is gone when the function returns, before the bench is. It has to be
        // unbound by then, which SetPlaybackMenu(nullptr) below does.
        CPlaybackMenuManager other(nullptr);
        other.InitMenu(AllMenuIds());
        Controller()->SetPlaybackMenu(&other);
        QCOMPARE(init.count(), 1);
        QCOMPARE(Controller()->GetPlaybackMenu(), &other);
        Ready();
        PlayForward();
        Barrier();
        for (int iId : {int(M::PauseAction), int(M::StopAction), int(M::FastAction), int(M::SoundAction),
                        int(M::SnapshotAction)}) {
            QVERIFY2(other.IsActionEnabled(iId), qPrintable(QString::number(iId)));
            // The old menu must stay as it was before the playback, so a start that still reached
            // it would show up as an enabled entry.
            QVERIFY2(!m_pBench->Enabled(iId), qPrintable(QString::number(iId)));
        }
        Controller()->SetPlaybackMenu(nullptr);
        Controller()->StopPlayback();
        // The stop came after the menu was unbound, so the pause entry keeps its last state. If it
        // were disabled, the controller would still be holding on to the menu.
        QVERIFY(other.IsActionEnabled(M::PauseAction));
    }

    // Close: the camera's id goes out, then the default record; searches are cleared only when asked.
    void close_data()
    {
        QTest::addColumn<bool>("clearSearches");
        QTest::newRow("keep searches") << false;
        QTest::newRow("clear searches") << true;
    }
    void close()
    {
        QFETCH(bool, clearSearches);
        UseRecordingDelegate();
        Ready();
        PlayForward();
        // One probe per search, so the test can tell whether both were cleared or only one.
        CSearchProbe fileSearch, tagSearch;
        Controller()->SetSearchCameraFileController(&fileSearch);
        Controller()->SetSearchLabelFileController(&tagSearch);
        QSignalSpy cleared(Controller(), &CBaseCameraPlaybackController::SignalAboutToClear);
        QSignalSpy params(Controller(), &CBaseCameraPlaybackController::SignalParamChanged);
        Controller()->Close(clearSearches);
        QCOMPARE(cleared.count(), 1);
        // The signal carries the id of the camera being closed, although the controller's record
        // is already the default one by the time this is read.
        QCOMPARE(cleared.first().at(0).toUInt(), uint(kCamera));
        QCOMPARE(params.count(), 1);
        QCOMPARE(Controller()->GetCameraInfo().iCameraID, calyxdesk::CameraStruct().iCameraID);
        QVERIFY(!Controller()->GetCamera());
        QVERIFY(!Controller()->IsPlaybacking() && !Controller()->IsEnable());
        QVERIFY(!m_pBench->Enabled(M::SequencePlayAction));
        // A start after the close is refused, because there is no camera or file left to play.
        QVERIFY(!Controller()->StartSequencePlayback(-1));
        QCOMPARE(fileSearch.m_iCleared, clearSearches ? 1 : 0);
        QCOMPARE(tagSearch.m_iCleared, clearSearches ? 1 : 0);
        // The stop it caused is logged for the camera that played.
        Barrier();
        QCOMPARE(LogCodes(QStringLiteral("Playback")), QList<int>({802, 803}));
        // The entry is handled after the record was reset, so the camera's id has to be kept from
        // before. Otherwise the stop would be logged for the default record.
        QCOMPARE(Tessarel::Simulation::OperationLogs().last().iCameraID, kCamera);
    }

    // The drawing callback is gone, and none runs, before any child of the controller is deleted.
    void drawingEndsBeforeChildren_data()
    {
        QTest::addColumn<bool>("destroy");
        QTest::newRow("destroyed") << true;
        QTest::newRow("closed") << false;
    }
    void drawingEndsBeforeChildren()
    {
        QFETCH(bool, destroy);
        s_draw.iCalls = 0;
        Ready();
        // A child of the controller that is also the callback's user data, as a real drawing
        // helper would be. The moment it is deleted is the latest at which a call may still be
        // running.
        auto* pChild = new QObject(Controller());
        // Starts with values that fail the checks, so a destroyed signal that never came cannot
        // pass for a good result.
        std::atomic<bool> bDrawingAtDelete{true};
        std::atomic<int> iCallsAtDelete{-1};
        connect(pChild, &QObject::destroyed, [&] {
            bDrawingAtDelete = s_draw.bRunning.load();
            iCallsAtDelete = s_draw.iCalls.load();
        });
        QVERIFY(Controller()->RegisterDrawFun(&SlowDraw, pChild, 0));
        PlayForward();
        // In the middle of a drawing call.
        QTRY_VERIFY_WITH_TIMEOUT(s_draw.iCalls.load() > 2, kWaitMs);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
        // Polls without running the event loop, so the teardown begins as soon as a call is seen
        // running and, at 15 ms a call, almost surely while it still is.
        while (!s_draw.bRunning.load() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        if (destroy) {
            // Destroys the controller in the middle of a drawing call. It must wait for that call
            // and take the callback out before its children go.
            m_pBench.reset();
            QVERIFY(!bDrawingAtDelete.load());
            QVERIFY(iCallsAtDelete.load() > 2);
            QCOMPARE(s_draw.iCalls.load(), iCallsAtDelete.load());
            return;
        }
        Controller()->Close();
        // Close() too returns only when no drawing call is running. From here on the count must
        // stand still.
        QVERIFY(!s_draw.bRunning.load());
        const int iCalls = s_draw.iCalls.load();
        // A new playback on the same controller draws nothing of the old callback.
        Ready();
        PlayForward();
        const uint64_t shown = Retrova::Simulation::FramesShown(m_pBench->Playback());
        // More than five new pictures were shown, so a callback that was still registered would
        // have been called and counted.
        QTRY_VERIFY_WITH_TIMEOUT(Retrova::Simulation::FramesShown(m_pBench->Playback()) > shown + 5, kWaitMs);
        QCOMPARE(s_draw.iCalls.load(), iCalls);
        // The child's destroyed signal writes to locals of this function. Deleted here, it does so
        // while they exist; left to cleanup(), it would write after they are gone.
        delete pChild;
    }

    // The thermometry callback hands on the block's own length; the holder takes only a whole one.
    void thermometryCallbackLength_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("taken");
        // 8540 bytes is the one length the holder accepts. Both a shorter and a longer block are
        // refused.
        QTest::newRow("whole block") << 8540 << true;
        QTest::newRow("short block") << 100 << false;
        QTest::newRow("longer block") << 9000 << false;
    }
    void thermometryCallbackLength()
    {
        QFETCH(int, length);
        QFETCH(bool, taken);
        CalyxPlayWindow::CPlaybackThermometricData holder;
        holder.SetSize(320, 180);
        QSignalSpy rects(&holder, &CalyxPlayWindow::CPlaybackThermometricData::SignalRealPlaybackRect);
        CThermometryBlockBuilder builder;
        builder.RuleCount(1).Temperatures(0, 20.f, 30.f, 25.f, 10.f);
        std::vector<unsigned char> block(builder.Bytes().begin(), builder.Bytes().end());
        // Cuts the block or fills it up with zeros. In the longer case the leading bytes are still
        // valid, so only its length can be the reason for refusing it.
        block.resize(size_t(length), 0);
        Sonivar::AdditionDataInfo info;
        info.pData = block.data();
        info.uDataLen = unsigned(length);
        // The callback is called directly, as the library would do it, with the holder as user
        // data. No playback is needed.
        CBaseCameraPlaybackController::ThermometricDataCallback(0, &info, &holder);
        QCOMPARE(rects.count(), taken ? 1 : 0);
        // 30 is the highest of the temperatures given to rule 0. A refused block leaves the holder
        // at its initial 0.
        QCOMPARE(holder.GetRuleText(0).fMaxTemperature, taken ? 30.f : 0.f);
        // A missing block or a missing holder must be ignored. The count afterwards shows that
        // neither call reached the holder.
        CBaseCameraPlaybackController::ThermometricDataCallback(0, nullptr, &holder);
        CBaseCameraPlaybackController::ThermometricDataCallback(0, &info, nullptr);
        QCOMPARE(rects.count(), taken ? 1 : 0);
    }

    // Too little disk space: snapshots and clips are refused with the notice; a running clip is stopped.
    void diskSpace_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("snapshot") << "snapshot";
        QTest::newRow("custom snapshot") << "custom";
        QTest::newRow("clip start") << "clip";
        QTest::newRow("clip running") << "running";
    }
    void diskSpace()
    {
        QFETCH(QString, operation);
        QTemporaryDir dir;
        Retrova::Simulation::SetClipDirectory(dir.path().toStdString());
        Retrova::Simulation::SetSnapshotDirectory(dir.path().toStdString());
        Ready();
        PlayForward();
        QSignalSpy recording(Controller(), &CBaseCameraPlaybackController::SignalRecordChanged);
        if (operation == QLatin1String("running")) {
            // The clip has to be running before the space is taken away, or the start itself would
            // be refused and the row would repeat the one before it.
            QVERIFY(Controller()->StartClips());
            QVERIFY(recording.wait(kWaitMs));
        }
        Tessarel::Simulation::ClearRecords();
        Tessarel::Simulation::SetForcedDiskSpace(0);
        const QStringList full{QStringLiteral("Insufficient HDD space.")};
        if (operation == QLatin1String("running")) {
            // The test calls nothing here: the controller has to notice the lack of space while
            // the clip runs, then stop it and reset the menu. Each step is polled, as they need
            // not come together.
            QTRY_COMPARE_WITH_TIMEOUT(NoticeTexts(NoticeKind::RightBottomAndEvent), full, kWaitMs);
            QTRY_VERIFY_WITH_TIMEOUT(!Controller()->IsClips(), kWaitMs);
            QTRY_COMPARE_WITH_TIMEOUT(m_pBench->Text(M::RecordAction), QStringLiteral("Start Recording"), kWaitMs);
            QCOMPARE(recording.last().at(0).toBool(), false);
            return;
        }
        bool bResult = true;
        if (operation == QLatin1String("snapshot"))
            bResult = Controller()->Snapshot();
        else if (operation == QLatin1String("custom"))
            bResult = Controller()->CustomSnapshot();
        else
            bResult = Controller()->StartClips();
        QVERIFY(!bResult);
        // The refusal comes with exactly one notice, and the custom snapshot is refused before its
        // dialog, which nobody here would answer.
        QCOMPARE(NoticeTexts(NoticeKind::RightBottomAndEvent), full);
        QVERIFY(!Controller()->IsClips());
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
        QVERIFY(Tessarel::Simulation::OperationLogs().isEmpty());
    }

    // A camera and files the library refuses: no camera kept, the box, the initial menu.
    void refusedParameters()
    {
        QSignalSpy params(Controller(), &CBaseCameraPlaybackController::SignalParamChanged);
        QSignalSpy ready(Controller(), &CBaseCameraPlaybackController::SignalReadyPlayState);
        // Makes the library refuse the files themselves, before any playback exists.
        Retrova::Simulation::FailNextCall(m_pBench->Playback(), kDeviceModule, kDeviceFailed);
        QVERIFY(!m_pBench->SetFiles(SiteCamera(), {{kT0, kT0 + 60000, 0}}));
        // Listeners are told once even on a refusal, so they can drop the camera they showed
        // before. The ready signal does not follow.
        QCOMPARE(params.count(), 1);
        QCOMPARE(ready.count(), 0);
        QVERIFY(!Controller()->GetCamera());
        QCOMPARE(Controller()->GetCameraInfo().iCameraID, -1);
        // With no camera kept, the box has neither a name nor an operation in front of the colon,
        // only the error's text.
        QCOMPARE(NoticeTexts(NoticeKind::ErrorBox), QStringList{QStringLiteral(" : ") + kDeviceFailedText});
        QVERIFY(!m_pBench->Enabled(M::SequencePlayAction));
        QVERIFY(!Controller()->StartSequencePlayback(-1));
        // Without a display window nothing is asked of the library.
        Controller()->SetPlaybackWnd(nullptr);
        QVERIFY(!m_pBench->SetFiles(SiteCamera(), {{kT0, kT0 + 60000, 0}}));
        // Still one: without a window the call ends before the parameters are touched, so nobody
        // is told of a change.
        QCOMPARE(params.count(), 1);
    }

    // The eagle-eye view: switched on and turned on the camera's record; refused off an eagle-eye channel.
    void eagleEye_data()
    {
        QTest::addColumn<int>("camera");
        QTest::addColumn<bool>("eagleChannel");
        QTest::newRow("eagle-eye device") << kEagleCamera << true;
        QTest::newRow("plain camera") << kCamera << false;
    }
    void eagleEye()
    {
        QFETCH(int, camera);
        QFETCH(bool, eagleChannel);
        calyxdesk::Simulation::CSimCamera* pCamera = SiteCamera(camera);
        // A known starting view, off at 1, 2 and 3, so the sums checked below can come only from
        // the two rotations.
        pCamera->SetEagleEyeParam(0, 1.f, 2.f, 3.f);
        QVERIFY(m_pBench->SetFiles(pCamera, {{kT0, kT0 + 600000, 0}}));
        PlayForward(kT0 / 1000 + 5);
        QCOMPARE(Controller()->IsEagleEyeChannel(), eagleChannel);
        QCOMPARE(m_pBench->Visible(M::PanoramicAction), eagleChannel);
        const uint8_t on[20] = {1}; // the whole switch record: the library reads all of it
        QCOMPARE(Controller()->EagleEyeSwitch(1177, const_cast<uint8_t*>(on)), eagleChannel);
        Sonivar::KESTOSRTransformElement step;
        step.fHorizontal = 0.5f;
        step.fVertical = -0.25f;
        step.fZoom = 2.f;
        tagKESTOSRTransformParam transform;
        transform.pElement = &step;
        QCOMPARE(Controller()->EagleEyeRotate(&transform), eagleChannel);
        // The same step again, which shows that rotations add up on the camera's record instead of
        // replacing one another.
        QCOMPARE(Controller()->EagleEyeRotate(&transform), eagleChannel);
        int iViewOn = -1;
        float fX = 0, fY = 0, fZoom = 0;
        pCamera->GetEagleEyeParam(iViewOn, fX, fY, fZoom);
        QCOMPARE(Controller()->IsEagleEyeState(), eagleChannel);
        if (!eagleChannel) {
            // On a plain camera the refused calls must leave the record exactly as it was set
            // above.
            QCOMPARE(iViewOn, 0);
            QCOMPARE(fX, 1.f);
            return;
        }
        QCOMPARE(iViewOn, 1);
        // Two steps from the starting view: 1 + 2 * 0.5 = 2 across, 2 - 2 * 0.25 = 1.5 down, and 3
        // + 2 * 2 = 7 for the zoom.
        QCOMPARE(fX, 2.f);
        QCOMPARE(fY, 1.5f);
        QCOMPARE(fZoom, 7.f);
        const uint8_t off[20] = {0};
        QVERIFY(Controller()->EagleEyeSwitch(1177, const_cast<uint8_t*>(off)));
        pCamera->GetEagleEyeParam(iViewOn, fX, fY, fZoom);
        QCOMPARE(iViewOn, 0);
        // Switching off changes only the flag. The position stays on the record, so the view can
        // come back where it was left.
        QCOMPARE(fX, 2.f);
        QVERIFY(!Controller()->IsEagleEyeState());
        // The camera belongs to the site shared by all tests, so its view is put back to a neutral
        // one.
        pCamera->SetEagleEyeParam(0, 0.f, 0.f, 1.f);
    }

    // Seeking: into a gap lands on the next recording, past the end is refused with the box.
    void seekOutsideTheRecordings()
    {
        UseRecordingDelegate();
        // Recordings from 0 to 60 and from 120 to 180 seconds, which leaves a gap to seek into and
        // an end to seek past.
        Ready({{kT0, kT0 + 60000, 0}, {kT0 + 120000, kT0 + 180000, 0}});
        // For a start -1 means from the beginning, but as a seek target it is refused.
        QVERIFY(!Controller()->SetPlaybackTime(-1));
        PlayForward(kT0 / 1000);
        // 90 seconds lies in the gap. The seek succeeds and playing goes on at 120, the start of
        // the next recording.
        QVERIFY(Controller()->SetPlaybackTime((kT0 + 90000) / 1000));
        QTRY_VERIFY_WITH_TIMEOUT(Controller()->GetOSDTime() >= (kT0 + 120000) / 1000, kWaitMs);
        Tessarel::Simulation::ClearRecords();
        // 500 seconds is past the last recording, which ends at 180, so there is nothing to land
        // on. The refused seek must leave the running playback where it was.
        QVERIFY(!Controller()->SetPlaybackTime((kT0 + 500000) / 1000));
        QVERIFY(ErrorBoxWith(QStringLiteral("Dock Playback failed!")));
        Barrier();
        QVERIFY(Controller()->IsPlaybacking());
        QVERIFY(m_pBench->Enabled(M::PauseAction));
        QVERIFY(Controller()->GetOSDTime() < (kT0 + 180000) / 1000);
    }
};

// Runs each private slot as a test, with init() and cleanup() around every data row. The moc file
// is included below because classes with Q_OBJECT are defined in this source file and not in a
// header.
QTEST_MAIN(TestBaseCameraPlaybackController)
#include "tst_BaseCameraPlaybackController.moc"
