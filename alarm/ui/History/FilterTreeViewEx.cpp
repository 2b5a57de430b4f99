#include "FilterTreeViewEx.h"

#include "FilterProxyModelEx.h"

#include <calyxguitoolkit/ItemDataRole.h>
#include <calyxguitoolkit/TreeViewModel.h>

#include <QHeaderView>
#include <QPixmap>
#include <QScrollBar>
#include <QStandardItemModel>

#include <algorithm>

namespace KorvanePlugin {

using CalyxGUIToolkit::CTreeViewItem;
using CalyxGUIToolkit::CTreeViewModel;

CFilterTreeViewEx::CFilterTreeViewEx(QWidget* pParent) : CalyxGUIToolkit::CTableView(pParent)
{
    m_pPageProxy = new CFilterProxyModelEx(this);
    m_pFilterProxy = new CFilterProxyModelEx(this);
    m_pPageProxy->setObjectName(QStringLiteral("PageProxy"));
    m_pFilterProxy->setObjectName(QStringLiteral("FilterProxy"));
    MeasureRowHeight();
    setSortingEnabled(true);
    sortByColumn(0, Qt::AscendingOrder);
    connect(header(), &QHeaderView::sortIndicatorChanged, this, &CFilterTreeViewEx::OnSortIndicatorChanged);
}

void CFilterTreeViewEx::SetModel(CTreeViewModel* pModel)
{
    if (m_pSourceModel != nullptr)
        disconnect(m_pSourceModel, nullptr, this, nullptr);
    m_pSourceModel = pModel;
    m_bSortValid = false;
    m_pFilterProxy->setSourceModel(pModel);
    m_pPageProxy->setSourceModel(m_pFilterProxy);
    setModel(m_pPageProxy);
    if (pModel != nullptr) {
        const auto invalidateSort = [this] { m_bSortValid = false; };
        connect(pModel, &QAbstractItemModel::rowsInserted, this, invalidateSort);
        connect(pModel, &QAbstractItemModel::rowsRemoved, this, invalidateSort);
        connect(pModel, &QAbstractItemModel::modelReset, this, invalidateSort);
        connect(pModel, &QAbstractItemModel::layoutChanged, this, invalidateSort);
        // A text changed in place may move its row in the order; the page keys cannot.
        connect(pModel, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex&, const QModelIndex&, const QVector<int>& roles) {
                    if (roles.size() != 1 || roles.first() != CalyxGUIToolkit::PageKeyRole)
                        m_bSortValid = false;
                });
    }
}

void CFilterTreeViewEx::SetItems(const QList<CTreeViewItem*>& items)
{
    if (m_pSourceModel == nullptr || items.isEmpty())
        return;
    // New rows come with a key of no page: the page proxy passes them over
    // instead of taking them all in and dropping them again at the refresh.
    const QVariant noPage = QString();
    for (CTreeViewItem* pItem : items) {
        pItem->SetData(0, CalyxGUIToolkit::PageKeyRole, noPage);
        if (!pItem->HasRole(CalyxGUIToolkit::IconPathFlagRole))
            continue; // one look at the row instead of one per cell
        for (int iColumn = 0; iColumn < pItem->ColumnCount(); ++iColumn) {
            if (pItem->data(iColumn, CalyxGUIToolkit::IconPathFlagRole).isValid())
                pItem->SetData(iColumn, CalyxGUIToolkit::OperationIcon1Role,
                               QPixmap(pItem->data(iColumn, CalyxGUIToolkit::IconPathRole).toString()));
        }
    }
    // Rows entering a sorted proxy are placed one by one by comparison, even
    // with dynamic sorting off; unsorted they are appended, and the refresh
    // below sorts them all at once.
    m_pPageProxy->sort(-1);
    m_pFilterProxy->sort(-1);
    m_pSourceModel->insertRows(0, items, QModelIndex());
    if (!m_strKeyword.isEmpty())
        m_pFilterProxy->SetKeywordFilter(m_strKeyword, m_iFilterRole, m_iFilterColumn);
    if (!m_pattern.isEmpty())
        m_pFilterProxy->SetColumnFilter(m_pattern, m_iFilterColumn, m_iFilterRole);
    if (m_iSortColumn == -1)
        m_iSortColumn = 0;
    RefreshPages();
}

void CFilterTreeViewEx::ClearItems()
{
    if (m_pSourceModel != nullptr)
        m_pSourceModel->Clear();
}

void CFilterTreeViewEx::SetColumnFilter(const QRegExp& pattern, int iColumn, int iRole)
{
    m_pattern = pattern;
    m_iFilterColumn = iColumn;
    m_iFilterRole = iRole;
    m_pFilterProxy->SetColumnFilter(pattern, iColumn, iRole);
    RefreshPages();
}

void CFilterTreeViewEx::SetKeyword(const QString& strKeyword, int iRole, int iColumn)
{
    m_strKeyword = strKeyword;
    m_iFilterColumn = iColumn;
    m_iFilterRole = iRole;
    m_pFilterProxy->SetKeywordFilter(strKeyword, iRole, iColumn);
    RefreshPages();
}

void CFilterTreeViewEx::SetColumnLists(const std::vector<QStringList>& lists)
{
    m_pFilterProxy->SetColumnLists(lists);
    RefreshPages();
}

void CFilterTreeViewEx::SetSortRoleColumn(int iColumn, int iRole)
{
    m_iSpecialSortColumn = iColumn;
    m_iSpecialSortRole = iRole;
}

void CFilterTreeViewEx::SetItemsPerPage(int iItemsPerPage)
{
    if (iItemsPerPage != 0) {
        m_iItemsPerPage = iItemsPerPage;
        m_bAdaptive = false;
    } else {
        m_bAdaptive = true;
        UpdateAdaptiveItemsPerPage();
    }
    RefreshPages();
}

void CFilterTreeViewEx::ShowPage(int iPage)
{
    m_pPageProxy->SetKeyFilter(PageKey(iPage));
}

QModelIndex CFilterTreeViewEx::MapToSourceIndex(const QModelIndex& miIndex) const
{
    if (!miIndex.isValid() || miIndex.model() != m_pPageProxy)
        return QModelIndex();
    const QModelIndex miFilter = m_pPageProxy->mapToSource(miIndex);
    if (!miFilter.isValid())
        return QModelIndex();
    return m_pFilterProxy->mapToSource(miFilter);
}

int CFilterTreeViewEx::RowCount() const
{
    return m_pFilterProxy->rowCount();
}

QString CFilterTreeViewEx::PageKey(int iPage)
{
    return QStringLiteral("Page%1").arg(iPage, 3, 10, QLatin1Char('0'));
}

const QVariant& CFilterTreeViewEx::PageKeyValue(int iPage)
{
    while (m_pageKeys.size() < iPage)
        m_pageKeys.append(PageKey(m_pageKeys.size() + 1));
    return m_pageKeys.at(iPage - 1);
}

void CFilterTreeViewEx::SortRows(int iSortRole, Qt::SortOrder order)
{
    if (m_bSortValid && m_iSortedColumn == m_iSortColumn && m_iSortedRole == iSortRole && m_sortedOrder == order)
        return;
    // The rows themselves are put in order and the filter proxy keeps their
    // order: a proxy's own sort of 100,000 rows costs several times more.
    m_pSourceModel->Sort(m_iSortColumn, order, iSortRole);
    m_bSortValid = true;
    m_iSortedColumn = m_iSortColumn;
    m_iSortedRole = iSortRole;
    m_sortedOrder = order;
}

void CFilterTreeViewEx::RefreshPages()
{
    if (m_pSourceModel == nullptr)
        return;
    const int iSortRole = m_iSortColumn == m_iSpecialSortColumn ? m_iSpecialSortRole : int(Qt::DisplayRole);
    m_pFilterProxy->setSortRole(iSortRole);
    m_pPageProxy->setSortRole(iSortRole);
    const Qt::SortOrder order = header()->sortIndicatorOrder();
    SortRows(iSortRole, order);

    UpdateAdaptiveItemsPerPage(); // new rows may be the first to show their height
    m_iItemsPerPage = std::max(1, m_iItemsPerPage);
    const int iRows = m_pFilterProxy->rowCount();
    QVector<int> sourceRows(iRows);
    QVector<QVariant> keys(iRows);
    for (int i = 0; i < iRows; ++i) {
        sourceRows[i] = m_pFilterProxy->mapToSource(m_pFilterProxy->index(i, 0)).row();
        keys[i] = PageKeyValue(i / m_iItemsPerPage + 1);
    }
    // Written in one go: one change signal instead of one per row.
    m_pSourceModel->SetRowsData(0, CalyxGUIToolkit::PageKeyRole, sourceRows, keys);
    m_iPageCount = iRows == 0 ? 1 : (iRows - 1) / m_iItemsPerPage + 1;

    m_pPageProxy->SetKeyFilter(PageKey(1));
    m_pPageProxy->sort(m_iSortColumn, order);
    emit SignalPageReset(iRows, m_iPageCount);
}

void CFilterTreeViewEx::UpdateAdaptiveItemsPerPage()
{
    if (!m_bAdaptive)
        return;
    // A row of the model is the surest measure: drawn with the page's style
    // sheet and the view's delegates, which a height measured earlier may predate.
    if (m_pSourceModel != nullptr && m_pSourceModel->rowCount() > 0) {
        const QStyleOptionViewItem option = viewOptions();
        int iHeight = 0;
        for (int iColumn = 0; iColumn < m_pSourceModel->columnCount(); ++iColumn) {
            if (isColumnHidden(iColumn))
                continue;
            QAbstractItemDelegate* pDelegate = itemDelegateForColumn(iColumn);
            if (pDelegate == nullptr)
                pDelegate = itemDelegate();
            iHeight = std::max(iHeight, pDelegate->sizeHint(option, m_pSourceModel->index(0, iColumn)).height());
        }
        if (iHeight > 0)
            m_iRowHeight = iHeight;
    }
    if (m_iRowHeight <= 0)
        return;
    const int iSpace =
        height() - (header()->sizeHint().height() + 2) - (horizontalScrollBar()->sizeHint().height() + 2);
    int iItems = iSpace / m_iRowHeight;
    if (iSpace % m_iRowHeight == 0)
        --iItems;
    m_iItemsPerPage = std::max(1, iItems);
}

void CFilterTreeViewEx::MeasureRowHeight()
{
    // Only before a model is set: the view's own model, header and selection
    // are not disturbed. Later the shown rows give the height.
    QStandardItemModel model(1, 1);
    model.setItem(0, 0, new QStandardItem(QStringLiteral("test")));
    setModel(&model);
    const int iHeight = sizeHintForRow(0);
    setModel(nullptr);
    if (iHeight > 0)
        m_iRowHeight = iHeight;
}

void CFilterTreeViewEx::OnSortIndicatorChanged(int iIndex, Qt::SortOrder /*order*/)
{
    m_iSortColumn = iIndex;
    RefreshPages();
}

void CFilterTreeViewEx::resizeEvent(QResizeEvent* pEvent)
{
    CalyxGUIToolkit::CTableView::resizeEvent(pEvent);
    if (m_pSourceModel == nullptr || geometry() == m_rcGeometry)
        return;
    m_rcGeometry = geometry();
    UpdateAdaptiveItemsPerPage();
    m_pFilterProxy->ReapplyFilter();
    RefreshPages();
    emit SignalSizeChanged();
}

} // namespace KorvanePlugin
