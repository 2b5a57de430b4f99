#pragma once
// Control surface of the playback library for tests and korvane-host:
// recordings, injected failures and notifications, and what the playbacks showed.
// Module code never includes this header.

#include "PlaybackParam.h"

#include <calyxdesk/Simulation.h>

#include <QImage>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Retrova {
class CBasePlayback;
class CBaseSearchFile;

namespace Simulation {

// ---- recordings -----------------------------------------------------------------

// Replaces a camera's recordings and tags (else the site's, else the default week).
void SetRecordings(int iCameraID, const std::vector<calyxdesk::Simulation::RecordSegment>& segments,
                   const std::vector<calyxdesk::Simulation::RecordTag>& tags = {});
// What the recorder holds for a camera now, in time order.
std::vector<calyxdesk::Simulation::RecordSegment> Recordings(int iCameraID);
std::vector<calyxdesk::Simulation::RecordTag> Tags(int iCameraID);
// The default recording of a camera over the week before nowMs.
std::vector<calyxdesk::Simulation::RecordSegment> DefaultWeek(int iCameraID, int64_t i64NowMs);

// ---- failures and notifications ----------------------------------------------------

// The object's next call returning bool fails with the error (module, code) as the thread's last error.
void FailNextCall(const void* pObject, int iErrorModule, int iErrorCode);
// The next search of a camera is refused at once, or starts and then fails with the error.
void FailNextSearch(int iCameraID, int iErrorModule, int iErrorCode, bool bAtOnce);
// A notification (the library's code or state) delivered on the object's thread after those queued.
void DeliverNotification(CBasePlayback* pPlayback, int iCode, int iErrorModule = 0, int iErrorCode = 0);
void DeliverNotification(CBaseSearchFile* pSearch, int iState, int iErrorModule = 0, int iErrorCode = 0);
// Device latency per page of search results.
void SetSearchPageDelay(int iMilliseconds);

// Where snapshots go (default: a folder in the system's temporary folder).
void SetSnapshotDirectory(const std::string& strPath);
// Where clips go (default: a folder in the system's temporary folder).
void SetClipDirectory(const std::string& strPath);

// ---- thermometry ----------------------------------------------------------------------

// What a thermal camera's recording carries with a frame: the block for (login id, channel,
// frame time in ms). Empty: the block the previews send (lumivue's simulated thermal camera).
// A source may return any length; an empty block sends nothing for that frame.
using ThermometrySource = std::function<std::vector<uint8_t>(int iLoginID, int iChannel, int64_t i64FrameMs)>;
void SetThermometrySource(ThermometrySource source);
// Thermometry callbacks the object made so far.
uint64_t ThermometryCallbacks(const CBasePlayback* pPlayback);

// ---- what a playback showed -----------------------------------------------------------

int64_t LastFrameTimeMs(const CBasePlayback* pPlayback); // -1 before the first frame
// The last start request the object was given (forward or reverse), also one refused for its time or files.
PlaybackParam LastStartParam(const CBasePlayback* pPlayback);
// The bytes of the last eagle-eye switch record the object was given (also a refused one)
// and its command; empty before the first.
std::vector<uint8_t> LastEagleEyeSwitch(const CBasePlayback* pPlayback, int* pCommand = nullptr);
uint64_t FramesShown(const CBasePlayback* pPlayback);
QImage LastFrame(const CBasePlayback* pPlayback);

// Forgets recordings given here, injected failures and settings.
void Reset();

} // namespace Simulation
} // namespace Retrova
