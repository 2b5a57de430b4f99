#pragma once
// Network configuration documents: the stream-key check of a device.

#include "AbilityRecords.h"

#include <string>

namespace Featrix {

struct NetworkCap
{
    explicit NetworkCap(const std::string& strXml = std::string());
    bool FromXml(const std::string& strXml);
    bool bSupportCheckInfo = false;          // the device checks stream keys
};

class ConfigCapXML
{
public:
    // The device's network capability; false when it cannot be read.
    static bool GetCheckInfoCfg(NetworkCap& cap, int iLoginID);
    // Sends the check; false when the device refuses it (a wrong stream key
    // leaves the device SDK's last error at 1111) or cannot take it.
    static bool SetCheckInfoCfg(const CheckInfoCfg& cfg, ResponseStatus& status, int iLoginID);
};

} // namespace Featrix
