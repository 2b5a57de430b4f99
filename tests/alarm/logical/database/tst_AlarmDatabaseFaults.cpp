// A database that cannot be used: a log line, false results, no crash, no
// hang, and the module goes on working without storage.

#include <AlarmDbFixture.h>

#include "KorvaneGlobal.h"
#include "logical/AlarmSubscriptionItem.h"
#include "logical/Database/AlarmSubscriptionTable.h"
#include "logical/Database/CurrentKorvaneDBConn.h"
#include "logical/Database/ProcessAlarmLogTable.h"
#include "logical/Log/KorvaneLog.h"

#include <corvel/Simulation.h>
#include <tabulon/SQLite3.h>

#include <QFile>
#include <QtTest>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>

using namespace KorvanePlugin;
using KorvaneTest::CAlarmDbFixture;

namespace {

constexpr int64_t kT0 = 1700000000;

// The name is a parameter so that a test can make rows large, as diskFills does with 3000
// characters.
ProcessAlarmLogRecord Record(int64_t i64Time, const std::string& strName = "Panel")
{
    return ProcessAlarmLogRecord(-1, i64Time, "{DEV-1}", "10.0.0.1", strName, "1103", 2, "operator", 1, 1, 0, 1, false);
}

std::vector<AlarmSubscriptionItem> CatalogueItems()
{
    const QVector<AlarmSubscriptionItem> items = BuildSubscriptionItems();
    return std::vector<AlarmSubscriptionItem>(items.begin(), items.end());
}

// Counts only the module's own lines, recognised by their tag, so that other log output at the
// same level does not disturb the expected numbers.
size_t CountEntries(const Corvel::Simulation::LogRecorder& log, const std::string& level)
{
    const auto entries = log.Entries(level);
    return size_t(std::count_if(entries.begin(), entries.end(),
                                [](const Corvel::Simulation::LogEntry& entry) { return entry.tag == kLogTag; }));
}

// Root passes every permission check; for the permission cases the test
// thread (and the worker it starts) give up that override for a while.
// Capabilities are per thread, so the raw system calls are used.
class CWithoutDacOverride
{
public:
    CWithoutDacOverride()
    {
        // Without root there is nothing to give up. If the current sets cannot be read, m_bActive
        // stays false and PermissionsApply() reports that to the test.
        if (geteuid() != 0 || !Get(m_saved))
            return;
        // Version 3 of the interface splits the 64-bit sets over two structures. The three
        // capabilities cleared below all have numbers under 32, so they sit in the first one.
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        // Only the effective set is reduced. The permitted set keeps these capabilities, which is
        // what allows the destructor to raise them again.
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        m_bActive = Set(reduced);
    }
    ~CWithoutDacOverride()
    {
        // Restores the sets only if the constructor changed them, otherwise m_saved may hold
        // nothing but zeros.
        if (m_bActive)
            Set(m_saved);
    }
    // True when permissions now apply to this thread.
    bool PermissionsApply() const { return geteuid() != 0 || m_bActive; }

private:
    static bool Get(__user_cap_data_struct* pData)
    {
        // The 0 is the process ID field and stands for the calling thread.
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return syscall(SYS_capget, &header, pData) == 0;
    }
    static bool Set(__user_cap_data_struct* pData)
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return syscall(SYS_capset, &header, pData) == 0;
    }

    __user_cap_data_struct m_saved[2] = {};
    bool m_bActive = false;
};

} // namespace

class TestAlarmDatabaseFaults : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void unusableFile_data();
    void unusableFile();
    void diskFills();
    void fileDeletedOrReplacedWhileLogging_data();
    void fileDeletedOrReplacedWhileLogging();
    void repeatedStatementErrorsGiveOneLinePerInterval();
};

void TestAlarmDatabaseFaults::init()
{
    // The simulated clock starts each test at the same moment as the record times.
    Corvel::Simulation::SetClock(kT0);
}

void TestAlarmDatabaseFaults::cleanup()
{
    // Runs after every test, also when a check failed halfway. Uninit therefore has to cope with a
    // module that was never started or has already been stopped.
    CKorvaneLog::Uninit();
    Corvel::Simulation::ResetClock();
}

void TestAlarmDatabaseFaults::unusableFile_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("corrupt") << "corrupt";
    QTest::newRow("unreadable") << "unreadable";
    QTest::newRow("read-only directory") << "read-only directory";
    // This row has no branch of its own in the test: it is handled by the final else.
    QTest::newRow("missing directory") << "missing directory";
}

void TestAlarmDatabaseFaults::unusableFile()
{
    QFETCH(QString, fault);
    CAlarmDbFixture db;
    QVERIFY(db.Create());
    // One good row, written before the fault, lets the end of the test show that the file was not
    // altered.
    QVERIFY(ProcessAlarmLogTable::Insert(Record(kT0)));
    // The connection must be closed before the file is tampered with. Otherwise the module would
    // keep working on the open file and never meet the fault.
    CAlarmDbFixture::CloseDatabase();
    const QString path = QString::fromStdString(db.FilePath());
    QString dir = db.Dir();

    QByteArray corruptBytes;
    if (fault == "corrupt") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 24 characters repeated 200 times give 4800 bytes, none of them a valid SQLite header.
        corruptBytes = QByteArray("This is not a database. ").repeated(200);
        file.write(corruptBytes);
    } else if (fault == "unreadable") {
        // An empty permission set is mode 0: even the owner can neither read nor write the file.
        QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
    } else if (fault == "read-only directory") {
        // The file itself stays writable, but in WAL mode SQLite needs -wal and -shm files next to
        // it, and those cannot be created in this directory.
        QVERIFY(QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                               QFileDevice::ExeOther));
    } else {
        dir += "/no such directory";
    }

    {
        // Has to come before CKorvaneLog::Init(): a new thread inherits the capabilities of the
        // thread that creates it, so the worker is restricted as well. The end of this block
        // restores them.
        CWithoutDacOverride permissions;
        if (!permissions.PermissionsApply())
            QSKIP("cannot make permissions apply to this thread");
        Corvel::Simulation::LogRecorder log;
        CAlarmDbFixture::UseDirectory(dir);
        CKorvaneLog::Init(); // the start-up purge on the broken file

        // One report of the broken file: the Fatal line of the failed open.
        QCOMPARE(CountEntries(log, "FATAL"), 1);
        // rfind with position 0 can only match at the very start, so this checks that the message
        // begins with the text.
        QCOMPARE(log.Entries("FATAL")[0].message.rfind("data base error, error code: ", 0), size_t(0));

        std::vector<AlarmSubscriptionItem> items = CatalogueItems();
        QVERIFY(!AlarmSubscriptionTable::Load(items));
        // A failed Load leaves the items at the catalogue's default, so without storage every
        // alarm still counts as subscribed.
        QVERIFY(std::all_of(items.begin(), items.end(), [](const auto& item) { return item.m_bSubscribed; }));
        // One item is marked as changed so that Save has something to write.
        items[0].m_bChanged = true;
        QVERIFY(!AlarmSubscriptionTable::Save(items));
        QVERIFY(!ProcessAlarmLogTable::Insert(Record(kT0 + 1)));
        QVERIFY(!ProcessAlarmLogTable::DeleteBefore(kT0));

        // The worker goes through a batch and stops without hanging.
        for (int i = 0; i < 30; ++i)
            CKorvaneLog::InsertLog(Record(kT0 + i));
        CKorvaneLog::UpdateProcessStatus({Record(kT0)}, true);
        CKorvaneLog::Uninit();
        // Checked after Uninit, when the worker has stopped and can no longer open or close a
        // transaction.
        QVERIFY(!CCurrentKorvaneDBConn::Instance()->InTransaction());

        std::vector<ProcessAlarmLogRecord> rows;
        // Searching is still allowed after Uninit. It reports failure through its result and adds
        // no rows.
        QVERIFY(!CKorvaneLog::Search(rows, 0, kT0 * 2, {}, 2000));
        QVERIFY(rows.empty());
        CAlarmDbFixture::CloseDatabase();
    }

    // Gives the owner access again for all four faults, the directory first. Opening the database
    // below needs write access to it for the WAL files.
    QVERIFY(QFile::setPermissions(db.Dir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    if (fault == "corrupt") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), corruptBytes); // left as it was
    } else if (fault != "missing directory") {
        // Nothing reached the file: it still holds its one row.
        CAlarmDbFixture::UseDirectory(db.Dir());
        QCOMPARE(CAlarmDbFixture::QueryInt("SELECT count(*) FROM ProcessAlarmLog"), int64_t(1));
        CAlarmDbFixture::CloseDatabase();
    }
}

void TestAlarmDatabaseFaults::diskFills()
{
    CAlarmDbFixture db;
    QVERIFY(db.Create());
    CKorvaneLog::Init();
    std::vector<AlarmSubscriptionItem> items = CatalogueItems();
    // Stores a row for every code while there is still room. The Save further down then only has
    // to update existing rows.
    QVERIFY(AlarmSubscriptionTable::Load(items));

    CCurrentKorvaneDBConn* pConn = CCurrentKorvaneDBConn::Instance();
    const int64_t pages = CAlarmDbFixture::QueryInt("PRAGMA page_count");
    QVERIFY(pages > 0);
    QCOMPARE(CAlarmDbFixture::QueryInt("PRAGMA max_page_count = " + std::to_string(pages + 2)), pages + 2);

    Corvel::Simulation::LogRecorder log;
    const std::string strLong(3000, 'x');
    int inserted = 0;
    // The long names use up the two pages after a few rows. The bound of 100 ends the loop if the
    // limit has no effect, and the check below then fails.
    while (inserted < 100 && ProcessAlarmLogTable::Insert(Record(kT0 + inserted, strLong)))
        ++inserted;
    QVERIFY2(inserted < 100, "the file never filled");
    QVERIFY(CountEntries(log, "ERROR") >= 1);
    QVERIFY(log.Entries("ERROR").back().message.find("error code: 13") != std::string::npos); // SQLITE_FULL

    // A batch on the full file: its inserts fail, the connection is not left
    // inside the transaction.
    log.Clear();
    // The gate holds the worker in a job of its own. The 25 inserts pile up behind it and are
    // worked off together after Release().
    KorvaneTest::CWorkerGate gate;
    gate.Post();
    QVERIFY(gate.WaitEntered());
    for (int i = 0; i < 25; ++i)
        CKorvaneLog::InsertLog(Record(kT0 + 1000 + i, strLong));
    gate.Release();
    // Starts as true so that the check below also fails if the function never ran on the worker.
    // Asking there, behind the queued inserts, means the batch is over by then.
    bool bInTransaction = true;
    QVERIFY(KorvaneTest::RunOnWorker([&] { bInTransaction = pConn->InTransaction(); }));
    QVERIFY(!bInTransaction);
    QVERIFY(CountEntries(log, "ERROR") >= 1);

    // Subscriptions still save (they take no new page), and once there is room
    // the log goes on.
    items[0].m_bSubscribed = false;
    items[0].m_bChanged = true;
    QVERIFY(AlarmSubscriptionTable::Save(items));
    CAlarmDbFixture::QueryInt("PRAGMA max_page_count = 1000000");
    // Counted and not assumed, since the number of rows that fitted depends on the page layout.
    const int64_t before = CAlarmDbFixture::QueryInt("SELECT count(*) FROM ProcessAlarmLog");
    CKorvaneLog::InsertLog(Record(kT0 + 5000, strLong));
    // Called without a function it serves as a barrier: the insert queued before it has been
    // handled when it returns.
    QVERIFY(KorvaneTest::RunOnWorker());
    QCOMPARE(CAlarmDbFixture::QueryInt("SELECT count(*) FROM ProcessAlarmLog"), before + 1);
    std::vector<AlarmSubscriptionItem> loaded = CatalogueItems();
    QVERIFY(AlarmSubscriptionTable::Load(loaded));
    QVERIFY(!loaded[0].m_bSubscribed);
}

// Combines two faults with two moments. The change happens either while the worker is idle or
// while inserts are already waiting for it.
void TestAlarmDatabaseFaults::fileDeletedOrReplacedWhileLogging_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("bDuringBatch");
    QTest::newRow("deleted") << "deleted" << false;
    QTest::newRow("deleted during a batch") << "deleted" << true;
    QTest::newRow("replaced by an older file") << "replaced" << false;
    QTest::newRow("replaced during a batch") << "replaced" << true;
}

void TestAlarmDatabaseFaults::fileDeletedOrReplacedWhileLogging()
{
    QFETCH(QString, fault);
    QFETCH(bool, bDuringBatch);
    constexpr int kAfter = 40; // more than a batch's threshold
    CAlarmDbFixture db;
    QVERIFY(db.Create());
    CKorvaneLog::Init();
    // These five make sure the connection is open on the original file. They are lost with it, so
    // they are not part of the final count.
    for (int i = 0; i < 5; ++i)
        CKorvaneLog::InsertLog(Record(kT0 + i));
    QVERIFY(KorvaneTest::RunOnWorker());
    QCOMPARE(CAlarmDbFixture::QueryInt("SELECT count(*) FROM ProcessAlarmLog"), int64_t(5));

    Corvel::Simulation::LogRecorder log;
    KorvaneTest::CWorkerGate gate;
    if (bDuringBatch) {
        // The inserts queue up behind the gate and run as one batch.
        gate.Post();
        QVERIFY(gate.WaitEntered());
        for (int i = 0; i < kAfter; ++i)
            CKorvaneLog::InsertLog(Record(kT0 + 100 + i));
    }
    const QString path = QString::fromStdString(db.FilePath());
    // On Linux a deleted file stays usable for whoever has it open, so inserts could go on
    // succeeding into a file that no longer has a name. The side files go too, as a leftover -wal
    // belongs to the removed database.
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
    if (fault == "replaced") {
        // An older file with the subscription choices only.
        const std::string older = db.FilePath() + ".older";
        {
            Tabulon::CSQLite3Conn conn;
            conn.Open(older, true, std::string());
            // There is no ProcessAlarmLog table in this file, so the module has to create it
            // before the alarms can be stored.
            conn.Execute("CREATE TABLE AlarmSubscription (CIDCode TEXT, OrderStatus INTEGER)");
            conn.Execute("INSERT INTO AlarmSubscription VALUES ('1103', 0)");
        }
        // The inner block has closed the connection by now, so the file is complete when it takes
        // over the name.
        QVERIFY(QFile::rename(QString::fromStdString(older), path));
    }
    if (bDuringBatch) {
        gate.Release();
    } else {
        for (int i = 0; i < kAfter; ++i)
            CKorvaneLog::InsertLog(Record(kT0 + 100 + i));
    }
    QVERIFY(KorvaneTest::RunOnWorker());

    const auto errors = log.Entries("ERROR");
    // Forty inserts are affected, yet the loss of the file is reported once.
    QCOMPARE(CountEntries(log, "ERROR"), size_t(1));
    QVERIFY2(errors[0].message.find("removed or replaced") != std::string::npos, errors[0].message.c_str());

    // What a reader of the file under the name sees: every alarm since.
    CKorvaneLog::Uninit();
    // A separate connection opened by name sees only the file that is there now. The module's own
    // connection could still be showing rows from the removed one.
    Tabulon::CSQLite3Conn reader;
    reader.Open(db.FilePath(), false, std::string());
    Tabulon::CSQLite3Recordset rows;
    reader.Execute("SELECT count(*), min(OccurTime) FROM ProcessAlarmLog", rows);
    // 40 and not 45: the five early alarms went with the old file. The earliest time must be kT0 +
    // 100, as losing the first alarm after the change would make it kT0 + 101.
    QCOMPARE(rows.GetInt(0), kAfter);
    QCOMPARE(rows.GetDateTime(1), kT0 + 100);
    if (fault == "replaced") {
        Tabulon::CSQLite3Recordset kept;
        reader.Execute("SELECT OrderStatus FROM AlarmSubscription WHERE CIDCode = '1103'", kept);
        QVERIFY(!kept.IsEOF());
        // The choice in the older file is kept: adding the log table must not reset code 1103 to
        // subscribed.
        QCOMPARE(kept.GetInt(0), 0);
    }
}

void TestAlarmDatabaseFaults::repeatedStatementErrorsGiveOneLinePerInterval()
{
    // A clock of its own: earlier cases' reports must not hold this one back.
    Corvel::Simulation::SetClock(kT0 + 86400);
    CAlarmDbFixture db;
    QVERIFY(db.Create());
    // With the table gone, every insert fails in the same way while the connection itself stays
    // usable.
    QVERIFY(CCurrentKorvaneDBConn::Instance()->ExecuteNoThrow("DROP TABLE ProcessAlarmLog"));

    Corvel::Simulation::LogRecorder log;
    constexpr int kFailures = 1000;
    // The clock stands still during the loop, since only the record times advance. All 1000
    // failures therefore fall into one interval.
    for (int i = 0; i < kFailures; ++i)
        QVERIFY(!ProcessAlarmLogTable::Insert(Record(kT0 + i)));
    QCOMPARE(CountEntries(log, "ERROR"), size_t(1));
    QVERIFY(log.Entries("ERROR")[0].message.find("no such table") != std::string::npos);

    // 11 seconds are enough to end the interval, so the next failure is logged again.
    Corvel::Simulation::AdvanceClock(11);
    QVERIFY(!ProcessAlarmLogTable::Insert(Record(kT0)));
    QCOMPARE(CountEntries(log, "ERROR"), size_t(2));
    const std::string second = log.Entries("ERROR")[1].message;
    // Of the 1000 earlier failures the first had its own line, which leaves 999 that were held
    // back. The failure that triggers this line is not counted among them.
    QVERIFY2(second.find("failed 999 more times") != std::string::npos, second.c_str());
}

QTEST_GUILESS_MAIN(TestAlarmDatabaseFaults)
#include "tst_AlarmDatabaseFaults.moc"
