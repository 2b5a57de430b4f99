// The on-screen PTZ controller driven by real mouse and wheel events on a
// display widget: window-PTZ zones, digital zoom, 3D positioning, manual track,
// ball linkage, manual thermometry, mode switching with the live menu and the
// PTZ panel, and the overlay drawn over the drawing stand-in.

#include "OnScreenFixture.h"

#include <gdi/Simulation.h>

#include <QImage>
#include <QtTest>

using namespace OnScreenTest;
using CalyxPlayWindow::COnScreenPtzController;
using CalyxPlayWindow::CPTZControlWnd;
using Records = std::vector<PAVO_EX_MANUAL_THERMOMETRY>;
using PolygonMap = QMap<int, QPolygon>;

// Lets a vector of device records travel through QTest columns and QFETCH. The macro has to stand
// at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(Records)

namespace {

// Video rectangle of a fixture built without one. QRect counts inclusively, so its last pixel is
// (399, 199) although it is 400 x 200; the clamped drags end there.
const QRect kVideo(0, 0, 400, 200);

// The shown part of the picture as left, top, right and bottom, each from 0 to 1; 0,0,1,1 is the
// whole picture.
struct Fractions
{
    float l, t, r, b;
};

Fractions EZoomOf(const COnScreenPtzController& controller)
{
    Fractions f{};
    controller.GetEZoomRect(f.l, f.t, f.r, f.b);
    return f;
}

QString FractionsText(const Fractions& f)
{
    // arg() prints a float with six significant digits, which hides binary rounding: a float just
    // beside 0.985 still reads "0.985". Exact comparisons therefore use the numbers and not this
    // text.
    return QStringLiteral("%1,%2,%3,%4").arg(f.l).arg(f.t).arg(f.r).arg(f.b);
}

// The calls of the label of one rule, in the order they must come.
QStringList LabelCalls(const QString& strText, const QRect& box)
{
    // The stock font is selected back before the label's font is deleted, because GDI cannot
    // delete an object that is still selected into a context.
    return {QStringLiteral("CreateFontIndirectW(font(20,10,0,))"), QStringLiteral("SelectObject(font(20,10,0,))"),
            QStringLiteral("SetTextColor(0xff00)"), QStringLiteral("SetBkMode(1)"),
            QStringLiteral("DrawTextW(\"%1\",%2,%3,%4,%5,0x1)")
                .arg(strText)
                .arg(box.left())
                .arg(box.top())
                .arg(box.right())
                .arg(box.bottom()),
            QStringLiteral("SelectObject(font(stock 13))"), QStringLiteral("DeleteObject(font(20,10,0,))")};
}

QStringList CrossCalls(const QPoint& p)
{
    // Arms reach 15 pixels each way: a cross at (200, 50) runs from y 35 to 65 and from x 185 to
    // 215. LineTo leaves out its end point, so the last pixel of each arm stays unpainted.
    return {QStringLiteral("SelectObject(pen(0,1,0x4141d5))"),
            QStringLiteral("MoveToEx(%1,%2)").arg(p.x()).arg(p.y() - 15),
            QStringLiteral("LineTo(%1,%2)").arg(p.x()).arg(p.y() + 15),
            QStringLiteral("MoveToEx(%1,%2)").arg(p.x() - 15).arg(p.y()),
            QStringLiteral("LineTo(%1,%2)").arg(p.x() + 15).arg(p.y())};
}

QStringList RedRectCalls(const QPoint& p0, const QPoint& p2)
{
    auto move = [](int x, int y) { return QStringLiteral("MoveToEx(%1,%2)").arg(x).arg(y); };
    auto line = [](int x, int y) { return QStringLiteral("LineTo(%1,%2)").arg(x).arg(y); };
    // Two sides start at p0 and two at p2, so each corner point is the start of a pair of lines.
    // The pen is chosen once for the four sides.
    return {QStringLiteral("SelectObject(pen(0,1,0x4141d5))"),
            move(p0.x(), p0.y()), line(p0.x(), p2.y()), move(p0.x(), p0.y()), line(p2.x(), p0.y()),
            move(p2.x(), p2.y()), line(p2.x(), p0.y()), move(p2.x(), p2.y()), line(p0.x(), p2.y())};
}

QStringList TwoPenRectCalls(const QPoint& s, const QPoint& e)
{
    auto move = [](int x, int y) { return QStringLiteral("MoveToEx(%1,%2)").arg(x).arg(y); };
    auto line = [](int x, int y) { return QStringLiteral("LineTo(%1,%2)").arg(x).arg(y); };
    // The sides meeting at the start use the one-pixel pen, those meeting at the end the two-pixel
    // pen. Start and end are kept as dragged, so a drag up and to the left puts the thick sides at
    // the top left.
    return {QStringLiteral("SelectObject(pen(0,1,0xa8a8ac))"), move(s.x(), s.y()), line(s.x(), e.y()),
            move(s.x(), s.y()), line(e.x(), s.y()), QStringLiteral("SelectObject(pen(0,2,0xacaca9))"),
            move(e.x(), e.y()), line(e.x(), s.y()), move(e.x(), e.y()), line(s.x(), e.y())};
}

// The controller's calls on a recording context; every call must succeed.
QStringList RecordDraw(COnScreenPtzController& controller)
{
    Gdi::Simulation::StartRecording();
    Gdi::Simulation::ClearCalls();
    const HDC hdc = Gdi::Simulation::OpenRecordingDC();
    controller.DrawOnHDC(hdc);
    // The calls are copied before the context is closed, so the list holds what DrawOnHDC did and
    // nothing from the closing.
    const QList<Gdi::Simulation::Call> calls = Gdi::Simulation::Calls();
    Gdi::Simulation::CloseDC(hdc);
    Gdi::Simulation::StopRecording();
    QStringList texts;
    // A failed call adds an extra entry, so the list can no longer equal an expected one even if
    // the call's own text is right.
    for (const Gdi::Simulation::Call& call : calls) {
        texts.append(call.Text());
        if (!call.bOk)
            texts.append(QStringLiteral("FAILED"));
    }
    return texts;
}

// A black pen and a white brush are what a fresh context holds. Selecting them back releases the
// controller's own objects, which can then be deleted; drawnObjectsFreeToDelete relies on this.
const QString kRestorePen = QStringLiteral("SelectObject(pen(0,1,0x0))");
const QString kRestoreBrush = QStringLiteral("SelectObject(brush(0xffffff))");

QColor Pixel(const QImage& image, int x, int y)
{
    return QColor(image.pixel(x, y));
}

} // namespace

// Modes often appear as bare numbers: 0 none, 1 window PTZ, 2 digital zoom, 3 3D positioning, 4
// manual track, 5 ball linkage, 6 manual thermometry. Most tests build a fixture, enter a mode,
// attach a signal log that turns each signal into text, and then send mouse events, so the moment
// the log is created decides what it contains.
class TestOnScreenPtzController : public QObject
{
    Q_OBJECT

private slots:
    void constructionSwitchesMenuEntriesOff();
    void restorableModes_data();
    void restorableModes();
    void cursors_data();
    void cursors();

    void windowPtzZones_data();
    void windowPtzZones();
    void windowPtzPressOutsideClickable();
    void windowPtzMoveAcrossZones();

    void digitalZoomDrag_data();
    void digitalZoomDrag();
    void digitalZoomSecondDragZoomsDeeper();
    void digitalZoomTooDeepEmitsNothing();
    void digitalZoomRubberBand();
    void wheel_data();
    void wheel();
    void wheelOutEndsAtWholePicture();
    void wheelOnlyInDigitalZoom();

    void position3D_data();
    void position3D();
    void position3DWithEmptyVideo();
    void trackAndLinkage_data();
    void trackAndLinkage();

    void thermometryRelease_data();
    void thermometryRelease();
    void thermometryPressMergesRules();
    void rulePolygons_data();
    void rulePolygons();
    void temperatureText_data();
    void temperatureText();
    void drawSharps_data();
    void drawSharps();

    void modeEnterLeave_data();
    void modeEnterLeave();
    void modeSwitchDirectlyAndReopen();
    void panelSignals();
    void panelClosed_data();
    void panelClosed();
    void replacedPanelNoLongerReaches();
    void leaveClearsLibraryShapes_data();
    void leaveClearsLibraryShapes();

    void drawRubberBand();
    void drawDot();
    void drawRules_data();
    void drawRules();
    void drawPixels();
    void drawnObjectsFreeToDelete();
};

void TestOnScreenPtzController::constructionSwitchesMenuEntriesOff()
{
    QWidget playWindow;
    CLiveViewMenuMgr menu(&playWindow);
    menu.CreateMenu({CLiveViewMenuMgr::WindowPTZAction, CLiveViewMenuMgr::EZoomAction});
    // Both entries are switched on before the controller exists, so finding them off afterwards is
    // the constructor's doing.
    menu.SetWindowPTZState(true);
    menu.SetEZoomState(true);
    QWidget display;
    COnScreenPtzController controller(&display, &menu);
    QVERIFY(!menu.IsActionOpened(CLiveViewMenuMgr::WindowPTZAction));
    QVERIFY(!menu.IsActionOpened(CLiveViewMenuMgr::EZoomAction));
    QCOMPARE(controller.GetOnScreenMode(), 0);
    // -1 means that no shape type has been picked; thermometryRelease shows how presses and
    // releases behave with it.
    QCOMPARE(controller.GetManualTherType(), -1);
    // The type has to be registered under its name without the outer namespace, since Qt finds a
    // queued signal's argument type by the text written in the signal's signature.
    QCOMPARE(QMetaType::type("CPTZControlWnd::PtzControlType"),
             qMetaTypeId<CPTZControlWnd::PtzControlType>());
}

void TestOnScreenPtzController::restorableModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("restorable");
    // Indexed by mode: 3D positioning and manual track are the two that may be restored, the same
    // two that panelSignals finds in GetLastMode().
    const bool expected[] = {false, false, false, true, true, false, false};
    for (int mode = 0; mode <= 6; ++mode)
        QTest::addRow("mode %d", mode) << mode << expected[mode];
}

void TestOnScreenPtzController::restorableModes()
{
    QFETCH(int, mode);
    QFETCH(bool, restorable);
    QCOMPARE(COnScreenPtzController::IsRestorableMode(mode), restorable);
}

void TestOnScreenPtzController::cursors_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("shape");
    // Window PTZ, digital zoom and 3D positioning show their images from the resources.
    const int shapes[] = {Qt::ArrowCursor, Qt::BitmapCursor, Qt::BitmapCursor, Qt::BitmapCursor,
                          Qt::CrossCursor, Qt::ArrowCursor, Qt::ArrowCursor};
    for (int mode = 0; mode <= 6; ++mode)
        QTest::addRow("mode %d", mode) << mode << shapes[mode];
}

void TestOnScreenPtzController::cursors()
{
    QFETCH(int, mode);
    QFETCH(int, shape);
    CFixture f;
    f.pController->SetOnScreenMode(mode, true);
    // Starts from a shape that no mode uses, so even the modes expecting the plain arrow prove
    // that UpdateCursor wrote to the cursor.
    QCursor cursor(Qt::WaitCursor);
    f.pController->UpdateCursor(QPoint(50, 50), cursor);
    QCOMPARE(int(cursor.shape()), shape);
}

// ---- window PTZ ----

void TestOnScreenPtzController::windowPtzZones_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<int>("zone");
    // Video (10, 20, 300 x 150): columns split at x 110 and 210, rows at y 70 and 120.
    QTest::newRow("up-left") << QPoint(50, 40) << 17;
    // Directions are numbered clockwise from up (10) to up-left (17), with 9 in the middle. Both
    // split lines belong to the middle: 10 + 300 / 3 = 110 is still zone 9 and 109 is left; 210 is
    // zone 9 and 211 is right. A press outside the video takes the nearest zone.
    QTest::newRow("up") << QPoint(150, 40) << 10;
    QTest::newRow("up-right") << QPoint(250, 40) << 11;
    QTest::newRow("left") << QPoint(50, 90) << 16;
    QTest::newRow("auto pan") << QPoint(150, 90) << 9;
    QTest::newRow("right") << QPoint(250, 90) << 12;
    QTest::newRow("down-left") << QPoint(50, 150) << 15;
    QTest::newRow("down") << QPoint(150, 150) << 14;
    QTest::newRow("down-right") << QPoint(250, 150) << 13;
    QTest::newRow("last left column") << QPoint(109, 90) << 16;
    QTest::newRow("first middle column") << QPoint(110, 90) << 9;
    QTest::newRow("last middle column") << QPoint(210, 90) << 9;
    QTest::newRow("first right column") << QPoint(211, 90) << 12;
    QTest::newRow("last top row") << QPoint(150, 69) << 10;
    QTest::newRow("first middle row") << QPoint(150, 70) << 9;
    QTest::newRow("last middle row") << QPoint(150, 120) << 9;
    QTest::newRow("first bottom row") << QPoint(150, 121) << 14;
    QTest::newRow("above left, clamped") << QPoint(1, 1) << 17;
    QTest::newRow("below right, clamped") << QPoint(400, 300) << 13;
}

void TestOnScreenPtzController::windowPtzZones()
{
    QFETCH(QPoint, pos);
    QFETCH(int, zone);
    CFixture f(QRect(10, 20, 300, 150));
    f.pController->SetOnScreenMode(COnScreenPtzController::ModeWindowPtz, true);
    CSignalLog log(*f.pController);

    f.Press(pos);
    QVERIFY(f.display.bLastHandled);
    // The second number is 0 to start and 1 to stop.
    QCOMPARE(log.lines, QStringList{QStringLiteral("ptz(%1,0,0)").arg(zone)});
    QVERIFY(f.pController->IsPtzMoving());
    QCOMPARE(f.pController->GetZone(), zone);

    log.Clear();
    f.Release(pos);
    QVERIFY(f.display.bLastHandled);
    // The moving flag drops on release in auto pan too, although no stop is sent for it. Other
    // directions end with command 10 and a stop flag, whichever zone was pressed.
    QVERIFY(!f.pController->IsPtzMoving());
    // Auto pan keeps running; every other direction is stopped.
    QCOMPARE(log.lines, zone == CPTZControlWnd::PTZ_AUTO_PAN ? QStringList() : QStringList{"ptz(10,1,0)"});
}

void TestOnScreenPtzController::windowPtzPressOutsideClickable()
{
    CFixture f(QRect(10, 20, 300, 150));
    f.pController->SetClickableRect(QRect(10, 20, 300, 100));
    f.pController->SetOnScreenMode(COnScreenPtzController::ModeWindowPtz, true);
    CSignalLog log(*f.pController);
    // The clickable area ends at y 119, so a press at y 150 is inside the video but is left
    // unhandled and starts nothing.
    f.Press(QPoint(150, 150));
    QVERIFY(!f.display.bLastHandled);
    QVERIFY(log.lines.isEmpty());
    QVERIFY(!f.pController->IsPtzMoving());
    f.Press(QPoint(150, 110));
    QVERIFY(f.display.bLastHandled);
    // Zones still come from the video rectangle: y 110 lies between 70 and 120, which gives zone
    // 9. Dividing the 100-pixel clickable height instead would put it in the bottom row, zone 14.
    QCOMPARE(log.lines, QStringList{"ptz(9,0,0)"});
}

void TestOnScreenPtzController::windowPtzMoveAcrossZones()
{
    CFixture f(QRect(10, 20, 300, 150));
    f.pController->SetOnScreenMode(COnScreenPtzController::ModeWindowPtz, true);
    CSignalLog log(*f.pController);
    // Hovering only changes the zone and the cursor.
    f.Move(QPoint(250, 150), false);
    QVERIFY(f.display.bLastHandled);
    QCOMPARE(f.pController->GetZone(), 13);
    QVERIFY(log.lines.isEmpty());

    f.Press(QPoint(50, 40));
    f.Move(QPoint(150, 40));
    f.Move(QPoint(160, 45));
    f.Move(QPoint(250, 40));
    f.Release(QPoint(250, 40));
    // Crossing into another zone starts the new direction without a stop in between. The move to
    // (160, 45) stays in zone 10 and sends nothing, and the release sends a single stop.
    QCOMPARE(log.lines, (QStringList{"ptz(17,0,0)", "ptz(10,0,0)", "ptz(11,0,0)", "ptz(10,1,0)"}));
}

// ---- digital zoom ----

void TestOnScreenPtzController::digitalZoomDrag_data()
{
    QTest::addColumn<QRect>("video");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QString>("emitted");
    QTest::addColumn<QString>("fractions");
    // Pixels over the video size: 100 / 400 and 50 / 200 give 0.25, 300 / 400 and 150 / 200 give
    // 0.75. In the corner row the start (398, 198) is pulled back to (396, 196), hence 0.99 and
    // 0.98, and the end is widened to the edge, hence 1 and 1.
    QTest::newRow("centre") << kVideo << QPoint(100, 50) << QPoint(300, 150) << "ezoom(0.25,0.25,0.75,0.75)"
                            << "0.25,0.25,0.75,0.75";
    // Kept 4 px inside the picture and at least 4 px large.
    QTest::newRow("bottom-right corner") << kVideo << QPoint(398, 198) << QPoint(399, 199)
                                         << "ezoom(0.99,0.98,1,1)" << "0.99,0.98,1,1";
    QTest::newRow("video off the origin") << QRect(20, 10, 400, 200) << QPoint(120, 60) << QPoint(320, 160)
                                          << "ezoom(0.4,0.4,0.9,0.9)" << "0.4,0.4,0.9,0.9";
    // A drag to the left or upwards, or a plain click, returns to the whole picture. The signal
    // then carries the reversed rectangle 1,1,0,0, while GetEZoomRect() reports 0,0,1,1; both
    // forms mean the same, so a receiver must accept the reversed one.
    QTest::newRow("to the left") << kVideo << QPoint(300, 50) << QPoint(100, 150) << "ezoom(1,1,0,0)" << "0,0,1,1";
    QTest::newRow("upwards") << kVideo << QPoint(100, 150) << QPoint(300, 50) << "ezoom(1,1,0,0)" << "0,0,1,1";
    QTest::newRow("click") << kVideo << QPoint(100, 50) << QPoint(100, 50) << "ezoom(1,1,0,0)" << "0,0,1,1";
}

void TestOnScreenPtzController::digitalZoomDrag()
{
    QFETCH(QRect, video);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QString, emitted);
    QFETCH(QString, fractions);
    CFixture f(video);
    f.pController->SetOnScreenMode(COnScreenPtzController::ModeDigitalZoom, true);
    QVERIFY(f.menu.IsActionOpened(CLiveViewMenuMgr::EZoomAction));
    f.Press(from);
    QVERIFY(f.display.bLastHandled);
    QVERIFY(f.pController->IsDragging());
    f.Move(to);
    // Attached after the move, so the rubber band's own draw signals stay out and the list shows
    // the release alone.
    CSignalLog log(*f.pController);
    f.Release(to);
    QVERIFY(f.display.bLastHandled);
    QVERIFY(!f.pController->IsDragging());
    // The zoom goes out first, then an empty shape list that takes the rubber band off the
    // picture.
    QCOMPARE(log.lines, (QStringList{emitted, "draw(0)"}));
    QCOMPARE(FractionsText(EZoomOf(*f.pController)), fractions);
}

void TestOnScreenPtzController::digitalZoomSecondDragZoomsDeeper()
{
    CFixture f;
    f.pController->SetOnScreenMode(COnScreenPtzController::ModeDigitalZoom, true);
    f.Drag(QPoint(100, 50), QPoint(300, 150));
    // The zoom rectangle is the shown part in pixels of the unzoomed video: 0.25 to 0.75 of 400 x
    // 200 is 200 x 100 at (100, 50).
    QCOMPARE(f.pController->GetZoomRect(), QRect(100, 50, 200, 100));
    CSignalLog log(*f.pController);
    // The second drag is mapped into the part already shown.
    f.Drag(QPoint(1, 1), QPoint(201, 101));
    // At twofold zoom a dragged pixel counts half: 200 pixels across become 100, starting at x
    // 100, so the shown part is 100 to 200 of 400, or 0.25 to 0.5. The half pixels from the odd
    // coordinates drop out.
    QCOMPARE(log.Of("ezoom"), QStringList{"ezoom(0.25,0.25,0.5,0.5)"});
    QCOMPARE(f.pController->GetZoomRect(), QRect(100, 50, 100, 50));
    // A mode change shows the whole video rectangle again.
    f.pController->SetOnScreenMode(COnScreenPtzController::ModeDigitalZoom, false);
    QCOMPARE(f.pController->GetZoomRect(), kVideo);
    QCOMPARE(FractionsText(EZoomOf(*f.pController)), QStringLiteral("0,0,1,1"));
}

void TestOnScreenPtzController::digitalZoomTooDeepEmitsNothing()
{
    CFixture f;
    f.pController->SetOnScreenMode(COnScreenPtzController::ModeDigitalZoom, true);
    // Two pixels of the picture shown across: no deeper zoom.
    f.pController->SetEZoomRect(0.5f, 0.5f, 0.505f, 0.505f);
    f.Press(QPoint(100, 50));
    f.Move(QPoint(300, 150));
    CSignalLog log(*f.pController);
    f.Release(QPoint(300, 150));
    QVERIFY(f.display.bLastHandled);
    // 0.005 of 400 is two pixels across and of 200 one pixel down, too little to divide further.
    // The release is still handled, but not even the clearing draw is sent, and the zoom stays as
    // it was.
    QVERIFY(log.lines.isEmpty());
    QCOMPARE(FractionsText(EZoomOf(*f.pController)), QStringLiteral("0.5,0.5,0.505,0.505"));
}

void TestOnScreenPtzController::digitalZoomRubberBand()
{
    CFixture f;
    f.pController->SetOnScreenMode(COnScreenPtzController::ModeDigitalZoom, true);
    CSignalLog log(*f.pController);
    f.Press(QPoint(100, 50));
    // Unlike manual track and ball linkage, which show a dot at once, digital zoom draws nothing
    // until the mouse moves.
    QVERIFY(log.lines.isEmpty());
    f.Move(QPoint(300, 150));
    QCOMPARE(log.lines, QStringList{"draw(1)"});
    QCOMPARE(ShapeTexts(log.lastShapes), QStringList{"1/0/a8a8ac/(100,50)(300,150)//0"});
    // Clamped to the video; nothing drawn without the button.
    log.Clear();
    f.Move(QPoint(500, 300), false);
    // A move without the button neither draws nor ends the drag: the next move with the button
    // still starts its rectangle at the old press point (100, 50).
    QVERIFY(log.lines.isEmpty());
    f.Move(QPoint(500, 300));
    QCOMPARE(ShapeTexts(log.lastShapes), QStringList{"1/0/a8a8ac/(100,50)(399,199)//0"});
}

void TestOnScreenPtzController::wheel_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QRect>("clickable");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<bool>("in");
    QTest::addColumn<QString>("expected");
    const QString whole = QStringLiteral("0,0,1,1");
    // One notch changes the shown size by 2 percent, divided so that the point under the cursor
    // stays put. At a quarter of the width, 0.02 splits into 0.005 on the left and 0.015 on the
    // right, and 0.005 + 0.25 * 0.98 is again 0.25.
    QTest::newRow("in at a quarter") << whole << kVideo << QPoint(100, 50) << true << "0.005,0.005,0.985,0.985";
    QTest::newRow("in under the tool bar") << whole << QRect(0, 0, 400, 150) << QPoint(100, 180) << true << whole;
    // 0.0101 of 400 is 4.04 pixels; another 2 percent would make it 3.96, below the four-pixel
    // minimum, so the zoom stays.
    QTest::newRow("in beyond 4 px") << "0.5,0.4,0.5101,0.45" << kVideo << QPoint(200, 85) << true
                                    << "0.5,0.4,0.5101,0.45";
    // The width 0.4 grows by 0.008, a quarter of it to the left and the rest to the right: 0.2
    // becomes 0.198 and 0.6 becomes 0.606.
    QTest::newRow("out around the cursor") << "0.2,0.2,0.6,0.6" << kVideo << QPoint(100, 50) << false
                                           << "0.198,0.198,0.606,0.606";
    // The left side cannot go below 0, so the whole growth of 0.01 goes to the right: 0 to 0.5
    // becomes 0 to 0.51. The row for the right edge mirrors this.
    QTest::newRow("out at the left edge") << "0,0.2,0.5,0.7" << kVideo << QPoint(300, 100) << false
                                          << "0,0.197143,0.51,0.707143";
    QTest::newRow("out at the right edge") << "0.5,0.2,1,0.7" << kVideo << QPoint(100, 100) << false
                                           << "0.49,0.197143,1,0.707143";
    // The shown part is 0.99 wide and would grow by 0.0198, more than the 0.01 left outside, so it
    // lands exactly on the whole picture.
    QTest::newRow("out snaps to the edges") << "0.005,0.005,0.995,0.995" << kVideo << QPoint(200, 100) << false
                                            << whole;
}

void TestOnScreenPtzController::wheel()
{
    QFETCH(QString, start);
    QFETCH(QRect, clickable);
    QFETCH(QPoint, pos);
    QFETCH(bool, in);
    QFETCH(QString, expected);
    CFixture f;
    f.pController->SetClickableRect(clickable);
    f.pController->SetOnScreenMode(COnScreenPtzController::ModeDigitalZoom, true);
    const QStringList s = start.split(QLatin1Char(','));
    // Set after the mode is entered, because a mode change resets the zoom to the whole picture.
    f.pController->SetEZoomRect(s[0].toFloat(), s[1].toFloat(), s[2].toFloat(), s[3].toFloat());
    CSignalLog log(*f.pController);
    f.Wheel(pos, in);
    QCOMPARE(FractionsText(EZoomOf(*f.pController)), expected);
    // Each notch emits the resulting zoom even when nothing changed, as in the rows under the tool
    // bar and beyond four pixels.
    QCOMPARE(log.lines, QStringList{QStringLiteral("ezoom(%1)").arg(expected)});
}

void TestOnScreenPtzController::wheelOutEndsAtWholePicture()
{
    CFixture f;
    f.pController->SetOnScreenMode(COnScreenPtzController::ModeDigitalZoom, true);
    for (int i = 0; i < 30; ++i)
        f.Wheel(QPoint(330, 40), true);
    const Fractions deep = EZoomOf(*f.pController);
    // Thirty notches leave 0.98 to the power of 30, about 0.55 of the width, comfortably under the
    // bound.
    QVERIFY(deep.r - deep.l < 0.7f);
    int steps = 0;
    // The comparison with 0 and 1 is exact, so zooming out has to snap to the edges and not just
    // come close. The step limit turns a zoom that never arrives into a failure instead of an
    // endless loop.
    for (Fractions now = deep; !(now.l == 0.f && now.t == 0.f && now.r == 1.f && now.b == 1.f) && steps < 1000;
         now = EZoomOf(*f.pController), ++steps) {
        QVERIFY(now.l >= 0.f && now.t >= 0.f && now.r <= 1.f && now.b <= 1.f);
        // The cursor is elsewhere than while zooming in, so these steps do not simply retrace the
        // earlier ones and the edges have to be handled on the way.
        f.Wheel(QPoint(60, 170), false);
    }
    QVERIFY2(steps < 1000, "zoom-out never reached the whole picture");
    const Fractions whole = EZoomOf(*f.pController);
    QCOMPARE(whole.l, 0.f);
    QCOMPARE(whole.t, 0.f);
    QCOMPARE(whole.r, 1.f);
    QCOMPARE(whole.b, 1.f);
    QCOMPARE(f.pController->GetZoomRect(), kVideo);
}

void TestOnScreenPtzController::wheelOnlyInDigitalZoom()
{
    CFixture f;
    f.pController->SetOnScreenMode(COnScreenPtzController::ModeWindowPtz, true);
    CSignalLog log(*f.pController);
    // Outside digital zoom the wheel must neither change the zoom nor emit anything.
    f.Wheel(QPoint(100, 50), true);
    QVERIFY(log.lines.isEmpty());
    QCOMPARE(FractionsText(EZoomOf(*f.pController)), QStringLiteral("0,0,1,1"));
}

// ---- 3D positioning, manual track, ball linkage ----

void TestOnScreenPtzController::position3D_data()
{
    QTest::addColumn<QRect>("video");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QString>("emitted");
    // Points are scaled to 0 - 255 and truncated: 40 / 400 * 255 = 25.5 gives 25, and 200 / 400 *
    // 255 = 127.5 gives 127.
    QTest::newRow("box") << kVideo << QPoint(40, 20) << QPoint(200, 100) << "3d(25,25,127,127)";
    // Widget pixels, not offset by the video's origin, truncated.
    QTest::newRow("video off the origin") << QRect(10, 10, 400, 200) << QPoint(50, 30) << QPoint(210, 110)
                                          << "3d(31,38,133,140)";
    // The corners stay in the order they were dragged. The direction reaches the receiver, so
    // sorting them would lose information.
    QTest::newRow("upwards to the left") << kVideo << QPoint(200, 100) << QPoint(40, 20) << "3d(127,127,25,25)";
}

void TestOnScreenPtzController::position3D()
{
    QFETCH(QRect, video);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QString, emitted);
    CFixture f(video);
    f.pController->SetOnScreenMode(COnScreenPtzController::Mode3DPosition, true);
    // Entering the mode from the controller also switches the panel's own 3D state.
    QVERIFY(f.panel.Is3DPositionOpen());
    f.Press(from);
    f.Move(to);
    CSignalLog log(*f.pController);
    f.Release(to);
    QVERIFY(f.display.bLastHandled);
    QCOMPARE(log.lines, (QStringList{emitted, "draw(0)"}));
}

void TestOnScreenPtzController::position3DWithEmptyVideo()
{
    CFixture f;
    f.pController->SetOnScreenMode(COnScreenPtzController::Mode3DPosition, true);
    f.pController->SetVideoRect(QRect());
    // An empty video leaves no place to click, so a small clickable area is set to let the press
    // through and reach the release.
    f.pController->SetClickableRect(QRect(0, 0, 10, 10));
    f.Press(QPoint(5, 5));
    QVERIFY(f.display.bLastHandled);
    CSignalLog log(*f.pController);
    f.Release(QPoint(5, 5));
    // The release has no video size to scale by, so it is left unhandled and emits nothing. It
    // must still end the drag, or later moves would go on as if the button were held.
    QVERIFY(!f.display.bLastHandled);
    QVERIFY(log.lines.isEmpty());
    QVERIFY(!f.pController->IsDragging());
}

void TestOnScreenPtzController::trackAndLinkage_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("emitted");
    // Taken from the press (100, 50) and the release (300, 150) of a 400 x 200 video. The last
    // move went to (200, 120), which would give 0.5 and 0.6, so these values prove that the
    // release point counts.
    QTest::newRow("manual track") << int(COnScreenPtzController::ModeManualTrack) << "track(0.25,0.25,0.75,0.75)";
    QTest::newRow("ball linkage") << int(COnScreenPtzController::ModeBallLinkage) << "ball(0.25,0.25,0.75,0.75,1)";
}

void TestOnScreenPtzController::trackAndLinkage()
{
    QFETCH(int, mode);
    QFETCH(QString, emitted);
    CFixture f;
    f.pController->SetOnScreenMode(mode, true);
    CSignalLog log(*f.pController);
    f.Press(QPoint(100, 50));
    QVERIFY(f.display.bLastHandled);
    // The dot fills a 26-pixel square around the press: 100 - 13 = 87 to 113 across and 50 - 13 =
    // 37 to 63 down.
    QCOMPARE(ShapeTexts(log.lastShapes), QStringList{"3/1/4141d5/(87,37)(113,63)//0"});
    f.Move(QPoint(200, 120));
    // The first move replaces the dot with the rectangle; the two are not shown together.
    QCOMPARE(ShapeTexts(log.lastShapes), QStringList{"1/0/a8a8ac/(100,50)(200,120)//0"});
    log.Clear();
    // The release point is used as it is, not clamped.
    f.Release(QPoint(300, 150));
    QCOMPARE(log.lines, (QStringList{emitted, "draw(0)"}));
}

// ---- manual thermometry ----

void TestOnScreenPtzController::thermometryRelease_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("move");     // null: no move
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<bool>("handled");
    QTest::addColumn<QString>("emitted");
    // A point rule sends the release position twice, as both corners, and ignores where the press
    // was.
    QTest::newRow("point follows the mouse") << 1 << QPoint(50, 60) << QPoint(55, 65) << QPoint(57, 66) << true
                                             << "ther(57,66,57,66,2)";
    QTest::newRow("region") << 2 << QPoint(50, 60) << QPoint(150, 140) << QPoint(150, 140) << true
                            << "ther(50,60,150,140,3)";
    // Too small in one direction is enough: 5 pixels wide and 40 high is replaced by a 10 x 10
    // square from the press point, so the height is lost as well. A drag up and to the left is
    // treated the same way, from (150, 140) to (160, 150).
    QTest::newRow("region 5 x 40") << 2 << QPoint(50, 60) << QPoint(55, 100) << QPoint(55, 100) << true
                                   << "ther(50,60,60,70,3)";
    QTest::newRow("region upwards to the left") << 2 << QPoint(150, 140) << QPoint(100, 100) << QPoint(100, 100)
                                                << true << "ther(150,140,160,150,3)";
    // A click without a move creates no region: the release is unhandled and nothing is sent.
    QTest::newRow("region click") << 2 << QPoint(50, 60) << QPoint() << QPoint(50, 60) << false << QString();
    // An unknown type is still handled and sends a rule of zeros, while with type -1 the release
    // is passed on without a signal.
    QTest::newRow("other type") << 5 << QPoint(50, 60) << QPoint(70, 80) << QPoint(70, 80) << true
                                << "ther(0,0,0,0,0)";
    QTest::newRow("no type") << -1 << QPoint(50, 60) << QPoint(70, 80) << QPoint(70, 80) << false << QString();
}

void TestOnScreenPtzController::thermometryRelease()
{
    QFETCH(int, type);
    QFETCH(QPoint, press);
    QFETCH(QPoint, move);
    QFETCH(QPoint, release);
    QFETCH(bool, handled);
    QFETCH(QString, emitted);
    CFixture f;
    f.pController->SetOnScreenMode(COnScreenPtzController::ModeManualThermometry, true);
    f.pController->SetManualTherType(type);
    f.Press(press);
    // The press is accepted for each type in the table, even -1; the release is where they differ.
    // Type 0 is refused at the press, as thermometryPressMergesRules checks.
    QVERIFY(f.display.bLastHandled);
    // A null point, (0, 0), marks a row without a move.
    if (!move.isNull())
        f.Move(move);
    CSignalLog log(*f.pController);
    f.Release(release);
    QCOMPARE(f.display.bLastHandled, handled);
    // With the rules hidden, the library's shapes are cleared after the rule is sent.
    const QStringList expected = handled ? QStringList{emitted, "draw(0)"} : QStringList();
    QCOMPARE(log.lines, expected);
}

void TestOnScreenPtzController::thermometryPressMergesRules()
{
    CFixture f;
    f.pController->SetOnScreenMode(COnScreenPtzController::ModeManualThermometry, true);
    f.pController->SetManualTherType(0);
    f.Press(QPoint(100, 50));
    QVERIFY2(!f.display.bLastHandled, "no shape chosen yet");

    f.pController->SetManualTherType(2);
    f.pController->SetShowManualTherRules(true);
    f.pController->SetManualTherData({PointRecord(1, 0.5f, 0.25f, 36.5f)});
    // Builds the shape list from the rules. Without this call GetSharps() would have nothing to
    // compare the later drawings with.
    f.pController->DrawSharps();
    const QStringList rules = ShapeTexts(f.pController->GetSharps());
    // One point rule gives two shapes, its cross and its temperature label.
    QCOMPARE(rules.size(), 2);
    CSignalLog log(*f.pController);
    f.Press(QPoint(100, 50));
    // Each drawing replaces the former one, so the rules have to be sent again along with the dot
    // or the rectangle, rules first. Sending the new shape alone would wipe them off the picture.
    QCOMPARE(ShapeTexts(log.lastShapes), rules + QStringList{"3/1/4141d5/(87,37)(113,63)//0"});
    f.Move(QPoint(150, 90));
    QCOMPARE(ShapeTexts(log.lastShapes), rules + QStringList{"1/0/ff/(100,50)(150,90)//0"});

    f.pController->SetShowManualTherRules(false);
    log.Clear();
    f.Move(QPoint(160, 95));
    // With the rules hidden the drag's own rectangle is left out as well: the move sends an empty
    // list.
    QCOMPARE(log.lines, QStringList{"draw(0)"});
}

void TestOnScreenPtzController::rulePolygons_data()
{
    QTest::addColumn<Records>("records");
    QTest::addColumn<bool>("keep");
    QTest::addColumn<PolygonMap>("expected");
    // Display 400 x 200.
    QTest::newRow("point") << Records{PointRecord(3, 0.5f, 0.25f, 36.5f)} << true
                           << PolygonMap{{3, QPolygon({QPoint(200, 50)})}};
    // A coordinate pair of 0, 0 counts as unset, so a point rule there has no polygon and does not
    // appear in the map. Regions drop such points one by one, as the row on origin points shows.
    QTest::newRow("point at the origin") << Records{PointRecord(3, 0.f, 0.f, 36.5f)} << true << PolygonMap{};
    // The fractions are scaled by the display: 0.125 * 400 = 50 and 0.125 * 200 = 25, up to 0.5 *
    // 400 = 200 and 0.625 * 200 = 125. The corners run clockwise from the top left.
    QTest::newRow("region") << Records{BoxRecord(4, {0.125, 0.125}, {0.5, 0.625}, 40.f)} << true
                            << PolygonMap{{4, QPolygon({{50, 25}, {200, 25}, {200, 125}, {50, 125}})}};
    QTest::newRow("line") << Records{RegionRecord(2, {{0.25, 0.5}, {0.75, 0.5}}, 40.f, 2)} << true
                          << PolygonMap{{2, QPolygon(QVector<QPoint>{QPoint(100, 100), QPoint(300, 100)})}};
    QTest::newRow("origin points left out")
        << Records{RegionRecord(5, {{0, 0}, {0.5, 0.5}, {0.25, 0.75}}, 40.f)} << true
        << PolygonMap{{5, QPolygon(QVector<QPoint>{QPoint(200, 100), QPoint(100, 150)})}};
    QTest::newRow("unknown shape") << Records{RegionRecord(6, {{0.25, 0.5}}, 40.f, 3)} << true << PolygonMap{};
    PAVO_EX_MANUAL_THERMOMETRY noSize = PointRecord(7, 0.5f, 0.5f, 30.f);
    // A record whose size field is zero is treated as not filled in and skipped.
    noSize.dwSize = 0;
    QTest::newRow("record without size") << Records{noSize} << true << PolygonMap{};
    std::vector<QPointF> twelve;
    QPolygon ten;
    for (int i = 1; i <= 12; ++i) {
        // Sixteenths are exact in binary, and i / 16 of 400 is 25 * i, so no rounding blurs the
        // comparison. Twelve points are offered and the first ten are expected.
        twelve.emplace_back(i / 16.0, 0.5);
        if (i <= 10)
            ten.append(QPoint(25 * i, 100));
    }
    QTest::newRow("more points than the record holds") << Records{RegionRecord(8, twelve, 40.f)} << true
                                                       << PolygonMap{{8, ten}};
    // The map is ordered by rule number, so rule 1 comes first although its record came second.
    QTest::newRow("two rules") << Records{PointRecord(9, 0.5f, 0.5f, 30.f), PointRecord(1, 0.25f, 0.25f, 31.f)}
                               << true << PolygonMap{{1, QPolygon({{100, 50}})}, {9, QPolygon({{200, 100}})}};
    QTest::newRow("rules not kept") << Records{PointRecord(3, 0.5f, 0.25f, 36.5f)} << false << PolygonMap{};
}

void TestOnScreenPtzController::rulePolygons()
{
    QFETCH(Records, records);
    QFETCH(bool, keep);
    QFETCH(PolygonMap, expected);
    CFixture f;
    // Rule 20 is in no expected map. If new data were merged into the old instead of replacing it,
    // it would show up as an extra entry.
    f.pController->SetManualTherData({PointRecord(20, 0.1f, 0.1f, 10.f)});
    f.pController->SetKeepManualTherRules(keep);
    f.pController->SetManualTherData(records);
    QCOMPARE(f.pController->GetManualTherPolygons(), expected);
    // An empty list is a valid update and removes the rules.
    f.pController->SetManualTherData({});
    QVERIFY(f.pController->GetManualTherPolygons().isEmpty());
}

void TestOnScreenPtzController::temperatureText_data()
{
    QTest::addColumn<Records>("records");
    QTest::addColumn<int>("rule");
    QTest::addColumn<QString>("text");
    // One decimal, rounded: 36.54 becomes 36.5, 310.16 becomes 310.2 and 41.26 becomes 41.3. The
    // record's unit, 0 to 2 in these rows, picks the ending.
    QTest::newRow("celsius point") << Records{PointRecord(3, 0.5f, 0.5f, 36.54f, 0)} << 3 << "36.5degreeC";
    QTest::newRow("fahrenheit point") << Records{PointRecord(3, 0.5f, 0.5f, 98.6f, 1)} << 3 << "98.6degreeF";
    QTest::newRow("kelvin point") << Records{PointRecord(3, 0.5f, 0.5f, 310.16f, 2)} << 3 << "310.2K";
    QTest::newRow("region maximum") << Records{BoxRecord(4, {0.1, 0.1}, {0.5, 0.5}, 41.26f)} << 4 << "41.3degreeC";
    // Lines have no temperature text, which differs from a rule number that is not found: that one
    // gives "0.0degreeC" and not an empty string.
    QTest::newRow("line") << Records{RegionRecord(4, {{0.1, 0.1}, {0.5, 0.5}}, 41.f, 2)} << 4 << QString();
    QTest::newRow("the rule asked for") << Records{PointRecord(3, 0.5f, 0.5f, 20.f), PointRecord(5, 0.5f, 0.5f, 25.f)}
                                        << 5 << "25.0degreeC";
    QTest::newRow("unknown rule") << Records{PointRecord(3, 0.5f, 0.5f, 36.5f)} << 9 << "0.0degreeC";
}

void TestOnScreenPtzController::temperatureText()
{
    QFETCH(Records, records);
    QFETCH(int, rule);
    QFETCH(QString, text);
    CFixture f;
    f.pController->SetManualTherData(records);
    QCOMPARE(f.pController->GetTemperatureText(rule), text);
}

void TestOnScreenPtzController::drawSharps_data()
{
    QTest::addColumn<Records>("records");
    QTest::addColumn<QStringList>("shapes");
    // Template of a label shape: box corners, then the text. Each arg() fills the lowest
    // placeholder left, so the order of the calls matters.
    const QString label = QStringLiteral("7/0/ffffff/(%1,%2)(%3,%4)/%5/1");
    // Display 400 x 200.
    QTest::newRow("point") << Records{PointRecord(1, 0.5f, 0.25f, 36.5f)}
                           << QStringList{"9/0/ff/(200,50)//0", label.arg(200).arg(50).arg(300).arg(67).arg("36.5degreeC")};
    // Labels are 100 x 17 and start at the point. From x 325 the label would end at 425, beyond
    // the 400-pixel display, so it is put on the left, 225 to 325. Near the bottom it moves up in
    // the same way: 175 - 17 = 158.
    QTest::newRow("point at the right") << Records{PointRecord(1, 0.8125f, 0.25f, 36.5f)}
                                        << QStringList{"9/0/ff/(325,50)//0",
                                                       label.arg(225).arg(50).arg(325).arg(67).arg("36.5degreeC")};
    QTest::newRow("point at the bottom") << Records{PointRecord(1, 0.5f, 0.875f, 36.5f)}
                                         << QStringList{"9/0/ff/(200,175)//0",
                                                        label.arg(200).arg(158).arg(300).arg(175).arg("36.5degreeC")};
    // A region's label hangs from its bottom right corner, here (200, 125).
    QTest::newRow("region") << Records{BoxRecord(2, {0.125, 0.125}, {0.5, 0.625}, 40.f)}
                            << QStringList{"1/0/ff/(50,25)(200,125)//0",
                                           label.arg(200).arg(125).arg(300).arg(142).arg("40.0degreeC")};
    // No room to the right of x 350, so the label goes to the left of the region's left side at
    // 200, from 100 to 200.
    QTest::newRow("region at the right") << Records{BoxRecord(2, {0.5, 0.125}, {0.875, 0.5}, 40.f)}
                                         << QStringList{"1/0/ff/(200,25)(350,100)//0",
                                                        label.arg(100).arg(100).arg(200).arg(117).arg("40.0degreeC")};
    // No room on either side, since 350 + 100 exceeds 400 and 50 - 100 is negative. The label goes
    // inside, against the right side: 250 to 350.
    QTest::newRow("region across") << Records{BoxRecord(2, {0.125, 0.125}, {0.875, 0.5}, 40.f)}
                                   << QStringList{"1/0/ff/(50,25)(350,100)//0",
                                                  label.arg(250).arg(100).arg(350).arg(117).arg("40.0degreeC")};
    // Too close to the bottom edge, so the label starts at the region's top, y 100. When the
    // region also begins near the top, as in the next row, it stays inside above the bottom side:
    // 175 - 17 = 158.
    QTest::newRow("region at the bottom") << Records{BoxRecord(2, {0.125, 0.5}, {0.5, 0.875}, 40.f)}
                                          << QStringList{"1/0/ff/(50,100)(200,175)//0",
                                                         label.arg(200).arg(100).arg(300).arg(117).arg("40.0degreeC")};
    QTest::newRow("region top to bottom") << Records{BoxRecord(2, {0.125, 0.125}, {0.5, 0.875}, 40.f)}
                                          << QStringList{"1/0/ff/(50,25)(200,175)//0",
                                                         label.arg(200).arg(158).arg(300).arg(175).arg("40.0degreeC")};
    // Three points: no outline, the label in the previous rule's box.
    QTest::newRow("three points after a point")
        << Records{PointRecord(1, 0.5f, 0.25f, 36.5f), RegionRecord(2, {{0.25, 0.25}, {0.5, 0.25}, {0.5, 0.5}}, 40.f)}
        << QStringList{"9/0/ff/(200,50)//0", label.arg(200).arg(50).arg(300).arg(67).arg("36.5degreeC"),
                       label.arg(200).arg(50).arg(300).arg(67).arg("40.0degreeC")};
    // With no earlier rule to take a box from, the label's box is all zeros.
    QTest::newRow("three points alone")
        << Records{RegionRecord(2, {{0.25, 0.25}, {0.5, 0.25}, {0.5, 0.5}}, 40.f)}
        << QStringList{label.arg(0).arg(0).arg(0).arg(0).arg("40.0degreeC")};
}

void TestOnScreenPtzController::drawSharps()
{
    QFETCH(Records, records);
    QFETCH(QStringList, shapes);
    CFixture f;
    f.pController->SetManualTherData(records);
    CSignalLog log(*f.pController);
    f.pController->DrawSharps();
    // A new fixture hides the rules, so the data is stored but an empty list is sent.
    QCOMPARE(log.lines, QStringList{"draw(0)"});   // rules hidden

    f.pController->SetShowManualTherRules(true);
    log.Clear();
    f.pController->DrawSharps();
    QCOMPARE(ShapeTexts(log.lastShapes), shapes);
    QCOMPARE(ShapeTexts(f.pController->GetSharps()), shapes);
}

// ---- modes ----

void TestOnScreenPtzController::modeEnterLeave_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("leaving");
    // Leaving window PTZ sends a stop even though nothing was moving, and leaving digital zoom
    // shows the whole picture again. The restore signal comes last in each mode.
    QTest::newRow("window PTZ") << 1 << QStringList{"ptz(10,1,0)", "restore"};
    QTest::newRow("digital zoom") << 2 << QStringList{"ezoom(1,1,0,0)", "restore"};
    QTest::newRow("3D positioning") << 3 << QStringList{"restore"};
    QTest::newRow("manual track") << 4 << QStringList{"restore"};
    QTest::newRow("ball linkage") << 5 << QStringList{"restore"};
    QTest::newRow("manual thermometry") << 6 << QStringList{"restore"};
}

void TestOnScreenPtzController::modeEnterLeave()
{
    QFETCH(int, mode);
    QFETCH(QStringList, leaving);
    CFixture f;
    // Puts the menu's and the panel's switches into one line, so a single comparison also catches
    // a switch that should not have moved.
    auto flags = [&f] {
        QAction* pBall = f.menu.GetAction(CLiveViewMenuMgr::BallLinkageAction);
        return QStringLiteral("menu ptz %1 zoom %2 ball '%3'; panel 3d %4 track %5 ball %6")
            .arg(f.menu.IsActionOpened(CLiveViewMenuMgr::WindowPTZAction))
            .arg(f.menu.IsActionOpened(CLiveViewMenuMgr::EZoomAction))
            .arg(pBall ? pBall->text() : QString())
            .arg(f.panel.Is3DPositionOpen())
            .arg(f.panel.IsManualTrackOpen())
            .arg(f.panel.IsBallLinkageOpen());
    };
    const QString off = flags();
    QCOMPARE(off, QStringLiteral("menu ptz 0 zoom 0 ball 'Start Ball Linkage'; panel 3d 0 track 0 ball 0"));
    // Indexed by mode. Manual thermometry touches none of these switches, so its entry equals the
    // off state.
    const QString on[] = {
        off,
        "menu ptz 1 zoom 0 ball 'Start Ball Linkage'; panel 3d 0 track 0 ball 0",
        "menu ptz 0 zoom 1 ball 'Start Ball Linkage'; panel 3d 0 track 0 ball 0",
        "menu ptz 0 zoom 0 ball 'Start Ball Linkage'; panel 3d 1 track 0 ball 0",
        "menu ptz 0 zoom 0 ball 'Start Ball Linkage'; panel 3d 0 track 1 ball 0",
        "menu ptz 0 zoom 0 ball 'Stop Ball Linkage'; panel 3d 0 track 0 ball 1",
        off,
    };
    CSignalLog log(*f.pController);
    f.pController->SetOnScreenMode(mode, true);
    QCOMPARE(f.pController->GetOnScreenMode(), mode);
    QCOMPARE(flags(), on[mode]);
    // Entering a mode emits nothing; the signals belong to leaving it.
    QVERIFY(log.lines.isEmpty());

    // Closing leaves the current mode whatever mode is named.
    f.pController->SetOnScreenMode(mode == 6 ? 1 : 6, false);
    // Here mode 6 was named, or mode 1 when 6 was open, and yet the open mode was left. With
    // false, the argument does not select anything.
    QCOMPARE(f.pController->GetOnScreenMode(), 0);
    QCOMPARE(flags(), off);
    QCOMPARE(log.lines, leaving);
}

void TestOnScreenPtzController::modeSwitchDirectlyAndReopen()
{
    CFixture f;
    f.pController->SetOnScreenMode(COnScreenPtzController::ModeWindowPtz, true);
    f.Press(QPoint(50, 20));
    QVERIFY(f.pController->IsPtzMoving());
    CSignalLog log(*f.pController);
    // Entering the mode that is already open changes nothing, so the camera keeps moving; treating
    // it as leave and enter would stop it.
    f.pController->SetOnScreenMode(COnScreenPtzController::ModeWindowPtz, true);
    QVERIFY(log.lines.isEmpty());
    QVERIFY(f.pController->IsPtzMoving());

    f.pController->SetOnScreenMode(COnScreenPtzController::Mode3DPosition, true);
    // A direct switch leaves the old mode first, with the same signals as closing it, so the
    // camera does not go on moving under the new mode.
    QCOMPARE(log.lines, (QStringList{"ptz(10,1,0)", "restore"}));
    QVERIFY(!f.pController->IsPtzMoving());
    QVERIFY(!f.menu.IsActionOpened(CLiveViewMenuMgr::WindowPTZAction));
    QVERIFY(f.panel.Is3DPositionOpen());
    QCOMPARE(f.pController->GetOnScreenMode(), 3);

    log.Clear();
    // 9 is outside the known modes 0 to 6; the request is ignored and the open mode stays.
    f.pController->SetOnScreenMode(9, true);
    QCOMPARE(f.pController->GetOnScreenMode(), 3);
    QVERIFY(log.lines.isEmpty());
}

void TestOnScreenPtzController::panelSignals()
{
    CFixture f;
    CSignalLog log(*f.pController);
    emit f.panel.SignalOpen3DPos(true);
    QCOMPARE(f.pController->GetOnScreenMode(), 3);
    // Opening from the panel also records the mode as the last one, and closing from the panel
    // sets that record back to 0.
    QCOMPARE(f.pController->GetLastMode(), 3);
    QVERIFY(f.panel.Is3DPositionOpen());
    f.Press(QPoint(40, 20));
    f.Move(QPoint(100, 80));
    QVERIFY(f.pController->IsDragging());

    log.Clear();
    emit f.panel.SignalOpen3DPos(false);
    QCOMPARE(f.pController->GetOnScreenMode(), 0);
    QCOMPARE(f.pController->GetLastMode(), 0);
    QVERIFY(!f.panel.Is3DPositionOpen());
    // Closing in the middle of a drag drops it: the button's later release must not send a
    // position.
    QVERIFY(!f.pController->IsDragging());
    QCOMPARE(log.lines, QStringList{"restore"});

    emit f.panel.SignalOpenManualTrack(true);
    QCOMPARE(f.pController->GetOnScreenMode(), 4);
    QCOMPARE(f.pController->GetLastMode(), 4);
    QVERIFY(f.panel.IsManualTrackOpen());
    // Closing 3D positioning while tracking changes nothing.
    emit f.panel.SignalOpen3DPos(false);
    // A close request from the panel counts only for its own mode; otherwise switching off 3D
    // positioning would end a running manual track.
    QCOMPARE(f.pController->GetOnScreenMode(), 4);
    QCOMPARE(f.pController->GetLastMode(), 4);
    emit f.panel.SignalOpenManualTrack(false);
    QCOMPARE(f.pController->GetOnScreenMode(), 0);
    QCOMPARE(f.pController->GetLastMode(), 0);
    QVERIFY(!f.panel.IsManualTrackOpen());
}

void TestOnScreenPtzController::panelClosed_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("after");
    QTest::addColumn<QStringList>("emitted");
    QTest::newRow("window PTZ") << 1 << 0 << QStringList{"ptz(10,1,0)", "restore"};
    QTest::newRow("3D positioning") << 3 << 0 << QStringList{"restore"};
    // Closing the panel ends window PTZ and 3D positioning. Digital zoom and manual track stay
    // open and emit nothing.
    QTest::newRow("digital zoom") << 2 << 2 << QStringList();
    QTest::newRow("manual track") << 4 << 4 << QStringList();
}

void TestOnScreenPtzController::panelClosed()
{
    QFETCH(int, mode);
    QFETCH(int, after);
    QFETCH(QStringList, emitted);
    CFixture f;
    f.pController->SetOnScreenMode(mode, true);
    CSignalLog log(*f.pController);
    emit f.panel.SignalPTZWndClosed();
    QCOMPARE(f.pController->GetOnScreenMode(), after);
    QCOMPARE(log.lines, emitted);
    QVERIFY(!f.panel.Is3DPositionOpen());
    QVERIFY(!f.menu.IsActionOpened(CLiveViewMenuMgr::WindowPTZAction));
    // Manual track stays switched on in the closed panel, in step with the mode that is still
    // open.
    QCOMPARE(f.panel.IsManualTrackOpen(), mode == 4);
}

void TestOnScreenPtzController::replacedPanelNoLongerReaches()
{
    CFixture f;
    CPTZControlWnd other(nullptr, false, false, false);
    // Setting another panel has to cut the connections to the old one, or both would steer the
    // same controller.
    f.pController->SetPTZControlWnd(&other);
    QCOMPARE(f.pController->GetPTZControlWnd(), &other);
    emit f.panel.SignalOpen3DPos(true);
    emit f.panel.SignalOpenManualTrack(true);
    QCOMPARE(f.pController->GetOnScreenMode(), 0);

    emit other.SignalOpen3DPos(true);
    QCOMPARE(f.pController->GetOnScreenMode(), 3);
    QVERIFY(other.Is3DPositionOpen());
    QVERIFY(!f.panel.Is3DPositionOpen());
    emit f.panel.SignalPTZWndClosed();
    // The old panel's closing is ignored as well, while the new panel's closing ends the mode.
    QCOMPARE(f.pController->GetOnScreenMode(), 3);
    emit other.SignalPTZWndClosed();
    QCOMPARE(f.pController->GetOnScreenMode(), 0);

    // Null is allowed and detaches the panel. As the later local, other is destroyed before the
    // fixture, so this also leaves the controller without a pointer to it.
    f.pController->SetPTZControlWnd(nullptr);
    emit other.SignalOpen3DPos(true);
    QCOMPARE(f.pController->GetOnScreenMode(), 0);
}

void TestOnScreenPtzController::leaveClearsLibraryShapes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("emitted");
    // Leaving the widget clears the library's shapes in every mode except thermometry, whose rules
    // are meant to stay on the picture.
    for (int mode = 0; mode <= 6; ++mode)
        QTest::addRow("mode %d", mode) << mode << (mode == 6 ? QStringList() : QStringList{"draw(0)"});
}

void TestOnScreenPtzController::leaveClearsLibraryShapes()
{
    QFETCH(int, mode);
    QFETCH(QStringList, emitted);
    CFixture f;
    f.pController->SetOnScreenMode(mode, true);
    CSignalLog log(*f.pController);
    QVERIFY(f.pController->GetMarkerRect().isNull());
    f.Enter();
    // The marker is a 26-pixel square that exists while the mouse is over the widget: null before
    // entering and null again after leaving.
    QCOMPARE(f.pController->GetMarkerRect(), QRect(0, 0, 26, 26));
    QVERIFY(log.lines.isEmpty());
    f.Leave();
    QVERIFY(f.pController->GetMarkerRect().isNull());
    QCOMPARE(log.lines, emitted);
}

// ---- drawing ----

void TestOnScreenPtzController::drawRubberBand()
{
    CFixture f;
    f.pController->SetOnScreenMode(COnScreenPtzController::ModeDigitalZoom, true);
    f.Enter();
    QCOMPARE(RecordDraw(*f.pController), QStringList());
    f.Press(QPoint(100, 50));
    QCOMPARE(RecordDraw(*f.pController), QStringList());   // start and end still equal
    f.Move(QPoint(300, 150));
    // Ends by selecting the plain pen back. The brush is not restored because the rectangle never
    // changed it.
    QCOMPARE(RecordDraw(*f.pController), TwoPenRectCalls(QPoint(100, 50), QPoint(300, 150)) + QStringList{kRestorePen});
    f.Release(QPoint(300, 150));
    QCOMPARE(RecordDraw(*f.pController), QStringList());

    // Manual track draws the same rectangle from the press point.
    f.pController->SetOnScreenMode(COnScreenPtzController::ModeManualTrack, true);
    f.Press(QPoint(300, 150));
    f.Move(QPoint(120, 40));
    // Press and current point are passed as dragged, not sorted, so the thick sides meet at (120,
    // 40), the upper left corner.
    QCOMPARE(RecordDraw(*f.pController), TwoPenRectCalls(QPoint(300, 150), QPoint(120, 40)) + QStringList{kRestorePen});
}

void TestOnScreenPtzController::drawDot()
{
    CFixture f;
    f.pController->SetOnScreenMode(COnScreenPtzController::ModeBallLinkage, true);
    f.Enter();
    f.Press(QPoint(100, 50));
    // The ellipse takes its outline from the pen and its filling from the brush, so both are
    // selected before it and both restored after it.
    QCOMPARE(RecordDraw(*f.pController),
             (QStringList{"SelectObject(pen(0,1,0x4141d5))", "SelectObject(brush(0x4141d5))", "Ellipse(87,37,113,63)",
                          kRestorePen, kRestoreBrush}));
}

void TestOnScreenPtzController::drawRules_data()
{
    QTest::addColumn<Records>("records");
    QTest::addColumn<QStringList>("figure");
    QTest::addColumn<QRect>("box");
    QTest::addColumn<QString>("label");
    // Display 400 x 200; QRect(QPoint, QPoint) so right and bottom are the box's own.
    QTest::newRow("point near the top") << Records{PointRecord(1, 0.5f, 0.125f, 36.5f)} << CrossCalls({200, 25})
                                        << QRect(QPoint(200, 25), QPoint(300, 55)) << "36.5degreeC";
    QTest::newRow("point at the top edge's reach") << Records{PointRecord(1, 0.5f, 0.25f, 36.5f)}
                                                   << CrossCalls({200, 50})
                                                   << QRect(QPoint(200, 50), QPoint(300, 100)) << "36.5degreeC";
    QTest::newRow("point near the bottom") << Records{PointRecord(1, 0.5f, 0.875f, 36.5f)} << CrossCalls({200, 175})
                                           << QRect(QPoint(200, 145), QPoint(300, 175)) << "36.5degreeC";
    QTest::newRow("point near the right") << Records{PointRecord(1, 0.8125f, 0.25f, 36.5f)} << CrossCalls({325, 50})
                                          << QRect(QPoint(225, 50), QPoint(325, 100)) << "36.5degreeC";
    // A region's label box is 30 high and hangs from the bottom right corner, 125 to 155. The four
    // rows below repeat the shifts of drawSharps with that height.
    QTest::newRow("region") << Records{BoxRecord(2, {0.125, 0.125}, {0.5, 0.625}, 40.f)}
                            << RedRectCalls({50, 25}, {200, 125}) << QRect(QPoint(200, 125), QPoint(300, 155))
                            << "40.0degreeC";
    QTest::newRow("region near the right") << Records{BoxRecord(2, {0.5, 0.125}, {0.875, 0.5}, 40.f)}
                                           << RedRectCalls({200, 25}, {350, 100})
                                           << QRect(QPoint(100, 100), QPoint(200, 130)) << "40.0degreeC";
    QTest::newRow("region left to right") << Records{BoxRecord(2, {0.125, 0.125}, {0.875, 0.5}, 40.f)}
                                          << RedRectCalls({50, 25}, {350, 100})
                                          << QRect(QPoint(250, 100), QPoint(350, 130)) << "40.0degreeC";
    QTest::newRow("region near the bottom") << Records{BoxRecord(2, {0.125, 0.5}, {0.5, 0.875}, 40.f)}
                                            << RedRectCalls({50, 100}, {200, 175})
                                            << QRect(QPoint(200, 100), QPoint(300, 130)) << "40.0degreeC";
    QTest::newRow("region top to bottom") << Records{BoxRecord(2, {0.125, 0.125}, {0.5, 0.875}, 40.f)}
                                          << RedRectCalls({50, 25}, {200, 175})
                                          << QRect(QPoint(200, 145), QPoint(300, 175)) << "40.0degreeC";
    // Three points draw no outline, but the label is still drawn, in an empty box at the origin.
    QTest::newRow("three points") << Records{RegionRecord(2, {{0.25, 0.25}, {0.5, 0.25}, {0.5, 0.5}}, 40.f)}
                                  << QStringList() << QRect(QPoint(0, 0), QPoint(0, 0)) << "40.0degreeC";
}

void TestOnScreenPtzController::drawRules()
{
    QFETCH(Records, records);
    QFETCH(QStringList, figure);
    QFETCH(QRect, box);
    QFETCH(QString, label);
    CFixture f;
    f.pController->SetOnScreenMode(COnScreenPtzController::ModeManualThermometry, true);
    f.pController->SetManualTherType(1);
    f.Enter();   // the press marker moves off the picture
    // The rules are not switched on with SetShowManualTherRules(): that switch governs the shapes
    // sent by signal, while the overlay draws the rules whenever thermometry is the open mode.
    f.pController->SetManualTherData(records);
    QStringList expected = figure + LabelCalls(label, box);
    // The label selects no pen, so without a figure there is nothing to restore.
    if (!figure.isEmpty())
        expected.append(kRestorePen);
    QCOMPARE(RecordDraw(*f.pController), expected);

    // Other modes draw no rules.
    f.pController->SetOnScreenMode(COnScreenPtzController::ModeManualTrack, true);
    f.Enter();
    QCOMPARE(RecordDraw(*f.pController), QStringList());
}

void TestOnScreenPtzController::drawPixels()
{
    const QColor black(0, 0, 0);
    // GDI colours hold red in the lowest byte: the pen 0xa8a8ac is red AC, green A8, blue A8. In
    // the same way 0xacaca9 gives the thick colour and 0x4141d5 gives 213, 65, 65.
    const QColor thin(0xAC, 0xA8, 0xA8);
    const QColor thick(0xA9, 0xAC, 0xAC);
    const QColor red(213, 65, 65);
    const QColor green(0, 255, 0);
    auto drawn = [](COnScreenPtzController& controller) {
        QImage image(400, 200, QImage::Format_RGB32);
        image.fill(Qt::black);
        {
            // The inner scope closes the context before the image is returned, so nobody still
            // draws on it when its pixels are read.
            Gdi::Simulation::CScopedDC dc(&image);
            controller.DrawOnHDC(dc.Get());
        }
        return image;
    };

    CFixture f;
    f.pController->SetOnScreenMode(COnScreenPtzController::ModeDigitalZoom, true);
    f.Press(QPoint(100, 50));
    f.Move(QPoint(300, 150));
    QImage image = drawn(*f.pController);
    QCOMPARE(Pixel(image, 100, 100), thin);   // sides meeting at the start
    QCOMPARE(Pixel(image, 200, 50), thin);
    QCOMPARE(Pixel(image, 300, 100), thick);  // sides meeting at the end, two pixels wide
    QCOMPARE(Pixel(image, 200, 150), thick);
    // The middle of the rectangle stays black: it is an outline and must not cover the picture.
    QCOMPARE(Pixel(image, 200, 100), black);
    f.Release(QPoint(300, 150));

    f.pController->SetOnScreenMode(COnScreenPtzController::ModeManualTrack, true);
    f.Enter();
    f.Press(QPoint(100, 50));
    image = drawn(*f.pController);
    QCOMPARE(Pixel(image, 100, 50), red);
    // The dot spans x 87 to 113, so 90 is inside and 120 outside.
    QCOMPARE(Pixel(image, 90, 50), red);
    QCOMPARE(Pixel(image, 120, 50), black);
    f.Release(QPoint(100, 50));

    f.pController->SetOnScreenMode(COnScreenPtzController::ModeManualThermometry, true);
    f.Enter();
    f.pController->SetManualTherData({PointRecord(1, 0.5f, 0.25f, 36.5f)});
    image = drawn(*f.pController);
    QCOMPARE(Pixel(image, 200, 40), red);     // the cross at (200, 50)
    QCOMPARE(Pixel(image, 190, 50), red);
    // A pixel between the arms of the cross, which a filled shape would have coloured.
    QCOMPARE(Pixel(image, 195, 45), black);
    // The label is green and stays in its box (200, 50) - (300, 100).
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (Pixel(image, x, y) == green)
                (x >= 200 && x < 300 && y >= 50 && y < 100 ? inside : outside)++;
    // A lower bound, since the exact number depends on the font that draws the glyphs.
    QVERIFY2(inside > 20, qPrintable(QString::number(inside)));
    QCOMPARE(outside, 0);
}

void TestOnScreenPtzController::drawnObjectsFreeToDelete()
{
    const int before = Gdi::Simulation::LiveObjectCount();
    QImage image(400, 200, QImage::Format_RGB32);
    // Opened outside the block, so this context outlives the controller. A pen or brush left
    // selected in it would make its deletion fail when the controller is destroyed.
    Gdi::Simulation::CScopedDC dc(&image);
    {
        CFixture f;
        // The controller owns four objects for its whole life: two rubber band pens, the red pen
        // and the red brush.
        QCOMPARE(Gdi::Simulation::LiveObjectCount(), before + 4);
        f.pController->SetOnScreenMode(COnScreenPtzController::ModeManualThermometry, true);
        f.pController->SetManualTherType(2);
        f.pController->SetManualTherData(
            {PointRecord(1, 0.5f, 0.25f, 36.5f), BoxRecord(2, {0.125, 0.125}, {0.5, 0.625}, 40.f)});
        f.Press(QPoint(20, 20));
        f.Move(QPoint(80, 90));
        // Draws two rules with labels and the region being dragged; the second drawing below adds
        // the dot, so the four objects have each been selected at least once.
        f.pController->DrawOnHDC(dc.Get());
        f.pController->SetOnScreenMode(COnScreenPtzController::ModeBallLinkage, true);
        f.Press(QPoint(20, 20));
        f.pController->DrawOnHDC(dc.Get());
        // Each label's font is gone once drawn.
        QCOMPARE(Gdi::Simulation::LiveObjectCount(), before + 4);
        // Starts just before the fixture goes out of scope, so the recorded calls are those of the
        // destruction.
        Gdi::Simulation::StartRecording();
        Gdi::Simulation::ClearCalls();
    }
    // The controller's pens and brush are no longer in the open context, so they can go.
    const QList<Gdi::Simulation::Call> calls = Gdi::Simulation::Calls();
    Gdi::Simulation::StopRecording();
    QStringList deletions;
    // Keeps the deletions and marks the failed ones, so the comparison covers order, completeness
    // and success together.
    for (const Gdi::Simulation::Call& call : calls)
        if (call.strName == QLatin1String("DeleteObject"))
            deletions.append(call.Text() + (call.bOk ? QString() : QStringLiteral(" failed")));
    QCOMPARE(deletions, (QStringList{"DeleteObject(pen(0,1,0xa8a8ac))", "DeleteObject(pen(0,2,0xacaca9))",
                                     "DeleteObject(pen(0,1,0x4141d5))", "DeleteObject(brush(0x4141d5))"}));
    // Back to the count at the start: neither the fonts nor the controller's objects are left
    // behind.
    QCOMPARE(Gdi::Simulation::LiveObjectCount(), before);
}

QTEST_MAIN(TestOnScreenPtzController)
#include "tst_OnScreenPtzController.moc"
