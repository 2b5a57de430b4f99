// PTZ road: a PTZ camera of 1280x720 at 25 fps previewed into a tile, its simulated
// device moved by a held direction button of the PTZ panel and stopped by the button's
// release, over and over, right and left in turn. Beside it in the same run, the floor:
// the same preview and the same moves sent straight to the device SDK.
//
// What a tile shows is read from the frames' stamps: after each paint the tile is
// grabbed and its stamp (time and view) read back, so every figure is of a frame that
// was shown. Per cycle: from the press to the paint of the first frame whose view
// differs from the still view before it; from the release to the paint of the last
// frame whose view differs from the one before it. A cycle whose view did not move, or
// still moves after the release, fails the run.
//
// KORVANE_BENCH_PTZ_CYCLES: moves of each run (40).

#include <ui/PTZ/PTZControlWnd.h>

#include <BenchSupport.h>

#include <calyxdesk/Simulation.h>
#include <lumivue/PreviewICamera.h>
#include <lumivue/Simulation.h>
#include <mediakit/PtzDirections.h>
#include <mediakit/StampReader.h>
#include <pavosdk/PavoSDK.h>
#include <simwiring/PtzWiring.h>
#include <tessarel/Simulation.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kFps = 25;
constexpr int kFrameIntervalMs = 1000 / kFps;
constexpr QSize kCameraSize(1280, 720);
constexpr QSize kTileSize(640, 360);
constexpr int kCameraID = 1;
constexpr int kStreamCode = 100;
constexpr int kSpeed = 4;
constexpr int kHoldMs = 320;
constexpr int kSettleMs = 320;
// A view that changed by less than this between two frames stands still (the stamp's
// resolution is a tenth of a degree).
constexpr double kStillDegrees = 0.05;
constexpr int kStillFrames = 3;
constexpr int kFrameWaitMs = 5000;

using KorvaneBench::EnvInt;
using KorvaneBench::Fail;
using KorvaneBench::Median;
using KorvaneBench::Percentile;

const int g_iCycles = EnvInt("KORVANE_BENCH_PTZ_CYCLES", 40);

struct Shown
{
    int64_t i64FrameMs = 0;
    int64_t i64PaintedMs = 0;
    bool bRead = false;     // the grab after the paint read this frame's stamp
    double dPan = 0.0;
    double dTilt = 0.0;
};

bool Differs(const Shown& a, const Shown& b)
{
    return std::abs(MediaKit::PanDifference(a.dPan, b.dPan)) > kStillDegrees
           || std::abs(a.dTilt - b.dTilt) > kStillDegrees;
}

// The frames painted into one tile with the view their stamps show. The tile is grabbed
// right after each paint, outside the paint; a frame that another replaced before the
// grab stays unread and is left out of the figures.
class CShownFrames
{
public:
    explicit CShownFrames(QWidget* pWindow, WId hWnd)
        : m_pWindow(pWindow)
        , m_hWnd(hWnd)
    {
        Lumivue::Simulation::SetFramePaintedHook([this](const Lumivue::Simulation::FramePainted& painted) {
            if (painted.hWnd != m_hWnd || m_bGrabbing)
                return;
            m_frames.push_back({painted.i64FrameMs, painted.i64PaintedMs, false, 0.0, 0.0});
            if (!m_bGrabQueued) {
                m_bGrabQueued = true;
                QTimer::singleShot(0, m_pWindow, [this] { Grab(); });
            }
        });
    }
    ~CShownFrames() { Lumivue::Simulation::SetFramePaintedHook({}); }
    CShownFrames(const CShownFrames&) = delete;
    CShownFrames& operator=(const CShownFrames&) = delete;

    const std::vector<Shown>& Frames() const { return m_frames; }
    int64_t Unread() const
    {
        int64_t n = 0;
        for (const Shown& frame : m_frames)
            n += frame.bRead ? 0 : 1;
        return n;
    }
    int64_t WrongCamera() const { return m_i64WrongCamera; }

    // Waits until the last kStillFrames frames read show one view.
    bool WaitStill()
    {
        return QTest::qWaitFor([this] { return IsStill(); }, kFrameWaitMs);
    }

private:
    void Grab()
    {
        m_bGrabQueued = false;
        m_bGrabbing = true;
        const QImage shot = m_pWindow->grab().toImage();
        m_bGrabbing = false;
        for (const MediaKit::StampInfo& stamp : MediaKit::CStampReader::Read(shot)) {
            if (stamp.iCameraID != kCameraID || !stamp.bHasView) {
                ++m_i64WrongCamera;
                continue;
            }
            for (auto it = m_frames.rbegin(); it != m_frames.rend(); ++it) {
                if (it->i64FrameMs == stamp.i64Ms) {
                    it->bRead = true;
                    it->dPan = stamp.view.dPan;
                    it->dTilt = stamp.view.dTilt;
                    break;
                }
            }
        }
    }
    bool IsStill() const
    {
        std::vector<const Shown*> read;
        for (auto it = m_frames.rbegin(); it != m_frames.rend() && int(read.size()) < kStillFrames; ++it)
            if (it->bRead)
                read.push_back(&*it);
        if (int(read.size()) < kStillFrames)
            return false;
        for (size_t i = 1; i < read.size(); ++i)
            if (Differs(*read[i - 1], *read[i]))
                return false;
        return true;
    }

    QWidget* m_pWindow = nullptr;
    WId m_hWnd = 0;
    bool m_bGrabbing = false;
    bool m_bGrabQueued = false;
    std::vector<Shown> m_frames;
    int64_t m_i64WrongCamera = 0;
};

struct Run
{
    bool bRan = false;
    bool bChecked = false;
    int iCycles = 0;
    std::vector<double> startMs;
    std::vector<double> stopMs;
    int64_t i64Unread = 0;
    int64_t i64Frames = 0;
};

Run g_panel;
Run g_floor;

int64_t NowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// One move: bStart presses (or sends the start of) iCommand, bStop releases it.
using Move = std::function<bool(int iCommand, bool bStop)>;

// Runs the cycles over a shown preview and fills the run from the frames shown.
void MeasureMoves(benchmark::State& state, Run& run, const Move& move)
{
    calyxdesk::ICamera* pCamera = Tessarel::Simulation::FindCamera(kCameraID);
    QWidget window;
    window.resize(kTileSize);
    auto* pLive = new QLabel(&window);
    pLive->setGeometry(QRect(QPoint(0, 0), kTileSize));
    window.show();
    const WId hWnd = pLive->winId();
    CShownFrames shown(&window, hWnd);

    Lumivue::CPreviewICamera preview;
    preview.SetParam(pCamera);
    if (!preview.StartPreview(hWnd, kStreamCode)) {
        Fail(state, "the preview did not start");
        return;
    }
    run.bRan = true;
    bool bOk = shown.WaitStill();
    if (!bOk)
        Fail(state, "the tile showed no still picture of its camera");

    for (int i = 0; bOk && i < g_iCycles; ++i) {
        const int iCommand = i % 2 == 0 ? MediaKit::PtzCode::kRight : MediaKit::PtzCode::kLeft;
        const size_t uBefore = shown.Frames().size();
        const int64_t i64Press = NowMs();
        if (!move(iCommand, false)) {
            Fail(state, "the move did not start");
            bOk = false;
            break;
        }
        QTest::qWait(kHoldMs);
        const int64_t i64Release = NowMs();
        if (!move(iCommand, true)) {
            Fail(state, "the move did not stop");
            bOk = false;
            break;
        }
        QTest::qWait(kSettleMs);
        if (!shown.WaitStill()) {
            Fail(state, "the view still moves after the stop");
            bOk = false;
            break;
        }
        const std::vector<Shown>& frames = shown.Frames();
        // The still view the move starts from: the last frame read before the press.
        const Shown* pStill = nullptr;
        for (size_t f = 0; f < uBefore; ++f)
            if (frames[f].bRead && frames[f].i64PaintedMs <= i64Press)
                pStill = &frames[f];
        const Shown* pFirstMoved = nullptr;
        const Shown* pLastMoved = nullptr;
        const Shown* pPrevious = pStill;
        for (size_t f = uBefore; f < frames.size(); ++f) {
            if (!frames[f].bRead)
                continue;
            if (pPrevious && Differs(*pPrevious, frames[f])) {
                if (!pFirstMoved && pStill && Differs(*pStill, frames[f]))
                    pFirstMoved = &frames[f];
                pLastMoved = &frames[f];
            }
            pPrevious = &frames[f];
        }
        if (!pStill || !pFirstMoved || !pLastMoved) {
            Fail(state, "a held direction did not move the picture");
            bOk = false;
            break;
        }
        const double dMoved = MediaKit::PanDifference(pStill->dPan, frames.back().dPan);
        if ((iCommand == MediaKit::PtzCode::kRight) != (dMoved > 0)) {
            Fail(state, "the picture moved the wrong way");
            bOk = false;
            break;
        }
        run.startMs.push_back(double(pFirstMoved->i64PaintedMs - i64Press));
        run.stopMs.push_back(std::max(0.0, double(pLastMoved->i64PaintedMs - i64Release)));
        ++run.iCycles;
    }
    preview.StopPreview();
    run.i64Frames = int64_t(shown.Frames().size());
    run.i64Unread = shown.Unread();
    if (shown.WrongCamera() > 0)
        Fail(state, "a stamp of another camera, or without a view, was shown");
    run.bChecked = bOk && run.iCycles == g_iCycles && !KorvaneBench::Failed();
    state.counters["start_median_ms"] = Median(run.startMs);
    state.counters["stop_median_ms"] = Median(run.stopMs);
}

void BM_PanelDirectionButton(benchmark::State& state)
{
    for (auto _ : state) {
        CalyxPlayWindow::CPTZControlWnd panel(nullptr, false, false, false);
        panel.SetCamera(Tessarel::Simulation::FindCamera(kCameraID), std::string());
        panel.SetEnable(true);
        panel.show();
        auto button = [&panel](int iCommand) {
            return panel.findChild<QPushButton*>(iCommand == MediaKit::PtzCode::kRight ? QStringLiteral("m_pBtnRight")
                                                                                    : QStringLiteral("m_pBtnLeft"));
        };
        if (!button(MediaKit::PtzCode::kRight) || !button(MediaKit::PtzCode::kLeft)) {
            Fail(state, "the panel has no direction buttons");
            return;
        }
        auto* pSlider = panel.findChild<QSlider*>(QStringLiteral("m_pSliderSpeed"));
        if (pSlider)
            pSlider->setValue(kSpeed);
        MeasureMoves(state, g_panel, [&](int iCommand, bool bStop) {
            QPushButton* pButton = button(iCommand);
            if (!pButton->isEnabled() || !pButton->isVisible())
                return false;
            if (bStop)
                QTest::mouseRelease(pButton, Qt::LeftButton);
            else
                QTest::mousePress(pButton, Qt::LeftButton);
            return true;
        });
    }
}

void BM_DeviceFloor(benchmark::State& state)
{
    for (auto _ : state) {
        calyxdesk::ICamera* pCamera = Tessarel::Simulation::FindCamera(kCameraID);
        MeasureMoves(state, g_floor, [pCamera](int iCommand, bool bStop) {
            return PAVO_PTZControlWithSpeed(pCamera->GetLoginID(), pCamera->GetChannelNumber(), uint32_t(iCommand),
                                            bStop ? 1 : 0, kSpeed);
        });
    }
}

BENCHMARK(BM_PanelDirectionButton)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeviceFloor)->Iterations(1)->Unit(benchmark::kMillisecond);

void Print(const char* pName, const Run& run)
{
    std::printf("  %s: %d moves; press to first moved frame shown: median %.0f ms, p90 %.0f ms, max %.0f ms;"
                " release to last moving frame shown: median %.0f ms, p90 %.0f ms, max %.0f ms;"
                " %lld frames shown, %lld not read (replaced before the grab)\n",
                pName, run.iCycles, Median(run.startMs), Percentile(run.startMs, 0.9),
                Percentile(run.startMs, 1.0), Median(run.stopMs), Percentile(run.stopMs, 0.9),
                Percentile(run.stopMs, 1.0), static_cast<long long>(run.i64Frames),
                static_cast<long long>(run.i64Unread));
}

} // namespace

int main(int argc, char** argv)
{
    const std::unique_ptr<QApplication> pApp = KorvaneBench::StartGui(argc, argv);
    Tessarel::Simulation::SetWidgetsShown(false);
    KorvaneBench::CameraSite site;
    site.iFirstID = kCameraID;
    site.mediaSize = kCameraSize;
    site.iFps = kFps;
    site.bPtz = true;
    if (!KorvaneBench::LoadCameraSite(site))
        return 1;
    SimWiring::WirePtzToDevices();

    const int iExitCode = KorvaneBench::RunBenchmarks();

    std::printf("\nPTZ road: a PTZ camera of 1280x720 at %d fps (a frame every %d ms) moved at speed %d for %d ms,"
                " %d times, through the panel's direction button and straight through the device SDK\n",
                kFps, kFrameIntervalMs, kSpeed, kHoldMs, g_iCycles);
    if (g_panel.bRan)
        Print("panel", g_panel);
    if (g_floor.bRan)
        Print("floor", g_floor);
    if (g_panel.bChecked) {
        constexpr double kGoalMs = 2 * kFrameIntervalMs;
        auto met = [](bool b) { return b ? "met" : "missed"; };
        std::printf("  goals: first moved frame within %.0f ms (median): %s; last moving frame within %.0f ms"
                    " (median): %s\n",
                    kGoalMs, met(Median(g_panel.startMs) <= kGoalMs), kGoalMs, met(Median(g_panel.stopMs) <= kGoalMs));
    }
    SimWiring::UnwirePtzFromDevices();
    return iExitCode;
}
