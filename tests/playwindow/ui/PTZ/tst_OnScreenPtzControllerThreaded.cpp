// The overlay drawn on a library thread at frame rate while the GUI thread's
// mouse input switches modes and moves points: every frame shows one state
// the GUI thread really set, and signal handlers never hold up the drawing.

#include "OnScreenFixture.h"

#include <gdi/Simulation.h>

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

using namespace OnScreenTest;
using CalyxPlayWindow::COnScreenPtzController;

namespace {

constexpr int kRunMs = 1500;
constexpr int kFrameMs = 4;
constexpr int kMoves = 40;
constexpr int kMinFrames = 100;
constexpr int kSlotWaitMs = 1000;
constexpr int kDisplayWidth = 400;

// The three drags the GUI thread makes; each end point lies on its own line from the start.
const QPoint kZoomStart(100, 50);
const QPoint kTrackStart(300, 150);
const QPoint kRegionStart(50, 60);
QPoint ZoomEnd(int k) { return kZoomStart + QPoint(3 * k, k); }
QPoint TrackEnd(int k) { return kTrackStart - QPoint(3 * k, k); }
QPoint RegionEnd(int k) { return kRegionStart + QPoint(2 * k, k); }

bool OnDragLine(const QPoint& s, const QPoint& e)
{
    if (s == kZoomStart)
        return e.x() - s.x() == 3 * (e.y() - s.y());
    if (s == kTrackStart)
        return s.x() - e.x() == 3 * (s.y() - e.y());
    if (s == kRegionStart)
        return e.x() - s.x() == 2 * (e.y() - s.y());
    return false;
}

// What one frame drew, read back from its calls.
struct Frame
{
    int iRects = 0;
    int iDots = 0;
    int iPressCrosses = 0;
    int iRuleCrosses = 0;
    QStringList faults;
};

QPoint PointOf(const QString& strCall, const char* pszName)
{
    static const QRegularExpression re(QStringLiteral("^(\\w+)\\((-?\\d+),(-?\\d+)"));
    const QRegularExpressionMatch m = re.match(strCall);
    if (!m.hasMatch() || m.captured(1) != QLatin1String(pszName))
        return QPoint(INT_MIN, INT_MIN);
    return QPoint(m.captured(2).toInt(), m.captured(3).toInt());
}

Frame ReadFrame(const QStringList& calls)
{
    Frame frame;
    const QString thin = QStringLiteral("SelectObject(pen(0,1,0xa8a8ac))");
    const QString thick = QStringLiteral("SelectObject(pen(0,2,0xacaca9))");
    const QString red = QStringLiteral("SelectObject(pen(0,1,0x4141d5))");
    const QString redBrush = QStringLiteral("SelectObject(brush(0x4141d5))");
    const QString font = QStringLiteral("SelectObject(font(20,10,0,))");
    auto at = [&calls](int i) { return i < calls.size() ? calls.at(i) : QString(); };
    int i = 0;
    while (i < calls.size()) {
        const QString call = calls.at(i);
        if (call == thin && at(i + 5) == thick) {
            const QPoint s = PointOf(at(i + 1), "MoveToEx");
            const QPoint e(PointOf(at(i + 4), "LineTo").x(), PointOf(at(i + 2), "LineTo").y());
            const QStringList expected{thin,
                                       QStringLiteral("MoveToEx(%1,%2)").arg(s.x()).arg(s.y()),
                                       QStringLiteral("LineTo(%1,%2)").arg(s.x()).arg(e.y()),
                                       QStringLiteral("MoveToEx(%1,%2)").arg(s.x()).arg(s.y()),
                                       QStringLiteral("LineTo(%1,%2)").arg(e.x()).arg(s.y()),
                                       thick,
                                       QStringLiteral("MoveToEx(%1,%2)").arg(e.x()).arg(e.y()),
                                       QStringLiteral("LineTo(%1,%2)").arg(e.x()).arg(s.y()),
                                       QStringLiteral("MoveToEx(%1,%2)").arg(e.x()).arg(e.y()),
                                       QStringLiteral("LineTo(%1,%2)").arg(s.x()).arg(e.y())};
            if (calls.mid(i, expected.size()) != expected)
                frame.faults << QStringLiteral("rectangle with mismatched corners: ") + calls.mid(i, 10).join(' ');
            else if (!OnDragLine(s, e))
                frame.faults << QStringLiteral("rectangle the mouse never made: (%1,%2)-(%3,%4)")
                                    .arg(s.x()).arg(s.y()).arg(e.x()).arg(e.y());
            ++frame.iRects;
            i += expected.size();
        } else if (call == red && at(i + 1) == redBrush && at(i + 2).startsWith(QLatin1String("Ellipse("))) {
            ++frame.iDots;
            i += 3;
        } else if (call == red && at(i + 1).startsWith(QLatin1String("MoveToEx("))) {
            const QPoint top = PointOf(at(i + 1), "MoveToEx");
            const QPoint centre(top.x(), top.y() + COnScreenPtzController::kCrossArm);
            i += 5;
            if (at(i) != font) {
                ++frame.iPressCrosses;
                continue;
            }
            // A rule's cross and its label come from the same record.
            static const QRegularExpression label(QStringLiteral("^DrawTextW\\(\"(\\d+)\\.0degreeC\""));
            const QRegularExpressionMatch m = label.match(at(i + 3));
            if (!m.hasMatch()) {
                frame.faults << QStringLiteral("rule without its label: ") + at(i + 3);
            } else {
                const int n = m.captured(1).toInt();
                const int expectedX = int(double(kDisplayWidth) * float(n / 64.0));
                if (std::abs(centre.x() - expectedX) > 1 || centre.y() != 50)
                    frame.faults << QStringLiteral("rule %1 drawn at (%2,%3)").arg(n).arg(centre.x()).arg(centre.y());
            }
            ++frame.iRuleCrosses;
            i += 5;
        } else if (call.startsWith(QLatin1String("SelectObject(")) || call.startsWith(QLatin1String("SetTextColor(")) ||
                   call.startsWith(QLatin1String("SetBkMode("))) {
            ++i;   // restoring the context, or a label's set-up
        } else {
            frame.faults << QStringLiteral("unexpected call: ") + call;
            ++i;
        }
    }
    // One mode per frame: a frame never mixes the figures of two modes.
    const int kinds = int(frame.iRects > 0 && frame.iDots > 0) + int(frame.iDots > 0 && frame.iRuleCrosses > 0);
    if (kinds > 0)
        frame.faults << QStringLiteral("figures of two modes in one frame");
    if (frame.iRects > 1)
        frame.faults << QStringLiteral("two rubber bands in one frame");
    return frame;
}

} // namespace

class TestOnScreenPtzControllerThreaded : public QObject
{
    Q_OBJECT

private slots:
    void drawingWhileTheMouseMoves();
};

void TestOnScreenPtzControllerThreaded::drawingWhileTheMouseMoves()
{
    CFixture f;
    f.display.show();
    f.pController->SetDisplaySize(kDisplayWidth, 200);
    f.pController->SetShowManualTherRules(true);

    std::atomic<bool> bStop{false};
    std::atomic<int> frames{0};
    std::mutex framesMutex;
    QList<Frame> drawn;

    Gdi::Simulation::StartRecording();
    std::thread painter([&] {
        const HDC hdc = Gdi::Simulation::OpenRecordingDC();
        while (!bStop) {
            Gdi::Simulation::ClearCalls();
            f.pController->DrawOnHDC(hdc);
            const Frame frame = ReadFrame(Gdi::Simulation::CallTexts(hdc));
            {
                std::lock_guard<std::mutex> lock(framesMutex);
                drawn.append(frame);
            }
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(kFrameMs));
        }
        Gdi::Simulation::CloseDC(hdc);
    });

    // A handler that needs a frame drawn meanwhile: it would stall if the
    // controller emitted while holding what the drawing needs.
    int iSignals = 0;
    int iStalls = 0;
    connect(f.pController.get(), &COnScreenPtzController::SignalDrawDigitalZoom, this,
            [&](const QVector<Sonivar::Sharp>&) {
                if (++iSignals % 25 != 0)
                    return;
                const int target = frames + 2;
                QElapsedTimer wait;
                wait.start();
                while (frames < target && wait.elapsed() < kSlotWaitMs)
                    std::this_thread::yield();
                if (frames < target)
                    ++iStalls;
            });

    // Mid-drag, the drawing thread draws at least twice before the release, so every
    // kind of figure is caught however loaded the machine is.
    const auto drawnMeanwhile = [&] {
        const int target = frames + 2;
        QElapsedTimer wait;
        wait.start();
        while (frames < target && wait.elapsed() < kSlotWaitMs)
            std::this_thread::yield();
    };

    QElapsedTimer run;
    run.start();
    int cycle = 0;
    while (run.elapsed() < kRunMs) {
        f.Enter();
        f.pController->SetOnScreenMode(COnScreenPtzController::ModeDigitalZoom, true);
        f.Press(kZoomStart);
        for (int k = 1; k <= kMoves; ++k)
            f.Move(ZoomEnd(k));
        drawnMeanwhile();
        f.Release(ZoomEnd(kMoves));

        f.pController->SetOnScreenMode(COnScreenPtzController::ModeManualTrack, true);
        f.Press(kTrackStart);
        for (int k = 1; k <= kMoves; ++k)
            f.Move(TrackEnd(k));
        drawnMeanwhile();
        f.Release(TrackEnd(kMoves));

        const int n = cycle % 50 + 1;
        f.pController->SetManualTherData({PointRecord(1, float(n / 64.0), 0.25f, float(n))});
        f.pController->SetOnScreenMode(COnScreenPtzController::ModeManualThermometry, true);
        f.pController->SetManualTherType(COnScreenPtzController::ManualTherRegion);
        f.Press(kRegionStart);
        for (int k = 1; k <= kMoves; ++k)
            f.Move(RegionEnd(k));
        drawnMeanwhile();
        f.Release(RegionEnd(kMoves));
        f.Leave();
        ++cycle;
    }
    bStop = true;
    painter.join();
    Gdi::Simulation::StopRecording();

    QVERIFY2(frames >= kMinFrames, qPrintable(QString::number(frames)));
    QCOMPARE(iStalls, 0);
    int rects = 0;
    int dots = 0;
    int rules = 0;
    QStringList faults;
    for (const Frame& frame : drawn) {
        rects += frame.iRects;
        dots += frame.iDots;
        rules += frame.iRuleCrosses;
        faults += frame.faults;
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 5).join('\n')));
    // Both threads really overlapped: every kind of figure was caught.
    QVERIFY2(rects > 0 && dots > 0 && rules > 0,
             qPrintable(QStringLiteral("rects %1 dots %2 rules %3 cycles %4").arg(rects).arg(dots).arg(rules).arg(cycle)));
}

QTEST_MAIN(TestOnScreenPtzControllerThreaded)
#include "tst_OnScreenPtzControllerThreaded.moc"
