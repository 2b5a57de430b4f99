#include "AlarmHostLiveViewPlugin.h"

#include <tessarel/LogicModel.h>
#include <tessarel/PublicClientController.h>

namespace KorvanePlugin {

calyxdesk::ICamera* CAlarmHostLiveViewPlugin::GetCameraByID(int iCameraID)
{
    Tessarel::CLogicModel* pModel = CPublicClientController::Instance()->GetEncodeGroupMgrModel();
    return pModel ? pModel->FindCameraByCameraID(iCameraID) : nullptr;
}

void CAlarmHostLiveViewPlaybackPlugin::SetTimes(int64_t i64Start, int64_t i64End, int64_t i64Play)
{
    m_i64StartTime = i64Start;
    m_i64EndTime = i64End;
    m_i64PlayTime = i64Play;
}

} // namespace KorvanePlugin
