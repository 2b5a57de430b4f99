#pragma once

#include <model/ToolbarStruct.h>

#include <QDate>
#include <QFrame>
#include <QPointer>

#include <ctime>

class CLiveViewMenuMgr;
class CStreamPlayToolBar;
class QMouseEvent;
class QVBoxLayout;

namespace CalyxGUIToolkit {
class CMultiTimeSlider;
}

namespace CalyxPlayWindow {

class CPlaybackMenuManager;
class CInstantPlaybackDisplayWnd;
class CInstantPlaybackController;

// The bar along a play window's bottom edge, shown on hover: the tile's tool
// bar and, in playback, the time slider over it.
class CStreamPlayStateBarSupportTimeSlider : public QFrame
{
    Q_OBJECT
public:
    enum Mode { LiveMode = 0, PlaybackMode = 1 };

    static constexpr int kToolBarHeight = 26;
    static constexpr int kLiveToolBarHeight = kToolBarHeight;
    static constexpr int kPlaybackToolBarHeight = 50;
    static constexpr int kPlaybackSliderHeight = 24;
    static constexpr int kSpanType = 14;
    // The slider's one row.
    static constexpr int kTrack = 0;

    CStreamPlayStateBarSupportTimeSlider(CLiveViewMenuMgr* pMenuMgr, CPlaybackMenuManager* pPlaybackMenuMgr,
                                         CInstantPlaybackDisplayWnd* pPlaybackWnd, QWidget* pParent);
    ~CStreamPlayStateBarSupportTimeSlider() override;

    void SetMode(int iMode, bool bSyncPlayback);
    int GetMode() const { return m_iMode; }
    // The sync-playback flag of the last mode switch (reverse-play buttons).
    bool IsSyncPlayback() const { return m_bSyncPlayback; }
    int GetBarHeight() const;
    void SetTimeRange(const QDate& dateStart, const QDate& dateEnd);
    QDate GetStartDate() const { return m_dateStart; }
    QDate GetEndDate() const { return m_dateEnd; }
    void SetToolbarConfig(const ToolbarStruct& struConfig);
    ToolbarStruct GetToolbarConfig() const;

    void SetDoorButtonsVisible(bool bVisible);
    // The buttons of actions 24, 26 and 27: all alike, or unlock and locks apart.
    void SetIntercomDoorButtonsVisible(bool bVisible);
    void SetIntercomDoorButtonsVisible(bool bUnlock, bool bLocks);
    void SetManualThermometryButtonVisible(bool bVisible);
    void SetRecordButtonVisible(bool bVisible);

    CStreamPlayToolBar* ToolBar() const { return m_pToolBar; }
    CalyxGUIToolkit::CMultiTimeSlider* TimeSlider() const { return m_pTimeSlider; }

    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

signals:
    void SignalChangedToolBarHeight(int iChangedHeight);
    void SignalToolButtonPressed();
    // Declared for the host's bar interface; nothing emits it.
    void SignalToolBarClicked(QMouseEvent* pEvent);

public slots:
    void OnUpdateTimeSlider(time_t tmPlay);
    void OnStopPlayBack();
    // Seeks to the clicked time; a time without recording goes to the nearest one.
    void OnTimeSliderClicked(time_t tmClicked);
    void OnPhasePlaybackFile();

private:
    QVBoxLayout* m_pLayout = nullptr;
    CalyxGUIToolkit::CMultiTimeSlider* m_pTimeSlider = nullptr;
    CStreamPlayToolBar* m_pToolBar = nullptr;
    int m_iMode = LiveMode;
    bool m_bSyncPlayback = false;
    bool m_bFirstTime = true;
    bool m_bLocked = false;
    QPointer<CInstantPlaybackController> m_pPlaybackController;
    QDate m_dateStart;
    QDate m_dateEnd;
};

} // namespace CalyxPlayWindow
