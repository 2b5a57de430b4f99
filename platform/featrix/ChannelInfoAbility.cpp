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
    *this = ChannelInfoAbility();
    XmlDocPtr doc;
    xmlNode* pRoot = nullptr;
    if (!OpenDocument(strXml, "ChannelInfoAbility", doc, pRoot))
        return false;
    std::string strError;
    bool bEagle = false;
    ReadBool(pRoot, "eagleEye", bEagle, strError);
    if (!Finish(strError))
        return false;
    bEagleEye = bEagle;
    return true;
}

bool ChannelInfoAbility::GetChannelInfoAbility(ChannelInfoAbility& ability, int& iError, int iLoginID, int iChannel,
                                               const std::string&)
{
    return QueryDevice("ChannelInfoAbility", ability, iError, iLoginID, iChannel);
}

} // namespace Featrix
