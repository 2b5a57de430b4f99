/*
 * Runs the alarm log search against a temporary database and checks its rows, signals and limits.
 * A search case inserts rows through the fixture, sets a time range, starts the search thread,
 * waits for one of its two end signals and then takes the rows, which from then on belong to the
 * test. The end signals pass through a relay object, so the spies are filled on the test's own
 * thread. A subclass of the search thread overrides its two hooks to stop, hold or feed a run at
 * an exact point, without relying on timing. The last case drives the object that wraps the
 * thread.
 */
#include "HistoryLogFixture.h"

#include "logical/CIDReportFilter.h"
#include "ui/History/AlarmLogSearchData.h"
#include "ui/History/ClientLogSearchObject.h"
#include "ui/History/LogSearchRowBuilder.h"
#include "ui/History/LogSearchThread.h"

#include <calyxguitoolkit/ItemDataRole.h>
#include <calyxguitoolkit/TreeViewItem.h>

#include <QColor>
#include <QDateTime>
#include <QMutex>
#include <QMutexLocker>
#include <QVector>
#include <QPixmap>
#include <QSemaphore>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

using namespace KorvanePlugin;
using CalyxGUIToolkit::CTreeViewItem;
using KorvaneTest::CHistoryLogFixture;

namespace {

// Rows are generated one second apart in these cases, so row i is logged at kT0 + i and a time
// range can be read as a range of row numbers.
constexpr int64_t kT0 = 1700000000; // 2023-11-14 22:13:20 UTC

// Deletes the rows a test took.
struct CRows
{
    // Owned from TakeResults() to the end of the scope, also when a failing QVERIFY or QCOMPARE
    // returns early from the test.
    QList<CTreeViewItem*> list;
    ~CRows() { qDeleteAll(list); }
};

// A search thread that lets a test act between the passes and between the rows.
class CWatchedSearchThread : public CLogSearchThread
{
public:
    ~CWatchedSearchThread() override
    {
        // The hooks below are this class's: the run must end before it goes.
        StopSearch();
        // A run parked in OnRowBuilt() has to be let go, or wait() would block for good. The run
        // flag is cleared before this, so the woken run finds it down.
        m_gate.release(1000);
        wait();
    }

    // These two limits and m_afterPass are read on the search thread without a lock, so set them
    // only while no run is active. -1 equals no row count and so switches a limit off.
    int m_iStopAtRow = -1;                 // clears the run flag once this many rows are built
    int m_iHoldAtRow = -1;                 // waits for the gate once this many rows are built
    std::function<void(int)> m_afterPass;  // after each further pass is read (pass number)
    // Both semaphores start at zero and form a handshake: the run releases m_held when it is about
    // to park, the test acts, then releases m_gate to let the run go on.
    QSemaphore m_gate;
    QSemaphore m_held;

    // Returns a copy made under the lock, because the list is appended to on the search thread.
    QVector<int> PassSizes() const
    {
        QMutexLocker lock(&m_passMutex);
        return m_passSizes;
    }

protected:
    // Runs on the search thread with the number of rows built so far. The comparison is for
    // equality, so a limit takes effect at exactly that row: with m_iStopAtRow at 1234 the flag
    // falls once 1234 rows exist.
    void OnRowBuilt(int iRowCount) override
    {
        if (iRowCount == m_iStopAtRow)
            StopSearch();
        if (iRowCount == m_iHoldAtRow) {
            // Announce first, then block. In the other order the test would wait for m_held while
            // the run waits for m_gate.
            m_held.release();
            m_gate.acquire();
        }
    }
    void OnPassRead(int iPass, int iSize) override
    {
        {
            // The lock's scope ends before m_afterPass is called, so the callback can use
            // PassSizes() without deadlocking on this non-recursive mutex.
            QMutexLocker lock(&m_passMutex);
            m_passSizes.append(iSize);
        }
        if (m_afterPass)
            m_afterPass(iPass);
    }

private:
    mutable QMutex m_passMutex;
    // Not cleared between runs: a second search on the same object adds its sizes to the first
    // one's.
    QVector<int> m_passSizes; // rows read by each pass, in order
};

} // namespace

// The thread's end signals, received on the test's thread: a spy on the thread
// itself would be written from the search thread while the test reads it.
class CEndSignals : public QObject
{
    Q_OBJECT
public:
    // The relay belongs to the thread that creates it, so a signal emitted on the search thread is
    // queued and delivered by the test's event loop. Spy counts therefore change only while the
    // test waits in that loop. Declare the relay after the search thread, so that it is destroyed
    // first, and before StartSearch(), so that no signal is missed.
    explicit CEndSignals(CLogSearchThread& thread)
    {
        connect(&thread, &CLogSearchThread::SignalOver, this, &CEndSignals::Over);
        connect(&thread, &CLogSearchThread::SignalSearchError, this, &CEndSignals::Error);
    }

signals:
    void Over(bool bOutofMax);
    void Error();
};

class TestLogSearchThread : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void emptyRangeReportsOnlyTheError();
    void findsTheRowsOfTheRangeInclusive();
    void keepsAtMostTheLimit_data();
    void keepsAtMostTheLimit();
    void rowsLoggedDuringTheSearchComeWithTheNextPass();
    void stoppedSearchKeepsTheRowsBuiltAndTheFullCount();
    void startWhileRunningIsRefused();
    void resultsAreHandedOverOnce();
    void rowTexts_data();
    void rowTexts();
    void localTimeText();
    void searchObjectForwardsToTheGuiThreadAndStopWaits();

private:
    // The static insert functions write through the shared connection that this object's
    // constructor reopens, so it has to exist before a test inserts rows.
    std::unique_ptr<CHistoryLogFixture> m_pFixture;
};

void TestLogSearchThread::initTestCase()
{
    qRegisterMetaType<bool>();
}

// QtTest calls this before every test function and every data row, so no case sees the rows of an
// earlier one.
void TestLogSearchThread::init()
{
    m_pFixture.reset(); // the previous directory goes first
    // Folding this into one reset would build the new fixture while the old one still exists,
    // because the argument is evaluated before the old object is deleted.
    m_pFixture.reset(new CHistoryLogFixture);
    QVERIFY(m_pFixture->IsValid());
}

// The five rows lie at kT0 to kT0 + 4, all before the range. A run that finds nothing ends with
// the error signal in place of SignalOver, not in addition to it.
void TestLogSearchThread::emptyRangeReportsOnlyTheError()
{
    QVERIFY(CHistoryLogFixture::InsertGeneratedRows(5, kT0));
    CLogSearchThread thread;
    CEndSignals ends(thread);
    QSignalSpy over(&ends, &CEndSignals::Over);
    QSignalSpy error(&ends, &CEndSignals::Error);
    thread.SetSearchParam(kT0 + 100, kT0 + 200, {});
    QVERIFY(thread.StartSearch());
    QVERIFY(error.wait(30000));
    QVERIFY(thread.wait(30000));
    QCOMPARE(over.count(), 0);
    QCOMPARE(error.count(), 1);
    CRows rows;
    thread.TakeResults(rows.list);
    QVERIFY(rows.list.isEmpty());
}

// Both ends belong to the range: of rows 0 to 19 it takes 5 to 14, which is 14 - 5 + 1 = 10 rows.
void TestLogSearchThread::findsTheRowsOfTheRangeInclusive()
{
    QVERIFY(CHistoryLogFixture::InsertGeneratedRows(20, kT0));
    CLogSearchThread thread;
    CEndSignals ends(thread);
    QSignalSpy over(&ends, &CEndSignals::Over);
    thread.SetSearchParam(kT0 + 5, kT0 + 14, {});
    QVERIFY(thread.StartSearch());
    QVERIFY(over.wait(30000));
    QCOMPARE(over.at(0).at(0).toBool(), false);
    CRows rows;
    thread.TakeResults(rows.list);
    QCOMPARE(rows.list.size(), 10);
    // TimeRole holds plain seconds, so the check is independent of the time zone. It proves the
    // order, oldest first, as well as the rows chosen.
    for (int i = 0; i < rows.list.size(); ++i)
        QCOMPARE(rows.list.at(i)->data(1, CLogSearchRowBuilder::TimeRole).toLongLong(), kT0 + 5 + i);
}

// The expected pass sizes show how the limit is found. The first pass reads at most one row above
// it: 150000 rows give 100001, which is enough to know that there are too many, and no second pass
// follows. Exactly 100000 rows leave that extra place open, so a second pass is read and returns
// 0.
void TestLogSearchThread::keepsAtMostTheLimit_data()
{
    QTest::addColumn<int>("iRows");
    QTest::addColumn<bool>("bOutOfMax");
    QTest::addColumn<QVector<int>>("passSizes");
    // A pass with nothing left to keep is never read: a read of "0 rows"
    // would mean the whole rest of the range.
    QTest::newRow("exactly the limit") << 100000 << false << QVector<int>{100000, 0};
    QTest::newRow("one row more") << 100001 << true << QVector<int>{100001};
    QTest::newRow("half as many again") << 150000 << true << QVector<int>{100001};
}

void TestLogSearchThread::keepsAtMostTheLimit()
{
    QFETCH(int, iRows);
    QFETCH(bool, bOutOfMax);
    QFETCH(QVector<int>, passSizes);
    QVERIFY(CHistoryLogFixture::InsertGeneratedRows(iRows, kT0));
    CWatchedSearchThread thread;
    CEndSignals ends(thread);
    QSignalSpy over(&ends, &CEndSignals::Over);
    // The range ends one second after the last row, so it is the limit that cuts the result, not
    // the range.
    thread.SetSearchParam(kT0, kT0 + iRows, {});
    QVERIFY(thread.StartSearch());
    QVERIFY(over.wait(60000));
    QCOMPARE(over.at(0).at(0).toBool(), bOutOfMax);
    QCOMPARE(thread.PassSizes(), passSizes);
    CRows rows;
    thread.TakeResults(rows.list);
    QCOMPARE(rows.list.size(), CLogSearchThread::kMaxRows);
    // The first rows in the database's order stay; the extra one is the newest.
    QCOMPARE(rows.list.first()->data(1, CLogSearchRowBuilder::TimeRole).toLongLong(), kT0);
    // With 100001 rows the last one kept is at kT0 + 99999. The row at kT0 + 100000 was read but
    // serves only to set the out-of-max flag.
    QCOMPARE(rows.list.last()->data(1, CLogSearchRowBuilder::TimeRole).toLongLong(),
             kT0 + CLogSearchThread::kMaxRows - 1);
}

// The callback runs on the search thread between two passes, so its inserts are finished before
// the next read begins. The ten rows at kT0 to kT0 + 9 and the one at kT0 + 50 make 11; kT0 + 500
// lies past the end at kT0 + 100.
void TestLogSearchThread::rowsLoggedDuringTheSearchComeWithTheNextPass()
{
    QVERIFY(CHistoryLogFixture::InsertGeneratedRows(10, kT0));
    CWatchedSearchThread thread;
    // While the thread reads, two alarms come in: one inside the range after the
    // newest row found, one past the range's end.
    thread.m_afterPass = [](int iPass) {
        // Limited to the first pass so that the pair is inserted once, however many passes follow.
        if (iPass == 0) {
            CHistoryLogFixture::Insert(CHistoryLogFixture::GeneratedRow(0, kT0 + 50));
            CHistoryLogFixture::Insert(CHistoryLogFixture::GeneratedRow(0, kT0 + 500));
        }
    };
    CEndSignals ends(thread);
    QSignalSpy over(&ends, &CEndSignals::Over);
    thread.SetSearchParam(kT0, kT0 + 100, {});
    QVERIFY(thread.StartSearch());
    QVERIFY(over.wait(30000));
    CRows rows;
    thread.TakeResults(rows.list);
    QCOMPARE(rows.list.size(), 11);
    QCOMPARE(rows.list.last()->data(1, CLogSearchRowBuilder::TimeRole).toLongLong(), kT0 + 50);
}

// A stop cuts the building of rows, not the count already read. The pass has read 100001 rows by
// then, so the flag is true although just 1234 rows are handed over, and the run ends with
// SignalOver rather than the error.
void TestLogSearchThread::stoppedSearchKeepsTheRowsBuiltAndTheFullCount()
{
    QVERIFY(CHistoryLogFixture::InsertGeneratedRows(100001, kT0));
    CWatchedSearchThread thread;
    thread.m_iStopAtRow = 1234;
    CEndSignals ends(thread);
    QSignalSpy over(&ends, &CEndSignals::Over);
    QSignalSpy error(&ends, &CEndSignals::Error);
    thread.SetSearchParam(kT0, kT0 + 200000, {});
    QVERIFY(thread.StartSearch());
    QVERIFY(over.wait(60000));
    QCOMPARE(error.count(), 0);
    QCOMPARE(over.at(0).at(0).toBool(), true); // the count read, not the rows built
    CRows rows;
    thread.TakeResults(rows.list);
    QCOMPARE(rows.list.size(), 1234);
}

// Holding the run at its third row makes it certain that the second StartSearch() meets a running
// thread. The first result must still have 10 rows, which shows that the range stored meanwhile
// did not reach the run in progress.
void TestLogSearchThread::startWhileRunningIsRefused()
{
    QVERIFY(CHistoryLogFixture::InsertGeneratedRows(10, kT0));
    CWatchedSearchThread thread;
    thread.m_iHoldAtRow = 3;
    CEndSignals ends(thread);
    QSignalSpy over(&ends, &CEndSignals::Over);
    thread.SetSearchParam(kT0, kT0 + 100, {});
    QVERIFY(thread.StartSearch());
    QVERIFY(thread.m_held.tryAcquire(1, 30000)); // the run is held inside
    thread.SetSearchParam(kT0, kT0 + 4, {});     // kept for a later search
    QVERIFY(!thread.StartSearch());
    thread.m_gate.release();
    QVERIFY(over.wait(30000));
    // SignalOver is emitted by a thread that is still running. Without this wait the next
    // StartSearch() could be refused.
    QVERIFY(thread.wait(30000));
    QCOMPARE(over.count(), 1);
    CRows first;
    thread.TakeResults(first.list);
    QCOMPARE(first.list.size(), 10);

    // The gate's single permit has been used up, so another hold would park the second run at row
    // 3. That run finds kT0 to kT0 + 4, five rows.
    thread.m_iHoldAtRow = -1;
    QVERIFY(thread.StartSearch()); // with the parameters stored meanwhile
    QVERIFY(over.wait(30000));
    CRows second;
    thread.TakeResults(second.list);
    QCOMPARE(second.list.size(), 5);
}

void TestLogSearchThread::resultsAreHandedOverOnce()
{
    QVERIFY(CHistoryLogFixture::InsertGeneratedRows(3, kT0));
    CLogSearchThread thread;
    CEndSignals ends(thread);
    QSignalSpy over(&ends, &CEndSignals::Over);
    thread.SetSearchParam(kT0, kT0 + 10, {});
    QVERIFY(thread.StartSearch());
    QVERIFY(over.wait(30000));
    QVERIFY(thread.wait(30000));
    CRows rows;
    thread.TakeResults(rows.list);
    QCOMPARE(rows.list.size(), 3);
    QList<CTreeViewItem*> again;
    thread.TakeResults(again);
    QVERIFY(again.isEmpty());

    // Rows nobody took are the thread's: a new run and the destructor delete them
    // (a sanitizer run would report them lost otherwise).
    QVERIFY(thread.StartSearch());
    QVERIFY(over.wait(30000));
    QVERIFY(thread.wait(30000));
    // Starts while the three rows of the run before are still untaken. The rows of this last run
    // are left for the destructor.
    QVERIFY(thread.StartSearch());
    QVERIFY(over.wait(30000));
}

// Zones are shown one higher than stored (5 gives "Zone6"), partitions as stored (3 gives "P3"),
// and -1 gives "-" for both. User type 0 adds the user's name to its text, types 1 to 3 show a
// fixed text and type 7 gives "-".
void TestLogSearchThread::rowTexts_data()
{
    QTest::addColumn<int>("iCategory");
    QTest::addColumn<QString>("strCode");
    QTest::addColumn<int>("iUserType");
    QTest::addColumn<int>("iZone");
    QTest::addColumn<int>("iPartition");
    QTest::addColumn<bool>("bProcessed");
    QTest::addColumn<QString>("strUser");
    QTest::addColumn<QString>("strZone");
    QTest::addColumn<QString>("strPartition");

    QTest::newRow("web user, zone 0") << 1 << "1103" << 0 << 0 << 0 << false << "Web User: admin" << "Zone1" << "P0";
    QTest::newRow("keyboard user, processed") << 2 << "1137" << 1 << 5 << 3 << true << "KeyBoard User" << "Zone6"
                                              << "P3";
    QTest::newRow("phone user") << 3 << "3103" << 2 << 15 << 1 << false << "Phone User" << "Zone16" << "P1";
    QTest::newRow("system user") << 4 << "1401" << 3 << 2 << 2 << false << "System User" << "Zone3" << "P2";
    QTest::newRow("other user, no zone, no partition") << 4 << "1401" << 7 << -1 << -1 << true << "-" << "-" << "-";
    // A code without a catalogue entry still yields a row: the type icon, its tip and the event
    // text stay empty, the other columns are filled as usual.
    QTest::newRow("code outside the catalogue") << 0 << "1104" << 1 << 1 << 0 << false << "KeyBoard User" << "Zone2"
                                                << "P0";
}

void TestLogSearchThread::rowTexts()
{
    QFETCH(int, iCategory);
    QFETCH(QString, strCode);
    QFETCH(int, iUserType);
    QFETCH(int, iZone);
    QFETCH(int, iPartition);
    QFETCH(bool, bProcessed);
    QFETCH(QString, strUser);
    QFETCH(QString, strZone);
    QFETCH(QString, strPartition);

    const ProcessAlarmLogRecord record(7, kT0, "{GUID-7}", "10.1.1.7", "Front door", strCode.toStdString(), iUserType,
                                       "admin", iZone, iPartition, 3, iCategory, bProcessed);
    QVERIFY(CHistoryLogFixture::Insert(record));
    CLogSearchThread thread;
    CEndSignals ends(thread);
    QSignalSpy over(&ends, &CEndSignals::Over);
    // Start and end are the same second, which still finds the row because both bounds are
    // inclusive.
    thread.SetSearchParam(kT0, kT0, {});
    QVERIFY(thread.StartSearch());
    QVERIFY(over.wait(30000));
    CRows rows;
    thread.TakeResults(rows.list);
    QCOMPARE(rows.list.size(), 1);
    const CTreeViewItem* pRow = rows.list.first();

    QCOMPARE(pRow->ColumnCount(), 10);
    // Type: the icon of the category and its name as tip; the number sorts.
    const char* const kIcons[] = {"", "Alarm", "Exception", "Recover", "Operation"};
    if (iCategory == 0) {
        QVERIFY(!pRow->data(0, CalyxGUIToolkit::OperationIcon1Role).isValid());
        QVERIFY(pRow->data(0, CalyxGUIToolkit::OperationTip1Role).toString().isEmpty());
    } else {
        const QPixmap icon(QStringLiteral(":/CalyxDesk/Korvane/Images/Korvane/%1.png").arg(kIcons[iCategory]));
        // Without this check a missing resource could go unnoticed, since two null images compare
        // equal.
        QVERIFY(!icon.isNull());
        QCOMPARE(pRow->data(0, CalyxGUIToolkit::OperationIcon1Role).value<QPixmap>().toImage(), icon.toImage());
        QCOMPARE(pRow->data(0, CalyxGUIToolkit::OperationTip1Role).toString(), QString::fromLatin1(kIcons[iCategory]));
    }
    QCOMPARE(pRow->data(0, Qt::UserRole).toInt(), iCategory);
    QVERIFY(pRow->Text(0).isEmpty());

    // The expected text is built in local time as well, so the case holds in whatever time zone it
    // runs.
    QCOMPARE(pRow->Text(1), QDateTime::fromSecsSinceEpoch(kT0).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    QCOMPARE(pRow->data(1, CLogSearchRowBuilder::TimeRole).toLongLong(), kT0);
    QCOMPARE(pRow->Text(2), QStringLiteral("Front door"));
    QCOMPARE(pRow->data(2, Qt::UserRole + 1).toString(), QStringLiteral("{GUID-7}"));
    QCOMPARE(pRow->Text(3), strCode);
    QCOMPARE(pRow->Text(4), strUser);
    QCOMPARE(pRow->data(4, Qt::UserRole + 2).toInt(), iUserType);
    QCOMPARE(pRow->data(4, Qt::UserRole + 3).toString(), QStringLiteral("admin"));
    QCOMPARE(pRow->Text(5), strZone);
    QCOMPARE(pRow->data(5, Qt::UserRole + 2).toInt(), iZone);
    QCOMPARE(pRow->Text(6), strPartition);
    QCOMPARE(pRow->data(6, Qt::UserRole + 2).toInt(), iPartition);
    QCOMPARE(pRow->Text(7), CIDEventText(strCode.toInt()));
    // Ties the data rows together: category 0 must be paired with a code that has no event text,
    // and the other categories with codes that have one.
    QCOMPARE(pRow->Text(7).isEmpty(), iCategory == 0);
    QCOMPARE(pRow->Text(8), bProcessed ? QStringLiteral("Processed") : QStringLiteral("UnProcess"));

    // Operation: process always; preview and map only for a row with a zone.
    QVERIFY(!pRow->data(9, CalyxGUIToolkit::OperationIcon1Role).value<QPixmap>().isNull());
    QCOMPARE(pRow->data(9, CalyxGUIToolkit::OperationTip1Role).toString(), QStringLiteral("Process"));
    QCOMPARE(pRow->data(9, CalyxGUIToolkit::OperationIcon2Role).isValid(), iZone != -1);
    QCOMPARE(pRow->data(9, CalyxGUIToolkit::OperationIcon3Role).isValid(), iZone != -1);
    QCOMPARE(pRow->data(9, CalyxGUIToolkit::OperationTip2Role).toString(),
             iZone != -1 ? QStringLiteral("Preview") : QString());
    QCOMPARE(pRow->data(9, CalyxGUIToolkit::OperationTip3Role).toString(),
             iZone != -1 ? QStringLiteral("Map") : QString());

    for (int iColumn = 0; iColumn < 10; ++iColumn) {
        const QVariant foreground = pRow->data(iColumn, Qt::ForegroundRole);
        if (bProcessed)
            QCOMPARE(foreground.value<QColor>(), QColor(134, 134, 134, 255));
        else
            QVERIFY(!foreground.isValid());
    }
}

void TestLogSearchThread::localTimeText()
{
    // The last value is above 2147483647, so it also shows that the time is not treated as a
    // signed 32-bit number.
    for (const int64_t i64Time : {int64_t(0), int64_t(951782400) /* 2000-02-29 */, kT0, int64_t(4102444799)}) {
        QCOMPARE(CLogSearchRowBuilder::LocalTimeText(i64Time),
                 QDateTime::fromSecsSinceEpoch(i64Time).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    }
    // Only the low 32 bits count, as an unsigned time.
    QCOMPARE(CLogSearchRowBuilder::LocalTimeText((int64_t(1) << 32) + kT0), CLogSearchRowBuilder::LocalTimeText(kT0));
}

void TestLogSearchThread::searchObjectForwardsToTheGuiThreadAndStopWaits()
{
    QVERIFY(CHistoryLogFixture::InsertGeneratedRows(50000, kT0));
    CClientLogSearchObject search;
    QThread* pReceivedOn = nullptr;
    // Starts as the value this run must not report, so a slot that was not called cannot pass the
    // check below.
    bool bOutOfMax = true;
    connect(&search, &CClientLogSearchObject::SignalOver, this, [&](bool b) {
        pReceivedOn = QThread::currentThread();
        bOutOfMax = b;
    });
    QSignalSpy over(&search, &CClientLogSearchObject::SignalOver);
    QSignalSpy error(&search, &CClientLogSearchObject::SignalSearchError);

    QVERIFY(search.Search(kT0, kT0 + 50000, {}));
    search.Stop(); // returns with the thread ended, whatever it had done
    QVERIFY(over.count() + error.count() <= 1); // queued: reported on the GUI thread later
    // Stop() races with the run, so either end signal is acceptable, but exactly one must come.
    // The macro runs the event loop while it waits, which is what delivers the queued signal.
    QTRY_COMPARE(over.count() + error.count(), 1);
    CRows rows;
    search.TakeResults(rows.list);
    QVERIFY(rows.list.size() <= 50000);
    if (over.count() == 1) {
        QCOMPARE(pReceivedOn, QThread::currentThread());
        QVERIFY(!bOutOfMax);
    }

    over.clear();
    // The object can search again after a stop, and rows 10 to 19 must come without leftovers of
    // the first search.
    QVERIFY(search.Search(kT0 + 10, kT0 + 19, {}));
    QVERIFY(over.wait(30000));
    CRows more;
    search.TakeResults(more.list);
    QCOMPARE(more.list.size(), 10);
    QCOMPARE(pReceivedOn, QThread::currentThread());
}

// Provides the application object that the pixmap comparisons and the queued signals depend on.
QTEST_MAIN(TestLogSearchThread)
#include "tst_LogSearchThread.moc"
