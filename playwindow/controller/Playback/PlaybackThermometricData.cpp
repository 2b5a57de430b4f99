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
    if (m_bNoData) {
        result.bFlag = true;
        return result;
    }
    const RuleTemperature rule = ReadRuleTemperature(m_pBlock.get(), iRule);
    result.bFlag = rule.bInvalid;
    result.iUnit = rule.iUnit;
    result.iRuleType = rule.iRuleKind;
    result.fCurrentTemperature = rule.fPointTemperature;
    result.fMaxTemperature = rule.fMaxTemperature;
    result.fMinTemperature = rule.fMinTemperature;
    result.fAverageTemperature = rule.fAverageTemperature;
    result.fDifferenceTemperature = rule.fTemperatureDiff;
    return result;
}

bool CPlaybackThermometricData::Reset()
{
    return true;
}

} // namespace CalyxPlayWindow
