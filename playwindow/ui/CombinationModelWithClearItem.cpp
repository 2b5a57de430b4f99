/*
 * Builds a model whose first row, "Clear", is its own one-row model added ahead of others.
 */
#include "CombinationModelWithClearItem.h"

#include <QStandardItemModel>

namespace CalyxPlayWindow {

const char* const CCombinationModelWithClearItem::kClearValue = "Clear";

CCombinationModelWithClearItem::CCombinationModelWithClearItem(QObject* pParent)
    : CalyxGUIToolkit::CCombination_Model(1, pParent), m_pClearModel(new QStandardItemModel(0, 1, this))
{
    auto* pClear = new QStandardItem(tr("Clear"));
    pClear->setEditable(false);
    // The fixed value lets code recognise the row whatever language its text is in.
    pClear->setData(QString::fromLatin1(kClearValue), ClearRole);
    m_pClearModel->appendRow(pClear);
    AddModel(m_pClearModel);
}

} // namespace CalyxPlayWindow
