/*
 * Declares the simulated cameras, devices and zones together with the plain structs that set them
 * up. Callers that know only the host's interfaces use the overrides; the code that builds the
 * site also has the extra setters and accessors to shape each object and look into it. A camera is
 * built from a CameraStruct and takes its picture setup later through SetMedia, while a device is
 * built from a DeviceSetup and a region from its camera list. Cameras and their PTZ state guard
 * changing values with mutexes; devices and regions have none.
 */
#pragma once
// Simulated host objects that the stand-in site builds.
// Module code never includes this header.

#include "IAbstractDevice.h"
#include "ICamera.h"
#include "ICameraPTZState.h"
#include "IRegion.h"
#include "ISkyletCamera.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace calyxdesk {
namespace Simulation {

// ---- what the media stand-ins render for a camera -------------------------

struct RecordSegment
{
    int64_t i64BeginMs = 0;  // milliseconds since 1970
    int64_t i64EndMs = 0;
    int iRecordType = 0;     // 0 schedule, 1 motion, 2 alarm
};

struct RecordTag
{
    int64_t i64TimeMs = 0;
    std::string strName;
};

// A plain value that a camera stores and hands out whole. The defaults describe a 1280x720 camera
// at 25 frames a second showing the synthetic scene.
struct CameraMedia
{
    int iWidth = 1280;
    int iHeight = 720;
    int iFps = 25;
    std::string strUrl;            // empty: the synthetic scene; may carry credentials
    bool bPtz = false;
    bool bThermal = false;
    bool bStamp = false;           // a url camera's frames get the stamp strip drawn over their top
    bool bRecordingsGiven = false; // false: the recorder makes its default week
    // An empty list does not tell whether recordings were given; bRecordingsGiven does, so set it
    // together with this list.
    std::vector<RecordSegment> recordings;
    std::vector<RecordTag> tags;
};

// Remembers what was last switched on or named; no call here moves anything. The flags are
// independent: starting a pattern, for instance, does not clear the patrol flag, so the caller has
// to do that.
class CSimCameraPTZState : public ICameraPTZState
{
public:
    void SetLightOn(bool bOn) override;
    bool IsLightOn() const override;
    void SetWiperOn(bool bOn) override;
    bool IsWiperOn() const override;
    void SetAutoPanOn(bool bOn) override;
    bool IsAutoPanOn() const override;
    void SetPatternRecording(bool bOn) override;
    bool IsPatternRecording() const override;
    void SetPatternRunning(bool bOn) override;
    bool IsPatternRunning() const override;
    std::string GetPresetName(int iPreset) const override;
    bool SetPresetName(const std::string& strName, int iPreset) override;
    void SetPatrolRunning(bool bOn) override;
    bool IsPatrolRunning() const override;

private:
    // Mutable because the const getters lock it too. It also makes the class impossible to copy.
    mutable std::mutex m_mutex;
    bool m_bLight = false;
    bool m_bWiper = false;
    bool m_bAutoPan = false;
    bool m_bPatternRecording = false;
    bool m_bPatternRunning = false;
    bool m_bPatrolRunning = false;
    // Holds only presets that were given a name; a missing number is normal and reads as an empty
    // name.
    std::map<int, std::string> m_presetNames;
};

// One object serves as both ICamera and ISkyletCamera, so code that holds one interface can reach
// the other with a dynamic_cast. The mutex members rule out copying, so a camera has to be shared
// by pointer or reference.
class CSimCamera : public ICamera, public ISkyletCamera
{
public:
    explicit CSimCamera(const CameraStruct& record);

    int GetCameraID() const override;
    std::string GetCameraName() const override;
    std::string GetChannelGUID() const override;
    int GetAccessKind() const override;
    int GetChannelNumber() const override;
    int GetStreamSetting() const override;
    int GetStreamKind() const override;
    CameraStruct GetCameraStruct() const override;
    void SetStreamSetting(int iSetting) override;
    bool GetIPTalkFlag() const override;
    int GetTranscoderID() const override;
    std::string GetStreamKey() const override;
    SkyletDeviceInfo GetSkyletDeviceInfo() const override;
    int GetLinkedDoorID() const override;
    void SetLinkedDoorID(int iDoorID) override;
    void GetEagleEyeParam(int& iViewOn, float& fX, float& fY, float& fZoom) const override;
    void SetEagleEyeParam(int iViewOn, float fX, float fY, float fZoom) override;
    ICameraPTZState* GetPTZState() override;
    std::string GetPluginID() const override;
    int GetDeviceID() const override;
    int GetLoginID() const override;
    int GetDeviceCategory() const override;
    int GetDeviceType() const override;
    std::string GetDeviceKeyText() const override;
    std::string GetDeviceKeyText2() const override;
    std::string GetDeviceGUID() const override;

    bool VerifyStreamKey(const std::string& strKey) const override;
    void SetStreamKey(const std::string& strKey, bool bRemember) override;

    // Takes no lock, and neither does GetDeviceID, so set the ID before other threads use the
    // camera.
    void SetDeviceID(int iDeviceID) { m_iDeviceID = iDeviceID; }
    void SetPluginID(const std::string& strPluginID) { std::lock_guard<std::mutex> l(m_mutex); m_strPluginID = strPluginID; }

    CameraMedia Media() const;
    void SetMedia(const CameraMedia& media);

private:
    mutable std::mutex m_mutex;
    // No method changes the record after construction, which is why its getters read it without
    // the mutex. A new setter for one of its fields would need locking in all of them.
    CameraStruct m_record;
    int m_iDeviceID = -1;
    int m_iStreamSetting = 0;
    int m_iLinkedDoorID = -1;
    int m_iEagleEyeViewOn = 0;
    // X, y and zoom in that order, starting at position 0, 0 with zoom 1.
    float m_fEagleEye[3] = {0.f, 0.f, 1.f};
    std::string m_strStreamKey;
    std::string m_strPluginID;
    // Part of the camera and alive as long as it is; GetPTZState hands out its address.
    CSimCameraPTZState m_ptzState;
    CameraMedia m_media;
};

// The starting values of a device. CSimDevice keeps its own copy, so changing the struct
// afterwards does not reach the device.
struct DeviceSetup
{
    std::string strGUID;
    std::string strName;
    std::string strAddress;
    int iDeviceID = -1;
    int iCategory = 101;
    int iDeviceType = 0;
    int iState = 0;          // -1: not usable
    int iVoiceChannels = 0;
    bool bElectricLock = false;
    bool bSiren = false;
    // Copied as it is into the ability record's mapThermometryChannels. A channel with no entry
    // here has none there either, which differs from an entry that is false.
    std::map<int, bool> thermometryChannels; // channel number -> thermal camera
};

// Keeps its setup and answers from it at each call, so a change made by a setter shows in the next
// answer. There is no mutex: the setters must not run while another thread is asking.
class CSimDevice : public IAbstractMorrowDevice
{
public:
    explicit CSimDevice(const DeviceSetup& setup);

    int GetDeviceState() const override;
    int GetVoiceChannelCount() const override;
    void FillAlarmLinkage(AlarmLinkageRecord& record, int iEventType) const override;
    std::string GetVoiceTalkText() const override;
    int GetConfigMenuFlag() const override;
    DeviceAbilityRecord GetAbilityRecord() const override;
    bool GetIntercomDeviceWorkStatusAbility(bool& bSupported) const override;

    // A reference to the device's own setup: it shows later changes and is valid only while the
    // device exists.
    const DeviceSetup& Setup() const { return m_setup; }
    void SetState(int iState) { m_setup.iState = iState; }
    // Replaces both flags. To change one, pass the other's present value from Setup().
    void SetAlarmOutputs(bool bElectricLock, bool bSiren)
    {
        m_setup.bElectricLock = bElectricLock;
        m_setup.bSiren = bSiren;
    }
    // Adds the channel or overwrites its entry; false keeps the channel in the map rather than
    // taking it out.
    void SetChannelThermometry(int iChannel, bool bThermal) { m_setup.thermometryChannels[iChannel] = bThermal; }
    // The event type of the last FillAlarmLinkage call, -1 before any.
    int LastLinkageEventType() const { return m_iLastLinkageEventType; }

private:
    DeviceSetup m_setup;
    // Mutable because FillAlarmLinkage is const in the interface yet has to note its event type.
    mutable int m_iLastLinkageEventType = -1;
};

// A zone of a device with the cameras it triggers. Nothing changes after construction, so a
// different camera list needs a new region.
class CSimRegion : public IRegion
{
public:
    CSimRegion(std::string strDeviceGUID, int iRegionNo, std::vector<int> vecCameraID);

    void GetLinkageInfo(RegionLinkageInfo& info, int iKind) override;

    // This and CameraIDs return references into the region, so copy the value if it has to outlive
    // the region.
    const std::string& DeviceGUID() const { return m_strDeviceGUID; }
    int RegionNo() const { return m_iRegionNo; }
    const std::vector<int>& CameraIDs() const { return m_vecCameraID; }

private:
    std::string m_strDeviceGUID;
    int m_iRegionNo;
    std::vector<int> m_vecCameraID;
};

} // namespace Simulation
} // namespace calyxdesk
