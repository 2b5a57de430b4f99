#pragma once

#include <sonivar/PlayerTypes.h>

#include <QImage>
#include <qwindowdefs.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace MediaKit {
class CFramePresenter;
class CSyntheticCamera;
}

namespace Retrova {

// The picture side of a playback: renders the camera at the playback clock, runs
// the drawing callback over it and shows it on the playback's windows.
// Show runs on the playback's worker; the rest on any thread.
class CPlaybackVideo
{
public:
    explicit CPlaybackVideo(long nPort);
    ~CPlaybackVideo();
    CPlaybackVideo(const CPlaybackVideo&) = delete;
    CPlaybackVideo& operator=(const CPlaybackVideo&) = delete;

    struct Source
    {
        int iCameraID = -1;
        std::string strCameraName;
        int iWidth = 1280;
        int iHeight = 720;
        int iFps = 25;
    };
    void SetSource(const Source& source);
    Source GetSource() const;

    void SetWindow(WId hWnd);
    void SetOtherWindow(int iIndex, WId hWnd, bool bShow);

    // Renders and shows the frame at tMs (milliseconds since 1970).
    void Show(int64_t i64TimeMs);
    // Shows the last frame again; false when none was shown.
    bool Refresh();
    // After return no frame reaches any window; the windows keep no picture of this playback.
    void Clear();

    int64_t LastFrameMs() const;   // -1 before the first frame
    uint64_t FramesShown() const;  // frames rendered and handed to the window
    QImage LastFrame() const;
    // What the main window painted.
    uint64_t FramesPainted() const;
    QImage LastPainted() const;

    // Replaces the drawing callback; returns when no call of the old one runs.
    void SetDrawFun(Sonivar::DrawFun pfnDraw, void* pUser);
    void SetRegionShapes(const std::vector<Sonivar::Sharp>& shapes);
    // Part of the picture shown, in fractions; (0, 0, 1, 1) is the whole picture.
    void SetDisplayRegion(float fLeft, float fTop, float fRight, float fBottom);

private:
    const long m_nPort;
    mutable std::mutex m_mutex;
    Source m_source;
    struct Shapes
    {
        std::mutex mutex;
        std::vector<Sonivar::Sharp> shapes;
    };
    // Shared with the overlay painter, which may outlive this object on the GUI thread.
    std::shared_ptr<Shapes> m_pShapes = std::make_shared<Shapes>();
    std::mutex m_renderMutex; // held while a frame is rendered; taken before m_mutex
    float m_region[4] = {0.f, 0.f, 1.f, 1.f};
    int64_t m_i64LastFrameMs = -1;
    uint64_t m_u64FramesShown = 0;
    QImage m_lastFrame;
    std::unique_ptr<MediaKit::CSyntheticCamera> m_pCamera;
    std::unique_ptr<MediaKit::CFramePresenter> m_pPresenter;
    std::map<int, std::unique_ptr<MediaKit::CFramePresenter>> m_otherPresenters;

    std::recursive_mutex m_drawMutex; // held while the drawing callback runs
    Sonivar::DrawFun m_pfnDraw = nullptr;
    void* m_pDrawUser = nullptr;
};

} // namespace Retrova
