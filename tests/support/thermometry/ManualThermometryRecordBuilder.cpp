/*
 * Each setter hands its value to Write, which checks the bounds and copies the raw bytes into the
 * buffer, so multi-byte fields take the host's byte order. The setters return the builder itself
 * for chaining.
 */
#include "ManualThermometryRecordBuilder.h"

#include <cstring>
#include <stdexcept>

CManualThermometryRecordBuilder::CManualThermometryRecordBuilder()
    : m_bytes(kSize, 0)
{
    // Write needs an address to copy four bytes from, hence the local copy.
    const uint32_t dwSize = kSize;
    Write(0, &dwSize, 4);
}

void CManualThermometryRecordBuilder::Write(int iOffset, const void* p, int iSize)
{
    // The check precedes the copy, so a rejected write changes nothing: 4 bytes at 1236 just fit,
    // at 1237 they throw.
    if (iOffset < 0 || iOffset + iSize > kSize)
        throw std::out_of_range("field outside the manual thermometry record");
    std::memcpy(m_bytes.data() + iOffset, p, static_cast<size_t>(iSize));
}

CManualThermometryRecordBuilder& CManualThermometryRecordBuilder::Channel(uint32_t dwChannel)
{
    Write(4, &dwChannel, 4);
    return *this;
}

CManualThermometryRecordBuilder& CManualThermometryRecordBuilder::Unit(uint8_t byUnit)
{
    Write(16, &byUnit, 1);
    return *this;
}

CManualThermometryRecordBuilder& CManualThermometryRecordBuilder::LastOfBatch(bool bLast)
{
    // The set state is 2, not 1; false writes 0 over an earlier 2.
    const uint8_t byState = bLast ? 2 : 0;
    Write(17, &byState, 1);
    return *this;
}

CManualThermometryRecordBuilder& CManualThermometryRecordBuilder::RuleID(uint8_t byID)
{
    Write(24, &byID, 1);
    return *this;
}

CManualThermometryRecordBuilder& CManualThermometryRecordBuilder::Kind(uint8_t byKind)
{
    Write(60, &byKind, 1);
    return *this;
}

CManualThermometryRecordBuilder& CManualThermometryRecordBuilder::PointTemperature(float fValue)
{
    Write(64, &fValue, 4);
    return *this;
}

CManualThermometryRecordBuilder& CManualThermometryRecordBuilder::Point(float fX, float fY)
{
    Write(68, &fX, 4);
    Write(72, &fY, 4);
    return *this;
}

CManualThermometryRecordBuilder& CManualThermometryRecordBuilder::Values(float fMax, float fMin, float fAverage,
                                                                         float fDiff)
{
    Write(96, &fMax, 4);
    Write(100, &fMin, 4);
    Write(104, &fAverage, 4);
    Write(108, &fDiff, 4);
    return *this;
}

CManualThermometryRecordBuilder& CManualThermometryRecordBuilder::RegionCount(uint32_t dwCount)
{
    Write(112, &dwCount, 4);
    return *this;
}

CManualThermometryRecordBuilder& CManualThermometryRecordBuilder::RegionPoint(int i, float fX, float fY)
{
    // Pairs are 8 bytes apart, X before Y: i = 2 puts X at 132 and Y at 136. 139 is the last index
    // whose whole pair fits.
    Write(116 + 8 * i, &fX, 4);
    Write(116 + 8 * i + 4, &fY, 4);
    return *this;
}
