/*
 * Tracks the selected door of a group and door tree as two row numbers and shows its text as the
 * box's single entry. The rows change through a press in the pop-up, through SetCurrentIndex or
 * through the location model's row signals, which shift them as rows come and go.
 * SignalCurrentIndexChanged tells the owner that a door was chosen or lost. Plain numbers do not
 * follow the model by themselves, so the box must stay connected to it.
 */
#include "GroupComboBox.h"

#include <calyxguitoolkit/FilterViewContainer.h>
#include <calyxguitoolkit/TreeView.h>

#include <QAbstractItemModel>
#include <QHeaderView>

namespace CalyxPlayWindow {

namespace {
constexpr int kPopupHeight = 300;
}

CGroupComboBox::CGroupComboBox(QWidget* pParent) : CalyxGUIToolkit::CLocationComboBox(pParent, false)
{
    setEditable(false);
    m_pTreeView = new CalyxGUIToolkit::CTreeView;
    m_pTreeView->setHeaderHidden(true);
    auto* pContainer = new CalyxGUIToolkit::CFilterViewContainer(m_pTreeView, true, this, Qt::Popup);
    SetViewContainer(pContainer);
    SetViewSize(-1, kPopupHeight);
    connect(pContainer, &CalyxGUIToolkit::CFilterViewContainer::SignalPressed, this, &CGroupComboBox::OnPressed);
}

void CGroupComboBox::SetLocationModel(QAbstractItemModel* pModel)
{
    // The old model must be disconnected, or its row changes would go on shifting rows that now
    // refer to the new one.
    if (QAbstractItemModel* pOld = LocationModel())
        disconnect(pOld, nullptr, this, nullptr);
    CalyxGUIToolkit::CLocationComboBox::SetLocationModel(pModel);
    if (pModel == nullptr)
        return;
    // Without these the stored rows would name another door once the model changes.
    connect(pModel, &QAbstractItemModel::rowsInserted, this, &CGroupComboBox::OnRowsInserted);
    connect(pModel, &QAbstractItemModel::rowsRemoved, this, &CGroupComboBox::OnRowsRemoved);
    connect(pModel, &QAbstractItemModel::dataChanged, this, &CGroupComboBox::OnDataChanged);
}

QModelIndex CGroupComboBox::GetCurrentIndex() const
{
    const QAbstractItemModel* pModel = LocationModel();
    // Both rows are needed: a group row without a door row still means no selection.
    if (pModel == nullptr || m_iCurrentGroupRow < 0 || m_iCurrentDoorRow < 0)
        return QModelIndex();
    return pModel->index(m_iCurrentDoorRow, 0, pModel->index(m_iCurrentGroupRow, 0));
}

void CGroupComboBox::SetCurrentIndex(const QModelIndex& miIndex)
{
    // A top-level index has no valid parent, so groups and the "Clear" row cannot become current.
    if (!miIndex.isValid() || !miIndex.parent().isValid())
        return;
    const int iGroupRow = miIndex.parent().row();
    if (iGroupRow == m_iCurrentGroupRow && miIndex.row() == m_iCurrentDoorRow)
        return;
    // The rows are stored before the signal, so a slot calling GetCurrentIndex already gets the
    // new door.
    m_iCurrentGroupRow = iGroupRow;
    m_iCurrentDoorRow = miIndex.row();
    ShowDoorText(miIndex.data().toString());
    // A view accepts only indexes of its own model, and the tree may be showing another one.
    if (m_pTreeView->model() == miIndex.model())
        m_pTreeView->setCurrentIndex(miIndex);
    emit SignalCurrentIndexChanged(miIndex);
}

void CGroupComboBox::SetCurrentIndex(int iGroupRow, int iDoorRow)
{
    const QAbstractItemModel* pModel = LocationModel();
    if (pModel == nullptr)
        return;
    // If the group row does not exist, the inner index is invalid and the outer one is at best a
    // top-level row, which the other overload ignores.
    SetCurrentIndex(pModel->index(iDoorRow, 0, pModel->index(iGroupRow, 0)));
}

void CGroupComboBox::ClearSelection()
{
    // Emits no SignalCurrentIndexChanged; a caller that clears has to do its own follow-up.
    m_iCurrentGroupRow = -1;
    m_iCurrentDoorRow = -1;
    clear();
    m_pTreeView->clearSelection();
}

void CGroupComboBox::ShowDoorText(const QString& strText)
{
    clear();
    addItem(strText, QVariant());
}

void CGroupComboBox::OnPressed(const QModelIndex& miIndex)
{
    const QModelIndex miParent = miIndex.parent();
    // An invalid parent reports row -1, which marks a top-level row.
    if (miParent.row() == -1) {
        // A group or the "Clear" row: the pop-up stays open for the owner to decide.
        emit SignalPressed(miIndex);
        return;
    }
    hidePopup();
    const QString strText = miIndex.data().toString();
    if (currentText() != strText)
        ShowDoorText(strText);
    // Pressing the current door again closes the pop-up but sends neither signal.
    if (miParent.row() == m_iCurrentGroupRow && miIndex.row() == m_iCurrentDoorRow)
        return;
    m_iCurrentGroupRow = miParent.row();
    m_iCurrentDoorRow = miIndex.row();
    emit SignalPressed(miIndex);
    emit SignalCurrentIndexChanged(miIndex);
}

void CGroupComboBox::OnRowsInserted(const QModelIndex& miParent, int iFirst, int iLast)
{
    // Both ends are inclusive: rows 2 to 4 are three rows, so a current group at row 5 moves to 8.
    const int iCount = iLast - iFirst + 1;
    if (!miParent.isValid()) {
        if (m_iCurrentGroupRow == -1)
            m_iCurrentGroupRow = iFirst;
        else if (m_iCurrentGroupRow >= iFirst)
            m_iCurrentGroupRow += iCount;
        return;
    }
    const int iParentRow = miParent.row();
    // Doors added under another group leave the current door's row unchanged.
    if (m_iCurrentGroupRow != -1 && m_iCurrentGroupRow != iParentRow)
        return;
    if (m_iCurrentDoorRow == -1 || m_iCurrentGroupRow == -1) {
        m_iCurrentDoorRow = iFirst;
        const QModelIndex miDoor = miParent.model()->index(iFirst, 0, miParent);
        ShowDoorText(miDoor.data().toString());
        emit SignalCurrentIndexChanged(miDoor);
    } else if (m_iCurrentDoorRow >= iFirst) {
        // Rows inserted at or above the current door push it down: door 3 becomes 5 when rows 1 to
        // 2 are inserted.
        m_iCurrentDoorRow += iCount;
    }
    m_iCurrentGroupRow = iParentRow;
}

void CGroupComboBox::OnRowsRemoved(const QModelIndex& miParent, int iFirst, int iLast)
{
    const int iCount = iLast - iFirst + 1;
    const QAbstractItemModel* pModel = LocationModel();
    if (miParent.isValid()) {
        // Doors removed from another group, or only below the current one, change nothing here.
        if (miParent.row() != m_iCurrentGroupRow || iFirst > m_iCurrentDoorRow)
            return;
        // The removal lies wholly above the current door: door 6 becomes 4 when rows 2 to 3 go.
        if (m_iCurrentDoorRow > iLast) {
            m_iCurrentDoorRow -= iCount;
            return;
        }
        // The current door went: the door now in its place, or the group's last.
        m_iCurrentGroupRow = -1;
        // Both rows are reset first because the replacement often has the same row number, and
        // SetCurrentIndex would return early without updating the text.
        m_iCurrentDoorRow = -1;
        const int iRows = miParent.model()->rowCount(miParent);
        // The row count is already the reduced one. Of five doors, losing row 1 selects the new
        // row 1, losing row 4 selects row 3; losing an only door gives -1 and an empty box.
        const int iNewRow = iRows > iFirst ? iFirst : iRows - 1;
        if (iNewRow >= 0) {
            SetCurrentIndex(miParent.model()->index(iNewRow, 0, miParent));
        } else {
            clear();
            emit SignalCurrentIndexChanged(QModelIndex());
        }
        return;
    }
    // Also covers no selection, as a group row of -1 is below every first row.
    if (iFirst > m_iCurrentGroupRow)
        return;
    if (m_iCurrentGroupRow > iLast) {
        m_iCurrentGroupRow -= iCount;
        return;
    }
    m_iCurrentDoorRow = -1;
    const int iGroups = pModel != nullptr ? pModel->rowCount() : 0;
    m_iCurrentGroupRow = iGroups > iFirst ? iFirst : iGroups - 1;
    clear();
    const QModelIndex miFirstGroup = pModel != nullptr ? pModel->index(0, 0) : QModelIndex();
    if (miFirstGroup.isValid() && pModel->rowCount(miFirstGroup) > 0)
        SetCurrentIndex(pModel->index(0, 0, miFirstGroup));
    else
        emit SignalCurrentIndexChanged(QModelIndex());
}

void CGroupComboBox::OnDataChanged(const QModelIndex& miTopLeft, const QModelIndex& /*miBottomRight*/)
{
    if (!miTopLeft.isValid() || miTopLeft != GetCurrentIndex())
        return;
    const QString strText = miTopLeft.data().toString();
    // The door's text is the only entry, so entry 0 is renamed in place; the selection is the same
    // and SignalCurrentIndexChanged is not sent.
    if (strText != currentText())
        setItemText(0, strText);
}

} // namespace CalyxPlayWindow
