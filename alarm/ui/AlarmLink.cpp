#include "AlarmLink.h"

#include <calyxdesk/IRegion.h>
#include <tessarel/PublicClientController.h>

namespace KorvanePlugin {
namespace AlarmLink {

namespace {
constexpr int kAlarmHostCategory = 101;
constexpr int kTriggerCameraLinkage = 400;
} // namespace

ZoneCameras FindZoneCameras(const std::string& strDeviceGUID, int iZone, std::vector<int>& vecCameraID)
{
    calyxdesk::IRegion* pRegion =
        CPublicClientController::Instance()->GetIRegionByDeviceAndRegionNo(strDeviceGUID, kAlarmHostCategory, iZone);
    if (!pRegion)
        return ZoneCameras::NoRegion;
    calyxdesk::RegionLinkageInfo info;
    pRegion->GetLinkageInfo(info, kTriggerCameraLinkage);
    if (info.vecCameraID.empty())
        return ZoneCameras::NoCamera;
    vecCameraID = info.vecCameraID;
    return ZoneCameras::Found;
}

void ShowMap(const std::string& strDeviceGUID, int iZone)
{
    CPublicClientController::Instance()->ShowFrame(QStringLiteral("KorvanePlugin"), QStringLiteral("AtlasorPlugin"),
                                                   QStringLiteral("AtlasorPlugin"), strDeviceGUID, iZone, false);
}

} // namespace AlarmLink
} // namespace KorvanePlugin
