#include "StandardItemModel.h"

namespace CalyxGUIToolkit {

CStandardItemModel::CStandardItemModel(QObject* pParent) : QStandardItemModel(pParent)
{
}

void CStandardItemModel::OnRemoveAllRows()
{
    // An empty model reports no removal.
    if (rowCount() > 0)
        removeRows(0, rowCount());
}

} // namespace CalyxGUIToolkit
