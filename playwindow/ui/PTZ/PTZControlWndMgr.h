#pragma once
// Which PTZ panel shows which camera, so that a change made through one panel
// is redrawn at once on every panel of the same camera.

#include <map>

namespace CalyxPlayWindow {

class CPTZControlWnd;

class CPTZControlWndMgr
{
public:
    // Refresh items of UpdateSameCameraWnd.
    enum UpdateItem {
        ITEM_AUTO_PAN = 1,
        ITEM_LIGHT = 3,
        ITEM_WIPER = 4,
        ITEM_PRESET_NAME = 5,
        ITEM_DEICING = 6,
    };

    static CPTZControlWndMgr* Instance();

    // The panel's entry becomes its camera's id; false for a null panel or one without a valid camera.
    bool AddPTZControlWnd(CPTZControlWnd* pWnd);
    // false only for a null panel.
    bool RemovePTZControlWnd(CPTZControlWnd* pWnd);
    // Every panel registered with the camera of pWnd (pWnd included) runs UpdatePTZItem(iItem, iIndex).
    void UpdateSameCameraWnd(CPTZControlWnd* pWnd, int iItem, int iIndex);

    // The camera id the panel is registered with, -1 when it has no entry.
    int RegisteredCameraID(CPTZControlWnd* pWnd) const;

    ~CPTZControlWndMgr();
    CPTZControlWndMgr(const CPTZControlWndMgr&) = delete;
    CPTZControlWndMgr& operator=(const CPTZControlWndMgr&) = delete;

private:
    CPTZControlWndMgr();

    std::map<CPTZControlWnd*, int> m_mapWndCamera;
};

} // namespace CalyxPlayWindow
