#pragma once
// A channel's fish-eye ability.

#include <string>
#include <vector>

namespace Featrix {

class FishEyeAbility
{
public:
    explicit FishEyeAbility(const std::string& strXml = std::string());
    bool FromXml(const std::string& strXml);

    static bool GetFishEyeAbility(FishEyeAbility& ability, int& iError, int iLoginID, int iChannel,
                                  const std::string& strExtra = std::string());

    bool bSupport = false;                   // first member: read as the ability's first byte
    std::vector<std::string> mountTypes;     // "ceiling", "wall", "desktop"
};

} // namespace Featrix
