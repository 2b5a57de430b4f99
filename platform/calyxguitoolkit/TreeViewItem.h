#pragma once

#include <QString>
#include <QVariant>

namespace CalyxGUIToolkit {

// One row of a CTreeViewModel: the values of its cells by column and role.
//
// Built for tables of 100,000 rows of ten columns: a row keeps all its values
// in one block (no object per cell, 20 bytes a value), and values are kept as
// given, so a pixmap, colour or text set on many rows from one QVariant is
// stored once and shared.
//
// Limits: columns 0..4095, roles 0..1048575; SetData refuses others.
class CTreeViewItem
{
public:
    explicit CTreeViewItem(int iColumnCount = 0);
    ~CTreeViewItem();
    CTreeViewItem(const CTreeViewItem&) = delete;
    CTreeViewItem& operator=(const CTreeViewItem&) = delete;

    // Columns the row has; SetData on a column past it widens the row.
    int ColumnCount() const { return m_iColumnCount; }
    void SetColumnCount(int iCount);

    // Invalid when the cell holds nothing in that role. Qt::EditRole is Qt::DisplayRole.
    QVariant data(int iColumn, int iRole = Qt::DisplayRole) const;
    // An invalid value clears the cell's role. false for a column or role out of range.
    bool SetData(int iColumn, int iRole, const QVariant& value);

    // Whether any column holds a value in the role.
    bool HasRole(int iRole) const;

    QString Text(int iColumn) const { return data(iColumn, Qt::DisplayRole).toString(); }
    void SetText(int iColumn, const QString& strText) { SetData(iColumn, Qt::DisplayRole, strText); }

    // Room for this many values in all, so that a row filled once allocates once.
    void Reserve(int iValueCount);
    int ValueCount() const { return m_iCount; }

    // Column changes of the model: cells at and after iColumn move right by
    // iCount; RemoveColumns drops the cells of the range and moves the rest left.
    void InsertColumns(int iColumn, int iCount);
    void RemoveColumns(int iColumn, int iCount);

private:
    static bool MakeKey(int iColumn, int iRole, quint32& key);
    static int ColumnOf(quint32 key) { return int(key >> kRoleBits); }
    static size_t KeyBytes(int iCapacity) { return (size_t(iCapacity) * sizeof(quint32) + 7) & ~size_t(7); }
    quint32* Keys() const { return static_cast<quint32*>(m_pBlock); }
    QVariant* Values() const
    {
        return reinterpret_cast<QVariant*>(static_cast<char*>(m_pBlock) + KeyBytes(m_iCapacity));
    }
    // Position of the key, or where it would go (keys are kept in order).
    int LowerBound(quint32 key) const;
    void Grow(int iMinCapacity);
    void RemoveAt(int i);

    static constexpr int kRoleBits = 20;

    // One block: m_iCapacity keys (column << 20 | role) in ascending order,
    // then their values. Keys first, so a look-up reads one or two cache lines.
    void* m_pBlock = nullptr;
    quint16 m_iCount = 0;
    quint16 m_iCapacity = 0;
    quint16 m_iColumnCount = 0;
};

} // namespace CalyxGUIToolkit
