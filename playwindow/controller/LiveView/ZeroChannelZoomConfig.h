#pragma once
// Reads and writes a device's zero-channel zoom configuration.

#include <cstdint>

namespace CalyxPlayWindow {

class ZeroChannelZoomConfig
{
public:
    static constexpr uint32_t kGetCommand = 1107;
    static constexpr uint32_t kSetCommand = 1106;
    static constexpr uint32_t kConfigSize = 76;

    ZeroChannelZoomConfig(int iLoginID, int iChannel) : m_iLoginID(iLoginID), m_iChannel(iChannel) {}

    // The outputs stay untouched when the read fails.
    bool GetZoomConfig(float& fX, float& fY, bool& bZoomed, bool& bFree) const;
    bool SetZoomConfig(float fX, float fY, bool bZoom, uint32_t& uError) const;

private:
    bool Read(unsigned char* pBuffer) const;

    int m_iLoginID;
    int m_iChannel;
};

} // namespace CalyxPlayWindow
