/*
 * Fills a log row from an alarm record by copying its fields into members inherited from the base
 * row.
 */
#include "AlarmLogSearchData.h"

namespace KorvanePlugin {

CAlarmLogSearchData::CAlarmLogSearchData(const ProcessAlarmLogRecord& record, int iPosition)
    : CLogSearchData(iPosition), m_pRecord(&record)
{
    // Copies, so a later change to the record shows through GetRecord() but not through the
    // getters.
    m_iId = record.m_iID;
    m_i64OccurTime = record.m_i64OccurTime;
    m_strGUID = record.m_strGUID;
    m_strAddress = record.m_strAddress;
    m_strDeviceName = record.m_strDeviceName;
    m_strCIDCode = record.m_strCIDCode;
    m_iUserType = record.m_iUserType;
    m_strUserName = record.m_strUserName;
    m_iZone = record.m_iZone;
    m_iPartition = record.m_iPartition;
    m_iCIDEventType = record.m_iCIDEventType;
    m_bIsProcessed = record.m_bIsProcessed;
}

} // namespace KorvanePlugin
