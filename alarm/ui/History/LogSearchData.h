#pragma once

#include <cstdint>
#include <string>

namespace KorvanePlugin {

// One log row while the search turns rows into table rows.
class CLogSearchData
{
public:
    explicit CLogSearchData(int iPosition) : m_iPosition(iPosition) {}
    virtual ~CLogSearchData() = default;

    virtual int GetId() const = 0;
    virtual int64_t GetOccurTime() const = 0;
    virtual std::string GetAddress() const = 0;
    virtual std::string GetStrGUID() const = 0;
    virtual std::string GetDeviceName() const = 0;
    virtual std::string GetCIDCode() const = 0;
    virtual int GetUserType() const = 0;
    virtual std::string GetUserName() const = 0;
    virtual int GetZone() const = 0;
    virtual int GetPartition() const = 0;
    virtual int GetCIDEventType() const = 0;
    virtual bool GetIsProcessed() const = 0;

    // Index of the row in the list it was made from.
    int GetPosition() const { return m_iPosition; }

protected:
    int m_iPosition = 0;
    int m_iId = -1;
    int64_t m_i64OccurTime = 0;
    std::string m_strGUID;
    std::string m_strAddress;
    std::string m_strDeviceName;
    std::string m_strCIDCode;
    int m_iUserType = 0;
    std::string m_strUserName;
    int m_iZone = -1;
    int m_iPartition = -1;
    int m_iChannel = -1;
    int m_iCIDEventType = 1;
    bool m_bIsProcessed = false;
};

} // namespace KorvanePlugin
