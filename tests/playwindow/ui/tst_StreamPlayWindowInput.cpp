// The tile's input and layout: presses select and read temperatures or delete
// manual rules, drags start only when allowed, double clicks report the zero
// channel, eagle-eye drags and pinches, the video area's ratios, and the live
// states and actions that reach the host: cloud voice messages, time sync.

#include "TileTestSupport.h"
#include "SiteBuilder.h"

#include <ui/LiveViewMenuMgr.h>
#include <ui/PTZ/OnScreenPtzController.h>
#include <ui/StreamPlayStateBarSupportTimeSlider.h>
#include <ui/StreamPlayWindow.h>

#include <calyxdesk/ICamera.h>
#include <calyxguitoolkit/ToolTip.h>
#include <featrix/Simulation.h>
#include <lumivue/BasePreview.h>
#include <lumivue/PreviewICamera.h>
#include <lumivue/Simulation.h>
#include <pavosdk/PavoSDK.h>
#include <pavosdk/Simulation.h>
#include <tessarel/PublicClientController.h>
#include <tessarel/Simulation.h>

#include <QDrag>
#include <QElapsedTimer>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTouchEvent>
#include <QtTest>

#include <memory>

using namespace CalyxPlayWindow;
namespace HostSim = Tessarel::Simulation;
namespace PreviewSim = Lumivue::Simulation;
namespace DeviceSim = PavoSDK::Simulation;
using TileTest::Event;
using TileTest::NoticeTexts;

namespace {

// Site() and the data rows share these ids. They have to stay above 0, because
// doubleClickReportsZeroChannel() uses camera 0 to mean that no live view is started.
constexpr int kPlainCamera = 1;
constexpr int kThermalCamera = 2;
constexpr int kEagleCamera = 3;
constexpr int kZeroChannelCamera = 4;
// Upper bound for the QTRY checks, which return as soon as their condition holds, so a generous
// value costs time only when a test is about to fail.
constexpr int kWaitMs = 10000;

// Builds the four cameras the tests play, one per device, so an error or clock offset set for one
// login stays with that device. "Wall" is the one on channel 0 and "Boiler" the one marked
// thermal. The 320 by 180 pictures are 16:9, and pictureSizeChangeRefits() depends on that ratio
// for its expected rectangle.
CSiteBuilder Site()
{
    CSiteBuilder site;
    site.Camera(kPlainCamera, "Gate", 101).OnDevice("{dev-1}", 1).Size(320, 180)
        .Camera(kThermalCamera, "Boiler", 101).OnDevice("{dev-2}", 1).Size(320, 180).Thermal()
        .Camera(kEagleCamera, "Yard", 101).OnDevice("{dev-3}", 1).DeviceType(47).Size(320, 180)
        .Camera(kZeroChannelCamera, "Wall", 101).OnDevice("{dev-4}", 0).Size(320, 180);
    return site;
}

// Menu items that NewTile() gives a tile by default. syncTimeAction() passes a list of its own,
// because it needs a menu in which SyncTimeAction exists.
const QList<int> kItems = {4, 9, 10, 11, 16, 30, 31, 32};

// Sends a move as Qt reports one during a held press: no button changed, but the left one is down.
// The event goes straight to the widget and is handled before the call returns, so the real
// pointer plays no part.
void MoveWithLeftButton(QWidget* pWidget, const QPoint& pos)
{
    QMouseEvent move(QEvent::MouseMove, pos, pWidget->mapToGlobal(pos), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(pWidget, &move);
}

// Asks the simulated device, not the tile, which rules remain, so a deletion counts only if it
// reached the device. The ids are sorted because callers compare whole lists; an expected list
// must therefore be ascending too.
QList<int> DeviceRuleIDs(calyxdesk::ICamera* pCamera)
{
    QList<int> ids;
    for (const auto& rule : DeviceSim::GetManualThermometryRules(pCamera->GetLoginID(), pCamera->GetChannelNumber()))
        ids << rule.byRuleID;
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

// Drives one tile at a time with synthetic input and checks the outcome through signals, tooltips,
// simulated device state and frame stamps. Qt Test runs the private slots, feeding a test from the
// slot of the same name ending in _data, and calls init() and cleanup() around each data row. A
// test body therefore starts with an empty holder, calls NewTile(), and leaves destruction to
// cleanup().
class TestStreamPlayWindowInput : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pressSelects_data();
    void pressSelects();
    void liveTemperatureTip_data();
    void liveTemperatureTip();
    void ruleTemperatureTipWithoutReadOut_data();
    void ruleTemperatureTipWithoutReadOut();
    void cancelDeletesEveryContainingRule_data();
    void cancelDeletesEveryContainingRule();
    void switchingCameraForgetsManualRules();
    void letterboxedPressUsesVideoArea_data();
    void letterboxedPressUsesVideoArea();
    void dragStart_data();
    void dragStart();
    void acceptedDragSources();
    void doubleClickReportsZeroChannel_data();
    void doubleClickReportsZeroChannel();
    void eagleDragTurnsTheView();
    void touchOnlyInEagleMode();
    void displayGeometry_data();
    void displayGeometry();
    void pictureSizeChangeRefits();
    void cloudVoiceMessages_data();
    void cloudVoiceMessages();
    void syncTimeAction_data();
    void syncTimeAction();

private:
    CStreamPlayWindow* NewTile(const QList<int>& items = kItems);

    QTemporaryDir m_dir;
    // Handed to the tiles by address, so it has to outlive them; cleanup() clears it only after
    // the holder and its tiles are gone.
    TileTest::CTestCameras m_cameras;
    // Owns the tiles as their Qt parent, so resetting it deletes them.
    std::unique_ptr<QWidget> m_pHolder;
    // The tile created last, not owned. It dangles once the holder is reset, which is why
    // cleanup() sets it to null.
    CStreamPlayWindow* m_pTile = nullptr;
};

// Runs once before the tests. If a check fails here, Qt Test skips all the test functions, so none
// of them runs without the site loaded.
void TestStreamPlayWindowInput::initTestCase()
{
    QVERIFY(m_dir.isValid());
    HostSim::SetWidgetsShown(false);
    QString strError;
    QVERIFY2(Site().Load(&strError), qPrintable(strError));
}

// Puts the simulations back to a known state before each data row. The tests compare whole
// journals, notice lists and rule lists, so a leftover error, entry or rule from an earlier row
// would change their results. Anything a test configures on a device has to be set after this.
void TestStreamPlayWindowInput::init()
{
    HostSim::GrantAllRights();
    HostSim::ClearRecords();
    HostSim::SetForcedDiskSpace(1);
    HostSim::SetEnableWheelControlZoom(true);
    DeviceSim::Reset();
    Featrix::Simulation::Reset();
    // The function name is the same for all rows of a test, so rows share their directories while
    // different tests stay apart.
    const QString strTest = QString::fromLatin1(QTest::currentTestFunction());
    PreviewSim::SetRecordDirectory(m_dir.filePath(strTest + QStringLiteral("/records")).toStdString());
    PreviewSim::SetSnapshotDirectory(m_dir.filePath(strTest + QStringLiteral("/snapshots")).toStdString());
    // The tip is reached through static calls and belongs to no tile, so destroying the tile of
    // the previous test does not clear its text.
    CalyxGUIToolkit::CToolTip::HideText();
    m_pHolder = std::make_unique<QWidget>();
    // Large enough for the 320 by 180 tile that NewTile() makes. Tests with bigger tiles resize
    // the holder themselves, and those that need an exposed window show it.
    m_pHolder->resize(340, 200);
}

void TestStreamPlayWindowInput::cleanup()
{
    // The holder goes first: its tiles were given the address of m_cameras and must be destroyed
    // before the cameras are cleared.
    m_pHolder.reset();
    m_pTile = nullptr;
    m_cameras.Clear();
}

// Creates a tile in the holder and makes it the current one; an earlier tile stays alive until
// cleanup(). Call it before showing the holder, since Qt shows the children that exist at that
// moment but not those added to a visible parent later.
CStreamPlayWindow* TestStreamPlayWindowInput::NewTile(const QList<int>& items)
{
    m_pTile = new CStreamPlayWindow(items, {}, &m_cameras, nullptr, m_pHolder.get(), 1, 1);
    m_pTile->setGeometry(0, 0, 320, 180);
    return m_pTile;
}

void TestStreamPlayWindowInput::pressSelects_data()
{
    QTest::addColumn<bool>("live");
    QTest::addColumn<bool>("onBar");
    QTest::newRow("idle tile") << false << false;
    QTest::newRow("live tile") << true << false;
    QTest::newRow("time-slider bar of a live tile") << true << true;
}

void TestStreamPlayWindowInput::pressSelects()
{
    QFETCH(bool, live);
    QFETCH(bool, onBar);
    NewTile();
    m_pHolder->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pHolder.get()));
    if (live)
        QVERIFY(TileTest::StartLive(m_pTile, kPlainCamera));
    // Attached after the live view has started, so only signals caused by the presses are counted.
    QSignalSpy selected(m_pTile, &CStreamPlayWindow::SignalPlayWindowSelected);
    QWidget* pTarget = m_pTile;
    if (onBar) {
        // The bar shows while the pointer is over a live tile.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(m_pTile, &enter);
        pTarget = m_pTile->TimeSliderBar();
        QTRY_VERIFY(pTarget->isVisible());
    }
    QTest::mousePress(pTarget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QVERIFY(m_pTile->IsSelected());
    // Once, also when the bar passes the press on and leaves it to the tile as well.
    QCOMPARE(selected.count(), 1);
    QTest::mouseRelease(pTarget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // The next press on the tile itself counts again.
    QTest::mousePress(m_pTile, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    // The tile is already selected here, yet the press emits the signal again: the total goes from
    // 1 to 2. The signal reports presses, not changes of the selection.
    QCOMPARE(selected.count(), 2);
    m_pTile->StopLiveView();
}

void TestStreamPlayWindowInput::liveTemperatureTip_data()
{
    QTest::addColumn<int>("camera");
    QTest::addColumn<bool>("display");
    QTest::addColumn<QPointF>("where");   // fraction of the video area
    QTest::addColumn<QString>("pattern"); // empty: no tip
    // An optional minus sign, digits and an optional fraction, for readings whose exact value the
    // test leaves open. "-4" and "31.25" match, "31." does not.
    const QString strNumber = QStringLiteral("-?\\d+(\\.\\d+)?");
    // Accepts 36 or 37 with any fraction, such as 36.8. This range tells the point rule's own
    // reading from an arbitrary number.
    QTest::newRow("point rule") << kThermalCamera << true << QPointF(0.7, 0.3)
                                << QStringLiteral("^Current Temperature:3[67](\\.\\d+)?℃$");
    // A region answers with four lines instead of one. Only the difference is pinned, to 27.5;
    // QString::arg() puts the number pattern in all three %1 places with a single call.
    QTest::newRow("region rule")
        << kThermalCamera << true << QPointF(0.35, 0.35)
        << QStringLiteral("^Average Temperature:%1℃\nMaximum Temperature:%1℃\n"
                          "Minimum Temperature:%1℃\nTemperature Difference:27.5℃$")
               .arg(strNumber);
    // This press still gives a current temperature, but any number is accepted, as the row is
    // about there being a reading at all.
    QTest::newRow("picture level") << kThermalCamera << true << QPointF(0.9, 0.9)
                                   << QStringLiteral("^Current Temperature:%1℃$").arg(strNumber);
    // The last two rows both expect no tip, for different reasons: a camera without thermal data,
    // and a thermal camera whose temperature display was not switched on.
    QTest::newRow("no thermal picture") << kPlainCamera << true << QPointF(0.7, 0.3) << QString();
    QTest::newRow("display off") << kThermalCamera << false << QPointF(0.7, 0.3) << QString();
}

void TestStreamPlayWindowInput::liveTemperatureTip()
{
    QFETCH(int, camera);
    QFETCH(bool, display);
    QFETCH(QPointF, where);
    QFETCH(QString, pattern);
    NewTile();
    m_pHolder->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pHolder.get()));
    QVERIFY(TileTest::StartLive(m_pTile, camera));
    Lumivue::CBasePreview* pPreview = m_pTile->Controller()->Preview();
    // Temperatures are read from the running preview, so the press waits until a few frames have
    // arrived.
    QTRY_VERIFY_WITH_TIMEOUT(PreviewSim::FramesDelivered(pPreview) >= 3, kWaitMs);
    if (display)
        m_pTile->OnLiveViewActionTriggered(CLiveViewMenuMgr::TemperatureDisplayAction, 0, 0);
    QCOMPARE(m_pTile->IsTemperatureDisplay(), display);
    // A tip from before shows whether the press hid it.
    CalyxGUIToolkit::CToolTip::ShowText(QPoint(), QStringLiteral("before"));
    const QRect area = m_pTile->DisplayRect();
    // Fractions keep the rows independent of the tile's size. In a video area of 318 by 178, the
    // point (0.7, 0.3) becomes (222, 53), as the conversion to int drops the fraction.
    const QPoint press(int(where.x() * area.width()), int(where.y() * area.height()));
    QTest::mousePress(m_pTile, Qt::LeftButton, Qt::NoModifier, press);
    const QString strTip = CalyxGUIToolkit::CToolTip::LastText();
    // The two ways of showing no tip differ. With the display on, the press hides the old tip and
    // the text is empty; with it off, the press leaves tips alone and "before" survives.
    if (pattern.isEmpty())
        QCOMPARE(strTip, display ? QString() : QStringLiteral("before"));
    else
        QVERIFY2(QRegularExpression(pattern).match(strTip).hasMatch(), qPrintable(strTip));
    QTest::mouseRelease(m_pTile, Qt::LeftButton, Qt::NoModifier, press);
    m_pTile->StopLiveView();
}

// The rows bracket the tolerance around a point rule: 4 px on both axes still hits, 6 px on one
// axis misses. What happens at 5 px is left open.
void TestStreamPlayWindowInput::ruleTemperatureTipWithoutReadOut_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<bool>("hit");
    // The point rule of a tile without a laid-out video area lies at (0, 0).
    QTest::newRow("on the point") << QPoint(0, 0) << true;
    QTest::newRow("4 px right and down") << QPoint(4, 4) << true;
    QTest::newRow("4 px left and up") << QPoint(-4, -4) << true;
    QTest::newRow("4 px right, 4 px up") << QPoint(4, -4) << true;
    QTest::newRow("6 px right") << QPoint(6, 0) << false;
    QTest::newRow("6 px down") << QPoint(0, 6) << false;
}

void TestStreamPlayWindowInput::ruleTemperatureTipWithoutReadOut()
{
    QFETCH(QPoint, press);
    QFETCH(bool, hit);
    // A tile too small for a video area: the player cannot place a press on the
    // picture and the rules' own outlines are used.
    NewTile()->setGeometry(0, 0, 2, 2);
    m_pHolder->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pHolder.get()));
    QVERIFY(TileTest::StartLive(m_pTile, kThermalCamera));
    // The video area keeps a margin of 1 px on each side, as the rectangles in
    // displayGeometry_data() show, so a 2 px tile has 2 - 2 = 0 px left for it. Without this
    // precondition the test would exercise the normal read-out instead.
    QVERIFY(m_pTile->DisplayRect().isEmpty());
    m_pTile->OnLiveViewActionTriggered(CLiveViewMenuMgr::TemperatureDisplayAction, 0, 0);
    QVERIFY(m_pTile->IsTemperatureDisplay());
    QTRY_VERIFY_WITH_TIMEOUT(PreviewSim::FramesDelivered(m_pTile->Controller()->Preview()) >= 3, kWaitMs);
    CalyxGUIToolkit::CToolTip::ShowText(QPoint(), QStringLiteral("before"));
    QTest::mousePress(m_pTile, Qt::LeftButton, Qt::NoModifier, press);
    const QString strTip = CalyxGUIToolkit::CToolTip::LastText();
    // A miss must leave the text empty rather than "before": with the display on, the press hides
    // the old tip even when it finds no rule.
    if (hit)
        QVERIFY2(QRegularExpression(QStringLiteral("^Current Temperature:3[67](\\.\\d)?\u2103$")).match(strTip).hasMatch(),
                 qPrintable(strTip));
    else
        QCOMPARE(strTip, QString());
    m_pTile->StopLiveView();
}

void TestStreamPlayWindowInput::cancelDeletesEveryContainingRule_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<uint>("error");        // injected on every deletion, 0 none
    QTest::addColumn<QList<int>>("deleted"); // indexes of the rules below
    // Rules: 0 region (10,10)-(60,60), 1 region (40,40)-(90,90), 2 point (150, 100).
    QTest::newRow("overlap deletes both") << QPoint(50, 50) << 0u << QList<int>{0, 1};
    QTest::newRow("one region") << QPoint(20, 20) << 0u << QList<int>{0};
    // 4 px right of and 4 px above the point at (150, 100), so the tolerance applies to deletion
    // as well.
    QTest::newRow("near the point") << QPoint(154, 96) << 0u << QList<int>{2};
    QTest::newRow("outside all") << QPoint(120, 20) << 0u << QList<int>{};
    // The press lies in both regions, but the injected error makes both deletions fail, so nothing
    // is expected to leave the device.
    QTest::newRow("failures leave both") << QPoint(50, 50) << uint(PAVO_ERROR_NOT_SUPPORTED) << QList<int>{};
}

// Writes three rules to the device, gives the tile an outline for each, switches cancelling on and
// presses once. The holder is never shown; the press is sent directly to the tile, and the
// outlines are used as tile positions.
void TestStreamPlayWindowInput::cancelDeletesEveryContainingRule()
{
    QFETCH(QPoint, press);
    QFETCH(uint, error);
    QFETCH(QList<int>, deleted);
    NewTile();
    calyxdesk::ICamera* pCamera = m_cameras.GetCameraByID(kThermalCamera);
    DeviceSim::DeviceSetup setup;
    setup.bThermal = true;
    DeviceSim::ConfigureDevice(pCamera->GetLoginID(), setup);
    QVERIFY(TileTest::StartLive(m_pTile, kThermalCamera));
    const QList<QPolygon> outlines = {QPolygon(QRect(10, 10, 50, 50)), QPolygon(QRect(40, 40, 50, 50)),
                                      QPolygon({QPoint(150, 100)})};
    // Keyed by the id the device gave each rule. That id links the outline the tile tests the
    // press against to the rule it has to delete on the device.
    QMap<int, CLiveManualThermometryData::LiveManualStruct> rules;
    QList<int> ids;
    for (const QPolygon& outline : outlines) {
        const int iID = TileTest::WriteManualRule(pCamera);
        QVERIFY(iID > 0);
        // Kept in the order of writing, so the indexes in the "deleted" column select from this
        // list. The later comparison with the sorted DeviceRuleIDs() relies on the ids having been
        // given out in ascending order.
        ids << iID;
        rules[iID].polygon = outline;
    }
    m_pTile->OnManualThermometryRects(rules);
    // Puts the tile in the mode where a press deletes rules; the next check expects the type to be
    // 1 for it.
    m_pTile->OnLiveManualThermometryCheckActionTriggered(CLiveViewMenuMgr::ManualThermometryCancelAction, true);
    QCOMPARE(m_pTile->ManualThermometryType(), 1);
    if (error)
        DeviceSim::InjectError(pCamera->GetLoginID(), "PAVO_STDControl", PAVO_DEL_MANUAL_THERMOMETRY, error);

    QTest::mousePress(m_pTile, Qt::LeftButton, Qt::NoModifier, press);
    QList<int> left = ids;
    for (int iIndex : deleted)
        left.removeOne(ids.at(iIndex));
    QCOMPARE(DeviceRuleIDs(pCamera), left);
    // The on-screen controller holds the id of the last rule deleted, -1 when none went.
    QCOMPARE(m_pTile->OnScreenController()->GetManualTherRuleId(), deleted.isEmpty() ? -1 : ids.at(deleted.last()));
    // Counts the rules under the press, which is the number of deletions tried. The failing row
    // deletes nothing, so its "deleted" list cannot supply the number: (50, 50) lies in 10 to 60
    // and in 40 to 90 on both axes, hence 2.
    const int iContaining = press == QPoint(50, 50) ? 2 : deleted.size();
    QStringList failures;
    if (error)
        for (int i = 0; i < iContaining; ++i)
            failures << QStringLiteral("Delete Rule failed %1.").arg(error);
    // One notice per failed deletion, so two in the failing row: the first failure does not stop
    // the second attempt. In the other rows the list must be empty.
    QCOMPARE(NoticeTexts(HostSim::NoticeKind::RightBottom), failures);
    m_pTile->StopLiveView();
}

void TestStreamPlayWindowInput::switchingCameraForgetsManualRules()
{
    // As the preview dialog switches a pane's camera: the old camera's rule stream
    // stops and its rule ids do not reach the new camera.
    calyxdesk::ICamera* pOld = m_cameras.GetCameraByID(kThermalCamera);
    calyxdesk::ICamera* pNew = m_cameras.GetCameraByID(kPlainCamera);
    DeviceSim::DeviceSetup setup;
    setup.bThermal = true;
    DeviceSim::ConfigureDevice(pOld->GetLoginID(), setup);
    DeviceSim::ConfigureDevice(pNew->GetLoginID(), setup);
    const int iOldRule = TileTest::WriteManualRule(pOld);
    QVERIFY(iOldRule > 0);
    // Both devices hold a rule with the same id. An id carried over from the old camera would thus
    // match a real rule on the new one, and its deletion would show.
    QCOMPARE(TileTest::WriteManualRule(pNew), iOldRule);
    NewTile();
    QVERIFY(TileTest::StartLive(m_pTile, kThermalCamera));
    // A reconnection starts the reception of the manual rules.
    m_pTile->OnUpdateLiveViewState(Event(Lumivue::PREVIEW_RECONNECTED, kThermalCamera));
    const auto started = DeviceSim::Journal("PAVO_StartRemoteConfig");
    // Exactly one start in the journal, so starting the live view did not open a rule stream of
    // its own; the reconnection did.
    QCOMPARE(int(started.size()), 1);
    QVERIFY(started.front().bSuccess);
    QCOMPARE(started.front().iLoginID, pOld->GetLoginID());
    QMap<int, CLiveManualThermometryData::LiveManualStruct> rules;
    rules[iOldRule].polygon = QPolygon(QRect(10, 10, 50, 50));
    m_pTile->OnManualThermometryRects(rules);
    m_pTile->OnLiveManualThermometryCheckActionTriggered(CLiveViewMenuMgr::ManualThermometryCancelAction, true);

    m_pTile->StopLiveView();
    QCOMPARE(int(DeviceSim::Journal("PAVO_StopRemoteConfig").size()), 1);
    QVERIFY(TileTest::StartLive(m_pTile, kPlainCamera));
    // Inside the old outline, which spans 10 to 60 on both axes. If the outlines or ids had
    // survived the switch, this press would delete the new camera's rule.
    QTest::mousePress(m_pTile, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    QCOMPARE(DeviceRuleIDs(pNew), QList<int>{iOldRule});
    // Checks that no control command was sent at all. The rule list alone would not reveal a
    // command that was sent and refused.
    QCOMPARE(int(DeviceSim::Journal("PAVO_STDControl").size()), 0);
    m_pTile->StopLiveView();
}

void TestStreamPlayWindowInput::letterboxedPressUsesVideoArea_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("4:3") << 1;
    QTest::newRow("16:9") << 2;
    QTest::newRow("picture size") << 3;
}

void TestStreamPlayWindowInput::letterboxedPressUsesVideoArea()
{
    QFETCH(int, mode);
    calyxdesk::ICamera* pCamera = m_cameras.GetCameraByID(kThermalCamera);
    DeviceSim::DeviceSetup setup;
    setup.bThermal = true;
    DeviceSim::ConfigureDevice(pCamera->GetLoginID(), setup);
    NewTile();
    m_pHolder->resize(400, 400);
    m_pHolder->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pHolder.get()));
    // In a square tile all three ratios leave bands above and below the picture. For 4:3, the
    // width of 298 gives a height of 223 and a top of (300 - 223) / 2, about 38; the wider ratios
    // start lower still.
    m_pTile->resize(300, 300);
    QVERIFY(TileTest::StartLive(m_pTile, kThermalCamera));
    // Mode 3 takes its ratio from the picture, so frames have to arrive before the geometry is
    // worked out.
    QTRY_VERIFY_WITH_TIMEOUT(PreviewSim::FramesDelivered(m_pTile->Controller()->Preview()) >= 3, kWaitMs);
    m_pTile->SetDisplayRatioMode(mode);
    m_pTile->UpdateDisplayGeometry(true, false);
    const QRect area = m_pTile->DisplayRect();
    // Guards the test itself: with a smaller band, tile and video coordinates would be too close
    // together for the presses below to tell them apart.
    QVERIFY2(area.top() > 30, qPrintable(QStringLiteral("%1,%2").arg(area.left()).arg(area.top())));

    // The reading at a fraction of the picture, not of the tile.
    m_pTile->OnLiveViewActionTriggered(CLiveViewMenuMgr::TemperatureDisplayAction, 0, 0);
    const QPoint ptPoint = area.topLeft() + QPoint(int(0.7 * area.width()), int(0.3 * area.height()));
    QTest::mousePress(m_pTile, Qt::LeftButton, Qt::NoModifier, ptPoint);
    const QString strTip = CalyxGUIToolkit::CToolTip::LastText();
    QVERIFY2(QRegularExpression(QStringLiteral("^Current Temperature:3[67](\\.\\d+)?℃$")).match(strTip).hasMatch(),
             qPrintable(strTip));
    QTest::mouseRelease(m_pTile, Qt::LeftButton, Qt::NoModifier, ptPoint);

    // A rule outline in the video area's coordinates.
    const int iRule = TileTest::WriteManualRule(pCamera);
    QVERIFY(iRule > 0);
    QMap<int, CLiveManualThermometryData::LiveManualStruct> rules;
    rules[iRule].polygon = QPolygon(QRect(10, 10, 50, 30));
    m_pTile->OnManualThermometryRects(rules);
    m_pTile->OnLiveManualThermometryCheckActionTriggered(CLiveViewMenuMgr::ManualThermometryCancelAction, true);
    // Relative to the video area this is (20, 30), inside the outline of x 10 to 60 and y 10 to
    // 40. In tile coordinates y is above 60, outside the outline, so the rule goes only if the
    // press is converted first.
    QTest::mousePress(m_pTile, Qt::LeftButton, Qt::NoModifier, area.topLeft() + QPoint(20, 30));
    QCOMPARE(DeviceRuleIDs(pCamera), QList<int>{});
    m_pTile->StopLiveView();
}

void TestStreamPlayWindowInput::dragStart_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("live");
    QTest::addColumn<int>("distance");
    QTest::addColumn<bool>("released");   // the button let go before the moves
    QTest::addColumn<bool>("drags");
    // The platform sets this distance, so the rows are built from it. A move of exactly d drags
    // and one of d - 1 does not, which makes the limit inclusive.
    const int d = QApplication::startDragDistance();
    QTest::newRow("far enough") << true << true << d << false << true;
    QTest::newRow("too short") << true << true << d - 1 << false << false;
    QTest::newRow("dragging switched off") << false << true << 3 * d << false << false;
    QTest::newRow("no live view") << true << false << 3 * d << false << false;
    QTest::newRow("after the release") << true << true << 3 * d << true << false;
}

void TestStreamPlayWindowInput::dragStart()
{
    QFETCH(bool, enabled);
    QFETCH(bool, live);
    QFETCH(int, distance);
    QFETCH(bool, released);
    QFETCH(bool, drags);
    NewTile();
    m_pTile->SetDragEnabled(enabled);
    m_pHolder->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pHolder.get()));
    if (live)
        QVERIFY(TileTest::StartLive(m_pTile, kPlainCamera));
    const QPoint start(100, 80);
    QTest::mousePress(m_pTile, Qt::LeftButton, Qt::NoModifier, start);
    if (released)
        QTest::mouseRelease(m_pTile, Qt::LeftButton, Qt::NoModifier, start);
    // In steps: the distance counts from the press, not from the last move.
    MoveWithLeftButton(m_pTile, start + QPoint(distance / 2, 0));
    // With a distance of d, the two steps are about d / 2 each and neither would be enough alone;
    // only the sum since the press reaches the limit.
    MoveWithLeftButton(m_pTile, start + QPoint(distance, 0));
    // The drag object outlives its run until the event loop deletes it.
    QDrag* pDrag = m_pTile->findChild<QDrag*>();
    // Looked up right after the moves, before anything here runs the event loop, or the deferred
    // deletion would remove the evidence.
    QCOMPARE(pDrag != nullptr, drags);
    if (pDrag) {
        QVERIFY(pDrag->mimeData());
        // Without formats, other drop targets find nothing to take. The payload is a dynamic
        // property on the mime object, which can be read only inside this process.
        QVERIFY(pDrag->mimeData()->formats().isEmpty());
        QCOMPARE(pDrag->mimeData()->property("CStreamPlayWindowDragFrom"), QVariant(-1));
    }
    m_pTile->StopLiveView();
}

// A source is accepted only if it is another tile of the same drag group; a plain object and null
// are refused. The check runs in both directions, so neither tile can accept what the other
// refuses.
void TestStreamPlayWindowInput::acceptedDragSources()
{
    CStreamPlayWindow* pFirst = NewTile();
    CStreamPlayWindow* pSecond = NewTile();
    QObject other;
    QVERIFY(pFirst->IsAcceptedDragSource(pSecond));
    QVERIFY(pSecond->IsAcceptedDragSource(pFirst));
    QVERIFY(!pFirst->IsAcceptedDragSource(&other));
    QVERIFY(!pFirst->IsAcceptedDragSource(nullptr));
    pSecond->SetDragGroup(1);
    QVERIFY(!pFirst->IsAcceptedDragSource(pSecond));
    QVERIFY(!pSecond->IsAcceptedDragSource(pFirst));

    // Outside a drag an event has no source: nothing is exchanged or dropped.
    QSignalSpy exchanged(pFirst, &CStreamPlayWindow::SignalExchangePlayWindow);
    QSignalSpy dropped(pFirst, &CStreamPlayWindow::SignalDropEvent);
    QMimeData data;
    // The event carries the property a real tile drag would have, so the refusal has to come from
    // the missing source and not from missing data.
    data.setProperty("CStreamPlayWindowDragFrom", 3);
    QDropEvent drop(QPointF(10, 10), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pFirst, &drop);
    // Qt creates a QDropEvent in the ignored state, so it would be accepted here only if the tile
    // had taken it.
    QVERIFY(!drop.isAccepted());
    QCOMPARE(exchanged.count(), 0);
    QCOMPARE(dropped.count(), 0);
}

void TestStreamPlayWindowInput::doubleClickReportsZeroChannel_data()
{
    QTest::addColumn<int>("camera");   // 0: no live view
    QTest::addColumn<bool>("control");
    QTest::addColumn<bool>("zero");
    QTest::newRow("zero channel with Control") << kZeroChannelCamera << true << true;
    QTest::newRow("zero channel without Control") << kZeroChannelCamera << false << false;
    QTest::newRow("plain camera with Control") << kPlainCamera << true << false;
    QTest::newRow("no live view with Control") << 0 << true << false;
}

void TestStreamPlayWindowInput::doubleClickReportsZeroChannel()
{
    QFETCH(int, camera);
    QFETCH(bool, control);
    QFETCH(bool, zero);
    NewTile();
    m_pHolder->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pHolder.get()));
    if (camera)
        QVERIFY(TileTest::StartLive(m_pTile, camera));
    m_pTile->SetDisplayRatioMode(1);   // the video area away from the tile's corner
    m_pTile->UpdateDisplayGeometry(true, false);
    const QRect area = m_pTile->DisplayRect();
    QVERIFY(area.x() > 1);
    QSignalSpy clicked(m_pTile, &CStreamPlayWindow::SignalLiveViewPlayWindowDoubleClick);
    // Mode 1 puts the left edge of a 320 by 180 tile's video area at x = 41, so the click lands at
    // (71, 21) in the tile. The signal must report (30, 20), the position inside the video area.
    const QPoint click(area.x() + 30, area.y() + 20);
    QTest::mouseDClick(m_pTile, Qt::LeftButton, control ? Qt::ControlModifier : Qt::NoModifier, click);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).toInt(), 30);
    QCOMPARE(clicked.at(0).at(1).toInt(), 20);
    // The third argument is true only for the camera on channel 0 with Control held. The signal
    // itself comes once in all rows, even without a live view.
    QCOMPARE(clicked.at(0).at(2).toBool(), zero);
    m_pTile->StopLiveView();
}

// Performs the same drag outside and inside eagle mode and compares the views the frames were
// rendered from. The first half is the control: without it, a view that moves by itself could pass
// for one turned by the drag.
void TestStreamPlayWindowInput::eagleDragTurnsTheView()
{
    NewTile();
    m_pHolder->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pHolder.get()));
    QVERIFY(TileTest::StartLive(m_pTile, kEagleCamera));
    Lumivue::CBasePreview* pPreview = m_pTile->Controller()->Preview();
    const auto framesFrom = [pPreview](int64_t i64From) {
        return [=] { return PreviewSim::FramesDelivered(pPreview) >= i64From + 3; };
    };
    QTRY_VERIFY_WITH_TIMEOUT(framesFrom(0)(), kWaitMs);

    // What the tile shows is read from its frames' stamps: the view each was rendered from.
    const auto shownView = [this] {
        const std::optional<MediaKit::StampInfo> stamp =
            TileTest::ShownStampAfter(m_pTile, kEagleCamera, QDateTime::currentMSecsSinceEpoch());
        return stamp && stamp->bHasView ? std::optional<MediaKit::PtzView>(stamp->view) : std::nullopt;
    };
    // Compares pan and tilt with a small tolerance, so rounding does not count as a turn. Zoom is
    // left out.
    const auto samePan = [](const MediaKit::PtzView& a, const MediaKit::PtzView& b) {
        return std::abs(a.dPan - b.dPan) < 0.05 && std::abs(a.dTilt - b.dTilt) < 0.05;
    };

    // Outside eagle mode the same drag leaves the picture as it is.
    const QPoint start(60, 90);
    // Four moves of 20 px take the pointer from x = 60 to x = 140, well inside the tile, and the
    // release follows at the last position.
    const auto drag = [&] {
        QTest::mousePress(m_pTile, Qt::LeftButton, Qt::NoModifier, start);
        for (int i = 1; i <= 4; ++i)
            MoveWithLeftButton(m_pTile, start + QPoint(20 * i, 0));
        QTest::mouseRelease(m_pTile, Qt::LeftButton, Qt::NoModifier, start + QPoint(80, 0));
    };
    // Outside eagle mode a drag of 80 px could start a tile drag, so dragging is off for the
    // control run. It is switched on again before the eagle drag, where the absence of a QDrag
    // then means something.
    m_pTile->SetDragEnabled(false);
    std::optional<MediaKit::PtzView> before = shownView();
    QVERIFY(before);
    drag();
    std::optional<MediaKit::PtzView> after = shownView();
    QVERIFY(after);
    QVERIFY(samePan(*before, *after));

    m_pTile->EnterEagleView();
    QVERIFY(m_pTile->IsEagleMode());
    // Read again after the mode change, so a difference made by entering the mode is not put down
    // to the drag.
    before = shownView();
    QVERIFY(before);
    m_pTile->SetDragEnabled(true);
    drag();
    // An eagle drag turns the view and starts no tile drag.
    QVERIFY(!m_pTile->findChild<QDrag*>());
    after = shownView();
    QVERIFY(after);
    QVERIFY2(!samePan(*before, *after), qPrintable(QStringLiteral("pan %1 -> %2").arg(before->dPan).arg(after->dPan)));

    // Moves after the release turn nothing more.
    before = after;
    for (int i = 1; i <= 4; ++i) {
        // Built by hand because MoveWithLeftButton() would report the button as held. The moves go
        // left, against the first drag, so a drag that was still active would turn the view back
        // visibly.
        QMouseEvent move(QEvent::MouseMove, start + QPoint(-20 * i, 0), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(m_pTile, &move);
    }
    after = shownView();
    QVERIFY(after);
    QVERIFY(samePan(*before, *after));
    m_pTile->StopLiveView();
}

void TestStreamPlayWindowInput::touchOnlyInEagleMode()
{
    NewTile();
    m_pHolder->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pHolder.get()));
    QVERIFY(TileTest::StartLive(m_pTile, kEagleCamera));
    QTouchDevice* pDevice = QTest::createTouchDevice();
    // Sends one step of a two-finger gesture and returns whether the tile accepted it. Each finger
    // moves outwards by dSpread from 40 px apart, so the gap is 40 + 2 * dSpread: 100 px for 30
    // and 640 px for 300.
    const auto pinch = [&](QEvent::Type type, double dSpread) {
        QTouchEvent::TouchPoint first(0);
        QTouchEvent::TouchPoint second(1);
        first.setStartPos(QPointF(100, 90));
        second.setStartPos(QPointF(140, 90));
        first.setPos(QPointF(100 - dSpread, 90));
        second.setPos(QPointF(140 + dSpread, 90));
        const Qt::TouchPointState state = type == QEvent::TouchBegin ? Qt::TouchPointPressed
                                          : type == QEvent::TouchEnd ? Qt::TouchPointReleased
                                                                     : Qt::TouchPointMoved;
        first.setState(state);
        second.setState(state);
        QTouchEvent touch(type, pDevice, Qt::NoModifier, state, {first, second});
        // Qt creates events as accepted. Clearing the flag first keeps an event that nobody
        // handles from being returned as accepted.
        touch.setAccepted(false);
        QApplication::sendEvent(m_pTile, &touch);
        return touch.isAccepted();
    };
    // The camera is the eagle-eye one already, so these refusals show that the tile's mode
    // decides, not the camera's type.
    QVERIFY(!pinch(QEvent::TouchBegin, 0));
    QVERIFY(!pinch(QEvent::TouchUpdate, 30));
    QVERIFY(!pinch(QEvent::TouchEnd, 30));

    m_pTile->EnterEagleView();
    QVERIFY(m_pTile->IsEagleMode());
    const auto shownStamp = [this] {
        return TileTest::ShownStampAfter(m_pTile, kEagleCamera, QDateTime::currentMSecsSinceEpoch());
    };
    const std::optional<MediaKit::StampInfo> before = shownStamp();
    QVERIFY(before && before->bHasView);
    QVERIFY(pinch(QEvent::TouchBegin, 0));
    // The gap between the fingers grows from 160 to 640 px in five steps, and the tile has to
    // accept every one of them.
    for (int i = 1; i <= 5; ++i)
        QVERIFY(pinch(QEvent::TouchUpdate, 60.0 * i));
    QVERIFY(pinch(QEvent::TouchEnd, 300));
    // Spreading the fingers zoomed the view in.
    const std::optional<MediaKit::StampInfo> after = shownStamp();
    QVERIFY(after && after->bHasView);
    QVERIFY2(after->view.dZoom > before->view.dZoom,
             qPrintable(QStringLiteral("zoom %1 -> %2").arg(before->view.dZoom).arg(after->view.dZoom)));
    m_pTile->StopLiveView();
}

void TestStreamPlayWindowInput::displayGeometry_data()
{
    QTest::addColumn<QSize>("tile");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QRect>("area");
    // Mode 0 uses the whole tile except for a 1 px margin on each side: 320 - 2 = 318 and 180 - 2
    // = 178.
    QTest::newRow("fill") << QSize(320, 180) << 0 << QRect(1, 1, 318, 178);
    // In a wide tile the height of 178 is the limit: 178 * 4 / 3 gives 237 after dropping the
    // fraction, and (320 - 237) / 2 gives x = 41.
    QTest::newRow("4:3 in a wide tile") << QSize(320, 180) << 1 << QRect(41, 1, 237, 178);
    QTest::newRow("16:9 in a wide tile") << QSize(320, 180) << 2 << QRect(2, 1, 316, 178);
    // In a tall tile the width of 198 is the limit: 198 * 3 / 4 gives 148, and (300 - 148) / 2
    // gives y = 76.
    QTest::newRow("4:3 in a tall tile") << QSize(200, 300) << 1 << QRect(1, 76, 198, 148);
    // The width of 200 gives 200 * 9 / 16 = 112 rounded down, and (202 - 112) / 2 = 45 for y.
    QTest::newRow("16:9 in a square tile") << QSize(202, 202) << 2 << QRect(1, 45, 200, 112);
}

void TestStreamPlayWindowInput::displayGeometry()
{
    QFETCH(QSize, tile);
    QFETCH(int, mode);
    QFETCH(QRect, area);
    NewTile();
    m_pTile->SetDisplayRatioMode(mode);
    m_pHolder->resize(400, 400);
    m_pHolder->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pHolder.get()));
    // Nothing asks for a new layout afterwards, so the resize alone has to refit the video area
    // with the mode chosen before it.
    m_pTile->resize(tile);
    QCOMPARE(m_pTile->DisplayRect(), area);
    QCOMPARE(m_pTile->LiveViewWindow()->geometry(), area);
    auto* pClose = m_pTile->findChild<QPushButton*>(QStringLiteral("m_pCloseBtn"));
    QVERIFY(pClose);
    // The button sits in the tile's top right corner, inside the 1 px margin. Its place follows
    // the tile, not the video area, so it is the same in all modes.
    QCOMPARE(pClose->pos(), QPoint(tile.width() - pClose->width() - 1, 1));
}

void TestStreamPlayWindowInput::pictureSizeChangeRefits()
{
    NewTile();
    m_pHolder->resize(400, 400);
    m_pHolder->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pHolder.get()));
    m_pTile->resize(300, 300);
    QVERIFY(TileTest::StartLive(m_pTile, kPlainCamera));
    QTRY_VERIFY_WITH_TIMEOUT(PreviewSim::FramesDelivered(m_pTile->Controller()->Preview()) >= 2, kWaitMs);
    m_pTile->SetDisplayRatioMode(3);
    // Setting the mode does not lay the tile out by itself: the area still fills the 300 px square
    // less its margins. The refit comes with the state event below.
    QCOMPARE(m_pTile->DisplayRect(), QRect(1, 1, 298, 298));
    // The 320 x 180 picture: full width, centred.
    m_pTile->OnUpdateLiveViewState(Event(12, kPlainCamera));
    // The width of 298 gives 298 * 180 / 320 = 167 rounded down, and (300 - 167) / 2 gives y = 66.
    QCOMPARE(m_pTile->DisplayRect(), QRect(1, 66, 298, 167));
    m_pTile->StopLiveView();
}

void TestStreamPlayWindowInput::cloudVoiceMessages_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("kind");   // 0: no call
    QTest::newRow("18 without error") << 18 << 0 << 1;
    QTest::newRow("19 without error") << 19 << 0 << 2;
    // Any error in the event suppresses the call to the host; the two rows use different codes so
    // that no single value is special.
    QTest::newRow("18 with error") << 18 << 29 << 0;
    QTest::newRow("19 with error") << 19 << 7 << 0;
}

void TestStreamPlayWindowInput::cloudVoiceMessages()
{
    QFETCH(int, code);
    QFETCH(int, error);
    QFETCH(int, kind);
    NewTile();
    // A message of the other kind first, so the call under test shows.
    CPublicClientController::Instance()->SetSkyletVoiceMessage(kind == 1 ? 2 : 1, 5);
    // Taken after the preparing call, so the checks look at the difference in the call count and
    // do not depend on calls made by earlier rows.
    const HostSim::SkyletVoiceMessage before = HostSim::LastSkyletVoiceMessage();
    QSignalSpy passed(m_pTile, &CStreamPlayWindow::SignalUpdateLiveViewState);
    m_pTile->OnUpdateLiveViewState(Event(code, kPlainCamera, 1, error));
    // The tile passes the state on exactly once in all rows, including those with an error where
    // the host gets no voice message.
    QCOMPARE(passed.count(), 1);
    const HostSim::SkyletVoiceMessage after = HostSim::LastSkyletVoiceMessage();
    if (!kind) {
        QCOMPARE(after.iCalls, before.iCalls);
        return;
    }
    QCOMPARE(after.iCalls, before.iCalls + 1);
    QCOMPARE(after.iKind, kind);
    // The preparing call used 5, so a 0 here can only come from the call under test.
    QCOMPARE(after.iValue, 0);
}

void TestStreamPlayWindowInput::syncTimeAction_data()
{
    QTest::addColumn<bool>("live");
    QTest::addColumn<int>("offset");     // the device's clock ahead of the host's, s
    QTest::addColumn<bool>("readFails");
    QTest::addColumn<int>("reads");
    QTest::addColumn<int>("writes");
    QTest::addColumn<bool>("notice");
    // The clock is always read first and written only when it is off. No difference gives one read
    // and no write; 3600 s ahead or 600 s behind gives one of each.
    QTest::newRow("in step") << true << 0 << false << 1 << 0 << false;
    QTest::newRow("an hour ahead") << true << 3600 << false << 1 << 1 << false;
    QTest::newRow("ten minutes behind") << true << -600 << false << 1 << 1 << false;
    // Without a reading nothing is written, even though the clock is an hour off, and the user
    // gets one notice. In the last row there is no live view, so the device is not even asked.
    QTest::newRow("read fails") << true << 3600 << true << 1 << 0 << true;
    QTest::newRow("no live view") << false << 3600 << false << 0 << 0 << false;
}

void TestStreamPlayWindowInput::syncTimeAction()
{
    QFETCH(bool, live);
    QFETCH(int, offset);
    QFETCH(bool, readFails);
    QFETCH(int, reads);
    QFETCH(int, writes);
    QFETCH(bool, notice);
    NewTile({4, 20});
    calyxdesk::ICamera* pCamera = m_cameras.GetCameraByID(kPlainCamera);
    const int iLogin = pCamera->GetLoginID();
    DeviceSim::SetDeviceTimeOffset(iLogin, offset);
    if (live)
        QVERIFY(TileTest::StartLive(m_pTile, kPlainCamera));
    if (readFails)
        DeviceSim::InjectError(iLogin, "PAVO_GetDVRConfig", PAVO_GET_TIMECFG, PAVO_ERROR_NOT_SUPPORTED);
    // Cleared after the live view has started, so configuration calls made while starting are not
    // counted as the action's.
    DeviceSim::ClearJournal();
    QVERIFY(m_pTile->MenuMgr()->GetAction(CLiveViewMenuMgr::SyncTimeAction));
    m_pTile->OnLiveViewActionTriggered(CLiveViewMenuMgr::SyncTimeAction, 0, 0);

    int iReads = 0;
    // Other configuration reads, or reads from other logins, do not count; each matching entry
    // adds 1 through the bool.
    for (const auto& entry : DeviceSim::Journal("PAVO_GetDVRConfig"))
        iReads += entry.dwCommand == PAVO_GET_TIMECFG && entry.iLoginID == iLogin;
    QCOMPARE(iReads, reads);
    const auto sets = DeviceSim::Journal("PAVO_SetDVRConfig");
    // Counts every configuration write, not just those for the time, so a stray one fails the row
    // too. The size is checked before front() is used below.
    QCOMPARE(int(sets.size()), writes);
    if (writes) {
        QCOMPARE(sets.front().dwCommand, PAVO_SET_TIMECFG);
        QCOMPARE(sets.front().iLoginID, iLogin);
        QCOMPARE(int(sets.front().input.size()), int(sizeof(PAVO_TIME)));
        QVERIFY(sets.front().bSuccess);
        // The device keeps the host's time now.
        QVERIFY2(qAbs(DeviceSim::DeviceTimeOffset(iLogin)) <= 1,
                 qPrintable(QString::number(DeviceSim::DeviceTimeOffset(iLogin))));
    } else {
        // Without a write the offset must be exactly the one set at the start; the tolerance of a
        // second is needed only when the host's running clock was copied.
        QCOMPARE(DeviceSim::DeviceTimeOffset(iLogin), int64_t(offset));
    }
    const QStringList notices = NoticeTexts(HostSim::NoticeKind::RightBottom);
    QCOMPARE(notices.size(), notice ? 1 : 0);
    // Only the end of the notice is compared: it has to close with the host's text for the
    // injected error, whatever stands before it.
    if (notice)
        QVERIFY(notices.front().endsWith(
            CPublicClientController::Instance()->GetErrorInfoByCode(1, int(PAVO_ERROR_NOT_SUPPORTED))));
    m_pTile->StopLiveView();
}

// Supplies main() with a QApplication, which the widgets need. The .moc include after it is
// required because the class with Q_OBJECT is defined in a source file, not in a header.
QTEST_MAIN(TestStreamPlayWindowInput)
#include "tst_StreamPlayWindowInput.moc"
