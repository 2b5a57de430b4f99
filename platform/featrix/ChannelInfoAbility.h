#pragma once
// A channel's information: whether it is an eagle-eye (linked) channel.

#include <string>

namespace Featrix {

class ChannelInfoAbility
{
public:
    explicit ChannelInfoAbility(const std::string& strXml = std::string());
    bool FromXml(const std::string& strXml);

    static bool GetChannelInfoAbility(ChannelInfoAbility& ability, int& iError, int iLoginID, int iChannel,
                                      const std::string& strExtra = std::string());

    bool bEagleEye = false;
};

} // namespace Featrix
