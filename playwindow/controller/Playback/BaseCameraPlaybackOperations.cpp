// The operations of the camera playback controller: camera and files, starting and
// stopping, transport, snapshots and clips, sound, view, other windows and stream keys.

#include "BaseCameraPlaybackController.h"

#include "PlaybackAbilityManager.h"
#include "PlaybackThermometricData.h"

#include <controller/StreamKeyCheck.h>
#include <ui/CustomCaptureDialog.h>
#include <ui/Playback/PlaybackMenuManager.h>

#include <calyxdesk/ICamera.h>
#include <calyxguitoolkit/RegExpValidator.h>
#include <calyxguitoolkit/TextConvert.h>
#include <retrova/PlaybackCamera.h>
#include <retrova/PlaybackParam.h>
#include <retrova/SHAEncrypt.h>
#include <tessarel/InformationMgr.h>
#include <tessarel/PublicClientController.h>
#include <tessarel/SystemStatusMonitor.h>

#include <QtGlobal>

namespace CalyxPlayWindow {

namespace {

constexpr int kLogSnapshot = 806;
constexpr int kEagleEyeDeviceType = 47;
constexpr int kCloudDeviceKind = 100;
constexpr int kNoTime = -1;
constexpr int kFileNameValidator = 64;
constexpr int kShaTypeSha256 = 1;
constexpr int kSkyletErrorType = 0;

// The camera's stream kinds 1, 2, 3 are the library's 0, 1, 2; anything else its own.
int LibraryStreamKind(int iCameraStreamKind)
{
    return iCameraStreamKind >= 1 && iCameraStreamKind <= 3 ? iCameraStreamKind - 1 : -1;
}

Retrova::EagleEyeParam EagleEyeOf(const calyxdesk::ICamera* pCamera)
{
    Retrova::EagleEyeParam param;
    if (pCamera)
        pCamera->GetEagleEyeParam(param.iViewOn, param.fX, param.fY, param.fZoom);
    return param;
}

QString Local(const std::string& strText)
{
    return QString::fromLocal8Bit(strText.c_str());
}

Tessarel::CInformationMgr* Info()
{
    return Tessarel::CInformationMgr::Instance();
}

CPublicClientController* Host()
{
    return CPublicClientController::Instance();
}

bool HashStreamKey(std::string& strTarget, const std::string& strSource)
{
    return Retrova::SHAEncrypt(strTarget, strSource, kShaTypeSha256) != 0;
}

} // namespace

void CBaseCameraPlaybackController::ShowError(const QString& strOperation)
{
    Info()->ShowLastErrorInfo(Host()->GetErrorInfo(), Local(m_cameraInfo.strCameraName), strOperation,
                              ParentWindow());
}

bool CBaseCameraPlaybackController::HasPlaybackRight()
{
    return CheckPlaybackRight(m_cameraInfo, ParentWindow(), true);
}

// ---- state queries ---------------------------------------------------------------------

bool CBaseCameraPlaybackController::IsEnable() const { return m_pPlayback && m_pPlayback->IsEnable(); }
bool CBaseCameraPlaybackController::IsAbortToPlayback() const
{
    return m_pPlayback && m_pPlayback->IsAbortToPlayback();
}
bool CBaseCameraPlaybackController::IsPlaybacking() const { return m_pPlayback && m_pPlayback->IsPlaybacking(); }
bool CBaseCameraPlaybackController::IsPause() const { return m_pPlayback && m_pPlayback->IsPause(); }
bool CBaseCameraPlaybackController::IsFrame() const { return m_pPlayback && m_pPlayback->IsFrame(); }
bool CBaseCameraPlaybackController::IsClips() const { return m_pPlayback && m_pPlayback->IsClips(); }
bool CBaseCameraPlaybackController::IsOpenSound() const { return m_pPlayback && m_pPlayback->IsOpenSound(); }
bool CBaseCameraPlaybackController::IsReversePlaybacking() const
{
    return m_pPlayback && m_pPlayback->IsReversePlaybacking();
}
bool CBaseCameraPlaybackController::IsSequencePlaybacking() const
{
    return m_pPlayback && m_pPlayback->IsSequencePlaybacking();
}
bool CBaseCameraPlaybackController::IsConvertPlaybacking() const
{
    return m_pPlayback && m_pPlayback->IsConvertPlaybacking();
}
bool CBaseCameraPlaybackController::IsPlayingNormally() const
{
    return IsPlaybacking() && !IsPause() && !IsFrame();
}

// ---- camera and files ------------------------------------------------------------------

bool CBaseCameraPlaybackController::SetPlaybackParams(calyxdesk::ICamera* pCamera,
                                                      const std::vector<Retrova::CPlaybackFile*>& files, int iKind)
{
    if (!m_pPlaybackWnd || !pCamera || !m_pPlayback)
        return false;
    m_iParamKind = iKind;
    SetInitState();
    const calyxdesk::CameraStruct record = pCamera->GetCameraStruct();
    const bool bOk = m_pPlayback->SetParams(m_pPlaybackWnd->winId(), pCamera, files);
    if (bOk) {
        m_cameraInfo = record;
        m_pCamera = pCamera;
        emit SignalParamChanged();
        SetReadyState();
        emit SignalParamChanged();
        return true;
    }
    m_cameraInfo = calyxdesk::CameraStruct();
    m_pCamera = nullptr;
    Info()->ShowLastErrorInfo(Host()->GetErrorInfo(), QString(), QString(), ParentWindow());
    emit SignalParamChanged();
    return false;
}

bool CBaseCameraPlaybackController::SetPlaybackCamera(calyxdesk::ICamera* pCamera)
{
    return m_pPlayback && m_pPlayback->SetPlaybackCamera(pCamera);
}

// ---- starting and stopping -------------------------------------------------------------

void CBaseCameraPlaybackController::KeepSoundForRestore(bool bOtherDirectionRuns)
{
    if (bOtherDirectionRuns) {
        m_bRestoreSound = true;
        m_bSoundWasOpen = m_pPlayback->IsOpenSound();
        m_uRestoreVolume = m_pPlayback->GetVolume();
    } else {
        m_bRestoreSound = false;
        m_bSoundWasOpen = false;
        m_uRestoreVolume = 0;
    }
}

bool CBaseCameraPlaybackController::StartSequencePlayback(int64_t i64Time)
{
    if (!m_pPlayback || !m_pCamera)
        return false;
    if (!m_mapper.GetMappedValue(KeySequenceEnabled).toBool())
        return false;
    if (!HasPlaybackRight())
        return false;
    if (IsAbortToPlayback() || (IsSequencePlaybacking() && !IsConvertPlaybacking()))
        return false;
    KeepSoundForRestore(IsReversePlaybacking());

    Retrova::PlaybackParam param;
    param.i64StartTime = i64Time;
    param.bySync = 0;
    param.iStreamKind = LibraryStreamKind(m_pCamera->GetStreamKind());
    m_bEagleEyeChannel = m_pCamera->GetDeviceType() == kEagleEyeDeviceType
                         || CPlaybackAbilityManager::Instance()->GetChannelInfoAbility(m_cameraInfo);
    param.byEagleEyeChannel = m_bEagleEyeChannel ? 1 : 0;
    param.eagleEye = EagleEyeOf(m_pCamera);
    SetEagleEyePlayBackParam(-1);
    m_bSkyletStream = m_pCamera->GetDeviceCategory() == kCloudDeviceKind;
    if (m_bSkyletStream)
        m_pPlayback->SetSkyletSession(m_strSkyletSession);

    if (!m_pPlayback->StartSequencePlayback(param)) {
        ShowError(tr("Playback failed!"));
        return false;
    }
    SetPlayingState();
    emit SignalPlayStateChanged();
    return true;
}

bool CBaseCameraPlaybackController::StartReversePlayback(int64_t i64Time, bool bTranscode)
{
    if (!m_pPlayback || !m_pCamera)
        return false;
    if (!HasPlaybackRight())
        return false;
    if (IsAbortToPlayback() || IsReversePlaybacking())
        return false;
    // One reverse playback in the whole client at a time.
    if (CPlaybackAbilityManager::Instance()->HasReversePlayback()) {
        Info()->ShowInformationAtScreenRightBottom(tr("No more reverse play allowed."), ParentWindow(), false, false,
                                                   false);
        return false;
    }
    KeepSoundForRestore(IsSequencePlaybacking());

    Retrova::PlaybackParam param;
    param.i64StartTime = i64Time;
    param.bySync = 0;
    param.byTranscode = bTranscode ? 1 : 0;
    param.iStreamKind = LibraryStreamKind(m_pCamera->GetStreamKind());
    if (!m_pPlayback->StartReversePlayback(param)) {
        ShowError(tr("Playback failed!"));
        return false;
    }
    SetPlayingState();
    CPlaybackAbilityManager::Instance()->AddReversePlayback(m_pPlayback.get());
    emit SignalPlayStateChanged();
    return true;
}

bool CBaseCameraPlaybackController::StartConvertPlayback(int iResolution, int iBitRate, int iFrameRate,
                                                         int64_t i64Time)
{
    if (!m_pPlayback || !m_pCamera)
        return false;
    if (!HasPlaybackRight())
        return false;
    Retrova::PlaybackParam param;
    param.i64StartTime = i64Time;
    param.bySync = 0;
    param.byTranscode = 1;
    param.iResolution = iResolution;
    param.iBitRate = iBitRate;
    param.iFrameRate = iFrameRate;
    if (!m_pPlayback->StartSequencePlayback(param)) {
        ShowError(tr("Playback failed!"));
        return false;
    }
    SetPlayingState();
    emit SignalPlayStateChanged();
    return true;
}

void CBaseCameraPlaybackController::StopPlayback()
{
    if (!m_pPlayback || !(IsPlaybacking() || IsAbortToPlayback()))
        return;
    if (IsReversePlaybacking())
        CPlaybackAbilityManager::Instance()->RemoveReversePlayback(m_pPlayback.get());
    m_pPlayback->StopPlayback(false, 0, 0);
    SetStoppedState();
    emit SignalPlayStateChanged();
    SetTemperatureDisplay(false);
    if (m_pThermometricData)
        m_pThermometricData->Reset();
}

bool CBaseCameraPlaybackController::SetPlaybackByFile(unsigned int uIndex)
{
    if (!m_pPlayback || !HasPlaybackRight() || IsAbortToPlayback())
        return false;
    if (!m_pPlayback->SetPlaybackByFile(uIndex, false)) {
        ShowError(tr("Playback failed!"));
        return false;
    }
    emit SignalPlayStateChanged();
    return true;
}

// ---- transport -------------------------------------------------------------------------

bool CBaseCameraPlaybackController::Pause(bool bPause)
{
    if (!m_pPlayback)
        return false;
    if (!IsPlaybacking() || IsFrame()) {
        qWarning("CBaseCameraPlaybackController::Pause");
        return false;
    }
    return Transported(m_pPlayback->Pause(bPause), bPause ? &CBaseCameraPlaybackController::SetPauseState
                                                          : &CBaseCameraPlaybackController::SetPlayingState);
}

bool CBaseCameraPlaybackController::Fast()
{
    return StepSpeed(&Retrova::CPlaybackCamera::Fast);
}

bool CBaseCameraPlaybackController::Slow()
{
    return StepSpeed(&Retrova::CPlaybackCamera::Slow);
}

// The new speed itself arrives as a notification.
bool CBaseCameraPlaybackController::StepSpeed(bool (Retrova::CPlaybackCamera::*pfnStep)())
{
    return IsPlayingNormally() && Transported((m_pPlayback.get()->*pfnStep)(), nullptr);
}

// A transport call's outcome: its failure shown, or the menu put in the new state.
bool CBaseCameraPlaybackController::Transported(bool bDone, void (CBaseCameraPlaybackController::*pfnState)())
{
    if (!bDone) {
        ShowError(tr("Playback failed!"));
        return false;
    }
    if (pfnState)
        (this->*pfnState)();
    emit SignalPlayStateChanged();
    return true;
}

bool CBaseCameraPlaybackController::Normal()
{
    if (!IsPlaybacking())
        return false;
    return Transported(m_pPlayback->Normal(), &CBaseCameraPlaybackController::SetPlayingState);
}

bool CBaseCameraPlaybackController::SetSpeedTo(int iSpeed)
{
    return IsPlayingNormally() && m_pPlayback->SetSpeedTo(iSpeed);
}

bool CBaseCameraPlaybackController::Frame()
{
    if (!IsPlaybacking() || IsPause())
        return false;
    return Transported(m_pPlayback->Frame(), &CBaseCameraPlaybackController::SetFrameState);
}

bool CBaseCameraPlaybackController::SetPlaybackTime(int64_t i64Time)
{
    if (i64Time == kNoTime || !IsEnable())
        return false;
    if (!HasPlaybackRight() || IsAbortToPlayback())
        return false;
    if (!m_pPlayback->SetPlaybackTime(i64Time, false, false)) {
        ShowError(tr("Playback failed!"));
        return false;
    }
    emit SignalPlayStateChanged();
    return true;
}

int64_t CBaseCameraPlaybackController::GetOSDTime() const { return m_pPlayback ? m_pPlayback->GetOSDTime() : 0; }
int CBaseCameraPlaybackController::GetPlaybackSpeed() const
{
    return m_pPlayback ? m_pPlayback->GetPlaybackSpeed() : 0;
}

bool CBaseCameraPlaybackController::SetSmartPlayControl(const std::vector<Retrova::CPlaybackFile*>& files)
{
    return m_pPlayback && m_pPlayback->SetSmartPlayControl(files);
}
bool CBaseCameraPlaybackController::SetSmartPlayControlMode(bool bOn)
{
    return m_pPlayback && m_pPlayback->SetSmartPlayControlMode(bOn);
}
bool CBaseCameraPlaybackController::SetSmartPlayControlSpeed(int iEventSpeed, int iOtherSpeed)
{
    return m_pPlayback && m_pPlayback->SetSmartPlayControlSpeed(iEventSpeed, iOtherSpeed);
}
bool CBaseCameraPlaybackController::SetPlaySmartFileIndex(unsigned int uIndex)
{
    return m_pPlayback && m_pPlayback->SetPlaySmartFileIndex(uIndex);
}
bool CBaseCameraPlaybackController::CancelSmartPlayControl()
{
    return m_pPlayback && m_pPlayback->CancelSmartPlayControl();
}
bool CBaseCameraPlaybackController::RefreshPlay() { return m_pPlayback && m_pPlayback->RefreshPlay(); }
bool CBaseCameraPlaybackController::Rotate(int iAngle) { return m_pPlayback && m_pPlayback->Rotate(iAngle); }
bool CBaseCameraPlaybackController::ClearAllBuffer() { return m_pPlayback && m_pPlayback->ClearAllBuffer(); }
bool CBaseCameraPlaybackController::GetPTZInfo(Sonivar::PTZInfo& info) const
{
    return m_pPlayback && m_pPlayback->GetPTZInfo(info);
}
bool CBaseCameraPlaybackController::GetTemperatureData(Sonivar::TemperatureData& data, int iWidth, int iHeight,
                                                       float fX, float fY) const
{
    return m_pPlayback && m_pPlayback->GetTemperatureData(data, iWidth, iHeight, fX, fY);
}
int CBaseCameraPlaybackController::GetStreamHandle() const
{
    return m_pPlayback ? m_pPlayback->GetStreamHandle() : 0;
}
uint16_t CBaseCameraPlaybackController::GetVolume() const { return m_pPlayback ? m_pPlayback->GetVolume() : 0; }
std::string CBaseCameraPlaybackController::GetLastSnapshotPath() const
{
    return m_pPlayback ? m_pPlayback->GetLastSnapshotPath() : std::string();
}

// ---- snapshots and clips ---------------------------------------------------------------

// The right, the space and a playing picture; then the library's snapshot and its file.
bool CBaseCameraPlaybackController::TakeSnapshot(QString& strPath)
{
    if (!m_pPlayback || !CheckSnapshotRight(m_cameraInfo, ParentWindow(), true))
        return false;
    if (!CSystemStatusMonitor::Instance()->IsSnapshotSpaceEnough()) {
        Info()->ShowInfoAtRightBottomANDAddEvent(GetDiskFullText(), ParentWindow());
        return false;
    }
    if (!IsPlaybacking())
        return false;
    if (!m_pPlayback->Snapshot()) {
        ShowError(tr("Snapshot failed!"));
        return false;
    }
    strPath = Local(m_pPlayback->GetLastSnapshotPath());
    return true;
}

bool CBaseCameraPlaybackController::Snapshot()
{
    QString strPath;
    if (!TakeSnapshot(strPath))
        return false;
    Info()->ShowSnapshotAtScreenRightBottom(strPath, ParentWindow());
    Host()->WriteSnapshotLog(kLogSnapshot, m_cameraInfo, strPath);
    return true;
}

bool CBaseCameraPlaybackController::CustomSnapshot()
{
    QString strPath;
    if (!TakeSnapshot(strPath))
        return false;
    const int iSlash = qMax(strPath.lastIndexOf(QLatin1Char('/')), strPath.lastIndexOf(QLatin1Char('\\')));
    const QString strFileName = strPath.mid(iSlash + 1);

    CCustomCaptureDialog dialog(ParentWindow());
    dialog.setWindowTitle(tr("Custom Snap Name"));
    dialog.SetName(strFileName);
    dialog.SetValidator(new CalyxGUIToolkit::CRegExpValidator(kFileNameValidator, &dialog));
    dialog.SetImagePath(strPath, strFileName);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QString strNewPath = dialog.GetFilePath();
    m_pPlayback->SetLastSnapshotPath(CalyxGUIToolkit::ConvertFromUnicode(strNewPath));
    Info()->ShowSnapshotAtScreenRightBottom(strNewPath, ParentWindow());
    Host()->WriteSnapshotLog(kLogSnapshot, m_cameraInfo, strNewPath);
    return true;
}

bool CBaseCameraPlaybackController::StartClips()
{
    if (!m_pPlayback || !CheckRecordRight(m_cameraInfo, ParentWindow(), true))
        return false;
    if (!CSystemStatusMonitor::Instance()->IsRecordSapceEnough()) {
        Info()->ShowInfoAtRightBottomANDAddEvent(GetDiskFullText(), ParentWindow());
        return false;
    }
    if (!IsPlaybacking() || IsClips())
        return false;
    if (!m_pPlayback->StartClips()) {
        ShowError(tr("start recording failed."));
        return false;
    }
    return true;
}

bool CBaseCameraPlaybackController::StopClips()
{
    return m_pPlayback && m_pPlayback->StopClips();
}

// ---- sound -----------------------------------------------------------------------------

bool CBaseCameraPlaybackController::OpenSound()
{
    if (!IsPlaybacking())
        return false;
    if (!m_pPlayback->OpenSound()) {
        ShowError(tr("open sound failed."));
        return false;
    }
    return true;
}

bool CBaseCameraPlaybackController::CloseSound()
{
    return m_pPlayback && m_pPlayback->CloseSound();
}

bool CBaseCameraPlaybackController::SetVolume(uint16_t uVolume)
{
    if (!IsPlaybacking())
        return false;
    if (!m_pPlayback->SetVolume(uVolume)) {
        ShowError(tr("set volume failed."));
        return false;
    }
    return true;
}

// ---- view ------------------------------------------------------------------------------

bool CBaseCameraPlaybackController::SetDisplayRegion(float fLeft, float fTop, float fRight, float fBottom)
{
    if (!IsPlaybacking())
        return false;
    if (!m_pPlayback->SetDisplayRegion(fLeft, fTop, fRight, fBottom)) {
        ShowError(QString());
        return false;
    }
    return true;
}

bool CBaseCameraPlaybackController::GetPictureSize(unsigned int* pWidth, unsigned int* pHeight)
{
    if (!IsPlaybacking())
        return false;
    if (!m_pPlayback->GetPictureSize(pWidth, pHeight)) {
        ShowError(QString());
        return false;
    }
    if (m_pThermometricData && pWidth && pHeight)
        m_pThermometricData->SetSize(int(*pWidth), int(*pHeight));
    return true;
}

void CBaseCameraPlaybackController::SetEagleEyePlayBackParam(int iState)
{
    if (!m_pMenu)
        return;
    if (iState == -1) {
        calyxdesk::ICamera* pCamera = Host()->GetICameraByID(m_cameraInfo.iCameraID);
        const Retrova::EagleEyeParam param = EagleEyeOf(pCamera);
        m_bEagleEyeState = param.iViewOn != 0;
        m_pMenu->SetPanoramicState(m_bEagleEyeState);
        if (m_pPlayback)
            m_pPlayback->SetEagleEyePlayBackParam(param);
        return;
    }
    m_pMenu->SetPanoramicState(iState != 0);
    emit SignalEagleStateChanged(iState != 0);
}

bool CBaseCameraPlaybackController::EagleEyeSwitch(int iCommand, void* pSwitch)
{
    if (!m_pPlayback || !m_pCamera || !m_bEagleEyeChannel || !pSwitch)
        return false;
    const bool bOn = *static_cast<const uint8_t*>(pSwitch) != 0;
    if (!IsPlaybacking()) {
        m_bEagleEyeState = bOn;
        return false;
    }
    const bool bOk = m_pPlayback->EagleEyeSetParam(iCommand, pSwitch);
    if (!bOk && bOn)
        ShowError(tr("Switch EagleEye failed!"));
    calyxdesk::ICamera* pCamera = Host()->GetICameraByID(m_cameraInfo.iCameraID);
    Retrova::EagleEyeParam param = EagleEyeOf(pCamera);
    if (pCamera) {
        param.iViewOn = bOn ? 1 : 0;
        pCamera->SetEagleEyeParam(param.iViewOn, param.fX, param.fY, param.fZoom);
        m_pPlayback->SetEagleEyePlayBackParam(param);
    }
    if (bOn) {
        Sonivar::KESTOSRTransformElement element;
        element.fHorizontal = param.fX;
        element.fVertical = param.fY;
        element.fReserved = 0.f;
        element.fZoom = param.fZoom;
        if (!pCamera)
            element = Sonivar::KESTOSRTransformElement();
        tagKESTOSRTransformParam transform;
        transform.pElement = &element;
        m_pPlayback->EagleEyeRotate(&transform);
    }
    m_bEagleEyeState = bOn;
    return bOk;
}

bool CBaseCameraPlaybackController::EagleEyeRotate(tagKESTOSRTransformParam* pParam)
{
    if (!m_pPlayback || !m_pCamera || !m_bEagleEyeChannel || !IsPlaybacking() || !pParam || !pParam->pElement)
        return false;
    const bool bOk = m_pPlayback->EagleEyeRotate(pParam);
    if (!bOk) {
        ShowError(tr("Rotate EagleEye failed!"));
        return false;
    }
    calyxdesk::ICamera* pCamera = Host()->GetICameraByID(m_cameraInfo.iCameraID);
    Retrova::EagleEyeParam param = EagleEyeOf(pCamera);
    param.fX += pParam->pElement->fHorizontal;
    param.fY += pParam->pElement->fVertical;
    param.fZoom += pParam->pElement->fZoom;
    param.iViewOn = 1;
    if (pCamera)
        pCamera->SetEagleEyeParam(param.iViewOn, param.fX, param.fY, param.fZoom);
    m_pPlayback->SetEagleEyePlayBackParam(param);
    return bOk;
}

void CBaseCameraPlaybackController::SetTemperatureDisplay(bool bOn)
{
    m_bTemperatureDisplay = bOn;
    if (!m_pThermometricData || !m_pPlayback)
        return;
    if (bOn) {
        m_pPlayback->ReisterPlaybackThermometricDataFun(m_pPlayback->GetPort(), &ThermometricDataCallback,
                                                         m_pThermometricData.get());
        m_pPlayback->OpenShowRegion();
    } else {
        m_pThermometricData->Reset();
        m_pPlayback->CloseShowRegion();
        m_pPlayback->ReisterPlaybackThermometricDataFun(m_pPlayback->GetPort(), nullptr, nullptr);
    }
    if (m_pMenu)
        m_pMenu->SetTemperatureDisplayState(bOn);
}

void CBaseCameraPlaybackController::ThermometricDataCallback(int, Sonivar::AdditionDataInfo* pInfo, void* pUser)
{
    if (!pInfo || !pUser || !pInfo->pData)
        return;
    // The holder takes only a whole block; the length the library gives decides, never a fixed count.
    static_cast<CPlaybackThermometricData*>(pUser)->UpdateData(pInfo->pData, int(pInfo->uDataLen));
}

// ---- other windows ---------------------------------------------------------------------

bool CBaseCameraPlaybackController::DisplayOnAnotherWindow(const QPair<int, QWidget*>& window)
{
    if (!window.second || !IsPlaybacking())
        return false;
    if (m_mapOtherWindows.contains(window.first))
        return true;
    m_mapOtherWindows.insert(window.first, window.second);
    if (!m_pPlayback->DisplayOnAnotherWindow(window.first, window.second->winId(), true)) {
        ShowError(QString());
        return false;
    }
    window.second->setUpdatesEnabled(false);
    return true;
}

void CBaseCameraPlaybackController::DisplayOnAnotherWindowEx()
{
    for (auto it = m_mapOtherWindows.begin(); it != m_mapOtherWindows.end(); ++it) {
        QWidget* pWindow = it.value();
        if (!pWindow)
            continue;
        if ((IsPlaybacking() || IsAbortToPlayback())
            && !m_pPlayback->DisplayOnAnotherWindow(it.key(), pWindow->winId(), false))
            ShowError(QString());
        pWindow->setUpdatesEnabled(true);
    }
    m_mapOtherWindows.clear();
}

// ---- encrypted streams and cloud devices -----------------------------------------------

bool CBaseCameraPlaybackController::CheckStreamKey(calyxdesk::ICamera* pCamera)
{
    return IsStreamKeyRejected(pCamera, &HashStreamKey);
}

void CBaseCameraPlaybackController::SkyletPlayCallback(int iType, int iErrorModule, int iErrorCode)
{
    if (m_pPlayback)
        m_pPlayback->SkyletPlayCallback(iType, iErrorModule, iErrorCode);
    if (iType == kSkyletErrorType)
        emit SignalSkyletPlayException(iErrorModule, iErrorCode);
}

// ---- play-state copies -----------------------------------------------------------------

CBaseCameraPlaybackController::PlayStateInfo CBaseCameraPlaybackController::GetPlayState() const
{
    PlayStateInfo state;
    state.bPlaying = IsPlaybacking();
    state.bReverse = IsReversePlaybacking();
    state.bPause = IsPause();
    state.bFrame = IsFrame();
    state.bClips = IsClips();
    state.iSpeed = GetPlaybackSpeed();
    state.i64OSDTime = GetOSDTime();
    state.bSound = IsOpenSound();
    state.uVolume = GetVolume();
    state.ability = m_ability.GetPlayAbility();
    return state;
}

bool CBaseCameraPlaybackController::RestorePlayState(const PlayStateInfo& state)
{
    if (!m_pPlayback || !m_pCamera || !state.bPlaying || !HasPlaybackRight())
        return false;
    m_ability.SetPlayAbility(state.ability);
    return state.bReverse ? StartReversePlayback(state.i64OSDTime, false) : StartSequencePlayback(state.i64OSDTime);
}

} // namespace CalyxPlayWindow
