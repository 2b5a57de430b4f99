/*
 * Declares a menu manager that ties action numbers to toolkit entries. A window type and a list of
 * ids go in through SetWindowType and CreateMenu; later calls address entries by id or by purpose,
 * the slots take clicks and toggles, and the signals carry typed ids out. Sub-menus with numbering
 * of their own keep separate arrays beside the main one. Menus and entries are held through
 * QPointer, which turns null when Qt deletes the object, so code that uses one has to test it
 * first.
 */
#pragma once

#include <calyxguitoolkit/Action.h>
#include <calyxguitoolkit/Menu.h>

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <array>

class QWidget;

// The live-view context menu of one play window: the window chooses the
// entries by id, the manager reports the operator's choices by id and lets
// the window, the live-view controller and the on-screen PTZ controller
// enable, hide, check and re-label entries.
class CLiveViewMenuMgr : public QObject
{
    Q_OBJECT
public:
    // The numbers are part of the interface: callers pass them as plain int, and m_actions keeps
    // its entries by them. Renumbering an action changes the meaning of the ids that callers hold.
    enum LiveViewActionType {
        NoAction = 0,
        ElecAction = 1,
        SirenAction = 2,
        PreviewAction = 3,
        SnapshotAction = 4,
        OtherSnapshotMenu = 5,
        CustomSnapshotAction = 6,
        PrintSnapshotAction = 7,
        EmailSnapshotAction = 8,
        RecordAction = 9,
        WindowPTZAction = 10,
        EZoomAction = 11,
        TrackAction = 12,
        InstantPlaybackAction = 13,
        TalkAction = 14,
        IPTalkAction = 15,
        SoundAction = 16,
        CameraStateAction = 17,
        RemoteConfigAction = 18,
        VCAConfigAction = 19,
        SyncTimeAction = 20,
        FishEyeExpansionAction = 21,
        BallLinkageAction = 22,
        UnusedAction = 23,
        UnlockDoorAction = 24,
        LockMenuAction = 25,
        Lock1Action = 26,
        Lock2Action = 27,
        FireInfoMenu = 28,
        EagleViewAction = 29,
        ManualThermometryAction = 30,
        ManualTemperatureDisplayAction = 31,
        TemperatureDisplayAction = 32,
        LinkageAccessPointAction = 33,
        DoorActionMenu = 34,
        OpenDoorAction = 35,
        CloseDoorAction = 36,
        RemainOpenAction = 37,
        RemainClosedAction = 38,
        BasicConfigAction = 39,
        AdvancedConfigAction = 40,
    };
    // Q_ENUM gives the meta-object system the enumerator names, so a value can be printed or
    // looked up by name at run time.
    Q_ENUM(LiveViewActionType)

    enum CheckActionType {
        // Zero stands for no entry. This numbering overlaps LiveViewActionType: 1 is
        // ShowFireRegionAction here but ElecAction there, so an id means nothing without its enum.
        NoCheckAction = 0,
        ShowFireRegionAction = 1,
        ShowMaxTemperatureInfoAction = 2,
        ShowMaxTemperatureRegionAction = 3,
        ShowFireTargetAction = 4,
    };
    Q_ENUM(CheckActionType)

    enum ManualThermomrtryActionType {
        // A third numbering, again with zero for none. Unscoped enumerators convert to int
        // silently, so a value of the wrong enum passed to an int parameter still compiles.
        NoManualThermometryAction = 0,
        ManualThermometryCancelAction = 1,
        ManualThermometryPointAction = 2,
        ManualThermometryRegionAction = 3,
    };
    Q_ENUM(ManualThermomrtryActionType)

    static constexpr int kFirstActionId = 1;
    // Must equal the largest LiveViewActionType value, because it sizes m_actions: 40 + 1 gives 41
    // slots, and AdvancedConfigAction lands on the last index, 40. An action added as 41 needs
    // this raised too, since std::array does not check an index given in brackets.
    static constexpr int kLastActionId = 40;

    explicit CLiveViewMenuMgr(QWidget* pPlayWindow);
    ~CLiveViewMenuMgr() override;

    void SetWindowType(int iWindowType);
    void CreateMenu(const QList<int>& listActionIds);

    QAction* GetAction(int iId) const;
    void SetActionEnabled(int iId, bool bEnabled);
    void SetActionVisible(int iId, bool bVisible);
    void ShowMenu(const QPoint& point);
    bool IsActionOpened(int iId) const;

    CalyxGUIToolkit::CMenu* GetPlaybackMenu() const;
    CalyxGUIToolkit::CMenu* GetManualThermometryMenu() const;
    bool GetManualTemperatureDisplayState() const;

    void SetFireInfoChecked(bool bChecked);
    void InsertElecAction();
    void InsertSirenAction();
    void RemoveElecAction();
    void RemoveSirenAction();
    void SetElecChecked(bool bChecked);
    void SetSirenChecked(bool bChecked);
    void SetExtraAction(QAction* pAction);
    void SetPlaybackText(const QString& strText);
    void SetCameraStateText(const QString& strText);
    void SetVoiceChannels(unsigned int uChannels);
    void SetConfigSubMenu(bool bShow);

    void SetEZoomState(bool bOpened);
    void SetWindowPTZState(bool bOpened);
    void SetRecordState(bool bRecording);
    void SetSoundState(bool bOpened);
    void SetTalkState(bool bTalking);
    void SetIPTalkState(bool bTalking);
    void SetBallLinkageState(bool bStarted);
    void SetEagleViewState(bool bExpanded);
    void SetTemperatureDisplayState(bool bShown);
    void SetManualTemperatureDisplayState(bool bShown);
    void SetTrackState(bool bEnable);
    void SetPreviewState(bool bPreviewing);
    void SetManualThermometryType(int iType);

    // The main menu, for the play window's own use; null until built.
    CalyxGUIToolkit::CMenu* GetMainMenu() const { return m_pMainMenu; }

signals:
    // The enum is written with its class name because moc records parameter types as spelled, and
    // string-based connections compare that text.
    void SignalLiveViewActionTriggered(CLiveViewMenuMgr::LiveViewActionType enumActionType, int iRelayTime,
                                       uint iVoiceChannel);
    void SignalLiveViewActionToggled(CLiveViewMenuMgr::LiveViewActionType enumActionType, bool bToggled);
    void SignalMenuShow();
    void SignalLiveViewCheckActionTriggered(CLiveViewMenuMgr::CheckActionType enumActionType, bool bChecked);
    void SignalLiveManualThermometryCheckActionTriggered(CLiveViewMenuMgr::ManualThermomrtryActionType enumActionType,
                                                         bool bChecked);
    void SignalDoorActionTriggered(CLiveViewMenuMgr::LiveViewActionType enumActionType);

public slots:
    void OnActionTriggered();
    void OnActionToggled(bool bToggle);
    void SetElecState(bool bOpen);
    void SetSirenState(bool bOpen);
    void OnCheckActionTriggered(bool bChecked);
    void OnManualThermometryActionTriggered(bool bChecked);
    void OnDoorActionTriggered();

private:
    // Sizes m_playbackActions exactly, so its indexes run from 0 to 5. The two counts below get
    // one slot more in their arrays, because their enums number real entries from 1.
    static constexpr int kPlaybackEntries = 6;
    static constexpr int kFireEntries = 4;
    static constexpr int kManualThermometryEntries = 3;

    CalyxGUIToolkit::CAction* NewAction(int iId);
    CalyxGUIToolkit::CAction* NewAction(const QString& strText, const QString& strIcon);
    CalyxGUIToolkit::CMenu* NewMenu();
    void BuildPlaybackMenu();
    void BuildManualThermometryMenu();
    void BuildFireMenu();
    void BuildSnapshotMenu();
    void BuildDoorMenu();
    void BuildLockMenu();
    void BuildMainMenu(const QList<int>& listActionIds);
    void InsertBeforeFirstToolkitAction(QAction* pAction);
    // Text (and icon, when given) of an existing entry.
    void Relabel(int iId, const char* pText, const char* pIcon = nullptr);
    // Goes from an object back to its id. The parameter has the type that QObject::sender()
    // returns, so a slot that receives no id can turn its sender into one without a cast.
    int IdOf(const QObject* pAction) const;

    QPointer<QWidget> m_pPlayWindow;
    // QPointer only watches these objects and does not delete them; their lifetime rests with a Qt
    // parent or an explicit delete.
    QPointer<CalyxGUIToolkit::CMenu> m_pMainMenu;
    QPointer<CalyxGUIToolkit::CMenu> m_pPlaybackMenu;
    QPointer<CalyxGUIToolkit::CMenu> m_pManualThermometryMenu;
    QPointer<CalyxGUIToolkit::CMenu> m_pFireMenu;
    QPointer<CalyxGUIToolkit::CMenu> m_pSnapshotMenu;
    QPointer<CalyxGUIToolkit::CMenu> m_pDoorMenu;
    QPointer<CalyxGUIToolkit::CMenu> m_pLockMenu;
    QPointer<CalyxGUIToolkit::CMenu> m_pTalkChannelMenu;
    QPointer<CalyxGUIToolkit::CMenu> m_pConfigMenu;
    // This entry and the next have fields of their own, while slots 5 and 28 of m_actions stay
    // empty.
    QPointer<CalyxGUIToolkit::CAction> m_pOtherSnapshotAction;
    QPointer<CalyxGUIToolkit::CAction> m_pFireInfoAction;
    // The entries by id (index 0, 5, 23 and 28 stay empty).
    std::array<QPointer<CalyxGUIToolkit::CAction>, kLastActionId + 1> m_actions;
    std::array<QPointer<CalyxGUIToolkit::CAction>, kPlaybackEntries> m_playbackActions;
    // The extra slot lets a CheckActionType value serve as the index: ShowFireTargetAction is 4,
    // the last of five slots, and slot 0 belongs to NoCheckAction.
    std::array<QPointer<CalyxGUIToolkit::CAction>, kFireEntries + 1> m_fireActions;
    // Same layout with four slots: ManualThermometryRegionAction is 3, the last index.
    std::array<QPointer<CalyxGUIToolkit::CAction>, kManualThermometryEntries + 1> m_manualThermometryActions;
    // A list and not a fixed array, since the number of voice channels is given at run time.
    QList<QPointer<CalyxGUIToolkit::CAction>> m_channelActions;
    // Kept as a plain QAction, matching SetExtraAction: an action handed in from outside need not
    // be a toolkit one.
    QPointer<QAction> m_pExtraAction;

    bool m_bMenuEmpty = false;
    bool m_bInstantPlayback = false;
    bool m_bManualThermometry = false;
    // Starts true, unlike the three flags above it.
    bool m_bManualTemperatureDisplay = true;
    unsigned int m_uVoiceChannels = 0;
    int m_iWindowType = 0;
};
