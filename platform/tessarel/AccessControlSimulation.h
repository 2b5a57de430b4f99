#pragma once
// Control surface of the host's access control and snapshot settings for tests
// and korvane-host. Module code never includes this header.

#include <QList>
#include <QString>
#include <QVector>

namespace Tessarel {

class CLogicModel;

namespace Simulation {

struct DoorSetup
{
    unsigned int uDoorID = 0;
    QString strName;
};

struct DoorGroupSetup
{
    QString strName;
    QVector<DoorSetup> doors;
};

// Gives the host a door-group model with these groups (the model object stays
// the same across calls, its rows are replaced).
void SetDoorGroups(const QVector<DoorGroupSetup>& groups);
// The host has no door-group model any more.
void ClearDoorGroups();
// The host's model, null when it has none.
CLogicModel* DoorGroupModel();

struct DoorControl
{
    int iDoorID;
    int iType;
    bool bFlag;
};
QList<DoorControl> DoorControls();
void ClearDoorControls();

// The host's snapshot picture type: 1 BMP, otherwise JPEG (0 by default).
void SetSnapshotPicType(int iType);

} // namespace Simulation
} // namespace Tessarel
