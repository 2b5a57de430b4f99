#include "LiveViewDeviceCommands.h"

#include "LiveViewController.h"

#include <calyxdesk/ICamera.h>
#include <corvel/LastError.h>
#include <lumivue/LumivueTypes.h>
#include <pavosdk/PavoSDK.h>
#include <tessarel/PublicClientController.h>

#include <cstring>

namespace CalyxPlayWindow {

namespace {
constexpr int kLastErrorSdk = 1;

void KeepDeviceError()
{
    Corvel::Error::SetLastError(kLastErrorSdk, static_cast<int>(PAVO_GetLastError()));
}
} // namespace

bool CLiveViewDeviceCommands::SetAlarmHostOutput(int iLoginID, AlarmHostOutput enumOutput, bool bOpen)
{
    const uint32_t dwType =
        enumOutput == AlarmHostOutput::Siren ? PAVO_ALARMHOST_SIREN : PAVO_ALARMHOST_ELECTRIC_LOCK;
    return PAVO_AlarmHostAssistantControl(iLoginID, dwType, 1, bOpen ? 1 : 0);
}

bool CLiveViewDeviceCommands::GetAlarmHostOutputStatus(int iLoginID, int iWhich, bool& bState)
{
    PAVO_ALARMHOST_OUTPUT_STATUS status;
    std::memset(&status, 0, sizeof(status));
    status.dwSize = sizeof(status);
    uint32_t uReturned = 0;
    if (!PAVO_GetDVRConfig(iLoginID, PAVO_GET_ALARMHOST_OUTPUT_STATUS, -1, &status, sizeof(status),
                           &uReturned)) {
        KeepDeviceError();
        return false;
    }
    uint8_t byState = 0;
    if (iWhich == 0)
        byState = status.bySirenStatus;
    else if (iWhich == 1)
        byState = status.byElectricLockStatus;
    else
        return false;
    if (byState > 1)
        return false;
    bState = byState == 1;
    return true;
}

bool CLiveViewDeviceCommands::DeleteManualRule(calyxdesk::ICamera* pCamera, PAVO_EX_MANUAL_THERMOMETRY& struRule)
{
    if (!pCamera)
        return false;
    struRule.dwSize = sizeof(PAVO_EX_MANUAL_THERMOMETRY);
    struRule.dwChannel = static_cast<uint32_t>(pCamera->GetChannelNumber());
    struRule.byEnable = 0;
    uint32_t dwChannel = struRule.dwChannel;
    PAVO_STD_CONFIG struConfig;
    std::memset(&struConfig, 0, sizeof(struConfig));
    struConfig.lpCondBuffer = &dwChannel;
    struConfig.dwCondSize = sizeof(dwChannel);
    struConfig.lpInBuffer = &struRule;
    struConfig.dwInSize = sizeof(struRule);
    if (!PAVO_SetSTDConfig(pCamera->GetLoginID(), PAVO_SET_MANUAL_THERMOMETRY, &struConfig)) {
        KeepDeviceError();
        return false;
    }
    return true;
}

bool CLiveViewDeviceCommands::SetEaglePanorama(CLiveViewController& controller, bool bOn)
{
    PAVO_EAGLE_EYE_PARAM param{static_cast<uint8_t>(bOn ? 1 : 0), {0, 0, 0}, {0, 1, 0, 1}};
    return controller.EagleEyeSetParam(Lumivue::kEagleEyePanoramicParam, &param);
}

void CLiveViewDeviceCommands::SyncDeviceTime(calyxdesk::ICamera* pCamera, QWidget* pParent)
{
    CPublicClientController::Instance()->CheckCameraTime(pCamera, pParent);
}

} // namespace CalyxPlayWindow
