// The controller's access-control and snapshot-setting services.
#include "AccessControlSimulation.h"
#include "LogicModel.h"
#include "PublicClientController.h"
#include "Site.h"

#include <QStandardItem>

#include <atomic>
#include <memory>

namespace {

// State shared by the simulation functions, which set it, and the controller's methods, which
// answer from it. Only the picture type is atomic; the model and the list have no lock.
struct AccessControlState
{
    // Null means there is no model at all, unlike a model without rows.
    std::unique_ptr<Tessarel::CLogicModel> pDoorGroups;
    QList<Tessarel::Simulation::DoorControl> doorControls;
    std::atomic<int> iSnapshotPicType{0};
};

// Used on the GUI thread only, like the host's models.
AccessControlState& State()
{
    static AccessControlState s_state;
    return s_state;
}

} // namespace

namespace Tessarel {
namespace Simulation {

void SetDoorGroups(const QVector<DoorGroupSetup>& groups)
{
    AccessControlState& state = State();
    if (!state.pDoorGroups)
        state.pDoorGroups = std::make_unique<CLogicModel>();
    CLogicModel* pModel = state.pDoorGroups.get();
    // Clearing the rows instead of the model keeps pointers from DoorGroupModel valid, but
    // pointers to its old items are not.
    pModel->removeRows(0, pModel->rowCount());
    for (const DoorGroupSetup& group : groups) {
        auto* pGroup = new QStandardItem(group.strName);
        pGroup->setEditable(false);
        for (const DoorSetup& door : group.doors) {
            auto* pDoor = new QStandardItem(door.strName);
            pDoor->setEditable(false);
            pDoor->setData(door.uDoorID, CLogicModel::DoorIDRole);
            pGroup->appendRow(pDoor);
        }
        // The group joins with its doors already attached, and the model owns the whole branch
        // from here.
        pModel->appendRow(pGroup);
    }
}

void ClearDoorGroups()
{
    // Destroys the model, so pointers obtained earlier dangle; the next SetDoorGroups builds a new
    // one.
    State().pDoorGroups.reset();
}

CLogicModel* DoorGroupModel()
{
    return State().pDoorGroups.get();
}

QList<DoorControl> DoorControls()
{
    // Returns a copy, which later door commands or a clear do not change.
    return State().doorControls;
}

void ClearDoorControls()
{
    State().doorControls.clear();
}

void SetSnapshotPicType(int iType)
{
    State().iSnapshotPicType.store(iType);
}

} // namespace Simulation
} // namespace Tessarel

Tessarel::CLogicModel* CPublicClientController::GetDoorGroupMgrModel()
{
    return Tessarel::Simulation::DoorGroupModel();
}

bool CPublicClientController::IsSupportAccessControl()
{
    return Tessarel::CSite::Locked([](Tessarel::CSite& site) { return site.m_bAccessControl; });
}

bool CPublicClientController::AcsDoorControl(int iDoorID, int iType, bool bFlag)
{
    // A negative id is refused and leaves no record. Zero and ids absent from the door groups are
    // accepted, since no door is looked up.
    if (iDoorID < 0)
        return false;
    State().doorControls.append({iDoorID, iType, bFlag});
    return true;
}

int CPublicClientController::GetSnapshotPicType()
{
    return State().iSnapshotPicType.load();
}
