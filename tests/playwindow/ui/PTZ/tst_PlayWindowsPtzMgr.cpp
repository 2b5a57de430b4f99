// The PTZ link between one panel and a group of live tiles: the panel follows the
// tile selected last and its live-view states, asks the PTZ right silently, and
// takes its 3D positioning and manual-track flags from the tile's last on-screen mode.

#include <ui/PTZ/OnScreenPtzController.h>
#include <ui/PTZ/PTZControlWnd.h>
#include <ui/PTZ/PlayWindowsPtzMgr.h>
#include <ui/StreamPlayWindow.h>

#include "../TileTestSupport.h"
#include "SiteBuilder.h"

#include <pavosdk/Simulation.h>
#include <simwiring/PtzWiring.h>
#include <tessarel/Simulation.h>

#include <QAbstractButton>
#include <QFrame>
#include <QtTest>

#include <memory>

using namespace CalyxPlayWindow;
namespace HostSim = Tessarel::Simulation;
namespace DeviceSim = PavoSDK::Simulation;
using TileTest::CTestCameras;
using TileTest::Event;

namespace {

// Tiles 0 and 1 are the ones the tests usually start; tile 2 stays stopped until
// selectingAStoppedTileUnbinds() starts it.
constexpr int kTileCount = 3;
const QList<int> kAlarmDialogItems = {4, 7, 8, 9, 10, 11, 13, 14, 16};

// Adds up the condition itself, true counting as 1, over the requests recorded since the last
// ClearRecords().
int CameraRightRequests(int iRight, int iCameraID)
{
    int n = 0;
    for (const HostSim::RightRequest& request : HostSim::RightRequests())
        n += request.kind == HostSim::RightKind::Camera && request.iRight == iRight && request.iValue == iCameraID;
    return n;
}

// Counts requests for the PTZ right of any kind and for any value, which makes it the stricter
// check where a test expects none at all.
int PtzRightRequests()
{
    int n = 0;
    for (const HostSim::RightRequest& request : HostSim::RightRequests())
        n += request.iRight == CPlayWindowsPtzMgr::kPtzOperRight;
    return n;
}

// -1 stands for a panel without a camera and cannot be confused with the site's camera IDs 1 and
// 2.
int BoundCameraID(const CPTZControlWnd& panel)
{
    const calyxdesk::ICamera* pCamera = panel.GetCamera();
    return pCamera ? pCamera->GetCameraID() : -1;
}

} // namespace

// Each test selects tiles or emits their live-view states, then looks at three things: the camera
// bound to the panel, the right requests the host recorded, and the panel's flags. Because a
// binding asks for the right once, the number of requests also tells how often the link bound the
// panel.
class TestPlayWindowsPtzMgr : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyTileGetsThePanel();
    void selectingALiveTileBindsItsCamera();
    void liveStatesOfTheActiveTileRebind_data();
    void liveStatesOfTheActiveTileRebind();
    void otherTilesChangeNothing();
    void theRightDecidesWhetherThePanelSteers_data();
    void theRightDecidesWhetherThePanelSteers();
    void selectingAStoppedTileUnbinds();
    void stoppingTheActiveTileUnbinds();
    void flagsFollowTheLastOnScreenMode_data();
    void flagsFollowTheLastOnScreenMode();
    void settingTheGroupTwiceConnectsOnce();
    void tilesLeftOutOfTheGroupAreIgnored();

private:
    CStreamPlayWindow* Tile(int i) const { return m_tiles.at(i); }
    bool ContentEnabled() const;

    // Handed to every tile by address. It is declared before m_pHolder, so it is destroyed after
    // the holder and the tiles in it.
    CTestCameras m_cameras;
    // Qt parent of the tiles, the panel and the link, and so their owner. The raw pointers below
    // are valid only while it lives.
    std::unique_ptr<QWidget> m_pHolder;
    QVector<CStreamPlayWindow*> m_tiles;
    CPTZControlWnd* m_pPanel = nullptr;
    CPlayWindowsPtzMgr* m_pLink = nullptr;
};

void TestPlayWindowsPtzMgr::initTestCase()
{
    // Set once for the whole run; init() does not touch it again.
    HostSim::SetWidgetsShown(false);
}

void TestPlayWindowsPtzMgr::init()
{
    QString strError;
    CSiteBuilder site;
    site.Camera(1, "Gate", 101).OnDevice("{dev-1}", 1).Size(320, 180).Ptz()
        .Camera(2, "Yard", 101).OnDevice("{dev-1}", 2).Size(320, 180).Ptz();
    QVERIFY2(site.Load(&strError), qPrintable(strError));
    DeviceSim::Reset();
    SimWiring::WirePtzToDevices();
    // Everything is granted anew for each test, which also undoes the refusal made by
    // theRightDecidesWhetherThePanelSteers(). The records are cleared afterwards, so counting
    // starts from zero.
    HostSim::GrantAllRights();
    HostSim::ClearRecords();
    m_pHolder = std::make_unique<QWidget>();
    m_pHolder->resize(680, 400);
    m_tiles.clear();
    for (int i = 0; i < kTileCount; ++i) {
        auto* pTile = new CStreamPlayWindow(kAlarmDialogItems, {}, &m_cameras, nullptr, m_pHolder.get(), 1, 1);
        // Two columns: the tiles land at (0,0), (340,0) and (0,200), without overlapping and
        // inside the 680 x 400 holder.
        pTile->setGeometry((i % 2) * 340, (i / 2) * 200, 320, 180);
        m_tiles.append(pTile);
    }
    m_pPanel = new CPTZControlWnd(m_pHolder.get(), false, false, false);
    // Binding and flags are checked on a hidden panel; the test that clicks a panel button shows
    // it first.
    m_pPanel->hide();
    m_pLink = new CPlayWindowsPtzMgr(m_pHolder.get());
    m_pLink->SetPTZControlWnd(m_pPanel);
    // The panel is already set at this point, and everyTileGetsThePanel() checks that each tile of
    // the group has received it.
    m_pLink->SetPlayWindows(m_tiles);
}

void TestPlayWindowsPtzMgr::cleanup()
{
    // Live views are stopped and plugins cleared while the tiles still exist; the holder's reset
    // below deletes them.
    for (CStreamPlayWindow* pTile : qAsConst(m_tiles)) {
        if (pTile->Controller() && pTile->Controller()->IsPreview())
            pTile->StopLiveView();
        pTile->ClearPlugins();
    }
    m_pHolder.reset();
    // These pointers dangle once the holder is gone, so they are emptied before the next init()
    // fills them again.
    m_tiles.clear();
    m_pPanel = nullptr;
    m_pLink = nullptr;
    SimWiring::UnwirePtzFromDevices();
}

// Reads the frame that holds the panel's controls. isEnabled() does not depend on visibility, so
// this works on the hidden panel too; a missing frame counts as disabled.
bool TestPlayWindowsPtzMgr::ContentEnabled() const
{
    auto* pContent = m_pPanel->findChild<QFrame*>(QStringLiteral("m_pContentFrame"));
    return pContent && pContent->isEnabled();
}

void TestPlayWindowsPtzMgr::everyTileGetsThePanel()
{
    for (CStreamPlayWindow* pTile : qAsConst(m_tiles)) {
        QCOMPARE(pTile->PTZControlWnd(), m_pPanel);
        QCOMPARE(pTile->OnScreenController()->GetPTZControlWnd(), m_pPanel);
    }
    QCOMPARE(m_pLink->PTZControlWnd(), m_pPanel);
    // Being in the group makes no tile active; that takes a selection.
    QVERIFY(!m_pLink->ActiveWindow());
}

void TestPlayWindowsPtzMgr::selectingALiveTileBindsItsCamera()
{
    QVERIFY(TileTest::StartLive(Tile(0), 1));
    QVERIFY(TileTest::StartLive(Tile(1), 2));
    // Starting alone binds nothing: no tile was selected yet.
    QCOMPARE(BoundCameraID(*m_pPanel), -1);

    Tile(1)->SetSelected(true);
    QCOMPARE(m_pLink->ActiveWindow(), Tile(1));
    QCOMPARE(BoundCameraID(*m_pPanel), 2);
    QVERIFY(ContentEnabled());
    // The right is asked for the camera being bound and not for the others that are streaming.
    QCOMPARE(CameraRightRequests(CPlayWindowsPtzMgr::kPtzOperRight, 1), 0);
    QCOMPARE(CameraRightRequests(CPlayWindowsPtzMgr::kPtzOperRight, 2), 1);
    const HostSim::RightRequest request = HostSim::RightRequests().last();
    QCOMPARE(request.iRight, CPlayWindowsPtzMgr::kPtzOperRight);
    QCOMPARE(request.iWay, CPlayWindowsPtzMgr::kRightWaySilent);
    // The tile itself is the parent given with the request. The cast gives both sides of the
    // comparison the same type.
    QCOMPARE(request.pParent.data(), static_cast<QWidget*>(Tile(1)));

    Tile(0)->SetSelected(true);
    QCOMPARE(m_pLink->ActiveWindow(), Tile(0));
    QCOMPARE(BoundCameraID(*m_pPanel), 1);
}

// Four codes rebind and six do not. Note the pair "reconnecting" and "reconnected": the first
// binds the panel again, the second leaves it alone.
void TestPlayWindowsPtzMgr::liveStatesOfTheActiveTileRebind_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("rebinds");
    QTest::newRow("started") << int(Lumivue::PREVIEW_STARTED) << true;
    QTest::newRow("stopped") << int(Lumivue::PREVIEW_STOPPED) << true;
    QTest::newRow("reconnecting") << int(Lumivue::PREVIEW_RECONNECTING) << true;
    QTest::newRow("connecting") << int(Lumivue::PREVIEW_CONNECTING) << true;
    QTest::newRow("record started") << int(Lumivue::PREVIEW_RECORD_STARTED) << false;
    QTest::newRow("reconnected") << int(Lumivue::PREVIEW_RECONNECTED) << false;
    QTest::newRow("sound opened") << int(Lumivue::PREVIEW_SOUND_OPENED) << false;
    QTest::newRow("picture shown") << int(Lumivue::PREVIEW_PICTURE_SHOWN) << false;
    QTest::newRow("PTZ control failed") << int(Lumivue::PREVIEW_PTZ_CONTROL_FAILED) << false;
    QTest::newRow("restart") << int(Lumivue::PREVIEW_RESTART) << false;
}

// The panel is unbound behind the link's back; only the listed states bind it again.
void TestPlayWindowsPtzMgr::liveStatesOfTheActiveTileRebind()
{
    QFETCH(int, code);
    QFETCH(bool, rebinds);
    QVERIFY(TileTest::StartLive(Tile(0), 1));
    Tile(0)->SetSelected(true);
    QCOMPARE(BoundCameraID(*m_pPanel), 1);
    // With the panel emptied and the records cleared, camera 1 and one request can only come from
    // the state emitted next.
    m_pPanel->SetCamera(nullptr, std::string());
    HostSim::ClearRecords();

    // The state is emitted by hand while the tile goes on streaming. That is why even "stopped"
    // ends with camera 1 bound: the link goes by what the tile is playing, not by the name of the
    // state.
    emit Tile(0)->SignalUpdateLiveViewState(Event(code, 1));
    QCOMPARE(BoundCameraID(*m_pPanel), rebinds ? 1 : -1);
    QCOMPARE(CameraRightRequests(CPlayWindowsPtzMgr::kPtzOperRight, 1), rebinds ? 1 : 0);
}

void TestPlayWindowsPtzMgr::otherTilesChangeNothing()
{
    QVERIFY(TileTest::StartLive(Tile(0), 1));
    QVERIFY(TileTest::StartLive(Tile(1), 2));
    Tile(0)->SetSelected(true);
    // Switched on by hand as a marker: if another tile's states made the link set the flags anew,
    // it could be lost.
    m_pPanel->Set3DPositionOpen(true);
    HostSim::ClearRecords();

    for (int iCode : {int(Lumivue::PREVIEW_STARTED), int(Lumivue::PREVIEW_STOPPED), int(Lumivue::PREVIEW_CONNECTING)})
        emit Tile(1)->SignalUpdateLiveViewState(Event(iCode, 2));
    // After the emitted states comes a real stop, which has to leave the panel alone as well.
    Tile(1)->StopLiveView();
    QTRY_VERIFY(!Tile(1)->IsLiveViewStreaming());
    QCOMPARE(BoundCameraID(*m_pPanel), 1);
    QVERIFY(m_pPanel->Is3DPositionOpen());
    QCOMPARE(PtzRightRequests(), 0);

    // A caller that is no tile is not taken for one.
    QObject notATile;
    // Makes a plain QObject the sender of the slot that tiles normally trigger; renaming the
    // object below fires it.
    connect(&notATile, &QObject::objectNameChanged, m_pLink, &CPlayWindowsPtzMgr::OnUpdateActiveState);
    notATile.setObjectName(QStringLiteral("x"));
    QCOMPARE(m_pLink->ActiveWindow(), Tile(0));
    QCOMPARE(PtzRightRequests(), 0);
}

void TestPlayWindowsPtzMgr::theRightDecidesWhetherThePanelSteers_data()
{
    QTest::addColumn<bool>("granted");
    QTest::newRow("granted") << true;
    QTest::newRow("refused") << false;
}

void TestPlayWindowsPtzMgr::theRightDecidesWhetherThePanelSteers()
{
    QFETCH(bool, granted);
    QVERIFY(TileTest::StartLive(Tile(0), 1));
    // With this as the last mode, a granted right turns 3D positioning on, so the flag can tell
    // the two rows apart.
    Tile(0)->OnScreenController()->SetLastMode(COnScreenPtzController::Mode3DPosition);
    HostSim::SetRightGranted(CPlayWindowsPtzMgr::kPtzOperRight, granted);
    m_pPanel->show();
    DeviceSim::ClearJournal();

    Tile(0)->SetSelected(true);
    // The camera is bound in both rows; a refusal disables the controls and keeps the flag off,
    // but does not unbind.
    QCOMPARE(BoundCameraID(*m_pPanel), 1);
    QCOMPARE(ContentEnabled(), granted);
    QCOMPARE(m_pPanel->Is3DPositionOpen(), granted);
    QVERIFY(!m_pPanel->IsManualTrackOpen());
    QCOMPARE(CameraRightRequests(CPlayWindowsPtzMgr::kPtzOperRight, 1), 1);

    auto* pRight = m_pPanel->findChild<QAbstractButton*>(QStringLiteral("m_pBtnRight"));
    QVERIFY(pRight);
    QTest::mousePress(pRight, Qt::LeftButton);
    QTest::mouseRelease(pRight, Qt::LeftButton);
    // Granted, the click must reach the device; refused, the disabled button must send nothing and
    // the journal stays empty.
    QCOMPARE(DeviceSim::Journal("PAVO_PTZControlWithSpeed").empty(), !granted);
}

void TestPlayWindowsPtzMgr::selectingAStoppedTileUnbinds()
{
    QVERIFY(TileTest::StartLive(Tile(0), 1));
    Tile(0)->SetSelected(true);
    QVERIFY(ContentEnabled());
    // Both flags are raised first, so finding them off below proves that the selection cleared
    // them.
    m_pPanel->Set3DPositionOpen(true);
    m_pPanel->SetManualTrackOpen(true);
    HostSim::ClearRecords();

    Tile(2)->SetSelected(true);
    QCOMPARE(m_pLink->ActiveWindow(), Tile(2));
    QCOMPARE(BoundCameraID(*m_pPanel), -1);
    QVERIFY(!m_pPanel->Is3DPositionOpen());
    QVERIFY(!m_pPanel->IsManualTrackOpen());
    // No camera, no right to ask for.
    QCOMPARE(PtzRightRequests(), 0);

    // The stopped tile's camera starting binds it.
    QVERIFY(TileTest::StartLive(Tile(2), 2));
    // No new selection is needed: tile 2 is still the active one, so its start alone binds camera
    // 2. The check retries because the state may arrive later.
    QTRY_COMPARE(BoundCameraID(*m_pPanel), 2);
    QVERIFY(ContentEnabled());
}

void TestPlayWindowsPtzMgr::stoppingTheActiveTileUnbinds()
{
    QVERIFY(TileTest::StartLive(Tile(0), 1));
    Tile(0)->SetSelected(true);
    QCOMPARE(BoundCameraID(*m_pPanel), 1);
    // Listens before the stop so that a state sent during the call is not missed.
    QSignalSpy states(Tile(0), &CStreamPlayWindow::SignalUpdateLiveViewState);
    Tile(0)->StopLiveView();
    QTRY_VERIFY(!states.isEmpty());
    QTRY_COMPARE(BoundCameraID(*m_pPanel), -1);
}

// Only 3D positioning and manual track switch on a flag, each its own; the other modes leave both
// off.
void TestPlayWindowsPtzMgr::flagsFollowTheLastOnScreenMode_data()
{
    QTest::addColumn<int>("lastMode");
    QTest::addColumn<bool>("threeD");
    QTest::addColumn<bool>("manualTrack");
    QTest::newRow("none") << int(COnScreenPtzController::ModeNone) << false << false;
    QTest::newRow("window PTZ") << int(COnScreenPtzController::ModeWindowPtz) << false << false;
    QTest::newRow("digital zoom") << int(COnScreenPtzController::ModeDigitalZoom) << false << false;
    QTest::newRow("3D positioning") << int(COnScreenPtzController::Mode3DPosition) << true << false;
    QTest::newRow("manual track") << int(COnScreenPtzController::ModeManualTrack) << false << true;
    QTest::newRow("ball linkage") << int(COnScreenPtzController::ModeBallLinkage) << false << false;
}

void TestPlayWindowsPtzMgr::flagsFollowTheLastOnScreenMode()
{
    QFETCH(int, lastMode);
    QFETCH(bool, threeD);
    QFETCH(bool, manualTrack);
    QVERIFY(TileTest::StartLive(Tile(0), 1));
    QVERIFY(TileTest::StartLive(Tile(1), 2));
    // The other tile's flags are on, so every flag below is set by the selection.
    Tile(1)->OnScreenController()->SetLastMode(COnScreenPtzController::ModeNone);
    // This selection has to come before the two flags are raised, because selecting a tile sets
    // them from its own last mode.
    Tile(1)->SetSelected(true);
    m_pPanel->Set3DPositionOpen(true);
    m_pPanel->SetManualTrackOpen(true);

    // Stored before the selection, which is the moment the link reads it.
    Tile(0)->OnScreenController()->SetLastMode(lastMode);
    Tile(0)->SetSelected(true);
    QCOMPARE(m_pPanel->Is3DPositionOpen(), threeD);
    QCOMPARE(m_pPanel->IsManualTrackOpen(), manualTrack);
}

void TestPlayWindowsPtzMgr::settingTheGroupTwiceConnectsOnce()
{
    // init() has already set the same group, so this is the second time for every tile.
    m_pLink->SetPlayWindows(m_tiles);
    QVERIFY(TileTest::StartLive(Tile(0), 1));
    HostSim::ClearRecords();

    Tile(0)->SetSelected(true);
    // A doubled connection would answer one selection with two requests. The emitted state below
    // then adds exactly one, which makes 2.
    QCOMPARE(CameraRightRequests(CPlayWindowsPtzMgr::kPtzOperRight, 1), 1);
    emit Tile(0)->SignalUpdateLiveViewState(Event(Lumivue::PREVIEW_STARTED, 1));
    QCOMPARE(CameraRightRequests(CPlayWindowsPtzMgr::kPtzOperRight, 1), 2);
    for (CStreamPlayWindow* pTile : qAsConst(m_tiles))
        QCOMPARE(pTile->PTZControlWnd(), m_pPanel);
}

void TestPlayWindowsPtzMgr::tilesLeftOutOfTheGroupAreIgnored()
{
    QVERIFY(TileTest::StartLive(Tile(0), 1));
    QVERIFY(TileTest::StartLive(Tile(1), 2));
    Tile(0)->SetSelected(true);
    // Tile 0 leaves the group while it is active and bound, and the link goes on naming it as the
    // active window.
    m_pLink->SetPlayWindows({Tile(1)});
    HostSim::ClearRecords();

    // The old active tile is kept but no longer heard, and no longer in the group.
    emit Tile(0)->SignalUpdateLiveViewState(Event(Lumivue::PREVIEW_STOPPED, 1));
    Tile(0)->SetSelected(true);
    // Even a direct call is turned down for a tile outside the group, so the panel keeps camera 1
    // and nobody is asked for the right.
    m_pLink->UpdatePTZControlWnd(Tile(0), true, CPlayWindowsPtzMgr::kRightWaySilent);
    QCOMPARE(BoundCameraID(*m_pPanel), 1);
    QCOMPARE(m_pLink->ActiveWindow(), Tile(0));
    QCOMPARE(PtzRightRequests(), 0);

    Tile(1)->SetSelected(true);
    QCOMPARE(BoundCameraID(*m_pPanel), 2);

    m_pLink->ClearPlayWindows();
    // Emptied by hand, so -1 at the end means that the cleared group did not bind camera 2 again.
    m_pPanel->SetCamera(nullptr, std::string());
    Tile(1)->SetSelected(true);
    QCOMPARE(BoundCameraID(*m_pPanel), -1);
}

QTEST_MAIN(TestPlayWindowsPtzMgr)
#include "tst_PlayWindowsPtzMgr.moc"
