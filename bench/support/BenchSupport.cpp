/*
 * Gives the benchmark programs their sizes, clocks, percentiles, camera sites, waiting and exit
 * code. A program calls StartGui first, keeps the application it returns alive, and then calls
 * RunBenchmarks. A check that fails inside a benchmark goes through Fail into a flag shared by the
 * whole process, which RunBenchmarks turns into the exit code. Site descriptions are built as JSON
 * text and handed to the simulation.
 */
#include "BenchSupport.h"

#include <mediakit/StampReader.h>
#include <tessarel/Simulation.h>

#include <QDateTime>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

namespace KorvaneBench {

namespace {
bool g_bFailed = false; // set on the benchmarks' thread, read after they ran
} // namespace

// Unset, non-numeric, zero and negative values all end in iDefault, because Qt reads the first two
// as 0.
int EnvInt(const char* pName, int iDefault)
{
    const int iValue = qEnvironmentVariableIntValue(pName);
    return iValue > 0 ? iValue : iDefault;
}

double CpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

double Percentile(std::vector<double> samples, double dShare)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    // The rank counts from 1. For a median of four samples, ceil(0.5 * 4) = 2 picks the second
    // smallest; nothing is averaged. The clamp below keeps a share of 0 from indexing before the
    // start.
    const auto rank = size_t(std::ceil(dShare * double(samples.size())));
    return samples[std::min(samples.size(), std::max<size_t>(rank, 1)) - 1];
}

double Median(std::vector<double> samples)
{
    return Percentile(std::move(samples), 0.5);
}

void Fail(benchmark::State& state, const char* pMessage)
{
    // The flag outlives the benchmark's state. The call returns normally, so the caller's
    // remaining statements still run.
    g_bFailed = true;
    state.SkipWithError(pMessage);
}

bool Failed()
{
    return g_bFailed;
}

std::unique_ptr<QApplication> StartGui(int& argc, char** argv)
{
    // Must come before the application is constructed, since Qt picks its platform there.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    auto pApp = std::make_unique<QApplication>(argc, argv);
    benchmark::Initialize(&argc, argv);
    return pApp;
}

int RunBenchmarks()
{
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return Failed() ? 1 : 0;
}

namespace {
// The site's camera entries, each preceded by a comma unless it is the very first.
QByteArray CameraEntries(const CameraSite& site, bool bFirst)
{
    QByteArray json;
    for (int i = 0; i < site.iCount; ++i) {
        // With iFirstID 5 and two cameras, one device gives {D5} with channels 5 and 6; separate
        // devices give {D5} and {D6}, each with channel 1. The arg calls follow the marker
        // numbers, not their places in the text.
        const int iID = site.iFirstID + i;
        json += QStringLiteral(R"(%1{ "id": %2, "name": "Camera %2", "deviceCategory": %5, "deviceGuid": "{D%3}",)"
                               R"( "channel": %4)")
                    .arg(bFirst && i == 0 ? "" : ",")
                    .arg(iID)
                    .arg(site.bOneDevice ? site.iFirstID : iID)
                    .arg(site.bOneDevice ? iID : 1)
                    .arg(site.iCategory)
                    .toUtf8();
        if (site.mediaSize.isValid())
            json += QStringLiteral(R"(, "width": %1, "height": %2)")
                        .arg(site.mediaSize.width())
                        .arg(site.mediaSize.height())
                        .toUtf8();
        if (site.iFps > 0)
            json += QStringLiteral(R"(, "fps": %1)").arg(site.iFps).toUtf8();
        if (site.bPtz)
            json += R"(, "ptz": true)";
        json += " }";
    }
    return json;
}
} // namespace

QByteArray CameraSiteJson(const std::vector<CameraSite>& sites)
{
    QByteArray json = R"({ "cameras": [)";
    bool bFirst = true;
    for (const CameraSite& site : sites) {
        json += CameraEntries(site, bFirst);
        // Stays true across empty groups: with counts 0, 2, 1 the second group still starts
        // without a comma.
        bFirst = bFirst && site.iCount == 0;
    }
    return json + "] }";
}

QByteArray CameraSiteJson(const CameraSite& site)
{
    return CameraSiteJson(std::vector<CameraSite>{site});
}

bool LoadCameraSite(const std::vector<CameraSite>& sites)
{
    return Tessarel::Simulation::LoadSite(CameraSiteJson(sites));
}

bool LoadCameraSite(const CameraSite& site)
{
    return LoadCameraSite(std::vector<CameraSite>{site});
}

bool ShowsCameras(const QImage& picture, int iFirstCamera, int n, int64_t i64NotBeforeMs)
{
    const std::vector<MediaKit::StampInfo> stamps = MediaKit::CStampReader::Read(picture);
    // The equal count keeps the indexing below in range and, with the sorted comparison, rules out
    // duplicates: 1, 1, 3 fails at the second place.
    if (int(stamps.size()) != n)
        return false;
    // Stamps are compared with wall-clock time, so i64NotBeforeMs must come from that clock and
    // not from NowMs.
    const int64_t i64Now = QDateTime::currentMSecsSinceEpoch();
    std::vector<int> ids;
    for (const MediaKit::StampInfo& stamp : stamps) {
        if (stamp.i64Ms < i64NotBeforeMs || stamp.i64Ms > i64Now)
            return false;
        ids.push_back(stamp.iCameraID);
    }
    std::sort(ids.begin(), ids.end());
    for (int i = 0; i < n; ++i)
        if (ids[size_t(i)] != iFirstCamera + i)
            return false;
    return true;
}

double NowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool WaitFor(const std::function<bool()>& done, int iTimeoutMs)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(iTimeoutMs, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    poll.start();
    loop.exec();
    // Asks once more, so a condition met just as the time ran out still counts. The predicate runs
    // many times and must still hold here.
    return done();
}

void WaitMs(int iMs)
{
    WaitFor([] { return false; }, iMs);
}

} // namespace KorvaneBench
