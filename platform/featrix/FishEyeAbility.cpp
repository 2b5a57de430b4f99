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
    *this = FishEyeAbility();
    XmlDocPtr doc;
    xmlNode* pRoot = nullptr;
    if (!OpenDocument(strXml, "FishEyeAbility", doc, pRoot))
        return false;
    std::string strError;
    FishEyeAbility read;
    ReadBool(pRoot, "support", read.bSupport, strError);
    ReadTextList(pRoot, "mountTypes", read.mountTypes);
    if (!Finish(strError))
        return false;
    *this = read;
    return true;
}

bool FishEyeAbility::GetFishEyeAbility(FishEyeAbility& ability, int& iError, int iLoginID, int iChannel,
                                       const std::string&)
{
    return QueryDevice("FishEyeAbility", ability, iError, iLoginID, iChannel);
}

} // namespace Featrix
