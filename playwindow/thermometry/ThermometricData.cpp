/*
 * Keeps the latest thermometry block as raw bytes and decodes a rule when its temperature is asked
 * for. Each full block is copied under the mutex, its outlines are scaled to the size last set,
 * and they are emitted after the lock is released. A short block only raises the no-data flag,
 * which makes read-outs invalid until the next full block. A new size shows in the outlines from
 * the next block on.
 */
#include "ThermometricData.h"

#include "ThermometryBlock.h"

#include <QMetaType>

#include <cstring>

using namespace ThermometryBlock;

CThermometricData::CThermometricData()
    : m_pBlock(new uint8_t[kSize]())
{
    // A queued connection finds its argument types by registered name, and SignalRealRect needs
    // one when the receiver lives in another thread.
    qRegisterMetaType<QMap<int, QPolygon>>("QMap<int,QPolygon>");
}

CThermometricData::~CThermometricData() = default;

void CThermometricData::OnThermometricData(const void* pBlock, int iLength)
{
    if (!pBlock)
        return;
    QMap<int, QPolygon> mapRects;
    {
        QMutexLocker lock(&m_mutex);
        // A short block would leave later rules reading zeros as if measured.
        if (iLength < kSize) {
            m_bNoData = true;
            return;
        }
        m_bNoData = false;
        std::memcpy(m_pBlock.get(), pBlock, kSize);
        mapRects = RulePolygons(m_pBlock.get(), m_iWidth, m_iHeight);
    }
    // Emitted outside the lock: a directly connected slot may call GetRuleTemperature, which takes
    // the same non-recursive mutex.
    emit SignalRealRect(mapRects);
}

void CThermometricData::SetSize(int iWidth, int iHeight)
{
    QMutexLocker lock(&m_mutex);
    m_iWidth = iWidth;
    m_iHeight = iHeight;
}

CThermometricData::RuleTemperature CThermometricData::GetRuleTemperature(int iRule) const
{
    RuleTemperature result;
    QMutexLocker lock(&m_mutex);
    // Rules 0 to 20 exist, so -1 and 21 are invalid. Before the first block the zeroed buffer ends
    // as invalid through the default case.
    if (m_bNoData || iRule < 0 || iRule >= kRuleCount) {
        result.bInvalid = true;
        return result;
    }
    const uint8_t* pBlock = m_pBlock.get();
    result.iUnit = ReadInt32(pBlock, kUnitOffset);
    result.iRuleKind = ReadInt32(pBlock, RuleOffset(iRule, kRuleKindOffset));
    const float fMin = ReadFloat(pBlock, RuleOffset(iRule, kMinOffset));
    const float fMax = ReadFloat(pBlock, RuleOffset(iRule, kMaxOffset));
    const float fAverage = ReadFloat(pBlock, RuleOffset(iRule, kAverageOffset));
    const float fDiff = ReadFloat(pBlock, RuleOffset(iRule, kDiffOffset));
    switch (result.iRuleKind) {
    case kRuleKindPoint:
        // A point has one reading, carried in the average field.
        if (IsZero(fAverage))
            result.bInvalid = true;
        else
            result.fPointTemperature = RoundToTenth(fAverage);
        break;
    case kRuleKindRegion:
        if (IsZero(fMax) && IsZero(fMin) && IsZero(fAverage) && IsZero(fDiff)) {
            result.bInvalid = true;
        } else {
            result.fMaxTemperature = RoundToTenth(fMax);
            result.fMinTemperature = RoundToTenth(fMin);
            result.fAverageTemperature = RoundToTenth(fAverage);
            result.fTemperatureDiff = RoundToTenth(fDiff);
        }
        break;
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
