#pragma once

#include <model/ToolbarStruct.h>

#include <calyxguitoolkit/PlayWndToolBar.h>

#include <QPointer>

#include <map>

class QToolButton;
class CLiveViewMenuMgr;

namespace CalyxGUIToolkit {
class CAction;
class CMenu;
} // namespace CalyxGUIToolkit

namespace CalyxPlayWindow {
class CPlaybackMenuManager;
}

// The button row of a play window. It has no actions of its own: each button
// is linked to an action of the tile's live-view or playback menu and follows
// it. The host's configuration picks the configurable buttons and their order.
class CStreamPlayToolBar : public CalyxGUIToolkit::CPlayWndToolBar
{
    Q_OBJECT
public:
    enum Mode { LiveMode = 0, PlaybackMode = 1 };

    static constexpr int kButtonSize = 25;
    // Positions 0 to 7 of the configuration hold live buttons, 8 to 11 playback ones.
    static constexpr int kLivePositions = 8;

    CStreamPlayToolBar(CLiveViewMenuMgr* pMenuMgr, CalyxPlayWindow::CPlaybackMenuManager* pPlaybackMenuMgr,
                       QWidget* pParent);
    ~CStreamPlayToolBar() override;

    void SetToolbarConfig(const CalyxPlayWindow::ToolbarStruct& struConfig);
    CalyxPlayWindow::ToolbarStruct GetToolbarConfig() const { return m_struConfig; }
    void SetMode(int iMode, bool bSyncPlayback);
    int GetMode() const { return m_iMode; }

    void SetDoorButtonsVisible(bool bVisible);
    void SetRecordButtonVisible(bool bVisible);
    void SetManualThermometryButtonVisible(bool bVisible);
    void SetLockButtonsVisible(bool bVisible);
    void SetUnlockButtonVisible(bool bVisible);
    bool IsDoorButtonsVisible() const { return m_bDoorButtons; }
    bool IsManualThermometryButtonVisible() const { return m_bManualThermometry; }
    bool IsLockButtonsVisible() const { return m_bLockButtons; }
    bool IsUnlockButtonVisible() const { return m_bUnlockButton; }

    // The button of a live-view action id or of a playback menu id; null when none.
    QToolButton* GetLiveButton(int iActionId) const;
    QToolButton* GetPlaybackButton(int iActionId) const;
    // The live-view action id or playback menu id a configuration code stands for; 0 for none.
    static int LiveActionOfCode(int iCode);
    static int PlaybackActionOfCode(int iCode);

    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

signals:
    void SignalToolButtonPressed();

public slots:
    void OnShowPlaybackRelayMenu();
    void OnShowManualThermometryMenu();

private:
    using ButtonMap = std::map<int, QPointer<QToolButton>>;
    using ActionMap = std::map<int, QPointer<CalyxGUIToolkit::CAction>>;

    void BuildLiveButtons();
    void BuildPlaybackButtons();
    CalyxGUIToolkit::CAction* LiveAction(int iId) const;
    CalyxGUIToolkit::CAction* PlaybackAction(int iId) const;
    QToolButton* NewButton(CalyxGUIToolkit::CAction* pAction, const QString& strName);
    void AddButton(ButtonMap& buttons, ActionMap& actions, int iId, CalyxGUIToolkit::CAction* pAction,
                   const QString& strName);
    void DropButton(ButtonMap& buttons, ActionMap& actions, int iId);
    void ApplyButtonFlags();
    bool ButtonFlag(int iLiveActionId) const;
    void ShowMenuUnder(const QPointer<QToolButton>& pButton, const QPointer<CalyxGUIToolkit::CMenu>& pMenu);

    CLiveViewMenuMgr* m_pMenuMgr = nullptr;
    CalyxPlayWindow::CPlaybackMenuManager* m_pPlaybackMenuMgr = nullptr;
    CalyxPlayWindow::ToolbarStruct m_struConfig;
    ButtonMap m_liveButtons;
    ActionMap m_liveActions;
    ButtonMap m_playbackButtons;
    ActionMap m_playbackActions;
    QPointer<CalyxGUIToolkit::CMenu> m_pPlaybackMenu;
    QPointer<CalyxGUIToolkit::CMenu> m_pManualThermometryMenu;
    bool m_bManualThermometry = false;
    bool m_bUnlockButton = false;
    bool m_bLockButtons = false;
    bool m_bDoorButtons = false;
    int m_iMode = LiveMode;
    bool m_bSyncPlayback = false;
};
