#pragma once

#include "logical/AlarmSubscriptionItem.h"

#include <vector>

namespace KorvanePlugin {

// The table AlarmSubscription: whether alarms of a CID code are listed live.
class AlarmSubscriptionTable
{
public:
    // Fills each item's subscribed flag from its stored row. Codes without a row
    // (an empty table, or a file from an older catalogue) are added subscribed,
    // in one transaction; stored rows are never added again.
    static bool Load(std::vector<AlarmSubscriptionItem>& items);

    // Writes the flags of the changed items, all or none.
    static bool Save(const std::vector<AlarmSubscriptionItem>& items);
};

} // namespace KorvanePlugin
