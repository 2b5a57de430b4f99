/*
 * Gives the base playback class a public face for one camera: each call forwards to an inherited
 * method and, where there is a result, returns it unchanged. Fast and Slow read the current speed
 * and ask for the next step, so speed 2 becomes 3 or 1.
 */
#include "PlaybackCamera.h"

namespace Retrova {

CPlaybackCamera::CPlaybackCamera() = default;
CPlaybackCamera::~CPlaybackCamera() = default;

bool CPlaybackCamera::SetParams(WId hWnd, calyxdesk::ICamera* pCamera, const std::vector<CPlaybackFile*>& files)
{
    return SetParamsImpl(hWnd, pCamera, files);
}

bool CPlaybackCamera::SetPlaybackCamera(calyxdesk::ICamera* pCamera)
{
    return SetCameraImpl(pCamera);
}

void CPlaybackCamera::DisableParams()
{
    DisableParamsImpl();
}

bool CPlaybackCamera::Fast()
{
    return SetSpeed(GetPlaybackSpeed() + 1);
}

bool CPlaybackCamera::Slow()
{
    return SetSpeed(GetPlaybackSpeed() - 1);
}

bool CPlaybackCamera::SetSpeedTo(int iSpeed)
{
    return SetSpeed(iSpeed);
}

bool CPlaybackCamera::SetSmartPlayControl(const std::vector<CPlaybackFile*>& files)
{
    return SetSmartFiles(files);
}

bool CPlaybackCamera::SetSmartPlayControlMode(bool bOn)
{
    return SetSmartMode(bOn);
}

bool CPlaybackCamera::SetSmartPlayControlSpeed(int iEventSpeed, int iOtherSpeed)
{
    return SetSmartSpeeds(iEventSpeed, iOtherSpeed);
}

bool CPlaybackCamera::SetPlaySmartFileIndex(unsigned int uIndex)
{
    return SeekSmartFile(uIndex);
}

bool CPlaybackCamera::CancelSmartPlayControl()
{
    // The files are emptied first; if that fails, the && leaves the smart mode as it was.
    return SetSmartFiles({}) && SetSmartMode(false);
}

} // namespace Retrova
