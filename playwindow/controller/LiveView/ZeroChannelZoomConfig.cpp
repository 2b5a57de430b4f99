/*
 * Reads and changes a device's 76-byte zoom record through the SDK, reaching its fields by byte
 * offset. Both public methods go through Read first: the getter decodes the buffer, while the
 * setter patches the position and the first state byte and writes the rest back as it was read.
 */
#include "ZeroChannelZoomConfig.h"

#include <pavosdk/PavoSDK.h>

#include <cstring>

namespace CalyxPlayWindow {

namespace {
constexpr int kOffsetX = 4;
constexpr int kOffsetY = 8;
constexpr int kOffsetState = 12;
constexpr int kOffsetSecondState = 13;
} // namespace

bool ZeroChannelZoomConfig::Read(unsigned char* pBuffer) const
{
    uint32_t uReturned = 0;
    return PAVO_GetDVRConfig(m_iLoginID, kGetCommand, m_iChannel, pBuffer, kConfigSize, &uReturned);
}

bool ZeroChannelZoomConfig::GetZoomConfig(float& fX, float& fY, bool& bZoomed, bool& bFree) const
{
    unsigned char buffer[kConfigSize] = {};
    if (!Read(buffer))
        return false;
    std::memcpy(&fX, buffer + kOffsetX, sizeof(float));
    std::memcpy(&fY, buffer + kOffsetY, sizeof(float));
    // A second state byte of 0 reports both flags as true, even when the first state byte is 0.
    bZoomed = buffer[kOffsetState] == 1 || buffer[kOffsetSecondState] == 0;
    bFree = buffer[kOffsetSecondState] == 0;
    return true;
}

bool ZeroChannelZoomConfig::SetZoomConfig(float fX, float fY, bool bZoom, uint32_t& uError) const
{
    unsigned char buffer[kConfigSize] = {};
    if (!Read(buffer)) {
        uError = PAVO_GetLastError();
        return false;
    }
    std::memcpy(buffer + kOffsetX, &fX, sizeof(float));
    std::memcpy(buffer + kOffsetY, &fY, sizeof(float));
    buffer[kOffsetState] = bZoom ? 1 : 0;
    if (!PAVO_SetDVRConfig(m_iLoginID, kSetCommand, m_iChannel, buffer, kConfigSize)) {
        uError = PAVO_GetLastError();
        return false;
    }
    return true;
}

} // namespace CalyxPlayWindow
