/*
 * Holds the state of one simulated device and produces its thermometry data in two forms. Channels
 * come into being on first use through FindChannel, which both producers go through, so a channel
 * outside the setup yields empty data. NextThermometryBatch serves queued batches first and
 * otherwise measures the manual rules against a made-up temperature field, while ThermometryBlock
 * writes the channel's own rules into a fixed binary layout. No method here locks; the caller
 * holds the registry's lock.
 */
#include "Device.h"

#include <algorithm>
#include <cstring>

namespace PavoSDK {
namespace details {

namespace {

constexpr uint8_t kLastOfBatch = 2;

// The player's thermometry block.
constexpr size_t kBlockSize = 8540;
constexpr size_t kBlockUnit = 40;
constexpr size_t kBlockRuleCount = 71;
constexpr size_t kBlockRules = 21;
// Offsets below count from a rule's base. Points run past the stride: 16 of them end at 192 + 16 *
// 8 = 320, while the next rule's first field starts at 208 + 116 = 324, so neighbours do not
// overlap. The block's unit and rule count sit below rule 0's first field.
constexpr size_t kRuleStride = 208;
constexpr size_t kRuleKind = 116;
constexpr size_t kRuleMin = 156;
constexpr size_t kRuleMax = 160;
constexpr size_t kRuleAverage = 164;
constexpr size_t kRuleDiff = 168;
constexpr size_t kRulePointCount = 188;
constexpr size_t kRulePoints = 192;
constexpr size_t kRulePointsHeld = 16;

// Copies bytes because an offset need not be aligned for T. There is no bounds check, and T sets
// how many bytes are written, so callers name it explicitly.
template <typename T>
void Put(std::vector<uint8_t>& block, size_t offset, T value)
{
    std::memcpy(block.data() + offset, &value, sizeof(value));
}
constexpr float kBaseTemperature = 20.f;

// A temperature field over the picture, so that every place reads its own value.
float TemperatureAt(float fX, float fY)
{
    // The point (0.5, 0.2) reads 20 + 5 + 1 = 26.
    return kBaseTemperature + 10.f * fX + 5.f * fY;
}

std::vector<uint8_t> Bytes(const PAVO_EX_MANUAL_THERMOMETRY& record)
{
    const auto* p = reinterpret_cast<const uint8_t*>(&record);
    return std::vector<uint8_t>(p, p + sizeof(record));
}

void Measure(PAVO_EX_MANUAL_THERMOMETRY& record)
{
    if (record.byRuleCalibType == 0) {
        record.fPointTemperature = TemperatureAt(record.struPoint.fX, record.struPoint.fY);
        return;
    }
    // The point count comes with the record, so it is capped at the array's size. With no points
    // the temperatures stay as they were.
    const uint32_t dwCount = std::min<uint32_t>(record.dwPointNum, PAVO_MANUAL_REGION_POINTS);
    if (dwCount == 0)
        return;
    float fMin = 1e9f;
    float fMax = -1e9f;
    float fSum = 0.f;
    for (uint32_t i = 0; i < dwCount; ++i) {
        const float t = TemperatureAt(record.struRegionPoint[i].fX, record.struRegionPoint[i].fY);
        fMin = std::min(fMin, t);
        fMax = std::max(fMax, t);
        fSum += t;
    }
    record.fMaxTemperature = fMax;
    record.fMinTemperature = fMin;
    // The average is over the corner points, not the area: (0,0), (1,0) and (1,1) read 20, 30 and
    // 35, giving about 28.3 and a difference of 15.
    record.fAverageTemperature = fSum / dwCount;
    record.fTemperatureDiff = fMax - fMin;
}

} // namespace

// Negative counts become 0, because cast to size_t they would ask for huge vectors.
CDevice::CDevice(const Simulation::DeviceSetup& setup)
    : m_setup(setup),
      m_sirens(static_cast<size_t>(std::max(setup.iSirenCount, 0)), 0),
      m_locks(static_cast<size_t>(std::max(setup.iElectricLockCount, 0)), 0)
{
}

bool CDevice::HasChannel(int32_t lChannel) const
{
    if (lChannel < 0)
        return false;
    // A setup without a channel count accepts any non-negative channel. With start 33 and count 4,
    // channels 33 to 36 exist.
    if (m_setup.iChannelCount <= 0)
        return true;
    return lChannel >= m_setup.iStartChannel && lChannel < m_setup.iStartChannel + m_setup.iChannelCount;
}

CDevice::Channel* CDevice::FindChannel(int32_t lChannel)
{
    if (!HasChannel(lChannel))
        return nullptr;
    // Map entries do not move, so a returned pointer survives the adding of other channels.
    auto it = m_channels.find(lChannel);
    if (it == m_channels.end()) {
        it = m_channels.emplace(lChannel, Channel()).first;
        it->second.zeroZoom.dwSize = sizeof(PAVO_ZERO_ZOOMCFG);
    }
    return &it->second;
}

uint8_t* CDevice::Output(uint32_t dwType, uint32_t dwNumber)
{
    std::vector<uint8_t>* pOutputs = nullptr;
    if (dwType == PAVO_ALARMHOST_SIREN)
        pOutputs = &m_sirens;
    else if (dwType == PAVO_ALARMHOST_ELECTRIC_LOCK)
        pOutputs = &m_locks;
    // Outputs are numbered from 1, so number 0 is refused before the subtraction below could wrap.
    if (!pOutputs || dwNumber < 1 || dwNumber > pOutputs->size())
        return nullptr;
    return &(*pOutputs)[dwNumber - 1];
}

std::vector<std::vector<uint8_t>> CDevice::NextThermometryBatch(int32_t lChannel)
{
    Channel* pChannel = FindChannel(lChannel);
    if (!pChannel)
        return {};
    if (!pChannel->queuedBatches.empty()) {
        auto batch = std::move(pChannel->queuedBatches.front());
        pChannel->queuedBatches.pop_front();
        return batch;
    }
    std::vector<std::vector<uint8_t>> batch;
    if (pChannel->manualRules.empty()) {
        PAVO_EX_MANUAL_THERMOMETRY record{};
        record.dwSize = sizeof(record);
        record.dwChannel = static_cast<uint32_t>(lChannel);
        record.byThermometryUnit = m_setup.byThermometryUnit;
        record.byDataType = kLastOfBatch;
        batch.push_back(Bytes(record));
        return batch;
    }
    size_t left = pChannel->manualRules.size();
    for (const auto& entry : pChannel->manualRules) {
        PAVO_EX_MANUAL_THERMOMETRY record = entry.second;
        record.byThermometryUnit = m_setup.byThermometryUnit;
        // The flag marks the end of the batch: three rules carry 0, 0 and kLastOfBatch. The record
        // is a copy, so measuring leaves the stored rule untouched.
        record.byDataType = --left == 0 ? kLastOfBatch : 0;
        Measure(record);
        batch.push_back(Bytes(record));
    }
    return batch;
}

std::vector<uint8_t> CDevice::ThermometryBlock(int32_t lChannel)
{
    Channel* pChannel = FindChannel(lChannel);
    if (!m_setup.bThermal || !pChannel)
        return {};
    std::vector<uint8_t> block(kBlockSize, 0);
    Put<int32_t>(block, kBlockUnit, m_setup.byThermometryUnit);
    uint8_t byShaped = 0;
    const size_t rules = std::min(pChannel->thermometryRules.size(), kBlockRules);
    for (size_t r = 0; r < rules; ++r) {
        const Simulation::ThermometryRule& rule = pChannel->thermometryRules[r];
        const size_t base = kRuleStride * r;
        Put<int32_t>(block, base + kRuleKind, rule.iKind);
        Put<float>(block, base + kRuleMin, rule.fMin);
        Put<float>(block, base + kRuleMax, rule.fMax);
        Put<float>(block, base + kRuleAverage, rule.fAverage);
        Put<float>(block, base + kRuleDiff, rule.fDiff);
        const size_t points = std::min(rule.points.size(), kRulePointsHeld);
        Put<int32_t>(block, base + kRulePointCount,
                     rule.iPointCount >= 0 ? rule.iPointCount : static_cast<int32_t>(points));
        for (size_t i = 0; i < points; ++i) {
            Put<int32_t>(block, base + kRulePoints + 8 * i, rule.points[i].first);
            Put<int32_t>(block, base + kRulePoints + 8 * i + 4, rule.points[i].second);
        }
        // Counts only rules that have points; a rule without any still occupies its slot.
        if (points)
            ++byShaped;
    }
    block[kBlockRuleCount] = byShaped;
    return block;
}

} // namespace details
} // namespace PavoSDK
