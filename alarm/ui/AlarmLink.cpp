#include "AlarmLink.h"
#include "AlarmHostPreview.h"
#include "KorvaneGlobal.h"
#include "PluginStateHolder.h"

#include <calyxdesk/IRegion.h>
#include <tessarel/InformationMgr.h>
#include <tessarel/PublicClientController.h>

#include <QCoreApplication>
#include <QWidget>
#include <QWindow>

namespace KorvanePlugin {
namespace AlarmLink {

namespace {
constexpr int kTriggerCameraLinkage = 400;
constexpr int64_t kPreviewSecondsAfter = 5;
const char kNoRegion[] = "No region found in groups.";
const char kNoCamera[] =
    "It has not config the trigger camera!Please config the trigger camera in the Event Management!";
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

bool FindPreviewCameras(QWidget* pPage, const std::string& strDeviceGUID, int iZone, std::vector<int>& vecCameraID)
{
    if (PluginStateHolder::Instance()->GetLinkPreviewFlag() == 0)
        return false;
    const ZoneCameras found = FindZoneCameras(strDeviceGUID, iZone, vecCameraID);
    if (found == ZoneCameras::Found)
        return true;
    // tr() of the page itself: its class name is its translation context.
    const QString strNotice = QCoreApplication::translate(pPage != nullptr ? pPage->metaObject()->className() : "",
                                                          found == ZoneCameras::NoRegion ? kNoRegion : kNoCamera);
    Tessarel::CInformationMgr::Instance()->ShowInformationAtScreenRightBottom(strNotice, pPage, false, false, false);
    return false;
}

void OpenPreview(QWidget* pPage, CAlarmHostPreview*& pPreview, const std::vector<int>& vecCameraID,
                 int64_t i64AlarmTime)
{
    if (!pPreview)
        pPreview = new CAlarmHostPreview(pPage);
    pPreview->SetStartTime(i64AlarmTime);
    // On the full 64-bit time: a 32-bit date-time would put the end before the start after 2106.
    pPreview->SetEndTime(i64AlarmTime + kPreviewSecondsAfter);
    pPreview->SetPlayTime(i64AlarmTime);
    pPreview->SetCameras(vecCameraID);
    // ShowNormalSize centres the dialog on the screen of its window, which a
    // dialog shown before may have on another screen than the page's. Sized,
    // placed and shown once: no layout and paint at the old size first.
    QWindow* pWindow = pPreview->windowHandle();
    if (pWindow && pPage)
        pWindow->setScreen(pPage->screen());
    pPreview->ShowNormalSize();
    pPreview->StartPanes();
}

void Preview(QWidget* pPage, CAlarmHostPreview*& pPreview, const AlarmRowCommon::LinkTarget& target)
{
    std::vector<int> vecCameraID;
    if (FindPreviewCameras(pPage, target.strDeviceGUID, target.iZone, vecCameraID))
        OpenPreview(pPage, pPreview, vecCameraID, target.i64AlarmTime);
}

void ShowMap(const AlarmRowCommon::LinkTarget& target)
{
    CPublicClientController::Instance()->ShowFrame(QStringLiteral("KorvanePlugin"), QStringLiteral("AtlasorPlugin"),
                                                   QStringLiteral("AtlasorPlugin"), target.strDeviceGUID,
                                                   target.iZone, false);
}

} // namespace AlarmLink
} // namespace KorvanePlugin
