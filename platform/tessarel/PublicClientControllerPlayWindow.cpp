#include "InformationMgr.h"
#include "PublicClientController.h"
#include "Simulation.h"

#include <calyxdesk/IAbstractDevice.h>
#include <calyxdesk/ICamera.h>
#include <corvel/LastError.h>
#include <corvel/TimeUtil.h>
#include <pavosdk/PavoSDK.h>
#include <pavosdk/PavoTime.h>

#include <cstdlib>
#include <map>
#include <mutex>

namespace {

constexpr int kSdkErrorModule = 1;
// Reading and comparing take part of a second: a device within this is in step.
constexpr int64_t kTimeToleranceSeconds = 1;

struct PlayWindowState
{
    std::mutex mutex;
    bool bWheelZoom = true;
    bool bShowPlayWindowToolbar = true;
    Tessarel::Simulation::SkyletVoiceMessage voiceMessage;
    std::map<std::string, calyxdesk::MorrowDeviceRecord> linkedDevices;
};

PlayWindowState& State()
{
    static PlayWindowState s_state;
    return s_state;
}

class CLinkedDeviceManager : public calyxdesk::IAbstractMorrowDeviceManager
{
public:
    bool FindDevice(calyxdesk::MorrowDeviceRecord& record, const std::string& strKey) override
    {
        std::lock_guard<std::mutex> lock(State().mutex);
        const auto it = State().linkedDevices.find(strKey);
        if (it == State().linkedDevices.end())
            return false;
        record = it->second;
        return true;
    }
};

} // namespace

calyxdesk::IAbstractMorrowDeviceManager* CPublicClientController::GetMorrowDeviceManager()
{
    static CLinkedDeviceManager s_manager;
    return &s_manager;
}

bool CPublicClientController::IsEnableWheelControlZoom()
{
    std::lock_guard<std::mutex> lock(State().mutex);
    return State().bWheelZoom;
}

bool CPublicClientController::IsShowPlayWindowToolbar()
{
    std::lock_guard<std::mutex> lock(State().mutex);
    return State().bShowPlayWindowToolbar;
}

void CPublicClientController::SetSkyletVoiceMessage(int iKind, int iValue)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    Tessarel::Simulation::SkyletVoiceMessage& message = State().voiceMessage;
    message.iKind = iKind;
    message.iValue = iValue;
    // Counts repeated equal messages too, so a reader can tell a second call from none.
    ++message.iCalls;
}

// Reads first and writes only when needed: a device 1 second off returns true untouched, one 2
// seconds off gets the host's time. A device time that cannot be converted is overwritten as well.
bool CPublicClientController::CheckCameraTime(calyxdesk::ICamera* pCamera, QWidget* pParent)
{
    if (!pCamera)
        return false;
    const int iLoginID = pCamera->GetLoginID();
    PAVO_TIME deviceTime{};
    uint32_t uReturned = 0;
    bool bOk = PAVO_GetDVRConfig(iLoginID, PAVO_GET_TIMECFG, -1, &deviceTime, sizeof(deviceTime), &uReturned);
    if (bOk) {
        const int64_t i64Host = Corvel::TimeUtil::Now();
        int64_t i64Device = 0;
        if (PavoTimeToSeconds(deviceTime, i64Device) && std::llabs(i64Device - i64Host) <= kTimeToleranceSeconds)
            return true;
        const PAVO_TIME hostTime = PavoTimeFromSeconds(i64Host);
        bOk = PAVO_SetDVRConfig(iLoginID, PAVO_SET_TIMECFG, -1, &hostTime, sizeof(hostTime));
    }
    if (!bOk) {
        // Reached when either the read or the write failed. The SDK's code must be stored before
        // GetErrorInfo runs, since that builds its text from the last stored error.
        Corvel::SetLastError(kSdkErrorModule, static_cast<int>(PAVO_GetLastError()));
        Tessarel::CInformationMgr::Instance()->ShowInformationAtScreenRightBottom(
            tr("Synchronizing the time failed.") + GetErrorInfo(), pParent, false, false, false);
    }
    return bOk;
}

namespace Tessarel {
namespace Simulation {

void SetEnableWheelControlZoom(bool bEnabled)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    State().bWheelZoom = bEnabled;
}

void SetShowPlayWindowToolbar(bool bShown)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    State().bShowPlayWindowToolbar = bShown;
}

SkyletVoiceMessage LastSkyletVoiceMessage()
{
    std::lock_guard<std::mutex> lock(State().mutex);
    return State().voiceMessage;
}

void SetLinkedDevice(const std::string& strKey, const calyxdesk::MorrowDeviceRecord& record)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    State().linkedDevices[strKey] = record;
}

void ClearLinkedDevices()
{
    std::lock_guard<std::mutex> lock(State().mutex);
    State().linkedDevices.clear();
}

} // namespace Simulation
} // namespace Tessarel
