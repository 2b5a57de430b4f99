/*
 * Feeds alarms through the live path and checks both what the current-alarm model shows and what
 * is written to the alarm log. LiveTest::Start must succeed on the shared database fixture before
 * any test runs, and LiveTest::Stop ends the session. Emit is not told which model to reach, so
 * each test creates its model first, then emits and reads cells through Cell. New rows go in at
 * row 0, so row numbers in the checks count back from the latest alarm. Log checks compare counts
 * before and after, because the fixture outlives the single tests.
 */
#include <LiveTestSupport.h>

#include "listener/CIDAlarmInfoEvent.h"
#include "ui/CurrentAlarmShowModel.h"

#include <calyxguitoolkit/ItemDataRole.h>

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QPixmap>
#include <QtTest>

using namespace KorvanePlugin;
using namespace CalyxGUIToolkit;
using LiveTest::Alarm;
using M = CCurrentAlarmShowModel;

namespace {

// Only clears flags; the other items keep what BuildSubscriptionItems gave them. An empty list
// therefore yields the default subscriptions.
QVector<AlarmSubscriptionItem> ItemsWithout(std::initializer_list<int> unsubscribed)
{
    QVector<AlarmSubscriptionItem> items = BuildSubscriptionItems();
    for (AlarmSubscriptionItem& item : items)
        if (std::find(unsubscribed.begin(), unsubscribed.end(), item.m_iCIDCode) != unsubscribed.end())
            item.m_bSubscribed = false;
    return items;
}

// A role without data gives an invalid QVariant, which toString() turns into an empty string and
// toInt() into 0. Where absence itself matters, test isValid() instead.
QVariant Cell(const M& model, int iRow, int iColumn, int iRole = Qt::DisplayRole)
{
    return model.index(iRow, iColumn).data(iRole);
}

} // namespace

class TestCurrentAlarmShowModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void headers();
    void rowTexts_data();
    void rowTexts();
    void categoryRoles_data();
    void categoryRoles();
    void operationIconsNeedAZone();
    void everyAlarmIsLoggedWithItsFields();
    void unsubscribedCodesAreLoggedNotListed();
    void capKeepsTheNewestThousand();
    void underTheItemModelTester();

private:
    // A member rather than a local, so that it lives from initTestCase to cleanupTestCase.
    KorvaneTest::CAlarmDbFixture m_db;
};

void TestCurrentAlarmShowModel::initTestCase()
{
    // A failure here makes QtTest skip all the test functions, so none of them runs without the
    // database.
    QVERIFY(LiveTest::Start(m_db));
}

void TestCurrentAlarmShowModel::cleanupTestCase()
{
    LiveTest::Stop();
}

void TestCurrentAlarmShowModel::headers()
{
    M model;
    const QStringList expected{"Type", "Alarm Time", "Device IP", "Device Name", "CID Code", "User", "Zone",
                               "Partition", "Event Type", "Event Description", "Operation"};
    // Compared first, so an added or dropped column fails here. The list also pins the column
    // order.
    QCOMPARE(model.columnCount(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(model.headerData(i, Qt::Horizontal).toString(), expected.at(i));
        QCOMPARE(model.headerData(i, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), 129);
    }
}

// Zones are counted from 0 but shown from 1, so region 15 reads Zone16, while partitions are shown
// as they are, so 0 reads P0. uint(-1) means none and shows a dash, as does a user type without a
// text of its own. The user name appears only for type 0.
void TestCurrentAlarmShowModel::rowTexts_data()
{
    QTest::addColumn<uint>("userType");
    QTest::addColumn<uint>("region");
    QTest::addColumn<uint>("subSys");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("partition");

    QTest::newRow("web user, zone 1, P0") << 0u << 0u << 0u << "Web User: alice" << "Zone1" << "P0";
    QTest::newRow("keyboard user") << 1u << 2u << 3u << "KeyBoard User" << "Zone3" << "P3";
    QTest::newRow("phone user") << 2u << 15u << 1u << "Phone User" << "Zone16" << "P1";
    QTest::newRow("system user, no zone") << 3u << uint(-1) << 1u << "System User" << "-" << "P1";
    QTest::newRow("other user, no partition") << 7u << 1u << uint(-1) << "-" << "Zone2" << "-";
}

void TestCurrentAlarmShowModel::rowTexts()
{
    QFETCH(uint, userType);
    QFETCH(uint, region);
    QFETCH(uint, subSys);
    QFETCH(QString, user);
    QFETCH(QString, zone);
    QFETCH(QString, partition);

    M model;
    Alarm alarm;
    alarm.uUserType = userType;
    alarm.strUserName = "alice";
    alarm.uRegion = region;
    alarm.uSubSys = subSys;
    LiveTest::Emit(alarm);
    QCOMPARE(model.rowCount(), 1);

    // fromSecsSinceEpoch gives local time, so the expected text is computed here and follows the
    // time zone of the machine.
    const QString strTime = QDateTime::fromSecsSinceEpoch(LiveTest::kT0).toString("yyyy-MM-dd hh:mm:ss");
    QCOMPARE(Cell(model, 0, M::ColumnAlarmTime).toString(), strTime);
    // The year-first, fixed-width text sorts in time order even when compared as a string.
    QCOMPARE(Cell(model, 0, M::ColumnAlarmTime, SortFilterRole).toString(), strTime);
    QCOMPARE(Cell(model, 0, M::ColumnAlarmTime, M::ValueRole).toLongLong(), LiveTest::kT0);
    QCOMPARE(Cell(model, 0, M::ColumnDeviceIP).toString(), QStringLiteral("192.0.2.11"));
    // The IP column also carries the host GUID, which identifies the device independently of the
    // address shown.
    QCOMPARE(Cell(model, 0, M::ColumnDeviceIP, M::ValueRole).toString(), QString::fromLatin1(LiveTest::kHostGUID));
    QCOMPARE(Cell(model, 0, M::ColumnDeviceName).toString(), QStringLiteral("Warehouse Panel"));
    QCOMPARE(Cell(model, 0, M::ColumnCIDCode).toString(), QStringLiteral("1103"));
    QCOMPARE(Cell(model, 0, M::ColumnUser).toString(), user);
    QCOMPARE(Cell(model, 0, M::ColumnUser, SortFilterRole).toString(), user);
    QCOMPARE(Cell(model, 0, M::ColumnUser, M::NumberRole).toInt(), int(userType));
    QCOMPARE(Cell(model, 0, M::ColumnUser, M::UserNameRole).toString(), QStringLiteral("alice"));
    QCOMPARE(Cell(model, 0, M::ColumnZone).toString(), zone);
    // NumberRole keeps the raw value: region 15 stays 15 beside the text Zone16, and uint(-1)
    // reads back as -1.
    QCOMPARE(Cell(model, 0, M::ColumnZone, M::NumberRole).toInt(), int(region));
    QCOMPARE(Cell(model, 0, M::ColumnPartition).toString(), partition);
    QCOMPARE(Cell(model, 0, M::ColumnPartition, M::NumberRole).toInt(), int(subSys));
    QCOMPARE(Cell(model, 0, M::ColumnEventDescription).toString(), QStringLiteral("Instant Alarm"));
    // Colour and the read-only flag belong to the whole row, so columns without display text are
    // checked too.
    for (int iColumn = 0; iColumn < M::ColumnCount; ++iColumn) {
        const QModelIndex idx = model.index(0, iColumn);
        QCOMPARE(idx.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0, 255));
        QVERIFY(!(idx.flags() & Qt::ItemIsEditable));
    }
}

// Category 0 stands for codes without a category. Such a code may still have a description, as
// 1408 does, or none, as 1104; both must still be listed.
void TestCurrentAlarmShowModel::categoryRoles_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::newRow("alarm") << "1110" << 1 << "Alarm" << "Fire Alarm";
    QTest::newRow("exception") << "1382" << 2 << "Exception" << "XBUS Module Disconnected";
    QTest::newRow("recover") << "3133" << 3 << "Recover" << "TWenty Four Hour Zone Recovered";
    QTest::newRow("operation") << "1306" << 4 << "Operation" << "Host Program Changed";
    QTest::newRow("named, no category") << "1408" << 0 << "" << "Instant Disarming";
    QTest::newRow("outside the catalogue") << "1104" << 0 << "" << "";
}

void TestCurrentAlarmShowModel::categoryRoles()
{
    QFETCH(QString, code);
    QFETCH(int, category);
    QFETCH(QString, name);
    QFETCH(QString, description);
    M model;
    // The spy has to exist before Emit, as it records only signals sent after its creation.
    QSignalSpy added(&model, &M::SignalAddFilterCount);
    Alarm alarm;
    alarm.strCode = code.toStdString();
    LiveTest::Emit(alarm);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(added.count(), 1);
    QCOMPARE(int(added.at(0).at(0).value<CIDReportFilter::AlarmCategory>()), category);

    // The filter key is built from the category number, so 2 gives Filter02 and an alarm without a
    // category gives Filter00.
    QCOMPARE(Cell(model, 0, M::ColumnType, SortFilterRole).toString(), QStringLiteral("Filter0%1").arg(category));
    QCOMPARE(Cell(model, 0, M::ColumnType, OperationTip1Role).toString(), name);
    // The icon must be missing exactly when the category is 0. The type column shows only this
    // picture and its tip, hence the empty display text below.
    QCOMPARE(Cell(model, 0, M::ColumnType, OperationIcon1Role).value<QPixmap>().isNull(), category == 0);
    QVERIFY(Cell(model, 0, M::ColumnType).toString().isEmpty());
    QCOMPARE(Cell(model, 0, M::ColumnEventType).toString(), name);
    QCOMPARE(Cell(model, 0, M::ColumnEventType, M::CategoryRole).toInt(), category);
    QCOMPARE(Cell(model, 0, M::ColumnEventDescription).toString(), description);
}

void TestCurrentAlarmShowModel::operationIconsNeedAZone()
{
    M model;
    // Relies on the default Alarm having a zone; only the second one has it taken away.
    Alarm withZone;
    Alarm noZone;
    noZone.uRegion = uint(-1);
    LiveTest::Emit(withZone);
    LiveTest::Emit(noZone);
    // Row 0 is the newest: the one without a zone.
    const int iRoles[] = {OperationIcon1Role, OperationIcon2Role, OperationIcon3Role};
    const QStringList tips{"Process", "Preview", "Map"};
    for (int i = 0; i < 3; ++i) {
        QVERIFY(!Cell(model, 1, M::ColumnOperation, iRoles[i]).value<QPixmap>().isNull());
        // Relies on each tip role lying 30 above its icon role; renumbering those roles breaks
        // this check.
        QCOMPARE(Cell(model, 1, M::ColumnOperation, iRoles[i] + 30).toString(), tips.at(i));
        // Without a zone only the first operation, Process, is offered. Preview and Map must
        // return no data at all, not just an empty picture.
        QCOMPARE(Cell(model, 0, M::ColumnOperation, iRoles[i]).isValid(), i == 0);
    }
}

void TestCurrentAlarmShowModel::everyAlarmIsLoggedWithItsFields()
{
    M model;
    const int64_t iBefore = LiveTest::LoggedRows();
    Alarm alarm;
    alarm.strCode = "1131";
    alarm.i64Time = LiveTest::kT0 + 5;
    alarm.uUserType = 0;
    alarm.strUserName = "O'Brien"; // a quote must survive
    alarm.uRegion = uint(-1);
    alarm.uSubSys = 3;
    alarm.strChannel = "42";
    LiveTest::Emit(alarm);
    QCOMPARE(LiveTest::LoggedRows(), iBefore + 1);
    // The clause must match exactly one row in the whole log, so no other test may emit this same
    // alarm. The time is a literal for kT0 plus 5 seconds and has to follow any change of kT0. A
    // missing zone is logged as -1, and the doubled quote is SQL escaping for O'Brien.
    QCOMPARE(LiveTest::LoggedRows("OccurTime = '2023-11-14 22:13:25' AND StrGUID = '{HOST-1}' AND "
                                  "Address = '192.0.2.11' AND DeviceName = 'Warehouse Panel' AND CIDCode = '1131' AND "
                                  "UserType = 0 AND UserName = 'O''Brien' AND Zone = -1 AND Partition = 3 AND "
                                  "Channel = 42 AND CIDEventType = 1 AND IsProcessed = 0"),
             int64_t(1));
}

void TestCurrentAlarmShowModel::unsubscribedCodesAreLoggedNotListed()
{
    M model;
    // Has to come before the alarms, since the filter is applied as each one arrives.
    model.UpdateFilterCIDCode(ItemsWithout({1103, 3110}));
    QVERIFY(model.IsFilteredCIDCode("1103"));
    QVERIFY(!model.IsFilteredCIDCode("01103")); // compared as text
    QVERIFY(!model.IsFilteredCIDCode("1110"));
    QSignalSpy added(&model, &M::SignalAddFilterCount);

    const int64_t iBefore = LiveTest::LoggedRows();
    for (const char* pszCode : {"1103", "3110", "01103", "1110"}) {
        Alarm alarm;
        alarm.strCode = pszCode;
        LiveTest::Emit(alarm);
    }
    // All four are logged but only 01103 and 1110 are listed. 01103 gets through because it
    // differs as text from the filtered 1103. The add signal likewise fires twice, for listed rows
    // only.
    QCOMPARE(LiveTest::LoggedRows(), iBefore + 4);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(Cell(model, 0, M::ColumnCIDCode).toString(), QStringLiteral("1110"));
    QCOMPARE(Cell(model, 1, M::ColumnCIDCode).toString(), QStringLiteral("01103"));
    QCOMPARE(added.count(), 2);

    // Subscribing again affects later alarms only.
    model.UpdateFilterCIDCode(ItemsWithout({}));
    // A default Alarm has code 1103, which was filtered a moment ago. The count goes from 2 to 3,
    // not to 5, because the alarms held back earlier are not brought in.
    Alarm again;
    LiveTest::Emit(again);
    QCOMPARE(model.rowCount(), 3);
}

void TestCurrentAlarmShowModel::capKeepsTheNewestThousand()
{
    M model;
    // Filters the default code, so a plain Alarm further down serves as the unsubscribed one.
    model.UpdateFilterCIDCode(ItemsWithout({1103}));
    // Oldest first: an Exception, then Alarms.
    for (int i = 0; i < M::kMaxRows; ++i) {
        Alarm alarm;
        // The oldest row gets a category of its own, so the removal signal shows which row was
        // dropped.
        alarm.strCode = i == 0 ? "1301" : "1110";
        alarm.i64Time = LiveTest::kT0 + i;
        LiveTest::Emit(alarm);
    }
    QCOMPARE(model.rowCount(), M::kMaxRows);
    // Watched from here on only: the tester walks every cell at each change.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The spies are created after the filling, so their counts start at zero and cover only the
    // two alarms below.
    QSignalSpy removedCount(&model, &M::SignalRemoveFilterCount);
    QSignalSpy addedCount(&model, &M::SignalAddFilterCount);
    QSignalSpy removedRows(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy insertedRows(&model, &QAbstractItemModel::rowsInserted);

    // Unsubscribed at the cap: logged, nothing changes.
    const int64_t iLogged = LiveTest::LoggedRows();
    Alarm unsubscribed;
    LiveTest::Emit(unsubscribed);
    QCOMPARE(LiveTest::LoggedRows(), iLogged + 1);
    // Counts cannot be negative, so a zero sum means that none of the four signals fired.
    QCOMPARE(removedRows.count() + insertedRows.count() + removedCount.count() + addedCount.count(), 0);

    Alarm newest;
    newest.strCode = "3110";
    newest.i64Time = LiveTest::kT0 + 5000;
    LiveTest::Emit(newest);
    QCOMPARE(model.rowCount(), M::kMaxRows);
    QCOMPARE(removedRows.count(), 1);
    // Arguments 1 and 2 of rowsRemoved are the first and last row. Index kMaxRows - 1 shows that
    // the old row leaves before the new one goes in; the other way round it would be kMaxRows, and
    // the model would briefly exceed its cap.
    QCOMPARE(removedRows.at(0).at(1).toInt(), M::kMaxRows - 1);
    QCOMPARE(removedRows.at(0).at(2).toInt(), M::kMaxRows - 1);
    QCOMPARE(insertedRows.count(), 1);
    QCOMPARE(insertedRows.at(0).at(1).toInt(), 0);
    QCOMPARE(removedCount.count(), 1);
    QCOMPARE(int(removedCount.at(0).at(0).value<CIDReportFilter::AlarmCategory>()), 2); // the Exception left
    QCOMPARE(int(addedCount.at(0).at(0).value<CIDReportFilter::AlarmCategory>()), 3);
    QCOMPARE(Cell(model, 0, M::ColumnAlarmTime, M::ValueRole).toLongLong(), LiveTest::kT0 + 5000);
    // The row from kT0 is gone, so the one from kT0 + 1 is now the last.
    QCOMPARE(Cell(model, M::kMaxRows - 1, M::ColumnAlarmTime, M::ValueRole).toLongLong(), LiveTest::kT0 + 1);
    // No event object may remain after all these emits, whether its alarm was listed, filtered or
    // pushed another row out.
    QCOMPARE(CCIDAlarmInfoEvent::LiveCount(), 0);
}

void TestCurrentAlarmShowModel::underTheItemModelTester()
{
    M model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy removedCount(&model, &M::SignalRemoveFilterCount);
    // Mixes codes with and without a category, while every third alarm has no zone, so the tester
    // sees cells both with and without data.
    const char* const codes[] = {"1103", "1408", "3110", "1301", "9999", "1401"};
    for (int i = 0; i < 30; ++i) {
        Alarm alarm;
        alarm.strCode = codes[i % 6];
        alarm.i64Time = LiveTest::kT0 + i;
        alarm.uRegion = i % 3 == 0 ? uint(-1) : uint(i % 16);
        LiveTest::Emit(alarm);
    }
    QCOMPARE(model.rowCount(), 30);
    // Rows leave from anywhere, as processing takes them.
    QVERIFY(model.removeRow(29));
    QVERIFY(model.removeRows(10, 5));
    QVERIFY(model.removeRow(0));
    // Only 23 rows are left, so a range running to row 29 is refused as a whole, not cut short.
    QVERIFY(!model.removeRows(20, 10));
    // The table is flat: a valid parent has no child rows, so nothing can be removed under it.
    QVERIFY(!model.removeRow(0, model.index(0, 0)));
    QCOMPARE(model.rowCount(), 23);
    QCOMPARE(Cell(model, 0, M::ColumnAlarmTime, M::ValueRole).toLongLong(), LiveTest::kT0 + 28);
    QCOMPARE(Cell(model, 8, M::ColumnAlarmTime, M::ValueRole).toLongLong(), LiveTest::kT0 + 20);
    QCOMPARE(Cell(model, 9, M::ColumnAlarmTime, M::ValueRole).toLongLong(), LiveTest::kT0 + 14);
    QCOMPARE(removedCount.count(), 0); // only the cap announces removals; the page counts its own
    QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
}

// The pixmaps read from the cells need a GUI application object, which this macro creates; a
// guiless main would not do.
QTEST_MAIN(TestCurrentAlarmShowModel)
#include "tst_CurrentAlarmShowModel.moc"
