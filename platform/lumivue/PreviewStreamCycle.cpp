/*
 * Steps a preview through a list of cameras, wrapping at both ends and passing over null entries
 * and cameras with id -1. SetParams has to supply the previews before StartCycle can succeed, and
 * StartCycle shows nothing itself: the first NextCycle or PrevCycle does. Steps and temporary
 * previews both go through Show, which uses the first preview only. Previews and cameras are
 * borrowed pointers, never deleted here.
 */
#include "PreviewStreamCycle.h"
#include "PreviewICamera.h"

#include <calyxdesk/ICamera.h>
#include <corvel/LastError.h>

#include <algorithm>

namespace Lumivue {

namespace {

constexpr unsigned int kDefaultCycleSeconds = 10;

bool IsValid(const calyxdesk::ICamera* pCamera)
{
    return pCamera && pCamera->GetCameraID() != -1;
}

} // namespace

int CCycleCamera::GetCameraID() const
{
    return m_pCamera ? m_pCamera->GetCameraID() : -1;
}

std::string CCycleCamera::GetCameraName() const
{
    return m_pCamera ? m_pCamera->GetCameraName() : std::string();
}

CPreviewStreamCycle::CPreviewStreamCycle() = default;

CPreviewStreamCycle::~CPreviewStreamCycle()
{
    // A cycle still running calls into the previews here, so they must outlive it.
    StopCycle();
}

bool CPreviewStreamCycle::SetParams(const std::vector<WId>& windows, const std::vector<int>& streamTypes,
                                    const std::vector<CPreviewICamera*>& previews,
                                    const std::vector<calyxdesk::ICamera*>& cameras, unsigned int uCycleTime)
{
    // Previews are dereferenced later without a test, so a null one is refused here, while null
    // cameras pass and are skipped in Step.
    if (windows.empty() || windows.size() != previews.size() || streamTypes.empty()
        || std::find(previews.begin(), previews.end(), nullptr) != previews.end()) {
        Corvel::SetLastError(PREVIEW_MODULE_PREVIEW, PREVIEW_ERROR_NO_WINDOW);
        return false;
    }
    m_windows = windows;
    m_streamTypes = streamTypes;
    m_previews = previews;
    m_cameras = cameras;
    m_uCycleTime = uCycleTime > 0 ? uCycleTime : kDefaultCycleSeconds;
    m_iCurrent = -1;
    return true;
}

bool CPreviewStreamCycle::SetStreamTypes(const std::vector<int>& streamTypes)
{
    if (streamTypes.empty())
        return false;
    m_streamTypes = streamTypes;
    return true;
}

void CPreviewStreamCycle::SetCycleTime(unsigned int uSeconds)
{
    m_uCycleTime = uSeconds > 0 ? uSeconds : kDefaultCycleSeconds;
}

bool CPreviewStreamCycle::StartCycle()
{
    if (m_previews.empty() || std::none_of(m_cameras.begin(), m_cameras.end(), IsValid)) {
        Corvel::SetLastError(PREVIEW_MODULE_PREVIEW, PREVIEW_ERROR_NO_CAMERA);
        return false;
    }
    m_bCycling = true;
    // With -1 the first NextCycle begins at index 0 and the first PrevCycle at the last entry.
    m_iCurrent = -1;
    return true;
}

bool CPreviewStreamCycle::StopCycle()
{
    if (!m_bCycling)
        return false;
    m_bCycling = false;
    m_iCurrent = -1;
    for (CPreviewICamera* pPreview : m_previews) {
        pPreview->StopPreview();
        pPreview->SetParam(nullptr);
    }
    return true;
}

void CPreviewStreamCycle::Clear()
{
    // The cycling flag and the shown picture stay; steps return false until a camera is inserted.
    m_cameras.clear();
    m_iCurrent = -1;
}

bool CPreviewStreamCycle::NextCycle()
{
    return Step(+1);
}

bool CPreviewStreamCycle::PrevCycle()
{
    return Step(-1);
}

bool CPreviewStreamCycle::Step(int iDirection)
{
    const int n = static_cast<int>(m_cameras.size());
    if (!m_bCycling || n == 0)
        return false;
    int i = m_iCurrent;
    // At most n tries, so a list without a valid camera ends; a sole valid camera is found again
    // and restarted.
    for (int tries = 0; tries < n; ++tries) {
        // Adding n keeps the index from going negative: with n = 3, stepping back from 0 gives (-1
        // + 3) % 3 = 2.
        i = i < 0 ? (iDirection > 0 ? 0 : n - 1) : ((i + iDirection) % n + n) % n;
        if (IsValid(m_cameras[i])) {
            // Set before Show, so a camera that fails to start doesn't hold up the next step.
            m_iCurrent = i;
            return Show(m_cameras[i], m_windows.front(), m_streamTypes.front());
        }
    }
    Corvel::SetLastError(PREVIEW_MODULE_PREVIEW, PREVIEW_ERROR_NO_CAMERA);
    return false;
}

bool CPreviewStreamCycle::Show(calyxdesk::ICamera* pCamera, WId hWnd, int iStreamType)
{
    CPreviewICamera* pPreview = m_previews.front();
    pPreview->StopPreview();
    pPreview->SetParam(pCamera);
    return pPreview->StartPreview(hWnd, iStreamType);
}

std::vector<CCycleCamera> CPreviewStreamCycle::GetICameraQue() const
{
    std::vector<CCycleCamera> queue;
    queue.reserve(m_cameras.size());
    for (calyxdesk::ICamera* pCamera : m_cameras)
        queue.emplace_back(pCamera);
    return queue;
}

bool CPreviewStreamCycle::InsertCamera(calyxdesk::ICamera* pCamera, int iPosition)
{
    if (!IsValid(pCamera))
        return false;
    const int n = static_cast<int>(m_cameras.size());
    const int iAt = iPosition < 0 || iPosition > n ? n : iPosition;
    m_cameras.insert(m_cameras.begin() + iAt, pCamera);
    // Keeps the index on the same camera: inserting at 1 while 2 is current makes it 3. Before the
    // first step, -1 stays.
    if (m_iCurrent >= iAt)
        ++m_iCurrent;
    return true;
}

bool CPreviewStreamCycle::RemoveCamera(calyxdesk::ICamera* pCamera)
{
    auto it = std::find(m_cameras.begin(), m_cameras.end(), pCamera);
    if (it == m_cameras.end())
        return false;
    const int iAt = static_cast<int>(it - m_cameras.begin());
    m_cameras.erase(it);
    // Removing index 0 while it is current gives -1, from which NextCycle takes the new index 0.
    // The picture on show is not stopped.
    if (m_iCurrent > iAt)
        --m_iCurrent;
    else if (m_iCurrent == iAt)
        m_iCurrent = iAt - 1; // the next step shows the camera after the removed one
    return true;
}

bool CPreviewStreamCycle::IsInICameraQue(calyxdesk::ICamera* pCamera) const
{
    return pCamera && std::find(m_cameras.begin(), m_cameras.end(), pCamera) != m_cameras.end();
}

bool CPreviewStreamCycle::TemporaryPreview(calyxdesk::ICamera* pCamera, WId hWnd, int iStreamType)
{
    if (!m_bCycling || !IsValid(pCamera) || m_previews.empty())
        return false;
    return Show(pCamera, hWnd, iStreamType);
}

} // namespace Lumivue
