// The toolkit's time sliders: which colour shows where for awkward sets of
// recordings, what a click, a drag and the wheel do to the scale and the
// clicked time, where the play head is, and the nearest recording to a time.

#include <calyxguitoolkit/MultiTimeSlider.h>

#include <QApplication>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest>

#include <cstdlib>

using CalyxGUIToolkit::CMultiTimeSlider;
using CalyxGUIToolkit::CTimeSlider;
using CalyxGUIToolkit::CTimeSliderTrack;
using CalyxGUIToolkit::NearestRecording;

namespace {

const QDate kDay(2026, 3, 10);
// A day across this width: a minute a column.
constexpr int kWidth = 1440;
constexpr int64_t kMsPerColumn = 60 * 1000;
constexpr int kHour = 3600;

const QColor kSchedule(99, 125, 236);
const QColor kEvent(248, 71, 126);
const QColor kManual(247, 199, 5);
const QColor kNone; // invalid: a gap

struct Seg
{
    int64_t i64Begin = 0; // seconds from the day's start
    int64_t i64End = 0;
    QColor colour;        // invalid: no brush
};
using Segs = QVector<Seg>;
struct Probe
{
    int64_t i64At = 0; // seconds from the day's start
    QColor colour;     // invalid: the gap colour
};
using Probes = QVector<Probe>;

QDateTime DayAt(int64_t i64Seconds)
{
    return QDateTime(kDay, QTime(0, 0)).addSecs(i64Seconds);
}

time_t DayTime(int64_t i64Seconds)
{
    return time_t(DayAt(i64Seconds).toSecsSinceEpoch());
}

CMultiTimeSlider::Segments ToSegments(const Segs& segs)
{
    CMultiTimeSlider::Segments segments;
    for (const Seg& seg : segs) {
        CalyxGUIToolkit::struTimeSliderData::TimeSegmentParam segment;
        segment.dtBeginTime = DayAt(seg.i64Begin);
        segment.dtEndTime = DayAt(seg.i64End);
        if (seg.colour.isValid())
            segment.brush = QBrush(seg.colour);
        segment.iType = int(seg.i64Begin % 7);
        segments.append(segment);
    }
    return segments;
}

// A slider showing kDay across kWidth columns, as the time-slider bar sets it up.
struct Fixture
{
    Fixture()
    {
        slider.SetShowSimplifyMode(true);
        slider.SetSpanType(CTimeSlider::kDefaultSpanType);
        slider.CloseSynTime();
        slider.resize(kWidth, slider.GetHintHeight());
        slider.SetTimeRange(kDay, kDay);
        slider.show();
    }
    QColor ColourAt(int iX)
    {
        const QImage shot = slider.grab().toImage();
        return shot.pixelColor(iX, slider.BandRect().center().y());
    }
    // The column showing a time, worked out from the day and the width alone.
    static int ColumnOfDay(int64_t i64Seconds) { return int(i64Seconds * 1000 / kMsPerColumn); }

    CMultiTimeSlider slider;
};

QWheelEvent WheelAt(const QPoint& pos, int iAngle, const QWidget& widget)
{
    return QWheelEvent(QPointF(pos), QPointF(widget.mapToGlobal(pos)), QPoint(), QPoint(0, iAngle), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
}

// A move with the left button held, as the window system delivers it while a
// hand drags (QTest's own move carries no buttons).
void DragTo(QWidget* pWidget, const QPoint& pos)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(pos), QPointF(pWidget->mapToGlobal(pos)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pWidget, &move);
}

} // namespace

Q_DECLARE_METATYPE(Segs)
Q_DECLARE_METATYPE(Probes)

class TestTimeSlider : public QObject
{
    Q_OBJECT

private slots:
    void recordingsShowInTheirColours_data();
    void recordingsShowInTheirColours();
    void clickTellsTheTimeUnderThePointer_data();
    void clickTellsTheTimeUnderThePointer();
    void dragPansTheScaleWithoutAClick_data();
    void dragPansTheScaleWithoutAClick();
    void wheelZoomsAroundThePointer_data();
    void wheelZoomsAroundThePointer();
    void playHeadFollowsThePlayTime();
    void nearestRecording_data();
    void nearestRecording();
    void refusedInputAndReset();
};

void TestTimeSlider::recordingsShowInTheirColours_data()
{
    QTest::addColumn<Segs>("segments");
    QTest::addColumn<Probes>("probes");

    const int h = kHour;
    QTest::newRow("apart, in order") << Segs{{1 * h, 2 * h, kSchedule}, {3 * h, 4 * h, kEvent}}
                                     << Probes{{h / 2, kNone}, {h + h / 2, kSchedule}, {2 * h + h / 2, kNone},
                                               {3 * h + h / 2, kEvent}, {5 * h, kNone}};
    QTest::newRow("out of order") << Segs{{3 * h, 4 * h, kEvent}, {1 * h, 2 * h, kSchedule}}
                                  << Probes{{h + h / 2, kSchedule}, {2 * h + h / 2, kNone}, {3 * h + h / 2, kEvent}};
    QTest::newRow("overlap: the later begin on top")
        << Segs{{2 * h, 4 * h, kEvent}, {1 * h, 3 * h, kSchedule}}
        << Probes{{h + h / 2, kSchedule}, {2 * h + h / 2, kEvent}, {3 * h + h / 2, kEvent}, {4 * h + h / 2, kNone}};
    QTest::newRow("contained: the outer one resumes")
        << Segs{{1 * h, 5 * h, kSchedule}, {2 * h, 3 * h, kManual}}
        << Probes{{h + h / 2, kSchedule}, {2 * h + h / 2, kManual}, {4 * h, kSchedule}, {5 * h + h / 2, kNone}};
    QTest::newRow("equal begins: the later in the list")
        << Segs{{1 * h, 2 * h, kSchedule}, {1 * h, 2 * h, kEvent}} << Probes{{h + h / 2, kEvent}};
    QTest::newRow("zero length and reversed show nothing")
        << Segs{{1 * h, 1 * h, kEvent}, {3 * h, 2 * h, kEvent}, {6 * h, 7 * h, kManual}}
        << Probes{{1 * h, kNone}, {2 * h + h / 2, kNone}, {6 * h + h / 2, kManual}};
    QTest::newRow("far outside the range")
        << Segs{{-400LL * 24 * h, -399LL * 24 * h, kEvent}, {5LL * 365 * 24 * h, 6LL * 365 * 24 * h, kEvent},
                {10 * h, 11 * h, kManual}}
        << Probes{{30, kNone}, {10 * h + h / 2, kManual}, {24 * h - 30, kNone}};
    QTest::newRow("straddling the day's edges")
        << Segs{{-h, h, kSchedule}, {23 * h, 25 * h, kEvent}}
        << Probes{{30, kSchedule}, {h / 2, kSchedule}, {2 * h, kNone}, {24 * h - 30, kEvent}};
    QTest::newRow("shorter than a column still shows")
        << Segs{{5 * h + 20, 5 * h + 30, kEvent}} << Probes{{5 * h + 25, kEvent}, {5 * h + 90, kNone}};
    QTest::newRow("a column shows the brush covering most of it")
        << Segs{{8 * h, 8 * h + 40, kEvent}, {8 * h + 40, 8 * h + 60, kSchedule}, {8 * h + 60, 8 * h + 80, kSchedule},
                {8 * h + 80, 8 * h + 120, kManual}}
        << Probes{{8 * h + 30, kEvent}, {8 * h + 90, kManual}};
    QTest::newRow("no brush: the uncoloured colour")
        << Segs{{12 * h, 13 * h, QColor()}} << Probes{{12 * h + h / 2, CTimeSliderTrack::kUncolouredBrush}};
}

void TestTimeSlider::recordingsShowInTheirColours()
{
    QFETCH(Segs, segments);
    QFETCH(Probes, probes);

    Fixture f;
    const CMultiTimeSlider::Segments given = ToSegments(segments);
    QVERIFY(f.slider.AddTime(given, 0));
    for (const Probe& probe : probes) {
        const QColor expected = probe.colour.isValid() ? probe.colour : CTimeSlider::kGapColour;
        const int iX = Fixture::ColumnOfDay(probe.i64At);
        if (f.ColourAt(iX) != expected)
            QFAIL(qPrintable(QStringLiteral("at %1 s (column %2): %3, expected %4")
                                 .arg(probe.i64At)
                                 .arg(iX)
                                 .arg(f.ColourAt(iX).name(), expected.name())));
    }
    // What the caller gave stays as given.
    const CMultiTimeSlider::Segments kept = f.slider.GetTimes(0);
    QCOMPARE(kept.size(), given.size());
    for (int i = 0; i < kept.size(); ++i) {
        QCOMPARE(kept[i].dtBeginTime, given[i].dtBeginTime);
        QCOMPARE(kept[i].dtEndTime, given[i].dtEndTime);
        QCOMPARE(kept[i].brush, given[i].brush);
        QCOMPARE(kept[i].iType, given[i].iType);
    }
    // Replaced as the bar does it: nothing of the first set remains.
    QVERIFY(f.slider.ClearTime(0));
    QVERIFY(f.slider.AddTime(ToSegments({{20 * kHour, 21 * kHour, kManual}}), 0));
    for (const Probe& probe : probes)
        if (probe.i64At < 20 * kHour || probe.i64At >= 21 * kHour)
            QCOMPARE(f.ColourAt(Fixture::ColumnOfDay(probe.i64At)), CTimeSlider::kGapColour);
    QCOMPARE(f.ColourAt(Fixture::ColumnOfDay(20 * kHour + kHour / 2)), kManual);
}

void TestTimeSlider::clickTellsTheTimeUnderThePointer_data()
{
    QTest::addColumn<int>("spanType");
    QTest::addColumn<int>("centre"); // seconds from the day's start
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("viewBegin"); // seconds from the day's start
    QTest::addColumn<int>("spanSeconds");

    // Recordings cover 06:00 to 12:00 only; the play head stands at 18:00.
    QTest::newRow("day, on a recording") << 14 << 0 << 480 << 0 << 24 * kHour;
    QTest::newRow("day, in a gap") << 14 << 0 << 1000 << 0 << 24 * kHour;
    QTest::newRow("day, first column") << 14 << 0 << 0 << 0 << 24 * kHour;
    QTest::newRow("day, last column") << 14 << 0 << kWidth - 1 << 0 << 24 * kHour;
    QTest::newRow("an hour around 10:00") << 8 << 10 * kHour << 700 << 9 * kHour + kHour / 2 << kHour;
    QTest::newRow("ten seconds around 08:00") << 0 << 8 * kHour << 100 << 8 * kHour - 5 << 10;
    QTest::newRow("an hour at the day's end, clamped") << 8 << 24 * kHour << 10 << 23 * kHour << kHour;
}

void TestTimeSlider::clickTellsTheTimeUnderThePointer()
{
    QFETCH(int, spanType);
    QFETCH(int, centre);
    QFETCH(int, x);
    QFETCH(int, viewBegin);
    QFETCH(int, spanSeconds);

    Fixture f;
    f.slider.AddTime(ToSegments({{6 * kHour, 12 * kHour, kSchedule}}), 0);
    QVERIFY(f.slider.SetSpanType(spanType));
    f.slider.SetCurrentTime(DayTime(centre));
    f.slider.SetPlayTime(0, DayTime(18 * kHour), false);
    f.slider.SetCurrentTime(DayTime(centre));
    QSignalSpy spy(&f.slider, &CTimeSlider::SignalMouseClick);

    QTest::mouseClick(&f.slider, Qt::LeftButton, Qt::NoModifier, QPoint(x, f.slider.BandRect().center().y()));
    QCOMPARE(spy.count(), 1);
    const double dExpected = double(DayTime(viewBegin)) + (x + 0.5) * spanSeconds / double(kWidth);
    const double dColumn = double(spanSeconds) / kWidth;
    const auto tmClicked = spy.at(0).at(0).value<time_t>();
    if (std::abs(double(tmClicked) - dExpected) > std::max(1.0, dColumn))
        QFAIL(qPrintable(QStringLiteral("clicked %1, expected %2").arg(tmClicked).arg(dExpected, 0, 'f', 1)));

    // A right click tells nothing.
    QTest::mouseClick(&f.slider, Qt::RightButton, Qt::NoModifier, QPoint(x, 4));
    QCOMPARE(spy.count(), 1);
}

void TestTimeSlider::dragPansTheScaleWithoutAClick_data()
{
    QTest::addColumn<int>("spanType");
    QTest::addColumn<int>("centre");
    QTest::addColumn<int>("fromX");
    QTest::addColumn<int>("toX");
    QTest::addColumn<int>("viewBeginAfter"); // seconds from the day's start

    // An hour over 1440 columns: 2.5 s a column.
    QTest::newRow("left: later times") << 8 << 12 * kHour << 900 << 540 << 11 * kHour + kHour / 2 + 900;
    QTest::newRow("right: earlier times") << 8 << 12 * kHour << 200 << 920 << 11 * kHour + kHour / 2 - 1800;
    QTest::newRow("stops at the day's start") << 8 << kHour << 100 << 1400 << 0;
    QTest::newRow("stops at the day's end") << 8 << 23 * kHour << 1400 << 10 << 23 * kHour;
    QTest::newRow("the whole day cannot move") << 14 << 12 * kHour << 100 << 800 << 0;
    QTest::newRow("there and back is still a drag") << 8 << 12 * kHour << 700 << 700 << 11 * kHour + kHour / 2;
}

void TestTimeSlider::dragPansTheScaleWithoutAClick()
{
    QFETCH(int, spanType);
    QFETCH(int, centre);
    QFETCH(int, fromX);
    QFETCH(int, toX);
    QFETCH(int, viewBeginAfter);

    Fixture f;
    f.slider.SetSpanType(spanType);
    f.slider.SetCurrentTime(DayTime(centre));
    QSignalSpy spy(&f.slider, &CTimeSlider::SignalMouseClick);
    const int y = f.slider.BandRect().center().y();

    QTest::mousePress(&f.slider, Qt::LeftButton, Qt::NoModifier, QPoint(fromX, y));
    // Out past the click slop and on to the end, as a hand moves.
    const int iWay = fromX == toX ? 200 : toX - fromX;
    for (int i = 1; i <= 10; ++i)
        DragTo(&f.slider, QPoint(fromX + iWay * i / 10, y));
    if (fromX == toX)
        for (int i = 9; i >= 0; --i)
            DragTo(&f.slider, QPoint(fromX + iWay * i / 10, y));
    QTest::mouseRelease(&f.slider, Qt::LeftButton, Qt::NoModifier, QPoint(toX, y));

    QCOMPARE(spy.count(), 0);
    QCOMPARE(f.slider.GetViewBeginMs(), int64_t(DayTime(viewBeginAfter)) * 1000);
    // A click after the drag is a click again.
    QTest::mouseClick(&f.slider, Qt::LeftButton, Qt::NoModifier, QPoint(toX, y));
    QCOMPARE(spy.count(), 1);
}

void TestTimeSlider::wheelZoomsAroundThePointer_data()
{
    QTest::addColumn<int>("spanType");
    QTest::addColumn<int>("centre");
    QTest::addColumn<int>("x");
    QTest::addColumn<QList<int>>("angles");
    QTest::addColumn<int>("spanAfter");

    QTest::newRow("one step in") << 14 << 12 * kHour << 720 << QList<int>{120} << 13;
    QTest::newRow("one step out") << 8 << 9 * kHour << 300 << QList<int>{-120} << 9;
    QTest::newRow("two steps in one turn") << 8 << 15 * kHour << 1000 << QList<int>{240} << 6;
    QTest::newRow("half steps add up") << 8 << 15 * kHour << 200 << QList<int>{60, 60} << 7;
    QTest::newRow("half a step does nothing") << 8 << 15 * kHour << 200 << QList<int>{60} << 8;
    QTest::newRow("no further out than a day") << 14 << 12 * kHour << 100 << QList<int>{-120} << 14;
    QTest::newRow("no further in than ten seconds") << 0 << 12 * kHour << 100 << QList<int>{360} << 0;
}

void TestTimeSlider::wheelZoomsAroundThePointer()
{
    QFETCH(int, spanType);
    QFETCH(int, centre);
    QFETCH(int, x);
    QFETCH(QList<int>, angles);
    QFETCH(int, spanAfter);

    Fixture f;
    f.slider.SetSpanType(spanType);
    f.slider.SetCurrentTime(DayTime(centre));
    const int64_t i64Before = f.slider.TimeAtMs(x);
    const QPoint pos(x, f.slider.BandRect().center().y());
    for (int iAngle : angles) {
        QWheelEvent wheel = WheelAt(pos, iAngle, f.slider);
        QApplication::sendEvent(&f.slider, &wheel);
    }
    QCOMPARE(f.slider.GetSpanType(), spanAfter);
    QCOMPARE(f.slider.GetViewSpanMs(), CTimeSlider::SpanSeconds(spanAfter) * 1000);
    // The time under the pointer stays there, within a column of the new scale.
    const int64_t i64Column = f.slider.GetViewSpanMs() / kWidth;
    QVERIFY2(std::llabs(f.slider.TimeAtMs(x) - i64Before) <= std::max<int64_t>(i64Column, 1),
             qPrintable(QStringLiteral("%1 ms away").arg(f.slider.TimeAtMs(x) - i64Before)));
    // And what is drawn follows the new scale: a recording at the pointer shows there.
    const int64_t i64At = (i64Before / 1000) - DayTime(0);
    f.slider.AddTime(ToSegments({{i64At - 2, i64At + 2, kEvent}}), 0);
    QCOMPARE(f.ColourAt(x), kEvent);
}

void TestTimeSlider::playHeadFollowsThePlayTime()
{
    Fixture f;
    f.slider.AddTime(ToSegments({{0, 24 * kHour, kSchedule}}), 0);
    const int y = f.slider.BandRect().center().y();
    auto headAt = [&f, y](int iX) {
        const QImage shot = f.slider.grab().toImage();
        return shot.pixelColor(iX, y) == CMultiTimeSlider::kPlayHeadColour;
    };
    QVERIFY(!f.slider.HasPlayTime(0));
    for (int iX = 0; iX < kWidth; ++iX)
        QVERIFY(!headAt(iX));

    // Whole day: the head moves over the scale, which stays.
    for (int iSeconds : {0, 3 * kHour + 17, 12 * kHour, 23 * kHour + 59 * 60}) {
        QVERIFY(f.slider.SetPlayTime(0, DayTime(iSeconds), false));
        const int iX = Fixture::ColumnOfDay(iSeconds);
        QVERIFY2(headAt(iX), qPrintable(QString::number(iSeconds)));
        QVERIFY(!headAt(iX > 10 ? iX - 10 : iX + 10));
        QCOMPARE(f.slider.GetViewBeginMs(), int64_t(DayTime(0)) * 1000);
    }

    // An hour: the scale moves only when the head leaves it, then centres it.
    f.slider.SetSpanType(8);
    f.slider.SetCurrentTime(DayTime(10 * kHour));
    f.slider.SetPlayTime(0, DayTime(10 * kHour + 600), false);
    QCOMPARE(f.slider.GetViewBeginMs(), int64_t(DayTime(9 * kHour + kHour / 2)) * 1000);
    QVERIFY(headAt(720 + 600 * 1000 / 2500));
    f.slider.SetPlayTime(0, DayTime(15 * kHour), false);
    QCOMPARE(f.slider.GetViewBeginMs(), int64_t(DayTime(14 * kHour + kHour / 2)) * 1000);
    QVERIFY(headAt(kWidth / 2));

    // Not while the operator drags the scale.
    QTest::mousePress(&f.slider, Qt::LeftButton, Qt::NoModifier, QPoint(700, y));
    DragTo(&f.slider, QPoint(600, y));
    const int64_t i64Dragged = f.slider.GetViewBeginMs();
    f.slider.SetPlayTime(0, DayTime(20 * kHour), false);
    QCOMPARE(f.slider.GetViewBeginMs(), i64Dragged);
    QTest::mouseRelease(&f.slider, Qt::LeftButton, Qt::NoModifier, QPoint(600, y));

    // Rows keep their own heads without synchronised time, share one with it.
    f.slider.SetSpanType(14);
    QVERIFY(f.slider.SetTrackCount(2));
    f.slider.SetPlayTime(0, DayTime(6 * kHour), false);
    f.slider.SetPlayTime(1, DayTime(18 * kHour), false);
    QCOMPARE(f.slider.GetPlayTime(0), DayTime(6 * kHour));
    QCOMPARE(f.slider.GetPlayTime(1), DayTime(18 * kHour));
    f.slider.OpenSynTime();
    f.slider.SetPlayTime(1, DayTime(9 * kHour), false);
    QCOMPARE(f.slider.GetPlayTime(0), DayTime(9 * kHour));
    QVERIFY(!f.slider.SetPlayTime(2, DayTime(9 * kHour), false));
}

void TestTimeSlider::nearestRecording_data()
{
    QTest::addColumn<Segs>("segments");
    QTest::addColumn<int>("at");
    QTest::addColumn<bool>("found");
    QTest::addColumn<bool>("inside");
    QTest::addColumn<int>("seek");
    QTest::addColumn<int>("begin");
    QTest::addColumn<int>("end");

    const int h = kHour;
    const Segs two{{2 * h, 3 * h, kSchedule}, {5 * h, 6 * h, kEvent}};
    QTest::newRow("none") << Segs{} << h << false << false << 0 << 0 << 0;
    QTest::newRow("only zero length") << Segs{{h, h, kEvent}} << h << false << false << 0 << 0 << 0;
    QTest::newRow("inside") << two << 2 * h + 10 << true << true << 2 * h + 10 << 2 * h << 3 * h;
    QTest::newRow("on the first second") << two << 5 * h << true << true << 5 * h << 5 * h << 6 * h;
    QTest::newRow("on the end: outside") << two << 3 * h << true << false << 3 * h - 1 << 2 * h << 3 * h;
    QTest::newRow("before all") << two << h << true << false << 2 * h << 2 * h << 3 * h;
    QTest::newRow("after all") << two << 8 * h << true << false << 6 * h - 1 << 5 * h << 6 * h;
    QTest::newRow("gap, nearer the earlier") << two << 3 * h + 100 << true << false << 3 * h - 1 << 2 * h << 3 * h;
    QTest::newRow("gap, nearer the later") << two << 5 * h - 100 << true << false << 5 * h << 5 * h << 6 * h;
    QTest::newRow("gap, halfway: the later") << Segs{{0, 11, kEvent}, {20, 30, kEvent}} << 15 << true << false << 20
                                             << 20 << 30;
    QTest::newRow("touching and overlapping join")
        << Segs{{4 * h, 5 * h, kEvent}, {2 * h, 3 * h, kSchedule}, {3 * h, 4 * h + 1, kManual}} << 7 * h << true
        << false << 5 * h - 1 << 2 * h << 5 * h;
}

void TestTimeSlider::nearestRecording()
{
    QFETCH(Segs, segments);
    QFETCH(int, at);
    QFETCH(bool, found);
    QFETCH(bool, inside);
    QFETCH(int, seek);
    QFETCH(int, begin);
    QFETCH(int, end);

    Fixture f;
    f.slider.AddTime(ToSegments(segments), 0);
    const NearestRecording nearest = f.slider.FindNearestRecording(DayTime(at), 0);
    QCOMPARE(nearest.bFound, found);
    if (!found)
        return;
    QCOMPARE(nearest.bInside, inside);
    QCOMPARE(nearest.tmSeek, DayTime(seek));
    QCOMPARE(nearest.tmBegin, DayTime(begin));
    QCOMPARE(nearest.tmEnd, DayTime(end));
}

void TestTimeSlider::refusedInputAndReset()
{
    Fixture f;
    QVERIFY(!f.slider.SetSpanType(-1));
    QVERIFY(!f.slider.SetSpanType(CTimeSlider::SpanTypeCount()));
    QCOMPARE(f.slider.GetSpanType(), CTimeSlider::kDefaultSpanType);
    QVERIFY(!f.slider.SetTimeRange(kDay, kDay.addDays(-1)));
    QVERIFY(!f.slider.SetTimeRange(QDate(), kDay));
    QVERIFY(!f.slider.AddTime(ToSegments({{0, kHour, kEvent}}), 1));
    QVERIFY(!f.slider.ClearTime(-1));
    QVERIFY(!f.slider.SetTrackCount(0));
    QCOMPARE(f.slider.GetHintHeight(), CTimeSlider::kSimplifiedHeight);

    // A range of three days lets the whole-day scale move to the middle one.
    QVERIFY(f.slider.SetTimeRange(kDay.addDays(-1), kDay.addDays(1)));
    f.slider.SetCurrentTime(DayTime(12 * kHour));
    QCOMPARE(f.slider.GetViewBeginMs(), int64_t(DayTime(0)) * 1000);

    f.slider.AddTime(ToSegments({{0, kHour, kEvent}}), 0);
    f.slider.SetSpanType(3);
    f.slider.SetPlayTime(0, DayTime(kHour), false);
    f.slider.Reset();
    QVERIFY(f.slider.GetTimes(0).isEmpty());
    QVERIFY(!f.slider.HasPlayTime(0));
    QCOMPARE(f.slider.GetSpanType(), CTimeSlider::kDefaultSpanType);
    QVERIFY(!f.slider.HasTimeRange());
    QVERIFY(f.slider.SetTimeRange(kDay, kDay));
    QCOMPARE(f.slider.GetViewBeginMs(), int64_t(DayTime(0)) * 1000);
    QCOMPARE(f.ColourAt(10), CTimeSlider::kGapColour);
}

QTEST_MAIN(TestTimeSlider)
#include "tst_TimeSlider.moc"
