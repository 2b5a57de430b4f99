// The digital zoom delegate on the GUI thread: drags and wheel steps turned
// into picture fractions, the rubber band as a shape and as device-context
// lines, and opening and closing.

#include "DigitalZoomFixture.h"

#include <QResizeEvent>
#include <QtTest>

#include <memory>

using namespace ZoomTest;

Q_DECLARE_METATYPE(QVector<QLineF>)

namespace {

const QString kBandPen = QStringLiteral("SelectObject(pen(0,1,0xa8a8ac))");

QString ShapeText(const Sonivar::Sharp& shape)
{
    QString points;
    for (const Sonivar::SharpPoint& point : shape.vcPoints)
        points += QStringLiteral("(%1,%2)").arg(point.x).arg(point.y);
    return QStringLiteral("%1/%2/%3/%4").arg(shape.iType).arg(int(shape.byFill)).arg(uint(shape.iColor), 0, 16).arg(points);
}

QVector<Sonivar::Sharp> Shapes(const QVariantList& args) { return args.at(0).value<QVector<Sonivar::Sharp>>(); }

} // namespace

class TestDigitalZoomDelegate : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void zoomDrag();
    void drags_data();
    void drags();
    void pressButtons_data();
    void pressButtons();
    void band_data();
    void band();
    void resizeRescalesBand();
    void wheel_data();
    void wheel();
    void openAndClose();
    void closeWhileClosed();
    void resetClearsBand();
};

void TestDigitalZoomDelegate::initTestCase() { Gdi::Simulation::StartRecording(); }

// The reference drag: a rubber band while the button is held, the region at release.
void TestDigitalZoomDelegate::zoomDrag()
{
    CFixture f;
    QCOMPARE(f.delegate.GetDrawType(), 1);
    const int iObjects = Gdi::Simulation::LiveObjectCount();
    f.Press(QPointF(40, 30));
    f.Move(QPointF(240, 180));
    QCOMPARE(f.drawSpy.count(), 1);
    const QVector<Sonivar::Sharp> shapes = Shapes(f.drawSpy.at(0));
    QCOMPARE(shapes.size(), 1);
    QCOMPARE(ShapeText(shapes.at(0)), QStringLiteral("1/0/a8a8ac/(40,30)(240,180)"));

    const QStringList calls = DrawFrame(f.delegate);
    QCOMPARE(calls.size(), 10);
    QCOMPARE(calls.first(), kBandPen);
    QCOMPARE(calls.mid(1, 8), BandLines(40, 30, 240, 180));
    // The previous pen goes back and the band's pen is deleted.
    QVERIFY(calls.last().startsWith(QLatin1String("SelectObject(")));
    QVERIFY(calls.last() != kBandPen);
    QCOMPARE(Gdi::Simulation::LiveObjectCount(), iObjects);

    f.Release(QPointF(240, 180));
    QCOMPARE(f.Regions(), QStringList{QStringLiteral("0.1,0.1,0.6,0.6")});
    QCOMPARE(f.drawSpy.count(), 2);
    QVERIFY(Shapes(f.drawSpy.at(1)).isEmpty());
    QVERIFY(DrawFrame(f.delegate).isEmpty());
}

void TestDigitalZoomDelegate::drags_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QVector<QLineF>>("drags");
    QTest::addColumn<QStringList>("regions");

    const QSize normal(400, 300);
    const QLineF first(40, 30, 240, 180);
    const QString firstRegion = QStringLiteral("0.1,0.1,0.6,0.6");
    const QString full = QStringLiteral("-1,-1,-1,-1");
    QTest::newRow("32 px wide") << normal << QVector<QLineF>{{40, 30, 72, 200}} << QStringList();
    QTest::newRow("32 px high") << normal << QVector<QLineF>{{40, 30, 240, 62}} << QStringList();
    QTest::newRow("32 px in a large window") << QSize(1000, 700) << QVector<QLineF>{{123, 45, 155, 300}}
                                             << QStringList();
    QTest::newRow("33 px") << normal << QVector<QLineF>{{40, 30, 73, 63}}
                           << QStringList{QStringLiteral("0.1,0.1,0.1825,0.21")};
    QTest::newRow("beyond the window") << normal << QVector<QLineF>{{200, 150, 500, 400}}
                                       << QStringList{QStringLiteral("0.5,0.5,1,1")};
    QTest::newRow("straight down") << normal << QVector<QLineF>{{40, 30, 40, 200}} << QStringList{full};
    QTest::newRow("straight right") << normal << QVector<QLineF>{{40, 30, 240, 30}} << QStringList();
    QTest::newRow("up and left") << normal << QVector<QLineF>{{240, 180, 40, 30}} << QStringList{full};
    QTest::newRow("whole window after a zoom") << normal << QVector<QLineF>{first, {0, 0, 400, 300}}
                                               << QStringList{firstRegion, firstRegion};
    QTest::newRow("past the window after a zoom") << normal << QVector<QLineF>{first, {0, 0, 600, 450}}
                                                  << QStringList{firstRegion, firstRegion};
    QTest::newRow("inside a zoom") << normal << QVector<QLineF>{first, {100, 75, 300, 225}}
                                   << QStringList{firstRegion, QStringLiteral("0.225,0.225,0.475,0.475")};
    // A refused drag keeps the region shown, so the next one still maps into it.
    QTest::newRow("refused inside a zoom") << normal << QVector<QLineF>{first, {40, 30, 60, 50}, {100, 75, 300, 225}}
                                           << QStringList{firstRegion, QStringLiteral("0.225,0.225,0.475,0.475")};
    QTest::newRow("back to full after a zoom") << normal << QVector<QLineF>{first, {300, 200, 100, 100}, {40, 30, 240, 180}}
                                               << QStringList{firstRegion, full, firstRegion};
}

void TestDigitalZoomDelegate::drags()
{
    QFETCH(QSize, size);
    QFETCH(QVector<QLineF>, drags);
    QFETCH(QStringList, regions);
    CFixture f(size);
    for (const QLineF& drag : drags)
        f.Drag(drag.p1(), drag.p2());
    QCOMPARE(f.Regions(), regions);
    // Every release takes the band away.
    QVERIFY(Shapes(f.drawSpy.last()).isEmpty());
    QVERIFY(DrawFrame(f.delegate).isEmpty());
}

void TestDigitalZoomDelegate::pressButtons_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<bool>("drags");
    QTest::newRow("left") << int(Qt::LeftButton) << true;
    QTest::newRow("left and right") << int(Qt::LeftButton | Qt::RightButton) << false;
    QTest::newRow("left and middle") << int(Qt::LeftButton | Qt::MiddleButton) << false;
    QTest::newRow("right") << int(Qt::RightButton) << false;
}

void TestDigitalZoomDelegate::pressButtons()
{
    QFETCH(int, buttons);
    QFETCH(bool, drags);
    CFixture f;
    f.Press(QPointF(40, 30), Qt::MouseButtons(buttons));
    f.Move(QPointF(240, 180));
    QCOMPARE(DrawFrame(f.delegate).isEmpty(), !drags);
    f.Release(QPointF(240, 180));
    QCOMPARE(f.regionSpy.count(), drags ? 1 : 0);
    QCOMPARE(f.drawSpy.count(), drags ? 2 : 0);
}

void TestDigitalZoomDelegate::band_data()
{
    QTest::addColumn<QPointF>("press");
    QTest::addColumn<QPointF>("move");
    QTest::addColumn<QRect>("corners");
    QTest::newRow("inside") << QPointF(40, 30) << QPointF(240, 180) << QRect(QPoint(40, 30), QPoint(240, 180));
    QTest::newRow("fractional") << QPointF(40.9, 30.9) << QPointF(240.7, 180.7)
                                << QRect(QPoint(40, 30), QPoint(240, 180));
    // The far corner stays on the window's last column and row.
    QTest::newRow("beyond right and bottom") << QPointF(200, 150) << QPointF(500, 400)
                                             << QRect(QPoint(200, 150), QPoint(399, 299));
    QTest::newRow("beyond left and top") << QPointF(200, 150) << QPointF(-50, -20) << QRect(QPoint(200, 150), QPoint(0, 0));
}

void TestDigitalZoomDelegate::band()
{
    QFETCH(QPointF, press);
    QFETCH(QPointF, move);
    QFETCH(QRect, corners);
    CFixture f;
    f.Press(press);
    f.Move(move);
    const QString expected = QStringLiteral("1/0/a8a8ac/(%1,%2)(%3,%4)")
                                 .arg(corners.left())
                                 .arg(corners.top())
                                 .arg(corners.right())
                                 .arg(corners.bottom());
    QCOMPARE(ShapeText(Shapes(f.drawSpy.last()).at(0)), expected);
    QCOMPARE(DrawFrame(f.delegate).mid(1, 8),
             BandLines(corners.left(), corners.top(), corners.right(), corners.bottom()));
}

void TestDigitalZoomDelegate::resizeRescalesBand()
{
    CFixture f;
    f.window.resize(200, 100);
    QResizeEvent resize(QSize(200, 100), QSize(400, 300));
    QApplication::sendEvent(&f.window, &resize);
    f.Press(QPointF(20, 10));
    f.Move(QPointF(120, 60));
    QCOMPARE(DrawFrame(f.delegate).mid(1, 8), BandLines(20, 10, 120, 60));
    QCOMPARE(ShapeText(Shapes(f.drawSpy.last()).at(0)), QStringLiteral("1/0/a8a8ac/(20,10)(120,60)"));
}

void TestDigitalZoomDelegate::wheel_data()
{
    QTest::addColumn<QVector<QLineF>>("drags");
    // Each step: its position and its angle delta.
    QTest::addColumn<QVector<QLineF>>("steps");
    QTest::addColumn<QStringList>("regions");

    const QLineF inCentre(200, 150, 0, kWheelStep);
    const QLineF outCentre(200, 150, 0, -kWheelStep);
    const QString firstRegion = QStringLiteral("0.1,0.1,0.6,0.6");
    QTest::newRow("out without a region") << QVector<QLineF>() << QVector<QLineF>{outCentre} << QStringList();
    QTest::newRow("in without a region") << QVector<QLineF>() << QVector<QLineF>{inCentre}
                                         << QStringList{QStringLiteral("0.01,0.01,0.99,0.99")};
    QTest::newRow("in at the top left") << QVector<QLineF>() << QVector<QLineF>{{0, 0, 0, kWheelStep}}
                                        << QStringList{QStringLiteral("0,0,0.98,0.98")};
    // At an edge the step out keeps to that edge, not to the cursor.
    QTest::newRow("out at an edge")
        << QVector<QLineF>() << QVector<QLineF>{{0, 0, 0, kWheelStep}, {300, 200, 0, -kWheelStep}}
        << QStringList{QStringLiteral("0,0,0.98,0.98"), QStringLiteral("0,0,1,1")};
    QTest::newRow("out inside a zoom") << QVector<QLineF>{{40, 30, 240, 180}} << QVector<QLineF>{outCentre}
                                       << QStringList{firstRegion, QStringLiteral("0.095,0.095,0.605,0.605")};
    QTest::newRow("horizontal") << QVector<QLineF>() << QVector<QLineF>{{200, 150, kWheelStep, 0}} << QStringList();
    QTest::newRow("right of the window") << QVector<QLineF>() << QVector<QLineF>{{400, 150, 0, kWheelStep}}
                                         << QStringList();
    QTest::newRow("below the window") << QVector<QLineF>() << QVector<QLineF>{{200, 300, 0, kWheelStep}}
                                      << QStringList();
    QTest::newRow("last pixel") << QVector<QLineF>() << QVector<QLineF>{{399, 299, 0, kWheelStep}}
                                << QStringList{QStringLiteral("0.01995,0.01993,0.9999,0.9999")};
    // A refused step leaves the region shown, so the next step out starts from it.
    QTest::newRow("refused step in")
        << QVector<QLineF>{{40, 30, 72.5, 62.5}} << QVector<QLineF>{{50, 40, 0, kWheelStep}, {50, 40, 0, -kWheelStep}}
        << QStringList{QStringLiteral("0.1,0.1,0.1813,0.2083"), QStringLiteral("0.0998,0.09971,0.1827,0.2102")};
}

void TestDigitalZoomDelegate::wheel()
{
    QFETCH(QVector<QLineF>, drags);
    QFETCH(QVector<QLineF>, steps);
    QFETCH(QStringList, regions);
    CFixture f;
    for (const QLineF& drag : drags)
        f.Drag(drag.p1(), drag.p2());
    for (const QLineF& step : steps)
        f.Wheel(step.p1(), step.p2().toPoint());
    QCOMPARE(f.Regions(), regions);
}

void TestDigitalZoomDelegate::openAndClose()
{
    CFixture f;
    QVERIFY(f.delegate.IsOpened());
    QCOMPARE(f.changedSpy.count(), 1);
    QCOMPARE(f.changedSpy.at(0).at(0).toBool(), true);
    QVERIFY(!f.delegate.Open(nullptr));

    // Closing mid-drag: the full picture, then the closed state; the band goes.
    QStringList order;
    connect(&f.delegate, &CDigitalZoomDelegate::SignalDigitalZoomRegion, &f.window,
            [&order](float l, float t, float r, float b) { order.append(RegionText({l, t, r, b})); });
    connect(&f.delegate, &CDigitalZoomDelegate::SignalDigitalZoomChanged, &f.window,
            [&order](bool bOpened) { order.append(bOpened ? QStringLiteral("opened") : QStringLiteral("closed")); });
    f.Press(QPointF(40, 30));
    f.Move(QPointF(240, 180));
    f.delegate.Close();
    QCOMPARE(order, (QStringList{QStringLiteral("-1,-1,-1,-1"), QStringLiteral("closed")}));
    QVERIFY(!f.delegate.IsOpened());
    QVERIFY(DrawFrame(f.delegate).isEmpty());
    QCOMPARE(f.window.cursor().shape(), Qt::ArrowCursor);

    // The window's input no longer reaches it.
    f.regionSpy.clear();
    f.drawSpy.clear();
    f.Drag(QPointF(40, 30), QPointF(240, 180));
    f.Wheel(QPointF(200, 150), QPoint(0, kWheelStep));
    QCOMPARE(f.regionSpy.count(), 0);
    QCOMPARE(f.drawSpy.count(), 0);

    // A destroyed window closes it.
    auto pWindow = std::make_unique<QWidget>();
    pWindow->resize(400, 300);
    QVERIFY(f.delegate.Open(pWindow.get()));
    QVERIFY(f.delegate.IsOpened());
    pWindow.reset();
    QVERIFY(!f.delegate.IsOpened());
}

void TestDigitalZoomDelegate::closeWhileClosed()
{
    CDigitalZoomDelegate delegate;
    QSignalSpy changedSpy(&delegate, &CDigitalZoomDelegate::SignalDigitalZoomChanged);
    QSignalSpy regionSpy(&delegate, &CDigitalZoomDelegate::SignalDigitalZoomRegion);
    QVERIFY(!delegate.IsOpened());
    delegate.Close();
    QCOMPARE(changedSpy.count(), 0);
    QCOMPARE(regionSpy.count(), 0);
    QVERIFY(DrawFrame(delegate).isEmpty());
    QVERIFY(!delegate.IsRegionLargeEnough(0.f, 0.f, 1.f, 1.f));
}

void TestDigitalZoomDelegate::resetClearsBand()
{
    CFixture f;
    f.Drag(QPointF(40, 30), QPointF(240, 180));
    f.Press(QPointF(40, 30));
    f.Move(QPointF(240, 180));
    QVERIFY(!DrawFrame(f.delegate).isEmpty());
    f.delegate.Reset();
    QVERIFY(DrawFrame(f.delegate).isEmpty());
}

QTEST_MAIN(TestDigitalZoomDelegate)
#include "tst_DigitalZoomDelegate.moc"
