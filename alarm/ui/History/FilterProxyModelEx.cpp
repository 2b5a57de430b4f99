/*
 * Decides row by row what the history table shows. Each setter stores its criterion and the fields
 * that choose the test, then calls invalidateFilter once, which makes Qt put the source rows
 * through filterAcceptsRow again. A key column other than -1 selects the page-key or pattern test;
 * with -1, m_iMode selects keyword or column lists.
 */
#include "FilterProxyModelEx.h"

#include <calyxguitoolkit/ItemDataRole.h>

namespace KorvanePlugin {

CFilterProxyModelEx::CFilterProxyModelEx(QObject* pParent) : QSortFilterProxyModel(pParent)
{
    // Page keys rewritten in the source rows take effect only at the next setter call, so a bulk
    // rewrite does not move rows between pages halfway.
    setDynamicSortFilter(false);
}

void CFilterProxyModelEx::SetKeyFilter(const QString& strKey)
{
    m_strKeyValue = strKey;
    m_iFilterKeyColumn = 0;
    m_iFilterRole = CalyxGUIToolkit::PageKeyRole;
    m_bColumnFilterSet = false;
    invalidateFilter();
}

void CFilterProxyModelEx::SetColumnFilter(const QRegExp& pattern, int iColumn, int iRole)
{
    m_pattern = pattern;
    m_iKeyColumn = iColumn;
    m_iFilterKeyColumn = iColumn;
    m_iFilterRole = iRole;
    m_bColumnFilterSet = true;
    invalidateFilter();
}

void CFilterProxyModelEx::SetKeywordFilter(const QString& strKeyword, int iRole, int iColumn)
{
    m_strKeyword = strKeyword;
    m_iDataRole = iRole;
    m_iKeyColumn = iColumn;
    m_iMode = KeywordMode;
    m_iFilterKeyColumn = iColumn;
    m_iFilterRole = iRole;
    m_bColumnFilterSet = false;
    invalidateFilter();
}

void CFilterProxyModelEx::SetColumnLists(const std::vector<QStringList>& lists)
{
    m_columnLists = lists;
    m_iMode = ColumnListMode;
    m_iFilterKeyColumn = -1;
    m_iFilterRole = Qt::DisplayRole;
    m_bColumnFilterSet = false;
    invalidateFilter();
}

void CFilterProxyModelEx::ReapplyFilter()
{
    // The flag is tested first because SetColumnFilter leaves m_iMode alone: the mode by itself
    // would bring back older lists or an older keyword.
    if (m_bColumnFilterSet) {
        SetColumnFilter(m_pattern, m_iKeyColumn, m_iFilterRole);
        return;
    }
    if (m_iMode == ColumnListMode)
        SetColumnLists(std::vector<QStringList>(m_columnLists));
    else if (m_iMode == KeywordMode)
        SetKeywordFilter(QString(m_strKeyword), m_iDataRole, m_iKeyColumn);
}

bool CFilterProxyModelEx::filterAcceptsRow(int iSourceRow, const QModelIndex& miSourceParent) const
{
    const QAbstractItemModel* pSource = sourceModel();
    if (pSource == nullptr)
        return true;

    if (m_iFilterKeyColumn != -1) {
        if (m_iFilterRole == CalyxGUIToolkit::PageKeyRole) {
            // The page key sits in column 0 whatever the key column.
            const QVariant key = pSource->index(iSourceRow, 0, miSourceParent).data(CalyxGUIToolkit::PageKeyRole);
            // A row never given a key passes, but an empty string is a valid key and is compared:
            // it fails against "Page001".
            if (!key.isValid())
                return true;
            return key.toString() == m_strKeyValue;
        }
        const QString strText = pSource->index(iSourceRow, m_iKeyColumn, miSourceParent).data(m_iDataRole).toString();
        // A match at position 0 counts too; an empty pattern matches there and passes every row.
        return m_pattern.indexIn(strText) != -1;
    }

    switch (m_iMode) {
    case KeywordMode: {
        if (m_strKeyword.isEmpty())
            return true;
        const int iColumns = pSource->columnCount(miSourceParent);
        for (int iColumn = 0; iColumn < iColumns; ++iColumn) {
            const QString strText = pSource->index(iSourceRow, iColumn, miSourceParent).data(m_iDataRole).toString();
            if (strText.contains(m_strKeyword, Qt::CaseSensitive))
                return true;
        }
        return false;
    }
    case ColumnListMode:
        return AcceptsColumnLists(iSourceRow, miSourceParent);
    default:
        return true;
    }
}

bool CFilterProxyModelEx::AcceptsColumnLists(int iSourceRow, const QModelIndex& miSourceParent) const
{
    const QAbstractItemModel* pSource = sourceModel();
    // One failing column rejects the row; with no lists at all every row passes.
    for (size_t i = 0; i < m_columnLists.size(); ++i) {
        const QStringList& list = m_columnLists[i];
        const QString strText = pSource->index(iSourceRow, int(i), miSourceParent).data(Qt::DisplayRole).toString();
        // Bounds are inclusive and compared as text, which follows time or number order only for
        // fixed-width forms: "2024-01-09" is below "2024-01-10", but "9" is above "10".
        if (i == 0) {
            // A range; an empty one lets nothing through.
            if (list.isEmpty() || strText < list.first() || list.last() < strText)
                return false;
        } else if (!list.contains(strText, Qt::CaseSensitive)) {
            return false;
        }
    }
    return true;
}

} // namespace KorvanePlugin
