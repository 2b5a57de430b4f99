// Instant playback over the real playback library: the search over the range, the files
// handed on, the forward start at the play time (read back from the first frame shown),
// a second playback replacing the first, and the cloud session a stop gives back.

#include "PlaybackControllerFixture.h"

#include <controller/Playback/InstantPlaybackController.h>
#include <controller/Playback/SearchCameraFileController.h>
#include <controller/Playback/SearchLabelFileController.h>

#include <lumivue/Simulation.h>
#include <mediakit/StampReader.h>

using namespace PlaybackControllerTest;
using CalyxPlayWindow::CAbstractSearchFileController;
using CalyxPlayWindow::CInstantPlaybackController;
using CalyxPlayWindow::CSearchCameraFileController;

namespace {

constexpr int kCloudCamera = 24;
// The controller and its search take seconds, while recordings and picture stamps are in
// milliseconds. Expected stamps are built from kT0ms, so kT0 has to be a whole second: otherwise
// (kT0s + 317) * 1000 and kT0ms + 317000 would differ.
constexpr qint64 kT0s = kT0 / 1000;
constexpr qint64 kT0ms = kT0;

const char kSite[] = R"({ "cameras": [ { "id": 21, "name": "Dock", "deviceCategory": 102, "deviceGuid": "{D}",
                                         "channel": 1 },
                                       { "id": 24, "name": "Pier", "deviceCategory": 100, "deviceGuid": "{S}",
                                         "channel": 1 } ] })";

// Two recordings of ten minutes with ten minutes between them.
std::vector<RecordSegment> TwoRecordings()
{
    // Counted in seconds from kT0s, the recordings cover 0 to 600 and 1200 to 1800. The ranges and
    // play times in the tests are chosen against these bounds.
    return {{kT0, kT0 + 600000, 0}, {kT0 + 1200000, kT0 + 1800000, 0}};
}

// An instant playback controller in a display window inside a tile, with a full menu.
struct CInstantBench
{
    CInstantBench()
    {
        top = std::make_unique<QWidget>();
        top->resize(320, 180);
        window = new QWidget(top.get());
        window->setGeometry(0, 0, 320, 180);
        top->show();
        menu = std::make_unique<CPlaybackMenuManager>(nullptr);
        menu->InitMenu(AllMenuIds());
        controller = new CInstantPlaybackController(menu.get(), window);
    }
    // The order matters: deleting the top widget takes the window and its child controller along,
    // and only then may the menu go, since the controller was given a raw pointer to it. Default
    // member destruction would run in reverse and delete the menu first.
    ~CInstantBench()
    {
        top.reset();
        menu.reset();
    }
    CSearchCameraFileController* Search() const { return controller->GetSearchController(); }
    Retrova::CBasePlayback* Playback() const { return controller->GetPlayback(); }

    std::unique_ptr<QWidget> top;
    QWidget* window = nullptr;
    // The window owns the controller through QObject parentage, so this guarded pointer turns null
    // when the window is deleted.
    QPointer<CInstantPlaybackController> controller;
    std::unique_ptr<CPlaybackMenuManager> menu;
};

} // namespace

// Each test gets a new bench and drives the controller through it. A paint hook, installed once
// for the whole run, reads the stamp out of the first picture painted after WatchFirstFrame, so
// the tests judge the start by what was really on screen.
class TestInstantPlaybackController : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<CInstantBench> m_pBench;
    // Stays -1 until a stamp has been read since the last WatchFirstFrame; the waits poll for a
    // value above zero.
    int64_t m_i64FirstShownMs = -1;
    // Meaningful only once m_i64FirstShownMs is set, because WatchFirstFrame does not reset it.
    int64_t m_i64FirstPaintedWallMs = -1;
    int64_t m_i64StartWallMs = -1;
    bool m_bWatchFirstFrame = false;

    CInstantPlaybackController* Controller() const { return m_pBench->controller; }

    // Grabs the video surface as an image and reads the stamp drawn in the picture. Gives -1 when
    // the surface is missing or hidden, or no stamp can be read.
    int64_t ShownStamp() const
    {
        QWidget* pSurface = m_pBench->top->findChild<QWidget*>(QStringLiteral("LumivueVideoSurface"));
        if (!pSurface || !pSurface->isVisible())
            return -1;
        const std::vector<MediaKit::StampInfo> stamps = MediaKit::CStampReader::Read(pSurface->grab().toImage());
        return stamps.empty() ? -1 : stamps.front().i64Ms;
    }

    // The first picture's stamp is kept, with when it was painted.
    void WatchFirstFrame()
    {
        // Clearing the old stamp matters for a second playback: a value left from the first would
        // end the wait for a new picture at once.
        m_i64FirstShownMs = -1;
        m_i64StartWallMs = QDateTime::currentMSecsSinceEpoch();
        m_bWatchFirstFrame = true;
    }

    // The first picture shows the moment asked: the playback clock has run on only for as long as
    // the start took to paint (a frame the window was too busy to paint is skipped, never shown late).
    QString FirstFrameOff(int64_t i64ExpectedMs) const
    {
        // The allowed lateness is the wall time from the start call to the paint, plus one frame.
        // If painting took 400 ms, a picture asked for at 317000 may show 317000 up to, but not
        // including, 317400 plus kFrameMs. A picture before the asked moment is refused however
        // small the gap.
        const int64_t i64Slack = m_i64FirstPaintedWallMs - m_i64StartWallMs + kFrameMs;
        if (m_i64FirstShownMs >= i64ExpectedMs && m_i64FirstShownMs < i64ExpectedMs + i64Slack)
            return QString();
        return QStringLiteral("first shown %1, asked %2, %3 ms to paint")
            .arg(m_i64FirstShownMs)
            .arg(i64ExpectedMs)
            .arg(i64Slack - kFrameMs);
    }

    // Starts and waits for the playback to run.
    void StartAndPlay(int64_t i64Start, int64_t i64End, int64_t i64Play)
    {
        // Armed before the start call, so that the wall time covers the search as well and no
        // early picture is missed.
        WatchFirstFrame();
        QSignalSpy started(Controller(), &CInstantPlaybackController::SignalPlaybackStarted);
        QVERIFY(Controller()->StartInstantPlayback(m_pBench->window, SiteCamera(), i64Start, i64End, i64Play));
        // The wait only counts a signal emitted while it runs the event loop, so this also relies
        // on the start being reported after StartInstantPlayback has returned.
        QVERIFY(started.wait(kWaitMs));
        QTRY_VERIFY_WITH_TIMEOUT(m_i64FirstShownMs > 0, kWaitMs);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(Tessarel::Simulation::LoadSite(kSite));
        UseSmallPictures(SiteCamera(kCamera));
        UseSmallPictures(SiteCamera(kCloudCamera));
        Tessarel::Simulation::SetWidgetsShown(false);
        Lumivue::Simulation::SetFramePaintedHook([this](const Lumivue::Simulation::FramePainted& painted) {
            // The hook outlives the benches, so it has to cope with there being none, and it
            // ignores paints of other windows.
            if (!m_bWatchFirstFrame || !m_pBench || painted.hWnd != m_pBench->window->winId())
                return;
            m_bWatchFirstFrame = false; // reading the picture paints it again
            const int64_t i64Stamp = ShownStamp();
            // A picture without a readable stamp arms the watch again, and the next paint gets its
            // turn.
            if (i64Stamp > 0) {
                m_i64FirstShownMs = i64Stamp;
                // The time comes from the paint itself, so the cost of grabbing and reading the
                // picture does not widen the allowed lateness.
                m_i64FirstPaintedWallMs = painted.i64PaintedMs;
            } else
                m_bWatchFirstFrame = true;
        });
    }

    void cleanupTestCase() { Lumivue::Simulation::SetFramePaintedHook(nullptr); }

    void init()
    {
        Retrova::Simulation::Reset();
        Tessarel::Simulation::GrantAllRights();
        Tessarel::Simulation::ClearRecords();
        Retrova::Simulation::SetRecordings(kCamera, TwoRecordings());
        Retrova::Simulation::SetRecordings(kCloudCamera, TwoRecordings());
        // A watch left armed by an earlier test would otherwise be answered by a picture of this
        // one.
        m_bWatchFirstFrame = false;
        m_pBench = std::make_unique<CInstantBench>();
    }

    // The reset nulls the pointer before it deletes the bench, so a paint during teardown finds no
    // bench in the hook.
    void cleanup() { m_pBench.reset(); }

    void constructionBindsItsSearch()
    {
        CSearchCameraFileController* pSearch = m_pBench->Search();
        QVERIFY(pSearch);
        QCOMPARE(pSearch->parent(), Controller());
        QVERIFY(!Controller()->GetSearchLabelFileController());
        QCOMPARE(Controller()->GetPlaybackMenu(), m_pBench->menu.get());
        QCOMPARE(Controller()->parent(), m_pBench->window);
        QCOMPARE(Controller()->GetPlayTime(), int64_t(0));
        QVERIFY(!Controller()->IsSearching());
    }

    // Without its search the controller refuses at once and leaves the caller's files alone.
    void withoutItsSearch()
    {
        QSignalSpy searchFailed(Controller(), &CInstantPlaybackController::SignalSearchCameraFileFailed);
        delete m_pBench->Search();
        QVERIFY(!Controller()->StartInstantPlayback(m_pBench->window, SiteCamera(), kT0s, kT0s + 1800, kT0s));
        // Counted without running the event loop, so the failure has to be signalled inside the
        // call.
        QCOMPARE(searchFailed.count(), 1);
        QVERIFY(!Controller()->IsSearching());
        // The two null entries are a marker: a size of 2 afterwards shows that GetFiles did not
        // clear or refill the vector.
        std::vector<Retrova::CPlaybackFile*> files(2, nullptr);
        Controller()->GetFiles(files);
        QCOMPARE(int(files.size()), 2);
        // Nothing is checked after this call; the stop just has to get through without a search.
        Controller()->StopInstantPlayback();
    }

    // The range is searched, its files go to the library, and forward playback starts at the
    // play time as given: the first picture shows that moment (or the next recording's first).
    void startsAtThePlayTime_data()
    {
        // The range and the play time are in seconds; shownMs is the expected stamp in
        // milliseconds.
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("end");
        QTest::addColumn<qint64>("play");
        QTest::addColumn<int>("files");
        QTest::addColumn<qint64>("shownMs");
        QTest::newRow("inside the first") << kT0s << kT0s + 1800 << kT0s + 317 << 2 << kT0ms + 317000;
        // 1500 lies 300 seconds into the second recording, and the range touches both recordings,
        // hence two files.
        QTest::newRow("inside the second") << kT0s << kT0s + 1800 << kT0s + 1500 << 2 << kT0ms + 1500000;
        // 900 falls between the end at 600 and the next beginning at 1200, so the first picture is
        // expected at 1200000.
        QTest::newRow("into the gap") << kT0s << kT0s + 1800 << kT0s + 900 << 2 << kT0ms + 1200000;
        // The range begins at 1000, after the first recording ended at 600, which leaves one file.
        QTest::newRow("only the second searched") << kT0s + 1000 << kT0s + 1800 << kT0s + 1400 << 1
                                                  << kT0ms + 1400000;
    }
    void startsAtThePlayTime()
    {
        QFETCH(qint64, start);
        QFETCH(qint64, end);
        QFETCH(qint64, play);
        QFETCH(int, files);
        QFETCH(qint64, shownMs);
        QSignalSpy found(Controller(), &CInstantPlaybackController::SignalSearchFileSucc);
        QSignalSpy searchFailed(Controller(), &CInstantPlaybackController::SignalSearchCameraFileFailed);
        QSignalSpy startFailed(Controller(), &CInstantPlaybackController::SignalSignalStartPlaybackFailed);
        QSignalSpy searchStarted(m_pBench->Search(), &CAbstractSearchFileController::SignalSearchFileStart);

        StartAndPlay(start, end, play);
        QCOMPARE(searchStarted.count(), 1);
        QCOMPARE(m_pBench->Search()->GetStartTime(), int64_t(start));
        QCOMPARE(m_pBench->Search()->GetEndTime(), int64_t(end));
        QCOMPARE(found.count(), 1);
        std::vector<Retrova::CPlaybackFile*> found_files;
        Controller()->GetFiles(found_files);
        QCOMPARE(int(found_files.size()), files);
        QCOMPARE(Controller()->GetCameraInfo().iCameraID, kCamera);
        // This holds for the gap row too: the library is handed kT0s + 900 unchanged, and the skip
        // to 1200 happens below the controller.
        QCOMPARE(Retrova::Simulation::LastStartParam(m_pBench->Playback()).i64StartTime, int64_t(play));
        QVERIFY(Controller()->IsSequencePlaybacking());
        const QString strOff = FirstFrameOff(shownMs);
        QVERIFY2(strOff.isEmpty(), qPrintable(strOff));
        QCOMPARE(searchFailed.count(), 0);
        QCOMPARE(startFailed.count(), 0);
        QVERIFY(Controller()->GetSkyletSession().empty());
    }

    // A second instant playback stops the first, clears its search and plays the new moment.
    void secondPlaybackReplacesTheFirst()
    {
        StartAndPlay(kT0s, kT0s + 600, kT0s + 100);
        QSignalSpy cleared(m_pBench->Search(), &CAbstractSearchFileController::SignalClearSearch);
        QSignalSpy stopped(Controller(), &CInstantPlaybackController::SignalPlaybackStopped);
        QSignalSpy found(Controller(), &CInstantPlaybackController::SignalSearchFileSucc);
        WatchFirstFrame();
        QVERIFY(Controller()->StartInstantPlayback(m_pBench->window, SiteCamera(), kT0s + 1200, kT0s + 1800,
                                                   kT0s + 1650));
        // Stopped and cleared before the new search runs.
        QVERIFY(!Controller()->IsSequencePlaybacking());
        QVERIFY(!Controller()->GetCamera());
        // At least one, since the replacement may clear the search more than once.
        QVERIFY(cleared.count() >= 1);
        QVERIFY(Controller()->IsSearching());
        QTRY_VERIFY_WITH_TIMEOUT(stopped.count() == 1, kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(m_i64FirstShownMs > 0, kWaitMs);
        QCOMPARE(found.count(), 1);
        std::vector<Retrova::CPlaybackFile*> files;
        Controller()->GetFiles(files);
        // The first playback also had a single file, so the count alone does not prove the change;
        // the stamp check below does, as 100 seconds and 1650 seconds cannot be confused.
        QCOMPARE(int(files.size()), 1);
        const QString strOff = FirstFrameOff(kT0 + 1650000);
        QVERIFY2(strOff.isEmpty(), qPrintable(strOff));
    }

    // Stopping ends the playback and the search; a cloud session of the search is given back,
    // and without one the search's session is left alone.
    void stopGivesBackTheCloudSession_data()
    {
        QTest::addColumn<int>("camera");
        QTest::addColumn<bool>("waitForFiles");
        QTest::addColumn<bool>("controllerSession");
        QTest::addColumn<bool>("searchSessionAfter");
        QTest::newRow("plain camera") << kCamera << true << false << false;
        QTest::newRow("cloud camera, files found") << kCloudCamera << true << true << false;
        // While the search still runs, it alone holds a session. The controller has not taken it
        // over yet, so the stop leaves it with the search.
        QTest::newRow("cloud camera, still searching") << kCloudCamera << false << false << true;
    }
    void stopGivesBackTheCloudSession()
    {
        QFETCH(int, camera);
        QFETCH(bool, waitForFiles);
        QFETCH(bool, controllerSession);
        QFETCH(bool, searchSessionAfter);
        // Slower result pages keep the search under way until the stop.
        if (!waitForFiles)
            Retrova::Simulation::SetSearchPageDelay(200);
        QSignalSpy found(Controller(), &CInstantPlaybackController::SignalSearchFileSucc);
        QVERIFY(Controller()->StartInstantPlayback(m_pBench->window, SiteCamera(camera), kT0s, kT0s + 1800,
                                                   kT0s + 10));
        if (waitForFiles)
            QVERIFY(found.wait(kWaitMs));
        QCOMPARE(!Controller()->GetSkyletSession().empty(), controllerSession);
        const std::string strSearchSession = m_pBench->Search()->GetSkyletSession();
        // The search has its session as soon as the start returns, files or not, and only for the
        // cloud camera.
        QCOMPARE(!strSearchSession.empty(), camera == kCloudCamera);
        if (controllerSession)
            QCOMPARE(Controller()->GetSkyletSession(), strSearchSession);

        Controller()->StopInstantPlayback();
        QVERIFY(Controller()->GetSkyletSession().empty());
        QCOMPARE(!m_pBench->Search()->GetSkyletSession().empty(), searchSessionAfter);
        QVERIFY(!Controller()->IsSearching());
        QVERIFY(!Controller()->IsPlaybacking());
        QVERIFY(!Controller()->GetCamera());
        std::vector<Retrova::CPlaybackFile*> files;
        Controller()->GetFiles(files);
        QVERIFY(files.empty());
    }

    // The base's search clearing reaches the real search controllers.
    void closeClearsRealSearches()
    {
        auto* pBase = new CalyxPlayWindow::CBaseCameraWithSearchController(m_pBench->window);
        CSearchCameraFileController fileSearch;
        CalyxPlayWindow::CSearchLabelFileController tagSearch;
        pBase->SetSearchCameraFileController(&fileSearch);
        pBase->SetSearchLabelFileController(&tagSearch);
        QCOMPARE(pBase->GetSearchCameraFileController(), &fileSearch);
        QCOMPARE(pBase->GetSearchLabelFileController(), &tagSearch);
        QSignalSpy found(&fileSearch, &CAbstractSearchFileController::SignalSearchFileSucc);
        // The search is run directly and allowed to find files first, so that an empty list after
        // Close proves the clearing.
        QVERIFY(fileSearch.SearchInstantPlaybackFiles(SiteCamera(), kT0s, kT0s + 1800));
        QVERIFY(found.wait(kWaitMs));
        QSignalSpy fileCleared(&fileSearch, &CAbstractSearchFileController::SignalClearSearch);
        QSignalSpy tagCleared(&tagSearch, &CAbstractSearchFileController::SignalClearSearch);
        pBase->Close(true);
        QCOMPARE(fileCleared.count(), 1);
        // The label search never ran, yet it has to be cleared as well.
        QCOMPARE(tagCleared.count(), 1);
        QVERIFY(!fileSearch.GetCamera());
        std::vector<Retrova::CPlaybackFile*> files;
        // GetFiles still succeeds after the clearing; it just has nothing to give.
        QVERIFY(fileSearch.GetFiles(files));
        QVERIFY(files.empty());
        // Deleted by hand while both searches on the stack are still alive, because the base holds
        // pointers to them.
        delete pBase;
    }
};

QTEST_MAIN(TestInstantPlaybackController)
#include "tst_InstantPlaybackController.moc"
