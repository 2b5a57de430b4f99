/*
 * Draws table cells on one of two paths and answers clicks and hovers on icons. HasAnyIcon picks
 * the path for paint, sizeHint and helpEvent: icon cells take their geometry from
 * OperationIconRects, so what is drawn, measured and hit agrees, while other cells try the plain
 * text path and fall back to QStyledItemDelegate. The plain path shares two caches, one of
 * laid-out texts and one of sizes, whose keys hold neither font nor style. UseFontAndStyle must
 * therefore run before either cache is read.
 */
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

// The two arrays run in step: the tip at entry i belongs to the icon at entry i.
constexpr int kIconRoles[kOperationIconCount] = {OperationIcon1Role, OperationIcon2Role, OperationIcon3Role};
constexpr int kTipRoles[kOperationIconCount] = {OperationTip1Role, OperationTip2Role, OperationTip3Role};
constexpr int kDefaultIconSide = 16;
// Elided texts kept: several screens of an 11-column table.
constexpr int kTextCacheSize = 8192;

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

CTableDelegate::CTableDelegate(QObject* pParent) : QStyledItemDelegate(pParent), m_textCache(kTextCacheSize), m_sizeCache(kTextCacheSize)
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

// Lays the icons out from the left with x as the running edge; a role without an icon takes no
// room, so later icons close up. In a cell at 0,0 of height 20 with spacing 4, two 16 x 16 icons
// land at x 4 and 24, both at y 2.
QVector<QRect> CTableDelegate::OperationIconRects(const QRect& rcCell, const QModelIndex& miIndex) const
{
    QVector<QRect> rects(kOperationIconCount);
    int x = rcCell.left() + m_iSpacing;
    const int iMaxSide = qMax(1, rcCell.height() - 2);
    for (int i = 0; i < kOperationIconCount; ++i) {
        const QPixmap pm = IconPixmap(miIndex, kIconRoles[i]);
        if (pm.isNull())
            continue;
        // Pixmap sizes count device pixels; dividing by the ratio gives the logical size that cell
        // rectangles use.
        QSize size = pm.size() / pm.devicePixelRatio();
        // The limit is tested on the height but applied to both sides: at a limit of 18, a 40 x 30
        // icon becomes 18 x 13, while a 40 x 10 one stays as it is.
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

// Returns a reference into the cache, good until the next insert or clear, so a caller must use it
// at once. The font is not part of the key: the caller has to run UseFontAndStyle with the same
// font first.
const QStaticText& CTableDelegate::CachedText(const QString& strText, const QFont& font, int iWidth,
                                              Qt::TextElideMode eMode) const
{
    QString strKey = strText;
    // Width and elide mode belong in the key because they decide where the text is cut; a resized
    // column thus makes new entries.
    strKey += QLatin1Char('\0') + QString::number(iWidth) + QLatin1Char('\0') + QString::number(int(eMode));
    if (const QStaticText* pText = m_textCache.object(strKey))
        return *pText;
    const QFontMetrics metrics(font);
    auto* pText = new QStaticText(metrics.elidedText(strText, eMode, iWidth));
    pText->setTextFormat(Qt::PlainText);
    pText->prepare(QTransform(), font);
    m_textCache.insert(strKey, pText);
    return *m_textCache.object(strKey);
}

bool CTableDelegate::PlainText(const QModelIndex& miIndex, QString& strText)
{
    // Strings and missing data pass, the latter as empty text; a number or date is refused because
    // the base delegate formats it by locale.
    const QVariant display = miIndex.data(Qt::DisplayRole);
    if (display.isValid() && display.userType() != QMetaType::QString)
        return false;
    if (miIndex.data(Qt::DecorationRole).isValid() || miIndex.data(Qt::CheckStateRole).isValid() ||
        miIndex.data(Qt::FontRole).isValid())
        return false;
    strText = display.toString();
    return !strText.contains(QLatin1Char('\n')) && !strText.contains(QChar::LineSeparator);
}

void CTableDelegate::UseFontAndStyle(const QFont& font, const QStyle* pStyle) const
{
    if (font == m_cachedFont && pStyle == m_pCachedStyle)
        return;
    m_textCache.clear();
    m_sizeCache.clear();
    m_cachedFont = font;
    m_pCachedStyle = pStyle;
}

bool CTableDelegate::PaintPlainText(QPainter* pPainter, const QStyleOptionViewItem& option,
                                    const QModelIndex& miIndex) const
{
    // What QStyledItemDelegate would draw for such a cell: the item panel,
    // the text inside the style's text margins, the focus frame.
    QString strText;
    // A refusal comes before the painter is touched, so paint can hand the same cell to the base
    // class.
    if (!PlainText(miIndex, strText))
        return false;
    QStyleOptionViewItem opt(option);
    const QVariant background = miIndex.data(Qt::BackgroundRole);
    if (background.canConvert<QBrush>())
        opt.backgroundBrush = qvariant_cast<QBrush>(background);
    const QWidget* pWidget = option.widget;
    QStyle* pStyle = pWidget != nullptr ? pWidget->style() : QApplication::style();
    UseFontAndStyle(opt.font, pStyle);
    pPainter->save();
    pPainter->setClipRect(opt.rect);
    pStyle->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, pPainter, pWidget);

    if (!strText.isEmpty()) {
        const bool bSelected = opt.state & QStyle::State_Selected;
        QPalette::ColorGroup eGroup = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        // Disabled wins over inactive; an enabled cell in a window that is not active gets the
        // inactive colours.
        if (eGroup == QPalette::Normal && !(opt.state & QStyle::State_Active))
            eGroup = QPalette::Inactive;
        QColor color = opt.palette.color(eGroup, bSelected ? QPalette::HighlightedText : QPalette::Text);
        const QVariant foreground = miIndex.data(Qt::ForegroundRole);
        if (!bSelected && foreground.canConvert<QBrush>())
            color = qvariant_cast<QBrush>(foreground).color();

        // The margin applies on both sides: with a style value of 2 it is 3, and a cell 100 wide
        // leaves 94 for the text.
        const int iMargin = pStyle->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, pWidget) + 1;
        const QRect rcText = opt.rect.adjusted(iMargin, 0, -iMargin, 0);
        const QVariant alignment = miIndex.data(Qt::TextAlignmentRole);
        const Qt::Alignment eAlign =
            alignment.isValid() ? Qt::Alignment(alignment.toInt()) : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter);
        const QStaticText& text = CachedText(strText, opt.font, qMax(0, rcText.width()), opt.textElideMode);
        const QSize size = text.size().toSize();
        const QRect rcAt = QStyle::alignedRect(opt.direction, eAlign, size, rcText);
        pPainter->setPen(color);
        pPainter->setFont(opt.font);
        pPainter->drawStaticText(rcAt.topLeft(), text);
    }

    if (opt.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        // Copies just the QStyleOption part, such as state and palette; the background colour
        // special to the focus option is set below.
        focus.QStyleOption::operator=(opt);
        focus.rect = opt.rect;
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        const QPalette::ColorGroup eGroup = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        focus.backgroundColor =
            opt.palette.color(eGroup, opt.state & QStyle::State_Selected ? QPalette::Highlight : QPalette::Window);
        pStyle->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, pPainter, pWidget);
    }
    pPainter->restore();
    return true;
}

void CTableDelegate::paint(QPainter* pPainter, const QStyleOptionViewItem& option, const QModelIndex& miIndex) const
{
    if (!HasAnyIcon(miIndex)) {
        if (!PaintPlainText(pPainter, option, miIndex))
            QStyledItemDelegate::paint(pPainter, option, miIndex);
        return;
    }
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, miIndex);
    // With text, icon and decoration gone, the style still draws the panel, selection and focus;
    // the operation icons are painted on top afterwards.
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
    QString strText;
    // Wrapped text is left out because its height depends on the width, which the cache key does
    // not hold.
    if (!(option.features & QStyleOptionViewItem::WrapText) && !HasAnyIcon(miIndex) && PlainText(miIndex, strText)) {
        const QWidget* pWidget = option.widget;
        UseFontAndStyle(option.font, pWidget != nullptr ? pWidget->style() : QApplication::style());
        if (const QSize* pSize = m_sizeCache.object(strText))
            return *pSize;
        const QSize size = QStyledItemDelegate::sizeHint(option, miIndex);
        m_sizeCache.insert(strText, new QSize(size));
        return size;
    }
    QSize size = QStyledItemDelegate::sizeHint(option, miIndex);
    // Only left and height matter for this trial cell. At least 18 high, it gives a 16-pixel icon
    // a limit of 16, so the icon counts at full size.
    const QVector<QRect> rects = OperationIconRects(QRect(0, 0, 0, qMax(size.height(), kDefaultIconSide + 2)), miIndex);
    int iRight = 0;
    // QRect::right() is the last pixel inside, hence the + 1: one 16-pixel icon at spacing 4 spans
    // 4 to 19 and needs a width of 24.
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
    // Off the icons, or on one without a tip, an old tip is hidden. The base class is not asked,
    // so the cell's own Qt::ToolTipRole text does not appear.
    QToolTip::hideText();
    pEvent->ignore();
    return true;
}

} // namespace CalyxGUIToolkit
