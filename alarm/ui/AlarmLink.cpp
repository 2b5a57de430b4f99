#include "AlarmLink.h"
#include "PluginStateHolder.h"

#include <calyxdesk/IRegion.h>
#include <tessarel/InformationMgr.h>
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

bool FindPreviewCameras(QWidget* pPage, const std::string& strDeviceGUID, int iZone, const QString& strNoRegion,
                        const QString& strNoCamera, std::vector<int>& vecCameraID)
{
    if (PluginStateHolder::Instance()->GetLinkPreviewFlag() == 0)
        return false;
    const ZoneCameras found = FindZoneCameras(strDeviceGUID, iZone, vecCameraID);
    if (found == ZoneCameras::Found)
        return true;
    Tessarel::CInformationMgr::Instance()->ShowInformationAtScreenRightBottom(
        found == ZoneCameras::NoRegion ? strNoRegion : strNoCamera, pPage, false, false, false);
    return false;
}

void ShowMap(const std::string& strDeviceGUID, int iZone)
{
    CPublicClientController::Instance()->ShowFrame(QStringLiteral("KorvanePlugin"), QStringLiteral("AtlasorPlugin"),
                                                   QStringLiteral("AtlasorPlugin"), strDeviceGUID, iZone, false);
}

} // namespace AlarmLink
} // namespace KorvanePlugin
