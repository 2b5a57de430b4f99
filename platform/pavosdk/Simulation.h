#pragma once
// Control surface of the device SDK for tests and korvane-host.
// Module code never includes this header.

#include "PavoSDK.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace PavoSDK {
namespace Simulation {

// What a device is and can do. A login id used before it is configured gets
// these defaults.
struct DeviceSetup
{
    std::string strModel = "PV-SIM";
    int iStartChannel = 1;
    int iChannelCount = 0;         // 0: every channel >= 0 answers
    bool bPtz = true;
    bool bOsdMenuCommand = true;   // code 56 opens the camera menu
    bool bDeicing = true;
    bool bDeicingPowerOk = true;   // false: de-icing answers 3001
    bool bThermal = false;
    uint8_t byThermometryUnit = 0; // 0 Celsius, 1 Fahrenheit, 2 kelvin
    int iMaxManualRules = 10;      // one more: 3006
    int iThermometryPeriodMs = 200;
    bool bZeroChannel = false;
    bool bZeroChannelFree = true;  // the zoom may change
    bool bEagleEye = false;
    bool bFishEye = false;
    uint8_t byFishEyeMount = 0;    // 0 ceiling, 1 wall, 2 desk
    bool bAlarmHost = false;
    int iSirenCount = 1;
    int iElectricLockCount = 1;
};

// Replaces the device of the login id (all its state) by a new one.
void ConfigureDevice(int iLoginID, const DeviceSetup& setup);
DeviceSetup GetDeviceSetup(int iLoginID);
// Forgets every device, injected error and journal entry; stops open streams.
void Reset();

// ---- errors ------------------------------------------------------------------

constexpr uint32_t kAnyCommand = 0xFFFFFFFFu;
constexpr int kAlways = -1;

// The next iTimes calls of strFunction ("PAVO_SetSTDConfig", ...) on the login id
// with that command (PTZ calls: their PTZ code) fail with dwError.
void InjectError(int iLoginID, const std::string& strFunction, uint32_t dwCommand, uint32_t dwError,
                 int iTimes = kAlways);
void ClearInjectedErrors();

// ---- journal -----------------------------------------------------------------

struct JournalEntry
{
    std::string strFunction;
    int iLoginID = -1;
    int32_t lChannel = -1;
    uint32_t dwCommand = 0;            // command number or PTZ code
    std::vector<int64_t> params;       // the call's further scalar arguments
    std::vector<uint8_t> input;        // bytes handed to the device
    std::vector<uint8_t> output;       // bytes the device wrote back
    bool bSuccess = false;
    uint32_t dwError = 0;
};

std::vector<JournalEntry> Journal();
std::vector<JournalEntry> Journal(const std::string& strFunction);
void ClearJournal();

// ---- clock -------------------------------------------------------------------

// Manual: PTZ motion advances only through AdvanceClock.
void SetManualClock(bool bManual);
void AdvanceClock(int iMilliseconds);

// ---- the preview library's PTZ streams -------------------------------------------

// Runs one PTZ stream operation ("Control", "Preset", "PresetSkylet", "Cruise",
// "Track", "TrackEx", "SelZoomIn", "FocusOnePush", "ResetLens", "SetPresetName",
// "GetPresetName", "GetCruise", "GetManualDeicingStatus", "SetManualDeicingStatus")
// with the stream's arguments and record as SDK calls; PAVO_GetLastError tells a
// failure. Operations the devices keep no state for ("Control3D", "ManualTrack",
// "OneTouchCurise", "OneTouchLightHouse", "Set/GetManualFaceSnap",
// "Set/GetLinkageStatus") are accepted as they stand; any other name fails with
// PAVO_ERROR_NOT_SUPPORTED.
bool RunPtzCommand(int iLoginID, int iChannel, const std::string& strName, const std::vector<int>& args,
                   void* pRecord);

// ---- device state --------------------------------------------------------------

struct PtzPosition
{
    float fPan = 0.f;   // degrees 0..360
    float fTilt = 0.f;  // degrees -90 (down)..0 (horizon)..90 (up)
    float fZoom = 1.f;  // 1..30
    float fFocus = 0.5f;
    float fIris = 0.5f;
};
PtzPosition GetPtzPosition(int iLoginID, int iChannel);
void SetPtzPosition(int iLoginID, int iChannel, const PtzPosition& position);

struct PtzAuxiliaries
{
    bool bLight = false;
    bool bWiper = false;
    bool bHeater = false;
    bool bDeicing = false;
    bool bAutoPan = false;
    bool bMenuOpen = false;
    bool bPatrolRunning = false;
    int iPatrolRoute = 0;
    bool bPatternRunning = false;
    int iPatternRecording = 0; // pattern being recorded, 0 none
};
PtzAuxiliaries GetPtzAuxiliaries(int iLoginID, int iChannel);
std::string GetPresetName(int iLoginID, int iChannel, int iPreset);
bool IsPresetSet(int iLoginID, int iChannel, int iPreset);

// Alarm-host outputs (type 1 electric lock, 4 siren; number from 1). The raw
// status byte lets a test make the device answer an unusual value.
uint8_t GetAlarmHostOutput(int iLoginID, uint32_t dwType, uint32_t dwNumber);
void SetAlarmHostOutput(int iLoginID, uint32_t dwType, uint32_t dwNumber, uint8_t byStatus);

// The device clock runs this many seconds ahead of the host's.
void SetDeviceTimeOffset(int iLoginID, int64_t i64Seconds);
int64_t DeviceTimeOffset(int iLoginID);

struct ZeroChannelZoom
{
    float fX = 0.f;
    float fY = 0.f;
    uint8_t byState = 0;
};
ZeroChannelZoom GetZeroChannelZoom(int iLoginID, int iChannel);
bool IsEagleEyeOn(int iLoginID, int iChannel);

// The manual-thermometry rules the device holds for a channel, by rule id.
std::vector<PAVO_EX_MANUAL_THERMOMETRY> GetManualThermometryRules(int iLoginID, int iChannel);
// The next batch of the channel's thermometry stream: exactly these buffers,
// whatever their length or content, in place of the device's own records.
void QueueThermometryBatch(int iLoginID, int iChannel, const std::vector<std::vector<uint8_t>>& batch);
// The device's own measuring rules, which the player's thermometry block carries.
struct ThermometryRule
{
    int32_t iKind = 1;        // 1 region, 3 point, other line
    float fMin = 0.f;
    float fMax = 0.f;
    float fAverage = 0.f;     // a point rule's temperature
    float fDiff = 0.f;
    int32_t iPointCount = -1; // -1: the number of points; any other value is sent as it stands
    std::vector<std::pair<int32_t, int32_t>> points; // thousandths of the picture
};
// At most 21 rules; a rule's entry holds at most 16 points.
void SetThermometryRules(int iLoginID, int iChannel, const std::vector<ThermometryRule>& rules);
// The channel's 8540-byte block; empty for a device without thermometry.
std::vector<uint8_t> GetThermometryBlock(int iLoginID, int iChannel);

// Remote-configuration streams now open.
int OpenStreamCount();

} // namespace Simulation
} // namespace PavoSDK
