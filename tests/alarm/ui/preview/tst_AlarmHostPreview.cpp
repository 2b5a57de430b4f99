// The alarm camera preview dialog: its tile layout for one to four cameras,
// how it starts cameras of alarm-host devices (live) and others (the alarm's
// recordings), a dialog reused for the next alarm, and that closing or hiding it
// stops what its tiles play. What a tile shows is read from its frames' stamps.

#include <ui/AlarmHostLiveViewPlugin.h>
#include <ui/AlarmHostPreview.h>

#include <controller/LiveView/LiveViewController.h>
#include <ui/PTZ/PTZControlWnd.h>
#include <ui/PTZ/PlayWindowsPtzMgr.h>
#include <ui/StreamPlayWindow.h>

#include <SiteBuilder.h>
#include <TileTestSupport.h>
#include <calyxdesk/Simulation.h>
#include <tessarel/LogicModel.h>
#include <tessarel/Simulation.h>

#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QtTest>

using namespace KorvanePlugin;
namespace HostSim = Tessarel::Simulation;

namespace {

// Upper bound for the polled waits. QTRY_VERIFY_WITH_TIMEOUT goes on as soon as its condition
// holds, so a generous value costs time only when a test fails.
constexpr int kWaitMs = 10000;
// The only camera on {dev-2}. The removal tests rely on it being row 0 of that group and on no
// tile showing it.
constexpr int kRecorderCamera = 5;
// More cameras of a recorder, for a second alarm.
constexpr int kRecorderCameras[] = {6, 7, 8};
// Seconds before the alarm at which a recorded tile starts. The dialog reports the same distance
// as a negative offset in SecondsOffset().
constexpr int kSecondsBefore = 30;
constexpr int kSecondsAfter = 5;
constexpr int64_t kSecondMs = 1000;
// Slack between a frame's stamp and the clock, applied on both sides of now for live tiles.
constexpr int64_t kLiveToleranceMs = 2000;
constexpr int kInitialStreamSetting = 0;

// Describes the simulated site; nothing is installed until Load() is called on the result. The
// third argument of Camera() decides how the tests expect a camera to start: 101 for live,
// anything else for a recording. Cameras 1 to 4 must stay on {dev-1} in this order, because tests
// remove them by row: row 0 is camera 1, row 1 is camera 2.
CSiteBuilder Site()
{
    CSiteBuilder site;
    site.Camera(1, "Gate", 101).OnDevice("{dev-1}", 1).Size(160, 90)
        .Camera(2, "Yard", 101).OnDevice("{dev-1}", 2).Size(160, 90)
        .Camera(3, "Hall", 101).OnDevice("{dev-1}", 3).Size(160, 90)
        .Camera(4, "Door", 101).OnDevice("{dev-1}", 4).Size(160, 90)
        .Camera(kRecorderCamera, "Store", 0).OnDevice("{dev-2}", 1).Size(160, 90)
        .Camera(kRecorderCameras[0], "Dock", 102).OnDevice("{dev-3}", 1).Size(160, 90)
        .Camera(kRecorderCameras[1], "Ramp", 102).OnDevice("{dev-3}", 2).Size(160, 90)
        .Camera(kRecorderCameras[2], "Roof", 102).OnDevice("{dev-3}", 3).Size(160, 90);
    return site;
}

// Returns the ids 1 to iCount, so tile i gets camera i + 1. Only counts up to 4 give live cameras
// alone.
std::vector<int> FirstCameras(int iCount)
{
    std::vector<int> vec;
    for (int i = 1; i <= iCount; ++i)
        vec.push_back(i);
    return vec;
}

// Checks tiles 0 to iCount - 1 only, so iCount must not exceed the dialog's tile count. Meant to
// be polled, since the tiles do not start streaming at once.
bool AllLive(const CAlarmHostPreview& dlg, int iCount)
{
    for (int i = 0; i < iCount; ++i)
        if (!dlg.Tile(i)->IsLiveViewStreaming())
            return false;
    return true;
}

// The group model's rows under the device group of the first four cameras.
QModelIndex DeviceGroup(const Tessarel::CLogicModel& model, const char* pGUID)
{
    // Groups are the model's top-level rows and are matched by their display text, which here is
    // the device's GUID.
    for (int iRow = 0; iRow < model.rowCount(); ++iRow) {
        const QModelIndex miGroup = model.index(iRow, 0);
        if (miGroup.data().toString() == QLatin1String(pGUID))
            return miGroup;
    }
    // An invalid index means no such group. Callers check isValid() first, because an invalid
    // parent would make removeRow() address the top-level groups instead of cameras.
    return {};
}

} // namespace

// Each test builds its own dialog, but the simulated site is shared by the whole run. Tests that
// take cameras out therefore load the site again at their end, and since a failed check returns
// early and skips that, several also load it at their start.
class TestAlarmHostPreview : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    // Qt Test pairs a slot with the one of the same name plus _data and runs it once for each row
    // declared there, so both names must change together.
    void layout_data();
    void layout();
    void liveCamerasKeepTheirStreamSetting();
    void otherCamerasPlayTheAlarmBack();
    void reusedDialogShowsEachTilesNewCamera();
    void closingStopsEveryPane_data();
    void closingStopsEveryPane();
    void reopeningStartsTheNewCameras();
    void sizeButtonToggles();
    void liveAdapterFindsCamerasOfTheGroupModel();
    void removedCamerasStopTheirPanes_data();
    void removedCamerasStopTheirPanes();
    void removedCameraUnbindsThePtzPanel_data();
    void removedCameraUnbindsThePtzPanel();
    void ptzLinkBindsThePanelToTheSelectedTile_data();
    void ptzLinkBindsThePanelToTheSelectedTile();
};

void TestAlarmHostPreview::initTestCase()
{
    HostSim::SetWidgetsShown(false);
    QString strError;
    QVERIFY2(Site().Load(&strError), qPrintable(strError));
}

// Two and three cameras still show four tiles: the dialog has a single-tile layout and a
// two-by-two one, and nothing in between.
void TestAlarmHostPreview::layout_data()
{
    QTest::addColumn<int>("cameras");
    QTest::addColumn<int>("visibleTiles");
    QTest::newRow("one") << 1 << 1;
    QTest::newRow("two") << 2 << 4;
    QTest::newRow("three") << 3 << 4;
    QTest::newRow("four") << 4 << 4;
}

void TestAlarmHostPreview::layout()
{
    QFETCH(int, cameras);
    QFETCH(int, visibleTiles);
    // Declared before the dialog so that it is destroyed after it; the dialog holds a pointer to
    // this page.
    QWidget page;
    CAlarmHostPreview dlg(&page);
    dlg.SetCameras(FirstCameras(cameras));
    dlg.ShowNormalSize();
    // Visibility and geometry are only meaningful once the window is up and its layout has been
    // applied.
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QCOMPARE(dlg.size(), QSize(CAlarmHostPreview::kNormalWidth, CAlarmHostPreview::kNormalHeight));

    auto* pGrid = qobject_cast<QGridLayout*>(dlg.PreviewFrame()->layout());
    QVERIFY(pGrid);
    // Tiles that are not shown must be out of the grid, not just hidden in it: one camera leaves a
    // count of 1.
    QCOMPARE(pGrid->count(), visibleTiles);
    QCOMPARE(pGrid->contentsMargins(), QMargins());
    int iShown = 0;
    for (int i = 0; i < CAlarmHostPreview::kTileCount; ++i)
        iShown += dlg.Tile(i)->isVisible() ? 1 : 0;
    QCOMPARE(iShown, visibleTiles);
    // A lone tile fills the frame. The remaining checks need all four tiles in the grid, so this
    // case ends here.
    if (visibleTiles == 1) {
        QCOMPARE(dlg.Tile(0)->size(), dlg.PreviewFrame()->size());
        return;
    }
    QCOMPARE(pGrid->spacing(), CAlarmHostPreview::kGridSpacing);
    for (int i = 0; i < CAlarmHostPreview::kTileCount; ++i) {
        // Row and column start at -1 because getItemPosition() leaves them untouched for a tile
        // missing from the grid, which then fails the comparison below.
        int iRow = -1, iColumn = -1, iRowSpan = 0, iColumnSpan = 0;
        pGrid->getItemPosition(pGrid->indexOf(dlg.Tile(i)), &iRow, &iColumn, &iRowSpan, &iColumnSpan);
        // Tiles fill the grid row by row: tile 1 is at row 0, column 1 and tile 2 at row 1, column
        // 0.
        QCOMPARE(iRow, i / 2);
        QCOMPARE(iColumn, i % 2);
    }
    // Tiles side by side, 6 pixels apart.
    QCOMPARE(dlg.Tile(1)->x() - dlg.Tile(0)->geometry().right() - 1, CAlarmHostPreview::kGridSpacing);
    // QRect's bottom() and right() name the last pixel inside the rectangle, hence the extra 1. A
    // tile at y 0 with height 100 has bottom 99; with a gap of 6 the next one starts at 106, and
    // 106 - 99 - 1 = 6.
    QCOMPARE(dlg.Tile(2)->y() - dlg.Tile(0)->geometry().bottom() - 1, CAlarmHostPreview::kGridSpacing);
}

void TestAlarmHostPreview::liveCamerasKeepTheirStreamSetting()
{
    calyxdesk::Simulation::CSimCamera* pCamera = HostSim::FindCamera(1);
    QVERIFY(pCamera);
    // Set before the dialog sees the camera, so that any change made while starting the tile shows
    // up in the comparison at the end.
    pCamera->SetStreamSetting(kInitialStreamSetting);
    QWidget page;
    CAlarmHostPreview dlg(&page);
    dlg.SetCameras({1});
    dlg.ShowNormalSize();
    dlg.StartPanes();
    QCOMPARE(dlg.TileCameraID(0), 1);
    QTRY_VERIFY_WITH_TIMEOUT(dlg.Tile(0)->IsLiveViewStreaming(), kWaitMs);
    // Read only after streaming has begun, when the start sequence has had its chance to alter the
    // setting.
    QCOMPARE(pCamera->GetStreamSetting(), kInitialStreamSetting);
}

// What a tile shows of a camera: its frame, live within a moment of now, or a
// recording inside the alarm's window (from kSecondsBefore before the alarm).
bool ShowsCamera(CalyxPlayWindow::CStreamPlayWindow* pTile, int iCameraID, bool bLive, int64_t i64Alarm,
                 QString& strWhy)
{
    // The alarm is in seconds, frame stamps are in milliseconds. For an alarm at 1000 the window
    // opens at (1000 - 30) * 1000 = 970000; taking off 1 makes the bound 969999, so a frame
    // stamped exactly at the opening still lies after it.
    const int64_t i64After = bLive ? QDateTime::currentMSecsSinceEpoch() - kLiveToleranceMs
                                   : (i64Alarm - kSecondsBefore) * kSecondMs - 1;
    const std::optional<MediaKit::StampInfo> shown = TileTest::ShownVideoStampAfter(pTile, iCameraID, i64After);
    if (!shown) {
        strWhy = QStringLiteral("camera %1 not shown").arg(iCameraID);
        return false;
    }
    // The clock is read again for live tiles, as time may have passed while the frame was being
    // looked up.
    const int64_t i64Last = bLive ? QDateTime::currentMSecsSinceEpoch() + kLiveToleranceMs
                                  : (i64Alarm + kSecondsAfter) * kSecondMs;
    if (shown->i64Ms > i64Last) {
        strWhy = QStringLiteral("camera %1 at %2 ms past the window").arg(iCameraID).arg(shown->i64Ms - i64Last);
        return false;
    }
    return true;
}

void TestAlarmHostPreview::otherCamerasPlayTheAlarmBack()
{
    QVERIFY(Site().Load());
    QWidget page;
    CAlarmHostPreview dlg(&page);
    // A minute back puts the whole window in the past: it runs from 90 to 55 seconds ago.
    const int64_t i64Alarm = QDateTime::currentSecsSinceEpoch() - 60;
    dlg.SetStartTime(i64Alarm);
    dlg.SetEndTime(i64Alarm + kSecondsAfter);
    dlg.SetPlayTime(i64Alarm + 2); // the panes play from the start time whatever play time was set
    // One tile of each kind in the same dialog, so the choice between recording and live has to be
    // made per tile.
    dlg.SetCameras({kRecorderCamera, 1});
    dlg.ShowNormalSize();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    dlg.StartPanes();
    QCOMPARE(dlg.PlaybackPlugin()->GetStartTime(), i64Alarm);
    QCOMPARE(dlg.PlaybackPlugin()->GetEndTime(), i64Alarm + kSecondsAfter);
    // The play time set above was two seconds later; the plugin must report the start time
    // instead.
    QCOMPARE(dlg.PlaybackPlugin()->GetPlayTime(), i64Alarm);
    QCOMPARE(dlg.Tile(0)->SecondsOffset(), -kSecondsBefore);
    QTRY_VERIFY_WITH_TIMEOUT(dlg.Tile(0)->IsPlaybackCurrent(), kWaitMs);
    QVERIFY(!dlg.Tile(0)->IsLiveViewStreaming());
    // Playing starts at the window's start, 30 s before the alarm.
    const int64_t i64FromMs = (i64Alarm - kSecondsBefore) * kSecondMs;
    const std::optional<MediaKit::StampInfo> first =
        TileTest::ShownVideoStampAfter(dlg.Tile(0), kRecorderCamera, i64FromMs - 1);
    QVERIFY(first);
    // Playback is already running when the frame is read, so up to 3000 ms past the window's start
    // is accepted. Starting at the alarm itself would be 30000 ms off and fail.
    QVERIFY2(first->i64Ms <= i64FromMs + kLiveToleranceMs + kSecondMs,
             qPrintable(QString::number(first->i64Ms - i64FromMs)));
    QString strWhy;
    QTRY_VERIFY_WITH_TIMEOUT(dlg.Tile(1)->IsLiveViewStreaming(), kWaitMs);
    QVERIFY2(ShowsCamera(dlg.Tile(1), 1, true, i64Alarm, strWhy), qPrintable(strWhy));
    dlg.close();
}

// The page reuses its dialog for the next alarm while it is open: every tile then
// shows the camera its id names, live or recorded, whatever it showed before.
void TestAlarmHostPreview::reusedDialogShowsEachTilesNewCamera()
{
    QVERIFY(Site().Load());
    QWidget page;
    CAlarmHostPreview dlg(&page);
    // Time is in seconds since the epoch. The list must name a camera for every tile, as the loop
    // below indexes it up to kTileCount.
    struct Alarm
    {
        int64_t i64Time;
        std::vector<int> vecCameras;
    };
    const int64_t i64Now = QDateTime::currentSecsSinceEpoch();
    // The two windows do not overlap: 210 to 175 seconds ago, then 120 to 85. A recorded frame
    // left from the first alarm is thus too old to pass for the second.
    const Alarm alarms[] = {
        {i64Now - 180, {1, kRecorderCameras[0], 2, kRecorderCameras[1]}},
        // Each tile changes kind: live to recorded, recorded to live.
        {i64Now - 90, {kRecorderCameras[2], 3, kRecorderCamera, 4}},
    };
    // The dialog is deliberately not closed between the passes, so the second alarm meets tiles
    // that are still playing.
    for (const Alarm& alarm : alarms) {
        dlg.SetStartTime(alarm.i64Time);
        dlg.SetEndTime(alarm.i64Time + kSecondsAfter);
        dlg.SetPlayTime(alarm.i64Time);
        dlg.SetCameras(alarm.vecCameras);
        dlg.ShowNormalSize();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        dlg.StartPanes();
        for (int i = 0; i < CAlarmHostPreview::kTileCount; ++i) {
            const int iCamera = alarm.vecCameras[size_t(i)];
            // The expected kind comes from the camera's device category, not from its position in
            // the list.
            const bool bLive = HostSim::FindCamera(iCamera)->GetDeviceCategory() == 101;
            QCOMPARE(dlg.TileCameraID(i), iCamera);
            CalyxPlayWindow::CStreamPlayWindow* pTile = dlg.Tile(i);
            QTRY_VERIFY_WITH_TIMEOUT(bLive ? pTile->IsLiveViewStreaming() : pTile->IsPlaybackCurrent(), kWaitMs);
            QString strWhy;
            QVERIFY2(ShowsCamera(pTile, iCamera, bLive, alarm.i64Time, strWhy),
                     qPrintable(QStringLiteral("tile %1: %2").arg(i).arg(strWhy)));
            // Nothing of another camera is left on the tile.
            for (const MediaKit::StampInfo& stamp : TileTest::VideoStamps(pTile))
                QVERIFY2(stamp.iCameraID == iCamera, qPrintable(QStringLiteral("tile %1 shows camera %2")
                                                                    .arg(i)
                                                                    .arg(stamp.iCameraID)));
        }
    }
    dlg.close();
}

void TestAlarmHostPreview::closingStopsEveryPane_data()
{
    QTest::addColumn<bool>("closeButton");
    QTest::newRow("close()") << false;
    QTest::newRow("title bar close button") << true;
}

void TestAlarmHostPreview::closingStopsEveryPane()
{
    QFETCH(bool, closeButton);
    QWidget page;
    CAlarmHostPreview dlg(&page);
    dlg.SetCameras(FirstCameras(4));
    dlg.ShowNormalSize();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    dlg.StartPanes();
    QTRY_VERIFY_WITH_TIMEOUT(AllLive(dlg, 4), kWaitMs);
    QVERIFY(dlg.IsAnyPaneRunning());

    if (closeButton) {
        // Looked up by object name, so renaming the button in the dialog makes this pointer null
        // and fails the check below.
        auto* pClose = dlg.findChild<QToolButton*>(QStringLiteral("m_pCloseBtn"));
        QVERIFY(pClose);
        pClose->click();
    } else {
        dlg.close();
    }
    QVERIFY(!dlg.isVisible());
    // No wait here: by the time the close call returns, the panes must already have stopped.
    QVERIFY(!dlg.IsAnyPaneRunning());
    for (int i = 0; i < CAlarmHostPreview::kTileCount; ++i) {
        // -1 marks a tile without a camera.
        QCOMPARE(dlg.TileCameraID(i), -1);
        QVERIFY(!dlg.Tile(i)->Controller()->IsPreview());
    }
}

void TestAlarmHostPreview::reopeningStartsTheNewCameras()
{
    QWidget page;
    CAlarmHostPreview dlg(&page);
    dlg.SetCameras({1, 2});
    dlg.ShowNormalSize();
    dlg.StartPanes();
    QTRY_VERIFY_WITH_TIMEOUT(AllLive(dlg, 2), kWaitMs);
    dlg.close();
    QVERIFY(!dlg.IsAnyPaneRunning());

    // Fewer cameras than before, so tile 1, which was playing camera 2, has to stay hidden and
    // idle after the restart.
    dlg.SetCameras({3});
    dlg.ShowNormalSize();
    dlg.StartPanes();
    QCOMPARE(dlg.TileCameraID(0), 3);
    QTRY_VERIFY_WITH_TIMEOUT(dlg.Tile(0)->IsLiveViewStreaming(), kWaitMs);
    QVERIFY(!dlg.Tile(1)->isVisible());
    QVERIFY(!dlg.Tile(1)->Controller()->IsPreview());
}

void TestAlarmHostPreview::sizeButtonToggles()
{
    QWidget page;
    CAlarmHostPreview dlg(&page);
    dlg.SetCameras({1});
    dlg.ShowNormalSize();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    dlg.OnMaxNormalSwitch();
    QVERIFY(dlg.IsMaximize());
    dlg.OnMaxNormalSwitch();
    QVERIFY(!dlg.IsMaximize());
    // The second toggle must bring back the exact normal size, not merely clear the maximized
    // state.
    QCOMPARE(dlg.size(), QSize(CAlarmHostPreview::kNormalWidth, CAlarmHostPreview::kNormalHeight));
}

void TestAlarmHostPreview::liveAdapterFindsCamerasOfTheGroupModel()
{
    QVERIFY(Site().Load());
    // One adapter is kept through all the model changes below, so its answers have to follow the
    // current model rather than a list taken at construction.
    CAlarmHostLiveViewPlugin adapter;
    QCOMPARE(adapter.GetCameraByID(2), HostSim::FindCamera(2));
    QCOMPARE(adapter.GetCameraByID(99), nullptr);

    // A camera the host took out of its groups is no longer given to tiles.
    Tessarel::CLogicModel* pModel = HostSim::EncodeGroupModel();
    QVERIFY(pModel);
    const QModelIndex miGroup = DeviceGroup(*pModel, "{dev-1}");
    QVERIFY(miGroup.isValid());
    // Confirms that row 1 is camera 2 before the row is removed; otherwise the null expected
    // afterwards would prove nothing.
    QCOMPARE(pModel->index(1, 0, miGroup).data(Tessarel::CLogicModel::CameraIDRole).toUInt(), 2u);
    QVERIFY(pModel->removeRow(1, miGroup));
    QCOMPARE(adapter.GetCameraByID(2), nullptr);
    QVERIFY(adapter.GetCameraByID(1));

    HostSim::ClearEncodeGroups();
    QCOMPARE(adapter.GetCameraByID(1), nullptr);
    // Shows that cameras are found again after a reload, and gives the tests that follow a full
    // site. The expected camera is fetched anew rather than kept from before.
    QVERIFY(Site().Load());
    QCOMPARE(adapter.GetCameraByID(1), HostSim::FindCamera(1));
}

// first and last are camera rows within the group, both inclusive, and are ignored when the whole
// group goes. An empty stoppedTiles list also makes the test remove from {dev-2}, whose camera is
// in no tile.
void TestAlarmHostPreview::removedCamerasStopTheirPanes_data()
{
    QTest::addColumn<bool>("wholeGroup");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QList<int>>("stoppedTiles");
    QTest::newRow("one camera") << false << 0 << 0 << QList<int>{0};
    QTest::newRow("two cameras at once") << false << 1 << 2 << QList<int>{1, 2};
    QTest::newRow("the device with its cameras") << true << 0 << 0 << QList<int>{0, 1, 2, 3};
    QTest::newRow("cameras no tile shows") << false << 0 << 0 << QList<int>{};
}

void TestAlarmHostPreview::removedCamerasStopTheirPanes()
{
    QFETCH(bool, wholeGroup);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QList<int>, stoppedTiles);
    QVERIFY(Site().Load());
    QWidget page;
    CAlarmHostPreview dlg(&page);
    dlg.SetCameras(FirstCameras(4));
    dlg.ShowNormalSize();
    dlg.StartPanes();
    QTRY_VERIFY_WITH_TIMEOUT(AllLive(dlg, 4), kWaitMs);

    Tessarel::CLogicModel* pModel = HostSim::EncodeGroupModel();
    const bool bShownCameras = !stoppedTiles.isEmpty();
    const QModelIndex miGroup = DeviceGroup(*pModel, bShownCameras ? "{dev-1}" : "{dev-2}");
    QVERIFY(miGroup.isValid());
    // Removing the device row takes its cameras along, so all four tiles must stop. Otherwise rows
    // 1 to 2, for example, become removeRows(1, 2): cameras 2 and 3 go, and tiles 1 and 2 stop.
    if (wholeGroup)
        QVERIFY(pModel->removeRow(miGroup.row()));
    else
        QVERIFY(pModel->removeRows(first, last - first + 1, miGroup));

    // Checked without waiting, so the dialog has to react during the removal itself. Tiles whose
    // cameras remain must keep both their preview and their id.
    for (int i = 0; i < CAlarmHostPreview::kTileCount; ++i) {
        const bool bStopped = stoppedTiles.contains(i);
        QCOMPARE(dlg.Tile(i)->Controller()->IsPreview(), !bStopped);
        QCOMPARE(dlg.TileCameraID(i), bStopped ? -1 : i + 1);
    }
    dlg.close();
    QVERIFY(Site().Load());
}

// A removedRow of -1 stands for the whole device group. The last row binds a camera that no tile
// shows, so clearing the panel cannot depend on a tile being stopped.
void TestAlarmHostPreview::removedCameraUnbindsThePtzPanel_data()
{
    QTest::addColumn<int>("boundCamera");
    QTest::addColumn<QString>("removedGroup");
    QTest::addColumn<int>("removedRow");
    QTest::addColumn<bool>("unbound");
    QTest::newRow("the bound camera, shown in a tile") << 2 << "{dev-1}" << 1 << true;
    QTest::newRow("another camera") << 2 << "{dev-1}" << 0 << false;
    QTest::newRow("the bound camera's whole device") << 3 << "{dev-1}" << -1 << true;
    QTest::newRow("the bound camera, in no tile") << kRecorderCamera << "{dev-2}" << 0 << true;
}

void TestAlarmHostPreview::removedCameraUnbindsThePtzPanel()
{
    QFETCH(int, boundCamera);
    QFETCH(QString, removedGroup);
    QFETCH(int, removedRow);
    QFETCH(bool, unbound);
    QVERIFY(Site().Load());
    QWidget page;
    CAlarmHostPreview dlg(&page);
    CalyxPlayWindow::CPTZControlWnd* pPanel = dlg.PtzPanel();
    QVERIFY(pPanel);
    QCOMPARE(pPanel->parentWidget(), &dlg);
    dlg.SetCameras(FirstCameras(4));
    dlg.ShowNormalSize();
    QVERIFY(!pPanel->isVisible());
    calyxdesk::ICamera* pCamera = HostSim::FindCamera(boundCamera);
    // The panel is bound directly and the panes are never started, which keeps the tiles' own
    // playing out of this test.
    QVERIFY(pPanel->SetCamera(pCamera, std::string()));
    QCOMPARE(pPanel->GetCamera(), pCamera);

    Tessarel::CLogicModel* pModel = HostSim::EncodeGroupModel();
    const QModelIndex miGroup = DeviceGroup(*pModel, qPrintable(removedGroup));
    QVERIFY(miGroup.isValid());
    if (removedRow < 0)
        QVERIFY(pModel->removeRow(miGroup.row()));
    else
        QVERIFY(pModel->removeRow(removedRow, miGroup));
    // After the removal pCamera serves only as a pointer to compare with; it is not dereferenced.
    QCOMPARE(pPanel->GetCamera(), unbound ? nullptr : pCamera);
    dlg.close();
    QVERIFY(Site().Load());
}

// With several clicks the last one decides: tiles 1 and then 2 leave camera 3 bound, since tile i
// shows camera i + 1.
void TestAlarmHostPreview::ptzLinkBindsThePanelToTheSelectedTile_data()
{
    QTest::addColumn<QList<int>>("clickedTiles");
    QTest::addColumn<int>("boundCamera");
    QTest::newRow("first tile") << QList<int>{0} << 1;
    QTest::newRow("last tile") << QList<int>{3} << 4;
    QTest::newRow("second, then third") << QList<int>{1, 2} << 3;
}

void TestAlarmHostPreview::ptzLinkBindsThePanelToTheSelectedTile()
{
    QFETCH(QList<int>, clickedTiles);
    QFETCH(int, boundCamera);
    QVERIFY(Site().Load());
    HostSim::GrantAllRights();
    QWidget page;
    CAlarmHostPreview dlg(&page);
    CalyxPlayWindow::CPlayWindowsPtzMgr* pLink = dlg.PtzLink();
    QVERIFY(pLink);
    QCOMPARE(pLink->parent(), &dlg);
    QCOMPARE(pLink->PTZControlWnd(), dlg.PtzPanel());
    // All tiles share the dialog's one panel, so binding it for one tile replaces what another had
    // bound.
    for (int i = 0; i < CAlarmHostPreview::kTileCount; ++i)
        QCOMPARE(dlg.Tile(i)->PTZControlWnd(), dlg.PtzPanel());

    dlg.SetCameras(FirstCameras(4));
    dlg.ShowNormalSize();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    dlg.StartPanes();
    QTRY_VERIFY_WITH_TIMEOUT(AllLive(dlg, 4), kWaitMs);
    // Starting the panes alone binds nothing; this makes sure that the camera found later comes
    // from the clicks.
    QVERIFY(!dlg.PtzPanel()->GetCamera());
    for (int iTile : clickedTiles)
        QTest::mouseClick(dlg.Tile(iTile), Qt::LeftButton);
    QCOMPARE(pLink->ActiveWindow(), dlg.Tile(clickedTiles.last()));
    QVERIFY(dlg.PtzPanel()->GetCamera());
    QCOMPARE(dlg.PtzPanel()->GetCamera()->GetCameraID(), boundCamera);
    // Selecting a tile binds the panel but must not open it.
    QVERIFY(!dlg.PtzPanel()->isVisible());
    dlg.close();
}

// Supplies main() with the application object and runs the slots. The moc file has to be included
// after it because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestAlarmHostPreview)
#include "tst_AlarmHostPreview.moc"
