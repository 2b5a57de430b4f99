#pragma once
// The command object of one PTZ panel: every pan/tilt/zoom, preset, patrol,
// pattern and auxiliary command to the bound camera goes through it.

#include <lumivue/LumivueTypes.h>

#include <QString>

#include <memory>
#include <string>
#include <vector>

class QWidget;
struct tagKB3DPTZCONTROL;
struct PAVO_POINT_FRAME;
struct PAVO_PRESET_NAME;
struct PAVO_CRUISEPOINT_V50;

namespace calyxdesk {
class ICamera;
class ICameraPTZState;
} // namespace calyxdesk

namespace Lumivue {
class CPTZCtrlStream;
class CFishEyePTZCtrlStream;
} // namespace Lumivue

namespace CalyxPlayWindow {

class CPTZControl
{
public:
    // Device PTZ command codes.
    enum PtzCommand {
        PTZ_LIGHT = 2,
        PTZ_WIPER = 3,
        PTZ_PRESET_SET = 8,
        PTZ_PRESET_CLEAR = 9,
        PTZ_ZOOM_IN = 11,
        PTZ_ZOOM_OUT = 12,
        PTZ_FOCUS_NEAR = 13,
        PTZ_FOCUS_FAR = 14,
        PTZ_IRIS_OPEN = 15,
        PTZ_IRIS_CLOSE = 16,
        PTZ_UP = 21,
        PTZ_DOWN = 22,
        PTZ_LEFT = 23,
        PTZ_RIGHT = 24,
        PTZ_UP_LEFT = 25,
        PTZ_UP_RIGHT = 26,
        PTZ_DOWN_LEFT = 27,
        PTZ_DOWN_RIGHT = 28,
        PTZ_AUTO_PAN = 29,
        PTZ_PATROL_SET_PRESET = 30,
        PTZ_PATROL_SET_DWELL = 31,
        PTZ_PATROL_SET_SPEED = 32,
        PTZ_PATROL_CLEAR_POINT = 33,
        PTZ_PATTERN_RECORD_START = 34,
        PTZ_PATTERN_RECORD_STOP = 35,
        PTZ_PATTERN_RUN = 36,
        PTZ_PATROL_RUN = 37,
        PTZ_PATROL_STOP = 38,
        PTZ_PRESET_GOTO = 39,
        PTZ_PATROL_POINT_BEGIN = 41,
        PTZ_PATROL_POINT_END = 42,
        PTZ_PATTERN_STOP = 44,
        PTZ_PATTERN_DELETE = 45,
        PTZ_PATTERN_DELETE_ALL = 46,
        PTZ_MENU = 56,
    };
    // Preset that opens the on-screen menu on cameras without the menu command.
    static constexpr unsigned int kMenuPreset = 95;
    // Bytes of a device preset-name field; a name of full length has no terminator.
    static constexpr int kPresetNameBytes = 32;

    CPTZControl(QWidget* pOwner, bool bFishEye);
    ~CPTZControl();
    CPTZControl(const CPTZControl&) = delete;
    CPTZControl& operator=(const CPTZControl&) = delete;

    // Binding and tests.
    bool SetCurrentCamera(calyxdesk::ICamera* pCamera);
    static bool IsCameraValid(calyxdesk::ICamera* pCamera);
    calyxdesk::ICamera* GetCamera() const;
    bool IsSameMove(int iCommand, bool bStop, int iSpeed);

    // Commands.
    bool PTZControl(int iCommand, bool bStop, int iSpeed, const std::string& strKey);
    bool PTZControl(tagKB3DPTZCONTROL* pRecord, bool bStop);
    bool PTZPreset(unsigned int uCommand, unsigned int uNumber);
    bool PTZPresetSkylet(unsigned int uCommand, unsigned int& uNumber);
    bool PTZCruise(unsigned int uCommand, unsigned char byRoute, unsigned char byPoint, unsigned short wValue);
    bool PTZTrack(unsigned int uCommand);
    bool PTZTrackEx(unsigned int uCommand, int iPattern);
    bool PTZSelZoomIn(PAVO_POINT_FRAME* pFrame);
    bool PTZMenu();
    bool PTZOneTouchFocus();
    bool PTZResetLens();
    bool OneTouchCurise(bool bOn);
    bool OneTouchLightHouse(bool bOn);
    bool ManualTrack(float fX1, float fY1, float fX2, float fY2, int iType);
    bool SetManualFaceSnap(bool bOn);
    bool SetPresetName(PAVO_PRESET_NAME* pRecords, int iCount);
    bool GetPresetName(PAVO_PRESET_NAME* pRecords, int iCount);

    // Patrol points, de-icing, face snap, linkage, fish-eye patrols.
    bool GetPTZPatrol(long lRoute, PAVO_CRUISEPOINT_V50& record, int iFlag);
    int GetManualDeicingStatus();
    bool GetManualDeicingStatus(bool& bHeating);
    int SetManualDeicing(bool bOn);
    bool GetManualFaceSnap();
    int GetLinkageStatus();
    bool SetLinkageStatus(bool bOn);
    bool GetAllCruisePaths(std::vector<Lumivue::FishEyeCruisePathInfo>& paths);

    // The camera's shared PTZ state.
    bool IsAutoScan() const;
    void SetAutoScan(bool bOn);
    bool IsLightOn() const;
    void SetLight(bool bOn);
    bool IsWiperOn() const;
    void SetWiper(bool bOn);
    bool IsPatternRecording() const;
    void SetPatternRecording(bool bOn);
    bool IsPatternRunning() const;
    void SetPatternRunning(bool bOn);
    bool IsPatrolRunning() const;
    void SetPatrolRunning(bool bOn);
    QString GetCameraPresetName(int iNumber) const;
    bool SetCameraPresetName(QString strName, int iNumber);

    // The name field of a device preset-name record, read within its 32 bytes.
    static QString PresetRecordName(const PAVO_PRESET_NAME& record);
    // Writes the name into the record's field, cut to 32 bytes (8-bit local encoding).
    static void SetPresetRecordName(PAVO_PRESET_NAME& record, const QString& strName);

private:
    calyxdesk::ICameraPTZState* PTZState() const;
    // Shows the uniform failure notice and answers false.
    bool ShowFailure(const char* pszText) const;
    void WriteOperationLog() const;

    calyxdesk::ICamera* m_pCamera = nullptr;
    QWidget* m_pOwner = nullptr;
    std::unique_ptr<Lumivue::CPTZCtrlStream> m_pStream;
    std::unique_ptr<Lumivue::CFishEyePTZCtrlStream> m_pFishEyeStream;
    bool m_bFishEye = false;
    int m_iLastMoveCommand = 0;
    int m_iLastMoveSpeed = -1;
};

} // namespace CalyxPlayWindow
