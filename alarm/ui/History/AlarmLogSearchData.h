#pragma once

#include "LogSearchData.h"

#include "logical/Database/ProcessAlarmLogRecord.h"

namespace KorvanePlugin {

// A log row of the alarm log. Keeps a pointer to its record, which must
// outlive it; the channel is not taken (the history table has no use for it).
class CAlarmLogSearchData : public CLogSearchData
{
public:
    CAlarmLogSearchData(const ProcessAlarmLogRecord& record, int iPosition);

    int GetId() const override { return m_iId; }
    int64_t GetOccurTime() const override { return m_i64OccurTime; }
    std::string GetAddress() const override { return m_strAddress; }
    std::string GetStrGUID() const override { return m_strGUID; }
    std::string GetDeviceName() const override { return m_strDeviceName; }
    std::string GetCIDCode() const override { return m_strCIDCode; }
    int GetUserType() const override { return m_iUserType; }
    std::string GetUserName() const override { return m_strUserName; }
    int GetZone() const override { return m_iZone; }
    int GetPartition() const override { return m_iPartition; }
    int GetCIDEventType() const override { return m_iCIDEventType; }
    bool GetIsProcessed() const override { return m_bIsProcessed; }

    const ProcessAlarmLogRecord* GetRecord() const { return m_pRecord; }

private:
    const ProcessAlarmLogRecord* m_pRecord = nullptr;
};

} // namespace KorvanePlugin
