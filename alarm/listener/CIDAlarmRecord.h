#pragma once

#include "logical/CIDReportFilter.h"

#include <QString>

#include <cstdint>
#include <string>

namespace Tessarel {
class CClientAlarmEventPool;
}

namespace KorvanePlugin {

// The fields of one CID alarm that travel from the host's event to the live list.
struct CIDAlarmRecord
{
    CIDAlarmRecord();
    CIDAlarmRecord(int64_t i64PulseTime, std::string strDeviceGUID, QString strAddress, QString strDeviceName,
                   QString strCIDCode, uint32_t uUserType, QString strUserName, std::string strRegionGUID,
                   uint32_t uRegionNo, uint32_t uSubSysNo, std::string strChannelGUID,
                   CIDReportFilter::AlarmCategory eCategory, bool bProcessed);
    CIDAlarmRecord(const CIDAlarmRecord&) = default;
    CIDAlarmRecord& operator=(const CIDAlarmRecord&) = default;

    // The record of a host alarm event; the category comes from the CID code.
    static CIDAlarmRecord FromClientAlarmEvent(const Tessarel::CClientAlarmEventPool& event);

    static constexpr uint32_t kNone = static_cast<uint32_t>(-1); // no zone / no partition

    int64_t m_i64PulseTime = 0; // seconds since 1970; the current time by default
    std::string m_strDeviceGUID;
    QString m_strAddress;
    QString m_strDeviceName;
    QString m_strCIDCode;
    uint32_t m_uUserType = 0;
    QString m_strUserName;
    std::string m_strRegionGUID;
    uint32_t m_uRegionNo = kNone;
    uint32_t m_uSubSysNo = kNone;
    std::string m_strChannelGUID;
    CIDReportFilter::AlarmCategory m_eCategory = CIDReportFilter::CategoryNone;
    bool m_bProcessed = false;
};

} // namespace KorvanePlugin
