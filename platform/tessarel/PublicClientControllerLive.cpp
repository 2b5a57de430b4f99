#include "PublicClientController.h"

#include "EmailSimulation.h"

#include <calyxdesk/ICamera.h>

#include <QDateTime>
#include <QFileInfo>

namespace Tessarel {
namespace Simulation {
// Defined in SendEmailDlg.cpp; if the signature changes there, this declaration must follow or the
// link fails.
void NoteEmailConfigWindow();
}
} // namespace Tessarel

namespace {
constexpr int kTrackOff = 1;
constexpr int kTrackOn = 2;
}

bool CPublicClientController::IsVoiceTalk()
{
    return !m_strVoiceTalkCamera.isEmpty();
}

void CPublicClientController::SetVoiceChannel(unsigned int uChannel)
{
    m_uVoiceChannel = uChannel;
}

unsigned int CPublicClientController::VoiceChannel() const
{
    return m_uVoiceChannel;
}

int CPublicClientController::GetTrackEnable(calyxdesk::ICamera* pCamera, bool /*bShowError*/, QWidget* /*pParent*/)
{
    if (!pCamera)
        return 0;
    return m_trackingCameras.contains(pCamera->GetCameraID()) ? kTrackOn : kTrackOff;
}

int CPublicClientController::TrackEnable(calyxdesk::ICamera* pCamera, bool /*bShowError*/, QWidget* /*pParent*/)
{
    if (!pCamera)
        return 0;
    const int iID = pCamera->GetCameraID();
    // remove() tells whether the id was in the set, so one call both tests and switches off. The
    // first call for camera 5 inserts it and returns 2, the next returns 1.
    if (!m_trackingCameras.remove(iID))
        m_trackingCameras.insert(iID);
    return GetTrackEnable(pCamera, false, nullptr);
}

bool CPublicClientController::CheckEmailConfigEmpty()
{
    return !Tessarel::Simulation::EmailConfigured();
}

void CPublicClientController::ShowEMailConfigWindow(QWidget* /*pParent*/)
{
    Tessarel::Simulation::NoteEmailConfigWindow();
}

bool CPublicClientController::FindPictureFileByPath(const QString& strPath, calyxdesk::PictureFileStruct& picture)
{
    if (!Tessarel::Simulation::IsPictureRecorded(strPath))
        return false;
    const QFileInfo info(strPath);
    if (!info.isFile())
        return false;
    const QDateTime created = info.birthTime().isValid() ? info.birthTime() : info.lastModified();
    picture.strPath = strPath.toLocal8Bit().toStdString();
    picture.tCreateTime = created.toSecsSinceEpoch();
    picture.i64Size = info.size();
    return true;
}
