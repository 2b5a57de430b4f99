// Alarm intake to the log: records posted through CKorvaneLog::InsertLog until
// a second connection sees every one of them committed, against raw libsqlite3 inserting the same
// rows with one prepared statement in one transaction (WAL, synchronous FULL),
// and raw libsqlite3 preparing the statement for every row, as the wrapper does.
// Then a steady stream: does the worker keep up, and how long does the queue get?
//
// Sizes: KORVANE_BENCH_ALARM_LOG_ROWS (100000), KORVANE_BENCH_ALARM_LOG_STEADY_SECONDS (5),
// KORVANE_BENCH_ALARM_LOG_STEADY_RATE (2000 records/s).

#include <AlarmDbFixture.h>
#include <BenchSupport.h>

#include "logical/Database/ProcessAlarmLogRecord.h"
#include "logical/Log/KorvaneLog.h"
#include "logical/Log/LogWorker.h"

#include <corvel/TimeUtil.h>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

using namespace KorvanePlugin;
using KorvaneBench::EnvInt;
using KorvaneBench::Fail;
using KorvaneBench::Median;
using Clock = std::chrono::steady_clock;

namespace {

// Row i is stamped this many seconds plus i, so the times rise by one second and never repeat
// within a run.
constexpr int64_t kT0 = 1700000000;

// The twelve placeholders are bound by position in BM_RawSqliteInsert, so a change to the column
// order here must be made to the bind calls as well.
const char* const kInsertSql =
    "INSERT INTO ProcessAlarmLog (OccurTime, StrGUID, Address, DeviceName, CIDCode, UserType, UserName, Zone, "
    "Partition, Channel, CIDEventType, IsProcessed)VALUES (?,?,?,?,?,?,?,? ,? ,? ,? ,?) ";

const int g_rows = EnvInt("KORVANE_BENCH_ALARM_LOG_ROWS", 100000);
const int g_steadySeconds = EnvInt("KORVANE_BENCH_ALARM_LOG_STEADY_SECONDS", 5);
// Must be at least 1, because BM_KorvaneLogSteady divides one second by it.
const int g_steadyRate = EnvInt("KORVANE_BENCH_ALARM_LOG_STEADY_RATE", 2000);

// Results for the closing summary: every run's rate, the median reported.
std::vector<double> g_moduleRates;
std::vector<double> g_rawRates;
std::vector<double> g_rawPreparePerRowRates;
// These three are written only after the steady run has passed its row count check. If it failed
// or was filtered out they stay 0, and main leaves its line out of the summary.
int g_steadyMaxQueue = 0;
double g_steadyDrainMs = 0;
double g_steadyLateMs = 0;

// Depends on i alone, so the module and raw SQLite are given identical rows. For example, i = 100
// gives "Alarm host 4", zone 36 and partition 4.
ProcessAlarmLogRecord Row(int i)
{
    return ProcessAlarmLogRecord(-1, kT0 + i, "{6F1C2B9E-3A4D-4E5F-8A7B-1C2D3E4F5A6B}", "192.168.1.64",
                                 "Alarm host " + std::to_string(i % 16), "1103", 1, "operator", i % 64, i % 8, 0, 1,
                                 false);
}

// Rows of the log as another connection sees them: committed rows only.
int64_t CommittedRows(sqlite3* pReader)
{
    sqlite3_stmt* pStmt = nullptr;
    // Stays -1 if the query fails. No expected row count equals that, so WaitCommitted simply
    // tries again until its deadline.
    int64_t i64Rows = -1;
    if (sqlite3_prepare_v2(pReader, "SELECT count(*) FROM ProcessAlarmLog", -1, &pStmt, nullptr) == SQLITE_OK &&
        sqlite3_step(pStmt) == SQLITE_ROW)
        i64Rows = sqlite3_column_int64(pStmt, 0);
    // Finalizing also ends the read transaction, so that the next call sees commits made since. A
    // null statement is accepted.
    sqlite3_finalize(pStmt);
    return i64Rows;
}

// Waits until the reader sees the rows committed; false after a minute.
bool WaitCommitted(sqlite3* pReader, int64_t i64Rows)
{
    const auto deadline = Clock::now() + std::chrono::minutes(1);
    // Waits for the exact count, so surplus rows also run into the deadline.
    while (CommittedRows(pReader) != i64Rows) {
        if (Clock::now() > deadline)
            return false;
        // The poll interval and the count query are part of the measured time, so the end found
        // may trail the real commit by about one round.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

void BM_KorvaneLogInsert(benchmark::State& state)
{
    const int rows = int(state.range(0));
    for (auto _ : state) {
        // The database, the records and the second connection are made with the timer stopped, so
        // neither the library's time nor the rates below include them.
        state.PauseTiming();
        // Declared before Init and destroyed at the end of the iteration. Every way out after Init
        // calls Uninit first, so the log is shut down before its database fixture goes away.
        KorvaneTest::CAlarmDbFixture db;
        if (!db.Create()) {
            Fail(state, "no database");
            return;
        }
        CKorvaneLog::Init();
        std::vector<ProcessAlarmLogRecord> records;
        records.reserve(size_t(rows));
        for (int i = 0; i < rows; ++i)
            records.push_back(Row(i));
        sqlite3* pReader = nullptr;
        if (sqlite3_open_v2(db.FilePath().c_str(), &pReader, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            // A failed open can still hand back a connection that has to be closed, and closing
            // null does nothing.
            sqlite3_close_v2(pReader);
            CKorvaneLog::Uninit();
            Fail(state, "no second connection");
            return;
        }
        state.ResumeTiming();

        const auto start = Clock::now();
        for (const ProcessAlarmLogRecord& record : records)
            CKorvaneLog::InsertLog(record);
        // Taken before the wait, so posted - start is the cost to the posting thread alone, while
        // drained - start also covers the writing.
        const auto posted = Clock::now();
        // Done when the rows are committed, not when the last task has run:
        // a batch's commit may still wait behind it.
        const bool bCommitted = WaitCommitted(pReader, rows);
        const auto drained = Clock::now();

        state.PauseTiming();
        sqlite3_close_v2(pReader);
        if (!bCommitted) {
            CKorvaneLog::Uninit();
            Fail(state, "not every row was committed");
            return;
        }
        const double seconds = std::chrono::duration<double>(drained - start).count();
        // Only complete runs get here, so a failed one does not distort the median. 100,000 rows
        // in 2 seconds count as 50,000 rows per second.
        g_moduleRates.push_back(rows / seconds);
        state.counters["rows_per_s"] = g_moduleRates.back();
        state.counters["gui_post_us_per_row"] = std::chrono::duration<double, std::micro>(posted - start).count() / rows;
        CKorvaneLog::Uninit();
        state.ResumeTiming();
    }
}

// Keeps the first error: the benchmark fails with it once its timer is paused,
// as the library allows no pause or resume after an error.
void Check(int rc, int expected, sqlite3* pDb, std::string& strError)
{
    // The message is copied at once, because later calls on the connection may overwrite SQLite's
    // own text. A null connection, left by an open that could not allocate one, gets a fixed text.
    if (rc != expected && strError.empty())
        strError = pDb ? sqlite3_errmsg(pDb) : "no database connection";
}

// range(1) = 1: prepare the statement for every row, as a wrapper without a
// statement cache does; shows what preparing costs.
void BM_RawSqliteInsert(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const bool bPreparePerRow = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new directory for each iteration, so the row count at the end covers this run alone.
        // It is removed on leaving the scope, after the connection has been closed.
        QTemporaryDir dir;
        const std::string path = QDir(dir.path()).filePath("CurrentKorvane").toStdString();
        if (!KorvaneTest::CreateSchemaFile(path)) {
            Fail(state, "no database");
            return;
        }
        std::vector<ProcessAlarmLogRecord> records;
        records.reserve(size_t(rows));
        for (int i = 0; i < rows; ++i)
            records.push_back(Row(i));
        sqlite3* pDb = nullptr;
        std::string strError;
        Check(sqlite3_open_v2(path.c_str(), &pDb, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK, pDb, strError);
        Check(sqlite3_exec(pDb, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), SQLITE_OK, pDb, strError);
        Check(sqlite3_exec(pDb, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr), SQLITE_OK, pDb, strError);
        if (!strError.empty()) {
            sqlite3_close_v2(pDb);
            Fail(state, strError.c_str());
            return;
        }
        state.ResumeTiming();

        const auto start = Clock::now();
        sqlite3_stmt* pStmt = nullptr;
        // Takes the write lock at the start. With a single transaction around all rows, the cost
        // of syncing a commit is paid once and not per row.
        Check(sqlite3_exec(pDb, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK, pDb, strError);
        if (!bPreparePerRow)
            Check(sqlite3_prepare_v2(pDb, kInsertSql, -1, &pStmt, nullptr), SQLITE_OK, pDb, strError);
        // An error does not leave the loop. It is kept in strError and reported once the timer has
        // been paused.
        for (const ProcessAlarmLogRecord& record : records) {
            if (bPreparePerRow)
                Check(sqlite3_prepare_v2(pDb, kInsertSql, -1, &pStmt, nullptr), SQLITE_OK, pDb, strError);
            // The time is bound as text, and making that text for each row is part of the measured
            // work.
            const std::string time = Corvel::TimeUtil::TimeT2StrDatetime(record.m_i64OccurTime);
            // SQLITE_TRANSIENT makes SQLite copy the text. The time string ends with this turn of
            // the loop, while a reused statement keeps its bindings after a reset and would be
            // left with a dangling pointer.
            sqlite3_bind_text(pStmt, 1, time.data(), int(time.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(pStmt, 2, record.m_strGUID.data(), int(record.m_strGUID.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(pStmt, 3, record.m_strAddress.data(), int(record.m_strAddress.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(pStmt, 4, record.m_strDeviceName.data(), int(record.m_strDeviceName.size()),
                              SQLITE_TRANSIENT);
            sqlite3_bind_text(pStmt, 5, record.m_strCIDCode.data(), int(record.m_strCIDCode.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(pStmt, 6, record.m_iUserType);
            sqlite3_bind_text(pStmt, 7, record.m_strUserName.data(), int(record.m_strUserName.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(pStmt, 8, record.m_iZone);
            sqlite3_bind_int64(pStmt, 9, record.m_iPartition);
            sqlite3_bind_int64(pStmt, 10, record.m_iChannel);
            sqlite3_bind_int64(pStmt, 11, record.m_iCIDEventType);
            sqlite3_bind_int64(pStmt, 12, record.m_bIsProcessed ? 1 : 0);
            // A finished insert returns SQLITE_DONE and not SQLITE_OK, hence the different
            // expected value.
            Check(sqlite3_step(pStmt), SQLITE_DONE, pDb, strError);
            if (bPreparePerRow) {
                sqlite3_finalize(pStmt);
                // Cleared so that the finalize after the loop does not release the same statement
                // twice.
                pStmt = nullptr;
            } else {
                // Without the reset, the bind calls of the next row would be refused. Old bindings
                // survive it, but all twelve are set again for each row.
                sqlite3_reset(pStmt);
            }
        }
        sqlite3_finalize(pStmt);
        // Inside the measured span, since with synchronous FULL the commit includes the sync to
        // disk.
        Check(sqlite3_exec(pDb, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK, pDb, strError);
        const auto done = Clock::now();

        state.PauseTiming();
        // Skipped after an earlier error, whose message says more than a wrong count would.
        if (strError.empty() && CommittedRows(pDb) != rows)
            strError = "the baseline lost rows";
        if (!strError.empty()) {
            sqlite3_close_v2(pDb);
            Fail(state, strError.c_str());
            return;
        }
        const double rate = rows / std::chrono::duration<double>(done - start).count();
        (bPreparePerRow ? g_rawPreparePerRowRates : g_rawRates).push_back(rate);
        state.counters["rows_per_s"] = rate;
        sqlite3_close_v2(pDb);
        state.ResumeTiming();
    }
}

// Posts at a fixed rate from one thread, as the GUI thread does when alarms
// arrive steadily, and samples the worker's queue after every post.
void BM_KorvaneLogSteady(benchmark::State& state)
{
    const int rate = int(state.range(0));
    const int seconds = int(state.range(1));
    // With the defaults, 2000 records per second for 5 seconds make 10,000 records.
    const int total = rate * seconds;
    for (auto _ : state) {
        state.PauseTiming();
        KorvaneTest::CAlarmDbFixture db;
        if (!db.Create()) {
            Fail(state, "no database");
            return;
        }
        CKorvaneLog::Init();
        state.ResumeTiming();

        int maxQueue = 0;
        double maxLateMs = 0;
        const auto start = Clock::now();
        // Whole nanoseconds: 2000 records per second give 500,000 ns between posts.
        const auto period = std::chrono::nanoseconds(1000000000LL / rate);
        for (int i = 0; i < total; ++i) {
            // Reckoned from the start and not from the previous post, so delays do not add up.
            // After a slow post the following ones are already due, sleep_until returns at once
            // and the stream catches up.
            const auto due = start + period * i;
            std::this_thread::sleep_until(due);
            // Measured before the insert, so the time a slow InsertLog takes shows up as lateness
            // of the next record.
            maxLateMs = std::max(maxLateMs, std::chrono::duration<double, std::milli>(Clock::now() - due).count());
            CKorvaneLog::InsertLog(Row(i));
            maxQueue = std::max(maxQueue, LogWorker().GetWorkTaskCount());
        }
        const auto lastPost = Clock::now();
        // The drain time is what this call takes, as lastPost is read just before it and drained
        // just after.
        KorvaneTest::RunOnWorker();
        const auto drained = Clock::now();

        state.PauseTiming();
        // A stream that lost rows fails the benchmark here, before its queue and drain figures are
        // stored for the summary.
        if (KorvaneTest::CAlarmDbFixture::QueryInt("SELECT count(*) FROM ProcessAlarmLog") != total) {
            CKorvaneLog::Uninit();
            Fail(state, "the steady stream lost rows");
            return;
        }
        g_steadyMaxQueue = maxQueue;
        g_steadyDrainMs = std::chrono::duration<double, std::milli>(drained - lastPost).count();
        g_steadyLateMs = maxLateMs;
        state.counters["max_queue"] = maxQueue;
        state.counters["drain_ms_after_last_post"] = g_steadyDrainMs;
        state.counters["max_post_late_ms"] = maxLateMs;
        CKorvaneLog::Uninit();
        state.ResumeTiming();
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    // One iteration per repetition stops the library from choosing its own count, and three
    // repetitions give the median three rates. Real time is used because the inserting happens on
    // the worker, whose work the main thread's CPU time would not show.
    benchmark::RegisterBenchmark("KorvaneLog_InsertLog_until_drained", BM_KorvaneLogInsert)
        ->Arg(g_rows)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond)->UseRealTime();
    // The second argument becomes range(1): 0 reuses one statement, while 1 in the next
    // registration prepares it for each row.
    benchmark::RegisterBenchmark("RawSqlite_prepared_one_transaction", BM_RawSqliteInsert)
        ->Args({g_rows, 0})->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("RawSqlite_prepare_per_row_one_transaction", BM_RawSqliteInsert)
        ->Args({g_rows, 1})->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond)->UseRealTime();
    // Not repeated, since the steady figures are single globals that a second run would overwrite.
    benchmark::RegisterBenchmark("KorvaneLog_steady", BM_KorvaneLogSteady)
        ->Args({g_steadyRate, g_steadySeconds})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
    const int iExitCode = KorvaneBench::RunBenchmarks();

    // Read only after RunBenchmarks, which fills the vectors. The checks for rates above 0 leave
    // out a line whose benchmark gave no result and keep the ratio from dividing by zero.
    const double moduleRate = Median(g_moduleRates);
    const double rawRate = Median(g_rawRates);
    if (moduleRate > 0 && rawRate > 0) {
        // A module rate of 40,000 against a raw rate of 60,000 prints a ratio of 0.67, which meets
        // the goal.
        std::printf("\nalarm log, %d records (median of %zu runs): module %.0f records/s, raw SQLite %.0f records/s, "
                    "ratio %.2f (goal >= 0.5)\n",
                    g_rows, g_moduleRates.size(), moduleRate, rawRate, moduleRate / rawRate);
    }
    const double preparePerRowRate = Median(g_rawPreparePerRowRates);
    if (preparePerRowRate > 0 && rawRate > 0) {
        // The gap between this ratio and 1 is what preparing costs. For example, 45,000 against
        // 60,000 gives 0.75, so a quarter of the raw rate is lost to it.
        std::printf("raw SQLite preparing the statement for every row: %.0f records/s, ratio %.2f to raw\n",
                    preparePerRowRate, preparePerRowRate / rawRate);
    }
    if (g_steadyMaxQueue > 0 || g_steadyDrainMs > 0) {
        // Keeping up: the queue stays under a tenth of a second's worth of records
        // and empties right after the last one.
        const bool keepsUp = g_steadyMaxQueue < g_steadyRate / 10 && g_steadyDrainMs < 100;
        // At 2000 records per second the limit is 2000 / 10 = 200 tasks: a longest queue of 199
        // still passes, 200 does not. The drain must also take less than 100 ms.
        std::printf("steady %d records/s for %d s: longest queue %d tasks, drained %.1f ms after the last post, "
                    "posts up to %.1f ms late, worker keeps up: %s\n",
                    g_steadyRate, g_steadySeconds, g_steadyMaxQueue, g_steadyDrainMs, g_steadyLateMs,
                    keepsUp ? "yes" : "no");
    }
    // Comes from the benchmark run alone. Missing the ratio goal or not keeping up is printed but
    // does not change the exit code.
    return iExitCode;
}
