#include "PlaybackVideo.h"

namespace Retrova {

CPlaybackVideo::CPlaybackVideo(long nPort)
    : m_nPort(nPort)
{
}

CPlaybackVideo::~CPlaybackVideo()
{
    Clear();
}

void CPlaybackVideo::SetSource(const Source& source)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_source = source;
}

CPlaybackVideo::Source CPlaybackVideo::GetSource() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_source;
}

void CPlaybackVideo::SetWindow(WId hWnd)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_hWnd = hWnd;
}

void CPlaybackVideo::SetOtherWindow(int iIndex, WId hWnd, bool bShow)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (bShow)
        m_otherWindows[iIndex] = hWnd;
    else
        m_otherWindows.erase(iIndex);
}

void CPlaybackVideo::Show(int64_t i64TimeMs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_i64LastFrameMs = i64TimeMs;
    ++m_u64FramesShown;
}

bool CPlaybackVideo::Refresh()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_i64LastFrameMs >= 0;
}

void CPlaybackVideo::Clear()
{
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
    std::lock_guard<std::recursive_mutex> lock(m_drawMutex);
    m_pfnDraw = pfnDraw;
    m_pDrawUser = pUser;
}

void CPlaybackVideo::SetRegionShapes(const std::vector<Sonivar::Sharp>& shapes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_shapes = shapes;
}

void CPlaybackVideo::SetDisplayRegion(float fLeft, float fTop, float fRight, float fBottom)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_region[0] = fLeft;
    m_region[1] = fTop;
    m_region[2] = fRight;
    m_region[3] = fBottom;
}

} // namespace Retrova
