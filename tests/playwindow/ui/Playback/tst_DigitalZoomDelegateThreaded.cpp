// The rubber band drawn on a library thread at frame rate while the GUI
// thread's mouse input drags it: every frame shows one band the GUI thread
// really set, signal handlers never hold up the drawing, and input never
// waits for a frame that is being drawn.

#include "DigitalZoomFixture.h"

#include <QElapsedTimer>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRegularExpression>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace ZoomTest;

namespace {

constexpr int kRunMs = 1500;
constexpr int kFrameMs = 4;
constexpr int kMoves = 40;
constexpr int kMinBandFrames = 50;
constexpr int kSlotWaitMs = 1000;
constexpr int kBlockMs = 3000;
constexpr int kWidth = 400;
constexpr int kHeight = 300;

// Every end point of the drag lies on one line from its start.
const QPoint kStart(40, 30);
QPoint DragEnd(int k) { return kStart + QPoint(3 * k, 2 * k); }

QPoint PointOf(const QString& strCall, const QString& strName)
{
    static const QRegularExpression re(QStringLiteral("^(\\w+)\\((-?\\d+),(-?\\d+)\\)$"));
    const QRegularExpressionMatch m = re.match(strCall);
    if (!m.hasMatch() || m.captured(1) != strName)
        return QPoint(INT_MIN, INT_MIN);
    return QPoint(m.captured(2).toInt(), m.captured(3).toInt());
}

// Empty when the frame is one whole band of the drag (or no band at all).
QString FrameFault(const QStringList& calls)
{
    if (calls.isEmpty())
        return QString();
    if (calls.size() != 10 || calls.first() != QLatin1String("SelectObject(pen(0,1,0xa8a8ac))"))
        return calls.join(QLatin1Char(' '));
    const QPoint ptFar = PointOf(calls.at(5), QStringLiteral("MoveToEx"));
    if (calls.mid(1, 8) != BandLines(kStart.x(), kStart.y(), ptFar.x(), ptFar.y()))
        return calls.join(QLatin1Char(' '));
    // Fractions of the window come back truncated: a pixel short at most.
    const QPoint d = ptFar - kStart;
    const int k = qRound(d.x() / 3.0);
    if (k < 1 || k > kMoves || std::abs(d.x() - 3 * k) > 1 || std::abs(d.y() - 2 * k) > 1)
        return QStringLiteral("off the drag: ") + calls.join(QLatin1Char(' '));
    return QString();
}

// Draws frames of the delegate on its own thread until stopped.
class CFrameThread
{
public:
    explicit CFrameThread(CAbstractDrawDelegate& delegate) : m_delegate(delegate)
    {
        m_thread = std::thread([this] { Run(); });
    }
    ~CFrameThread() { Stop(); }
    void Stop()
    {
        m_bStop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    int Frames() const { return m_iFrames; }
    int BandFrames() const { return m_iBandFrames; }
    QStringList Faults() const
    {
        std::lock_guard<std::mutex> lock(m_faultMutex);
        return m_faults;
    }

private:
    void Run()
    {
        while (!m_bStop) {
            const QStringList calls = DrawFrame(m_delegate);
            const QString fault = FrameFault(calls);
            if (!fault.isEmpty()) {
                std::lock_guard<std::mutex> lock(m_faultMutex);
                m_faults.append(fault);
            }
            if (!calls.isEmpty())
                ++m_iBandFrames;
            ++m_iFrames;
            std::this_thread::sleep_for(std::chrono::milliseconds(kFrameMs));
        }
    }

    CAbstractDrawDelegate& m_delegate;
    std::thread m_thread;
    std::atomic<bool> m_bStop{false};
    std::atomic<int> m_iFrames{0};
    std::atomic<int> m_iBandFrames{0};
    mutable std::mutex m_faultMutex;
    QStringList m_faults;
};

// A paint engine whose first line holds the drawing thread until let go.
class CBlockingEngine : public QPaintEngine
{
public:
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawLines(const QLine*, int) override { Hold(); }
    void drawLines(const QLineF*, int) override { Hold(); }
    void drawPath(const QPainterPath&) override { Hold(); }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override { Hold(); }
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override { Hold(); }
    Type type() const override { return QPaintEngine::User; }

    bool IsHolding() const { return m_bHolding; }
    void LetGo()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bLetGo = true;
        m_condition.notify_all();
    }

private:
    void Hold()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_bLetGo)
            return;
        m_bHolding = true;
        m_condition.wait_for(lock, std::chrono::milliseconds(kBlockMs), [this] { return m_bLetGo; });
        m_bLetGo = true;
        m_bHolding = false;
    }

    std::mutex m_mutex;
    std::condition_variable m_condition;
    std::atomic<bool> m_bHolding{false};
    bool m_bLetGo = false;
};

class CBlockingDevice : public QPaintDevice
{
public:
    QPaintEngine* paintEngine() const override { return &m_engine; }
    CBlockingEngine& Engine() { return m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return kWidth;
        case PdmHeight:
            return kHeight;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
        case PdmDevicePixelRatioScaled:
            return metric == PdmDevicePixelRatio ? 1 : int(devicePixelRatioFScale());
        case PdmNumColors:
            return INT_MAX;
        default:
            return 96;
        }
    }

private:
    mutable CBlockingEngine m_engine;
};

} // namespace

class TestDigitalZoomDelegateThreaded : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { Gdi::Simulation::StartRecording(); }
    void consistentFrames();
    void signalsLeaveDrawingFree();
    void inputDoesNotWaitForDrawing();
};

void TestDigitalZoomDelegateThreaded::consistentFrames()
{
    CFixture f(QSize(kWidth, kHeight));
    CFrameThread frames(f.delegate);
    QElapsedTimer run;
    run.start();
    while (run.elapsed() < kRunMs) {
        f.Press(kStart);
        for (int k = 1; k <= kMoves; ++k) {
            f.Move(DragEnd(k));
            QCoreApplication::processEvents();
        }
        f.Release(DragEnd(kMoves));
        QCoreApplication::processEvents();
    }
    QTRY_VERIFY(frames.BandFrames() >= kMinBandFrames);
    frames.Stop();
    QCOMPARE(frames.Faults(), QStringList());
}

// A handler that waits for the next frames finds them drawn.
void TestDigitalZoomDelegateThreaded::signalsLeaveDrawingFree()
{
    CFixture f(QSize(kWidth, kHeight));
    CFrameThread frames(f.delegate);
    int iStalls = 0;
    int iCalls = 0;
    auto waitForFrames = [&frames, &iStalls, &iCalls] {
        ++iCalls;
        const int iTarget = frames.Frames() + 2;
        QElapsedTimer wait;
        wait.start();
        while (frames.Frames() < iTarget && wait.elapsed() < kSlotWaitMs)
            std::this_thread::yield();
        if (frames.Frames() < iTarget)
            ++iStalls;
    };
    connect(&f.delegate, &CAbstractDrawDelegate::SignalDrawDigitalZoom, &f.window, waitForFrames,
            Qt::DirectConnection);
    connect(&f.delegate, &CDigitalZoomDelegate::SignalDigitalZoomRegion, &f.window, waitForFrames,
            Qt::DirectConnection);
    connect(&f.delegate, &CDigitalZoomDelegate::SignalDigitalZoomChanged, &f.window, waitForFrames,
            Qt::DirectConnection);
    f.Press(kStart);
    f.Move(DragEnd(kMoves));
    f.Release(DragEnd(kMoves));
    f.Wheel(QPointF(200, 150), QPoint(0, kWheelStep));
    f.delegate.Close();
    frames.Stop();
    QCOMPARE(iCalls, 6);
    QCOMPARE(iStalls, 0);
    QCOMPARE(frames.Faults(), QStringList());
}

// While a frame's line is being drawn, the GUI thread's input and reset go on.
void TestDigitalZoomDelegateThreaded::inputDoesNotWaitForDrawing()
{
    CFixture f(QSize(kWidth, kHeight));
    f.Press(kStart);
    f.Move(DragEnd(5));
    CBlockingDevice device;
    std::thread drawing([&f, &device] {
        QPainter painter(&device);
        Gdi::Simulation::CScopedDC dc(&painter);
        f.delegate.Draw(0, dc.Get(), nullptr);
    });
    QTRY_VERIFY(device.Engine().IsHolding());
    f.Move(DragEnd(kMoves));
    f.Release(DragEnd(kMoves));
    f.delegate.Reset();
    const bool bStillHolding = device.Engine().IsHolding();
    device.Engine().LetGo();
    drawing.join();
    QVERIFY(bStillHolding);
    QCOMPARE(f.Regions().size(), 1);
}

QTEST_MAIN(TestDigitalZoomDelegateThreaded)
#include "tst_DigitalZoomDelegateThreaded.moc"
