#pragma once

#include <QMetaType>
#include <QString>
#include <QVector>

#include <vector>

namespace KorvanePlugin {

struct AlarmSubscriptionItem;

struct CIDReportFilter
{
    // Category of a CID code; travels in queued signals.
    enum AlarmCategory
    {
        CategoryNone = 0, // a code outside the catalogue
        CategoryAlarm = 1,
        CategoryException = 2,
        CategoryRecover = 3,
        CategoryOperation = 4,
    };
};

// Category of a code by the catalogue; 0 for every code outside it.
CIDReportFilter::AlarmCategory GetCIDAlarmCategory(int iCIDCode);

// Translated name of a code (context "QObject"); empty for a code without a name.
QString CIDEventText(const int& iCIDCode);

// The 159 catalogued codes in the order the pages list them:
// Alarm codes first, then Exception, Recover and Operation.
const std::vector<int>& CatalogueCodes();

// One item per catalogued code, in that order: subscribed, unchanged.
QVector<AlarmSubscriptionItem> BuildSubscriptionItems();

} // namespace KorvanePlugin

Q_DECLARE_METATYPE(KorvanePlugin::CIDReportFilter::AlarmCategory)
