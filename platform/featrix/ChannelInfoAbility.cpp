/*
 * Reads the eagle-eye flag of one channel, either from document text or by querying the logged-in
 * device.
 */
#include "ChannelInfoAbility.h"
#include "AbilityQuery.h"

namespace Featrix {

using namespace Detail;

ChannelInfoAbility::ChannelInfoAbility(const std::string& strXml)
{
    if (!strXml.empty())
        FromXml(strXml);
}

bool ChannelInfoAbility::FromXml(const std::string& strXml)
{
    return ParseAbility(*this, strXml, "ChannelInfoAbility",
                        [](xmlNode* pRoot, ChannelInfoAbility& read, std::string& strError) {
        // An absent attribute leaves the flag as it stands in read.
        ReadBool(pRoot, "eagleEye", read.bEagleEye, strError);
    });
}

// The unnamed last parameter is accepted but has no effect on the query.
bool ChannelInfoAbility::GetChannelInfoAbility(ChannelInfoAbility& ability, int& iError, int iLoginID, int iChannel,
                                               const std::string&)
{
    return QueryDevice("ChannelInfoAbility", ability, iError, iLoginID, iChannel);
}

} // namespace Featrix
