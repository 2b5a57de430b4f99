#include "TableDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QToolTip>

namespace CalyxGUIToolkit {

namespace {

constexpr int kIconRoles[kOperationIconCount] = {OperationIcon1Role, OperationIcon2Role, OperationIcon3Role};
constexpr int kTipRoles[kOperationIconCount] = {OperationTip1Role, OperationTip2Role, OperationTip3Role};
constexpr int kDefaultIconSide = 16;

// The icon of one role as a pixmap; null when the cell has none.
QPixmap IconPixmap(const QModelIndex& miIndex, int iRole)
{
    const QVariant v = miIndex.data(iRole);
    switch (v.userType()) {
    case QMetaType::QPixmap:
        return v.value<QPixmap>();
    case QMetaType::QIcon: {
        const QIcon icon = v.value<QIcon>();
        return icon.isNull() ? QPixmap() : icon.pixmap(kDefaultIconSide, kDefaultIconSide);
    }
    default:
        return QPixmap();
    }
}

bool HasAnyIcon(const QModelIndex& miIndex)
{
    for (int iRole : kIconRoles)
        if (!IconPixmap(miIndex, iRole).isNull())
            return true;
    return false;
}

} // namespace

CTableDelegate::CTableDelegate(QObject* pParent) : QStyledItemDelegate(pParent)
{
    RegisterItemDataRoleMetaType();
}

void CTableDelegate::SetIconSpacing(int iSpacing)
{
    m_iSpacing = qMax(0, iSpacing);
}

int CTableDelegate::GetIconSpacing() const
{
    return m_iSpacing;
}

QVector<QRect> CTableDelegate::OperationIconRects(const QRect& rcCell, const QModelIndex& miIndex) const
{
    QVector<QRect> rects(kOperationIconCount);
    int x = rcCell.left() + m_iSpacing;
    const int iMaxSide = qMax(1, rcCell.height() - 2);
    for (int i = 0; i < kOperationIconCount; ++i) {
        const QPixmap pm = IconPixmap(miIndex, kIconRoles[i]);
        if (pm.isNull())
            continue;
        QSize size = pm.size() / pm.devicePixelRatio();
        if (size.height() > iMaxSide)
            size = size.scaled(iMaxSide, iMaxSide, Qt::KeepAspectRatio);
        rects[i] = QRect(QPoint(x, rcCell.top() + (rcCell.height() - size.height()) / 2), size);
        x += size.width() + m_iSpacing;
    }
    return rects;
}

CItemDataRole CTableDelegate::OperationRoleAt(const QRect& rcCell, const QModelIndex& miIndex, const QPoint& pt) const
{
    const QVector<QRect> rects = OperationIconRects(rcCell, miIndex);
    for (int i = 0; i < kOperationIconCount; ++i)
        if (!rects[i].isNull() && rects[i].contains(pt))
            return static_cast<CItemDataRole>(kIconRoles[i]);
    return NoneRole;
}

void CTableDelegate::paint(QPainter* pPainter, const QStyleOptionViewItem& option, const QModelIndex& miIndex) const
{
    if (!HasAnyIcon(miIndex)) {
        QStyledItemDelegate::paint(pPainter, option, miIndex);
        return;
    }
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, miIndex);
    opt.text.clear();
    opt.icon = QIcon();
    opt.features &= ~QStyleOptionViewItem::HasDecoration;
    const QWidget* pWidget = option.widget;
    QStyle* pStyle = pWidget != nullptr ? pWidget->style() : QApplication::style();
    pStyle->drawControl(QStyle::CE_ItemViewItem, &opt, pPainter, pWidget);

    const QVector<QRect> rects = OperationIconRects(option.rect, miIndex);
    pPainter->save();
    pPainter->setRenderHint(QPainter::SmoothPixmapTransform);
    for (int i = 0; i < kOperationIconCount; ++i)
        if (!rects[i].isNull())
            pPainter->drawPixmap(rects[i], IconPixmap(miIndex, kIconRoles[i]));
    pPainter->restore();
}

QSize CTableDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& miIndex) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, miIndex);
    const QVector<QRect> rects = OperationIconRects(QRect(0, 0, 0, qMax(size.height(), kDefaultIconSide + 2)), miIndex);
    int iRight = 0;
    for (const QRect& rc : rects)
        if (!rc.isNull())
            iRight = qMax(iRight, rc.right() + 1 + m_iSpacing);
    size.setWidth(qMax(size.width(), iRight));
    return size;
}

bool CTableDelegate::helpEvent(QHelpEvent* pEvent, QAbstractItemView* pView, const QStyleOptionViewItem& option,
                               const QModelIndex& miIndex)
{
    if (pEvent == nullptr || pEvent->type() != QEvent::ToolTip || !HasAnyIcon(miIndex))
        return QStyledItemDelegate::helpEvent(pEvent, pView, option, miIndex);
    const QVector<QRect> rects = OperationIconRects(option.rect, miIndex);
    for (int i = 0; i < kOperationIconCount; ++i) {
        if (!rects[i].isNull() && rects[i].contains(pEvent->pos())) {
            const QString strTip = miIndex.data(kTipRoles[i]).toString();
            if (!strTip.isEmpty()) {
                QToolTip::showText(pEvent->globalPos(), strTip, pView);
                return true;
            }
        }
    }
    QToolTip::hideText();
    pEvent->ignore();
    return true;
}

} // namespace CalyxGUIToolkit
