/*
 * Lets a caller set up the simulated devices, read their state and make them fail, without going
 * through the SDK calls under test. Most functions look up a device or channel in the shared
 * registry while its mutex is held, and copy the answer out before the lock ends. RunPtzCommand is
 * the exception: it turns a named operation into ordinary SDK calls. State that depends on motion
 * is first brought up to the simulation clock, so the clock mode decides what a reader sees.
 */
#include "Simulation.h"

#include "PtzStreamCalls.h"
#include "DeviceRegistry.h"
#include "SimClock.h"

#include <algorithm>
#include <iterator>
#include <mutex>

namespace PavoSDK {
namespace Simulation {

using details::CDevice;
using details::CDeviceRegistry;

namespace {

// The preview library's PTZ stream operations the devices keep no state for.
const char* const kStatelessPtzCommands[] = {
    "Control3D",         "ManualTrack",       "OneTouchCurise",   "OneTouchLightHouse",
    "SetManualFaceSnap", "GetManualFaceSnap", "SetLinkageStatus", "GetLinkageStatus",
};

// The device of a login id under the registry's lock, null for no login.
template <typename Fn>
auto WithDevice(int iLoginID, Fn fn) -> decltype(fn(static_cast<CDevice*>(nullptr)))
{
    // The lock lasts until fn returns. It is a plain std::mutex, so fn must not call another
    // function here that locks the registry, and it should return values rather than pointers into
    // the device.
    CDeviceRegistry& registry = CDeviceRegistry::Instance();
    std::lock_guard<std::mutex> lock(registry.Mutex());
    // A negative id reaches fn as null, so each caller chooses its own answer for a missing login.
    return fn(iLoginID >= 0 ? &registry.Device(iLoginID) : nullptr);
}

// The channel of a login id's device under the registry's lock, null when absent.
template <typename Fn>
auto WithChannel(int iLoginID, int iChannel, Fn fn) -> decltype(fn(static_cast<CDevice::Channel*>(nullptr)))
{
    // Builds on WithDevice, so the lock also covers the channel lookup and the work on the
    // channel. fn sees the same null for a missing login and for a missing channel.
    return WithDevice(iLoginID, [iChannel, &fn](CDevice* pDevice) {
        return fn(pDevice ? pDevice->FindChannel(iChannel) : nullptr);
    });
}

} // namespace

void ConfigureDevice(int iLoginID, const DeviceSetup& setup)
{
    CDeviceRegistry& registry = CDeviceRegistry::Instance();
    std::lock_guard<std::mutex> lock(registry.Mutex());
    // A negative login id is ignored without an error.
    if (iLoginID >= 0)
        registry.Configure(iLoginID, setup);
}

DeviceSetup GetDeviceSetup(int iLoginID)
{
    return WithDevice(iLoginID, [](CDevice* pDevice) { return pDevice ? pDevice->Setup() : DeviceSetup(); });
}

void Reset()
{
    CDeviceRegistry::Instance().Reset();
}

void InjectError(int iLoginID, const std::string& strFunction, uint32_t dwCommand, uint32_t dwError, int iTimes)
{
    CDeviceRegistry& registry = CDeviceRegistry::Instance();
    std::lock_guard<std::mutex> lock(registry.Mutex());
    registry.Inject(iLoginID, strFunction, dwCommand, dwError, iTimes);
}

void ClearInjectedErrors()
{
    CDeviceRegistry& registry = CDeviceRegistry::Instance();
    std::lock_guard<std::mutex> lock(registry.Mutex());
    registry.ClearInjections();
}

std::vector<JournalEntry> Journal()
{
    CDeviceRegistry& registry = CDeviceRegistry::Instance();
    std::lock_guard<std::mutex> lock(registry.Mutex());
    return registry.Journal();
}

std::vector<JournalEntry> Journal(const std::string& strFunction)
{
    std::vector<JournalEntry> entries;
    // Journal() returns a copy, so the lock is already released while filtering and the entries
    // can be moved out without touching the registry's own journal.
    for (JournalEntry& entry : Journal()) {
        if (entry.strFunction == strFunction)
            entries.push_back(std::move(entry));
    }
    return entries;
}

void ClearJournal()
{
    CDeviceRegistry& registry = CDeviceRegistry::Instance();
    std::lock_guard<std::mutex> lock(registry.Mutex());
    registry.ClearJournal();
}

void SetManualClock(bool bManual)
{
    details::CSimClock::SetManual(bManual);
}

void AdvanceClock(int iMilliseconds)
{
    // The division is in floating point to keep parts of a second: 250 becomes 0.25. In steady
    // mode, or for zero or less, the clock stays as it is.
    details::CSimClock::Advance(iMilliseconds / 1000.0);
}

bool RunPtzCommand(int iLoginID, int iChannel, const std::string& strName, const std::vector<int>& args,
                   void* pRecord)
{
    // A missing argument reads as 0, so a short list is valid for every operation.
    const auto arg = [&args](size_t i) { return i < args.size() ? args[i] : 0; };
    // Negative arguments become 0 before the unsigned conversion; otherwise -1 would turn into
    // 4294967295.
    const auto u = [&arg](size_t i) { return static_cast<uint32_t>(std::max(arg(i), 0)); };
    if (strName == "Control")
        return PAVO_PTZControlWithSpeed(iLoginID, iChannel, u(0), u(1), u(2));
    if (strName == "Preset")
        return PAVO_PTZPreset(iLoginID, iChannel, u(0), u(1));
    if (strName == "PresetSkylet") {
        // Saving as preset 0: the device picks the number and hands it back.
        uint32_t dwPreset = u(1);
        const bool bDone = u(0) == PAVO_PTZ_SET_PRESET && dwPreset == 0
            ? details::PTZSaveAtFreePreset(iLoginID, iChannel, dwPreset)
            : PAVO_PTZPreset(iLoginID, iChannel, u(0), dwPreset);
        if (!bDone)
            return false;
        // The record is written only after success and may be null. When given, it must point to
        // an unsigned int; for a call with an explicit preset it receives that same number.
        if (pRecord)
            *static_cast<unsigned int*>(pRecord) = dwPreset;
        return true;
    }
    // The narrowing casts keep the low bits only, so a value of 300 for an 8-bit argument arrives
    // as 44.
    if (strName == "Cruise")
        return PAVO_PTZCruise(iLoginID, iChannel, u(0), static_cast<uint8_t>(u(1)), static_cast<uint8_t>(u(2)),
                              static_cast<uint16_t>(u(3)));
    if (strName == "Track")
        return PAVO_PTZTrack(iLoginID, iChannel, u(0));
    if (strName == "TrackEx")
        return PAVO_PTZTrackEx(iLoginID, iChannel, u(0), u(1));
    if (strName == "SelZoomIn")
        return PAVO_PTZSelZoomIn(iLoginID, iChannel, static_cast<const PAVO_POINT_FRAME*>(pRecord));
    if (strName == "FocusOnePush")
        return PAVO_FocusOnePush(iLoginID, iChannel);
    if (strName == "ResetLens")
        return PAVO_ResetLens(iLoginID, iChannel);
    if (strName == "SetPresetName")
        return PAVO_SetPresetName(iLoginID, iChannel, static_cast<const PAVO_PRESET_NAME*>(pRecord), u(0));
    if (strName == "GetPresetName")
        return PAVO_GetPresetName(iLoginID, iChannel, static_cast<PAVO_PRESET_NAME*>(pRecord), u(0));
    // The route is passed signed and unclamped, unlike the arguments read through u, so a negative
    // number reaches the SDK call.
    if (strName == "GetCruise")
        return PAVO_GetPTZCruise(iLoginID, iChannel, arg(0), static_cast<PAVO_CRUISEPOINT_V50*>(pRecord));
    if (strName == "GetManualDeicingStatus") {
        // The status goes through a local, so the call can be made without a record and a failure
        // leaves the caller's record unchanged.
        uint32_t dwStatus = 0;
        if (!PAVO_GetManualDeicing(iLoginID, iChannel, &dwStatus))
            return false;
        if (pRecord)
            *static_cast<int*>(pRecord) = static_cast<int>(dwStatus);
        return true;
    }
    if (strName == "SetManualDeicingStatus")
        return PAVO_SetManualDeicing(iLoginID, iChannel, arg(0) != 0);
    // No SDK call is made for these names, so they succeed whatever the login id, channel or
    // arguments are.
    if (std::find(std::begin(kStatelessPtzCommands), std::end(kStatelessPtzCommands), strName)
        != std::end(kStatelessPtzCommands))
        return true;
    return details::Refuse(PAVO_ERROR_NOT_SUPPORTED);
}

PtzPosition GetPtzPosition(int iLoginID, int iChannel)
{
    // The clock is read before the registry is locked, so the two mutexes are not held together
    // here.
    const double dNow = details::CSimClock::Now();
    return WithChannel(iLoginID, iChannel, [dNow](CDevice::Channel* pChannel) {
        // A missing channel gives the default position, which has zoom 1 and focus and iris 0.5
        // rather than all zeros.
        if (!pChannel)
            return PtzPosition();
        // Motion is worked out on demand: without this step the position would be the one from the
        // last time the channel was advanced.
        pChannel->ptz.Advance(dNow);
        return pChannel->ptz.Position();
    });
}

void SetPtzPosition(int iLoginID, int iChannel, const PtzPosition& position)
{
    WithChannel(iLoginID, iChannel, [&position](CDevice::Channel* pChannel) {
        if (pChannel)
            pChannel->ptz.SetPosition(position);
    });
}

PtzAuxiliaries GetPtzAuxiliaries(int iLoginID, int iChannel)
{
    const double dNow = details::CSimClock::Now();
    return WithChannel(iLoginID, iChannel, [dNow](CDevice::Channel* pChannel) {
        if (!pChannel)
            return PtzAuxiliaries();
        // Brings the channel up to the present first, as for the position, so the flags belong to
        // the same moment as the clock.
        pChannel->ptz.Advance(dNow);
        return pChannel->ptz.Auxiliaries();
    });
}

std::string GetPresetName(int iLoginID, int iChannel, int iPreset)
{
    return WithChannel(iLoginID, iChannel, [iPreset](CDevice::Channel* pChannel) {
        return pChannel ? pChannel->ptz.PresetName(iPreset) : std::string();
    });
}

bool IsPresetSet(int iLoginID, int iChannel, int iPreset)
{
    return WithChannel(iLoginID, iChannel, [iPreset](CDevice::Channel* pChannel) {
        return pChannel && pChannel->ptz.IsPresetSet(iPreset);
    });
}

uint8_t GetAlarmHostOutput(int iLoginID, uint32_t dwType, uint32_t dwNumber)
{
    return WithDevice(iLoginID, [dwType, dwNumber](CDevice* pDevice) -> uint8_t {
        // A missing login or output reads as 0, the same as an output whose status byte is 0.
        const uint8_t* p = pDevice ? pDevice->Output(dwType, dwNumber) : nullptr;
        return p ? *p : 0;
    });
}

void SetAlarmHostOutput(int iLoginID, uint32_t dwType, uint32_t dwNumber, uint8_t byStatus)
{
    WithDevice(iLoginID, [dwType, dwNumber, byStatus](CDevice* pDevice) {
        // The byte is stored as given, with no range check, and a missing output is ignored.
        if (uint8_t* p = pDevice ? pDevice->Output(dwType, dwNumber) : nullptr)
            *p = byStatus;
    });
}

void SetDeviceTimeOffset(int iLoginID, int64_t i64Seconds)
{
    WithDevice(iLoginID, [i64Seconds](CDevice* pDevice) {
        if (pDevice)
            pDevice->SetTimeOffset(i64Seconds);
    });
}

int64_t DeviceTimeOffset(int iLoginID)
{
    return WithDevice(iLoginID, [](CDevice* pDevice) { return pDevice ? pDevice->TimeOffset() : int64_t(0); });
}

ZeroChannelZoom GetZeroChannelZoom(int iLoginID, int iChannel)
{
    return WithChannel(iLoginID, iChannel, [](CDevice::Channel* pChannel) {
        ZeroChannelZoom zoom;
        if (pChannel) {
            zoom.fX = pChannel->zeroZoom.fX;
            zoom.fY = pChannel->zeroZoom.fY;
            zoom.byState = pChannel->zeroZoom.byState;
        }
        return zoom;
    });
}

bool IsEagleEyeOn(int iLoginID, int iChannel)
{
    return WithChannel(iLoginID, iChannel, [](CDevice::Channel* pChannel) {
        // Only the exact value 1 counts as on; another nonzero byte reads as off.
        return pChannel && pChannel->eagleEye.byEnable == 1;
    });
}

std::vector<PAVO_EX_MANUAL_THERMOMETRY> GetManualThermometryRules(int iLoginID, int iChannel)
{
    return WithChannel(iLoginID, iChannel, [](CDevice::Channel* pChannel) {
        std::vector<PAVO_EX_MANUAL_THERMOMETRY> rules;
        if (pChannel) {
            // Copies the rules in the container's own order, so the caller's list stays valid
            // after the lock is released.
            for (const auto& entry : pChannel->manualRules)
                rules.push_back(entry.second);
        }
        return rules;
    });
}

void QueueThermometryBatch(int iLoginID, int iChannel, const std::vector<std::vector<uint8_t>>& batch)
{
    WithChannel(iLoginID, iChannel, [&batch](CDevice::Channel* pChannel) {
        // Batches add up: each call appends one, while SetThermometryRules replaces the whole
        // list.
        if (pChannel)
            pChannel->queuedBatches.push_back(batch);
    });
}

void SetThermometryRules(int iLoginID, int iChannel, const std::vector<ThermometryRule>& rules)
{
    WithChannel(iLoginID, iChannel, [&rules](CDevice::Channel* pChannel) {
        if (pChannel)
            pChannel->thermometryRules = rules;
    });
}

std::vector<uint8_t> GetThermometryBlock(int iLoginID, int iChannel)
{
    // Goes through the device rather than WithChannel, because the device builds the block from
    // the channel number.
    return WithDevice(iLoginID, [iChannel](CDevice* pDevice) {
        return pDevice ? pDevice->ThermometryBlock(iChannel) : std::vector<uint8_t>();
    });
}

int OpenStreamCount()
{
    return CDeviceRegistry::Instance().StreamCount();
}

} // namespace Simulation
} // namespace PavoSDK
