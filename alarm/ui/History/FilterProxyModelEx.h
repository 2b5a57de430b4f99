#pragma once

#include <QRegExp>
#include <QSortFilterProxyModel>
#include <QStringList>

#include <vector>

namespace KorvanePlugin {

// Filtering proxy of the paged history table. One class serves two places:
// - the filter proxy: narrows the rows by column lists, a keyword or a
//   pattern on one column, and sorts them;
// - the page proxy: lets through the rows whose page key (column 0, role
//   356) equals the key value.
// Dynamic sorting and filtering are off: rows are re-filtered only when a
// setter (or the view) asks for it.
class CFilterProxyModelEx : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    enum FilterMode
    {
        ColumnListMode = 0,
        KeywordMode = 1,
    };

    explicit CFilterProxyModelEx(QObject* pParent = nullptr);

    // Page filter: a row passes when its page key is strKey (or it has none).
    void SetKeyFilter(const QString& strKey);
    // A row passes when the text of its iColumn, in the data role, contains a
    // match of the pattern. Mode and data role stay as they are.
    void SetColumnFilter(const QRegExp& pattern, int iColumn, int iRole);
    // A row passes when the text of any of its columns, in iRole, contains the
    // keyword (case-sensitive); an empty keyword lets every row pass.
    void SetKeywordFilter(const QString& strKeyword, int iRole, int iColumn);
    // List 0 is a range [first, last] of column 0's text; list i > 0 the set
    // of texts allowed in column i.
    void SetColumnLists(const std::vector<QStringList>& lists);
    // Filters the rows again with the filter last set: the lists, the keyword,
    // or the column pattern (which survives a re-application).
    void ReapplyFilter();

    int GetMode() const { return m_iMode; }
    // The column and role filterAcceptsRow tests; -1: no single-column filter.
    int GetFilterKeyColumn() const { return m_iFilterKeyColumn; }
    int GetFilterRole() const { return m_iFilterRole; }
    QString GetKeyValue() const { return m_strKeyValue; }
    QRegExp GetPattern() const { return m_pattern; }

protected:
    bool filterAcceptsRow(int iSourceRow, const QModelIndex& miSourceParent) const override;

private:
    bool AcceptsColumnLists(int iSourceRow, const QModelIndex& miSourceParent) const;

    int m_iMode = ColumnListMode;
    QString m_strKeyword;
    QString m_strKeyValue;
    QRegExp m_pattern;
    int m_iDataRole = Qt::DisplayRole;
    int m_iKeyColumn = -1;
    std::vector<QStringList> m_columnLists;
    // Kept here rather than in the base's properties: setting those re-filters
    // every row at once, and a setter changes both and then filters again.
    int m_iFilterKeyColumn = 0;
    int m_iFilterRole = Qt::DisplayRole;
    bool m_bColumnFilterSet = false; // the last filter set was SetColumnFilter
};

} // namespace KorvanePlugin
