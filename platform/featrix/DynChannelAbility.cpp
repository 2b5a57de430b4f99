/*
 * Reads the 3D positioning flag of one channel from document text or from the logged-in device,
 * and keeps it in the shared AbilityStore cache.
 */
#include "DynChannelAbility.h"
#include "AbilityQuery.h"

namespace Featrix {

using namespace Detail;

DynChannelAbility::DynChannelAbility(const std::string& strXml)
{
    if (!strXml.empty())
        FromXml(strXml);
}

bool DynChannelAbility::FromXml(const std::string& strXml)
{
    return ParseAbility(*this, strXml, "DynChannelAbility",
                        [](xmlNode* pRoot, DynChannelAbility& read, std::string& strError) {
        ReadBool(pRoot, "ptz3D", read.bSupport3DPTZ, strError);
    });
}

// Asks for one channel, whereas BasicCapability puts a similar question for the whole device with
// channel -1.
bool DynChannelAbility::GetDynChannelAbility(DynChannelAbility& ability, int& iError, int iLoginID, int iChannel)
{
    return QueryDevice("DynChannelAbility", ability, iError, iLoginID, iChannel);
}

bool DynChannelAbility::GetIsSupper3DPTZAbilityWithChannel(const std::string& strKey, const std::string& strKey2,
                                                           int iChannel, bool& bSupport)
{
    AbilityStore& store = AbilityStore::Instance();
    // Uses the channel3DPTZ table, not the device3DPTZ one of BasicCapability, so saving a
    // channel's flag does not touch the device-level table.
    return store.CacheGet(store.channel3DPTZ, strKey, strKey2, iChannel, bSupport);
}

void DynChannelAbility::SaveIsSupper3DPTZAbilityWithChannel(const std::string& strKey, const std::string& strKey2,
                                                            int iChannel, bool bSupport)
{
    AbilityStore& store = AbilityStore::Instance();
    store.CacheSave(store.channel3DPTZ, strKey, strKey2, iChannel, bSupport);
}

} // namespace Featrix
