#include "BasePlayback.h"

#include "Errors.h"
#include "Injection.h"
#include "PlaybackFile.h"
#include "PlaybackVideo.h"
#include "WorkerThread.h"

#include <calyxdesk/ICamera.h>
#include <calyxdesk/Simulation.h>
#include <tessarel/Simulation.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace Retrova {

namespace {

constexpr int kDefaultFps = 25;
constexpr size_t kEagleEyeSwitchSize = 20;

double SpeedFactor(int iSpeed)
{
    // Speed is a power of two: 0 is normal, 1 is double and -2 is a quarter.
    return std::ldexp(1.0, iSpeed);
}

} // namespace

// The video object needs the port of m_player, so m_player has to be declared before m_video in
// the class.
CBasePlayback::CBasePlayback()
    : m_video(std::make_unique<CPlaybackVideo>(m_player.GetPort()))
    , m_worker(std::make_unique<CWorkerThread>())
{
}

CBasePlayback::~CBasePlayback()
{
    StopPlayback();
    // Destroys the worker by hand while the other members still exist, because its queued
    // functions use this object.
    m_worker.reset();
}

int CBasePlayback::GetPort() const
{
    return m_player.GetPort();
}

bool CBasePlayback::TakeInjected() const
{
    // On true the callers return false at once, before changing anything and without calling Fail
    // themselves.
    return Injection::TakeCallFailure(this);
}

// ---- parameters --------------------------------------------------------------

bool CBasePlayback::SetParamsImpl(WId hWnd, calyxdesk::ICamera* pCamera, const std::vector<CPlaybackFile*>& files)
{
    if (TakeInjected())
        return false;
    if (!hWnd || !pCamera || pCamera->GetCameraID() == -1)
        return Fail(ERROR_INVALID_PARAM);
    std::vector<std::unique_ptr<CPlaybackFile>> copies;
    for (const CPlaybackFile* pFile : files) {
        if (pFile && pFile->GetFileEndTimeMs() > pFile->GetFileBegTimeMs())
            copies.emplace_back(pFile->Clone());
    }
    if (copies.empty())
        return Fail(ERROR_INVALID_PARAM);
    std::stable_sort(copies.begin(), copies.end(), [](const auto& a, const auto& b) {
        return a->GetFileBegTimeMs() < b->GetFileBegTimeMs();
    });
    StopPlayback();

    CPlaybackVideo::Source source;
    source.iCameraID = pCamera->GetCameraID();
    source.strCameraName = pCamera->GetCameraName();
    if (const calyxdesk::Simulation::CSimCamera* pSim = Tessarel::Simulation::FindCamera(source.iCameraID)) {
        const calyxdesk::Simulation::CameraMedia media = pSim->Media();
        source.iWidth = media.iWidth;
        source.iHeight = media.iHeight;
        source.iFps = media.iFps > 0 ? media.iFps : kDefaultFps;
        source.bThermal = media.bThermal;
    }
    m_video->SetSource(source);
    m_video->SetWindow(hWnd);

    std::lock_guard<std::mutex> lock(m_mutex);
    m_pCamera = pCamera;
    m_camera = pCamera->GetCameraStruct();
    m_files = std::move(copies);
    m_iFps = source.iFps;
    m_iWidth = source.iWidth;
    m_iHeight = source.iHeight;
    m_bThermal = source.bThermal;
    m_iCurrent = -1;
    m_bPictureSizeKnown = false;
    m_bEnable = true;
    return true;
}

bool CBasePlayback::SetCameraImpl(calyxdesk::ICamera* pCamera)
{
    if (TakeInjected())
        return false;
    if (!pCamera || pCamera->GetCameraID() == -1)
        return Fail(ERROR_INVALID_PARAM);
    // Replaces only the camera details; files, position and mode are left as they are.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pCamera = pCamera;
    m_camera = pCamera->GetCameraStruct();
    return true;
}

void CBasePlayback::DisableParamsImpl()
{
    StopPlayback();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bEnable = false;
    m_bThermal = false;
    m_pCamera = nullptr;
    m_camera = calyxdesk::CameraStruct();
    m_files.clear();
    m_iCurrent = -1;
}

// ---- the clock -----------------------------------------------------------------

int64_t CBasePlayback::ClockLocked(Clock::time_point now) const
{
    // While opening, paused, stepping or stopped, time stands still at the anchor.
    if (m_mode != Mode::Playing || m_bPaused || m_bFrame)
        return m_i64AnchorMs;
    // With the anchor at 10000 ms, speed 1 and 500 ms of real time gone, the clock reads 11000
    // forward and 9000 in reverse.
    const double elapsedMs = std::chrono::duration<double, std::milli>(now - m_anchorWall).count();
    const double movedMs = elapsedMs * SpeedFactor(m_iSpeed);
    return m_i64AnchorMs + (m_bReverse ? -1 : 1) * int64_t(movedMs);
}

void CBasePlayback::ReanchorLocked(Clock::time_point now)
{
    // Folds the time moved so far into the anchor. Call it before changing speed, pause or frame
    // mode: otherwise the new setting would apply to all the time since the old anchor, and a
    // second played at normal speed would count as two after a switch to double.
    m_i64AnchorMs = ClockLocked(now);
    m_anchorWall = now;
}

int64_t CBasePlayback::FrameMsLocked(int64_t i64ClockMs) const
{
    // Finds the frame by rounding down, then its begin by rounding up. At 30 fps, 1050 ms is frame
    // 31, which begins at 1034; rounding down to 1033 would fall back into frame 30.
    const int64_t frame = i64ClockMs * m_iFps / 1000;
    // The first instant whose frame number is `frame`.
    return (frame * 1000 + m_iFps - 1) / m_iFps;
}

int64_t CBasePlayback::FrameStepMs(int64_t i64FrameMs, int iFrames) const
{
    // At 25 fps, one step from 1040 ms goes from frame 26 to 27, giving 1080. The rounding matches
    // FrameMsLocked, so the result is itself a frame's begin.
    const int64_t frame = i64FrameMs * m_iFps / 1000 + iFrames;
    return (frame * 1000 + m_iFps - 1) / m_iFps;
}

// Finds where play can go on from a time, moving on in the playing direction if no file covers it.
// With files at 0-1000 and 5000-8000 ms, the time 3000 gives the second file at 5000 forward, and
// the first at 999 in reverse. On false the two outputs are not set.
bool CBasePlayback::LocateLocked(int64_t i64TimeMs, bool bReverse, int& iIndex, int64_t& i64AtMs) const
{
    const int n = int(m_files.size());
    if (!bReverse) {
        for (int i = 0; i < n; ++i) {
            // A file's end is exclusive, so a time equal to it belongs to the next file.
            if (m_files[i]->GetFileEndTimeMs() > i64TimeMs) {
                iIndex = i;
                i64AtMs = std::max(i64TimeMs, m_files[i]->GetFileBegTimeMs());
                return true;
            }
        }
        return false;
    }
    for (int i = n - 1; i >= 0; --i) {
        if (m_files[i]->GetFileBegTimeMs() <= i64TimeMs) {
            iIndex = i;
            // The last instant inside a file is one millisecond before its end.
            i64AtMs = std::min(i64TimeMs, m_files[i]->GetFileEndTimeMs() - 1);
            return true;
        }
    }
    return false;
}

// Keeps the clock inside the files: true means play goes on, possibly in another file, and false
// means it has ended. It may change the clock, the current file and the anchor, and add a switch
// notice.
bool CBasePlayback::BoundLocked(int64_t& i64ClockMs, std::vector<PlaybackNotifyInfo>& notes)
{
    if (m_iCurrent < 0 || m_iCurrent >= int(m_files.size()))
        return false;
    const CPlaybackFile& current = *m_files[m_iCurrent];
    if (!m_bReverse && i64ClockMs < current.GetFileEndTimeMs())
        return true;
    if (m_bReverse && i64ClockMs >= current.GetFileBegTimeMs())
        return true;
    int iNext = -1;
    int64_t i64At = 0;
    const bool bFound = LocateLocked(i64ClockMs, m_bReverse, iNext, i64At);
    // Only a file further along in the playing direction is accepted, so play can't return to one
    // it has already left.
    if (!bFound || (!m_bReverse && iNext <= m_iCurrent) || (m_bReverse && iNext >= m_iCurrent)) {
        // Past the last file in the playing direction: the playback ends on its last frame.
        i64ClockMs = m_bReverse ? m_files.front()->GetFileBegTimeMs() : m_files.back()->GetFileEndTimeMs() - 1;
        return false;
    }
    m_iCurrent = iNext;
    if (i64At != i64ClockMs) {
        // A gap: the clock jumps over it.
        i64ClockMs = i64At;
        // Without a new anchor the next tick would compute a time inside the gap again. Files that
        // follow each other directly need none.
        m_i64AnchorMs = i64At;
        m_anchorWall = Clock::now();
    }
    // Built after m_iCurrent changes, so the notice describes the file being entered.
    notes.push_back(NoteLocked(PLAYBACK_SWITCH_FILE));
    return true;
}

// ---- notifications ---------------------------------------------------------------

PlaybackNotifyInfo CBasePlayback::NoteLocked(int iCode) const
{
    PlaybackNotifyInfo info;
    info.iCode = iCode;
    info.iPort = m_player.GetPort();
    info.camera = m_camera;
    info.bSync = m_bSync;
    info.bReverse = m_bReverse;
    // Without a valid current file the notice still goes out, with its file details left at their
    // defaults.
    if (m_iCurrent >= 0 && m_iCurrent < int(m_files.size())) {
        const CPlaybackFile& file = *m_files[m_iCurrent];
        info.fileInfo.strFileName = file.GetFileName();
        info.fileInfo.strFilePath = file.GetFileName();
        info.fileInfo.i64StartTime = file.GetFileBegTime();
        info.fileInfo.i64EndTime = file.GetFileEndTime();
        info.fileInfo.u64FileSize = file.GetFileSize();
        info.iFileIndex = m_iCurrent;
    }
    return info;
}

// Takes m_mutex itself, so it must not be called with the lock held. The notice records the state
// at this moment, not at delivery.
void CBasePlayback::Post(int iCode)
{
    PlaybackNotifyInfo info;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        info = NoteLocked(iCode);
    }
    PostNote(info);
}

void CBasePlayback::PostNote(const PlaybackNotifyInfo& info)
{
    // The notice is copied into the queued function, so the caller's object may go away before
    // delivery.
    m_worker->Post([this, info] { Deliver(info); });
}

void CBasePlayback::Deliver(const PlaybackNotifyInfo& info)
{
    // Observers get a pointer to a temporary notice and must copy what they want to keep after the
    // callback.
    NotifyObservers([&](CPlaybackObserver* pObserver) { pObserver->OnPlaybackNotify(&info); });
}

// ---- frames ----------------------------------------------------------------------

void CBasePlayback::ShowAt(int64_t i64FrameMs, uint64_t u64Generation)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A stop or start between queueing and running has raised the generation, and an old frame
        // must not appear over the new state.
        if (u64Generation != m_u64Generation)
            return; // stopped or restarted since
    }
    ShowFrame(i64FrameMs);
}

void CBasePlayback::ShowFrame(int64_t i64FrameMs)
{
    m_video->Show(i64FrameMs);
    DeliverThermometry(i64FrameMs);
}

void CBasePlayback::DeliverThermometry(int64_t i64FrameMs)
{
    int iLoginID = -1;
    int iChannel = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_bThermal)
            return;
        iLoginID = m_camera.iLoginID;
        iChannel = m_camera.iChannelNo;
    }
    // Held during the call, so that unregistering waits for a running one.
    std::lock_guard<std::recursive_mutex> lock(m_dataMutex);
    if (!m_pfnData)
        return;
    const std::vector<uint8_t> block = Injection::ThermometryBlock(iLoginID, iChannel, i64FrameMs);
    if (block.empty())
        return;
    Sonivar::AdditionDataInfo info;
    info.iDataType = Sonivar::kAdditionDataThermometry;
    info.pData = block.data();
    info.uDataLen = static_cast<unsigned int>(block.size());
    ++m_u64DataCalls;
    m_pfnData(m_player.GetPort(), &info, m_pDataUser);
}

void CBasePlayback::PollClip()
{
    // A clip whose write failed: its encoder is through before anyone stopped it.
    if (m_video->ClipDone())
        FinishClip();
}

void CBasePlayback::FinishClip()
{
    // Several paths lead here, such as a stop, the end of playback and a failed frame; after the
    // first has closed the clip, the others do nothing.
    if (!m_video->IsClipping())
        return;
    CPlaybackVideo::Clip clip;
    const bool bWritten = m_video->EndClip(clip);
    PlaybackNotifyInfo note;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        note = NoteLocked(PLAYBACK_CLIP_STOPPED);
    }
    const QString strPath = QString::fromStdString(clip.strPath);
    // The notice was filled from the recording being played; its file details are replaced by
    // those of the clip.
    note.fileInfo = Sonivar::VideoFileInfo();
    note.fileInfo.strFilePath = strPath.toLocal8Bit().toStdString();
    note.fileInfo.strFileName = QFileInfo(strPath).fileName().toLocal8Bit().toStdString();
    // Milliseconds become whole seconds, 12345 to 12, and -1 means the clip has no first frame
    // time.
    note.fileInfo.i64StartTime = clip.i64FirstMs < 0 ? -1 : clip.i64FirstMs / 1000;
    note.fileInfo.i64EndTime = clip.i64LastMs < 0 ? -1 : clip.i64LastMs / 1000;
    note.fileInfo.u64FileSize = uint64_t(QFileInfo(strPath).size());
    // The order of notices is fixed: failed then stopped on an error, stopped then finished on
    // success.
    if (!bWritten) {
        PlaybackNotifyInfo failed = note;
        failed.iCode = PLAYBACK_CLIP_FAILED;
        failed.iErrorModule = kErrorModule;
        failed.iErrorCode = ERROR_FILE;
        Deliver(failed);
        Deliver(note);
        return;
    }
    Deliver(note);
    note.iCode = PLAYBACK_CLIP_FINISHED;
    Deliver(note);
}

void CBasePlayback::Open(uint64_t u64Generation)
{
    int64_t i64FrameMs = 0;
    bool bFirstPicture = false;
    PlaybackNotifyInfo playing;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A stop, a newer start or a cloud error may have overtaken this queued opening.
        if (m_u64Generation != u64Generation || m_mode != Mode::Opening)
            return;
        m_mode = Mode::Playing;
        // Play time starts here and not in Start, so waiting in the queue doesn't skip any
        // recording.
        m_anchorWall = Clock::now();
        i64FrameMs = FrameMsLocked(m_i64AnchorMs);
        // The picture size is announced once per set of parameters, not at each start.
        bFirstPicture = !m_bPictureSizeKnown;
        m_bPictureSizeKnown = true;
        playing = NoteLocked(PLAYBACK_PLAYING);
    }
    // The first frame is shown before observers hear that playback runs, so they can already ask
    // for it.
    ShowFrame(i64FrameMs);
    Deliver(playing);
    if (bFirstPicture)
        Deliver([&] {
            // The lock ends with this inner function, before Deliver runs, so it isn't held while
            // observers are called.
            std::lock_guard<std::mutex> lock(m_mutex);
            return NoteLocked(PLAYBACK_PICTURE_SIZE);
        }());
}

void CBasePlayback::Tick()
{
    PollClip();
    std::vector<PlaybackNotifyInfo> notes;
    int64_t i64FrameMs = -1;
    bool bEnded = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_mode != Mode::Playing || m_bPaused || m_bFrame)
            return;
        int64_t i64Clock = ClockLocked(Clock::now());
        if (SmartSpeedLocked(i64Clock))
            notes.push_back(NoteLocked(PLAYBACK_SPEED_CHANGED));
        if (!BoundLocked(i64Clock, notes)) {
            bEnded = true;
            m_i64AnchorMs = i64Clock;
            m_mode = Mode::Stopped;
            ++m_u64Generation;
            notes.push_back(NoteLocked(PLAYBACK_END));
        }
        i64FrameMs = FrameMsLocked(i64Clock);
    }
    if (i64FrameMs != m_video->LastFrameMs())
        ShowFrame(i64FrameMs);
    if (bEnded)
        FinishClip();
    for (const PlaybackNotifyInfo& note : notes)
        Deliver(note);
    if (bEnded)
        m_worker->StopTick();
}

// ---- starting and stopping ---------------------------------------------------------

bool CBasePlayback::Start(const PlaybackParam& param, bool bReverse)
{
    if (TakeInjected())
        return false;
    uint64_t u64Generation = 0;
    int iFps = kDefaultFps;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lastStart = param;
        if (!m_bEnable || m_files.empty())
            return Fail(ERROR_NOT_ENABLED);
        int64_t i64From = param.i64StartTime * 1000;
        if (param.i64StartTime == -1)
            i64From = bReverse ? m_files.back()->GetFileEndTimeMs() : m_files.front()->GetFileBegTimeMs();
        int iIndex = -1;
        int64_t i64At = 0;
        if (!LocateLocked(i64From, bReverse, iIndex, i64At))
            return Fail(ERROR_NO_RECORD);
        m_mode = Mode::Opening;
        m_bReverse = bReverse;
        m_bSync = param.bySync != 0;
        m_bConvert = !bReverse && param.byTranscode != 0;
        m_bPaused = false;
        m_bFrame = false;
        m_iSpeed = 0;
        m_i64AnchorMs = i64At;
        m_anchorWall = Clock::now();
        m_iCurrent = iIndex;
        if (param.byEagleEyeChannel)
            m_eagleEye = param.eagleEye;
        u64Generation = ++m_u64Generation;
        iFps = m_iFps;
    }
    Post(PLAYBACK_OPENING);
    m_worker->Post([this, u64Generation] { Open(u64Generation); });
    m_worker->StartTick([this] { Tick(); }, std::chrono::microseconds(1000000 / iFps));
    return true;
}

bool CBasePlayback::StartSequencePlayback(const PlaybackParam& param)
{
    return Start(param, false);
}

bool CBasePlayback::StartReversePlayback(const PlaybackParam& param)
{
    return Start(param, true);
}

bool CBasePlayback::StopPlayback(bool, int, int)
{
    PlaybackNotifyInfo stopped;
    PlaybackNotifyInfo soundClosed;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_mode != Mode::Stopped) {
            m_mode = Mode::Stopped;
            ++m_u64Generation;
            stopped = NoteLocked(PLAYBACK_STOPPED);
            // Stopping closes the sound, and says so, so that nobody shows it as open.
            if (m_bSound)
                soundClosed = NoteLocked(PLAYBACK_SOUND_CLOSED);
            m_bPaused = false;
            m_bFrame = false;
            m_bSound = false;
        }
    }
    m_worker->StopTick();
    m_worker->Post([this] { FinishClip(); });
    if (soundClosed.iCode)
        PostNote(soundClosed);
    if (stopped.iCode)
        PostNote(stopped);
    m_worker->Drain();
    m_video->Clear();
    return true;
}

// ---- transport ------------------------------------------------------------------

bool CBasePlayback::Pause(bool bPause)
{
    if (TakeInjected())
        return false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Pause and single frame exclude each other; Normal leaves either of them.
        if (m_mode != Mode::Playing || m_bFrame)
            return Fail(ERROR_NOT_PLAYING);
        if (m_bPaused == bPause)
            return true;
        // When pausing this saves the time reached. When resuming the clock still reads the
        // anchor, so only the wall time is renewed and the pause isn't counted.
        ReanchorLocked(Clock::now());
        m_bPaused = bPause;
    }
    Post(bPause ? PLAYBACK_PAUSED : PLAYBACK_RESUMED);
    return true;
}

bool CBasePlayback::Frame()
{
    if (TakeInjected())
        return false;
    std::vector<PlaybackNotifyInfo> notes;
    int64_t i64FrameMs = 0;
    uint64_t u64Generation = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_mode != Mode::Playing || m_bPaused)
            return Fail(ERROR_NOT_PLAYING);
        // Only the first step freezes the clock and sends the notice; further steps move on from
        // the frozen position.
        if (!m_bFrame) {
            ReanchorLocked(Clock::now());
            m_bFrame = true;
            notes.push_back(NoteLocked(PLAYBACK_SINGLE_FRAME));
        }
        // From the frame at the clock, one frame on in the playing direction.
        const int64_t i64Shown = FrameMsLocked(m_i64AnchorMs);
        // At 25 fps a clock of 1010 ms shows frame 1000, and a step goes to 1040 forward or 960 in
        // reverse. It may leave the file, which BoundLocked settles.
        int64_t i64Clock = FrameStepMs(i64Shown, m_bReverse ? -1 : 1);
        if (!BoundLocked(i64Clock, notes)) {
            // At the end a step stays on the last frame.
            i64Clock = i64Shown;
        }
        m_i64AnchorMs = i64Clock;
        i64FrameMs = FrameMsLocked(i64Clock);
        u64Generation = m_u64Generation;
    }
    for (const PlaybackNotifyInfo& note : notes)
        PostNote(note);
    m_worker->Post([this, i64FrameMs, u64Generation] { ShowAt(i64FrameMs, u64Generation); });
    return true;
}

bool CBasePlayback::Normal()
{
    if (TakeInjected())
        return false;
    bool bSpeedChanged = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_mode != Mode::Playing)
            return Fail(ERROR_NOT_PLAYING);
        // Comes before the speed and both flags are reset, so play goes on from the present
        // position.
        ReanchorLocked(Clock::now());
        bSpeedChanged = m_iSpeed != 0;
        m_iSpeed = 0;
        m_bFrame = false;
        m_bPaused = false;
    }
    if (bSpeedChanged)
        Post(PLAYBACK_SPEED_CHANGED);
    Post(PLAYBACK_NORMAL);
    return true;
}

bool CBasePlayback::SetSpeed(int iSpeed)
{
    if (TakeInjected())
        return false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_mode != Mode::Playing || m_bPaused || m_bFrame)
            return Fail(ERROR_NOT_PLAYING);
        if (iSpeed < kMinSpeed || iSpeed > kMaxSpeed)
            return Fail(ERROR_INVALID_PARAM);
        // An unchanged speed succeeds without a notice.
        if (iSpeed == m_iSpeed)
            return true;
        ReanchorLocked(Clock::now());
        m_iSpeed = iSpeed;
    }
    Post(PLAYBACK_SPEED_CHANGED);
    return true;
}

bool CBasePlayback::SetPlaybackTime(int64_t i64Time, bool, bool)
{
    if (TakeInjected())
        return false;
    int64_t i64FrameMs = 0;
    uint64_t u64Generation = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_bEnable)
            return Fail(ERROR_NOT_ENABLED);
        if (i64Time < 0)
            return Fail(ERROR_INVALID_PARAM);
        if (m_mode == Mode::Stopped)
            return Fail(ERROR_NOT_PLAYING);
        int iIndex = -1;
        int64_t i64At = 0;
        // A time inside a gap moves to the nearest file in the playing direction; a time past the
        // last one fails and leaves the position alone.
        if (!LocateLocked(i64Time * 1000, m_bReverse, iIndex, i64At))
            return Fail(ERROR_NO_RECORD);
        m_iCurrent = iIndex;
        m_i64AnchorMs = i64At;
        // Play goes on from the new position at once, or stays there if paused or stepping. In
        // both cases the frame is queued, because Tick shows nothing while time stands still.
        m_anchorWall = Clock::now();
        i64FrameMs = FrameMsLocked(i64At);
        u64Generation = m_u64Generation;
        if (m_mode == Mode::Opening)
            return true; // the opening shows it
    }
    m_worker->Post([this, i64FrameMs, u64Generation] { ShowAt(i64FrameMs, u64Generation); });
    return true;
}

bool CBasePlayback::SetPlaybackByFile(unsigned int uIndex, bool bSync)
{
    int64_t i64Begin = 0;
    bool bPlaying = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_bEnable)
            return Fail(ERROR_NOT_ENABLED);
        // The index counts the stored files, which are sorted by begin time and may be fewer than
        // the caller passed in.
        if (uIndex >= m_files.size())
            return Fail(ERROR_INVALID_PARAM);
        i64Begin = m_files[uIndex]->GetFileBegTime();
        bPlaying = m_mode != Mode::Stopped;
    }
    // Decided after the lock is released, because both ways forward take it again. A running
    // playback keeps its direction; a stopped one starts forward.
    if (bPlaying)
        return SetPlaybackTime(i64Begin, bSync, false);
    PlaybackParam param;
    param.i64StartTime = i64Begin;
    param.bySync = bSync;
    return StartSequencePlayback(param);
}

bool CBasePlayback::SmartSpeedLocked(int64_t i64ClockMs)
{
    if (!m_bSmart || m_smartRanges.empty())
        return false;
    // A range includes its begin but not its end. Ranges may overlap, since one match is enough.
    const bool bInEvent = std::any_of(m_smartRanges.begin(), m_smartRanges.end(), [&](const auto& range) {
        return range.first <= i64ClockMs && i64ClockMs < range.second;
    });
    // Tick asks for this each time, so while smart mode is on with ranges present, a speed set by
    // hand lasts only until the next tick.
    const int iSpeed = bInEvent ? m_iSmartEventSpeed : m_iSmartOtherSpeed;
    if (iSpeed == m_iSpeed)
        return false;
    ReanchorLocked(Clock::now());
    m_iSpeed = iSpeed;
    return true;
}

bool CBasePlayback::SetSmartFiles(const std::vector<CPlaybackFile*>& files)
{
    if (TakeInjected())
        return false;
    std::vector<std::pair<int64_t, int64_t>> ranges;
    for (const CPlaybackFile* pFile : files) {
        if (pFile && pFile->GetFileEndTimeMs() > pFile->GetFileBegTimeMs())
            ranges.emplace_back(pFile->GetFileBegTimeMs(), pFile->GetFileEndTimeMs());
    }
    // Gives SeekSmartFile an index in order of begin time rather than the order passed in.
    std::sort(ranges.begin(), ranges.end());
    std::lock_guard<std::mutex> lock(m_mutex);
    m_smartRanges = std::move(ranges);
    return true;
}

bool CBasePlayback::SetSmartMode(bool bOn)
{
    if (TakeInjected())
        return false;
    bool bSpeedChanged = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (bOn && m_smartRanges.empty())
            return Fail(ERROR_NOT_ENABLED);
        m_bSmart = bOn;
        // Leaving smart mode brings a running playback back to normal speed. Entering it changes
        // nothing until the next tick.
        if (!bOn && m_mode == Mode::Playing && m_iSpeed != 0) {
            ReanchorLocked(Clock::now());
            m_iSpeed = 0;
            bSpeedChanged = true;
        }
    }
    if (bSpeedChanged)
        Post(PLAYBACK_SPEED_CHANGED);
    return true;
}

bool CBasePlayback::SetSmartSpeeds(int iEventSpeed, int iOtherSpeed)
{
    if (TakeInjected())
        return false;
    if (iEventSpeed < kMinSpeed || iEventSpeed > kMaxSpeed || iOtherSpeed < kMinSpeed || iOtherSpeed > kMaxSpeed)
        return Fail(ERROR_INVALID_PARAM);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_iSmartEventSpeed = iEventSpeed;
    m_iSmartOtherSpeed = iOtherSpeed;
    return true;
}

bool CBasePlayback::SeekSmartFile(unsigned int uIndex)
{
    int64_t i64Begin = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (uIndex >= m_smartRanges.size())
            return Fail(ERROR_INVALID_PARAM);
        i64Begin = m_smartRanges[uIndex].first;
    }
    // Rounded up because a seek takes whole seconds: an event at 12345 ms is sought at 13, whereas
    // 12 would land before it.
    return SetPlaybackTime((i64Begin + 999) / 1000);
}

int CBasePlayback::GetPlaybackSpeed() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_iSpeed;
}

int64_t CBasePlayback::GetOSDTime() const
{
    // Tells the time of the frame last shown, which can lag behind the clock; -1 means there is
    // none.
    const int64_t i64FrameMs = m_video->LastFrameMs();
    return i64FrameMs < 0 ? -1 : i64FrameMs / 1000;
}

const CPlaybackFile* CBasePlayback::GetCurPlayFile() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_mode == Mode::Stopped || m_iCurrent < 0 || m_iCurrent >= int(m_files.size()))
        return nullptr;
    // The playback owns this file, and the pointer is valid only until the parameters are set
    // again or disabled.
    return m_files[m_iCurrent].get();
}

bool CBasePlayback::IsGetStreamFromNAS() const
{
    return false; // streams come from the recording device itself
}

// ---- state ------------------------------------------------------------------------

bool CBasePlayback::IsEnable() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bEnable;
}

bool CBasePlayback::IsAbortToPlayback() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // True from a start until the first opening step on the worker has run, not for a playback
    // being stopped.
    return m_mode == Mode::Opening;
}

bool CBasePlayback::IsPlaybacking() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_mode == Mode::Playing;
}

bool CBasePlayback::IsPause() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_mode == Mode::Playing && m_bPaused;
}

bool CBasePlayback::IsFrame() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_mode == Mode::Playing && m_bFrame;
}

bool CBasePlayback::IsReversePlaybacking() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Counts from the opening on, unlike IsPlaybacking, which waits for the first frame step.
    return m_mode != Mode::Stopped && m_bReverse;
}

bool CBasePlayback::IsSequencePlaybacking() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_mode != Mode::Stopped && !m_bReverse;
}

bool CBasePlayback::IsConvertPlaybacking() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_mode != Mode::Stopped && m_bConvert;
}

bool CBasePlayback::IsClips() const
{
    return m_video->IsClipping();
}

bool CBasePlayback::IsOpenSound() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bSound;
}

// ---- sound ---------------------------------------------------------------------------

bool CBasePlayback::OpenSound()
{
    if (TakeInjected())
        return false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_mode != Mode::Playing)
            return Fail(ERROR_NOT_PLAYING);
        // Opening sound that is already open succeeds without a second notice.
        if (m_bSound)
            return true;
        m_bSound = true;
    }
    Post(PLAYBACK_SOUND_OPENED);
    return true;
}

bool CBasePlayback::CloseSound()
{
    if (TakeInjected())
        return false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Needs no running playback, since a stop has already switched the sound off.
        if (!m_bSound)
            return true;
        m_bSound = false;
    }
    Post(PLAYBACK_SOUND_CLOSED);
    return true;
}

bool CBasePlayback::SetVolume(uint16_t uVolume)
{
    if (TakeInjected())
        return false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_mode != Mode::Playing)
            return Fail(ERROR_NOT_PLAYING);
        m_uVolume = uVolume;
    }
    Post(PLAYBACK_VOLUME_CHANGED);
    return true;
}

uint16_t CBasePlayback::GetVolume() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_uVolume;
}

// ---- pictures and clips --------------------------------------------------------------

bool CBasePlayback::Snapshot()
{
    if (TakeInjected())
        return false;
    // IsPlaybacking takes m_mutex itself, so it is called before any lock here.
    if (!IsPlaybacking())
        return Fail(ERROR_NOT_PLAYING);
    const QImage frame = m_video->LastFrame();
    // The mode becomes Playing just before the first frame is drawn, so there may be no picture
    // yet.
    if (frame.isNull())
        return Fail(ERROR_NOT_PLAYING);
    const QDir dir(QString::fromStdString(Injection::SnapshotDirectory()));
    if (!dir.mkpath(QStringLiteral(".")))
        return Fail(ERROR_FILE);
    int iCameraID = -1;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        iCameraID = m_camera.iCameraID;
    }
    // The name is built from numbers only, so no camera name can steer the path.
    const QString strName = QStringLiteral("Playback_%1_%2.jpg")
                                .arg(iCameraID)
                                .arg(QDateTime::fromMSecsSinceEpoch(m_video->LastFrameMs(), Qt::UTC)
                                         .toString(QStringLiteral("yyyyMMddhhmmsszzz")));
    // Named after the frame's recording time in UTC, so a second snapshot of the same frame
    // replaces the first.
    const QString strPath = dir.filePath(strName);
    if (!frame.save(strPath, "JPG", 90))
        return Fail(ERROR_FILE);
    PlaybackNotifyInfo info;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_strLastSnapshotPath = strPath.toLocal8Bit().toStdString();
        info = NoteLocked(PLAYBACK_SNAPSHOT);
        // The notice should describe the picture, not the recording it was taken from.
        info.fileInfo = Sonivar::VideoFileInfo();
        info.fileInfo.strFilePath = m_strLastSnapshotPath;
        info.fileInfo.strFileName = strName.toLocal8Bit().toStdString();
    }
    PostNote(info);
    return true;
}

std::string CBasePlayback::GetLastSnapshotPath() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_strLastSnapshotPath;
}

void CBasePlayback::SetLastSnapshotPath(const std::string& strPath)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_strLastSnapshotPath = strPath;
}

bool CBasePlayback::StartClips()
{
    if (TakeInjected())
        return false;
    int iCameraID = -1;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_mode != Mode::Playing)
            return Fail(ERROR_NOT_PLAYING);
        if (m_bReverse)
            return Fail(ERROR_NOT_SUPPORTED); // a file runs forward only
        iCameraID = m_camera.iCameraID;
    }
    // One clip at a time; the running one has to be stopped first.
    if (m_video->IsClipping())
        return Fail(ERROR_BUSY);
    const QDir dir(QString::fromStdString(Injection::ClipDirectory()));
    if (!dir.mkpath(QStringLiteral(".")))
        return Fail(ERROR_FILE);
    // Numbers only, so no camera name can steer the path.
    const QString strPath = dir.filePath(
        QStringLiteral("Clip_%1_%2.mp4")
            .arg(iCameraID)
            .arg(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddhhmmsszzz"))));
    // Recording begins with the frames shown from now on. Unlike a snapshot, the file is named
    // after the present time.
    m_video->BeginClip(strPath.toStdString());
    Post(PLAYBACK_CLIP_STARTED);
    return true;
}

bool CBasePlayback::StopClips()
{
    if (TakeInjected())
        return false;
    if (!m_video->IsClipping())
        return Fail(ERROR_NOT_PLAYING);
    // The frames shown so far go in; what the encoder has still to write is waited for here, so
    // that the clip's end is told before anything asked after the stop.
    m_worker->Post([this] { FinishClip(); });
    return true;
}

// ---- drawing and view ------------------------------------------------------------------

bool CBasePlayback::RegisterDrawFun(Sonivar::DrawFun pfnDraw, void* pUser, unsigned int)
{
    if (TakeInjected())
        return false;
    m_video->SetDrawFun(pfnDraw, pUser);
    return true;
}

bool CBasePlayback::ReisterPlaybackThermometricDataFun(int iPort, Sonivar::AdditionDataFun pfnData, void* pUser)
{
    if (TakeInjected())
        return false;
    if (iPort != m_player.GetPort())
        return Fail(ERROR_INVALID_PARAM);
    // The callback and its user pointer have a lock of their own and change together, so a reader
    // holding it can't see a mixed pair.
    std::lock_guard<std::recursive_mutex> lock(m_dataMutex);
    m_pfnData = pfnData;
    m_pDataUser = pfnData ? pUser : nullptr;
    return true;
}

bool CBasePlayback::OpenShowRegion()
{
    if (TakeInjected())
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bShowRegion = true;
    return true;
}

bool CBasePlayback::CloseShowRegion()
{
    if (TakeInjected())
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bShowRegion = false;
    return true;
}

bool CBasePlayback::SetRegion(const std::vector<Sonivar::Sharp>& shapes, int)
{
    if (TakeInjected())
        return false;
    m_video->SetRegionShapes(shapes);
    return true;
}

bool CBasePlayback::SetDisplayRegion(float fLeft, float fTop, float fRight, float fBottom)
{
    if (TakeInjected())
        return false;
    // Written as a negated condition so that NaN fails too, as each comparison with it is false.
    // Edges are fractions of the picture: 0, 0, 0.5, 1 is its left half.
    if (!(fLeft >= 0.f && fTop >= 0.f && fRight <= 1.f && fBottom <= 1.f && fLeft < fRight && fTop < fBottom))
        return Fail(ERROR_INVALID_PARAM);
    if (!IsPlaybacking())
        return Fail(ERROR_NOT_PLAYING);
    m_video->SetDisplayRegion(fLeft, fTop, fRight, fBottom);
    return true;
}

bool CBasePlayback::GetPictureSize(unsigned int* pWidth, unsigned int* pHeight) const
{
    if (TakeInjected())
        return false;
    if (!pWidth || !pHeight)
        return Fail(ERROR_INVALID_PARAM);
    std::lock_guard<std::mutex> lock(m_mutex);
    // Known from the first opening on, and still known after a stop.
    if (!m_bPictureSizeKnown)
        return Fail(ERROR_NOT_PLAYING);
    *pWidth = unsigned(m_iWidth);
    *pHeight = unsigned(m_iHeight);
    return true;
}

bool CBasePlayback::DisplayOnAnotherWindow(int iIndex, WId hWnd, bool bShow)
{
    if (TakeInjected())
        return false;
    // Hiding needs no window handle, only the index.
    if (bShow && !hWnd)
        return Fail(ERROR_INVALID_PARAM);
    m_video->SetOtherWindow(iIndex, hWnd, bShow);
    return true;
}

bool CBasePlayback::RefreshPlay()
{
    if (TakeInjected())
        return false;
    if (!IsPlaybacking())
        return Fail(ERROR_NOT_PLAYING);
    m_worker->Post([this] { m_video->Refresh(); });
    return true;
}

bool CBasePlayback::Rotate(int iAngle)
{
    if (TakeInjected())
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_iRotate = iAngle;
    return true;
}

bool CBasePlayback::ClearAllBuffer()
{
    return !TakeInjected();
}

bool CBasePlayback::GetPTZInfo(Sonivar::PTZInfo& info) const
{
    if (TakeInjected())
        return false;
    info = Sonivar::PTZInfo();
    return true;
}

bool CBasePlayback::GetTemperatureData(Sonivar::TemperatureData& data, int, int, float, float) const
{
    if (TakeInjected())
        return false;
    // The output is cleared even though the call fails, so no old values remain in it.
    data = Sonivar::TemperatureData();
    return Fail(ERROR_NOT_SUPPORTED);
}

int CBasePlayback::GetStreamHandle() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The port doubles as the handle, and -1 means nothing is running.
    return m_mode == Mode::Stopped ? -1 : m_player.GetPort();
}

// ---- fish-eye expansion -----------------------------------------------------------------

bool CBasePlayback::SetEagleEyePlayBackParam(const EagleEyeParam& param)
{
    if (TakeInjected())
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_eagleEye = param;
    return true;
}

bool CBasePlayback::EagleEyeSetParam(int iCommand, void* pSwitch)
{
    if (TakeInjected())
        return false;
    if (!pSwitch)
        return Fail(ERROR_INVALID_PARAM);
    std::lock_guard<std::mutex> lock(m_mutex);
    // The switch record: the enable byte, three reserved bytes and four 32-bit parameters.
    const auto* pBytes = static_cast<const uint8_t*>(pSwitch);
    m_iEagleEyeCommand = iCommand;
    m_eagleEyeSwitch.assign(pBytes, pBytes + kEagleEyeSwitchSize);
    if (m_mode != Mode::Playing)
        return Fail(ERROR_NOT_PLAYING);
    m_bEagleEyeOn = *static_cast<const unsigned char*>(pSwitch) != 0;
    return true;
}

bool CBasePlayback::EagleEyeRotate(tagKESTOSRTransformParam* pParam)
{
    if (TakeInjected())
        return false;
    if (!pParam || !pParam->pElement)
        return Fail(ERROR_INVALID_PARAM);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_mode != Mode::Playing || !m_bEagleEyeOn)
        return Fail(ERROR_NOT_PLAYING);
    // The values are steps added to the present view, so repeated calls add up: 0.1 twice moves it
    // by 0.2.
    m_eagleEye.fX += pParam->pElement->fHorizontal;
    m_eagleEye.fY += pParam->pElement->fVertical;
    m_eagleEye.fZoom += pParam->pElement->fZoom;
    return true;
}

// ---- cloud-service devices ----------------------------------------------------------------

void CBasePlayback::SetSkyletSession(const std::string& strSession)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_strSkyletSession = strSession;
}

bool CBasePlayback::SkyletPlayCallback(int iType, int iErrorModule, int iErrorCode)
{
    if (TakeInjected())
        return false;
    // A cloud error stops what the session was opening.
    if (iType == 0 && iErrorCode != 0 && IsAbortToPlayback()) {
        PlaybackNotifyInfo failed;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_mode = Mode::Stopped;
            // The queued Open finds another generation and returns, so the failed session can't
            // start playing.
            ++m_u64Generation;
            failed = NoteLocked(PLAYBACK_FAILED);
            failed.iErrorModule = iErrorModule;
            failed.iErrorCode = iErrorCode;
        }
        m_worker->StopTick();
        PostNote(failed);
    }
    // Callbacks of another type, without an error or outside an opening are accepted and have no
    // effect.
    return true;
}

} // namespace Retrova
