#include "PreviewEngine.h"
#include "PreviewObserver.h"
#include "SimulationState.h"
#include "VideoSurface.h"

#include <corvel/LastError.h>
#include <gdi/Simulation.h>
#include <corvel/Log.h>
#include <mediakit/FrameStamp.h>
#include <mediakit/MediaDecoder.h>
#include <mediakit/MediaWriter.h>
#include <mediakit/PicturePool.h>

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstring>
#include <utility>

namespace Lumivue {

namespace {

// Shared by all engines and atomic, since they may start on different threads. A restart takes a
// new number, so a port kept from an earlier run no longer matches.
std::atomic<int> g_nextPort{0};

// Frames a file read unpaced may decode ahead of the worker.
constexpr size_t kFileFramesAhead = 3;
// A paced file whose time stamps leap forward by more than this, or step back at all,
// is paced afresh from that frame.
constexpr int64_t kMaxPacedStepMs = 1000;
// The frame time assumed where a file does not tell its rate.
constexpr int64_t kDefaultFrameStepMs = 40;
// Free frame buffers kept: one drawn, one held as the last frame, one in the window.
constexpr size_t kSpareFrames = 3;

// The error code of a failed open or read: what the source told, else the step that failed.
int StreamErrorCode(MediaKit::CMediaDecoder::Failure failure, int iOtherwise)
{
    using Failure = MediaKit::CMediaDecoder::Failure;
    switch (failure) {
    case Failure::Refused:
        return PREVIEW_ERROR_STREAM_REFUSED;
    case Failure::NoData:
        return PREVIEW_ERROR_STREAM_NO_DATA;
    case Failure::Denied:
        return PREVIEW_ERROR_STREAM_DENIED;
    case Failure::NotFound:
        return PREVIEW_ERROR_STREAM_NOT_FOUND;
    case Failure::Unreachable:
        return PREVIEW_ERROR_STREAM_UNREACHABLE;
    default:
        return iOtherwise;
    }
}

int64_t NowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

void LogInfo(const std::string& strText)
{
    Corvel::details::CLog::Info("Lumivue", strText, LOG4CXX_LOCATION);
}

// Copies the bytes in native order, which avoids writing through a cast pointer. There is no
// bounds check: offset plus the size of T must lie inside the block.
template <typename T>
void Put(std::vector<unsigned char>& block, size_t offset, T value)
{
    std::memcpy(block.data() + offset, &value, sizeof(T));
}

// The measuring rules of a simulated thermal camera: one region and one point, whose
// temperatures drift slowly with time. Positions are fractions of the picture.
struct RegionRule
{
    float fMin, fMax, fAverage, fDifference;
};
constexpr QRectF kRegionRule(0.2, 0.2, 0.3, 0.3);
constexpr QPointF kPointRule(0.7, 0.3);

// Climbs by 0.01 every 100 ms and falls back to 0 after ten seconds: at 12345 ms, 123 % 100 = 23
// gives 0.23.
float Drift(int64_t i64Ms)
{
    return static_cast<float>((i64Ms / 100) % 100) / 100.0f;
}

// Minimum and maximum drift together, so the difference stays 48.5 - 21.0 = 27.5.
RegionRule RegionAt(int64_t i64Ms)
{
    const float f = Drift(i64Ms);
    return {21.0f + f, 48.5f + f, 30.2f + f, 27.5f};
}

float PointAt(int64_t i64Ms)
{
    return 36.6f + Drift(i64Ms);
}

// The block a thermal camera sends with each frame.
std::vector<unsigned char> ThermometryBlock(int64_t i64Ms)
{
    // Byte offsets. The first group counts from the start of the block, the second from the start
    // of a rule. Rule 0 begins at 116 and rule 1 at 116 + 208 = 324.
    constexpr size_t kUnit = 40, kRuleCount = 71, kRules = 116, kRuleStride = 208;
    constexpr size_t kMin = 40, kMax = 44, kAverage = 48, kDifference = 52, kPointCount = 72, kPoints = 76;
    constexpr int kThousandths = 1000;
    std::vector<unsigned char> block(kThermometricDataLength, 0);
    Put<int32_t>(block, kUnit, 0);
    // Must match the number of rules written below.
    block[kRuleCount] = 2;
    size_t r = kRules;
    const RegionRule region = RegionAt(i64Ms);
    Put<int32_t>(block, r, 1);
    Put<float>(block, r + kMin, region.fMin);
    Put<float>(block, r + kMax, region.fMax);
    Put<float>(block, r + kAverage, region.fAverage);
    Put<float>(block, r + kDifference, region.fDifference);
    // Corners go round the rectangle, not in rows. In thousandths they are (200,200), (500,200),
    // (500,500) and (200,500).
    const QPointF corners[4] = {kRegionRule.topLeft(), kRegionRule.topRight(), kRegionRule.bottomRight(),
                                kRegionRule.bottomLeft()};
    Put<int32_t>(block, r + kPointCount, 4);
    for (int i = 0; i < 4; ++i) {
        Put<int32_t>(block, r + kPoints + 8 * i, qRound(corners[i].x() * kThousandths));
        Put<int32_t>(block, r + kPoints + 8 * i + 4, qRound(corners[i].y() * kThousandths));
    }
    // The point rule fills in only its average; its minimum, maximum and difference stay zero from
    // the initial fill.
    r = kRules + kRuleStride;
    Put<int32_t>(block, r, 3);
    Put<float>(block, r + kAverage, PointAt(i64Ms));
    Put<int32_t>(block, r + kPointCount, 1);
    Put<int32_t>(block, r + kPoints, qRound(kPointRule.x() * kThousandths));
    Put<int32_t>(block, r + kPoints + 4, qRound(kPointRule.y() * kThousandths));
    return block;
}

} // namespace

namespace Simulation {

std::vector<unsigned char> ThermometryBlockAt(int64_t i64Ms)
{
    return ThermometryBlock(i64Ms);
}

} // namespace Simulation

CPreviewEngine::CPreviewEngine() : m_pFramePool(std::make_shared<MediaKit::CPicturePool>(kSpareFrames))
{
    m_worker = std::thread(&CPreviewEngine::Run, this);
    std::unique_lock<std::mutex> lock(m_mutex);
    m_workerID = m_worker.get_id();
}

CPreviewEngine::~CPreviewEngine()
{
    // Stopping comes before m_bQuit because Run tests that flag ahead of the queue and would leave
    // undelivered notices behind.
    Stop();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bQuit = true;
    }
    m_wake.notify_all();
    m_drained.notify_all();
    if (OnWorker())
        m_worker.detach(); // deleted from its own callback: the loop ends after it
    else
        m_worker.join();
}

// Registering twice has no further effect, so one unregister is enough. The pointer is not owned
// and must stay valid until it is unregistered.
bool CPreviewEngine::RegisterObserver(CPreviewObserver* pObserver)
{
    if (!pObserver)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (std::find(m_observers.begin(), m_observers.end(), pObserver) == m_observers.end())
        m_observers.push_back(pObserver);
    return true;
}

bool CPreviewEngine::SyncUnregisterObserver(CPreviewObserver* pObserver)
{
    bool bFound;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = std::find(m_observers.begin(), m_observers.end(), pObserver);
        bFound = it != m_observers.end();
        if (bFound)
            m_observers.erase(it);
    }
    // Waits even if the observer was not found, as another thread may have removed it while its
    // callback still runs. After a call from outside the worker, the observer can be destroyed.
    WaitForCallbacks();
    return bFound;
}

void CPreviewEngine::WaitForCallbacks()
{
    // Taking and releasing the mutex is the whole wait. The worker skips it, because inside a
    // callback it already holds this mutex and would block itself.
    if (!OnWorker())
        std::lock_guard<std::mutex> wait(m_callbackMutex);
}

bool CPreviewEngine::Start(WId hWnd, int iStreamType, const Source& source)
{
    // A second Start is a full restart: observers get the stopped code of the old run before the
    // started code of the new one.
    if (IsRunning())
        Stop();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bRunning = true;
        m_bStopReturned = false;
        ++m_uGeneration;
        m_source = source;
        m_iStreamType = iStreamType;
        m_iPort = g_nextPort++;
        // Each run gets its own slot, loaded with the region, shapes and display switch that the
        // engine keeps between runs.
        m_slot = std::make_shared<CFrameSlot>(hWnd, source.iCameraID);
        m_slot->SetRegion(m_displayRegion);
        m_slot->SetShapes(AllShapes());
        // Under the lock: another thread may turn the display or stop meanwhile.
        if (!m_bDisplay)
            m_slot->SetDisplay(false);
        m_bPictureShown = false;
        m_bLost = false;
        // Zero makes the first rendered frame due at once.
        m_i64NextFrameMs = 0;
        m_lastFrame = QImage();
        // Queued before the decoding thread exists, so no connection code can come ahead of the
        // started code.
        PreviewNotifyInfo started;
        started.iCode = PREVIEW_STARTED;
        started.iCameraID = source.iCameraID;
        m_notifications.push_back(started);
        if (!source.media.strUrl.empty()) {
            m_bDecoderStop = false;
            m_pendingFrames.clear();
            m_decoder = std::thread(&CPreviewEngine::DecodeLoop, this, source.media.strUrl, m_uGeneration);
        }
    }
    m_wake.notify_all();
    return true;
}

// The caller holds m_mutex and gets it back locked, but it is released in between, so state read
// before the call may have changed.
void CPreviewEngine::StopDecoder(std::unique_lock<std::mutex>& lock)
{
    if (!m_decoder.joinable())
        return;
    m_bDecoderStop = true;
    // Interrupt is meant for a decoder busy in a blocking call. m_pDecoder is set and cleared
    // under the same mutex, so it cannot dangle here.
    if (m_pDecoder)
        m_pDecoder->Interrupt();
    m_pendingFrames.clear();
    // Moved out while locked, so a second caller finds nothing to join. The join itself needs the
    // mutex free, because DecodeLoop locks it several times on its way out.
    std::thread decoder = std::move(m_decoder);
    lock.unlock();
    m_wake.notify_all();
    decoder.join();
    lock.lock();
}

bool CPreviewEngine::Stop()
{
    // The file ends before the preview does: its codes come before the stopped code.
    FinishRecording(OnWorker());
    std::shared_ptr<CFrameSlot> slot;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_bRunning)
            return false;
        m_bRunning = false;
        // A frame the worker is still preparing now carries an old generation, and Deliver drops
        // it.
        ++m_uGeneration;
        slot = std::move(m_slot);
        // Joined before the stopped code is queued: the decoding thread closes a running packet
        // copy as it ends, and its recording codes must come first.
        StopDecoder(lock);
        m_bPictureShown = false;
        m_bSound = false;
        m_lastFrame = QImage();
        m_pFramePool->Clear();
        m_iPort = -1;
        PreviewNotifyInfo stopped;
        stopped.iCode = PREVIEW_STOPPED;
        stopped.iCameraID = m_source.iCameraID;
        m_notifications.push_back(stopped);
    }
    m_wake.notify_all();
    if (slot)
        slot->Deactivate();
    // The stopped notice and what came before it reach the observers before Stop
    // returns, so nothing arrives afterwards. Observers never block on this thread.
    if (!OnWorker()) {
        // Two conditions are needed: the queue may be empty while its last notice is still being
        // dispatched. The worker cannot wait here, since it is the one that empties the queue.
        std::unique_lock<std::mutex> lock(m_mutex);
        m_drained.wait(lock, [this] { return (m_notifications.empty() && !m_bDispatching) || m_bQuit; });
    }
    // Waits for the running callback; any after this one counts as late.
    std::unique_lock<std::mutex> callbacks(m_callbackMutex, std::defer_lock);
    if (!OnWorker())
        callbacks.lock();
    // From here on Dispatch counts deliveries in m_i64AfterStop, until the next Start clears the
    // flag.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bStopReturned = true;
    return true;
}

bool CPreviewEngine::StartRecord(const std::string& strPath)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_bRunning) {
            Corvel::SetLastError(PREVIEW_MODULE_PREVIEW, PREVIEW_ERROR_NOT_PREVIEWING);
            return false;
        }
        // A running recording keeps its first path; the new path is ignored although the call
        // succeeds.
        if (m_bRecording)
            return true;
        // No file is opened yet. The picture size is known only with a frame, so Record or the
        // decoding thread opens it, and a failure there shows up as a later PREVIEW_RECORD_STATE.
        m_bRecording = true;
        m_strRecordPath = strPath;
        PreviewNotifyInfo started;
        started.iCode = PREVIEW_RECORD_STARTED;
        started.iCameraID = m_source.iCameraID;
        started.strText = strPath;
        m_notifications.push_back(started);
    }
    m_wake.notify_all();
    return true;
}

bool CPreviewEngine::StopRecord()
{
    if (!IsRecording()) {
        Corvel::SetLastError(PREVIEW_MODULE_PREVIEW, PREVIEW_ERROR_NOT_PREVIEWING);
        return false;
    }
    FinishRecording(OnWorker());
    return true;
}

bool CPreviewEngine::IsRecording() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bRecording;
}

// Ends a recording and queues its codes: the state code, then the finished code with the path if
// the file holds at least one frame. bFromWorker says that the caller already holds
// m_callbackMutex, which guards m_pWriter against a frame being written at the same time.
void CPreviewEngine::FinishRecording(bool bFromWorker)
{
    std::unique_lock<std::mutex> callbacks(m_callbackMutex, std::defer_lock);
    if (!bFromWorker)
        callbacks.lock();
    std::string strPath;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_bRecording)
            return;
        // Cleared under the lock, so when two threads stop at once only one goes on to close the
        // writer.
        m_bRecording = false;
        strPath = m_strRecordPath;
        if (!m_source.media.strUrl.empty()) {
            // The decoding thread finishes the copy of a url source and reports it.
            m_wake.notify_all();
            return;
        }
    }
    bool bWritten = false;
    if (m_pWriter) {
        // The file counts as written only if closing works and a frame went in. Stopping before
        // the first frame leaves no writer, and only the state code is sent.
        bWritten = m_pWriter->Close() && m_pWriter->FramesWritten() > 0;
        m_pWriter.reset();
    }
    PushNotification(PREVIEW_RECORD_STATE);
    if (bWritten)
        PushNotification(PREVIEW_RECORD_FILE_FINISHED, 0, 0, strPath);
}

// Runs on the worker inside Deliver, with m_callbackMutex held. The writer is created on the first
// frame, which fixes the width and height of the file.
void CPreviewEngine::Record(const QImage& frame, int64_t i64FrameMs)
{
    // No writer: the first frame, or a draw callback has just stopped the recording.
    if (!m_pWriter) {
        std::string strPath;
        int iFps;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_bRecording)
                return;
            strPath = m_strRecordPath;
            // The rate falls back to 25 if the source gives none.
            iFps = m_source.media.iFps > 0 ? m_source.media.iFps : 25;
        }
        m_pWriter = std::make_unique<MediaKit::CMediaWriter>();
        if (!m_pWriter->Open(strPath, frame.width(), frame.height(), iFps)) {
            LogInfo("Recording failed: " + m_pWriter->ErrorText());
            // Dropped before finishing, so that FinishRecording sees no writer and reports no
            // finished file.
            m_pWriter.reset();
            FinishRecording(true);
            return;
        }
    }
    if (!m_pWriter->WriteFrame(frame, i64FrameMs)) {
        LogInfo("Recording failed: " + m_pWriter->ErrorText());
        // The frames written so far are kept: if the file still closes properly, the finished code
        // follows.
        FinishRecording(true);
    }
}

bool CPreviewEngine::IsRunning() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bRunning;
}

// Only stored; a running preview is not restarted.
void CPreviewEngine::SetStreamType(int iStreamType)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_iStreamType = iStreamType;
}

int CPreviewEngine::StreamType() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_iStreamType;
}

CPreviewEngine::Source CPreviewEngine::CurrentSource() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_source;
}

bool CPreviewEngine::SetSound(bool bOpen)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_bRunning) {
            Corvel::SetLastError(PREVIEW_MODULE_PREVIEW, PREVIEW_ERROR_NOT_PREVIEWING);
            return false;
        }
        // Observers hear of real changes only; setting the same state again succeeds silently.
        if (m_bSound == bOpen)
            return true;
        m_bSound = bOpen;
        PreviewNotifyInfo info;
        info.iCode = bOpen ? PREVIEW_SOUND_OPENED : PREVIEW_SOUND_CLOSED;
        info.iCameraID = m_source.iCameraID;
        m_notifications.push_back(info);
    }
    m_wake.notify_all();
    return true;
}

bool CPreviewEngine::IsSoundOpen() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bSound;
}

bool CPreviewEngine::SetDrawFun(DrawFun pfnDraw, void* pUser)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pfnDraw = pfnDraw;
        m_pDrawUser = pfnDraw ? pUser : nullptr;
    }
    // After clearing, the old function is no longer running, so the caller can release what pUser
    // points to. A call from inside a callback cannot wait and returns at once.
    if (!pfnDraw)
        WaitForCallbacks();
    return true;
}

int CPreviewEngine::PlayPort() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_iPort;
}

bool CPreviewEngine::SetThermometricDataFun(int iPort, ThermometricDataFun pfnData, void* pUser)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Setting needs the port of the running preview. The test for negative ports matters
        // because m_iPort is -1 when stopped, and passing -1 would otherwise match. Clearing works
        // with any port.
        if (pfnData && (iPort < 0 || iPort != m_iPort)) {
            Corvel::SetLastError(PREVIEW_MODULE_PREVIEW, PREVIEW_ERROR_NOT_PREVIEWING);
            return false;
        }
        m_pfnThermometry = pfnData;
        m_pThermometryUser = pfnData ? pUser : nullptr;
    }
    if (!pfnData)
        WaitForCallbacks();
    return true;
}

bool CPreviewEngine::SetShowRegion(bool bShow)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Hiding is allowed at any time; only showing needs a running preview.
    if (bShow && !m_bRunning) {
        Corvel::SetLastError(PREVIEW_MODULE_PREVIEW, PREVIEW_ERROR_NOT_PREVIEWING);
        return false;
    }
    m_bShowRegion = bShow;
    return true;
}

bool CPreviewEngine::HasThermometricDataFun() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pfnThermometry != nullptr;
}

bool CPreviewEngine::IsShowRegion() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bShowRegion;
}

bool CPreviewEngine::SetDisplay(bool bShow)
{
    std::shared_ptr<CFrameSlot> slot;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bDisplay = bShow;
        // The slot is shared, so the copy keeps it alive even if Stop lets go of it before the
        // call below.
        slot = m_slot;
    }
    if (slot)
        slot->SetDisplay(bShow);
    return true;
}

bool CPreviewEngine::SetDisplayRegion(const QRectF& region)
{
    const QRectF whole(0, 0, 1, 1);
    // Flips negative sizes and cuts the region to the unit square: (0.5, 0.5) with size 1 x 1
    // becomes size 0.5 x 0.5. A region wholly outside is stored as a null rectangle.
    const QRectF part = region.normalized() & whole;
    std::shared_ptr<CFrameSlot> slot;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_displayRegion = part.isEmpty() ? QRectF() : part;
        slot = m_slot;
    }
    if (slot)
        slot->SetRegion(part.isEmpty() ? QRectF() : part);
    return true;
}

bool CPreviewEngine::PictureSize(int& iWidth, int& iHeight) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_bRunning || !m_pictureSize.isValid()) {
        Corvel::SetLastError(PREVIEW_MODULE_PREVIEW, PREVIEW_ERROR_NO_PICTURE);
        return false;
    }
    iWidth = m_pictureSize.width();
    iHeight = m_pictureSize.height();
    return true;
}

QImage CPreviewEngine::LastFrame() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // QImage is implicitly shared, so returning it under the lock copies no pixels. The image is
    // null before the first frame of a run.
    return m_lastFrame;
}

void CPreviewEngine::ClearFrames()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pendingFrames.clear();
}

void CPreviewEngine::SetEagle(bool bEagle)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bEagle = bEagle;
}

bool CPreviewEngine::IsEagle() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bEagle;
}

void CPreviewEngine::SetPanoramic(bool bOn)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Leaving the panoramic view discards the soft pan, tilt and zoom, so the next entry starts
    // from the default view.
    m_bPanoramic = bOn;
    if (!bOn)
        m_softView = MediaKit::PtzView();
}

bool CPreviewEngine::IsPanoramic() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bPanoramic;
}

// Applies a relative turn in radians: 0.5 horizontally adds about 28.6 degrees of pan. A positive
// fVertical lowers dTilt, which stays within 90 degrees either way, while pan is not limited. Zoom
// changes by a factor: 0.5 at zoom 2 gives 2 * 1.5 = 3, kept between 1 and 16.
void CPreviewEngine::TurnSoftView(float fHorizontal, float fVertical, float fZoom)
{
    constexpr double kDegreesPerRadian = 57.29577951308232;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_softView.dPan += fHorizontal * kDegreesPerRadian;
    m_softView.dTilt = std::clamp(m_softView.dTilt - fVertical * kDegreesPerRadian, -90.0, 90.0);
    m_softView.dZoom = std::clamp(m_softView.dZoom * (1.0 + fZoom), 1.0, 16.0);
}

MediaKit::PtzView CPreviewEngine::SoftView() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_softView;
}

// Replaces all shapes of one kind and leaves the other kinds alone; an empty list removes the
// kind. The slot always gets the joined list, as it does not know of kinds here.
void CPreviewEngine::SetShapes(int iKind, std::vector<RegionShape> shapes)
{
    std::shared_ptr<CFrameSlot> slot;
    std::vector<RegionShape> all;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (shapes.empty())
            m_shapes.erase(iKind);
        else
            m_shapes[iKind] = std::move(shapes);
        all = AllShapes();
        slot = m_slot;
    }
    if (slot)
        slot->SetShapes(std::move(all));
}

// Takes no lock itself: the caller must hold m_mutex, as Start and SetShapes do.
std::vector<RegionShape> CPreviewEngine::AllShapes() const
{
    std::vector<RegionShape> all;
    for (const auto& kind : m_shapes)
        all.insert(all.end(), kind.second.begin(), kind.second.end());
    return all;
}

// Tries the point rule, then the region rule, then the brightness of the picture. False means that
// no preview runs; a missing value is a success with bPresent false.
bool CPreviewEngine::ReadTemperature(float fX, float fY, TemperatureReading& reading) const
{
    constexpr float kPointRadius = 0.03f;     // a press this close to the point rule reads it
    constexpr float kColdest = 10.0f;         // what black shows on the thermal picture
    constexpr float kRange = 50.0f;           // from black to white
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_bRunning) {
        Corvel::SetLastError(PREVIEW_MODULE_PREVIEW, PREVIEW_ERROR_NOT_PREVIEWING);
        return false;
    }
    reading = TemperatureReading();
    if (!m_source.media.bThermal || m_lastFrame.isNull() || fX < 0 || fY < 0 || fX > 1 || fY > 1)
        return true; // a read-out without a value
    const int64_t i64Now = NowMs();
    reading.bPresent = true;
    // At (0.72, 0.32) the distance is about 0.028, so the point rule answers.
    if (std::hypot(fX - kPointRule.x(), fY - kPointRule.y()) <= kPointRadius) {
        reading.iRuleType = 3;
        reading.fCurrent = PointAt(i64Now);
    } else if (kRegionRule.contains(QPointF(fX, fY))) {
        const RegionRule region = RegionAt(i64Now);
        reading.iRuleType = 1;
        reading.fMin = region.fMin;
        reading.fMax = region.fMax;
        reading.fAverage = region.fAverage;
        reading.fDifference = region.fDifference;
    } else {
        // Anywhere else: the picture's own level at the point.
        const QPoint pixel(std::min(m_lastFrame.width() - 1, int(fX * m_lastFrame.width())),
                           std::min(m_lastFrame.height() - 1, int(fY * m_lastFrame.height())));
        reading.iRuleType = 3;
        // A grey level of 128 reads as 10 + 50 * 128 / 255, about 35.1. The pixel index above is
        // capped because a coordinate of exactly 1 would fall one past the edge.
        reading.fCurrent = kColdest + kRange * qGray(m_lastFrame.pixel(pixel)) / 255.0f;
    }
    if (reading.iRuleType == 3)
        reading.fMin = reading.fMax = reading.fAverage = reading.fCurrent;
    return true;
}

bool CPreviewEngine::SetFirePoint(int iKind, bool bShow)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = std::find(m_firePoints.begin(), m_firePoints.end(), iKind);
    if (bShow && it == m_firePoints.end())
        m_firePoints.push_back(iKind);
    else if (!bShow && it != m_firePoints.end())
        m_firePoints.erase(it);
    return true;
}

bool CPreviewEngine::IsFirePointShown(int iKind) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::find(m_firePoints.begin(), m_firePoints.end(), iKind) != m_firePoints.end();
}

std::string CPreviewEngine::LastSnapshotPath() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_strLastSnapshot;
}

void CPreviewEngine::SetLastSnapshotPath(const std::string& strPath)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_strLastSnapshot = strPath;
}

// Uses up the failure set by FailNext: true means that the last error is set and the caller should
// fail. The next call returns false unless FailNext was called again.
bool CPreviewEngine::TakeInjectedFailure()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_bFailNext)
        return false;
    m_bFailNext = false;
    Corvel::SetLastError(m_iFailModule, m_iFailCode);
    return true;
}

void CPreviewEngine::FailNext(int iErrorModule, int iErrorCode)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bFailNext = true;
    m_iFailModule = iErrorModule;
    m_iFailCode = iErrorCode;
}

// Queues the notice as given, camera number included; PushNotification fills that number in from
// the current source.
void CPreviewEngine::Notify(const PreviewNotifyInfo& info)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_notifications.push_back(info);
    }
    m_wake.notify_all();
}

void CPreviewEngine::PushNotification(int iCode, int iErrorModule, int iErrorCode, const std::string& strText)
{
    PreviewNotifyInfo info;
    info.iCode = iCode;
    info.iErrorModule = iErrorModule;
    info.iErrorCode = iErrorCode;
    info.strText = strText;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        info.iCameraID = m_source.iCameraID;
        m_notifications.push_back(info);
    }
    m_wake.notify_all();
}

// Simulates an outage. Repeating the current state does nothing, so lost and reconnected codes
// alternate. While m_bLost is set, Run renders no frames for a source without a url.
void CPreviewEngine::SetStreamLost(bool bLost, int iErrorModule, int iErrorCode)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_bRunning || m_bLost == bLost)
            return;
        m_bLost = bLost;
        PreviewNotifyInfo info;
        info.iCode = bLost ? PREVIEW_RECONNECTING : PREVIEW_RECONNECTED;
        info.iCameraID = m_source.iCameraID;
        if (bLost) {
            info.iErrorModule = iErrorModule;
            info.iErrorCode = iErrorCode;
        } else {
            m_bPictureShown = false; // the next frame reports the picture again
        }
        m_notifications.push_back(info);
    }
    m_wake.notify_all();
}

void CPreviewEngine::Run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_bQuit) {
        if (!m_notifications.empty()) {
            const PreviewNotifyInfo info = std::move(m_notifications.front());
            m_notifications.pop_front();
            m_bDispatching = true;
            lock.unlock();
            Dispatch(info);
            lock.lock();
            m_bDispatching = false;
            if (m_notifications.empty())
                m_drained.notify_all();
            continue;
        }
        if (!m_bRunning) {
            m_wake.wait(lock);
            continue;
        }
        const uint64_t uGeneration = m_uGeneration;
        if (!m_source.media.strUrl.empty()) {
            if (m_pendingFrames.empty()) {
                m_wake.wait(lock);
                continue;
            }
            QImage frame = std::move(m_pendingFrames.front());
            m_pendingFrames.pop_front();
            const int iCameraID = m_source.iCameraID;
            const bool bStamp = m_source.media.bStamp;
            lock.unlock();
            m_wake.notify_all();
            const int64_t i64Now = NowMs();
            // A camera's own picture is shown whole; the strip only where the site asks for it.
            if (bStamp)
                MediaKit::FrameStamp::Draw(frame, frame.rect(), iCameraID, i64Now);
            Deliver(std::move(frame), i64Now, uGeneration);
            lock.lock();
            continue;
        }
        if (m_bLost) {
            m_wake.wait(lock);
            continue;
        }
        const int64_t i64Now = NowMs();
        if (i64Now < m_i64NextFrameMs) {
            m_wake.wait_for(lock, std::chrono::milliseconds(m_i64NextFrameMs - i64Now));
            continue;
        }
        lock.unlock();
        const int64_t i64NextMs = RenderFrame(uGeneration);
        lock.lock();
        if (uGeneration == m_uGeneration)
            m_i64NextFrameMs = i64NextMs;
    }
}

void CPreviewEngine::Dispatch(const PreviewNotifyInfo& info)
{
    // Held for the whole round, so an unregister from another thread returns only after all
    // observers of this notice were served.
    std::lock_guard<std::mutex> callbacks(m_callbackMutex);
    std::vector<CPreviewObserver*> observers;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A copy, so callbacks may register and unregister while the loop runs. An observer added
        // meanwhile first hears the next notice.
        observers = m_observers;
    }
    for (CPreviewObserver* pObserver : observers) {
        {
            // An observer removed by an earlier one of this round gets nothing more.
            std::lock_guard<std::mutex> lock(m_mutex);
            if (std::find(m_observers.begin(), m_observers.end(), pObserver) == m_observers.end())
                continue;
            if (m_bStopReturned)
                ++m_i64AfterStop;
        }
        pObserver->OnPreviewNotify(&info);
    }
}

// Renders one frame of a source without a url and returns when the next is due. The synthetic
// camera is reused until the camera number, picture size or frame rate changes.
int64_t CPreviewEngine::RenderFrame(uint64_t uGeneration)
{
    Source source;
    MediaKit::PtzView softView;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        source = m_source;
        softView = m_softView;
    }
    const QSize size(source.media.iWidth, source.media.iHeight);
    if (!m_pCamera || m_pCamera->CameraID() != source.iCameraID || m_pCamera->Size() != size
        || m_pCamera->Fps() != source.media.iFps)
        m_pCamera = std::make_unique<MediaKit::CSyntheticCamera>(source.iCameraID, source.strName, source.media);
    const int64_t i64Frame = m_pCamera->FrameTime(NowMs());
    MediaKit::PtzView view = Simulation::CurrentPtzView(source.iLoginID, source.iChannel);
    // The soft view lies on top of the PTZ position: pan and tilt add up, zoom multiplies, so 2
    // from the camera and 3 from the soft view give 6.
    view.dPan += softView.dPan;
    view.dTilt = std::clamp(view.dTilt + softView.dTilt, -90.0, 90.0);
    view.dZoom *= softView.dZoom;
    QImage frame = m_pFramePool->Take(m_pCamera->Size().width(), m_pCamera->Size().height());
    m_pCamera->RenderInto(frame, i64Frame, view);
    Deliver(std::move(frame), i64Frame, uGeneration);
    const int iFps = m_pCamera->Fps();
    // The step is rounded up: at 30 frames a second it is 1029 / 30 = 34 ms, since 33 would fall
    // just short of the 33.3 ms period.
    return m_pCamera->FrameTime(i64Frame + (1000 + iFps - 1) / iFps);
}

int64_t CPreviewEngine::FramesAllocated() const
{
    return m_pFramePool->Allocated();
}

// Takes one frame through its stages in a fixed order: drawing, recording, thermometry, window,
// last frame. Drawing comes first, so overlays also appear in the recording, the window and the
// last frame.
void CPreviewEngine::Deliver(QImage frame, int64_t i64FrameMs, uint64_t uGeneration)
{
    std::lock_guard<std::mutex> callbacks(m_callbackMutex);
    DrawFun pfnDraw;
    void* pDrawUser;
    ThermometricDataFun pfnThermometry;
    void* pThermometryUser;
    int iPort;
    bool bThermal;
    bool bRecord;
    std::shared_ptr<CFrameSlot> slot;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Checked with m_callbackMutex held: once Stop has taken that mutex, no frame of the
        // stopped run can still reach a callback.
        if (!m_bRunning || uGeneration != m_uGeneration)
            return;
        pfnDraw = m_pfnDraw;
        pDrawUser = m_pDrawUser;
        pfnThermometry = m_pfnThermometry;
        pThermometryUser = m_pThermometryUser;
        iPort = m_iPort;
        bThermal = m_source.media.bThermal;
        // A url source is copied as it comes, not encoded again.
        bRecord = m_bRecording && m_source.media.strUrl.empty();
        slot = m_slot;
    }
    if (pfnDraw) {
        // Over the frame, after the scene and before it is shown.
        Gdi::Simulation::CScopedDC dc(&frame);
        pfnDraw(iPort, dc.Get(), pDrawUser);
    }
    if (bRecord)
        Record(frame, i64FrameMs);
    if (pfnThermometry && bThermal) {
        // The block lives only for this call; a callback that needs the data later must copy it.
        std::vector<unsigned char> block = ThermometryBlock(i64FrameMs);
        ThermometricDataInfo info;
        info.pData = block.data();
        info.uLength = static_cast<unsigned int>(block.size());
        pfnThermometry(iPort, &info, pThermometryUser);
    }
    if (slot)
        slot->Publish(frame, i64FrameMs);
    bool bFirst;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pictureSize = frame.size();
        m_lastFrame = std::move(frame);
        bFirst = !m_bPictureShown;
        m_bPictureShown = true;
        // Sent once per run, and again after a reconnect clears the flag. No wake is needed,
        // because the worker itself is here and checks the queue on its next pass.
        if (bFirst) {
            PreviewNotifyInfo shown;
            shown.iCode = PREVIEW_PICTURE_SHOWN;
            shown.iCameraID = m_source.iCameraID;
            m_notifications.push_back(shown);
        }
    }
    ++m_i64Delivered;
}

void CPreviewEngine::DecodeLoop(std::string strUrl, uint64_t uGeneration)
{
    MediaKit::CMediaDecoder decoder;
    decoder.SetStallTimeoutMs(SimulationState::StallTimeoutMs());
    int iFirstMs = 0;
    int iMaxMs = 0;
    SimulationState::ReconnectBackoffMs(iFirstMs, iMaxMs);
    int iBackoffMs = iFirstMs;
    bool bLost = false;
    bool bEverConnected = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_bDecoderStop)
            return;
        m_pDecoder = &decoder;
    }
    auto stopping = [this] {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_bDecoderStop;
    };
    auto waitFor = [this](std::chrono::steady_clock::time_point until) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_wake.wait_until(lock, until, [this] { return m_bDecoderStop; });
    };
    auto waitShown = [this] {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_wake.wait(lock, [this] { return m_bDecoderStop || m_pendingFrames.empty(); });
        return m_bDecoderStop;
    };
    auto reportLost = [&](int iCode, const std::string& strText) {
        if (bLost)
            return;
        bLost = true;
        // Before the first picture the library is still connecting; after it, reconnecting.
        LogInfo((bEverConnected ? "Stream lost, reconnecting: " : "Cannot connect, retrying: ") + strText);
        PushNotification(bEverConnected ? PREVIEW_RECONNECTING : PREVIEW_CONNECTING, PREVIEW_MODULE_STREAM, iCode,
                         strText);
    };
    // Local recording of a url source copies its packets; the file ends when the
    // recording stops, the stream is lost or the preview stops.
    std::string strCopyPath;
    auto endCopy = [&](bool bStreamGone) {
        if (!decoder.IsCopying())
            return;
        const bool bWritten = decoder.StopCopy();
        if (bStreamGone) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bRecording = false;
        }
        PushNotification(PREVIEW_RECORD_STATE);
        if (bWritten)
            PushNotification(PREVIEW_RECORD_FILE_FINISHED, 0, 0, strCopyPath);
    };
    auto followRecording = [&] {
        const bool bCopying = decoder.IsCopying();
        bool bWanted;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            bWanted = m_bRecording;
            if (bWanted && !bCopying)
                strCopyPath = m_strRecordPath; // only as a copy starts
        }
        if (bWanted && !bCopying) {
            if (!decoder.StartCopy(strCopyPath)) {
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_bRecording = false;
                }
                PushNotification(PREVIEW_RECORD_STATE);
            }
        } else if (!bWanted && bCopying) {
            endCopy(false);
        }
    };
    while (!stopping()) {
        if (decoder.Open(strUrl)) {
            const bool bFile = decoder.DurationMs() > 0;
            const bool bPaced = bFile && SimulationState::FilePacing();
            auto start = std::chrono::steady_clock::now();
            int64_t i64FirstPts = -1;
            int64_t i64LastPts = -1;
            bool bLeapLogged = false;
            const int64_t i64FrameStepMs =
                decoder.FrameRate() > 0 ? static_cast<int64_t>(1000.0 / decoder.FrameRate()) : kDefaultFrameStepMs;
            MediaKit::DecodedFrame frame;
            MediaKit::CMediaDecoder::ReadResult result;
            while ((result = decoder.ReadFrame(frame)) == MediaKit::CMediaDecoder::ReadResult::Frame) {
                if (bLost) {
                    bLost = false;
                    {
                        std::lock_guard<std::mutex> lock(m_mutex);
                        m_bPictureShown = false; // the next frame reports the picture again
                    }
                    PushNotification(PREVIEW_RECONNECTED);
                }
                iBackoffMs = iFirstMs;
                bEverConnected = true;
                followRecording();
                if (bPaced) {
                    // A camera that restarted, recordings joined into one file or a broken
                    // time stamp: waiting out the leap would freeze the picture.
                    const bool bLeap = i64FirstPts >= 0 && (frame.i64PtsMs < i64LastPts ||
                                                            frame.i64PtsMs - i64LastPts > kMaxPacedStepMs);
                    if (bLeap) {
                        // Once per opening: a file of broken stamps would fill the log.
                        if (!bLeapLogged)
                            LogInfo("Time stamps of " + decoder.MaskedUrl() + " leap from " +
                                    std::to_string(i64LastPts) + " to " + std::to_string(frame.i64PtsMs) +
                                    " ms: pacing restarts there");
                        bLeapLogged = true;
                        // The frame before the leap keeps its frame time on screen.
                        start += std::chrono::milliseconds(i64LastPts - i64FirstPts + i64FrameStepMs);
                        i64FirstPts = frame.i64PtsMs;
                    } else if (i64FirstPts < 0) {
                        i64FirstPts = frame.i64PtsMs;
                    }
                    i64LastPts = frame.i64PtsMs;
                    if (waitFor(start + std::chrono::milliseconds(frame.i64PtsMs - i64FirstPts)))
                        break;
                }
                {
                    std::unique_lock<std::mutex> lock(m_mutex);
                    // A file read as fast as it decodes: every frame is shown, none dropped.
                    // A live source never waits: the newest frame replaces one not yet shown.
                    if (bFile && !bPaced)
                        m_wake.wait(lock, [this] { return m_bDecoderStop || m_pendingFrames.size() < kFileFramesAhead; });
                    if (m_bDecoderStop || uGeneration != m_uGeneration)
                        break;
                    if (!(bFile && !bPaced))
                        m_pendingFrames.clear();
                    m_pendingFrames.push_back(std::move(frame.image));
                }
                m_wake.notify_all();
            }
            endCopy(true);
            if (stopping())
                break;
            if (result == MediaKit::CMediaDecoder::ReadResult::End) {
                // The worker tells notices before frames: the end waits for the frames still queued.
                if (bFile && waitShown())
                    break;
                reportLost(PREVIEW_ERROR_STREAM_ENDED, "The stream " + decoder.MaskedUrl() + " ended");
            } else if (result == MediaKit::CMediaDecoder::ReadResult::Error)
                reportLost(StreamErrorCode(decoder.LastFailure(), PREVIEW_ERROR_STREAM_LOST), decoder.ErrorText());
            decoder.Close();
        } else {
            if (stopping())
                break;
            reportLost(StreamErrorCode(decoder.LastFailure(), PREVIEW_ERROR_STREAM_OPEN), decoder.ErrorText());
        }
        if (waitFor(std::chrono::steady_clock::now() + std::chrono::milliseconds(iBackoffMs)))
            break;
        iBackoffMs = std::min(iBackoffMs * 2, iMaxMs);
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pDecoder = nullptr;
}

} // namespace Lumivue
