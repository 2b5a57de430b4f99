/*
 * Reads the tracking part of a channel's event document, from text or from the logged-in device,
 * and keeps it in the shared AbilityStore cache.
 */
#include "EventAbility.h"
#include "AbilityQuery.h"

namespace Featrix {

using namespace Detail;

EventAbility::EventAbility(const std::string& strXml)
{
    if (!strXml.empty())
        FromXml(strXml);
}

bool EventAbility::FromXml(const std::string& strXml)
{
    return ParseAbility(*this, strXml, "EventAbility",
                        [](xmlNode* pRoot, EventAbility& read, std::string& strError) {
        // Other elements, such as Motion or Thermometry, are passed over. bValid records that a
        // Track element exists, while bSupportTrack holds its answer, so support="false" still
        // gives a valid record.
        if (xmlNode* pNode = FindChild(pRoot, "Track")) {
            read.track.bValid = true;
            ReadBool(pNode, "support", read.track.bSupportTrack, strError);
        }
    });
}

bool EventAbility::GetEventAbility(EventAbility& ability, int& iError, int iLoginID, int iChannel)
{
    return QueryDevice("EventAbility", ability, iError, iLoginID, iChannel);
}

bool EventAbility::GetTrackAbility(const std::string& strKey, const std::string& strKey2, int iChannel, Track& value)
{
    AbilityStore& store = AbilityStore::Instance();
    return store.CacheGet(store.track, strKey, strKey2, iChannel, value);
}

void EventAbility::SaveTrackAbility(const std::string& strKey, const std::string& strKey2, int iChannel,
                                    const Track& value)
{
    AbilityStore& store = AbilityStore::Instance();
    store.CacheSave(store.track, strKey, strKey2, iChannel, value);
}

} // namespace Featrix
