/*
 * Keeps pairs in a list and finds them by a linear scan, so keys need equality but neither order
 * nor hash. Inserting overwrites the value of an equal key, which keeps each key unique and lets
 * lookup and removal stop at the first hit.
 */
#include "MultiPairData.h"

#include <algorithm>

namespace CalyxGUIToolkit {

void CMultiPairData::InsertPairData(const QVariant& key, const QVariant& value)
{
    for (QPair<QVariant, QVariant>& pair : m_pairs) {
        if (pair.first == key) {
            pair.second = value;
            return;
        }
    }
    m_pairs.append(qMakePair(key, value));
}

QVariant CMultiPairData::GetPairData(const QVariant& key) const
{
    for (const QPair<QVariant, QVariant>& pair : m_pairs)
        if (pair.first == key)
            return pair.second;
    // A stored invalid value looks the same as a missing key; HasPairData tells them apart.
    return QVariant();
}

bool CMultiPairData::HasPairData(const QVariant& key) const
{
    return std::any_of(m_pairs.cbegin(), m_pairs.cend(),
                       [&key](const QPair<QVariant, QVariant>& pair) { return pair.first == key; });
}

bool CMultiPairData::RemovePairData(const QVariant& key)
{
    for (int i = 0; i < m_pairs.size(); ++i) {
        if (m_pairs.at(i).first == key) {
            m_pairs.removeAt(i);
            return true;
        }
    }
    return false;
}

void CMultiPairData::ClearPairData()
{
    m_pairs.clear();
}

} // namespace CalyxGUIToolkit
