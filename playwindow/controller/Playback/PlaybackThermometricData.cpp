#include "PlaybackThermometricData.h"

#include "PlaybackLogging.h"

#include <thermometry/ThermometryBlock.h>

#include <QMetaType>

#include <cstring>
#include <string>

namespace CalyxPlayWindow {

using namespace ThermometryBlock;

CPlaybackThermometricData::CPlaybackThermometricData()
    : m_pBlock(new uint8_t[kSize]())
{
    qRegisterMetaType<QMap<int, QPolygon>>("QMap<int,QPolygon>");
}

CPlaybackThermometricData::~CPlaybackThermometricData() = default;

void CPlaybackThermometricData::UpdateData(const void* pData, int iLength)
{
    if (!pData)
        return;
    QMap<int, QPolygon> mapRects;
    {
        QMutexLocker lock(&m_mutex);
        std::memset(m_pBlock.get(), 0, kSize);
        if (iLength != kSize) {
            // A short block would be read past its end, a longer one is of another layout.
            if (iLength != 0)
                PLAYBACK_LOG_ERROR("Thermometry block of " + std::to_string(iLength) + " bytes refused");
            m_bNoData = true;
            return;
        }
        m_bNoData = false;
        std::memcpy(m_pBlock.get(), pData, kSize);
        mapRects = RulePolygons(m_pBlock.get(), m_iWidth, m_iHeight);
    }
    emit SignalRealPlaybackRect(mapRects);
}

void CPlaybackThermometricData::SetSize(int iWidth, int iHeight)
{
    QMutexLocker lock(&m_mutex);
    m_iWidth = iWidth;
    m_iHeight = iHeight;
}

Sonivar::TemperatureData CPlaybackThermometricData::GetRuleText(int iRule) const
{
    Sonivar::TemperatureData result;
    QMutexLocker lock(&m_mutex);
    if (m_bNoData || iRule < 0 || iRule >= kRuleCount) {
        result.bFlag = true;
        return result;
    }
    const uint8_t* pBlock = m_pBlock.get();
    result.iUnit = ReadInt32(pBlock, kUnitOffset);
    result.iRuleType = ReadInt32(pBlock, RuleOffset(iRule, kRuleKindOffset));
    const float fMin = ReadFloat(pBlock, RuleOffset(iRule, kMinOffset));
    const float fMax = ReadFloat(pBlock, RuleOffset(iRule, kMaxOffset));
    const float fAverage = ReadFloat(pBlock, RuleOffset(iRule, kAverageOffset));
    const float fDiff = ReadFloat(pBlock, RuleOffset(iRule, kDiffOffset));
    switch (result.iRuleType) {
    case kRuleKindPoint:
        if (IsZero(fAverage))
            result.bFlag = true;
        else
            result.fCurrentTemperature = RoundToTenth(fAverage);
        break;
    case kRuleKindRegion:
        if (IsZero(fAverage) && IsZero(fMax) && IsZero(fMin) && IsZero(fDiff)) {
            result.bFlag = true;
        } else {
            result.fMaxTemperature = RoundToTenth(fMax);
            result.fMinTemperature = RoundToTenth(fMin);
            result.fAverageTemperature = RoundToTenth(fAverage);
            result.fDifferenceTemperature = RoundToTenth(fDiff);
        }
        break;
    default:
        if (IsZero(fAverage) && IsZero(fMax) && IsZero(fMin)) {
            result.bFlag = true;
        } else {
            result.fMaxTemperature = RoundToTenth(fMax);
            result.fMinTemperature = RoundToTenth(fMin);
            result.fAverageTemperature = RoundToTenth(fAverage);
        }
        break;
    }
    return result;
}

bool CPlaybackThermometricData::Reset()
{
    return true;
}

} // namespace CalyxPlayWindow
