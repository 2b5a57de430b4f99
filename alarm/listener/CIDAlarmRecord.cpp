/*
 * Turns a host alarm event into a self-contained record, converting its texts to QString and
 * deriving the category from the CID code.
 */
#include "CIDAlarmRecord.h"

#include <calyxguitoolkit/TextConvert.h>
#include <corvel/TimeUtil.h>
#include <tessarel/ClientAlarmEventPool.h>

#include <utility>

namespace KorvanePlugin {

// Replaces the header's 0 with the current time; the other fields keep their header defaults.
CIDAlarmRecord::CIDAlarmRecord() : m_i64PulseTime(Corvel::TimeUtil::Now())
{
}

// Strings are taken by value and moved into the members, so a temporary argument costs no second
// copy.
CIDAlarmRecord::CIDAlarmRecord(int64_t i64PulseTime, std::string strDeviceGUID, QString strAddress,
                               QString strDeviceName, QString strCIDCode, uint32_t uUserType, QString strUserName,
                               std::string strRegionGUID, uint32_t uRegionNo, uint32_t uSubSysNo,
                               std::string strChannelGUID, CIDReportFilter::AlarmCategory eCategory, bool bProcessed)
    : m_i64PulseTime(i64PulseTime),
      m_strDeviceGUID(std::move(strDeviceGUID)),
      m_strAddress(std::move(strAddress)),
      m_strDeviceName(std::move(strDeviceName)),
      m_strCIDCode(std::move(strCIDCode)),
      m_uUserType(uUserType),
      m_strUserName(std::move(strUserName)),
      m_strRegionGUID(std::move(strRegionGUID)),
      m_uRegionNo(uRegionNo),
      m_uSubSysNo(uSubSysNo),
      m_strChannelGUID(std::move(strChannelGUID)),
      m_eCategory(eCategory),
      m_bProcessed(bProcessed)
{
}

CIDAlarmRecord CIDAlarmRecord::FromClientAlarmEvent(const Tessarel::CClientAlarmEventPool& event)
{
    // Held once because both the number and the displayed text are made from it: "1103" gives the
    // number 1103 and so CategoryAlarm.
    const std::string strCIDCode = event.GetCIDCode();
    // A code text that is not a number converts to 0, and so to category 0.
    const int iCode = QString::fromStdString(strCIDCode).toInt();
    // Arguments go by position, and the region and subsystem numbers share one type, so swapping
    // them would still compile. The final false marks the new record as unprocessed.
    return CIDAlarmRecord(event.GetAlarmPulseTime(), event.GetAbstractDeviceGUID(),
                          QString::fromStdString(event.GetObjectAddress()),
                          CalyxGUIToolkit::ConvertToUnicode(event.GetDeviceName()),
                          CalyxGUIToolkit::ConvertToUnicode(strCIDCode), event.GetUserType(),
                          CalyxGUIToolkit::ConvertToUnicode(event.GetUserNameW()), event.GetAbstractRegionGUID(),
                          event.GetRegionNo(), event.GetSubSysNo(), event.GetChannelGUID(),
                          GetCIDAlarmCategory(iCode), false);
}

} // namespace KorvanePlugin
