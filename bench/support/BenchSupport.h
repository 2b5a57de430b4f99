#pragma once
// What the benchmark programs share: their start, their sizes from the
// environment, their figures' percentiles, their sites of cameras, and the
// record of a failed check that makes the program's exit code non-zero.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QByteArray>
#include <QImage>
#include <QSize>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace KorvaneBench {

// The variable's value if it is a positive number, else iDefault.
int EnvInt(const char* pName, int iDefault);

// CPU time of the whole process, every thread.
double CpuSeconds();

// Nearest rank: the smallest sample with at least a share dShare (0..1] of the
// samples at or below it; 0 without samples.
double Percentile(std::vector<double> samples, double dShare);
double Median(std::vector<double> samples);

// A check failed: the benchmark reports the message and the program exits with 1.
void Fail(benchmark::State& state, const char* pMessage);
bool Failed();

// The GUI programs' start: the offscreen platform unless one is set, the
// application, then the benchmark's own flags.
std::unique_ptr<QApplication> StartGui(int& argc, char** argv);

// Runs the benchmarks, shuts the library down; the program's exit code.
int RunBenchmarks();

// A steady clock in milliseconds.
double NowMs();
// Runs the event loop until done() holds, checked every millisecond, or the time is up.
bool WaitFor(const std::function<bool()>& done, int iTimeoutMs);
// Runs the event loop for the time.
void WaitMs(int iMs);

// A site of cameras numbered from iFirstID, each on a device of its own or all
// on channels of one device of the category; the media size and rate given only if set.
struct CameraSite
{
    static constexpr int kAlarmHostCategory = 101;

    int iCount = 1;
    int iFirstID = 1;
    bool bOneDevice = false;
    QSize mediaSize;
    int iFps = 0;
    bool bPtz = false;
    int iCategory = kAlarmHostCategory;
};
QByteArray CameraSiteJson(const CameraSite& site);
bool LoadCameraSite(const CameraSite& site);
// Several groups of cameras in one site; their ids must not overlap.
QByteArray CameraSiteJson(const std::vector<CameraSite>& sites);
bool LoadCameraSite(const std::vector<CameraSite>& sites);

// Whether the picture shows exactly the cameras iFirstCamera .. iFirstCamera + n - 1,
// one stamp each, every stamp from i64NotBeforeMs until now.
bool ShowsCameras(const QImage& picture, int iFirstCamera, int n, int64_t i64NotBeforeMs);

} // namespace KorvaneBench
