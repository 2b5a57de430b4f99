/*
 * Holds one channel's 3D positioning flag, with ways to parse it, query it and cache it.
 */
#pragma once
// A channel's dynamic abilities (3D PTZ per channel).

#include <string>

namespace Featrix {

class DynChannelAbility
{
public:
    // Empty text skips parsing and leaves the flag false.
    explicit DynChannelAbility(const std::string& strXml = std::string());
    bool FromXml(const std::string& strXml);

    static bool GetDynChannelAbility(DynChannelAbility& ability, int& iError, int iLoginID, int iChannel);

    bool bSupport3DPTZ = false;

    // The cache is addressed by both key texts plus the channel, so pass the same three values
    // that were used when saving.
    static bool GetIsSupper3DPTZAbilityWithChannel(const std::string& strKey, const std::string& strKey2,
                                                   int iChannel, bool& bSupport);
    static void SaveIsSupper3DPTZAbilityWithChannel(const std::string& strKey, const std::string& strKey2,
                                                    int iChannel, bool bSupport);
};

} // namespace Featrix
