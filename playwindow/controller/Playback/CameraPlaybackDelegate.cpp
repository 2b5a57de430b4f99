/*
 * Shows a message with the camera's name when a playback event of type 6 arrives, and ignores
 * events of other types.
 */
#include "CameraPlaybackDelegate.h"

#include <calyxguitoolkit/ParentWindow.h>
#include <model/PlaybackRemoteEvent.h>
#include <tessarel/InformationMgr.h>

namespace CalyxPlayWindow {

void CCameraPlaybackDelegate::HandlePlaybackEvent(const CPlaybackRemoteEvent& event)
{
    if (event.GetType() != kPlaybackEnded)
        return;
    // The name is a byte string in the system's local encoding, so it is converted before display.
    const QString strCamera = QString::fromLocal8Bit(event.GetCameraInfo().strCameraName.c_str());
    Tessarel::CInformationMgr::Instance()->ShowInfoAtRightBottomANDAddEvent(
        strCamera + " " + tr("Playback complete."), CalyxGUIToolkit::GetParentWindow(this));
}

} // namespace CalyxPlayWindow
