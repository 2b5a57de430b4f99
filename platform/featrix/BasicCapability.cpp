/*
 * Reads the device-wide playback and 3D positioning flags from a BasicCapability document, asks a
 * logged-in device for them, and keeps the 3D flag in the shared AbilityStore cache.
 */
#include "BasicCapability.h"
#include "AbilityQuery.h"

namespace Featrix {

using namespace Detail;

namespace {
// Stands in the channel argument of both the device query and the cache calls, because these flags
// belong to no single channel.
constexpr int kDeviceLevel = -1;
}

// The result of FromXml is dropped here; a caller that must know whether the text was readable
// calls FromXml itself.
BasicCapability::BasicCapability(const std::string& strXml)
{
    if (!strXml.empty())
        FromXml(strXml);
}

bool BasicCapability::FromXml(const std::string& strXml)
{
    return ParseAbility(*this, strXml, "BasicCapability",
                        [](xmlNode* pRoot, BasicCapability& read, std::string& strError) {
        ReadBool(pRoot, "playback", read.bSupportPlayback, strError);
        ReadBool(pRoot, "ptz3D", read.bSupport3DPTZ, strError);
    });
}

bool BasicCapability::GetBasicCapability(BasicCapability& ability, int& iError, int iLoginID)
{
    return QueryDevice("BasicCapability", ability, iError, iLoginID, kDeviceLevel);
}

bool BasicCapability::GetIsSupper3DPTZAbility(const std::string& strKey, const std::string& strKey2, bool& bSupport)
{
    AbilityStore& store = AbilityStore::Instance();
    return store.CacheGet(store.device3DPTZ, strKey, strKey2, kDeviceLevel, bSupport);
}

void BasicCapability::SaveIsSupper3DPTZAbility(const std::string& strKey, const std::string& strKey2, bool bSupport)
{
    AbilityStore& store = AbilityStore::Instance();
    store.CacheSave(store.device3DPTZ, strKey, strKey2, kDeviceLevel, bSupport);
}

} // namespace Featrix
