#pragma once

#include <calyxguitoolkit/TreeViewItem.h>

#include <QAbstractItemModel>
#include <QList>
#include <QVector>

namespace CalyxGUIToolkit {

// The toolkit's row model for its tables and paged trees: one level of rows,
// each a CTreeViewItem owned by the model, and a header per column.
// Rows come in batches (insertRows with a list of ready-made items), so that
// 100,000 rows enter in one insertion.
class CTreeViewModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit CTreeViewModel(QObject* pParent = nullptr);
    ~CTreeViewModel() override;

    QModelIndex index(int iRow, int iColumn, const QModelIndex& miParent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& miChild) const override;
    int rowCount(const QModelIndex& miParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& miParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& miIndex, int iRole = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& miIndex, const QVariant& value, int iRole = Qt::EditRole) override;
    QVariant headerData(int iSection, Qt::Orientation orientation, int iRole = Qt::DisplayRole) const override;
    bool setHeaderData(int iSection, Qt::Orientation orientation, const QVariant& value,
                       int iRole = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& miIndex) const override;

    // Empty rows of the model's column count.
    bool insertRows(int iRow, int iCount, const QModelIndex& miParent = QModelIndex()) override;
    // Inserts the items before iRow (rowCount() appends) in list order; the
    // model owns them from then on and deletes them with their rows. false,
    // the items staying the caller's, for an empty list, a row out of range,
    // a valid parent, a null item, or an item given twice or already in this model.
    bool insertRows(int iRow, const QList<CTreeViewItem*>& items, const QModelIndex& miParent = QModelIndex());
    bool removeRows(int iRow, int iCount, const QModelIndex& miParent = QModelIndex()) override;
    bool insertColumns(int iColumn, int iCount, const QModelIndex& miParent = QModelIndex()) override;
    bool removeColumns(int iColumn, int iCount, const QModelIndex& miParent = QModelIndex()) override;

    // Removes every row.
    void Clear();

    // Orders the rows by a column's values in a role (stable: equal values
    // keep their order), as a sorting proxy would order them; persistent
    // indexes follow their rows. Done here, on a plain array of the values,
    // 100,000 rows sort in a fraction of a proxy's time.
    void sort(int iColumn, Qt::SortOrder order = Qt::AscendingOrder) override;
    void Sort(int iColumn, Qt::SortOrder order, int iRole);
    // The order of QSortFilterProxyModel::lessThan (case-sensitive, not
    // locale-aware): by number, date or time where the left value is one,
    // otherwise by text; an invalid value sorts last.
    static bool IsLessThan(const QVariant& left, const QVariant& right);

    // The item of a row (any column of it); null for an index of another model.
    CTreeViewItem* GetItem(const QModelIndex& miIndex) const;
    CTreeViewItem* ItemAt(int iRow) const;

    // Sets one role of one column on many rows (values[i] on rows[i]) with a
    // single dataChanged over the rows' span: for page keys and similar
    // per-row marks written over the whole table.
    void SetRowsData(int iColumn, int iRole, const QVector<int>& rows, const QVector<QVariant>& values);

private:
    bool IsOwnIndex(const QModelIndex& miIndex) const;

    QVector<CTreeViewItem*> m_items;
    CTreeViewItem m_header; // horizontal header data, by section
    int m_iColumnCount = 0;
};

} // namespace CalyxGUIToolkit
