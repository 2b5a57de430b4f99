#include "PlaybackPermission.h"

#include "PlaybackDevice.h"

#include <calyxdesk/ICamera.h>
#include <tessarel/PublicClientController.h>

#include <QString>

namespace CalyxPlayWindow {

namespace {

bool AskHost(int iRight, const calyxdesk::CameraStruct& record, QWidget* pParent, bool bShow)
{
    return CPublicClientController::Instance()->CheckCameraOperRight(
        iRight, record.iCameraID, QString::fromLocal8Bit(record.strCameraName.c_str()), pParent, bShow ? 1 : 0);
}

} // namespace

bool CPlaybackPermission::CheckCameraRight(int iRight, const calyxdesk::CameraStruct& record, QWidget* pParent,
                                           bool bShow) const
{
    if (record.iCameraID == kNoCamera)
        return false;
    return AskHost(iRight, record, pParent, bShow);
}

bool CPlaybackPermission::CheckPlaybackRight(const calyxdesk::CameraStruct& record, QWidget* pParent, bool bShow) const
{
    return CheckCameraRight(kPlaybackRight, record, pParent, bShow);
}

bool CPlaybackPermission::CheckRecordRight(const calyxdesk::CameraStruct& record, QWidget* pParent, bool bShow) const
{
    return CheckCameraRight(kRecordRight, record, pParent, bShow);
}

bool CPlaybackPermission::CheckSnapshotRight(const calyxdesk::CameraStruct& record, QWidget* pParent, bool bShow) const
{
    return CheckCameraRight(kSnapshotRight, record, pParent, bShow);
}

bool CPlaybackPermission::CheckDownloadRight(calyxdesk::ICamera* pCamera, QWidget* pParent, bool bShow) const
{
    if (!pCamera)
        return false;
    return AskHost(kDownloadRight, pCamera->GetCameraStruct(), pParent, bShow);
}

} // namespace CalyxPlayWindow
