#pragma once
// Shows the latest frame of a producer thread on a widget found by its native
// window handle. The frames go to a surface of their own inside the widget, so
// a widget with updates switched off (as a video window is while it plays)
// still shows them. When the GUI thread is behind, older frames are dropped.

#include <QImage>
#include <qwindowdefs.h>

#include <cstdint>
#include <functional>
#include <memory>

class QPainter;
class QSize;

namespace MediaKit {

class CFramePresenter
{
public:
    CFramePresenter();
    ~CFramePresenter();
    CFramePresenter(const CFramePresenter&) = delete;
    CFramePresenter& operator=(const CFramePresenter&) = delete;

    // Any thread. 0: no window.
    void SetWindow(WId hWnd);
    // Any thread: the frame to show next.
    void Present(const QImage& frame);
    // Any thread: after return no frame presented so far is painted; the window
    // shows its own background again.
    void Clear();
    // Painted over each frame on the GUI thread, in window pixels; empty: nothing.
    void SetOverlayPainter(std::function<void(QPainter&, const QSize&)> painter);

    // What reached the window: frames painted and the last one.
    uint64_t FramesPainted() const;
    QImage LastPainted() const;

    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
};

} // namespace MediaKit
