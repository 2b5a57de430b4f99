/*
 * Carries one alarm event as a QObject that receivers read through getters. The data is copied in
 * at construction and no member changes it afterwards, so receivers of the same object see the
 * same values. Fields the sender leaves unset keep the defaults of the struct.
 */
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <string>

namespace Tessarel {

// The fields of one client alarm event as the host received them.
struct ClientAlarmEventData
{
    bool bFirstCIDAlarmStatus = false;
    int iAlarmType = 0;             // 1600: Contact ID report
    bool bPulse = false;
    int64_t tPulseTime = 0;         // seconds since 1970
    std::string strDeviceGUID;
    std::string strAddress;
    std::string strDeviceName;      // local 8-bit
    std::string strCIDCode;
    unsigned int uUserType = 0;
    std::string strUserName;
    std::string strRegionGUID;
    // The cast wraps -1 to the largest unsigned value, 4294967295 with a 32-bit int, which keeps
    // "not set" apart from number 0. Test for it with the same cast; a check for less than zero is
    // never true.
    unsigned int uRegionNo = static_cast<unsigned int>(-1);
    unsigned int uSubSysNo = static_cast<unsigned int>(-1);
    std::string strChannelGUID;
    // Camera alarms (motion, video loss, ...) of the play windows.
    unsigned int uCameraID = static_cast<unsigned int>(-1);
    // Has its own unset value, so an event can name a camera without a linked one.
    unsigned int uLinkCameraID = static_cast<unsigned int>(-1);
    bool bAlarmStart = false;
    QString strAlarmName;
    std::string strPluginID;
};

// One client alarm event, handed to SignalClientAlarmEvent receivers for the call.
class CClientAlarmEventPool : public QObject
{
    Q_OBJECT
public:
    // A non-null parent deletes this object with itself, so such an event must not also be owned
    // elsewhere.
    explicit CClientAlarmEventPool(const ClientAlarmEventData& data, QObject* pParent = nullptr);

    bool GetFirstCIDAlarmStatus() const { return m_data.bFirstCIDAlarmStatus; }
    int GetAlarmType() const { return m_data.iAlarmType; }
    bool IsAlarmPulse() const { return m_data.bPulse; }
    int64_t GetAlarmPulseTime() const { return m_data.tPulseTime; }
    std::string GetAbstractDeviceGUID() const { return m_data.strDeviceGUID; }
    std::string GetObjectAddress() const { return m_data.strAddress; }
    std::string GetDeviceName() const { return m_data.strDeviceName; }
    std::string GetCIDCode() const { return m_data.strCIDCode; }
    unsigned int GetUserType() const { return m_data.uUserType; }
    std::string GetUserNameW() const { return m_data.strUserName; }
    std::string GetAbstractRegionGUID() const { return m_data.strRegionGUID; }
    unsigned int GetRegionNo() const { return m_data.uRegionNo; }
    unsigned int GetSubSysNo() const { return m_data.uSubSysNo; }
    std::string GetChannelGUID() const { return m_data.strChannelGUID; }
    unsigned int GetCameraID() const { return m_data.uCameraID; }
    unsigned int GetLinkCameraID() const { return m_data.uLinkCameraID; }
    bool IsAlarmStart() const { return m_data.bAlarmStart; }
    QString GetAlarmName() const { return m_data.strAlarmName; }
    std::string GetPluginID() const { return m_data.strPluginID; }

    // Refers into this object and ends with it; copy the struct to keep it longer than the event.
    const ClientAlarmEventData& Data() const { return m_data; }

private:
    ClientAlarmEventData m_data;
};

} // namespace Tessarel
