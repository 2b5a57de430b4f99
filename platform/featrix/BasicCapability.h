#pragma once
// A device's basic capability.

#include <string>

namespace Featrix {

class BasicCapability
{
public:
    explicit BasicCapability(const std::string& strXml = std::string());
    bool FromXml(const std::string& strXml);

    static bool GetBasicCapability(BasicCapability& ability, int& iError, int iLoginID);

    bool bSupportPlayback = false;   // the device plays back its recordings
    bool bSupport3DPTZ = false;

    // The device-level 3D PTZ flag in the cache, keyed by the device's two key texts.
    static bool GetIsSupper3DPTZAbility(const std::string& strKey, const std::string& strKey2, bool& bSupport);
    static void SaveIsSupper3DPTZAbility(const std::string& strKey, const std::string& strKey2, bool bSupport);
};

} // namespace Featrix
