/*
 * Reads a channel's fish-eye support and mounting types, either from document text or by querying
 * the logged-in device.
 */
#include "FishEyeAbility.h"
#include "AbilityQuery.h"

namespace Featrix {

using namespace Detail;

FishEyeAbility::FishEyeAbility(const std::string& strXml)
{
    if (!strXml.empty())
        FromXml(strXml);
}

bool FishEyeAbility::FromXml(const std::string& strXml)
{
    return ParseAbility(*this, strXml, "FishEyeAbility",
                        [](xmlNode* pRoot, FishEyeAbility& read, std::string& strError) {
        ReadBool(pRoot, "support", read.bSupport, strError);
        // "ceiling,wall,desktop" becomes three entries; an absent attribute leaves the list as it
        // was.
        ReadTextList(pRoot, "mountTypes", read.mountTypes);
    });
}

bool FishEyeAbility::GetFishEyeAbility(FishEyeAbility& ability, int& iError, int iLoginID, int iChannel,
                                       const std::string&)
{
    return QueryDevice("FishEyeAbility", ability, iError, iLoginID, iChannel);
}

} // namespace Featrix
