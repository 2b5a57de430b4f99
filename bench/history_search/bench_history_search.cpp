// The history search road: 100,000 matching rows among 150,000 in the log,
// from the click on Search to the first page painted with every row in the
// model, against a plain libsqlite3 select of the same rows in the same run.
//
// KORVANE_BENCH_HISTORY_ROWS sets the matching rows (default 100000); half as
// many again lie outside the range, before and after it.

#include <BenchSupport.h>
#include <HistoryLogFixture.h>

#include "ui/History/CIDAlarmHistoryWidget.h"
#include "ui/History/FilterTreeViewEx.h"
#include "ui/History/MutiPageWidget.h"

#include <calyxguitoolkit/TreeViewModel.h>
#include <corvel/TimeUtil.h>
#include <tessarel/Simulation.h>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDateTimeEdit>
#include <QPushButton>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// Filled in by main before the benchmarks run and only read by them, so both roads cover the same
// seconds of the same database.
struct BenchSetup
{
    int iRows = 100000;
    int64_t i64Start = 0; // first second of the range
    // Inclusive. The log gets one row a second, so 100000 rows end at i64Start + 99999.
    int64_t i64End = 0;   // last second of the range
    std::string strDatabase;
};

BenchSetup g_setup;
// In seconds. It stays 0 when the benchmark is filtered out or fails, and main then prints no
// ratio.
double g_dPlainSeconds = 0;  // mean of the plain select
double g_dSearchSeconds = 0; // mean of the page's search

// The kernel's high-water mark for the whole process, so it covers filling the log and both
// benchmarks. strtol skips the blanks after the colon and stops at the unit; -1 means the line was
// not found.
long PeakResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string strLine;
    while (std::getline(status, strLine)) {
        if (strLine.compare(0, 6, "VmHWM:") == 0)
            return std::strtol(strLine.c_str() + 6, nullptr, 10);
    }
    return -1;
}

// Every column of every row in range read through the bare library.
int64_t PlainSelect()
{
    sqlite3* pDb = nullptr;
    if (sqlite3_open_v2(g_setup.strDatabase.c_str(), &pDb, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite can hand back a handle even when the open fails, and that handle still has to be
        // closed.
        sqlite3_close(pDb);
        return -1;
    }
    sqlite3_stmt* pStmt = nullptr;
    sqlite3_prepare_v2(pDb, "SELECT * FROM ProcessAlarmLog WHERE (OccurTime >= ? AND OccurTime <= ?)", -1, &pStmt,
                       nullptr);
    // The bounds are bound as date and time text and compared with the column as such, both ends
    // included.
    const std::string strStart = Corvel::TimeUtil::TimeT2StrDatetime(g_setup.i64Start);
    const std::string strEnd = Corvel::TimeUtil::TimeT2StrDatetime(g_setup.i64End);
    // SQLITE_TRANSIENT makes SQLite take its own copy of the text.
    sqlite3_bind_text(pStmt, 1, strStart.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(pStmt, 2, strEnd.c_str(), -1, SQLITE_TRANSIENT);
    int64_t i64Rows = 0;
    int64_t i64Checksum = 0;
    while (sqlite3_step(pStmt) == SQLITE_ROW) {
        for (int iColumn = 0; iColumn < 13; ++iColumn) {
            // Touching each value makes SQLite decode it. An integer adds its value, a four-letter
            // text adds 4 + 1, a NULL adds nothing.
            if (sqlite3_column_type(pStmt, iColumn) == SQLITE_INTEGER)
                i64Checksum += sqlite3_column_int64(pStmt, iColumn);
            else
                i64Checksum += sqlite3_column_bytes(pStmt, iColumn) + (sqlite3_column_text(pStmt, iColumn) != nullptr);
        }
        ++i64Rows;
    }
    benchmark::DoNotOptimize(i64Checksum);
    // The statement goes first: sqlite3_close refuses to close a connection that still has one
    // open.
    sqlite3_finalize(pStmt);
    sqlite3_close(pDb);
    return i64Rows;
}

void BM_PlainSelect(benchmark::State& state)
{
    double dTotal = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const int64_t i64Rows = PlainSelect();
        dTotal += std::chrono::duration<double>(Clock::now() - start).count();
        // Checked after the clock is read, so it costs no measured time. Returning here leaves the
        // mean unset.
        if (i64Rows != g_setup.iRows) {
            KorvaneBench::Fail(state, "the plain select read a wrong number of rows");
            return;
        }
    }
    g_dPlainSeconds = dTotal / double(state.iterations());
    state.counters["rows"] = g_setup.iRows;
}

// The page is built and shown once, outside the loop, so only the search, the remaining events and
// the paint are timed.
void BM_HistorySearchFirstPage(benchmark::State& state)
{
    KorvanePlugin::CCIDAlarmHistoryWidget page;
    page.resize(1280, 800);
    page.show();
    // The editors are found by object name; findChild returns null if the page names them
    // otherwise.
    auto* pStart = page.findChild<QDateTimeEdit*>(QStringLiteral("pStartTime"));
    auto* pEnd = page.findChild<QDateTimeEdit*>(QStringLiteral("pEndTime"));
    pStart->setDateTime(QDateTime::fromSecsSinceEpoch(g_setup.i64Start));
    pEnd->setDateTime(QDateTime::fromSecsSinceEpoch(g_setup.i64End));
    KorvanePlugin::CMutiPageWidget* pNavigator = page.GetNavigator();
    // The first layout and paint happen here, not inside the first timed search.
    QCoreApplication::processEvents();

    double dTotal = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        page.on_pSearchBtn_clicked(); // returns when the loading dialog has closed
        QCoreApplication::processEvents();
        // grab paints into a pixmap before it returns, so the paint falls inside the measured
        // time.
        const QPixmap shot = page.grab(); // the first page, painted
        dTotal += std::chrono::duration<double>(Clock::now() - start).count();
        benchmark::DoNotOptimize(shot.cacheKey());

        // The page is expected to list at most 100000 rows: with 150000 matching, the check still
        // wants 100000. The plain select has no such cap.
        const int iExpected = std::min(g_setup.iRows, 100000);
        // The full model and the navigator's total must agree, and the tree on the current page
        // must hold at least one row.
        if (page.GetModel()->rowCount() != iExpected || pNavigator->GetTotal() != iExpected ||
            pNavigator->GetTreeView()->model()->rowCount() == 0) {
            KorvaneBench::Fail(state, "the page did not show the rows searched");
            return;
        }
    }
    g_dSearchSeconds = dTotal / double(state.iterations());
    state.counters["rows"] = page.GetModel()->rowCount();
}

} // namespace

int main(int argc, char** argv)
{
    const std::unique_ptr<QApplication> pApp = KorvaneBench::StartGui(argc, argv);
    Tessarel::Simulation::SetWidgetsShown(false);
    g_setup.iRows = KorvaneBench::EnvInt("KORVANE_BENCH_HISTORY_ROWS", g_setup.iRows);

    KorvaneTest::CHistoryLogFixture fixture;
    if (!fixture.IsValid()) {
        std::fprintf(stderr, "bench_history_search: cannot make the database\n");
        return 1;
    }
    // A range within the last month, the extra rows on both sides of it.
    const int iOutside = g_setup.iRows / 4;
    // Rounded down to a whole minute, then three days back: 1000030 becomes 1000020, then 740820.
    g_setup.i64Start = Corvel::TimeUtil::Now() / 60 * 60 - 3 * 86400;
    g_setup.i64End = g_setup.i64Start + g_setup.iRows - 1;
    g_setup.strDatabase = fixture.Dir().FilePath(QStringLiteral("CurrentKorvane")).toStdString();
    // Three runs of rows that meet without overlap: 25000 up to the second before the range,
    // 100000 inside it and 25000 from the second after it.
    if (!KorvaneTest::CHistoryLogFixture::InsertGeneratedRows(iOutside, g_setup.i64Start - iOutside) ||
        !KorvaneTest::CHistoryLogFixture::InsertGeneratedRows(g_setup.iRows, g_setup.i64Start) ||
        !KorvaneTest::CHistoryLogFixture::InsertGeneratedRows(iOutside, g_setup.i64End + 1)) {
        std::fprintf(stderr, "bench_history_search: cannot fill the log\n");
        return 1;
    }
    std::printf("log: %lld rows, %d in the searched range\n",
                static_cast<long long>(KorvaneTest::CHistoryLogFixture::Count()), g_setup.iRows);

    // Registered by hand once the log is filled.
    benchmark::RegisterBenchmark("PlainSelect", BM_PlainSelect)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::internal::Benchmark* pSearch =
        benchmark::RegisterBenchmark("HistorySearchFirstPage", BM_HistorySearchFirstPage)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    if (g_setup.iRows >= 10000)
        pSearch->MinTime(3.0); // a few searches, not one

    const int iExitCode = KorvaneBench::RunBenchmarks();

    std::printf("plain select: %.1f ms\n", g_dPlainSeconds * 1000.0);
    std::printf("history search to first page: %.1f ms\n", g_dSearchSeconds * 1000.0);
    // Without a plain time there is nothing to divide by.
    if (g_dPlainSeconds > 0)
        std::printf("ratio: %.2f\n", g_dSearchSeconds / g_dPlainSeconds);
    std::printf("peak memory (VmHWM): %.1f MB\n", double(PeakResidentKiB()) / 1024.0);
    return iExitCode;
}
