#include "InformationMgr.h"
#include "PublicClientController.h"
#include "Simulation.h"

#include <calyxdesk/ICamera.h>
#include <corvel/LastError.h>
#include <corvel/TimeUtil.h>
#include <pavosdk/PavoSDK.h>

#include <cstdlib>
#include <ctime>
#include <mutex>

namespace {

constexpr int kSdkErrorModule = 1;
// Reading and comparing take part of a second: a device within this is in step.
constexpr int64_t kTimeToleranceSeconds = 1;

struct PlayWindowState
{
    std::mutex mutex;
    bool bWheelZoom = true;
    Tessarel::Simulation::SkyletVoiceMessage voiceMessage;
};

PlayWindowState& State()
{
    static PlayWindowState s_state;
    return s_state;
}

// The device record read as local time, as the device keeps it.
int64_t SecondsOf(const PAVO_TIME& record)
{
    struct tm local = {};
    local.tm_year = static_cast<int>(record.dwYear) - 1900;
    local.tm_mon = static_cast<int>(record.dwMonth) - 1;
    local.tm_mday = static_cast<int>(record.dwDay);
    local.tm_hour = static_cast<int>(record.dwHour);
    local.tm_min = static_cast<int>(record.dwMinute);
    local.tm_sec = static_cast<int>(record.dwSecond);
    local.tm_isdst = -1;
    return static_cast<int64_t>(mktime(&local));
}

PAVO_TIME RecordOf(int64_t i64Seconds)
{
    const time_t t = static_cast<time_t>(i64Seconds);
    struct tm local = {};
    localtime_r(&t, &local);
    PAVO_TIME record{};
    record.dwYear = static_cast<uint32_t>(local.tm_year + 1900);
    record.dwMonth = static_cast<uint32_t>(local.tm_mon + 1);
    record.dwDay = static_cast<uint32_t>(local.tm_mday);
    record.dwHour = static_cast<uint32_t>(local.tm_hour);
    record.dwMinute = static_cast<uint32_t>(local.tm_min);
    record.dwSecond = static_cast<uint32_t>(local.tm_sec);
    return record;
}

} // namespace

bool CPublicClientController::IsEnableWheelControlZoom()
{
    std::lock_guard<std::mutex> lock(State().mutex);
    return State().bWheelZoom;
}

void CPublicClientController::SetSkyletVoiceMessage(int iKind, int iValue)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    Tessarel::Simulation::SkyletVoiceMessage& message = State().voiceMessage;
    message.iKind = iKind;
    message.iValue = iValue;
    ++message.iCalls;
}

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
        if (std::llabs(SecondsOf(deviceTime) - i64Host) <= kTimeToleranceSeconds)
            return true;
        const PAVO_TIME hostTime = RecordOf(i64Host);
        bOk = PAVO_SetDVRConfig(iLoginID, PAVO_SET_TIMECFG, -1, &hostTime, sizeof(hostTime));
    }
    if (!bOk) {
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

SkyletVoiceMessage LastSkyletVoiceMessage()
{
    std::lock_guard<std::mutex> lock(State().mutex);
    return State().voiceMessage;
}

} // namespace Simulation
} // namespace Tessarel
