/*
 * Carries frames from a worker to the GUI thread and paints them over a target window. Publish()
 * stores the newest frame and queues OnGui(), which makes the CVideoSurface when first needed and
 * refreshes it; paintEvent() then fetches the frame through Current(). The slot's mutex guards
 * what both threads touch, while the surface itself belongs to the GUI thread. The surface shares
 * ownership of the slot, so releasing the slot elsewhere doesn't remove the picture; Deactivate()
 * does.
 */
#include "VideoSurface.h"
#include "SimulationState.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QPainter>
#include <QThread>
#include <QTimer>

namespace Lumivue {

CFrameSlot::CFrameSlot(WId hWnd, int iCameraID) : m_hWnd(hWnd), m_iCameraID(iCameraID) {}

CFrameSlot::~CFrameSlot() = default;

void CFrameSlot::Publish(const QImage& frame, int64_t i64FrameMs)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A frame still on its way when the slot was deactivated is dropped, so it can't bring the
        // picture back.
        if (!m_bActive)
            return;
        m_frame = frame;
        m_i64FrameMs = i64FrameMs;
        // One queued call is enough: if three frames arrive before the GUI thread runs, the first
        // posts, the others replace m_frame, and the third is shown.
        if (m_bPosted)
            return;
        m_bPosted = true;
    }
    PostToGui();
}

void CFrameSlot::Deactivate()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bActive = false;
        // Lets go of the image now, without waiting for the GUI thread.
        m_frame = QImage();
    }
    PostToGui();
}

void CFrameSlot::SetDisplay(bool bShow)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Frames are still stored while display is off, so switching it on shows the latest one
        // without waiting for another.
        m_bDisplay = bShow;
    }
    PostToGui();
}

void CFrameSlot::SetRegion(const QRectF& region)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Posts nothing; the new region applies from the next paint.
    m_region = region;
}

void CFrameSlot::SetShapes(std::vector<RegionShape> shapes)
{
    // Each call makes a new list that is never changed afterwards, so a paint in progress keeps
    // the old one intact.
    Shapes shared = std::make_shared<const std::vector<RegionShape>>(std::move(shapes));
    std::lock_guard<std::mutex> lock(m_mutex);
    m_shapes = std::move(shared);
}

bool CFrameSlot::HasFrame() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return Shows();
}

bool CFrameSlot::Current(Frame& frame) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!Shows())
        return false;
    // Taken under one lock, so image, time, region and shapes belong together. Copying a QImage
    // shares its pixels, which keeps the lock short.
    frame.image = m_frame;
    frame.i64Ms = m_i64FrameMs;
    frame.region = m_region;
    frame.shapes = m_shapes;
    return true;
}

void CFrameSlot::PostToGui()
{
    QCoreApplication* pApp = QCoreApplication::instance();
    if (!pApp)
        return;
    // The queued call doesn't keep the slot alive. shared_from_this() needs the slot to be owned
    // by a shared_ptr, so create it with make_shared or the like.
    std::weak_ptr<CFrameSlot> weak = shared_from_this();
    QMetaObject::invokeMethod(
        pApp,
        [weak] {
            if (std::shared_ptr<CFrameSlot> slot = weak.lock())
                slot->OnGui();
        },
        Qt::QueuedConnection);
}

void CFrameSlot::OnGui()
{
    bool bShow;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Cleared before the frame is shown, so one published from here on posts again. Clearing
        // it after Refresh() could leave a newer frame waiting for the next publish.
        m_bPosted = false;
        bShow = m_bActive && m_bDisplay;
        // Deleting the surface drops its reference to this slot; the queued call's own reference
        // keeps the slot alive until this returns.
        if (!m_bActive && m_pSurface) {
            // Stopped: the window shows no further frame.
            delete m_pSurface.data();
            return;
        }
    }
    // The guarded pointer is also null after the surface's parent destroyed it, and a new one is
    // then made if the window still exists.
    if (!m_pSurface) {
        if (!bShow)
            return;
        QWidget* pTarget = QWidget::find(m_hWnd);
        if (!pTarget)
            return;
        m_pSurface = new CVideoSurface(pTarget, shared_from_this());
    }
    // Runs with display off as well, because Refresh() is what hides the surface.
    m_pSurface->Refresh();
}

// A target with a parent gets the surface as a sibling; a top-level target gets it as a child.
CVideoSurface::CVideoSurface(QWidget* pTarget, std::shared_ptr<CFrameSlot> slot)
    : QWidget(pTarget->parentWidget() ? pTarget->parentWidget() : pTarget), m_pTarget(pTarget), m_slot(std::move(slot))
{
    setObjectName(QStringLiteral("LumivueVideoSurface"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // paintEvent() covers the whole rectangle itself, so Qt needn't erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    pTarget->installEventFilter(this);
    FollowTarget();
}

CVideoSurface::~CVideoSurface()
{
    if (m_pTarget)
        m_pTarget->removeEventFilter(this);
}

void CVideoSurface::FollowTarget()
{
    if (!m_pTarget)
        return;
    QWidget* pParent = parentWidget();
    // A child is placed in the target's own coordinates, starting at (0, 0), a sibling in those of
    // the shared parent.
    if (pParent == m_pTarget) {
        setGeometry(m_pTarget->rect());
    } else {
        setGeometry(m_pTarget->geometry());
        // Right above the window, under whatever the window's parent stacks over it.
        const QObjectList& siblings = pParent->children();
        const int iTarget = siblings.indexOf(m_pTarget);
        QWidget* pAbove = nullptr;
        // Children are listed from bottom to top, so the first fitting widget after the target is
        // the one right above it. With target, label, surface in the list, the surface goes under
        // the label.
        for (int i = iTarget + 1; i < siblings.size() && !pAbove; ++i) {
            QWidget* pSibling = qobject_cast<QWidget*>(siblings.at(i));
            if (pSibling && pSibling != this && !pSibling->isWindow())
                pAbove = pSibling;
        }
        if (pAbove)
            stackUnder(pAbove);
        else
            raise();
    }
    Refresh();
}

void CVideoSurface::Refresh()
{
    // A sibling isn't hidden along with the target, so the target's visibility has to be checked
    // here.
    const bool bVisible = m_pTarget && m_pTarget->isVisible() && m_slot->HasFrame();
    if (bVisible != isVisible())
        setVisible(bVisible);
    if (!bVisible)
        return;
    // No screen shows more than its refresh rate: a faster stream repaints at that
    // rate with its newest frame.
    if (m_sincePaint.isValid() && m_sincePaint.elapsed() < kMinPaintIntervalMs) {
        if (!m_bPaintPending) {
            m_bPaintPending = true;
            // A frame 6 ms after the last repaint waits 15 - 6 = 9 ms. Further frames in that time
            // share this timer, and deleting the surface cancels it.
            QTimer::singleShot(kMinPaintIntervalMs - int(m_sincePaint.elapsed()), this, [this] {
                m_bPaintPending = false;
                Refresh();
            });
        }
        return;
    }
    m_sincePaint.start();
    update();
}

void CVideoSurface::paintEvent(QPaintEvent*)
{
    CFrameSlot::Frame frame;
    QPainter painter(this);
    if (!m_slot->Current(frame)) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    QRectF source = frame.image.rect();
    // The region is in fractions of the image: (0.25, 0.25, 0.5, 0.5) of 1920x1080 selects 960x540
    // pixels from (480, 270), which are stretched over the whole surface.
    if (frame.region.isValid() && !frame.region.isEmpty())
        source = QRectF(frame.region.x() * frame.image.width(), frame.region.y() * frame.image.height(),
                        frame.region.width() * frame.image.width(), frame.region.height() * frame.image.height());
    painter.drawImage(QRectF(rect()), frame.image, source);
    if (frame.shapes)
        PaintShapes(painter, *frame.shapes);
    // Painting ends before the hook runs. Black fills returned earlier and aren't reported.
    painter.end();
    if (auto hook = SimulationState::FramePaintedHook()) {
        Simulation::FramePainted painted;
        painted.hWnd = m_slot->Window();
        painted.iCameraID = m_slot->CameraID();
        painted.i64FrameMs = frame.i64Ms;
        painted.i64PaintedMs = QDateTime::currentMSecsSinceEpoch();
        hook(painted);
    }
}

void CVideoSurface::PaintShapes(QPainter& painter, const std::vector<RegionShape>& shapes)
{
    constexpr int kCrossArm = 15;
    for (const RegionShape& shape : shapes) {
        // Red is in the lowest byte: 0xFF8000 gives red 0, green 128, blue 255.
        const QColor colour(shape.uColor & 0xFF, (shape.uColor >> 8) & 0xFF, (shape.uColor >> 16) & 0xFF);
        painter.setPen(colour);
        painter.setBrush(Qt::NoBrush);
        std::vector<QPoint> points;
        for (const auto& point : shape.points)
            points.emplace_back(point.first, point.second);
        switch (shape.iType) {
        case RegionShape::Rectangle:
        case RegionShape::FilledDot:
            if (points.size() >= 2) {
                // The two points may be any opposite corners; normalized() puts them in order.
                const QRect box = QRect(points[0], points[1]).normalized();
                if (shape.bFill || shape.iType == RegionShape::FilledDot)
                    painter.fillRect(box, colour);
                else
                    painter.drawRect(box);
            }
            break;
        case RegionShape::Cross:
            if (!points.empty()) {
                const QPoint& c = points[0];
                painter.drawLine(c.x() - kCrossArm, c.y(), c.x() + kCrossArm, c.y());
                painter.drawLine(c.x(), c.y() - kCrossArm, c.x(), c.y() + kCrossArm);
            }
            break;
        default:
            break;
        }
        // Text comes on top of the shape: centred in the box with two points, or starting at the
        // single point.
        if ((shape.bText || shape.iType == RegionShape::Text) && !points.empty() && !shape.strText.empty()) {
            if (points.size() >= 2)
                painter.drawText(QRect(points[0], points[1]).normalized(), Qt::AlignCenter,
                                 QString::fromLocal8Bit(shape.strText.c_str()));
            else
                painter.drawText(points[0], QString::fromLocal8Bit(shape.strText.c_str()));
        }
    }
}

bool CVideoSurface::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched == m_pTarget) {
        switch (pEvent->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ZOrderChange:
            FollowTarget();
            break;
        default:
            break;
        }
    }
    // The events are only observed, so the target still handles them.
    return QWidget::eventFilter(pWatched, pEvent);
}

} // namespace Lumivue
