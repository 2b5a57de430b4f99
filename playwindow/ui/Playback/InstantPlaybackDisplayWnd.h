#pragma once
// The display window a tile shows while it plays back around a moment: it makes its
// own instant playback controller and re-emits the controller's state as its own.

#include "BasePlaybackDisplayWnd.h"

#include <model/PlaybackRemoteEvent.h>

#include <cstdint>
#include <ctime>

namespace calyxdesk {
class ICamera;
}

namespace CalyxPlayWindow {

class CInstantPlaybackController;

class CInstantPlaybackDisplayWnd : public CBasePlaybackDisplayWnd
{
    Q_OBJECT
public:
    explicit CInstantPlaybackDisplayWnd(CPlaybackMenuManager* pMenu, QWidget* pParent = nullptr);
    ~CInstantPlaybackDisplayWnd() override;

    bool StartInstantPlayback(calyxdesk::ICamera* pCamera, int64_t i64Start, int64_t i64End, int64_t i64PlayTime);
    void StopInstantPlayback();
    bool IsSequencePlaybacking() const;
    bool IsSupportSyncPlayback() const;
    bool SetPlaybackTime(time_t tmTime);
    bool GetPictureSize(unsigned int* pWidth, unsigned int* pHeight);
    int GetPlaybackSpeed() const;
    uint16_t GetVolume() const;
    bool IsClips() const;
    bool IsOpenSound() const;
    bool OpenSound();
    bool CloseSound();
    bool SetVolume(ushort uVolume);
    bool Snapshot();

    CInstantPlaybackController* InstantController() const;

signals:
    void SignalStartPlaybackFailed();
    void SignalPlaybackStopped();
    void SignalPlaybackStarted();
    void SignalPlaySpeedChanged(int iSpeed);
    void SignalSoundChanged(bool bOpen);
    void SignalSoundValueChanged(uint uValue);
    void SignalSoundEnable(bool bEnable);
    void SignalRecordChanged(bool bRecord);
    void SignalScaleTypeChanged();

private slots:
    void OnPlaybackEvent(const CalyxPlayWindow::CPlaybackRemoteEvent& eventPlayback);
    void OnHideAllAction();
};

} // namespace CalyxPlayWindow
