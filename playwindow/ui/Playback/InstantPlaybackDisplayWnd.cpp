#include "InstantPlaybackDisplayWnd.h"

#include "DigitalZoomDelegate.h"
#include "PlaybackMenuManager.h"

#include <controller/Playback/BaseCameraPlaybackController.h>
#include <controller/Playback/InstantPlaybackController.h>

namespace CalyxPlayWindow {

CInstantPlaybackDisplayWnd::CInstantPlaybackDisplayWnd(CPlaybackMenuManager* pMenu, QWidget* pParent)
    : CBasePlaybackDisplayWnd(pMenu, pParent)
{
    auto* pController = new CInstantPlaybackController(pMenu, this);
    SetPlaybackController(pController);
    using C = CInstantPlaybackController;
    using W = CInstantPlaybackDisplayWnd;
    connect(pController, &C::SignalPlaySpeedChanged, this, &W::SignalPlaySpeedChanged);
    connect(pController, &C::SignalSignalStartPlaybackFailed, this, &W::SignalStartPlaybackFailed);
    connect(pController, &C::SignalSearchCameraFileFailed, this, &W::SignalStartPlaybackFailed);
    connect(pController, &C::SignalPlaybackStopped, this, &W::SignalPlaybackStopped);
    connect(pController, &C::SignalPlaybackStarted, this, &W::SignalPlaybackStarted);
    connect(pController, &C::SignalRecordChanged, this, &W::SignalRecordChanged);
    connect(pController, &C::SignalPictureSizeChanged, this, &W::SignalScaleTypeChanged);
    connect(pController, &C::SignalPlaybackEvent, this, &W::OnPlaybackEvent);
    connect(pController, &C::SignalInitPlayState, this, &W::OnHideAllAction);
    if (CAbstractDrawDelegate* pZoom = FindDrawDelegate(CDigitalZoomDelegate::kDrawTypeDigitalZoom))
        connect(pZoom, &CAbstractDrawDelegate::SignalDrawDigitalZoom, pController, &C::OnDrawDigitalZoom);
}

CInstantPlaybackDisplayWnd::~CInstantPlaybackDisplayWnd()
{
    // The controller is a child and goes after the delegates: the playback must end first.
    StopInstantPlayback();
    OnCloseAllDraw();
    // Its own teardown stops and clears again, when this window's slots are gone.
    if (QObject* pController = GetPlaybackController())
        disconnect(pController, nullptr, this, nullptr);
}

CInstantPlaybackController* CInstantPlaybackDisplayWnd::InstantController() const
{
    return qobject_cast<CInstantPlaybackController*>(GetPlaybackController());
}

bool CInstantPlaybackDisplayWnd::StartInstantPlayback(calyxdesk::ICamera* pCamera, int64_t i64Start, int64_t i64End,
                                                      int64_t i64PlayTime)
{
    CInstantPlaybackController* pController = InstantController();
    if (!pController) {
        emit SignalStartPlaybackFailed();
        return false;
    }
    // A refused search has already reported its failure through the controller.
    int iReported = 0;
    const QMetaObject::Connection counting =
        connect(this, &CInstantPlaybackDisplayWnd::SignalStartPlaybackFailed, this, [&iReported] { ++iReported; });
    const bool bStarted = pController->StartInstantPlayback(this, pCamera, i64Start, i64End, i64PlayTime);
    disconnect(counting);
    if (!bStarted && iReported == 0)
        emit SignalStartPlaybackFailed();
    return bStarted;
}

void CInstantPlaybackDisplayWnd::StopInstantPlayback()
{
    if (CInstantPlaybackController* pController = InstantController())
        pController->StopInstantPlayback();
}

bool CInstantPlaybackDisplayWnd::IsSequencePlaybacking() const
{
    CInstantPlaybackController* pController = InstantController();
    return pController && pController->IsSequencePlaybacking();
}

bool CInstantPlaybackDisplayWnd::IsSupportSyncPlayback() const
{
    CInstantPlaybackController* pController = InstantController();
    return pController && pController->GetAbility().GetPlayAbility().bSupportSync;
}

bool CInstantPlaybackDisplayWnd::SetPlaybackTime(time_t tmTime)
{
    CInstantPlaybackController* pController = InstantController();
    return pController && pController->SetPlaybackTime(int64_t(tmTime));
}

bool CInstantPlaybackDisplayWnd::GetPictureSize(unsigned int* pWidth, unsigned int* pHeight)
{
    CBaseCameraPlaybackController* pController = CameraController();
    return pController && pController->GetPictureSize(pWidth, pHeight);
}

int CInstantPlaybackDisplayWnd::GetPlaybackSpeed() const
{
    CBaseCameraPlaybackController* pController = CameraController();
    return pController ? pController->GetPlaybackSpeed() : 0;
}

uint16_t CInstantPlaybackDisplayWnd::GetVolume() const
{
    CBaseCameraPlaybackController* pController = CameraController();
    return pController ? pController->GetVolume() : 0;
}

bool CInstantPlaybackDisplayWnd::IsClips() const
{
    CBaseCameraPlaybackController* pController = CameraController();
    return pController && pController->IsClips();
}

bool CInstantPlaybackDisplayWnd::IsOpenSound() const
{
    CBaseCameraPlaybackController* pController = CameraController();
    return pController && pController->IsOpenSound();
}

bool CInstantPlaybackDisplayWnd::OpenSound()
{
    CBaseCameraPlaybackController* pController = CameraController();
    return pController && pController->OpenSound();
}

bool CInstantPlaybackDisplayWnd::CloseSound()
{
    CBaseCameraPlaybackController* pController = CameraController();
    return pController && pController->CloseSound();
}

bool CInstantPlaybackDisplayWnd::SetVolume(ushort uVolume)
{
    CBaseCameraPlaybackController* pController = CameraController();
    return pController && pController->SetVolume(uVolume);
}

bool CInstantPlaybackDisplayWnd::Snapshot()
{
    CBaseCameraPlaybackController* pController = CameraController();
    return pController && pController->Snapshot();
}

void CInstantPlaybackDisplayWnd::OnPlaybackEvent(const CPlaybackRemoteEvent& eventPlayback)
{
    switch (eventPlayback.GetType()) {
    case CBaseCameraPlaybackController::EventSoundOpened:
        emit SignalSoundChanged(true);
        break;
    case CBaseCameraPlaybackController::EventSoundClosed:
        emit SignalSoundChanged(false);
        break;
    case CBaseCameraPlaybackController::EventVolumeChanged:
        emit SignalSoundValueChanged(uint(GetVolume()));
        break;
    case CBaseCameraPlaybackController::EventSoundUsable:
        emit SignalSoundEnable(eventPlayback.GetFileInfoFlag());
        break;
    default:
        break;
    }
}

void CInstantPlaybackDisplayWnd::OnHideAllAction()
{
    if (CPlaybackMenuManager* pMenu = GetPlaybackMenu())
        pMenu->SetAllActionVisible(false);
}

} // namespace CalyxPlayWindow
