/*
 * Paints and operates check boxes inside header sections, and hands sections without one to
 * QHeaderView. The check state lives in the model's header data: painting reads it there, and a
 * click writes it through SetSectionCheckState(), which also passes it down to the column's items.
 * A click is a press on the box followed by a release over the same section, with
 * m_iPressedSection carrying the press from one handler to the other. Apart from this, the size
 * hint is cached until a signal or event that can change it.
 */
#include "CheckHeaderView.h"

#include "ItemDataRole.h"

#include <QAbstractItemModel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace CalyxGUIToolkit {

namespace {

// Walks the tree depth first. An item that is not user-checkable is skipped, but its children are
// still visited.
void SetColumnCheckState(QAbstractItemModel* pModel, const QModelIndex& miParent, int iColumn, Qt::CheckState enumState)
{
    const int iRows = pModel->rowCount(miParent);
    for (int iRow = 0; iRow < iRows; ++iRow) {
        const QModelIndex miItem = pModel->index(iRow, iColumn, miParent);
        if (miItem.flags() & Qt::ItemIsUserCheckable)
            pModel->setData(miItem, enumState, Qt::CheckStateRole);
        // Children hang from column 0 by Qt's model convention, so the descent uses that column
        // whichever one is being set.
        const QModelIndex miFirst = pModel->index(iRow, 0, miParent);
        if (pModel->hasChildren(miFirst))
            SetColumnCheckState(pModel, miFirst, iColumn, enumState);
    }
}

} // namespace

CCheckHeaderView::CCheckHeaderView(QWidget* pParent) : QHeaderView(Qt::Horizontal, pParent)
{
    // Lets the signal's Qt::CheckState argument travel through queued connections.
    qRegisterMetaType<Qt::CheckState>("Qt::CheckState");
    setSectionsClickable(true);
    setHighlightSections(false);
    connect(this, &QHeaderView::sectionCountChanged, this, &CCheckHeaderView::ForgetSizeHint);
    connect(this, &QHeaderView::sectionResized, this, &CCheckHeaderView::ForgetSizeHint);
}

// An invalid QSize marks the cache as empty; ForgetSizeHint() puts it back to that.
QSize CCheckHeaderView::sizeHint() const
{
    if (!m_cachedSizeHint.isValid())
        m_cachedSizeHint = QHeaderView::sizeHint();
    return m_cachedSizeHint;
}

void CCheckHeaderView::setModel(QAbstractItemModel* pModel)
{
    // Dropping the connections by handle leaves the ones QHeaderView itself holds to the same
    // model alone. On the first call the handles are empty and nothing happens.
    disconnect(m_headerDataConnection);
    disconnect(m_resetConnection);
    ForgetSizeHint();
    QHeaderView::setModel(pModel);
    if (pModel != nullptr) {
        m_headerDataConnection =
            connect(pModel, &QAbstractItemModel::headerDataChanged, this, &CCheckHeaderView::ForgetSizeHint);
        m_resetConnection = connect(pModel, &QAbstractItemModel::modelReset, this, &CCheckHeaderView::ForgetSizeHint);
    }
}

bool CCheckHeaderView::event(QEvent* pEvent)
{
    switch (pEvent->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::Polish:
        ForgetSizeHint();
        break;
    default:
        break;
    }
    return QHeaderView::event(pEvent);
}

bool CCheckHeaderView::HasCheckBox(const QAbstractItemModel* pModel, int iSection)
{
    // A section without data for the role yields an invalid QVariant, which converts to 0 and so
    // means no box.
    return pModel != nullptr && pModel->headerData(iSection, Qt::Horizontal, HeaderCheckRole).toInt() == 1;
}

void CCheckHeaderView::SetSectionCheckState(int iSection, Qt::CheckState enumState)
{
    QAbstractItemModel* pModel = model();
    if (pModel == nullptr)
        return;
    pModel->setHeaderData(iSection, Qt::Horizontal, enumState, Qt::CheckStateRole);
    SetColumnCheckState(pModel, QModelIndex(), iSection, enumState);
    viewport()->update();
    // Emitted last, after the header data and the items have been given the new state.
    emit SignalCheckStateChanged(iSection, enumState);
}

// Painting and hit testing both use this rectangle, so the clickable area follows the drawn box.
// It starts 6 pixels into the section and is centred vertically: a 13-high box in a 24-high
// section starts 5 pixels down.
QRect CCheckHeaderView::CheckBoxRect(const QRect& rcSection) const
{
    QStyleOptionButton opt;
    const QRect rcBox = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, this);
    return QRect(rcSection.left() + 6, rcSection.top() + (rcSection.height() - rcBox.height()) / 2, rcBox.width(),
                 rcBox.height());
}

void CCheckHeaderView::paintSection(QPainter* pPainter, const QRect& rc, int iSection) const
{
    if (!HasCheckBox(model(), iSection)) {
        QHeaderView::paintSection(pPainter, rc, iSection);
        return;
    }
    // Draw the section without its text, then box and text ourselves so the
    // text starts after the box.
    QStyleOptionHeader optHeader;
    initStyleOption(&optHeader);
    optHeader.rect = rc;
    optHeader.section = iSection;
    optHeader.text.clear();
    pPainter->save();
    style()->drawControl(QStyle::CE_Header, &optHeader, pPainter, this);
    pPainter->restore();

    const QRect rcBox = CheckBoxRect(rc);
    QStyleOptionButton optBox;
    optBox.rect = rcBox;
    optBox.state = QStyle::State_Enabled;
    // Missing state data converts to 0, which is Qt::Unchecked.
    const auto enumState = static_cast<Qt::CheckState>(
        model()->headerData(iSection, Qt::Horizontal, Qt::CheckStateRole).toInt());
    optBox.state |= enumState == Qt::Checked ? QStyle::State_On
                  : enumState == Qt::PartiallyChecked ? QStyle::State_NoChange : QStyle::State_Off;
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &optBox, pPainter, this);

    // For a section from x = 0 to 99 and a box from 6 to 18, the text starts at 24 and is 99 - 18
    // - 8 = 73 wide. It ends at 96 and leaves 3 pixels free at the right.
    const QRect rcText(rcBox.right() + 6, rc.top(), rc.right() - rcBox.right() - 8, rc.height());
    pPainter->save();
    pPainter->setPen(palette().color(QPalette::ButtonText));
    pPainter->drawText(rcText, Qt::AlignLeft | Qt::AlignVCenter,
                       model()->headerData(iSection, Qt::Horizontal, Qt::DisplayRole).toString());
    pPainter->restore();
}

void CCheckHeaderView::mousePressEvent(QMouseEvent* pEvent)
{
    const int iSection = logicalIndexAt(pEvent->pos());
    // Cleared on each press, so a press whose release never arrived cannot affect the next click.
    m_iPressedSection = -1;
    if (pEvent->button() == Qt::LeftButton && iSection >= 0 && HasCheckBox(model(), iSection)) {
        const QRect rcSection(sectionViewportPosition(iSection), 0, sectionSize(iSection), height());
        // Two extra pixels on each side make the box easier to hit.
        if (CheckBoxRect(rcSection).adjusted(-2, -2, 2, 2).contains(pEvent->pos())) {
            m_iPressedSection = iSection;
            return; // no sorting by a click on the box
        }
    }
    QHeaderView::mousePressEvent(pEvent);
}

void CCheckHeaderView::mouseReleaseEvent(QMouseEvent* pEvent)
{
    // The press was not on a box and went to QHeaderView, so the release must go there too. A
    // press on a box was withheld from it, and so is its release.
    if (m_iPressedSection < 0) {
        QHeaderView::mouseReleaseEvent(pEvent);
        return;
    }
    const int iSection = m_iPressedSection;
    m_iPressedSection = -1;
    // Releasing over another section, or outside them all, cancels the click.
    if (logicalIndexAt(pEvent->pos()) != iSection)
        return;
    const auto enumOld = static_cast<Qt::CheckState>(
        model()->headerData(iSection, Qt::Horizontal, Qt::CheckStateRole).toInt());
    SetSectionCheckState(iSection, enumOld == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

} // namespace CalyxGUIToolkit
