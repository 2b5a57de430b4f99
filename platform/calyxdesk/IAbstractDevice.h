#pragma once

#include "AlarmLinkageRecord.h"

#include <map>
#include <string>

namespace calyxdesk {

class IAbstractDevice
{
public:
    virtual ~IAbstractDevice() = default;
    virtual int GetDeviceState() const = 0;           // -1: not usable
    virtual int GetVoiceChannelCount() const = 0;
    virtual void FillAlarmLinkage(AlarmLinkageRecord& record, int iEventType) const = 0;
};

struct DeviceAbilityRecord
{
    bool bSupportIntercom = false;
    std::map<int, bool> mapThermometryChannels; // channel number -> manual thermometry
    int iAlarmOutputCount = 0;
    bool bElectricLock = false;   // the device drives an electric lock
    bool bSiren = false;          // the device drives a siren
};

// A device of the maker's own protocol.
class IAbstractMorrowDevice : public IAbstractDevice
{
public:
    virtual std::string GetVoiceTalkText() const = 0;
    virtual int GetConfigMenuFlag() const = 0;
    virtual DeviceAbilityRecord GetAbilityRecord() const = 0;
    // The answer comes back in bSupported; the return value is separate and must not be read as
    // the ability itself.
    virtual bool GetIntercomDeviceWorkStatusAbility(bool& bSupported) const = 0;
};

struct MorrowDeviceRecord
{
    std::string strGUID;
    std::string strName;
    std::string strAddress;
    int iLoginID = -1;
    int iDeviceType = 0;
};

class IAbstractMorrowDeviceManager
{
public:
    virtual ~IAbstractMorrowDeviceManager() = default;
    virtual bool FindDevice(MorrowDeviceRecord& record, const std::string& strKey) = 0;
};

} // namespace calyxdesk
