/*
 * A less-than for model indexes: by row, then by column; parents are not compared.
 */
#include "SortIndexByRow.h"

namespace CalyxGUIToolkit {

bool SortIndexByRow(const QModelIndex& miLeft, const QModelIndex& miRight)
{
    if (miLeft.row() != miRight.row())
        return miLeft.row() < miRight.row();
    return miLeft.column() < miRight.column();
}

} // namespace CalyxGUIToolkit
