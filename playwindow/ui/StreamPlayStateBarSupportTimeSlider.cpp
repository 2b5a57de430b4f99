#include "StreamPlayStateBarSupportTimeSlider.h"
#include "Playback/InstantPlaybackDisplayWnd.h"
#include "StreamPlayToolBar.h"

#include <controller/Playback/InstantPlaybackController.h>
#include <controller/Playback/ParsePlaybackFile.h>

#include <calyxguitoolkit/MultiTimeSlider.h>
#include <retrova/PlaybackFile.h>
#include <tessarel/InformationMgr.h>
#include <tessarel/PublicClientController.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <vector>

namespace CalyxPlayWindow {

CStreamPlayStateBarSupportTimeSlider::CStreamPlayStateBarSupportTimeSlider(CLiveViewMenuMgr* pMenuMgr,
                                                                           CPlaybackMenuManager* pPlaybackMenuMgr,
                                                                           CInstantPlaybackDisplayWnd* pPlaybackWnd,
                                                                           QWidget* pParent)
    : QFrame(pParent)
{
    if (pPlaybackWnd)
        m_pPlaybackController = pPlaybackWnd->InstantController();

    m_pLayout = new QVBoxLayout(this);
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->setSpacing(0);
    m_pTimeSlider = new CalyxGUIToolkit::CMultiTimeSlider(this);
    // Operator scripts reach it as .../CStreamPlayWindow#N/CMultiTimeSlider.
    m_pTimeSlider->setObjectName(QStringLiteral("CMultiTimeSlider"));
    m_pTimeSlider->SetShowSimplifyMode(true);
    m_pTimeSlider->SetSpanType(kSpanType);
    m_pTimeSlider->setFixedHeight(m_pTimeSlider->GetHintHeight());
    m_pTimeSlider->CloseSynTime();
    m_pTimeSlider->hide();
    m_pLayout->addWidget(m_pTimeSlider);
    m_pToolBar = new CStreamPlayToolBar(pMenuMgr, pPlaybackMenuMgr, this);
    m_pToolBar->setFixedHeight(kToolBarHeight);
    m_pLayout->addWidget(m_pToolBar);
    setContentsMargins(0, 0, 0, 0);

    if (CInstantPlaybackController* pController = m_pPlaybackController) {
        connect(pController, &CInstantPlaybackController::SignalUpdateOSDTime, this,
                &CStreamPlayStateBarSupportTimeSlider::OnUpdateTimeSlider);
        connect(pController, &CInstantPlaybackController::SignalPlaybackStopped, this,
                &CStreamPlayStateBarSupportTimeSlider::OnStopPlayBack);
        connect(pController, &CInstantPlaybackController::SignalSearchFileSucc, this,
                &CStreamPlayStateBarSupportTimeSlider::OnPhasePlaybackFile);
    }
    connect(m_pTimeSlider, &CalyxGUIToolkit::CMultiTimeSlider::SignalMouseClick, this,
            &CStreamPlayStateBarSupportTimeSlider::OnTimeSliderClicked);
    connect(m_pToolBar, &CStreamPlayToolBar::SignalToolButtonPressed, this,
            &CStreamPlayStateBarSupportTimeSlider::SignalToolButtonPressed);
    m_pTimeSlider->installEventFilter(this);
}

CStreamPlayStateBarSupportTimeSlider::~CStreamPlayStateBarSupportTimeSlider() = default;

void CStreamPlayStateBarSupportTimeSlider::SetMode(int iMode, bool bSyncPlayback)
{
    if (m_bLocked)
        return;
    m_iMode = iMode;
    m_bSyncPlayback = bSyncPlayback;
    m_pTimeSlider->setVisible(iMode == PlaybackMode);
    m_pToolBar->SetMode(iMode, bSyncPlayback);
    emit SignalChangedToolBarHeight(GetBarHeight());
}

int CStreamPlayStateBarSupportTimeSlider::GetBarHeight() const
{
    const bool bPlayback = m_iMode == PlaybackMode;
    if (CPublicClientController::Instance()->IsShowPlayWindowToolbar())
        return bPlayback ? kPlaybackToolBarHeight : kLiveToolBarHeight;
    // Without the tool bar, playback keeps 24 for the slider and live needs nothing.
    return bPlayback ? kPlaybackSliderHeight : 0;
}

void CStreamPlayStateBarSupportTimeSlider::SetTimeRange(const QDate& dateStart, const QDate& dateEnd)
{
    m_dateStart = dateStart;
    m_dateEnd = dateEnd;
    m_pTimeSlider->Reset();
    m_pTimeSlider->SetTimeRange(dateStart, dateEnd);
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

// ---- the time slider ---------------------------------------------------------------

void CStreamPlayStateBarSupportTimeSlider::OnUpdateTimeSlider(time_t tmPlay)
{
    m_pTimeSlider->SetPlayTime(kTrack, tmPlay, false);
    if (m_bFirstTime) {
        m_pTimeSlider->SetSpanType(kSpanType);
        m_pTimeSlider->SetCurrentTime(tmPlay);
        m_bFirstTime = false;
    }
}

void CStreamPlayStateBarSupportTimeSlider::OnStopPlayBack()
{
    m_bFirstTime = true;
    if (m_iMode == LiveMode)
        SetMode(LiveMode, false);
}

void CStreamPlayStateBarSupportTimeSlider::OnPhasePlaybackFile()
{
    CInstantPlaybackController* pController = m_pPlaybackController;
    if (!pController)
        return;
    std::vector<Retrova::CPlaybackFile*> files;
    pController->GetFiles(files);
    CalyxGUIToolkit::CMultiTimeSlider::Segments segments;
    for (const Retrova::CPlaybackFile* pFile : files) {
        if (!pFile)
            continue;
        CParsePlaybackFile::TimeSegment segment;
        segment.dtBeginTime = QDateTime::fromSecsSinceEpoch(pFile->GetFileBegTime());
        segment.dtEndTime = QDateTime::fromSecsSinceEpoch(pFile->GetFileEndTime());
        CParsePlaybackFile::GetFileTypeColor(pFile, segment);
        segments << segment;
    }
    m_pTimeSlider->ClearTime(kTrack);
    m_pTimeSlider->AddTime(segments, kTrack);
    // A new search: the next play time places the scale again.
    m_bFirstTime = true;
    SetMode(PlaybackMode, pController->GetAbility().IsSupportSyncPlayback());
}

void CStreamPlayStateBarSupportTimeSlider::OnTimeSliderClicked(time_t tmClicked)
{
    CInstantPlaybackController* pController = m_pPlaybackController;
    if (!pController)
        return;
    Tessarel::CInformationMgr* pInfo = Tessarel::CInformationMgr::Instance();
    if (!pController->IsEnable()) {
        pInfo->ShowInformationAtScreenRightBottom(tr("No playback is running to position."), this);
        return;
    }
    // Outside the recordings or in a gap the player has nothing to show: the
    // nearest recorded second is what the operator is after.
    const CalyxGUIToolkit::NearestRecording nearest = m_pTimeSlider->FindNearestRecording(tmClicked, kTrack);
    if (!nearest.bFound) {
        pInfo->ShowInformationAtScreenRightBottom(tr("No recording found to position to."), this);
        return;
    }
    // A refused seek reports itself (the controller shows the error).
    pController->SetPlaybackTime(int64_t(nearest.tmSeek));
}

bool CStreamPlayStateBarSupportTimeSlider::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // The slider takes its presses; the bar is pressed too, so that whoever
    // watches the bar (the tile selects itself) sees it. The slider still gets it.
    if (pWatched == m_pTimeSlider && pEvent->type() == QEvent::MouseButtonPress) {
        auto* pMouse = static_cast<QMouseEvent*>(pEvent);
        QMouseEvent press(QEvent::MouseButtonPress, m_pTimeSlider->mapTo(this, pMouse->pos()), pMouse->windowPos(),
                          pMouse->screenPos(), pMouse->button(), pMouse->buttons(), pMouse->modifiers());
        QCoreApplication::sendEvent(this, &press);
    }
    return QFrame::eventFilter(pWatched, pEvent);
}

} // namespace CalyxPlayWindow
