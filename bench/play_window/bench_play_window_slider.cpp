// Time-slider road: a day of recordings of three kinds (fixed seed, handed over out of
// order) on the toolkit's multi-row time slider at the play window's span (the whole day)
// and a wide screen's width, beside its floor in the same run.
//
// Paint: the slider rendered into an image, the play head a second further each time
// (the recordings' columns kept from the paint before). Paint after a pan: the scale a
// column further each time, over a range of three days, so every paint works out its
// columns again. Floor: a plain widget whose paint fills every recording's rectangle at
// the same scale in its brush, one QPainter call each. Every run checks its picture: the
// middle of three long marked recordings shows their colours and a marked gap shows none.
//
// Hit test: a click (press and release) at random columns, from the event to the clicked
// time and the recording nearest to it; each time checked within a column of the time
// under the pointer, each nearest recording against a plain search of the recordings.
//
// KORVANE_BENCH_SLIDER_SEGMENTS: recordings of the day (10000);
// KORVANE_BENCH_SLIDER_WIDTH: the slider's width in pixels (1920);
// KORVANE_BENCH_SLIDER_PAINTS: paints of each paint run (400);
// KORVANE_BENCH_SLIDER_CLICKS: clicks of the hit-test run (400).

#include <BenchSupport.h>

#include <calyxguitoolkit/MultiTimeSlider.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace {

using CalyxGUIToolkit::CMultiTimeSlider;
using CalyxGUIToolkit::CTimeSlider;
using KorvaneBench::EnvInt;
using KorvaneBench::Fail;
using KorvaneBench::Median;
using KorvaneBench::Percentile;
using Clock = std::chrono::steady_clock;

const int g_iSegments = EnvInt("KORVANE_BENCH_SLIDER_SEGMENTS", 10000);
const int g_iWidth = EnvInt("KORVANE_BENCH_SLIDER_WIDTH", 1920);
const int g_iPaints = EnvInt("KORVANE_BENCH_SLIDER_PAINTS", 400);
const int g_iClicks = EnvInt("KORVANE_BENCH_SLIDER_CLICKS", 400);

const QDate kDay(2026, 3, 10);
constexpr int64_t kDaySeconds = 24 * 3600;
constexpr uint32_t kSeed = 20260310;
const QColor kKinds[] = {QColor(99, 125, 236), QColor(248, 71, 126), QColor(247, 199, 5)};
constexpr int kKindCount = 3;
// Marked stretches the checks read: a long recording of each kind, and a gap.
constexpr int64_t kMarkSeconds = 20 * 60;
constexpr int64_t kMarkBegins[kKindCount] = {6 * 3600, 12 * 3600, 18 * 3600};
constexpr int64_t kGapBegin = 3 * 3600;
constexpr int64_t kGapSeconds = 30 * 60;

struct Recording
{
    int64_t i64Begin = 0; // seconds from the day's start
    int64_t i64End = 0;
    int iKind = 0;
};

int64_t DayStartMs()
{
    static const int64_t s_i64Ms = QDateTime(kDay, QTime(0, 0)).toMSecsSinceEpoch();
    return s_i64Ms;
}

bool InMark(int64_t i64Begin, int64_t i64End)
{
    for (int64_t i64Mark : kMarkBegins)
        if (i64End > i64Mark && i64Begin < i64Mark + kMarkSeconds)
            return true;
    return i64End > kGapBegin && i64Begin < kGapBegin + kGapSeconds;
}

// Recordings of random kind and length at random times of the day, overlapping and
// leaving gaps as they fall; the marked stretches kept apart. Handed over shuffled.
std::vector<Recording> MakeDay()
{
    std::mt19937 random(kSeed);
    std::vector<Recording> day;
    const int iRandom = std::max(0, g_iSegments - kKindCount);
    // Lengths average the day's share of each recording.
    const auto uLongest = uint32_t(std::max<int64_t>(2, 2 * kDaySeconds / std::max(1, g_iSegments)));
    while (int(day.size()) < iRandom) {
        const int64_t i64Begin = int64_t(random() % uint32_t(kDaySeconds));
        const int64_t i64End = std::min(kDaySeconds, i64Begin + 1 + int64_t(random() % uLongest));
        if (!InMark(i64Begin, i64End))
            day.push_back({i64Begin, i64End, int(random() % kKindCount)});
    }
    for (int k = 0; k < kKindCount; ++k)
        day.push_back({kMarkBegins[k], kMarkBegins[k] + kMarkSeconds, k});
    std::shuffle(day.begin(), day.end(), random);
    return day;
}

const std::vector<Recording>& Day()
{
    static const std::vector<Recording> s_day = MakeDay();
    return s_day;
}

CMultiTimeSlider::Segments ToSegments(const std::vector<Recording>& day)
{
    CMultiTimeSlider::Segments segments;
    const QDateTime dtStart(kDay, QTime(0, 0));
    for (const Recording& recording : day) {
        CalyxGUIToolkit::struTimeSliderData::TimeSegmentParam segment;
        segment.dtBeginTime = dtStart.addSecs(recording.i64Begin);
        segment.dtEndTime = dtStart.addSecs(recording.i64End);
        segment.brush = QBrush(kKinds[recording.iKind]);
        segment.iType = recording.iKind;
        segments.append(segment);
    }
    return segments;
}

// The column of a time, for a view beginning at i64ViewBeginMs that shows a day.
int ColumnOf(int64_t i64Ms, int64_t i64ViewBeginMs)
{
    return int(std::floor(double(i64Ms - i64ViewBeginMs) * g_iWidth / double(kDaySeconds * 1000)));
}

// Whether the picture's row shows each mark's colour at its middle and no kind in the gap.
bool ShowsMarks(const QImage& picture, int iRow, int64_t i64ViewBeginMs)
{
    for (int k = 0; k < kKindCount; ++k) {
        const int iX = ColumnOf(DayStartMs() + (kMarkBegins[k] + kMarkSeconds / 2) * 1000, i64ViewBeginMs);
        if (iX < 0 || iX >= picture.width() || picture.pixelColor(iX, iRow) != kKinds[k])
            return false;
    }
    const int iGap = ColumnOf(DayStartMs() + (kGapBegin + kGapSeconds / 2) * 1000, i64ViewBeginMs);
    for (const QColor& kind : kKinds)
        if (iGap < 0 || iGap >= picture.width() || picture.pixelColor(iGap, iRow) == kind)
            return false;
    return true;
}

// The floor: every recording's rectangle filled in its brush, one call each.
class CPlainRecordings : public QWidget
{
public:
    CPlainRecordings(const std::vector<Recording>& day, const QRect& band)
        : m_band(band)
    {
        for (const Recording& recording : day) {
            const int iX0 = ColumnOf(DayStartMs() + recording.i64Begin * 1000, DayStartMs());
            const int iX1 = ColumnOf(DayStartMs() + recording.i64End * 1000 - 1, DayStartMs());
            m_rects.push_back(QRect(iX0, band.top(), iX1 - iX0 + 1, band.height()));
            m_brushes.push_back(QBrush(kKinds[recording.iKind]));
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), CTimeSlider::kBackgroundColour);
        painter.fillRect(m_band, CTimeSlider::kGapColour);
        for (size_t i = 0; i < m_rects.size(); ++i)
            painter.fillRect(m_rects[i], m_brushes[i]);
    }

private:
    QRect m_band;
    std::vector<QRect> m_rects;
    std::vector<QBrush> m_brushes;
};

struct Run
{
    bool bRan = false;
    bool bChecked = false;
    std::vector<double> ms;
    double dSetupMs = 0.0;
};

Run g_paint;
Run g_panPaint;
Run g_floor;
Run g_click;

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A slider as the time-slider bar sets it up, holding the day.
struct Slider
{
    Slider(Run& run)
    {
        slider.SetShowSimplifyMode(true);
        slider.SetSpanType(CTimeSlider::kDefaultSpanType);
        slider.CloseSynTime();
        slider.resize(g_iWidth, slider.GetHintHeight());
        slider.SetTimeRange(kDay, kDay);
        const CMultiTimeSlider::Segments segments = ToSegments(Day());
        const Clock::time_point start = Clock::now();
        slider.ClearTime(0);
        slider.AddTime(segments, 0);
        run.dSetupMs = MsSince(start);
    }
    CMultiTimeSlider slider;
};

void Report(benchmark::State& state, const Run& run)
{
    state.counters["median_ms"] = Median(run.ms);
    state.counters["p90_ms"] = Percentile(run.ms, 0.9);
}

void BM_SliderPaint(benchmark::State& state)
{
    for (auto _ : state) {
        Slider s(g_paint);
        QImage picture(s.slider.size(), QImage::Format_ARGB32_Premultiplied);
        g_paint.bRan = true;
        bool bOk = true;
        const time_t tmFirst = time_t(DayStartMs() / 1000 + 7 * 3600);
        for (int i = 0; i < g_iPaints && bOk; ++i) {
            s.slider.SetPlayTime(0, tmFirst + i, false);
            const Clock::time_point start = Clock::now();
            s.slider.render(&picture);
            g_paint.ms.push_back(MsSince(start));
            bOk = ShowsMarks(picture, s.slider.BandRect().center().y(), DayStartMs());
        }
        if (!bOk)
            Fail(state, "the slider's picture does not show the marked recordings");
        g_paint.bChecked = bOk;
        Report(state, g_paint);
    }
}

void BM_SliderPaintAfterPan(benchmark::State& state)
{
    for (auto _ : state) {
        Slider s(g_panPaint);
        s.slider.SetTimeRange(kDay.addDays(-1), kDay.addDays(1));
        QImage picture(s.slider.size(), QImage::Format_ARGB32_Premultiplied);
        g_panPaint.bRan = true;
        bool bOk = true;
        const int64_t i64ColumnMs = kDaySeconds * 1000 / g_iWidth;
        for (int i = 0; i < g_iPaints && bOk; ++i) {
            // Within a few columns of the day, so the marks stay in view.
            const int64_t i64Shift = (i % 8 - 4) * i64ColumnMs;
            s.slider.SetCurrentTime(time_t((DayStartMs() + kDaySeconds * 500 + i64Shift) / 1000));
            const Clock::time_point start = Clock::now();
            s.slider.render(&picture);
            g_panPaint.ms.push_back(MsSince(start));
            bOk = ShowsMarks(picture, s.slider.BandRect().center().y(), s.slider.GetViewBeginMs());
        }
        if (!bOk)
            Fail(state, "the panned slider's picture does not show the marked recordings");
        g_panPaint.bChecked = bOk;
        Report(state, g_panPaint);
    }
}

void BM_PlainFloor(benchmark::State& state)
{
    for (auto _ : state) {
        CMultiTimeSlider geometry;
        geometry.SetShowSimplifyMode(true);
        geometry.resize(g_iWidth, geometry.GetHintHeight());
        const Clock::time_point setup = Clock::now();
        CPlainRecordings plain(Day(), geometry.BandRect());
        g_floor.dSetupMs = MsSince(setup);
        plain.resize(geometry.size());
        QImage picture(plain.size(), QImage::Format_ARGB32_Premultiplied);
        g_floor.bRan = true;
        bool bOk = true;
        for (int i = 0; i < g_iPaints && bOk; ++i) {
            const Clock::time_point start = Clock::now();
            plain.render(&picture);
            g_floor.ms.push_back(MsSince(start));
            bOk = ShowsMarks(picture, geometry.BandRect().center().y(), DayStartMs());
        }
        if (!bOk)
            Fail(state, "the floor's picture does not show the marked recordings");
        g_floor.bChecked = bOk;
        Report(state, g_floor);
    }
}

// The recording nearest to a time by a plain walk over the day, the marked gap and all.
time_t PlainNearest(time_t tmAt, const std::vector<Recording>& sorted)
{
    const int64_t i64At = int64_t(tmAt) - DayStartMs() / 1000;
    int64_t i64Best = 0;
    int64_t i64BestDistance = -1;
    for (const Recording& recording : sorted) {
        int64_t i64Seek = i64At;
        if (i64At < recording.i64Begin)
            i64Seek = recording.i64Begin;
        else if (i64At >= recording.i64End)
            i64Seek = recording.i64End - 1;
        const int64_t i64Distance = std::llabs(i64Seek - i64At);
        if (i64BestDistance < 0 || i64Distance < i64BestDistance
            || (i64Distance == i64BestDistance && i64Seek > i64Best)) {
            i64Best = i64Seek;
            i64BestDistance = i64Distance;
        }
    }
    return time_t(DayStartMs() / 1000 + i64Best);
}

void BM_ClickToTime(benchmark::State& state)
{
    for (auto _ : state) {
        Slider s(g_click);
        s.slider.show();
        time_t tmClicked = 0;
        int iClicks = 0;
        QObject::connect(&s.slider, &CTimeSlider::SignalMouseClick, [&](time_t tm) {
            tmClicked = tm;
            ++iClicks;
        });
        std::vector<Recording> sorted = Day();
        std::sort(sorted.begin(), sorted.end(),
                  [](const Recording& a, const Recording& b) { return a.i64Begin < b.i64Begin; });
        std::mt19937 random(kSeed + 1);
        g_click.bRan = true;
        bool bOk = true;
        const int y = s.slider.BandRect().center().y();
        const double dColumnSeconds = double(kDaySeconds) / g_iWidth;
        for (int i = 0; i < g_iClicks && bOk; ++i) {
            const int iX = int(random() % uint32_t(g_iWidth));
            const Clock::time_point start = Clock::now();
            QTest::mouseClick(&s.slider, Qt::LeftButton, Qt::NoModifier, QPoint(iX, y));
            const CalyxGUIToolkit::NearestRecording nearest = s.slider.FindNearestRecording(tmClicked, 0);
            g_click.ms.push_back(MsSince(start));
            const double dUnder = double(DayStartMs() / 1000) + (iX + 0.5) * dColumnSeconds;
            bOk = iClicks == i + 1 && std::abs(double(tmClicked) - dUnder) <= dColumnSeconds && nearest.bFound
                  && nearest.tmSeek == PlainNearest(tmClicked, sorted);
        }
        if (!bOk)
            Fail(state, "a click told a wrong time or a wrong nearest recording");
        g_click.bChecked = bOk;
        Report(state, g_click);
    }
}

BENCHMARK(BM_SliderPaint)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SliderPaintAfterPan)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFloor)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClickToTime)->Iterations(1)->Unit(benchmark::kMillisecond);

void Print(const char* pName, const Run& run)
{
    std::printf("  %s: %zu runs; median %.3f ms, p90 %.3f ms, max %.3f ms; set-up %.1f ms\n", pName, run.ms.size(),
                Median(run.ms), Percentile(run.ms, 0.9), Percentile(run.ms, 1.0), run.dSetupMs);
}

} // namespace

int main(int argc, char** argv)
{
    const std::unique_ptr<QApplication> pApp = KorvaneBench::StartGui(argc, argv);
    const int iExitCode = KorvaneBench::RunBenchmarks();

    std::printf("\nTime-slider road: %d recordings of %d kinds over a day, out of order, at %d px (the whole day)\n",
                int(Day().size()), kKindCount, g_iWidth);
    if (g_paint.bRan)
        Print("paint", g_paint);
    if (g_panPaint.bRan)
        Print("paint after a pan", g_panPaint);
    if (g_floor.bRan)
        Print("floor (a fill per recording)", g_floor);
    if (g_click.bRan)
        Print("click to time and nearest recording", g_click);
    if (g_paint.bChecked && g_panPaint.bChecked && g_floor.bChecked) {
        constexpr double kPaintGoalMs = 8.0;
        constexpr double kFloorRatio = 2.0;
        const double dFloor = Median(g_floor.ms);
        auto met = [](bool b) { return b ? "met" : "missed"; };
        std::printf("  paint / floor (median): %.2f; after a pan / floor: %.2f\n", Median(g_paint.ms) / dFloor,
                    Median(g_panPaint.ms) / dFloor);
        std::printf("  goals: paint within %.0f ms (p90, both): %s; within %.0fx the floor (median, both): %s\n",
                    kPaintGoalMs,
                    met(Percentile(g_paint.ms, 0.9) <= kPaintGoalMs && Percentile(g_panPaint.ms, 0.9) <= kPaintGoalMs),
                    kFloorRatio,
                    met(Median(g_paint.ms) <= kFloorRatio * dFloor && Median(g_panPaint.ms) <= kFloorRatio * dFloor));
    }
    if (g_click.bChecked) {
        constexpr double kClickGoalMs = 1.0;
        std::printf("  goal: click to time within %.0f ms (p90): %s\n", kClickGoalMs,
                    Percentile(g_click.ms, 0.9) <= kClickGoalMs ? "met" : "missed");
    }
    return iExitCode;
}
