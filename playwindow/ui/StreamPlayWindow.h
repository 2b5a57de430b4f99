#pragma once

#include <controller/LiveView/LiveViewController.h>
#include <controller/LiveView/LiveViewDeviceCommands.h>
#include <model/LiveViewEvent.h>
#include <thermometry/LiveManualThermometryData.h>
#include <ui/LiveViewMenuMgr.h>
#include <ui/PTZ/PTZControlWnd.h>

#include <calyxdesk/AlarmType.h>
#include <gdi/Gdi.h>

#include <QFrame>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QPolygon>
#include <QPointer>
#include <QRect>

#include <cstdint>
#include <memory>
#include <vector>
#include <optional>
#include <string>

class QLabel;
class QPushButton;
class QTouchEvent;
class CLiveViewEventTip;
class CStreamPlayStateBar;
class CThermometricData;

namespace calyxdesk {
class ICamera;
}

namespace CalyxPlayWindow {

class CLiveViewControllerPlugin;
class CEagleEyeView;
class CInstantPlaybackDisplayWnd;
class CPlaybackMenuManager;
struct PlaybackMenuParam;
class COnScreenPtzController;
class CLiveViewPlaybackPlugin;
class CStreamKeyConfigWindow;
class CStreamPlayStateBarSupportTimeSlider;

// One video tile: the live video of one camera in a child label, with the
// tile's menu, state bar, event tip, hover bar and stream-key window. Every
// live stream operation goes through the tile's live-view controller. A tile
// offering instant playback switches in place to a playback window of the
// same camera's recordings, with its own playback menu.
class CStreamPlayWindow : public QFrame
{
    Q_OBJECT
public:
    using ID = unsigned int;

    // The time window an instant playback asks for, in seconds since 1970.
    struct PlaybackRange
    {
        // All three default to zero, so a range that has not been filled in starts, ends and plays
        // at the beginning of 1970 rather than at a random time.
        int64_t i64Start = 0;
        int64_t i64End = 0;
        int64_t i64Play = 0;
    };
    // The range from the playback plug-in's times and the (zero or negative) offset.
    static PlaybackRange RangeFromPlugin(int64_t i64Start, int64_t i64End, int64_t i64Play, int64_t i64Offset);
    // The range without a plug-in: one day up to the device's (or the local) time.
    static PlaybackRange RangeUpTo(int64_t i64End, int64_t i64Offset);

    static constexpr int kLiveStreamCode = 100;
    static constexpr int kAlarmHostRight = 420;

    // The parent stands before two plain ints, so a caller who swaps those two gets no compiler
    // error.
    CStreamPlayWindow(const QList<int>& listToolbarItems, const QList<int>& listPlaybackMenuIds,
                      CLiveViewControllerPlugin* pControllerPlugin, CLiveViewPlaybackPlugin* pPlaybackPlugin,
                      QWidget* pParent, int iUnused, int iWindowIndex);
    // Has to be defined where CThermometricData is a complete type. The class is just
    // forward-declared here, and the unique pointer to it cannot delete an incomplete type, so an
    // inline or defaulted destructor in this header would not compile.
    ~CStreamPlayWindow() override;

    void StartLiveView(int iCameraID, int iStreamCode);
    void StartInstantPlayback(calyxdesk::ICamera* pCamera, int iSecondsBack);
    void StopLiveView();
    void ClearPlugins();
    bool IsLiveViewStreaming() const;
    void SetShowCloseButton(bool bShow) { m_bShowCloseButton = bShow; }
    void SetShowSelectedFrame(bool bShow) { m_bShowSelectedFrame = bShow; }
    void SetDragEnabled(bool bEnabled) { m_bDragEnabled = bEnabled; }
    // Tiles exchange places by drag and drop only within one group; every tile starts in group 0.
    void SetDragGroup(int iGroup) { m_iDragGroup = iGroup; }
    int DragGroup() const { return m_iDragGroup; }
    bool IsAcceptedDragSource(QObject* pSource) const;
    // 0 fill, 1 4:3, 2 16:9, 3 the picture's own size.
    void SetDisplayRatioMode(int iMode) { m_iDisplayRatioMode = iMode; }
    void UpdateDisplayGeometry(bool bLive, bool bPlayback);
    // Hands the on-screen controller the video area and the part of it above the tool bar.
    void UpdateOnScreenRects();
    void SetExtraAction(QAction* pAction);
    void SetSelected(bool bSelected);
    bool IsSelected() const { return m_bSelected; }
    void GotoLiveView(bool bStopPlayback);
    void GotoPlayback();
    bool StopVoiceTalk();

    // Actions.
    bool StartPlayback();
    void StopPreview();
    void UnlockDoor(unsigned int uType);
    void ControlElecLock(bool bOpen);
    void ControlSiren(bool bOpen);
    // Static, so it cannot reach the tile's controller or camera and has to work from the login ID
    // alone. The state comes back through bState, apart from the return value.
    static bool GetAlarmHostOutputStatus(int iLoginID, int iWhich, bool& bState);
    void EnterEagleView();
    void ExitEagleView();
    bool IsSupportFishEyeAndEagle() const;
    void ShowFishEyeExpansion();
    void SetTemperatureDisplay(bool bOn);
    void ShowStreamState();
    void ShowStreamConfig();
    void ShowStreamVCAConfig();
    void ShowProxyWebConfig();
    void ShowMoreRemConfig();

    // For the preview dialog and tests.
    bool HasInstantPlayback() const { return m_bHasInstantPlayback; }
    calyxdesk::ICamera* InstantPlaybackCamera() const { return m_pInstantPlaybackCamera; }
    int SecondsOffset() const { return m_iSecondsOffset; }
    bool IsEagleMode() const;
    bool IsTemperatureDisplay() const { return m_bTemperatureDisplay; }
    const float* EagleTransform() const;
    CLiveViewController* Controller() const { return m_pController.get(); }
    CLiveViewMenuMgr* MenuMgr() const { return m_pMenuMgr; }
    CPlaybackMenuManager* PlaybackMenuMgr() const { return m_pPlaybackMenuMgr; }
    // Null for a tile without instant playback.
    CInstantPlaybackDisplayWnd* PlaybackWindow() const { return m_pPlaybackWnd; }
    bool IsPlaybackCurrent() const;
    CStreamPlayStateBar* StateBar() const { return m_pStateBar; }
    CLiveViewEventTip* EventTip() const { return m_pLiveViewEventTip; }
    CStreamKeyConfigWindow* StreamKeyWindow() const { return m_pStreamKeyWindow; }
    CStreamPlayStateBarSupportTimeSlider* TimeSliderBar() const { return m_pTimeSliderBar; }
    QLabel* LiveViewWindow() const { return m_pLiveViewWindow; }
    QWidget* CurrentDisplay() const { return m_pCurrentDisplay; }
    QRect DisplayRect() const { return m_rectDisplay; }
    int ManualThermometryType() const { return m_iManualThermometryType; }
    COnScreenPtzController* OnScreenController() const { return m_pOnScreenPtz.get(); }
    CPTZControlWnd* PTZControlWnd() const { return m_pPTZControlWnd; }

    // The PTZ panel this tile's window PTZ, 3D positioning and eagle-eye steps go through.
    void SetPTZControlWnd(CPTZControlWnd* pPanel);

signals:
    void SignalOpenManualTrack(bool bOpened);
    void SignalPlayWindowSelected();
    void SignalPlayTypeChanged(bool bPlayback);
    void SignalExchangePlayWindow(int iPlayWindowFrom, int iPlayWindowTo);
    // Qt owns the event and destroys it once the drop has been delivered. Connect this signal
    // directly: a queued receiver would get a pointer to an event that no longer exists.
    void SignalDropEvent(QDropEvent* pEvent);
    // Parameter types are spelled with their namespace because moc records them as written.
    // String-based connections and queued delivery look a type up by that spelling, so a shortened
    // name here can break a connection at run time without a compiler error.
    void SignalUpdateLiveViewState(CalyxPlayWindow::CLiveViewEvent eventLiveView);
    void SignalUpdateSingalCycleState(CalyxPlayWindow::CLiveViewController::CycleState enumCycleState);
    void SignalUpdatePlaybackSoundState();
    void SignalLiveViewPlayWindowDoubleClick(int iClickX, int iClickY, bool bZeroChannelDisplayCtrl);
    void SignalShowStreamState(unsigned int idCamera);
    void SignalShowStreamConfig(unsigned int idCamera);
    void SignalProxyWebConfig(unsigned int idCamera);
    void SignalMoreRemConfig(unsigned int idCamera);
    void SignalShowStreamVCAConfig(unsigned int idCamera);
    void SignalShowFishEyeWnd(unsigned int idCamera);
    void SignalFishEyeSoftSnapshot();
    // The point travels as a non-const reference, so a directly connected receiver can change the
    // sender's value. Such an argument cannot be queued.
    void SignalShowData(QPoint& pt);
    void SignalUnlockDoor(unsigned int idCamera, unsigned int uUnLockType);
    void SignalRecordFinishFileState();
    void SignalPlayClosedByBtn();

public slots:
    void OnLiveViewActionTriggered(CLiveViewMenuMgr::LiveViewActionType enumActionType, int iRelayTime,
                                   unsigned int iVoiceChannel);
    void OnLiveViewActionToggled(CLiveViewMenuMgr::LiveViewActionType enumActionType, bool bToggle);
    void OnDoorActionTriggered(CLiveViewMenuMgr::LiveViewActionType enumActionType);
    void OnLiveViewCheckActionTriggered(CLiveViewMenuMgr::CheckActionType enumActionType, bool bChecked);
    void OnLiveManualThermometryCheckActionTriggered(CLiveViewMenuMgr::ManualThermomrtryActionType enumActionType,
                                                     bool bChecked);
    void OnPlaybackMenu(const CalyxPlayWindow::PlaybackMenuParam& struParam);
    void OnGetOtherStatus();
    void OnShowMenu(const QPoint& ptShow);
    void OnEagleControl(int iCommand, int iSpeed);
    void OnEagleControlStop();
    void OnEagleEagleAutoScan(int iSpeed);
    void OnTimerAutoScan();
    void OnTimerPTZControl();
    void OnPtzControl(CPTZControlWnd::PtzControlType enumCommand, bool bStop, bool bNeedJudge3DPTZAbility);
    void OnEZoomControl(float fLefPer, float fTopPer, float fRightPer, float fBottomPer);
    void On3DPositionControl(int iXStart, int iYStart, int iXEnd, int iYEnd);
    void OnManualTrackControl(float fStartX, float fStartY, float fEndX, float fEndY);
    void OnBallLinkageControl(float fStartX, float fStartY, float fEndX, float fEndY, int iType);
    void OnManualThermometryData(std::vector<PAVO_EX_MANUAL_THERMOMETRY> vcRecords);
    void OnRestoreMouseCursor();
    void OnManualTherData(float fX1, float fY1, float fX2, float fY2, int iType);
    void OnManualThermometryRects(QMap<int, CLiveManualThermometryData::LiveManualStruct> mapRects);
    void OnRealRects(QMap<int, QPolygon> mapRects);
    bool DeleteManualTherData(calyxdesk::ICamera* pCamera, PAVO_EX_MANUAL_THERMOMETRY& struRule);

    void OnUpdateLiveViewState(const CalyxPlayWindow::CLiveViewEvent& eventLiveView);
    void OnUpdateAlarmState(calyxdesk::StrGUID guidAlarmChannel, std::string strAlarmPID,
                            calyxdesk::Alarm::AlarmType enumAlarmType, bool bStart, const QString& strAlarmName);
    void OnUpdateVoiceTalkState(bool bTalk);
    void OnCloseShow();

    void OnCloseBtnClicked();
    void OnToolBarButtonPressed();
    void OnChangedToolBarHeight(int iHeight);
    void OnChangedCustomPlayWindowToolBar(const CalyxPlayWindow::ToolbarStruct& struToolbar);
    void OnPlaybackStarted();
    void OnPlaybackStopped();
    void OnPlaybackFailed();
    void OnPlaybackSoundOpened(bool bOpened);
    void OnPlaybackSoundValueChanged(unsigned int uValue);
    void OnPlaybackRecord(bool bRecord);
    void OnPlaybackSpeedChanged(int iSpeed);
    void OnPlaybackResolutionChanged();

protected:
    // QWidget has no separate handler for touch, so touch input can be picked up here and passed
    // to HandleTouch as a QTouchEvent.
    bool event(QEvent* pEvent) override;
    // Sees the events of objects on which the tile is installed as a filter, before those objects
    // do. Returning true stops an event there, so the watched widget does not get it.
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void focusInEvent(QFocusEvent* pEvent) override;
    void focusOutEvent(QFocusEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void wheelEvent(QWheelEvent* pEvent) override;
    // Qt sends move and drop events to a widget after it has accepted the enter event, so what is
    // refused here does not reach dropEvent.
    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    void dragMoveEvent(QDragMoveEvent* pEvent) override;
    void dropEvent(QDropEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    // The on-screen controller's mode, 0 without one.
    int OnScreenMode() const;
    // Remembers a mode other than ball linkage for the next start and switches it off.
    void RememberAndCloseOnScreenMode();
    // The overlay drawing over each frame, on the preview library's thread.
    static void DrawOverFrame(int iPort, HDC hDc, void* pUser);
    void SetOverlayDrawing(bool bOn);
    // The operator's PTZ right for the previewed camera.
    bool HasPtzRight(bool bShowRefusal);
    // The bound panel while live view runs on the live label with the PTZ right, else null.
    CPTZControlWnd* PanelForCommand(bool bShowRefusal);
    // The wheel's optical zoom: a start and a stop through the bound panel.
    void WheelLensStep(QWheelEvent* pEvent, int iDelta);

    // Live-state steps.
    void SetLiveViewStartState(calyxdesk::ICamera* pCamera);
    void SetLiveViewStoppedState(calyxdesk::ICamera* pCamera);
    void SetLiveViewReconnectedState(calyxdesk::ICamera* pCamera);
    void SetRecordState(calyxdesk::ICamera* pCamera);
    void ShowReconnectingState(calyxdesk::ICamera* pCamera, int iErrorModule, int iErrorCode);
    void ShowConnectingState(calyxdesk::ICamera* pCamera, int iErrorModule, int iErrorCode);
    void ShowConnectState(const QString& strWord, calyxdesk::ICamera* pCamera, int iErrorModule, int iErrorCode);
    void ShowStreamKeyWindow(bool bShow, calyxdesk::ICamera* pCamera);
    // False (with the notice) when the stored key was rejected: the event is then not passed on.
    bool HandleEncryptedStream(calyxdesk::ICamera* pCamera);

    void PlaceTimeSliderBar(int iHeight);
    void OnToolBarExtendLeft();
    void ApplyHoverControls();
    void HideHoverControls();
    // The object name from the selection, the frame setting and the focus; re-polished only on a change.
    void UpdateSelectionName();
    void Notice(const QString& strText);
    void NoticeWithError(const char* pText, int iErrorModule, int iErrorCode);
    // The previewed camera while live view runs, else null.
    calyxdesk::ICamera* LiveCamera() const;
    void EmitWithLiveCamera(void (CStreamPlayWindow::*pSignal)(unsigned int));
    bool MayOperateAlarmHost();
    void ControlAlarmHostOutput(CLiveViewDeviceCommands::AlarmHostOutput enumOutput, bool bOpen,
                                const char* pOpenFailed, const char* pCloseFailed);
    void ToggleOnScreenMode(int iMode);
    void ShowLinkageAccessPoint();
    void ShowNotSupportedWarning();
    // Input steps. The press is in the tile's coordinates, the rules are in the video area's.
    void ShowTemperatureTip(const QPoint& ptPress);
    void DeleteManualRulesAt(const QPoint& ptPress);
    bool HandleTouch(QTouchEvent* pEvent);
    bool IsLiveLabelCurrent() const;

    // Data model.
    int m_iPositionNumber = -1;
    calyxdesk::ICamera* m_pInstantPlaybackCamera = nullptr;
    bool m_bShowCloseButton = true;
    bool m_bShowSelectedFrame = true;
    bool m_bDragEnabled = true;
    bool m_bSelected = false;
    bool m_bHasInstantPlayback = false;
    int m_iSecondsOffset = 0;
    bool m_bFishEyeExpanded = false;
    QMap<int, QPolygon> m_mapRealRects;
    bool m_bTemperatureDisplay = false;
    int m_iManualThermometryType = 0;
    QMap<int, CLiveManualThermometryData::LiveManualStruct> m_mapManualRules;
    bool m_bToolBarAllowed = true;
    bool m_bPtzLinkageAllowed = true;
    int m_iWindowIndex = 1;
    // The pointer is over the state bar, the time-slider bar or the close button.
    bool m_bPointerOverBar = false;
    int m_iDragGroup = 0;
    // Non-tile objects whose drags the tile takes; nothing fills it yet.
    QList<QObject*> m_listAcceptedDragSources;
    std::optional<QPoint> m_ptDragStart;
    // The time of the time-slider bar's last press the tile has handled.
    std::optional<ulong> m_optBarPressTime;
    QRect m_rectDisplay;
    int m_iDisplayRatioMode = 0;
    bool m_bWheelBusy = false;

    // Raw pointers to objects handed in from outside, kept apart from the children and owned
    // objects below. Both start as null, and RangeUpTo covers playback without a plug-in, so check
    // before use.
    CLiveViewControllerPlugin* m_pControllerPlugin = nullptr;
    CLiveViewPlaybackPlugin* m_pPlaybackPlugin = nullptr;

    // Children (Qt-owned) and owned objects.
    CStreamPlayStateBar* m_pStateBar = nullptr;
    CLiveViewEventTip* m_pLiveViewEventTip = nullptr;
    CStreamKeyConfigWindow* m_pStreamKeyWindow = nullptr;
    QLabel* m_pLiveViewWindow = nullptr;
    QPushButton* m_pCloseBtn = nullptr;
    CLiveViewMenuMgr* m_pMenuMgr = nullptr;
    CPlaybackMenuManager* m_pPlaybackMenuMgr = nullptr;
    CInstantPlaybackDisplayWnd* m_pPlaybackWnd = nullptr;
    CStreamPlayStateBarSupportTimeSlider* m_pTimeSliderBar = nullptr;
    QWidget* m_pCurrentDisplay = nullptr;
    std::unique_ptr<CThermometricData> m_pThermometricData;
    std::unique_ptr<CLiveManualThermometryData> m_pManualThermometryData;
    std::unique_ptr<CLiveViewController> m_pController;
    // Declared after the controller it turns, so it goes first.
    std::unique_ptr<CEagleEyeView> m_pEagleEye;
    QPointer<CPTZControlWnd> m_pPTZControlWnd;
    std::unique_ptr<COnScreenPtzController> m_pOnScreenPtz;
};

} // namespace CalyxPlayWindow
