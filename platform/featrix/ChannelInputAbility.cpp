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
    *this = ChannelInputAbility();
    XmlDocPtr doc;
    xmlNode* pRoot = nullptr;
    if (!OpenDocument(strXml, "ChannelInputAbility", doc, pRoot))
        return false;
    ReadTextList(pRoot, "inputs", inputs);
    return true;
}

bool ChannelInputAbility::GetChannelInputAbility(ChannelInputAbility& ability, int& iError, int iLoginID,
                                                 int iChannel, const std::string&)
{
    return QueryDevice("ChannelInputAbility", ability, iError, iLoginID, iChannel);
}

} // namespace Featrix
