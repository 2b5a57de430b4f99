#pragma once

#include <calyxguitoolkit/ItemDataRole.h>

#include <QCache>
#include <QFont>
#include <QStaticText>
#include <QStyledItemDelegate>

namespace CalyxGUIToolkit {

// Item delegate of the toolkit's tables. A cell that carries data in any of
// OperationIcon1Role..OperationIcon3Role (436..438; QPixmap or QIcon) is drawn
// as its background plus those icons side by side from the left, in role
// order, each at its own size (scaled down to the row height), separated by
// the icon spacing; other cells are drawn as QStyledItemDelegate draws them.
// Hovering an icon shows its tip (OperationTip1Role..3, 466..468) as a tool
// tip. CTableView asks OperationRoleAt() on a click and emits SignalClicked.
//
// A cell of plain text only (no icon, check box, decoration or font of its
// own, one line) is drawn from a cache of laid-out, elided texts: a live list
// repaints the same few hundred cells many times a second, and shaping and
// eliding each text anew is most of what a repaint costs.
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

    // Laid-out texts kept for plain cells (tests and benchmarks).
    int CachedTextCount() const { return m_textCache.size(); }

private:
    // Draws a plain text cell from the cache; false when the cell is not plain.
    // The cell's text when it is plain (see above); false otherwise.
    static bool PlainText(const QModelIndex& miIndex, QString& strText);
    // Empties the caches when the font or style differ from theirs.
    void UseFontAndStyle(const QFont& font, const QStyle* pStyle) const;
    bool PaintPlainText(QPainter* pPainter, const QStyleOptionViewItem& option, const QModelIndex& miIndex) const;
    const QStaticText& CachedText(const QString& strText, const QFont& font, int iWidth,
                                  Qt::TextElideMode eMode) const;

    int m_iSpacing = 4;
    mutable QFont m_cachedFont; // the cache holds texts of this font only
    mutable QCache<QString, QStaticText> m_textCache;
    mutable QCache<QString, QSize> m_sizeCache; // size hints of plain cells, same font
    mutable const QStyle* m_pCachedStyle = nullptr;
};

} // namespace CalyxGUIToolkit
