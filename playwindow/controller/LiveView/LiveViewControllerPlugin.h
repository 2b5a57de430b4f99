#pragma once

namespace calyxdesk {
class ICamera;
}

namespace CalyxPlayWindow {

// Turns a camera id into the host's camera object for a live-view controller.
class CLiveViewControllerPlugin
{
public:
    virtual ~CLiveViewControllerPlugin() = default;
    // Null when the id is unknown.
    virtual calyxdesk::ICamera* GetCameraByID(int iCameraID) = 0;
};

} // namespace CalyxPlayWindow
