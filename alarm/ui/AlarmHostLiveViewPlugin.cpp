/*
 * Resolves camera ids for the preview tiles through the host's encoding-device group model, giving
 * null when there is no model.
 */
#include "AlarmHostLiveViewPlugin.h"

#include <tessarel/LogicModel.h>
#include <tessarel/PublicClientController.h>

namespace KorvanePlugin {

calyxdesk::ICamera* CAlarmHostLiveViewPlugin::GetCameraByID(int iCameraID)
{
    Tessarel::CLogicModel* pModel = CPublicClientController::Instance()->GetEncodeGroupMgrModel();
    return pModel ? pModel->FindCameraByCameraID(iCameraID) : nullptr;
}

} // namespace KorvanePlugin
