#include "PlayWindowsPtzMgr.h"
#include "PTZControlWnd.h"
#include "OnScreenPtzController.h"

#include <controller/LiveView/LiveViewController.h>
#include <ui/StreamPlayWindow.h>

#include <calyxdesk/ICamera.h>
#include <calyxguitoolkit/TextConvert.h>
#include <lumivue/PreviewICamera.h>
#include <tessarel/PublicClientController.h>

#include <string>

namespace CalyxPlayWindow {

namespace {
// The live-view states after which the active window's camera or stream may have changed.
bool ChangesBinding(int iCode)
{
    return iCode == Lumivue::PREVIEW_STARTED || iCode == Lumivue::PREVIEW_STOPPED
        || iCode == Lumivue::PREVIEW_RECONNECTING || iCode == Lumivue::PREVIEW_CONNECTING;
}
} // namespace

CPlayWindowsPtzMgr::CPlayWindowsPtzMgr(QObject* pParent)
    : QObject(pParent)
{
}

CPlayWindowsPtzMgr::~CPlayWindowsPtzMgr() = default;

void CPlayWindowsPtzMgr::SetPTZControlWnd(CPTZControlWnd* pPanel)
{
    m_pPanel = pPanel;
    for (CStreamPlayWindow* pWindow : qAsConst(m_vecWindows)) {
        if (pWindow)
            pWindow->SetPTZControlWnd(pPanel);
    }
}

void CPlayWindowsPtzMgr::SetPlayWindows(const QVector<CStreamPlayWindow*>& vecWindows)
{
    ClearPlayWindows();
    for (CStreamPlayWindow* pWindow : vecWindows) {
        if (!pWindow)
            continue;
        // A window listed twice still reports once.
        connect(pWindow, &CStreamPlayWindow::SignalPlayWindowSelected, this, &CPlayWindowsPtzMgr::OnUpdateActiveState,
                Qt::UniqueConnection);
        connect(pWindow, &CStreamPlayWindow::SignalUpdateLiveViewState, this,
                &CPlayWindowsPtzMgr::OnUpdateLiveViewState, Qt::UniqueConnection);
        pWindow->SetPTZControlWnd(m_pPanel);
        m_vecWindows.append(pWindow);
    }
}

void CPlayWindowsPtzMgr::ClearPlayWindows()
{
    for (CStreamPlayWindow* pWindow : qAsConst(m_vecWindows)) {
        if (!pWindow)
            continue;
        disconnect(pWindow, &CStreamPlayWindow::SignalPlayWindowSelected, this,
                   &CPlayWindowsPtzMgr::OnUpdateActiveState);
        disconnect(pWindow, &CStreamPlayWindow::SignalUpdateLiveViewState, this,
                   &CPlayWindowsPtzMgr::OnUpdateLiveViewState);
        pWindow->SetPTZControlWnd(nullptr);
    }
    m_vecWindows.clear();
}

bool CPlayWindowsPtzMgr::IsInGroup(const CStreamPlayWindow* pWindow) const
{
    if (!pWindow)
        return false;
    for (const QPointer<CStreamPlayWindow>& pMember : m_vecWindows) {
        if (pMember == pWindow)
            return true;
    }
    return false;
}

bool CPlayWindowsPtzMgr::MayOperatePtz(CStreamPlayWindow* pWindow, int iCameraID, const QString& strName,
                                       int iRightWay)
{
    if (!pWindow->IsLiveViewStreaming())
        return false;
    return CPublicClientController::Instance()->CheckCameraOperRight(kPtzOperRight, iCameraID, strName, pWindow,
                                                                     iRightWay);
}

void CPlayWindowsPtzMgr::UpdatePTZControlWnd(CStreamPlayWindow* pWindow, bool bBind, int iRightWay)
{
    if (!m_pPanel || !IsInGroup(pWindow))
        return;
    if (!bBind) {
        m_pPanel->SetCamera(nullptr, std::string());
        m_pPanel->Set3DPositionOpen(false);
        return;
    }

    CLiveViewController* pController = pWindow->Controller();
    Lumivue::CPreviewICamera* pPreview = pController ? pController->Preview() : nullptr;
    calyxdesk::ICamera* pCamera = pPreview && pPreview->IsPreview() ? pPreview->GetPreviewCamera() : nullptr;
    if (!pCamera) {
        // The enabled state stays: the next camera is tested when it starts.
        m_pPanel->SetCamera(nullptr, std::string());
        m_pPanel->Set3DPositionOpen(false);
        m_pPanel->SetManualTrackOpen(false);
        return;
    }

    m_pPanel->SetCamera(pCamera, pController->GetSkyletSession());
    const QString strName = CalyxGUIToolkit::ConvertToUnicode(pCamera->GetCameraName());
    if (!MayOperatePtz(pWindow, pCamera->GetCameraID(), strName, iRightWay)) {
        m_pPanel->SetEnable(false);
        m_pPanel->Set3DPositionOpen(false);
        m_pPanel->SetManualTrackOpen(false);
        return;
    }
    COnScreenPtzController* pOnScreen = pWindow->OnScreenController();
    const int iLastMode = pOnScreen ? pOnScreen->GetLastMode() : COnScreenPtzController::ModeNone;
    m_pPanel->SetEnable(true);
    m_pPanel->Set3DPositionOpen(iLastMode == COnScreenPtzController::Mode3DPosition);
    m_pPanel->SetManualTrackOpen(iLastMode == COnScreenPtzController::ModeManualTrack);
}

void CPlayWindowsPtzMgr::OnUpdateActiveState()
{
    auto* pWindow = qobject_cast<CStreamPlayWindow*>(sender());
    if (!pWindow)
        return;
    UpdatePTZControlWnd(pWindow, true, kRightWaySilent);
    m_pActiveWindow = pWindow;
}

void CPlayWindowsPtzMgr::OnUpdateLiveViewState(CalyxPlayWindow::CLiveViewEvent eventLiveView)
{
    auto* pWindow = qobject_cast<CStreamPlayWindow*>(sender());
    if (!pWindow || pWindow != m_pActiveWindow || !ChangesBinding(eventLiveView.GetType()))
        return;
    UpdatePTZControlWnd(pWindow, true, kRightWaySilent);
}

} // namespace CalyxPlayWindow
