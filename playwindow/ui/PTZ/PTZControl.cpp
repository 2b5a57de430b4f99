/*
 * Sends pan/tilt/zoom, preset, patrol, pattern and auxiliary commands to one bound camera and
 * gives access to that camera's PTZ flags and preset names. SetCurrentCamera must come first: it
 * points both streams at the camera, and a command without a valid camera returns false or -1. A
 * typical command checks the camera, calls the stream, then shows a notice on refusal or writes
 * the operation log on success. The flags live in the camera's own state object and are not
 * touched by the commands, so a caller sets them after a command succeeds.
 */
#include "PTZControl.h"
#include "PTZLogging.h"

#include <calyxdesk/ICamera.h>
#include <calyxdesk/ICameraPTZState.h>
#include <calyxguitoolkit/TextConvert.h>
#include <lumivue/FishEyePTZCtrlStream.h>
#include <lumivue/PTZCtrlStream.h>
#include <pavosdk/PavoSDK.h>
#include <tessarel/InformationMgr.h>
#include <tessarel/PublicClientController.h>

#include <QObject>

#include <cstdio>
#include <cstring>

namespace CalyxPlayWindow {

namespace {

// A camera object whose ID is -1 counts as no camera, just like a null pointer.
constexpr int kNoCamera = -1;
constexpr int kNoMove = 0;
constexpr int kNoSpeed = -1;
constexpr int kLogPTZControl = 300;
constexpr int kCloudDeviceCategory = 100;
constexpr int kNoPatrolDeviceType = 5;
constexpr int kDeicingHeating = 1;
// Result of the int queries when no camera is bound. It differs from kDeicingHeating, so a missing
// camera reads as not heating.
constexpr int kNoCameraResult = -1;
constexpr size_t kPatrolErrorBytes = 4096;

// The macro only marks these texts for translation. ShowFailure looks them up at run time with
// QObject::tr, so the context here has to stay "QObject".
const char kControlFailed[] = QT_TRANSLATE_NOOP("QObject", "controls PTZ failed.");
const char kFocusFailed[] = QT_TRANSLATE_NOOP("QObject", "Onekey focus failed.");
const char kResetLensFailed[] = QT_TRANSLATE_NOOP("QObject", "Reset length failed.");
const char kManualTrackFailed[] = QT_TRANSLATE_NOOP("QObject", "manual track failed.");
const char kSetPresetFailed[] = QT_TRANSLATE_NOOP("QObject", "set preset failed.");

bool IsMoveCommand(int iCommand)
{
    // Relies on the eight direction codes being contiguous, 21 to 28. Zoom in (11) and auto pan
    // (29) fall outside, so repeats of those are not held back by IsSameMove.
    return iCommand >= CPTZControl::PTZ_UP && iCommand <= CPTZControl::PTZ_DOWN_RIGHT;
}

} // namespace

// Both streams start without a camera. The owner widget is only handed to the failure notices and
// is not owned here.
CPTZControl::CPTZControl(QWidget* pOwner, bool bFishEye)
    : m_pOwner(pOwner),
      m_pStream(std::make_unique<Lumivue::CPTZCtrlStream>()),
      m_pFishEyeStream(std::make_unique<Lumivue::CFishEyePTZCtrlStream>()),
      m_bFishEye(bFishEye)
{
}

// Defined here because the header only forward-declares the stream classes, and unique_ptr needs
// the complete types to delete them.
CPTZControl::~CPTZControl() = default;

// ---- binding ------------------------------------------------------------------

bool CPTZControl::SetCurrentCamera(calyxdesk::ICamera* pCamera)
{
    // Binding the same pointer again keeps the remembered move.
    if (pCamera == m_pCamera)
        return true;
    // A zero channel is bound as no camera, yet the call still returns true. Callers that need to
    // know must ask GetCamera afterwards.
    if (IsCameraValid(pCamera) && CPublicClientController::Instance()->IsZeroChannel(pCamera))
        pCamera = nullptr;
    m_pCamera = pCamera;
    m_pStream->SetStream(m_pCamera);
    m_pFishEyeStream->SetStream(m_pCamera);
    // Without this reset, a first press on the new camera that equals the last press on the old
    // one would be taken for a repeat and not sent.
    m_iLastMoveCommand = kNoMove;
    m_iLastMoveSpeed = kNoSpeed;
    return true;
}

bool CPTZControl::IsCameraValid(calyxdesk::ICamera* pCamera)
{
    return pCamera != nullptr && pCamera->GetCameraID() != kNoCamera;
}

calyxdesk::ICamera* CPTZControl::GetCamera() const
{
    // Hides an object with ID -1 from callers, so they need only a null test.
    return IsCameraValid(m_pCamera) ? m_pCamera : nullptr;
}

// Tells whether a start repeats the one before it, and remembers it, so call it once per command.
// Up (21) at speed 4 answers false and is stored; the same again answers true; speed 5 answers
// false. A stop or a command that is not a move clears the memory.
bool CPTZControl::IsSameMove(int iCommand, bool bStop, int iSpeed)
{
    if (bStop || !IsMoveCommand(iCommand)) {
        m_iLastMoveCommand = kNoMove;
        m_iLastMoveSpeed = kNoSpeed;
        return false;
    }
    // Compared before the two fields are overwritten; the other way round every move would look
    // like a repeat.
    const bool bSame = iCommand == m_iLastMoveCommand && iSpeed == m_iLastMoveSpeed;
    m_iLastMoveCommand = iCommand;
    m_iLastMoveSpeed = iSpeed;
    return bSame;
}

// ---- commands -----------------------------------------------------------------

bool CPTZControl::PTZControl(int iCommand, bool bStop, int iSpeed, const std::string& strKey)
{
    if (!IsCameraValid(m_pCamera))
        return false;
    // A repeated start reports success without reaching the device or the log.
    if (IsSameMove(iCommand, bStop, iSpeed))
        return true;
    // An empty key selects the stream's call without a key.
    const bool bOk = strKey.empty() ? m_pStream->Control(iCommand, bStop, iSpeed)
                                    : m_pStream->Control(strKey, iCommand, bStop, iSpeed);
    if (!bOk) {
        // A start the device refused was not made: the next identical press must go out.
        m_iLastMoveCommand = kNoMove;
        m_iLastMoveSpeed = kNoSpeed;
        return ShowFailure(kControlFailed);
    }
    // A press and its release give one log entry. For the light, wiper and auto pan, bStop means
    // switching off, so only switching on is logged.
    if (!bStop)
        WriteOperationLog();
    return true;
}

// Record-based control bypasses IsSameMove: identical records are all sent, and the remembered
// move stays as it is.
bool CPTZControl::PTZControl(tagKB3DPTZCONTROL* pRecord, bool bStop)
{
    if (!IsCameraValid(m_pCamera))
        return false;
    if (!m_pStream->Control(pRecord, bStop))
        return ShowFailure(kControlFailed);
    if (!bStop)
        WriteOperationLog();
    return true;
}

bool CPTZControl::PTZPreset(unsigned int uCommand, unsigned int uNumber)
{
    if (!IsCameraValid(m_pCamera))
        return false;
    if (!m_pStream->Preset(uCommand, uNumber))
        return ShowFailure(kControlFailed);
    WriteOperationLog();
    return true;
}

bool CPTZControl::PTZPresetSkylet(unsigned int uCommand, unsigned int& uNumber)
{
    if (!IsCameraValid(m_pCamera))
        return false;
    if (!m_pStream->PresetSkylet(uCommand, uNumber))
        return ShowFailure(kControlFailed);
    // Unlike PTZPreset, success writes no log entry.
    return true;
}

bool CPTZControl::PTZCruise(unsigned int uCommand, unsigned char byRoute, unsigned char byPoint,
                            unsigned short wValue)
{
    if (!IsCameraValid(m_pCamera))
        return false;
    if (!m_pStream->Cruise(uCommand, byRoute, byPoint, wValue))
        return ShowFailure(kControlFailed);
    // Setting a patrol point with commands 30, 31 and 32 gives one entry, for the preset (30).
    // Running a patrol (37) is logged too; clearing and stopping are not.
    if (uCommand == PTZ_PATROL_SET_PRESET || uCommand == PTZ_PATROL_RUN)
        WriteOperationLog();
    return true;
}

bool CPTZControl::PTZTrack(unsigned int uCommand)
{
    if (!IsCameraValid(m_pCamera))
        return false;
    if (!m_pStream->Track(uCommand))
        return ShowFailure(kControlFailed);
    // Only starting a recording and running a pattern are logged; stopping and deleting are not.
    if (uCommand == PTZ_PATTERN_RECORD_START || uCommand == PTZ_PATTERN_RUN)
        WriteOperationLog();
    return true;
}

// Same as PTZTrack, but for a numbered pattern.
bool CPTZControl::PTZTrackEx(unsigned int uCommand, int iPattern)
{
    if (!IsCameraValid(m_pCamera))
        return false;
    if (!m_pStream->TrackEx(uCommand, iPattern))
        return ShowFailure(kControlFailed);
    if (uCommand == PTZ_PATTERN_RECORD_START || uCommand == PTZ_PATTERN_RUN)
        WriteOperationLog();
    return true;
}

bool CPTZControl::PTZSelZoomIn(PAVO_POINT_FRAME* pFrame)
{
    if (!IsCameraValid(m_pCamera))
        return false;
    if (!m_pStream->SelZoomIn(pFrame))
        return ShowFailure(kControlFailed);
    WriteOperationLog();
    return true;
}

bool CPTZControl::PTZMenu()
{
    if (!IsCameraValid(m_pCamera))
        return false;
    // Cameras without the menu command open their menu through a reserved preset.
    if (!m_pStream->Control(PTZ_MENU, false, kNoSpeed) && !m_pStream->Preset(PTZ_PRESET_GOTO, kMenuPreset))
        return ShowFailure(kControlFailed);
    // Reached when either way of opening the menu worked. The preset is tried only after the menu
    // command was refused, and the notice appears only when both fail.
    WriteOperationLog();
    return true;
}

bool CPTZControl::PTZOneTouchFocus()
{
    if (!IsCameraValid(m_pCamera))
        return false;
    if (!m_pStream->FocusOnePush())
        return ShowFailure(kFocusFailed);
    WriteOperationLog();
    return true;
}

bool CPTZControl::PTZResetLens()
{
    if (!IsCameraValid(m_pCamera))
        return false;
    if (!m_pStream->ResetLens())
        return ShowFailure(kResetLensFailed);
    WriteOperationLog();
    return true;
}

// The on/off state is not kept here; the caller holds its own toggle and changes it when this
// returns true.
bool CPTZControl::OneTouchCurise(bool bOn)
{
    if (!IsCameraValid(m_pCamera))
        return false;
    if (!m_pStream->OneTouchCurise(bOn))
        return ShowFailure(kControlFailed);
    WriteOperationLog();
    return true;
}

bool CPTZControl::OneTouchLightHouse(bool bOn)
{
    if (!IsCameraValid(m_pCamera))
        return false;
    if (!m_pStream->OneTouchLightHouse(bOn))
        return ShowFailure(kControlFailed);
    WriteOperationLog();
    return true;
}

bool CPTZControl::ManualTrack(float fX1, float fY1, float fX2, float fY2, int iType)
{
    if (!IsCameraValid(m_pCamera))
        return false;
    if (!m_pStream->ManualTrack(fX1, fY1, fX2, fY2, iType))
        return ShowFailure(kManualTrackFailed);
    WriteOperationLog();
    return true;
}

bool CPTZControl::SetManualFaceSnap(bool bOn)
{
    if (!IsCameraValid(m_pCamera))
        return false;
    if (!m_pStream->SetManualFaceSnap(bOn))
        return ShowFailure(kControlFailed);
    WriteOperationLog();
    return true;
}

bool CPTZControl::SetPresetName(PAVO_PRESET_NAME* pRecords, int iCount)
{
    if (!IsCameraValid(m_pCamera))
        return false;
    if (!m_pStream->SetPresetName(pRecords, iCount))
        return ShowFailure(kSetPresetFailed);
    WriteOperationLog();
    return true;
}

bool CPTZControl::GetPresetName(PAVO_PRESET_NAME* pRecords, int iCount)
{
    if (!IsCameraValid(m_pCamera))
        return false;
    // A failed read returns false without a notice, unlike SetPresetName.
    if (!m_pStream->GetPresetName(pRecords, iCount))
        return false;
    WriteOperationLog();
    return true;
}

// ---- patrols, de-icing, face snap, linkage --------------------------------------

bool CPTZControl::GetPTZPatrol(long lRoute, PAVO_CRUISEPOINT_V50& record, int iFlag)
{
    if (!IsCameraValid(m_pCamera))
        return false;
    // These devices get false straight away, with no query and no log line.
    if (m_pCamera->GetDeviceType() == kNoPatrolDeviceType || m_pCamera->GetDeviceCategory() == kCloudDeviceCategory)
        return false;
    if (m_pStream->GetCruise(record, lRoute, iFlag))
        return true;
    // A failed read goes to the error log with the camera name and the last error, not to a notice
    // on screen.
    const std::string strName = m_pCamera->GetCameraName();
    const std::string strError =
        CalyxGUIToolkit::ConvertFromUnicode(CPublicClientController::Instance()->GetErrorInfo());
    char szText[kPatrolErrorBytes] = {};
    // snprintf cuts a longer text to 4095 bytes and still terminates it.
    std::snprintf(szText, sizeof(szText), "Failed to get patrol information.Camera Name is %s. Error Info is %s",
                  strName.c_str(), strError.c_str());
    PTZ_LOG_ERROR(szText);
    return false;
}

int CPTZControl::GetManualDeicingStatus()
{
    if (!IsCameraValid(m_pCamera))
        return kNoCameraResult;
    // The stream's status is passed on unchanged; 1 means the heater is on.
    return m_pStream->GetManualDeicingStatus();
}

// The return value and bHeating are the same. False covers a heater that is off, a missing camera
// (-1) and any other status.
bool CPTZControl::GetManualDeicingStatus(bool& bHeating)
{
    bHeating = GetManualDeicingStatus() == kDeicingHeating;
    return bHeating;
}

int CPTZControl::SetManualDeicing(bool bOn)
{
    if (!IsCameraValid(m_pCamera))
        return kNoCameraResult;
    // The result code goes back without a notice, because the panel's ControlDeicing picks a
    // different text for different codes.
    return m_pStream->SetManualDeicingStatus(bOn);
}

bool CPTZControl::GetManualFaceSnap()
{
    if (!IsCameraValid(m_pCamera))
        return false;
    bool bOn = false;
    // A failed query and a snap that is off both answer false.
    return m_pStream->GetManualFaceSnap(bOn) && bOn;
}

int CPTZControl::GetLinkageStatus()
{
    if (!IsCameraValid(m_pCamera))
        return kNoCameraResult;
    return m_pStream->GetLinkageStatus();
}

bool CPTZControl::SetLinkageStatus(bool bOn)
{
    if (!IsCameraValid(m_pCamera))
        return false;
    return m_pStream->SetLinkageStatus(bOn);
}

bool CPTZControl::GetAllCruisePaths(std::vector<Lumivue::FishEyeCruisePathInfo>& paths)
{
    // Uses the fish-eye stream, which SetCurrentCamera binds together with the normal one. Failure
    // is left to the caller, with no notice.
    return m_pFishEyeStream->GetAllCruisePaths(paths);
}

// ---- shared camera state ---------------------------------------------------------

calyxdesk::ICameraPTZState* CPTZControl::PTZState() const
{
    // The state belongs to the camera, so panels bound to the same camera see the same flags. Null
    // without a valid camera: the getters below then answer false or an empty name, and the flag
    // setters do nothing.
    return IsCameraValid(m_pCamera) ? m_pCamera->GetPTZState() : nullptr;
}

bool CPTZControl::IsAutoScan() const
{
    calyxdesk::ICameraPTZState* pState = PTZState();
    return pState && pState->IsAutoPanOn();
}

void CPTZControl::SetAutoScan(bool bOn)
{
    // Changes the remembered flag only; no command goes to the device. The other setters below
    // work the same way.
    if (calyxdesk::ICameraPTZState* pState = PTZState())
        pState->SetAutoPanOn(bOn);
}

bool CPTZControl::IsLightOn() const
{
    calyxdesk::ICameraPTZState* pState = PTZState();
    return pState && pState->IsLightOn();
}

void CPTZControl::SetLight(bool bOn)
{
    if (calyxdesk::ICameraPTZState* pState = PTZState())
        pState->SetLightOn(bOn);
}

bool CPTZControl::IsWiperOn() const
{
    calyxdesk::ICameraPTZState* pState = PTZState();
    return pState && pState->IsWiperOn();
}

void CPTZControl::SetWiper(bool bOn)
{
    if (calyxdesk::ICameraPTZState* pState = PTZState())
        pState->SetWiperOn(bOn);
}

bool CPTZControl::IsPatternRecording() const
{
    calyxdesk::ICameraPTZState* pState = PTZState();
    return pState && pState->IsPatternRecording();
}

void CPTZControl::SetPatternRecording(bool bOn)
{
    if (calyxdesk::ICameraPTZState* pState = PTZState())
        pState->SetPatternRecording(bOn);
}

bool CPTZControl::IsPatternRunning() const
{
    calyxdesk::ICameraPTZState* pState = PTZState();
    return pState && pState->IsPatternRunning();
}

void CPTZControl::SetPatternRunning(bool bOn)
{
    if (calyxdesk::ICameraPTZState* pState = PTZState())
        pState->SetPatternRunning(bOn);
}

bool CPTZControl::IsPatrolRunning() const
{
    calyxdesk::ICameraPTZState* pState = PTZState();
    return pState && pState->IsPatrolRunning();
}

void CPTZControl::SetPatrolRunning(bool bOn)
{
    if (calyxdesk::ICameraPTZState* pState = PTZState())
        pState->SetPatrolRunning(bOn);
}

QString CPTZControl::GetCameraPresetName(int iNumber) const
{
    calyxdesk::ICameraPTZState* pState = PTZState();
    if (!pState)
        return QString();
    // Names are held as 8-bit text in the camera state and converted at this boundary, here and in
    // SetCameraPresetName.
    return CalyxGUIToolkit::ConvertToUnicode(pState->GetPresetName(iNumber));
}

bool CPTZControl::SetCameraPresetName(QString strName, int iNumber)
{
    calyxdesk::ICameraPTZState* pState = PTZState();
    if (!pState)
        return false;
    return pState->SetPresetName(CalyxGUIToolkit::ConvertFromUnicode(strName), iNumber);
}

// ---- device preset-name records ------------------------------------------------

QString CPTZControl::PresetRecordName(const PAVO_PRESET_NAME& record)
{
    // Ties the SDK field to the 32 bytes the header promises; a changed SDK struct stops the
    // build.
    static_assert(sizeof(record.byName) == kPresetNameBytes, "preset name field");
    // The search stays inside the field. "Gate" gives length 4; a name filling all 32 bytes has no
    // terminator and gives 32.
    const void* pEnd = std::memchr(record.byName, '\0', sizeof(record.byName));
    const size_t length = pEnd ? size_t(static_cast<const char*>(pEnd) - record.byName) : sizeof(record.byName);
    return CalyxGUIToolkit::ConvertToUnicode(std::string(record.byName, length));
}

void CPTZControl::SetPresetRecordName(PAVO_PRESET_NAME& record, const QString& strName)
{
    const std::string strText = CalyxGUIToolkit::ConvertFromUnicode(strName);
    // Cleared first so a shorter name leaves no tail: "Door" written over "Entrance" would
    // otherwise read "Doorance".
    std::memset(record.byName, 0, sizeof(record.byName));
    // The cut counts bytes, not characters. A 40-byte text keeps its first 32 and has no
    // terminator, which PresetRecordName allows for.
    std::memcpy(record.byName, strText.data(), std::min(strText.size(), sizeof(record.byName)));
}

// ---- notices and operation log ---------------------------------------------------

bool CPTZControl::ShowFailure(const char* pszText) const
{
    // Reads the camera name directly, so call it only after the IsCameraValid test. It returns
    // false so that commands can end with it in one statement.
    const QString strOperation = QObject::tr(pszText);
    const QString strCameraName = CalyxGUIToolkit::ConvertToUnicode(m_pCamera->GetCameraName());
    const QString strError = CPublicClientController::Instance()->GetErrorInfo();
    Tessarel::CInformationMgr::Instance()->ShowLastErrorInfo(strError, strCameraName, strOperation, m_pOwner);
    return false;
}

void CPTZControl::WriteOperationLog() const
{
    // Needs a valid camera as well; the commands test for one first.
    CPublicClientController::Instance()->WriteLiveViewLog(kLogPTZControl, m_pCamera->GetCameraStruct());
}

} // namespace CalyxPlayWindow
