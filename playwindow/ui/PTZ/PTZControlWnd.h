#pragma once
// The PTZ control panel: direction pad, lens buttons, speed, auxiliary
// functions and the preset, pattern and patrol tabs of one bound camera.

#include <ui/PTZ/OptElement.h>

#include <featrix/AbilityRecords.h>
#include <lumivue/LumivueTypes.h>

#include <QFrame>
#include <QModelIndex>
#include <QPoint>
#include <QString>

#include <memory>
#include <string>
#include <vector>

class QKeyEvent;
class QTimer;
class QPushButton;
struct tagKB3DPTZCONTROL;
struct PAVO_PRESET_NAME;

namespace Ui {
class CPTZControlClass;
class CPTZAddPatrolPath;
} // namespace Ui

namespace calyxdesk {
class ICamera;
}

namespace CalyxGUIToolkit {
class CBaseDialogWithBottom;
class CTableDelegate;
} // namespace CalyxGUIToolkit

namespace Lumivue {
class CFishEyePTZCtrlStream;
}

namespace CalyxPlayWindow {

class CPTZControl;

class CPTZControlWnd : public QFrame
{
    Q_OBJECT
public:
    // On-screen control types; the play window and the on-screen controller
    // pass them in their signals. 23 to 35 have no action.
    enum PtzControlType
    {
        PTZ_NONE = 0,
        PTZ_FOCUS_NEAR = 1,
        PTZ_FOCUS_FAR = 2,
        PTZ_ZOOM_IN = 3,
        PTZ_ZOOM_OUT = 4,
        PTZ_IRIS_OPEN = 5,
        PTZ_IRIS_CLOSE = 6,
        PTZ_LIGHT = 7,
        PTZ_WIPER = 8,
        PTZ_AUTO_PAN = 9,
        PTZ_UP = 10,
        PTZ_UP_RIGHT = 11,
        PTZ_RIGHT = 12,
        PTZ_DOWN_RIGHT = 13,
        PTZ_DOWN = 14,
        PTZ_DOWN_LEFT = 15,
        PTZ_LEFT = 16,
        PTZ_UP_LEFT = 17,
        PTZ_ONE_TOUCH_FOCUS = 18,
        PTZ_LENS_RESET = 19,
        PTZ_GOTO_PRESET = 20,
        PTZ_RUN_PATROL = 21,
        PTZ_RUN_PATTERN = 22,
        PTZ_RUN_SELECTED_PATTERN = 36,
    };
    Q_ENUM(PtzControlType)

    // Device command codes the panel sends itself.
    static constexpr int kCodeLight = 2;
    static constexpr int kCodeWiper = 3;
    static constexpr int kCodeZoomIn = 11;
    static constexpr int kCodeZoomOut = 12;
    static constexpr int kCodeFocusNear = 13;
    static constexpr int kCodeFocusFar = 14;
    static constexpr int kCodeIrisOpen = 15;
    static constexpr int kCodeIrisClose = 16;
    static constexpr int kCodeUp = 21;
    static constexpr int kCodeDown = 22;
    static constexpr int kCodeLeft = 23;
    static constexpr int kCodeRight = 24;
    static constexpr int kCodeUpLeft = 25;
    static constexpr int kCodeUpRight = 26;
    static constexpr int kCodeDownLeft = 27;
    static constexpr int kCodeDownRight = 28;
    static constexpr int kCodeAutoPan = 29;
    static constexpr int kCodeRunPattern = 36;
    static constexpr int kCodeRunPatrol = 37;
    static constexpr int kCodeStopPatrol = 38;
    static constexpr int kCodeGotoPreset = 39;

    static constexpr unsigned kDefaultPresetRows = 255;
    static constexpr int kPresetNameRecordCount = 300;
    static constexpr int kCloudPresetRows = 300;
    static constexpr int kCloudDeviceCategory = 100;
    static constexpr int kEagleEyeDeviceType = 47;

    // A function's two icons, alternated while it is on.
    struct BlinkIcons
    {
        const char* pOn;
        const char* pOff;
    };

    // Registry refresh items (UpdatePTZItem).
    enum RefreshItem
    {
        ItemAutoPan = 1,
        ItemLight = 3,
        ItemWiper = 4,
        ItemPresetName = 5,
        ItemDeicing = 6,
    };

    CPTZControlWnd(QWidget* pParent = nullptr, bool bReduced = false, bool bFishEye = false,
                   bool bUseAbilityCache = false);
    ~CPTZControlWnd() override;

    // Camera binding and state.
    bool SetCamera(calyxdesk::ICamera* pCamera, const std::string& strChannelKey = std::string());
    void SetEnable(bool bEnable);
    void Set3DPositionOpen(bool bOpen);
    void SetManualTrackOpen(bool bOpen);
    void SetBallLinkageOpen(bool bOpen);
    bool Is3DPositionOpen() const { return m_b3DPositionOpen; }
    bool IsManualTrackOpen() const { return m_bManualTrackOpen; }
    bool IsBallLinkageOpen() const { return m_bBallLinkageOpen; }
    bool SetLinkageStatus(bool bOn);
    int GetLinkageStatus();
    bool IsCameraValid() const;
    calyxdesk::ICamera* GetCamera() const;
    CPTZControl* GetPTZControl() const;

    // PTZ entry points of the play window.
    bool ManualTrack(float fX1, float fY1, float fX2, float fY2, int iType);
    bool Ptz3DZoom(int iXTop, int iYTop, int iXBottom, int iYBottom);
    bool Ptz3DControl(tagKB3DPTZCONTROL* pRecord, bool bStop);
    bool PtzControl(PtzControlType eType, bool bStop, int iParam, int iSpeed, bool bNeedJudge3DPTZAbility,
                    const std::string& strChannelKey = std::string());
    bool PtzControlByCode(int iCode, int iParam, int iSpeed);
    bool PtzControlByCode(const std::string& strChannelKey, int iCode, int iParam, int iSpeed);
    bool PtzControlKB3D(tagKB3DPTZCONTROL* pRecord, bool bStop);

    void ChangeSpeed(bool bUp);
    void ResetTables();
    void ClosePanel();
    void StopRunningActions(bool bAutoScan, bool bPattern, bool bPatrol, bool b3D);

    // Registry refresh of one item (auto pan, light, wiper, preset name, de-icing).
    void UpdatePTZItem(int iItem, int iIndex);

    // Abilities.
    bool GetAbilityFromDevice(calyxdesk::ICamera* pCamera);
    bool GetAbilityFromCache(calyxdesk::ICamera* pCamera);
    bool IsAbilityNotCached(calyxdesk::ICamera* pCamera);

    // Auxiliaries.
    bool ControlAutoScan(const std::string& strChannelKey);
    bool ControlLight(const std::string& strChannelKey);
    bool ControlWiper(const std::string& strChannelKey);
    bool ControlDeicing();
    void UpdateAutoScanButton();
    void Update3DButton();
    void UpdateManualTrackButton();
    void UpdateLightIcon();
    void UpdateWiperIcon();
    void UpdateDeicingIcon();
    void UpdateFaceSnapButton();

    // Presets.
    void InitPresetTable();
    bool CallPreset(int iPreset);
    QString PresetDisplayName(int iPreset, bool bDefault) const;
    void AddFishEyePreset(const Lumivue::FishEyePresetInfo& info);
    // The name cell of preset iPreset's row again (registry item 5).
    void RefreshPresetRow(int iPreset);

    // Patterns and patrols.
    void UpdatePatternControls();
    void UpdatePatternButtons();
    void InitPatrolTable();
    void UpdatePatrolRouteCombo();
    bool UpdatePatrolTable();
    void AddPatrolPoint(const QModelIndex& miIndex);
    void RemovePatrolPoint(const QModelIndex& miIndex);
    void ModifyPatrolPoint(const QModelIndex& miIndex);
    void FillPatrolPointDialog();
    void ReadPatrolPointDialog(QString& strPresetName, int& iPreset, int& iDwell, int& iSpeed) const;
    static void PlaceDialogBeside(QWidget* pPanel, QWidget* pDialog);
    void UpdatePatrolButtons();
    bool GetFishEyeCruisePoints(Lumivue::FishEyeCruisePathInfo& path) const;

    // Read-outs for the play-window link and tests.
    bool IsReduced() const { return m_bReduced; }
    bool IsFishEye() const { return m_bFishEye; }
    bool IsLinkedChannel() const { return m_bLinkedChannel; }
    bool IsCloudDevice() const { return m_bCloudDevice; }
    bool IsOneTouchPatrolOn() const { return m_bOneTouchPatrolOn; }
    bool IsOneTouchParkOn() const { return m_bOneTouchParkOn; }
    bool IsManualFaceSnapOn() const { return m_bManualFaceSnapOn; }
    bool IsNamesFromDevice() const { return m_bNamesFromDevice; }
    bool IsPatrolPointsLimitKnown() const { return m_bPatrolPointsLimitKnown; }
    unsigned GetPresetRows() const { return m_uPresetRows; }
    const std::string& GetChannelKey() const { return m_strChannelKey; }
    const Featrix::Track& GetTrackAbility() const { return m_trackAbility; }
    const Featrix::Preset& GetPresetAbility() const { return m_presetAbility; }
    const Featrix::Patrol& GetPatrolAbility() const { return m_patrolAbility; }
    const Featrix::Pattern& GetPatternAbility() const { return m_patternAbility; }
    const Featrix::OptElement<std::string>& GetWiperStatusOption() const { return m_wiperStatus; }
    const std::vector<Lumivue::FishEyePresetInfo>& GetFishEyePresets() const { return m_vcFishEyePresets; }
    const PAVO_PRESET_NAME* GetPresetNameRecords() const { return m_pPresetNames.get(); }

signals:
    void UpdateBtnsStateSig();
    void UpdateTableSig();
    void SetDefaultTableSig();
    void SignalPTZWndClosed();
    void SignalOpen3DPos(bool bOpen);
    void SignalOpenManualTrack(bool bOpen);
    void ClosePresetDlg();
    void SignalNeedGetAbilityFromDevice();
    void SignalUpdateAbility();
    void SignalShowLastErrorInfoGetAbilityFailed(const QString& strErrorInfo, const QString& strUiInfo);
    void SignalPTZControlStart(int iCommand, int iSpeed);
    void SignalPTZControlStop();
    void SignalPTZAutoScanClicked(int iSpeed);
    void SignalSetPreset(int iPresetNum);
    void SignalCallPreset(int iPresetNum);
    void SignalRunPratrol();
    void SinalStopPratrol();
    void SignalEagleControl(int iCommand, int iSpeed);
    void SignalEagleControlStop();
    void SignalEagleAutoScanClicked(int iSpeed);

public slots:
    void OnUpdateBtnsState();
    void OnUpdateTable();
    void OnSetTablesDefault();
    void OnUpdateAfterGetAbility();
    void OnShowLastErrorInfoGetAbilityFailed(const QString& strErrorInfo, const QString& strUiInfo);
    void OnTabChanged(int iTabIndex);
    void ClickBtnOneKeyFocus();
    void ClickBtnResetPosition();
    void OnClickBtnPresetEdit();
    void OnClickBtnPresetRemove();
    void OnClickBtnPresetRun();
    void OnClickBtnPresetAdd();
    void OnAddPreset(QString strPresetName, int iPresert, QPoint Editpoint);
    void OnClickBtnPatternStart();
    void OnClickBtnPatternEnd();
    void OnClickBtnPatternRun();
    void OnStopRunPattern();
    void OnClickBtnPatrolRun();
    void OnClickBtnPatrolStop();
    void OnPatrolTableClicked(const QModelIndex& miIndex);
    void OnDoubleClickedPatrol(const QModelIndex& miIndex);
    void OnClickBtnPatrolEdit();
    void OnChangePatrolRoute(int iIndex);
    void OnAutoTurn();
    void OnClickBtn3D();
    void OnClickBtnLight();
    void OnClickBtnWiper();
    void OnClickManualTrack();
    void OnClickBtnMenu();
    void OnClickBtnCurise();
    void OnClickBtnLightHouse();
    void OnUpdateLightIcon();
    void OnUpdateWiperIcon();
    void OnUpdateDeicingIcon();
    void OnClickBtnDeicing();
    void OnClickBtnManualFaceSnap();
    void OnDoubleClickedPreset(const QModelIndex& miIndex);
    void OnSavePresetData(QString strPresetName, int iPreset, QPoint Editpoint);
    void ClearCurrentPattern();
    void ClearAllPattern();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void keyReleaseEvent(QKeyEvent* pEvent) override;

private:
    // The device code of a direction or lens button; -1 when disabled or not one.
    int GetPTZCommand(QObject* pObject) const;
    bool ControlPTZ(int iCode, bool bStop, int iSpeed);
    bool ControlPTZ(const std::string& strChannelKey, int iCode, bool bStop, int iSpeed);
    // Whether the bound camera supports 3D PTZ, device level replaced by channel level.
    bool Supports3DPTZForMoves();
    bool Supports3DPTZForRecord();
    bool IsLoggedIn() const;
    void ApplyVariant();
    void SetToolTips();
    void MakeConnections();
    void SetButtonOnStyle(QPushButton* pButton, bool bOn);
    void SetButtonIcon(QPushButton* pButton, const QString& strIconName);
    // On: the on icon and style, blinking every iBlinkMs (from the on icon when
    // bRestartPhase); off: steady off icon and style.
    void ShowBlinking(QPushButton* pButton, QTimer* pTimer, bool bOn, const BlinkIcons& icons, int iBlinkMs,
                      bool bRestartPhase);
    void FlipBlinking(QPushButton* pButton, const BlinkIcons& icons);
    // An arrow key moves the camera while it is held; other keys do nothing here.
    void ArrowKey(int iKey, bool bStop);
    // A cloud device has no 3D positioning or de-icing: the host's notice, true.
    bool RefusedOnCloudDevice();
    void ResetAbilities();

    // ---- preset, pattern and patrol tabs (PTZControlWndPresets.cpp, PTZControlWndPatrols.cpp) ----
    // A patrol point as the point dialog gives it.
    struct PatrolPoint
    {
        QString strName;
        int iPreset = -1;
        int iDwell = -1;
        int iSpeed = -1;
    };
    // Preset rows shown: the device's count bounded by the name records, 300 on a cloud device.
    int ShownPresetRows() const;
    // The device's names of the preset rows into the name records.
    bool ReadPresetNames();
    // A stream on the fish-eye store of the bound camera (the store is kept per camera).
    std::unique_ptr<Lumivue::CFishEyePTZCtrlStream> FishEyeStore() const;
    int PatternId() const;
    bool StopPatternRecording();
    // Asks first; a deletion that succeeded leaves no pattern running.
    void DeletePatterns(unsigned uCommand, int iPattern);
    unsigned char PatrolRoute() const;
    // The preset table's name of a preset; one without a row is named as the camera names it.
    QString PatrolPresetName(int iPreset) const;
    std::unique_ptr<CalyxGUIToolkit::CBaseDialogWithBottom> MakePatrolPointDialog(const QString& strTitle);
    bool RunPatrolPointDialog(CalyxGUIToolkit::CBaseDialogWithBottom* pDialog, PatrolPoint& point);
    const Lumivue::FishEyePresetInfo* FindFishEyePreset(int iPresetID) const;
    bool WritePatrolPoint(int iRow, const PatrolPoint& point, bool bBracket);
    bool ClearPatrolPoint(int iRow);
    // ---- end of the preset, pattern and patrol tabs ----

    unsigned m_uPresetRows = kDefaultPresetRows;
    std::unique_ptr<Ui::CPTZControlClass> m_pUi;
    std::unique_ptr<Ui::CPTZAddPatrolPath> m_pPatrolPointUi;
    QTimer* m_pLightTimer = nullptr;
    QTimer* m_pWiperTimer = nullptr;
    QTimer* m_pDeicingTimer = nullptr;
    std::unique_ptr<CPTZControl> m_pPTZControl;
    CalyxGUIToolkit::CTableDelegate* m_pPatrolDelegate = nullptr;
    Featrix::Track m_trackAbility;
    Featrix::Preset m_presetAbility;
    Featrix::Patrol m_patrolAbility;
    Featrix::Pattern m_patternAbility;
    Featrix::OptElement<std::string> m_wiperStatus;
    bool m_bReduced = false;
    bool m_bFishEye = false;
    bool m_b3DPositionOpen = false;
    bool m_bManualTrackOpen = false;
    bool m_bBallLinkageOpen = false;
    bool m_bNamesFromDevice = false;
    bool m_bOneTouchPatrolOn = false;
    bool m_bOneTouchParkOn = false;
    bool m_bLinkedChannel = false;
    bool m_bManualFaceSnapOn = false;
    std::unique_ptr<PAVO_PRESET_NAME[]> m_pPresetNames;
    std::vector<Lumivue::FishEyePresetInfo> m_vcFishEyePresets;
    bool m_bUseAbilityCache = false;
    bool m_bPatrolPointsLimitKnown = false;
    std::string m_strChannelKey;
    bool m_bCloudDevice = false;
};

} // namespace CalyxPlayWindow

Q_DECLARE_METATYPE(CalyxPlayWindow::CPTZControlWnd::PtzControlType)
