// Recording road: 4 live previews of 1280x720 at 25 fps into tiles, each recorded to
// MP4 through the live-view controller for a fixed time, beside the same 4 previews
// not recording in the same run (the floor). Per file: the frames written against the
// frames its tile showed over the same span, and whether the file keeps every frame
// of its recorded time (its stamps step one frame at a time) and real time (its
// duration against the wall clock); the process CPU per second of both runs. Both
// runs check what their tiles show: frames painted, each camera's stamp read back.
//
// KORVANE_BENCH_RECORD_SECONDS: length of each run (10).

#include <controller/LiveView/LiveViewController.h>
#include <controller/LiveView/LiveViewControllerPlugin.h>

#include <BenchSupport.h>

#include <calyxguitoolkit/Wait.h>
#include <lumivue/Simulation.h>
#include <mediakit/MediaDecoder.h>
#include <mediakit/StampReader.h>
#include <tessarel/PublicClientController.h>
#include <tessarel/Simulation.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

using CalyxPlayWindow::CLiveViewController;

constexpr int kFps = 25;
// 40 ms at 25 fps. The division is exact only for rates that divide 1000; at 30 fps it would give
// 33, and the gap and length figures would drift.
constexpr int kFrameMs = 1000 / kFps;
constexpr int kTiles = 4;
constexpr int kFinishWaitMs = 30000;
constexpr QSize kCameraSize(1280, 720);
// A frame shown is at most this old when the window is grabbed.
constexpr int kShownAgeMs = 1000;

using CalyxGUIToolkit::qWait;
using KorvaneBench::CpuSeconds;
using KorvaneBench::Fail;

const int g_iSeconds = KorvaneBench::EnvInt("KORVANE_BENCH_RECORD_SECONDS", 10);

class CHostCameras : public CalyxPlayWindow::CLiveViewControllerPlugin
{
public:
    calyxdesk::ICamera* GetCameraByID(int iCameraID) override
    {
        return CPublicClientController::Instance()->GetICameraByID(iCameraID);
    }
};

// Frames painted per window, with their instants, while counting.
class CPaintLog
{
public:
    // The hook captures this object's address, so a log must stay where it was built until its
    // destructor clears the hook.
    CPaintLog()
    {
        Lumivue::Simulation::SetFramePaintedHook([this](const Lumivue::Simulation::FramePainted& p) {
            if (m_bCounting)
                m_frames[p.hWnd].push_back(p.i64FrameMs);
        });
    }
    ~CPaintLog() { Lumivue::Simulation::SetFramePaintedHook({}); }
    void Start() { m_bCounting = true; }
    void Stop() { m_bCounting = false; }
    // Frames shown in the window whose instants lie in [first, last].
    int ShownBetween(WId hWnd, int64_t i64First, int64_t i64Last) const
    {
        const auto it = m_frames.find(hWnd);
        if (it == m_frames.end())
            return 0;
        // Both ends count, since the file's first and last stamps are frames themselves: stamps
        // 1000 to 1080 are met by tile frames at 1000, 1040 and 1080, three on each side.
        return int(std::count_if(it->second.begin(), it->second.end(),
                                 [&](int64_t t) { return t >= i64First && t <= i64Last; }));
    }
    int Shown(WId hWnd) const
    {
        const auto it = m_frames.find(hWnd);
        return it == m_frames.end() ? 0 : int(it->second.size());
    }

private:
    // By native window. Stop keeps the entries, as the file checks look them up after counting has
    // ended.
    std::map<WId, std::vector<int64_t>> m_frames;
    bool m_bCounting = false; // GUI thread only
};

// One tile: a live label and its controller.
struct Tile
{
    QLabel* pLabel = nullptr;
    std::unique_ptr<CLiveViewController> pController;
};

// One run's figures, filled by RunTiles and printed by main. The frame counts are added to and
// never reset, so a Run holds a single iteration.
struct Run
{
    double dCpuPerSecond = 0;       // CPU seconds per wall second
    double dMinFpsShown = 0;        // the slowest tile's
    int iFramesWritten = 0;         // all files
    int iFramesShownInSpan = 0;     // all tiles, over each file's recorded span
    int iFramesLost = 0;            // gaps in the files' stamps
    double dWorstDurationErrorMs = 0; // file duration against the wall time recorded
    // Stays false if the run gave up early. The counts are then zero or partial, so main looks at
    // this before it judges them.
    bool bChecked = false;
};

Run g_floor;
Run g_record;
CHostCameras g_cameras;

struct FileCheck
{
    int iFrames = 0;
    int64_t i64First = 0;
    int64_t i64Last = 0;
    int iLost = 0;
    bool bOk = false;
};

// Judges a file by the stamps read out of its pictures, not by the decoder's i64Pts, because a
// stamp's instant can be compared with those the tile painted.
FileCheck ReadBack(const QString& strPath, int iCameraID)
{
    FileCheck check;
    MediaKit::CMediaDecoder decoder;
    if (!decoder.Open(strPath.toStdString()))
        return check;
    QImage image;
    int64_t i64Pts = 0;
    int64_t i64Previous = -1;
    while (decoder.ReadFrame(image, i64Pts)) {
        const std::vector<MediaKit::StampInfo> stamps = MediaKit::CStampReader::Read(image);
        // One picture without a stamp, or whose first stamp is another camera's, fails the whole
        // file.
        if (stamps.empty() || stamps.front().iCameraID != iCameraID)
            return check;
        const int64_t t = stamps.front().i64Ms;
        // -1 means no frame yet. A step over 60 ms is a gap, rounded to whole frames: 120 ms gives
        // (120 + 20) / 40 - 1 = 2 lost, while a step of 55 ms counts as jitter and loses none.
        if (i64Previous < 0)
            check.i64First = t;
        else if (t - i64Previous > kFrameMs + kFrameMs / 2)
            check.iLost += int((t - i64Previous + kFrameMs / 2) / kFrameMs) - 1;
        i64Previous = t;
        check.i64Last = t;
        ++check.iFrames;
    }
    check.bOk = check.iFrames > 0;
    return check;
}

// Both runs take the same steps and bRecord adds only the recording and the file checks, so the
// difference in CPU is what recording costs. A failed start returns at once; a failed check waits
// in pError until the loop has ended, so the controllers are still reset.
void RunTiles(benchmark::State& state, bool bRecord, Run& run)
{
    const char* pError = nullptr;
    for (auto _ : state) {
        // Declared first so that it is removed last, after the controllers. The files go with it
        // and must be read back within the iteration.
        QTemporaryDir dir;
        Lumivue::Simulation::SetRecordDirectory(dir.filePath(QStringLiteral("records")).toStdString());
        Tessarel::Simulation::ClearRecords();
        QWidget window;
        window.resize(1280, 720);
        std::vector<Tile> tiles(kTiles);
        for (int i = 0; i < kTiles; ++i) {
            tiles[i].pLabel = new QLabel(&window);
            tiles[i].pLabel->setGeometry((i % 2) * 640, (i / 2) * 360, 640, 360);
        }
        window.show();
        for (int i = 0; i < kTiles; ++i) {
            tiles[i].pController = std::make_unique<CLiveViewController>(nullptr, tiles[i].pLabel, nullptr, &g_cameras);
            if (!tiles[i].pController->StartPreview(1 + i, 100)) {
                Fail(state, "a preview did not start");
                return;
            }
        }
        qWait(1000); // scenes made, windows shown

        CPaintLog paints;
        // Connected before any recording starts, so that even a finish signal sent from within
        // StopLocalRecord is caught. A spy cannot be copied or moved, hence the pointers.
        std::vector<std::unique_ptr<QSignalSpy>> finished;
        for (Tile& tile : tiles)
            finished.push_back(std::make_unique<QSignalSpy>(tile.pController.get(),
                                                            &CLiveViewController::SignalRecordFinishFileState));
        paints.Start();
        // CPU and wall time are read together after the settling second, so starting the previews
        // is left out while starting and stopping the recordings is counted.
        const double dCpu0 = CpuSeconds();
        QElapsedTimer timer;
        timer.start();
        std::vector<int64_t> starts(kTiles);
        for (int i = 0; i < kTiles && bRecord; ++i) {
            // Taken before the start and, below, after the stop, so the span includes both calls.
            // Each tile has its own pair because they start one after another.
            starts[i] = QDateTime::currentMSecsSinceEpoch();
            if (!tiles[i].pController->StartRecord()) {
                Fail(state, "a recording did not start");
                return;
            }
        }
        qWait(g_iSeconds * 1000);
        std::vector<int64_t> stops(kTiles);
        for (int i = 0; i < kTiles && bRecord; ++i) {
            tiles[i].pController->StopLocalRecord();
            stops[i] = QDateTime::currentMSecsSinceEpoch();
        }
        const double dSeconds = timer.elapsed() / 1000.0;
        const double dCpu = CpuSeconds() - dCpu0;
        paints.Stop();

        run.dCpuPerSecond = dCpu / dSeconds;
        run.dMinFpsShown = 1e9;
        for (const Tile& tile : tiles)
            run.dMinFpsShown = std::min(run.dMinFpsShown, paints.Shown(tile.pLabel->winId()) / dSeconds);
        // Each tile showed frames, and shows its own camera's current one.
        const int64_t i64NotBefore = QDateTime::currentMSecsSinceEpoch() - kShownAgeMs;
        // The grab is made only if each tile has painted. It catches what a count cannot: a tile
        // that painted another camera or froze on an old picture.
        const bool bShown = std::all_of(tiles.begin(), tiles.end(),
                                        [&](const Tile& tile) { return paints.Shown(tile.pLabel->winId()) > 0; })
                            && KorvaneBench::ShowsCameras(window.grab().toImage(), 1, kTiles, i64NotBefore);
        run.bChecked = bShown;
        if (!bShown)
            pError = "the tiles did not show their cameras' current frames";
        if (bRecord && bShown) {
            QElapsedTimer wait;
            wait.start();
            // Events are handled while waiting so that queued signals get through. A timeout is no
            // error here; a file that never came shows as a missing camera in the count below.
            while (wait.elapsed() < kFinishWaitMs
                   && std::any_of(finished.begin(), finished.end(), [](const auto& spy) { return spy->isEmpty(); }))
                QApplication::processEvents(QEventLoop::AllEvents, 50);
            // The finished, renamed files, by camera.
            std::map<int, QString> files;
            // A later entry for a camera replaces the earlier one, so the size counts cameras, not
            // log entries.
            for (const Tessarel::Simulation::OperationLog& log : Tessarel::Simulation::OperationLogs())
                if (log.strKind == QLatin1String("Video") && log.iCode == 206)
                    files[log.iCameraID] = log.strDetail;
            run.bChecked = int(files.size()) == kTiles;
            for (int i = 0; i < kTiles && run.bChecked; ++i) {
                const FileCheck check = ReadBack(files[1 + i], 1 + i);
                run.bChecked = check.bOk;
                run.iFramesWritten += check.iFrames;
                run.iFramesLost += check.iLost;
                // Only the file's own span is compared, as the tile was already painting before
                // its recording began.
                run.iFramesShownInSpan += paints.ShownBetween(tiles[i].pLabel->winId(), check.i64First, check.i64Last);
                // The last frame lasts one step too: 250 frames have stamps 9960 ms apart and run
                // for 10000 ms.
                const double dFileMs = double(check.i64Last - check.i64First + kFrameMs);
                run.dWorstDurationErrorMs =
                    std::max(run.dWorstDurationErrorMs, std::abs(dFileMs - double(stops[i] - starts[i])));
            }
            if (!run.bChecked)
                pError = "the recorded files could not be read back";
        }
        for (Tile& tile : tiles)
            tile.pController.reset();
    }
    if (pError)
        Fail(state, pError);
    state.counters["cpu_per_s"] = run.dCpuPerSecond;
    state.counters["min_fps_shown"] = run.dMinFpsShown;
    if (bRecord) {
        state.counters["frames_written"] = run.iFramesWritten;
        state.counters["frames_shown_in_span"] = run.iFramesShownInSpan;
        state.counters["frames_lost"] = run.iFramesLost;
    }
}

void BM_FourPreviews(benchmark::State& state)
{
    RunTiles(state, false, g_floor);
}

void BM_FourPreviewsRecording(benchmark::State& state)
{
    RunTiles(state, true, g_record);
}

// The floor is registered first and so runs first. One iteration is enough, as g_iSeconds fixes
// its length.
BENCHMARK(BM_FourPreviews)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FourPreviewsRecording)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

// pApp is made first and destroyed last, so the windows of both runs live within the application.
// The exit code reports failed checks; a missed goal prints NO and leaves it unchanged.
int main(int argc, char** argv)
{
    const std::unique_ptr<QApplication> pApp = KorvaneBench::StartGui(argc, argv);
    Tessarel::Simulation::SetWidgetsShown(false);
    KorvaneBench::CameraSite site;
    site.iCount = kTiles;
    site.mediaSize = kCameraSize;
    site.iFps = kFps;
    if (!KorvaneBench::LoadCameraSite(site))
        return 1;

    const int iExitCode = KorvaneBench::RunBenchmarks();

    std::printf("\nrecording road: %d previews of 1280x720 at %d fps, %d s each run\n", kTiles, kFps, g_iSeconds);
    std::printf("  not recording: %.1f fps shown (slowest tile), CPU %.2f s per s\n", g_floor.dMinFpsShown,
                g_floor.dCpuPerSecond);
    // With the recording run alone, by a benchmark filter, the floor's CPU is 0 and the ratio
    // prints as 0 instead of dividing by it.
    std::printf("  recording:     %.1f fps shown (slowest tile), CPU %.2f s per s (%.2fx)\n", g_record.dMinFpsShown,
                g_record.dCpuPerSecond, g_floor.dCpuPerSecond > 0 ? g_record.dCpuPerSecond / g_floor.dCpuPerSecond : 0);
    std::printf("  files: %d frames written, %d shown over the same spans, %d lost in the files;"
                " worst file length against wall time %.0f ms\n",
                g_record.iFramesWritten, g_record.iFramesShownInSpan, g_record.iFramesLost,
                g_record.dWorstDurationErrorMs);
    // Zero lost frames also describes files that were never read, hence bChecked.
    const bool bNoLoss = g_record.bChecked && g_record.iFramesLost == 0;
    // At 25 fps the slowest tile must reach 24.75, and the worst file may be at most 80 ms off its
    // wall time.
    const bool bRealTime = g_record.bChecked && g_record.dMinFpsShown >= 0.99 * kFps
                           && g_record.dWorstDurationErrorMs <= 2 * kFrameMs;
    std::printf("  goals: no frame lost in the files: %s; real time kept: %s\n", bNoLoss ? "yes" : "NO",
                bRealTime ? "yes" : "NO");
    return iExitCode;
}
