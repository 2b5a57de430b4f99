#pragma once
// Writes a player's thermometry block field by field at the offsets a device
// uses, independently of the code that reads it.

#include <cstdint>
#include <vector>

class CThermometryBlockBuilder
{
public:
    static constexpr int kSize = 8540;

    CThermometryBlockBuilder();

    CThermometryBlockBuilder& Unit(int32_t iUnit);
    CThermometryBlockBuilder& RuleCount(uint8_t byCount);
    CThermometryBlockBuilder& RuleKind(int iRule, int32_t iKind);
    CThermometryBlockBuilder& Temperatures(int iRule, float fMin, float fMax, float fAverage, float fDiff);
    CThermometryBlockBuilder& PointCount(int iRule, int32_t iCount);
    // Point i of a rule in thousandths of the picture; i may reach into the next
    // rule's entry, as a device with a wrong count would leave it.
    CThermometryBlockBuilder& Point(int iRule, int iPoint, int32_t iX, int32_t iY);
    CThermometryBlockBuilder& Int32At(int iOffset, int32_t iValue);
    CThermometryBlockBuilder& FloatAt(int iOffset, float fValue);

    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    const uint8_t* Data() const { return m_bytes.data(); }

private:
    void Write(int iOffset, const void* p, int iSize);

    std::vector<uint8_t> m_bytes;
};
