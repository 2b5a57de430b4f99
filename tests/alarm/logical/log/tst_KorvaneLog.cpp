/*
 * Drives the alarm log through its public calls and checks the outcome from three sides: the SQL
 * statements executed, the log lines written and the rows left in the database. InsertLog and
 * UpdateProcessStatus queue work for a worker thread, so the tests hold that worker with a gate,
 * fill the queue to a known length and then release it. Uninit and RunOnWorker serve as the points
 * after which the queued work is known to be done. Each test gets a new database, a fixed clock
 * and a running log from init, and cleanup stops the log again.
 */
#include <AlarmDbFixture.h>

#include "KorvaneGlobal.h"
#include "logical/AlarmSubscriptionItem.h"
#include "logical/Database/AlarmSubscriptionTable.h"
#include "logical/Database/CurrentKorvaneDBConn.h"
#include "logical/Database/ProcessAlarmLogTable.h"
#include "logical/Log/KorvaneLog.h"
#include "logical/Log/LogWorker.h"

#include <corvel/Simulation.h>
#include <tabulon/Simulation.h>

#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>

using namespace KorvanePlugin;
using KorvaneTest::CAlarmDbFixture;
using KorvaneTest::CWorkerGate;
using KorvaneTest::RunOnWorker;
using KorvaneTest::StatementShape;

namespace {

constexpr int64_t kT0 = 1700000000;
constexpr int64_t kDay = 86400;
const char* const kBatchLine = "Log db start a transaction.";

// The code is given as the text "1103" while Search takes codes as numbers, so the filter {1103}
// in searchRefusesMinusOne matches these records.
ProcessAlarmLogRecord Record(int64_t i64Time, int iZone = 1)
{
    return ProcessAlarmLogRecord(-1, i64Time, "{DEV-1}", "10.0.0.1", "Panel", "1103", 2, "operator", iZone, 1, 0, 1,
                                 false);
}

std::vector<AlarmSubscriptionItem> CatalogueItems()
{
    const QVector<AlarmSubscriptionItem> items = BuildSubscriptionItems();
    return std::vector<AlarmSubscriptionItem>(items.begin(), items.end());
}

int64_t RowCount()
{
    return CAlarmDbFixture::QueryInt("SELECT count(*) FROM ProcessAlarmLog");
}

// Start and end are the same second, so this relies on Select including both ends of its range.
// True needs a successful select as well as a row.
bool HasRowAt(int64_t i64Time)
{
    std::vector<ProcessAlarmLogRecord> rows;
    return ProcessAlarmLogTable::Select(rows, i64Time, i64Time, {}, 2000) && !rows.empty();
}

std::vector<std::string> BatchLines(const Corvel::Simulation::LogRecorder& log)
{
    std::vector<std::string> lines;
    for (const Corvel::Simulation::LogEntry& entry : log.Entries("INFO")) {
        // Compares only the start of the message, because the counts that follow differ from batch
        // to batch.
        if (entry.tag == kLogTag && entry.message.rfind(kBatchLine, 0) == 0)
            lines.push_back(entry.message);
    }
    return lines;
}

} // namespace

class TestKorvaneLog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void batchStartsWithTheTwentyFirstWaitingTask();
    void purgeRunsAtInitAndThenOnlyAfterADay();
    void searchRefusesMinusOne_data();
    void searchRefusesMinusOne();
    void uninitRunsEveryQueuedTask();
    void saveAndSearchWaitForTheWorkersBatch();

private:
    // One recorder serves the whole run, so init has to clear it for each test.
    std::unique_ptr<Tabulon::Simulation::StatementRecorder> m_pStatements;
    std::unique_ptr<CAlarmDbFixture> m_pDb;
};

void TestKorvaneLog::initTestCase()
{
    m_pStatements = std::make_unique<Tabulon::Simulation::StatementRecorder>();
}

void TestKorvaneLog::init()
{
    // The clock must be set before CKorvaneLog::Init, which purges old rows by the current time.
    Corvel::Simulation::SetClock(kT0);
    m_pDb = std::make_unique<CAlarmDbFixture>();
    QVERIFY(m_pDb->Create());
    CKorvaneLog::Init();
    // Drops the statements that creating the database and starting the log have caused, so that a
    // test sees its own only.
    m_pStatements->Clear();
}

void TestKorvaneLog::cleanup()
{
    CKorvaneLog::Uninit();
    Corvel::Simulation::ResetClock();
}

void TestKorvaneLog::batchStartsWithTheTwentyFirstWaitingTask()
{
    Corvel::Simulation::LogRecorder log;
    CWorkerGate gate;
    gate.Post();
    QVERIFY(gate.WaitEntered());

    for (int i = 0; i < 19; ++i)
        CKorvaneLog::InsertLog(Record(kT0 + i));
    CKorvaneLog::UpdateProcessStatus({Record(kT0)}, true);
    // 19 inserts and one update wait. The gate's own task is already running and does not count.
    QCOMPARE(LogWorker().GetWorkTaskCount(), 20);
    QVERIFY(BatchLines(log).empty());

    CKorvaneLog::InsertLog(Record(kT0 + 19));
    QCOMPARE(BatchLines(log),
             std::vector<std::string>{"Log db start a transaction. Begin count: 1, Commit count: 1, Task count: 21"});
    // The 21 waiting tasks plus the begin and the commit that the batch added.
    QCOMPARE(LogWorker().GetWorkTaskCount(), 23);

    // While that batch is pending no second one starts, however long the queue.
    for (int i = 0; i < 40; ++i)
        CKorvaneLog::InsertLog(Record(kT0 + 100 + i));
    CKorvaneLog::UpdateProcessStatus({Record(kT0 + 100)}, true);
    QCOMPARE(BatchLines(log).size(), size_t(1));

    // Once the commit has run, the first task behind it finds 40 still waiting
    // and starts the next batch: a burst is not left to commit row by row.
    // (Uninit waits for the queue without adding a task to it.)
    gate.Release();
    CKorvaneLog::Uninit();
    // The begin went to the front of the queue and the commit behind the 21st task, giving B I*19
    // U I C. The next insert runs outside any transaction and opens the second batch around the 39
    // inserts and the update left.
    QCOMPARE(StatementShape(m_pStatements->Statements()), std::string("B I*19 U I C I B I*39 U C"));
    QCOMPARE(BatchLines(log).size(), size_t(2));
    QCOMPARE(BatchLines(log)[1],
             std::string("Log db start a transaction. Begin count: 1, Commit count: 1, Task count: 40"));
    // 19 + 1 inserts from the first burst and 40 from the second; the updates add no rows.
    QCOMPARE(RowCount(), int64_t(60));

    // With the batches done, a new burst from the GUI starts one again.
    CKorvaneLog::Init();
    CWorkerGate second;
    second.Post();
    QVERIFY(second.WaitEntered());
    for (int i = 0; i < 21; ++i)
        CKorvaneLog::InsertLog(Record(kT0 + 200 + i));
    QCOMPARE(BatchLines(log).size(), size_t(3));
}

void TestKorvaneLog::purgeRunsAtInitAndThenOnlyAfterADay()
{
    // Stops the log that init started, so that the rows below are in place before the Init under
    // test purges.
    CKorvaneLog::Uninit();
    const int64_t old31 = kT0 - 31 * kDay;
    // 29.5 days old: young enough to survive the purge at Init, but 30.5 days old once the clock
    // moves on a day. It can therefore show whether the later insert purged.
    const int64_t old29 = kT0 - 29 * kDay - kDay / 2;
    QVERIFY(ProcessAlarmLogTable::Insert(Record(old31)));
    QVERIFY(ProcessAlarmLogTable::Insert(Record(old29)));
    QVERIFY(ProcessAlarmLogTable::Insert(Record(kT0)));

    // At Init, on the calling thread.
    CKorvaneLog::Init();
    QVERIFY(!HasRowAt(old31));
    QVERIFY(HasRowAt(old29));

    // An insert exactly a day later: not yet past the next purge time.
    Corvel::Simulation::SetClock(kT0 + kDay);
    CKorvaneLog::InsertLog(Record(kT0 + kDay));
    // The insert and its purge run on the worker, so the row check has to wait for it.
    QVERIFY(RunOnWorker());
    QVERIFY(HasRowAt(old29));

    // One second later the insert purges, and the next purge is a day ahead.
    Corvel::Simulation::SetClock(kT0 + kDay + 1);
    CKorvaneLog::InsertLog(Record(kT0 + kDay + 1));
    QVERIFY(RunOnWorker());
    QVERIFY(!HasRowAt(old29));
    QVERIFY(HasRowAt(kT0));

    const int64_t oldAgain = kT0 + kDay + 1 - 31 * kDay;
    QVERIFY(ProcessAlarmLogTable::Insert(Record(oldAgain)));
    // Exactly one day after the last purge, which is again not past the limit. The row is 32 days
    // old by now and still stays.
    Corvel::Simulation::SetClock(kT0 + 2 * kDay + 1);
    CKorvaneLog::InsertLog(Record(kT0 + 2 * kDay + 1));
    QVERIFY(RunOnWorker());
    QVERIFY(HasRowAt(oldAgain));

    // Without inserts nothing purges, however late it gets.
    Corvel::Simulation::SetClock(kT0 + 40 * kDay);
    CKorvaneLog::UpdateProcessStatus({Record(kT0)}, true);
    QVERIFY(RunOnWorker());
    QVERIFY(HasRowAt(oldAgain));
}

void TestKorvaneLog::searchRefusesMinusOne_data()
{
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("end");
    QTest::addColumn<bool>("result");
    // The values are cast because QtTest wants the streamed type to match the column type, and
    // int64_t need not be the same type as qint64.
    QTest::newRow("start -1") << qint64(-1) << qint64(kT0 * 2) << false;
    QTest::newRow("end -1") << qint64(0) << qint64(-1) << false;
    QTest::newRow("both -1") << qint64(-1) << qint64(-1) << false;
    QTest::newRow("valid range") << qint64(0) << qint64(kT0 * 2) << true;
}

void TestKorvaneLog::searchRefusesMinusOne()
{
    QFETCH(qint64, start);
    QFETCH(qint64, end);
    QFETCH(bool, result);
    QVERIFY(ProcessAlarmLogTable::Insert(Record(kT0)));
    m_pStatements->Clear();

    // The vector starts with one row to show that Search appends: a valid range gives 2 rows, a
    // refused one leaves the 1 untouched.
    std::vector<ProcessAlarmLogRecord> rows{Record(1)};
    QCOMPARE(CKorvaneLog::Search(rows, start, end, {1103}, 2000), result);
    QCOMPARE(rows.size(), size_t(result ? 2 : 1));
    // A refused search must not reach the database at all, hence no statement.
    QCOMPARE(StatementShape(m_pStatements->Statements()), std::string(result ? "S" : ""));
}

void TestKorvaneLog::uninitRunsEveryQueuedTask()
{
    CWorkerGate gate;
    gate.Post();
    QVERIFY(gate.WaitEntered());
    // 50 tasks are more than the 21 that start a batch, so Uninit is called with a transaction
    // still to be committed.
    for (int i = 0; i < 50; ++i)
        CKorvaneLog::InsertLog(Record(kT0 + i));
    gate.Release();
    CKorvaneLog::Uninit();

    QVERIFY(!LogWorker().IsRunning());
    QCOMPARE(RowCount(), int64_t(50));
    QVERIFY(!CCurrentKorvaneDBConn::Instance()->InTransaction());
}

void TestKorvaneLog::saveAndSearchWaitForTheWorkersBatch()
{
    std::vector<AlarmSubscriptionItem> items = CatalogueItems();
    QVERIFY(AlarmSubscriptionTable::Load(items));
    items[5].m_bSubscribed = false;
    items[5].m_bChanged = true;

    // Hold the worker inside its batch transaction, before the batch's inserts.
    CWorkerGate front;
    CWorkerGate inside;
    front.Post();
    QVERIFY(front.WaitEntered());
    inside.Post();
    // The gate named inside waits in the queue too, so the 20th insert is the 21st waiting task
    // and starts the batch. Its begin goes ahead of that gate, which then stops the worker within
    // the transaction.
    for (int i = 0; i < 20; ++i)
        CKorvaneLog::InsertLog(Record(kT0 + i));
    m_pStatements->Clear();
    front.Release();
    QVERIFY(inside.WaitEntered());
    QVERIFY(CCurrentKorvaneDBConn::Instance()->InTransaction());

    std::atomic<int> started{0};
    bool bSaved = false;
    bool bSearched = false;
    std::vector<ProcessAlarmLogRecord> found;
    std::thread saver([&] {
        ++started;
        bSaved = AlarmSubscriptionTable::Save(items);
    });
    std::thread searcher([&] {
        ++started;
        bSearched = CKorvaneLog::Search(found, 0, kT0 * 2, {}, 2000);
    });
    // This shows only that both threads have reached their calls, not that they are already
    // waiting for the connection.
    QTRY_COMPARE(started.load(), 2);
    inside.Release();
    saver.join();
    searcher.join();

    // The search saw the whole batch, the save neither failed nor ended the
    // worker's transaction.
    QVERIFY(bSearched);
    QCOMPARE(found.size(), size_t(20));
    QVERIFY(bSaved);

    const std::vector<Tabulon::Simulation::StatementRecord> records = m_pStatements->Records();
    QVERIFY(!records.empty());
    std::vector<std::string> workerStatements;
    size_t i = 0;
    // The worker's statements must form one unbroken run at the start. A statement of another
    // thread inside the batch would end this loop early and spoil the shape.
    for (; i < records.size() && records[i].thread == inside.WorkerThread(); ++i)
        workerStatements.push_back(records[i].sql);
    QCOMPARE(StatementShape(workerStatements), std::string("B I*20 C"));
    std::vector<std::string> others;
    for (; i < records.size(); ++i)
        others.push_back(records[i].sql);
    // Either thread may get the connection first, but the save's transaction stays whole. It holds
    // one update because a single item was marked as changed.
    QVERIFY(StatementShape(others) == "B U C S" || StatementShape(others) == "S B U C");

    std::vector<AlarmSubscriptionItem> loaded = CatalogueItems();
    QVERIFY(AlarmSubscriptionTable::Load(loaded));
    QVERIFY(!loaded[5].m_bSubscribed);
}

// No widgets are used, so a core application is enough. The moc output is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestKorvaneLog)
#include "tst_KorvaneLog.moc"
