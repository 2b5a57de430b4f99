#pragma once

#include <QModelIndex>

namespace CalyxGUIToolkit {

// Orders model indexes by row (ascending), then by column, for std::sort:
//   std::sort(lst.begin(), lst.end(), CalyxGUIToolkit::SortIndexByRow);
bool SortIndexByRow(const QModelIndex& miLeft, const QModelIndex& miRight);

} // namespace CalyxGUIToolkit
