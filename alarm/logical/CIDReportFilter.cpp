/*
 * Holds the catalogue of CID codes and answers questions about it: a code's category, its
 * translated name, the list of codes and a fresh set of subscription items. One constant table
 * feeds everything. Lookups by code go through a sorted index of pointers into the table, built on
 * first use, while the two list builders walk the table itself and so keep its order. That split
 * relies on the layout of the table: categorised rows first, rows without a category at the end.
 * Separately, the category enum is registered with Qt's type system while the library loads.
 */
#include "CIDReportFilter.h"
#include "AlarmSubscriptionItem.h"

#include <QCoreApplication>

#include <algorithm>
#include <iterator>

namespace KorvanePlugin {

namespace {

// One row of the table. It holds only numbers and a pointer to a string literal, so the table
// needs no start-up code and can be read at any time, even while other static objects are still
// being built.
struct CatalogueEntry
{
    // The key of a row. Each code must appear once in the table: the lookup returns a single row,
    // and with a duplicate the unstable sort would leave open which of the two that is.
    int m_iCode;
    // Written out in each row, because it cannot be worked out from the code: 1401 and 3401 are
    // both operations, while 1103 is an alarm and 3103 a recovery.
    CIDReportFilter::AlarmCategory m_eCategory;
    const char* m_pName; // source text of the translation, context "QObject"
};

// The catalogue. Categorised codes come in the order the pages list them.
const CatalogueEntry kCatalogue[] = {
    // Alarm
    {1103, CIDReportFilter::CategoryAlarm, QT_TRANSLATE_NOOP("QObject", "Instant Alarm")},
    {1110, CIDReportFilter::CategoryAlarm, QT_TRANSLATE_NOOP("QObject", "Fire Alarm")},
    {1122, CIDReportFilter::CategoryAlarm, QT_TRANSLATE_NOOP("QObject", "24H Silent Alarm")},
    {1123, CIDReportFilter::CategoryAlarm, QT_TRANSLATE_NOOP("QObject", "24H Audible Alarm")},
    {1124, CIDReportFilter::CategoryAlarm, QT_TRANSLATE_NOOP("QObject", "24 H Aux Zone Alarm")},
    {1125, CIDReportFilter::CategoryAlarm, QT_TRANSLATE_NOOP("QObject", "24 H Vib Zone Alarm")},
    {1129, CIDReportFilter::CategoryAlarm, QT_TRANSLATE_NOOP("QObject", "Emergency Call Help Alarm")},
    {1131, CIDReportFilter::CategoryAlarm, QT_TRANSLATE_NOOP("QObject", "Perimeter Alarm")},
    {1132, CIDReportFilter::CategoryAlarm, QT_TRANSLATE_NOOP("QObject", "Internal Delayed Alarm")},
    {1134, CIDReportFilter::CategoryAlarm, QT_TRANSLATE_NOOP("QObject", "Delayed Alarm")},
    {1383, CIDReportFilter::CategoryAlarm, QT_TRANSLATE_NOOP("QObject", "Sensor Tampered")},
    {1810, CIDReportFilter::CategoryAlarm, QT_TRANSLATE_NOOP("QObject", "Emergency Alarm")},
    {1811, CIDReportFilter::CategoryAlarm, QT_TRANSLATE_NOOP("QObject", "Soft Fire Alarm")},
    {1812, CIDReportFilter::CategoryAlarm, QT_TRANSLATE_NOOP("QObject", "Soft Burglary Alarm")},
    {1976, CIDReportFilter::CategoryAlarm, QT_TRANSLATE_NOOP("QObject", "Business Consulting")},
    {1126, CIDReportFilter::CategoryAlarm, QT_TRANSLATE_NOOP("QObject", "TimeOut Zone Alarm")},
    {1150, CIDReportFilter::CategoryAlarm, QT_TRANSLATE_NOOP("QObject", "Zone 24H No Theft Alarm")},
    {1344, CIDReportFilter::CategoryAlarm, QT_TRANSLATE_NOOP("QObject", "Wireless Siren Tampered")},
    {1345, CIDReportFilter::CategoryAlarm, QT_TRANSLATE_NOOP("QObject", "Wireless Siren Disconnected")},
    // Exception
    {1121, CIDReportFilter::CategoryException, QT_TRANSLATE_NOOP("QObject", "Duress Report")},
    {1137, CIDReportFilter::CategoryException, QT_TRANSLATE_NOOP("QObject", "Device Tampering Alarm")},
    {1141, CIDReportFilter::CategoryException, QT_TRANSLATE_NOOP("QObject", "Bus Open")},
    {1142, CIDReportFilter::CategoryException, QT_TRANSLATE_NOOP("QObject", "Bus Shorting Out")},
    {1301, CIDReportFilter::CategoryException, QT_TRANSLATE_NOOP("QObject", "AC Power Off")},
    {1302, CIDReportFilter::CategoryException, QT_TRANSLATE_NOOP("QObject", "Low Battery Voltage")},
    {1305, CIDReportFilter::CategoryException, QT_TRANSLATE_NOOP("QObject", "Panel Reset")},
    {1333, CIDReportFilter::CategoryException, QT_TRANSLATE_NOOP("QObject", "Extend Module Fault")},
    {1336, CIDReportFilter::CategoryException, QT_TRANSLATE_NOOP("QObject", "Printer Disconnected")},
    {1354, CIDReportFilter::CategoryException, QT_TRANSLATE_NOOP("QObject", "Telephone Disconnected")},
    {1382, CIDReportFilter::CategoryException, QT_TRANSLATE_NOOP("QObject", "XBUS Module Disconnected")},
    {1455, CIDReportFilter::CategoryException, QT_TRANSLATE_NOOP("QObject", "Auto arm/diarm failed.")},
    {1460, CIDReportFilter::CategoryException, QT_TRANSLATE_NOOP("QObject", "Failed to activate the trigger.")},
    {1461, CIDReportFilter::CategoryException, QT_TRANSLATE_NOOP("QObject", "Failed to deactivate the trigger")},
    {1462, CIDReportFilter::CategoryException, QT_TRANSLATE_NOOP("QObject", "Failed to auto disarm.")},
    {1862, CIDReportFilter::CategoryException, QT_TRANSLATE_NOOP("QObject", "Keypad Locked")},
    {1910, CIDReportFilter::CategoryException, QT_TRANSLATE_NOOP("QObject", "Keypad Disconnected")},
    {1911, CIDReportFilter::CategoryException, QT_TRANSLATE_NOOP("QObject", "KBUS Relay Disconnection")},
    {1912, CIDReportFilter::CategoryException, QT_TRANSLATE_NOOP("QObject", "KBUS GP/K Disconnection")},
    {1913, CIDReportFilter::CategoryException, QT_TRANSLATE_NOOP("QObject", "KBUS MN/K Disconnection")},
    {1914, CIDReportFilter::CategoryException, QT_TRANSLATE_NOOP("QObject", "Wireless Detector Disconnected")},
    {1915, CIDReportFilter::CategoryException, QT_TRANSLATE_NOOP("QObject", "Wireless Detector Undervoltage")},
    {1920, CIDReportFilter::CategoryException, QT_TRANSLATE_NOOP("QObject", "Mobile network Disconnected")},
    {1921, CIDReportFilter::CategoryException, QT_TRANSLATE_NOOP("QObject", "SIM Card Exception")},
    {1922, CIDReportFilter::CategoryException, QT_TRANSLATE_NOOP("QObject", "Wi-Fi Communication Fault")},
    {1923, CIDReportFilter::CategoryException, QT_TRANSLATE_NOOP("QObject", "RF Signal Exception")},
    {1930, CIDReportFilter::CategoryException, QT_TRANSLATE_NOOP("QObject", "IP Address Conflict")},
    {1931, CIDReportFilter::CategoryException, QT_TRANSLATE_NOOP("QObject", "Network Disconnected")},
    {1940, CIDReportFilter::CategoryException, QT_TRANSLATE_NOOP("QObject", "Motion Detection Alarm Started")},
    {1941, CIDReportFilter::CategoryException, QT_TRANSLATE_NOOP("QObject", "Tampering Alarm Started")},
    {1942, CIDReportFilter::CategoryException, QT_TRANSLATE_NOOP("QObject", "Video Signal Loss")},
    {1943, CIDReportFilter::CategoryException, QT_TRANSLATE_NOOP("QObject", "Input/output Format Mismatch")},
    {1944, CIDReportFilter::CategoryException, QT_TRANSLATE_NOOP("QObject", "Video Input Exception")},
    {1945, CIDReportFilter::CategoryException, QT_TRANSLATE_NOOP("QObject", "Hard disk is full.")},
    {1946, CIDReportFilter::CategoryException, QT_TRANSLATE_NOOP("QObject", "Hard Disk Exception")},
    {1947, CIDReportFilter::CategoryException, QT_TRANSLATE_NOOP("QObject", "Failed to upload the picture.")},
    {1309, CIDReportFilter::CategoryException, QT_TRANSLATE_NOOP("QObject", "Battery Test Fault")},
    {1330, CIDReportFilter::CategoryException, QT_TRANSLATE_NOOP("QObject", "System Around Fault")},
    {1338, CIDReportFilter::CategoryException, QT_TRANSLATE_NOOP("QObject", "Extension Module Low Voltage")},
    {1341, CIDReportFilter::CategoryException, QT_TRANSLATE_NOOP("QObject", "Extend Module Remove")},
    {1342, CIDReportFilter::CategoryException, QT_TRANSLATE_NOOP("QObject", "Extension Module AC Power Down")},
    {1916, CIDReportFilter::CategoryException, QT_TRANSLATE_NOOP("QObject", "Extend Module Loss")},
    {1343, CIDReportFilter::CategoryException, QT_TRANSLATE_NOOP("QObject", "Wireless Repeater Tampered")},
    {1386, CIDReportFilter::CategoryException, QT_TRANSLATE_NOOP("QObject", "Zone Open-Circuit Alarm")},
    {1387, CIDReportFilter::CategoryException, QT_TRANSLATE_NOOP("QObject", "Zone Short-Circuit Alarm")},
    {1917, CIDReportFilter::CategoryException, QT_TRANSLATE_NOOP("QObject", "Wireless Repeater Disconnected")},
    {1924, CIDReportFilter::CategoryException, QT_TRANSLATE_NOOP("QObject", "Network Flow Exceeded")},
    // Recover
    {3103, CIDReportFilter::CategoryRecover, QT_TRANSLATE_NOOP("QObject", "Instant Alarm Recovered")},
    {3110, CIDReportFilter::CategoryRecover, QT_TRANSLATE_NOOP("QObject", "Fire Alarm Recovered")},
    {3122, CIDReportFilter::CategoryRecover, QT_TRANSLATE_NOOP("QObject", "24H Silent Alarm Recovered")},
    {3123, CIDReportFilter::CategoryRecover, QT_TRANSLATE_NOOP("QObject", "24H Audible Alarm Recovered")},
    {3124, CIDReportFilter::CategoryRecover, QT_TRANSLATE_NOOP("QObject", "24 H Aux Zone Alarm Recovered")},
    {3125, CIDReportFilter::CategoryRecover, QT_TRANSLATE_NOOP("QObject", "24 H Vib Zone Alarm Recovered")},
    {3129, CIDReportFilter::CategoryRecover, QT_TRANSLATE_NOOP("QObject", "Emergency Call Help Alarm Restore")},
    {3131, CIDReportFilter::CategoryRecover, QT_TRANSLATE_NOOP("QObject", "Perimeter Alarm Recovered")},
    {3132, CIDReportFilter::CategoryRecover, QT_TRANSLATE_NOOP("QObject", "Internal Delayed Alarm Recovered")},
    {3134, CIDReportFilter::CategoryRecover, QT_TRANSLATE_NOOP("QObject", "Delayed Alarm Recovered")},
    {3137, CIDReportFilter::CategoryRecover, QT_TRANSLATE_NOOP("QObject", "Device Tampering Alarm Recovered")},
    {3141, CIDReportFilter::CategoryRecover, QT_TRANSLATE_NOOP("QObject", "Bus Open Recovered")},
    {3142, CIDReportFilter::CategoryRecover, QT_TRANSLATE_NOOP("QObject", "Bus Shorting Out Recover")},
    {3301, CIDReportFilter::CategoryRecover, QT_TRANSLATE_NOOP("QObject", "AC Power On")},
    {3302, CIDReportFilter::CategoryRecover, QT_TRANSLATE_NOOP("QObject", "Normal Battery Voltage")},
    {3333, CIDReportFilter::CategoryRecover, QT_TRANSLATE_NOOP("QObject", "Extend Module Fault Recover")},
    {3336, CIDReportFilter::CategoryRecover, QT_TRANSLATE_NOOP("QObject", "Printer Recovered")},
    {3354, CIDReportFilter::CategoryRecover, QT_TRANSLATE_NOOP("QObject", "Telephone Connected")},
    {3382, CIDReportFilter::CategoryRecover, QT_TRANSLATE_NOOP("QObject", "XBUS Module Connection Recovered")},
    {3383, CIDReportFilter::CategoryRecover, QT_TRANSLATE_NOOP("QObject", "Sensor Tamper Recovered")},
    {3862, CIDReportFilter::CategoryRecover, QT_TRANSLATE_NOOP("QObject", "Keypad Unlocked")},
    {3910, CIDReportFilter::CategoryRecover, QT_TRANSLATE_NOOP("QObject", "Keypad Connected")},
    {3911, CIDReportFilter::CategoryRecover, QT_TRANSLATE_NOOP("QObject", "KBUS Relay Connected")},
    {3912, CIDReportFilter::CategoryRecover, QT_TRANSLATE_NOOP("QObject", "GP/K (on keyboard Bus) Recovered")},
    {3913, CIDReportFilter::CategoryRecover, QT_TRANSLATE_NOOP("QObject", "MN/K (on keyboard Bus) Recovered")},
    {3914, CIDReportFilter::CategoryRecover, QT_TRANSLATE_NOOP("QObject", "Wireless Detector Connected")},
    {3915, CIDReportFilter::CategoryRecover, QT_TRANSLATE_NOOP("QObject", "Wireless Detector Recovered")},
    {3920, CIDReportFilter::CategoryRecover, QT_TRANSLATE_NOOP("QObject", "Mobile network Connected")},
    {3921, CIDReportFilter::CategoryRecover, QT_TRANSLATE_NOOP("QObject", "SIM Card Recovered")},
    {3922, CIDReportFilter::CategoryRecover, QT_TRANSLATE_NOOP("QObject", "Well Connected Wi-Fi")},
    {3923, CIDReportFilter::CategoryRecover, QT_TRANSLATE_NOOP("QObject", "Normal RF Signal")},
    {3930, CIDReportFilter::CategoryRecover, QT_TRANSLATE_NOOP("QObject", "IP address is normal.")},
    {3931, CIDReportFilter::CategoryRecover, QT_TRANSLATE_NOOP("QObject", "Network is normal.")},
    {3940, CIDReportFilter::CategoryRecover, QT_TRANSLATE_NOOP("QObject", "Motion Detection Alarm Stopped")},
    {3941, CIDReportFilter::CategoryRecover, QT_TRANSLATE_NOOP("QObject", "Tampering Alarm Stopped")},
    {3942, CIDReportFilter::CategoryRecover, QT_TRANSLATE_NOOP("QObject", "Video Signal Recovered")},
    {3943, CIDReportFilter::CategoryRecover, QT_TRANSLATE_NOOP("QObject", "Input/output Format Recovered")},
    {3944, CIDReportFilter::CategoryRecover, QT_TRANSLATE_NOOP("QObject", "Video Input Recovered")},
    {3945, CIDReportFilter::CategoryRecover, QT_TRANSLATE_NOOP("QObject", "Hard disk is free.")},
    {3946, CIDReportFilter::CategoryRecover, QT_TRANSLATE_NOOP("QObject", "Hard Disk Recovered")},
    {3976, CIDReportFilter::CategoryRecover, QT_TRANSLATE_NOOP("QObject", "Business Consulting Over")},
    {3126, CIDReportFilter::CategoryRecover, QT_TRANSLATE_NOOP("QObject", "TimeOut Zone Recover")},
    {3133, CIDReportFilter::CategoryRecover, QT_TRANSLATE_NOOP("QObject", "TWenty Four Hour Zone Recovered")},
    {3150, CIDReportFilter::CategoryRecover, QT_TRANSLATE_NOOP("QObject", "Zone 24H No Theft Alarm Recovered")},
    {3309, CIDReportFilter::CategoryRecover, QT_TRANSLATE_NOOP("QObject", "Battery Test Fault Recovered")},
    {3338, CIDReportFilter::CategoryRecover, QT_TRANSLATE_NOOP("QObject", "Normal Extension Module Voltage")},
    {3341, CIDReportFilter::CategoryRecover, QT_TRANSLATE_NOOP("QObject", "Extend Module Recover")},
    {3342, CIDReportFilter::CategoryRecover, QT_TRANSLATE_NOOP("QObject", "Extension Module AC PowerOn")},
    {3916, CIDReportFilter::CategoryRecover, QT_TRANSLATE_NOOP("QObject", "Extend Module Loss Recover")},
    {3343, CIDReportFilter::CategoryRecover, QT_TRANSLATE_NOOP("QObject", "Wireless Repeater Restored")},
    {3917, CIDReportFilter::CategoryRecover, QT_TRANSLATE_NOOP("QObject", "Wireless Repeater Connected")},
    {3344, CIDReportFilter::CategoryRecover, QT_TRANSLATE_NOOP("QObject", "Wireless Siren Restored")},
    {3345, CIDReportFilter::CategoryRecover, QT_TRANSLATE_NOOP("QObject", "Wireless Siren Connected")},
    // Operation
    {1401, CIDReportFilter::CategoryOperation, QT_TRANSLATE_NOOP("QObject", "Disarming")},
    {1403, CIDReportFilter::CategoryOperation, QT_TRANSLATE_NOOP("QObject", "Auto Disarming")},
    {1406, CIDReportFilter::CategoryOperation, QT_TRANSLATE_NOOP("QObject", "Alarm Clearing")},
    {1409, CIDReportFilter::CategoryOperation, QT_TRANSLATE_NOOP("QObject", "Key Zone Disarming")},
    {1443, CIDReportFilter::CategoryOperation, QT_TRANSLATE_NOOP("QObject", "Activate Trigger by Schedule")},
    {1570, CIDReportFilter::CategoryOperation, QT_TRANSLATE_NOOP("QObject", "Bypass")},
    {1574, CIDReportFilter::CategoryOperation, QT_TRANSLATE_NOOP("QObject", "Partition Group Bypass")},
    {1601, CIDReportFilter::CategoryOperation, QT_TRANSLATE_NOOP("QObject", "Manual Test Report")},
    {1602, CIDReportFilter::CategoryOperation, QT_TRANSLATE_NOOP("QObject", "Scheduled Test Report")},
    {1627, CIDReportFilter::CategoryOperation, QT_TRANSLATE_NOOP("QObject", "Enter Programming")},
    {1628, CIDReportFilter::CategoryOperation, QT_TRANSLATE_NOOP("QObject", "Exit Programming")},
    {1970, CIDReportFilter::CategoryOperation, QT_TRANSLATE_NOOP("QObject", "Bus Search")},
    {1971, CIDReportFilter::CategoryOperation, QT_TRANSLATE_NOOP("QObject", "Bus Register")},
    {1973, CIDReportFilter::CategoryOperation, QT_TRANSLATE_NOOP("QObject", "Single-Zone Disarming")},
    {3975, CIDReportFilter::CategoryOperation, QT_TRANSLATE_NOOP("QObject", "Trigger is Added")},
    {3401, CIDReportFilter::CategoryOperation, QT_TRANSLATE_NOOP("QObject", "Arming")},
    {3403, CIDReportFilter::CategoryOperation, QT_TRANSLATE_NOOP("QObject", "Auto Arming")},
    {3408, CIDReportFilter::CategoryOperation, QT_TRANSLATE_NOOP("QObject", "Instant Arming")},
    {3409, CIDReportFilter::CategoryOperation, QT_TRANSLATE_NOOP("QObject", "Key Zone Arming")},
    {3441, CIDReportFilter::CategoryOperation, QT_TRANSLATE_NOOP("QObject", "Stay Arming")},
    {3442, CIDReportFilter::CategoryOperation, QT_TRANSLATE_NOOP("QObject", "Forced Arming")},
    {3443, CIDReportFilter::CategoryOperation, QT_TRANSLATE_NOOP("QObject", "Deactivate Trigger by Schedule")},
    {3570, CIDReportFilter::CategoryOperation, QT_TRANSLATE_NOOP("QObject", "Bypass Recovered")},
    {3574, CIDReportFilter::CategoryOperation, QT_TRANSLATE_NOOP("QObject", "Partition Group Bypass Recovered")},
    {3973, CIDReportFilter::CategoryOperation, QT_TRANSLATE_NOOP("QObject", "Single-Zone Arming")},
    {1975, CIDReportFilter::CategoryOperation, QT_TRANSLATE_NOOP("QObject", "Trigger is Deleted")},
    {1306, CIDReportFilter::CategoryOperation, QT_TRANSLATE_NOOP("QObject", "Host Program Changed")},
    {1607, CIDReportFilter::CategoryOperation, QT_TRANSLATE_NOOP("QObject", "Pace Test Mode")},
    {1617, CIDReportFilter::CategoryOperation, QT_TRANSLATE_NOOP("QObject", "Telephone Connection Test")},
    {1633, CIDReportFilter::CategoryOperation, QT_TRANSLATE_NOOP("QObject", "Cancel")},
    {1837, CIDReportFilter::CategoryOperation, QT_TRANSLATE_NOOP("QObject", "User Password Add")},
    {1838, CIDReportFilter::CategoryOperation, QT_TRANSLATE_NOOP("QObject", "User Password Delete")},
    {1839, CIDReportFilter::CategoryOperation, QT_TRANSLATE_NOOP("QObject", "User Password Change")},
    {1974, CIDReportFilter::CategoryOperation, QT_TRANSLATE_NOOP("QObject", "Single Zone Arming")},
    {1977, CIDReportFilter::CategoryOperation, QT_TRANSLATE_NOOP("QObject", "Delete Extension Module")},
    {3977, CIDReportFilter::CategoryOperation, QT_TRANSLATE_NOOP("QObject", "Add Extension Module")},
    {1978, CIDReportFilter::CategoryOperation, QT_TRANSLATE_NOOP("QObject", "Delete Wireless Repeater")},
    {3978, CIDReportFilter::CategoryOperation, QT_TRANSLATE_NOOP("QObject", "Add Wireless Repeater")},
    {1979, CIDReportFilter::CategoryOperation, QT_TRANSLATE_NOOP("QObject", "Delete Wireless Siren")},
    {3979, CIDReportFilter::CategoryOperation, QT_TRANSLATE_NOOP("QObject", "Add Wireless Siren")},
    // Named, but in no subscription list
    {1408, CIDReportFilter::CategoryNone, QT_TRANSLATE_NOOP("QObject", "Instant Disarming")},
    {1441, CIDReportFilter::CategoryNone, QT_TRANSLATE_NOOP("QObject", "Stay Disarming")},
};

// Number of rows that have a category: 19 alarms, 47 exceptions, 53 recoveries and 40 operations
// make 159. The list builders use it as their upper bound, so they cover indexes 0 to 158, from
// code 1103 to code 3979, and stop before 1408 and 1441 at indexes 159 and 160. Adding a
// categorised row means raising this number by one and placing the row above the uncategorised
// ones.
constexpr int kCategorisedCount = 159;
// Stops the build when the table and the count drift apart: 159 + 2 must equal the 161 rows. It
// compares totals only, so the position of a new row has to be watched by hand. A further row
// without a category goes to the end and raises the 2, not the count.
static_assert(std::size(kCatalogue) == kCategorisedCount + 2, "two named codes have no category");

// Entries by code, for lookups from the live list and the history rows.
const std::vector<const CatalogueEntry*>& EntriesByCode()
{
    // Built by the first caller and then shared. C++ guarantees that a local static is initialised
    // once even when several threads arrive together, and the vector is const afterwards, so later
    // lookups need no lock.
    static const std::vector<const CatalogueEntry*> s_index = [] {
        std::vector<const CatalogueEntry*> index;
        // Includes the rows without a category, since their names must be found too. The loop
        // variable has to be a reference: the address of a copy would dangle after each pass,
        // whereas the table's rows live as long as the process.
        for (const CatalogueEntry& entry : kCatalogue)
            index.push_back(&entry);
        // Sorts the pointers and leaves the table alone, because its order is the display order.
        // In the table 1976 stands before 1126; in the index 1126 comes first. FindEntry's binary
        // search depends on this ascending order.
        std::sort(index.begin(), index.end(),
                  [](const CatalogueEntry* a, const CatalogueEntry* b) { return a->m_iCode < b->m_iCode; });
        return index;
    }();
    return s_index;
}

// Finds the row of a code by binary search, or returns null when the code is not catalogued. Both
// the category and the name lookup go through here, so they agree on which codes are known. Any
// int may be passed, including 0 or a negative number; such values are simply not found. The
// returned pointer refers to the constant table and must not be deleted.
const CatalogueEntry* FindEntry(int iCode)
{
    const auto& index = EntriesByCode();
    // Gives the first entry whose code is not less than the one sought, which takes about eight
    // comparisons for 161 entries. The comparison must use the same ascending order as the sort in
    // EntriesByCode; changing one without the other would make existing codes unfindable.
    auto it = std::lower_bound(index.begin(), index.end(), iCode,
                               [](const CatalogueEntry* entry, int code) { return entry->m_iCode < code; });
    // The search result is only a candidate, so both tests are needed, in this order. For 4000 it
    // is the end iterator, which must not be dereferenced. For 1104 it is the entry of 1110, whose
    // code differs. Both cases give null, while 1110 itself gives its row.
    return (it != index.end() && (*it)->m_iCode == iCode) ? *it : nullptr;
}

// Makes the category enum known to Qt by name, which QVariant and queued signal arguments need
// when a type is looked up at run time.
void RegisterAlarmCategoryMetaType()
{
    // Qt looks types up by their text, and code inside the namespace can write the shorter form.
    // Registering both spellings lets either one lead to the same type.
    qRegisterMetaType<CIDReportFilter::AlarmCategory>("KorvanePlugin::CIDReportFilter::AlarmCategory");
    qRegisterMetaType<CIDReportFilter::AlarmCategory>("CIDReportFilter::AlarmCategory");
}

} // namespace

// Qt runs the function during static initialisation of the library, before the host can call into
// the plug-in, so no Init step has to remember it. The function must therefore not rely on a
// QCoreApplication or on static objects from other source files.
Q_CONSTRUCTOR_FUNCTION(RegisterAlarmCategoryMetaType)

CIDReportFilter::AlarmCategory GetCIDAlarmCategory(int iCIDCode)
{
    const CatalogueEntry* pEntry = FindEntry(iCIDCode);
    // CategoryNone has two meanings here: the code is unknown, as with 0, or it is catalogued
    // without a category, as with 1408. A caller who must tell them apart can ask CIDEventText,
    // which has a name for 1408 and none for 0.
    return pEntry ? pEntry->m_eCategory : CIDReportFilter::CategoryNone;
}

// Gives the name in the language installed at the time of the call. Nothing is cached, so a call
// made after a change of translator returns the new language, but texts already fetched stay as
// they were.
QString CIDEventText(const int& iCIDCode)
{
    const CatalogueEntry* pEntry = FindEntry(iCIDCode);
    // The context must be the same "QObject" as in the table's QT_TRANSLATE_NOOP marks, or the
    // translation is not found. Without a translation Qt returns the English source text, so 1110
    // gives at least "Fire Alarm"; an uncatalogued code gives a null QString.
    return pEntry ? QCoreApplication::translate("QObject", pEntry->m_pName) : QString();
}

// The codes of the categorised rows in table order, not in numeric order: the list begins 1103,
// 1110, 1122. It is built on the first call, and the reference stays valid until the process
// exits, so callers may keep it without copying.
const std::vector<int>& CatalogueCodes()
{
    static const std::vector<int> s_codes = [] {
        std::vector<int> codes;
        // Stops at the count, not at the end of the table, which keeps 1408 and 1441 out. A
        // range-based loop over the table would let them in.
        for (int i = 0; i < kCategorisedCount; ++i)
            codes.push_back(kCatalogue[i].m_iCode);
        return codes;
    }();
    return s_codes;
}

// Makes the default subscription list, one item for each categorised code in table order. In
// contrast to CatalogueCodes, each call builds a new list, because the items carry the operator's
// choices and a caller must be able to alter its own set without touching another's.
QVector<AlarmSubscriptionItem> BuildSubscriptionItems()
{
    QVector<AlarmSubscriptionItem> items;
    // The final size is known, so the storage is allocated once instead of growing during the
    // loop.
    items.reserve(kCategorisedCount);
    // Each item starts subscribed and unchanged; the first is 1103, CategoryAlarm, true, false.
    // Subscribed by default means that a code nobody has decided on is still listed live.
    // Unchanged matters for saving, which writes only items marked as changed: defaults that were
    // never touched are not stored as if the operator had chosen them.
    for (int i = 0; i < kCategorisedCount; ++i)
        items.append(AlarmSubscriptionItem(kCatalogue[i].m_iCode, kCatalogue[i].m_eCategory, true, false));
    return items;
}

} // namespace KorvanePlugin
