/*
 * Checks the module's table of CID codes, their categories and their names against a second copy
 * written out here as text. The copy is parsed by ParseCodes and ParseNames and then compared over
 * the whole range from -10 to 9999, so both a missing entry and an extra one are found. Smaller
 * tables of edge codes pin single values, and two further tests cover how names are translated and
 * how a category passes through a queued signal. A deliberate change to the module's table has to
 * be made here as well, including the two totals.
 */
#include "logical/AlarmSubscriptionItem.h"
#include "logical/CIDReportFilter.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTranslator>
#include <QtTest>

#include <map>
#include <vector>

using namespace KorvanePlugin;

namespace {

// An independent copy of the catalogue in its published text form, so that an
// edited code, order or name in the module's table shows up here.
struct ReferenceList
{
    // The category applies to each code in the string beside it. A code's place in a list decides
    // its category, not its first digit.
    CIDReportFilter::AlarmCategory eCategory;
    const char* pCodes;
};

// The order counts, both of the lists and of the codes within them, since the result is compared
// as a sequence. The codes are not sorted: 1126 follows 1976 in the first list, for instance. Do
// not tidy them up.
const ReferenceList kReferenceLists[] = {
    {CIDReportFilter::CategoryAlarm,
      "1103, 1110, 1122, 1123, 1124, 1125, 1129, 1131, 1132, 1134, 1383, 1810, 1811, 1812, "
      "1976, 1126, 1150, 1344, 1345"},
    {CIDReportFilter::CategoryException,
      "1121, 1137, 1141, 1142, 1301, 1302, 1305, 1333, 1336, 1354, 1382, 1455, 1460, 1461, "
      "1462, 1862, 1910, 1911, 1912, 1913, 1914, 1915, 1920, 1921, 1922, 1923, 1930, 1931, "
      "1940, 1941, 1942, 1943, 1944, 1945, 1946, 1947, 1309, 1330, 1338, 1341, 1342, 1916, "
      "1343, 1386, 1387, 1917, 1924"},
    {CIDReportFilter::CategoryRecover,
      "3103, 3110, 3122, 3123, 3124, 3125, 3129, 3131, 3132, 3134, 3137, 3141, 3142, 3301, "
      "3302, 3333, 3336, 3354, 3382, 3383, 3862, 3910, 3911, 3912, 3913, 3914, 3915, 3920, "
      "3921, 3922, 3923, 3930, 3931, 3940, 3941, 3942, 3943, 3944, 3945, 3946, 3976, 3126, "
      "3133, 3150, 3309, 3338, 3341, 3342, 3916, 3343, 3917, 3344, 3345"},
    {CIDReportFilter::CategoryOperation,
      "1401, 1403, 1406, 1409, 1443, 1570, 1574, 1601, 1602, 1627, 1628, 1970, 1971, 1973, "
      "3975, 3401, 3403, 3408, 3409, 3441, 3442, 3443, 3570, 3574, 3973, 1975, 1306, 1607, "
      "1617, 1633, 1837, 1838, 1839, 1974, 1977, 3977, 1978, 3978, 1979, 3979"},
};

// Spelling, capitals and full stops are part of what is checked, so "diarm" and "TWenty" must stay
// as they are. Codes 1408 and 1441 appear here but in none of the category lists.
const char* const kReferenceNames =
    "1103 \"Instant Alarm\"; 1110 \"Fire Alarm\"; 1121 \"Duress Report\"; 1122 \"24H Silent Alarm\"; "
    "1123 \"24H Audible Alarm\"; 1124 \"24 H Aux Zone Alarm\"; 1125 \"24 H Vib Zone Alarm\"; "
    "1126 \"TimeOut Zone Alarm\"; 1129 \"Emergency Call Help Alarm\"; 1131 \"Perimeter Alarm\"; "
    "1132 \"Internal Delayed Alarm\"; 1134 \"Delayed Alarm\"; 1137 \"Device Tampering Alarm\"; 1141 \"Bus Open\"; "
    "1142 \"Bus Shorting Out\"; 1150 \"Zone 24H No Theft Alarm\"; 1301 \"AC Power Off\"; "
    "1302 \"Low Battery Voltage\"; 1305 \"Panel Reset\"; 1306 \"Host Program Changed\"; 1309 \"Battery Test Fault\"; "
    "1330 \"System Around Fault\"; 1333 \"Extend Module Fault\"; 1336 \"Printer Disconnected\"; "
    "1338 \"Extension Module Low Voltage\"; 1341 \"Extend Module Remove\"; "
    "1342 \"Extension Module AC Power Down\"; 1343 \"Wireless Repeater Tampered\"; "
    "1344 \"Wireless Siren Tampered\"; 1345 \"Wireless Siren Disconnected\"; 1354 \"Telephone Disconnected\"; "
    "1382 \"XBUS Module Disconnected\"; 1383 \"Sensor Tampered\"; 1386 \"Zone Open-Circuit Alarm\"; "
    "1387 \"Zone Short-Circuit Alarm\"; 1401 \"Disarming\"; 1403 \"Auto Disarming\"; 1406 \"Alarm Clearing\"; "
    "1408 \"Instant Disarming\"; 1409 \"Key Zone Disarming\"; 1441 \"Stay Disarming\"; "
    "1443 \"Activate Trigger by Schedule\"; 1455 \"Auto arm/diarm failed.\"; "
    "1460 \"Failed to activate the trigger.\"; 1461 \"Failed to deactivate the trigger\"; "
    "1462 \"Failed to auto disarm.\"; 1570 \"Bypass\"; 1574 \"Partition Group Bypass\"; 1601 \"Manual Test Report\"; "
    "1602 \"Scheduled Test Report\"; 1607 \"Pace Test Mode\"; 1617 \"Telephone Connection Test\"; "
    "1627 \"Enter Programming\"; 1628 \"Exit Programming\"; 1633 \"Cancel\"; 1810 \"Emergency Alarm\"; "
    "1811 \"Soft Fire Alarm\"; 1812 \"Soft Burglary Alarm\"; 1837 \"User Password Add\"; "
    "1838 \"User Password Delete\"; 1839 \"User Password Change\"; 1862 \"Keypad Locked\"; "
    "1910 \"Keypad Disconnected\"; 1911 \"KBUS Relay Disconnection\"; 1912 \"KBUS GP/K Disconnection\"; "
    "1913 \"KBUS MN/K Disconnection\"; 1914 \"Wireless Detector Disconnected\"; "
    "1915 \"Wireless Detector Undervoltage\"; 1916 \"Extend Module Loss\"; "
    "1917 \"Wireless Repeater Disconnected\"; 1920 \"Mobile network Disconnected\"; 1921 \"SIM Card Exception\"; "
    "1922 \"Wi-Fi Communication Fault\"; 1923 \"RF Signal Exception\"; 1924 \"Network Flow Exceeded\"; "
    "1930 \"IP Address Conflict\"; 1931 \"Network Disconnected\"; 1940 \"Motion Detection Alarm Started\"; "
    "1941 \"Tampering Alarm Started\"; 1942 \"Video Signal Loss\"; 1943 \"Input/output Format Mismatch\"; "
    "1944 \"Video Input Exception\"; 1945 \"Hard disk is full.\"; 1946 \"Hard Disk Exception\"; "
    "1947 \"Failed to upload the picture.\"; 1970 \"Bus Search\"; 1971 \"Bus Register\"; "
    "1973 \"Single-Zone Disarming\"; 1974 \"Single Zone Arming\"; 1975 \"Trigger is Deleted\"; "
    "1976 \"Business Consulting\"; 1977 \"Delete Extension Module\"; 1978 \"Delete Wireless Repeater\"; "
    "1979 \"Delete Wireless Siren\"; 3103 \"Instant Alarm Recovered\"; 3110 \"Fire Alarm Recovered\"; "
    "3122 \"24H Silent Alarm Recovered\"; 3123 \"24H Audible Alarm Recovered\"; "
    "3124 \"24 H Aux Zone Alarm Recovered\"; 3125 \"24 H Vib Zone Alarm Recovered\"; "
    "3126 \"TimeOut Zone Recover\"; 3129 \"Emergency Call Help Alarm Restore\"; "
    "3131 \"Perimeter Alarm Recovered\"; 3132 \"Internal Delayed Alarm Recovered\"; "
    "3133 \"TWenty Four Hour Zone Recovered\"; 3134 \"Delayed Alarm Recovered\"; "
    "3137 \"Device Tampering Alarm Recovered\"; 3141 \"Bus Open Recovered\"; 3142 \"Bus Shorting Out Recover\"; "
    "3150 \"Zone 24H No Theft Alarm Recovered\"; 3301 \"AC Power On\"; 3302 \"Normal Battery Voltage\"; "
    "3309 \"Battery Test Fault Recovered\"; 3333 \"Extend Module Fault Recover\"; 3336 \"Printer Recovered\"; "
    "3338 \"Normal Extension Module Voltage\"; 3341 \"Extend Module Recover\"; "
    "3342 \"Extension Module AC PowerOn\"; 3343 \"Wireless Repeater Restored\"; 3344 \"Wireless Siren Restored\"; "
    "3345 \"Wireless Siren Connected\"; 3354 \"Telephone Connected\"; 3382 \"XBUS Module Connection Recovered\"; "
    "3383 \"Sensor Tamper Recovered\"; 3401 \"Arming\"; 3403 \"Auto Arming\"; 3408 \"Instant Arming\"; "
    "3409 \"Key Zone Arming\"; 3441 \"Stay Arming\"; 3442 \"Forced Arming\"; "
    "3443 \"Deactivate Trigger by Schedule\"; 3570 \"Bypass Recovered\"; "
    "3574 \"Partition Group Bypass Recovered\"; 3862 \"Keypad Unlocked\"; 3910 \"Keypad Connected\"; "
    "3911 \"KBUS Relay Connected\"; 3912 \"GP/K (on keyboard Bus) Recovered\"; "
    "3913 \"MN/K (on keyboard Bus) Recovered\"; 3914 \"Wireless Detector Connected\"; "
    "3915 \"Wireless Detector Recovered\"; 3916 \"Extend Module Loss Recover\"; "
    "3917 \"Wireless Repeater Connected\"; 3920 \"Mobile network Connected\"; 3921 \"SIM Card Recovered\"; "
    "3922 \"Well Connected Wi-Fi\"; 3923 \"Normal RF Signal\"; 3930 \"IP address is normal.\"; "
    "3931 \"Network is normal.\"; 3940 \"Motion Detection Alarm Stopped\"; 3941 \"Tampering Alarm Stopped\"; "
    "3942 \"Video Signal Recovered\"; 3943 \"Input/output Format Recovered\"; 3944 \"Video Input Recovered\"; "
    "3945 \"Hard disk is free.\"; 3946 \"Hard Disk Recovered\"; 3973 \"Single-Zone Arming\"; "
    "3975 \"Trigger is Added\"; 3976 \"Business Consulting Over\"; 3977 \"Add Extension Module\"; "
    "3978 \"Add Wireless Repeater\"; 3979 \"Add Wireless Siren\".; "
    ;

// Splits on a comma plus a space, so "1103, 1110" gives 1103 and 1110. The space that ends each
// line of a list is therefore needed: without it two codes would stay joined as "1812,1976", which
// toInt turns into a single 0, and the total would be 158.
std::vector<int> ParseCodes(const char* pText)
{
    std::vector<int> codes;
    for (const QString& code : QString::fromLatin1(pText).split(", "))
        codes.push_back(code.toInt());
    return codes;
}

// Keyed by code, so a code entered twice keeps its last name and the map comes out one short of
// the expected total.
std::map<int, QString> ParseNames()
{
    std::map<int, QString> names;
    // Picks out four digits, a space and a quoted text, so 1103 "Instant Alarm" gives the pair
    // 1103 and Instant Alarm. The separators between entries are not looked at, and the "24" in a
    // name such as 24H Silent Alarm cannot be taken for a code.
    QRegularExpression entry("(\\d{4}) \"([^\"]*)\"");
    auto it = entry.globalMatch(QString::fromLatin1(kReferenceNames));
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        names[match.captured(1).toInt()] = match.captured(2);
    }
    return names;
}

// Answers every lookup and remembers how it was asked.
class CRecordingTranslator : public QTranslator
{
public:
    // The brackets prove that a text came through this translator. The base method is const, which
    // is why the fields it writes are mutable. They keep the latest lookup and overwrite the one
    // before.
    QString translate(const char* pContext, const char* pSource, const char* pDisambiguation, int n) const override
    {
        m_context = pContext;
        m_bDisambiguated = pDisambiguation != nullptr;
        m_n = n;
        return QStringLiteral("[%1]").arg(QString::fromUtf8(pSource));
    }
    // A QTranslator with no file loaded counts as empty, and installTranslator reports failure for
    // an empty one, so without this override the install check would fail.
    bool isEmpty() const override { return false; }

    mutable QByteArray m_context;
    mutable bool m_bDisambiguated = false;
    mutable int m_n = 0;
};

} // namespace

namespace KorvanePlugin {

// Carries a category through a queued, name-based connection.
class CCategoryCarrier : public QObject
{
    Q_OBJECT
signals:
    // The type is written without its outer namespace, which compiles because the class itself
    // lives in KorvanePlugin. That shorter spelling is the name Qt has to find when the signal is
    // queued.
    void SignalCategory(CIDReportFilter::AlarmCategory eCategory);
public slots:
    void OnCategory(CIDReportFilter::AlarmCategory eCategory) { m_received.append(eCategory); }

public:
    QList<CIDReportFilter::AlarmCategory> m_received;
};

} // namespace KorvanePlugin

class TestCIDReportFilter : public QObject
{
    Q_OBJECT

private slots:
    void categoryOfEdgeCodes_data();
    void categoryOfEdgeCodes();
    void eventTextOfEdgeCodes_data();
    void eventTextOfEdgeCodes();
    void codesFollowTheReferenceLists();
    void namesFollowTheReferenceTable();
    void namesAreTranslatedInQObjectContext();
    void categoryTravelsInQueuedSignal();
};

void TestCIDReportFilter::categoryOfEdgeCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("category");
    // Categories are given as plain numbers to pin the enum's values. The reference lists use the
    // enumerators on both sides of the comparison, so renumbering the enum could go unnoticed
    // there but fails here.
    QTest::newRow("1126 late in the Alarm list") << 1126 << 1;
    QTest::newRow("1382 Exception") << 1382 << 2;
    QTest::newRow("3133 Recover") << 3133 << 3;
    QTest::newRow("1306 Operation") << 1306 << 4;
    // Shows that a leading 3 does not by itself mean Recover: 3975 stands in the Operation list.
    QTest::newRow("3975 Operation, restore qualifier") << 3975 << 4;
    // This code and 1441 have a name but no category, so a category of 0 does not mean that the
    // code is unknown.
    QTest::newRow("1408 named, no category") << 1408 << 0;
    QTest::newRow("1441 named, no category") << 1441 << 0;
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("9999") << 9999 << 0;
    QTest::newRow("-1") << -1 << 0;
}

void TestCIDReportFilter::categoryOfEdgeCodes()
{
    QFETCH(int, code);
    QFETCH(int, category);
    QCOMPARE(int(GetCIDAlarmCategory(code)), category);
}

void TestCIDReportFilter::eventTextOfEdgeCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("1408 named without category") << 1408 << "Instant Disarming";
    // A code that is not catalogued must give a null string, not just an empty one.
    QTest::newRow("1104 not catalogued") << 1104 << QString();
    QTest::newRow("-1") << -1 << QString();
    QTest::newRow("1455 spelling kept") << 1455 << "Auto arm/diarm failed.";
    QTest::newRow("3133 capitals kept") << 3133 << "TWenty Four Hour Zone Recovered";
    // The names of 1974 and 3973 differ by a hyphen, so the two rows show up a lookup that mixes
    // the codes or a well-meant correction of the text.
    QTest::newRow("1974 without hyphen") << 1974 << "Single Zone Arming";
    QTest::newRow("3973 with hyphen") << 3973 << "Single-Zone Arming";
    QTest::newRow("1945 full stop") << 1945 << "Hard disk is full.";
}

void TestCIDReportFilter::eventTextOfEdgeCodes()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QCOMPARE(CIDEventText(code), text);
    // QString treats null and empty as equal, so the comparison above would accept "" for an
    // unknown code. This one tells them apart.
    QCOMPARE(CIDEventText(code).isNull(), text.isNull());
}

void TestCIDReportFilter::codesFollowTheReferenceLists()
{
    // The vector keeps the order and any repeated code, while the map answers which category a
    // code belongs to. Both are filled from the same pass over the lists.
    std::vector<int> expected;
    std::map<int, int> categoryOf;
    for (const ReferenceList& list : kReferenceLists) {
        for (int code : ParseCodes(list.pCodes)) {
            expected.push_back(code);
            categoryOf[code] = list.eCategory;
        }
    }
    // The lists hold 19 Alarm, 47 Exception, 53 Recover and 40 Operation codes, 159 together. The
    // fixed total guards the copy itself against a code lost in parsing.
    QCOMPARE(expected.size(), size_t(159));
    QCOMPARE(CatalogueCodes(), expected);

    const QVector<AlarmSubscriptionItem> items = BuildSubscriptionItems();
    QCOMPARE(items.size(), 159);
    for (int i = 0; i < items.size(); ++i) {
        // Subscription items have to follow the catalogue position by position, not merely contain
        // the same codes.
        QCOMPARE(items[i].m_iCIDCode, expected[size_t(i)]);
        QCOMPARE(int(items[i].m_eCategory), categoryOf[expected[size_t(i)]]);
        // A freshly built list starts with each code subscribed and nothing marked as changed.
        QVERIFY(items[i].m_bSubscribed);
        QVERIFY(!items[i].m_bChanged);
    }

    // Every other value, over the whole four-digit range and beyond, has no category.
    for (int code = -10; code < 10000; ++code) {
        // A code missing from the map is expected to give 0. That includes 1408 and 1441, which
        // have names only.
        const auto it = categoryOf.find(code);
        QCOMPARE(int(GetCIDAlarmCategory(code)), it == categoryOf.end() ? 0 : it->second);
    }
}

void TestCIDReportFilter::namesFollowTheReferenceTable()
{
    const std::map<int, QString> names = ParseNames();
    // The 159 codes with a category plus 1408 and 1441.
    QCOMPARE(names.size(), size_t(161));
    for (int code = -10; code < 10000; ++code) {
        const auto it = names.find(code);
        QCOMPARE(CIDEventText(code), it == names.end() ? QString() : it->second);
    }
    // Every subscribable code has a name.
    for (int code : CatalogueCodes())
        QVERIFY2(!CIDEventText(code).isEmpty(), qPrintable(QString::number(code)));
}

void TestCIDReportFilter::namesAreTranslatedInQObjectContext()
{
    CRecordingTranslator translator;
    // Installed after the module's static data has been set up, so the brackets appear only if a
    // name is translated when it is asked for, not once at start-up.
    QVERIFY(QCoreApplication::installTranslator(&translator));
    const QString text = CIDEventText(1103);
    // Removed before the checks because a failing QCOMPARE leaves the function at once. Texts read
    // later must not come back in brackets.
    QCoreApplication::removeTranslator(&translator);

    QCOMPARE(text, QStringLiteral("[Instant Alarm]"));
    // Translation files group their entries by context, so names looked up under another context
    // would no longer find their translations.
    QCOMPARE(translator.m_context, QByteArray("QObject"));
    QVERIFY(!translator.m_bDisambiguated);
    // Qt passes -1 when a lookup has no number for a plural form.
    QCOMPARE(translator.m_n, -1);
}

void TestCIDReportFilter::categoryTravelsInQueuedSignal()
{
    // Name-based connections look the type up by the name the signal was declared with.
    QVERIFY(QMetaType::type("KorvanePlugin::CIDReportFilter::AlarmCategory") != QMetaType::UnknownType);
    // The shorter name is the one CCategoryCarrier's signal is declared with, so registering the
    // full name alone would not be enough for the connection below.
    QVERIFY(QMetaType::type("CIDReportFilter::AlarmCategory") != QMetaType::UnknownType);

    CCategoryCarrier carrier;
    // The signal and slot are matched as text at run time, so a mismatch or an unregistered type
    // compiles and then makes connect return false. QVERIFY turns that into a failure.
    QVERIFY(connect(&carrier, SIGNAL(SignalCategory(CIDReportFilter::AlarmCategory)), &carrier,
                    SLOT(OnCategory(CIDReportFilter::AlarmCategory)), Qt::QueuedConnection));
    emit carrier.SignalCategory(CIDReportFilter::CategoryRecover);
    // Still empty, because a queued call waits for the event loop. An entry here would mean that
    // the slot ran directly and the type lookup was not exercised.
    QVERIFY(carrier.m_received.isEmpty());
    // Runs the event loop until the value arrives. Recover is not zero, so a category lost on the
    // way and replaced by a zero value would not match.
    QTRY_COMPARE(carrier.m_received, QList<CIDReportFilter::AlarmCategory>{CIDReportFilter::CategoryRecover});
}

// A QCoreApplication is enough for the translator and the queued signal, so the test runs without
// a display.
QTEST_GUILESS_MAIN(TestCIDReportFilter)
#include "tst_CIDReportFilter.moc"
