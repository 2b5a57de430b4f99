#include "PublicClientController.h"
#include "InformationMgr.h"
#include "NoticePopup.h"
#include "Site.h"

#include <corvel/LastError.h>

#include <QApplication>
#include <QMutex>
#include <QMutexLocker>

namespace {
using Tessarel::CSite;
namespace Sim = Tessarel::Simulation;

// Error texts by module (1: the device SDK) and code.
struct ErrorText
{
    int iModule;
    int iCode;
    const char* pszText;
};
constexpr ErrorText kErrorTexts[] = {
    {1, 1, "User name or password error."},
    {1, 3, "The SDK is not initialised."},
    {1, 7, "Connecting to the device failed. The device is off-line or the network timed out."},
    {1, 10, "Receiving data from the device timed out."},
    {1, 17, "Parameter error."},
    {1, 23, "The device does not support this function."},
    {1, 29, "The device operation failed."},
    {1, 41, "The device is busy."},
    {1, 91, "The device does not support this stream type."},
    {1, 1111, "Wrong stream key."},
    {1, 3006, "The number of rules reached the limit."},
    // The preview library (2) and its stream sources (3): short, for a tile's tip; the
    // library logs the detail.
    {2, 1, "No camera."},
    {2, 2, "No live view."},
    {2, 3, "No video window."},
    {2, 4, "Not supported."},
    {2, 5, "No picture yet."},
    {2, 6, "Cannot write the file."},
    {3, 10, "Cannot open the stream."},
    {3, 11, "Connection lost."},
    {3, 12, "Stream ended."},
    {3, 13, "Connection refused."},
    {3, 14, "No data from the camera."},
    {3, 15, "Access denied."},
    {3, 16, "No stream at this address."},
    {3, 17, "Camera unreachable."},
};

// Holds the site's lock for this append alone. The callers go on to CheckRight, which takes the
// same mutex again, and a std::mutex must not be locked twice by one thread.
void Record(Sim::RightKind kind, int iRight, int iValue, int iWay, QWidget* pParent)
{
    CSite& site = CSite::Instance();
    std::lock_guard<std::mutex> lock(site.m_mutex);
    site.m_rightRequests.append({kind, iRight, iValue, iWay, pParent});
}

QString CameraName(const calyxdesk::CameraStruct& camera)
{
    return QString::fromLocal8Bit(camera.strCameraName.c_str());
}
} // namespace

// The first call creates the controller, on whichever thread it comes from, and the mutex keeps
// two first callers from creating two. It is not deleted here, so callers may keep the pointer.
CPublicClientController* CPublicClientController::Instance()
{
    static QMutex mutex;
    static CPublicClientController* pInstance = nullptr;
    QMutexLocker lock(&mutex);
    if (!pInstance)
        pInstance = new CPublicClientController;
    return pInstance;
}

CPublicClientController::CPublicClientController() : QObject(nullptr)
{
    // The first caller may be a worker thread, so the object moves to the application's thread,
    // where its queued calls are then handled. If no application object exists yet, it stays with
    // the thread that created it.
    if (QCoreApplication::instance())
        moveToThread(QCoreApplication::instance()->thread());
}

// Copies the answer out under the lock and shows the notice after the lock is released, so no
// notice code runs while the site is locked. With all rights off and 1 and 2 granted, right 420
// gives false, and only way 1 tells the user.
bool CPublicClientController::CheckRight(int iRight, QWidget* pParent, int iWay)
{
    bool bGranted;
    {
        CSite& site = CSite::Instance();
        std::lock_guard<std::mutex> lock(site.m_mutex);
        bGranted = site.m_bAllRights || site.m_grantedRights.count(iRight) > 0;
    }
    if (!bGranted && iWay == 1)
        Tessarel::CInformationMgr::Instance()->ShowInformationAtScreenRightBottom(
            tr("No permission for this operation."), pParent, false, true, false);
    return bGranted;
}

bool CPublicClientController::CheckCameraOperRight(int iRight, int iCameraID, const QString& /*strCameraName*/,
                                                   QWidget* pParent, int iWay)
{
    // Recorded before the decision, so refused requests appear in the list as well.
    Record(Sim::RightKind::Camera, iRight, iCameraID, iWay, pParent);
    return CheckRight(iRight, pParent, iWay);
}

bool CPublicClientController::CheckAlarmHostOperRight(int iRight, int iValue, QWidget* pParent, int iWay)
{
    Record(Sim::RightKind::AlarmHost, iRight, iValue, iWay, pParent);
    return CheckRight(iRight, pParent, iWay);
}

bool CPublicClientController::CheckOtherOperRight(int iRight, QWidget* pParent, int iWay)
{
    Record(Sim::RightKind::Other, iRight, 0, iWay, pParent);
    return CheckRight(iRight, pParent, iWay);
}

void CPublicClientController::WriteLiveViewLog(int iCode, const calyxdesk::CameraStruct& camera)
{
    Sim::RecordOperationLog({QStringLiteral("LiveView"), iCode, camera.iCameraID, CameraName(camera)});
}

void CPublicClientController::WriteGroupCycleLog(int iCode, const QString& strCameraName, int iCameraID)
{
    Sim::RecordOperationLog({QStringLiteral("GroupCycle"), iCode, iCameraID, strCameraName});
}

void CPublicClientController::WriteSnapshotLog(int iCode, const calyxdesk::CameraStruct& camera,
                                               const QString& strPicturePath)
{
    // The detail of this entry is the picture's path, not the camera's name as in the live view
    // and playback entries.
    Sim::RecordOperationLog({QStringLiteral("Snapshot"), iCode, camera.iCameraID, strPicturePath});
}

void CPublicClientController::WriteVideoLog(int iCode, int64_t /*tTime*/, const calyxdesk::CameraStruct& camera,
                                            const QString& strClipPath, const QString& /*strPicture*/,
                                            int64_t /*tBegin*/, int64_t /*tEnd*/)
{
    // Only the code, the camera id and the clip path are kept; the times and the picture are
    // dropped.
    Sim::RecordOperationLog({QStringLiteral("Video"), iCode, camera.iCameraID, strClipPath});
}

void CPublicClientController::WritePlaybackLog(int iCode, const calyxdesk::CameraStruct& camera)
{
    Sim::RecordOperationLog({QStringLiteral("Playback"), iCode, camera.iCameraID, CameraName(camera)});
}

// Describes whichever error was set last, so it has to be asked before another call can set a new
// one.
QString CPublicClientController::GetErrorInfo()
{
    int iModule = 0;
    int iCode = 0;
    Corvel::GetLastError(iModule, iCode);
    return GetErrorInfoByCode(iModule, iCode);
}

void CPublicClientController::GetErrorCode(int& iModule, int& iCode)
{
    Corvel::GetLastError(iModule, iCode);
}

// Code 0 counts as no error in every module and gives an empty text. Otherwise both numbers must
// match: (1, 7) finds the connection text, while (2, 7) ends as "Unknown error (module 2, code
// 7).".
QString CPublicClientController::GetErrorInfoByCode(int iModule, int iCode)
{
    if (iCode == 0)
        return QString();
    for (const ErrorText& entry : kErrorTexts) {
        if (entry.iModule == iModule && entry.iCode == iCode)
            return tr(entry.pszText);
    }
    return tr("Unknown error (module %1, code %2).").arg(iModule).arg(iCode);
}

// The pointer is used after Locked has returned, so it must not be kept across the loading of a
// new site, which deletes the old cameras.
calyxdesk::ICamera* CPublicClientController::GetICameraByID(int iCameraID)
{
    return CSite::Locked([iCameraID](CSite& site) { return site.Camera(iCameraID); });
}

calyxdesk::IAbstractDevice* CPublicClientController::GetIDeviceByGUID(const std::string& strGUID)
{
    return CSite::Locked([&strGUID](CSite& site) { return site.Device(strGUID); });
}

calyxdesk::IAbstractDevice* CPublicClientController::GetIDeviceByID(int iDeviceID, int iCategory)
{
    return CSite::Locked([=](CSite& site) { return site.DeviceByID(iDeviceID, iCategory); });
}

calyxdesk::IRegion* CPublicClientController::GetIRegionByDeviceAndRegionNo(const std::string& strGUID, int iCategory,
                                                                           int iRegionNo)
{
    return CSite::Locked([&](CSite& site) { return site.Region(strGUID, iCategory, iRegionNo); });
}

bool CPublicClientController::IsZeroChannel(calyxdesk::ICamera* pCamera)
{
    // Zero channels are numbered from 0 on the simulated site.
    return pCamera && pCamera->GetChannelNumber() == 0;
}

bool CPublicClientController::IsCameraVoiceTalk(calyxdesk::ICamera* pCamera, bool bVoice)
{
    return pCamera && m_bVoiceTalkVoice == bVoice &&
           m_strVoiceTalkCamera == QString::fromStdString(pCamera->GetChannelGUID());
}

bool CPublicClientController::StartVoiceTalk(calyxdesk::ICamera* pCamera, QWidget* /*pParent*/,
                                             const QString& /*strCloudSession*/, bool bVoice)
{
    const bool bStarted = pCamera && m_strVoiceTalkCamera.isEmpty();
    if (pCamera)
        Sim::RecordVoiceTalkCall({true, pCamera->GetCameraID(), bVoice ? Sim::TalkKind::Voice : Sim::TalkKind::IP});
    if (!bStarted)
        return false;
    m_strVoiceTalkCamera = QString::fromStdString(pCamera->GetChannelGUID());
    m_bVoiceTalkVoice = bVoice;
    EmitVoiceTalkState(pCamera->GetCameraID(), bVoice, true);
    return true;
}

void CPublicClientController::StopVoiceTalk(calyxdesk::ICamera* pCamera, const QString& /*strCloudSession*/,
                                            QWidget* /*pParent*/)
{
    if (!pCamera)
        return;
    const bool bTalking = m_strVoiceTalkCamera == QString::fromStdString(pCamera->GetChannelGUID());
    const Sim::TalkKind kind = !bTalking ? Sim::TalkKind::None
                                         : (m_bVoiceTalkVoice ? Sim::TalkKind::Voice : Sim::TalkKind::IP);
    Sim::RecordVoiceTalkCall({false, pCamera->GetCameraID(), kind});
    if (!bTalking)
        return;
    m_strVoiceTalkCamera.clear();
    EmitVoiceTalkState(pCamera->GetCameraID(), m_bVoiceTalkVoice, false);
}

void CPublicClientController::EmitVoiceTalkState(int idCamera, bool bVoice, bool bTalk)
{
    if (bVoice)
        emit SignalCameraVoiceTalkStateChanged(idCamera, bTalk);
    else
        emit SignalIPCameraVoiceTalkStateChanged(idCamera, bTalk);
}

QList<calyxdesk::ToolbarStruct> CPublicClientController::GetToolbarConfig() { return m_toolbarConfig; }

void CPublicClientController::SetToolbarConfig(const calyxdesk::ToolbarStruct& toolbar)
{
    // Stored before the signal goes out, so a directly connected receiver that calls
    // GetToolbarConfig already gets the new record.
    m_toolbarConfig = {toolbar};
    emit SignalCustomPlayWindowToolBarChanged(toolbar);
}

int CPublicClientController::AlarmTypeToEventType(int iAlarmType)
{
    // Integer division drops the last two digits: 1600 and 1602 both give 16.
    return iAlarmType / 100;
}

void CPublicClientController::ShowFrame(const QString& strFrom, const QString& strPlugin, const QString& strFrame,
                                        const std::string& strGUID, int iZone, bool bFlag)
{
    // Recorded even when no notice can be shown. The notice needs a QApplication, because widgets
    // cannot exist under a plain QCoreApplication, for which the cast below gives null.
    Sim::RecordFrameRequest({strFrom, strPlugin, strFrame, strGUID, iZone, bFlag});
    // The stand-in host has no other plug-ins' pages: it says where it would go.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) && Sim::WidgetsShown()) {
        // Zones count from 0 in the code and from 1 for the reader, so iZone 0 is shown as zone 1.
        const QString strText = tr("%1 would open at zone %2 of device %3.")
                                    .arg(strPlugin)
                                    .arg(iZone + 1)
                                    .arg(QString::fromStdString(strGUID));
        (new Tessarel::CNoticePopup(strText, QApplication::activeWindow(), 4000))->show();
    }
}
