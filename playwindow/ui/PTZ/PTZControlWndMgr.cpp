/*
 * Maps each registered panel to the camera id it had when added, and fans a change made on one
 * panel out to the entries with the same id. The ids are snapshots, so a panel bound to another
 * camera must be added again. The mutex guards only the singleton's creation; callers must
 * serialise access to the map.
 */
#include "PTZControlWndMgr.h"

#include "PTZControl.h"
#include "PTZControlWnd.h"

#include <calyxdesk/ICamera.h>

#include <boost/thread/mutex.hpp>

#include <atomic>
#include <memory>
#include <vector>

namespace CalyxPlayWindow {

namespace {

constexpr int kNoCamera = -1;

// The bound camera of the panel's command object, null when it has none.
calyxdesk::ICamera* CameraOf(CPTZControlWnd* pWnd)
{
    CPTZControl* pControl = pWnd ? pWnd->GetPTZControl() : nullptr;
    return pControl ? pControl->GetCamera() : nullptr;
}

} // namespace

CPTZControlWndMgr::CPTZControlWndMgr() = default;
CPTZControlWndMgr::~CPTZControlWndMgr() = default;

CPTZControlWndMgr* CPTZControlWndMgr::Instance()
{
    static std::unique_ptr<CPTZControlWndMgr> s_pOwner;
    static std::atomic<CPTZControlWndMgr*> s_pInstance{nullptr};
    static boost::mutex s_mutex;
    // Pairs with the release store below, so a thread that skips the lock sees a fully constructed
    // object.
    CPTZControlWndMgr* pInstance = s_pInstance.load(std::memory_order_acquire);
    if (!pInstance) {
        boost::mutex::scoped_lock lock(s_mutex);
        // Another thread may have created the instance while this one waited for the lock.
        pInstance = s_pInstance.load(std::memory_order_relaxed);
        if (!pInstance) {
            s_pOwner.reset(new CPTZControlWndMgr);
            pInstance = s_pOwner.get();
            s_pInstance.store(pInstance, std::memory_order_release);
        }
    }
    return pInstance;
}

bool CPTZControlWndMgr::AddPTZControlWnd(CPTZControlWnd* pWnd)
{
    calyxdesk::ICamera* pCamera = CameraOf(pWnd);
    if (!CPTZControl::IsCameraValid(pCamera))
        return false;
    // Overwrites an existing entry: a panel going from camera 7 to 9 keeps one entry, now 9.
    m_mapWndCamera[pWnd] = pCamera->GetCameraID();
    return true;
}

bool CPTZControlWndMgr::RemovePTZControlWnd(CPTZControlWnd* pWnd)
{
    if (!pWnd)
        return false;
    // Erasing an unregistered panel does nothing and still returns true.
    m_mapWndCamera.erase(pWnd);
    return true;
}

void CPTZControlWndMgr::UpdateSameCameraWnd(CPTZControlWnd* pWnd, int iItem, int iIndex)
{
    calyxdesk::ICamera* pCamera = CameraOf(pWnd);
    if (!CPTZControl::IsCameraValid(pCamera))
        return;
    const int iCameraID = pCamera->GetCameraID();
    // A panel's redraw may bind or unbind panels; walk a copy of the matching entries.
    std::vector<CPTZControlWnd*> vecTargets;
    for (const auto& entry : m_mapWndCamera) {
        if (entry.second == iCameraID)
            vecTargets.push_back(entry.first);
    }
    for (CPTZControlWnd* pTarget : vecTargets) {
        // If panel A's update unregisters B, B is skipped here without its pointer being
        // dereferenced.
        if (m_mapWndCamera.count(pTarget))
            pTarget->UpdatePTZItem(iItem, iIndex);
    }
}

int CPTZControlWndMgr::RegisteredCameraID(CPTZControlWnd* pWnd) const
{
    auto it = m_mapWndCamera.find(pWnd);
    return it == m_mapWndCamera.end() ? kNoCamera : it->second;
}

} // namespace CalyxPlayWindow
