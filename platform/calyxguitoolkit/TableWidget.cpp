/*
 * Reports a click when the left button goes down and up on the same cell. The press stores the
 * cell, the release compares and emits, and OperationRoleAt asks the cell's delegate which icon
 * was hit.
 */
#include "TableWidget.h"

#include "TableDelegate.h"

#include <QHeaderView>
#include <QMouseEvent>

namespace CalyxGUIToolkit {

CTableWidget::CTableWidget(QWidget* pParent) : QTableWidget(pParent)
{
    RegisterItemDataRoleMetaType();
    // The toolkit's tables are lists with their own number column, rows of one line.
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    horizontalHeader()->setStretchLastSection(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
}

void CTableWidget::mousePressEvent(QMouseEvent* pEvent)
{
    // A persistent index follows its cell when rows shift while the button is held, and turns
    // invalid when the row is removed. Any other button clears it.
    m_miPressed = pEvent->button() == Qt::LeftButton ? QPersistentModelIndex(indexAt(pEvent->pos()))
                                                     : QPersistentModelIndex();
    QTableWidget::mousePressEvent(pEvent);
}

void CTableWidget::mouseReleaseEvent(QMouseEvent* pEvent)
{
    const QModelIndex miPressed = m_miPressed;
    m_miPressed = QPersistentModelIndex();
    QTableWidget::mouseReleaseEvent(pEvent);
    if (pEvent->button() == Qt::LeftButton && miPressed.isValid() && indexAt(pEvent->pos()) == miPressed)
        emit SignalClicked(miPressed, OperationRoleAt(pEvent->pos()));
}

CItemDataRole CTableWidget::OperationRoleAt(const QPoint& pt) const
{
    const QModelIndex miIndex = indexAt(pt);
    if (!miIndex.isValid())
        return NoneRole;
    // A cell with another kind of delegate still reports its clicks, with NoneRole.
    const auto* pDelegate = qobject_cast<const CTableDelegate*>(itemDelegate(miIndex));
    if (!pDelegate)
        return NoneRole;
    return pDelegate->OperationRoleAt(visualRect(miIndex), miIndex, pt);
}

} // namespace CalyxGUIToolkit
