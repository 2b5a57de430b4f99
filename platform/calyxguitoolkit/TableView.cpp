/*
 * Sets up the table, turns a press and release on the same operation icon into SignalClicked, and
 * spaces out repaints after layouts. doItemsLayout first calls HoldRepaintUntilNextFrame, which
 * switches viewport updates off when the last paint is too recent and starts a one-shot timer;
 * OnFrameDue switches them on again. paintEvent supplies the time stamp that this measures from.
 * Mouse state is kept between the press and release handlers and dropped at the next press or
 * after the release.
 */
#include "TableView.h"

#include "CheckHeaderView.h"
#include "TableDelegate.h"

#include <QMouseEvent>

namespace CalyxGUIToolkit {

CTableView::CTableView(QWidget* pParent) : QTreeView(pParent)
{
    RegisterItemDataRoleMetaType();
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setItemsExpandable(false);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setMouseTracking(true); // tool tips of the operation icons
    m_pHeader = new CCheckHeaderView(this);
    setHeader(m_pHeader);
    m_pHeader->setStretchLastSection(true);
    m_pHeader->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_frameTimer.setSingleShot(true);
    connect(&m_frameTimer, &QTimer::timeout, this, &CTableView::OnFrameDue);
}

void CTableView::SetFrameInterval(int iMilliseconds)
{
    m_iFrameIntervalMs = qMax(0, iMilliseconds);
    // With the limit gone, a pending hold ends now and does not wait for its timer.
    if (m_iFrameIntervalMs == 0 && m_frameTimer.isActive()) {
        m_frameTimer.stop();
        OnFrameDue();
    }
}

void CTableView::doItemsLayout()
{
    HoldRepaintUntilNextFrame();
    QTreeView::doItemsLayout();
}

void CTableView::HoldRepaintUntilNextFrame()
{
    // An active timer means updates are already off. Before the first paint there is no time
    // stamp, so the first layout is not held.
    if (m_iFrameIntervalMs == 0 || m_bPainting || m_frameTimer.isActive() || !m_lastPaint.isValid())
        return;
    const qint64 i64Since = m_lastPaint.elapsed();
    if (i64Since >= m_iFrameIntervalMs)
        return;
    // Updates asked for until the frame is due are dropped; enabling them
    // again repaints the whole viewport once. The header lays itself out with
    // the rows and repaints too.
    viewport()->setUpdatesEnabled(false);
    header()->viewport()->setUpdatesEnabled(false);
    // With 40 ms between frames and a paint 15 ms ago, 25 ms are left.
    m_frameTimer.start(int(m_iFrameIntervalMs - i64Since));
}

void CTableView::OnFrameDue()
{
    header()->viewport()->setUpdatesEnabled(true);
    viewport()->setUpdatesEnabled(true);
}

void CTableView::paintEvent(QPaintEvent* pEvent)
{
    // A layout the paint itself runs must not hold the next frame.
    m_bPainting = true;
    QTreeView::paintEvent(pEvent);
    m_bPainting = false;
    m_lastPaint.start();
}

CCheckHeaderView* CTableView::GetCheckHeader() const
{
    return m_pHeader;
}

CItemDataRole CTableView::OperationRoleAt(const QPoint& ptViewport) const
{
    const QModelIndex miIndex = indexAt(ptViewport);
    if (!miIndex.isValid())
        return NoneRole;
    const auto* pDelegate = qobject_cast<const CTableDelegate*>(itemDelegate(miIndex));
    if (pDelegate == nullptr)
        return NoneRole;
    return pDelegate->OperationRoleAt(visualRect(miIndex), miIndex, ptViewport);
}

void CTableView::mousePressEvent(QMouseEvent* pEvent)
{
    m_miPressed = QPersistentModelIndex();
    m_enumPressedRole = NoneRole;
    if (pEvent->button() == Qt::LeftButton) {
        m_enumPressedRole = OperationRoleAt(pEvent->pos());
        if (m_enumPressedRole != NoneRole)
            m_miPressed = indexAt(pEvent->pos());
    }
    QTreeView::mousePressEvent(pEvent);
}

void CTableView::mouseReleaseEvent(QMouseEvent* pEvent)
{
    QTreeView::mouseReleaseEvent(pEvent);
    if (pEvent->button() != Qt::LeftButton || m_enumPressedRole == NoneRole)
        return;
    const CItemDataRole enumRole = m_enumPressedRole;
    // The persistent index has followed row moves since the press and is invalid if the row went.
    // State is cleared before the signal, so a slot that re-enters the view finds no press
    // pending.
    const QModelIndex miPressed = m_miPressed;
    m_enumPressedRole = NoneRole;
    m_miPressed = QPersistentModelIndex();
    if (miPressed.isValid() && indexAt(pEvent->pos()) == miPressed && OperationRoleAt(pEvent->pos()) == enumRole)
        emit SignalClicked(miPressed, enumRole);
}

void CTableView::currentChanged(const QModelIndex& miCurrent, const QModelIndex& miPrevious)
{
    QTreeView::currentChanged(miCurrent, miPrevious);
    emit SignalCurrentIndexChanged(miCurrent);
}

} // namespace CalyxGUIToolkit
