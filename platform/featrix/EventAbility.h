#pragma once
// A channel's event abilities; the PTZ side uses its tracking part.

#include "AbilityRecords.h"

#include <string>

namespace Featrix {

class EventAbility
{
public:
    explicit EventAbility(const std::string& strXml = std::string());
    bool FromXml(const std::string& strXml);

    static bool GetEventAbility(EventAbility& ability, int& iError, int iLoginID, int iChannel);

    Track track;

    static bool GetTrackAbility(const std::string& strKey, const std::string& strKey2, int iChannel, Track& value);
    static void SaveTrackAbility(const std::string& strKey, const std::string& strKey2, int iChannel,
                                 const Track& value);
};

} // namespace Featrix
