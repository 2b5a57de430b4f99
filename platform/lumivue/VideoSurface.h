#pragma once
// Showing a preview's frames in the window of a native handle.
//
// The worker hands each frame to a CFrameSlot; the slot keeps only the latest one
// and asks the GUI thread once to show it. There a CVideoSurface, stacked right
// above the window (it paints even while the window's own updates are off), draws
// the latest frame scaled to the window.

#include <QElapsedTimer>
#include "LumivueTypes.h"

#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class QPainter;

namespace Lumivue {

class CVideoSurface;

class CFrameSlot : public std::enable_shared_from_this<CFrameSlot>
{
public:
    CFrameSlot(WId hWnd, int iCameraID);
    ~CFrameSlot();

    // Worker: the newest frame; an older one not yet shown is dropped.
    void Publish(const QImage& frame, int64_t i64FrameMs);
    // Any thread: nothing more is shown; the surface goes away on the GUI thread.
    void Deactivate();
    void SetDisplay(bool bShow);
    void SetRegion(const QRectF& region);
    // Overlay shapes in window pixels, drawn over each frame shown.
    void SetShapes(std::vector<RegionShape> shapes);

    // GUI thread.
    using Shapes = std::shared_ptr<const std::vector<RegionShape>>;
    struct Frame
    {
        QImage image;
        int64_t i64Ms = 0;
        QRectF region;
        Shapes shapes;
    };
    bool HasFrame() const;
    bool Current(Frame& frame) const;
    WId Window() const { return m_hWnd; }
    int CameraID() const { return m_iCameraID; }

private:
    void PostToGui();
    void OnGui();
    bool Shows() const { return m_bActive && m_bDisplay && !m_frame.isNull(); } // with m_mutex

    const WId m_hWnd;
    const int m_iCameraID;
    mutable std::mutex m_mutex;
    QImage m_frame;
    int64_t m_i64FrameMs = 0;
    QRectF m_region;
    Shapes m_shapes;                    // shared with the frames being painted
    bool m_bActive = true;
    bool m_bDisplay = true;
    bool m_bPosted = false;
    QPointer<CVideoSurface> m_pSurface; // GUI thread only
};

class CVideoSurface : public QWidget
{
    Q_OBJECT

public:
    CVideoSurface(QWidget* pTarget, std::shared_ptr<CFrameSlot> slot);
    ~CVideoSurface() override;

    // Geometry and stacking after the window's.
    void FollowTarget();
    // Shown while there is a frame to show; repainted.
    void Refresh();

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    static void PaintShapes(QPainter& painter, const std::vector<RegionShape>& shapes);
    static constexpr int kMinPaintIntervalMs = 15;

    QPointer<QWidget> m_pTarget;
    std::shared_ptr<CFrameSlot> m_slot;
    QElapsedTimer m_sincePaint;
    bool m_bPaintPending = false;
};

} // namespace Lumivue
