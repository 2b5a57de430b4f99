// Live list insert: what one CID alarm costs the GUI thread from the host's
// signal to a listed row (listener, event pool, log post, model row, the
// page's proxy; then with the page's view) with the list full, so every alarm
// also drops the oldest row. The baseline is a bare QStandardItemModel taking
// the same eleven text cells at the top and dropping its last row.
//
// Size: KORVANE_BENCH_LIVE_LIST_ROWS rows listed before measuring (1000, the cap).

#include "logical/Database/CurrentKorvaneDBConnTesting.h"
#include "logical/Log/KorvaneLog.h"
#include "ui/CurrentAlarmShowModel.h"
#include "ui/CurrentAlarmShowWidget.h"

#include <corvel/Simulation.h>
#include <tabulon/SQLite3.h>
#include <tessarel/DBCheck.h>
#include <tessarel/Simulation.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace KorvanePlugin;
using Clock = std::chrono::steady_clock;

namespace {

const char kSite[] = R"({ "alarmHosts": [ { "account": "1234", "guid": "{HOST-1}", "name": "Warehouse Panel",
                                          "address": "192.0.2.11", "zones": 16 } ] })";
// One code of each category, in turn.
const char* const kCodes[] = {"1103", "1301", "3110", "1401", "1131", "1137", "3131", "3401"};

int EnvInt(const char* pName, int iDefault)
{
    const char* pValue = std::getenv(pName);
    return pValue && std::atoi(pValue) > 0 ? std::atoi(pValue) : iDefault;
}

const int g_iRows = std::min(EnvInt("KORVANE_BENCH_LIVE_LIST_ROWS", CCurrentAlarmShowModel::kMaxRows),
                             int(CCurrentAlarmShowModel::kMaxRows));

Tessarel::ClientAlarmEventData Alarm(int i)
{
    Tessarel::ClientAlarmEventData data;
    data.bFirstCIDAlarmStatus = true;
    data.iAlarmType = 1600;
    data.bPulse = true;
    data.tPulseTime = 1700000000 + i;
    data.strDeviceGUID = "{HOST-1}";
    data.strAddress = "192.0.2.11";
    data.strDeviceName = "Warehouse Panel";
    data.strCIDCode = kCodes[i % 8];
    data.uUserType = 1;
    data.uRegionNo = static_cast<unsigned>(i % 16);
    data.uSubSysNo = 1;
    return data;
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

struct Result
{
    double dMedianUs = 0;
    double dPerSecond = 0;
};
Result g_page;
Result g_painted;
Result g_model;
Result g_baseline;

// Per-alarm times of one run, and what the run reports.
template <typename Step>
Result Measure(benchmark::State& state, Step step)
{
    std::vector<double> samples;
    samples.reserve(100000);
    int i = 0;
    const Clock::time_point tStart = Clock::now();
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        step(i++);
        samples.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    const double dSeconds = std::chrono::duration<double>(Clock::now() - tStart).count();
    Result result{Median(samples), dSeconds > 0 ? samples.size() / dSeconds : 0};
    state.counters["median_us"] = result.dMedianUs;
    state.counters["alarms_per_s"] = result.dPerSecond;
    return result;
}

// The whole page: listener, model, proxy and the (shown, offscreen) view.
// bPaint: the event loop runs after each alarm, so the view lays out and
// paints every time, as on an idle host; otherwise a burst.
void RunPage(benchmark::State& state, bool bPaint, Result& result)
{
    CCurrentAlarmShowWidget page;
    page.resize(1200, 600);
    page.show();
    QApplication::processEvents();
    for (int i = 0; i < g_iRows; ++i)
        Tessarel::Simulation::EmitClientAlarm(Alarm(i));
    QApplication::processEvents();
    result = Measure(state, [bPaint](int i) {
        Tessarel::Simulation::EmitClientAlarm(Alarm(g_iRows + i));
        if (bPaint)
            QApplication::processEvents();
    });
    if (page.GetModel()->rowCount() < g_iRows)
        state.SkipWithError("the list lost rows");
}

void BM_LivePage(benchmark::State& state)
{
    RunPage(state, false, g_page);
}

void BM_LivePagePainted(benchmark::State& state)
{
    RunPage(state, true, g_painted);
}

// The model and a proxy set up as the page sets it, without a view.
void BM_LiveModelProxy(benchmark::State& state)
{
    CCurrentAlarmShowModel model;
    QSortFilterProxyModel proxy;
    proxy.setDynamicSortFilter(false);
    proxy.setSourceModel(&model);
    proxy.setFilterKeyColumn(0);
    proxy.setFilterRole(396);
    proxy.setSortRole(396);
    proxy.setFilterRegExp(QRegExp(QStringLiteral("Filter All Alarm.|Filter01|Filter02|Filter03|Filter04")));
    proxy.sort(1, Qt::DescendingOrder);
    for (int i = 0; i < g_iRows; ++i)
        Tessarel::Simulation::EmitClientAlarm(Alarm(i));
    g_model = Measure(state, [](int i) { Tessarel::Simulation::EmitClientAlarm(Alarm(g_iRows + i)); });
}

// Floor: eleven plain cells in at the top, the last row out.
void BM_BareItemModel(benchmark::State& state)
{
    QStandardItemModel model(0, CCurrentAlarmShowModel::ColumnCount);
    auto row = [](int i) {
        QList<QStandardItem*> items;
        for (int c = 0; c < CCurrentAlarmShowModel::ColumnCount; ++c)
            items << new QStandardItem(QString::number(i + c));
        return items;
    };
    for (int i = 0; i < g_iRows; ++i)
        model.insertRow(0, row(i));
    g_baseline = Measure(state, [&](int i) {
        if (model.rowCount() >= g_iRows)
            model.removeRow(model.rowCount() - 1);
        model.insertRow(0, row(i));
    });
}

BENCHMARK(BM_LivePage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LivePagePainted)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LiveModelProxy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareItemModel)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    // The module's database in a temporary directory, the log worker running:
    // the GUI thread only posts each alarm's insert, as in the host.
    QTemporaryDir dir;
    {
        Tabulon::CSQLite3Conn conn;
        conn.Open(QDir(dir.path()).filePath("CurrentKorvane").toStdString(), true, std::string());
        for (const QString& statement : Tessarel::HostSchema("CurrentKorvane"))
            conn.Execute(statement.toStdString());
    }
    Corvel::Simulation::SetCurExeDir(dir.path().toStdString());
    Testing::ReopenCurrentKorvaneDB();
    if (!Tessarel::Simulation::LoadSite(QByteArray(kSite)))
        return 1;
    CKorvaneLog::Init();

    benchmark::RunSpecifiedBenchmarks();

    std::printf("\nlive list, %d rows listed, GUI thread per alarm (median):\n"
                "  listener+model+proxy %.1f us (%.0f alarms/s); goal <= 50 us: %s\n"
                "  page with its view, a burst %.1f us (%.0f alarms/s); laid out and painted each time %.1f us\n"
                "  baseline, bare QStandardItemModel row in at the top, last out: %.1f us; model+proxy/baseline %.2f\n",
                g_iRows, g_model.dMedianUs, g_model.dPerSecond, g_model.dMedianUs <= 50 ? "met" : "missed",
                g_page.dMedianUs, g_page.dPerSecond, g_painted.dMedianUs, g_baseline.dMedianUs,
                g_baseline.dMedianUs > 0 ? g_model.dMedianUs / g_baseline.dMedianUs : 0.0);
    CKorvaneLog::Uninit();
    benchmark::Shutdown();
    return 0;
}
