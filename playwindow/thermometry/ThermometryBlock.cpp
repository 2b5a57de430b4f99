/*
 * Decodes the raw thermometry block into outlines and temperatures. Fields are read at fixed
 * offsets, shifted by the rule's index times the entry size, then checked and scaled. The
 * functions keep no state and do not check the block's length, so callers must pass at least kSize
 * bytes.
 */
#include "ThermometryBlock.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace ThermometryBlock {

int32_t ReadInt32(const uint8_t* pBlock, int iOffset)
{
    int32_t v = 0;
    // Copying the bytes avoids a misaligned access, as the buffer and offset need not suit an int;
    // the bytes are taken in the host's order.
    std::memcpy(&v, pBlock + iOffset, sizeof(v));
    return v;
}

float ReadFloat(const uint8_t* pBlock, int iOffset)
{
    float v = 0.f;
    std::memcpy(&v, pBlock + iOffset, sizeof(v));
    return v;
}

int RulePointCount(const uint8_t* pBlock, int iRule)
{
    const int32_t iCount = ReadInt32(pBlock, RuleOffset(iRule, kPointCountOffset));
    // Keeps loops over the points inside the rule's entry: a count of -1 gives 0 and a count of 20
    // gives 16.
    return std::min(std::max(iCount, 0), kMaxPointsPerRule);
}

int ToPixel(double dValue)
{
    // NaN fails every comparison below and would reach the cast, which is undefined for it, as it
    // is for values outside int.
    if (std::isnan(dValue))
        return 0;
    if (dValue >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (dValue <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(dValue);
}

bool IsZero(float fValue)
{
    // A NaN is not zero here, since the comparison is false for it.
    return std::fabs(fValue) <= kZeroEpsilon;
}

float RoundToTenth(float fValue)
{
    // Rounds through decimal text, so 36.46 becomes the float nearest to 36.5.
    return QString::number(fValue, 'f', 1).toFloat();
}

QMap<int, QPolygon> RulePolygons(const uint8_t* pBlock, int iWidth, int iHeight)
{
    QMap<int, QPolygon> polygons;
    // A count of 0 drops to -1 at the first outline and never meets the stop test, so all entries
    // are scanned.
    int iLeft = pBlock[kRuleCountOffset];
    for (int r = 0; r < kRuleCount; ++r) {
        QPolygon polygon;
        const int iPoints = RulePointCount(pBlock, r);
        for (int i = 0; i < iPoints; ++i) {
            const int iOffset = RuleOffset(r, kPointsOffset) + kPointStride * i;
            // A stored 500 becomes 0.5, which is pixel 960 in a picture 1920 wide.
            const float fX = ReadInt32(pBlock, iOffset) / kPointScale;
            const float fY = ReadInt32(pBlock, iOffset + 4) / kPointScale;
            // A point at the origin is taken as an unused slot, so a real corner exactly there is
            // dropped too.
            if (IsZero(fX) && IsZero(fY))
                continue;
            polygon << QPoint(ToPixel(static_cast<double>(iWidth) * fX), ToPixel(static_cast<double>(iHeight) * fY));
        }
        if (polygon.isEmpty())
            continue;
        // Stored under the entry's own index, gaps included, so the key also fits
        // ReadRuleTemperature.
        polygons.insert(r, polygon);
        // Only non-empty outlines count: with a count of 2 and outlines in entries 0, 3 and 5, the
        // scan ends after entry 3.
        if (--iLeft == 0)
            break;
    }
    return polygons;
}

RuleTemperature ReadRuleTemperature(const uint8_t* pBlock, int iRule)
{
    RuleTemperature result;
    if (iRule < 0 || iRule >= kRuleCount) {
        result.bInvalid = true;
        return result;
    }
    result.iUnit = ReadInt32(pBlock, kUnitOffset);
    result.iRuleKind = ReadInt32(pBlock, RuleOffset(iRule, kRuleKindOffset));
    const float fMin = ReadFloat(pBlock, RuleOffset(iRule, kMinOffset));
    const float fMax = ReadFloat(pBlock, RuleOffset(iRule, kMaxOffset));
    const float fAverage = ReadFloat(pBlock, RuleOffset(iRule, kAverageOffset));
    const float fDiff = ReadFloat(pBlock, RuleOffset(iRule, kDiffOffset));
    switch (result.iRuleKind) {
    case kRuleKindPoint:
        // A point's reading is stored in the average field; zero there means nothing was measured.
        if (IsZero(fAverage))
            result.bInvalid = true;
        else
            result.fPointTemperature = RoundToTenth(fAverage);
        break;
    case kRuleKindRegion:
        // All four values must be zero to be invalid, so a region with a minimum of 0 and a
        // maximum of 12 still counts.
        if (IsZero(fMax) && IsZero(fMin) && IsZero(fAverage) && IsZero(fDiff)) {
            result.bInvalid = true;
        } else {
            result.fMaxTemperature = RoundToTenth(fMax);
            result.fMinTemperature = RoundToTenth(fMin);
            result.fAverageTemperature = RoundToTenth(fAverage);
            result.fTemperatureDiff = RoundToTenth(fDiff);
        }
        break;
    // Every other kind is read as a line: the difference is neither tested nor passed on and stays
    // 0.
    default:
        if (IsZero(fAverage) && IsZero(fMax) && IsZero(fMin)) {
            result.bInvalid = true;
        } else {
            result.fMaxTemperature = RoundToTenth(fMax);
            result.fMinTemperature = RoundToTenth(fMin);
            result.fAverageTemperature = RoundToTenth(fAverage);
        }
        break;
    }
    return result;
}

} // namespace ThermometryBlock
