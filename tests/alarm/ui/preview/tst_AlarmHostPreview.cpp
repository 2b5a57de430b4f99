// The alarm camera preview dialog: its tile layout for one to four cameras,
// how it starts cameras of alarm-host devices and others, and that closing or
// hiding it stops what its tiles play.

#include <ui/AlarmHostLiveViewPlugin.h>
#include <ui/AlarmHostPreview.h>

#include <controller/LiveView/LiveViewController.h>
#include <ui/PTZ/PTZControlWnd.h>
#include <ui/PTZ/PlayWindowsPtzMgr.h>
#include <ui/StreamPlayWindow.h>

#include <SiteBuilder.h>
#include <calyxdesk/Simulation.h>
#include <tessarel/LogicModel.h>
#include <tessarel/Simulation.h>

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QtTest>

using namespace KorvanePlugin;
namespace HostSim = Tessarel::Simulation;

namespace {

constexpr int kWaitMs = 10000;
constexpr int kRecorderCamera = 5;
constexpr int kInitialStreamSetting = 0;

CSiteBuilder Site()
{
    CSiteBuilder site;
    site.Camera(1, "Gate", 101).OnDevice("{dev-1}", 1).Size(160, 90)
        .Camera(2, "Yard", 101).OnDevice("{dev-1}", 2).Size(160, 90)
        .Camera(3, "Hall", 101).OnDevice("{dev-1}", 3).Size(160, 90)
        .Camera(4, "Door", 101).OnDevice("{dev-1}", 4).Size(160, 90)
        .Camera(kRecorderCamera, "Store", 0).OnDevice("{dev-2}", 1).Size(160, 90);
    return site;
}

std::vector<int> FirstCameras(int iCount)
{
    std::vector<int> vec;
    for (int i = 1; i <= iCount; ++i)
        vec.push_back(i);
    return vec;
}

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
    for (int iRow = 0; iRow < model.rowCount(); ++iRow) {
        const QModelIndex miGroup = model.index(iRow, 0);
        if (miGroup.data().toString() == QLatin1String(pGUID))
            return miGroup;
    }
    return {};
}

} // namespace

class TestAlarmHostPreview : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void layout_data();
    void layout();
    void liveCamerasKeepTheirStreamSetting();
    void otherCamerasSayPlaybackIsUnavailable();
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
    QWidget page;
    CAlarmHostPreview dlg(&page);
    dlg.SetCameras(FirstCameras(cameras));
    dlg.ShowNormalSize();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QCOMPARE(dlg.size(), QSize(CAlarmHostPreview::kNormalWidth, CAlarmHostPreview::kNormalHeight));

    auto* pGrid = qobject_cast<QGridLayout*>(dlg.PreviewFrame()->layout());
    QVERIFY(pGrid);
    QCOMPARE(pGrid->count(), visibleTiles);
    QCOMPARE(pGrid->contentsMargins(), QMargins());
    int iShown = 0;
    for (int i = 0; i < CAlarmHostPreview::kTileCount; ++i)
        iShown += dlg.Tile(i)->isVisible() ? 1 : 0;
    QCOMPARE(iShown, visibleTiles);
    if (visibleTiles == 1) {
        QCOMPARE(dlg.Tile(0)->size(), dlg.PreviewFrame()->size());
        return;
    }
    QCOMPARE(pGrid->spacing(), CAlarmHostPreview::kGridSpacing);
    for (int i = 0; i < CAlarmHostPreview::kTileCount; ++i) {
        int iRow = -1, iColumn = -1, iRowSpan = 0, iColumnSpan = 0;
        pGrid->getItemPosition(pGrid->indexOf(dlg.Tile(i)), &iRow, &iColumn, &iRowSpan, &iColumnSpan);
        QCOMPARE(iRow, i / 2);
        QCOMPARE(iColumn, i % 2);
    }
    // Tiles side by side, 6 pixels apart.
    QCOMPARE(dlg.Tile(1)->x() - dlg.Tile(0)->geometry().right() - 1, CAlarmHostPreview::kGridSpacing);
    QCOMPARE(dlg.Tile(2)->y() - dlg.Tile(0)->geometry().bottom() - 1, CAlarmHostPreview::kGridSpacing);
}

void TestAlarmHostPreview::liveCamerasKeepTheirStreamSetting()
{
    calyxdesk::Simulation::CSimCamera* pCamera = HostSim::FindCamera(1);
    QVERIFY(pCamera);
    pCamera->SetStreamSetting(kInitialStreamSetting);
    QWidget page;
    CAlarmHostPreview dlg(&page);
    dlg.SetCameras({1});
    dlg.ShowNormalSize();
    dlg.StartPanes();
    QCOMPARE(dlg.TileCameraID(0), 1);
    QTRY_VERIFY_WITH_TIMEOUT(dlg.Tile(0)->IsLiveViewStreaming(), kWaitMs);
    QCOMPARE(pCamera->GetStreamSetting(), kInitialStreamSetting);
}

void TestAlarmHostPreview::otherCamerasSayPlaybackIsUnavailable()
{
    QWidget page;
    CAlarmHostPreview dlg(&page);
    const int64_t i64Alarm = 1700000000;
    const int64_t i64Play = i64Alarm + 2; // the panes play from the start time whatever play time was set
    dlg.SetStartTime(i64Alarm);
    dlg.SetEndTime(i64Alarm + 5);
    dlg.SetPlayTime(i64Play);
    dlg.SetCameras({kRecorderCamera, 1});
    dlg.ShowNormalSize();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    dlg.StartPanes();
    QCOMPARE(dlg.PlaybackPlugin()->GetStartTime(), i64Alarm);
    QCOMPARE(dlg.PlaybackPlugin()->GetEndTime(), i64Alarm + 5);
    QCOMPARE(dlg.PlaybackPlugin()->GetPlayTime(), i64Alarm);
    QVERIFY(!dlg.Tile(0)->IsLiveViewStreaming());
    QCOMPARE(dlg.Tile(0)->SecondsOffset(), -30);

    auto notice = [&](int iTile) {
        for (QLabel* pLabel : dlg.Tile(iTile)->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
            if (pLabel->text() == QStringLiteral("Instant playback is not available yet."))
                return pLabel;
        return static_cast<QLabel*>(nullptr);
    };
    QVERIFY(notice(0));
    QVERIFY(notice(0)->isVisible());
    QCOMPARE(notice(0)->size(), dlg.Tile(0)->size());
    QVERIFY(!notice(1)->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(dlg.Tile(1)->IsLiveViewStreaming(), kWaitMs);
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
        auto* pClose = dlg.findChild<QToolButton*>(QStringLiteral("m_pCloseBtn"));
        QVERIFY(pClose);
        pClose->click();
    } else {
        dlg.close();
    }
    QVERIFY(!dlg.isVisible());
    QVERIFY(!dlg.IsAnyPaneRunning());
    for (int i = 0; i < CAlarmHostPreview::kTileCount; ++i) {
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
    QCOMPARE(dlg.size(), QSize(CAlarmHostPreview::kNormalWidth, CAlarmHostPreview::kNormalHeight));
}

void TestAlarmHostPreview::liveAdapterFindsCamerasOfTheGroupModel()
{
    QVERIFY(Site().Load());
    CAlarmHostLiveViewPlugin adapter;
    QCOMPARE(adapter.GetCameraByID(2), HostSim::FindCamera(2));
    QCOMPARE(adapter.GetCameraByID(99), nullptr);

    // A camera the host took out of its groups is no longer given to tiles.
    Tessarel::CLogicModel* pModel = HostSim::EncodeGroupModel();
    QVERIFY(pModel);
    const QModelIndex miGroup = DeviceGroup(*pModel, "{dev-1}");
    QVERIFY(miGroup.isValid());
    QCOMPARE(pModel->index(1, 0, miGroup).data(Tessarel::CLogicModel::CameraIDRole).toUInt(), 2u);
    QVERIFY(pModel->removeRow(1, miGroup));
    QCOMPARE(adapter.GetCameraByID(2), nullptr);
    QVERIFY(adapter.GetCameraByID(1));

    HostSim::ClearEncodeGroups();
    QCOMPARE(adapter.GetCameraByID(1), nullptr);
    QVERIFY(Site().Load());
    QCOMPARE(adapter.GetCameraByID(1), HostSim::FindCamera(1));
}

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
    if (wholeGroup)
        QVERIFY(pModel->removeRow(miGroup.row()));
    else
        QVERIFY(pModel->removeRows(first, last - first + 1, miGroup));

    for (int i = 0; i < CAlarmHostPreview::kTileCount; ++i) {
        const bool bStopped = stoppedTiles.contains(i);
        QCOMPARE(dlg.Tile(i)->Controller()->IsPreview(), !bStopped);
        QCOMPARE(dlg.TileCameraID(i), bStopped ? -1 : i + 1);
    }
    dlg.close();
    QVERIFY(Site().Load());
}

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
    QVERIFY(pPanel->SetCamera(pCamera, std::string()));
    QCOMPARE(pPanel->GetCamera(), pCamera);

    Tessarel::CLogicModel* pModel = HostSim::EncodeGroupModel();
    const QModelIndex miGroup = DeviceGroup(*pModel, qPrintable(removedGroup));
    QVERIFY(miGroup.isValid());
    if (removedRow < 0)
        QVERIFY(pModel->removeRow(miGroup.row()));
    else
        QVERIFY(pModel->removeRow(removedRow, miGroup));
    QCOMPARE(pPanel->GetCamera(), unbound ? nullptr : pCamera);
    dlg.close();
    QVERIFY(Site().Load());
}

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
    for (int i = 0; i < CAlarmHostPreview::kTileCount; ++i)
        QCOMPARE(dlg.Tile(i)->PTZControlWnd(), dlg.PtzPanel());

    dlg.SetCameras(FirstCameras(4));
    dlg.ShowNormalSize();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    dlg.StartPanes();
    QTRY_VERIFY_WITH_TIMEOUT(AllLive(dlg, 4), kWaitMs);
    QVERIFY(!dlg.PtzPanel()->GetCamera());
    for (int iTile : clickedTiles)
        QTest::mouseClick(dlg.Tile(iTile), Qt::LeftButton);
    QCOMPARE(pLink->ActiveWindow(), dlg.Tile(clickedTiles.last()));
    QVERIFY(dlg.PtzPanel()->GetCamera());
    QCOMPARE(dlg.PtzPanel()->GetCamera()->GetCameraID(), boundCamera);
    QVERIFY(!dlg.PtzPanel()->isVisible());
    dlg.close();
}

QTEST_MAIN(TestAlarmHostPreview)
#include "tst_AlarmHostPreview.moc"
