/*
 * Reads the list of extra inputs of one channel, either from document text or by querying the
 * logged-in device.
 */
#include "ChannelInputAbility.h"
#include "AbilityQuery.h"

namespace Featrix {

using namespace Detail;

ChannelInputAbility::ChannelInputAbility(const std::string& strXml)
{
    if (!strXml.empty())
        FromXml(strXml);
}

bool ChannelInputAbility::FromXml(const std::string& strXml)
{
    return ParseAbility(*this, strXml, "ChannelInputAbility",
                        [](xmlNode* pRoot, ChannelInputAbility& read, std::string&) {
        // The error parameter is unnamed because a text list has no unreadable form: "POS, ATM"
        // gives two trimmed entries.
        ReadTextList(pRoot, "inputs", read.inputs);
    });
}

bool ChannelInputAbility::GetChannelInputAbility(ChannelInputAbility& ability, int& iError, int iLoginID,
                                                 int iChannel, const std::string&)
{
    return QueryDevice("ChannelInputAbility", ability, iError, iLoginID, iChannel);
}

} // namespace Featrix
