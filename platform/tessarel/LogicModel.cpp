/*
 * Finds a camera by id only while some row of the tree carries that id; the object itself comes
 * from the controller, not from the model.
 */
#include "LogicModel.h"
#include "PublicClientController.h"

namespace Tessarel {

namespace {

bool HoldsCamera(const QStandardItem* pItem, int iCameraID)
{
    for (int iRow = 0; iRow < pItem->rowCount(); ++iRow) {
        const QStandardItem* pChild = pItem->child(iRow);
        if (!pChild)
            continue;
        // A row without the role converts to 0 with bOk false, so it cannot pass for camera 0.
        bool bOk = false;
        const unsigned int uID = pChild->data(CLogicModel::CameraIDRole).toUInt(&bOk);
        if ((bOk && int(uID) == iCameraID) || HoldsCamera(pChild, iCameraID))
            return true;
    }
    return false;
}

} // namespace

CLogicModel::CLogicModel(QObject* pParent) : QStandardItemModel(0, 1, pParent) {}

calyxdesk::ICamera* CLogicModel::FindCameraByCameraID(int iCameraID) const
{
    if (iCameraID < 0 || !HoldsCamera(invisibleRootItem(), iCameraID))
        return nullptr;
    return CPublicClientController::Instance()->GetICameraByID(iCameraID);
}

} // namespace Tessarel
