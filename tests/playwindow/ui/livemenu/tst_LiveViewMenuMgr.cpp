// The live-view context menu: its entries, order, sub-menus, toggles and
// the signals an operator's choice sends.

#include "ui/LiveViewMenuMgr.h"

#include <calyxguitoolkit/Action.h>
#include <calyxguitoolkit/Menu.h>

#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using Mgr = CLiveViewMenuMgr;

// Ids 39 and 40 are left out because those entries come into being through SetConfigSubMenu. Not
// every id in the range yields an action: GetAction stays null for 5, 23 and 28.
QList<int> AllIds()
{
    QList<int> ids;
    for (int i = 1; i <= 38; ++i)
        ids << i;
    return ids;
}

// Writes a menu as a list of texts with "--" for each separator, so order and grouping can be
// compared in one step. A null menu gives an empty list instead of a crash.
QStringList Texts(const QMenu* pMenu)
{
    QStringList texts;
    if (!pMenu)
        return texts;
    for (const QAction* pAction : pMenu->actions())
        texts << (pAction->isSeparator() ? QStringLiteral("--") : pAction->text());
    return texts;
}

// "#25/Lock2": entry 25, then its sub-menu's "Lock2"; "Playback/5min".
QAction* Find(Mgr& mgr, const QString& path)
{
    // Each part is looked up in the menu of the entry found before it, starting with the main
    // menu. As soon as a part is not found the result is null.
    const QStringList parts = path.split(QLatin1Char('/'));
    QAction* pAction = nullptr;
    const QMenu* pMenu = mgr.GetMainMenu();
    for (const QString& part : parts) {
        pAction = nullptr;
        // A number is looked up in the whole manager, whatever menu the path has reached. It is
        // needed where the text is not unique: entries 24 and 25 are both called "Unlock Door".
        if (part.startsWith(QLatin1Char('#'))) {
            pAction = mgr.GetAction(part.mid(1).toInt());
        } else if (pMenu) {
            for (QAction* pCandidate : pMenu->actions())
                if (pCandidate->text() == part)
                    pAction = pCandidate;
        }
        if (!pAction)
            return nullptr;
        // Null for an entry without a sub-menu, so a further text part then finds nothing.
        pMenu = pAction->menu();
    }
    return pAction;
}

// Every signal of the manager, written as text, in order.
class SignalLog
{
public:
    // The connections hold this object's address, so a log must not be copied or moved and has to
    // outlive the last signal of the manager it watches.
    explicit SignalLog(Mgr& mgr)
    {
        // The arguments are the entry's id, a time in seconds and a voice channel. Entries with
        // neither send -1 and 1, as in "triggered(3,-1,1)"; "Playback/5min" sends
        // "triggered(13,300,1)".
        QObject::connect(&mgr, &Mgr::SignalLiveViewActionTriggered, [this](Mgr::LiveViewActionType id, int t, uint c) {
            lines << QStringLiteral("triggered(%1,%2,%3)").arg(int(id)).arg(t).arg(c);
        });
        QObject::connect(&mgr, &Mgr::SignalLiveViewActionToggled, [this](Mgr::LiveViewActionType id, bool b) {
            lines << QStringLiteral("toggled(%1,%2)").arg(int(id)).arg(b);
        });
        QObject::connect(&mgr, &Mgr::SignalMenuShow, [this] { lines << QStringLiteral("menuShow"); });
        QObject::connect(&mgr, &Mgr::SignalLiveViewCheckActionTriggered, [this](Mgr::CheckActionType id, bool b) {
            lines << QStringLiteral("check(%1,%2)").arg(int(id)).arg(b);
        });
        QObject::connect(&mgr, &Mgr::SignalLiveManualThermometryCheckActionTriggered,
                         [this](Mgr::ManualThermomrtryActionType id, bool b) {
                             lines << QStringLiteral("thermometry(%1,%2)").arg(int(id)).arg(b);
                         });
        QObject::connect(&mgr, &Mgr::SignalDoorActionTriggered, [this](Mgr::LiveViewActionType id) {
            lines << QStringLiteral("door(%1)").arg(int(id));
        });
    }
    QStringList lines;
};

// A manager with its menu already built. The window is declared first so that it exists before the
// manager that is given its address, and is destroyed after it.
struct Fixture
{
    explicit Fixture(const QList<int>& ids = AllIds(), int iWindowType = 1)
    {
        // Has to come before CreateMenu, because the window type decides which entries the fire
        // menu gets.
        mgr.SetWindowType(iWindowType);
        mgr.CreateMenu(ids);
    }
    QWidget window;
    Mgr mgr{&window};
};

} // namespace

using Setter = std::function<void(CLiveViewMenuMgr&, bool)>;
// Lets a test row carry the setter to call, so one test body serves all the text toggles.
Q_DECLARE_METATYPE(Setter)

class TestLiveViewMenuMgr : public QObject
{
    Q_OBJECT

private slots:
    void registersItsMetaTypes();
    void entriesAtCreation_data();
    void entriesAtCreation();
    void getActionIsNullWhereNoEntryExists();
    void mainMenuOrderAndSeparators_data();
    void mainMenuOrderAndSeparators();
    void subMenus();
    void fireMenuFollowsTheWindowType();
    void choicesEmitTheirIds_data();
    void choicesEmitTheirIds();
    void voiceChannels();
    void configSubMenu();
    void textToggles_data();
    void textToggles();
    void openedStateOfZoomAndWindowPtz();
    void manualThermometryTypeAndDisplayState();
    void fireInfoCheckedSendsNothing();
    void elecAndSirenEntries();
    void extraAction();
    void showMenu();
    void settersWithoutEntriesDoNothing();
};

void TestLiveViewMenuMgr::registersItsMetaTypes()
{
    Fixture f;
    // Looked up by text, so each name must match the registered one letter for letter, class
    // prefix and unusual spelling included. Qt needs such names to pass these types through queued
    // connections.
    for (const char* name : {"CLiveViewMenuMgr::LiveViewActionType", "CLiveViewMenuMgr::CheckActionType",
                             "CLiveViewMenuMgr::ManualThermomrtryActionType"}) {
        const int type = QMetaType::type(name);
        QVERIFY2(type != QMetaType::UnknownType, name);
        // The enums travel as plain 4-byte values; a different underlying type would show here.
        QCOMPARE(QMetaType::sizeOf(type), 4);
    }
}

// The state right after CreateMenu, before any setter has run. Some texts change with the first
// call: entry 31 starts as "Enabled Manual Thermometry", but its setter writes "Enable Manual
// Temperature Display" or the "Disable" form.
void TestLiveViewMenuMgr::entriesAtCreation_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<bool>("subMenu");
    const struct
    {
        int id;
        const char* text;
        bool enabled;
        bool checkable;
        bool subMenu;
    } rows[] = {
        {1, "Open Elec", true, true, false},          {2, "Open Siren", true, true, false},
        {3, "Stop Preview", false, false, false},     {4, "Snapshot", false, false, false},
        {6, "Custom Snapshot", true, false, false},   {7, "Print Snapshot", true, false, false},
        {8, "Email Snapshot", true, false, false},    {9, "Start Recording", false, false, false},
        {10, "Open Window PTZ Control", false, false, false},
        {11, "Open Zoom", false, false, false},       {12, "Enable Track", false, false, false},
        {13, "Playback", true, false, true},          {14, "Start Talking", false, false, true},
        {15, "Start IP Talking", false, false, false}, {16, "Open Sound", false, false, false},
        {17, "Camera State", false, false, false},    {18, "Config", false, false, false},
        {19, "VCA Configuration", false, false, false}, {20, "Synchronize Time", false, false, false},
        {21, "FishEye Expansion", true, false, false}, {22, "Start Ball Linkage", true, false, false},
        {24, "Unlock Door", true, false, false},      {25, "Unlock Door", true, false, true},
        {26, "Lock1", true, false, false},            {27, "Lock2", true, false, false},
        {29, "Panoramic View", true, false, false},   {30, "Manual Thermometry", true, false, true},
        {31, "Enabled Manual Thermometry", true, false, false},
        {32, "Enable Temperature Display", true, false, false},
        {33, "Linkage Access Point", true, false, false},
        {34, "Door Action", true, false, true},       {35, "Open Door", true, false, false},
        {36, "Close Door", true, false, false},       {37, "Remain Open", true, false, false},
        {38, "Remain Closed", true, false, false},
    };
    // The id serves as the row name, so a failure names the entry at once.
    for (const auto& row : rows)
        QTest::addRow("%d", row.id) << row.id << QString::fromLatin1(row.text) << row.enabled << row.checkable
                                    << row.subMenu;
}

void TestLiveViewMenuMgr::entriesAtCreation()
{
    QFETCH(int, id);
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    QFETCH(bool, checkable);
    QFETCH(bool, subMenu);
    Fixture f;
    QAction* pAction = f.mgr.GetAction(id);
    QVERIFY(pAction);
    // The toolkit's own action class matters beyond looks: InsertElecAction takes its position
    // from the first entry of that class.
    QVERIFY(qobject_cast<CalyxGUIToolkit::CAction*>(pAction));
    // The window, not the manager or the menu, is the parent of the entries and sub-menus, so they
    // are deleted with it at the latest.
    QCOMPARE(pAction->parent(), &f.window);
    QCOMPARE(pAction->text(), text);
    QCOMPARE(pAction->isEnabled(), enabled);
    QCOMPARE(pAction->isCheckable(), checkable);
    QCOMPARE(pAction->menu() != nullptr, subMenu);
    if (pAction->menu())
        QCOMPARE(pAction->menu()->parent(), &f.window);
}

void TestLiveViewMenuMgr::getActionIsNullWhereNoEntryExists()
{
    Fixture full;
    // Covers the ids without an action of their own, the two configuration entries that are added
    // later, and values outside the range on both sides.
    for (int id : {0, 5, 23, 28, 39, 40, 41, -1})
        QVERIFY2(!full.mgr.GetAction(id), qPrintable(QString::number(id)));

    // With a partial list, entries that were not asked for stay null, and so do the two sub-menu
    // getters that depend on them.
    Fixture some({3, 4, 9});
    QVERIFY(some.mgr.GetAction(3));
    QVERIFY(!some.mgr.GetAction(13));
    QVERIFY(!some.mgr.GetAction(30));
    QVERIFY(!some.mgr.GetAction(10));
    QVERIFY(!some.mgr.GetPlaybackMenu());
    QVERIFY(!some.mgr.GetManualThermometryMenu());
    // The getters return the very menu their entry carries, so a change made through one is seen
    // through the other.
    QCOMPARE(full.mgr.GetPlaybackMenu(), full.mgr.GetAction(13)->menu());
    QCOMPARE(full.mgr.GetManualThermometryMenu(), full.mgr.GetAction(30)->menu());
}

// Position is fixed by the manager, not by the list. A separator closes a group when the group has
// an entry that asks for one, and the last group, with locks and doors, has none after it.
void TestLiveViewMenuMgr::mainMenuOrderAndSeparators_data()
{
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("everything") << AllIds()
                                << QStringList{"Open Elec", "Open Siren", "--", "Stop Preview", "--", "Snapshot",
                                               "Other Snapshot", "Start Recording", "Open Window PTZ Control",
                                               "Open Zoom", "Enable Track", "Playback", "Fire Info",
                                               "Manual Thermometry", "--", "Start Talking", "Start IP Talking",
                                               "Open Sound", "--", "Camera State", "Config", "VCA Configuration",
                                               "Synchronize Time", "Enable Temperature Display",
                                               "Enabled Manual Thermometry", "FishEye Expansion",
                                               "Start Ball Linkage", "Panoramic View", "Linkage Access Point",
                                               "--", "Unlock Door", "Unlock Door", "Door Action"};
    QTest::newRow("the list's order does not matter") << QList<int>{24, 3, 1}
                                                      << QStringList{"Open Elec", "--", "Stop Preview", "--",
                                                                     "Unlock Door"};
    // These four entries share a group with the configuration entries but do not bring its
    // separator, so "Unlock Door" follows directly.
    QTest::newRow("no separator after fish-eye, ball linkage, eagle, access point")
        << QList<int>{3, 21, 22, 29, 33, 24}
        << QStringList{"Stop Preview", "--", "FishEye Expansion", "Start Ball Linkage", "Panoramic View",
                       "Linkage Access Point", "Unlock Door"};
    // Entry 32 belongs to the same group and does bring the separator, even with a fish-eye entry
    // after it.
    QTest::newRow("temperature display brings the separator") << QList<int>{32, 21}
                                                              << QStringList{"Enable Temperature Display",
                                                                             "FishEye Expansion", "--"};
    // Ids 5 and 28 have no action to fetch with GetAction, yet they put "Other Snapshot" and "Fire
    // Info" into the menu.
    QTest::newRow("sub-menu parents alone form their group") << QList<int>{13, 28, 5}
                                                             << QStringList{"Other Snapshot", "Playback",
                                                                            "Fire Info", "--"};
    QTest::newRow("lock and door parents") << QList<int>{25, 34} << QStringList{"Unlock Door", "Door Action"};
}

void TestLiveViewMenuMgr::mainMenuOrderAndSeparators()
{
    QFETCH(QList<int>, ids);
    QFETCH(QStringList, texts);
    Fixture f(ids);
    QCOMPARE(Texts(f.mgr.GetMainMenu()), texts);
}

void TestLiveViewMenuMgr::subMenus()
{
    Fixture f;
    QCOMPARE(Texts(f.mgr.GetPlaybackMenu()), (QStringList{"30s", "1min", "3min", "5min", "8min", "10min"}));
    // The order is not that of the ids: print is 7, e-mail 8 and custom 6.
    QCOMPARE(Texts(Find(f.mgr, "Other Snapshot")->menu()),
             (QStringList{"Print Snapshot", "Email Snapshot", "Custom Snapshot"}));
    QCOMPARE(Texts(Find(f.mgr, "Fire Info")->menu()),
             (QStringList{"Show Fire Region", "Show Max. Temperature Info", "Show Max. Temperature Region",
                          "Show Fire Target"}));
    QCOMPARE(Texts(f.mgr.GetManualThermometryMenu()), (QStringList{"Cancel", "PointThermoemtry", "RegionThermometry"}));
    QCOMPARE(Texts(f.mgr.GetAction(25)->menu()), (QStringList{"Lock1", "Lock2"}));
    QCOMPARE(Texts(f.mgr.GetAction(34)->menu()), (QStringList{"Open Door", "Close Door", "Remain Open", "Remain Closed"}));
    QVERIFY(f.mgr.GetAction(14)->menu()->actions().isEmpty());   // the talk entry's channels come later
    // The fire entries show their state with a check mark, so they must be checkable and have no
    // icon in its place.
    for (QAction* pAction : Find(f.mgr, "Fire Info")->menu()->actions()) {
        QVERIFY(pAction->isCheckable());
        QVERIFY(pAction->icon().isNull());
    }
}

// With window type 0 the entry "Show Max. Temperature Info" is missing; type 1, the fixture's
// default, has all four.
void TestLiveViewMenuMgr::fireMenuFollowsTheWindowType()
{
    Fixture f(AllIds(), 0);
    QCOMPARE(Texts(Find(f.mgr, "Fire Info")->menu()),
             (QStringList{"Show Fire Region", "Show Max. Temperature Region", "Show Fire Target"}));
}

// Each choice should reach exactly one signal: doors, fire information, manual thermometry and the
// two toggles have their own, and the rest share the triggered signal.
void TestLiveViewMenuMgr::choicesEmitTheirIds_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("stop preview") << "#3" << QStringList{"triggered(3,-1,1)"};
    QTest::newRow("snapshot") << "#4" << QStringList{"triggered(4,-1,1)"};
    // The menu text is in minutes and the signal in seconds: 5 * 60 = 300.
    QTest::newRow("5min") << "Playback/5min" << QStringList{"triggered(13,300,1)"};
    QTest::newRow("30s") << "Playback/30s" << QStringList{"triggered(13,30,1)"};
    QTest::newRow("10min") << "Playback/10min" << QStringList{"triggered(13,600,1)"};
    QTest::newRow("print snapshot") << "Other Snapshot/Print Snapshot" << QStringList{"triggered(7,-1,1)"};
    QTest::newRow("custom snapshot") << "Other Snapshot/Custom Snapshot" << QStringList{"triggered(6,-1,1)"};
    // The talk entry has a sub-menu from the start, but while it is empty the entry still reports
    // itself, with channel 1.
    QTest::newRow("talk without channels") << "#14" << QStringList{"triggered(14,-1,1)"};
    QTest::newRow("config") << "#18" << QStringList{"triggered(18,-1,1)"};
    QTest::newRow("unlock door") << "#24" << QStringList{"triggered(24,-1,1)"};
    QTest::newRow("lock 2") << "#25/Lock2" << QStringList{"triggered(27,-1,1)"};
    QTest::newRow("access point") << "#33" << QStringList{"triggered(33,-1,1)"};
    QTest::newRow("manual temperature display") << "#31" << QStringList{"triggered(31,-1,1)"};
    QTest::newRow("remain open") << "Door Action/Remain Open" << QStringList{"door(37)"};
    QTest::newRow("open door") << "#35" << QStringList{"door(35)"};
    // The entry starts unchecked, so one trigger checks it and sends 1. The id is the position in
    // the check type, not an entry number of the main menu.
    QTest::newRow("fire target") << "Fire Info/Show Fire Target" << QStringList{"check(4,1)"};
    QTest::newRow("max temperature info") << "Fire Info/Show Max. Temperature Info" << QStringList{"check(2,1)"};
    // The choice is told by its type, 2 for a point; the flag that goes with it is 0.
    QTest::newRow("point thermometry") << "Manual Thermometry/PointThermoemtry" << QStringList{"thermometry(2,0)"};
    QTest::newRow("elec toggles") << "#1" << QStringList{"toggled(1,1)"};
    QTest::newRow("siren toggles") << "#2" << QStringList{"toggled(2,1)"};
    // A parent just opens its sub-menu; a signal here would look like a choice the operator never
    // made.
    QTest::newRow("sub-menu parents send nothing") << "#34" << QStringList{};
}

void TestLiveViewMenuMgr::choicesEmitTheirIds()
{
    QFETCH(QString, path);
    QFETCH(QStringList, expected);
    Fixture f;
    SignalLog log(f.mgr);
    QAction* pAction = Find(f.mgr, path);
    QVERIFY(pAction);
    // trigger() does nothing on a disabled action, and several entries, such as 3, 4, 14 and 18,
    // are created disabled.
    pAction->setEnabled(true);
    pAction->trigger();
    // Comparing the whole log also catches a second signal sent along with the expected one.
    QCOMPARE(log.lines, expected);
}

void TestLiveViewMenuMgr::voiceChannels()
{
    Fixture f;
    SignalLog log(f.mgr);
    QAction* pTalk = f.mgr.GetAction(14);
    // Three channels fill the talk entry's sub-menu, one entry for each. Their number, counted
    // from 1, is the third argument of the signal.
    f.mgr.SetVoiceChannels(3);
    QVERIFY(pTalk->menu());
    QCOMPARE(Texts(pTalk->menu()), (QStringList{"channel1", "channel2", "channel3"}));
    Find(f.mgr, "#14/channel2")->trigger();
    Find(f.mgr, "#14/channel3")->trigger();
    QCOMPARE(log.lines, (QStringList{"triggered(14,-1,2)", "triggered(14,-1,3)"}));

    // Kept to show that a repeated count leaves the very same menu in place instead of building an
    // equal one.
    QMenu* pChannels = pTalk->menu();
    f.mgr.SetVoiceChannels(3);   // the same count: nothing changes
    QCOMPARE(pTalk->menu(), pChannels);
    QCOMPARE(pChannels->actions().size(), 3);

    // With a single channel there is nothing to choose, so the sub-menu goes and the talk entry
    // itself sends channel 1 again.
    f.mgr.SetVoiceChannels(1);
    QVERIFY(!pTalk->menu());
    log.lines.clear();
    pTalk->setEnabled(true);
    pTalk->trigger();
    QCOMPARE(log.lines, QStringList{"triggered(14,-1,1)"});

    // Going back up builds a fresh list: two channels, with nothing left over from the earlier
    // three.
    f.mgr.SetVoiceChannels(2);
    QCOMPARE(Texts(pTalk->menu()), (QStringList{"channel1", "channel2"}));

    // Without a talk entry nothing happens.
    Fixture none({3});
    none.mgr.SetVoiceChannels(4);
    QVERIFY(!none.mgr.GetAction(14));
}

void TestLiveViewMenuMgr::configSubMenu()
{
    Fixture f;
    SignalLog log(f.mgr);
    QAction* pConfig = f.mgr.GetAction(18);
    pConfig->setEnabled(true);
    QVERIFY(!f.mgr.GetAction(39));

    // Called twice on purpose: the second call must not add "Basic" and "Advanced" again.
    f.mgr.SetConfigSubMenu(true);
    f.mgr.SetConfigSubMenu(true);
    QVERIFY(pConfig->menu());
    QCOMPARE(Texts(pConfig->menu()), (QStringList{"Basic", "Advanced"}));
    pConfig->trigger();   // carries the sub-menu: no signal of its own
    // Entries 39 and 40 can be fetched now that the sub-menu exists, and they send their own ids
    // rather than the parent's.
    f.mgr.GetAction(39)->trigger();
    f.mgr.GetAction(40)->trigger();
    QCOMPARE(log.lines, (QStringList{"triggered(39,-1,1)", "triggered(40,-1,1)"}));

    log.lines.clear();
    // Removing twice must be harmless, and the entry has to report its own choice again. If its
    // signal were connected on each call, the trigger below would be logged more than once.
    f.mgr.SetConfigSubMenu(false);
    f.mgr.SetConfigSubMenu(false);
    QVERIFY(!pConfig->menu());
    pConfig->trigger();
    QCOMPARE(log.lines, QStringList{"triggered(18,-1,1)"});   // connected once

    // Switching the sub-menu on after it was removed must again give two entries, not four.
    f.mgr.SetConfigSubMenu(true);
    QCOMPARE(Texts(pConfig->menu()), (QStringList{"Basic", "Advanced"}));
}

void TestLiveViewMenuMgr::textToggles_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<Setter>("setter");
    QTest::addColumn<QString>("onText");
    QTest::addColumn<QString>("offText");
    // Wraps a member function pointer in a Setter, so each row names the entry, its setter and the
    // two texts it should write.
    auto row = [](const char* name, int id, void (Mgr::*setter)(bool), const char* on, const char* off) {
        QTest::newRow(name) << id << Setter([setter](Mgr& m, bool b) { (m.*setter)(b); })
                            << QString::fromLatin1(on) << QString::fromLatin1(off);
    };
    row("zoom", 11, &Mgr::SetEZoomState, "Close Zoom", "Open Zoom");
    row("window PTZ", 10, &Mgr::SetWindowPTZState, "Close Window PTZ Control", "Open Window PTZ Control");
    row("record", 9, &Mgr::SetRecordState, "Stop Recording", "Start Recording");
    row("sound", 16, &Mgr::SetSoundState, "Close Sound", "Open Sound");
    row("talk", 14, &Mgr::SetTalkState, "Stop Talking", "Start Talking");
    row("IP talk", 15, &Mgr::SetIPTalkState, "Stop IP Talking", "Start IP Talking");
    row("ball linkage", 22, &Mgr::SetBallLinkageState, "Stop Ball Linkage", "Start Ball Linkage");
    row("eagle view", 29, &Mgr::SetEagleViewState, "Original View", "Panoramic View");
    row("temperature", 32, &Mgr::SetTemperatureDisplayState, "Disable Temperature Display",
        "Enable Temperature Display");
    row("manual temperature", 31, &Mgr::SetManualTemperatureDisplayState, "Disable Manual Temperature Display",
        "Enable Manual Temperature Display");
    row("track", 12, &Mgr::SetTrackState, "Enable Track", "Disable Track");
    row("elec", 1, &Mgr::SetElecState, "Close Elec", "Open Elec");
    row("siren", 2, &Mgr::SetSirenState, "Close Siren", "Open Siren");
    row("preview", 3, &Mgr::SetPreviewState, "Stop Preview", "Start Preview");
}

void TestLiveViewMenuMgr::textToggles()
{
    QFETCH(int, id);
    QFETCH(Setter, setter);
    QFETCH(QString, onText);
    QFETCH(QString, offText);
    Fixture f;
    SignalLog log(f.mgr);
    // Taken before the setters run: an entry that had an icon must still have one afterwards, and
    // one without must not gain it. The pictures themselves are not compared.
    const QIcon before = f.mgr.GetAction(id)->icon();
    setter(f.mgr, true);
    QCOMPARE(f.mgr.GetAction(id)->text(), onText);
    setter(f.mgr, false);
    QCOMPARE(f.mgr.GetAction(id)->text(), offText);
    QCOMPARE(f.mgr.GetAction(id)->icon().isNull(), before.isNull());
    // The setters follow a state that has changed elsewhere, so they must not report it back as an
    // operator's choice. This holds for the checkable entries 1 and 2 as well.
    QVERIFY(log.lines.isEmpty());
}

void TestLiveViewMenuMgr::openedStateOfZoomAndWindowPtz()
{
    Fixture f;
    // Both entries start closed, and each keeps its own state: opening zoom must not mark the
    // window PTZ control as opened.
    QVERIFY(!f.mgr.IsActionOpened(10));
    QVERIFY(!f.mgr.IsActionOpened(11));
    f.mgr.SetEZoomState(true);
    QVERIFY(f.mgr.IsActionOpened(11));
    QVERIFY(!f.mgr.IsActionOpened(10));
    f.mgr.SetWindowPTZState(true);
    QVERIFY(f.mgr.IsActionOpened(10));
    f.mgr.SetEZoomState(false);
    QVERIFY(!f.mgr.IsActionOpened(11));
    // Data stored on another action must not be taken for an opened state.
    f.mgr.GetAction(9)->setData(true);
    QVERIFY(!f.mgr.IsActionOpened(9));   // only zoom and window PTZ keep an opened state
}

// Types 1, 2 and 3 have their own text; 0, 7 and -1 stand for the values outside that range and
// get the general one, whose spelling differs from the text at creation.
void TestLiveViewMenuMgr::manualThermometryTypeAndDisplayState()
{
    Fixture f;
    const struct
    {
        int type;
        const char* text;
    } rows[] = {{2, "Point"}, {3, "Region"}, {1, "Cancel"}, {0, "Manual Thermomrtry"}, {7, "Manual Thermomrtry"},
                {-1, "Manual Thermomrtry"}};
    for (const auto& row : rows) {
        f.mgr.SetManualThermometryType(row.type);
        QCOMPARE(f.mgr.GetAction(30)->text(), QString::fromLatin1(row.text));
    }
    // The display state is true before any call, so switching it off comes first; otherwise the
    // test could not tell a working setter from an idle one.
    QVERIFY(f.mgr.GetManualTemperatureDisplayState());
    f.mgr.SetManualTemperatureDisplayState(false);
    QVERIFY(!f.mgr.GetManualTemperatureDisplayState());
    f.mgr.SetManualTemperatureDisplayState(true);
    QVERIFY(f.mgr.GetManualTemperatureDisplayState());
}

void TestLiveViewMenuMgr::fireInfoCheckedSendsNothing()
{
    // Both window types are run because their fire menus differ: three entries for 0 and four for
    // 1. The setter has to cope with the missing one.
    for (int windowType : {0, 1}) {
        Fixture f(AllIds(), windowType);
        SignalLog log(f.mgr);
        f.mgr.SetFireInfoChecked(true);
        for (QAction* pAction : Find(f.mgr, "Fire Info")->menu()->actions())
            QVERIFY(pAction->isChecked());
        f.mgr.SetFireInfoChecked(false);
        for (QAction* pAction : Find(f.mgr, "Fire Info")->menu()->actions())
            QVERIFY(!pAction->isChecked());
        // Checking by program stays silent, while the same change made by triggering an entry
        // sends the check signal.
        QVERIFY(log.lines.isEmpty());
    }
}

void TestLiveViewMenuMgr::elecAndSirenEntries()
{
    Fixture f({1, 2, 3});
    SignalLog log(f.mgr);
    // Removal takes the entries out of the menu but does not destroy them, which is why they can
    // be inserted again below. The separator of their group stays.
    f.mgr.RemoveElecAction();
    f.mgr.RemoveSirenAction();
    QCOMPARE(Texts(f.mgr.GetMainMenu()), (QStringList{"--", "Stop Preview", "--"}));
    f.mgr.InsertSirenAction();
    f.mgr.InsertElecAction();   // before the first toolkit entry, now the siren
    f.mgr.InsertElecAction();   // already there: once only
    // Separators are no toolkit entries: the first one stays on top.
    QCOMPARE(Texts(f.mgr.GetMainMenu()), (QStringList{"--", "Open Elec", "Open Siren", "Stop Preview", "--"}));

    // Unlike SetElecState, which changes the text in silence, changing the check mark is reported,
    // and only when it really changes: four calls give three signals.
    f.mgr.SetElecChecked(true);
    f.mgr.SetSirenChecked(true);
    f.mgr.SetSirenChecked(true);   // no change, no signal
    f.mgr.SetElecChecked(false);
    QCOMPARE(log.lines, (QStringList{"toggled(1,1)", "toggled(2,1)", "toggled(1,0)"}));

    // Insertion needs the entry to have been created.
    Fixture without({3});
    // Entry 1 was not in the list, so there is nothing to insert and the menu stays as it was.
    without.mgr.InsertElecAction();
    QCOMPARE(Texts(without.mgr.GetMainMenu()), (QStringList{"Stop Preview", "--"}));
}

void TestLiveViewMenuMgr::extraAction()
{
    Fixture f({3, 24});
    SignalLog log(f.mgr);
    // Both actions have no parent and live on the stack; the test owns them, and the manager
    // merely shows them.
    CalyxGUIToolkit::CAction first(QStringLiteral("Map"), nullptr);
    CalyxGUIToolkit::CAction second(QStringLiteral("Tag"), nullptr);
    f.mgr.SetExtraAction(&first);
    QCOMPARE(Texts(f.mgr.GetMainMenu()), (QStringList{"Stop Preview", "--", "Unlock Door", "Map"}));
    // There is room for one extra action: the new one takes the place of the old one instead of
    // joining it.
    f.mgr.SetExtraAction(&second);
    QCOMPARE(Texts(f.mgr.GetMainMenu()), (QStringList{"Stop Preview", "--", "Unlock Door", "Tag"}));
    // Even when wired to the manager, the extra action reports nothing.
    QObject::connect(&second, &QAction::triggered, &f.mgr, &Mgr::OnActionTriggered);
    // The manager must not take an action it did not create for one of its own entries and send an
    // id for it.
    second.trigger();
    QVERIFY(log.lines.isEmpty());
    f.mgr.SetExtraAction(nullptr);
    QCOMPARE(Texts(f.mgr.GetMainMenu()), (QStringList{"Stop Preview", "--", "Unlock Door"}));

    // Set before the menu is built: placed in the last group.
    QWidget window;
    Mgr early(&window);
    // The order of calls shows in the result: set before CreateMenu, the action stands ahead of
    // "Unlock Door", while set afterwards it comes last.
    early.SetExtraAction(&first);
    early.CreateMenu({24, 3});
    QCOMPARE(Texts(early.GetMainMenu()), (QStringList{"Stop Preview", "--", "Map", "Unlock Door"}));
}

void TestLiveViewMenuMgr::showMenu()
{
    // ShowMenu returns when the menu has closed, so the closing has to be arranged beforehand. The
    // timer fires inside the menu's own event loop, notes that a popup was up and closes it;
    // without it the test would hang.
    auto closeWhenShown = [](bool* pShown) {
        QTimer::singleShot(0, [pShown] {
            if (QWidget* pPopup = QApplication::activePopupWidget()) {
                *pShown = true;
                pPopup->close();
            }
        });
    };

    // An empty list: nothing is built, shown or sent.
    {
        QWidget window;
        Mgr mgr(&window);
        SignalLog log(mgr);
        mgr.CreateMenu({});
        QVERIFY(!mgr.GetMainMenu());
        // Must return by itself: no closing timer is set here, and there is no menu to run.
        mgr.ShowMenu(QPoint(10, 10));
        QVERIFY(log.lines.isEmpty());
    }
    Fixture f;
    SignalLog log(f.mgr);
    QStringList atShow;
    // Notes whether the menu is visible at the moment of the signal. Listeners can then still
    // adjust entries before the operator sees them.
    QObject::connect(&f.mgr, &Mgr::SignalMenuShow, [&] { atShow << QString::number(f.mgr.GetMainMenu()->isVisible()); });

    bool bShown = false;
    closeWhenShown(&bShown);
    f.mgr.ShowMenu(QPoint(10, 10));
    QVERIFY(bShown);
    QCOMPARE(log.lines, QStringList{"menuShow"});
    QCOMPARE(atShow, QStringList{"0"});   // sent before the menu runs

    log.lines.clear();
    // The announcement depends on the track entry: hidden, the menu still opens but menuShow is
    // not sent.
    f.mgr.SetActionVisible(12, false);   // the camera cannot track
    bShown = false;
    closeWhenShown(&bShown);
    f.mgr.ShowMenu(QPoint(10, 10));
    QVERIFY(bShown);
    QVERIFY(log.lines.isEmpty());

    // A menu built without entry 12 behaves like one where it is hidden: it is shown, and nothing
    // is announced.
    Fixture noTrack({3});
    SignalLog quiet(noTrack.mgr);
    bShown = false;
    closeWhenShown(&bShown);
    noTrack.mgr.ShowMenu(QPoint(10, 10));
    QVERIFY(bShown);
    QVERIFY(quiet.lines.isEmpty());
}

// Callers may use every setter here without knowing which entries the camera's menu has. With only
// entry 3 present, each call must leave menu, states and signals alone.
void TestLiveViewMenuMgr::settersWithoutEntriesDoNothing()
{
    Fixture f({3});
    SignalLog log(f.mgr);
    f.mgr.SetEZoomState(true);
    f.mgr.SetWindowPTZState(true);
    f.mgr.SetRecordState(true);
    f.mgr.SetTrackState(false);
    f.mgr.SetElecChecked(true);
    f.mgr.SetFireInfoChecked(true);
    f.mgr.SetManualThermometryType(2);
    f.mgr.SetPlaybackText(QStringLiteral("x"));
    f.mgr.SetCameraStateText(QStringLiteral("x"));
    f.mgr.SetConfigSubMenu(true);
    f.mgr.SetActionEnabled(13, true);
    f.mgr.SetActionVisible(5, false);
    // The state belongs to entry 31, which is missing here, so the getter below still gives the
    // initial true.
    f.mgr.SetManualTemperatureDisplayState(false);
    QVERIFY(!f.mgr.IsActionOpened(11));
    QVERIFY(f.mgr.GetManualTemperatureDisplayState());
    QCOMPARE(Texts(f.mgr.GetMainMenu()), (QStringList{"Stop Preview", "--"}));
    QVERIFY(log.lines.isEmpty());

    // The same kind of calls on a full menu, to show that the silence above came from the missing
    // entries and not from setters without effect.
    Fixture full;
    full.mgr.SetPlaybackText(QStringLiteral("Instant Playback"));
    full.mgr.SetCameraStateText(QStringLiteral("Stream: 4 Mbps"));
    QCOMPARE(full.mgr.GetAction(13)->text(), QStringLiteral("Instant Playback"));
    QCOMPARE(full.mgr.GetAction(17)->text(), QStringLiteral("Stream: 4 Mbps"));
    full.mgr.SetActionEnabled(3, true);
    QVERIFY(full.mgr.GetAction(3)->isEnabled());
}

// Menus and widgets need a full QApplication, so the variant without a GUI cannot be used here.
QTEST_MAIN(TestLiveViewMenuMgr)
#include "tst_LiveViewMenuMgr.moc"
