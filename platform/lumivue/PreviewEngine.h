#pragma once
// The working part of a preview object: its thread, its callbacks and its stream.

#include "LumivueTypes.h"

#include <calyxdesk/Simulation.h>
#include <mediakit/SyntheticCamera.h>

#include <QImage>
#include <QRectF>
#include <QtGui/qwindowdefs.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace MediaKit {
class CMediaDecoder;
class CMediaWriter;
class CPicturePool;
}

namespace Lumivue {

class CFrameSlot;
class CPreviewObserver;

class CPreviewEngine
{
public:
    struct Source
    {
        int iCameraID = -1;
        std::string strName;
        int iLoginID = -1;
        int iChannel = 0;
        int iCategory = 0;
        calyxdesk::Simulation::CameraMedia media;
    };

    CPreviewEngine();
    ~CPreviewEngine();

    bool RegisterObserver(CPreviewObserver* pObserver);
    bool SyncUnregisterObserver(CPreviewObserver* pObserver);

    bool Start(WId hWnd, int iStreamType, const Source& source);
    bool Stop();
    bool IsRunning() const;
    void SetStreamType(int iStreamType);
    int StreamType() const;
    Source CurrentSource() const;

    bool SetSound(bool bOpen);
    bool IsSoundOpen() const;
    bool SetDrawFun(DrawFun pfnDraw, void* pUser);
    int PlayPort() const;
    bool SetThermometricDataFun(int iPort, ThermometricDataFun pfnData, void* pUser);
    bool SetShowRegion(bool bShow);
    bool IsShowRegion() const;
    bool SetDisplay(bool bShow);
    bool SetDisplayRegion(const QRectF& region);
    bool PictureSize(int& iWidth, int& iHeight) const;
    QImage LastFrame() const;
    void ClearFrames();
    void SetEagle(bool bEagle);
    bool IsEagle() const;
    void SetPanoramic(bool bOn);
    bool IsPanoramic() const;
    // The eagle-eye soft view on top of where the camera looks: steps in radians, zoom step.
    // A negative vertical step turns the view up, as on the device.
    void TurnSoftView(float fHorizontal, float fVertical, float fZoom);
    MediaKit::PtzView SoftView() const;
    void SetShapes(int iKind, std::vector<RegionShape> shapes);
    bool ReadTemperature(float fX, float fY, TemperatureReading& reading) const;
    bool SetFirePoint(int iKind, bool bShow);
    bool IsFirePointShown(int iKind) const;
    std::string LastSnapshotPath() const;
    void SetLastSnapshotPath(const std::string& strPath);

    // The injected failure for the next call, when there is one (then the last error is set).
    // Local recording of what the window shows into an MP4 file.
    bool StartRecord(const std::string& strPath);
    bool StopRecord();
    bool IsRecording() const;

    bool TakeInjectedFailure();
    void FailNext(int iErrorModule, int iErrorCode);
    void Notify(const PreviewNotifyInfo& info);
    void SetStreamLost(bool bLost, int iErrorModule, int iErrorCode);
    int64_t FramesDelivered() const { return m_i64Delivered.load(); }
    int64_t FramesAllocated() const;
    int64_t CallbacksAfterStop() const { return m_i64AfterStop.load(); }
    bool HasThermometricDataFun() const;

private:
    void Run();
    void Dispatch(const PreviewNotifyInfo& info);
    // Draws and delivers the next frame of the synthetic camera; returns when the one after is due.
    int64_t RenderFrame(uint64_t uGeneration);
    void Deliver(QImage frame, int64_t i64FrameMs, uint64_t uGeneration);
    void DecodeLoop(std::string strUrl, uint64_t uGeneration);
    void PushNotification(int iCode, int iErrorModule = 0, int iErrorCode = 0, const std::string& strText = {});
    bool OnWorker() const { return std::this_thread::get_id() == m_workerID; }
    // Waits until no callback runs (not from a callback itself).
    void WaitForCallbacks();
    void StopDecoder(std::unique_lock<std::mutex>& lock);
    // Closes the file of a recording (with the callbacks held); the notifications of its end.
    void FinishRecording(bool bFromWorker);
    void Record(const QImage& frame, int64_t i64FrameMs);
    // The shapes of every kind, as the window draws them (with m_mutex).
    std::vector<RegionShape> AllShapes() const;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_drained; // the worker has no notification left
    std::mutex m_callbackMutex;       // held while a callback runs
    std::thread m_worker;
    std::thread::id m_workerID;
    bool m_bQuit = false;
    bool m_bDispatching = false;      // a popped notification is on its way to the observers
    // The frames drawn here: their memory comes back once nobody holds them, so a
    // running preview allocates no frame after its first few.
    const std::shared_ptr<MediaKit::CPicturePool> m_pFramePool;

    std::deque<PreviewNotifyInfo> m_notifications;
    std::vector<CPreviewObserver*> m_observers;
    DrawFun m_pfnDraw = nullptr;
    void* m_pDrawUser = nullptr;
    ThermometricDataFun m_pfnThermometry = nullptr;
    void* m_pThermometryUser = nullptr;

    bool m_bRunning = false;
    uint64_t m_uGeneration = 0;
    Source m_source;
    int m_iStreamType = 0;
    int m_iPort = -1;
    bool m_bSound = false;
    bool m_bShowRegion = false;
    bool m_bDisplay = true;
    bool m_bEagle = false;
    bool m_bPanoramic = false;
    MediaKit::PtzView m_softView;          // offsets: pan, tilt; zoom factor
    std::map<int, std::vector<RegionShape>> m_shapes;
    std::vector<int> m_firePoints;
    QRectF m_displayRegion;
    std::shared_ptr<CFrameSlot> m_slot;
    std::unique_ptr<MediaKit::CSyntheticCamera> m_pCamera;  // worker only
    int64_t m_i64NextFrameMs = 0;
    bool m_bPictureShown = false;
    bool m_bLost = false;                 // a synthetic stream held back by the control surface
    QImage m_lastFrame;
    QSize m_pictureSize;
    std::string m_strLastSnapshot;

    // A url source: decoded on a thread of its own, handed over latest-wins.
    std::thread m_decoder;
    MediaKit::CMediaDecoder* m_pDecoder = nullptr;
    bool m_bDecoderStop = false;
    std::deque<QImage> m_pendingFrames;   // a live source keeps one, a file a few

    bool m_bRecording = false;
    std::string m_strRecordPath;
    std::unique_ptr<MediaKit::CMediaWriter> m_pWriter; // with m_callbackMutex held

    bool m_bFailNext = false;
    int m_iFailModule = 0;
    int m_iFailCode = 0;
    std::atomic<int64_t> m_i64Delivered{0};
    bool m_bStopReturned = false;          // set with the callbacks held, as Stop returns
    std::atomic<int64_t> m_i64AfterStop{0};
};

} // namespace Lumivue
