// Playback along the playback clock, checked by the stamps of the frames the
// window painted: speeds, reverse, pause, single frames, seek, gaps, the end,
// and that nothing arrives after stop or unregistering returns.

#include "RetrovaFixture.h"

#include <retrova/ClipEncoder.h>
#include <retrova/Errors.h>
#include <retrova/PlaybackCamera.h>
#include <retrova/PlaybackFile.h>
#include <retrova/Simulation.h>

#include <corvel/LastError.h>
#include <gdi/Gdi.h>
#include <lumivue/Simulation.h>
#include <mediakit/MediaDecoder.h>
#include <mediakit/StampReader.h>
#include <tessarel/Simulation.h>

#include <MediaFixtures.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

using namespace RetrovaTest;
using calyxdesk::Simulation::RecordSegment;

namespace {

// Must equal the id in kSite: initTestCase looks the camera up by it, and
// startsAtTheTimeAndReportsInOrder compares it with the camera id in the stamp.
constexpr int kCamera = 21;
// Also a whole second, so the division by 1000 in Play and in the seek calls loses nothing: kT0 +
// 2000 becomes 1700000002 exactly.
constexpr int64_t kT0 = 1700000000000LL; // ms, on the 25 fps frame grid
// One frame at the 25 fps set in initTestCase: 1000 / 25 = 40. Change both together, or the
// single-frame steps no longer match.
constexpr int64_t kFrameMs = 40;

// Frames painted into the test's window (GUI thread).
int s_iPainted = 0;

// What the drawing callback saw, on the playback's thread.
struct DrawCalls
{
    // Atomic because DrawOverlay writes these on the playback's thread while the test reads them
    // on its own.
    std::atomic<int> iCalls{0};
    std::atomic<int> iPort{-2};
    std::atomic<bool> bOnCaller{false};
    std::atomic<bool> bRunning{false};
    // Not atomic: set before the callback is registered and only read after that.
    std::thread::id caller;
};

// Sets bRunning for the whole call and counts the call only once its drawing is done. The sleep
// before the end keeps the callback inside long enough for drawingCallback to notice an unregister
// that returns too early.
void DrawOverlay(int iPort, HDC hDC, void* pUser)
{
    auto* pCalls = static_cast<DrawCalls*>(pUser);
    pCalls->bRunning = true;
    pCalls->iPort = iPort;
    if (std::this_thread::get_id() == pCalls->caller)
        pCalls->bOnCaller = true;
    // A white box in the middle, over the scene and under nothing.
    HBRUSH hBrush = CreateSolidBrush(0x00FFFFFF);
    // The old brush has to be selected back before DeleteObject, since GDI does not delete a brush
    // that is still selected into a device context.
    HGDIOBJ hOld = SelectObject(hDC, hBrush);
    // Spans x 140 to 180 and y 80 to 100, so its centre is (160, 90), the middle of the 320 x 180
    // frame and the pixel drawingCallback reads.
    Rectangle(hDC, 140, 80, 180, 100);
    SelectObject(hDC, hOld);
    DeleteObject(hBrush);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ++pCalls->iCalls;
    pCalls->bRunning = false;
}

// The id here is the one kCamera holds; LoadSite must take this text before FindCamera can find
// the camera.
const char kSite[] = R"({ "cameras": [ { "id": 21, "name": "Dock", "deviceCategory": 102, "deviceGuid": "{D}",
                                        "channel": 1 } ] })";

// Takes the first stamp found. The -1 for a picture without one is smaller than any real time, so
// checks of the form Shown() < x need a lower bound as well.
int64_t Stamp(const QImage& image)
{
    const std::vector<MediaKit::StampInfo> stamps = MediaKit::CStampReader::Read(image);
    return stamps.empty() ? -1 : stamps.front().i64Ms;
}

} // namespace

// Three parties meet in these tests: the test itself on the GUI thread, the playback on its own
// thread, and the observer that records what the playback reports. The QTRY macros poll while
// running the event loop, which is what lets frames get painted during a wait. A value the
// playback's thread produces is therefore waited for, not compared straight after the call that
// asked for it.
class TestRetrovaPlayback : public QObject
{
    Q_OBJECT

private:
    // The stamp of what the window shows now, read from its pixels; -1 when it shows nothing.
    int64_t Shown() const { return Stamp(ShownImage()); }
    // Looks the surface up anew on each call, because it comes and goes with the playback:
    // nothingAfterStop waits for it to vanish. A missing or hidden surface gives a null image.
    // Grabbing a widget is allowed on the GUI thread only.
    QImage ShownImage() const
    {
        QWidget* pSurface = m_pWindow->findChild<QWidget*>(QStringLiteral("LumivueVideoSurface"));
        return pSurface && pSurface->isVisible() ? pSurface->grab().toImage() : QImage();
    }

    // Takes milliseconds but hands over whole seconds, so a part of a second is dropped: kT0 + 400
    // starts at 1700000000, the same as kT0. Negative times all become -1.
    bool Play(int64_t i64StartMs, bool bReverse = false)
    {
        Retrova::PlaybackParam param;
        param.i64StartTime = i64StartMs < 0 ? -1 : i64StartMs / 1000;
        const bool bOk = bReverse ? m_pPlayback->StartReversePlayback(param)
                                  : m_pPlayback->StartSequencePlayback(param);
        return bOk;
    }

    // Returns when the playback's thread has run everything asked of it so far.
    void Barrier()
    {
        // Counts the markers instead of asking whether one exists, as an earlier Barrier in the
        // same test has already left its own.
        const auto markers = [this] {
            const std::vector<int> codes = m_pObserver->Codes();
            return std::count(codes.begin(), codes.end(), int(Retrova::PLAYBACK_BUFFERED));
        };
        // Has to be read before the marker is delivered; read afterwards, it could already include
        // the new one and the wait would never end well.
        const auto before = markers();
        Retrova::Simulation::DeliverNotification(m_pPlayback.get(), Retrova::PLAYBACK_BUFFERED);
        QTRY_VERIFY(markers() > before);
    }

    // Builds one file object per segment, in the order given; that order is what iFileIndex in the
    // notifications refers to. The objects belong to the local vector, so the raw pointers handed
    // to SetParams are good only until this method returns. A failing QVERIFY leaves just this
    // helper, not the test that called it, though the test is still marked as failed.
    void SetFiles(const std::vector<RecordSegment>& segments)
    {
        std::vector<std::unique_ptr<Retrova::CPlaybackFile>> owned;
        std::vector<Retrova::CPlaybackFile*> files;
        for (const RecordSegment& s : segments) {
            Retrova::RecordFileInfo info;
            info.iCameraID = kCamera;
            info.i64BeginMs = s.i64BeginMs;
            info.i64EndMs = s.i64EndMs;
            info.iRecordType = s.iRecordType;
            owned.emplace_back(new Retrova::CDVRContinuousFile(info));
            files.push_back(owned.back().get());
        }
        QVERIFY(m_pPlayback->SetParams(m_pWindow->winId(), m_pCamera, files));
    }

    // Its native handle is passed to SetParams and its frames are counted by the painted hook.
    // cleanup destroys it last, after the playback that draws into it.
    std::unique_ptr<QWidget> m_pWindow;
    // Not owned: looked up once in initTestCase and used by all tests.
    calyxdesk::ICamera* m_pCamera = nullptr;
    std::unique_ptr<Retrova::CPlaybackCamera> m_pPlayback;
    // Registered with the playback by raw pointer, so it must be unregistered before it is
    // destroyed; cleanup does this in that order.
    std::unique_ptr<CPlaybackRecorder> m_pObserver;

private slots:
    // Qt Test runs this once before the first test; the site, the camera and the hook then stay in
    // place for all of them, while init renews the rest.
    void initTestCase()
    {
        // Counts this window's frames only, so the second window in
        // viewChangedWhileStartingAndStopping does not add to the number. The null check covers
        // the time between tests, when no window exists.
        Lumivue::Simulation::SetFramePaintedHook([this](const Lumivue::Simulation::FramePainted& painted) {
            if (m_pWindow && painted.hWnd == m_pWindow->winId())
                ++s_iPainted;
        });
        QVERIFY(Tessarel::Simulation::LoadSite(kSite));
        auto* pCamera = Tessarel::Simulation::FindCamera(kCamera);
        QVERIFY(pCamera);
        calyxdesk::Simulation::CameraMedia media;
        // The same size as the window made in init, so a pixel position in the frame is also the
        // position in the window.
        media.iWidth = 320;
        media.iHeight = 180;
        media.iFps = 25;
        pCamera->SetMedia(media);
        m_pCamera = pCamera;
    }

    // Runs before each test and each data row. The observer is registered before anything can
    // play, so that even the first notification is recorded.
    void init()
    {
        Retrova::Simulation::Reset();
        s_iPainted = 0;
        m_pWindow = std::make_unique<QWidget>();
        m_pWindow->resize(320, 180);
        // A child widget counts as visible only when its parents are shown; without this
        // ShownImage would return a null image throughout.
        m_pWindow->show();
        m_pPlayback = std::make_unique<Retrova::CPlaybackCamera>();
        m_pObserver = std::make_unique<CPlaybackRecorder>();
        m_pPlayback->RegisterObserver(m_pObserver.get());
    }

    // The order matters. Unregistering waits for a callback that is still running, then the
    // playback goes while its window still exists, and only then the observer and the window are
    // freed.
    void cleanup()
    {
        // The "destroyed" row of clipEncoderEnds has already unregistered the observer and reset
        // the playback by the time this runs.
        if (m_pPlayback)
            m_pPlayback->SyncUnregisterObserver(m_pObserver.get());
        m_pPlayback.reset();
        m_pObserver.reset();
        m_pWindow.reset();
    }

    void startsAtTheTimeAndReportsInOrder()
    {
        SetFiles({{kT0, kT0 + 60000, 0}});
        QVERIFY(!m_pPlayback->IsPlaybacking());
        QVERIFY(Play(kT0 + 2000));
        QTRY_VERIFY(m_pObserver->Has(Retrova::PLAYBACK_PICTURE_SIZE));
        const std::vector<int> codes = m_pObserver->Codes();
        QCOMPARE(std::vector<int>(codes.begin(), codes.begin() + 3),
                 (std::vector<int>{Retrova::PLAYBACK_OPENING, Retrova::PLAYBACK_PLAYING,
                                   Retrova::PLAYBACK_PICTURE_SIZE}));
        // All notifications must come from one thread, and that must not be the thread that called
        // Play.
        const std::vector<Delivered> notes = m_pObserver->Notes();
        for (const Delivered& d : notes) {
            QVERIFY(d.thread != std::this_thread::get_id());
            QVERIFY(d.thread == notes.front().thread);
            QVERIFY(!d.bReverse);
            QCOMPARE(d.iFileIndex, 0);
        }
        QVERIFY(m_pPlayback->IsPlaybacking());
        QVERIFY(m_pPlayback->IsSequencePlaybacking());
        QTRY_VERIFY(Shown() >= kT0 + 2000);
        // The upper bound leaves eight seconds for a slow machine while still showing that
        // playback began near the requested time.
        QVERIFY(Shown() < kT0 + 10000);
        const std::vector<MediaKit::StampInfo> stamps =
            MediaKit::CStampReader::Read(ShownImage());
        QCOMPARE(stamps.front().iCameraID, kCamera);
        // Whole seconds, unlike the stamps, hence the bounds divided by 1000.
        const int64_t osd = m_pPlayback->GetOSDTime();
        QVERIFY(osd >= (kT0 + 2000) / 1000 && osd <= (kT0 + 10000) / 1000);
        unsigned width = 0, height = 0;
        QVERIFY(m_pPlayback->GetPictureSize(&width, &height));
        QCOMPARE(width, 320u);
        QCOMPARE(height, 180u);
    }

    // The speed is an exponent: 0 is normal, 2 is four times, 4 is sixteen times and -2 a quarter.
    void speed_data()
    {
        QTest::addColumn<int>("speed");
        for (int s : {0, 2, 4, -2})
            QTest::addRow("2^%d", s) << s;
    }

    // The clock runs at 2^s of the wall clock, read from the painted stamps.
    void speed()
    {
        QFETCH(int, speed);
        SetFiles({{kT0, kT0 + 3600000, 0}});
        QVERIFY(Play(kT0));
        QTRY_VERIFY(m_pObserver->Has(Retrova::PLAYBACK_PLAYING));
        QVERIFY(m_pPlayback->SetSpeedTo(speed));
        // Speed 0 is what playback starts with, so that row does not insist on a change
        // notification.
        QTRY_VERIFY(m_pObserver->Has(Retrova::PLAYBACK_SPEED_CHANGED) || speed == 0);
        QCOMPARE(m_pPlayback->GetPlaybackSpeed(), speed);
        QTRY_VERIFY(Shown() > 0);
        const int64_t first = Shown();
        QElapsedTimer wall;
        wall.start();
        // Waits for a second to pass and also for a new picture. At speed -2 one frame stays for
        // 160 ms, and a clock that stands still would time out here.
        QTRY_VERIFY(wall.elapsed() >= 1000 && Shown() != first);
        const int64_t moved = Shown() - first;
        const double expected = std::ldexp(double(wall.elapsed()), speed);
        // Three frame steps at the tested speed plus 100 ms. For speed 2 after 1000 ms the
        // expected move is 4000 and the slack 3 * 40 * 4 + 100 = 580, so 2220 to 5780 is accepted.
        // The max keeps slow speeds from shrinking the slack below 220.
        const double slack = 3 * kFrameMs * std::max(1.0, std::ldexp(1.0, speed)) + 100;
        QVERIFY2(moved >= 0.7 * expected - slack && moved <= 1.3 * expected + slack,
                 qPrintable(QStringLiteral("moved %1 ms, expected about %2").arg(moved).arg(expected)));

        // The ends of the scale.
        QVERIFY(!m_pPlayback->SetSpeedTo(Retrova::CBasePlayback::kMaxSpeed + 1));
        // A speed beyond the limit is refused, and at either limit a further Fast or Slow is
        // refused too.
        QVERIFY(m_pPlayback->SetSpeedTo(Retrova::CBasePlayback::kMaxSpeed));
        QVERIFY(!m_pPlayback->Fast());
        QVERIFY(m_pPlayback->SetSpeedTo(Retrova::CBasePlayback::kMinSpeed));
        QVERIFY(!m_pPlayback->Slow());
        QVERIFY(m_pPlayback->Normal());
        QCOMPARE(m_pPlayback->GetPlaybackSpeed(), 0);
    }

    // Compares two pictures read one after the other: the later one must lie at least five frames
    // before the first, and neither may be after the start time.
    void reverse()
    {
        SetFiles({{kT0, kT0 + 600000, 0}});
        QVERIFY(Play(kT0 + 300000, true));
        QTRY_VERIFY(m_pObserver->Has(Retrova::PLAYBACK_PLAYING));
        QVERIFY(m_pPlayback->IsReversePlaybacking());
        for (const Delivered& d : m_pObserver->Notes())
            QVERIFY(d.bReverse);
        QTRY_VERIFY(Shown() > 0);
        const int64_t first = Shown();
        QVERIFY(first <= kT0 + 300000);
        QTRY_VERIFY(Shown() < first - 200);
        QVERIFY(Shown() > kT0 + 300000 - 30000);
    }

    void pauseAndResume()
    {
        SetFiles({{kT0, kT0 + 600000, 0}});
        QVERIFY(Play(kT0));
        QTRY_VERIFY(m_pObserver->Has(Retrova::PLAYBACK_PLAYING));
        QTRY_VERIFY(Shown() > kT0);
        QVERIFY(m_pPlayback->Pause(true));
        QVERIFY(m_pPlayback->IsPause());
        QTRY_VERIFY(m_pObserver->Has(Retrova::PLAYBACK_PAUSED));
        const int64_t paused = m_pPlayback->GetOSDTime();
        // The window lags behind the playback's thread. Only when it shows the last frame played
        // can the picture serve as the reference for the standstill below.
        QTRY_VERIFY(Shown() == Retrova::Simulation::LastFrameTimeMs(m_pPlayback.get()));
        const int64_t shown = Shown();
        // Held for a while: the clock does not move.
        QElapsedTimer wall;
        wall.start();
        // Ten frames would pass in this time if the clock were still running.
        QTRY_VERIFY(wall.elapsed() >= 400);
        QCOMPARE(Shown(), shown);
        QCOMPARE(m_pPlayback->GetOSDTime(), paused);
        QVERIFY(!m_pPlayback->Frame()); // no single frame while paused

        QVERIFY(m_pPlayback->Pause(false));
        QTRY_VERIFY(m_pObserver->Has(Retrova::PLAYBACK_RESUMED));
        // Resumed from where it stood, not from where the wall clock would have taken it.
        QTRY_VERIFY(Shown() > shown);
        // The pause lasted at least 400 ms, so a clock that had kept counting would resume beyond
        // this limit of 300.
        QVERIFY(Shown() < shown + 300);
        const std::vector<int> codes = m_pObserver->Codes();
        // std::find gives the first occurrence of each code, so this compares the order in which
        // they arrived.
        QVERIFY(std::find(codes.begin(), codes.end(), int(Retrova::PLAYBACK_PAUSED))
                < std::find(codes.begin(), codes.end(), int(Retrova::PLAYBACK_RESUMED)));
    }

    void singleFrames_data()
    {
        QTest::addColumn<bool>("reverse");
        QTest::newRow("forward") << false;
        QTest::newRow("back") << true;
    }

    // The first Frame call switches to single-frame mode, and the picture on which that settles is
    // the base; each further call must move exactly one frame from there, in the direction in
    // which playback was started.
    void singleFrames()
    {
        QFETCH(bool, reverse);
        SetFiles({{kT0, kT0 + 600000, 0}});
        QVERIFY(Play(kT0 + 300000, reverse));
        QTRY_VERIFY(m_pObserver->Has(Retrova::PLAYBACK_PLAYING));
        QVERIFY(m_pPlayback->Frame());
        QTRY_VERIFY(m_pObserver->Has(Retrova::PLAYBACK_SINGLE_FRAME));
        QVERIFY(m_pPlayback->IsFrame());
        // Frame is carried out on the playback's thread, so LastFrameTimeMs may be read only after
        // the Barrier shows that this has happened.
        Barrier();
        QTRY_COMPARE(Shown(), Retrova::Simulation::LastFrameTimeMs(m_pPlayback.get()));
        int64_t at = Shown();
        for (int step = 0; step < 3; ++step) {
            QVERIFY(m_pPlayback->Frame());
            // From kT0 + 300000 a step forward gives kT0 + 300040 and a step back kT0 + 299960.
            const int64_t next = at + (reverse ? -kFrameMs : kFrameMs);
            Barrier();
            // Compared without retrying, since the Barrier has passed; the painted picture on the
            // next line may still take a moment.
            QCOMPARE(Retrova::Simulation::LastFrameTimeMs(m_pPlayback.get()), next);
            QTRY_COMPARE(Shown(), next);
            at = next;
        }
        QVERIFY(!m_pPlayback->SetSpeedTo(1)); // no speed in single-frame mode
        QVERIFY(m_pPlayback->Normal());
        QTRY_VERIFY(m_pObserver->Has(Retrova::PLAYBACK_NORMAL));
        QVERIFY(!m_pPlayback->IsFrame());
        // Playback goes on in the direction it had before the single frames.
        QTRY_VERIFY(reverse ? Shown() < at : Shown() > at);
    }

    // Two one-minute recordings with a minute of nothing between them, from kT0 + 60000 to kT0 +
    // 120000.
    void seek()
    {
        SetFiles({{kT0, kT0 + 60000, 0}, {kT0 + 120000, kT0 + 180000, 1}});
        QVERIFY(!m_pPlayback->SetPlaybackTime((kT0 + 1000) / 1000)); // not playing
        QVERIFY(Play(kT0));
        QTRY_VERIFY(m_pObserver->Has(Retrova::PLAYBACK_PLAYING));
        // Paused so that the picture stays on the frame sought and can be compared exactly.
        QVERIFY(m_pPlayback->Pause(true));

        QVERIFY(m_pPlayback->SetPlaybackTime((kT0 + 30000) / 1000));
        QTRY_COMPARE(Shown(), kT0 + 30000);
        // Into the gap: the next recording's first frame.
        QVERIFY(m_pPlayback->SetPlaybackTime((kT0 + 90000) / 1000));
        QTRY_COMPARE(Shown(), kT0 + 120000);
        // The current file has to change along with the picture: this is the second recording, not
        // the one playback started in.
        QCOMPARE(m_pPlayback->GetCurPlayFile()->GetFileBegTimeMs(), kT0 + 120000);
        // Past every recording: refused, the picture stays.
        QVERIFY(!m_pPlayback->SetPlaybackTime((kT0 + 500000) / 1000));
        int iModule = 0, iCode = 0;
        // Read directly after the refused call, before a later call can replace the error.
        Corvel::GetLastError(iModule, iCode);
        QCOMPARE(iCode, int(Retrova::ERROR_NO_RECORD));
        QVERIFY(!m_pPlayback->SetPlaybackTime(-1));

        // While playing the clock runs on from the new time.
        QVERIFY(m_pPlayback->Pause(false));
        QVERIFY(m_pPlayback->SetPlaybackTime((kT0 + 10000) / 1000));
        QTRY_VERIFY(Shown() >= kT0 + 10000 && Shown() < kT0 + 12000);
    }

    // The gap between two recordings is skipped, and the end of the last one ends the playback.
    void gapSkipAndEnd_data()
    {
        QTest::addColumn<bool>("reverse");
        QTest::newRow("forward") << false;
        QTest::newRow("reverse") << true;
    }

    // Two recordings of one second each, an hour apart. The wait for the second one passes only if
    // the hour between them is skipped, not played.
    void gapSkipAndEnd()
    {
        QFETCH(bool, reverse);
        SetFiles({{kT0, kT0 + 1000, 0}, {kT0 + 3600000, kT0 + 3601000, 2}});
        QVERIFY(Play(reverse ? kT0 + 3600600 : kT0 + 400, reverse));
        QTRY_VERIFY(m_pObserver->Has(Retrova::PLAYBACK_SWITCH_FILE));
        // The reverse row needs the lower bound because Shown() returns -1 for no picture, which
        // would also be below kT0 + 1000.
        QTRY_VERIFY(reverse ? (Shown() >= 0 && Shown() < kT0 + 1000) : Shown() >= kT0 + 3600000);
        QTRY_VERIFY(m_pObserver->Has(Retrova::PLAYBACK_END));
        QVERIFY(!m_pPlayback->IsPlaybacking());
        // The end stops the playing but leaves the playback enabled, in contrast to the state
        // without files that startOutsideTheRecordings checks.
        QVERIFY(m_pPlayback->IsEnable());
        // The last picture stays in the window after the end, so its stamp can still be read.
        const int64_t last = Shown();
        if (reverse)
            QVERIFY(last >= kT0 && last < kT0 + 1000);
        else
            QVERIFY(last >= kT0 + 3600000 && last < kT0 + 3601000);
        const std::vector<Delivered> notes = m_pObserver->Notes();
        const auto switched = std::find_if(notes.begin(), notes.end(),
                                           [](const Delivered& d) { return d.iCode == Retrova::PLAYBACK_SWITCH_FILE; });
        // The index of the file switched to: in reverse that is the first one given to SetFiles,
        // forward the second.
        QCOMPARE(switched->iFileIndex, reverse ? 0 : 1);
        QCOMPARE(notes.back().iCode, int(Retrova::PLAYBACK_END));
        // Running out of recordings is reported as an end only; the stopped notification belongs
        // to StopPlayback.
        QVERIFY(!m_pObserver->Has(Retrova::PLAYBACK_STOPPED));
    }

    void startOutsideTheRecordings()
    {
        QVERIFY(!Play(kT0)); // no files yet
        int iModule = 0, iCode = 0;
        Corvel::GetLastError(iModule, iCode);
        QCOMPARE(iCode, int(Retrova::ERROR_NOT_ENABLED));
        SetFiles({{kT0, kT0 + 1000, 0}});
        // The only recording ends at kT0 + 1000, so nothing is left to play at or after this time.
        QVERIFY(!Play(kT0 + 5000));
        Corvel::GetLastError(iModule, iCode);
        QCOMPARE(iCode, int(Retrova::ERROR_NO_RECORD));
        // Before the first recording, playback starts at it: the first frame, shown
        // before the playing notification, is its first.
        Retrova::CPlaybackCamera* pPlayback = m_pPlayback.get();
        // Evaluated during the notification, on the playback's thread. Asked from the test after
        // the wait, the playback could already be several frames further on.
        m_pObserver->m_frameAt = [pPlayback] { return Retrova::Simulation::LastFrameTimeMs(pPlayback); };
        QVERIFY(Play(kT0 - 30000));
        QTRY_VERIFY(m_pObserver->Has(Retrova::PLAYBACK_PLAYING));
        for (const Delivered& d : m_pObserver->Notes()) {
            if (d.iCode == Retrova::PLAYBACK_PLAYING)
                QCOMPARE(d.i64FrameMs, kT0);
        }
    }

    // Stop returns when its notification is delivered; nothing arrives or is painted after.
    void nothingAfterStop()
    {
        SetFiles({{kT0, kT0 + 3600000, 0}});
        // Makes each callback slow, so that StopPlayback is likely to meet one still running and
        // has to wait for it.
        m_pObserver->m_inside = [] { std::this_thread::sleep_for(std::chrono::milliseconds(30)); };
        QVERIFY(Play(kT0));
        QTRY_VERIFY(s_iPainted > 2);
        // Opened so that the stop has a sound to close and to report.
        QVERIFY(m_pPlayback->OpenSound());
        QVERIFY(m_pPlayback->SetVolume(100));
        QVERIFY(m_pPlayback->StopPlayback());
        // Read right after the stop returns and without a retry: a callback still running at this
        // point is the failure looked for.
        QCOMPARE(m_pObserver->m_running.load(), 0);
        QCOMPARE(m_pObserver->Notes().back().iCode, int(Retrova::PLAYBACK_STOPPED));
        // The sound the stop closed is reported closed first.
        const std::vector<int> codes = m_pObserver->Codes();
        QCOMPARE(codes[codes.size() - 2], int(Retrova::PLAYBACK_SOUND_CLOSED));
        QVERIFY(!m_pPlayback->IsOpenSound());
        const int count = m_pObserver->Count();
        // Taken before the event loop runs again, so a paint that was already queued at the stop
        // would show up as a difference below.
        const int painted = s_iPainted;
        // The surface is taken away through the event loop, so it may still be there when
        // StopPlayback returns.
        QTRY_VERIFY(!m_pWindow->findChild<QWidget*>(QStringLiteral("LumivueVideoSurface")));
        QElapsedTimer wall;
        wall.start();
        QTRY_VERIFY(wall.elapsed() >= 300);
        QCOMPARE(m_pObserver->Count(), count);
        QCOMPARE(s_iPainted, painted);
        QVERIFY(!m_pPlayback->IsPlaybacking());
        QCOMPARE(m_pPlayback->GetStreamHandle(), -1);
    }

    // Unregisters while a callback is known to be inside its 200 ms sleep. The call may return
    // only after that callback has left, and what is delivered later must not reach the observer.
    void nothingAfterUnregister()
    {
        SetFiles({{kT0, kT0 + 3600000, 0}});
        std::atomic<bool> bInside{false};
        m_pObserver->m_inside = [&] {
            bInside = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        };
        QVERIFY(Play(kT0));
        QTRY_VERIFY(bInside.load());
        m_pPlayback->SyncUnregisterObserver(m_pObserver.get());
        QCOMPARE(m_pObserver->m_running.load(), 0);
        const int count = m_pObserver->Count();
        Retrova::Simulation::DeliverNotification(m_pPlayback.get(), Retrova::PLAYBACK_BUFFERED);
        m_pPlayback->StopPlayback(); // returns after everything queued, the notification included
        QCOMPARE(m_pObserver->Count(), count);
    }

    // An observer may ask the playback about itself from inside its callback.
    void observerMayCallBack()
    {
        SetFiles({{kT0, kT0 + 3600000, 0}});
        std::atomic<int> asked{0};
        Retrova::CPlaybackCamera* pPlayback = m_pPlayback.get();
        // Runs on the playback's thread. If one of these getters waited for something held during
        // the callback, asked would never reach 2 and the wait below would fail.
        m_pObserver->m_inside = [&] {
            pPlayback->GetPlaybackSpeed();
            pPlayback->IsPlaybacking();
            pPlayback->GetOSDTime();
            ++asked;
        };
        QVERIFY(Play(kT0));
        QTRY_VERIFY(asked.load() >= 2);
        // Needed before the test returns: the lambda refers to the local asked, and cleanup
        // unregisters the observer only after that local is gone.
        m_pPlayback->StopPlayback();
    }

    // Stopping from inside a notification neither deadlocks nor lets another one through.
    void stopFromInsideTheCallback()
    {
        SetFiles({{kT0, kT0 + 3600000, 0}});
        Retrova::CPlaybackCamera* pPlayback = m_pPlayback.get();
        std::atomic<bool> bStopped{false};
        m_pObserver->m_inside = [&] {
            // The stop itself sends a notification that enters this lambda again; the exchange
            // lets only the first entry call StopPlayback.
            if (!bStopped.exchange(true))
                pPlayback->StopPlayback();
        };
        QVERIFY(Play(kT0));
        QTRY_VERIFY(m_pObserver->Has(Retrova::PLAYBACK_STOPPED));
        QVERIFY(!m_pPlayback->IsPlaybacking());
        m_pPlayback->StopPlayback(); // from here: everything queued has arrived
        const std::vector<int> codes = m_pObserver->Codes();
        QCOMPARE(codes.back(), int(Retrova::PLAYBACK_STOPPED));
        // The stop comes from within the very first notification, so the playing one that normally
        // follows must not appear.
        QVERIFY(std::find(codes.begin(), codes.end(), int(Retrova::PLAYBACK_PLAYING)) == codes.end());
    }

    void injectedFailuresAndNotifications()
    {
        SetFiles({{kT0, kT0 + 3600000, 0}});
        QVERIFY(Play(kT0));
        QTRY_VERIFY(m_pObserver->Has(Retrova::PLAYBACK_PLAYING));
        // Fails one call only, with module 1 and code 4 as its error; the second Pause(true) below
        // goes through.
        Retrova::Simulation::FailNextCall(m_pPlayback.get(), 1, 4);
        QVERIFY(!m_pPlayback->Pause(true));
        int iModule = 0, iCode = 0;
        Corvel::GetLastError(iModule, iCode);
        QCOMPARE(iModule, 1);
        QCOMPARE(iCode, 4);
        QVERIFY(m_pPlayback->Pause(true));

        Retrova::Simulation::DeliverNotification(m_pPlayback.get(), Retrova::PLAYBACK_ENCRYPTED, 1, 1111);
        Retrova::Simulation::DeliverNotification(m_pPlayback.get(), Retrova::PLAYBACK_STREAM_KEY);
        // Waits for the second of the two notifications. As they arrive in order, the encrypted
        // one must then be directly before it.
        QTRY_VERIFY(m_pObserver->Has(Retrova::PLAYBACK_STREAM_KEY));
        const std::vector<Delivered> notes = m_pObserver->Notes();
        QCOMPARE(notes[notes.size() - 2].iCode, int(Retrova::PLAYBACK_ENCRYPTED));
        QCOMPARE(notes[notes.size() - 2].iErrorCode, 1111);
    }

    // The drawing callback paints every frame on the playback's thread; unregistering waits for it.
    void drawingCallback()
    {
        SetFiles({{kT0, kT0 + 3600000, 0}});
        // Lives on this test's stack and is used by the playback's thread, so the callback has to
        // be unregistered before the test returns.
        DrawCalls calls;
        calls.caller = std::this_thread::get_id();
        QVERIFY(m_pPlayback->RegisterDrawFun(&DrawOverlay, &calls, 0));
        QVERIFY(Play(kT0));
        QTRY_VERIFY(calls.iCalls.load() > 3);
        QCOMPARE(calls.iPort.load(), m_pPlayback->GetPort());
        QVERIFY(!calls.bOnCaller);
        // The overlay is drawn into the frame itself, so it is found in the playback's own last
        // frame, not only in the window.
        const QImage frame = Retrova::Simulation::LastFrame(m_pPlayback.get());
        QCOMPARE(frame.pixelColor(160, 90), QColor(Qt::white));
        // A null function unregisters. The call must wait for a running DrawOverlay, otherwise
        // bRunning could still be set on the next line.
        QVERIFY(m_pPlayback->RegisterDrawFun(nullptr, nullptr, 0));
        QVERIFY(!calls.bRunning);
        const int count = calls.iCalls;
        const uint64_t shown = Retrova::Simulation::FramesShown(m_pPlayback.get());
        // Shows that frames keep coming, so the unchanged count means the callback is gone and not
        // that playback has stopped.
        QTRY_VERIFY(Retrova::Simulation::FramesShown(m_pPlayback.get()) > shown + 3);
        QCOMPARE(calls.iCalls.load(), count);
    }

    // Region shapes are drawn over the video in window pixels; the display region zooms.
    void regionShapesAndZoom()
    {
        SetFiles({{kT0, kT0 + 3600000, 0}});
        QVERIFY(Play(kT0));
        QTRY_VERIFY(Shown() > 0);
        Sonivar::Sharp dot;
        dot.iType = Sonivar::Sharp::FilledDot;
        dot.byFill = 1;
        dot.iColor = 0x00FF00FF; // magenta in 0x00BBGGRR
        // The two points are opposite corners of the shape, which puts its centre at (210, 130),
        // the pixel read below.
        dot.vcPoints = {{200, 120}, {220, 140}};
        QVERIFY(m_pPlayback->SetRegion({dot}, 0));
        QTRY_COMPARE(ShownImage().pixelColor(210, 130), QColor(255, 0, 255));
        QVERIFY(m_pPlayback->SetRegion({}, 0));
        QTRY_VERIFY(ShownImage().pixelColor(210, 130) != QColor(255, 0, 255));

        // The right half shown: the stamp along the top-left is out of the picture.
        QVERIFY(!m_pPlayback->SetDisplayRegion(0.5f, 0.f, 0.4f, 1.f));
        // The values are left, top, right and bottom as fractions of the picture. The call before
        // is refused because its right edge, 0.4, lies left of its left edge, 0.5.
        QVERIFY(m_pPlayback->SetDisplayRegion(0.5f, 0.f, 1.f, 1.f));
        QTRY_COMPARE(Shown(), int64_t(-1));
        QVERIFY(m_pPlayback->SetDisplayRegion(0.f, 0.f, 1.f, 1.f));
        QTRY_VERIFY(Shown() > 0);
    }

    // A clip is an MP4 of the frames played, from its start to its stop.
    void clip()
    {
        // Removes its directory and the clips in it when the test returns, so the files have to be
        // examined before that.
        QTemporaryDir dir;
        Retrova::Simulation::SetClipDirectory(dir.path().toStdString());
        SetFiles({{kT0, kT0 + 3600000, 0}});
        QVERIFY(!m_pPlayback->StartClips());
        QVERIFY(Play(kT0 + 10000));
        QTRY_VERIFY(m_pObserver->Has(Retrova::PLAYBACK_PLAYING));
        QVERIFY(m_pPlayback->StartClips());
        QVERIFY(m_pPlayback->IsClips());
        QVERIFY(!m_pPlayback->StartClips());
        QTRY_VERIFY(m_pObserver->Has(Retrova::PLAYBACK_CLIP_STARTED));
        const uint64_t shown = Retrova::Simulation::FramesShown(m_pPlayback.get());
        // More than 20 frames are played within the clip, which is what the check of the probed
        // frame count further down relies on.
        QTRY_VERIFY(Retrova::Simulation::FramesShown(m_pPlayback.get()) > shown + 20);
        QVERIFY(m_pPlayback->StopClips());
        QTRY_VERIFY(m_pObserver->Has(Retrova::PLAYBACK_CLIP_FINISHED));
        QVERIFY(!m_pPlayback->IsClips());
        QVERIFY(m_pObserver->Has(Retrova::PLAYBACK_CLIP_STOPPED));
        QVERIFY(!m_pObserver->Has(Retrova::PLAYBACK_CLIP_FAILED));
        const Delivered finished = m_pObserver->Notes().back();
        // The start of the clip is reported in seconds, and is compared below with the stamp of
        // the file's first picture.
        QVERIFY(finished.i64FileStart >= (kT0 + 10000) / 1000);

        const QStringList clips = QDir(dir.path()).entryList({QStringLiteral("*.mp4")});
        QCOMPARE(clips.size(), 1);
        const QString strClip = QDir(dir.path()).filePath(clips.front());
        // ffprobe reads it, with as many frames as its length holds.
        const QMap<QString, QString> probe = ProbeVideo(strClip);
        const QString strOut = QStringLiteral("duration=%1 nb_read_frames=%2")
                                   .arg(probe.value(QStringLiteral("duration")), probe.value(QStringLiteral("nb_read_frames")));
        QVERIFY2(probe.contains(QStringLiteral("nb_read_frames")) && probe.contains(QStringLiteral("duration")),
                 qPrintable(strClip));
        const int iFrames = probe.value(QStringLiteral("nb_read_frames")).toInt();
        QVERIFY(iFrames > 20);
        // At 25 fps a clip of 1.2 seconds should hold 30 frames; one more or less is accepted for
        // rounding.
        QVERIFY2(qAbs(iFrames - qRound(probe.value(QStringLiteral("duration")).toDouble() * 25)) <= 1, qPrintable(strOut));
        // Its first picture is the first frame played after the start.
        MediaKit::CMediaDecoder decoder;
        QVERIFY(decoder.Open(strClip.toStdString()));
        MediaKit::DecodedFrame first;
        QVERIFY(decoder.ReadFrame(first) == MediaKit::CMediaDecoder::ReadResult::Frame);
        const int64_t firstStamp = Stamp(first.image);
        QVERIFY(firstStamp >= kT0 + 10000);
        QCOMPARE(firstStamp / 1000, finished.i64FileStart);

        // Stopping the playback finishes a running clip first.
        m_pObserver->Clear();
        QVERIFY(m_pPlayback->StartClips());
        // Counted from the start of this clip: the frames shown before it (the probe
        // above may take long) are in no clip, and a clip of none fails.
        const uint64_t clipFrom = Retrova::Simulation::FramesShown(m_pPlayback.get());
        QTRY_VERIFY(Retrova::Simulation::FramesShown(m_pPlayback.get()) > clipFrom + 20);
        m_pPlayback->StopPlayback();
        const std::vector<int> codes = m_pObserver->Codes();
        QStringList seen;
        for (int iCode : codes)
            seen << QString::number(iCode);
        // Checked first, because stepping back three from the end of a shorter vector is not
        // allowed.
        QVERIFY2(codes.size() >= 3, qPrintable(seen.join(' ')));
        QVERIFY2(std::vector<int>(codes.end() - 3, codes.end())
                     == (std::vector<int>{Retrova::PLAYBACK_CLIP_STOPPED, Retrova::PLAYBACK_CLIP_FINISHED,
                                          Retrova::PLAYBACK_STOPPED}),
                 qPrintable(seen.join(' ')));
        QCOMPARE(Retrova::CClipEncoder::Running(), 0);
    }

    // A clip's encoder runs beside the playback; a stop or the playback's end waits for its
    // file, and destroying a clipping playback leaves no encoder thread behind.
    void clipEncoderEnds_data()
    {
        QTest::addColumn<QString>("end");
        QTest::newRow("stop clips") << "clips";
        QTest::newRow("end of playback") << "end";
        QTest::newRow("destroyed") << "destroyed";
    }
    // Each row ends the clip in another way. The row "destroyed" returns early, having neither
    // playback nor notifications left to check; the other two share the checks on the finished
    // file.
    void clipEncoderEnds()
    {
        QFETCH(QString, end);
        QTemporaryDir dir;
        Retrova::Simulation::SetClipDirectory(dir.path().toStdString());
        // A minute plays in under four seconds; ten minutes outlast the test.
        SetFiles({{kT0, kT0 + (end == QLatin1String("end") ? 60000 : 600000), 0}});
        QVERIFY(Play(kT0 + 2000));
        QTRY_VERIFY(m_pObserver->Has(Retrova::PLAYBACK_PLAYING));
        QVERIFY(m_pPlayback->SetSpeedTo(Retrova::CBasePlayback::kMaxSpeed));
        QVERIFY(m_pPlayback->StartClips());
        const uint64_t shown = Retrova::Simulation::FramesShown(m_pPlayback.get());
        QTRY_VERIFY(Retrova::Simulation::FramesShown(m_pPlayback.get()) > shown + 10);
        QCOMPARE(Retrova::CClipEncoder::Running(), 1);
        if (end == QLatin1String("destroyed")) {
            // The observer outlives the playback here, and is unregistered first so that no
            // callback runs during the destruction.
            m_pPlayback->SyncUnregisterObserver(m_pObserver.get());
            m_pPlayback.reset();
            QCOMPARE(Retrova::CClipEncoder::Running(), 0);
            return;
        }
        if (end == QLatin1String("clips"))
            QVERIFY(m_pPlayback->StopClips());
        // Twice the usual five seconds of QTRY, as the "end" row has to play almost a minute of
        // recording before its clip can finish.
        QTRY_VERIFY_WITH_TIMEOUT(m_pObserver->Has(Retrova::PLAYBACK_CLIP_FINISHED), 10000);
        // The encoder is already gone when the finished notification is seen.
        QCOMPARE(Retrova::CClipEncoder::Running(), 0);
        QVERIFY(!m_pPlayback->IsClips());
        const std::vector<int> codes = m_pObserver->Codes();
        const auto finished = std::find(codes.begin(), codes.end(), int(Retrova::PLAYBACK_CLIP_FINISHED));
        QCOMPARE(*(finished - 1), int(Retrova::PLAYBACK_CLIP_STOPPED));
        if (end == QLatin1String("end")) {
            // The file is done before the end is told.
            QTRY_VERIFY(m_pObserver->Has(Retrova::PLAYBACK_END));
            const std::vector<int> all = m_pObserver->Codes();
            QVERIFY(std::find(all.begin(), all.end(), int(Retrova::PLAYBACK_CLIP_FINISHED))
                    < std::find(all.begin(), all.end(), int(Retrova::PLAYBACK_END)));
        } else {
            // The playback went on meanwhile.
            QVERIFY(m_pPlayback->IsPlaybacking());
            QVERIFY(m_pPlayback->StartClips());
            QVERIFY(m_pPlayback->StopClips());
            // Counts the stops and not the finished clips: the second clip is stopped at once and
            // may hold no frame, and such a clip fails instead of finishing.
            const auto stops = [this] {
                const std::vector<int> now = m_pObserver->Codes();
                return std::count(now.begin(), now.end(), int(Retrova::PLAYBACK_CLIP_STOPPED));
            };
            QTRY_COMPARE(stops(), std::ptrdiff_t(2));
        }
        const QStringList clips = QDir(dir.path()).entryList({QStringLiteral("*.mp4")});
        QVERIFY(!clips.isEmpty());
        const QMap<QString, QString> probe = ProbeVideo(QDir(dir.path()).filePath(clips.front()));
        QVERIFY(probe.value(QStringLiteral("nb_read_frames")).toInt() > 10);
    }

    // Smart play: fast outside the events, the events' own speed inside them.
    void smartPlay()
    {
        // One event from 20 to 25 seconds into an hour of recording, with playback starting before
        // it.
        SetFiles({{kT0, kT0 + 3600000, 0}});
        Retrova::RecordFileInfo info;
        info.iCameraID = kCamera;
        info.i64BeginMs = kT0 + 20000;
        info.i64EndMs = kT0 + 25000;
        info.iRecordType = 1;
        Retrova::CDVRContinuousFile event(info);
        QVERIFY(!m_pPlayback->SetSmartPlayControlMode(true)); // no events given yet
        QVERIFY(m_pPlayback->SetSmartPlayControl({&event}));
        // The first value is the speed inside the events, the second the one outside. Both are
        // exponents, and 5 is beyond the limit while 4, sixteen times, is accepted.
        QVERIFY(!m_pPlayback->SetSmartPlayControlSpeed(0, 5));
        QVERIFY(m_pPlayback->SetSmartPlayControlSpeed(0, 4));
        QVERIFY(m_pPlayback->SetSmartPlayControlMode(true));
        QVERIFY(Play(kT0));
        // 20 s before the event pass at 16 times the speed.
        QTRY_VERIFY_WITH_TIMEOUT(Shown() >= kT0 + 20000, 4000);
        // Inside the event the speed has to fall back to 0 by itself; at sixteen times the five
        // seconds of the event would be over in about 0.3 seconds.
        QTRY_COMPARE(m_pPlayback->GetPlaybackSpeed(), 0);
        QVERIFY(Shown() < kT0 + 23000);
        QVERIFY(m_pPlayback->SetPlaySmartFileIndex(0));
        // Only index 0 exists, since a single event was given.
        QVERIFY(!m_pPlayback->SetPlaySmartFileIndex(1));
        QVERIFY(m_pPlayback->CancelSmartPlayControl());
        QCOMPARE(m_pPlayback->GetPlaybackSpeed(), 0);
    }

    void snapshotWritesTheFrameShown()
    {
        QTemporaryDir dir;
        Retrova::Simulation::SetSnapshotDirectory(dir.path().toStdString());
        SetFiles({{kT0, kT0 + 3600000, 0}});
        QVERIFY(!m_pPlayback->Snapshot());
        QVERIFY(Play(kT0 + 5000));
        QTRY_VERIFY(m_pObserver->Has(Retrova::PLAYBACK_PLAYING));
        // With playback held, the last frame is still the same one when the picture's stamp is
        // compared with it below.
        QVERIFY(m_pPlayback->Pause(true));
        QTRY_VERIFY(m_pObserver->Has(Retrova::PLAYBACK_PAUSED));
        QVERIFY(m_pPlayback->Snapshot());
        const QString strPath = QString::fromLocal8Bit(m_pPlayback->GetLastSnapshotPath().c_str());
        QVERIFY(strPath.startsWith(dir.path()));
        QImage picture(strPath);
        QVERIFY(!picture.isNull());
        QCOMPARE(Stamp(picture), Retrova::Simulation::LastFrameTimeMs(m_pPlayback.get()));
        QTRY_VERIFY(m_pObserver->Has(Retrova::PLAYBACK_SNAPSHOT));
    }
    // Every call may come from any thread: two plain threads (the thread sanitizer
    // watches both), one starting and stopping, one changing the view meanwhile.
    void viewChangedWhileStartingAndStopping()
    {
        constexpr int kRounds = 20;
        SetFiles({{kT0, kT0 + 3600000, 0}});
        QWidget other;
        other.resize(160, 90);
        other.show();
        // Taken here on the GUI thread, because the viewer thread must not touch the widget
        // itself.
        const WId hOther = other.winId();
        Sonivar::Sharp dot;
        dot.iType = Sonivar::Sharp::FilledDot;
        dot.vcPoints = {{10, 10}, {20, 20}};
        std::atomic<bool> bRunning{true};
        // The threads only count; the comparison is made on the test's thread after both have been
        // joined.
        std::atomic<int> iStarted{0};
        // Flips bOn each time round, so the second window, the shape, the region and the pause are
        // switched on and off in turn until the starter clears bRunning.
        std::thread viewer([&] {
            bool bOn = false;
            while (bRunning) {
                bOn = !bOn;
                m_pPlayback->DisplayOnAnotherWindow(0, hOther, bOn);
                m_pPlayback->SetRegion(bOn ? std::vector<Sonivar::Sharp>{dot} : std::vector<Sonivar::Sharp>{}, 0);
                m_pPlayback->SetDisplayRegion(0.f, 0.f, bOn ? 0.5f : 1.f, 1.f);
                m_pPlayback->RefreshPlay();
                m_pPlayback->Pause(bOn);
                m_pPlayback->GetOSDTime();
                std::this_thread::yield();
            }
            // The loop can end with the second window still attached; it is detached here, before
            // other is destroyed at the end of the test.
            m_pPlayback->DisplayOnAnotherWindow(0, hOther, false);
        });
        std::thread starter([&] {
            for (int i = 0; i < kRounds; ++i) {
                if (Play(kT0 + i * 1000))
                    ++iStarted;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                m_pPlayback->StopPlayback();
            }
            bRunning = false;
        });
        // The starter goes first, as it is what ends the viewer's loop. Both joins block the GUI
        // thread, so none of the calls made in the threads may depend on its event loop to return.
        starter.join();
        viewer.join();
        // No start may fail because the view was being changed at that moment.
        QCOMPARE(iStarted.load(), kRounds);
        QVERIFY(!m_pPlayback->IsPlaybacking());
        // Still whole: it plays again after all that.
        m_pObserver->Clear();
        QVERIFY(Play(kT0));
        QTRY_VERIFY(m_pObserver->Has(Retrova::PLAYBACK_PLAYING));
        // The viewer may have left the left half as the display region, so the full picture is
        // restored before the stamp is read.
        QVERIFY(m_pPlayback->SetDisplayRegion(0.f, 0.f, 1.f, 1.f));
        QTRY_VERIFY(Shown() >= kT0);
        m_pPlayback->StopPlayback();
        QCOMPARE(m_pObserver->Codes().back(), int(Retrova::PLAYBACK_STOPPED));
    }
};

// Supplies main with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestRetrovaPlayback)
#include "tst_RetrovaPlayback.moc"
