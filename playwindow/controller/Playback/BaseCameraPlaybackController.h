#pragma once

#include "AbstractPlaybackController.h"
#include "PlaybackAbility.h"
#include "PlaybackPermission.h"
#include "PlaybackString.h"

#include <model/PlaybackRemoteEvent.h>

#include <calyxdesk/CameraStruct.h>
#include <calyxguitoolkit/DataObjectMapper.h>
#include <retrova/PlaybackObserver.h>
#include <sonivar/PlayerTypes.h>

#include <QMap>
#include <QPair>
#include <QPointer>
#include <QPolygon>
#include <QTimer>
#include <QVector>
#include <QWidget>

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace calyxdesk {
class ICamera;
}

namespace Retrova {
class CBasePlayback;
class CPlaybackCamera;
class CPlaybackFile;
} // namespace Retrova

namespace CalyxPlayWindow {

class CAbstractCameraPlaybackDelegate;
class CPlaybackMenuManager;
class CPlaybackThermometricData;

// Drives the recorded-video playback of one camera in one display window: owns the
// library's playback object, handles its notifications on the GUI thread and keeps the
// playback menu in step with the play state. Only OnPlaybackNotify runs on a library thread.
class CBaseCameraPlaybackController : public CAbstractPlaybackController,
                                      public Retrova::CPlaybackObserver,
                                      public CPlaybackPermission,
                                      public CPlaybackString
{
    Q_OBJECT
public:
    // Notification kinds of CPlaybackRemoteEvent.
    enum EventKind {
        EventOpening = 1,
        EventPlaying = 2,
        EventReopening = 3,
        EventSwitchFile = 4,
        EventStopped = 5,
        EventEnded = 6,
        EventFailed = 7,
        EventPaused = 8,
        EventSyncPaused = 9,
        EventResumed = 10,
        EventSpeedChanged = 11,
        EventSingleFrame = 12,
        EventNormal = 13,
        EventClipStarted = 15,
        EventClipStopped = 16,
        EventClipFinished = 17,
        EventClipFailed = 18,
        EventClipWriteFailed = 19,
        EventSoundOpened = 20,
        EventSoundClosed = 21,
        EventVolumeChanged = 22,
        EventSoundUsable = 23,
        EventPictureSize = 24,
        EventSnapshot = 25,
        EventEncrypted = 28,
        EventStreamKeyWanted = 31,
    };

    // Mapper keys: each binds one property of one playback menu action.
    enum MapperKey {
        KeyReverseEnabled = 1,
        KeyReverseVisible = 2,
        KeySequenceEnabled = 3,
        KeySequenceVisible = 4,
        KeyPauseEnabled = 5,
        KeyPauseVisible = 6,
        KeyStopEnabled = 7,
        KeyStopVisible = 8,
        KeyFrameEnabled = 9,
        KeyFrameVisible = 10,
        KeyReverseFrameEnabled = 11,
        KeyReverseFrameVisible = 12,
        KeyFastEnabled = 15,
        KeyFastVisible = 16,
        KeySlowEnabled = 17,
        KeySlowVisible = 18,
        KeySoundEnabled = 40,
        KeyTemperatureEnabled = 41,
        KeyTemperatureVisible = 42,
    };

    // A copy of the play state, to start again from later.
    struct PlayStateInfo
    {
        bool bPlaying = false;
        bool bReverse = false;
        bool bPause = false;
        bool bFrame = false;
        bool bClips = false;
        int iSpeed = 0;
        int64_t i64OSDTime = -1;
        bool bSound = false;
        uint16_t uVolume = 0;
        CPlaybackAbility::PlayAbility ability;
    };

    explicit CBaseCameraPlaybackController(QObject* pParent = nullptr);
    ~CBaseCameraPlaybackController() override;

    // ---- CAbstractPlaybackController
    int GetPort() override;
    bool RegisterDrawFun(Sonivar::DrawFun pfnDraw, void* pUser, unsigned int uValue) override;
    bool SetDisplayRegion(float fLeft, float fTop, float fRight, float fBottom) override;

    virtual void SetDelegate(QObject* pDelegate);
    virtual void Close();

    // ---- Retrova::CPlaybackObserver (library thread)
    void OnPlaybackNotify(const Retrova::PlaybackNotifyInfo* pInfo) override;

    // ---- windows, menu, getters
    void SetPlaybackWnd(QObject* pWindow);
    void SetPlaybackMenu(QObject* pMenu);
    CAbstractCameraPlaybackDelegate* GetDelegate() const;
    QWidget* GetPlaybackWnd() const;
    CPlaybackMenuManager* GetPlaybackMenu() const;
    calyxdesk::CameraStruct GetCameraInfo() const { return m_cameraInfo; }
    calyxdesk::ICamera* GetCamera() const { return m_pCamera; }
    CPlaybackThermometricData* GetPlaybackThermometricData() const { return m_pThermometricData.get(); }
    Retrova::CBasePlayback* GetPlayback() const;
    bool IsTemperatureDisplay() const { return m_bTemperatureDisplay; }
    bool IsEagleEyeState() const { return m_bEagleEyeState; }
    bool IsEagleEyeChannel() const { return m_bEagleEyeChannel; }
    CPlaybackAbility& GetAbility() { return m_ability; }
    QVariant GetMapperValue(int iKey) const { return m_mapper.GetMappedValue(iKey); }

    // ---- play-state queries of the library (false without a playback object)
    bool IsEnable() const;
    bool IsAbortToPlayback() const;
    bool IsPlaybacking() const;
    bool IsPause() const;
    bool IsFrame() const;
    bool IsClips() const;
    bool IsOpenSound() const;
    bool IsReversePlaybacking() const;
    bool IsSequencePlaybacking() const;
    bool IsConvertPlaybacking() const;
    bool IsPlayingNormally() const;

    // ---- camera and files
    bool SetPlaybackParams(calyxdesk::ICamera* pCamera, const std::vector<Retrova::CPlaybackFile*>& files,
                           int iKind);
    bool SetPlaybackCamera(calyxdesk::ICamera* pCamera);

    // ---- starting and stopping
    bool StartSequencePlayback(int64_t i64Time = -1);
    bool StartReversePlayback(int64_t i64Time = -1, bool bTranscode = false);
    bool StartConvertPlayback(int iResolution, int iBitRate, int iFrameRate, int64_t i64Time);
    void StopPlayback();
    bool SetPlaybackByFile(unsigned int uIndex);

    // ---- transport
    bool Pause(bool bPause);
    bool Fast();
    bool Slow();
    bool Normal();
    bool SetSpeedTo(int iSpeed);
    bool Frame();
    bool SetPlaybackTime(int64_t i64Time);
    int64_t GetOSDTime() const;
    int GetPlaybackSpeed() const;
    bool SetSmartPlayControl(const std::vector<Retrova::CPlaybackFile*>& files);
    bool SetSmartPlayControlMode(bool bOn);
    bool SetSmartPlayControlSpeed(int iEventSpeed, int iOtherSpeed);
    bool SetPlaySmartFileIndex(unsigned int uIndex);
    bool CancelSmartPlayControl();
    bool RefreshPlay();
    bool Rotate(int iAngle);
    bool ClearAllBuffer();
    bool GetPTZInfo(Sonivar::PTZInfo& info) const;
    bool GetTemperatureData(Sonivar::TemperatureData& data, int iWidth, int iHeight, float fX, float fY) const;
    int GetStreamHandle() const;
    uint16_t GetVolume() const;
    std::string GetLastSnapshotPath() const;

    // ---- snapshots and clips
    bool Snapshot();
    bool CustomSnapshot();
    bool StartClips();
    bool StopClips();

    // ---- sound
    bool OpenSound();
    bool CloseSound();
    bool SetVolume(uint16_t uVolume);

    // ---- view
    bool GetPictureSize(unsigned int* pWidth, unsigned int* pHeight);
    void SetEagleEyePlayBackParam(int iState);
    bool EagleEyeSwitch(int iCommand, void* pSwitch);
    bool EagleEyeRotate(tagKESTOSRTransformParam* pParam);
    void SetTemperatureDisplay(bool bOn);
    static void ThermometricDataCallback(int iPort, Sonivar::AdditionDataInfo* pInfo, void* pUser);
    // The last rule shapes received, for the display window's read-out.
    QMap<int, QPolygon> GetThermometricData() const { return m_mapRuleShapes; }

    // ---- other windows
    bool DisplayOnAnotherWindow(const QPair<int, QWidget*>& window);
    void DisplayOnAnotherWindowEx();

    // ---- encrypted streams and cloud devices
    bool CheckStreamKey(calyxdesk::ICamera* pCamera);
    void SkyletPlayCallback(int iType, int iErrorModule, int iErrorCode);

    // ---- play-state copies
    PlayStateInfo GetPlayState() const;
    bool RestorePlayState(const PlayStateInfo& state);

    // ---- menu state per play state
    void SetInitState();
    void SetReadyState();
    void SetOpeningState();
    void SetPlayingState();
    void SetPauseState();
    void SetFrameState();
    void SetStoppedState();
    void SetSpeedState();
    void UpdateFileKindActions();
    void SetHaltedKeys();
    void EnablePictureActions();
    bool StepSpeed(bool (Retrova::CPlaybackCamera::*pfnStep)());
    bool TakeSnapshot(QString& strPath);
    bool Transported(bool bDone, void (CBaseCameraPlaybackController::*pfnState)());
    void SetMapperValue(int iKey, bool bValue);

signals:
    void SignalInitPlayState();
    void SignalReadyPlayState();
    void SignalPlaybackStarted();
    void SignalSwitchFile();
    void SignalPlaybackStopped();
    void SignalUpdateOSDTime(time_t tmOSD);
    void SignalSetPlayTime(time_t tmPlay);
    void SignalPlaySpeedChanged(int iSpeed);
    void SignalSyncPause();
    void SignalCancelPause();
    void SignalRecordChanged(bool bRecord);
    void SignalPictureSizeChanged();
    void SignalPlayStateChanged();
    void SignalAboutToClear(uint uCameraID);
    void SignalEagleStateChanged(bool bState);
    void SignalSkyletPlayException(int iErrorModule, int iErrorCode);
    void SignalSkyletStreamKeyInput();
    void SignalParamChanged();
    void SignalPlaybackEvent(const CalyxPlayWindow::CPlaybackRemoteEvent& eventPlayback);

public slots:
    void OnDrawDigitalZoom(QVector<Sonivar::Sharp> vsSharp);
    void OnPlaybackEvent(const CalyxPlayWindow::CPlaybackRemoteEvent& eventPlayback);
    void OnTimerout();
    void OnRealRects(QMap<int, QPolygon> vcPolygons);

protected:
    QWidget* ParentWindow();
    // The common failure report: the host's last error, the camera's name and the operation.
    void ShowError(const QString& strOperation);
    // The play right, asked of the host with its own refusal message.
    bool HasPlaybackRight();
    // Keeps the sound state for the start that replaces a playback of the other direction.
    void KeepSoundForRestore(bool bOtherDirectionRuns);
    void RestoreSound();
    void HandleEncryptedStream(const CPlaybackRemoteEvent& event, bool& bToDelegate);
    void HandleStop(const CPlaybackRemoteEvent& event);
    void ShowEventError(const CPlaybackRemoteEvent& event, const QString& strOperation);
    void BindMenu(CPlaybackMenuManager* pMenu);
    void UnbindMenu(CPlaybackMenuManager* pMenu);

    CPlaybackAbility m_ability;
    CalyxGUIToolkit::CDataObjectMapper m_mapper;
    QPointer<CAbstractCameraPlaybackDelegate> m_pDelegate;
    std::unique_ptr<Retrova::CPlaybackCamera> m_pPlayback;
    QPointer<QWidget> m_pPlaybackWnd;
    QPointer<CPlaybackMenuManager> m_pMenu;
    QMap<int, QPointer<QWidget>> m_mapOtherWindows;
    calyxdesk::ICamera* m_pCamera = nullptr;
    calyxdesk::CameraStruct m_cameraInfo;
    QTimer* m_pTimer = nullptr;
    int64_t m_i64ClipStartTime = 0;
    bool m_bSetPlayTimeOnce = false;
    bool m_bRestoreSound = false;
    bool m_bSoundWasOpen = false;
    uint16_t m_uRestoreVolume = 0;
    bool m_bTemperatureDisplay = false;
    QMap<int, QPolygon> m_mapRuleShapes;
    bool m_bEagleEyeChannel = false;
    bool m_bEagleEyeState = false;
    std::string m_strSkyletSession;
    bool m_bSkyletStream = false;
    std::unique_ptr<CPlaybackThermometricData> m_pThermometricData;
    int m_iParamKind = 0;
};

} // namespace CalyxPlayWindow
