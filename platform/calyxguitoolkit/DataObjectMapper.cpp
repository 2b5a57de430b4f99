/*
 * Keeps bindings and last values in two tables under the same int keys. SetMappedValue stores the
 * value, then writes it through the binding if its object is alive. Adding a binding does not
 * write the stored value, so the property stays as it is until the next SetMappedValue.
 */
#include "DataObjectMapper.h"

#include <QMetaObject>

namespace CalyxGUIToolkit {

CDataObjectMapper::CDataObjectMapper(QObject* pParent)
    : QObject(pParent)
{
}

CDataObjectMapper::~CDataObjectMapper() = default;

bool CDataObjectMapper::AddMapping(int iKey, QObject* pObject, const QByteArray& baPropertyName)
{
    // A name the class does not declare would only add a dynamic property nobody reads.
    if (!pObject || pObject->metaObject()->indexOfProperty(baPropertyName.constData()) < 0)
        return false;
    m_bindings.insert(iKey, Binding{pObject, baPropertyName});
    return true;
}

void CDataObjectMapper::RemoveMapping(int iKey)
{
    m_bindings.remove(iKey);
}

void CDataObjectMapper::RemoveMappings(QObject* pObject)
{
    for (auto it = m_bindings.begin(); it != m_bindings.end();) {
        // Entries whose object was destroyed are swept out too; their QPointer has turned null.
        if (it->pObject == pObject || it->pObject.isNull())
            it = m_bindings.erase(it);
        else
            ++it;
    }
}

bool CDataObjectMapper::HasMapping(int iKey) const
{
    const auto it = m_bindings.constFind(iKey);
    return it != m_bindings.constEnd() && !it->pObject.isNull();
}

bool CDataObjectMapper::SetMappedValue(int iKey, const QVariant& value)
{
    const auto old = m_values.constFind(iKey);
    // Must be worked out before insert replaces the old entry. Setting 5 twice returns true, then
    // false, yet the property is written both times.
    const bool bChanged = old == m_values.constEnd() || *old != value;
    m_values.insert(iKey, value);
    const auto it = m_bindings.constFind(iKey);
    if (it != m_bindings.constEnd() && it->pObject)
        it->pObject->setProperty(it->baProperty.constData(), value);
    return bChanged;
}

QVariant CDataObjectMapper::GetMappedValue(int iKey) const
{
    return m_values.value(iKey);
}

} // namespace CalyxGUIToolkit
