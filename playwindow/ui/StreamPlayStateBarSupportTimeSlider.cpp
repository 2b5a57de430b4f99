/*
 * Stores the bottom bar's mode and settings and derives its height from the mode and the client's
 * tool-bar setting, telling listeners by signal when the mode is set.
 */
#include "StreamPlayStateBarSupportTimeSlider.h"

#include <tessarel/PublicClientController.h>

namespace CalyxPlayWindow {

CStreamPlayStateBarSupportTimeSlider::CStreamPlayStateBarSupportTimeSlider(CLiveViewMenuMgr* pMenuMgr,
                                                                           QWidget* pParent)
    : QFrame(pParent), m_pMenuMgr(pMenuMgr)
{
    setContentsMargins(0, 0, 0, 0);
}

void CStreamPlayStateBarSupportTimeSlider::SetMode(int iMode, bool bSyncPlayback)
{
    m_iMode = iMode;
    m_bSyncPlayback = bSyncPlayback;
    // Emitted after the mode is stored, because GetBarHeight reads it, and even when the height
    // stays the same.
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
}

void CStreamPlayStateBarSupportTimeSlider::SetToolbarConfig(const ToolbarStruct& struConfig)
{
    m_struConfig = struConfig;
}

} // namespace CalyxPlayWindow
