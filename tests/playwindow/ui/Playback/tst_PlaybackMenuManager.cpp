// The playback context menu: entries per id list, their states and labels,
// the id each keeps, and the record every choice sends.

#include "ui/Playback/ConvertPlaybackMenuWidget.h"
#include "ui/Playback/PlaybackMenuManager.h"
#include "ui/Playback/PrecisePositionMenuWidget.h"

#include <calyxguitoolkit/Action.h>
#include <featrix/RecordAbility.h>

#include <QCalendarWidget>
#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTimeEdit>
#include <QTimer>
#include <QtTest>

#include <functional>

using CalyxGUIToolkit::CAction;
using CalyxPlayWindow::CConvertPlaybackMenuWidget;
using CalyxPlayWindow::CPlaybackMenuManager;
using CalyxPlayWindow::CPrecisePositionMenuWidget;
using CalyxPlayWindow::PlaybackMenuParam;

namespace {

// Both ends are included. The ids run from 1 to 28 without gaps, as the creation table below shows
// by listing an entry for each.
QList<int> AllIds()
{
    QList<int> ids;
    for (int i = CPlaybackMenuManager::kFirstActionId; i <= CPlaybackMenuManager::kLastActionId; ++i)
        ids << i;
    return ids;
}

// The ids the alarm preview gives its tiles.
const QList<int> kAlarmPreviewIds{2, 3, 4, 5, 6, 8, 9, 11, 12, 13, 17, 19, 20, 22, 24, 28};

// Separators become "--", so one list comparison covers order and grouping. Hidden entries are
// listed too: "Pause" appears although it starts invisible.
QStringList Texts(const QMenu* pMenu)
{
    QStringList texts;
    for (const QAction* pAction : pMenu->actions())
        texts << (pAction->isSeparator() ? QStringLiteral("--") : pAction->text());
    return texts;
}

// Flattens a record into id|time|resolution|bit rate|frame rate so that a failed comparison prints
// readably. A plain choice of entry 17 gives "17|null|0|0|0", and a null time is spelled out
// instead of leaving an empty field.
QString Describe(const PlaybackMenuParam& param)
{
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(param.iActionId)
        .arg(param.dtDateTime.isNull() ? QStringLiteral("null") : param.dtDateTime.toString(Qt::ISODate))
        .arg(param.iResolution)
        .arg(param.iBitRate)
        .arg(param.iFrameRate);
}

// Couples a menu with a running log of the records it sends. The connected lambda keeps a pointer
// to the fixture, so the fixture must stay where it was built.
struct Fixture
{
    explicit Fixture(const QList<int>& ids = AllIds())
    {
        menu.InitMenu(ids);
        QObject::connect(&menu, &CPlaybackMenuManager::SignalPlaybackMenuTriggered,
                         [this](const PlaybackMenuParam& param) { sent << Describe(param); });
    }

    // Enables the entry and chooses it.
    void Choose(int iId)
    {
        // SetActionEnabled returns the entry, or null if the menu lacks it, so one call both
        // prepares the entry and proves it exists. Apart from 15 and 28, entries start disabled.
        QAction* pAction = menu.SetActionEnabled(iId, true);
        QVERIFY(pAction);
        pAction->trigger();
    }

    CPlaybackMenuManager menu{nullptr};
    // Filled directly during trigger(), because the connection is made within one thread; tests
    // can read it right after a choice without running the event loop.
    QStringList sent;
};

// Receives by the signature other parts connect with.
class Receiver : public QObject
{
    Q_OBJECT
public slots:
    // The parameter type is written with its namespace because SIGNAL and SLOT compare signatures
    // as text; a shorter spelling would not match the signal.
    void OnParam(const CalyxPlayWindow::PlaybackMenuParam& param) { received << Describe(param); }

public:
    QStringList received;
};

} // namespace

using Setter = std::function<void(CPlaybackMenuManager&, bool)>;
// QTest stores column values in QVariant-like form, so the function type must be known to the
// meta-type system. The macro has to stand at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(Setter)

class TestPlaybackMenuManager : public QObject
{
    Q_OBJECT

private slots:
    void recordTravelsQueuedByItsName();
    void entriesAtCreation_data();
    void entriesAtCreation();
    void eachEntryKeepsItsId();
    void orderAndSeparators_data();
    void orderAndSeparators();
    void subMenusComeWithTheirParent();
    void enabledAndVisibleStates();
    void hidingAllLeavesSubMenusAndTheExtraAction();
    void stateSetters_data();
    void stateSetters();
    void settersOnAbsentEntriesDoNothing();
    void choicesSendTheirIds_data();
    void choicesSendTheirIds();
    void actionsWithoutAnIdSendNothing();
    void extraActionReplacesTheLastOne();
    void precisePositionSendsTheMoment();
    void transcodingClosesTheMenuFirst();
    void convertAbilityOnlyWhenSupported();
    void execReturnsTheChoice_data();
    void execReturnsTheChoice();
};

void TestPlaybackMenuManager::recordTravelsQueuedByItsName()
{
    Fixture f;
    // A queued connection made with SIGNAL and SLOT finds the argument type by its written name.
    // If the record were not registered under this exact name, it could not be copied into the
    // event queue.
    QCOMPARE(QMetaType::type("CalyxPlayWindow::PlaybackMenuParam"), qMetaTypeId<PlaybackMenuParam>());
    Receiver receiver;
    QVERIFY(QObject::connect(&f.menu, SIGNAL(SignalPlaybackMenuTriggered(const CalyxPlayWindow::PlaybackMenuParam&)),
                             &receiver, SLOT(OnParam(const CalyxPlayWindow::PlaybackMenuParam&)),
                             Qt::QueuedConnection));
    // The choice only posts an event, so the receiver is still empty on the next line;
    // QTRY_COMPARE then runs the event loop until the record arrives.
    f.Choose(17);
    QVERIFY(receiver.received.isEmpty());
    QTRY_COMPARE(receiver.received, QStringList{"17|null|0|0|0"});
}

void TestPlaybackMenuManager::entriesAtCreation_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<int>("parentId");   // 0: top level

    struct Row
    {
        int iId;
        const char* pText;
        bool bEnabled;
        bool bVisible;
        int iParent;
    };
    // Just 15 and 28 start enabled, and just 3 starts hidden. Entries 11 to 13 sit below 10, and
    // 19 to 21 below 18; the rest are at top level.
    const Row rows[] = {
        {1, "Reverse Play", false, true, 0},
        {2, "Sequence Play", false, true, 0},
        {3, "Pause", false, false, 0},
        {4, "Stop", false, true, 0},
        {5, "Fast", false, true, 0},
        {6, "Slow", false, true, 0},
        {7, "Reverse Single Frame", false, true, 0},
        {8, "Play Single Frame", false, true, 0},
        {9, "Open Digital Zoom", false, true, 0},
        {10, "Tag Control", false, true, 0},
        {11, "Quick Add Tag", false, true, 10},
        {12, "Custom Add Tag", false, true, 10},
        {13, "Edit Tag", false, true, 10},
        {14, "Convert Play", false, true, 0},
        {15, "Enable Temperature Display", true, true, 0},
        {16, "Precise Position", false, true, 0},
        {17, "Snapshot", false, true, 0},
        {18, "Other Snapshot", false, true, 0},
        {19, "Print Snapshot", false, true, 18},
        {20, "Email Snapshot", false, true, 18},
        {21, "Custom Snapshot", false, true, 18},
        {22, "Start Recording", false, true, 0},
        {23, "Download", false, true, 0},
        {24, "Open Sound", false, true, 0},
        {25, "Switch Channel", false, true, 0},
        {26, "FishEye Expansion", false, true, 0},
        {27, "Panoramic View", false, true, 0},
        {28, "Preview", true, true, 0},
    };
    // The id in the row name keeps the names unique and lets a single entry be picked when running
    // the test.
    for (const Row& row : rows)
        QTest::addRow("%d %s", row.iId, row.pText)
            << row.iId << QString::fromLatin1(row.pText) << row.bEnabled << row.bVisible << row.iParent;
}

void TestPlaybackMenuManager::entriesAtCreation()
{
    QFETCH(int, id);
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    QFETCH(bool, visible);
    QFETCH(int, parentId);

    Fixture f;
    CAction* pAction = f.menu.GetAction(id);
    QVERIFY(pAction);
    QCOMPARE(pAction->text(), text);
    QCOMPARE(f.menu.IsActionEnabled(id), enabled);
    QCOMPARE(f.menu.IsActionVisible(id), visible);
    QVERIFY(!pAction->isCheckable());
    // An entry must hang in the menu its parent id names. For id 20 that is the sub-menu of entry
    // 18; for parent id 0 it is the menu itself.
    const QMenu* pHolder = parentId == 0 ? &f.menu : f.menu.GetAction(parentId)->menu();
    QVERIFY(pHolder);
    QVERIFY(pHolder->actions().contains(pAction));
    // The snapshot variants are text only; the rest carry an icon.
    QCOMPARE(pAction->icon().isNull(), id >= 19 && id <= 21);
}

void TestPlaybackMenuManager::eachEntryKeepsItsId()
{
    Fixture f;
    for (int iId : AllIds()) {
        const CAction* pAction = f.menu.GetAction(iId);
        QVERIFY(pAction);
        // The id is stored in the action's pair data under key 256. The literal is used on purpose
        // as a check on the key, while ActionIdOf covers the usual way of reading it.
        QCOMPARE(pAction->GetPairData(QVariant(256)).toUInt(), uint(iId));
        QCOMPARE(CPlaybackMenuManager::ActionIdOf(pAction), iId);
    }
    // These are the values just outside the id range, a negative one, and the storage key itself,
    // which must not be mistaken for an id.
    for (int iId : {-1, 0, 29, 256})
        QVERIFY2(!f.menu.GetAction(iId), qPrintable(QString::number(iId)));
    CAction foreign(QStringLiteral("foreign"), nullptr);
    // ActionIdOf answers 0 when there is no valid id, which is unambiguous because ids start at 1.
    // The cases here are a missing pair, a text that is no number, the out-of-range 29, and a
    // plain QAction without pair data.
    QCOMPARE(CPlaybackMenuManager::ActionIdOf(&foreign), 0);
    foreign.InsertPairData(QVariant(256), QVariant(QStringLiteral("seven")));
    QCOMPARE(CPlaybackMenuManager::ActionIdOf(&foreign), 0);
    foreign.InsertPairData(QVariant(256), QVariant(29));
    QCOMPARE(CPlaybackMenuManager::ActionIdOf(&foreign), 0);
    QAction plain(QStringLiteral("plain"), nullptr);
    QCOMPARE(CPlaybackMenuManager::ActionIdOf(&plain), 0);
}

void TestPlaybackMenuManager::orderAndSeparators_data()
{
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<QStringList>("texts");

    // The menu has a fixed order that differs from the numbering: 8 comes before 7, and 15 follows
    // 9. Separators close the groups before "Preview", and sub-menu entries such as 11 do not
    // appear at this level.
    QTest::newRow("all") << AllIds()
                         << QStringList{"Reverse Play",
                                        "Sequence Play",
                                        "Pause",
                                        "Stop",
                                        "Fast",
                                        "Slow",
                                        "Play Single Frame",
                                        "Reverse Single Frame",
                                        "Open Digital Zoom",
                                        "Enable Temperature Display",
                                        "--",
                                        "Tag Control",
                                        "--",
                                        "Convert Play",
                                        "--",
                                        "Precise Position",
                                        "Snapshot",
                                        "Other Snapshot",
                                        "Start Recording",
                                        "Download",
                                        "Open Sound",
                                        "Switch Channel",
                                        "--",
                                        "FishEye Expansion",
                                        "--",
                                        "Panoramic View",
                                        "--",
                                        "Preview"};
    // Sixteen ids yield eleven entries: 11, 12, 13, 19 and 20 are left out because their parents
    // 10 and 18 are not in the list.
    QTest::newRow("alarm preview") << kAlarmPreviewIds
                                   << QStringList{"Sequence Play", "Pause", "Stop", "Fast", "Slow",
                                                  "Play Single Frame", "Open Digital Zoom", "--", "Snapshot",
                                                  "Start Recording", "Open Sound", "--", "Preview"};
    // The last group gets no separator, and the empty groups before it leave none behind.
    QTest::newRow("only preview") << QList<int>{28} << QStringList{"Preview"};
    // The ids are given as 28, 26, 1 but appear in menu order, so the list selects entries and
    // does not arrange them.
    QTest::newRow("list order ignored") << QList<int>{28, 26, 1} << QStringList{"Reverse Play", "--",
                                                                                "FishEye Expansion", "--", "Preview"};
    // A separator follows a group as soon as the group has an entry, even when nothing comes after
    // it.
    QTest::newRow("frames, then a separator") << QList<int>{7, 8}
                                              << QStringList{"Play Single Frame", "Reverse Single Frame", "--"};
    QTest::newRow("sub-menu parents") << QList<int>{18, 14, 10}
                                      << QStringList{"Tag Control", "--", "Convert Play", "--", "Other Snapshot",
                                                     "--"};
    // Ids outside 1 to 28 are skipped without creating an entry or a separator.
    QTest::newRow("unknown ids") << QList<int>{0, 29, -3} << QStringList{};
    QTest::newRow("none") << QList<int>{} << QStringList{};
}

void TestPlaybackMenuManager::orderAndSeparators()
{
    QFETCH(QList<int>, ids);
    QFETCH(QStringList, texts);
    Fixture f(ids);
    QCOMPARE(Texts(&f.menu), texts);
}

void TestPlaybackMenuManager::subMenusComeWithTheirParent()
{
    // Only the parents are listed, yet their sub-menus come complete; the child ids need not be
    // passed to InitMenu.
    Fixture f({10, 14, 16, 18});
    QCOMPARE(Texts(f.menu.GetAction(10)->menu()), (QStringList{"Quick Add Tag", "Custom Add Tag", "Edit Tag"}));
    QCOMPARE(Texts(f.menu.GetAction(18)->menu()),
             (QStringList{"Print Snapshot", "Email Snapshot", "Custom Snapshot"}));
    QVERIFY(qobject_cast<CConvertPlaybackMenuWidget*>(f.menu.GetAction(14)->menu()));
    QVERIFY(qobject_cast<CPrecisePositionMenuWidget*>(f.menu.GetAction(16)->menu()));
    // Being children of the main menu, the sub-menus are destroyed along with it.
    for (int iId : {10, 14, 16, 18})
        QCOMPARE(f.menu.GetAction(iId)->menu()->parent(), &f.menu);
    // Entry 20 was not listed, but GetAction finds it because building parent 18 registered it.
    QVERIFY(f.menu.GetAction(18)->menu()->actions().contains(f.menu.GetAction(20)));

    // Entries of a sub-menu are not built without their parent.
    Fixture lone({11, 12, 13, 19, 20, 21});
    for (int iId : {11, 12, 13, 19, 20, 21})
        QVERIFY(!lone.menu.GetAction(iId));
    QVERIFY(lone.menu.actions().isEmpty());
}

void TestPlaybackMenuManager::enabledAndVisibleStates()
{
    Fixture f(kAlarmPreviewIds);
    // The cast is there because QCOMPARE needs the same type on both sides, and SetActionEnabled
    // returns the base class pointer.
    QCOMPARE(f.menu.SetActionEnabled(4, true), static_cast<QAction*>(f.menu.GetAction(4)));
    QVERIFY(f.menu.IsActionEnabled(4));
    f.menu.SetActionEnabled(4, false);
    QVERIFY(!f.menu.IsActionEnabled(4));
    QVERIFY(!f.menu.IsActionVisible(3));
    f.menu.SetActionVisible(3, true);
    QVERIFY(f.menu.IsActionVisible(3));
    // Entries the list left out.
    QVERIFY(!f.menu.SetActionEnabled(1, true));
    // Showing an entry that was never built must neither crash nor create it, as the two queries
    // after it confirm.
    f.menu.SetActionVisible(1, true);
    QVERIFY(!f.menu.IsActionEnabled(1));
    QVERIFY(!f.menu.IsActionVisible(1));
    // Entry 15 starts enabled when it is built, so false here means absent and not merely
    // disabled.
    QVERIFY(!f.menu.IsActionEnabled(15));
}

void TestPlaybackMenuManager::hidingAllLeavesSubMenusAndTheExtraAction()
{
    Fixture f;
    // Declared after the fixture, so it is destroyed first; a QAction removes itself from the
    // menus that hold it.
    QAction extra(QStringLiteral("Extra"), nullptr);
    f.menu.SetExtraAction(&extra);
    f.menu.SetAllActionVisible(false);
    for (int iId : AllIds()) {
        // Hiding covers the top level. Entries 11 to 13 and 19 to 21 keep their own visible flag
        // although their parents are now hidden.
        const bool bInSubMenu = (iId >= 11 && iId <= 13) || (iId >= 19 && iId <= 21);
        QCOMPARE(f.menu.IsActionVisible(iId), bInSubMenu);
    }
    QVERIFY(extra.isVisible());
    f.menu.SetAllActionVisible(true);
    // Showing everything is not an undo of hiding: "Pause" was hidden at creation and is visible
    // afterwards.
    for (int iId : AllIds())
        QVERIFY2(f.menu.IsActionVisible(iId), qPrintable(QString::number(iId)));
}

void TestPlaybackMenuManager::stateSetters_data()
{
    QTest::addColumn<Setter>("setter");
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("state");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("toolTipFollows");

    const Setter zoom = [](CPlaybackMenuManager& m, bool b) { m.SetDigitalZoomState(b); };
    // This setter also returns the entry it changed, so the check sits inside the wrapper to fit
    // the common signature.
    const Setter temperature = [](CPlaybackMenuManager& m, bool b) {
        QCOMPARE(m.SetTemperatureDisplayState(b), static_cast<QAction*>(m.GetAction(15)));
    };
    const Setter record = [](CPlaybackMenuManager& m, bool b) { m.SetRecordState(b); };
    const Setter sound = [](CPlaybackMenuManager& m, bool b) { m.SetSoundState(b); };
    const Setter panoramic = [](CPlaybackMenuManager& m, bool b) { m.SetPanoramicState(b); };

    // The text names what a click would do next, not the present state: with zoom open it reads
    // "Close Digital Zoom".
    QTest::newRow("zoom open") << zoom << 9 << true << "Close Digital Zoom" << true;
    QTest::newRow("zoom closed") << zoom << 9 << false << "Open Digital Zoom" << true;
    QTest::newRow("temperature on") << temperature << 15 << true << "Disable Temperature Display" << true;
    QTest::newRow("temperature off") << temperature << 15 << false << "Enable Temperature Display" << true;
    QTest::newRow("recording") << record << 22 << true << "Stop Recording" << true;
    QTest::newRow("not recording") << record << 22 << false << "Start Recording" << true;
    QTest::newRow("sound open") << sound << 24 << true << "Close Sound" << true;
    QTest::newRow("sound closed") << sound << 24 << false << "Open Sound" << true;
    // The panoramic entry changes its text but leaves the tool tip alone, unlike the four setters
    // above.
    QTest::newRow("panoramic") << panoramic << 27 << true << "Original View" << false;
    QTest::newRow("original") << panoramic << 27 << false << "Panoramic View" << false;
}

void TestPlaybackMenuManager::stateSetters()
{
    QFETCH(Setter, setter);
    QFETCH(int, id);
    QFETCH(bool, state);
    QFETCH(QString, text);
    QFETCH(bool, toolTipFollows);

    Fixture f;
    QAction* pAction = f.menu.GetAction(id);
    pAction->setToolTip(QStringLiteral("before"));
    // Setting the opposite first, so the text really changes.
    setter(f.menu, !state);
    // The first call has already altered the tool tip, so the marker is set again. It is needed
    // because a QAction without a tool tip of its own reports its text, which would hide the
    // difference the panoramic rows look for.
    pAction->setToolTip(QStringLiteral("before"));
    setter(f.menu, state);
    QCOMPARE(pAction->text(), text);
    QCOMPARE(pAction->toolTip(), toolTipFollows ? text : QStringLiteral("before"));
    QVERIFY(!pAction->icon().isNull());
    // Changing the state must not enable the entry; 15 is the exception because it is enabled from
    // the start.
    QCOMPARE(f.menu.IsActionEnabled(id), id == 15);
}

void TestPlaybackMenuManager::settersOnAbsentEntriesDoNothing()
{
    Fixture f({28});
    f.menu.SetDigitalZoomState(true);
    // The setter that returns an entry reports its absence with null; the others have to pass over
    // it silently.
    QVERIFY(!f.menu.SetTemperatureDisplayState(true));
    f.menu.SetRecordState(true);
    f.menu.SetSoundState(true);
    f.menu.SetPanoramicState(true);
    QCOMPARE(Texts(&f.menu), QStringList{"Preview"});
    // The base's virtual reaches the menu's own.
    Fixture zoom({9});
    static_cast<CalyxPlayWindow::CBasePlayWndMenu&>(zoom.menu).SetDigitalZoomState(true);
    QCOMPARE(zoom.menu.GetAction(9)->text(), QStringLiteral("Close Digital Zoom"));
}

void TestPlaybackMenuManager::choicesSendTheirIds_data()
{
    QTest::addColumn<int>("id");
    // The sample mixes top-level and sub-menu entries, one hidden at creation (3) and ones enabled
    // from the start (15, 28). Entries 14 and 16 have their own tests, because their records carry
    // transcoding values or a time.
    for (int iId : {1, 3, 7, 9, 11, 13, 15, 17, 20, 21, 22, 25, 27, 28})
        QTest::addRow("%d", iId) << iId;
}

void TestPlaybackMenuManager::choicesSendTheirIds()
{
    QFETCH(int, id);
    Fixture f;
    f.Choose(id);
    // A plain choice fills in the id and leaves the time null and the three numbers at 0; exactly
    // one record may be sent.
    QCOMPARE(f.sent, QStringList{QStringLiteral("%1|null|0|0|0").arg(id)});
}

void TestPlaybackMenuManager::actionsWithoutAnIdSendNothing()
{
    Fixture f({1, 28});
    // An outside action sends nothing, even when it carries an id of its own.
    CAction extra(QStringLiteral("Extra"), nullptr);
    // 5 is a valid id, so it is the action's origin that must keep it silent, not a bad number.
    extra.InsertPairData(QVariant(256), QVariant(5));
    f.menu.SetExtraAction(&extra);
    QAction plain(QStringLiteral("Plain"), nullptr);
    f.menu.addAction(&plain);
    CAction stray(QStringLiteral("Stray"), nullptr);
    // 40 lies outside the id range, so this action stays silent although it was added straight to
    // the menu.
    stray.InsertPairData(QVariant(256), QVariant(40));
    f.menu.addAction(&stray);
    extra.trigger();
    plain.trigger();
    stray.trigger();
    QCOMPARE(f.sent, QStringList{});
    // Choosing a real entry at the end shows that the connection works, which gives the empty list
    // above its meaning.
    f.menu.GetAction(28)->trigger();
    QCOMPARE(f.sent, QStringList{"28|null|0|0|0"});
}

void TestPlaybackMenuManager::extraActionReplacesTheLastOne()
{
    Fixture f({28});
    QAction first(QStringLiteral("First"), nullptr);
    QAction second(QStringLiteral("Second"), nullptr);
    f.menu.SetExtraAction(&first);
    // The first extra action brings a separator that sets it off from the menu's own entries.
    QCOMPARE(Texts(&f.menu), (QStringList{"Preview", "--", "First"}));
    f.menu.SetExtraAction(&second);
    QCOMPARE(Texts(&f.menu), (QStringList{"Preview", "--", "Second"}));
    f.menu.SetExtraAction(nullptr);
    // Passing null takes out the action but leaves the separator. The next call uses that
    // separator again, so repeated changes do not pile up lines.
    QCOMPARE(Texts(&f.menu), (QStringList{"Preview", "--"}));
    f.menu.SetExtraAction(&first);
    QCOMPARE(Texts(&f.menu), (QStringList{"Preview", "--", "First"}));

    Fixture empty(QList<int>{});
    empty.menu.SetExtraAction(&first);
    // With no entries in front there is nothing to set apart, so no separator is added.
    QCOMPARE(Texts(&empty.menu), QStringList{"First"});
}

void TestPlaybackMenuManager::precisePositionSendsTheMoment()
{
    Fixture f({16});
    auto* pWidget = qobject_cast<CPrecisePositionMenuWidget*>(f.menu.GetAction(16)->menu());
    QVERIFY(pWidget);
    auto* pCalendar = pWidget->findChild<QCalendarWidget*>();
    auto* pTime = pWidget->findChild<QTimeEdit*>();
    QVERIFY(pCalendar && pTime);
    // Time and date come from two separate controls, and the record must join them: 14:25:36 and 9
    // November 2026 become 2026-11-09T14:25:36.
    pTime->setTime(QTime(14, 25, 36));
    pCalendar->setSelectedDate(QDate(2026, 11, 9));
    // The key goes to the table inside the calendar, since that is the widget that handles its
    // keyboard input. Return confirms the selected date, and this sends the record.
    QTest::keyClick(pCalendar->findChild<QTableView*>(), Qt::Key_Return);
    QCOMPARE(f.sent, QStringList{"16|2026-11-09T14:25:36|0|0|0"});
}

void TestPlaybackMenuManager::transcodingClosesTheMenuFirst()
{
    Fixture f({14, 28});
    auto* pWidget = qobject_cast<CConvertPlaybackMenuWidget*>(f.menu.GetAction(14)->menu());
    QVERIFY(pWidget);
    QStringList seen;
    // Visibility is noted while the signal is being delivered. Checking after the click could not
    // tell whether the menus closed before or after the record went out.
    QObject::connect(&f.menu, &CPlaybackMenuManager::SignalPlaybackMenuTriggered, [&] {
        seen << QStringLiteral("menu %1, widget %2").arg(f.menu.isVisible()).arg(pWidget->isVisible());
    });
    auto* pResolution = pWidget->findChild<QComboBox*>(QStringLiteral("m_pComboResolution"));
    auto* pFrameRate = pWidget->findChild<QComboBox*>(QStringLiteral("m_pComboFrameRate"));
    // The record carries the values behind the combo box entries, not their texts: "HD1080i" is
    // sent as 27 and "15" as 14. The bit rate is left as it stands and arrives as 1.
    pResolution->setCurrentIndex(pResolution->findText(QStringLiteral("HD1080i")));
    pFrameRate->setCurrentIndex(pFrameRate->findText(QStringLiteral("15")));

    // popup() returns at once, unlike exec(), so both menus can be open while the test goes on.
    // They must be visible first, or the closed state noted later would prove nothing.
    f.menu.popup(QPoint(10, 10));
    pWidget->popup(QPoint(200, 10));
    QTRY_VERIFY(f.menu.isVisible() && pWidget->isVisible());
    QTest::mouseClick(pWidget->findChild<QPushButton*>(QStringLiteral("CalyxGUIToolkit__CPushButton")),
                      Qt::LeftButton);
    QCOMPARE(f.sent, QStringList{"14|null|27|1|14"});
    QCOMPARE(seen, QStringList{"menu 0, widget 0"});
}

void TestPlaybackMenuManager::convertAbilityOnlyWhenSupported()
{
    // A single resolution with one bit rate and one frame rate makes the result easy to trace:
    // whatever is sent must come from this entry.
    Featrix::VideoResolutionEntryOfPlayConvert entry;
    entry.iResolution = 19;
    entry.strResolutionName = "HD720p";
    entry.bBitrateList = true;
    entry.bitrates = {11};
    entry.frameRates = {13};
    Featrix::RecordAbility ability;
    ability.convertResolutions = {entry};

    Fixture f({14});
    auto* pWidget = qobject_cast<CConvertPlaybackMenuWidget*>(f.menu.GetAction(14)->menu());
    auto* pResolution = pWidget->findChild<QComboBox*>(QStringLiteral("m_pComboResolution"));
    f.menu.SetConvertAbility(ability);
    // The support flag has not been set yet, so the offered resolution is ignored and the built-in
    // 16 stay.
    QCOMPARE(pResolution->count(), 16);
    ability.bConvertPlayback = true;
    f.menu.SetConvertAbility(ability);
    // Once the flag is set, the same data replaces the built-in list instead of being added to it.
    QCOMPARE(pResolution->count(), 1);
    QTest::mouseClick(pWidget->findChild<QPushButton*>(QStringLiteral("CalyxGUIToolkit__CPushButton")),
                      Qt::LeftButton);
    // With one choice per box, the default selection is 19, 11 and 13, and these values are sent
    // unchanged.
    QCOMPARE(f.sent, QStringList{"14|null|19|11|13"});

    // Without the transcoding entry there is nothing to hand it to.
    Fixture none({28});
    none.menu.SetConvertAbility(ability);
    QCOMPARE(Texts(&none.menu), QStringList{"Preview"});
}

void TestPlaybackMenuManager::execReturnsTheChoice_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("chosenId");
    QTest::newRow("enter on preview") << int(Qt::Key_Return) << 28;
    // Escape closes the menu without a choice, so ActionIdOf must give 0 for what Exec returns,
    // and no record may be sent.
    QTest::newRow("escape") << int(Qt::Key_Escape) << 0;
}

void TestPlaybackMenuManager::execReturnsTheChoice()
{
    QFETCH(int, key);
    QFETCH(int, chosenId);
    Fixture f({17, 28});
    // The key press is scheduled beforehand because Exec blocks until the menu closes; the timer
    // fires in the event loop that runs inside it.
    QTimer::singleShot(0, &f.menu, [&] {
        // Entry 28 is enabled from creation, so it can be picked without preparing it. It is made
        // active in the Escape case too, which shows that being highlighted does not count as
        // being chosen.
        f.menu.setActiveAction(f.menu.GetAction(28));
        QTest::keyClick(&f.menu, Qt::Key(key));
    });
    QAction* pChosen = f.menu.Exec(QPoint(20, 20));
    QCOMPARE(CPlaybackMenuManager::ActionIdOf(pChosen), chosenId);
    // The returned action and the signal must agree: Return on the preview entry yields 28 and one
    // record, Escape yields neither.
    QCOMPARE(f.sent, chosenId ? QStringList{QStringLiteral("%1|null|0|0|0").arg(chosenId)} : QStringList{});
    QVERIFY(!f.menu.isVisible());
}

// The moc output is included below because classes with Q_OBJECT are defined in this source file
// and not in a header.
QTEST_MAIN(TestPlaybackMenuManager)
#include "tst_PlaybackMenuManager.moc"
