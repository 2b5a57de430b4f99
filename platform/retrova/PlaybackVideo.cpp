/*
 * Turns a playback time into a picture and hands it to the running clip and to the window slots.
 * Show is the main path: it renders under m_renderMutex, runs the drawing callback under
 * m_drawMutex, then takes m_mutex to queue the picture for the clip, store it and publish it.
 * Neither rendering nor the callback runs under m_mutex, so the setters and getters that need only
 * that lock are not held up by them. BeginClip and EndClip bracket a clip, whose encoder works on
 * its own thread.
 */
#include "PlaybackVideo.h"

#include "ClipEncoder.h"

#include <gdi/Simulation.h>
#include <lumivue/VideoSurface.h>
#include <mediakit/SyntheticCamera.h>

#include <QRectF>

#include <algorithm>

namespace Retrova {

namespace {

// Turns the edges left, top, right, bottom into position and size: (0.25, 0.25, 0.75, 0.75) gives
// a rectangle at (0.25, 0.25) of 0.5 by 0.5. A region covering the whole picture gives a null
// rectangle.
QRectF RegionRect(const float region[4])
{
    const bool bWhole = region[0] <= 0.f && region[1] <= 0.f && region[2] >= 1.f && region[3] >= 1.f;
    return bWhole ? QRectF() : QRectF(region[0], region[1], region[2] - region[0], region[3] - region[1]);
}

// Longer steps are seeks or skipped gaps, not frames to repeat.
constexpr int64_t kMaxClipFillMs = 1000;

} // namespace

CPlaybackVideo::CPlaybackVideo(int iPort)
    : m_iPort(iPort)
{
}

CPlaybackVideo::~CPlaybackVideo()
{
    Clear();
}

// The caller holds m_mutex. A new slot starts with the region and shapes set so far, so they may
// be set before a window exists.
std::shared_ptr<Lumivue::CFrameSlot> CPlaybackVideo::MakeSlotLocked(WId hWnd) const
{
    auto pSlot = std::make_shared<Lumivue::CFrameSlot>(hWnd, m_source.iCameraID);
    pSlot->SetRegion(RegionRect(m_region));
    pSlot->SetShapes(m_shapes);
    return pSlot;
}

void CPlaybackVideo::SetSource(const Source& source)
{
    // Show uses the camera without m_mutex while it renders; this lock keeps the camera from being
    // destroyed under it.
    std::lock_guard<std::mutex> render(m_renderMutex);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_source = source;
    m_pCamera = std::make_unique<MediaKit::CSyntheticCamera>(source.iCameraID, source.strCameraName,
                                                             QSize(source.iWidth, source.iHeight), source.iFps,
                                                             source.bThermal);
}

CPlaybackVideo::Source CPlaybackVideo::GetSource() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_source;
}

void CPlaybackVideo::SetWindow(WId hWnd)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pSlot)
        m_pSlot->Deactivate();
    // The next Show makes a slot for the new window, or none when the handle is 0.
    m_pSlot.reset();
    m_hWnd = hWnd;
}

void CPlaybackVideo::SetOtherWindow(int iIndex, WId hWnd, bool bShow)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_otherSlots.find(iIndex);
    if (it != m_otherSlots.end()) {
        it->second->Deactivate();
        m_otherSlots.erase(it);
    }
    if (bShow && hWnd)
        m_otherSlots[iIndex] = MakeSlotLocked(hWnd);
}

void CPlaybackVideo::Show(int64_t i64TimeMs)
{
    std::lock_guard<std::mutex> render(m_renderMutex);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_pCamera)
            return;
    }
    // m_pCamera stays valid here because m_renderMutex has been held since before the check.
    QImage frame = m_pCamera->Render(i64TimeMs);
    {
        // After the scene and before the frame is shown.
        std::lock_guard<std::recursive_mutex> draw(m_drawMutex);
        if (m_pfnDraw) {
            // The device context is on the frame itself, so what the callback draws also goes into
            // the clip and the stored last frame.
            Gdi::Simulation::CScopedDC dc(&frame);
            m_pfnDraw(m_iPort, dc.Get(), m_pDrawUser);
        }
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_bClipTakesFrames)
        AddClipLocked(frame, i64TimeMs);
    m_i64LastFrameMs = i64TimeMs;
    ++m_u64FramesShown;
    m_lastFrame = frame;
    if (!m_pSlot && m_hWnd)
        m_pSlot = MakeSlotLocked(m_hWnd);
    if (m_pSlot)
        m_pSlot->Publish(frame, i64TimeMs);
    for (auto& other : m_otherSlots)
        other.second->Publish(frame, i64TimeMs);
}

bool CPlaybackVideo::Refresh()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_lastFrame.isNull())
        return false;
    // Keeps the frame's own time, and neither counts it again nor adds it to the clip.
    if (m_pSlot)
        m_pSlot->Publish(m_lastFrame, m_i64LastFrameMs);
    return true;
}

void CPlaybackVideo::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pSlot)
        m_pSlot->Deactivate();
    m_pSlot.reset();
    for (auto& other : m_otherSlots)
        other.second->Deactivate();
    // Show recreates only the main slot, so the others get fresh slots on the same windows here.
    for (auto& other : m_otherSlots)
        other.second = MakeSlotLocked(other.second->Window());
}

void CPlaybackVideo::AddClipLocked(const QImage& frame, int64_t i64TimeMs)
{
    // The file runs on a frame grid of its own: frames the playback stepped over
    // (a late tick, a speed above 1) repeat the picture before them; a seek or a
    // skipped gap continues with the next frame, so the file has no hole.
    const int iFps = std::max(1, m_source.iFps);
    int64_t i64Frames = 1;
    // At 25 fps a step of 40 ms gives (1000 + 500) / 1000 = 1 frame and one of 120 ms gives 3. A
    // step backwards, or one of 2000 ms, leaves it at 1.
    if (m_clip.i64LastMs >= 0) {
        const int64_t i64Delta = i64TimeMs - m_clip.i64LastMs;
        if (i64Delta > 0 && i64Delta <= kMaxClipFillMs)
            i64Frames = std::max<int64_t>(1, (i64Delta * iFps + 500) / 1000);
    }
    // Handed over, never waited for: a picture the encoder has no room for is repeated
    // in the file by the one before.
    m_pClipEncoder->Add(frame, i64Frames);
    if (m_clip.i64FirstMs < 0)
        m_clip.i64FirstMs = i64TimeMs;
    // Moves on even when Add refused the picture: the encoder carries those frames over itself, so
    // the next step must count from here.
    m_clip.i64LastMs = i64TimeMs;
}

void CPlaybackVideo::BeginClip(const std::string& strPath)
{
    // Declared before the lock and so destroyed after it is released: the old encoder's destructor
    // joins its thread, which must not happen under m_mutex. Pictures still waiting in that clip
    // are dropped.
    std::unique_ptr<CClipEncoder> pOld;
    std::lock_guard<std::mutex> lock(m_mutex);
    pOld = std::move(m_pClipEncoder);
    m_clip = Clip();
    m_clip.strPath = strPath;
    m_pClipEncoder = std::make_unique<CClipEncoder>(strPath, m_source.iFps);
    m_bClipTakesFrames = true;
}

bool CPlaybackVideo::IsClipping() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pClipEncoder != nullptr;
}

bool CPlaybackVideo::ClipDone() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pClipEncoder && m_pClipEncoder->IsDone();
}

bool CPlaybackVideo::EndClip(Clip& clip)
{
    std::unique_ptr<CClipEncoder> pEncoder;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Cleared in the same locked step that takes the encoder away, since AddClipLocked uses
        // m_pClipEncoder without a null check.
        m_bClipTakesFrames = false;
        pEncoder = std::move(m_pClipEncoder);
        clip = m_clip;
    }
    if (pEncoder) {
        // Waits with m_mutex released, because the encoder may still have a full queue to write.
        const CClipEncoder::Result result = pEncoder->Wait();
        clip.i64Frames = result.i64Frames;
        clip.i64Merged = result.i64Merged;
        clip.strError = result.strError;
    }
    // m_clip never gets a frame count, so a call with no clip running ends here too.
    if (clip.strError.empty() && clip.i64Frames == 0)
        clip.strError = "no frame was played";
    return clip.strError.empty();
}

int64_t CPlaybackVideo::LastFrameMs() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_i64LastFrameMs;
}

uint64_t CPlaybackVideo::FramesShown() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_u64FramesShown;
}

QImage CPlaybackVideo::LastFrame() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastFrame;
}

void CPlaybackVideo::SetDrawFun(Sonivar::DrawFun pfnDraw, void* pUser)
{
    // The lock is recursive, so the callback can replace or remove itself from inside its own
    // call.
    std::lock_guard<std::recursive_mutex> lock(m_drawMutex);
    m_pfnDraw = pfnDraw;
    m_pDrawUser = pfnDraw ? pUser : nullptr;
}

void CPlaybackVideo::SetRegionShapes(const std::vector<Sonivar::Sharp>& shapes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Kept as well as passed on, for slots made later.
    m_shapes = Lumivue::ToRegionShapes(shapes);
    if (m_pSlot)
        m_pSlot->SetShapes(m_shapes);
    for (auto& other : m_otherSlots)
        other.second->SetShapes(m_shapes);
}

void CPlaybackVideo::SetDisplayRegion(float fLeft, float fTop, float fRight, float fBottom)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_region[0] = fLeft;
    m_region[1] = fTop;
    m_region[2] = fRight;
    m_region[3] = fBottom;
    const QRectF region = RegionRect(m_region);
    if (m_pSlot)
        m_pSlot->SetRegion(region);
    for (auto& other : m_otherSlots)
        other.second->SetRegion(region);
}

} // namespace Retrova
