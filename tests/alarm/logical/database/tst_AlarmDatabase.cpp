/*
 * Checks how alarm subscriptions and logged alarms are stored, by running the two table classes
 * against a database file that is set up again for each test. A statement recorder, started once
 * before any connection opens, lists the SQL that was run, and Shape() condenses that list into a
 * short string such as "S*159 B I*59 C". Tests that care about cost or transactions clear the
 * recorder right before the call under test and compare that string. The others read results back
 * through Select or through the fixture's own queries.
 */
#include <AlarmDbFixture.h>

#include "KorvaneGlobal.h"
#include "logical/AlarmSubscriptionItem.h"
#include "logical/Database/AlarmSubscriptionTable.h"
#include "logical/Database/CurrentKorvaneDBConn.h"
#include "logical/Database/ProcessAlarmLogTable.h"

#include <corvel/Simulation.h>
#include <tabulon/Simulation.h>

#include <QtTest>

#include <algorithm>
#include <memory>

using namespace KorvanePlugin;
using KorvaneTest::CAlarmDbFixture;
using KorvaneTest::StatementShape;

namespace {

constexpr int64_t kT0 = 1700000000; // 2023-11-14 22:13:20 UTC

std::vector<AlarmSubscriptionItem> CatalogueItems()
{
    // Load and Save work on a std::vector, while the catalogue is delivered as a QVector, so the
    // items are copied over one by one.
    const QVector<AlarmSubscriptionItem> items = BuildSubscriptionItems();
    return std::vector<AlarmSubscriptionItem>(items.begin(), items.end());
}

bool StoreSubscription(int iCode, int iOrderStatus)
{
    // Writes a row without going through AlarmSubscriptionTable, so a test can store values such
    // as 2 or -5. The code is bound as text, the status as a 64-bit integer.
    return CCurrentKorvaneDBConn::Instance()->ExecuteNoThrow(
        "INSERT INTO AlarmSubscription (CIDCode, OrderStatus) VALUES (?, ?)",
        {std::to_string(iCode), int64_t{iOrderStatus}});
}

// The parameters with defaults are the ones tests vary to make records that differ in a single
// field. The leading -1 is the ID and the trailing false is the processed flag.
ProcessAlarmLogRecord Record(int64_t i64Time, const std::string& strGuid = "{DEV-1}", const std::string& strCode = "1103",
                             int iZone = 1)
{
    return ProcessAlarmLogRecord(-1, i64Time, strGuid, "10.0.0.1", "Panel", strCode, 2, "operator", iZone, 3, 4, 1,
                                 false);
}

std::vector<ProcessAlarmLogRecord> SelectAll()
{
    std::vector<ProcessAlarmLogRecord> rows;
    // The result is not checked here: a failed Select shows up as missing rows in the caller's
    // comparison. The upper bound, 3400000000, lies beyond every time these tests insert.
    ProcessAlarmLogTable::Select(rows, 0, kT0 * 2, {}, 2000);
    return rows;
}

// Sorted, so that comparisons do not depend on the order in which Select returns rows.
std::vector<int64_t> Times(const std::vector<ProcessAlarmLogRecord>& rows)
{
    std::vector<int64_t> times;
    for (const ProcessAlarmLogRecord& row : rows)
        times.push_back(row.m_i64OccurTime);
    std::sort(times.begin(), times.end());
    return times;
}

} // namespace

class TestAlarmDatabase : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void loadEmptyTableAddsEveryCodeInOneTransaction();
    void loadFullTableOnlyReads();
    void loadPartialTableAddsOnlyMissingCodes();
    void loadEmptyListFails();
    void saveWritesChangedItemsOnly();
    void saveWithNothingChangedOnlyBeginsAndCommits();

    void selectBoundsAreInclusiveDeleteIsStrict();
    void updateMarksEveryMatchingRow();
    void hostileTextsRoundTrip_data();
    void hostileTextsRoundTrip();
    void databaseAssignsTheId();
    void executeRefusesSeveralStatements();
    void storesUtcTextInWalWithFullSync();

private:
    std::string Shape() const { return StatementShape(m_pStatements->Statements()); }

    // Declared before the fixture and therefore destroyed after it, because members are destroyed
    // in reverse order.
    std::unique_ptr<Tabulon::Simulation::StatementRecorder> m_pStatements;
    std::unique_ptr<CAlarmDbFixture> m_pDb;
};

void TestAlarmDatabase::initTestCase()
{
    m_pStatements = std::make_unique<Tabulon::Simulation::StatementRecorder>(); // before any connection opens
}

void TestAlarmDatabase::init()
{
    // Qt Test calls init() before each test and each data row. The new fixture is constructed
    // first, then the assignment destroys the previous one, and only after that does Create() run.
    m_pDb = std::make_unique<CAlarmDbFixture>();
    QVERIFY(m_pDb->Create());
    // Drops whatever setting up the database recorded, so that a test's shape holds its own
    // statements only.
    m_pStatements->Clear();
}

void TestAlarmDatabase::loadEmptyTableAddsEveryCodeInOneTransaction()
{
    std::vector<AlarmSubscriptionItem> items = CatalogueItems();
    QVERIFY(AlarmSubscriptionTable::Load(items));

    // One SELECT for each of the 159 codes comes first, outside any transaction. The missing rows
    // then go in between a single BEGIN and COMMIT.
    QCOMPARE(Shape(), std::string("S*159 B I*159 C"));
    QCOMPARE(CAlarmDbFixture::QueryInt("SELECT count(*) FROM AlarmSubscription"), int64_t(159));
    // Codes without a row are written as subscribed, and the items in memory agree with that.
    QCOMPARE(CAlarmDbFixture::QueryInt("SELECT count(*) FROM AlarmSubscription WHERE OrderStatus = 1"), int64_t(159));
    QCOMPARE(CAlarmDbFixture::QueryInt("SELECT count(DISTINCT CIDCode) FROM AlarmSubscription"), int64_t(159));
    QVERIFY(std::all_of(items.begin(), items.end(), [](const AlarmSubscriptionItem& item) { return item.m_bSubscribed; }));
    // The codes are stored as decimal text.
    QCOMPARE(CAlarmDbFixture::QueryInt("SELECT count(*) FROM AlarmSubscription WHERE CIDCode = '1103'"), int64_t(1));
}

void TestAlarmDatabase::loadFullTableOnlyReads()
{
    // Stored values 0, 1, 2 and -5 in turn: only 0 unsubscribes.
    const int kStored[] = {0, 1, 2, -5};
    std::vector<AlarmSubscriptionItem> items = CatalogueItems();
    // The pattern repeats every four items, so indexes 0, 4, 8 up to 156 hold 0. That makes 40
    // unsubscribed codes out of 159.
    for (size_t i = 0; i < items.size(); ++i)
        QVERIFY(StoreSubscription(items[i].m_iCIDCode, kStored[i % 4]));
    items[1].m_bSubscribed = false; // stored 1: the table decides
    m_pStatements->Clear();

    QVERIFY(AlarmSubscriptionTable::Load(items));

    // No B or C here: with no code missing, Load does not even open a transaction.
    QCOMPARE(Shape(), std::string("S*159"));
    for (size_t i = 0; i < items.size(); ++i)
        QCOMPARE(items[i].m_bSubscribed, kStored[i % 4] != 0);
    QCOMPARE(CAlarmDbFixture::QueryInt("SELECT count(*) FROM AlarmSubscription"), int64_t(159));
}

void TestAlarmDatabase::loadPartialTableAddsOnlyMissingCodes()
{
    // A file from an older catalogue: the first 100 codes, one of them unsubscribed.
    std::vector<AlarmSubscriptionItem> items = CatalogueItems();
    // Indexes 0 to 99 get a row and index 3 is the one stored as 0. The remaining 59 codes are
    // left for Load to add.
    for (size_t i = 0; i < 100; ++i)
        QVERIFY(StoreSubscription(items[i].m_iCIDCode, i == 3 ? 0 : 1));
    m_pStatements->Clear();

    QVERIFY(AlarmSubscriptionTable::Load(items));

    // Every code is still looked up, but only 159 - 100 = 59 rows are inserted.
    QCOMPARE(Shape(), std::string("S*159 B I*59 C"));
    QCOMPARE(CAlarmDbFixture::QueryInt("SELECT count(*) FROM AlarmSubscription"), int64_t(159));
    QCOMPARE(CAlarmDbFixture::QueryInt("SELECT count(DISTINCT CIDCode) FROM AlarmSubscription"), int64_t(159));
    // The stored 0 of index 3 must survive: adding the missing codes may not overwrite a choice
    // that is already there.
    QCOMPARE(CAlarmDbFixture::QueryInt("SELECT count(*) FROM AlarmSubscription WHERE OrderStatus = 0"), int64_t(1));
    QVERIFY(!items[3].m_bSubscribed);
    // Index 4 was read from the table as 1, while index 150 had no row and was added as
    // subscribed.
    QVERIFY(items[4].m_bSubscribed && items[150].m_bSubscribed);

    // The next start reads the same choice and adds nothing.
    std::vector<AlarmSubscriptionItem> again = CatalogueItems();
    m_pStatements->Clear();
    QVERIFY(AlarmSubscriptionTable::Load(again));
    QCOMPARE(Shape(), std::string("S*159"));
    QVERIFY(!again[3].m_bSubscribed);
}

void TestAlarmDatabase::loadEmptyListFails()
{
    std::vector<AlarmSubscriptionItem> items;
    // An empty list is refused before any statement is sent, hence the empty shape.
    QVERIFY(!AlarmSubscriptionTable::Load(items));
    QCOMPARE(Shape(), std::string());
}

void TestAlarmDatabase::saveWritesChangedItemsOnly()
{
    std::vector<AlarmSubscriptionItem> items = CatalogueItems();
    QVERIFY(AlarmSubscriptionTable::Load(items));
    items[0].m_bSubscribed = false;
    items[0].m_bChanged = true;
    items[10].m_bChanged = true; // changed back and forth: written as it is
    items[20].m_bSubscribed = false; // not marked changed: not written
    m_pStatements->Clear();

    QVERIFY(AlarmSubscriptionTable::Save(items));

    // Two updates, for indexes 0 and 10. m_bChanged alone selects what is written, so index 20 is
    // left out although its value differs from the table.
    QCOMPARE(Shape(), std::string("B U*2 C"));
    std::vector<AlarmSubscriptionItem> loaded = CatalogueItems();
    // Loading into a new list shows what the table holds. Index 20 still reads as subscribed, from
    // the 1 that the first Load stored.
    QVERIFY(AlarmSubscriptionTable::Load(loaded));
    QVERIFY(!loaded[0].m_bSubscribed);
    QVERIFY(loaded[10].m_bSubscribed);
    QVERIFY(loaded[20].m_bSubscribed);
    QVERIFY(items[0].m_bChanged); // the caller's flags stay
}

void TestAlarmDatabase::saveWithNothingChangedOnlyBeginsAndCommits()
{
    std::vector<AlarmSubscriptionItem> items = CatalogueItems();
    QVERIFY(AlarmSubscriptionTable::Load(items));
    m_pStatements->Clear();
    // Nothing to write counts as success, and the empty transaction is still committed, not left
    // open.
    QVERIFY(AlarmSubscriptionTable::Save(items));
    QCOMPARE(Shape(), std::string("B C"));
}

void TestAlarmDatabase::selectBoundsAreInclusiveDeleteIsStrict()
{
    for (int64_t t : {kT0, kT0 + 60, kT0 + 120})
        QVERIFY(ProcessAlarmLogTable::Insert(Record(t)));

    std::vector<ProcessAlarmLogRecord> rows{Record(1)}; // appended to, not cleared
    QVERIFY(ProcessAlarmLogTable::Select(rows, kT0, kT0 + 60, {}, 2000));
    // Both ends of the range are included: kT0 and kT0 + 60 are found and kT0 + 120 is not. The 1
    // comes from the record that was in the vector beforehand, not from the table.
    QCOMPARE(Times(rows), (std::vector<int64_t>{1, kT0, kT0 + 60}));

    rows.clear();
    // With equal bounds the range still holds that one second.
    QVERIFY(ProcessAlarmLogTable::Select(rows, kT0 + 60, kT0 + 60, {}, 2000));
    QCOMPARE(Times(rows), std::vector<int64_t>{kT0 + 60});

    // Only kT0 is removed. The row at exactly kT0 + 60 stays, so a purge keeps alarms that are as
    // old as its limit.
    QVERIFY(ProcessAlarmLogTable::DeleteBefore(kT0 + 60));
    QCOMPARE(Times(SelectAll()), (std::vector<int64_t>{kT0 + 60, kT0 + 120}));
}

void TestAlarmDatabase::updateMarksEveryMatchingRow()
{
    const ProcessAlarmLogRecord first = Record(kT0);
    QVERIFY(ProcessAlarmLogTable::Insert(first));
    QVERIFY(ProcessAlarmLogTable::Insert(first)); // the same alarm reported twice
    // This row and the three after it each differ from the first record in one field: zone, GUID,
    // code or time. None of them may be touched by the update.
    QVERIFY(ProcessAlarmLogTable::Insert(Record(kT0, "{DEV-1}", "1103", 2)));
    QVERIFY(ProcessAlarmLogTable::Insert(Record(kT0, "{DEV-2}", "1103", 1)));
    QVERIFY(ProcessAlarmLogTable::Insert(Record(kT0, "{DEV-1}", "1110", 1)));
    QVERIFY(ProcessAlarmLogTable::Insert(Record(kT0 + 1)));

    ProcessAlarmLogRecord processed = first;
    processed.m_bIsProcessed = true;
    // The result is 1 although two rows change: it does not count rows.
    QCOMPARE(ProcessAlarmLogTable::UpdateProcessed({processed}, false), 1); // the record's flag, not the bool
    QCOMPARE(CAlarmDbFixture::QueryInt("SELECT count(*) FROM ProcessAlarmLog WHERE IsProcessed = 1"), int64_t(2));

    // The opposite case: the flag is false and the argument true, and both rows go back to
    // unprocessed.
    processed.m_bIsProcessed = false;
    QCOMPARE(ProcessAlarmLogTable::UpdateProcessed({processed}, true), 1);
    QCOMPARE(CAlarmDbFixture::QueryInt("SELECT count(*) FROM ProcessAlarmLog WHERE IsProcessed = 1"), int64_t(0));
}

void TestAlarmDatabase::hostileTextsRoundTrip_data()
{
    // QByteArray instead of QString, because a QString would not keep the invalid UTF-8 bytes of
    // one row intact.
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("single quote") << QByteArray("O'Brien's panel");
    QTest::newRow("closing the statement") << QByteArray("x'); DROP TABLE ProcessAlarmLog; --");
    QTest::newRow("always true") << QByteArray("' OR '1'='1");
    QTest::newRow("double quotes and semicolons") << QByteArray("\"a\";\"b\";;");
    QTest::newRow("placeholder and percent") << QByteArray("? %s %d %n ?1 :a @b $c");
    QTest::newRow("invalid UTF-8") << QByteArray("\xff\xfe\x80\xc3(abc\xed\xa0\x80");
    QTest::newRow("100000 characters") << QByteArray(100000, '\'');
}

void TestAlarmDatabase::hostileTextsRoundTrip()
{
    QFETCH(QByteArray, text);
    const std::string strText = text.toStdString();
    // The same text goes into all five text fields, so each column is tested at once. The numbers
    // 5, 6, 7, 8 and 2 all differ, so that two swapped columns would be noticed.
    const ProcessAlarmLogRecord record(-1, kT0, strText, strText, strText, strText, 5, strText, 6, 7, 8, 2, false);

    QVERIFY(ProcessAlarmLogTable::Insert(record));
    std::vector<ProcessAlarmLogRecord> rows = SelectAll();
    QCOMPARE(rows.size(), size_t(1));
    const ProcessAlarmLogRecord& row = rows[0];
    QCOMPARE(row.m_i64OccurTime, kT0);
    QVERIFY(row.m_strGUID == strText);
    QVERIFY(row.m_strAddress == strText);
    QVERIFY(row.m_strDeviceName == strText);
    QVERIFY(row.m_strCIDCode == strText);
    QVERIFY(row.m_strUserName == strText);
    QCOMPARE(row.m_iUserType, 5);
    QCOMPARE(row.m_iZone, 6);
    QCOMPARE(row.m_iPartition, 7);
    QCOMPARE(row.m_iChannel, 8);
    QCOMPARE(row.m_iCIDEventType, 2);
    QVERIFY(!row.m_bIsProcessed);

    // The update finds the row by the same texts.
    ProcessAlarmLogRecord processed = record;
    processed.m_bIsProcessed = true;
    // The update has to match rows by text as well, so the texts pass through its condition and
    // not just through the insert.
    QCOMPARE(ProcessAlarmLogTable::UpdateProcessed({processed}, true), 1);
    QVERIFY(SelectAll().at(0).m_bIsProcessed);

    // No statement was changed by the text.
    QCOMPARE(CAlarmDbFixture::QueryInt("SELECT count(*) FROM sqlite_master WHERE type = 'table'"), int64_t(2));
    QCOMPARE(CAlarmDbFixture::QueryInt("SELECT count(*) FROM ProcessAlarmLog"), int64_t(1));
}

void TestAlarmDatabase::databaseAssignsTheId()
{
    ProcessAlarmLogRecord withId = Record(kT0 + 1);
    withId.m_iID = 777; // never written
    QVERIFY(ProcessAlarmLogTable::Insert(Record(kT0)));
    QVERIFY(ProcessAlarmLogTable::Insert(withId));

    std::vector<ProcessAlarmLogRecord> rows = SelectAll();
    QCOMPARE(rows.size(), size_t(2));
    // Puts the record inserted first at index 0, whatever order the rows came in.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.m_i64OccurTime < b.m_i64OccurTime; });
    // The database is new, so numbering starts at 1. The second row gets 2 and not the 777 it
    // carried.
    QCOMPARE(rows[0].m_iID, 1);
    QCOMPARE(rows[1].m_iID, 2);
}

void TestAlarmDatabase::executeRefusesSeveralStatements()
{
    QVERIFY(StoreSubscription(1103, 1));
    Corvel::Simulation::LogRecorder log;
    // The first statement has one placeholder and gets one value, so the parameters fit and the
    // refusal is due to the second statement.
    QVERIFY(!CCurrentKorvaneDBConn::Instance()->ExecuteNoThrow(
        "UPDATE AlarmSubscription SET OrderStatus = ?; DROP TABLE ProcessAlarmLog", {int64_t{0}}));

    QCOMPARE(CAlarmDbFixture::QueryInt("SELECT count(*) FROM sqlite_master WHERE type = 'table'"), int64_t(2));
    // The UPDATE in front must not have run either: the status is still 1, and the refusal covers
    // the whole text.
    QCOMPARE(CAlarmDbFixture::QueryInt("SELECT OrderStatus FROM AlarmSubscription"), int64_t(1));
    const auto errors = log.Entries("ERROR");
    QCOMPARE(errors.size(), size_t(1));
    QCOMPARE(errors[0].tag, std::string(kLogTag));
}

void TestAlarmDatabase::storesUtcTextInWalWithFullSync()
{
    // 365 days after the epoch is 1971-01-01, as 1970 was not a leap year. The 3661 seconds on top
    // are 1 hour, 1 minute and 1 second, so a shift by the local time zone would show in the text.
    QVERIFY(ProcessAlarmLogTable::Insert(Record(365 * 86400 + 3661)));
    QCOMPARE(CAlarmDbFixture::QueryText("SELECT OccurTime FROM ProcessAlarmLog"), std::string("1971-01-01 01:01:01"));
    QCOMPARE(CAlarmDbFixture::QueryText("PRAGMA journal_mode"), std::string("wal"));
    // SQLite keeps this setting per connection and not in the file, so the value read is that of
    // the connection the query runs on.
    QCOMPARE(CAlarmDbFixture::QueryInt("PRAGMA synchronous"), int64_t(2)); // FULL
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestAlarmDatabase)
#include "tst_AlarmDatabase.moc"
