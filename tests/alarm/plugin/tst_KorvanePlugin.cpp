// The plug-in object, its UI and database objects, as the host drives them.

#include "AbstractDBOperation.h"
#include "KorvanePlugin.h"
#include "KorvaneUI.h"
#include "PluginStateHolder.h"
#include "logical/Log/KorvaneLog.h"
#include "logical/Log/LogWorker.h"
#include "ui/CurrentAlarmDealMainFrame.h"

#include <LiveTestSupport.h>

#include <DatabaseQuery.h>
#include <TestDataDir.h>

#include <calyxdesk/IAbstractWidget.h>
#include <calyxguitoolkit/TabWidget.h>
#include <corvel/Simulation.h>
#include <tabulon/SQLite3.h>
#include <tessarel/DBCheck.h>
#include <tessarel/Simulation.h>

#include <QFile>
#include <QtTest>

#include <cstring>
#include <memory>

using namespace KorvanePlugin;

namespace {

// Byte offset of a virtual function in its table (Itanium ABI: the pointer to
// member holds offset + 1).
template <typename F>
std::ptrdiff_t VtableOffset(F f)
{
    // A pointer to member function is larger than one word under this ABI. Only its first word is
    // copied, the one with the table offset, and it has that meaning for virtual functions only.
    std::ptrdiff_t raw = 0;
    std::memcpy(&raw, &f, sizeof raw);
    return raw - 1;
}

// Finds the text anywhere in the message, and only among entries of the given level.
std::vector<Corvel::Simulation::LogEntry> EntriesContaining(const Corvel::Simulation::LogRecorder& recorder,
                                                            const char* pszLevel, const char* pszText)
{
    std::vector<Corvel::Simulation::LogEntry> found;
    for (const Corvel::Simulation::LogEntry& entry : recorder.Entries(pszLevel)) {
        if (entry.message.find(pszText) != std::string::npos)
            found.push_back(entry);
    }
    return found;
}

// Points the module at a data directory below a regular file: nothing can be created there.
bool UseUnusableDataDir(const CTestDataDir& dir)
{
    QFile blocker(dir.FilePath(QStringLiteral("blocker")));
    if (!blocker.open(QIODevice::WriteOnly))
        return false;
    blocker.close();
    // Has to happen before the plug-in's Init, which is the call that checks the database and is
    // expected to fail here.
    Corvel::Simulation::SetCurExeDir(dir.FilePath(QStringLiteral("blocker/data")).toStdString());
    return true;
}

// Reads the names over a connection of its own, so the result shows what is in the file itself.
// The sorting makes it comparable with a fixed list. SQLite lists its own sqlite_sequence here as
// well if a table uses AUTOINCREMENT.
QStringList Tables(const QString& strFile)
{
    Tabulon::CSQLite3Conn conn;
    conn.Open(strFile.toStdString(), false, std::string());
    Tabulon::CSQLite3Recordset rs;
    conn.Execute("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", rs);
    QStringList names;
    for (; !rs.IsEOF(); rs.Next())
        names << QString::fromStdString(rs.GetString(0));
    return names;
}

} // namespace

// Takes the plug-in through the host's order of calls, Init, CreateUI, DestroyUI and Uninit, and
// tests the import and the page on their own besides. Tests that touch the database create a
// CTestDataDir first, so that the plug-in works on files in that directory.
class TestKorvanePlugin : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // One test ends with a right refused and another counts the recorded right requests, so
        // rights and records are reset before each test.
        Tessarel::Simulation::GrantAllRights();
        Tessarel::Simulation::SetWidgetsShown(false);
        Tessarel::Simulation::ClearRecords();
    }

    // The host calls these functions by their position in the virtual table. Adding, removing or
    // moving one in the interface shifts those behind it, and a host built against the old order
    // would then call the wrong function.
    void slotOrderIsTheHosts()
    {
        using P = calyxdesk::IClientAppPluginAPI;
        const std::ptrdiff_t base = VtableOffset(&P::GetPluginName);
        // Turns a byte offset into a position counted from GetPluginName as 1. With 8-byte
        // pointers GetDBOperation lies 96 bytes further on, and 96 / 8 + 1 = 13.
        const auto slot = [base](std::ptrdiff_t offset) { return (offset - base) / std::ptrdiff_t(sizeof(void*)) + 1; };
        QCOMPARE(slot(VtableOffset(&P::SetLinkPreviewFlag)), 2);
        QCOMPARE(slot(VtableOffset(&P::OnHostNotify03)), 3);
        QCOMPARE(slot(VtableOffset(&P::OnHostNotify12)), 12);
        QCOMPARE(slot(VtableOffset(&P::GetDBOperation)), 13);
        QCOMPARE(slot(VtableOffset(&P::Init)), 14);
        QCOMPARE(slot(VtableOffset(&P::Uninit)), 15);
        QCOMPARE(slot(VtableOffset(&P::CreateUI)), 16);
        QCOMPARE(slot(VtableOffset(&P::DestroyUI)), 17);
        QCOMPARE(slot(VtableOffset(&P::GetUI)), 18);

        using W = calyxdesk::IAbstractWidget;
        // Positions count from GetWidgetKey here, so entries that stand before it in the table do
        // not matter.
        const std::ptrdiff_t wbase = VtableOffset(&W::GetWidgetKey);
        const auto wslot = [wbase](std::ptrdiff_t offset) {
            return (offset - wbase) / std::ptrdiff_t(sizeof(void*)) + 1;
        };
        QCOMPARE(wslot(VtableOffset(&W::GetWidget)), 9);
        QCOMPARE(wslot(VtableOffset(&W::UpdatePermission)), 13);
        QCOMPARE(wslot(VtableOffset(&W::RefreshLanguage)), 17);
    }

    void uiAndDBOperationAreNullBeforeTheirCalls()
    {
        CTestDataDir dir;
        CKorvanePlugin plugin;
        QCOMPARE(plugin.GetUI(), nullptr);
        QCOMPARE(plugin.GetDBOperation(), nullptr);
        // The name has to be available before Init.
        QCOMPARE(plugin.GetPluginName(), std::string("KorvanePlugin"));

        QVERIFY(plugin.Init());
        QVERIFY(plugin.GetDBOperation() != nullptr);
        QVERIFY(LogWorker().IsRunning());
        // Init prepares the database and the log only; the UI exists from CreateUI on.
        QCOMPARE(plugin.GetUI(), nullptr);
        calyxdesk::IAbstractAppUI* pUI = plugin.CreateUI();
        QVERIFY(pUI != nullptr);
        // GetUI hands out the object that CreateUI returned, not a second one.
        QCOMPARE(plugin.GetUI(), pUI);
        QVERIFY(pUI->GetAbstractWidget() != nullptr);

        plugin.DestroyUI();
        QCOMPARE(plugin.GetUI(), nullptr);
        plugin.DestroyUI(); // nothing held: nothing happens
        plugin.Uninit();
        QCOMPARE(plugin.GetDBOperation(), nullptr);
        QVERIFY(!LogWorker().IsRunning());
    }

    void initCreatesTheDatabaseFromTheHostSchema()
    {
        CTestDataDir dir;
        const QString strFile = dir.FilePath(QStringLiteral("CurrentKorvane"));
        // Makes sure that the file found after Init was created by Init.
        QVERIFY(!QFile::exists(strFile));
        CKorvanePlugin plugin;
        QVERIFY(plugin.Init());
        QVERIFY(QFile::exists(strFile));
        QCOMPARE(Tables(strFile), (QStringList{QStringLiteral("AlarmSubscription"), QStringLiteral("ProcessAlarmLog")}));
        plugin.Uninit();

        // A second start finds the file and keeps it.
        QVERIFY(plugin.Init());
        plugin.Uninit();
    }

    void failingDatabaseCheckLeavesInitFalse()
    {
        CTestDataDir dir;
        QVERIFY(UseUnusableDataDir(dir));

        Corvel::Simulation::LogRecorder recorder;
        CKorvanePlugin plugin;
        // The database check comes before the log starts, so after a failure neither the database
        // object nor the worker exists.
        QVERIFY(!plugin.Init());
        QCOMPARE(plugin.GetDBOperation(), nullptr);
        QVERIFY(!LogWorker().IsRunning());
        const auto fatal = recorder.Entries("FATAL");
        QCOMPARE(int(fatal.size()), 1);
        QVERIFY(QString::fromStdString(fatal[0].message).startsWith(QLatin1String("InitDatabase error, msg: ")));
        // The prefix alone is not enough: the reason for the failure has to follow it.
        QVERIFY(fatal[0].message.size() > std::strlen("InitDatabase error, msg: "));
        QCOMPARE(QString::fromStdString(fatal[0].tag), QStringLiteral("Korvane"));
    }

    // After a failed Init no worker will ever empty the queue, so queued writes would pile up for
    // as long as the host runs. They are dropped, and an error with a running count is reported at
    // intervals instead of once per write.
    void writesWhileTheLogIsStoppedAreCountedNotQueued()
    {
        CTestDataDir dir;
        QVERIFY(UseUnusableDataDir(dir));
        Corvel::Simulation::SetClock(LiveTest::kT0);

        CKorvanePlugin plugin;
        QVERIFY(!plugin.Init());
        // Created after Init, so it records the reports of the writes only.
        Corvel::Simulation::LogRecorder recorder;
        const ProcessAlarmLogRecord record(-1, LiveTest::kT0, "{HOST-1}", "a", "d", "1103", 1, "u", 1, 1, 0, 1, false);
        for (int i = 0; i < 1000; ++i)
            CKorvaneLog::InsertLog(record);
        CKorvaneLog::UpdateProcessStatus({record}, true);
        QCOMPARE(LogWorker().GetWorkTaskCount(), 0); // nothing waits for a worker that never runs

        auto reports = EntriesContaining(recorder, "ERROR", "not logged");
        // The first refused write reports at once with a count of 1. The others follow while the
        // clock stands still and stay silent.
        QCOMPARE(int(reports.size()), 1);
        QVERIFY(reports[0].message.find(": 1 alarms") != std::string::npos);
        // 11 seconds are enough for the next refused write to report again, now with the count
        // that has built up.
        Corvel::Simulation::AdvanceClock(11);
        CKorvaneLog::InsertLog(record);
        reports = EntriesContaining(recorder, "ERROR", "not logged");
        QCOMPARE(int(reports.size()), 2);
        QVERIFY2(reports[1].message.find(": 1001 alarms") != std::string::npos, reports[1].message.c_str());
        Corvel::Simulation::ResetClock();
    }

    // Two UIs are alive while the alarms arrive. If the pages did the logging, 7 alarms would
    // leave 14 rows, so the row count shows that logging does not depend on the number of pages.
    void eachAlarmIsLoggedOnceHoweverManyPagesListen()
    {
        CTestDataDir dir;
        Tessarel::Simulation::SetWidgetsShown(false);
        CKorvanePlugin plugin;
        QVERIFY(plugin.Init());
        // The host's second CreateUI leaves the first UI with its caller.
        std::unique_ptr<calyxdesk::IAbstractAppUI> pFirst(plugin.CreateUI());
        QVERIFY(plugin.CreateUI() != pFirst.get());

        constexpr int kAlarms = 7;
        for (int i = 0; i < kAlarms; ++i) {
            LiveTest::Alarm alarm;
            alarm.i64Time = LiveTest::kT0 + i;
            LiveTest::Emit(alarm);
        }
        plugin.DestroyUI();
        pFirst.reset();
        // Uninit finishes the queued inserts, so the count below must come after it.
        plugin.Uninit();
        QCOMPARE(QueryInt(dir.FilePath(QStringLiteral("CurrentKorvane")), "SELECT count(*) FROM ProcessAlarmLog"),
                 int64_t(kAlarms));
    }

    void linkPreviewFlag()
    {
        CKorvanePlugin plugin;
        // The flag lives in a shared holder and not in the plug-in object, so it outlasts this
        // test. That is why it is set back to 0 at the end.
        QCOMPARE(PluginStateHolder::Instance()->GetLinkPreviewFlag(), 0);
        plugin.SetLinkPreviewFlag(1);
        QCOMPARE(PluginStateHolder::Instance()->GetLinkPreviewFlag(), 1);
        plugin.SetLinkPreviewFlag(0);
        QCOMPARE(PluginStateHolder::Instance()->GetLinkPreviewFlag(), 0);
        // A value other than 0 and 1 comes back unchanged, so the flag is kept as a number and not
        // reduced to a yes or no.
        plugin.SetLinkPreviewFlag(7);
        QCOMPARE(PluginStateHolder::Instance()->GetLinkPreviewFlag(), 7);
        plugin.SetLinkPreviewFlag(0);
    }

    void importDB_data()
    {
        // The result is what ImportDB returns and the imports column says whether the row arrives.
        // They differ for a missing file: its name is accepted, so the call returns true, but
        // nothing is imported.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("result");
        QTest::addColumn<bool>("imports");
        QTest::newRow("path ending with the name") << "backup/CurrentKorvane" << true << true;
        QTest::newRow("other letter case") << "backup/currentkorvane" << false << false;
        QTest::newRow("extension after the name") << "backup/CurrentKorvane.db" << false << false;
        QTest::newRow("missing file with the name") << "missing/CurrentKorvane" << true << false;
    }

    void importDB()
    {
        QFETCH(QString, name);
        QFETCH(bool, result);
        QFETCH(bool, imports);

        CTestDataDir dir;
        // The destination starts with empty tables, so a row found later can only come from the
        // import.
        QVERIFY(dir.CreateDatabase());
        // A source file holding one alarm row, under every name of the table.
        QTemporaryDir source;
        QVERIFY(QDir().mkpath(source.filePath(QStringLiteral("backup"))));
        // The file exists under the refused names too, so a refusal is due to the name and not to
        // a missing file. Two of the names differ in letter case only and are separate files only
        // where the file system tells case apart.
        for (const QString& candidate : {QStringLiteral("backup/CurrentKorvane"), QStringLiteral("backup/currentkorvane"),
                                         QStringLiteral("backup/CurrentKorvane.db")}) {
            Tabulon::CSQLite3Conn conn;
            conn.Open(source.filePath(candidate).toStdString(), true, std::string());
            // The source has no AlarmSubscription table. The first data row expects an import
            // without an error message all the same, so a table missing from the source is no
            // failure.
            conn.Execute("CREATE TABLE ProcessAlarmLog (ID INTEGER PRIMARY KEY, OccurTime TEXT, StrGUID TEXT, "
                         "Address TEXT, DeviceName TEXT, CIDCode TEXT, UserType INTEGER, UserName TEXT, Zone INTEGER, "
                         "Partition INTEGER, Channel INTEGER, CIDEventType INTEGER, IsProcessed INTEGER)");
            conn.Execute("INSERT INTO ProcessAlarmLog (OccurTime, CIDCode) VALUES ('2026-01-02 03:04:05', '1103')");
        }
        CAbstractDBOperation operation;
        QCOMPARE(operation.ImportDB(source.filePath(name)), result);

        QCOMPARE(QueryInt(dir.FilePath(QStringLiteral("CurrentKorvane")), "SELECT count(*) FROM ProcessAlarmLog"),
                 int64_t(imports ? 1 : 0));
        // A message is expected only for a name that is accepted but brings nothing, as with the
        // missing file: !(true && !false) is false. A refused name returns false and leaves the
        // message empty.
        QCOMPARE(operation.ErrorMsg().isEmpty(), !(result && !imports));
    }

    void importIntoAFileWithRowsBringsEveryRow()
    {
        CTestDataDir dir;
        QVERIFY(dir.CreateDatabase());
        const QString strDest = dir.FilePath(QStringLiteral("CurrentKorvane"));
        {
            Tabulon::CSQLite3Conn conn;
            conn.Open(strDest.toStdString(), false, std::string());
            conn.Execute("INSERT INTO ProcessAlarmLog (ID, OccurTime, CIDCode) VALUES (1, '2026-01-01 00:00:00', '1130')");
            conn.Execute("INSERT INTO AlarmSubscription VALUES ('1103', 1), ('1130', 1)");
        }
        QTemporaryDir source;
        const QString strSource = source.filePath(QStringLiteral("CurrentKorvane"));
        {
            Tabulon::CSQLite3Conn conn;
            conn.Open(strSource.toStdString(), true, std::string());
            // Builds the source with the host's own schema, so it has the same keys and
            // constraints as a real file of this module.
            for (const QString& statement : Tessarel::HostSchema("CurrentKorvane"))
                conn.Execute(statement.toStdString());
            // Row 1 again, under the same id as the destination's own.
            conn.Execute("INSERT INTO ProcessAlarmLog (ID, OccurTime, CIDCode) VALUES (1, '2026-01-02 00:00:00', '1103'), "
                         "(2, '2026-01-03 00:00:00', '1103')");
            conn.Execute("INSERT INTO AlarmSubscription VALUES ('1103', 0), ('1401', 0)");
        }
        CAbstractDBOperation operation;
        QVERIFY(operation.ImportDB(strSource));
        QVERIFY2(operation.ErrorMsg().isEmpty(), qPrintable(operation.ErrorMsg()));
        // One row of the destination and two of the source. The imported row with id 1 meets an id
        // already in use and must get another one, neither replacing the old row nor being
        // skipped.
        QCOMPARE(QueryInt(strDest, "SELECT count(*) FROM ProcessAlarmLog"), int64_t(3));
        QCOMPARE(QueryInt(strDest, "SELECT count(*) FROM ProcessAlarmLog WHERE CIDCode = '1103'"), int64_t(2));
        // One choice per code: the imported one where both had the code.
        QCOMPARE(QueryInt(strDest, "SELECT count(*) FROM AlarmSubscription"), int64_t(3));
        QCOMPARE(QueryInt(strDest, "SELECT OrderStatus FROM AlarmSubscription WHERE CIDCode = '1103'"), int64_t(0));
        QCOMPARE(QueryInt(strDest, "SELECT OrderStatus FROM AlarmSubscription WHERE CIDCode = '1130'"), int64_t(1));
    }

    void dbNameListHoldsOnlyTheModulesName()
    {
        CAbstractDBOperation operation;
        // The list is filled beforehand to show that the call replaces the contents instead of
        // adding to them.
        std::vector<std::string> names = {"a", "b", "c"};
        operation.GetDBNameList(names);
        QCOMPARE(names, std::vector<std::string>{"CurrentKorvane"});
    }

    void frameDescribesThePage()
    {
        CKorvaneUI ui;
        calyxdesk::IAbstractWidget* pPage = ui.GetAbstractWidget();
        QVERIFY(pPage);
        // The key is the same text as the plug-in's name.
        QCOMPARE(pPage->GetWidgetKey(), QStringLiteral("KorvanePlugin"));
        QCOMPARE(pPage->GetNavigateTitle(), QStringLiteral("Current Korvane"));
        QCOMPARE(pPage->GetMenuTitle(), QStringLiteral("Current Korvane"));
        QCOMPARE(pPage->GetControlPanelTitle(), QStringLiteral("Current Korvane"));
        QCOMPARE(pPage->GetDescription(),
                 QStringLiteral("Real-time process CID alarm by alarm host,and search processing alarm info."));
        QVERIFY(!pPage->GetNavigateIcon().isNull());
        QVERIFY(!pPage->GetMenuIcon().isNull());
        QVERIFY(!pPage->GetControlPanelIcon().isNull());

        // The page object describes the widget for the host; the widget itself is the frame
        // checked from here on.
        QWidget* pFrame = pPage->GetWidget();
        QCOMPARE(pFrame->objectName(), QStringLiteral("CCurrentAlarmDealMainFrame"));
        auto* pTabs = pFrame->findChild<CalyxGUIToolkit::CTabWidget*>(QStringLiteral("tabWidget"));
        QVERIFY(pTabs);
        QCOMPARE(pTabs->count(), 2);
        QCOMPARE(pTabs->currentIndex(), 0);
        QCOMPARE(pTabs->tabText(0), QStringLiteral("Korvane"));
        QCOMPARE(pTabs->tabText(1), QStringLiteral("History"));
        QCOMPARE(pTabs->tabToolTip(1), QStringLiteral("History"));
        QVERIFY(!pTabs->tabIcon(0).isNull());
        QVERIFY(!pTabs->tabIcon(1).isNull());
        // The pages are found by object name, so renaming these widgets breaks the test even if
        // the page looks the same.
        QVERIFY(pTabs->widget(0)->findChild<QWidget*>(QStringLiteral("m_pCurrentKorvaneWidget")));
        QVERIFY(pTabs->widget(1)->findChild<QWidget*>(QStringLiteral("m_pHistoryKorvaneWidget")));

        // The frame keeps the second of the two sheets.
        QVERIFY(pFrame->styleSheet().contains(QLatin1String("dark working look")));
    }

    void frameFollowsTheAlarmHostRight()
    {
        // Refused before the frame is built, because its constructor already asks for the right.
        Tessarel::Simulation::SetRightGranted(420, false);
        CCurrentAlarmDealMainFrame frame;
        QVERIFY(!frame.isEnabled());
        const auto requests = Tessarel::Simulation::RightRequests();
        // Building the frame asks exactly once, with the frame itself as the parent.
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].iRight, 420);
        QCOMPARE(requests[0].iValue, 2);
        QCOMPARE(requests[0].iWay, 0);
        QCOMPARE(requests[0].pParent.data(), &frame);
        // Way 0: the refusal is silent.
        QVERIFY(Tessarel::Simulation::Notices().isEmpty());

        Tessarel::Simulation::SetRightGranted(420, true);
        // The frame changes its state when it is told to check again, so each change of the right
        // is followed by this call.
        frame.UpdatePermission();
        QVERIFY(frame.isEnabled());
        Tessarel::Simulation::SetRightGranted(420, false);
        frame.UpdatePermission();
        QVERIFY(!frame.isEnabled());
    }
};

// The tests create widgets, so unlike the log tests this one needs a full application object.
QTEST_MAIN(TestKorvanePlugin)
#include "tst_KorvanePlugin.moc"
