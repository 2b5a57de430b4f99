#include "Simulation.h"

#include "BasePlayback.h"
#include "BaseSearchFile.h"
#include "Errors.h"
#include "Injection.h"
#include "PlaybackVideo.h"
#include "Recorder.h"
#include "WorkerThread.h"

#include <corvel/LastError.h>
#include <lumivue/Simulation.h>

#include <QDir>

#include <deque>
#include <map>
#include <mutex>

namespace Retrova {

struct SimulationAccess
{
    static PlaybackParam LastStart(const CBasePlayback* pPlayback)
    {
        std::lock_guard<std::mutex> lock(pPlayback->m_mutex);
        return pPlayback->m_lastStart;
    }
    static std::pair<int, std::vector<uint8_t>> EagleEyeSwitch(const CBasePlayback* pPlayback)
    {
        std::lock_guard<std::mutex> lock(pPlayback->m_mutex);
        return {pPlayback->m_iEagleEyeCommand, pPlayback->m_eagleEyeSwitch};
    }
    static void Deliver(CBasePlayback* pPlayback, int iCode, int iErrorModule, int iErrorCode)
    {
        PlaybackNotifyInfo info;
        {
            std::lock_guard<std::mutex> lock(pPlayback->m_mutex);
            info = pPlayback->NoteLocked(iCode);
        }
        info.iErrorModule = iErrorModule;
        info.iErrorCode = iErrorCode;
        pPlayback->PostNote(info);
    }

    static void Deliver(CBaseSearchFile* pSearch, int iState, int iErrorModule, int iErrorCode)
    {
        // Runs on the search's worker, where observers expect notifications, after whatever is
        // already queued there. The raw pointer is captured, so the search object must still exist
        // when the task runs.
        pSearch->m_worker->Post([pSearch, iState, iErrorModule, iErrorCode] {
            pSearch->Notify(iState, calyxdesk::CameraStruct(), iErrorModule, iErrorCode);
        });
    }

    static const CPlaybackVideo& Video(const CBasePlayback* pPlayback) { return *pPlayback->m_video; }
    static uint64_t ThermometryCallbacks(const CBasePlayback* pPlayback) { return pPlayback->m_u64DataCalls.load(); }
};

namespace {

struct Error
{
    int iModule = 0;
    int iCode = 0;
};

struct State
{
    std::mutex mutex;
    std::map<const void*, std::deque<Error>> calls;
    std::map<int, std::deque<Injection::SearchFailure>> searches;
    int iSearchPageDelayMs = 0;
    std::string strSnapshotDirectory;
    std::string strClipDirectory;
    Simulation::ThermometrySource thermometrySource;
};

State& Shared()
{
    static State state;
    return state;
}

} // namespace

namespace Injection {

// Takes the oldest failure queued for the object, sets it as the last error and returns true, upon
// which the caller gives up. After two FailNextCall with codes 5 and 6, the first call fails with
// 5, the second with 6, and the third runs normally.
bool TakeCallFailure(const void* pObject)
{
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    const auto it = state.calls.find(pObject);
    if (it == state.calls.end())
        return false;
    const Error error = it->second.front();
    it->second.pop_front();
    if (it->second.empty())
        state.calls.erase(it);
    Corvel::SetLastError(error.iModule, error.iCode);
    return true;
}

// Hands the failure to the caller instead of setting the last error; on false, failure is left
// untouched.
bool TakeSearchFailure(int iCameraID, SearchFailure& failure)
{
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    const auto it = state.searches.find(iCameraID);
    if (it == state.searches.end())
        return false;
    failure = it->second.front();
    it->second.pop_front();
    if (it->second.empty())
        state.searches.erase(it);
    return true;
}

int SearchPageDelayMs()
{
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.iSearchPageDelayMs;
}

std::vector<uint8_t> ThermometryBlock(int iLoginID, int iChannel, int64_t i64FrameMs)
{
    Simulation::ThermometrySource source;
    {
        State& state = Shared();
        std::lock_guard<std::mutex> lock(state.mutex);
        source = state.thermometrySource;
    }
    if (source)
        return source(iLoginID, iChannel, i64FrameMs);
    return Lumivue::Simulation::ThermometryBlockAt(i64FrameMs);
}

// An empty setting means a folder under the system's temporary directory. This only forms the path
// and does not create the folder.
std::string SnapshotDirectory()
{
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!state.strSnapshotDirectory.empty())
        return state.strSnapshotDirectory;
    return QDir(QDir::tempPath()).filePath(QStringLiteral("korvane-snapshots")).toStdString();
}

std::string ClipDirectory()
{
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!state.strClipDirectory.empty())
        return state.strClipDirectory;
    return QDir(QDir::tempPath()).filePath(QStringLiteral("korvane-clips")).toStdString();
}

} // namespace Injection

namespace Simulation {

void SetRecordings(int iCameraID, const std::vector<calyxdesk::Simulation::RecordSegment>& segments,
                   const std::vector<calyxdesk::Simulation::RecordTag>& tags)
{
    CRecorder::Instance().SetRecordings(iCameraID, segments, tags);
}

std::vector<calyxdesk::Simulation::RecordSegment> Recordings(int iCameraID)
{
    return CRecorder::Instance().Segments(iCameraID);
}

std::vector<calyxdesk::Simulation::RecordTag> Tags(int iCameraID)
{
    // The widest range and an empty name let every tag through the filters.
    return CRecorder::Instance().Tags(iCameraID, INT64_MIN, INT64_MAX, std::string());
}

// Does not look at recordings set for the camera, so it shows the default even where Recordings
// returns something else.
std::vector<calyxdesk::Simulation::RecordSegment> DefaultWeek(int iCameraID, int64_t i64NowMs)
{
    return CRecorder::DefaultWeek(iCameraID, i64NowMs);
}

// Calls add up: each one fails one further call on the same object.
void FailNextCall(const void* pObject, int iErrorModule, int iErrorCode)
{
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.calls[pObject].push_back({iErrorModule, iErrorCode});
}

// Queued by camera id, so the failure goes to whichever search next asks for that camera, not to a
// particular object.
void FailNextSearch(int iCameraID, int iErrorModule, int iErrorCode, bool bAtOnce)
{
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.searches[iCameraID].push_back({bAtOnce, iErrorModule, iErrorCode});
}

void DeliverNotification(CBasePlayback* pPlayback, int iCode, int iErrorModule, int iErrorCode)
{
    if (pPlayback)
        SimulationAccess::Deliver(pPlayback, iCode, iErrorModule, iErrorCode);
}

// Sends the state with an empty camera description and without running a search; null is ignored.
void DeliverNotification(CBaseSearchFile* pSearch, int iState, int iErrorModule, int iErrorCode)
{
    if (pSearch)
        SimulationAccess::Deliver(pSearch, iState, iErrorModule, iErrorCode);
}

void SetThermometrySource(ThermometrySource source)
{
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.thermometrySource = std::move(source);
}

uint64_t ThermometryCallbacks(const CBasePlayback* pPlayback)
{
    return pPlayback ? SimulationAccess::ThermometryCallbacks(pPlayback) : 0;
}

void SetSearchPageDelay(int iMilliseconds)
{
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.iSearchPageDelayMs = iMilliseconds;
}

// An empty path brings back the temporary folder.
void SetClipDirectory(const std::string& strPath)
{
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.strClipDirectory = strPath;
}

void SetSnapshotDirectory(const std::string& strPath)
{
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.strSnapshotDirectory = strPath;
}

// Gives -1 without a playback object; the two functions below likewise return 0 and a null image.
int64_t LastFrameTimeMs(const CBasePlayback* pPlayback)
{
    return pPlayback ? SimulationAccess::Video(pPlayback).LastFrameMs() : -1;
}

PlaybackParam LastStartParam(const CBasePlayback* pPlayback)
{
    return pPlayback ? SimulationAccess::LastStart(pPlayback) : PlaybackParam();
}

std::vector<uint8_t> LastEagleEyeSwitch(const CBasePlayback* pPlayback, int* pCommand)
{
    const std::pair<int, std::vector<uint8_t>> last =
        pPlayback ? SimulationAccess::EagleEyeSwitch(pPlayback) : std::pair<int, std::vector<uint8_t>>();
    if (pCommand)
        *pCommand = last.first;
    return last.second;
}

uint64_t FramesShown(const CBasePlayback* pPlayback)
{
    return pPlayback ? SimulationAccess::Video(pPlayback).FramesShown() : 0;
}

QImage LastFrame(const CBasePlayback* pPlayback)
{
    return pPlayback ? SimulationAccess::Video(pPlayback).LastFrame() : QImage();
}

void Reset()
{
    CRecorder::Instance().Reset();
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.calls.clear();
    state.searches.clear();
    state.iSearchPageDelayMs = 0;
    state.strSnapshotDirectory.clear();
    state.strClipDirectory.clear();
    state.thermometrySource = nullptr;
}

} // namespace Simulation
} // namespace Retrova
