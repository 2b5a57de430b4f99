#pragma once

#include <QStandardItemModel>

namespace Tessarel {

// A tree of the host's logical resources (door groups with their doors, ...):
// the display role gives a row's text, DoorIDRole a door's id.
class CLogicModel : public QStandardItemModel
{
    Q_OBJECT
public:
    static constexpr int DoorIDRole = 824;

    explicit CLogicModel(QObject* pParent = nullptr);
};

} // namespace Tessarel
