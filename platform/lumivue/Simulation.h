#pragma once
// Control surface of the preview library for tests, benches and korvane-host.
// Module code never includes this header.

#include "LumivueTypes.h"

#include <mediakit/PtzView.h>

#include <QtGui/qwindowdefs.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Lumivue {

class CBasePreview;
class CPTZCtrlStream;

namespace Simulation {

// ---- where the cameras look -----------------------------------------------

// Where the camera of (login id, channel) looks now. With a source set (the device
// stand-in's PTZ state, wired by the host) the pictures follow it; without one they
// follow the state the PTZ control streams keep. The source is called on the
// previews' threads, once per frame: it must be thread-safe and quick.
using PtzViewSource = std::function<MediaKit::PtzView(int iLoginID, int iChannel)>;
void SetPtzViewSource(PtzViewSource source);
MediaKit::PtzView CurrentPtzView(int iLoginID, int iChannel);
// Sets the streams' own state (used while no source is set).
void SetPtzView(int iLoginID, int iChannel, const MediaKit::PtzView& view);
void ResetPtzState();

// Every PTZ stream command, for tests: "Control(21,0,4)", "Preset(39,3)", ...
struct PtzCall
{
    int iCameraID = -1;
    int iLoginID = -1;
    int iChannel = 0;
    std::string strCall;
    bool bOk = true;
};
std::vector<PtzCall> PtzCalls();
void ClearPtzCalls();

// With a sink set, the PTZ streams pass every command to it (the device stand-in,
// wired by the host) and return its answer; pRecord points at the command's record
// (null for commands with numbers only). Without one they keep their own state.
// Called on the thread that sends the command (the GUI thread).
struct PtzCommand
{
    int iLoginID = -1;
    int iChannel = 0;
    std::string strName;          // the stream operation: "Control", "Preset", "SelZoomIn", ...
    std::vector<int> args;
    void* pRecord = nullptr;
    std::string strKey;           // stream key, when the command carries one
};
using PtzCommandSink = std::function<bool(const PtzCommand& command)>;
void SetPtzCommandSink(PtzCommandSink sink);

// ---- failures ---------------------------------------------------------------

// The next call of the object that can fail fails with this error module and code
// (the base library's last error is set to them).
void FailNextCall(CBasePreview* pPreview, int iErrorModule, int iErrorCode);
void FailNextCall(CPTZCtrlStream* pStream, int iErrorModule, int iErrorCode);
// Delivers a notification to the object's observers, in order with its own.
void InjectNotification(CBasePreview* pPreview, const PreviewNotifyInfo& info);
// A synthetic stream that stops (true: the reconnecting code with this error) or
// comes back (false: the reconnected code).
void SetStreamLost(CBasePreview* pPreview, bool bLost, int iErrorModule = PREVIEW_MODULE_STREAM,
                   int iErrorCode = PREVIEW_ERROR_STREAM_LOST);

// ---- streams ---------------------------------------------------------------

// A url source that delivers nothing for this long counts as lost (default 5000 ms).
void SetStreamStallTimeoutMs(int iMs);
// Reconnection waits start at iFirstMs and double up to iMaxMs (default 500, 8000).
void SetReconnectBackoffMs(int iFirstMs, int iMaxMs);
// Files given as a url play at their own frame rate (true, default) or as fast as
// they decode (false, for benches).
void SetFilePacing(bool bPaced);

// ---- what was shown -------------------------------------------------------

struct FramePainted
{
    WId hWnd = 0;
    int iCameraID = -1;
    int64_t i64FrameMs = 0;   // the instant the frame shows (ms since 1970)
    int64_t i64PaintedMs = 0; // when it was painted
};
// Called on the GUI thread after each frame painted into a preview's window.
void SetFramePaintedHook(std::function<void(const FramePainted&)> hook);
// Frames the object delivered (drawn and handed to the window) since it started.
int64_t FramesDelivered(CBasePreview* pPreview);
// Frame buffers the object allocated for the frames it drew itself since it was made;
// a running preview reuses those its window has let go of.
int64_t FramesAllocated(CBasePreview* pPreview);
// Notifications the object handed to an observer after one of its StopPreview calls had
// returned and before it started again. A stop returns after its stopped notification
// was delivered, so this stays 0.
int64_t CallbacksAfterStop(CBasePreview* pPreview);
// The eagle-eye soft view the object adds to where its camera looks: pan and tilt
// offsets in degrees (tilt up positive), zoom factor; the identity outside the panoramic view.
MediaKit::PtzView SoftView(CBasePreview* pPreview);
// The thermometry block a simulated thermal camera sends with its frame of that time.
std::vector<unsigned char> ThermometryBlockAt(int64_t i64Ms);
// Whether a thermometric-data callback is registered on the object.
bool HasThermometricCallback(CBasePreview* pPreview);

// Folder of snapshots (default: the temporary folder's "korvane-snapshots").
void SetSnapshotDirectory(const std::string& strPath);
std::string SnapshotDirectory();
// Folder of local recordings (default: the temporary folder's "korvane-records").
void SetRecordDirectory(const std::string& strPath);
std::string RecordDirectory();

} // namespace Simulation
} // namespace Lumivue
