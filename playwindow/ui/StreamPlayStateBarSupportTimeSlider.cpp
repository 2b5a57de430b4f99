#include "StreamPlayStateBarSupportTimeSlider.h"
#include "StreamPlayToolBar.h"

#include <tessarel/PublicClientController.h>

#include <QVBoxLayout>

namespace CalyxPlayWindow {

CStreamPlayStateBarSupportTimeSlider::CStreamPlayStateBarSupportTimeSlider(CLiveViewMenuMgr* pMenuMgr,
                                                                           CPlaybackMenuManager* pPlaybackMenuMgr,
                                                                           CInstantPlaybackDisplayWnd* pPlaybackWnd,
                                                                           QWidget* pParent)
    : QFrame(pParent)
{
    Q_UNUSED(pPlaybackWnd)
    m_pLayout = new QVBoxLayout(this);
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->setSpacing(0);
    m_pToolBar = new CStreamPlayToolBar(pMenuMgr, pPlaybackMenuMgr, this);
    m_pToolBar->setFixedHeight(kToolBarHeight);
    m_pLayout->addWidget(m_pToolBar);
    setContentsMargins(0, 0, 0, 0);
    connect(m_pToolBar, &CStreamPlayToolBar::SignalToolButtonPressed, this,
            &CStreamPlayStateBarSupportTimeSlider::SignalToolButtonPressed);
}

CStreamPlayStateBarSupportTimeSlider::~CStreamPlayStateBarSupportTimeSlider() = default;

void CStreamPlayStateBarSupportTimeSlider::SetMode(int iMode, bool bSyncPlayback)
{
    if (m_bLocked)
        return;
    m_iMode = iMode;
    m_pToolBar->SetMode(iMode, bSyncPlayback);
    emit SignalChangedToolBarHeight(GetBarHeight());
}

int CStreamPlayStateBarSupportTimeSlider::GetBarHeight() const
{
    const bool bPlayback = m_iMode == PlaybackMode;
    if (CPublicClientController::Instance()->IsShowPlayWindowToolbar())
        return bPlayback ? kPlaybackToolBarHeight : kLiveToolBarHeight;
    return bPlayback ? kPlaybackSliderHeight : 0;
}

void CStreamPlayStateBarSupportTimeSlider::SetTimeRange(const QDate& dateStart, const QDate& dateEnd)
{
    m_dateStart = dateStart;
    m_dateEnd = dateEnd;
}

void CStreamPlayStateBarSupportTimeSlider::SetToolbarConfig(const ToolbarStruct& struConfig)
{
    m_pToolBar->SetToolbarConfig(struConfig);
}

ToolbarStruct CStreamPlayStateBarSupportTimeSlider::GetToolbarConfig() const
{
    return m_pToolBar->GetToolbarConfig();
}

void CStreamPlayStateBarSupportTimeSlider::SetDoorButtonsVisible(bool bVisible)
{
    m_pToolBar->SetDoorButtonsVisible(bVisible);
}

void CStreamPlayStateBarSupportTimeSlider::SetIntercomDoorButtonsVisible(bool bVisible)
{
    SetIntercomDoorButtonsVisible(bVisible, bVisible);
}

void CStreamPlayStateBarSupportTimeSlider::SetIntercomDoorButtonsVisible(bool bUnlock, bool bLocks)
{
    m_pToolBar->SetUnlockButtonVisible(bUnlock);
    m_pToolBar->SetLockButtonsVisible(bLocks);
}

void CStreamPlayStateBarSupportTimeSlider::SetManualThermometryButtonVisible(bool bVisible)
{
    m_pToolBar->SetManualThermometryButtonVisible(bVisible);
}

void CStreamPlayStateBarSupportTimeSlider::SetRecordButtonVisible(bool bVisible)
{
    m_pToolBar->SetRecordButtonVisible(bVisible);
}

} // namespace CalyxPlayWindow
