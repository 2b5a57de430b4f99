#pragma once
// The thermometry block the player attaches to a thermal camera's stream:
// 21 rule entries of 208 bytes, little-endian. Live view and playback read it alike.

#include <QMap>
#include <QPolygon>

#include <cstdint>

namespace ThermometryBlock {

constexpr int kSize = 8540;
constexpr int kUnitOffset = 40;
constexpr int kRuleCountOffset = 71;
constexpr int kRuleCount = 21;
constexpr int kRuleStride = 208;
constexpr int kRuleKindOffset = 116;
constexpr int kMinOffset = 156;
constexpr int kMaxOffset = 160;
constexpr int kAverageOffset = 164;
constexpr int kDiffOffset = 168;
constexpr int kPointCountOffset = 188;
constexpr int kPointsOffset = 192;
constexpr int kPointStride = 8;
// The points of a rule stay inside its own entry.
constexpr int kMaxPointsPerRule = (kRuleKindOffset + kRuleStride - kPointsOffset) / kPointStride;
static_assert(kMaxPointsPerRule == 16, "points of one rule entry");
static_assert(kRuleKindOffset + kRuleCount * kRuleStride <= kSize, "rule entries inside the block");

constexpr int kRuleKindRegion = 1;
constexpr int kRuleKindPoint = 3;
constexpr float kZeroEpsilon = 1e-5f;
constexpr float kPointScale = 1000.f; // points in thousandths of the picture

int32_t ReadInt32(const uint8_t* pBlock, int iOffset);
float ReadFloat(const uint8_t* pBlock, int iOffset);

inline int RuleOffset(int iRule, int iField) { return iField + kRuleStride * iRule; }

// The rule's point count as the block gives it, clamped to what its entry holds.
int RulePointCount(const uint8_t* pBlock, int iRule);

// Rule index -> outline in pixels of a width x height picture; at most as many
// non-empty outlines as the block's rule count (0: all rules).
QMap<int, QPolygon> RulePolygons(const uint8_t* pBlock, int iWidth, int iHeight);

// A picture fraction scaled to pixels, truncated; values beyond int (or not a
// number) from a device give the nearest int (0).
int ToPixel(double dValue);

// One rule's temperatures as a read-out shows them (rounded to a tenth); invalid when
// the rule measured nothing or the index is outside the block.
struct RuleTemperature
{
    float fMaxTemperature = 0.f;
    float fMinTemperature = 0.f;
    float fAverageTemperature = 0.f;
    float fTemperatureDiff = 0.f;
    float fPointTemperature = 0.f;
    int iUnit = 0;        // 0 Celsius, 1 Fahrenheit, 2 kelvin
    bool bInvalid = false;
    int iRuleKind = 0;    // 1 region, 3 point, other line
};
RuleTemperature ReadRuleTemperature(const uint8_t* pBlock, int iRule);

bool IsZero(float fValue);
// The value rounded to one decimal as the read-outs show it.
float RoundToTenth(float fValue);

} // namespace ThermometryBlock
