#pragma once
// Digital zoom over a playing video: while open, a left-button drag (or the
// wheel) on the display window chooses the part of the picture to enlarge,
// reported as fractions of the full picture. The rubber band is drawn both
// as a shape for the playback library and on the frame's device context.

#include "AbstractDrawDelegate.h"

#include <QCursor>
#include <QMutex>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QWidget>

class QMouseEvent;
class QWheelEvent;

namespace CalyxPlayWindow {

class CDigitalZoomDelegate : public CAbstractDrawDelegate
{
    Q_OBJECT
public:
    static constexpr int kDrawTypeDigitalZoom = 1;
    static constexpr COLORREF kBandColor = 0xA8A8AC;
    static constexpr int kMinRegionPixels = 32;   // a region must be wider and higher than this
    static constexpr int kWheelSteps = 50;        // a wheel step moves each edge by 1/50 of the region
    static constexpr int kCursorHotSpot = 11;

    explicit CDigitalZoomDelegate(QObject* pParent = nullptr);
    ~CDigitalZoomDelegate() override;

    int GetDrawType() override;
    bool Open(QWidget* pWindow) override;
    void Close() override;
    bool IsOpened() override;
    void Start() override;
    void Reset() override;
    // The playback library's drawing callback, on its thread.
    void Draw(int iPort, HDC hDc, void* pUser) override;

    QCursor GetZoomCursor() const;
    void SetZoomCursor();
    void RestoreCursor();
    bool IsRegionLargeEnough(float fLeft, float fTop, float fRight, float fBottom) const;
    bool IsFullView() const;
    void ClampPoint();

signals:
    void SignalDigitalZoomChanged(bool bOpened);
    void SignalDigitalZoomRegion(float fLefPer, float fTopPer, float fRightPer, float fBottomPer);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    // What one frame draws, copied under the mutex.
    struct BandState
    {
        QRect rcWindow;
        QPointF ptStart;
        QPointF ptEnd;
    };
    BandState SnapshotForDrawing() const;

    void OnMousePress(const QMouseEvent* pEvent);
    void OnMouseMove(const QMouseEvent* pEvent);
    void OnMouseRelease(const QMouseEvent* pEvent);
    void OnWheel(const QWheelEvent* pEvent);
    void SetWindowRect(const QRect& rcWindow);
    // The new region when the wheel chose one; false when the step does nothing.
    bool WheelRegion(bool bZoomIn, float fX, float fY, QPointF& ptTopLeft, QPointF& ptBottomRight) const;
    void AcceptWheelRegion(const QPointF& ptTopLeft, const QPointF& ptBottomRight);

    QPointer<QWidget> m_pWindow;
    QPointF m_ptRegionTopLeft;
    QPointF m_ptRegionBottomRight;
    QPointF m_ptSavedTopLeft;
    QPointF m_ptSavedBottomRight;
    bool m_bDragging = false;
    QPointF m_ptPress;
    QRect m_rcWindow;
    mutable QMutex m_mutex;   // the window rectangle and the rubber band, read by Draw
    QPointF m_ptBandStart;
    QPointF m_ptBandEnd;
};

} // namespace CalyxPlayWindow
