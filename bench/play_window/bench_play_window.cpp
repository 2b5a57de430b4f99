// Play windows. Live road: 1, 4 and 16 previews of 1280x720 at 25 fps into widgets;
// per tile the frames shown per second, the latency from the frame's instant to its
// paint, and the process CPU per frame shown, beside a bare loop in the same run that
// renders the same scenes and paints them into plain widgets. Url road: a 1920x1080
// H.264 file (MPEG-4 Part 2 without libx264) decoded through a preview, beside
// ffmpeg -benchmark decoding the same file. Each run checks what it showed: the
// stamps read back from the window, the frame counts.
//
// KORVANE_BENCH_PLAY_WINDOW_SECONDS: length of each live run (5);
// KORVANE_BENCH_PLAY_WINDOW_FILE_SECONDS: length of the file (10).

#include <lumivue/PreviewICamera.h>
#include <lumivue/PreviewObserver.h>
#include <lumivue/Simulation.h>

#include <calyxdesk/Simulation.h>
#include <calyxguitoolkit/Wait.h>
#include <mediakit/SyntheticCamera.h>
#include <tessarel/Simulation.h>

#include <BenchSupport.h>
#include <MediaFixtures.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int kFps = 25;
constexpr QSize kCameraSize(1280, 720);
constexpr QSize kScreen(1280, 720);
// Covers cameras 1 to 16 for the largest live grid and camera 20 for the file road.
constexpr int kCameraCount = 20;
// A frame shown is at most this old when the window is grabbed.
constexpr int kShownAgeMs = 1000;

using CalyxGUIToolkit::qWait;
using KorvaneBench::CpuSeconds;
using KorvaneBench::EnvInt;
using KorvaneBench::Fail;
using KorvaneBench::Median;

const int g_iSeconds = EnvInt("KORVANE_BENCH_PLAY_WINDOW_SECONDS", 5);
const int g_iFileSeconds = EnvInt("KORVANE_BENCH_PLAY_WINDOW_FILE_SECONDS", 10);

// A window of n tiles in a square grid, each a live label as the play window has.
struct TileGrid
{
    // The window owns the labels as their parent, so the pointers in tiles stay valid only as long
    // as the grid.
    QWidget window;
    std::vector<QLabel*> tiles;

    explicit TileGrid(int n)
    {
        // Sides of 1, 2 or 4 hold up to 16 tiles. Four tiles are 640x360 each, sixteen are
        // 320x180.
        const int iSide = n <= 1 ? 1 : n <= 4 ? 2 : 4;
        const QSize tile(kScreen.width() / iSide, kScreen.height() / iSide);
        window.resize(kScreen);
        for (int i = 0; i < n; ++i) {
            auto* pLabel = new QLabel(&window);
            // Filled row by row: on a side of 4, tile 5 goes to column 1, row 1, at (320, 180).
            // CheckStamps relies on the same order of cameras.
            pLabel->setGeometry(QRect(QPoint((i % iSide) * tile.width(), (i / iSide) * tile.height()), tile));
            tiles.push_back(pLabel);
        }
        window.show();
    }
};

// Used by the library road and the bare loop alike, so main can set them side by side.
struct LiveResult
{
    int iTiles = 0;
    double dFpsPerTile = 0;      // the slowest tile's
    double dLatencyMs = 0;       // median
    double dCpuMsPerFrame = 0;
    bool bChecked = false;
};

// Keyed by the number of tiles. A run that was skipped or failed early has no entry, and main then
// reads zeros.
std::map<int, LiveResult> g_live;
std::map<int, LiveResult> g_bare;

// Filled by two benchmarks: the preview road writes the codec, the frames and its own rate, the
// ffmpeg road only its rate.
struct UrlResult
{
    QString strCodec;
    int iFrames = 0;
    double dPreviewFps = 0;
    double dFfmpegFps = 0;
    bool bChecked = false;
};
UrlResult g_url;

// Every frame painted, by window, with its latency.
class CPaintCounter
{
public:
    // The hook holds a pointer to this object, so the object must stay where it is while the hook
    // is set.
    CPaintCounter()
    {
        Lumivue::Simulation::SetFramePaintedHook([this](const Lumivue::Simulation::FramePainted& p) {
            // Paints before Start are ignored, which keeps the warm-up out of the figures.
            if (!m_bCounting)
                return;
            // A window seen for the first time starts at 0. The key is the window id that the
            // tile's label also returns.
            m_frames[p.hWnd]++;
            m_latencies.push_back(double(p.i64PaintedMs - p.i64FrameMs));
        });
    }
    // Clears the hook, otherwise a later paint would call into a destroyed counter.
    ~CPaintCounter() { Lumivue::Simulation::SetFramePaintedHook({}); }
    void Start() { m_bCounting = true; }
    void Stop() { m_bCounting = false; }
    std::map<WId, int> m_frames;
    std::vector<double> m_latencies;

private:
    bool m_bCounting = false; // GUI thread only
};

// Checks the grid shows each tile's own camera with a recent frame.
bool CheckStamps(QWidget& window, int n, int iFirstCamera)
{
    // Wall-clock time, like the frame instants: a stamp older than one second means the window has
    // stopped updating.
    const int64_t i64NotBefore = QDateTime::currentMSecsSinceEpoch() - kShownAgeMs;
    return KorvaneBench::ShowsCameras(window.grab().toImage(), iFirstCamera, n, i64NotBefore);
}

// Starts one preview per tile, lets them warm up, counts the paints over the window and reads the
// stamps back while the previews still run.
void BM_LivePreviews(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    LiveResult result;
    result.iTiles = n;
    for (auto _ : state) {
        // Declared before the previews, so on any return the previews are destroyed first, while
        // the windows they draw into still exist.
        TileGrid grid(n);
        std::vector<std::unique_ptr<Lumivue::CPreviewICamera>> previews;
        for (int i = 0; i < n; ++i) {
            auto pPreview = std::make_unique<Lumivue::CPreviewICamera>();
            // Tile i shows camera 1 + i, the order CheckStamps expects with 1 as the first camera.
            pPreview->SetParam(Tessarel::Simulation::FindCamera(1 + i));
            if (!pPreview->StartPreview(grid.tiles[i]->winId(), 100)) {
                Fail(state, "a preview did not start");
                return;
            }
            previews.push_back(std::move(pPreview));
        }
        CPaintCounter counter;
        qWait(1000); // scenes made, windows shown
        counter.Start();
        // CPU time of the whole process, so making the scenes is included. The bare loop does that
        // work too, which keeps the two costs comparable.
        const double dCpu0 = CpuSeconds();
        QElapsedTimer timer;
        timer.start();
        qWait(g_iSeconds * 1000);
        // The rates use the time that really passed, since the wait may run over.
        const double dSeconds = timer.elapsed() / 1000.0;
        const double dCpu = CpuSeconds() - dCpu0;
        counter.Stop();
        int iTotal = 0;
        int iSlowest = INT32_MAX;
        for (QLabel* pTile : grid.tiles) {
            // A tile that never painted has no entry and gets 0 here, which pulls the slowest rate
            // down to 0.
            const int iFrames = counter.m_frames[pTile->winId()];
            iTotal += iFrames;
            iSlowest = std::min(iSlowest, iFrames);
        }
        // The slowest tile decides: 124 frames in 5 s give 24.8, however fast the others were.
        result.dFpsPerTile = iSlowest / dSeconds;
        result.dLatencyMs = Median(counter.m_latencies);
        result.dCpuMsPerFrame = iTotal ? dCpu * 1000.0 / iTotal : 0;
        // Has to come before StopPreview, because the stamps must be recent.
        result.bChecked = CheckStamps(grid.window, n, 1);
        for (auto& p : previews)
            p->StopPreview();
    }
    if (!result.bChecked)
        Fail(state, "the windows did not show their cameras' current frames");
    state.counters["fps_per_tile"] = result.dFpsPerTile;
    state.counters["latency_ms"] = result.dLatencyMs;
    state.counters["cpu_ms_per_frame"] = result.dCpuMsPerFrame;
    g_live[n] = result;
}

// The floor: the same scenes rendered at 25 fps on threads of their own, the latest
// frame painted into a plain widget, without the library.
class CBareTile : public QWidget
{
public:
    using QWidget::QWidget;
    // Called on a render thread. Only the newest frame is kept, so if two arrive before a paint
    // the first is never shown.
    void Publish(QImage frame, int64_t i64Ms)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_frame = std::move(frame);
            m_i64Ms = i64Ms;
        }
        // Widgets may be updated only on the GUI thread, so the call is queued there. With the
        // tile as context, Qt drops it if the tile is gone.
        QMetaObject::invokeMethod(this, [this] { update(); }, Qt::QueuedConnection);
    }
    // Shared by all tiles of a run and set before counting starts. It and the two counters below
    // are used on the GUI thread only and need no lock.
    std::vector<double>* pLatencies = nullptr;
    int iPainted = 0;
    bool bCounting = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QImage frame;
        int64_t i64Ms;
        {
            // The lock covers only taking the frame and its time. QImage shares its pixels, so the
            // copy is cheap and the render thread does not wait for the painting.
            std::lock_guard<std::mutex> lock(m_mutex);
            frame = m_frame;
            i64Ms = m_i64Ms;
        }
        // The first paint may come before any frame has been published.
        if (frame.isNull())
            return;
        QPainter painter(this);
        painter.drawImage(QRectF(rect()), frame, QRectF(frame.rect()));
        painter.end();
        // The latency ends after the painter has finished, so the drawing itself is counted.
        if (bCounting) {
            ++iPainted;
            pLatencies->push_back(double(QDateTime::currentMSecsSinceEpoch() - i64Ms));
        }
    }

private:
    // Guards m_frame and m_i64Ms together, so a frame is never paired with the time of another.
    std::mutex m_mutex;
    QImage m_frame;
    int64_t m_i64Ms = 0;
};

// Lays out, warms up, measures and checks as BM_LivePreviews does, but with one render thread for
// each tile and no library between scene and paint.
void BM_BareRenderAndPaint(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    LiveResult result;
    result.iTiles = n;
    for (auto _ : state) {
        QWidget window;
        window.resize(kScreen);
        const int iSide = n <= 1 ? 1 : n <= 4 ? 2 : 4;
        const QSize tileSize(kScreen.width() / iSide, kScreen.height() / iSide);
        std::vector<CBareTile*> tiles;
        std::vector<double> latencies;
        for (int i = 0; i < n; ++i) {
            auto* pTile = new CBareTile(&window);
            pTile->setGeometry(QRect(QPoint((i % iSide) * tileSize.width(), (i / iSide) * tileSize.height()), tileSize));
            pTile->pLatencies = &latencies;
            tiles.push_back(pTile);
        }
        window.show();
        std::atomic<bool> bRun{true};
        std::vector<std::thread> threads;
        // The threads refer to the tiles and the flag of this scope and must be joined before it
        // ends. The index is copied, since the loop goes on changing it.
        for (int i = 0; i < n; ++i)
            threads.emplace_back([&, i] {
                // Each thread has a camera of its own, so rendering needs no lock.
                const MediaKit::CSyntheticCamera camera(1 + i, "Bare", kCameraSize, kFps);
                while (bRun) {
                    const int64_t i64Frame = camera.FrameTime(QDateTime::currentMSecsSinceEpoch());
                    QImage frame;
                    camera.RenderInto(frame, i64Frame);
                    tiles[i]->Publish(std::move(frame), i64Frame);
                    // One millisecond past the frame period, 1000 / 25 + 1 = 41 ms on, so the
                    // instant returned belongs to the next frame and not to this one.
                    const int64_t i64Next = camera.FrameTime(i64Frame + 1000 / kFps + 1);
                    // When rendering took longer than the period the wait is 0, and the loop goes
                    // on with the frame due at that moment.
                    std::this_thread::sleep_for(
                        std::chrono::milliseconds(std::max<int64_t>(0, i64Next - QDateTime::currentMSecsSinceEpoch())));
                }
            });
        qWait(1000);
        for (CBareTile* pTile : tiles)
            pTile->bCounting = true;
        const double dCpu0 = CpuSeconds();
        QElapsedTimer timer;
        timer.start();
        qWait(g_iSeconds * 1000);
        const double dSeconds = timer.elapsed() / 1000.0;
        const double dCpu = CpuSeconds() - dCpu0;
        int iTotal = 0;
        int iSlowest = INT32_MAX;
        for (CBareTile* pTile : tiles) {
            pTile->bCounting = false;
            iTotal += pTile->iPainted;
            iSlowest = std::min(iSlowest, pTile->iPainted);
        }
        // Read while the threads still publish, so the stamps are recent.
        result.bChecked = CheckStamps(window, n, 1);
        // Ends the loops, each after its current sleep. The joins must follow before the scope
        // closes, because destroying a running std::thread ends the program.
        bRun = false;
        for (auto& t : threads)
            t.join();
        QApplication::processEvents(); // the last queued updates, while the tiles live
        result.dFpsPerTile = iSlowest / dSeconds;
        result.dLatencyMs = Median(latencies);
        result.dCpuMsPerFrame = iTotal ? dCpu * 1000.0 / iTotal : 0;
    }
    if (!result.bChecked)
        Fail(state, "the bare loop did not show its frames");
    state.counters["fps_per_tile"] = result.dFpsPerTile;
    state.counters["latency_ms"] = result.dLatencyMs;
    state.counters["cpu_ms_per_frame"] = result.dCpuMsPerFrame;
    g_bare[n] = result;
}

// Lives as long as the process, so both url benchmarks can use one file.
QTemporaryDir g_dir;

// Makes the file on the first call and returns the same path afterwards. An empty path means that
// ffmpeg failed, and the next call tries again.
QString TestFile(QString* pCodec)
{
    static QString strPath;
    static QString strCodec;
    if (strPath.isEmpty()) {
        // The H.264 encoder is an optional part of ffmpeg, so its absence must not stop the run;
        // main prints which codec was used.
        strCodec = FfmpegHasEncoder(QStringLiteral("libx264")) ? QStringLiteral("libx264") : QStringLiteral("mpeg4");
        const QString strFile = g_dir.filePath(QStringLiteral("url-road.mp4"));
        QStringList extra;
        if (strCodec == QLatin1String("libx264"))
            extra << QStringLiteral("-preset") << QStringLiteral("veryfast");
        else
            extra << QStringLiteral("-q:v") << QStringLiteral("4");
        if (MakeTestVideo(strFile, 1920, 1080, kFps, g_iFileSeconds, strCodec, nullptr, extra))
            strPath = strFile;
    }
    *pCodec = strCodec;
    return strPath;
}

// Ends the wait when the stream of a file ends.
class CEndObserver : public Lumivue::CPreviewObserver
{
public:
    void OnPreviewNotify(const Lumivue::PreviewNotifyInfo* pInfo) override
    {
        if (pInfo->iCode == Lumivue::PREVIEW_RECONNECTING || pInfo->iCode == Lumivue::PREVIEW_CONNECTING)
            bEnded = true;
    }
    // Atomic, so the notification may come on another thread than the one that polls it.
    std::atomic<bool> bEnded{false};
};

// Decodes the file through a preview as fast as it will go, and times it from the first frame
// delivered to the last.
void BM_UrlFileThroughPreview(benchmark::State& state)
{
    QString strCodec;
    const QString strFile = TestFile(&strCodec);
    if (strFile.isEmpty()) {
        Fail(state, "ffmpeg could not make the file");
        return;
    }
    // 10 s at 25 fps make 250 frames, and the preview has to deliver exactly that many.
    const int iExpected = g_iFileSeconds * kFps;
    for (auto _ : state) {
        calyxdesk::Simulation::CameraMedia media;
        media.iWidth = 1920;
        media.iHeight = 1080;
        media.strUrl = strFile.toStdString();
        // Camera 20 is none of the cameras the live grids show, so giving it a file does not
        // disturb them.
        Tessarel::Simulation::FindCamera(20)->SetMedia(media);
        // Without pacing the file is not held to its frame rate, so the decoding speed shows. The
        // setting reaches beyond this preview and is put back after the loop.
        Lumivue::Simulation::SetFilePacing(false);
        TileGrid grid(1);
        Lumivue::CPreviewICamera preview;
        CEndObserver observer;
        preview.RegisterObserver(&observer);
        preview.SetParam(Tessarel::Simulation::FindCamera(20));
        QElapsedTimer timer;
        timer.start();
        preview.StartPreview(grid.tiles[0]->winId(), 100);
        // From the first frame to the last, as ffmpeg's rtime counts from after its open.
        int64_t iDelivered = 0;
        int64_t iFirstCount = 0;
        qint64 iFirstUs = -1;
        qint64 iLastUs = 0;
        for (bool bEnded = false; !bEnded && timer.elapsed() < 120000;) {
            // Read before the events and the count, so one more pass follows the end and picks up
            // the last frames. The 120 s limit stops a stream that never ends.
            bEnded = observer.bEnded;
            QApplication::processEvents(QEventLoop::AllEvents, 1);
            const int64_t iNow = Lumivue::Simulation::FramesDelivered(&preview);
            if (iNow != iDelivered) {
                iDelivered = iNow;
                iLastUs = timer.nsecsElapsed() / 1000;
                // Frames already counted at the first sighting have no known start, so they are
                // taken off the rate.
                if (iFirstUs < 0) {
                    iFirstUs = iLastUs;
                    iFirstCount = iNow;
                }
            }
        }
        preview.StopPreview();
        // The observer is declared after the preview and destroyed before it, so it has to be
        // unregistered while it still exists.
        preview.SyncUnregisterObserver(&observer);
        Lumivue::Simulation::SetFilePacing(true);
        g_url.strCodec = strCodec;
        g_url.iFrames = static_cast<int>(iDelivered);
        // With 250 frames, 2 of them at the first sighting, and 0.5 s between first and last, the
        // rate is 248 / 0.5 = 496.
        g_url.dPreviewFps = iLastUs > iFirstUs ? (iDelivered - iFirstCount) / ((iLastUs - iFirstUs) / 1e6) : 0;
        g_url.bChecked = iDelivered == iExpected;
    }
    if (!g_url.bChecked)
        Fail(state, "the preview did not deliver every frame of the file");
    state.counters["frames"] = g_url.iFrames;
    state.counters["fps"] = g_url.dPreviewFps;
}

void BM_FfmpegBenchmarkDecode(benchmark::State& state)
{
    QString strCodec;
    const QString strFile = TestFile(&strCodec);
    if (strFile.isEmpty()) {
        Fail(state, "ffmpeg could not make the file");
        return;
    }
    for (auto _ : state) {
        QProcess process;
        // The null output decodes each frame and throws it away, so nothing is encoded or written
        // to disk.
        process.start(FfmpegProgram(), {QStringLiteral("-hide_banner"), QStringLiteral("-benchmark"), QStringLiteral("-i"),
                                        strFile, QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")});
        process.waitForFinished(300000);
        const QString strErr = QString::fromLocal8Bit(process.readAllStandardError());
        // With -benchmark ffmpeg prints the elapsed time as rtime on its error stream.
        const QRegularExpressionMatch rtime = QRegularExpression(QStringLiteral("rtime=([0-9.]+)s")).match(strErr);
        const QRegularExpressionMatchIterator frames = QRegularExpression(QStringLiteral("frame=\\s*([0-9]+)")).globalMatch(strErr);
        int iFrames = 0;
        // The progress line is printed again and again with a growing count, so the last match is
        // the final one.
        for (QRegularExpressionMatchIterator it = frames; it.hasNext();)
            iFrames = it.next().captured(1).toInt();
        const double dRtime = rtime.hasMatch() ? rtime.captured(1).toDouble() : 0;
        // No time found means the run failed, and the rate stays 0.
        g_url.dFfmpegFps = dRtime > 0 ? iFrames / dRtime : 0;
        if (iFrames != g_iFileSeconds * kFps)
            Fail(state, "ffmpeg decoded another frame count");
        state.counters["frames"] = iFrames;
        state.counters["fps"] = g_url.dFfmpegFps;
    }
}

// One iteration each, since a live run has a fixed length and repeating it would only take longer.
BENCHMARK(BM_LivePreviews)->Arg(1)->Arg(4)->Arg(16)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareRenderAndPaint)->Arg(1)->Arg(4)->Arg(16)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UrlFileThroughPreview)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FfmpegBenchmarkDecode)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const std::unique_ptr<QApplication> pApp = KorvaneBench::StartGui(argc, argv);
    KorvaneBench::CameraSite site;
    site.iCount = kCameraCount;
    // The cameras must be loaded before any benchmark runs, because each preview road looks its
    // camera up by number.
    if (!KorvaneBench::LoadCameraSite(site))
        return 1;

    const int iExitCode = KorvaneBench::RunBenchmarks();

    std::printf("\nlive previews of 1280x720 at %d fps, %d s each, beside a bare render-and-paint loop:\n", kFps, g_iSeconds);
    // The same tile counts as registered above; a count missing there would print as zeros.
    for (int n : {1, 4, 16}) {
        const LiveResult& live = g_live[n];
        const LiveResult& bare = g_bare[n];
        std::printf("  %2d tiles: %.1f fps per tile (%.1f%%), latency median %.0f ms, CPU %.2f ms per frame"
                    " | bare: %.1f fps, %.0f ms, %.2f ms per frame | cost %.2fx | stamps %s\n",
                    n, live.dFpsPerTile, 100.0 * live.dFpsPerTile / kFps, live.dLatencyMs, live.dCpuMsPerFrame,
                    bare.dFpsPerTile, bare.dLatencyMs, bare.dCpuMsPerFrame,
                    bare.dCpuMsPerFrame > 0 ? live.dCpuMsPerFrame / bare.dCpuMsPerFrame : 0.0,
                    live.bChecked && bare.bChecked ? "read back" : "MISSING");
    }
    const LiveResult& four = g_live[4];
    // A cost of 0 stands for no bare figure, and the goal line then reports it as missed.
    const double dCost = g_bare[4].dCpuMsPerFrame > 0 ? four.dCpuMsPerFrame / g_bare[4].dCpuMsPerFrame : 0;
    std::printf("  goals, 4 tiles: >= 99%% of %d fps: %s; median latency <= 40 ms: %s; cost <= 1.5x bare: %s\n", kFps,
                four.dFpsPerTile >= 0.99 * kFps ? "met" : "missed", four.dLatencyMs <= 40 ? "met" : "missed",
                dCost > 0 && dCost <= 1.5 ? "met" : "missed");
    // If either url benchmark did not run the ratio is 0 and the goal counts as missed.
    const double dRatio = g_url.dFfmpegFps > 0 ? g_url.dPreviewFps / g_url.dFfmpegFps : 0;
    std::printf("url road, 1920x1080 %s file of %d frames: preview %.0f fps (%d frames delivered), ffmpeg -benchmark %.0f fps,"
                " ratio %.2f; goal >= 0.8: %s\n",
                qPrintable(g_url.strCodec), g_iFileSeconds * kFps, g_url.dPreviewFps, g_url.iFrames, g_url.dFfmpegFps,
                dRatio, dRatio >= 0.8 ? "met" : "missed");
    return iExitCode;
}
