#pragma once

#include "ObserverableWrap.h"
#include "PlaybackObserver.h"
#include "PlaybackParam.h"

#include <calyxdesk/CameraStruct.h>
#include <sonivar/PlayBase.h>
#include <sonivar/PlayerTypes.h>

#include <qwindowdefs.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace calyxdesk {
class ICamera;
}

namespace Retrova {

class CPlaybackFile;
class CPlaybackVideo;
class CWorkerThread;

// Plays recorded files along a playback clock. Speeds are 2^s for s in -4..4;
// gaps between files are skipped; the end of the last file ends the playback.
// Every notification reaches the observers on the object's own thread, in order.
class CBasePlayback : public CObserverableWrap<CPlaybackObserver>
{
public:
    static constexpr int kMinSpeed = -4;
    static constexpr int kMaxSpeed = 4;

    CBasePlayback();
    ~CBasePlayback() override;

    int GetPort() const;
    Sonivar::CPlayBase* GetPlayer() { return &m_player; }

    // ---- starting and stopping
    bool StartSequencePlayback(const PlaybackParam& param);
    bool StartReversePlayback(const PlaybackParam& param);
    // Returns when the stop is reported and no notification or frame of the playback can still arrive.
    bool StopPlayback(bool bSync = false, int iReserved1 = 0, int iReserved2 = 0);

    // ---- transport
    bool Pause(bool bPause);
    bool Frame();                  // one frame in the playing direction
    bool Normal();                 // speed 1, leaves single frame and pause
    bool SetPlaybackTime(int64_t i64Time, bool bSync = false, bool bReserved = false);
    bool SetPlaybackByFile(unsigned int uIndex, bool bSync = false);
    int GetPlaybackSpeed() const;
    int64_t GetOSDTime() const;    // seconds of the frame shown; -1 before the first
    const CPlaybackFile* GetCurPlayFile() const;
    bool IsGetStreamFromNAS() const;

    // ---- state
    bool IsEnable() const;         // camera and files set
    bool IsAbortToPlayback() const; // being opened
    bool IsPlaybacking() const;
    bool IsPause() const;
    bool IsFrame() const;
    bool IsReversePlaybacking() const;
    bool IsSequencePlaybacking() const;
    bool IsConvertPlaybacking() const;
    bool IsClips() const;
    bool IsOpenSound() const;

    // ---- sound (the recordings carry no audio track: only the state is kept)
    bool OpenSound();
    bool CloseSound();
    bool SetVolume(uint16_t uVolume);
    uint16_t GetVolume() const;

    // ---- pictures and clips
    bool Snapshot();
    std::string GetLastSnapshotPath() const;
    void SetLastSnapshotPath(const std::string& strPath);
    bool StartClips();
    bool StopClips();

    // ---- drawing and view
    bool RegisterDrawFun(Sonivar::DrawFun pfnDraw, void* pUser, unsigned int uReserved = 0);
    // A thermal camera's thermometry block with each frame, on the playback's thread; null removes
    // the callback and returns only when no call of it runs.
    bool ReisterPlaybackThermometricDataFun(int iPort, Sonivar::AdditionDataFun pfnData, void* pUser);
    bool OpenShowRegion();
    bool CloseShowRegion();
    bool SetRegion(const std::vector<Sonivar::Sharp>& shapes, int iReserved = 0);
    bool SetDisplayRegion(float fLeft, float fTop, float fRight, float fBottom);
    bool GetPictureSize(unsigned int* pWidth, unsigned int* pHeight) const;
    bool DisplayOnAnotherWindow(int iIndex, WId hWnd, bool bShow);
    bool RefreshPlay();
    bool Rotate(int iAngle);
    bool ClearAllBuffer();
    bool GetPTZInfo(Sonivar::PTZInfo& info) const;
    bool GetTemperatureData(Sonivar::TemperatureData& data, int iWidth, int iHeight, float fX, float fY) const;
    int GetStreamHandle() const;

    // ---- fish-eye expansion
    bool SetEagleEyePlayBackParam(const EagleEyeParam& param);
    bool EagleEyeSetParam(int iCommand, void* pSwitch);
    bool EagleEyeRotate(tagKESTOSRTransformParam* pParam);

    // ---- cloud-service devices
    void SetSkyletSession(const std::string& strSession);
    bool SkyletPlayCallback(int iType, int iErrorModule, int iErrorCode);

protected:
    bool SetParamsImpl(WId hWnd, calyxdesk::ICamera* pCamera, const std::vector<CPlaybackFile*>& files);
    bool SetCameraImpl(calyxdesk::ICamera* pCamera);
    void DisableParamsImpl();
    bool SetSpeed(int iSpeed);
    bool SetSmartFiles(const std::vector<CPlaybackFile*>& files);
    bool SetSmartMode(bool bOn);
    bool SetSmartSpeeds(int iEventSpeed, int iOtherSpeed);
    bool SeekSmartFile(unsigned int uIndex);

private:
    friend struct SimulationAccess;
    using Clock = std::chrono::steady_clock;
    enum class Mode { Stopped, Opening, Playing };

    bool Start(const PlaybackParam& param, bool bReverse);
    // Where playing from tMs in a direction lands: a file index and a time, false for none.
    bool LocateLocked(int64_t i64TimeMs, bool bReverse, int& iIndex, int64_t& i64AtMs) const;
    int64_t ClockLocked(Clock::time_point now) const;
    void ReanchorLocked(Clock::time_point now);
    int64_t FrameMsLocked(int64_t i64ClockMs) const;
    int64_t FrameStepMs(int64_t i64FrameMs, int iFrames) const;
    // Applies the file bounds to the clock; false when the playback has reached its end.
    bool BoundLocked(int64_t& i64ClockMs, std::vector<PlaybackNotifyInfo>& notes);
    PlaybackNotifyInfo NoteLocked(int iCode) const;
    void Post(int iCode);
    void PostNote(const PlaybackNotifyInfo& info);
    void Deliver(const PlaybackNotifyInfo& info);
    void Tick();
    void Open(uint64_t u64Generation);
    void ShowAt(int64_t i64FrameMs, uint64_t u64Generation);
    void ShowFrame(int64_t i64FrameMs); // worker
    void DeliverThermometry(int64_t i64FrameMs); // worker
    void PollClip();                    // worker: reports a clip whose write failed
    void FinishClip();                  // worker: ends a running clip, waits for its file and reports it
    bool TakeInjected() const;
    // In smart mode the speed follows whether the clock is in an event; true when it changed.
    bool SmartSpeedLocked(int64_t i64ClockMs);

    Sonivar::CPlayBase m_player;
    mutable std::mutex m_mutex;
    bool m_bEnable = false;
    calyxdesk::ICamera* m_pCamera = nullptr;
    calyxdesk::CameraStruct m_camera;
    std::vector<std::unique_ptr<CPlaybackFile>> m_files;
    int m_iFps = 25;
    int m_iWidth = 1280;
    int m_iHeight = 720;
    bool m_bThermal = false;
    Mode m_mode = Mode::Stopped;
    bool m_bReverse = false;
    bool m_bSync = false;
    bool m_bConvert = false;
    bool m_bPaused = false;
    bool m_bFrame = false;
    int m_iSpeed = 0;
    int64_t m_i64AnchorMs = 0;
    Clock::time_point m_anchorWall;
    int m_iCurrent = -1;
    uint64_t m_u64Generation = 0;
    bool m_bPictureSizeKnown = false;
    bool m_bSound = false;
    uint16_t m_uVolume = 0x7FFF;
    bool m_bShowRegion = false;
    int m_iRotate = 0;
    EagleEyeParam m_eagleEye;
    PlaybackParam m_lastStart;     // the last start request, as given
    bool m_bEagleEyeOn = false;
    int m_iEagleEyeCommand = 0;               // the last switch request, as given
    std::vector<uint8_t> m_eagleEyeSwitch;
    std::string m_strSkyletSession;
    std::string m_strLastSnapshotPath;
    std::vector<std::pair<int64_t, int64_t>> m_smartRanges; // event files, ms, in time order
    bool m_bSmart = false;
    int m_iSmartEventSpeed = 0;
    int m_iSmartOtherSpeed = kMaxSpeed;

    std::recursive_mutex m_dataMutex; // held while the thermometry callback runs
    Sonivar::AdditionDataFun m_pfnData = nullptr;
    void* m_pDataUser = nullptr;
    std::atomic<uint64_t> m_u64DataCalls{0};

    std::unique_ptr<CPlaybackVideo> m_video;
    std::unique_ptr<CWorkerThread> m_worker; // last: joined first
};

} // namespace Retrova
