// The host library stand-in: the site, rights, look-ups, alarm delivery and the database check.

#include <DatabaseQuery.h>
#include <SiteBuilder.h>
#include <TestDataDir.h>

#include <calyxdesk/ICamera.h>
#include <calyxdesk/IRegion.h>
#include <calyxdesk/Simulation.h>
#include <corvel/FileUtil.h>
#include <corvel/LastError.h>
#include <tabulon/SQLite3.h>
#include <tessarel/ClientAlarmEventPool.h>
#include <tessarel/DBCheck.h>
#include <tessarel/InformationMgr.h>
#include <tessarel/LogicModel.h>
#include <tessarel/NoticePopup.h>
#include <tessarel/PublicClientController.h>
#include <tessarel/Simulation.h>

#include <QFile>
#include <QThread>
#include <QtTest>

namespace Sim = Tessarel::Simulation;

namespace {

// Camera 7 on zone 1 of the host; camera 8, of another category, on zones 1 and 3.
CSiteBuilder Site()
{
    CSiteBuilder site;
    // The tests rely on these two rights being the only ones granted: they also ask for 2 and 200
    // and expect a refusal.
    site.Rights({1, 420})
        .AlarmHost("1234", "{A}", 4, "Panel", "192.0.2.1")
        .Camera(7, "Gate", 101).OnDevice("{N}", 2).LinkedTo("1234", 1)
        .Camera(8, "Yard", 102).OnDevice("{N}", 3).LinkedTo("1234", 1).LinkedTo("1234", 3);
    return site;
}

// A check whose import is the host library's own Migrand call.
class CImportingCheck : public Tessarel::CBaseDBCheckImpl, public Tessarel::CDBCheckImplHelper
{
public:
    // With bImportFails set, ImportData() refuses before it opens either database.
    explicit CImportingCheck(bool bImportFails) : m_bImportFails(bImportFails) {}
    // The helper writes its error text into m_strError, the same string GetErrorMsg() returns, so
    // the tests can read why a check failed.
    int CheckDB() override { return CheckSingleDBExisted(m_strError, "CurrentKorvane"); }
    QString GetErrorMsg() override { return m_strError; }
    bool ImportData(QString& strError, const std::string& strSource, const std::string& strDest) override
    {
        // Both paths are noted before anything can fail. An empty m_strSource therefore means that
        // no import was asked for, and several tests rely on that.
        m_strSource = strSource;
        m_strDest = strDest;
        // Looked up while the import runs, since afterwards the finished file would be there in
        // any case.
        m_bFinalExistedDuringImport =
            QFile::exists(QString::fromStdString(Corvel::FileUtil::GetCurExeDirUtf8() + "CurrentKorvane"));
        if (m_bImportFails) {
            strError = QStringLiteral("refused");
            return false;
        }
        Tabulon::CSQLite3Conn source;
        source.Open(strSource, false, std::string());
        Tabulon::CSQLite3Conn dest;
        dest.Open(strDest, true, std::string());
        Tabulon::CSQLite3Recordset rs;
        // Copies the structure, not the rows: sqlite_master keeps the CREATE text of tables and
        // indexes. SQLite's automatic indexes have NULL there and come with their table, so they
        // are left out.
        source.Execute("SELECT sql FROM sqlite_master WHERE sql IS NOT NULL", rs);
        for (; !rs.IsEOF(); rs.Next())
            dest.Execute(rs.GetString(0));
        return true;
    }

    bool m_bImportFails;
    QString m_strError;
    std::string m_strSource;
    std::string m_strDest;
    // Stays false if no import ran, so it tells something only together with a filled m_strSource.
    bool m_bFinalExistedDuringImport = false;
};

} // namespace

// The tests share the host's single controller and the simulation's global state, so each relies
// on init() to put the site, the records and the widget switch back.
class TestTessarel : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row. A test may therefore replace
    // the site or turn widgets on without putting them back.
    void init()
    {
        Sim::SetWidgetsShown(false);
        Sim::ClearRecords();
        QVERIFY(Site().Load());
    }

    void siteLookUps()
    {
        CPublicClientController* pController = CPublicClientController::Instance();
        calyxdesk::ICamera* pCamera = pController->GetICameraByID(7);
        QVERIFY(pCamera);
        QCOMPARE(pCamera->GetCameraName(), std::string("Gate"));
        QCOMPARE(pCamera->GetDeviceCategory(), 101);
        QCOMPARE(pCamera->GetChannelNumber(), 2);
        QCOMPARE(pCamera->GetCameraStruct().iCameraID, 7);
        QCOMPARE(pController->GetICameraByID(99), nullptr);

        QVERIFY(pController->GetIDeviceByGUID("{A}"));
        QVERIFY(pController->GetIDeviceByGUID("{N}"));
        // An empty GUID must match no device rather than the first one or one without a GUID.
        QCOMPARE(pController->GetIDeviceByGUID(""), nullptr);

        calyxdesk::IRegion* pRegion = pController->GetIRegionByDeviceAndRegionNo("{A}", 101, 1);
        QVERIFY(pRegion);
        calyxdesk::RegionLinkageInfo info;
        pRegion->GetLinkageInfo(info, 400);
        // Both cameras are linked to zone 1 and come in the order of the site, 7 before 8.
        QCOMPARE(info.vecCameraID, (std::vector<int>{7, 8}));

        calyxdesk::RegionLinkageInfo none;
        // Zone 0 exists but has no camera linked to it, so the region is found and its linkage is
        // merely empty. A zone outside the host gives no region at all, as checked below.
        pController->GetIRegionByDeviceAndRegionNo("{A}", 101, 0)->GetLinkageInfo(none, 400);
        QVERIFY(none.vecCameraID.empty());
        QCOMPARE(none.iReserved, -1);

        QCOMPARE(pController->GetIRegionByDeviceAndRegionNo("{A}", 101, 4), nullptr); // zones 0..3
        QCOMPARE(pController->GetIRegionByDeviceAndRegionNo("{A}", 101, -1), nullptr);
        // Host and zone are right here, but the middle argument has to match too: 101 finds the
        // region, 100 does not.
        QCOMPARE(pController->GetIRegionByDeviceAndRegionNo("{A}", 100, 1), nullptr);

        Tessarel::Simulation::AlarmHostSetup host;
        QVERIFY(Sim::FindAlarmHostByAccount("1234", host));
        QCOMPARE(host.strGUID, std::string("{A}"));
        QVERIFY(!Sim::FindAlarmHostByAccount("9999", host));
    }

    // A group per device, its cameras under it; a new site takes the old rows
    // away while their cameras still exist, as the host does before deleting them.
    void encodeGroupModelFollowsTheSite()
    {
        Tessarel::CLogicModel* pModel = CPublicClientController::Instance()->GetEncodeGroupMgrModel();
        QVERIFY(pModel);
        // Both cameras sit on device {N}, so they share one group. The alarm host {A} carries no
        // camera and gets no row.
        QCOMPARE(pModel->rowCount(), 1);
        const QModelIndex miGroup = pModel->index(0, 0);
        QCOMPARE(miGroup.data().toString(), QStringLiteral("{N}"));
        QCOMPARE(pModel->rowCount(miGroup), 2);
        QCOMPARE(pModel->index(0, 0, miGroup).data().toString(), QStringLiteral("Gate"));
        QCOMPARE(pModel->index(1, 0, miGroup).data(Tessarel::CLogicModel::CameraIDRole).toUInt(), 8u);
        QCOMPARE(pModel->FindCameraByCameraID(8), CPublicClientController::Instance()->GetICameraByID(8));
        QCOMPARE(pModel->FindCameraByCameraID(9), nullptr);

        int iRemovedRows = 0;
        bool bCamerasAliveWhileRemoved = true;
        // Without a receiver object the lambda runs directly inside the signal, so it sees the
        // site as it is at the moment of removal. It holds references to the two locals above and
        // is disconnected before they go.
        const QMetaObject::Connection connection = QObject::connect(
            pModel, &QAbstractItemModel::rowsAboutToBeRemoved, [&](const QModelIndex&, int iFirst, int iLast) {
                // The signal's range includes both ends: first 0 and last 0 mean one row.
                iRemovedRows += iLast - iFirst + 1;
                bCamerasAliveWhileRemoved = bCamerasAliveWhileRemoved && Sim::FindCamera(7) && Sim::FindCamera(8);
            });
        QVERIFY(Sim::LoadSite(R"({ "cameras": [ { "id": 9, "name": "Hall", "deviceGuid": "{M}" } ] })"));
        QObject::disconnect(connection);
        // One row, not three: the two cameras leave with their group and are not announced
        // separately.
        QCOMPARE(iRemovedRows, 1);
        QVERIFY(bCamerasAliveWhileRemoved);
        // The model object outlives a change of site, so a view that holds the pointer need not
        // fetch it again.
        QCOMPARE(CPublicClientController::Instance()->GetEncodeGroupMgrModel(), pModel);
        QCOMPARE(pModel->FindCameraByCameraID(7), nullptr);
        QVERIFY(pModel->FindCameraByCameraID(9));
    }

    // Each row breaks one rule of the site format, and malformedSitesAreRefused() runs once for
    // each.
    void malformedSitesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("not JSON") << QByteArray("{ nope");
        QTest::newRow("duplicate camera") << QByteArray(R"({"cameras":[{"id":1},{"id":1}]})");
        QTest::newRow("alarm host without guid") << QByteArray(R"({"alarmHosts":[{"account":"0001","zones":2}]})");
        QTest::newRow("link to an unknown host")
            << QByteArray(R"({"cameras":[{"id":1,"links":[{"alarmHost":"0001","region":0}]}]})");
        // Two zones are numbered 0 and 1, so region 2 is the first one past the end.
        QTest::newRow("link past the zones") << QByteArray(
            R"({"alarmHosts":[{"account":"0001","guid":"{A}","zones":2}],"cameras":[{"id":1,"links":[{"alarmHost":"0001","region":2}]}]})");
    }

    void malformedSitesAreRefused()
    {
        QFETCH(QByteArray, json);
        QString strError;
        QVERIFY(!Sim::LoadSite(json, &strError));
        QVERIFY(!strError.isEmpty());
        // Camera 1 occurs in several of the rows, so this shows that nothing of a refused site is
        // kept, even when the fault comes after a usable camera.
        QCOMPARE(CPublicClientController::Instance()->GetICameraByID(1), nullptr);
        // The site loaded by init() is gone as well: a refused load leaves no cameras, not the
        // previous 7 and 8.
        QVERIFY(Sim::CameraIDs().empty());
    }

    void rightsComeFromTheSite()
    {
        CPublicClientController* pController = CPublicClientController::Instance();
        QWidget parent;
        QVERIFY(pController->CheckAlarmHostOperRight(420, 2, &parent, 0));
        QVERIFY(pController->CheckCameraOperRight(1, 7, QStringLiteral("Gate"), &parent, 1));
        // Right 2 is not granted by the site. The last argument is the way of asking: 0 only
        // answers, 1 also shows a notice on refusal.
        QVERIFY(!pController->CheckCameraOperRight(2, 7, QStringLiteral("Gate"), &parent, 0));
        QVERIFY(Sim::Notices().isEmpty()); // way 0 stays silent
        QVERIFY(!pController->CheckOtherOperRight(200, &parent, 1));
        QCOMPARE(Sim::Notices().size(), 1); // way 1: the host says no

        const auto requests = Sim::RightRequests();
        // Granted and refused requests are both recorded, in the order of the calls. The count is
        // checked first because the lines below index into the list.
        QCOMPARE(requests.size(), 4);
        QCOMPARE(requests[0].kind, Sim::RightKind::AlarmHost);
        QCOMPARE(requests[1].iValue, 7);
        QCOMPARE(requests[3].iRight, 200);
    }

    void errorTextsByModuleAndCode()
    {
        CPublicClientController* pController = CPublicClientController::Instance();
        QCOMPARE(pController->GetErrorInfoByCode(1, 1111), QStringLiteral("Wrong stream key."));
        // A code has meaning only within its module: 1111 reads differently in modules 1 and 2.
        QVERIFY(pController->GetErrorInfoByCode(2, 1111) != pController->GetErrorInfoByCode(1, 1111));
        // The controller reads the same last error that Corvel sets, so GetErrorCode() and
        // GetErrorInfo() need no arguments to find it.
        Corvel::SetLastError(1, 7);
        int iModule = 0;
        int iCode = 0;
        pController->GetErrorCode(iModule, iCode);
        QCOMPARE(iModule, 1);
        QCOMPARE(iCode, 7);
        QVERIFY(pController->GetErrorInfo().contains(QLatin1String("off-line")));
        // init() does not reset the last error, so it is cleared here to keep it out of later
        // tests.
        Corvel::ClearLastError();
    }

    void noticesAreShownAndRecorded()
    {
        // Undoes the switch made by init(): this test needs a real popup, while the others look at
        // the records only.
        Sim::SetWidgetsShown(true);
        QWidget page;
        Tessarel::CInformationMgr::Instance()->ShowInformationAtScreenRightBottom(QStringLiteral("hello"), &page,
                                                                                   false, false, false);
        const auto notices = Sim::Notices();
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices[0].strText, QStringLiteral("hello"));
        QCOMPARE(notices[0].pParent.data(), &page);
        const auto popups = Tessarel::CNoticePopup::OpenPopups();
        QCOMPARE(popups.size(), 1);
        QVERIFY(popups[0]->isVisible());
        QCOMPARE(popups[0]->text(), QStringLiteral("hello"));
        popups[0]->close();
        // Waits with the event loop running, since the popup may leave the list only after close()
        // has returned. It also leaves no popup to the next test.
        QTRY_VERIFY(Tessarel::CNoticePopup::OpenPopups().isEmpty());
    }

    void alarmFromAnotherThreadStaysAliveForQueuedReceivers()
    {
        QObject receiver;
        QString strCode;
        // The receiver lives in the main thread and the signal comes from a worker, so Qt queues
        // the call and runs the lambda here.
        connect(CPublicClientController::Instance(), &CPublicClientController::SignalClientAlarmEvent, &receiver,
                [&](QObject* pEvent) {
                    QCOMPARE(QThread::currentThread(), qApp->thread());
                    auto* pAlarm = qobject_cast<Tessarel::CClientAlarmEventPool*>(pEvent);
                    QVERIFY(pAlarm);
                    strCode = QString::fromStdString(pAlarm->GetCIDCode());
                });
        Tessarel::ClientAlarmEventData data;
        data.strCIDCode = "1130";
        // The lambda holds its own copy of the data, so the worker does not depend on this
        // function's variable.
        std::unique_ptr<QThread> pThread(QThread::create([data] { Sim::EmitClientAlarm(data); }));
        pThread->start();
        // wait() blocks without running the event loop, so the queued call cannot have arrived
        // yet. The worker has finished emitting by the time QTRY_COMPARE lets the call through,
        // which is why the event object must outlive the emission.
        QVERIFY(pThread->wait(5000));
        QTRY_COMPARE(strCode, QStringLiteral("1130"));
    }

    void databaseCheckCreatesMissingFile()
    {
        CTestDataDir dir;
        auto* pCheck = new CImportingCheck(false);
        Tessarel::CDBCheckOperation operation(pCheck);
        // The check object records what happened during Exec() and is read afterwards, so it must
        // still be alive then.
        QCOMPARE(operation.Exec(), 0);
        // The file is made aside and appears under its name only when finished.
        QVERIFY(pCheck->m_strDest != dir.FilePath(QStringLiteral("CurrentKorvane")).toStdString());
        QVERIFY(!pCheck->m_bFinalExistedDuringImport);
        QVERIFY(QFile::exists(dir.FilePath(QStringLiteral("CurrentKorvane"))));
        QVERIFY(!QFile::exists(QString::fromStdString(pCheck->m_strSource))); // the template is gone
        QVERIFY(!QFile::exists(QString::fromStdString(pCheck->m_strDest)));   // and the work folder

        Tabulon::CSQLite3Conn conn;
        conn.Open(dir.FilePath(QStringLiteral("CurrentKorvane")).toStdString(), false, std::string());
        // Both inserts name their columns, so they need a file with the two tables in full and not
        // merely one of the right name.
        conn.Execute("INSERT INTO ProcessAlarmLog (OccurTime, StrGUID, Address, DeviceName, CIDCode, UserType, "
                     "UserName, Zone, Partition, Channel, CIDEventType, IsProcessed) "
                     "VALUES ('2026-01-01 00:00:00', 'g', 'a', 'd', '1103', 0, 'u', 1, 2, 3, 1, 0)");
        conn.Execute("INSERT INTO AlarmSubscription (CIDCode, OrderStatus) VALUES ('1103', 1)");

        // An existing file is left as it is: no second import.
        auto* pAgain = new CImportingCheck(false);
        // A new check object on the same folder: its m_strSource starts empty and would be filled
        // by a second import.
        Tessarel::CDBCheckOperation again(pAgain);
        QCOMPARE(again.Exec(), 0);
        QVERIFY(pAgain->m_strSource.empty());
    }

    void databaseCheckReportsFailures()
    {
        CTestDataDir dir;
        auto* pCheck = new CImportingCheck(true);
        Tessarel::CDBCheckOperation operation(pCheck);
        QVERIFY(operation.Exec() != 0);
        // The text set by ImportData() has to come through unchanged, as it is the reason a user
        // would be shown.
        QCOMPARE(pCheck->GetErrorMsg(), QStringLiteral("refused"));
        QVERIFY(!QFile::exists(dir.FilePath(QStringLiteral("CurrentKorvane"))));

        // Differs from its base only in the database name, for which there is no schema. That case
        // has a result code of its own.
        struct CUnknown : CImportingCheck
        {
            CUnknown() : CImportingCheck(false) {}
            int CheckDB() override { return CheckSingleDBExisted(m_strError, "NoSuchDatabase"); }
        };
        auto* pUnknown = new CUnknown;
        Tessarel::CDBCheckOperation unknown(pUnknown);
        QCOMPARE(unknown.Exec(), int(Tessarel::DBCheckNoSchema));
        QVERIFY(!pUnknown->GetErrorMsg().isEmpty());
    }

    // Each row gives the statements that build the old file and the number of rows in each table
    // that must survive the check.
    void databaseCheckCompletesAnExistingFile_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<int>("iLogRows");
        QTest::addColumn<int>("iSubscriptionRows");
        // With no statements the file stays at 0 bytes, which SQLite accepts as an empty database.
        QTest::newRow("empty file") << QStringList{} << 0 << 0;
        QTest::newRow("no log table")
            << QStringList{"CREATE TABLE AlarmSubscription (CIDCode TEXT, OrderStatus INTEGER)",
                           "INSERT INTO AlarmSubscription VALUES ('1103', 0)"}
            << 0 << 1;
        QTest::newRow("no subscription table")
            << QStringList{"CREATE TABLE ProcessAlarmLog (ID INTEGER PRIMARY KEY, OccurTime TEXT, StrGUID TEXT, "
                           "Address TEXT, DeviceName TEXT, CIDCode TEXT, UserType INTEGER, UserName TEXT, "
                           "Zone INTEGER, Partition INTEGER, Channel INTEGER, CIDEventType INTEGER, "
                           "IsProcessed INTEGER)",
                           "INSERT INTO ProcessAlarmLog (OccurTime, CIDCode) VALUES ('2026-01-01 00:00:00', '1103')"}
            << 1 << 0;
    }

    void databaseCheckCompletesAnExistingFile()
    {
        QFETCH(QStringList, statements);
        QFETCH(int, iLogRows);
        QFETCH(int, iSubscriptionRows);
        CTestDataDir dir;
        const QString strPath = dir.FilePath(QStringLiteral("CurrentKorvane"));
        {
            QFile file(strPath);
            QVERIFY(file.open(QIODevice::WriteOnly)); // 0 bytes, as a crash during creation left it
        }
        // SQLite is left out when there is nothing to run, so the empty case really tests a bare
        // file. Otherwise the connection closes at the end of the block, before the check opens
        // the file.
        if (!statements.isEmpty()) {
            Tabulon::CSQLite3Conn conn;
            conn.Open(strPath.toStdString(), false, std::string());
            for (const QString& statement : statements)
                conn.Execute(statement.toStdString());
        }

        auto* pCheck = new CImportingCheck(false);
        Tessarel::CDBCheckOperation operation(pCheck);
        QCOMPARE(operation.Exec(), 0);
        // The missing tables are added to the file in place: ImportData() is not called, so rows
        // already there are not replaced.
        QVERIFY(pCheck->m_strSource.empty()); // no import over an existing file

        // Counting proves two things at once: the table exists, or the query could not answer, and
        // its old rows are kept. In the "no log table" row the counts are 0 and 1.
        QCOMPARE(QueryInt(strPath, "SELECT count(*) FROM ProcessAlarmLog"), int64_t(iLogRows));
        QCOMPARE(QueryInt(strPath, "SELECT count(*) FROM AlarmSubscription"), int64_t(iSubscriptionRows));
    }

    void databaseCheckLeavesAForeignFileAlone()
    {
        CTestDataDir dir;
        const QString strPath = dir.FilePath(QStringLiteral("CurrentKorvane"));
        // Repeated 0x5a bytes lack the header that starts every SQLite database, so this is
        // somebody else's data and not an unfinished file.
        const QByteArray bytes(8192, '\x5a');
        {
            QFile file(strPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        auto* pCheck = new CImportingCheck(false);
        Tessarel::CDBCheckOperation operation(pCheck);
        QCOMPARE(operation.Exec(), int(Tessarel::DBCheckIncomplete));
        QVERIFY(pCheck->GetErrorMsg().contains(QLatin1String("not usable")));
        QFile file(strPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Compared byte for byte: the check may report the file but must neither repair nor
        // replace it.
        QCOMPARE(file.readAll(), bytes);
    }

    void databaseCheckRemovesWorkFoldersOfKilledStarts()
    {
        CTestDataDir dir;
        // A process id that is not running (the kernel's limit is below it).
        const QString strDead = dir.FilePath(QStringLiteral("CurrentKorvane.creating-2147483646-abcdef"));
        // This test's own process id, which is sure to be running, so the folder counts as in use.
        const QString strLive = dir.FilePath(
            QStringLiteral("CurrentKorvane.creating-%1-abcdef").arg(QCoreApplication::applicationPid()));
        QVERIFY(QDir().mkpath(strDead));
        QVERIFY(QDir().mkpath(strLive));
        // The dead folder is given a file, as an interrupted creation would leave it, so removing
        // it takes more than deleting an empty folder.
        QFile half(strDead + QStringLiteral("/CurrentKorvane"));
        QVERIFY(half.open(QIODevice::WriteOnly));
        half.close();

        auto* pCheck = new CImportingCheck(false);
        Tessarel::CDBCheckOperation operation(pCheck);
        QCOMPARE(operation.Exec(), 0);
        QVERIFY(!QFileInfo::exists(strDead));
        QVERIFY(QFileInfo::exists(strLive)); // a running start-up's folder stays
    }

    void importSingleDatabase()
    {
        CTestDataDir dir;
        QVERIFY(dir.CreateDatabase());
        // A folder apart from the data folder, because source and target carry the same file name.
        QTemporaryDir source;
        {
            Tabulon::CSQLite3Conn conn;
            // The temporary folder is new, so true is passed to create the file. The block closes
            // the connection before the import reads it.
            conn.Open(source.filePath(QStringLiteral("CurrentKorvane")).toStdString(), true, std::string());
            conn.Execute("CREATE TABLE AlarmSubscription (CIDCode TEXT, OrderStatus INTEGER)");
            conn.Execute("INSERT INTO AlarmSubscription VALUES ('1103', 0)");
        }
        struct CImporter : Tessarel::CDBImportImplHelper
        {
        } importer;
        QString strError;
        QVERIFY(importer.ImportSingleDB2x(strError, source.filePath(QStringLiteral("CurrentKorvane")), "CurrentKorvane"));
        // A missing source must fail with a text. It runs after the good import, so the query
        // below also shows that the failure did not harm what was imported.
        QVERIFY(!importer.ImportSingleDB2x(strError, source.filePath(QStringLiteral("missing")), "CurrentKorvane"));
        QVERIFY(!strError.isEmpty());

        Tabulon::CSQLite3Conn conn;
        conn.Open(dir.FilePath(QStringLiteral("CurrentKorvane")).toStdString(), false, std::string());
        Tabulon::CSQLite3Recordset rs;
        conn.Execute("SELECT OrderStatus FROM AlarmSubscription WHERE CIDCode = ?", rs, {std::string("1103")});
        // There must be a row before GetInt() reads one. The value 0 is the one written to the
        // source above.
        QVERIFY(!rs.IsEOF());
        QCOMPARE(rs.GetInt(0), 0);
    }
};

// The popups and parent widgets need a QApplication, which this macro creates. The moc output is
// included after it because the class is declared in this .cpp file.
QTEST_MAIN(TestTessarel)
#include "tst_Tessarel.moc"
