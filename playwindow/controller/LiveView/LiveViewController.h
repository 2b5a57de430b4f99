#pragma once
// Drives the live video of one play window through the preview library: start and
// stop, sound, voice talk, recording, snapshots, cycling and the tile's menu state.
// GUI thread only, except OnPreviewNotify (the preview library's thread).

#include <model/LiveViewEvent.h>
#include <model/ToolbarStruct.h>

#include <lumivue/PreviewObserver.h>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>
#include <qwindowdefs.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class CLiveViewMenuMgr;
class QWidget;

namespace calyxdesk {
class ICamera;
}
namespace Lumivue {
class CPreviewICamera;
class CCycleCamera;
}
namespace Sonivar {
struct Sharp;
struct TemperatureData;
}

class CThermometricData;
class CLiveManualThermometryData;

namespace CalyxPlayWindow {

class CLiveViewControllerPlugin;
class CPreviewCycleWrapper;

class CLiveViewController : public QObject, public Lumivue::CPreviewObserver
{
    Q_OBJECT
public:
    enum CycleState { CycleStopped = 0, Cycling = 1, CyclePaused = 2 };
    Q_ENUM(CycleState)

    // A live-view record is moved under a free name when this many tries all exist.
    static constexpr int kMaxFreeNameTries = 1000;
    // The largest picture that may be mailed.
    static constexpr qint64 kMaxEmailAttachmentBytes = 5 * 1024 * 1024;
    static constexpr int kManualRecordType = 6;

    CLiveViewController(QObject* pPlayWindow, QWidget* pVideoWidget, CLiveViewMenuMgr* pMenu,
                        CLiveViewControllerPlugin* pCameraSource);
    ~CLiveViewController() override;

    void OnPreviewNotify(const Lumivue::PreviewNotifyInfo* pInfo) override;

    bool StartPreview(int iCameraID, int iStreamCode);
    bool StopPreview();
    bool IsPreview() const;
    calyxdesk::ICamera* GetPreviewCamera() const;
    bool IsReconnecting() const { return m_bReconnecting.load(); }

    bool OpenSound();
    bool VoiceTalk(bool bTalk);
    static void SetVoiceChannel(unsigned int uChannel);
    static bool IsVoiceTalk();
    // True only when the device rejected the camera's stored stream key.
    bool CheckStreamKey(calyxdesk::ICamera* pCamera);
    std::string GetSkyletSession() const;
    // The tile's drawing over each frame (the window is the callback's user value).
    bool RegisterDrawFun(Lumivue::DrawFun pfnDraw, QObject* pWindow);
    void RegisterThermometricData(CThermometricData* pData);
    void UnregisterThermometricData();
    bool StartManualThermometry(CLiveManualThermometryData* pData);
    static bool StopManualThermometry(CLiveManualThermometryData* pData);
    bool IsManualThermometrySupported() const;
    // 1 tracking off, 2 on; 0 while not previewing.
    int GetTrackEnable();
    int TrackEnable();
    bool EagleEyeRotate(void* pTransform);
    bool EagleEyeSetParam(int iParamType, void* pParams);
    bool SetDisplayRegion(float fLeft, float fTop, float fRight, float fBottom);
    bool SetFirePointInfo(int iKind, bool bShow);
    bool RefreshPlay();
    bool IsRecording() const;
    bool SetRegion(const QVector<Sonivar::Sharp>& shapes);
    bool ClearAllBuffer();
    // The temperature at (fX, fY), fractions of the picture, into the player's read-out.
    bool GetTemperatureData(Sonivar::TemperatureData& record, int iWidth, int iHeight, float fX, float fY);
    // The host's custom tool bar (empty when it has none).
    static QList<CalyxPlayWindow::ToolbarStruct> GetToolbarConfig();

    // Recording and snapshots.
    bool StartRecord();
    bool StopLocalRecord();
    int GetRecordType() const;
    void SetRecordFinishFileState(const CLiveViewEvent& event);
    bool Snapshot(calyxdesk::ICamera* pCamera);
    bool SnapshotPreviewCamera();
    bool CustomSnapshot();
    bool PrintSnapshot();
    bool EmailSnapshot();
    // The size rule of a mailed picture: false (with the notice) when it is too large or unreadable.
    bool CheckEmailAttachment(const QString& strPicturePath);

    // Cycling.
    bool StartCycle(const QList<int>& cameraIDs, int iStreamType, unsigned int uCycleTime);
    bool StopCycle();
    bool PauseOrResumeCycle();
    bool RemoveCamera(int iCameraID);
    bool InsertCameraToCycle(int iCameraID, int iPosition);
    bool IsCameraInCycle(int iCameraID);
    bool TemporaryPreview(int iCameraID, int iStreamType);
    bool IsCycling() const;
    bool IsCyclePaused() const;
    std::vector<Lumivue::CCycleCamera> GetCycleCameras() const;
    bool SetStreamType(int iStreamType);
    CPreviewCycleWrapper* CycleWrapper() const { return m_pCycle.get(); }

    // Zero-channel zoom.
    bool IsZeroChannelZoomed();
    bool IsZeroChannelZoomFree();
    bool ZeroChannelZoom(float fX, float fY, bool bZoom);

    Lumivue::CPreviewICamera* Preview() const { return m_pPreview.get(); }

signals:
    void SignalUpdateLiveViewState(const CalyxPlayWindow::CLiveViewEvent& eventLiveView);
    void SignalUpdateCycleState(CalyxPlayWindow::CLiveViewController::CycleState enumCycleState);
    void SignalUpdateVoiceTalkState(bool bTalk);
    void SignalCustomPlayWindowToolBarChanged(const CalyxPlayWindow::ToolbarStruct& struToolbar);
    void SignalRecordFinishFileState();
    void SignalCloseShow();
    // The library's notification with the reconnecting state as it stood when it was sent.
    void SignalPreviewNotified(const CalyxPlayWindow::CLiveViewEvent& eventLiveView, bool bWasReconnecting);

public slots:
    void OnUpdateLiveViewState(const CalyxPlayWindow::CLiveViewEvent& eventLiveView);
    void OnUpdateVoiceTalkState(int idCamera, bool bTalk);
    void OnUpdateIPVoiceTalkState(int idCamera, bool bTalk);
    void OnRecordSpaceNotEnough();
    void OnMenuShow();
    void OnDrawDigitalZoom(const QVector<Sonivar::Sharp>& vsSharp);

private slots:
    void OnPreviewNotified(const CalyxPlayWindow::CLiveViewEvent& eventLiveView, bool bWasReconnecting);

private:
    // The zero channel's zoom as the device holds it; all false when it cannot be read.
    struct ZeroChannelZoomState
    {
        bool bZoomed = false;
        bool bFree = false;
    };

    QWidget* ParentWidget() const;
    WId VideoWindow();
    calyxdesk::ICamera* FindCamera(int iCameraID) const;
    bool HasCurrentCamera() const;
    bool CurrentZeroChannel(calyxdesk::ICamera*& pCamera) const;
    void SetStartedState(calyxdesk::ICamera* pCamera);
    void SetStoppedState(calyxdesk::ICamera* pCamera);
    void UpdateCameraStateAction(calyxdesk::ICamera* pCamera);
    void ShowReconnectSucceeded(calyxdesk::ICamera* pCamera, bool bWasReconnecting);
    void ShowReconnectNotice(calyxdesk::ICamera* pCamera, int iErrorModule, int iErrorCode);
    void StopTalkOf(calyxdesk::ICamera* pCamera);
    void UpdateTalkState(int idCamera, bool bTalk, bool bIPTalk);
    static void OnThermometricData(int iPort, Lumivue::ThermometricDataInfo* pInfo, void* pUser);
    bool TakeSnapshot(calyxdesk::ICamera* pCamera);
    // Snapshot's steps; the picture's path when they all succeed.
    std::optional<QString> SnapshotPath(calyxdesk::ICamera* pCamera);
    // One entry naming the first camera of the queue.
    static void WriteCycleLog(int iCode, const std::vector<Lumivue::CCycleCamera>& queue);
    ZeroChannelZoomState ReadZeroChannelZoom() const;
    bool StopRecordAsked();
    void FollowRecordEnd();

    QPointer<QObject> m_pPlayWindow;
    QPointer<QWidget> m_pVideoWidget;
    WId m_hVideoWnd = 0; // the handle last given to the library
    std::unique_ptr<Lumivue::CPreviewICamera> m_pPreview;
    std::unique_ptr<CPreviewCycleWrapper> m_pCycle;
    std::atomic<bool> m_bReconnecting{false};
    CLiveViewMenuMgr* m_pMenu = nullptr;
    CLiveViewControllerPlugin* m_pCameraSource = nullptr;
    int64_t m_i64RecordStartTime = 0;
    bool m_bEagleDevice = false;
    // The file of the running recording, and whether its end was asked for: a recording
    // that ends by itself could not be written.
    QString m_strRecordPath;
    bool m_bRecordStopAsked = false;
    // What the last start of manual thermometry returned; the data object's IsReceiving
    // tells whether it still runs.
    bool m_bManualThermometryRunning = false;
};

} // namespace CalyxPlayWindow

Q_DECLARE_METATYPE(CalyxPlayWindow::CLiveViewController::CycleState)
