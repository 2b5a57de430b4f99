#pragma once

#include <QList>
#include <QPair>
#include <QVariant>

namespace CalyxGUIToolkit {

// Values kept under keys of any type, compared with QVariant's equality:
// the toolkit's way to hang ids and records on actions and items.
class CMultiPairData
{
public:
    virtual ~CMultiPairData() = default;

    // Replaces the value of an existing key.
    void InsertPairData(const QVariant& key, const QVariant& value);
    // An invalid QVariant for a missing key.
    QVariant GetPairData(const QVariant& key) const;
    bool HasPairData(const QVariant& key) const;
    bool RemovePairData(const QVariant& key);
    void ClearPairData();

private:
    QList<QPair<QVariant, QVariant>> m_pairs;
};

} // namespace CalyxGUIToolkit
