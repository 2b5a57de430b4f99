#pragma once
// The inputs a channel takes besides video ("POS", "ATM", ...).

#include <string>
#include <vector>

namespace Featrix {

class ChannelInputAbility
{
public:
    explicit ChannelInputAbility(const std::string& strXml = std::string());
    bool FromXml(const std::string& strXml);

    static bool GetChannelInputAbility(ChannelInputAbility& ability, int& iError, int iLoginID, int iChannel,
                                       const std::string& strExtra = std::string());

    std::vector<std::string> inputs;
};

} // namespace Featrix
