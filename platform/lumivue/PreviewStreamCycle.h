#pragma once
// Camera cycling: a queue of cameras shown in turn by a preview. The caller owns
// the clock and calls NextCycle on each tick. GUI thread only.

#include "LumivueTypes.h"

#include <QtGui/qwindowdefs.h>

#include <string>
#include <vector>

namespace calyxdesk {
class ICamera;
}

namespace Lumivue {

class CPreviewICamera;

// One queue entry; an entry without a camera reports the id -1.
class CCycleCamera
{
public:
    explicit CCycleCamera(calyxdesk::ICamera* pCamera = nullptr) : m_pCamera(pCamera) {}
    calyxdesk::ICamera* GetCamera() const { return m_pCamera; }
    int GetCameraID() const;
    std::string GetCameraName() const;

private:
    calyxdesk::ICamera* m_pCamera;
};

class CPreviewStreamCycle
{
public:
    CPreviewStreamCycle();
    ~CPreviewStreamCycle();

    // One window, stream type and preview per shown tile (this system cycles one), the
    // cameras in order (null entries allowed) and the cycle time in seconds.
    bool SetParams(const std::vector<WId>& windows, const std::vector<int>& streamTypes,
                   const std::vector<CPreviewICamera*>& previews, const std::vector<calyxdesk::ICamera*>& cameras,
                   unsigned int uCycleTime);
    bool SetStreamTypes(const std::vector<int>& streamTypes);

    bool StartCycle();
    bool StopCycle();
    bool IsCycle() const { return m_bCycling; }
    bool NextCycle();
    bool PrevCycle();
    void Clear();

    unsigned int GetCycleTime() const { return m_uCycleTime; }
    void SetCycleTime(unsigned int uSeconds);

    std::vector<CCycleCamera> GetICameraQue() const;
    bool InsertCamera(calyxdesk::ICamera* pCamera, int iPosition);
    bool RemoveCamera(calyxdesk::ICamera* pCamera);
    bool IsInICameraQue(calyxdesk::ICamera* pCamera) const;
    // Shows this camera now, leaving the queue and its position as they are.
    bool TemporaryPreview(calyxdesk::ICamera* pCamera, WId hWnd, int iStreamType);

    int CurrentIndex() const { return m_iCurrent; }

private:
    bool Step(int iDirection);
    bool Show(calyxdesk::ICamera* pCamera, WId hWnd, int iStreamType);

    std::vector<WId> m_windows;
    std::vector<int> m_streamTypes;
    std::vector<CPreviewICamera*> m_previews;
    std::vector<calyxdesk::ICamera*> m_cameras;
    unsigned int m_uCycleTime = 0;
    bool m_bCycling = false;
    int m_iCurrent = -1;
};

} // namespace Lumivue
