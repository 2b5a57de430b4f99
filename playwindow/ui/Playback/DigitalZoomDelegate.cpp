#include "DigitalZoomDelegate.h"

#include <ui/OverlayLineDrawer.h>

#include <QEvent>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QPixmap>
#include <QWheelEvent>

#include <algorithm>

namespace CalyxPlayWindow {

namespace {

constexpr double kUnset = -1.0;
const QPointF kUnsetPoint(kUnset, kUnset);
constexpr float kEdge = 0.001f;
constexpr int kBandPenWidth = 1;
// Float fractions times the window size are off by far less than this; a
// span of exactly the minimum must not pass for a larger one.
constexpr double kPixelSlack = 1e-3;
const char* const kZoomCursorPath = ":/CalyxDesk/PTZ/Images/Public/Component/PTZ/EZoom.png";

bool IsSet(const QPointF& pt) { return pt != kUnsetPoint; }

// The band's corners in window pixels, the far corner kept inside the window.
void BandCorners(const QRect& rcWindow, const QPointF& ptStart, const QPointF& ptEnd, QPoint& ptFrom, QPoint& ptTo)
{
    ptFrom = QPoint(int(ptStart.x() * rcWindow.width()), int(ptStart.y() * rcWindow.height()));
    ptTo = QPoint(int(std::min<double>(rcWindow.right(), ptEnd.x() * rcWindow.width())),
                  int(std::min<double>(rcWindow.bottom(), ptEnd.y() * rcWindow.height())));
}

Sonivar::Sharp BandShape(const QRect& rcWindow, const QPointF& ptStart, const QPointF& ptEnd)
{
    QPoint ptFrom;
    QPoint ptTo;
    BandCorners(rcWindow, ptStart, ptEnd, ptFrom, ptTo);
    Sonivar::Sharp shape;
    shape.iType = Sonivar::Sharp::Rectangle;
    shape.byFill = 0;
    shape.iColor = int(CDigitalZoomDelegate::kBandColor);
    shape.vcPoints = {{ptFrom.x(), ptFrom.y()}, {ptTo.x(), ptTo.y()}};
    return shape;
}

// Where a zoom-out step at a picture edge stays put: the edge it touches.
float EdgeAnchor(float fLow, float fHigh)
{
    if (fLow < kEdge)
        return 0.f;
    if (fHigh > 1.f - kEdge)
        return 1.f;
    if (fHigh == 0.f)
        return 0.f;
    return std::clamp(fLow / fHigh, 0.f, 1.f);
}

} // namespace

CDigitalZoomDelegate::CDigitalZoomDelegate(QObject* pParent) : CAbstractDrawDelegate(pParent)
{
    m_ptSavedTopLeft = kUnsetPoint;
    m_ptSavedBottomRight = kUnsetPoint;
    m_ptPress = kUnsetPoint;
    Reset();
}

CDigitalZoomDelegate::~CDigitalZoomDelegate() = default;

int CDigitalZoomDelegate::GetDrawType() { return kDrawTypeDigitalZoom; }

bool CDigitalZoomDelegate::Open(QWidget* pWindow)
{
    if (!pWindow)
        return false;
    m_pWindow = pWindow;
    SetWindowRect(pWindow->rect());
    pWindow->installEventFilter(this);
    emit SignalDigitalZoomChanged(true);
    return true;
}

void CDigitalZoomDelegate::Close()
{
    if (!m_pWindow)
        return;
    RestoreCursor();
    m_pWindow->removeEventFilter(this);
    m_pWindow = nullptr;
    SetWindowRect(QRect());
    emit SignalDigitalZoomRegion(kUnset, kUnset, kUnset, kUnset);
    emit SignalDigitalZoomChanged(false);
    Reset();
}

bool CDigitalZoomDelegate::IsOpened() { return !m_pWindow.isNull(); }

void CDigitalZoomDelegate::Start() {}

void CDigitalZoomDelegate::Reset()
{
    QMutexLocker locker(&m_mutex);
    m_ptRegionTopLeft = kUnsetPoint;
    m_ptRegionBottomRight = kUnsetPoint;
    m_ptBandStart = kUnsetPoint;
    m_ptBandEnd = kUnsetPoint;
}

CDigitalZoomDelegate::BandState CDigitalZoomDelegate::SnapshotForDrawing() const
{
    QMutexLocker locker(&m_mutex);
    return BandState{m_rcWindow, m_ptBandStart, m_ptBandEnd};
}

void CDigitalZoomDelegate::Draw(int /*iPort*/, HDC hDc, void* /*pUser*/)
{
    // One consistent band per frame; the drawing itself runs without the
    // mutex so the GUI thread's input never waits for the library.
    const BandState state = SnapshotForDrawing();
    if (!hDc || state.rcWindow.isNull() || !IsSet(state.ptStart) || !IsSet(state.ptEnd))
        return;
    QPoint ptFrom;
    QPoint ptTo;
    BandCorners(state.rcWindow, state.ptStart, state.ptEnd, ptFrom, ptTo);
    const HPEN hPen = CreatePen(PS_SOLID, kBandPenWidth, kBandColor);
    {
        COverlayLineDrawer drawer(hDc);
        drawer.SelectPen(hPen);
        drawer.Frame(ptFrom, ptTo);
    }
    DeleteObject(hPen);
}

QCursor CDigitalZoomDelegate::GetZoomCursor() const
{
    const QPixmap pixmap(QString::fromLatin1(kZoomCursorPath));
    return pixmap.isNull() ? QCursor(Qt::ArrowCursor) : QCursor(pixmap, kCursorHotSpot, kCursorHotSpot);
}

void CDigitalZoomDelegate::SetZoomCursor()
{
    if (m_pWindow)
        m_pWindow->setCursor(GetZoomCursor());
}

void CDigitalZoomDelegate::RestoreCursor()
{
    if (m_pWindow)
        m_pWindow->setCursor(Qt::ArrowCursor);
}

bool CDigitalZoomDelegate::IsRegionLargeEnough(float fLeft, float fTop, float fRight, float fBottom) const
{
    if (!m_pWindow)
        return false;
    const double dWidth = double(m_pWindow->width()) * (double(fRight) - double(fLeft));
    const double dHeight = double(m_pWindow->height()) * (double(fBottom) - double(fTop));
    return dWidth > kMinRegionPixels + kPixelSlack && dHeight > kMinRegionPixels + kPixelSlack;
}

bool CDigitalZoomDelegate::IsFullView() const
{
    return m_ptRegionTopLeft.x() < kEdge || m_ptRegionTopLeft.y() < kEdge || 1 - m_ptRegionBottomRight.x() < kEdge
        || 1 - m_ptRegionBottomRight.y() < kEdge;
}

void CDigitalZoomDelegate::ClampPoint()
{
    double dRight = std::min(m_ptRegionBottomRight.x(), 1.0);
    double dBottom = std::min(m_ptRegionBottomRight.y(), 1.0);
    if (m_ptSavedBottomRight.x() != kUnset) {
        dRight = std::min(dRight, m_ptSavedBottomRight.x());
        dBottom = std::min(dBottom, m_ptSavedBottomRight.y());
    }
    m_ptRegionBottomRight = QPointF(dRight, dBottom);
}

bool CDigitalZoomDelegate::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (!m_pWindow || pWatched != m_pWindow)
        return CAbstractDrawDelegate::eventFilter(pWatched, pEvent);
    switch (pEvent->type()) {
    case QEvent::Enter:
        SetZoomCursor();
        break;
    case QEvent::Leave:
        RestoreCursor();
        break;
    case QEvent::Resize:
        SetWindowRect(m_pWindow->rect());
        break;
    case QEvent::MouseButtonPress:
        OnMousePress(static_cast<QMouseEvent*>(pEvent));
        break;
    case QEvent::MouseMove:
        if (m_bDragging)
            OnMouseMove(static_cast<QMouseEvent*>(pEvent));
        break;
    case QEvent::MouseButtonRelease:
        if (m_bDragging)
            OnMouseRelease(static_cast<QMouseEvent*>(pEvent));
        break;
    case QEvent::Wheel:
        OnWheel(static_cast<QWheelEvent*>(pEvent));
        break;
    default:
        break;
    }
    return CAbstractDrawDelegate::eventFilter(pWatched, pEvent);
}

void CDigitalZoomDelegate::SetWindowRect(const QRect& rcWindow)
{
    QMutexLocker locker(&m_mutex);
    m_rcWindow = rcWindow;
}

void CDigitalZoomDelegate::OnMousePress(const QMouseEvent* pEvent)
{
    if (pEvent->buttons() != Qt::LeftButton)
        return;
    m_bDragging = true;
    m_ptPress = pEvent->localPos();
    m_ptSavedTopLeft = m_ptRegionTopLeft;
    m_ptSavedBottomRight = m_ptRegionBottomRight;
}

void CDigitalZoomDelegate::OnMouseMove(const QMouseEvent* pEvent)
{
    const double dWidth = m_pWindow->width();
    const double dHeight = m_pWindow->height();
    if (dWidth <= 0 || dHeight <= 0)
        return;
    const double ax = m_ptPress.x() / dWidth;
    const double ay = m_ptPress.y() / dHeight;
    const double px = pEvent->localPos().x() / dWidth;
    const double py = pEvent->localPos().y() / dHeight;
    const QPointF ptBandStart(ax, ay);
    const QPointF ptBandEnd(std::clamp(px, 0.0, 1.0), std::clamp(py, 0.0, 1.0));

    // A drag inside an enlarged picture chooses a part of the part shown.
    const double sL = m_ptSavedTopLeft.x();
    const double sT = m_ptSavedTopLeft.y();
    const double sR = m_ptSavedBottomRight.x();
    const double sB = m_ptSavedBottomRight.y();
    if (sL == kUnset || sT == kUnset)
        m_ptRegionTopLeft = QPointF(ax, ay);
    else
        m_ptRegionTopLeft = QPointF(sL + (sR - sL) * ax, sT + (sB - sT) * ay);
    if (!IsSet(m_ptSavedBottomRight))
        m_ptRegionBottomRight = QPointF(px, py);
    else
        m_ptRegionBottomRight = QPointF(sR - (sR - sL) * (1 - px), sB - (sB - sT) * (1 - py));

    QRect rcWindow;
    {
        QMutexLocker locker(&m_mutex);
        m_ptBandStart = ptBandStart;
        m_ptBandEnd = ptBandEnd;
        rcWindow = m_rcWindow;
    }
    if (!rcWindow.isNull() && IsSet(ptBandStart) && IsSet(ptBandEnd))
        emit SignalDrawDigitalZoom({BandShape(rcWindow, ptBandStart, ptBandEnd)});
}

void CDigitalZoomDelegate::OnMouseRelease(const QMouseEvent* pEvent)
{
    m_bDragging = false;
    const QPointF ptRelease = pEvent->localPos();
    if (m_ptPress.x() >= ptRelease.x() || m_ptPress.y() > ptRelease.y()) {
        // Anything but a drag right and down goes back to the full picture.
        m_ptRegionTopLeft = kUnsetPoint;
        m_ptRegionBottomRight = kUnsetPoint;
        m_ptSavedTopLeft = kUnsetPoint;
        m_ptSavedBottomRight = kUnsetPoint;
        emit SignalDigitalZoomRegion(kUnset, kUnset, kUnset, kUnset);
    } else {
        ClampPoint();
        const float fLeft = float(m_ptRegionTopLeft.x());
        const float fTop = float(m_ptRegionTopLeft.y());
        const float fRight = float(m_ptRegionBottomRight.x());
        const float fBottom = float(m_ptRegionBottomRight.y());
        if (IsRegionLargeEnough(fLeft, fTop, fRight, fBottom)) {
            emit SignalDigitalZoomRegion(fLeft, fTop, fRight, fBottom);
        } else {
            m_ptRegionTopLeft = m_ptSavedTopLeft;
            m_ptRegionBottomRight = m_ptSavedBottomRight;
        }
    }
    {
        QMutexLocker locker(&m_mutex);
        m_ptBandStart = kUnsetPoint;
        m_ptBandEnd = kUnsetPoint;
    }
    emit SignalDrawDigitalZoom({});
}

void CDigitalZoomDelegate::OnWheel(const QWheelEvent* pEvent)
{
    const QPoint ptAngle = pEvent->angleDelta();
    if (std::abs(ptAngle.x()) > std::abs(ptAngle.y()))
        return;
    QRect rcWindow;
    {
        QMutexLocker locker(&m_mutex);
        rcWindow = m_rcWindow;
    }
    const QPointF ptPos = pEvent->position();
    if (ptPos.x() < rcWindow.left() || ptPos.x() > rcWindow.right() || ptPos.y() < rcWindow.top()
        || ptPos.y() > rcWindow.bottom())
        return;
    const float fX = float((ptPos.x() - rcWindow.left()) / rcWindow.width());
    const float fY = float((ptPos.y() - rcWindow.top()) / rcWindow.height());
    QPointF ptTopLeft;
    QPointF ptBottomRight;
    if (WheelRegion(ptAngle.y() > 0, fX, fY, ptTopLeft, ptBottomRight))
        AcceptWheelRegion(ptTopLeft, ptBottomRight);
}

bool CDigitalZoomDelegate::WheelRegion(bool bZoomIn, float fX, float fY, QPointF& ptTopLeft,
                                       QPointF& ptBottomRight) const
{
    float fL = float(m_ptRegionTopLeft.x());
    float fT = float(m_ptRegionTopLeft.y());
    float fR = float(m_ptRegionBottomRight.x());
    float fB = float(m_ptRegionBottomRight.y());
    const bool bHasRegion = fL != float(kUnset);
    float fNewL = 0.f;
    float fNewT = 0.f;
    float fNewR = 0.f;
    float fNewB = 0.f;
    if (bZoomIn) {
        if (!bHasRegion) {
            fL = 0.f;
            fT = 0.f;
            fR = 1.f;
            fB = 1.f;
        }
        fNewL = fL + (fR - fL) * fX / kWheelSteps;
        fNewR = fR - (fR - fL) * (1 - fX) / kWheelSteps;
        fNewT = fT + (fB - fT) * fY / kWheelSteps;
        fNewB = fB - (fB - fT) * (1 - fY) / kWheelSteps;
    } else {
        if (!bHasRegion)
            return false;
        float fGX = fX;
        float fGY = fY;
        if (IsFullView()) {
            fGX = EdgeAnchor(fL, fR);
            fGY = EdgeAnchor(fT, fB);
        }
        fNewL = fL - (fR - fL) * fGX / kWheelSteps;
        fNewR = fR + (fR - fL) * (1 - fGX) / kWheelSteps;
        fNewT = fT - (fB - fT) * fGY / kWheelSteps;
        fNewB = fB + (fB - fT) * (1 - fGY) / kWheelSteps;
        if (fNewL < kEdge)
            fNewL = 0.f;
        if (fNewT < kEdge)
            fNewT = 0.f;
        if (fNewR > 1.f - kEdge)
            fNewR = 1.f;
        if (fNewB > 1.f - kEdge)
            fNewB = 1.f;
    }
    ptTopLeft = QPointF(fNewL, fNewT);
    ptBottomRight = QPointF(fNewR, fNewB);
    return true;
}

void CDigitalZoomDelegate::AcceptWheelRegion(const QPointF& ptTopLeft, const QPointF& ptBottomRight)
{
    const float fLeft = float(ptTopLeft.x());
    const float fTop = float(ptTopLeft.y());
    const float fRight = float(ptBottomRight.x());
    const float fBottom = float(ptBottomRight.y());
    // A refused step leaves the region shown; the one saved at a drag's
    // start would put back a picture the display no longer shows.
    if (!IsRegionLargeEnough(fLeft, fTop, fRight, fBottom))
        return;
    m_ptRegionTopLeft = ptTopLeft;
    m_ptRegionBottomRight = ptBottomRight;
    m_ptSavedTopLeft = ptTopLeft;
    m_ptSavedBottomRight = ptBottomRight;
    emit SignalDigitalZoomRegion(fLeft, fTop, fRight, fBottom);
}

} // namespace CalyxPlayWindow
