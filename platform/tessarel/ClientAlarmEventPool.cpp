/*
 * Copies the event data, so the object never refers to the caller's struct.
 */
#include "ClientAlarmEventPool.h"

namespace Tessarel {

CClientAlarmEventPool::CClientAlarmEventPool(const ClientAlarmEventData& data, QObject* pParent)
    : QObject(pParent), m_data(data)
{
}

} // namespace Tessarel
