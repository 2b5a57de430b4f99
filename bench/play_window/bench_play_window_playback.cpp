// Playback roads: a camera's recordings of 1280x720 at 25 fps played into a window, each
// road beside its floor in the same run. Each road runs twice: through the play window's
// camera playback controller, as its menu and time bar drive it, and on the library's
// playback object alone.
//
// Seek: the time moved to random seconds inside the recordings (fixed seed) while playing;
// from the call to the paint of the first frame whose stamp, read back from the window,
// is that time (within one frame). Floor: the same frame rendered by the same synthetic
// camera and handed to the same window's surface, no playback in between.
//
// Speeds 1/4 to 16: at each speed the stamps read back from the window against the wall
// clock of their paints (their ratio to the speed), and the frames shown a second. Floor:
// a loop rendering and handing frames to the same surface as fast as it can.
//
// Clip: a clip of the recordings started and stopped while playing, long enough to hold
// the length asked; from the start to the finished notification, the file checked with
// ffprobe and by the stamps of every decoded frame. The clip writer puts the recording on
// a 25 fps grid of its own: every frame played once, a frame the playback stepped over (a
// speed above 1) repeating the picture before it. So a clip of L seconds holds 25 L frames
// at any speed, 25 L / 2^s of them distinct above speed 1, and takes L / 2^s seconds to
// play. Floor: the ffmpeg program encoding the same sequence of pictures with the clip
// writer's encoder settings, the pictures rendered by the same synthetic camera and piped
// in raw; both sides count their rendering (each distinct picture once).
//
// KORVANE_BENCH_PLAYBACK_SEEKS: seeks of each seek run (40);
// KORVANE_BENCH_PLAYBACK_SPEED_SECONDS: play time at each speed (4);
// KORVANE_BENCH_PLAYBACK_CLIP_SECONDS: recording time a clip holds (60);
// KORVANE_BENCH_PLAYBACK_CLIP_SPEED: the playback speed while clipping, a power of two (16: the
// fastest at which the clip here keeps every picture the playback steps to; the clip's encoder
// runs beside the playback, a few seconds of pictures behind it at most).

#include <controller/Playback/BaseCameraPlaybackController.h>

#include <BenchSupport.h>
#include <MediaFixtures.h>

#include <lumivue/Simulation.h>
#include <lumivue/VideoSurface.h>
#include <mediakit/MediaDecoder.h>
#include <mediakit/MediaWriter.h>
#include <mediakit/StampReader.h>
#include <mediakit/SyntheticCamera.h>
#include <retrova/PlaybackCamera.h>
#include <retrova/PlaybackFile.h>
#include <retrova/PlaybackObserver.h>
#include <retrova/Simulation.h>
#include <tessarel/Simulation.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace {

constexpr int kFps = 25;
constexpr int64_t kFrameMs = 1000 / kFps;
constexpr QSize kCameraSize(1280, 720);
constexpr QSize kTileSize(640, 360);
constexpr int kCameraID = 1;
constexpr int64_t kHourMs = 3600 * 1000;
// On the 25 fps grid; three recordings of an hour with ten minutes between them.
constexpr int64_t kRecordingsMs = 1700000000000LL;
constexpr int kRecordings = 3;
constexpr int64_t kGapMs = 10 * 60 * 1000;
constexpr unsigned kSeed = 20270104;
constexpr int kMinSpeed = -2;
constexpr int kMaxSpeed = 4;
constexpr int kSettleMs = 250;     // between two seeks, after a speed change
constexpr int kFrameWaitMs = 5000;
constexpr int kClipFinishWaitMs = 120000;
// The speeds' ratio may be off by this share, and by two frame ticks over the run.
constexpr double kSpeedTolerance = 0.03;
constexpr double kSeekGoalMs = 100;
constexpr double kClipGoalRatio = 0.8;

using KorvaneBench::EnvInt;
using KorvaneBench::Fail;
using KorvaneBench::Median;
using KorvaneBench::Percentile;

const int g_iSeeks = EnvInt("KORVANE_BENCH_PLAYBACK_SEEKS", 40);
const int g_iSpeedSeconds = EnvInt("KORVANE_BENCH_PLAYBACK_SPEED_SECONDS", 4);
const int g_iClipSeconds = EnvInt("KORVANE_BENCH_PLAYBACK_CLIP_SECONDS", 60);
const int g_iClipFactor = EnvInt("KORVANE_BENCH_PLAYBACK_CLIP_SPEED", 16);

using KorvaneBench::NowMs;
using KorvaneBench::WaitFor;
using KorvaneBench::WaitMs;

std::vector<Retrova::RecordFileInfo> Recordings()
{
    std::vector<Retrova::RecordFileInfo> recordings;
    for (int i = 0; i < kRecordings; ++i) {
        Retrova::RecordFileInfo info;
        info.iCameraID = kCameraID;
        info.i64BeginMs = kRecordingsMs + i * (kHourMs + kGapMs);
        info.i64EndMs = info.i64BeginMs + kHourMs;
        recordings.push_back(info);
    }
    return recordings;
}

// Whole seconds inside the recordings, the same for every run.
std::vector<int64_t> SeekTargets(int n)
{
    std::mt19937 rng(kSeed);
    const std::vector<Retrova::RecordFileInfo> recordings = Recordings();
    std::uniform_int_distribution<int> which(0, int(recordings.size()) - 1);
    std::vector<int64_t> targets;
    for (int i = 0; i < n; ++i) {
        const Retrova::RecordFileInfo& r = recordings[size_t(which(rng))];
        // Not in the last seconds, where the playback would end before the frame is read.
        std::uniform_int_distribution<int64_t> second(r.i64BeginMs / 1000, r.i64EndMs / 1000 - 10);
        targets.push_back(second(rng));
    }
    return targets;
}

struct Shown
{
    int64_t i64FrameMs = 0;
    double dPaintedMs = 0; // steady clock, at the paint's end
    bool bRead = false;    // the grab after the paint read this frame's stamp
};

// The frames painted into one window. The window is grabbed after a paint whose frame the
// filter accepts, outside the paint, and its stamps mark the frames they show as read.
class CShownFrames
{
public:
    CShownFrames(QWidget* pWindow, WId hWnd)
        : m_pWindow(pWindow)
        , m_hWnd(hWnd)
    {
        Lumivue::Simulation::SetFramePaintedHook([this](const Lumivue::Simulation::FramePainted& painted) {
            if (painted.hWnd != m_hWnd || m_bGrabbing)
                return;
            m_frames.push_back({painted.i64FrameMs, NowMs(), false});
            if (!m_bGrabQueued && (!m_grabIf || m_grabIf(painted.i64FrameMs))) {
                m_bGrabQueued = true;
                QTimer::singleShot(0, m_pWindow, [this] { Grab(); });
            }
        });
    }
    ~CShownFrames() { Lumivue::Simulation::SetFramePaintedHook({}); }
    CShownFrames(const CShownFrames&) = delete;
    CShownFrames& operator=(const CShownFrames&) = delete;

    // Forgets the frames so far; from now on grabs after the frames the filter accepts (all without one).
    void Reset(std::function<bool(int64_t)> grabIf = {})
    {
        m_frames.clear();
        m_grabIf = std::move(grabIf);
    }
    const std::vector<Shown>& Frames() const { return m_frames; }
    std::vector<Shown> Read() const
    {
        std::vector<Shown> read;
        std::copy_if(m_frames.begin(), m_frames.end(), std::back_inserter(read), [](const Shown& s) { return s.bRead; });
        return read;
    }
    // The first frame read whose instant is in [from, to].
    const Shown* FirstRead(int64_t i64FromMs, int64_t i64ToMs) const
    {
        for (const Shown& s : m_frames)
            if (s.bRead && s.i64FrameMs >= i64FromMs && s.i64FrameMs <= i64ToMs)
                return &s;
        return nullptr;
    }
    int64_t WrongCamera() const { return m_i64WrongCamera; }
    bool GrabPending() const { return m_bGrabQueued; }

private:
    void Grab()
    {
        m_bGrabQueued = false;
        m_bGrabbing = true;
        const QImage shot = m_pWindow->grab().toImage();
        m_bGrabbing = false;
        for (const MediaKit::StampInfo& stamp : MediaKit::CStampReader::Read(shot, MediaKit::CStampReader::ViewRow::Ignore)) {
            if (stamp.iCameraID != kCameraID) {
                ++m_i64WrongCamera;
                continue;
            }
            for (auto it = m_frames.rbegin(); it != m_frames.rend(); ++it) {
                if (it->i64FrameMs == stamp.i64Ms) {
                    it->bRead = true;
                    break;
                }
            }
        }
    }

    QWidget* m_pWindow = nullptr;
    WId m_hWnd = 0;
    bool m_bGrabbing = false;
    bool m_bGrabQueued = false;
    std::function<bool(int64_t)> m_grabIf;
    std::vector<Shown> m_frames;
    int64_t m_i64WrongCamera = 0;
};

// A window of the tile's size with a video child, as a play window's tile.
struct Tile
{
    QWidget window;
    QLabel* pVideo = nullptr;
    WId hWnd = 0;

    Tile()
    {
        window.resize(kTileSize);
        pVideo = new QLabel(&window);
        pVideo->setGeometry(QRect(QPoint(0, 0), kTileSize));
        window.show();
        hWnd = pVideo->winId();
    }
};

// Notifications, each with the time it arrived: the library's on its thread, the
// controller's events on the GUI thread.
class CNotes : public Retrova::CPlaybackObserver
{
public:
    void OnPlaybackNotify(const Retrova::PlaybackNotifyInfo* pInfo) override
    {
        Add(pInfo->iCode, pInfo->fileInfo.strFilePath);
    }
    void Add(int iCode, const std::string& strPath)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_notes.push_back({iCode, NowMs(), strPath});
    }
    struct Note
    {
        int iCode = 0;
        double dAtMs = 0;
        std::string strPath;
    };
    bool Find(int iCode, Note* pNote = nullptr) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const Note& note : m_notes) {
            if (note.iCode == iCode) {
                if (pNote)
                    *pNote = note;
                return true;
            }
        }
        return false;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Note> m_notes;
};

// A thread of its own that runs what it is given, in order: the floors render there, as
// a playback renders on its own thread.
class CRenderThread
{
public:
    CRenderThread()
        : m_thread([this] { Run(); })
    {
    }
    ~CRenderThread()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bQuit = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }
    void Post(std::function<void()> job)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_jobs.push_back(std::move(job));
        }
        m_wake.notify_one();
    }

private:
    void Run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (true) {
            m_wake.wait(lock, [this] { return m_bQuit || !m_jobs.empty(); });
            if (m_jobs.empty())
                return;
            std::function<void()> job = std::move(m_jobs.front());
            m_jobs.pop_front();
            lock.unlock();
            job();
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_bQuit = false;
    std::thread m_thread;
};

std::vector<std::unique_ptr<Retrova::CPlaybackFile>> RecordingFiles()
{
    std::vector<std::unique_ptr<Retrova::CPlaybackFile>> files;
    for (const Retrova::RecordFileInfo& info : Recordings())
        files.emplace_back(new Retrova::CDVRContinuousFile(info));
    return files;
}

std::vector<Retrova::CPlaybackFile*> FileList(const std::vector<std::unique_ptr<Retrova::CPlaybackFile>>& files)
{
    std::vector<Retrova::CPlaybackFile*> list;
    for (const auto& pFile : files)
        list.push_back(pFile.get());
    return list;
}

// What a road drives to play the camera's recordings into a tile.
class CPlaybackRoad
{
public:
    virtual ~CPlaybackRoad() = default;
    // Plays from the time; returns once the playback plays.
    virtual bool Start(Tile& tile, int64_t i64FromMs) = 0;
    virtual bool Seek(int64_t i64Seconds) = 0;
    virtual bool SetSpeed(int iSpeed) = 0;
    virtual int Speed() const = 0;
    virtual bool StartClip() = 0;
    virtual bool StopClip() = 0;
    // The clip's finished notification where the road's user gets it, with its time and file.
    virtual bool ClipFinished(CNotes::Note& note) const = 0;
    virtual bool ClipFailed() const = 0;
    virtual const Retrova::CBasePlayback* Playback() const = 0;
};

// The library's playback object, driven directly.
class CLibraryRoad : public CPlaybackRoad
{
public:
    ~CLibraryRoad() override
    {
        m_playback.StopPlayback();
        m_playback.SyncUnregisterObserver(&m_notes);
    }

    bool Start(Tile& tile, int64_t i64FromMs) override
    {
        m_playback.RegisterObserver(&m_notes);
        if (!m_playback.SetParams(tile.hWnd, Tessarel::Simulation::FindCamera(kCameraID), FileList(m_files)))
            return false;
        Retrova::PlaybackParam param;
        param.i64StartTime = i64FromMs / 1000;
        return m_playback.StartSequencePlayback(param)
               && WaitFor([this] { return m_notes.Find(Retrova::PLAYBACK_PLAYING); }, kFrameWaitMs);
    }
    bool Seek(int64_t i64Seconds) override { return m_playback.SetPlaybackTime(i64Seconds); }
    bool SetSpeed(int iSpeed) override { return m_playback.SetSpeedTo(iSpeed); }
    int Speed() const override { return m_playback.GetPlaybackSpeed(); }
    bool StartClip() override { return m_playback.StartClips(); }
    bool StopClip() override { return m_playback.StopClips(); }
    bool ClipFinished(CNotes::Note& note) const override
    {
        return m_notes.Find(Retrova::PLAYBACK_CLIP_FINISHED, &note);
    }
    bool ClipFailed() const override { return m_notes.Find(Retrova::PLAYBACK_CLIP_FAILED); }
    const Retrova::CBasePlayback* Playback() const override { return &m_playback; }

private:
    Retrova::CPlaybackCamera m_playback;
    CNotes m_notes;
    std::vector<std::unique_ptr<Retrova::CPlaybackFile>> m_files = RecordingFiles();
};

// The play window's controller over the library, driven through its operations as its
// menu and time bar do. Its events reach it on the GUI thread; the road hears them right
// after the controller has handled them (a clip's file shown to the user, for one).
class CControllerRoad : public CPlaybackRoad
{
public:
    using Controller = CalyxPlayWindow::CBaseCameraPlaybackController;
    static constexpr int kMaxSpeedSteps = Retrova::CBasePlayback::kMaxSpeed - Retrova::CBasePlayback::kMinSpeed;

    CControllerRoad()
    {
        QObject::connect(&m_controller, &Controller::SignalPlaybackEvent, &m_receiver,
                         [this](const CalyxPlayWindow::CPlaybackRemoteEvent& event) {
                             m_notes.Add(event.GetType(), event.GetFilePath());
                         },
                         Qt::QueuedConnection);
    }
    ~CControllerRoad() override { m_controller.Close(); }

    bool Start(Tile& tile, int64_t i64FromMs) override
    {
        m_controller.SetPlaybackWnd(tile.pVideo);
        return m_controller.SetPlaybackParams(Tessarel::Simulation::FindCamera(kCameraID), FileList(m_files), 0)
               && m_controller.StartSequencePlayback(i64FromMs / 1000)
               && WaitFor([this] { return m_notes.Find(Controller::EventPlaying); }, kFrameWaitMs);
    }
    bool Seek(int64_t i64Seconds) override { return m_controller.SetPlaybackTime(i64Seconds); }
    // Step by step, as the menu's fast and slow buttons go.
    bool SetSpeed(int iSpeed) override
    {
        for (int iStep = 0; iStep < kMaxSpeedSteps && Speed() != iSpeed; ++iStep) {
            if (!(Speed() < iSpeed ? m_controller.Fast() : m_controller.Slow()))
                return false;
        }
        return Speed() == iSpeed;
    }
    int Speed() const override { return m_controller.GetPlaybackSpeed(); }
    bool StartClip() override { return m_controller.StartClips(); }
    bool StopClip() override { return m_controller.StopClips(); }
    bool ClipFinished(CNotes::Note& note) const override { return m_notes.Find(Controller::EventClipFinished, &note); }
    bool ClipFailed() const override
    {
        return m_notes.Find(Controller::EventClipFailed) || m_notes.Find(Controller::EventClipWriteFailed);
    }
    const Retrova::CBasePlayback* Playback() const override { return m_controller.GetPlayback(); }

private:
    std::vector<std::unique_ptr<Retrova::CPlaybackFile>> m_files = RecordingFiles();
    QObject m_receiver;
    CNotes m_notes;
    Controller m_controller; // last: gone first, its playback stopped before the rest
};

using MakeRoad = std::unique_ptr<CPlaybackRoad> (*)();

std::unique_ptr<CPlaybackRoad> MakeLibraryRoad()
{
    return std::make_unique<CLibraryRoad>();
}

std::unique_ptr<CPlaybackRoad> MakeControllerRoad()
{
    return std::make_unique<CControllerRoad>();
}

// The figures of each road and floor by name, printed in this order.
const char* const kRoadNames[] = {"controller", "library"};
const char* const kRunNames[] = {"controller", "library", "floor", "writer", "ffmpeg"};

// ---- seek ---------------------------------------------------------------------------------

struct SeekRun
{
    bool bRan = false;
    bool bChecked = false;
    std::vector<double> ms;
};
std::map<std::string, SeekRun> g_seeks;

// Times each seek from the call to the paint of the first frame read back at its time.
void MeasureSeeks(benchmark::State& state, SeekRun& run, CShownFrames& shown,
                  const std::function<bool(int64_t i64Seconds)>& seek)
{
    run.bRan = true;
    for (int64_t i64Seconds : SeekTargets(g_iSeeks)) {
        WaitMs(kSettleMs);
        const int64_t i64From = i64Seconds * 1000;
        const int64_t i64To = i64From + kFrameMs;
        // Only the frames of the new time are grabbed: grabs of others would delay the paint measured.
        WaitFor([&] { return !shown.GrabPending(); }, kFrameWaitMs);
        shown.Reset([i64From, i64To](int64_t i64Ms) { return i64Ms >= i64From && i64Ms <= i64To; });
        const double dCalled = NowMs();
        if (!seek(i64Seconds)) {
            Fail(state, "a seek was refused");
            return;
        }
        if (!WaitFor([&] { return shown.FirstRead(i64From, i64To) != nullptr; }, kFrameWaitMs)) {
            Fail(state, "no frame of the time sought was shown");
            return;
        }
        run.ms.push_back(shown.FirstRead(i64From, i64To)->dPaintedMs - dCalled);
    }
    shown.Reset();
    if (shown.WrongCamera() > 0) {
        Fail(state, "a stamp of another camera was shown");
        return;
    }
    run.bChecked = int(run.ms.size()) == g_iSeeks;
    state.counters["median_ms"] = Median(run.ms);
    state.counters["p90_ms"] = Percentile(run.ms, 0.9);
}

void BM_Seek(benchmark::State& state, MakeRoad make, const char* pName)
{
    for (auto _ : state) {
        Tile tile;
        CShownFrames shown(&tile.window, tile.hWnd);
        const std::unique_ptr<CPlaybackRoad> pRoad = make();
        if (!pRoad->Start(tile, kRecordingsMs)) {
            Fail(state, "the playback did not start");
            return;
        }
        MeasureSeeks(state, g_seeks[pName], shown, [&pRoad](int64_t i64Seconds) { return pRoad->Seek(i64Seconds); });
    }
}

void BM_SeekFloor(benchmark::State& state)
{
    for (auto _ : state) {
        Tile tile;
        CShownFrames shown(&tile.window, tile.hWnd);
        const MediaKit::CSyntheticCamera camera(kCameraID, Tessarel::Simulation::FindCamera(kCameraID)->GetCameraName(),
                                                kCameraSize, kFps);
        auto pSlot = std::make_shared<Lumivue::CFrameSlot>(tile.hWnd, kCameraID);
        CRenderThread thread;
        const auto show = [&](int64_t i64Ms) {
            thread.Post([&camera, pSlot, i64Ms] { pSlot->Publish(camera.Render(i64Ms), i64Ms); });
        };
        // The surface made and a frame shown, as the playback has before its first seek.
        show(kRecordingsMs);
        if (!WaitFor([&] { return !shown.Frames().empty(); }, kFrameWaitMs)) {
            Fail(state, "the surface showed nothing");
            return;
        }
        MeasureSeeks(state, g_seeks["floor"], shown, [&](int64_t i64Seconds) {
            show(i64Seconds * 1000);
            return true;
        });
        pSlot->Deactivate();
    }
}

// ---- speeds ------------------------------------------------------------------------------

struct SpeedRun
{
    bool bChecked = false;
    double dRatio = 0;     // stamps moved against the wall clock, over 2^s
    double dFps = 0;       // frames painted a second
    int64_t i64Painted = 0;
    int64_t i64Read = 0;
};
std::map<std::string, std::map<int, SpeedRun>> g_speeds;
SpeedRun g_speedFloor;

// Plays for the run's length with every paint grabbed; the frames read back make the figures.
SpeedRun MeasureShown(CShownFrames& shown, double dFactor)
{
    SpeedRun run;
    shown.Reset();
    const double dStart = NowMs();
    WaitMs(g_iSpeedSeconds * 1000);
    WaitFor([&] { return !shown.GrabPending(); }, kFrameWaitMs);
    const double dWall = NowMs() - dStart;
    const std::vector<Shown> read = shown.Read();
    run.i64Painted = int64_t(shown.Frames().size());
    run.i64Read = int64_t(read.size());
    run.dFps = 1000.0 * double(run.i64Painted) / dWall;
    if (read.size() < 2)
        return run;
    bool bForward = true;
    for (size_t i = 1; i < read.size(); ++i)
        bForward = bForward && read[i].i64FrameMs > read[i - 1].i64FrameMs;
    const double dStamps = double(read.back().i64FrameMs - read.front().i64FrameMs);
    const double dPaints = read.back().dPaintedMs - read.front().dPaintedMs;
    run.dRatio = dPaints > 0 ? dStamps / dPaints / dFactor : 0;
    const double dTolerance = kSpeedTolerance + 2.0 * kFrameMs / dPaints;
    run.bChecked = bForward && std::abs(run.dRatio - 1.0) <= dTolerance;
    return run;
}

void BM_Speeds(benchmark::State& state, MakeRoad make, const char* pName)
{
    for (auto _ : state) {
        Tile tile;
        CShownFrames shown(&tile.window, tile.hWnd);
        const std::unique_ptr<CPlaybackRoad> pRoad = make();
        if (!pRoad->Start(tile, kRecordingsMs)) {
            Fail(state, "the playback did not start");
            return;
        }
        std::map<int, SpeedRun>& runs = g_speeds[pName];
        for (int s = kMinSpeed; s <= kMaxSpeed; ++s) {
            if (!pRoad->SetSpeed(s) || pRoad->Speed() != s) {
                Fail(state, "a speed was refused");
                return;
            }
            WaitMs(kSettleMs);
            runs[s] = MeasureShown(shown, std::ldexp(1.0, s));
            if (!runs[s].bChecked)
                Fail(state, "the stamps did not move at the speed set");
        }
        if (shown.WrongCamera() > 0)
            Fail(state, "a stamp of another camera was shown");
    }
}

void BM_SpeedsFloor(benchmark::State& state)
{
    for (auto _ : state) {
        Tile tile;
        CShownFrames shown(&tile.window, tile.hWnd);
        const MediaKit::CSyntheticCamera camera(kCameraID, Tessarel::Simulation::FindCamera(kCameraID)->GetCameraName(),
                                                kCameraSize, kFps);
        auto pSlot = std::make_shared<Lumivue::CFrameSlot>(tile.hWnd, kCameraID);
        std::atomic<bool> bRun{true};
        // Each frame a frame later than the one before, so every paint is of a new frame.
        std::thread loop([&] {
            for (int64_t i64Ms = kRecordingsMs; bRun; i64Ms += kFrameMs)
                pSlot->Publish(camera.Render(i64Ms), i64Ms);
        });
        WaitMs(kSettleMs);
        // The loop's frames are a frame apart however fast they come: no ratio to check. A grab
        // mostly finds a newer frame than the one painted, so few paints are read back; those
        // read show the window gets the camera's frames.
        g_speedFloor = MeasureShown(shown, 1.0);
        g_speedFloor.bChecked = g_speedFloor.i64Read > 0 && shown.WrongCamera() == 0;
        bRun = false;
        loop.join();
        pSlot->Deactivate();
        if (!g_speedFloor.bChecked)
            Fail(state, "the loop showed nothing");
    }
}

// ---- clip --------------------------------------------------------------------------------

QTemporaryDir g_dir;

struct ClipRun
{
    bool bRan = false;
    bool bChecked = false;
    double dMs = 0;          // start to finished file
    int iFrames = 0;         // in the file
    double dDuration = 0;    // ffprobe's, seconds
    int iDistinct = 0;       // distinct pictures
    double dShownFps = -1;   // frames the playback showed a second while the clip took them
    std::string strWhat;     // what failed
};
std::map<std::string, ClipRun> g_clips;
// The stamps of the clip's frames, in order: the floors encode the same pictures.
std::vector<int64_t> g_clipStamps;

constexpr int64_t kClipFromMs = kRecordingsMs + kHourMs / 2;
// The clip writer repeats pictures over steps up to this long; a longer one is a hole in time.
constexpr int64_t kMaxClipFillMs = 1000;

int ClipSpeed()
{
    int s = 0;
    while (s < kMaxSpeed && (2 << s) <= g_iClipFactor)
        ++s;
    return s;
}

// The clip's own pictures when it was made; else the recording stepped as at its speed.
std::vector<int64_t> ClipPictures()
{
    if (!g_clipStamps.empty())
        return g_clipStamps;
    const int s = ClipSpeed();
    std::vector<int64_t> stamps;
    for (int i = 0; i < g_iClipSeconds * kFps; ++i)
        stamps.push_back(kClipFromMs + int64_t((i >> s) << s) * kFrameMs);
    return stamps;
}

int Distinct(const std::vector<int64_t>& stamps)
{
    int n = stamps.empty() ? 0 : 1;
    for (size_t i = 1; i < stamps.size(); ++i)
        n += stamps[i] != stamps[i - 1] ? 1 : 0;
    return n;
}

// Checks a file of the camera's pictures with ffprobe: its frames and its duration.
bool Probe(const QString& strPath, int iExpected, int iShortBy, int iSlack, ClipRun& run)
{
    const QMap<QString, QString> probe = ProbeVideo(strPath);
    run.iFrames = probe.value(QStringLiteral("nb_read_frames")).toInt();
    run.dDuration = probe.value(QStringLiteral("duration")).toDouble();
    if (run.iFrames < iExpected - iShortBy || run.iFrames > iExpected + iSlack) {
        run.strWhat = "ffprobe counted another number of frames";
        return false;
    }
    if (std::abs(run.dDuration * kFps - run.iFrames) > 1.0) {
        run.strWhat = "the file's duration does not match its frames";
        return false;
    }
    return true;
}

// The stamps of every frame of the file; empty when one cannot be read.
std::vector<int64_t> DecodedStamps(const QString& strPath)
{
    std::vector<int64_t> stamps;
    MediaKit::CMediaDecoder decoder;
    if (!decoder.Open(strPath.toStdString()))
        return {};
    MediaKit::DecodedFrame frame;
    while (decoder.ReadFrame(frame) == MediaKit::CMediaDecoder::ReadResult::Frame) {
        const std::vector<MediaKit::StampInfo> read =
            MediaKit::CStampReader::Read(frame.image, MediaKit::CStampReader::ViewRow::Ignore);
        if (read.size() != 1 || read.front().iCameraID != kCameraID)
            return {};
        stamps.push_back(read.front().i64Ms);
    }
    return stamps;
}

// A floor's file checked: every frame given, each the picture given.
void CheckFloorFile(benchmark::State& state, const QString& strPath, const std::vector<int64_t>& stamps, ClipRun& run)
{
    if (!Probe(strPath, int(stamps.size()), 0, 0, run)) {
        Fail(state, run.strWhat.c_str());
        return;
    }
    if (DecodedStamps(strPath) != stamps) {
        Fail(state, "the file does not hold the pictures given");
        return;
    }
    run.iDistinct = Distinct(stamps);
    run.bChecked = true;
    state.counters["ms"] = run.dMs;
    state.counters["frames"] = run.iFrames;
}

// Renders the pictures in order, each distinct one once, handing every frame to `take`.
template <typename Take>
void RenderPictures(const std::vector<int64_t>& stamps, Take take)
{
    const MediaKit::CSyntheticCamera camera(kCameraID, Tessarel::Simulation::FindCamera(kCameraID)->GetCameraName(),
                                            kCameraSize, kFps);
    QImage picture;
    int64_t i64Rendered = -1;
    for (size_t i = 0; i < stamps.size(); ++i) {
        if (stamps[i] != i64Rendered) {
            camera.RenderInto(picture, stamps[i]);
            if (picture.format() != QImage::Format_RGB32)
                picture = picture.convertToFormat(QImage::Format_RGB32);
            i64Rendered = stamps[i];
        }
        if (!take(picture, int64_t(i)))
            return;
    }
}

void BM_Clip(benchmark::State& state, MakeRoad make, const char* pName)
{
    const int s = ClipSpeed();
    const int64_t i64ClipMs = int64_t(g_iClipSeconds) * 1000;
    const int iExpected = g_iClipSeconds * kFps;
    // The stop lands on the playback's thread after the frames queued before it: up to a
    // second of recording more.
    const int iSlack = kFps + (1 << s);
    // A frame shown between reading the last frame's time and the clip's start moves the
    // clip's first frame, and so its end, by one shown frame.
    const int iShortBy = 1 << s;
    // Every picture the speed steps to, but for a tenth and for a second of frames shown: else
    // the playback fell behind while writing, or the clip's encoder had no room for pictures,
    // and the clip repeats pictures in place of the ones it left out.
    const int iMinDistinct = iExpected * 9 / (10 << s) - kFps;
    for (auto _ : state) {
        Retrova::Simulation::SetClipDirectory(QDir(g_dir.path()).filePath(QStringLiteral("clips")).toStdString());
        Tile tile;
        const std::unique_ptr<CPlaybackRoad> pRoad = make();
        ClipRun& clip = g_clips[pName];
        clip.bRan = true;
        if (!pRoad->Start(tile, kClipFromMs) || !pRoad->SetSpeed(s)) {
            Fail(state, "the playback did not start at the clip's speed");
            return;
        }
        WaitMs(kSettleMs);
        const int64_t i64Before = Retrova::Simulation::LastFrameTimeMs(pRoad->Playback());
        const uint64_t u64ShownBefore = Retrova::Simulation::FramesShown(pRoad->Playback());
        const double dStart = NowMs();
        if (!pRoad->StartClip()) {
            Fail(state, "the clip did not start");
            return;
        }
        // The clip starts with the frame after the one shown before the start.
        const int64_t i64Until = i64Before + (kFrameMs << s) + i64ClipMs - kFrameMs;
        double dStopMs = 0;
        uint64_t u64ShownAtStop = 0;
        const auto reached = [&] {
            if (Retrova::Simulation::LastFrameTimeMs(pRoad->Playback()) < i64Until)
                return false;
            dStopMs = NowMs();
            u64ShownAtStop = Retrova::Simulation::FramesShown(pRoad->Playback());
            return true;
        };
        if (!WaitFor(reached, int(i64ClipMs >> s) + kFrameWaitMs)
            || !pRoad->StopClip()) {
            Fail(state, "the clip did not run its length");
            return;
        }
        CNotes::Note finished;
        if (!WaitFor([&] { return pRoad->ClipFinished(finished); }, kClipFinishWaitMs)) {
            Fail(state, pRoad->ClipFailed() ? "the clip failed" : "the clip did not finish");
            return;
        }
        clip.dMs = finished.dAtMs - dStart;
        if (dStopMs > dStart)
            clip.dShownFps = 1000.0 * double(u64ShownAtStop - u64ShownBefore) / (dStopMs - dStart);
        const QString strPath = QString::fromLocal8Bit(finished.strPath.c_str());
        if (!Probe(strPath, iExpected, iShortBy, iSlack, clip)) {
            Fail(state, clip.strWhat.c_str());
            return;
        }
        const std::vector<int64_t> stamps = DecodedStamps(strPath);
        if (int(stamps.size()) != clip.iFrames) {
            Fail(state, "a frame of the clip did not show the camera's stamp");
            return;
        }
        // Forward from after the start, no hole in time: the file's length is the recording's.
        bool bSteps = stamps.front() > i64Before;
        for (size_t i = 1; i < stamps.size(); ++i)
            bSteps = bSteps && stamps[i] >= stamps[i - 1] && stamps[i] - stamps[i - 1] <= kMaxClipFillMs;
        const int64_t i64Spanned = stamps.back() - stamps.front() + kFrameMs;
        if (!bSteps || std::abs(i64Spanned - int64_t(clip.iFrames) * kFrameMs) > (kFrameMs << s)) {
            Fail(state, "the clip's pictures are not the recording played");
            return;
        }
        clip.iDistinct = Distinct(stamps);
        if (clip.iDistinct < iMinDistinct) {
            Fail(state, "the playback fell behind while writing the clip");
            return;
        }
        g_clipStamps = stamps;
        clip.bChecked = true;
        state.counters["ms"] = clip.dMs;
        state.counters["frames"] = clip.iFrames;
    }
}

// The clip writer alone on the same pictures: what the clip costs without the playback's pacing.
void BM_ClipWriter(benchmark::State& state)
{
    const std::vector<int64_t> stamps = ClipPictures();
    for (auto _ : state) {
        ClipRun& run = g_clips["writer"];
        run.bRan = true;
        const QString strPath = QDir(g_dir.path()).filePath(QStringLiteral("writer.mp4"));
        MediaKit::CMediaWriter writer;
        const double dStart = NowMs();
        bool bOk = writer.Open(strPath.toStdString(), kCameraSize.width(), kCameraSize.height(), kFps);
        if (bOk) {
            // On the file's frame grid, as the clip writer places them.
            RenderPictures(stamps, [&](const QImage& picture, int64_t i64Frame) {
                bOk = writer.WriteFrame(picture, i64Frame * kFrameMs);
                return bOk;
            });
        }
        bOk = bOk && writer.Close();
        run.dMs = NowMs() - dStart;
        if (!bOk) {
            Fail(state, "the writer failed");
            return;
        }
        CheckFloorFile(state, strPath, stamps, run);
    }
}

void BM_ClipFfmpeg(benchmark::State& state)
{
    const std::vector<int64_t> stamps = ClipPictures();
    const QString strEncoder = QString::fromStdString(MediaKit::CMediaWriter::PreferredEncoder());
    for (auto _ : state) {
        ClipRun& run = g_clips["ffmpeg"];
        run.bRan = true;
        const QString strPath = QDir(g_dir.path()).filePath(QStringLiteral("ffmpeg.mp4"));
        QFile::remove(strPath);
        // The clip writer's settings: its encoder and options, bilinear conversion from
        // 32-bit pixels to 4:2:0, a key frame a second, a fragment at each.
        QStringList args = {QStringLiteral("-hide_banner"), QStringLiteral("-v"), QStringLiteral("error"),
                            QStringLiteral("-f"), QStringLiteral("rawvideo"), QStringLiteral("-pix_fmt"),
                            QStringLiteral("bgra"), QStringLiteral("-s"),
                            QStringLiteral("%1x%2").arg(kCameraSize.width()).arg(kCameraSize.height()),
                            QStringLiteral("-r"), QString::number(kFps), QStringLiteral("-i"), QStringLiteral("-"),
                            QStringLiteral("-c:v"), strEncoder, QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                            QStringLiteral("-sws_flags"), QStringLiteral("bilinear"), QStringLiteral("-g"),
                            QString::number(kFps), QStringLiteral("-threads"), QStringLiteral("0")};
        if (strEncoder == QLatin1String("libx264"))
            args << QStringLiteral("-preset") << QStringLiteral("veryfast") << QStringLiteral("-tune")
                 << QStringLiteral("zerolatency");
        else
            args << QStringLiteral("-q:v") << QStringLiteral("4");
        args << QStringLiteral("-movflags") << QStringLiteral("frag_keyframe+empty_moov+default_base_moof")
             << QStringLiteral("-f") << QStringLiteral("mp4") << strPath;
        QProcess ffmpeg;
        ffmpeg.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const double dStart = NowMs();
        ffmpeg.start(FfmpegProgram(), args);
        if (!ffmpeg.waitForStarted()) {
            Fail(state, "ffmpeg did not start");
            return;
        }
        const qint64 iFrameBytes = qint64(kCameraSize.width()) * kCameraSize.height() * 4;
        RenderPictures(stamps, [&](const QImage& picture, int64_t) {
            ffmpeg.write(reinterpret_cast<const char*>(picture.constBits()), iFrameBytes);
            // Two frames in flight at most, as a pipe would hold.
            while (ffmpeg.bytesToWrite() > 2 * iFrameBytes)
                if (!ffmpeg.waitForBytesWritten(-1))
                    return false;
            return true;
        });
        ffmpeg.closeWriteChannel();
        const bool bDone = ffmpeg.waitForFinished(-1) && ffmpeg.exitStatus() == QProcess::NormalExit
                           && ffmpeg.exitCode() == 0;
        run.dMs = NowMs() - dStart;
        if (!bDone) {
            Fail(state, "ffmpeg failed");
            return;
        }
        CheckFloorFile(state, strPath, stamps, run);
    }
}

BENCHMARK_CAPTURE(BM_Seek, controller, &MakeControllerRoad, "controller")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Seek, library, &MakeLibraryRoad, "library")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeekFloor)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Speeds, controller, &MakeControllerRoad, "controller")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Speeds, library, &MakeLibraryRoad, "library")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpeedsFloor)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Clip, controller, &MakeControllerRoad, "controller")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Clip, library, &MakeLibraryRoad, "library")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClipWriter)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClipFfmpeg)->Iterations(1)->Unit(benchmark::kMillisecond);

const char* Met(bool b)
{
    return b ? "met" : "missed";
}

void PrintSeeks(const char* pName, const SeekRun& run)
{
    if (!run.bRan)
        return;
    std::printf("  %-12s %zu seeks: median %.1f ms, p90 %.1f ms, max %.1f ms%s\n", pName, run.ms.size(), Median(run.ms),
                Percentile(run.ms, 0.9), Percentile(run.ms, 1.0), run.bChecked ? "" : " (FAILED)");
}

void PrintSpeed(const char* pName, const SpeedRun& run, bool bRatio)
{
    std::printf("  %-15s", pName);
    if (bRatio)
        std::printf(" stamps/wall %.3f of the speed,", run.dRatio);
    std::printf(" %.1f frames shown a second (%lld painted, %lld read back)%s\n", run.dFps,
                static_cast<long long>(run.i64Painted), static_cast<long long>(run.i64Read),
                run.bChecked ? "" : " (FAILED)");
}

void PrintClip(const char* pName, const ClipRun& run)
{
    if (!run.bRan)
        return;
    char shown[64] = "";
    if (run.dShownFps >= 0)
        std::snprintf(shown, sizeof(shown), ", %.1f frames shown a second meanwhile", run.dShownFps);
    std::printf("  %-12s %.0f ms to the finished file, %d frames (%.0f fps), %.2f s, %d distinct pictures%s%s\n",
                pName, run.dMs, run.iFrames, run.dMs > 0 ? 1000.0 * run.iFrames / run.dMs : 0.0, run.dDuration,
                run.iDistinct, shown, run.bChecked ? "" : " (FAILED)");
}

} // namespace

int main(int argc, char** argv)
{
    const std::unique_ptr<QApplication> pApp = KorvaneBench::StartGui(argc, argv);
    KorvaneBench::CameraSite site;
    site.iFirstID = kCameraID;
    site.mediaSize = kCameraSize;
    site.iFps = kFps;
    if (!KorvaneBench::LoadCameraSite(site) || !g_dir.isValid())
        return 1;
    // The controller asks for rights and disk space and shows notices: granted, enough, recorded only.
    Tessarel::Simulation::SetWidgetsShown(false);
    Tessarel::Simulation::GrantAllRights();
    Tessarel::Simulation::SetForcedDiskSpace(1);
    // Debug lines (the controller's time display each tick) would cost the GUI thread a write each.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));

    const int iExitCode = KorvaneBench::RunBenchmarks();

    std::printf("\nplayback of 1280x720 recordings at %d fps into a %dx%d window; %u cores\n", kFps, kTileSize.width(),
                kTileSize.height(), std::thread::hardware_concurrency());
    std::printf("seek, call to the first frame of the time shown (stamp read back, within %lld ms):\n",
                static_cast<long long>(kFrameMs));
    for (const char* pName : kRunNames)
        if (g_seeks.count(pName))
            PrintSeeks(pName, g_seeks[pName]);
    for (const char* pName : kRoadNames)
        if (g_seeks[pName].bChecked)
            std::printf("  goal (%s): median <= %.0f ms: %s\n", pName, kSeekGoalMs,
                        Met(Median(g_seeks[pName].ms) <= kSeekGoalMs));

    std::printf("speeds, %d s each:\n", g_iSpeedSeconds);
    for (const char* pName : kRoadNames) {
        for (const auto& speed : g_speeds[pName]) {
            char name[32];
            std::snprintf(name, sizeof(name), speed.first < 0 ? "%s 1/%d" : "%s %d", pName, 1 << std::abs(speed.first));
            PrintSpeed(name, speed.second, true);
        }
    }
    PrintSpeed("floor", g_speedFloor, false);

    const int s = ClipSpeed();
    std::printf("clip of %d s of recording at speed %d (%d s of playing at least), %s:\n", g_iClipSeconds, 1 << s,
                g_iClipSeconds >> s, MediaKit::CMediaWriter::PreferredEncoder().c_str());
    for (const char* pName : kRunNames)
        if (g_clips.count(pName))
            PrintClip(pName, g_clips[pName]);
    const ClipRun& ffmpeg = g_clips["ffmpeg"];
    const ClipRun& writer = g_clips["writer"];
    for (const char* pName : kRoadNames) {
        const ClipRun& clip = g_clips[pName];
        if (clip.bChecked && ffmpeg.bChecked) {
            const double dRatio = ffmpeg.dMs / clip.dMs;
            std::printf("  %s: clip speed against ffmpeg %.2fx (the writer alone %.2fx); goal >= %.1fx: %s\n", pName,
                        dRatio, writer.bChecked ? ffmpeg.dMs / writer.dMs : 0.0, kClipGoalRatio,
                        Met(dRatio >= kClipGoalRatio));
        }
    }
    return iExitCode;
}
