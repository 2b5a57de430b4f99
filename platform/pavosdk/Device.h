#pragma once

#include "PavoSDK.h"
#include "PtzState.h"
#include "Simulation.h"

#include <cstdint>
#include <deque>
#include <map>
#include <vector>

namespace PavoSDK {
namespace details {

// One device behind a login id: its setup and the state its commands change.
// Guarded by the registry's lock.
class CDevice
{
public:
    struct Channel
    {
        CPtzState ptz;
        PAVO_ZERO_ZOOMCFG zeroZoom{};
        PAVO_EAGLE_EYE_PARAM eagleEye{};
        std::map<uint8_t, PAVO_EX_MANUAL_THERMOMETRY> manualRules; // by rule id
        std::deque<std::vector<std::vector<uint8_t>>> queuedBatches;
        std::vector<Simulation::ThermometryRule> thermometryRules;
    };

    explicit CDevice(const Simulation::DeviceSetup& setup);

    const Simulation::DeviceSetup& Setup() const { return m_setup; }
    bool HasChannel(int32_t lChannel) const;
    // Null for a channel the device lacks.
    Channel* FindChannel(int32_t lChannel);

    // Output status byte; null for an output the device lacks.
    uint8_t* Output(uint32_t dwType, uint32_t dwNumber);

    int64_t TimeOffset() const { return m_i64TimeOffset; }
    void SetTimeOffset(int64_t i64Seconds) { m_i64TimeOffset = i64Seconds; }

    // The stream's next batch for a channel: a queued one, else the rules'
    // measurements (a lone record with rule id 0 when there is no rule).
    std::vector<std::vector<uint8_t>> NextThermometryBatch(int32_t lChannel);

    // The player's thermometry block of a channel's own rules; empty without thermometry.
    std::vector<uint8_t> ThermometryBlock(int32_t lChannel);

private:
    Simulation::DeviceSetup m_setup;
    std::map<int32_t, Channel> m_channels;
    std::vector<uint8_t> m_sirens;
    std::vector<uint8_t> m_locks;
    int64_t m_i64TimeOffset = 0;
};

} // namespace details
} // namespace PavoSDK
