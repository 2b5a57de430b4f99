// Preview road: the alarm camera preview dialog opened as a page opens it, with four
// live alarm-host cameras of 1280x720 at 25 fps, left until every tile shows its own
// camera's frames (the stamps read back from a grab of each tile), then closed; over
// and over. Beside it in the same run, the floor: four previews onto four plain
// widgets, started, checked and stopped as often. Per run: the close time (from the
// call until it returns, the window hidden and every preview stopped), the callbacks
// after it returned, and the resident memory before the first open, after the warm-up
// and after the last close.
//
// Callbacks after the close are counted three ways: the library's own count of every
// callback a preview made after its stop returned (notifications to observers, frame
// draws, frames handed to the window), the notices that reached a tile or the floor's
// observer afterwards, and the frames painted into a tile's window afterwards. A stop
// returns after its notices were delivered; a tile handles them from its own queue on
// the GUI thread, so it may still see them (the stopped notice always) after the close.
// A library callback or a frame painted after the close fails the run.
//
// KORVANE_BENCH_PREVIEW_CYCLES: opens and closes of each run (100; the first tenth,
// at most 10, is the warm-up).

#include <ui/AlarmHostPreview.h>
#include <ui/AlarmLink.h>

#include <controller/LiveView/LiveViewController.h>
#include <model/LiveViewEvent.h>
#include <ui/StreamPlayWindow.h>

#include <BenchSupport.h>

#include <calyxdesk/Simulation.h>
#include <calyxguitoolkit/Wait.h>
#include <lumivue/PreviewICamera.h>
#include <lumivue/PreviewObserver.h>
#include <lumivue/Simulation.h>
#include <tessarel/Simulation.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QGridLayout>
#include <QLabel>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace {

using CalyxPlayWindow::CStreamPlayWindow;
using KorvanePlugin::CAlarmHostPreview;

constexpr int kFps = 25;
constexpr int kFrameMs = 1000 / kFps;
constexpr QSize kCameraSize(1280, 720);
constexpr int kTiles = CAlarmHostPreview::kTileCount;
constexpr int kFirstCamera = 1;
constexpr int kStreamCode = CStreamPlayWindow::kLiveStreamCode;
constexpr int kFramesTimeoutMs = 10000;
constexpr int kPollMs = 10;
// After each close, before the next open: what still arrives then is late.
constexpr int kSettleMs = 100;
constexpr int kMaxWarmUpCycles = 10;
constexpr int64_t kAlarmTime = 1700000000;

using CalyxGUIToolkit::qWait;
using KorvaneBench::Fail;
using KorvaneBench::Percentile;

const int g_iCycles = KorvaneBench::EnvInt("KORVANE_BENCH_PREVIEW_CYCLES", 100);
const int g_iWarmUp = std::min(kMaxWarmUpCycles, std::max(1, g_iCycles / 10));

double ResidentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
    return 0;
}

// Waits until tile i's grab shows camera kFirstCamera + i, for every tile.
bool WaitForFrames(const std::function<QImage(int)>& grabTile, int64_t i64OpenedMs)
{
    std::array<bool, kTiles> shown{};
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < kFramesTimeoutMs) {
        qWait(kPollMs);
        bool bAll = true;
        for (int i = 0; i < kTiles; ++i) {
            if (!shown[size_t(i)])
                shown[size_t(i)] = KorvaneBench::ShowsCameras(grabTile(i), kFirstCamera + i, 1, i64OpenedMs - kFrameMs);
            bAll = bAll && shown[size_t(i)];
        }
        if (bAll)
            return true;
    }
    return false;
}

// What still reached the tiles' windows or observers while closed, by kind.
class CLateLog
{
public:
    explicit CLateLog(std::set<WId> windows) : m_windows(std::move(windows))
    {
        Lumivue::Simulation::SetFramePaintedHook([this](const Lumivue::Simulation::FramePainted& p) {
            if (m_bClosed && m_windows.count(p.hWnd))
                ++iFramesPainted;
        });
    }
    ~CLateLog() { Lumivue::Simulation::SetFramePaintedHook({}); }
    void SetClosed(bool bClosed) { m_bClosed = bClosed; }
    bool IsClosed() const { return m_bClosed; }
    // Any thread: the floor's observer hears on the previews' threads.
    void Notice(int iCode)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_bClosed)
            ++m_notices[iCode];
    }
    std::map<int, int64_t> Notices() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_notices;
    }
    static int64_t Total(const std::map<int, int64_t>& notices)
    {
        int64_t n = 0;
        for (const auto& code : notices)
            n += code.second;
        return n;
    }

    int64_t iFramesPainted = 0; // GUI thread

private:
    std::set<WId> m_windows;
    std::atomic<bool> m_bClosed{false};
    mutable std::mutex m_mutex;
    std::map<int, int64_t> m_notices; // by notification code
};

struct Run
{
    bool bRan = false;
    bool bChecked = false;
    int iCycles = 0;
    double dCloseMedianMs = 0;
    double dCloseP99Ms = 0;
    double dCloseMaxMs = 0;
    double dFramesMedianMs = 0;     // from the open until every tile shows its camera
    int64_t iLibraryLate = 0;       // the library's count over the run
    int iCyclesWithLate = 0;
    int64_t iNoticesLate = 0;       // that reached a tile or the floor's observer
    std::map<int, int64_t> noticesLate;
    int64_t iFramesPaintedLate = 0;
    double dRssBeforeMb = 0;
    double dRssWarmMb = 0;
    double dRssHalfMb = 0;
    double dRssAfterMb = 0;
};

Run g_dialog;
Run g_floor;

// One road's cycles: open (shows and starts), wait for frames, close (timed), settle.
// close() must return with everything hidden and stopped; checkClosed says so.
void Cycle(benchmark::State& state, Run& run, CLateLog& late, const std::function<void()>& open,
           const std::function<QImage(int)>& grabTile, const std::function<void()>& close,
           const std::function<bool()>& checkClosed, const std::function<int64_t()>& libraryLate)
{
    run.bRan = true;
    std::vector<double> closeMs;
    std::vector<double> framesMs;
    for (int iCycle = 1; iCycle <= g_iCycles; ++iCycle) {
        const int64_t i64Late0 = libraryLate();
        const int64_t i64Opened = QDateTime::currentMSecsSinceEpoch();
        QElapsedTimer timer;
        timer.start();
        late.SetClosed(false);
        open();
        if (!WaitForFrames(grabTile, i64Opened)) {
            Fail(state, "a tile did not show its own camera's frames");
            return;
        }
        framesMs.push_back(timer.nsecsElapsed() / 1e6);

        timer.restart();
        close();
        closeMs.push_back(timer.nsecsElapsed() / 1e6);
        late.SetClosed(true);
        if (!checkClosed()) {
            Fail(state, "the close returned with something shown or playing");
            return;
        }
        qWait(kSettleMs);
        if (libraryLate() != i64Late0)
            ++run.iCyclesWithLate;
        if (iCycle == g_iWarmUp)
            run.dRssWarmMb = ResidentMb();
        if (iCycle == g_iCycles / 2)
            run.dRssHalfMb = ResidentMb();
    }
    run.dRssAfterMb = ResidentMb();
    run.iCycles = g_iCycles;
    run.dCloseMedianMs = Percentile(closeMs, 0.5);
    run.dCloseP99Ms = Percentile(closeMs, 0.99);
    run.dCloseMaxMs = Percentile(closeMs, 1.0);
    run.dFramesMedianMs = Percentile(framesMs, 0.5);
    run.iLibraryLate = libraryLate();
    run.noticesLate = late.Notices();
    run.iNoticesLate = CLateLog::Total(run.noticesLate);
    run.iFramesPaintedLate = late.iFramesPainted;
    run.bChecked = run.iLibraryLate == 0 && run.iFramesPaintedLate == 0;
    if (!run.bChecked)
        Fail(state, "callbacks arrived after the close had returned");
    state.counters["close_median_ms"] = run.dCloseMedianMs;
    state.counters["close_p99_ms"] = run.dCloseP99Ms;
    state.counters["close_max_ms"] = run.dCloseMaxMs;
    state.counters["late_callbacks"] = double(run.iLibraryLate);
    state.counters["rss_growth_mb"] = run.dRssAfterMb - run.dRssWarmMb;
}

void BM_PreviewDialogOpenClose(benchmark::State& state)
{
    for (auto _ : state) {
        g_dialog.dRssBeforeMb = ResidentMb();
        QWidget page;
        // The page's one dialog, reused by every open.
        auto* pDialog = new CAlarmHostPreview(&page);
        std::vector<int> cameras;
        for (int i = 0; i < kTiles; ++i)
            cameras.push_back(kFirstCamera + i);
        // The tiles' windows and the notices that reach the tiles.
        std::set<WId> windows;
        for (int i = 0; i < kTiles; ++i)
            windows.insert(pDialog->Tile(i)->LiveViewWindow()->winId());
        CLateLog late(windows);
        for (int i = 0; i < kTiles; ++i)
            QObject::connect(pDialog->Tile(i), &CStreamPlayWindow::SignalUpdateLiveViewState, &page,
                             [&late](const CalyxPlayWindow::CLiveViewEvent& event) { late.Notice(event.GetType()); });
        Cycle(
            state, g_dialog, late,
            [&] { KorvanePlugin::AlarmLink::OpenPreview(&page, pDialog, cameras, kAlarmTime); },
            [&](int i) { return pDialog->Tile(i)->grab().toImage(); }, [&] { pDialog->close(); },
            [&] {
                if (pDialog->isVisible() || pDialog->IsAnyPaneRunning())
                    return false;
                for (int i = 0; i < kTiles; ++i)
                    if (pDialog->TileCameraID(i) != -1 || pDialog->Tile(i)->Controller()->Preview()->IsPreview())
                        return false;
                return true;
            },
            [&] {
                int64_t n = 0;
                for (int i = 0; i < kTiles; ++i)
                    n += Lumivue::Simulation::CallbacksAfterStop(pDialog->Tile(i)->Controller()->Preview());
                return n;
            });
        delete pDialog;
    }
}

// The floor's observer: counts what arrives while the window is closed.
class CFloorObserver : public Lumivue::CPreviewObserver
{
public:
    explicit CFloorObserver(CLateLog& late) : m_late(late) {}
    void OnPreviewNotify(const Lumivue::PreviewNotifyInfo* pInfo) override { m_late.Notice(pInfo->iCode); }

private:
    CLateLog& m_late;
};

void BM_BarePreviewsStartStop(benchmark::State& state)
{
    for (auto _ : state) {
        g_floor.dRssBeforeMb = ResidentMb();
        // The dialog's grid at its normal size, without the dialog.
        QWidget window;
        window.resize(CAlarmHostPreview::kNormalWidth, CAlarmHostPreview::kNormalHeight);
        auto* pGrid = new QGridLayout(&window);
        pGrid->setContentsMargins(0, 0, 0, 0);
        pGrid->setSpacing(CAlarmHostPreview::kGridSpacing);
        std::vector<QLabel*> tiles;
        std::set<WId> windows;
        for (int i = 0; i < kTiles; ++i) {
            auto* pLabel = new QLabel(&window);
            pGrid->addWidget(pLabel, i / 2, i % 2);
            tiles.push_back(pLabel);
            windows.insert(pLabel->winId());
        }
        CLateLog late(windows);
        CFloorObserver observer(late);
        std::vector<std::unique_ptr<Lumivue::CPreviewICamera>> previews;
        for (int i = 0; i < kTiles; ++i) {
            previews.push_back(std::make_unique<Lumivue::CPreviewICamera>());
            previews.back()->RegisterObserver(&observer);
        }
        bool bStarted = true;
        Cycle(
            state, g_floor, late,
            [&] {
                window.show();
                for (int i = 0; i < kTiles; ++i) {
                    previews[size_t(i)]->SetParam(Tessarel::Simulation::FindCamera(kFirstCamera + i));
                    bStarted = previews[size_t(i)]->StartPreview(tiles[size_t(i)]->winId(), kStreamCode) && bStarted;
                }
            },
            [&](int i) { return window.grab(tiles[size_t(i)]->geometry()).toImage(); },
            [&] {
                for (auto& pPreview : previews) {
                    pPreview->StopPreview();
                    pPreview->SetParam(nullptr);
                }
                window.hide();
            },
            [&] {
                return bStarted && !window.isVisible()
                       && std::none_of(previews.begin(), previews.end(), [](const auto& p) { return p->IsPreview(); });
            },
            [&] {
                int64_t n = 0;
                for (auto& pPreview : previews)
                    n += Lumivue::Simulation::CallbacksAfterStop(pPreview.get());
                return n;
            });
        for (auto& pPreview : previews)
            pPreview->SyncUnregisterObserver(&observer);
    }
}

BENCHMARK(BM_PreviewDialogOpenClose)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarePreviewsStartStop)->Iterations(1)->Unit(benchmark::kMillisecond);

QString NoticeCodes(const std::map<int, int64_t>& notices)
{
    QStringList codes;
    for (const auto& code : notices)
        codes << QStringLiteral("code %1: %2").arg(code.first).arg(code.second);
    return codes.isEmpty() ? QStringLiteral("none") : codes.join(QStringLiteral(", "));
}

void Print(const char* pName, const Run& run)
{
    std::printf("  %s: close median %.2f ms, p99 %.2f ms, max %.2f ms; frames in every tile after %.0f ms (median)\n"
                "    after the stops returned: %lld library callbacks (in %d of %d cycles);"
                " after the close: %lld notices handled from the tiles' queues (%s), %lld frames painted\n"
                "    resident memory: %.1f MB before, %.1f MB after %d cycles, %.1f MB after %d, %.1f MB after %d"
                " (%+.1f MB from %d, %+.1f MB from %d)\n",
                pName, run.dCloseMedianMs, run.dCloseP99Ms, run.dCloseMaxMs, run.dFramesMedianMs,
                static_cast<long long>(run.iLibraryLate), run.iCyclesWithLate, run.iCycles,
                static_cast<long long>(run.iNoticesLate),
                qPrintable(NoticeCodes(run.noticesLate)), static_cast<long long>(run.iFramesPaintedLate),
                run.dRssBeforeMb, run.dRssWarmMb, g_iWarmUp, run.dRssHalfMb, run.iCycles / 2, run.dRssAfterMb,
                run.iCycles, run.dRssAfterMb - run.dRssWarmMb, g_iWarmUp, run.dRssAfterMb - run.dRssHalfMb,
                run.iCycles / 2);
}

} // namespace

int main(int argc, char** argv)
{
    const std::unique_ptr<QApplication> pApp = KorvaneBench::StartGui(argc, argv);
    Tessarel::Simulation::SetWidgetsShown(false);
    // The tiles are the channels of one device, as an alarm host's cameras are.
    KorvaneBench::CameraSite site;
    site.iCount = kTiles;
    site.iFirstID = kFirstCamera;
    site.bOneDevice = true;
    site.mediaSize = kCameraSize;
    site.iFps = kFps;
    if (!KorvaneBench::LoadCameraSite(site))
        return 1;

    const int iExitCode = KorvaneBench::RunBenchmarks();

    std::printf("\npreview road: the alarm preview dialog with %d live tiles of 1280x720 at %d fps, opened and closed"
                " %d times, beside %d previews onto plain widgets started and stopped as often\n",
                kTiles, kFps, g_iCycles, kTiles);
    if (g_dialog.bRan)
        Print("dialog", g_dialog);
    if (g_floor.bRan)
        Print("floor ", g_floor);
    if (g_dialog.bChecked) {
        constexpr double kCloseGoalMs = 200;
        constexpr double kMemoryGoalMb = 5;
        const Run& d = g_dialog;
        auto met = [](bool b) { return b ? "met" : "missed"; };
        std::printf("  goals: close <= %.0f ms (max): %s; no callback after the stops returned: %s;"
                    " memory within %.0f MB from cycle %d to %d: %s (from %d to %d: %s)\n",
                    kCloseGoalMs, met(d.dCloseMaxMs <= kCloseGoalMs), met(d.iLibraryLate == 0), kMemoryGoalMb, g_iWarmUp,
                    d.iCycles, met(std::abs(d.dRssAfterMb - d.dRssWarmMb) <= kMemoryGoalMb), d.iCycles / 2, d.iCycles,
                    met(std::abs(d.dRssAfterMb - d.dRssHalfMb) <= kMemoryGoalMb));
    }
    return iExitCode;
}
