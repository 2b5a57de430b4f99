// The tile's PTZ side driven by real mouse events on a live tile: window PTZ steers
// the camera zone by zone, digital zoom shows the chosen part of the picture, 3D
// positioning centres the dragged box, the wheel's lens step, the PTZ right, the
// panel's eagle-eye controls per tile, and the layout the on-screen controller gets.
// What the camera does is read back from the shown picture's stamp.

#include "TileTestSupport.h"
#include "SiteBuilder.h"

#include <ui/LiveViewMenuMgr.h>
#include <ui/PTZ/OnScreenPtzController.h>
#include <ui/PTZ/PTZControlWnd.h>
#include <ui/StreamPlayStateBar.h>
#include <ui/StreamPlayStateBarSupportTimeSlider.h>
#include <ui/StreamPlayWindow.h>

#include <calyxdesk/ICamera.h>
#include <calyxdesk/ICameraPTZState.h>
#include <lumivue/BasePreview.h>
#include <lumivue/PreviewICamera.h>
#include <lumivue/Simulation.h>
#include <mediakit/PtzDirections.h>
#include <mediakit/StampReader.h>
#include <pavosdk/Simulation.h>
#include <simwiring/PtzWiring.h>
#include <tessarel/PublicClientController.h>
#include <tessarel/Simulation.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QtTest>

#include <cmath>
#include <memory>
#include <optional>

using namespace CalyxPlayWindow;
namespace HostSim = Tessarel::Simulation;
namespace PreviewSim = Lumivue::Simulation;
namespace DeviceSim = PavoSDK::Simulation;

namespace {

// Site() loads these three ids. The eagle tests need two separate panoramic cameras, so that
// movement leaking from one tile to the other shows up.
constexpr int kDomeCamera = 1;
constexpr int kEagleCamera = 3;
constexpr int kOtherEagleCamera = 5;
constexpr int kPtzRight = 2;
// The code the centre-click test expects in the device journal, with 0 for the start and 1 for the
// stop, as for the steering codes.
constexpr int kAutoPanCode = 29;
constexpr int kWaitMs = 10000;
constexpr int kFrameMs = 40;
// Six frames of 40 ms make 240 ms. A picture stamped at least this long after an event is taken to
// show what that event did.
constexpr int kSettleMs = 6 * kFrameMs;
constexpr int kStillWatchMs = 400;
// Pan, tilt and zoom read from stamps count as unchanged while they differ by no more than this. A
// smaller value would turn rounding in the stamp into movement.
constexpr double kStampResolution = 0.05;
// Used in two directions: a lens step must hold the wheel event for about this long, while a
// digital zoom step must return within half of it.
constexpr int kWheelStepMs = 200;
constexpr int kEagleWatchMs = 300;

// Returned by value and not yet loaded, so a test can add settings before it calls Load(). The
// dome alone is given Ptz(), and the other two share device type 47, which the eagle tests rely
// on.
CSiteBuilder Site()
{
    CSiteBuilder site;
    site.Camera(kDomeCamera, "Dome", 101).OnDevice("{dev-1}", 1).DeviceName("Dome").Size(320, 180).Ptz()
        .Camera(kEagleCamera, "Yard", 101).OnDevice("{dev-3}", 1).DeviceType(47).Size(320, 180)
        .Camera(kOtherEagleCamera, "Lane", 101).OnDevice("{dev-5}", 1).DeviceType(47).Size(320, 180);
    return site;
}

// The item ids NewTile() hands to every tile it builds. A test that needs an action outside this
// list has to construct its own tile.
const QList<int> kItems = {4, 9, 10, 11, 16, 21, 22, 29, 30, 31, 32};

// One reading from a grabbed picture. The time is the stamp's own and is compared with
// QDateTime::currentMSecsSinceEpoch(), so both must run on the same clock.
struct ShownView
{
    int64_t i64Ms = 0;
    MediaKit::PtzView view;
};

// Continuous PTZ commands the device received: (code, 0 start / 1 stop) in order.
QList<QPair<int, int>> DeviceMoves()
{
    QList<QPair<int, int>> moves;
    // Counts from the last ClearJournal() or Reset(). Failed commands and entries without
    // parameters are passed over, so an empty result means that no steering command succeeded, not
    // that none was tried.
    for (const DeviceSim::JournalEntry& entry : DeviceSim::Journal("PAVO_PTZControlWithSpeed"))
        if (entry.bSuccess && !entry.params.empty())
            moves << qMakePair(int(entry.dwCommand), int(entry.params.front()));
    return moves;
}

// Counts the recorded stream calls whose text starts with the prefix, since the last
// ClearPtzCalls(). The match is case-sensitive, and a prefix is enough because the text may go on
// after the call's name.
int StreamCalls(const char* pPrefix)
{
    int n = 0;
    for (const PreviewSim::PtzCall& call : PreviewSim::PtzCalls())
        if (QString::fromStdString(call.strCall).startsWith(QLatin1String(pPrefix)))
            ++n;
    return n;
}

// Reduces a change to its direction so that tests needn't know the speed. With a dead band of
// 0.05, a change of 0.2 gives 1, -0.2 gives -1, and 0.03 or exactly 0.05 gives 0.
int Sign(double d, double dDeadBand) { return d > dDeadBand ? 1 : d < -dDeadBand ? -1 : 0; }

} // namespace

// Qt Test runs each private slot as a test, once per row of the slot with the same name plus
// _data, and calls init() and cleanup() around every row. The private helpers below are not slots,
// so they are not run as tests.
class TestStreamPlayWindowPtz : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowPtzZoneSteers_data();
    void windowPtzZoneSteers();
    void windowPtzCentreTogglesAutoPan();
    void digitalZoomByDrag_data();
    void digitalZoomByDrag();
    void digitalZoomByWheel_data();
    void digitalZoomByWheel();
    void positioning3DCentresTheBox_data();
    void positioning3DCentresTheBox();
    void ptzRightGatesTheDevice_data();
    void ptzRightGatesTheDevice();
    void wheelLensStep_data();
    void wheelLensStep();
    void wheelTurnDuringStepIsDropped();
    void tileDeletedDuringWheelStep_data();
    void tileDeletedDuringWheelStep();
    void onScreenRects_data();
    void onScreenRects();
    void panelReboundReachesOnlyTheNewTile();
    void eagleStepStaysOnItsTile();
    void fishEyeAndEagleFromTheMenu_data();
    void fishEyeAndEagleFromTheMenu();
    void remembered3DModeComesBackWithLiveView();
    void pointerOverABarKeepsPlainMovesOff_data();
    void pointerOverABarKeepsPlainMovesOff();
    void linkageAccessPointFollowsTheSite_data();
    void linkageAccessPointFollowsTheSite();
    void reconnectEmptiesTheManualRules();

private:
    // The first tile built in a test becomes m_pTile, which the other helpers work on. Later tiles
    // are only returned, and the caller keeps the pointer.
    CStreamPlayWindow* NewTile(const QRect& geometry = QRect(0, 0, 320, 180));
    void StartDome();
    void BindPanel(CStreamPlayWindow* pTile);
    QPoint InTile(double dFx, double dFy) const;
    std::optional<ShownView> ShownAfter(int64_t i64AfterMs);
    // Empty when no fitting picture came in time or when the view was still moving, so callers
    // check it before they read the value.
    std::optional<ShownView> SettledView();
    QImage ShownPicture() const;
    void WaitFrames(int iFrames);
    void Drag(const QPoint& ptFrom, const QPoint& ptTo);
    void LookDownALittle();
    // Stops live view and waits until the tile has had the stopped state.
    void StopAndSettle();

    // Every tile gets the address of this object, so it has to outlive the tiles and is cleared
    // only after the holder has been destroyed.
    TileTest::CTestCameras m_cameras;
    std::unique_ptr<QWidget> m_pHolder;
    // Not owned here: the holder widget deletes its tiles. A test that deletes the tile itself
    // must set this to null.
    CStreamPlayWindow* m_pTile = nullptr;
    std::unique_ptr<CPTZControlWnd> m_pPanel;
};

void TestStreamPlayWindowPtz::initTestCase()
{
    HostSim::SetWidgetsShown(false);
}

// Gives every row the same start: all rights granted, the wheel's lens step off, and empty device
// and stream records. If a check fails here, Qt Test does not run the test function for that row.
void TestStreamPlayWindowPtz::init()
{
    QString strError;
    QVERIFY2(Site().Load(&strError), qPrintable(strError));
    HostSim::GrantAllRights();
    HostSim::ClearRecords();
    HostSim::SetEnableWheelControlZoom(false);
    DeviceSim::Reset();
    PreviewSim::ResetPtzState();
    // Done after the site is loaded. A test that loads another site calls this again for the same
    // reason.
    SimWiring::WirePtzToDevices();
    m_pHolder = std::make_unique<QWidget>();
    // Wide enough for two tiles side by side: 320 pixels, a gap of 10, and 320 more end at 650.
    m_pHolder->resize(660, 200);
    m_pHolder->show();
    // Pictures are grabbed from the tiles and mouse events are sent to them, so the window has to
    // be really on screen before a test begins.
    QVERIFY(QTest::qWaitForWindowExposed(m_pHolder.get()));
}

// The panel goes first, then the holder with its tiles, and only then the cameras the tiles point
// to. Without the reset of m_pTile, NewTile() would keep the pointer to a deleted tile in the next
// row.
void TestStreamPlayWindowPtz::cleanup()
{
    m_pPanel.reset();
    m_pHolder.reset();
    m_pTile = nullptr;
    m_cameras.Clear();
    SimWiring::UnwirePtzFromDevices();
}

CStreamPlayWindow* TestStreamPlayWindowPtz::NewTile(const QRect& geometry)
{
    auto* pTile = new CStreamPlayWindow(kItems, {}, &m_cameras, nullptr, m_pHolder.get(), 1, 1);
    pTile->setGeometry(geometry);
    pTile->show();
    if (!m_pTile)
        m_pTile = pTile;
    return pTile;
}

// The usual opening for dome tests. The records are cleared as the last step, after live view has
// started and frames have arrived, so that what a test counts comes from its own actions and not
// from the start-up.
void TestStreamPlayWindowPtz::StartDome()
{
    NewTile();
    QVERIFY(TileTest::StartLive(m_pTile, kDomeCamera));
    BindPanel(m_pTile);
    WaitFrames(3);
    DeviceSim::ClearJournal();
    PreviewSim::ClearPtzCalls();
}

// As the play-window PTZ link binds the panel to the selected tile.
void TestStreamPlayWindowPtz::BindPanel(CStreamPlayWindow* pTile)
{
    // One panel is created on first use and then kept for the rest of the row. The camera and
    // session are read from the tile's controller, and callers bind only once live view has been
    // started.
    if (!m_pPanel)
        m_pPanel = std::make_unique<CPTZControlWnd>(nullptr, false, false, false);
    QVERIFY(m_pPanel->SetCamera(pTile->Controller()->GetPreviewCamera(), pTile->Controller()->GetSkyletSession()));
    m_pPanel->SetEnable(true);
    pTile->SetPTZControlWnd(m_pPanel.get());
}

// A point of the video area given as fractions of it, in the tile's coordinates.
QPoint TestStreamPlayWindowPtz::InTile(double dFx, double dFy) const
{
    // The video area starts inside the tile's border, so its top left is added. For a 320 x 180
    // tile the area is 318 x 178 at (1, 1), and the fractions (0.5, 0.15) give (1 + 159, 1 + 26) =
    // (160, 27).
    const QRect area = m_pTile->DisplayRect();
    return area.topLeft() + QPoint(int(dFx * area.width()), int(dFy * area.height()));
}

QImage TestStreamPlayWindowPtz::ShownPicture() const
{
    // The whole tile is grabbed and then cut to the video area, so the border doesn't enter the
    // comparison. The cut is made in image pixels, which match widget coordinates at a device
    // pixel ratio of 1.
    return m_pTile->grab().toImage().copy(m_pTile->DisplayRect());
}

void TestStreamPlayWindowPtz::WaitFrames(int iFrames)
{
    // Counts frames delivered from now on: if 12 have arrived and 3 are asked for, it waits for
    // 15. The macro keeps the event loop running between checks, which lets frames arrive and be
    // painted.
    Lumivue::CBasePreview* pPreview = m_pTile->Controller()->Preview();
    const int64_t i64From = PreviewSim::FramesDelivered(pPreview);
    QTRY_VERIFY_WITH_TIMEOUT(PreviewSim::FramesDelivered(pPreview) >= i64From + iFrames, kWaitMs);
}

// Grabs the tile again at every poll until the dome's stamp carries a view and a time later than
// the given one. Comparing the stamp's time, not the time of the grab, keeps an old picture that
// is still on show from being taken as new.
std::optional<ShownView> TestStreamPlayWindowPtz::ShownAfter(int64_t i64AfterMs)
{
    std::optional<ShownView> shown;
    (void)QTest::qWaitFor(
        [&] {
            for (const MediaKit::StampInfo& stamp : MediaKit::CStampReader::Read(m_pTile->grab().toImage()))
                if (stamp.iCameraID == kDomeCamera && stamp.bHasView && stamp.i64Ms > i64AfterMs)
                    shown = ShownView{stamp.i64Ms, stamp.view};
            return shown.has_value();
        },
        kWaitMs);
    return shown;
}

std::optional<ShownView> TestStreamPlayWindowPtz::SettledView()
{
    // The first reading is stamped more than 240 ms after this call, so that earlier commands can
    // show, and the second more than 400 ms after the first. Only if pan, tilt and zoom all agree
    // within the stamp resolution is the view at rest.
    const std::optional<ShownView> first = ShownAfter(QDateTime::currentMSecsSinceEpoch() + kSettleMs);
    if (!first)
        return first;
    const std::optional<ShownView> later = ShownAfter(first->i64Ms + kStillWatchMs);
    if (!later || std::abs(MediaKit::PanDifference(first->view.dPan, later->view.dPan)) > kStampResolution
        || std::abs(first->view.dTilt - later->view.dTilt) > kStampResolution
        || std::abs(first->view.dZoom - later->view.dZoom) > kStampResolution)
        return std::nullopt;
    return later;
}

// Presses, moves in four equal parts and releases, as an operator's drag does. From (80, 45) to
// (240, 135) the first move lands on (120, 68), since QPoint rounds 22.5 up, and the fourth lands
// exactly on the end point.
void TestStreamPlayWindowPtz::Drag(const QPoint& ptFrom, const QPoint& ptTo)
{
    QTest::mousePress(m_pTile, Qt::LeftButton, Qt::NoModifier, ptFrom);
    for (int i = 1; i <= 4; ++i) {
        const QPoint pt = ptFrom + (ptTo - ptFrom) * i / 4;
        // A move has no button that caused it, so button() is NoButton, while the held left button
        // goes into buttons(). That second value is what tells a drag from the plain moves sent in
        // pointerOverABarKeepsPlainMovesOff().
        QMouseEvent move(QEvent::MouseMove, pt, m_pTile->mapToGlobal(pt), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(m_pTile, &move);
    }
    QTest::mouseRelease(m_pTile, Qt::LeftButton, Qt::NoModifier, ptTo);
}

void TestStreamPlayWindowPtz::StopAndSettle()
{
    // The spy is attached before the stop is asked for, so a state signal sent from inside
    // StopLiveView() is caught as well.
    QSignalSpy states(m_pTile, &CStreamPlayWindow::SignalUpdateLiveViewState);
    m_pTile->StopLiveView();
    // All recorded signals are searched, because other states may be reported before or after the
    // stopped one.
    const auto stopped = [&] {
        for (const QList<QVariant>& args : states)
            if (args.at(0).value<CLiveViewEvent>().GetType() == Lumivue::PREVIEW_STOPPED)
                return true;
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(stopped(), kWaitMs);
}

// So both tilt directions have room.
void TestStreamPlayWindowPtz::LookDownALittle()
{
    // Sets the position on the simulated device itself, so no command enters the journal. The
    // login id comes from the preview camera, which is why live view has to be running. The
    // picture follows later, so tests take a settled view afterwards.
    DeviceSim::PtzPosition position;
    position.fPan = 100.f;
    position.fTilt = -20.f;
    DeviceSim::SetPtzPosition(m_pTile->Controller()->GetPreviewCamera()->GetLoginID(), 1, position);
}

// ---- window PTZ -----------------------------------------------------------------

void TestStreamPlayWindowPtz::windowPtzZoneSteers_data()
{
    // The point is given as fractions of the video area. The code is what the device must receive,
    // and pan and tilt are only the direction of the change, where 1 means right or up.
    QTest::addColumn<double>("fx");
    QTest::addColumn<double>("fy");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("pan");
    QTest::addColumn<int>("tilt");
    using namespace MediaKit::PtzCode;
    QTest::newRow("up-left") << 0.15 << 0.15 << kUpLeft << -1 << 1;
    QTest::newRow("up") << 0.5 << 0.15 << kUp << 0 << 1;
    QTest::newRow("up-right") << 0.85 << 0.15 << kUpRight << 1 << 1;
    QTest::newRow("left") << 0.15 << 0.5 << kLeft << -1 << 0;
    QTest::newRow("right") << 0.85 << 0.5 << kRight << 1 << 0;
    // The lower points sit at 0.75 and do not mirror the 0.15 of the upper ones, because the bar
    // cuts off the bottom of the PTZ area, as onScreenRects() shows.
    QTest::newRow("down-left") << 0.15 << 0.75 << kDownLeft << -1 << -1;
    QTest::newRow("down") << 0.5 << 0.75 << kDown << 0 << -1;
    QTest::newRow("down-right") << 0.85 << 0.75 << kDownRight << 1 << -1;
}

// Checks one zone from both ends: the commands the device got, and the way the shown picture moved
// between press and release.
void TestStreamPlayWindowPtz::windowPtzZoneSteers()
{
    QFETCH(double, fx);
    QFETCH(double, fy);
    QFETCH(int, code);
    QFETCH(int, pan);
    QFETCH(int, tilt);
    StartDome();
    LookDownALittle();
    m_pTile->OnLiveViewActionTriggered(CLiveViewMenuMgr::WindowPTZAction, 0, 0);
    QCOMPARE(m_pTile->OnScreenController()->GetOnScreenMode(), int(COnScreenPtzController::ModeWindowPtz));
    // The resting view to measure from. Without it, the jump made by LookDownALittle() could still
    // be arriving and be mistaken for steering.
    const std::optional<ShownView> still = SettledView();
    QVERIFY(still);
    DeviceSim::ClearJournal();

    const QPoint pt = InTile(fx, fy);
    QTest::mousePress(m_pTile, Qt::LeftButton, Qt::NoModifier, pt);
    // Read straight after the press with no event loop in between, so the start command has to be
    // sent from within the press itself.
    QCOMPARE(DeviceMoves(), (QList<QPair<int, int>>{{code, 0}}));
    // The picture must be stamped more than 720 ms after the resting one, which leaves time for a
    // visible movement while the button is still held.
    const std::optional<ShownView> moving = ShownAfter(still->i64Ms + 3 * kSettleMs);
    QVERIFY(moving);
    QTest::mouseRelease(m_pTile, Qt::LeftButton, Qt::NoModifier, pt);
    // Any release stops the dome with the stop of "up", whatever the zone.
    QCOMPARE(DeviceMoves(), (QList<QPair<int, int>>{{code, 0}, {MediaKit::PtzCode::kUp, 1}}));
    const double dPan = MediaKit::PanDifference(still->view.dPan, moving->view.dPan);
    QCOMPARE(Sign(dPan, kStampResolution), pan);
    QCOMPARE(Sign(moving->view.dTilt - still->view.dTilt, kStampResolution), tilt);
    QVERIFY2(SettledView(), "the picture kept moving after the release");
    m_pTile->StopLiveView();
}

// The centre works as a switch, unlike the zones around it: the first click starts auto pan, the
// second stops it. The camera's own state must agree with the journal after each click.
void TestStreamPlayWindowPtz::windowPtzCentreTogglesAutoPan()
{
    StartDome();
    m_pTile->OnLiveViewActionTriggered(CLiveViewMenuMgr::WindowPTZAction, 0, 0);
    calyxdesk::ICameraPTZState* pState = m_pTile->Controller()->GetPreviewCamera()->GetPTZState();
    QVERIFY(pState);
    const std::optional<ShownView> still = SettledView();
    QVERIFY(still);
    DeviceSim::ClearJournal();
    // A little above the middle of the video, since the PTZ area ends higher than the video where
    // the bar covers it.
    const QPoint centre = InTile(0.5, 0.45);
    QTest::mouseClick(m_pTile, Qt::LeftButton, Qt::NoModifier, centre);
    // The release leaves auto pan running.
    QCOMPARE(DeviceMoves(), (QList<QPair<int, int>>{{kAutoPanCode, 0}}));
    QVERIFY(pState->IsAutoPanOn());
    const std::optional<ShownView> panning = ShownAfter(still->i64Ms + 3 * kSettleMs);
    QVERIFY(panning);
    // Only the size of the change counts here, as the direction of auto pan is not part of the
    // check.
    QVERIFY(std::abs(MediaKit::PanDifference(still->view.dPan, panning->view.dPan)) > kStampResolution);
    QTest::mouseClick(m_pTile, Qt::LeftButton, Qt::NoModifier, centre);
    // The stop has to repeat the auto pan code, whereas the release in a steering zone sends the
    // stop of "up".
    QCOMPARE(DeviceMoves(), (QList<QPair<int, int>>{{kAutoPanCode, 0}, {kAutoPanCode, 1}}));
    QVERIFY(!pState->IsAutoPanOn());
    QVERIFY2(SettledView(), "auto pan kept running after the second click");
    m_pTile->StopLiveView();
}

// ---- digital zoom ------------------------------------------------------------------

void TestStreamPlayWindowPtz::digitalZoomByDrag_data()
{
    // The fractions in the rows rest on the size of the video area: 159 / 318 and 89 / 178 are
    // both exactly 0.5. The test checks that size before it drags, so a layout change shows up
    // there and not as a wrong region.
    QTest::addColumn<QPoint>("from");   // in the video area's pixels (318 x 178)
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QRectF>("deep");   // fractions already shown before the drag; null: the whole picture
    QTest::addColumn<bool>("emitted");
    QTest::addColumn<QRectF>("region"); // fractions left, top, width, height shown after it
    QTest::newRow("centre box") << QPoint(80, 45) << QPoint(240, 135) << QRectF() << true
                                << QRectF(QPointF(80 / 318.0, 45 / 178.0), QPointF(240 / 318.0, 135 / 178.0));
    QTest::newRow("top-left quarter") << QPoint(0, 0) << QPoint(159, 89) << QRectF() << true
                                      << QRectF(0, 0, 0.5, 0.5);
    // A drag towards the upper left is not a box to zoom into: it leaves the zoomed part and goes
    // back to the whole picture.
    QTest::newRow("drag up-left shows the whole picture")
        << QPoint(240, 135) << QPoint(80, 45) << QRectF(0.25, 0.25, 0.5, 0.5) << true << QRectF(0, 0, 1, 1);
    // Only 0.005 of each side is shown before the drag, and a box about half as wide would leave
    // some 0.0025. No zoom may be signalled then.
    QTest::newRow("too deep already: nothing") << QPoint(80, 45) << QPoint(240, 135)
                                               << QRectF(0.5, 0.5, 0.005, 0.005) << false << QRectF();
}

// Checks the zoom twice, first as the fractions the controller signals and then as pixels, by
// comparing the tile with the same part cut from the unzoomed picture.
void TestStreamPlayWindowPtz::digitalZoomByDrag()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QRectF, deep);
    QFETCH(bool, emitted);
    QFETCH(QRectF, region);
    StartDome();
    m_pTile->OnLiveViewActionTriggered(CLiveViewMenuMgr::EZoomAction, 0, 0);
    COnScreenPtzController* pOnScreen = m_pTile->OnScreenController();
    QCOMPARE(pOnScreen->GetOnScreenMode(), int(COnScreenPtzController::ModeDigitalZoom));
    QVERIFY(m_pTile->MenuMgr()->IsActionOpened(CLiveViewMenuMgr::EZoomAction));
    QCOMPARE(m_pTile->DisplayRect().size(), QSize(318, 178));
    WaitFrames(2);
    // Taken before any zoom, as the reference from which the expected picture is cut later.
    const QImage whole = ShownPicture();
    if (!deep.isNull()) {
        // The controller and the tile are both told, so the region the next drag starts from and
        // the picture on show agree. The spy is created after this, so only the drag is counted.
        pOnScreen->SetEZoomRect(float(deep.left()), float(deep.top()), float(deep.right()), float(deep.bottom()));
        m_pTile->OnEZoomControl(float(deep.left()), float(deep.top()), float(deep.right()), float(deep.bottom()));
    }
    QSignalSpy zoom(pOnScreen, &COnScreenPtzController::SignalEZoomCtrl);
    const QPoint origin = m_pTile->DisplayRect().topLeft();
    Drag(origin + from, origin + to);
    QCOMPARE(zoom.count(), emitted ? 1 : 0);
    // Nothing was signalled, so there are no arguments to take from the spy, and the checks below
    // don't apply.
    if (!emitted)
        return m_pTile->StopLiveView();
    const QList<QVariant> args = zoom.takeFirst();
    float l = args.at(0).toFloat(), t = args.at(1).toFloat(), r = args.at(2).toFloat(), b = args.at(3).toFloat();
    // A left edge beyond the right one marks the reset. The edges are put in normal order so that
    // the checks below treat it like any other region.
    if (l > r) {
        // The reset is sent as (1, 1, 0, 0): the whole picture.
        QCOMPARE(QRectF(QPointF(r, b), QPointF(l, t)), QRectF(0, 0, 1, 1));
        l = 0, t = 0, r = 1, b = 1;
    }
    // The pointer works in whole pixels, so the edges match only roughly: 0.01 is about 3 pixels
    // of the width of 318, and 0.02 about 6.
    QVERIFY(std::abs(l - region.left()) < 0.01 && std::abs(t - region.top()) < 0.01);
    QVERIFY(std::abs(r - region.right()) < 0.02 && std::abs(b - region.bottom()) < 0.02);

    // The shown picture is that part of the whole one, scaled up to the area.
    WaitFrames(3);
    const QImage shown = ShownPicture();
    // The fractions become pixels of the unzoomed picture. The top-left quarter of 318 x 178 gives
    // a part of 159 x 89.
    const QRect part(int(region.left() * whole.width()), int(region.top() * whole.height()),
                     int(region.width() * whole.width()), int(region.height() * whole.height()));
    const QImage expected = whole.copy(part).scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const double dToExpected = TileTest::MeanGrayDifference(shown, expected);
    const double dToWhole = TileTest::MeanGrayDifference(shown, whole);
    // For the whole picture, expected and whole are the same image, so a test of which one is
    // nearer could never pass, and a fixed limit on the difference is used. Otherwise the shown
    // picture must be more than twice as near to the cut part as to the whole.
    if (region == QRectF(0, 0, 1, 1))
        QVERIFY2(dToWhole < 10.0, qPrintable(QString::number(dToWhole)));
    else
        QVERIFY2(dToExpected * 2 < dToWhole, qPrintable(QStringLiteral("%1 vs %2").arg(dToExpected).arg(dToWhole)));
    m_pTile->StopLiveView();
}

void TestStreamPlayWindowPtz::digitalZoomByWheel_data()
{
    QTest::addColumn<QPoint>("at");   // in the video area's pixels
    QTest::addColumn<int>("in");
    QTest::addColumn<int>("out");
    QTest::addColumn<QRectF>("region");
    // Each step in takes 1/50 of the shown part, split by where the pointer is.
    const double k = std::pow(49.0 / 50.0, 10);
    QTest::newRow("ten in at the top-left corner") << QPoint(0, 0) << 10 << 0 << QRectF(0, 0, k, k);
    QTest::newRow("one in at the centre") << QPoint(159, 89) << 1 << 0
                                          << QRectF(QPointF(0.01, 0.01), QPointF(0.99, 0.99));
    QTest::newRow("in and out again at a corner") << QPoint(0, 0) << 3 << 3 << QRectF(0, 0, 1, 1);
}

// Sends single wheel steps and compares the last signalled region, which holds the sum of all
// steps. Every step must give exactly one signal.
void TestStreamPlayWindowPtz::digitalZoomByWheel()
{
    QFETCH(QPoint, at);
    QFETCH(int, in);
    QFETCH(int, out);
    QFETCH(QRectF, region);
    HostSim::SetEnableWheelControlZoom(true);   // digital zoom still wins: no lens step
    StartDome();
    m_pTile->OnLiveViewActionTriggered(CLiveViewMenuMgr::EZoomAction, 0, 0);
    QSignalSpy zoom(m_pTile->OnScreenController(), &COnScreenPtzController::SignalEZoomCtrl);
    const QPoint pos = m_pTile->DisplayRect().topLeft() + at;
    for (int i = 0; i < in + out; ++i) {
        // The first "in" events turn forward and the rest backward. One usual wheel notch is an
        // angle delta of 120.
        QWheelEvent wheel(QPointF(pos), QPointF(m_pTile->mapToGlobal(pos)), QPoint(), QPoint(0, i < in ? 120 : -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QElapsedTimer timer;
        timer.start();
        QApplication::sendEvent(m_pTile, &wheel);
        // A lens step would hold the event for about 200 ms. Returning in under 100 ms shows that
        // the wheel went to digital zoom, and the empty journal at the end confirms it.
        QVERIFY(timer.elapsed() < kWheelStepMs / 2);
    }
    QCOMPARE(zoom.count(), in + out);
    const QList<QVariant> args = zoom.last();
    QVERIFY(std::abs(args.at(0).toFloat() - region.left()) < 0.002);
    QVERIFY(std::abs(args.at(1).toFloat() - region.top()) < 0.002);
    QVERIFY(std::abs(args.at(2).toFloat() - region.right()) < 0.002);
    QVERIFY(std::abs(args.at(3).toFloat() - region.bottom()) < 0.002);
    QVERIFY(DeviceMoves().isEmpty());
    m_pTile->StopLiveView();
}

// ---- 3D positioning -----------------------------------------------------------------

void TestStreamPlayWindowPtz::positioning3DCentresTheBox_data()
{
    // Directions follow from the centre of the box against the centre of the picture, (159, 89).
    // The first box is centred on (260, 90): 101 pixels to the right but only 1 down, so tilt
    // counts as unchanged. The second is centred on (50, 25), left and up, and the third on (160,
    // 150), below.
    QTest::addColumn<QPoint>("from");   // in the video area's pixels (318 x 178)
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<int>("pan");
    QTest::addColumn<int>("tilt");
    QTest::newRow("box on the right") << QPoint(220, 60) << QPoint(300, 120) << 1 << 0;
    QTest::newRow("box at the top left") << QPoint(10, 5) << QPoint(90, 45) << -1 << 1;
    QTest::newRow("box at the bottom") << QPoint(120, 130) << QPoint(200, 170) << 0 << -1;
}

// Compares settled views before and after the drag, because the camera needs time to arrive and a
// reading on the way there would depend on timing.
void TestStreamPlayWindowPtz::positioning3DCentresTheBox()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(int, pan);
    QFETCH(int, tilt);
    StartDome();
    LookDownALittle();
    // The panel's 3D button reaches the controller so.
    m_pTile->OnScreenController()->On3DPositionChange(true);
    QCOMPARE(m_pTile->OnScreenController()->GetOnScreenMode(), int(COnScreenPtzController::Mode3DPosition));
    const std::optional<ShownView> before = SettledView();
    QVERIFY(before);
    const QPoint origin = m_pTile->DisplayRect().topLeft();
    Drag(origin + from, origin + to);
    // One drag must make one call, although it consists of a press, four moves and a release.
    QCOMPARE(StreamCalls("SelZoomIn"), 1);
    const std::optional<ShownView> after = SettledView();
    QVERIFY(after);
    // The dead band is 1.0 here and not the stamp resolution: boxes centred one pixel off the
    // middle still turn the camera slightly, and that must count as 0.
    QCOMPARE(Sign(MediaKit::PanDifference(before->view.dPan, after->view.dPan), 1.0), pan);
    QCOMPARE(Sign(after->view.dTilt - before->view.dTilt, 1.0), tilt);
    // The box was smaller than the picture: the view closes in on it.
    QVERIFY(after->view.dZoom > before->view.dZoom);
    m_pTile->StopLiveView();
}

// ---- the PTZ right ---------------------------------------------------------------------

void TestStreamPlayWindowPtz::ptzRightGatesTheDevice_data()
{
    // The call is the start of the stream call's text that StreamCalls() looks for. Window PTZ has
    // only the refused row, since windowPtzZoneSteers() covers it with the right granted.
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("granted");
    QTest::addColumn<QString>("call");
    QTest::newRow("3D positioning granted") << int(COnScreenPtzController::Mode3DPosition) << true << "SelZoomIn";
    QTest::newRow("3D positioning refused") << int(COnScreenPtzController::Mode3DPosition) << false << "SelZoomIn";
    QTest::newRow("ball linkage granted") << int(COnScreenPtzController::ModeBallLinkage) << true << "ManualTrack";
    QTest::newRow("ball linkage refused") << int(COnScreenPtzController::ModeBallLinkage) << false << "ManualTrack";
    QTest::newRow("window PTZ refused") << int(COnScreenPtzController::ModeWindowPtz) << false << "Control";
}

void TestStreamPlayWindowPtz::ptzRightGatesTheDevice()
{
    QFETCH(int, mode);
    QFETCH(bool, granted);
    QFETCH(QString, call);
    StartDome();
    // The right is changed after live view has started, so it must be looked up when the operator
    // acts and not remembered from the start.
    HostSim::SetRightGranted(kPtzRight, granted);
    if (mode == COnScreenPtzController::ModeBallLinkage)
        m_pTile->OnLiveViewActionTriggered(CLiveViewMenuMgr::BallLinkageAction, 0, 0);
    else if (mode == COnScreenPtzController::ModeWindowPtz)
        m_pTile->OnLiveViewActionTriggered(CLiveViewMenuMgr::WindowPTZAction, 0, 0);
    else
        m_pTile->OnScreenController()->On3DPositionChange(true);
    // The mode is entered even when the right is refused. The right holds back the command, not
    // the choice of mode.
    QCOMPARE(m_pTile->OnScreenController()->GetOnScreenMode(), mode);
    // Cleared after the mode change, so that only the drag can add calls, journal entries or
    // requests for the right.
    PreviewSim::ClearPtzCalls();
    DeviceSim::ClearJournal();
    HostSim::ClearRecords();
    const QPoint origin = m_pTile->DisplayRect().topLeft();
    Drag(origin + QPoint(200, 40), origin + QPoint(280, 100));
    // One comparison serves both kinds of row: with the right there has to be at least one such
    // call, and without it none.
    QCOMPARE(StreamCalls(call.toLatin1().constData()) > 0, granted);
    if (!granted) {
        QVERIFY(DeviceSim::Journal().empty());
        // The operator is told why nothing happened.
        QVERIFY(!HostSim::RightRequests().isEmpty());
    }
    m_pTile->StopLiveView();
}

// ---- the wheel's lens step ---------------------------------------------------------------

void TestStreamPlayWindowPtz::wheelLensStep_data()
{
    // Each row that expects no step takes away one condition, with the wheel option on throughout.
    // The row without live view also has no panel, as binding one reads the camera of a running
    // view.
    QTest::addColumn<bool>("live");
    QTest::addColumn<bool>("panel");
    QTest::addColumn<bool>("granted");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("code");   // 0: no step, and no wait
    using namespace MediaKit::PtzCode;
    QTest::newRow("zoom in") << true << true << true << true << 120 << kZoomIn;
    QTest::newRow("zoom out") << true << true << true << true << -120 << kZoomOut;
    QTest::newRow("no panel bound") << true << false << true << true << 120 << 0;
    QTest::newRow("PTZ right refused") << true << true << false << true << 120 << 0;
    QTest::newRow("no live view") << false << false << true << true << 120 << 0;
    QTest::newRow("horizontal wheel") << true << true << true << false << 120 << 0;
}

void TestStreamPlayWindowPtz::wheelLensStep()
{
    QFETCH(bool, live);
    QFETCH(bool, panel);
    QFETCH(bool, granted);
    QFETCH(bool, vertical);
    QFETCH(int, delta);
    QFETCH(int, code);
    HostSim::SetEnableWheelControlZoom(true);
    // StartDome() isn't used here, because it would always start live view and bind the panel, and
    // the rows switch these on and off one by one.
    NewTile();
    if (live)
        QVERIFY(TileTest::StartLive(m_pTile, kDomeCamera));
    if (panel)
        BindPanel(m_pTile);
    HostSim::SetRightGranted(kPtzRight, granted);
    DeviceSim::ClearJournal();
    const QPoint pos(100, 60);
    bool bSpun = false;
    // Fires only if an event loop runs while the wheel event is being handled. That shows whether
    // the handler waited, more surely than a time limit on a busy machine.
    QTimer::singleShot(0, m_pTile, [&] { bSpun = true; });
    QWheelEvent wheel(QPointF(pos), QPointF(m_pTile->mapToGlobal(pos)), QPoint(),
                      vertical ? QPoint(0, delta) : QPoint(delta, 0), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QElapsedTimer timer;
    timer.start();
    QApplication::sendEvent(m_pTile, &wheel);
    const qint64 i64Ms = timer.elapsed();
    if (code == 0) {
        QVERIFY2(!bSpun, qPrintable(QString::number(i64Ms)));
        QVERIFY(DeviceMoves().isEmpty());
    } else {
        // The step is held between its start and its stop, so the event returns only after about
        // 200 ms. The 5 ms allow for timers that fire slightly early.
        QVERIFY2(i64Ms >= kWheelStepMs - 5, qPrintable(QString::number(i64Ms)));
        QCOMPARE(DeviceMoves(), (QList<QPair<int, int>>{{code, 0}, {code, 1}}));
    }
    if (live)
        m_pTile->StopLiveView();
}

// The step waits inside an event loop, so a second turn can arrive before the first is finished.
// Such a turn must not start a step of its own or be saved for later.
void TestStreamPlayWindowPtz::wheelTurnDuringStepIsDropped()
{
    HostSim::SetEnableWheelControlZoom(true);
    StartDome();
    const QPoint pos(100, 60);
    const auto turn = [&](int iDelta) {
        QWheelEvent wheel(QPointF(pos), QPointF(m_pTile->mapToGlobal(pos)), QPoint(), QPoint(0, iDelta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_pTile, &wheel);
        return wheel.isAccepted();
    };
    // Starts as true so that the test also fails if the timer never fires during the step.
    bool bInnerAccepted = true;
    // 50 ms lies well inside the 200 ms step, so this turn is handled while the first one is still
    // on the call stack.
    QTimer::singleShot(50, m_pTile, [&] { bInnerAccepted = turn(-120); });
    turn(120);
    // The turn during the step was left for the parent and sent nothing.
    QVERIFY(!bInnerAccepted);
    using namespace MediaKit::PtzCode;
    QCOMPARE(DeviceMoves(), (QList<QPair<int, int>>{{kZoomIn, 0}, {kZoomIn, 1}}));
    // Once the step is over, a new turn works again, so the block on further turns is lifted at
    // the end of each step.
    turn(-120);
    QCOMPARE(DeviceMoves(), (QList<QPair<int, int>>{{kZoomIn, 0}, {kZoomIn, 1}, {kZoomOut, 0}, {kZoomOut, 1}}));
    m_pTile->StopLiveView();
}

// Both times lie inside the 200 ms step, one in each of its two waits, because the handler has to
// notice the deletion after either of them.
void TestStreamPlayWindowPtz::tileDeletedDuringWheelStep_data()
{
    QTest::addColumn<int>("deleteAfterMs");
    QTest::newRow("during the first wait") << 30;
    QTest::newRow("during the second wait") << 150;
}

// The tile is deleted while its own wheel handler is still waiting. After the wait the handler
// must touch no member of the tile and must leave the event accepted.
void TestStreamPlayWindowPtz::tileDeletedDuringWheelStep()
{
    QFETCH(int, deleteAfterMs);
    HostSim::SetEnableWheelControlZoom(true);
    StartDome();
    // QPointer becomes null when the tile is destroyed, which proves that the deletion happened
    // before sendEvent() returned.
    QPointer<CStreamPlayWindow> pTile(m_pTile);
    int iParentWheels = 0;
    // Counts the wheel events that reach the holder and returns false, so it watches without
    // stopping them. It needs no Q_OBJECT, which a local class couldn't have, because it only
    // overrides a virtual method.
    struct CWheelCounter : QObject
    {
        int* pCount;
        explicit CWheelCounter(int* p) : pCount(p) {}
        bool eventFilter(QObject*, QEvent* pEvent) override
        {
            if (pEvent->type() == QEvent::Wheel)
                ++*pCount;
            return false;
        }
    } counter(&iParentWheels);
    m_pHolder->installEventFilter(&counter);
    // The timer is tied to the holder and not to the tile, since the tile is the object that goes
    // away.
    QTimer::singleShot(deleteAfterMs, m_pHolder.get(), [&] { delete m_pTile; });
    const QPoint pos(100, 60);
    QWheelEvent wheel(QPointF(pos), QPointF(m_pTile->mapToGlobal(pos)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(m_pTile, &wheel);
    QVERIFY(!pTile);
    m_pTile = nullptr;
    // Qt passes a wheel event that isn't accepted on to the parent widget. It must stay accepted
    // here, and the count of 0 shows that the holder never saw it.
    QVERIFY(wheel.isAccepted());
    QCOMPARE(iParentWheels, 0);
    m_pHolder->removeEventFilter(&counter);
}

// ---- layout -------------------------------------------------------------------------------

void TestStreamPlayWindowPtz::onScreenRects_data()
{
    // The video keeps a border of one pixel. For 4:3 in 200 x 300, the inner 198 x 298 gives a
    // height of 198 * 3 / 4 = 148 and a top of 1 + (298 - 148) / 2 = 76. For 16:9 in 320 x 180,
    // the width is 178 * 16 / 9 = 316 and the left edge is 1 + (318 - 316) / 2 = 2.
    QTest::addColumn<QSize>("tile");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QRect>("display");   // in the tile
    QTest::addColumn<int>("clickable");   // height of the PTZ area
    const int b = CStreamPlayStateBarSupportTimeSlider::kLiveToolBarHeight;
    // The sum comes to 179 - b: the bar's top edge in the tile is at 180 - b, and the video starts
    // at 1. The low tile gives 99 - b in the same way.
    QTest::newRow("fill, the bar cuts in") << QSize(320, 180) << 0 << QRect(1, 1, 318, 178) << 90 + 178 - b - 89;
    QTest::newRow("fill, low tile") << QSize(320, 100) << 0 << QRect(1, 1, 318, 98) << 50 + 98 - b - 49;
    QTest::newRow("4:3 in a tall tile: the bar is below the video")
        << QSize(200, 300) << 1 << QRect(1, 76, 198, 148) << 148;
    QTest::newRow("16:9 in a square tile") << QSize(202, 202) << 2 << QRect(1, 45, 200, 112) << 112;
    QTest::newRow("16:9 in a wide tile") << QSize(320, 180) << 2 << QRect(2, 1, 316, 178) << 90 + 178 - b - 89;
}

void TestStreamPlayWindowPtz::onScreenRects()
{
    QFETCH(QSize, tile);
    QFETCH(int, mode);
    QFETCH(QRect, display);
    QFETCH(int, clickable);
    m_pHolder->resize(400, 400);
    // Built tiny and resized after the ratio mode is set, so the rectangles have to come from the
    // resize and can't be left over from construction. The holder is enlarged first because one
    // tile is 300 pixels high.
    NewTile(QRect(0, 0, 10, 10));
    m_pTile->SetDisplayRatioMode(mode);
    m_pTile->resize(tile);
    QCOMPARE(m_pTile->DisplayRect(), display);
    QCOMPARE(m_pTile->LiveViewWindow()->geometry(), display);
    const COnScreenPtzController* pOnScreen = m_pTile->OnScreenController();
    // The controller counts from the video area's own corner, not the tile's, so its rectangle
    // starts at (0, 0) whatever the border or the bands around the video.
    QCOMPARE(pOnScreen->GetVideoRect(), QRect(QPoint(0, 0), display.size()));
    QCOMPARE(pOnScreen->GetClickableRect(), QRect(0, 0, display.width(), clickable));
}

// ---- the panel and the eagle eye --------------------------------------------------------------

void TestStreamPlayWindowPtz::panelReboundReachesOnlyTheNewTile()
{
    NewTile(QRect(0, 0, 320, 180));
    CStreamPlayWindow* pFirst = m_pTile;
    CStreamPlayWindow* pSecond = NewTile(QRect(330, 0, 320, 180));
    QVERIFY(TileTest::StartLive(pFirst, kEagleCamera));
    QVERIFY(TileTest::StartLive(pSecond, kOtherEagleCamera));
    pFirst->EnterEagleView();
    pSecond->EnterEagleView();
    QVERIFY(pFirst->IsEagleMode() && pSecond->IsEagleMode());
    m_pPanel = std::make_unique<CPTZControlWnd>(nullptr, false, false, false);
    // The link binds the panel to the selected tile, then to the next selected one.
    pFirst->SetPTZControlWnd(m_pPanel.get());
    pSecond->SetPTZControlWnd(m_pPanel.get());
    pFirst->SetPTZControlWnd(m_pPanel.get());   // a second call adds nothing
    auto* pOther = new CPTZControlWnd(nullptr, false, false, false);
    // Giving the first tile another panel must end its link to the shared one, which leaves the
    // second tile as the only listener there.
    pFirst->SetPTZControlWnd(pOther);
    Lumivue::CBasePreview* pFirstPreview = pFirst->Controller()->Preview();
    Lumivue::CBasePreview* pSecondPreview = pSecond->Controller()->Preview();
    emit m_pPanel->SignalEagleControl(MediaKit::PtzCode::kRight, 4);
    // Waiting for a clear movement of the second tile comes first. Only then does the unchanged
    // view of the first tile prove anything.
    QTRY_VERIFY_WITH_TIMEOUT(PreviewSim::SoftView(pSecondPreview).dPan > 1.0, kWaitMs);
    // The first tile left this panel for another one: its picture stays.
    QCOMPARE(PreviewSim::SoftView(pFirstPreview).dPan, 0.0);
    emit m_pPanel->SignalEagleControlStop();
    // The opposite direction on the other panel shows that the first tile is still steerable and
    // was not just cut off.
    emit pOther->SignalEagleControl(MediaKit::PtzCode::kLeft, 4);
    QTRY_VERIFY_WITH_TIMEOUT(PreviewSim::SoftView(pFirstPreview).dPan < -1.0, kWaitMs);
    emit pOther->SignalEagleControlStop();
    // No smart pointer or parent holds this panel, so the test deletes it itself.
    delete pOther;
    pFirst->StopLiveView();
    pSecond->StopLiveView();
}

// Two tiles step at the same time with different speeds. If they shared the step or the timer, the
// moving tile's step would also turn the one held at speed 0.
void TestStreamPlayWindowPtz::eagleStepStaysOnItsTile()
{
    NewTile(QRect(0, 0, 320, 180));
    CStreamPlayWindow* pHeld = m_pTile;
    CStreamPlayWindow* pStill = NewTile(QRect(330, 0, 320, 180));
    QVERIFY(TileTest::StartLive(pHeld, kEagleCamera));
    QVERIFY(TileTest::StartLive(pStill, kOtherEagleCamera));
    pHeld->EnterEagleView();
    pStill->EnterEagleView();
    QVERIFY(pHeld->IsEagleMode() && pStill->IsEagleMode());
    // A button held at speed 0 on the still tile: its step is zero, its timer repeats it.
    pStill->OnEagleControl(MediaKit::PtzCode::kRight, 0);
    pHeld->OnEagleControl(MediaKit::PtzCode::kRight, 4);
    Lumivue::CBasePreview* pHeldPreview = pHeld->Controller()->Preview();
    Lumivue::CBasePreview* pStillPreview = pStill->Controller()->Preview();
    QTRY_VERIFY_WITH_TIMEOUT(PreviewSim::SoftView(pHeldPreview).dPan > 1.0, kWaitMs);
    // Gives the still tile's timer more time to repeat after the other one has clearly moved, so a
    // leak would have a chance to appear.
    QTest::qWait(kEagleWatchMs);
    QCOMPARE(PreviewSim::SoftView(pStillPreview), MediaKit::PtzView());
    // The other tile's stop ends only its own step.
    pHeld->OnEagleControlStop();
    QCOMPARE(pStill->EagleTransform()[0], 0.f);
    // Read after the stop and compared again 300 ms later: the stop must end the repeated step and
    // not just a single one.
    const double dHeldPan = PreviewSim::SoftView(pHeldPreview).dPan;
    QTest::qWait(kEagleWatchMs);
    QCOMPARE(PreviewSim::SoftView(pHeldPreview).dPan, dHeldPan);
    QVERIFY(pStill->EagleTransform() != pHeld->EagleTransform());
    pStill->OnEagleControlStop();
    pHeld->StopLiveView();
    pStill->StopLiveView();
}

// The panoramic row uses a camera of device type 47 and the plain row the dome, so the same menu
// actions are tried on both kinds.
void TestStreamPlayWindowPtz::fishEyeAndEagleFromTheMenu_data()
{
    QTest::addColumn<int>("camera");
    QTest::addColumn<bool>("eagle");
    QTest::newRow("panoramic device") << kEagleCamera << true;
    QTest::newRow("plain device") << kDomeCamera << false;
}

void TestStreamPlayWindowPtz::fishEyeAndEagleFromTheMenu()
{
    QFETCH(int, camera);
    QFETCH(bool, eagle);
    NewTile();
    QVERIFY(TileTest::StartLive(m_pTile, camera));
    // The players render here, so both paths are open from the menu.
    QVERIFY(m_pTile->IsSupportFishEyeAndEagle());
    QSignalSpy fishEye(m_pTile, &CStreamPlayWindow::SignalShowFishEyeWnd);
    m_pTile->OnLiveViewActionTriggered(CLiveViewMenuMgr::FishEyeExpansionAction, 0, 0);
    // The fish-eye action sends its signal for both kinds of device, with the camera's id as the
    // first argument, while the eagle view below depends on the device.
    QCOMPARE(fishEye.count(), 1);
    QCOMPARE(fishEye.at(0).at(0).toUInt(), unsigned(camera));
    m_pTile->OnLiveViewActionTriggered(CLiveViewMenuMgr::EagleViewAction, 0, 0);
    // Only a panoramic device takes the view; the others stay as they are.
    QCOMPARE(m_pTile->IsEagleMode(), eagle);
    if (eagle) {
        // The same action is a switch: triggered a second time, it leaves the view.
        m_pTile->OnLiveViewActionTriggered(CLiveViewMenuMgr::EagleViewAction, 0, 0);
        QVERIFY(!m_pTile->IsEagleMode());
    }
    m_pTile->StopLiveView();
}

// Goes through three stops in a row and relies on their order. 3D positioning is remembered and
// restored, ball linkage leaves that memory as it was, and window PTZ replaces it without being
// restored.
void TestStreamPlayWindowPtz::remembered3DModeComesBackWithLiveView()
{
    StartDome();
    COnScreenPtzController* pOnScreen = m_pTile->OnScreenController();
    pOnScreen->On3DPositionChange(true);
    StopAndSettle();
    QCOMPARE(pOnScreen->GetOnScreenMode(), int(COnScreenPtzController::ModeNone));
    QCOMPARE(pOnScreen->GetLastMode(), int(COnScreenPtzController::Mode3DPosition));
    QVERIFY(TileTest::StartLive(m_pTile, kDomeCamera));
    QCOMPARE(pOnScreen->GetOnScreenMode(), int(COnScreenPtzController::Mode3DPosition));
    // The stop leaves ball linkage on and unremembered; the stopped state then ends it.
    m_pTile->OnLiveViewActionTriggered(CLiveViewMenuMgr::BallLinkageAction, 0, 0);
    m_pTile->StopLiveView();
    // Checked directly after StopLiveView() with no event loop in between, so the stopped state
    // has not been handled yet. A wait before this line would make it fail.
    QCOMPARE(pOnScreen->GetOnScreenMode(), int(COnScreenPtzController::ModeBallLinkage));
    QCOMPARE(pOnScreen->GetLastMode(), int(COnScreenPtzController::Mode3DPosition));
    QTRY_COMPARE_WITH_TIMEOUT(pOnScreen->GetOnScreenMode(), int(COnScreenPtzController::ModeNone), kWaitMs);
    // Window PTZ is remembered but not brought back.
    QVERIFY(TileTest::StartLive(m_pTile, kDomeCamera));
    m_pTile->OnLiveViewActionTriggered(CLiveViewMenuMgr::WindowPTZAction, 0, 0);
    StopAndSettle();
    QCOMPARE(pOnScreen->GetLastMode(), int(COnScreenPtzController::ModeWindowPtz));
    QVERIFY(TileTest::StartLive(m_pTile, kDomeCamera));
    QCOMPARE(pOnScreen->GetOnScreenMode(), int(COnScreenPtzController::ModeNone));
    m_pTile->StopLiveView();
}

void TestStreamPlayWindowPtz::pointerOverABarKeepsPlainMovesOff_data()
{
    QTest::addColumn<QString>("bar");
    QTest::newRow("state bar") << "state";
    QTest::newRow("time-slider bar") << "slider";
}

// Moves the pointer without a button, so only the highlighted zone can change. The zone is first
// set to the right, which makes an ignored move to the left visible.
void TestStreamPlayWindowPtz::pointerOverABarKeepsPlainMovesOff()
{
    QFETCH(QString, bar);
    StartDome();
    m_pTile->OnLiveViewActionTriggered(CLiveViewMenuMgr::WindowPTZAction, 0, 0);
    COnScreenPtzController* pOnScreen = m_pTile->OnScreenController();
    // Both bars are cast to QWidget because the two branches of the conditional need one common
    // type.
    QWidget* pBar = bar == QLatin1String("state") ? static_cast<QWidget*>(m_pTile->StateBar())
                                                  : static_cast<QWidget*>(m_pTile->TimeSliderBar());
    const auto plainMove = [&](double dFx, double dFy) {
        const QPoint pt = InTile(dFx, dFy);
        QMouseEvent move(QEvent::MouseMove, pt, m_pTile->mapToGlobal(pt), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(m_pTile, &move);
    };
    plainMove(0.85, 0.5);
    QCOMPARE(pOnScreen->GetZone(), int(CPTZControlWnd::PTZ_RIGHT));
    QEvent enter(QEvent::Enter);
    // From here the tile counts the pointer as being over the bar, so the next move must change
    // neither the zone nor the arrow cursor.
    QApplication::sendEvent(pBar, &enter);
    plainMove(0.15, 0.5);
    QCOMPARE(pOnScreen->GetZone(), int(CPTZControlWnd::PTZ_RIGHT));
    QCOMPARE(m_pTile->cursor().shape(), Qt::ArrowCursor);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(pBar, &leave);
    // The same move as the ignored one now takes effect, which shows that the bar alone had held
    // it back.
    plainMove(0.15, 0.5);
    QCOMPARE(pOnScreen->GetZone(), int(CPTZControlWnd::PTZ_LEFT));
    QVERIFY(DeviceMoves().isEmpty());
    m_pTile->StopLiveView();
}

// An invalid QVariant stands for a site that says nothing about access control, which must count
// the same as off.
void TestStreamPlayWindowPtz::linkageAccessPointFollowsTheSite_data()
{
    QTest::addColumn<QVariant>("accessControl");
    QTest::addColumn<bool>("visible");
    QTest::newRow("on") << QVariant(true) << true;
    QTest::newRow("off") << QVariant(false) << false;
    QTest::newRow("not said") << QVariant() << false;
}

void TestStreamPlayWindowPtz::linkageAccessPointFollowsTheSite()
{
    QFETCH(QVariant, accessControl);
    QFETCH(bool, visible);
    CSiteBuilder site = Site();
    if (accessControl.isValid())
        site.AccessControl(accessControl.toBool());
    QString strError;
    // Replaces the site that init() loaded, so the PTZ wiring is done again right after it.
    QVERIFY2(site.Load(&strError), qPrintable(strError));
    SimWiring::WirePtzToDevices();
    QCOMPARE(CPublicClientController::Instance()->IsSupportAccessControl(), visible);
    // 33 is not in kItems, and the linkage action has to exist in the menu for this test, so the
    // tile is built here and not by NewTile().
    const QList<int> items = {4, 33};
    m_pTile = new CStreamPlayWindow(items, {}, &m_cameras, nullptr, m_pHolder.get(), 1, 1);
    m_pTile->setGeometry(0, 0, 320, 180);
    QAction* pAction = m_pTile->MenuMgr()->GetAction(CLiveViewMenuMgr::LinkageAccessPointAction);
    QVERIFY(pAction);
    // Set to the opposite of the expected state first, so the test passes only if starting live
    // view really sets it.
    pAction->setVisible(!visible);
    QVERIFY(TileTest::StartLive(m_pTile, kDomeCamera));
    QCOMPARE(pAction->isVisible(), visible);
    m_pTile->StopLiveView();
}

void TestStreamPlayWindowPtz::reconnectEmptiesTheManualRules()
{
    StartDome();
    COnScreenPtzController* pOnScreen = m_pTile->OnScreenController();
    // The braces set every field to zero, and dwSize then carries the structure's own size. The
    // rule is a single point in the middle of the picture, given as fractions.
    PAVO_EX_MANUAL_THERMOMETRY rule{};
    rule.dwSize = sizeof(rule);
    rule.byRuleID = 4;
    rule.byRuleCalibType = 0;
    rule.struPoint.fX = 0.5f;
    rule.struPoint.fY = 0.5f;
    pOnScreen->SetManualTherData({rule});
    QCOMPARE(pOnScreen->GetManualTherPolygons().size(), 1);
    // The event is handed directly to the tile's handler, so the test needs no real break in the
    // connection. A rule still listed afterwards would belong to the view before it.
    m_pTile->OnUpdateLiveViewState(TileTest::Event(6, kDomeCamera));
    QVERIFY(pOnScreen->GetManualTherPolygons().isEmpty());
    m_pTile->StopLiveView();
}

// Creates the application object and runs all test slots. The include after it is needed because
// the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestStreamPlayWindowPtz)
#include "tst_StreamPlayWindowPtz.moc"
