#pragma once
// A tile window for previews and the frames painted into windows, for tests that run
// real previews of the preview library stand-in.

#include <lumivue/Simulation.h>

#include <QImage>
#include <QLabel>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <vector>

// As long as QTRY_VERIFY waits.
constexpr int kPreviewPaintWaitMs = 5000;

// Frames painted into windows, by window, from its making to its end.
class CPreviewPaintLog
{
public:
    CPreviewPaintLog()
    {
        Lumivue::Simulation::SetFramePaintedHook([this](const Lumivue::Simulation::FramePainted& painted) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_windows.push_back(painted.hWnd);
        });
    }
    ~CPreviewPaintLog() { Lumivue::Simulation::SetFramePaintedHook({}); }
    CPreviewPaintLog(const CPreviewPaintLog&) = delete;
    CPreviewPaintLog& operator=(const CPreviewPaintLog&) = delete;

    int Count(WId hWnd) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return int(std::count(m_windows.begin(), m_windows.end(), hWnd));
    }
    // Waits until the window has had more than iMore paints beyond those it has had now.
    bool WaitForMore(WId hWnd, int iMore, int iTimeoutMs = kPreviewPaintWaitMs) const
    {
        const int iTarget = Count(hWnd) + iMore;
        return QTest::qWaitFor([&] { return Count(hWnd) > iTarget; }, iTimeoutMs);
    }

private:
    mutable std::mutex m_mutex;
    std::vector<WId> m_windows;
};

// A tile: a window with a live label inside, as the play window lays it out.
struct PreviewTile
{
    QWidget window;
    QLabel* pLive = nullptr;

    explicit PreviewTile(QSize size = QSize(640, 360))
    {
        window.resize(size + QSize(20, 20));
        pLive = new QLabel(&window);
        pLive->setGeometry(QRect(QPoint(10, 10), size));
        window.show();
    }
    WId Handle() { return pLive->winId(); }
    // The window with the frame surface stacked over the label.
    QImage Shot() { return window.grab().toImage(); }
};

// Mean per-pixel difference (0..765) of the lower two thirds of two pictures, below
// the stamp and the camera's texts.
inline double LowerPictureDifference(const QImage& a, const QImage& b)
{
    double dSum = 0;
    int iCount = 0;
    const int iHeight = std::min(a.height(), b.height());
    const int iWidth = std::min(a.width(), b.width());
    for (int y = iHeight / 3; y < iHeight; y += 3)
        for (int x = 0; x < iWidth; x += 3) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            dSum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
            ++iCount;
        }
    return iCount ? dSum / iCount : 0;
}
