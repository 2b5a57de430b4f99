#pragma once

#include <lumivue/LumivueTypes.h>
#include <sonivar/PlayerTypes.h>

#include <QImage>
#include <qwindowdefs.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Lumivue {
class CFrameSlot;
}
namespace MediaKit {
class CSyntheticCamera;
}

namespace Retrova {

class CClipEncoder;

// The picture side of a playback: renders the camera at the playback clock, runs
// the drawing callback over it and shows it on the playback's windows.
// Show runs on the playback's worker; the rest on any thread unless noted.
class CPlaybackVideo
{
public:
    explicit CPlaybackVideo(int iPort);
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
        bool bThermal = false;
    };
    void SetSource(const Source& source);
    Source GetSource() const;

    void SetWindow(WId hWnd);
    void SetOtherWindow(int iIndex, WId hWnd, bool bShow);

    // Renders and shows the frame at tMs (milliseconds since 1970).
    void Show(int64_t i64TimeMs);
    // Shows the last frame again; false when none was shown.
    bool Refresh();
    // After return no further frame reaches any window, which drops what it showed.
    void Clear();

    int64_t LastFrameMs() const;   // -1 before the first frame
    uint64_t FramesShown() const;  // frames rendered and handed to the window
    QImage LastFrame() const;

    // ---- clips: every frame shown goes to an MP4 file, written on a thread of the
    // clip's own (worker thread only)
    struct Clip
    {
        std::string strPath;
        int64_t i64FirstMs = -1;
        int64_t i64LastMs = -1;
        int64_t i64Frames = 0;
        int64_t i64Merged = 0;  // pictures the encoder had no room for (their frames repeat)
        std::string strError;   // empty when all frames were written
    };
    void BeginClip(const std::string& strPath);
    bool IsClipping() const;
    // The clip's encoder is through before EndClip: a write failed.
    bool ClipDone() const;
    // Stops the clip and waits for its file; false when nothing usable was written.
    bool EndClip(Clip& clip);

    // Replaces the drawing callback; returns when no call of the old one runs.
    void SetDrawFun(Sonivar::DrawFun pfnDraw, void* pUser);
    // Shapes in the window's pixels, drawn over every frame shown.
    void SetRegionShapes(const std::vector<Sonivar::Sharp>& shapes);
    // Part of the picture shown, in fractions; (0, 0, 1, 1) is the whole picture.
    void SetDisplayRegion(float fLeft, float fTop, float fRight, float fBottom);

private:
    std::shared_ptr<Lumivue::CFrameSlot> MakeSlotLocked(WId hWnd) const;
    void AddClipLocked(const QImage& frame, int64_t i64TimeMs);

    const int m_iPort;
    mutable std::mutex m_mutex;
    Source m_source;
    WId m_hWnd = 0;
    std::vector<Lumivue::RegionShape> m_shapes; // window pixels
    float m_region[4] = {0.f, 0.f, 1.f, 1.f};
    int64_t m_i64LastFrameMs = -1;
    uint64_t m_u64FramesShown = 0;
    QImage m_lastFrame;
    std::unique_ptr<MediaKit::CSyntheticCamera> m_pCamera;
    std::shared_ptr<Lumivue::CFrameSlot> m_pSlot;
    std::map<int, std::shared_ptr<Lumivue::CFrameSlot>> m_otherSlots;

    std::unique_ptr<CClipEncoder> m_pClipEncoder;
    Clip m_clip;
    bool m_bClipTakesFrames = false;

    std::mutex m_renderMutex;         // held while a frame is made; taken before m_mutex
    std::recursive_mutex m_drawMutex; // held while the drawing callback runs
    Sonivar::DrawFun m_pfnDraw = nullptr;
    void* m_pDrawUser = nullptr;
};

} // namespace Retrova
