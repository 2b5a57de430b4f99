#include "Simulation.h"

#include "DeviceRegistry.h"
#include "SimClock.h"

#include <mutex>

namespace PavoSDK {
namespace Simulation {

using details::CDevice;
using details::CDeviceRegistry;

namespace {

// The channel of a login id's device under the registry's lock, null when absent.
template <typename Fn>
auto WithChannel(int iLoginID, int iChannel, Fn fn) -> decltype(fn(static_cast<CDevice::Channel*>(nullptr)))
{
    CDeviceRegistry& registry = CDeviceRegistry::Instance();
    std::lock_guard<std::mutex> lock(registry.Mutex());
    if (iLoginID < 0)
        return fn(nullptr);
    return fn(registry.Device(iLoginID).FindChannel(iChannel));
}

} // namespace

void ConfigureDevice(int iLoginID, const DeviceSetup& setup)
{
    CDeviceRegistry& registry = CDeviceRegistry::Instance();
    std::lock_guard<std::mutex> lock(registry.Mutex());
    if (iLoginID >= 0)
        registry.Configure(iLoginID, setup);
}

DeviceSetup GetDeviceSetup(int iLoginID)
{
    CDeviceRegistry& registry = CDeviceRegistry::Instance();
    std::lock_guard<std::mutex> lock(registry.Mutex());
    return iLoginID >= 0 ? registry.Device(iLoginID).Setup() : DeviceSetup();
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
    details::CSimClock::Advance(iMilliseconds / 1000.0);
}

PtzPosition GetPtzPosition(int iLoginID, int iChannel)
{
    const double dNow = details::CSimClock::Now();
    return WithChannel(iLoginID, iChannel, [dNow](CDevice::Channel* pChannel) {
        if (!pChannel)
            return PtzPosition();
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
    CDeviceRegistry& registry = CDeviceRegistry::Instance();
    std::lock_guard<std::mutex> lock(registry.Mutex());
    if (iLoginID < 0)
        return 0;
    const uint8_t* p = registry.Device(iLoginID).Output(dwType, dwNumber);
    return p ? *p : 0;
}

void SetAlarmHostOutput(int iLoginID, uint32_t dwType, uint32_t dwNumber, uint8_t byStatus)
{
    CDeviceRegistry& registry = CDeviceRegistry::Instance();
    std::lock_guard<std::mutex> lock(registry.Mutex());
    if (iLoginID < 0)
        return;
    if (uint8_t* p = registry.Device(iLoginID).Output(dwType, dwNumber))
        *p = byStatus;
}

void SetDeviceTimeOffset(int iLoginID, int64_t i64Seconds)
{
    CDeviceRegistry& registry = CDeviceRegistry::Instance();
    std::lock_guard<std::mutex> lock(registry.Mutex());
    if (iLoginID >= 0)
        registry.Device(iLoginID).SetTimeOffset(i64Seconds);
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
        return pChannel && pChannel->eagleEye.byEnable == 1;
    });
}

std::vector<PAVO_EX_MANUAL_THERMOMETRY> GetManualThermometryRules(int iLoginID, int iChannel)
{
    return WithChannel(iLoginID, iChannel, [](CDevice::Channel* pChannel) {
        std::vector<PAVO_EX_MANUAL_THERMOMETRY> rules;
        if (pChannel) {
            for (const auto& entry : pChannel->manualRules)
                rules.push_back(entry.second);
        }
        return rules;
    });
}

void QueueThermometryBatch(int iLoginID, int iChannel, const std::vector<std::vector<uint8_t>>& batch)
{
    WithChannel(iLoginID, iChannel, [&batch](CDevice::Channel* pChannel) {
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
    CDeviceRegistry& registry = CDeviceRegistry::Instance();
    std::lock_guard<std::mutex> lock(registry.Mutex());
    return iLoginID >= 0 ? registry.Device(iLoginID).ThermometryBlock(iChannel) : std::vector<uint8_t>();
}

int OpenStreamCount()
{
    return CDeviceRegistry::Instance().StreamCount();
}

} // namespace Simulation
} // namespace PavoSDK
