/*
 * Puts a view, and on request a search field above it, into one frame. The container reparents the
 * view to itself and relays its presses as its own signal, so users of the frame need not connect
 * to the view. Each text change walks the whole tree again and sets the hidden state of its rows.
 * Hiding the frame, by whatever route, emits SignalHidden.
 */
#include "FilterViewContainer.h"

#include "LineEdit.h"

#include <QAbstractItemView>
#include <QTreeView>
#include <QVBoxLayout>

namespace CalyxGUIToolkit {

namespace {

// Hides the rows under miParent that do not match; true when one row matches.
bool FilterRows(QTreeView* pTree, const QModelIndex& miParent, const QString& strText)
{
    const QAbstractItemModel* pModel = pTree->model();
    bool bAny = false;
    for (int iRow = 0; iRow < pModel->rowCount(miParent); ++iRow) {
        const QModelIndex miRow = pModel->index(iRow, 0, miParent);
        const bool bSelf = strText.isEmpty() || miRow.data().toString().contains(strText, Qt::CaseInsensitive);
        // Below a matching row the filter is emptied, so its whole subtree shows: "gate" keeps
        // "Gate 2" and everything under it. The call is made even when the row itself matches,
        // because it also unhides descendants that an earlier filter hid.
        const bool bChild = FilterRows(pTree, miRow, bSelf ? QString() : strText);
        const bool bShown = bSelf || bChild;
        pTree->setRowHidden(iRow, miParent, !bShown);
        bAny = bAny || bShown;
    }
    return bAny;
}

} // namespace

CFilterViewContainer::CFilterViewContainer(QAbstractItemView* pView, bool bFilter, QWidget* pParent,
                                           Qt::WindowFlags flags)
    : QFrame(pParent, flags), m_pView(pView)
{
    setObjectName(QStringLiteral("CFilterViewContainer"));
    setFrameShape(QFrame::StyledPanel);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(1, 1, 1, 1);
    pLayout->setSpacing(2);
    if (bFilter) {
        m_pFilterEdit = new CLineEdit(this);
        m_pFilterEdit->setObjectName(QStringLiteral("m_pFilterEdit"));
        m_pFilterEdit->setPlaceholderText(tr("Search"));
        m_pFilterEdit->setClearButtonEnabled(true);
        pLayout->addWidget(m_pFilterEdit);
        connect(m_pFilterEdit, &QLineEdit::textChanged, this, &CFilterViewContainer::OnFilterTextChanged);
    }
    if (m_pView != nullptr) {
        m_pView->setParent(this);
        pLayout->addWidget(m_pView, 1);
        connect(m_pView, &QAbstractItemView::pressed, this, &CFilterViewContainer::SignalPressed);
    }
}

QAbstractItemView* CFilterViewContainer::GetView() const
{
    return m_pView;
}

CLineEdit* CFilterViewContainer::GetFilterEdit() const
{
    return m_pFilterEdit;
}

void CFilterViewContainer::hideEvent(QHideEvent* pEvent)
{
    QFrame::hideEvent(pEvent);
    emit SignalHidden();
}

void CFilterViewContainer::OnFilterTextChanged(const QString& strText)
{
    // Row hiding by parent index is a QTreeView feature, so text typed above another kind of view
    // has no effect.
    auto* pTree = qobject_cast<QTreeView*>(m_pView);
    if (pTree == nullptr || pTree->model() == nullptr)
        return;
    FilterRows(pTree, QModelIndex(), strText.trimmed());
    // Matches may lie in collapsed branches, so these are opened; clearing the text unhides the
    // rows but leaves the branches expanded.
    if (!strText.trimmed().isEmpty())
        pTree->expandAll();
}

} // namespace CalyxGUIToolkit
