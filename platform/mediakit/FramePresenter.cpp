/*
 * Shows frames handed over from any thread in a native window laid over a target widget, keeping
 * just the newest while the GUI thread is busy. Present() stores the frame in Shared and queues
 * ShowPending(), which makes or reuses the surface and gives it the frame to paint. Clear() raises
 * a generation number, and a surface holding an older number paints black instead of its frame.
 * Widgets are made and deleted on the GUI thread.
 */
#include "FramePresenter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QRasterWindow>
#include <QThread>
#include <QWidget>

#include <mutex>

namespace MediaKit {

namespace {

bool OnGuiThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

} // namespace

// Kept apart from the presenter so that a queued call can outlast it. The mutex guards the members
// down to the overlay.
struct CFramePresenter::Shared
{
    mutable std::mutex mutex;
    WId hWnd = 0;
    QImage pending;
    bool bPosted = false;
    uint64_t u64Generation = 0;
    uint64_t u64Painted = 0;
    QImage lastPainted;
    std::function<void(QPainter&, const QSize&)> overlay;

    // GUI thread only.
    QPointer<QWidget> container;
    QPointer<QRasterWindow> surface; // owned by the container
};

namespace {

using SharedPtr = std::shared_ptr<CFramePresenter::Shared>;

// The surface: paints the frame it holds, scaled to its size, while its generation is current.
class CSurfaceWindow : public QRasterWindow
{
public:
    CSurfaceWindow(std::weak_ptr<CFramePresenter::Shared> shared, uint64_t u64Generation)
        : m_shared(std::move(shared))
        , m_u64Generation(u64Generation)
    {
    }

    void SetFrame(const QImage& frame, uint64_t u64Generation)
    {
        // The number comes from the moment the frame was taken. If Clear() ran since then, it is
        // already out of date and the frame isn't painted.
        m_frame = frame;
        m_u64Generation = u64Generation;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRect area(QPoint(0, 0), size());
        const SharedPtr shared = m_shared.lock();
        std::function<void(QPainter&, const QSize&)> overlay;
        bool bCurrent = false;
        if (shared) {
            std::lock_guard<std::mutex> lock(shared->mutex);
            bCurrent = shared->u64Generation == m_u64Generation && !m_frame.isNull();
            // Copied so that it can be called without the lock; an overlay that calls the
            // presenter would otherwise deadlock.
            overlay = shared->overlay;
        }
        // Also taken when the presenter is gone, so shared is not null past this point.
        if (!bCurrent) {
            painter.fillRect(area, Qt::black);
            return;
        }
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(area, m_frame);
        if (overlay)
            overlay(painter, size());
        std::lock_guard<std::mutex> lock(shared->mutex);
        // Checked again because Clear() may have run on another thread during the painting; such a
        // frame isn't counted.
        if (shared->u64Generation == m_u64Generation) {
            ++shared->u64Painted;
            shared->lastPainted = m_frame;
        }
    }

private:
    std::weak_ptr<CFramePresenter::Shared> m_shared;
    uint64_t m_u64Generation;
    QImage m_frame;
};

// Keeps the surface over the whole widget.
class CFitFilter : public QObject
{
public:
    CFitFilter(QWidget* pContainer, QWidget* pTarget)
        : QObject(pContainer)
        , m_pContainer(pContainer)
    {
        pTarget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        // The container is a child of the watched widget, so it takes rect(), which starts at (0,
        // 0), and not geometry().
        if (pEvent->type() == QEvent::Resize)
            m_pContainer->setGeometry(static_cast<QWidget*>(pWatched)->rect());
        return false;
    }

private:
    QWidget* m_pContainer;
};

// GUI thread: shows the pending frame, making the surface when needed.
void ShowPending(const SharedPtr& shared)
{
    QImage frame;
    WId hWnd = 0;
    uint64_t u64Generation = 0;
    {
        std::lock_guard<std::mutex> lock(shared->mutex);
        // Reset under the same lock that takes the frame, so a later Present() posts a new call
        // and no frame is left waiting.
        shared->bPosted = false;
        frame = std::move(shared->pending);
        shared->pending = QImage();
        hWnd = shared->hWnd;
        u64Generation = shared->u64Generation;
    }
    // The frame is null when Clear() came between Present() and this call.
    if (frame.isNull() || !hWnd)
        return;
    QWidget* pTarget = QWidget::find(hWnd);
    if (!pTarget)
        return;
    // SetWindow() named another window since the surface was made. Deleting the container empties
    // the guarded pointer, so the block below builds a new one.
    if (shared->container && shared->container->parentWidget() != pTarget)
        delete shared->container.data();
    // A container that lost its surface can't show anything and is rebuilt as well.
    if (shared->container && !shared->surface)
        delete shared->container.data();
    if (!shared->container) {
        auto* pSurface = new CSurfaceWindow(shared, u64Generation);
        // The container takes ownership of the surface, so deleting the container is enough later.
        QWidget* pContainer = QWidget::createWindowContainer(pSurface, pTarget);
        pContainer->setObjectName(QStringLiteral("MediaKitFrameSurface"));
        pContainer->setAttribute(Qt::WA_TransparentForMouseEvents);
        pContainer->setFocusPolicy(Qt::NoFocus);
        pContainer->setGeometry(pTarget->rect());
        new CFitFilter(pContainer, pTarget);
        pContainer->show();
        shared->container = pContainer;
        shared->surface = pSurface;
    }
    // The cast holds because only a CSurfaceWindow is ever stored in surface.
    static_cast<CSurfaceWindow*>(shared->surface.data())->SetFrame(frame, u64Generation);
}

} // namespace

CFramePresenter::CFramePresenter()
    : m_shared(std::make_shared<Shared>())
{
}

CFramePresenter::~CFramePresenter()
{
    Clear();
}

void CFramePresenter::SetWindow(WId hWnd)
{
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    // Moves nothing by itself: an existing surface stays until the next frame is shown or Clear()
    // is called. With handle 0, Present() drops its frames.
    m_shared->hWnd = hWnd;
}

void CFramePresenter::Present(const QImage& frame)
{
    QCoreApplication* pApp = QCoreApplication::instance();
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        if (!m_shared->hWnd || !pApp)
            return;
        m_shared->pending = frame;
        if (m_shared->bPosted)
            return; // the queued call shows this newer frame instead
        m_shared->bPosted = true;
    }
    // A presenter destroyed before the call runs leaves nothing to lock, and the call does
    // nothing.
    std::weak_ptr<Shared> weak = m_shared;
    QMetaObject::invokeMethod(
        pApp,
        [weak] {
            if (const SharedPtr shared = weak.lock())
                ShowPending(shared);
        },
        Qt::QueuedConnection);
}

void CFramePresenter::Clear()
{
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        // Takes effect for any paint from now on, even before the container is removed.
        ++m_shared->u64Generation;
        m_shared->pending = QImage();
    }
    const SharedPtr shared = m_shared;
    // Holds a full reference, unlike the call in Present(), because the destructor calls Clear()
    // and the container must still be reachable when the GUI thread gets to it.
    const auto remove = [shared] {
        if (shared->container)
            delete shared->container.data();
    };
    if (OnGuiThread())
        remove();
    else if (QCoreApplication* pApp = QCoreApplication::instance())
        QMetaObject::invokeMethod(pApp, remove, Qt::QueuedConnection);
}

void CFramePresenter::SetOverlayPainter(std::function<void(QPainter&, const QSize&)> painter)
{
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    // Asks for no repaint; the new overlay appears with the next one.
    m_shared->overlay = std::move(painter);
}

uint64_t CFramePresenter::FramesPainted() const
{
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    // Counts paints, so a frame painted again after being uncovered counts twice.
    return m_shared->u64Painted;
}

QImage CFramePresenter::LastPainted() const
{
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    // Clear() leaves this image in place, so it can still be read afterwards; it is null until a
    // first frame was painted.
    return m_shared->lastPainted;
}

} // namespace MediaKit
