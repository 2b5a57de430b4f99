/*
 * Fills a zeroed block in which rule entries repeat at a fixed stride. Rule setters turn a rule
 * index into an absolute offset and write through Int32At or FloatAt, which end in the
 * bounds-checked Write. Counts are not derived from the rules or points written, so a test sets
 * them itself.
 */
#include "ThermometryBlockBuilder.h"

#include <cstring>
#include <stdexcept>

namespace {

constexpr int kRuleStride = 208;

int RuleField(int iRule, int iOffset)
{
    // iOffset is the field's place in rule 0, measured from the block start: the kind of rule 2 is
    // at 116 + 416 = 532.
    return iOffset + kRuleStride * iRule;
}

} // namespace

CThermometryBlockBuilder::CThermometryBlockBuilder()
    : m_bytes(kSize, 0)
{
}

void CThermometryBlockBuilder::Write(int iOffset, const void* p, int iSize)
{
    if (iOffset < 0 || iOffset + iSize > kSize)
        throw std::out_of_range("field outside the thermometry block");
    std::memcpy(m_bytes.data() + iOffset, p, static_cast<size_t>(iSize));
}

CThermometryBlockBuilder& CThermometryBlockBuilder::Int32At(int iOffset, int32_t iValue)
{
    Write(iOffset, &iValue, sizeof(iValue));
    return *this;
}

CThermometryBlockBuilder& CThermometryBlockBuilder::FloatAt(int iOffset, float fValue)
{
    Write(iOffset, &fValue, sizeof(fValue));
    return *this;
}

CThermometryBlockBuilder& CThermometryBlockBuilder::Unit(int32_t iUnit)
{
    return Int32At(40, iUnit);
}

CThermometryBlockBuilder& CThermometryBlockBuilder::RuleCount(uint8_t byCount)
{
    Write(71, &byCount, 1);
    return *this;
}

CThermometryBlockBuilder& CThermometryBlockBuilder::RuleKind(int iRule, int32_t iKind)
{
    return Int32At(RuleField(iRule, 116), iKind);
}

CThermometryBlockBuilder& CThermometryBlockBuilder::Temperatures(int iRule, float fMin, float fMax, float fAverage,
                                                                 float fDiff)
{
    // Minimum comes before maximum here, the reverse of CManualThermometryRecordBuilder::Values.
    FloatAt(RuleField(iRule, 156), fMin);
    FloatAt(RuleField(iRule, 160), fMax);
    FloatAt(RuleField(iRule, 164), fAverage);
    return FloatAt(RuleField(iRule, 168), fDiff);
}

CThermometryBlockBuilder& CThermometryBlockBuilder::PointCount(int iRule, int32_t iCount)
{
    return Int32At(RuleField(iRule, 188), iCount);
}

CThermometryBlockBuilder& CThermometryBlockBuilder::Point(int iRule, int iPoint, int32_t iX, int32_t iY)
{
    // Point 16 of rule 0 has its Y at 192 + 128 + 4 = 324, which is also rule 1's kind, so the
    // later call wins.
    Int32At(RuleField(iRule, 192) + 8 * iPoint, iX);
    return Int32At(RuleField(iRule, 192) + 8 * iPoint + 4, iY);
}
