/*
 * Serves a flat table to Qt views: cell reads and writes check the index, then go to the item at
 * that row, which holds the values. Rows are heap items kept by pointer in display order, so
 * inserting, removing and sorting move pointers and never the cells. Column changes must shift the
 * header item and every row in step with m_iColumnCount. Each change of structure happens between
 * Qt's matching begin and end calls, or between the two layout signals for a sort, because views
 * read the model again as soon as the closing one is sent.
 */
#include "TreeViewModel.h"

#include <QDateTime>
#include <QSet>

#include <algorithm>
#include <utility>
#include <vector>

namespace CalyxGUIToolkit {

namespace {

// The item stores both roles as one value, so a write under either is reported under both.
// Otherwise a view watching Qt::DisplayRole would miss an edit made through setData's default,
// Qt::EditRole.
QVector<int> ChangedRoles(int iRole)
{
    if (iRole == Qt::EditRole || iRole == Qt::DisplayRole)
        return {Qt::DisplayRole, Qt::EditRole};
    return {iRole};
}

} // namespace

CTreeViewModel::CTreeViewModel(QObject* pParent) : QAbstractItemModel(pParent) {}

CTreeViewModel::~CTreeViewModel()
{
    qDeleteAll(m_items);
}

bool CTreeViewModel::IsOwnIndex(const QModelIndex& miIndex) const
{
    // isValid() already excludes negative rows and columns, so only the upper bounds are tested.
    // An index kept across a removal fails here once its row is past the end; one still in range
    // addresses whatever row is there now.
    return miIndex.isValid() && miIndex.model() == this && miIndex.row() < m_items.size() &&
           miIndex.column() < m_iColumnCount;
}

QModelIndex CTreeViewModel::index(int iRow, int iColumn, const QModelIndex& miParent) const
{
    if (miParent.isValid() || iRow < 0 || iRow >= m_items.size() || iColumn < 0 || iColumn >= m_iColumnCount)
        return QModelIndex();
    // The index carries a position and no item pointer, so the item is looked up afresh on each
    // access.
    return createIndex(iRow, iColumn);
}

QModelIndex CTreeViewModel::parent(const QModelIndex& /*miChild*/) const
{
    return QModelIndex();
}

int CTreeViewModel::rowCount(const QModelIndex& miParent) const
{
    return miParent.isValid() ? 0 : m_items.size();
}

int CTreeViewModel::columnCount(const QModelIndex& miParent) const
{
    return miParent.isValid() ? 0 : m_iColumnCount;
}

QVariant CTreeViewModel::data(const QModelIndex& miIndex, int iRole) const
{
    if (!IsOwnIndex(miIndex))
        return QVariant();
    return m_items.at(miIndex.row())->data(miIndex.column(), iRole);
}

bool CTreeViewModel::setData(const QModelIndex& miIndex, const QVariant& value, int iRole)
{
    if (!IsOwnIndex(miIndex))
        return false;
    if (!m_items.at(miIndex.row())->SetData(miIndex.column(), iRole, value))
        return false;
    // The old value is not compared, so writing the same value again still notifies the views.
    emit dataChanged(miIndex, miIndex, ChangedRoles(iRole));
    return true;
}

QVariant CTreeViewModel::headerData(int iSection, Qt::Orientation orientation, int iRole) const
{
    if (orientation == Qt::Horizontal && iSection >= 0 && iSection < m_iColumnCount) {
        const QVariant value = m_header.data(iSection, iRole);
        if (value.isValid())
            return value;
    }
    // Reached for vertical headers and for sections without a value in the role. Qt's default text
    // is the section number counted from 1, so an unnamed column 0 shows "1".
    return QAbstractItemModel::headerData(iSection, orientation, iRole);
}

bool CTreeViewModel::setHeaderData(int iSection, Qt::Orientation orientation, const QVariant& value, int iRole)
{
    if (orientation != Qt::Horizontal || iSection < 0 || iSection >= m_iColumnCount)
        return false;
    if (!m_header.SetData(iSection, iRole, value))
        return false;
    emit headerDataChanged(orientation, iSection, iSection);
    return true;
}

Qt::ItemFlags CTreeViewModel::flags(const QModelIndex& miIndex) const
{
    if (!IsOwnIndex(miIndex))
        return Qt::NoItemFlags;
    Qt::ItemFlags itemFlags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // A cell becomes checkable by holding any valid check state, Qt::Unchecked included; clearing
    // the role takes the check box away.
    if (m_items.at(miIndex.row())->data(miIndex.column(), Qt::CheckStateRole).isValid())
        itemFlags |= Qt::ItemIsUserCheckable;
    return itemFlags;
}

bool CTreeViewModel::insertRows(int iRow, int iCount, const QModelIndex& miParent)
{
    if (iCount <= 0)
        return false;
    QList<CTreeViewItem*> items;
    items.reserve(iCount);
    for (int i = 0; i < iCount; ++i)
        items.append(new CTreeViewItem(m_iColumnCount));
    // The list overload does the range checks. When it refuses, the new items still belong to this
    // method and have to be freed here.
    if (!insertRows(iRow, items, miParent)) {
        qDeleteAll(items);
        return false;
    }
    return true;
}

bool CTreeViewModel::insertRows(int iRow, const QList<CTreeViewItem*>& items, const QModelIndex& miParent)
{
    if (items.isEmpty() || miParent.isValid() || iRow < 0 || iRow > m_items.size())
        return false;
    // An item deleted twice would take the program down: refuse doubles and
    // items this model holds already.
    QSet<CTreeViewItem*> seen;
    seen.reserve(items.size());
    for (CTreeViewItem* pItem : items) {
        if (pItem == nullptr || seen.contains(pItem))
            return false;
        seen.insert(pItem);
    }
    // This walks all rows already held on every call, so rows should be added in batches: 100,000
    // separate one-row insertions would make about five billion look-ups.
    for (CTreeViewItem* pItem : qAsConst(m_items)) {
        if (seen.contains(pItem))
            return false;
    }

    // Qt takes the last row inclusively: three items at row 5 are announced as 5 to 7.
    beginInsertRows(QModelIndex(), iRow, iRow + items.size() - 1);
    // Opening the whole gap at once moves the rows behind it a single time. The gap holds null
    // pointers until the copy fills it, so nothing may read the model between these two lines.
    m_items.insert(iRow, items.size(), nullptr);
    std::copy(items.cbegin(), items.cend(), m_items.begin() + iRow);
    endInsertRows();
    return true;
}

bool CTreeViewModel::removeRows(int iRow, int iCount, const QModelIndex& miParent)
{
    if (miParent.isValid() || iCount <= 0 || iRow < 0 || iRow + iCount > m_items.size())
        return false;
    beginRemoveRows(QModelIndex(), iRow, iRow + iCount - 1);
    // Pointers obtained earlier from GetItem or ItemAt for these rows dangle from here on.
    for (int i = iRow; i < iRow + iCount; ++i)
        delete m_items.at(i);
    m_items.remove(iRow, iCount);
    endRemoveRows();
    return true;
}

bool CTreeViewModel::insertColumns(int iColumn, int iCount, const QModelIndex& miParent)
{
    if (miParent.isValid() || iCount <= 0 || iColumn < 0 || iColumn > m_iColumnCount)
        return false;
    beginInsertColumns(QModelIndex(), iColumn, iColumn + iCount - 1);
    // Count, header and rows all have to agree before endInsertColumns. Inserting two columns at 1
    // moves the header and cells of column 1 to column 3.
    m_iColumnCount += iCount;
    m_header.InsertColumns(iColumn, iCount);
    for (CTreeViewItem* pItem : qAsConst(m_items))
        pItem->InsertColumns(iColumn, iCount);
    endInsertColumns();
    return true;
}

bool CTreeViewModel::removeColumns(int iColumn, int iCount, const QModelIndex& miParent)
{
    if (miParent.isValid() || iCount <= 0 || iColumn < 0 || iColumn + iCount > m_iColumnCount)
        return false;
    beginRemoveColumns(QModelIndex(), iColumn, iColumn + iCount - 1);
    m_iColumnCount -= iCount;
    m_header.RemoveColumns(iColumn, iCount);
    for (CTreeViewItem* pItem : qAsConst(m_items))
        pItem->RemoveColumns(iColumn, iCount);
    endRemoveColumns();
    return true;
}

void CTreeViewModel::Clear()
{
    // Going through removeRows makes this an ordinary row removal for the views, not a model
    // reset, so columns and header stay.
    if (!m_items.isEmpty())
        removeRows(0, m_items.size());
}

void CTreeViewModel::sort(int iColumn, Qt::SortOrder order)
{
    Sort(iColumn, order, Qt::DisplayRole);
}

void CTreeViewModel::Sort(int iColumn, Qt::SortOrder order, int iRole)
{
    if (iColumn < 0 || iColumn >= m_iColumnCount || m_items.size() < 2)
        return;
    // Must be sent before any row moves: views and selections use this moment to store their
    // positions as persistent indexes.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);

    // Each value is fetched once and paired with its present row, so comparisons need no item
    // look-ups.
    std::vector<std::pair<QVariant, int>> keys;
    keys.reserve(size_t(m_items.size()));
    for (int iRow = 0; iRow < m_items.size(); ++iRow)
        keys.emplace_back(m_items.at(iRow)->data(iColumn, iRole), iRow);
    if (order == Qt::AscendingOrder)
        std::stable_sort(keys.begin(), keys.end(),
                         [](const auto& left, const auto& right) { return IsLessThan(left.first, right.first); });
    else
        std::stable_sort(keys.begin(), keys.end(),
                         [](const auto& left, const auto& right) { return IsLessThan(right.first, left.first); });

    // sorted maps a new row to its item, newRows an old row to its new one. Values 30, 10, 20 are
    // taken from rows 1, 2, 0, which makes newRows {2, 0, 1}.
    QVector<CTreeViewItem*> sorted(m_items.size());
    QVector<int> newRows(m_items.size());
    for (int iRow = 0; iRow < m_items.size(); ++iRow) {
        sorted[iRow] = m_items.at(keys[size_t(iRow)].second);
        newRows[keys[size_t(iRow)].second] = iRow;
    }
    m_items.swap(sorted);

    // Read after layoutAboutToBeChanged, so that indexes made by its receivers are included. They
    // still hold old rows, which newRows translates.
    const QModelIndexList persistent = persistentIndexList();
    QModelIndexList moved;
    moved.reserve(persistent.size());
    for (const QModelIndex& miIndex : persistent)
        moved << index(newRows.at(miIndex.row()), miIndex.column());
    changePersistentIndexList(persistent, moved);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

bool CTreeViewModel::IsLessThan(const QVariant& left, const QVariant& right)
{
    // Testing the left side first makes two invalid values equal, as a sort's comparison requires.
    if (left.userType() == QMetaType::UnknownType)
        return false;
    if (right.userType() == QMetaType::UnknownType)
        return true;
    // The left type alone picks the comparison and the right value is converted to it. Integer 9
    // comes before 10, but the text "10" comes before "9".
    switch (left.userType()) {
    case QMetaType::Int:
        return left.toInt() < right.toInt();
    case QMetaType::UInt:
        return left.toUInt() < right.toUInt();
    case QMetaType::LongLong:
        return left.toLongLong() < right.toLongLong();
    case QMetaType::ULongLong:
        return left.toULongLong() < right.toULongLong();
    case QMetaType::Float:
        return left.toFloat() < right.toFloat();
    case QMetaType::Double:
        return left.toDouble() < right.toDouble();
    case QMetaType::QChar:
        return left.toChar() < right.toChar();
    case QMetaType::QDate:
        return left.toDate() < right.toDate();
    case QMetaType::QTime:
        return left.toTime() < right.toTime();
    case QMetaType::QDateTime:
        return left.toDateTime() < right.toDateTime();
    case QMetaType::QString:
        if (right.userType() == QMetaType::QString) // compared in place, no copies
            return static_cast<const QString*>(left.constData())->compare(
                       *static_cast<const QString*>(right.constData())) < 0;
        break;
    default:
        break;
    }
    return left.toString().compare(right.toString()) < 0;
}

CTreeViewItem* CTreeViewModel::GetItem(const QModelIndex& miIndex) const
{
    return IsOwnIndex(miIndex) ? m_items.at(miIndex.row()) : nullptr;
}

CTreeViewItem* CTreeViewModel::ItemAt(int iRow) const
{
    return iRow >= 0 && iRow < m_items.size() ? m_items.at(iRow) : nullptr;
}

// Pairs are taken up to the end of the shorter list; rows out of range and refused values are
// skipped without stopping the rest.
void CTreeViewModel::SetRowsData(int iColumn, int iRole, const QVector<int>& rows, const QVector<QVariant>& values)
{
    if (iColumn < 0 || iColumn >= m_iColumnCount || rows.isEmpty())
        return;
    int iFirst = -1;
    int iLast = -1;
    const int iCount = qMin(rows.size(), values.size());
    for (int i = 0; i < iCount; ++i) {
        const int iRow = rows.at(i);
        if (iRow < 0 || iRow >= m_items.size() || !m_items.at(iRow)->SetData(iColumn, iRole, values.at(i)))
            continue;
        // -1 means nothing has been written yet. Rows 7, 2 and 40 give a span of 2 to 40, so the
        // signal also covers rows in between that did not change.
        iFirst = iFirst < 0 ? iRow : qMin(iFirst, iRow);
        iLast = qMax(iLast, iRow);
    }
    if (iFirst >= 0)
        emit dataChanged(index(iFirst, iColumn), index(iLast, iColumn), ChangedRoles(iRole));
}

} // namespace CalyxGUIToolkit
