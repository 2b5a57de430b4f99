#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariant>

namespace CalyxGUIToolkit {

// Numbered keys bound to a named property of an object: setting a key's value writes
// that property. A key keeps its last value whether or not anything is bound to it;
// one binding per key (a new one replaces the old). Bound objects are watched, a
// destroyed one is simply skipped.
class CDataObjectMapper : public QObject
{
    Q_OBJECT
public:
    explicit CDataObjectMapper(QObject* pParent = nullptr);
    ~CDataObjectMapper() override;

    // False (nothing bound) without an object or for a property its class does not declare.
    bool AddMapping(int iKey, QObject* pObject, const QByteArray& baPropertyName);
    void RemoveMapping(int iKey);
    // Drops every key bound to the object; the keys keep their values.
    void RemoveMappings(QObject* pObject);
    bool HasMapping(int iKey) const;

    // Keeps the value and writes it to the bound property. True when the value
    // changed: it differs from the key's last value (a key's first value counts as a change).
    bool SetMappedValue(int iKey, const QVariant& value);
    // The key's last value; an invalid QVariant before the first.
    QVariant GetMappedValue(int iKey) const;

private:
    struct Binding
    {
        QPointer<QObject> pObject;
        QByteArray baProperty;
    };

    QHash<int, Binding> m_bindings;
    QHash<int, QVariant> m_values;
};

} // namespace CalyxGUIToolkit
