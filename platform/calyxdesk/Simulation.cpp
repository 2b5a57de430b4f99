/*
 * Answers the host's camera, device and zone interfaces from values held in memory. A camera's
 * identity comes from the record it was built with, while its changeable settings are written by
 * setters and copied out by getters under the camera's mutex. Its PTZ state is a separate object
 * with a mutex of its own, so the two are never locked together here. Devices answer from their
 * setup, and regions from a fixed list of cameras.
 */
#include "Simulation.h"

namespace calyxdesk {
namespace Simulation {

namespace {
// Takes the field by reference so that it is read only after the mutex is held; passed by value it
// would be copied before the lock. The result is a copy made before the lock is released.
template <typename T>
T Locked(std::mutex& m, const T& value)
{
    std::lock_guard<std::mutex> lock(m);
    return value;
}
} // namespace

void CSimCameraPTZState::SetLightOn(bool bOn) { std::lock_guard<std::mutex> l(m_mutex); m_bLight = bOn; }
bool CSimCameraPTZState::IsLightOn() const { return Locked(m_mutex, m_bLight); }
void CSimCameraPTZState::SetWiperOn(bool bOn) { std::lock_guard<std::mutex> l(m_mutex); m_bWiper = bOn; }
bool CSimCameraPTZState::IsWiperOn() const { return Locked(m_mutex, m_bWiper); }
void CSimCameraPTZState::SetAutoPanOn(bool bOn) { std::lock_guard<std::mutex> l(m_mutex); m_bAutoPan = bOn; }
bool CSimCameraPTZState::IsAutoPanOn() const { return Locked(m_mutex, m_bAutoPan); }
void CSimCameraPTZState::SetPatternRecording(bool bOn) { std::lock_guard<std::mutex> l(m_mutex); m_bPatternRecording = bOn; }
bool CSimCameraPTZState::IsPatternRecording() const { return Locked(m_mutex, m_bPatternRecording); }
void CSimCameraPTZState::SetPatternRunning(bool bOn) { std::lock_guard<std::mutex> l(m_mutex); m_bPatternRunning = bOn; }
bool CSimCameraPTZState::IsPatternRunning() const { return Locked(m_mutex, m_bPatternRunning); }
void CSimCameraPTZState::SetPatrolRunning(bool bOn) { std::lock_guard<std::mutex> l(m_mutex); m_bPatrolRunning = bOn; }
bool CSimCameraPTZState::IsPatrolRunning() const { return Locked(m_mutex, m_bPatrolRunning); }

// A preset that was never named gives an empty string, just like one stored with an empty name.
std::string CSimCameraPTZState::GetPresetName(int iPreset) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_presetNames.find(iPreset);
    return it == m_presetNames.end() ? std::string() : it->second;
}

// Preset numbers start at 1; 0 and below are refused and change nothing. A second call for the
// same preset replaces its name, and an empty name is stored rather than removing the entry.
bool CSimCameraPTZState::SetPresetName(const std::string& strName, int iPreset)
{
    if (iPreset <= 0)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_presetNames[iPreset] = strName;
    return true;
}

CSimCamera::CSimCamera(const CameraStruct& record) : m_record(record) {}

int CSimCamera::GetCameraID() const { return m_record.iCameraID; }
std::string CSimCamera::GetCameraName() const { return m_record.strCameraName; }
std::string CSimCamera::GetChannelGUID() const { return m_record.strChannelGUID; }
int CSimCamera::GetAccessKind() const { return m_record.iAccessKind; }
int CSimCamera::GetChannelNumber() const { return m_record.iChannelNo; }
int CSimCamera::GetStreamSetting() const { return Locked(m_mutex, m_iStreamSetting); }
int CSimCamera::GetStreamKind() const { return 0; }
CameraStruct CSimCamera::GetCameraStruct() const { return m_record; }
// Copies the whole setup, recordings and tags included. Changing the copy has no effect on the
// camera until it is passed to SetMedia, which replaces everything at once.
CameraMedia CSimCamera::Media() const { return Locked(m_mutex, m_media); }
void CSimCamera::SetMedia(const CameraMedia& media) { std::lock_guard<std::mutex> l(m_mutex); m_media = media; }
void CSimCamera::SetStreamSetting(int iSetting) { std::lock_guard<std::mutex> l(m_mutex); m_iStreamSetting = iSetting; }
bool CSimCamera::GetIPTalkFlag() const { return false; }
int CSimCamera::GetTranscoderID() const { return -1; }
std::string CSimCamera::GetStreamKey() const { return Locked(m_mutex, m_strStreamKey); }
SkyletDeviceInfo CSimCamera::GetSkyletDeviceInfo() const { return {m_record.strDeviceGUID, false}; }
int CSimCamera::GetLinkedDoorID() const { return Locked(m_mutex, m_iLinkedDoorID); }
void CSimCamera::SetLinkedDoorID(int iDoorID) { std::lock_guard<std::mutex> l(m_mutex); m_iLinkedDoorID = iDoorID; }

// All four values are read under one lock, so they come from the same SetEagleEyeParam call and
// never mix an old position with a new zoom.
void CSimCamera::GetEagleEyeParam(int& iViewOn, float& fX, float& fY, float& fZoom) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    iViewOn = m_iEagleEyeViewOn;
    fX = m_fEagleEye[0];
    fY = m_fEagleEye[1];
    fZoom = m_fEagleEye[2];
}

void CSimCamera::SetEagleEyeParam(int iViewOn, float fX, float fY, float fZoom)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_iEagleEyeViewOn = iViewOn;
    m_fEagleEye[0] = fX;
    m_fEagleEye[1] = fY;
    m_fEagleEye[2] = fZoom;
}

// The pointer leads into this camera, so it must not be used after the camera is gone. m_mutex is
// not taken, as the state object locks itself.
ICameraPTZState* CSimCamera::GetPTZState() { return &m_ptzState; }
std::string CSimCamera::GetPluginID() const { return Locked(m_mutex, m_strPluginID); }
int CSimCamera::GetDeviceID() const { return m_iDeviceID; }
int CSimCamera::GetLoginID() const { return m_record.iLoginID; }
int CSimCamera::GetDeviceCategory() const { return m_record.iDeviceCategory; }
int CSimCamera::GetDeviceType() const { return m_record.iDeviceType; }
std::string CSimCamera::GetDeviceKeyText() const { return m_record.strDeviceGUID; }
// Adds the channel number, so that channels of one device differ: GUID "D1" with channel 3 gives
// "D1#3", where GetDeviceKeyText gives "D1" for each channel.
std::string CSimCamera::GetDeviceKeyText2() const { return m_record.strDeviceGUID + "#" + std::to_string(m_record.iChannelNo); }
std::string CSimCamera::GetDeviceGUID() const { return m_record.strDeviceGUID; }

// Until a key has been set no key matches, not even an empty one.
bool CSimCamera::VerifyStreamKey(const std::string& strKey) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_strStreamKey.empty() && strKey == m_strStreamKey;
}

// The key lasts as long as this object whatever bRemember says.
void CSimCamera::SetStreamKey(const std::string& strKey, bool /*bRemember*/)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_strStreamKey = strKey;
}

CSimDevice::CSimDevice(const DeviceSetup& setup) : m_setup(setup) {}

int CSimDevice::GetDeviceState() const { return m_setup.iState; }
int CSimDevice::GetVoiceChannelCount() const { return m_setup.iVoiceChannels; }

// Gives the same linkage for each event type and touches only two fields; the rest of the record
// keeps what the caller put there. The event type is noted for LastLinkageEventType, which is why
// that member is mutable.
void CSimDevice::FillAlarmLinkage(AlarmLinkageRecord& record, int iEventType) const
{
    m_iLastLinkageEventType = iEventType;
    record.bLinkage = true;
    record.bShowVideo = true;
}

std::string CSimDevice::GetVoiceTalkText() const { return m_setup.strName; }
int CSimDevice::GetConfigMenuFlag() const { return 0; }
// Fields not copied from the setup keep the record's defaults, so intercom support reads false and
// the alarm output count 0.
DeviceAbilityRecord CSimDevice::GetAbilityRecord() const
{
    DeviceAbilityRecord record;
    record.bElectricLock = m_setup.bElectricLock;
    record.bSiren = m_setup.bSiren;
    record.mapThermometryChannels = m_setup.thermometryChannels;
    return record;
}

// The return value says that the question was answered, bSupported what the answer is. A device of
// type 604 gives true with bSupported false.
bool CSimDevice::GetIntercomDeviceWorkStatusAbility(bool& bSupported) const
{
    bSupported = m_setup.iDeviceType == 603 || m_setup.iDeviceType == 605;
    return true;
}

CSimRegion::CSimRegion(std::string strDeviceGUID, int iRegionNo, std::vector<int> vecCameraID)
    : m_strDeviceGUID(std::move(strDeviceGUID)), m_iRegionNo(iRegionNo), m_vecCameraID(std::move(vecCameraID))
{
}

// For any kind but 400 info is left untouched, so the caller should pass a fresh one. With cameras
// 7 and 9, kind 400 gives iCount 2 and both IDs; with no cameras it gives iCount 0.
void CSimRegion::GetLinkageInfo(RegionLinkageInfo& info, int iKind)
{
    // Only trigger cameras are configured on the simulated site.
    if (iKind != 400)
        return;
    info.iKind = iKind;
    info.iCount = static_cast<int>(m_vecCameraID.size());
    info.vecCameraID = m_vecCameraID;
}

} // namespace Simulation
} // namespace calyxdesk
