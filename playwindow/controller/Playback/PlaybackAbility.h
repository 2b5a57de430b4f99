#pragma once

#include <calyxdesk/CameraStruct.h>
#include <featrix/AbilityRecords.h>

#include <QList>

class QObject;

namespace CalyxPlayWindow {

// What a camera's device can do in playback, read once per camera.
class CPlaybackAbility
{
public:
    static constexpr int kMountTypeUnknown = -1;

    // Copied as a unit into and out of the saved play states.
    struct PlayAbility
    {
        bool bSupportSync = false;
        bool bTagControl = false;
        bool bBasicCapability = false;
        bool bConvertPlayback = false;
        bool bSmartSearchCopy1 = false;
        bool bSmartSearchCopy2 = false;
        bool bFishEye = false;
        int iMountType = kMountTypeUnknown;
        bool bListedDeviceType = false;
        bool bRecordExtraFlag = false;
        QList<Featrix::VideoResolutionEntryOfPlayConvert> convertResolutions;
        bool bPosInput = false;
    };

    void InitAbility(const calyxdesk::CameraStruct& record, QObject* pOwner);
    void InitCapability(const calyxdesk::CameraStruct& record, QObject* pOwner);
    void Reset();

    static bool IsListedDeviceType(int iDeviceType);

    PlayAbility GetPlayAbility() const { return m_playAbility; }
    void SetPlayAbility(const PlayAbility& ability) { m_playAbility = ability; }

    bool IsSupportSmartSearch() const { return m_bSmartSearch; }
    bool IsSupportSmartSearch2() const { return m_bSmartSearch2; }
    bool IsSupportSyncPlayback() const { return m_playAbility.bSupportSync; }
    bool IsSupportTagControl() const { return m_playAbility.bTagControl; }
    bool GetBasicCapability() const { return m_playAbility.bBasicCapability; }
    bool IsSupportConvertPlayback() const { return m_playAbility.bConvertPlayback; }
    bool GetSmartSearchCopy1() const { return m_playAbility.bSmartSearchCopy1; }
    bool GetSmartSearchCopy2() const { return m_playAbility.bSmartSearchCopy2; }
    bool IsFishEye() const { return m_playAbility.bFishEye; }
    int GetMountType() const { return m_playAbility.iMountType; }
    bool IsListedDevice() const { return m_playAbility.bListedDeviceType; }
    bool GetRecordExtraFlag() const { return m_playAbility.bRecordExtraFlag; }
    QList<Featrix::VideoResolutionEntryOfPlayConvert> GetConvertResolutions() const
    {
        return m_playAbility.convertResolutions;
    }
    bool IsSupportPosInput() const { return m_playAbility.bPosInput; }
    Featrix::HumanFeature GetHumanFeature() const { return m_humanFeature; }
    Featrix::HumanFeature GetHumanFeature2() const { return m_humanFeature2; }
    bool IsCloudCamera() const { return m_bCloudCamera; }
    void SetCloudCamera(bool bCloud) { m_bCloudCamera = bCloud; }

private:
    bool m_bSmartSearch = false;
    bool m_bSmartSearch2 = false;
    PlayAbility m_playAbility;
    Featrix::HumanFeature m_humanFeature;
    Featrix::HumanFeature m_humanFeature2;
    bool m_bCloudCamera = false;
};

} // namespace CalyxPlayWindow
