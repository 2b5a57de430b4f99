/*
 * Asks a device whether it accepts a camera's stream key by sending a fresh GUID together with a
 * hash over its start and that key. A step that cannot be completed answers false, so only the
 * device's own refusal counts as a rejected key.
 */
#include "StreamKeyCheck.h"

#include <calyxdesk/ICamera.h>
#include <corvel/GuidUtil.h>
#include <featrix/ConfigCapXML.h>
#include <pavosdk/PavoSDK.h>

#include <cstdint>

namespace CalyxPlayWindow {

namespace {
constexpr uint32_t kWrongStreamKey = 1111;
constexpr size_t kGuidDigestChars = 32;
} // namespace

bool IsStreamKeyRejected(calyxdesk::ICamera* pCamera, StreamKeyHash pfnHash)
{
    if (!pCamera || !pfnHash)
        return false;
    const int iLoginID = pCamera->GetLoginID();
    Featrix::NetworkCap cap;
    if (!Featrix::ConfigCapXML::GetCheckInfoCfg(cap, iLoginID) || !cap.bSupportCheckInfo)
        return false;
    const std::string strGuid = Corvel::GuidUtil::CreateGuid();
    std::string strDigest;
    if (!pfnHash(strDigest, strGuid.substr(0, kGuidDigestChars) + pCamera->GetStreamKey()))
        return false;
    Featrix::CheckInfoCfg cfg;
    cfg.strRandom = strGuid;
    cfg.strCheck = strDigest;
    Featrix::ResponseStatus status;
    if (Featrix::ConfigCapXML::SetCheckInfoCfg(cfg, status, iLoginID))
        return false;
    // Read straight after the failed write, before another SDK call can replace the error;
    // failures with another code read as not rejected.
    return PAVO_GetLastError() == kWrongStreamKey;
}

} // namespace CalyxPlayWindow
