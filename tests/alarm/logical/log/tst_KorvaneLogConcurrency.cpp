// The three users of the one connection at once: the worker inserting in
// batches, the GUI thread saving the subscription, a search thread reading.

#include <AlarmDbFixture.h>

#include "logical/AlarmSubscriptionItem.h"
#include "logical/Database/AlarmSubscriptionTable.h"
#include "logical/Log/KorvaneLog.h"

#include <corvel/Simulation.h>

#include <QtTest>

#include <atomic>
#include <mutex>
#include <thread>

using namespace KorvanePlugin;
using KorvaneTest::CAlarmDbFixture;
using KorvaneTest::CWorkerGate;

namespace {

constexpr int64_t kT0 = 1700000000;
constexpr int kBatch = 21; // the 21st waiting task closes the batch
constexpr int kRounds = 25;

ProcessAlarmLogRecord Record(int64_t i64Time)
{
    return ProcessAlarmLogRecord(-1, i64Time, "{DEV-1}", "10.0.0.1", "Panel", "1103", 2, "operator", 1, 1, 0, 1, false);
}

std::vector<AlarmSubscriptionItem> CatalogueItems()
{
    const QVector<AlarmSubscriptionItem> items = BuildSubscriptionItems();
    return std::vector<AlarmSubscriptionItem>(items.begin(), items.end());
}

} // namespace

// Relies on batches being atomic: rows are only ever added in committed groups of 21, so a search
// that returns any other multiple has seen a transaction half done.
class TestKorvaneLogConcurrency : public QObject
{
    Q_OBJECT

private slots:
    void workerGuiAndSearchShareTheConnection();
};

void TestKorvaneLogConcurrency::workerGuiAndSearchShareTheConnection()
{
    Corvel::Simulation::SetClock(kT0);
    CAlarmDbFixture db;
    QVERIFY(db.Create());
    CKorvaneLog::Init();
    std::vector<AlarmSubscriptionItem> items = CatalogueItems();
    // Fills the items from the database first, so the flips below start from the stored choices.
    QVERIFY(AlarmSubscriptionTable::Load(items));

    std::atomic<bool> stop{false};
    std::atomic<int> searches{0};
    std::mutex seenMutex;
    std::vector<size_t> seen;      // row counts the searches saw
    std::atomic<bool> searchFailed{false};
    std::thread searcher([&] {
        while (!stop) {
            std::vector<ProcessAlarmLogRecord> rows;
            if (!CKorvaneLog::Search(rows, 0, kT0 * 2, {}, 2000))
                searchFailed = true;
            // Covers the push and the counter, so a counted search has its row count in the list.
            std::lock_guard<std::mutex> lock(seenMutex);
            seen.push_back(rows.size());
            ++searches;
        }
    });

    int saveFailures = 0;
    for (int round = 0; round < kRounds; ++round) {
        // Each round is one batch: the worker is held while the burst queues.
        CWorkerGate gate;
        gate.Post();
        // With the gate's task running rather than waiting, the 21 inserts are exactly the waiting
        // tasks that make one batch.
        QVERIFY(gate.WaitEntered());
        for (int i = 0; i < kBatch; ++i)
            CKorvaneLog::InsertLog(Record(kT0 + round * kBatch + i));
        gate.Release();

        // The GUI saves while the batch runs.
        items[round % 159].m_bSubscribed = !items[round % 159].m_bSubscribed;
        items[round % 159].m_bChanged = true;
        if (!AlarmSubscriptionTable::Save(items))
            ++saveFailures;
        // Same time and fields as the first alarm of this round, so one row per round ends up
        // processed.
        ProcessAlarmLogRecord processed = Record(kT0 + round * kBatch);
        processed.m_bIsProcessed = true;
        CKorvaneLog::UpdateProcessStatus({processed}, true);
        // Empties the queue before the next round. Leftover tasks would count towards the next
        // batch and shift its borders away from multiples of 21.
        QVERIFY(KorvaneTest::RunOnWorker());
    }
    // The writes are finished here, so 20 more searches guarantee that the last one saw all rows.
    const int target = searches + 20;
    QTRY_VERIFY(searches >= target);
    stop = true;
    // The searcher looks at the flag between searches only, so this waits for the current one. The
    // log is stopped after that, with no search under way.
    searcher.join();
    CKorvaneLog::Uninit();

    QCOMPARE(saveFailures, 0);
    QVERIFY(!searchFailed);
    {
        std::lock_guard<std::mutex> lock(seenMutex);
        // A search before the first commit sees 0 rows, which passes as a multiple too.
        for (size_t count : seen)
            QVERIFY2(count % kBatch == 0, qPrintable(QStringLiteral("a search saw %1 rows").arg(count)));
        // 25 rounds of 21 alarms make 525 rows.
        QCOMPARE(seen.back(), size_t(kRounds * kBatch));
    }
    QCOMPARE(CAlarmDbFixture::QueryInt("SELECT count(*) FROM ProcessAlarmLog"), int64_t(kRounds * kBatch));
    QCOMPARE(CAlarmDbFixture::QueryInt("SELECT count(*) FROM ProcessAlarmLog WHERE IsProcessed = 1"), int64_t(kRounds));

    std::vector<AlarmSubscriptionItem> loaded = CatalogueItems();
    QVERIFY(AlarmSubscriptionTable::Load(loaded));
    // Compares every item, so a save that touched an unchanged choice would show up as well.
    for (size_t i = 0; i < items.size(); ++i)
        QCOMPARE(loaded[i].m_bSubscribed, items[i].m_bSubscribed);
    Corvel::Simulation::ResetClock();
}

QTEST_GUILESS_MAIN(TestKorvaneLogConcurrency)
#include "tst_KorvaneLogConcurrency.moc"
