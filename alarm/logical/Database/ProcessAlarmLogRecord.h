#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace KorvanePlugin {

// One row of the alarm log, carried between the pages, the log worker and the search.
struct ProcessAlarmLogRecord
{
    ProcessAlarmLogRecord() = default;
    ProcessAlarmLogRecord(int iID, int64_t i64OccurTime, std::string strGUID, std::string strAddress,
                          std::string strDeviceName, std::string strCIDCode, int iUserType, std::string strUserName,
                          int iZone, int iPartition, int iChannel, int iCIDEventType, bool bIsProcessed)
        : m_iID(iID),
          m_i64OccurTime(i64OccurTime),
          m_strGUID(std::move(strGUID)),
          m_strAddress(std::move(strAddress)),
          m_strDeviceName(std::move(strDeviceName)),
          m_strCIDCode(std::move(strCIDCode)),
          m_iUserType(iUserType),
          m_strUserName(std::move(strUserName)),
          m_iZone(iZone),
          m_iPartition(iPartition),
          m_iChannel(iChannel),
          m_iCIDEventType(iCIDEventType),
          m_bIsProcessed(bIsProcessed)
    {
    }

    int m_iID = -1;             // -1 until the database has assigned the row
    int64_t m_i64OccurTime = 0; // seconds since 1970, UTC
    std::string m_strGUID;      // device GUID
    std::string m_strAddress;   // device address
    std::string m_strDeviceName;
    std::string m_strCIDCode;   // decimal text
    int m_iUserType = 0;
    std::string m_strUserName;
    int m_iZone = 0;
    int m_iPartition = 0;
    int m_iChannel = 0;
    int m_iCIDEventType = 0;    // CIDReportFilter::AlarmCategory value
    bool m_bIsProcessed = false;
};

} // namespace KorvanePlugin
