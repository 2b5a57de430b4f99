/*
 * Keeps the latest thermometry block of the live stream and serves outlines and temperatures from
 * it. The player's thread stores a block and emits the outlines, while the GUI thread sets the
 * picture size and reads temperatures; one mutex guards all they share.
 */
#include "ThermometricData.h"

#include "ThermometryBlock.h"

#include <QMetaType>

#include <cstring>

using namespace ThermometryBlock;

// The block starts zeroed, so a temperature asked for before the first data reads as invalid.
CThermometricData::CThermometricData()
    : m_pBlock(new uint8_t[kSize]())
{
    // Queued connections look the argument type up by this name when the signal crosses threads.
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
    // Emitted after the lock is released: a directly connected slot that calls GetRuleTemperature
    // would otherwise block on the same mutex.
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
    QMutexLocker lock(&m_mutex);
    if (m_bNoData) {
        RuleTemperature result;
        result.bInvalid = true;
        return result;
    }
    return ReadRuleTemperature(m_pBlock.get(), iRule);
}
