/*
 * Stores one row's cell values sparsely, as a sorted array of 32-bit keys followed by an array of
 * QVariants in one malloc block. A key holds the column above the role, so cells sort by column,
 * then role, and LowerBound finds them for data and SetData. Value i belongs to key i, and
 * insertion and removal move both arrays alike. QVariants are moved as raw bytes, constructed in
 * place and destroyed by hand. Grow replaces the block, so pointers from Keys() and Values() must
 * be fetched again after it.
 */
#include "TreeViewItem.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace CalyxGUIToolkit {

namespace {

constexpr int kMaxColumns = 4096;
constexpr int kMaxRole = 1 << 20;
// Capacity is stored as a quint16, which sets this limit.
constexpr int kMaxValues = 0xFFFF;

// QVariant is relocatable (Qt moves it with memmove in its own containers).
void MoveValues(QVariant* pTo, QVariant* pFrom, int iCount)
{
    if (iCount > 0)
        std::memmove(static_cast<void*>(pTo), static_cast<const void*>(pFrom), size_t(iCount) * sizeof(QVariant));
}

} // namespace

CTreeViewItem::CTreeViewItem(int iColumnCount)
{
    SetColumnCount(iColumnCount);
}

CTreeViewItem::~CTreeViewItem()
{
    QVariant* pValues = Values();
    for (int i = 0; i < m_iCount; ++i)
        pValues[i].~QVariant();
    std::free(m_pBlock);
}

void CTreeViewItem::SetColumnCount(int iCount)
{
    if (iCount < 0)
        iCount = 0;
    if (iCount > kMaxColumns)
        iCount = kMaxColumns;
    // Shrinking drops the cells of the lost columns; growing stores nothing.
    if (iCount < m_iColumnCount)
        RemoveColumns(iCount, m_iColumnCount - iCount);
    m_iColumnCount = quint16(iCount);
}

bool CTreeViewItem::MakeKey(int iColumn, int iRole, quint32& key)
{
    if (iRole == Qt::EditRole)
        iRole = Qt::DisplayRole;
    if (iColumn < 0 || iColumn >= kMaxColumns || iRole < 0 || iRole >= kMaxRole)
        return false;
    key = (quint32(iColumn) << kRoleBits) | quint32(iRole);
    return true;
}

int CTreeViewItem::LowerBound(quint32 key) const
{
    // Branch-free: the steps compile to conditional moves.
    const quint32* pKeys = Keys();
    const quint32* pBase = pKeys;
    int iCount = m_iCount;
    if (iCount == 0)
        return 0;
    // Each step halves the range without leaving early. In keys 10, 20, 30, 40, a search for 30
    // moves the base to 20 and the last test adds 1, giving 2; a search for 45 gives 4, the count,
    // which callers must check before reading.
    while (iCount > 1) {
        const int iHalf = iCount / 2;
        pBase = pBase[iHalf] < key ? pBase + iHalf : pBase;
        iCount -= iHalf;
    }
    return int(pBase - pKeys) + (*pBase < key ? 1 : 0);
}

QVariant CTreeViewItem::data(int iColumn, int iRole) const
{
    quint32 key = 0;
    if (!MakeKey(iColumn, iRole, key))
        return QVariant();
    const int i = LowerBound(key);
    return i < m_iCount && Keys()[i] == key ? Values()[i] : QVariant();
}

bool CTreeViewItem::HasRole(int iRole) const
{
    if (iRole == Qt::EditRole)
        iRole = Qt::DisplayRole;
    const quint32* pKeys = Keys();
    for (int i = 0; i < m_iCount; ++i) {
        if ((pKeys[i] & ((1u << kRoleBits) - 1)) == quint32(iRole))
            return true;
    }
    return false;
}

bool CTreeViewItem::SetData(int iColumn, int iRole, const QVariant& value)
{
    quint32 key = 0;
    if (!MakeKey(iColumn, iRole, key))
        return false;
    // Rows are usually filled in key order: then the value goes at the end.
    const int i = m_iCount == 0 || Keys()[m_iCount - 1] < key ? m_iCount : LowerBound(key);
    const bool bFound = i < m_iCount && Keys()[i] == key;
    // An invalid value deletes the cell; deleting one that is not there also succeeds.
    if (!value.isValid()) {
        if (bFound)
            RemoveAt(i);
        return true;
    }
    if (bFound) {
        Values()[i] = value;
        return true;
    }
    if (m_iCount == kMaxValues)
        return false;
    if (m_iCount == m_iCapacity)
        Grow(m_iCount + 1);
    quint32* pKeys = Keys();
    QVariant* pValues = Values();
    // Opens a gap at i in both arrays. The gap in the values holds stale bytes, so the new
    // QVariant is constructed there; assigning could release data now owned by the next slot.
    std::memmove(pKeys + i + 1, pKeys + i, size_t(m_iCount - i) * sizeof(quint32));
    MoveValues(pValues + i + 1, pValues + i, m_iCount - i);
    pKeys[i] = key;
    // value cannot be one of this row's own: data() hands out copies only.
    new (pValues + i) QVariant(value);
    ++m_iCount;
    if (iColumn >= m_iColumnCount)
        m_iColumnCount = quint16(iColumn + 1);
    return true;
}

void CTreeViewItem::Reserve(int iValueCount)
{
    if (iValueCount > m_iCapacity)
        Grow(iValueCount);
}

void CTreeViewItem::Grow(int iMinCapacity)
{
    // Capacity runs 4, 6, 9, 13; at a capacity of 1 half of it is 0, and the minimum below makes
    // it 2.
    int iCapacity = m_iCapacity == 0 ? 4 : m_iCapacity + m_iCapacity / 2;
    if (iCapacity < iMinCapacity)
        iCapacity = iMinCapacity;
    if (iCapacity > kMaxValues)
        iCapacity = kMaxValues;

    void* pBlock = std::malloc(KeyBytes(iCapacity) + size_t(iCapacity) * sizeof(QVariant));
    if (pBlock == nullptr)
        throw std::bad_alloc();
    auto* pNewKeys = static_cast<quint32*>(pBlock);
    auto* pNewValues = reinterpret_cast<QVariant*>(static_cast<char*>(pBlock) + KeyBytes(iCapacity));
    if (m_iCount > 0) {
        std::memcpy(pNewKeys, Keys(), size_t(m_iCount) * sizeof(quint32));
        MoveValues(pNewValues, Values(), m_iCount);
    }
    // No destructors run here: the values live on in the new block.
    std::free(m_pBlock);
    m_pBlock = pBlock;
    m_iCapacity = quint16(iCapacity);
}

void CTreeViewItem::RemoveAt(int i)
{
    quint32* pKeys = Keys();
    QVariant* pValues = Values();
    pValues[i].~QVariant();
    std::memmove(pKeys + i, pKeys + i + 1, size_t(m_iCount - i - 1) * sizeof(quint32));
    MoveValues(pValues + i, pValues + i + 1, m_iCount - i - 1);
    --m_iCount;
}

void CTreeViewItem::InsertColumns(int iColumn, int iCount)
{
    if (iColumn < 0 || iCount <= 0)
        return;
    // Keys of the moved columns form the tail and stay in order when shifted;
    // cells pushed past the last column go.
    for (int i = m_iCount - 1; i >= 0 && ColumnOf(Keys()[i]) >= iColumn; --i) {
        // Going from the back, a removal at i does not shift entries still to visit.
        if (ColumnOf(Keys()[i]) + iCount >= kMaxColumns)
            RemoveAt(i);
        else
            Keys()[i] += quint32(iCount) << kRoleBits;
    }
    SetColumnCount(qMin(kMaxColumns, int(m_iColumnCount) + iCount));
}

void CTreeViewItem::RemoveColumns(int iColumn, int iCount)
{
    if (iColumn < 0 || iCount <= 0)
        return;
    for (int i = m_iCount - 1; i >= 0 && ColumnOf(Keys()[i]) >= iColumn; --i) {
        if (ColumnOf(Keys()[i]) < iColumn + iCount)
            RemoveAt(i);
        else
            Keys()[i] -= quint32(iCount) << kRoleBits;
    }
    // Removing 2 columns at 1 from 5 leaves 3, with old column 3 now 1; removing 10 at 3 from 5
    // also leaves 3.
    if (iColumn < m_iColumnCount)
        m_iColumnCount = quint16(qMax(iColumn, int(m_iColumnCount) - iCount));
}

} // namespace CalyxGUIToolkit
