/*
 * Keeps the process-wide settings of the simulated streams and passes per-object requests on to
 * the preview's engine or the PTZ stream. The Simulation functions change and read the settings,
 * while the SimulationState functions at the end read them back and log PTZ calls. Both sides
 * share one Settings object and take its mutex for each access. Callbacks are handed out as
 * copies, so they can run after the mutex is released.
 */
#include "Simulation.h"
#include "BasePreview.h"
#include "PTZCtrlStream.h"
#include "PreviewEngine.h"
#include "PtzState.h"
#include "SimulationState.h"

#include <QDir>

#include <mutex>

namespace Lumivue {

namespace {

constexpr int kDefaultStallTimeoutMs = 5000;
constexpr int kDefaultBackoffFirstMs = 500;
constexpr int kDefaultBackoffMaxMs = 8000;

// Every field below the mutex is read and written only with it held. An empty function means that
// no source, sink or hook is set.
struct Settings
{
    std::mutex mutex;
    Simulation::PtzViewSource ptzSource;
    Simulation::PtzCommandSink ptzSink;
    std::vector<Simulation::PtzCall> ptzCalls;
    int iStallTimeoutMs = kDefaultStallTimeoutMs;
    int iBackoffFirstMs = kDefaultBackoffFirstMs;
    int iBackoffMaxMs = kDefaultBackoffMaxMs;
    bool bFilePacing = true;
    std::function<void(const Simulation::FramePainted&)> paintedHook;
    std::string strSnapshotDir;
    std::string strRecordDir;
};

Settings& TheSettings()
{
    static Settings settings;
    return settings;
}

} // namespace

namespace Simulation {

void SetPtzViewSource(PtzViewSource source)
{
    Settings& s = TheSettings();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.ptzSource = std::move(source);
}

// The view comes from the source when one is set, otherwise from the state in PtzState.
MediaKit::PtzView CurrentPtzView(int iLoginID, int iChannel)
{
    PtzViewSource source;
    {
        Settings& s = TheSettings();
        std::lock_guard<std::mutex> lock(s.mutex);
        // Copied so that the call below runs without the lock. The mutex is not recursive, so a
        // source that used one of these setters would deadlock under it, and a slow one would hold
        // up every other user of the settings.
        source = s.ptzSource;
    }
    return source ? source(iLoginID, iChannel) : PtzState::View(iLoginID, iChannel);
}

void SetPtzView(int iLoginID, int iChannel, const MediaKit::PtzView& view)
{
    PtzState::SetView(iLoginID, iChannel, view);
}

// Drops the saved presets as well as the positions and running moves.
void ResetPtzState()
{
    PtzState::Reset();
}

// Returns a copy, so the caller can walk it while further calls are being recorded. The list grows
// until ClearPtzCalls empties it.
std::vector<PtzCall> PtzCalls()
{
    Settings& s = TheSettings();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.ptzCalls;
}

void ClearPtzCalls()
{
    Settings& s = TheSettings();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.ptzCalls.clear();
}

void SetPtzCommandSink(PtzCommandSink sink)
{
    Settings& s = TheSettings();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.ptzSink = std::move(sink);
}

// A null object is ignored here and in the other functions that take one; those that return a
// value then give zero, false or the default view.
void FailNextCall(CBasePreview* pPreview, int iErrorModule, int iErrorCode)
{
    if (pPreview)
        pPreview->Engine()->FailNext(iErrorModule, iErrorCode);
}

void FailNextCall(CPTZCtrlStream* pStream, int iErrorModule, int iErrorCode)
{
    if (pStream)
        pStream->FailNext(iErrorModule, iErrorCode);
}

void InjectNotification(CBasePreview* pPreview, const PreviewNotifyInfo& info)
{
    if (pPreview)
        pPreview->Engine()->Notify(info);
}

void SetStreamLost(CBasePreview* pPreview, bool bLost, int iErrorModule, int iErrorCode)
{
    if (pPreview)
        pPreview->Engine()->SetStreamLost(bLost, iErrorModule, iErrorCode);
}

void SetStreamStallTimeoutMs(int iMs)
{
    Settings& s = TheSettings();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Zero or a negative time brings the default back instead of making every stream count as lost
    // at once.
    s.iStallTimeoutMs = iMs > 0 ? iMs : kDefaultStallTimeoutMs;
}

void SetReconnectBackoffMs(int iFirstMs, int iMaxMs)
{
    Settings& s = TheSettings();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.iBackoffFirstMs = std::max(1, iFirstMs);
    // The first wait was raised to at least 1 ms above, and the maximum is never below it: (500,
    // 100) is stored as 500 and 500, (0, 0) as 1 and 1.
    s.iBackoffMaxMs = std::max(s.iBackoffFirstMs, iMaxMs);
}

void SetFilePacing(bool bPaced)
{
    Settings& s = TheSettings();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.bFilePacing = bPaced;
}

void SetFramePaintedHook(std::function<void(const FramePainted&)> hook)
{
    Settings& s = TheSettings();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.paintedHook = std::move(hook);
}

int64_t FramesDelivered(CBasePreview* pPreview)
{
    return pPreview ? pPreview->Engine()->FramesDelivered() : 0;
}

MediaKit::PtzView SoftView(CBasePreview* pPreview)
{
    return pPreview ? pPreview->Engine()->SoftView() : MediaKit::PtzView();
}

int64_t FramesAllocated(CBasePreview* pPreview)
{
    return pPreview ? pPreview->Engine()->FramesAllocated() : 0;
}

int64_t CallbacksAfterStop(CBasePreview* pPreview)
{
    return pPreview ? pPreview->Engine()->CallbacksAfterStop() : 0;
}

bool HasThermometricCallback(CBasePreview* pPreview)
{
    return pPreview && pPreview->Engine()->HasThermometricDataFun();
}

void SetSnapshotDirectory(const std::string& strPath)
{
    Settings& s = TheSettings();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.strSnapshotDir = strPath;
}

// An empty setting selects a folder below the system's temporary one. Only the path is put
// together here; the folder is not created.
std::string SnapshotDirectory()
{
    Settings& s = TheSettings();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.strSnapshotDir.empty())
        return s.strSnapshotDir;
    return QDir(QDir::tempPath()).filePath(QStringLiteral("korvane-snapshots")).toLocal8Bit().toStdString();
}

void SetRecordDirectory(const std::string& strPath)
{
    Settings& s = TheSettings();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.strRecordDir = strPath;
}

std::string RecordDirectory()
{
    Settings& s = TheSettings();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.strRecordDir.empty())
        return s.strRecordDir;
    return QDir(QDir::tempPath()).filePath(QStringLiteral("korvane-records")).toLocal8Bit().toStdString();
}

} // namespace Simulation

namespace SimulationState {

// Hands out a copy, so a sink replaced meanwhile stays valid for the caller still using it.
Simulation::PtzCommandSink PtzSink()
{
    Settings& s = TheSettings();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.ptzSink;
}

void RecordPtzCall(const Simulation::PtzCall& call)
{
    Settings& s = TheSettings();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.ptzCalls.push_back(call);
}

int StallTimeoutMs()
{
    Settings& s = TheSettings();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.iStallTimeoutMs;
}

// Both values are read under one lock, so a change made meanwhile cannot pair an old first wait
// with a new maximum.
void ReconnectBackoffMs(int& iFirstMs, int& iMaxMs)
{
    Settings& s = TheSettings();
    std::lock_guard<std::mutex> lock(s.mutex);
    iFirstMs = s.iBackoffFirstMs;
    iMaxMs = s.iBackoffMaxMs;
}

bool FilePacing()
{
    Settings& s = TheSettings();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.bFilePacing;
}

// The copy is empty when no hook is set, and calling an empty std::function throws, so test it
// first.
std::function<void(const Simulation::FramePainted&)> FramePaintedHook()
{
    Settings& s = TheSettings();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.paintedHook;
}

} // namespace SimulationState
} // namespace Lumivue
