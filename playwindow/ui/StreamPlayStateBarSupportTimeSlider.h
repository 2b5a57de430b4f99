#pragma once

#include <model/ToolbarStruct.h>

#include <QDate>
#include <QFrame>

class CLiveViewMenuMgr;

namespace CalyxPlayWindow {

// The bar along a play window's bottom edge, shown on hover. It keeps the
// mode (live or playback), its height for the host's tool-bar setting and the
// button visibility the play window asks for; the tool bar's buttons and the
// playback time slider live in it once they are built.
class CStreamPlayStateBarSupportTimeSlider : public QFrame
{
    Q_OBJECT
public:
    enum Mode { LiveMode = 0, PlaybackMode = 1 };

    static constexpr int kLiveToolBarHeight = 26;
    static constexpr int kPlaybackToolBarHeight = 50;
    static constexpr int kPlaybackSliderHeight = 24;

    CStreamPlayStateBarSupportTimeSlider(CLiveViewMenuMgr* pMenuMgr, QWidget* pParent);

    void SetMode(int iMode, bool bSyncPlayback);
    int GetMode() const { return m_iMode; }
    int GetBarHeight() const;
    void SetTimeRange(const QDate& dateStart, const QDate& dateEnd);
    QDate GetStartDate() const { return m_dateStart; }
    QDate GetEndDate() const { return m_dateEnd; }
    void SetToolbarConfig(const ToolbarStruct& struConfig);
    ToolbarStruct GetToolbarConfig() const { return m_struConfig; }

    void SetDoorButtonsVisible(bool bVisible) { m_bDoorButtons = bVisible; }
    bool IsDoorButtonsVisible() const { return m_bDoorButtons; }
    // The buttons of actions 24, 26 and 27.
    void SetIntercomDoorButtonsVisible(bool bUnlock, bool bLocks)
    {
        m_bUnlockButton = bUnlock;
        m_bLockButtons = bLocks;
    }
    bool IsUnlockButtonVisible() const { return m_bUnlockButton; }
    bool IsLockButtonsVisible() const { return m_bLockButtons; }
    void SetManualThermometryButtonVisible(bool bVisible) { m_bManualThermometry = bVisible; }
    bool IsManualThermometryButtonVisible() const { return m_bManualThermometry; }
    void SetRecordButtonVisible(bool bVisible) { m_bRecordButton = bVisible; }
    bool IsRecordButtonVisible() const { return m_bRecordButton; }

signals:
    void SignalChangedToolBarHeight(int iChangedHeight);
    void SignalToolButtonPressed();

private:
    CLiveViewMenuMgr* m_pMenuMgr = nullptr;
    int m_iMode = LiveMode;
    bool m_bSyncPlayback = false;
    QDate m_dateStart;
    QDate m_dateEnd;
    ToolbarStruct m_struConfig;
    bool m_bDoorButtons = false;
    bool m_bUnlockButton = false;
    bool m_bLockButtons = false;
    bool m_bManualThermometry = false;
    bool m_bRecordButton = false;
};

} // namespace CalyxPlayWindow
