/*
 * Chained setters patch separate fields of one fixed-size buffer, so they can run in any order and
 * a repeated call overwrites the earlier value.
 */
#pragma once
// Writes a device's 1240-byte manual-thermometry record at its byte offsets.

#include <cstdint>
#include <vector>

class CManualThermometryRecordBuilder
{
public:
    static constexpr int kSize = 1240;

    CManualThermometryRecordBuilder(); // size field 1240, all else 0

    CManualThermometryRecordBuilder& Channel(uint32_t dwChannel);
    CManualThermometryRecordBuilder& Unit(uint8_t byUnit);
    CManualThermometryRecordBuilder& LastOfBatch(bool bLast = true);
    CManualThermometryRecordBuilder& RuleID(uint8_t byID);
    CManualThermometryRecordBuilder& Kind(uint8_t byKind); // 0 point, 1 region, 2 line
    CManualThermometryRecordBuilder& PointTemperature(float fValue);
    CManualThermometryRecordBuilder& Point(float fX, float fY);
    CManualThermometryRecordBuilder& Values(float fMax, float fMin, float fAverage, float fDiff);
    CManualThermometryRecordBuilder& RegionCount(uint32_t dwCount);
    // i counts from 0. Adding points leaves the count field alone, so call RegionCount as well.
    CManualThermometryRecordBuilder& RegionPoint(int i, float fX, float fY);

    // The reference lasts only as long as the builder; copy the bytes if they must outlive it.
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    void Write(int iOffset, const void* p, int iSize);

    std::vector<uint8_t> m_bytes;
};
