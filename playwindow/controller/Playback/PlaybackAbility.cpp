#include "PlaybackAbility.h"

#include "PlaybackDevice.h"

#include <calyxdesk/IAbstractDevice.h>
#include <featrix/BasicCapability.h>
#include <featrix/ChannelInputAbility.h>
#include <featrix/FishEyeAbility.h>
#include <featrix/RecordAbility.h>
#include <pavosdk/PavoSDK.h>
#include <tessarel/PublicClientController.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace CalyxPlayWindow {

namespace {

constexpr int kFishEyeCfgSize = 68;
constexpr int kMountKindOffset = 5;
constexpr char kPosInput[] = "POS";

// The device's mount kind (0 ceiling, 1 wall, 2 desk) as the playback counts it.
bool MountTypeOf(uint8_t byMountKind, int& iMountType)
{
    switch (byMountKind) {
    case 0: iMountType = 3; return true;
    case 1: iMountType = 2; return true;
    case 2: iMountType = 1; return true;
    default: return false;
    }
}

} // namespace

bool CPlaybackAbility::IsListedDeviceType(int iDeviceType)
{
    static const int s_types[] = {2,    18,   61,   66,   67,   87,   88,   93,   94,   118,  119,
                                  171,  172,  2020, 2100, 2102, 2104, 2106, 2108, 2405, 2406, 2407,
                                  2408, 2501, 2502, 2503, 2504, 2601, 6301, 6302};
    return std::find(std::begin(s_types), std::end(s_types), iDeviceType) != std::end(s_types);
}

void CPlaybackAbility::Reset()
{
    m_playAbility = PlayAbility();
    m_humanFeature = Featrix::HumanFeature();
    m_humanFeature2 = Featrix::HumanFeature();
}

void CPlaybackAbility::InitAbility(const calyxdesk::CameraStruct& record, QObject* pOwner)
{
    m_playAbility = PlayAbility();
    if (record.iCameraID == kNoCamera)
        return;
    InitCapability(record, pOwner);
    m_playAbility.bListedDeviceType = IsListedDeviceType(record.iDeviceType);
    m_bCloudCamera = IsCloudDevice(record);
    if (m_bCloudCamera || record.iLoginID == kNoLogin)
        return;

    Featrix::FishEyeAbility fishEye{std::string()};
    int iError = 0;
    if (!Featrix::FishEyeAbility::GetFishEyeAbility(fishEye, iError, record.iLoginID, record.iChannelNo,
                                                    std::string())) {
        m_playAbility.bFishEye = false;
        return;
    }
    uint8_t config[kFishEyeCfgSize] = {};
    uint32_t uReturned = 0;
    if (!PAVO_GetDVRConfig(record.iLoginID, PAVO_GET_FISHEYE_CFG, record.iChannelNo, config, sizeof(config),
                           &uReturned)) {
        m_playAbility.iMountType = kMountTypeUnknown;
        return;
    }
    m_playAbility.bFishEye = fishEye.bSupport;
    MountTypeOf(config[kMountKindOffset], m_playAbility.iMountType);
}

void CPlaybackAbility::InitCapability(const calyxdesk::CameraStruct& record, QObject* /*pOwner*/)
{
    m_playAbility = PlayAbility();
    // A cloud-service device answers no device queries.
    if (record.iCameraID == kNoCamera || IsCloudDevice(record))
        return;
    m_playAbility.bSupportSync = SupportsSyncPlayback(record);
    if (record.iLoginID == kNoLogin && record.strLinkedDeviceKey.empty())
        return;

    int iError = 0;
    Featrix::BasicCapability basic{std::string()};
    if (Featrix::BasicCapability::GetBasicCapability(basic, iError, record.iLoginID))
        m_playAbility.bBasicCapability = basic.bSupportPlayback;

    Featrix::RecordAbility recordAbility{std::string()};
    if (Featrix::RecordAbility::GetRecordAbility(recordAbility, iError, record.iLoginID)) {
        m_playAbility.bTagControl = recordAbility.bTagControl;
        m_playAbility.bSmartSearchCopy1 = recordAbility.bSmartSearch;
        m_playAbility.bSmartSearchCopy2 = recordAbility.bSmartSearch2;
        m_playAbility.bRecordExtraFlag = recordAbility.bLockFile;
        m_playAbility.bConvertPlayback = recordAbility.bConvertPlayback;
        for (const Featrix::VideoResolutionEntryOfPlayConvert& entry : recordAbility.convertResolutions)
            m_playAbility.convertResolutions.append(entry);
        m_bSmartSearch = recordAbility.bSmartSearch;
        m_bSmartSearch2 = recordAbility.bSmartSearch2;
        m_humanFeature = recordAbility.humanFeature;
        m_humanFeature2 = recordAbility.humanFeature2;
    }

    Featrix::ChannelInputAbility input{std::string()};
    const bool bInput = Featrix::ChannelInputAbility::GetChannelInputAbility(input, iError, record.iLoginID,
                                                                            record.iChannelNo, std::string());
    m_playAbility.bPosInput = bInput && !input.inputs.empty() &&
                              std::find(input.inputs.begin(), input.inputs.end(), kPosInput) != input.inputs.end();

    if (record.strLinkedDeviceKey.empty())
        return;
    calyxdesk::IAbstractMorrowDeviceManager* pManager = CPublicClientController::Instance()->GetMorrowDeviceManager();
    if (!pManager)
        return;
    calyxdesk::MorrowDeviceRecord linked;
    if (!pManager->FindDevice(linked, record.strLinkedDeviceKey))
        return;
    Featrix::RecordAbility linkedAbility{std::string()};
    if (!Featrix::RecordAbility::GetRecordAbility(linkedAbility, iError, linked.iLoginID))
        return;
    if (!m_bSmartSearch)
        m_bSmartSearch = linkedAbility.bSmartSearch;
    m_humanFeature = linkedAbility.humanFeature;
    if (!m_bSmartSearch2)
        m_bSmartSearch2 = linkedAbility.bSmartSearch2;
    m_humanFeature2 = linkedAbility.humanFeature2;
}

} // namespace CalyxPlayWindow
