#include "VideoSurface.h"
#include "SimulationState.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QPainter>
#include <QThread>

namespace Lumivue {

CFrameSlot::CFrameSlot(WId hWnd, int iCameraID) : m_hWnd(hWnd), m_iCameraID(iCameraID) {}

CFrameSlot::~CFrameSlot() = default;

void CFrameSlot::Publish(const QImage& frame, int64_t i64FrameMs)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_bActive)
            return;
        m_frame = frame;
        m_i64FrameMs = i64FrameMs;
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
        m_frame = QImage();
    }
    PostToGui();
}

void CFrameSlot::SetDisplay(bool bShow)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bDisplay = bShow;
    }
    PostToGui();
}

void CFrameSlot::SetRegion(const QRectF& region)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_region = region;
}

bool CFrameSlot::Current(Frame& frame) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_bActive || !m_bDisplay || m_frame.isNull())
        return false;
    frame.image = m_frame;
    frame.i64Ms = m_i64FrameMs;
    frame.region = m_region;
    return true;
}

void CFrameSlot::PostToGui()
{
    QCoreApplication* pApp = QCoreApplication::instance();
    if (!pApp)
        return;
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
        m_bPosted = false;
        bShow = m_bActive && m_bDisplay;
        if (!m_bActive && m_pSurface) {
            // Stopped: the window shows no further frame.
            delete m_pSurface.data();
            return;
        }
    }
    if (!m_pSurface) {
        if (!bShow)
            return;
        QWidget* pTarget = QWidget::find(m_hWnd);
        if (!pTarget)
            return;
        m_pSurface = new CVideoSurface(pTarget, shared_from_this());
    }
    m_pSurface->Refresh();
}

CVideoSurface::CVideoSurface(QWidget* pTarget, std::shared_ptr<CFrameSlot> slot)
    : QWidget(pTarget->parentWidget() ? pTarget->parentWidget() : pTarget), m_pTarget(pTarget), m_slot(std::move(slot))
{
    setObjectName(QStringLiteral("LumivueVideoSurface"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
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
    if (pParent == m_pTarget) {
        setGeometry(m_pTarget->rect());
    } else {
        setGeometry(m_pTarget->geometry());
        // Right above the window, under whatever the window's parent stacks over it.
        const QObjectList& siblings = pParent->children();
        const int iTarget = siblings.indexOf(m_pTarget);
        QWidget* pAbove = nullptr;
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
    CFrameSlot::Frame frame;
    const bool bVisible = m_pTarget && m_pTarget->isVisible() && m_slot->Current(frame);
    if (bVisible != isVisible())
        setVisible(bVisible);
    if (bVisible)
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
    if (frame.region.isValid() && !frame.region.isEmpty())
        source = QRectF(frame.region.x() * frame.image.width(), frame.region.y() * frame.image.height(),
                        frame.region.width() * frame.image.width(), frame.region.height() * frame.image.height());
    painter.drawImage(QRectF(rect()), frame.image, source);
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
    return QWidget::eventFilter(pWatched, pEvent);
}

} // namespace Lumivue
