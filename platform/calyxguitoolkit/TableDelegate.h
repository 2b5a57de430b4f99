#pragma once

#include <calyxguitoolkit/ItemDataRole.h>

#include <QStyledItemDelegate>

namespace CalyxGUIToolkit {

// Item delegate of the toolkit's tables. A cell that carries data in any of
// OperationIcon1Role..OperationIcon3Role (436..438; QPixmap or QIcon) is drawn
// as its background plus those icons side by side from the left, in role
// order, each at its own size (scaled down to the row height), separated by
// the icon spacing; other cells are drawn as QStyledItemDelegate draws them.
// Hovering an icon shows its tip (OperationTip1Role..3, 466..468) as a tool
// tip. CTableView asks OperationRoleAt() on a click and emits SignalClicked.
class CTableDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CTableDelegate(QObject* pParent = nullptr);

    // The delegate's first integer setting: pixels between two icons and
    // before the first one. Default 4.
    void SetIconSpacing(int iSpacing);
    int GetIconSpacing() const;

    // The rectangle of each icon of the cell at rcCell, in role order
    // (436, 437, 438); a role without an icon gets a null rectangle.
    QVector<QRect> OperationIconRects(const QRect& rcCell, const QModelIndex& miIndex) const;
    // The operation role whose icon contains pt, NoneRole if none.
    CItemDataRole OperationRoleAt(const QRect& rcCell, const QModelIndex& miIndex, const QPoint& pt) const;

    void paint(QPainter* pPainter, const QStyleOptionViewItem& option, const QModelIndex& miIndex) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& miIndex) const override;
    bool helpEvent(QHelpEvent* pEvent, QAbstractItemView* pView, const QStyleOptionViewItem& option,
                   const QModelIndex& miIndex) override;

private:
    int m_iSpacing = 4;
};

} // namespace CalyxGUIToolkit
