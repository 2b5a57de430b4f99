// What the controller's playback shows, read from the stamps of the frames in its window:
// seeking, speeds against the wall clock, reverse, single frames, and the frames of a clip.

#include "PlaybackControllerFixture.h"

#include <lumivue/Simulation.h>
#include <mediakit/MediaDecoder.h>
#include <mediakit/StampReader.h>

#include <MediaFixtures.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cmath>

using namespace PlaybackControllerTest;

namespace {

// At quarter speed this much wall time covers only about 1000 ms of stamps, so a shorter run
// leaves few distinct frames to fit a slope to.
constexpr int kSampleMs = 4000;
// Relative to the expected rate: the quarter-speed row takes slopes from 0.245 to 0.255, the
// fourfold row from 3.92 to 4.08.
constexpr double kRateTolerance = 0.02;

// Only the first stamp found counts. A picture without one gives -1, which is why callers test for
// > 0 before using the value.
int64_t Stamp(const QImage& image)
{
    const std::vector<MediaKit::StampInfo> stamps = MediaKit::CStampReader::Read(image);
    return stamps.empty() ? -1 : stamps.front().i64Ms;
}

struct Sample
{
    double dWallMs;
    double dStampMs;
};

// Least-squares slope of stamp against wall time.
double Slope(const std::vector<Sample>& samples)
{
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    const double n = double(samples.size());
    for (const Sample& s : samples) {
        sx += s.dWallMs;
        sy += s.dStampMs;
        sxx += s.dWallMs * s.dWallMs;
        sxy += s.dWallMs * s.dStampMs;
    }
    // With samples (0, 0), (10, 20), (20, 40): n = 3, sx = 30, sy = 60, sxx = 500, sxy = 1000, so
    // 1200 / 600 = 2. The divisor is 0 for an empty list or equal wall times, so the caller checks
    // the number of samples first.
    return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

} // namespace

// Each test reads time from pixels rather than asking the controller: the bench window is grabbed,
// Stamp() decodes the stamp drawn into the picture, and the test compares that with the time it
// asked for. The hook set in initTestCase() counts paints of the bench window in m_iPainted, and
// NextPaint() and SampleStamps() use that count to know when a new picture is there. The bench is
// rebuilt for each data row, while the site and the hook stay for the whole run.
class TestPlaybackControllerStamps : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<CPlaybackBench> m_pBench;
    int m_iPainted = 0;

    CBaseCameraPlaybackController* Controller() const { return m_pBench->controller; }

    QImage ShownImage() const
    {
        // Looked up by object name at each call; a missing or hidden surface gives a null image
        // instead of a grab.
        QWidget* pSurface = m_pBench->top->findChild<QWidget*>(QStringLiteral("LumivueVideoSurface"));
        return pSurface && pSurface->isVisible() ? pSurface->grab().toImage() : QImage();
    }
    int64_t Shown() const { return Stamp(ShownImage()); }

    // Returns once a frame newer than those counted so far has been painted.
    bool NextPaint()
    {
        const int iBefore = m_iPainted;
        // qWaitFor runs the event loop, so paints can happen while it waits; the result is false
        // if none came within kWaitMs.
        return QTest::qWaitFor([&] { return m_iPainted > iBefore; }, kWaitMs);
    }

    // A failing QVERIFY in here leaves only this helper: the test is marked failed, but its body
    // still runs on after the call.
    void Play(int64_t i64Seconds, bool bReverse = false)
    {
        QSignalSpy started(Controller(), &CBaseCameraPlaybackController::SignalPlaybackStarted);
        QVERIFY(bReverse ? Controller()->StartReversePlayback(i64Seconds, false)
                         : Controller()->StartSequencePlayback(i64Seconds));
        // wait() counts only emissions that come after it is called, so this relies on the start
        // being announced from the event loop and not inside the Start call.
        QVERIFY(started.wait(kWaitMs));
        // The start signal alone does not mean a picture: tests need a stamped frame in the window
        // before they pause, seek or measure.
        QTRY_VERIFY_WITH_TIMEOUT(Shown() > 0, kWaitMs);
    }

    // Stamps read from the window after each painted frame, for a while.
    std::vector<Sample> SampleStamps(int iMs)
    {
        std::vector<Sample> samples;
        QElapsedTimer wall;
        wall.start();
        int iSeen = m_iPainted;
        const bool bSampled = QTest::qWaitFor(
            [&] {
                if (m_iPainted != iSeen) {
                    // The grab can raise m_iPainted itself. Were iSeen taken before it, each
                    // reading would set off the next one and the same picture would be sampled
                    // again and again.
                    const int64_t i64Stamp = Shown();
                    iSeen = m_iPainted; // reading paints too
                    if (i64Stamp > 0)
                        samples.push_back({double(wall.nsecsElapsed()) / 1e6, double(i64Stamp)});
                }
                // Time ends the sampling, not the number of frames; the extra kWaitMs in the limit
                // only allows for a late last check.
                return wall.elapsed() >= iMs;
            },
            iMs + kWaitMs);
        // An empty result makes the caller's check on the sample count fail, instead of a slope
        // being fitted to a run cut off midway.
        if (!bSampled)
            samples.clear();
        return samples;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(Tessarel::Simulation::LoadSite(SiteJson()));
        UseSmallPictures(Tessarel::Simulation::FindCamera(kCamera));
        Tessarel::Simulation::SetWidgetsShown(false);
        Tessarel::Simulation::GrantAllRights();
        Lumivue::Simulation::SetFramePaintedHook([this](const Lumivue::Simulation::FramePainted& painted) {
            // Paints can arrive while no bench exists, between cleanup() and the next init(), and
            // from windows other than the bench's.
            if (m_pBench && painted.hWnd == m_pBench->window->winId())
                ++m_iPainted;
        });
    }

    // The hook captured this object, so it has to go before the object does.
    void cleanupTestCase() { Lumivue::Simulation::SetFramePaintedHook(nullptr); }

    void init()
    {
        Retrova::Simulation::Reset();
        m_iPainted = 0;
        m_pBench = std::make_unique<CPlaybackBench>();
        // Ten minutes recorded, ten minutes of gap, ten minutes recorded: 0 to 600 s and 1200 to
        // 1800 s after kT0. The expected values of the seek rows follow from these limits.
        QVERIFY(m_pBench->SetFiles(SiteCamera(), {{kT0, kT0 + 600000, 0}, {kT0 + 1200000, kT0 + 1800000, 0}}));
    }

    void cleanup() { m_pBench.reset(); }

    // After a seek the first frame shown is the one at the time asked (or the next recording's first).
    void seekShowsTheTime_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<qint64>("expectedMs");
        QTest::newRow("first frame of a recording") << qint64(kT0 / 1000) << qint64(kT0);
        QTest::newRow("inside a recording") << qint64(kT0 / 1000 + 317) << qint64(kT0 + 317000);
        QTest::newRow("the other recording") << qint64(kT0 / 1000 + 1500) << qint64(kT0 + 1500000);
        // 900 s lies in the gap between 600 s and 1200 s, so the first frame of the second
        // recording is expected, 300 s later than asked.
        QTest::newRow("into the gap") << qint64(kT0 / 1000 + 900) << qint64(kT0 + 1200000);
    }
    void seekShowsTheTime()
    {
        QFETCH(qint64, seconds);
        QFETCH(qint64, expectedMs);
        // 60 s is the position of no row, so a seek that did nothing cannot pass.
        Play(kT0 / 1000 + 60);
        // Paused, the picture stays on the frame the seek brought; in running playback it would
        // have moved on before it is read.
        QVERIFY(Controller()->Pause(true));
        QTRY_VERIFY_WITH_TIMEOUT(Controller()->IsPause(), kWaitMs);
        QVERIFY(Controller()->SetPlaybackTime(seconds));
        QVERIFY(NextPaint());
        const int64_t shown = Shown();
        // The frame may begin up to one interval after the time asked, but not before it, and a
        // whole interval late already fails.
        QVERIFY2(shown >= expectedMs && shown < expectedMs + kFrameMs,
                 qPrintable(QStringLiteral("shown %1, asked %2").arg(shown).arg(expectedMs)));
        // Past every recording: refused, the picture stays.
        QVERIFY(!Controller()->SetPlaybackTime(kT0 / 1000 + 7200));
        QCOMPARE(Shown(), shown);
    }

    // The stamps run 2^s times as fast as the wall clock, backwards in reverse.
    void speedAgainstTheWallClock_data()
    {
        QTest::addColumn<int>("speed");
        QTest::addColumn<bool>("reverse");
        // The column holds the exponent s: -2 is a quarter, 0 normal, 2 fourfold.
        QTest::newRow("quarter") << -2 << false;
        QTest::newRow("normal") << 0 << false;
        QTest::newRow("fourfold") << 2 << false;
        QTest::newRow("reverse") << 0 << true;
    }
    void speedAgainstTheWallClock()
    {
        QFETCH(int, speed);
        QFETCH(bool, reverse);
        // Starting 300 s into a 600 s recording leaves room both ways; the fastest row uses about
        // 16 s of it while sampling.
        Play(kT0 / 1000 + 300, reverse);
        QSignalSpy speeds(Controller(), &CBaseCameraPlaybackController::SignalPlaySpeedChanged);
        QVERIFY(Controller()->SetSpeedTo(speed));
        if (speed != 0)
            QTRY_VERIFY_WITH_TIMEOUT(!speeds.isEmpty() && speeds.last().at(0).toInt() == speed, kWaitMs);
        // Sampling starts from a frame painted after the speed was set, which keeps older pictures
        // out of the slope.
        QVERIFY(NextPaint());
        const std::vector<Sample> samples = SampleStamps(kSampleMs);
        QVERIFY2(samples.size() > 20, qPrintable(QString::number(samples.size())));
        // ldexp(1, -2) = 0.25 and ldexp(-1, 0) = -1: the sign carries the direction, the exponent
        // the speed.
        const double dExpected = std::ldexp(reverse ? -1.0 : 1.0, speed);
        const double dSlope = Slope(samples);
        // The bound uses the absolute value because reverse expects -1, and a negative bound could
        // never be met.
        QVERIFY2(std::abs(dSlope - dExpected) <= kRateTolerance * std::abs(dExpected),
                 qPrintable(QStringLiteral("stamps moved %1 ms per ms, expected %2").arg(dSlope).arg(dExpected)));
    }

    // Each single-frame step moves the picture by one frame interval, in the playing direction.
    void singleFrames_data()
    {
        QTest::addColumn<bool>("reverse");
        QTest::newRow("forward") << false;
        QTest::newRow("reverse") << true;
    }
    void singleFrames()
    {
        QFETCH(bool, reverse);
        Play(kT0 / 1000 + 200, reverse);
        // This first call only brings the playback into single-frame mode; the steps measured are
        // the three in the loop.
        QVERIFY(Controller()->Frame());
        QTRY_VERIFY_WITH_TIMEOUT(Controller()->IsFrame(), kWaitMs);
        QVERIFY(NextPaint());
        for (int i = 0; i < 3; ++i) {
            const int64_t before = Shown();
            QVERIFY(Controller()->Frame());
            QTRY_VERIFY_WITH_TIMEOUT(Shown() != before, kWaitMs);
            // The wait above ends on any other picture; the exact comparison then fails a step
            // that skipped a frame or went the wrong way.
            QCOMPARE(Shown() - before, reverse ? -kFrameMs : kFrameMs);
        }
    }

    // A clip holds the frames played while it ran: stamps one frame apart over that range.
    void clipHoldsThePlayedRange()
    {
        QTemporaryDir dir;
        Retrova::Simulation::SetClipDirectory(dir.path().toStdString());
        Play(kT0 / 1000 + 100);
        QSignalSpy recording(Controller(), &CBaseCameraPlaybackController::SignalRecordChanged);
        QVERIFY(Controller()->StartClips());
        // Shown now is at most one frame behind what the library makes: two frames on, a
        // shown frame was made after the clip began.
        const int64_t atStart = Shown();
        QVERIFY(recording.wait(kWaitMs));
        QTRY_VERIFY_WITH_TIMEOUT(Shown() >= atStart + 2 * kFrameMs, kWaitMs);
        const int64_t firstSeen = Shown();
        // 3000 ms are counted in stamps, not wall time, so a slow machine only makes the test take
        // longer.
        QTRY_VERIFY_WITH_TIMEOUT(Shown() >= firstSeen + 3000, kWaitMs);
        const int64_t lastSeen = Shown();
        QVERIFY(Controller()->StopClips());
        // The clip counts as finished once the log has this entry; its detail is the path of the
        // file opened below.
        QTRY_VERIFY_WITH_TIMEOUT(LogCodes(QStringLiteral("Video")).contains(808), kWaitMs);
        const QStringList clips = LogDetails(QStringLiteral("Video"), 808);
        QCOMPARE(clips.size(), 1);
        const QString strClip = clips.front();
        const int iProbed = ProbeVideo(strClip).value(QStringLiteral("nb_read_frames")).toInt();

        MediaKit::CMediaDecoder decoder;
        QVERIFY(decoder.Open(strClip.toStdString()));
        std::vector<int64_t> stamps;
        MediaKit::DecodedFrame frame;
        while (decoder.ReadFrame(frame) == MediaKit::CMediaDecoder::ReadResult::Frame)
            stamps.push_back(Stamp(frame.image));
        // Two independent counts of the frames have to agree, so a decoder that stops early is
        // noticed.
        QCOMPARE(int(stamps.size()), iProbed);
        QVERIFY2(stamps.size() >= 75, qPrintable(QStringLiteral("%1 frames, first %2 last %3, shown %4..%5").arg(stamps.size()).arg(stamps.empty() ? 0 : stamps.front()).arg(stamps.empty() ? 0 : stamps.back()).arg(firstSeen).arg(lastSeen)));
        // Frame i is the picture of its own instant, or (a frame the player missed under load)
        // the previous picture again.
        int iRepeated = 0;
        for (size_t i = 1; i < stamps.size(); ++i) {
            // Measured from the first frame, not the previous one, so after a repeat the clip has
            // to catch up. With interval f, the stamps 0, f, f, 3f pass, while 0, f, f, 2f fail at
            // the last frame.
            const bool bOwn = stamps[i] == stamps.front() + int64_t(i) * kFrameMs;
            const bool bRepeat = stamps[i] == stamps[i - 1];
            iRepeated += bRepeat ? 1 : 0;
            QVERIFY2(bOwn || bRepeat,
                     qPrintable(QStringLiteral("frame %1: %2 after %3").arg(i).arg(stamps[i]).arg(stamps[i - 1])));
        }
        // A clip frozen on one picture would pass each check above as a repeat; this limit fails
        // it.
        QVERIFY2(iRepeated < int(stamps.size()) / 2, qPrintable(QString::number(iRepeated)));
        QVERIFY2(stamps.front() <= firstSeen && stamps.back() >= lastSeen,
                 qPrintable(QStringLiteral("clip %1..%2, shown %3..%4")
                                .arg(stamps.front()).arg(stamps.back()).arg(firstSeen).arg(lastSeen)));
        // Playback began 100 s into the recording, so the clip must hold nothing earlier.
        QVERIFY(stamps.front() >= kT0 + 100000);
    }
};

QTEST_MAIN(TestPlaybackControllerStamps)
#include "tst_PlaybackControllerStamps.moc"
