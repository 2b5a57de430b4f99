#pragma once

#include "BasePlayback.h"

#include <vector>

namespace Retrova {

// Plays the recordings of one camera.
class CPlaybackCamera : public CBasePlayback
{
public:
    CPlaybackCamera();
    ~CPlaybackCamera() override;

    // The window to draw into, the camera and the files to play (copied).
    bool SetParams(WId hWnd, calyxdesk::ICamera* pCamera, const std::vector<CPlaybackFile*>& files);
    bool SetPlaybackCamera(calyxdesk::ICamera* pCamera);
    // Stops and forgets camera and files.
    void DisableParams();

    bool Fast();
    bool Slow();
    bool SetSpeedTo(int iSpeed);

    // Smart play: the given files (the events) play at one speed, the rest at another.
    bool SetSmartPlayControl(const std::vector<CPlaybackFile*>& files);
    bool SetSmartPlayControlMode(bool bOn);
    bool SetSmartPlayControlSpeed(int iEventSpeed, int iOtherSpeed);
    // Moves to the start of the event file with that index.
    bool SetPlaySmartFileIndex(unsigned int uIndex);
    bool CancelSmartPlayControl();
};

} // namespace Retrova
