// The live list under a stream of alarms, two ways.
//
// Host road: korvane-host runs as a process (offscreen, main window shown,
// the live page first filled by a burst of KORVANE_BENCH_LIVE_LIST_ROWS
// alarms), then receives 100 or 1000 random alarms a second. Over a steady
// window this reads the GUI thread's CPU time from /proc and the host's probe
// of input latency (a synthetic mouse move posted to the view every 50 ms);
// at exit it checks every alarm sent is in the database and that the list and
// its counters hold what was sent.
//
// Painted road, in this process: one alarm in, then the event loop until the
// frame with it is painted, with the list full (each alarm also drops the
// oldest row). The module's page (listener, model, proxy, the toolkit's view
// and delegate, painting every alarm) against the floor: a minimal table
// model over a ring buffer with the same column texts in a plain QTableView.

#include "logical/CIDReportFilter.h"
#include "logical/Database/CurrentKorvaneDBConnTesting.h"
#include "logical/Log/KorvaneLog.h"
#include "ui/CurrentAlarmShowModel.h"
#include "ui/CurrentAlarmShowWidget.h"

#include <BenchSupport.h>

#include <calyxguitoolkit/TableView.h>
#include <corvel/Simulation.h>
#include <tabulon/SQLite3.h>
#include <tessarel/DBCheck.h>
#include <tessarel/Simulation.h>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QBrush>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QProcess>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace KorvanePlugin;
using Clock = std::chrono::steady_clock;
using KorvaneBench::EnvInt;
using KorvaneBench::Fail;
using KorvaneBench::Percentile;

namespace {

// The GUID is the one Alarm sends, the account is the one ContactIdLine starts with, and the zone
// count equals kZones. Change them together.
const char kSite[] = R"({ "alarmHosts": [ { "account": "1234", "guid": "{HOST-1}", "name": "Warehouse Panel",
                                          "address": "192.0.2.11", "zones": 16 } ] })";
// One code of each category, in turn.
const char* const kCodes[] = {"1103", "1301", "3110", "1401", "1131", "1137", "3131", "3401"};
// Must equal the length of kCodes, since indexes are wrapped with it.
constexpr int kCodeCount = 8;
constexpr int kZones = 16;

// The rows put in before measuring starts. Capped at the model's own limit, because a larger fill
// would only push rows out again.
const int g_iRows = std::min(EnvInt("KORVANE_BENCH_LIVE_LIST_ROWS", CCurrentAlarmShowModel::kMaxRows),
                             int(CCurrentAlarmShowModel::kMaxRows));
// The host's steady window.
const int g_iWindowMs = EnvInt("KORVANE_BENCH_LIVE_LIST_WINDOW_MS", 5000);

// The alarm depends on i alone, so a check can rebuild the alarm it expects at the top instead of
// remembering what was sent.
Tessarel::ClientAlarmEventData Alarm(int i)
{
    Tessarel::ClientAlarmEventData data;
    data.bFirstCIDAlarmStatus = true;
    data.iAlarmType = 1600;
    data.bPulse = true;
    // One second later for each alarm, so every index has its own time and the newest alarm can be
    // told by it.
    data.tPulseTime = 1700000000 + i;
    data.strDeviceGUID = "{HOST-1}";
    data.strAddress = "192.0.2.11";
    data.strDeviceName = "Warehouse Panel";
    // The codes repeat every eight alarms: i = 9 gives index 1, "1301".
    data.strCIDCode = kCodes[i % kCodeCount];
    data.uUserType = 1;
    // Counted from 0 here, 0 to 15; FloorRow adds 1 for the text shown.
    data.uRegionNo = static_cast<unsigned>(i % kZones);
    data.uSubSysNo = 1;
    return data;
}

// ---- painted road --------------------------------------------------------

// Counts the paints of a widget, so a road can wait for its frame.
class CPaintCounter : public QObject
{
public:
    // The filter only watches the widget and does not own it.
    explicit CPaintCounter(QWidget* pWidget) { pWidget->installEventFilter(this); }
    int Count() const { return m_iPaints; }

protected:
    // Counts the paint just before the widget handles it. The base class returns false, so the
    // event still reaches the widget and the frame is really painted.
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Paint)
            ++m_iPaints;
        return QObject::eventFilter(pWatched, pEvent);
    }

private:
    int m_iPaints = 0;
};

// The floor: the same eleven column texts, red, in a ring of rows.
class CRingTableModel : public QAbstractTableModel
{
public:
    using Texts = std::array<QString, CCurrentAlarmShowModel::ColumnCount>;

    // All rows are allocated up front, so Push never grows the ring. The capacity must be above
    // zero, because the index arithmetic divides by it.
    explicit CRingTableModel(int iCapacity) : m_ring(static_cast<size_t>(iCapacity)) {}

    // A valid parent has no children, which is how a flat table answers Qt's model interface.
    int rowCount(const QModelIndex& miParent = QModelIndex()) const override
    {
        return miParent.isValid() ? 0 : m_iCount;
    }
    int columnCount(const QModelIndex& miParent = QModelIndex()) const override
    {
        return miParent.isValid() ? 0 : CCurrentAlarmShowModel::ColumnCount;
    }
    // Answers only the text and the red foreground; other roles get an empty value and the view
    // uses its defaults. The brush is built once and shared by all cells.
    QVariant data(const QModelIndex& miIndex, int iRole) const override
    {
        if (iRole == Qt::ForegroundRole) {
            static const QBrush s_red(QColor(255, 0, 0));
            return s_red;
        }
        if (iRole != Qt::DisplayRole)
            return QVariant();
        // Row 0 sits at m_iHead and older rows follow, wrapping at the end: with 5 slots and the
        // head at 4, row 0 is slot 4 and row 1 is slot 0. The index is not range-checked, so it
        // must come from this model.
        return m_ring[(m_iHead + static_cast<size_t>(miIndex.row())) % m_ring.size()][miIndex.column()];
    }

    // The new row at the top; at capacity the oldest leaves first.
    void Push(Texts texts)
    {
        // The removal is announced as a step of its own, with the count changed between begin and
        // end, so the view's row count matches the model at each signal. The texts stay in their
        // slot until the new row overwrites them.
        if (m_iCount == int(m_ring.size())) {
            beginRemoveRows(QModelIndex(), m_iCount - 1, m_iCount - 1);
            --m_iCount;
            endRemoveRows();
        }
        beginInsertRows(QModelIndex(), 0, 0);
        // The head steps back one slot, so no other row moves. Adding the size first keeps the
        // unsigned value from going below zero: with 5 slots, head 0 becomes (0 + 5 - 1) % 5 = 4,
        // which in a full ring is the slot the oldest row has just left.
        m_iHead = (m_iHead + m_ring.size() - 1) % m_ring.size();
        m_ring[m_iHead] = std::move(texts);
        ++m_iCount;
        endInsertRows();
    }

private:
    std::vector<Texts> m_ring;
    size_t m_iHead = 0;
    int m_iCount = 0;
};

// Uses the low 32 bits of the time and formats it in local time. The check in BM_PaintedFloor
// calls this same function, so the time zone cannot make it fail.
QString TimeText(int64_t i64Time)
{
    return QDateTime::fromTime_t(uint(i64Time & 0xffffffffLL)).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// Builds the texts from the same Alarm(i) the page receives. It runs inside the measured step, so
// formatting the texts is part of the floor's time.
CRingTableModel::Texts FloorRow(int i)
{
    const Tessarel::ClientAlarmEventData data = Alarm(i);
    // The category and the description are both looked up by the code as a number, "1103" as 1103.
    const int iCode = QString::fromStdString(data.strCIDCode).toInt();
    const int iCategory = GetCIDAlarmCategory(iCode);
    CRingTableModel::Texts texts;
    texts[CCurrentAlarmShowModel::ColumnAlarmTime] = TimeText(data.tPulseTime);
    texts[CCurrentAlarmShowModel::ColumnDeviceIP] = QString::fromStdString(data.strAddress);
    texts[CCurrentAlarmShowModel::ColumnDeviceName] = QString::fromStdString(data.strDeviceName);
    texts[CCurrentAlarmShowModel::ColumnCIDCode] = QString::fromStdString(data.strCIDCode);
    texts[CCurrentAlarmShowModel::ColumnUser] = QStringLiteral("KeyBoard User");
    // Region 0 reads "Zone1" and region 15 reads "Zone16".
    texts[CCurrentAlarmShowModel::ColumnZone] = QStringLiteral("Zone") + QString::number(data.uRegionNo + 1);
    texts[CCurrentAlarmShowModel::ColumnPartition] = QStringLiteral("P") + QString::number(data.uSubSysNo);
    texts[CCurrentAlarmShowModel::ColumnEventType] = CCurrentAlarmShowModel::CategoryText(iCategory);
    texts[CCurrentAlarmShowModel::ColumnEventDescription] = CIDEventText(iCode);
    return texts;
}

// Runs the event loop until the widget has painted since iBefore (a few
// passes: the layout runs on a zero timer, the paint after it).
void WaitForFrame(const CPaintCounter& paints, int iBefore)
{
    // processEvents returns when nothing is pending, so four passes cannot hang if no paint comes.
    // The caller must compare the count again to learn whether one did.
    for (int i = 0; i < 4 && paints.Count() == iBefore; ++i)
        QApplication::processEvents();
}

// Times in microseconds. bRan turns true only after a run in which each alarm was painted, and
// main prints nothing from a result without it.
struct PaintedResult
{
    double dMedianUs = 0;
    double dP99Us = 0;
    bool bRan = false;
};
PaintedResult g_module;
PaintedResult g_floor;

// Times one step and the frame it causes, once per iteration. The step must change something
// visible in pViewport, otherwise no paint comes and the run fails. The caller fills the list
// beforehand, so the fill is not timed.
template <typename Step>
void MeasurePainted(benchmark::State& state, QWidget* pViewport, Step step, PaintedResult& result)
{
    const CPaintCounter paints(pViewport);
    std::vector<double> samples;
    int i = 0;
    for (auto _ : state) {
        const int iBefore = paints.Count();
        const Clock::time_point t0 = Clock::now();
        // The fill used the indexes 0 to g_iRows - 1, so counting goes on from g_iRows. Times keep
        // rising, and the caller can work out the last index from the number of iterations.
        step(g_iRows + i++);
        WaitForFrame(paints, iBefore);
        samples.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        if (paints.Count() == iBefore) {
            Fail(state, "an alarm was not painted");
            return;
        }
    }
    // Reached only when no iteration failed; the last value sets bRan.
    result = {Percentile(samples, 0.5), Percentile(samples, 0.99), true};
    state.counters["median_us"] = result.dMedianUs;
    state.counters["p99_us"] = result.dP99Us;
}

constexpr int kViewWidth = 1200;
constexpr int kViewHeight = 600;

// Drives the module's page with simulated client alarms. The page exists before the first alarm is
// emitted, since it has to be listening to list them.
void BM_PaintedPage(benchmark::State& state)
{
    CCurrentAlarmShowWidget page;
    page.resize(kViewWidth, kViewHeight);
    // Every alarm painted, as the floor paints it: the per-frame cost.
    page.GetView()->SetFrameInterval(0);
    page.show();
    QApplication::processEvents();
    for (int i = 0; i < g_iRows; ++i)
        Tessarel::Simulation::EmitClientAlarm(Alarm(i));
    // Paints what the fill left pending, so the first sample carries only its own alarm.
    QApplication::processEvents();
    MeasurePainted(
        state, page.GetView()->viewport(), [](int i) { Tessarel::Simulation::EmitClientAlarm(Alarm(i)); }, g_module);
    // The index of the last alarm sent: 1000 rows filled and 50 iterations give 1049.
    const int iLast = g_iRows + int(state.iterations()) - 1;
    const int iListed = std::min(iLast + 1, int(CCurrentAlarmShowModel::kMaxRows));
    const QModelIndex miTop = page.GetModel()->index(0, CCurrentAlarmShowModel::ColumnAlarmTime);
    // The model and the proxy are both checked, so a row that the proxy filters out is noticed
    // too.
    if (page.GetModel()->rowCount() != iListed || page.GetProxyModel()->rowCount() != iListed)
        Fail(state, "the page does not list every row");
    else if (miTop.data(CCurrentAlarmShowModel::ValueRole).toLongLong() != Alarm(iLast).tPulseTime)
        Fail(state, "the newest alarm is not at the top");
}

// The same fill, step and checks as the page, with the bare model in a plain view. The model is
// declared before the view, so the view is destroyed first and never points at a dead model.
void BM_PaintedFloor(benchmark::State& state)
{
    // Takes the model's row limit and not g_iRows, so that both roads start dropping rows at the
    // same count.
    CRingTableModel model(CCurrentAlarmShowModel::kMaxRows);
    QTableView view;
    view.setModel(&model);
    view.resize(kViewWidth, kViewHeight);
    view.show();
    for (int i = 0; i < g_iRows; ++i)
        model.Push(FloorRow(i));
    QApplication::processEvents();
    MeasurePainted(
        state, view.viewport(), [&model](int i) { model.Push(FloorRow(i)); }, g_floor);
    const int iLast = g_iRows + int(state.iterations()) - 1;
    if (model.rowCount() != std::min(iLast + 1, int(CCurrentAlarmShowModel::kMaxRows)))
        Fail(state, "the floor does not hold every row");
    else if (model.index(0, CCurrentAlarmShowModel::ColumnAlarmTime).data().toString() !=
             TimeText(Alarm(iLast).tPulseTime))
        Fail(state, "the newest row is not at the top");
}

// ---- host road -----------------------------------------------------------

struct HostResult
{
    int iRate = 0;
    // The share of one core: 1 s of CPU time over a 5 s window gives 0.2.
    double dCpuShare = 0;
    double dLatencyMedianMs = 0;
    double dLatencyP99Ms = 0;
    double dLatencyMaxMs = 0;
    int iLatencySamples = 0;
    // Read from the host's latency file, so it is the host's own count of what it sent.
    int64_t i64Sent = 0;
    int64_t i64DbRows = 0;
    int iListRows = 0;
    // The sum of the counters above the list, which must equal the rows listed.
    int iCounted = 0;
    bool bRan = false;
};
// One entry for each rate whose run reached its end, in the order they ran; main prints them from
// here.
std::vector<HostResult> g_hosts;

// Lets the host calm down after the burst before the first CPU reading is taken.
constexpr int kSettleMs = 500;
constexpr int kProbeIntervalMs = 50;

// A Contact ID line of the site's panel with its checksum digit.
QString ContactIdLine(int i)
{
    // Account 1234, message type 18, the four-digit code, partition 01 and a zone of three digits
    // from 001 to 016. For i = 0 the body is 123418110301001.
    const QString strBody = QStringLiteral("123418%1%2%3")
                                .arg(QLatin1String(kCodes[i % kCodeCount]))
                                .arg(1, 2, 10, QLatin1Char('0'))
                                .arg(i % kZones + 1, 3, 10, QLatin1Char('0'));
    int iSum = 0;
    for (const QChar c : strBody) {
        // Digits count at their hexadecimal value, except that 0 counts as 10. The body for i = 0
        // sums to 66.
        const int iValue = QString(c).toInt(nullptr, 16);
        iSum += iValue == 0 ? 10 : iValue;
    }
    // The check digit brings the sum to a multiple of 15: 66 % 15 = 6, so the digit is 9 and the
    // total 75.
    const int iCheck = (15 - iSum % 15) % 15;
    // When the sum is already a multiple of 15 the digit is 15, written F. A digit of 10 is
    // written as 0, matching how the sum counts a 0.
    const int iDigit = iCheck == 0 ? 15 : iCheck;
    return strBody + QString::number(iDigit == 10 ? 0 : iDigit, 16).toUpper();
}

// utime + stime of the thread, in seconds.
double ThreadCpuSeconds(qint64 iPid)
{
    // The task whose id equals the process id is the main thread, where a Qt program runs its GUI.
    // Returns -1 when the figures cannot be read.
    QFile file(QStringLiteral("/proc/%1/task/%1/stat").arg(iPid));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = file.readAll();
    // Fields after the command name, which may hold blanks: state is field 3.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    // The kernel counts in clock ticks: at 100 ticks a second, 250 ticks are 2.5 s.
    return double(fields.at(11).toLongLong() + fields.at(12).toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

// This clock is common to all processes of the machine, which lets the sample times in the host's
// file be compared with the window measured here.
qint64 MonotonicMs()
{
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Any failed step leaves -1, which cannot match the number sent, so the caller's check reports it.
int64_t CountLogRows(const QString& strDatabase)
{
    sqlite3* pDb = nullptr;
    int64_t i64Rows = -1;
    if (sqlite3_open_v2(strDatabase.toUtf8().constData(), &pDb, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* pStatement = nullptr;
        if (sqlite3_prepare_v2(pDb, "SELECT COUNT(*) FROM ProcessAlarmLog", -1, &pStatement, nullptr) == SQLITE_OK &&
            sqlite3_step(pStatement) == SQLITE_ROW)
            i64Rows = sqlite3_column_int64(pStatement, 0);
        // Finalizing or closing a null pointer does nothing, so the failed paths need no branch of
        // their own.
        sqlite3_finalize(pStatement);
    }
    sqlite3_close(pDb);
    return i64Rows;
}

// Writes the burst to a replay file, starts the host and waits until it reports the steady phase.
// Two readings of the GUI thread's CPU time then frame the window. The latency file, the list file
// and the database are read only after the host has exited, and are compared with each other at
// the end.
void BM_HostLiveList(benchmark::State& state)
{
    HostResult result;
    result.iRate = int(state.range(0));
    QTemporaryDir dir;
    const QString strReplay = dir.filePath(QStringLiteral("prefill.cid"));
    {
        // The inner scope matters: the stream is destroyed first and flushes into the file, then
        // the file closes, so the host finds the whole burst.
        QFile file(strReplay);
        file.open(QIODevice::WriteOnly | QIODevice::Text);
        QTextStream out(&file);
        for (int i = 0; i < g_iRows; ++i)
            out << ContactIdLine(i) << '\n';
    }
    const QString strLatency = dir.filePath(QStringLiteral("latency.txt"));
    const QString strList = dir.filePath(QStringLiteral("list.txt"));
    // One second plus 5 ms a row: 1000 rows get 6000 ms.
    const int iPrefillBudgetMs = 1000 + 5 * g_iRows;
    // Has to cover filling, settling and the window, or the host would quit before the second CPU
    // reading. With 1000 rows and a 5000 ms window it is 6000 + 500 + 5000 + 500 = 12000 ms.
    const int iQuitAfterMs = iPrefillBudgetMs + kSettleMs + g_iWindowMs + 500;

    for (auto _ : state) {
        QProcess host;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        host.setProcessEnvironment(env);
        host.setProcessChannelMode(QProcess::SeparateChannels);
        host.setStandardErrorFile(QProcess::nullDevice());
        host.start(QStringLiteral(KORVANE_HOST_PATH),
                   {QStringLiteral("--data-dir"), dir.filePath(QStringLiteral("data")), QStringLiteral("--replay"),
                    strReplay, QStringLiteral("--replay-interval"), QStringLiteral("0"), QStringLiteral("--rate"),
                    QString::number(result.iRate), QStringLiteral("--quit-after"), QString::number(iQuitAfterMs),
                    QStringLiteral("--latency-out"), strLatency, QStringLiteral("--list-out"), strList});
        if (!host.waitForStarted()) {
            Fail(state, "korvane-host did not start");
            return;
        }
        // The steady window starts once the burst that fills the list is in.
        QByteArray out;
        const qint64 i64Deadline = MonotonicMs() + iPrefillBudgetMs;
        // The output is collected across reads, because the line may arrive in pieces. The short
        // wait lets the loop notice a deadline or a host that has died.
        while (!out.contains("latency probe: steady") && MonotonicMs() < i64Deadline &&
               host.state() == QProcess::Running)
            if (host.waitForReadyRead(100))
                out += host.readAllStandardOutput();
        if (!out.contains("latency probe: steady")) {
            host.waitForFinished(iQuitAfterMs + 60000);
            Fail(state, "the list was not filled in time");
            return;
        }
        QThread::msleep(kSettleMs);
        // Taken while the host runs; QProcess gives 0 once the process has ended.
        const qint64 iPid = host.processId();
        const double dCpu0 = ThreadCpuSeconds(iPid);
        const qint64 i64From = MonotonicMs();
        QThread::msleep(static_cast<unsigned long>(g_iWindowMs));
        const double dCpu1 = ThreadCpuSeconds(iPid);
        const qint64 i64To = MonotonicMs();
        // The host quits by its own timer. A crash or a nonzero exit code fails the run before its
        // files are trusted.
        if (!host.waitForFinished(iQuitAfterMs + 60000) || host.exitStatus() != QProcess::NormalExit ||
            host.exitCode() != 0) {
            Fail(state, "korvane-host failed");
            return;
        }
        if (dCpu0 < 0 || dCpu1 < 0) {
            Fail(state, "cannot read the GUI thread's CPU time");
            return;
        }
        result.dCpuShare = (dCpu1 - dCpu0) / (double(i64To - i64From) / 1000.0);
        // The benchmark is registered with UseManualTime, so the time it reports is the one set
        // here.
        state.SetIterationTime(double(i64To - i64From) / 1000.0);

        QFile latency(strLatency);
        if (!latency.open(QIODevice::ReadOnly | QIODevice::Text)) {
            Fail(state, "no latency file");
            return;
        }
        std::vector<double> samples;
        while (!latency.atEnd()) {
            // Two kinds of line count: "sent" with a number, and "sample" with a time in
            // milliseconds and a latency that is divided by 1000 to give milliseconds. Samples
            // outside the window, such as those during the burst, are left out.
            const QList<QByteArray> words = latency.readLine().trimmed().split(' ');
            if (words.size() == 2 && words[0] == "sent")
                result.i64Sent = words[1].toLongLong();
            else if (words.size() == 3 && words[0] == "sample" && words[1].toLongLong() >= i64From &&
                     words[1].toLongLong() <= i64To)
                samples.push_back(words[2].toDouble() / 1000.0);
        }
        result.iLatencySamples = int(samples.size());
        result.dLatencyMedianMs = Percentile(samples, 0.5);
        result.dLatencyP99Ms = Percentile(samples, 0.99);
        // max_element on an empty vector gives its end, which must not be read.
        result.dLatencyMaxMs = samples.empty() ? 0 : *std::max_element(samples.begin(), samples.end());

        QFile list(strList);
        // If the file cannot be opened both counts stay 0, and the comparison with the alarms sent
        // fails below.
        if (list.open(QIODevice::ReadOnly | QIODevice::Text)) {
            // "# Alarm(n)\tException(n)..." then the header, then a line a row.
            const QString strCounters = QString::fromUtf8(list.readLine());
            const QRegExp count(QStringLiteral("\\((\\d+)\\)"));
            // Each search starts behind the last match, so each counter is added once: Alarm(3)
            // and Exception(2) give 5.
            for (int iAt = 0; (iAt = count.indexIn(strCounters, iAt)) >= 0; iAt += count.matchedLength())
                result.iCounted += count.cap(1).toInt();
            list.readLine();
            while (!list.atEnd())
                if (!list.readLine().trimmed().isEmpty())
                    ++result.iListRows;
        }
        result.i64DbRows = CountLogRows(dir.filePath(QStringLiteral("data/CurrentKorvane")));
    }

    // A window far shorter than the probe's interval has no sample to show.
    const int iExpectedSamples = g_iWindowMs / kProbeIntervalMs / 2;
    // The list stops at its row limit while the database keeps every alarm, so only the list is
    // compared with the capped number.
    const int64_t i64Listed = std::min<int64_t>(result.i64Sent, CCurrentAlarmShowModel::kMaxRows);
    if (result.i64DbRows != result.i64Sent)
        Fail(state, "the database does not hold every alarm sent");
    else if (result.iListRows != i64Listed || result.iCounted != i64Listed)
        Fail(state, "the list or its counters do not match the alarms sent");
    else if (result.iLatencySamples < iExpectedSamples)
        Fail(state, "too few latency samples in the window");
    // Set even when a check above has failed, so main still prints the figures of a run that got
    // this far.
    result.bRan = true;
    state.counters["gui_cpu_share"] = result.dCpuShare;
    state.counters["latency_median_ms"] = result.dLatencyMedianMs;
    state.counters["latency_p99_ms"] = result.dLatencyP99Ms;
    state.counters["latency_max_ms"] = result.dLatencyMaxMs;
    state.counters["sent"] = double(result.i64Sent);
    state.counters["db_rows"] = double(result.i64DbRows);
    g_hosts.push_back(result);
}

BENCHMARK(BM_PaintedPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintedFloor)->Unit(benchmark::kMicrosecond);
// The argument is the alarms per second. One iteration is enough, since each one starts a host and
// lasts a whole window.
BENCHMARK(BM_HostLiveList)->Arg(100)->Arg(1000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

// The order counts: the database file and its tables exist before the module opens it, then the
// site is loaded and the log worker started, and only then do the benchmarks run.
int main(int argc, char** argv)
{
    const std::unique_ptr<QApplication> pApp = KorvaneBench::StartGui(argc, argv);

    // The module's database in a temporary directory, the log worker running:
    // the GUI thread only posts each alarm's insert, as in the host.
    QTemporaryDir dir;
    {
        // The scope closes this connection before the module opens the same file.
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

    const int iExitCode = KorvaneBench::RunBenchmarks();

    std::printf("\nlive list, %d rows listed\n", g_iRows);
    // Either road may be filtered out on the command line, and a comparison needs both.
    if (g_module.bRan && g_floor.bRan)
        std::printf("  one alarm in and its frame painted (median / p99): page %.0f / %.0f us, floor (ring model in "
                    "a QTableView) %.0f / %.0f us; page/floor %.2f\n",
                    g_module.dMedianUs, g_module.dP99Us, g_floor.dMedianUs, g_floor.dP99Us,
                    g_floor.dMedianUs > 0 ? g_module.dMedianUs / g_floor.dMedianUs : 0.0);
    for (const HostResult& host : g_hosts) {
        if (!host.bRan)
            continue;
        std::printf("  korvane-host at %d alarms/s over %d ms: GUI thread %.1f%% busy; input latency median %.2f ms, "
                    "p99 %.2f ms, max %.2f ms (%d samples); database %lld rows of %lld sent; list %d rows, "
                    "counters %d\n",
                    host.iRate, g_iWindowMs, host.dCpuShare * 100.0, host.dLatencyMedianMs, host.dLatencyP99Ms,
                    host.dLatencyMaxMs, host.iLatencySamples, static_cast<long long>(host.i64DbRows),
                    static_cast<long long>(host.i64Sent), host.iListRows, host.iCounted);
    }
    // Stops the log while the temporary directory with its database still exists; the directory
    // goes when main returns.
    CKorvaneLog::Uninit();
    return iExitCode;
}
