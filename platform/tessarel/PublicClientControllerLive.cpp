#include "PublicClientController.h"

#include <calyxdesk/ICamera.h>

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
    if (!m_trackingCameras.remove(iID))
        m_trackingCameras.insert(iID);
    return GetTrackEnable(pCamera, false, nullptr);
}
