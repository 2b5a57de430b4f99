#include "LogicModel.h"

namespace Tessarel {

CLogicModel::CLogicModel(QObject* pParent) : QStandardItemModel(0, 1, pParent) {}

} // namespace Tessarel
