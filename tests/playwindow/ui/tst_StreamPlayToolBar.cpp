// The tile's tool bar over its real live-view and playback menus: which buttons
// each side holds for a configuration, the bar heights, buttons following their
// actions, reconfiguration under a pressed or hovered button, unknown codes, the
// pop-up menus and the extension area that the tile's leave check honours.

#include <ui/LiveViewMenuMgr.h>
#include <ui/Playback/PlaybackMenuManager.h>
#include <ui/StreamPlayStateBarSupportTimeSlider.h>
#include <ui/StreamPlayToolBar.h>
#include <ui/StreamPlayWindow.h>

#include "TileTestSupport.h"

#include <calyxguitoolkit/Action.h>
#include <calyxguitoolkit/Menu.h>
#include <tessarel/PublicClientController.h>
#include <tessarel/Simulation.h>

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace CalyxPlayWindow;
namespace HostSim = Tessarel::Simulation;
using Live = CLiveViewMenuMgr;
using Playback = CPlaybackMenuManager;
using Bar = CStreamPlayStateBarSupportTimeSlider;

namespace {

// Of these live ids only 4, 9 and 13 end up as buttons under the default configuration, which is
// why the alarm dialog rows expect exactly those on the right side and nothing on the left.
const QList<int> kAlarmDialogItems = {4, 7, 8, 9, 10, 11, 13, 14, 16};
const QList<int> kAlarmDialogPlaybackIds = {2, 3, 4, 5, 6, 8, 9, 11, 12, 13, 17, 19, 20, 22, 24, 28};
// Every live action a button can stand for, the intercom and door ones included.
const QList<int> kAllButtonItems = {3, 4, 9, 10, 11, 13, 14, 18, 24, 25, 30, 34};
// A wider list than the alarm dialog's: ids 1 and 7 reach the bar only with sync playback, and 23
// only when a configuration asks for it, so the expected sides are shorter than this list.
const QList<int> kAllPlaybackIds = {1, 2, 3, 4, 5, 6, 7, 8, 9, 17, 22, 23, 28};
constexpr int kTileWidth = 640;
constexpr int kTileHeight = 360;

// Pairs the two arrays by position: order[i] is the code at place i and flags[i] switches that
// place on. With order {1, 1, 2, ...} and flags {1, 1, 0, ...} only the first two places count,
// and both name the same code.
ToolbarStruct Config(std::array<int32_t, ToolbarStruct::kButtonCount> order,
                     std::array<uint8_t, ToolbarStruct::kButtonCount> flags)
{
    ToolbarStruct config;
    config.order = order;
    config.flags = flags;
    return config;
}

} // namespace

// Qt Test calls init() and cleanup() around each test function and around each row of a
// data-driven one, so every row starts with a fresh holder. A test must build its tile with
// NewTile() before it uses ToolBar() or SideIds(), as both go through m_pTile.
class TestStreamPlayToolBar : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void sides_data();
    void sides();
    void barHeights_data();
    void barHeights();
    void buttonsFollowTheirActions();
    void pressSelectsTheTile();
    void reconfigure_data();
    void reconfigure();
    void reconfigureFromTheButtonsOwnClick();
    void unknownCodes_data();
    void unknownCodes();
    void flagButtonsStayHiddenWhenTheirActionChanges();
    void manualThermometryWaitsForTheModeSwitch();
    void menuUnderItsButton_data();
    void menuUnderItsButton();
    void overflowGoesToTheExtension();
    void leaveKeepsTheBarWhileThePointerIsInTheExtension();

private:
    CStreamPlayWindow* NewTile(const QList<int>& items, const QList<int>& playbackIds, int iWidth = kTileWidth);
    CStreamPlayToolBar* ToolBar() const { return m_pTile->TimeSliderBar()->ToolBar(); }
    // The ids of the buttons on a side, in order.
    QList<int> SideIds(int iSide) const;

    // Emptied by cleanup() after each test. That matters for the order of destruction too:
    // m_cameras is declared later and would be destroyed before a holder that still had a tile
    // using it.
    std::unique_ptr<QWidget> m_pHolder;
    TileTest::CTestCameras m_cameras;
    // Not owned here. The tile is given the holder as its parent and goes away with it, so this
    // pointer is only valid between NewTile() and cleanup().
    CStreamPlayWindow* m_pTile = nullptr;
};

void TestStreamPlayToolBar::init()
{
    HostSim::SetWidgetsShown(false);
    HostSim::SetShowPlayWindowToolbar(true);
    // The controller is a single instance shared by all tests. A failed check returns from its
    // test early and skips the reset at the test's end, so the default configuration is put back
    // here before each one.
    CPublicClientController::Instance()->SetToolbarConfig(ToolbarStruct());
    m_pHolder = std::make_unique<QWidget>();
    // 660 by 480, while a full-size tile at (10, 100) covers 640 by 360. The spare margin gives
    // the extension room above and leaves points in the holder that are outside the tile.
    m_pHolder->resize(kTileWidth + 20, kTileHeight + 120);
}

void TestStreamPlayToolBar::cleanup()
{
    m_pHolder.reset();
    m_pTile = nullptr;
    // barHeights() turns the tool bars off for some rows. Restoring the setting here, and not in
    // the test, also covers a row that fails halfway.
    HostSim::SetShowPlayWindowToolbar(true);
}

// Returns null when the window is not exposed in time, so callers wrap the call in QVERIFY.
// m_pTile is set even then. The null argument stands where the slider test passes its playback
// times.
CStreamPlayWindow* TestStreamPlayToolBar::NewTile(const QList<int>& items, const QList<int>& playbackIds, int iWidth)
{
    m_pTile = new CStreamPlayWindow(items, playbackIds, &m_cameras, nullptr, m_pHolder.get(), 1, 1);
    // Below the holder's top, so that an extension above the bar has room.
    m_pTile->setGeometry(10, 100, iWidth, kTileHeight);
    m_pHolder->show();
    // Later checks use isVisible(), which is true only when the widget and all its parents are
    // shown, so the holder has to be on screen before a test goes on.
    if (!QTest::qWaitForWindowExposed(m_pHolder.get()))
        return nullptr;
    return m_pTile;
}

// Turns the widgets of a side back into ids by looking up the button of each id and comparing
// pointers. The outer loop runs over the widgets, so the result keeps their order on the bar. A
// null entry among the widgets would match each id that has no button.
QList<int> TestStreamPlayToolBar::SideIds(int iSide) const
{
    QList<int> ids;
    // Live and playback ids overlap in number, so the current mode decides which lookup is used.
    // The mode must therefore be set before the sides are read.
    const bool bPlayback = ToolBar()->GetMode() == CStreamPlayToolBar::PlaybackMode;
    for (QWidget* pWidget : ToolBar()->GetWidgets(iSide)) {
        for (int iId = 1; iId <= Live::kLastActionId; ++iId) {
            QToolButton* pButton = bPlayback ? ToolBar()->GetPlaybackButton(iId) : ToolBar()->GetLiveButton(iId);
            if (pButton == pWidget)
                ids << iId;
        }
    }
    return ids;
}

// The lists are in bar order, not in numeric order: playback puts 6 before 5. The live row with
// every button expects 26 or 35, which the item list does not name, and lacks 25 and 34, which it
// does, so items and buttons do not match one to one.
void TestStreamPlayToolBar::sides_data()
{
    QTest::addColumn<QList<int>>("items");
    QTest::addColumn<QList<int>>("playbackIds");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("sync");
    QTest::addColumn<QList<int>>("first");
    QTest::addColumn<QList<int>>("second");
    QTest::newRow("alarm dialog, live") << kAlarmDialogItems << kAlarmDialogPlaybackIds << int(Bar::LiveMode)
                                        << false << QList<int>{} << QList<int>{4, 9, 13};
    QTest::newRow("alarm dialog, playback") << kAlarmDialogItems << kAlarmDialogPlaybackIds
                                            << int(Bar::PlaybackMode) << false << QList<int>{2, 3, 4, 6, 5, 8}
                                            << QList<int>{17, 22, 28};
    QTest::newRow("every button, live") << kAllButtonItems << kAllPlaybackIds << int(Bar::LiveMode) << false
                                        << QList<int>{24, 26, 27, 35, 36, 37, 38} << QList<int>{4, 9, 13, 30};
    QTest::newRow("playback without sync") << kAllButtonItems << kAllPlaybackIds << int(Bar::PlaybackMode)
                                           << false << QList<int>{2, 3, 4, 6, 5, 8} << QList<int>{17, 22, 28};
    // Compared with the row above, sync playback adds id 1 at the start and id 7 at the end of the
    // first side. The second side does not depend on it.
    QTest::newRow("playback with sync") << kAllButtonItems << kAllPlaybackIds << int(Bar::PlaybackMode) << true
                                        << QList<int>{1, 2, 3, 4, 6, 5, 8, 7} << QList<int>{17, 22, 28};
}

void TestStreamPlayToolBar::sides()
{
    QFETCH(QList<int>, items);
    QFETCH(QList<int>, playbackIds);
    QFETCH(int, mode);
    QFETCH(bool, sync);
    QFETCH(QList<int>, first);
    QFETCH(QList<int>, second);
    QVERIFY(NewTile(items, playbackIds));
    m_pTile->TimeSliderBar()->SetMode(mode, sync);
    QCOMPARE(SideIds(CStreamPlayToolBar::LeftSide), first);
    QCOMPARE(SideIds(CStreamPlayToolBar::RightSide), second);

    // The other mode's actions are hidden, this mode's laid-out buttons shown.
    m_pTile->TimeSliderBar()->show();
    // The holder is already exposed, so showing the bar is enough. The retry gives the event loop
    // time to finish showing it before single buttons are checked.
    QTRY_VERIFY(ToolBar()->isVisible());
    for (int i = 0; i < second.size(); ++i) {
        // The manual-thermometry button waits for its flag.
        const bool bShown = second.at(i) != Live::ManualThermometryAction || mode == Bar::PlaybackMode;
        // Index i addresses the same button in the widget list and in the expected ids, because
        // the whole side was compared just before. The exception is limited to live mode, since a
        // playback id with the same number would be a different button.
        QTRY_COMPARE(ToolBar()->GetWidgets(CStreamPlayToolBar::RightSide).at(i)->isVisible(), bShown);
    }
    if (mode == Bar::PlaybackMode) {
        QVERIFY(!m_pTile->MenuMgr()->GetAction(Live::SnapshotAction)->isVisible());
        QVERIFY(!ToolBar()->GetLiveButton(Live::SnapshotAction)->isVisible());
        // An id list may give no reverse-play button at all, so the button is looked up first and
        // only checked if it exists.
        if (!sync && ToolBar()->GetPlaybackButton(Playback::ReversePlayAction))
            QVERIFY(!ToolBar()->GetPlaybackButton(Playback::ReversePlayAction)->isVisible());
    } else {
        QVERIFY(!ToolBar()->GetPlaybackButton(Playback::SnapshotAction)->isVisible());
    }
}

// The heights add up from two parts: 26 for the tool bar and 24 for the slider. Playback with tool
// bars has both, 26 + 24 = 50, live has the tool bar only, and with neither part the bar is 0
// high.
void TestStreamPlayToolBar::barHeights_data()
{
    QTest::addColumn<bool>("toolbars");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("height");
    QTest::newRow("tool bars, playback") << true << int(Bar::PlaybackMode) << 50;
    QTest::newRow("tool bars, live") << true << int(Bar::LiveMode) << 26;
    QTest::newRow("no tool bars, playback") << false << int(Bar::PlaybackMode) << 24;
    QTest::newRow("no tool bars, live") << false << int(Bar::LiveMode) << 0;
}

void TestStreamPlayToolBar::barHeights()
{
    QFETCH(bool, toolbars);
    QFETCH(int, mode);
    QFETCH(int, height);
    // Set before the tile is built, so the tile has the setting from its construction on.
    HostSim::SetShowPlayWindowToolbar(toolbars);
    QVERIFY(NewTile(kAlarmDialogItems, kAlarmDialogPlaybackIds));
    QSignalSpy spy(m_pTile->TimeSliderBar(), &Bar::SignalChangedToolBarHeight);
    m_pTile->TimeSliderBar()->SetMode(mode, false);
    // A new tile is already in live mode, so the live rows set the mode it has. The signal is
    // expected once even then, so a receiver can rely on it after each of these calls.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), height);
    QCOMPARE(m_pTile->TimeSliderBar()->GetBarHeight(), height);
    // The tile places the bar on its bottom edge with that height.
    QCOMPARE(m_pTile->TimeSliderBar()->geometry(), QRect(1, kTileHeight - height - 1, kTileWidth - 2, height));
}

// Checks the link in both directions: a click on the button triggers the action, and changes of
// the action's enabled state, tool tip and visibility reach the button.
void TestStreamPlayToolBar::buttonsFollowTheirActions()
{
    QVERIFY(NewTile(kAlarmDialogItems, kAlarmDialogPlaybackIds));
    m_pTile->TimeSliderBar()->show();
    QAction* pAction = m_pTile->MenuMgr()->GetAction(Live::SnapshotAction);
    QToolButton* pButton = ToolBar()->GetLiveButton(Live::SnapshotAction);
    QVERIFY(pAction && pButton);
    QTRY_VERIFY(pButton->isVisible());
    QCOMPARE(pButton->size(), QSize(CStreamPlayToolBar::kButtonSize, CStreamPlayToolBar::kButtonSize));

    QSignalSpy triggered(pAction, &QAction::triggered);
    // Without a running live view the action may be disabled, and a click would then trigger
    // nothing. The test forces the state it needs.
    pAction->setEnabled(true);
    QTest::mouseClick(pButton, Qt::LeftButton);
    QCOMPARE(triggered.count(), 1);

    pAction->setEnabled(false);
    QVERIFY(!pButton->isEnabled());
    QTest::mouseClick(pButton, Qt::LeftButton);
    QCOMPARE(triggered.count(), 1);

    pAction->setToolTip(QStringLiteral("Take one"));
    QCOMPARE(pButton->toolTip(), QStringLiteral("Take one"));

    // A hidden action hides its button and the right-aligned row closes up.
    QAction* pRecordAction = m_pTile->MenuMgr()->GetAction(Live::RecordAction);
    QToolButton* pRecord = ToolBar()->GetLiveButton(Live::RecordAction);
    // Snapshot stands left of Record in a row aligned to the right. When Record disappears,
    // Snapshot moves right by one button and one gap, and it must come back to exactly this x when
    // Record returns.
    const int iSnapshotX = pButton->x();
    pRecordAction->setVisible(false);
    QVERIFY(!pRecord->isVisible());
    QTRY_COMPARE(pButton->x(), iSnapshotX + CStreamPlayToolBar::kButtonSize + CStreamPlayToolBar::kSpacing);
    pRecordAction->setVisible(true);
    QVERIFY(pRecord->isVisible());
    QTRY_COMPARE(pButton->x(), iSnapshotX);
}

void TestStreamPlayToolBar::pressSelectsTheTile()
{
    QVERIFY(NewTile(kAlarmDialogItems, kAlarmDialogPlaybackIds));
    m_pTile->TimeSliderBar()->show();
    QToolButton* pButton = ToolBar()->GetLiveButton(Live::RecordAction);
    QTRY_VERIFY(pButton->isVisible());
    QSignalSpy pressed(m_pTile->TimeSliderBar(), &Bar::SignalToolButtonPressed);
    QSignalSpy selected(m_pTile, &CStreamPlayWindow::SignalPlayWindowSelected);
    QTest::mousePress(pButton, Qt::LeftButton);
    QCOMPARE(pressed.count(), 1);
    // At least one, not exactly one: the test leaves open how many times a single press reports
    // the selection. The button press itself must be reported once.
    QVERIFY(selected.count() >= 1);
    QTest::mouseRelease(pButton, Qt::LeftButton);
    // A press on the bar outside the buttons is no button press.
    QTest::mousePress(ToolBar(), Qt::LeftButton, {}, QPoint(ToolBar()->width() / 2, 2));
    // The middle of the bar is free here: the alarm dialog has no live buttons on the first side
    // and only three at the right edge.
    QCOMPARE(pressed.count(), 1);
}

void TestStreamPlayToolBar::reconfigure_data()
{
    QTest::addColumn<bool>("pressed");
    QTest::newRow("pressed") << true;
    QTest::newRow("hovered") << false;
}

// Removes a button while the mouse is on it or holding it down, then adds it again. The dropped
// button is gone from the lookups at once but is destroyed later, so the test can still deliver
// the pending release to it.
void TestStreamPlayToolBar::reconfigure()
{
    QFETCH(bool, pressed);
    QVERIFY(NewTile(kAlarmDialogItems, kAlarmDialogPlaybackIds));
    m_pTile->TimeSliderBar()->show();
    // A guarded pointer, because the tool bar destroys the button during the test. It becomes null
    // by itself, which both avoids a stale pointer and shows when the destruction has happened.
    QPointer<QToolButton> pSnapshot = ToolBar()->GetLiveButton(Live::SnapshotAction);
    QTRY_VERIFY(pSnapshot && pSnapshot->isVisible());
    const QPoint at = pSnapshot->rect().center();
    QTest::mouseMove(pSnapshot, at);
    if (pressed)
        QTest::mousePress(pSnapshot, Qt::LeftButton, {}, at);

    // The host drops Snapshot (position 1) while the pointer is on it.
    ToolbarStruct without;
    without.flags[1] = 0;
    CPublicClientController::Instance()->SetToolbarConfig(without);
    QCOMPARE(ToolBar()->GetLiveButton(Live::SnapshotAction), nullptr);
    QCOMPARE(SideIds(CStreamPlayToolBar::RightSide), (QList<int>{9, 13}));
    // The menu action is left to the menu, unlinked.
    auto* pAction = qobject_cast<CalyxGUIToolkit::CAction*>(m_pTile->MenuMgr()->GetAction(Live::SnapshotAction));
    QVERIFY(pAction);
    // The action outlives the button because the menu still uses it. A link left in place would
    // point to a destroyed button.
    QCOMPARE(pAction->GetLinkButton(), nullptr);
    QVERIFY(pAction->isVisible());
    // The button may already be gone at this point, so the release is sent only while the guarded
    // pointer still holds.
    if (pressed && pSnapshot)
        QTest::mouseRelease(pSnapshot, Qt::LeftButton, {}, at);
    QTRY_VERIFY(pSnapshot.isNull());
    QTest::mouseMove(ToolBar(), QPoint(ToolBar()->width() / 2, 2));

    // Setting the flag again makes a new button that works.
    // Without a mode change the sides still name the dropped button, guarded: a layout skips it.
    m_pTile->TimeSliderBar()->SetToolbarConfig(ToolbarStruct());
    QPointer<QToolButton> pRecord = ToolBar()->GetLiveButton(Live::RecordAction);
    ToolbarStruct noRecord;
    noRecord.flags[2] = 0;
    // Set on the bar directly, not through the controller, so the sides are not filled again. That
    // leaves a side list that names a button about to be destroyed, which the next steps need.
    m_pTile->TimeSliderBar()->SetToolbarConfig(noRecord);
    QTRY_VERIFY(pRecord.isNull());
    ToolBar()->LayoutAll();
    // The resize causes a further layout by the normal route, in addition to the direct
    // LayoutAll() call.
    m_pTile->resize(kTileWidth - 10, kTileHeight);
    QVERIFY(!ToolBar()->GetWidgets(CStreamPlayToolBar::RightSide).contains(nullptr));
    // Only one button is left from {4, 9, 13}. Snapshot left the side with the first change and
    // its new button has not been put on a side yet, and Record has just been destroyed.
    QCOMPARE(ToolBar()->GetWidgets(CStreamPlayToolBar::RightSide), (QList<QWidget*>{ToolBar()->GetLiveButton(Live::InstantPlaybackAction)}));

    // Going through the controller fills the sides again, so the full row {4, 9, 13} is back
    // without a mode change.
    CPublicClientController::Instance()->SetToolbarConfig(ToolbarStruct());
    QToolButton* pNew = ToolBar()->GetLiveButton(Live::SnapshotAction);
    QVERIFY(pNew);
    QCOMPARE(SideIds(CStreamPlayToolBar::RightSide), (QList<int>{4, 9, 13}));
    QCOMPARE(pAction->GetLinkButton(), pNew);
    QSignalSpy triggered(pAction, &QAction::triggered);
    pAction->setEnabled(true);
    QTRY_VERIFY(pNew->isVisible());
    QTest::mouseClick(pNew, Qt::LeftButton);
    QCOMPARE(triggered.count(), 1);
}

// The configuration changes inside the handler of the click, while the button's own mouse release
// code is still running. Destroying the button right there would pull it away under that code, so
// it must survive until control is back in the event loop.
void TestStreamPlayToolBar::reconfigureFromTheButtonsOwnClick()
{
    QVERIFY(NewTile(kAlarmDialogItems, kAlarmDialogPlaybackIds));
    m_pTile->TimeSliderBar()->show();
    QPointer<QToolButton> pRecord = ToolBar()->GetLiveButton(Live::RecordAction);
    QTRY_VERIFY(pRecord && pRecord->isVisible());
    QAction* pAction = m_pTile->MenuMgr()->GetAction(Live::RecordAction);
    pAction->setEnabled(true);
    ToolbarStruct without;
    without.flags[2] = 0;
    int iReconfigured = 0;
    // The lambda refers to local variables. This holds because the only click comes while they are
    // alive, and the action goes away with the tile in cleanup().
    connect(pAction, &QAction::triggered, this, [&] {
        CPublicClientController::Instance()->SetToolbarConfig(without);
        ++iReconfigured;
    });
    QTest::mouseClick(pRecord, Qt::LeftButton);
    QCOMPARE(iReconfigured, 1);
    QCOMPARE(ToolBar()->GetLiveButton(Live::RecordAction), nullptr);
    // The lookup above is empty at once, but the object itself disappears only when events are
    // processed, hence the retry.
    QTRY_VERIFY(pRecord.isNull());
    CPublicClientController::Instance()->SetToolbarConfig(ToolbarStruct());
}

// The first eight places serve the live side and the last four the playback side. A code that does
// not belong at its place adds no button, and a repeated code adds one: 1, 1 gives a single 4 and
// 9, 9 a single 22. Ids 30 and 28 close each expected list whatever the codes are.
void TestStreamPlayToolBar::unknownCodes_data()
{
    QTest::addColumn<ToolbarStruct>("config");
    QTest::addColumn<QList<int>>("live");
    QTest::addColumn<QList<int>>("playback");
    QTest::newRow("codes outside both ranges")
        << Config({-1, 1, 99, 2, 12, 6, 0, 7, 8, 1000, 11, 9}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1})
        << QList<int>{4, 9, 13, 3, 18, 30} << QList<int>{17, 23, 22, 28};
    QTest::newRow("playback codes at live places, live codes at playback places")
        << Config({8, 9, 10, 11, 4, 3, 5, 1, 0, 2, 6, 7}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1})
        << QList<int>{14, 10, 11, 4, 30} << QList<int>{28};
    QTest::newRow("a code twice") << Config({1, 1, 2, 3, 4, 5, 6, 7, 9, 9, 10, 11}, {1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0})
                                  << QList<int>{4, 30} << QList<int>{22, 28};
}

void TestStreamPlayToolBar::unknownCodes()
{
    QFETCH(ToolbarStruct, config);
    QFETCH(QList<int>, live);
    QFETCH(QList<int>, playback);
    QVERIFY(NewTile(kAllButtonItems, kAllPlaybackIds));
    CPublicClientController::Instance()->SetToolbarConfig(config);
    // The configuration is kept as it was given, odd codes included. They are skipped when buttons
    // are made, not removed from the stored order.
    QCOMPARE(ToolBar()->GetToolbarConfig().order, config.order);
    QCOMPARE(SideIds(CStreamPlayToolBar::RightSide), live);
    // Only the side of the current mode can be read through SideIds(), so the playback half of the
    // row needs this switch.
    m_pTile->TimeSliderBar()->SetMode(Bar::PlaybackMode, false);
    QCOMPARE(SideIds(CStreamPlayToolBar::RightSide), playback);
    CPublicClientController::Instance()->SetToolbarConfig(ToolbarStruct());
}

// These buttons do not simply follow their action as Snapshot does. Their visibility needs both
// live mode and a flag set on the bar, and a change of the action must not override that.
void TestStreamPlayToolBar::flagButtonsStayHiddenWhenTheirActionChanges()
{
    QVERIFY(NewTile(kAllButtonItems, kAllPlaybackIds));
    m_pTile->TimeSliderBar()->show();
    QToolButton* pOpen = ToolBar()->GetLiveButton(Live::OpenDoorAction);
    QToolButton* pUnlock = ToolBar()->GetLiveButton(Live::UnlockDoorAction);
    QToolButton* pLock = ToolBar()->GetLiveButton(Live::Lock2Action);
    QVERIFY(pOpen && pUnlock && pLock);
    QTRY_VERIFY(ToolBar()->GetLiveButton(Live::SnapshotAction)->isVisible());
    QVERIFY(!pOpen->isVisible());
    // The menu changes the action (live view started); the flag still rules.
    m_pTile->MenuMgr()->GetAction(Live::OpenDoorAction)->setEnabled(true);
    // Switching the enabled state on and off makes the action report changes. A button that copied
    // its action's visibility on each report would appear here.
    m_pTile->MenuMgr()->GetAction(Live::OpenDoorAction)->setEnabled(false);
    QVERIFY(!pOpen->isVisible());

    m_pTile->TimeSliderBar()->SetDoorButtonsVisible(true);
    QVERIFY(pOpen->isVisible());
    // The first argument governs the unlock button and the second the lock button. Both
    // combinations are tried, so swapped arguments would be noticed.
    m_pTile->TimeSliderBar()->SetIntercomDoorButtonsVisible(false, true);
    QVERIFY(!pUnlock->isVisible());
    QVERIFY(pLock->isVisible());
    m_pTile->TimeSliderBar()->SetIntercomDoorButtonsVisible(true, false);
    QVERIFY(pUnlock->isVisible());
    QVERIFY(!pLock->isVisible());

    // In playback the door buttons are off the bar whatever the flag says.
    m_pTile->TimeSliderBar()->SetMode(Bar::PlaybackMode, false);
    QVERIFY(!pOpen->isVisible());
    m_pTile->TimeSliderBar()->SetDoorButtonsVisible(true);
    QVERIFY(!pOpen->isVisible());
    // The flag set during playback had no visible effect then, but it is remembered and applies as
    // soon as live mode returns.
    m_pTile->TimeSliderBar()->SetMode(Bar::LiveMode, false);
    QVERIFY(pOpen->isVisible());
}

// Unlike the door flags, which act at once, this flag is only stored and takes effect with the
// next SetMode(), in both directions: showing and hiding each need their own mode call.
void TestStreamPlayToolBar::manualThermometryWaitsForTheModeSwitch()
{
    QVERIFY(NewTile(kAllButtonItems, kAllPlaybackIds));
    m_pTile->TimeSliderBar()->show();
    QToolButton* pButton = ToolBar()->GetLiveButton(Live::ManualThermometryAction);
    QVERIFY(pButton);
    QTRY_VERIFY(ToolBar()->GetLiveButton(Live::SnapshotAction)->isVisible());
    QVERIFY(!pButton->isVisible());
    m_pTile->TimeSliderBar()->SetManualThermometryButtonVisible(true);
    QVERIFY(!pButton->isVisible());
    m_pTile->TimeSliderBar()->SetMode(Bar::LiveMode, false);
    QVERIFY(pButton->isVisible());
    m_pTile->TimeSliderBar()->SetManualThermometryButtonVisible(false);
    QVERIFY(pButton->isVisible());
    m_pTile->TimeSliderBar()->SetMode(Bar::LiveMode, false);
    QVERIFY(!pButton->isVisible());
}

void TestStreamPlayToolBar::menuUnderItsButton_data()
{
    QTest::addColumn<int>("action");
    QTest::newRow("instant playback lengths") << int(Live::InstantPlaybackAction);
    QTest::newRow("manual thermometry") << int(Live::ManualThermometryAction);
}

void TestStreamPlayToolBar::menuUnderItsButton()
{
    QFETCH(int, action);
    QVERIFY(NewTile(kAllButtonItems, kAllPlaybackIds));
    m_pTile->TimeSliderBar()->SetManualThermometryButtonVisible(true);
    // Needed after the flag has been set, because the thermometry button appears only with a mode
    // call, even if the mode stays live.
    m_pTile->TimeSliderBar()->SetMode(Bar::LiveMode, false);
    m_pTile->TimeSliderBar()->show();
    QToolButton* pButton = ToolBar()->GetLiveButton(action);
    QTRY_VERIFY(pButton && pButton->isVisible());
    m_pTile->MenuMgr()->GetAction(action)->setEnabled(true);
    QMenu* pExpected = action == Live::InstantPlaybackAction ? m_pTile->MenuMgr()->GetPlaybackMenu()
                                                             : m_pTile->MenuMgr()->GetManualThermometryMenu();
    QMenu* pShown = nullptr;
    QRect shownAt;
    QRect screen;
    // Must be scheduled before the click, since the click can stay inside the open menu's own
    // event loop until the menu closes. The results are compared right after the click without a
    // retry, so they have to be recorded from within that loop.
    QTimer::singleShot(0, this, [&] {
        // On a timeout this returns from the lambda only, not from the test. pShown then stays
        // null and the comparison after the click fails.
        QTRY_VERIFY(QApplication::activePopupWidget());
        pShown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (pShown) {
            // Position and screen are copied while the menu is open, because they are needed after
            // it has been closed.
            shownAt = pShown->geometry();
            screen = pShown->screen()->availableGeometry();
        }
        QApplication::activePopupWidget()->close();
    });
    QTest::mouseClick(pButton, Qt::LeftButton);
    QCOMPARE(pShown, pExpected);
    // Just under the button's left edge, unless the screen's edge pushes it back.
    const QPoint expected = pButton->mapToGlobal(QPoint(0, pButton->height() + 1));
    // QRect::right() is the last pixel inside, so right() + 1 is the first one outside. On a
    // screen from 0 to 1919, a menu at x 1800 fits with a width of 120, and with 121 it is pushed
    // back to end at 1919.
    if (expected.x() + shownAt.width() <= screen.right() + 1)
        QCOMPARE(shownAt.x(), expected.x());
    else
        QCOMPARE(shownAt.right(), screen.right());
    // Only a menu that fits below the button has its y checked. Where it goes otherwise is left
    // open.
    if (expected.y() + shownAt.height() <= screen.bottom() + 1)
        QCOMPARE(shownAt.y(), expected.y());
}

void TestStreamPlayToolBar::overflowGoesToTheExtension()
{
    // 14 buttons of 25 pixels do not fit into 200.
    QVERIFY(NewTile(kAllButtonItems, kAllPlaybackIds, 200));
    m_pTile->TimeSliderBar()->SetDoorButtonsVisible(true);
    m_pTile->TimeSliderBar()->SetIntercomDoorButtonsVisible(true, true);
    m_pTile->TimeSliderBar()->SetManualThermometryButtonVisible(true);
    // The mode call comes last because it applies the thermometry flag. With all flags set, as
    // many buttons as possible compete for the narrow bar.
    m_pTile->TimeSliderBar()->SetMode(Bar::LiveMode, false);
    m_pTile->TimeSliderBar()->show();
    QToolButton* pExtend = ToolBar()->GetExtendButton();
    QTRY_VERIFY(pExtend->isVisible());
    // A copy taken before the extension opens, so the later checks compare against the split that
    // the layout chose.
    const QList<QWidget*> extended = ToolBar()->GetExtendWidgets();
    QVERIFY(!extended.isEmpty());
    // The configured side keeps its place; the first side gives way from its end.
    for (int iId : {4, 9, 13, 30})
        QVERIFY(!extended.contains(ToolBar()->GetLiveButton(iId)));
    // The last button of the first side is the first to give way, so it is in the extension
    // whenever anything is. The click test further down relies on this.
    QVERIFY(extended.contains(ToolBar()->GetLiveButton(Live::RemainClosedAction)));
    for (QWidget* pWidget : ToolBar()->GetWidgets(CStreamPlayToolBar::LeftSide) +
                                ToolBar()->GetWidgets(CStreamPlayToolBar::RightSide))
        if (!extended.contains(pWidget)) {
            // Buttons that fit stay children of the bar and end left of the extend button, while
            // the others are moved to the extension area as their new parent.
            QVERIFY(pWidget->parentWidget() == ToolBar());
            QVERIFY(pWidget->geometry().right() < pExtend->x());
        }

    QVERIFY(!ToolBar()->IsExtendVisible());
    QTest::mouseClick(pExtend, Qt::LeftButton);
    QVERIFY(ToolBar()->IsExtendVisible());
    QWidget* pArea = ToolBar()->GetExtendArea();
    // Above the bar, its right edge on the extend button's.
    QCOMPARE(pArea->mapToGlobal(QPoint(pArea->width(), pArea->height())),
             pExtend->mapToGlobal(QPoint(pExtend->width(), 0)));
    for (QWidget* pWidget : extended) {
        QCOMPARE(pWidget->parentWidget(), pArea);
        QVERIFY(pWidget->isVisible());
    }
    // A button in the extension still drives its action.
    auto* pButton = qobject_cast<QToolButton*>(extended.last());
    QAction* pAction = m_pTile->MenuMgr()->GetAction(Live::RemainClosedAction);
    QCOMPARE(ToolBar()->GetLiveButton(Live::RemainClosedAction), pButton);
    pAction->setEnabled(true);
    QSignalSpy triggered(pAction, &QAction::triggered);
    QTest::mouseClick(pButton, Qt::LeftButton);
    QCOMPARE(triggered.count(), 1);

    // Going to playback hides the extension and brings the buttons home.
    m_pTile->TimeSliderBar()->SetMode(Bar::PlaybackMode, false);
    QVERIFY(!ToolBar()->IsExtendVisible());
    // The button changes parent back to the bar but is not recreated, so the pointer taken before
    // the mode change is still valid.
    QCOMPARE(pButton->parentWidget(), ToolBar());
}

// Opening the extension takes the pointer out of the tile, which sends the tile a leave event. The
// bar may hide only if the pointer is not in the extension either, and it then takes the extension
// with it.
void TestStreamPlayToolBar::leaveKeepsTheBarWhileThePointerIsInTheExtension()
{
    QVERIFY(NewTile(kAllButtonItems, kAllPlaybackIds, 150));
    m_pTile->TimeSliderBar()->SetDoorButtonsVisible(true);
    m_pTile->TimeSliderBar()->SetMode(Bar::LiveMode, false);
    m_pTile->TimeSliderBar()->show();
    QTRY_VERIFY(ToolBar()->GetExtendButton()->isVisible());
    QTest::mouseClick(ToolBar()->GetExtendButton(), Qt::LeftButton);
    QWidget* pArea = ToolBar()->GetExtendArea();
    QVERIFY(pArea->isVisible());
    const QPoint inArea = pArea->mapToGlobal(pArea->rect().center());

    // The check asks for the real cursor position, which a sent leave event does not change. So
    // the cursor is moved first and the event is sent afterwards.
    QCursor::setPos(inArea);
    // One event object on the stack serves all the sends, because sendEvent() delivers at once and
    // does not take ownership.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(m_pTile, &leave);
    QVERIFY(ToolBar()->IsMouseEnterExtend());
    QVERIFY(m_pTile->TimeSliderBar()->isVisible());

    // Leaving the extension for outside the tile takes the bar away with it.
    QCursor::setPos(m_pHolder->mapToGlobal(QPoint(m_pHolder->width() - 2, 2)));
    QVERIFY(!ToolBar()->IsMouseEnterExtend());
    QApplication::sendEvent(pArea, &leave);
    QVERIFY(!ToolBar()->IsExtendVisible());
    QVERIFY(!m_pTile->TimeSliderBar()->isVisible());

    // Without the extension the tile's leave hides the bar at once.
    m_pTile->TimeSliderBar()->show();
    QTest::mouseClick(ToolBar()->GetExtendButton(), Qt::LeftButton);
    QVERIFY(pArea->isVisible());
    // The cursor still stands in the holder's upper right corner from the step before, so it is
    // outside the extension although the extension is open.
    QApplication::sendEvent(m_pTile, &leave);
    QVERIFY(!m_pTile->TimeSliderBar()->isVisible());
    QVERIFY(!ToolBar()->IsExtendVisible());
}

// Supplies main() with a QApplication and runs the private slots. The class with Q_OBJECT is
// declared in this source file, so the generated moc code has to be included after it.
QTEST_MAIN(TestStreamPlayToolBar)
#include "tst_StreamPlayToolBar.moc"
