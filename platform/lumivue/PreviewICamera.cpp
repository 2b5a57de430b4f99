/*
 * Keeps a borrowed camera pointer behind a mutex and copies that camera's details into a Source on
 * request.
 */
#include "PreviewICamera.h"

#include <calyxdesk/ICamera.h>

namespace Lumivue {

CPreviewICamera::CPreviewICamera() = default;

CPreviewICamera::~CPreviewICamera()
{
    // The engine may still resolve the source while stopping.
    StopPreview();
}

bool CPreviewICamera::SetParam(calyxdesk::ICamera* pCamera)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A preview already running is not restarted here, and the camera must outlive its use through
    // this pointer.
    m_pCamera = pCamera;
    return true;
}

calyxdesk::ICamera* CPreviewICamera::GetPreviewCamera() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pCamera;
}

bool CPreviewICamera::GetSource(Source& source) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A camera with id -1 counts as none; source stays untouched on false.
    if (!m_pCamera || m_pCamera->GetCameraID() == -1)
        return false;
    source.iCameraID = m_pCamera->GetCameraID();
    source.strName = m_pCamera->GetCameraName();
    source.iLoginID = m_pCamera->GetLoginID();
    source.iChannel = m_pCamera->GetChannelNumber();
    source.iCategory = m_pCamera->GetDeviceCategory();
    return true;
}

} // namespace Lumivue
