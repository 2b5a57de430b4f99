#pragma once

#include <calyxguitoolkit/TableView.h>

#include <QList>
#include <QRect>
#include <QRegExp>
#include <QStringList>
#include <QVector>

#include <vector>

namespace CalyxGUIToolkit {
class CTreeViewItem;
class CTreeViewModel;
} // namespace CalyxGUIToolkit

namespace KorvanePlugin {

class CFilterProxyModelEx;

// The paged result table of the history page, over two proxies:
//   source model -> filter proxy (filter, sort, page keys) -> page proxy (one page) -> view.
// Paging is one exact-match filter on a key kept in each row ("Page001" ...),
// so showing another page only changes the key value, even for 100,000 rows.
class CFilterTreeViewEx : public CalyxGUIToolkit::CTableView
{
    Q_OBJECT
public:
    explicit CFilterTreeViewEx(QWidget* pParent = nullptr);

    // The rows; owned by the caller.
    void SetModel(CalyxGUIToolkit::CTreeViewModel* pModel);
    CalyxGUIToolkit::CTreeViewModel* GetSourceModel() const { return m_pSourceModel; }

    // Adds rows at the top of the source model (which takes them) and pages again.
    void SetItems(const QList<CalyxGUIToolkit::CTreeViewItem*>& items);
    void ClearItems();

    void SetColumnFilter(const QRegExp& pattern, int iColumn, int iRole);
    void SetKeyword(const QString& strKeyword, int iRole, int iColumn);
    void SetColumnLists(const std::vector<QStringList>& lists);
    // The column that sorts by a role of its own instead of its text.
    void SetSortRoleColumn(int iColumn, int iRole);
    // 0: as many rows a page as the view's height holds; else that many.
    void SetItemsPerPage(int iItemsPerPage);
    void ShowPage(int iPage);

    // A view index to the source model's; invalid when either proxy has no row for it.
    QModelIndex MapToSourceIndex(const QModelIndex& miIndex) const;
    // Rows that pass the filter.
    int RowCount() const;

    int GetItemsPerPage() const { return m_iItemsPerPage; }
    int GetPageCount() const { return m_iPageCount; }
    bool IsAdaptive() const { return m_bAdaptive; }
    int GetRowHeight() const { return m_iRowHeight; }
    int GetSortColumn() const { return m_iSortColumn; }
    CFilterProxyModelEx* GetFilterProxy() const { return m_pFilterProxy; }
    CFilterProxyModelEx* GetPageProxy() const { return m_pPageProxy; }

    // "Page" and the page number with at least three digits ("Page001").
    static QString PageKey(int iPage);

    void RefreshPages();
    void UpdateAdaptiveItemsPerPage();

signals:
    void SignalPageReset(int iTotalNum, int iTotalPage);
    void SignalSizeChanged();

public slots:
    void OnSortIndicatorChanged(int iIndex, Qt::SortOrder order);

protected:
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    void MeasureRowHeight();
    const QVariant& PageKeyValue(int iPage);
    void SortRows(int iSortRole, Qt::SortOrder order);

    CalyxGUIToolkit::CTreeViewModel* m_pSourceModel = nullptr;
    CFilterProxyModelEx* m_pPageProxy = nullptr;
    CFilterProxyModelEx* m_pFilterProxy = nullptr;
    int m_iRowHeight = 0;
    int m_iItemsPerPage = 1;
    int m_iPageCount = 1;
    bool m_bAdaptive = true;
    QRect m_rcGeometry;
    int m_iFilterColumn = -1;
    int m_iFilterRole = Qt::DisplayRole;
    QString m_strKeyword;
    QRegExp m_pattern;
    int m_iSortColumn = 0;
    int m_iSpecialSortColumn = -1;
    int m_iSpecialSortRole = Qt::DisplayRole;

    // One shared text per page number, so 100,000 rows hold a few hundred keys.
    QVector<QVariant> m_pageKeys;
    // The rows' order is kept until rows change or another order is asked
    // for: sorting again would change nothing.
    bool m_bSortValid = false;
    int m_iSortedColumn = -1;
    int m_iSortedRole = -1;
    Qt::SortOrder m_sortedOrder = Qt::AscendingOrder;
};

} // namespace KorvanePlugin
