#pragma once

#include "CIDReportFilter.h"

namespace KorvanePlugin {

// One catalogued CID code and the operator's choice whether its alarms are listed live.
struct AlarmSubscriptionItem
{
    AlarmSubscriptionItem() = default;
    AlarmSubscriptionItem(int iCIDCode, CIDReportFilter::AlarmCategory eCategory, bool bSubscribed, bool bChanged)
        : m_iCIDCode(iCIDCode), m_eCategory(eCategory), m_bSubscribed(bSubscribed), m_bChanged(bChanged)
    {
    }

    int m_iCIDCode = 0;
    CIDReportFilter::AlarmCategory m_eCategory = CIDReportFilter::CategoryNone;
    bool m_bSubscribed = true;
    bool m_bChanged = false; // set by the subscription dialog; Save writes only these
};

} // namespace KorvanePlugin
