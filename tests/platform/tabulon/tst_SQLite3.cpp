// The SQLite wrapper: opening, bound values, one statement per text, record sets,
// transactions owned by one thread, failures that leave the connection usable.

#include <tabulon/SQLite3.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <random>
#include <thread>
#include <StdStringTest.h>


using Tabulon::CSQLite3Conn;
using Tabulon::CSQLite3Params;
using Tabulon::CSQLite3Recordset;
using Tabulon::CSQlite3Error;

namespace {

// Reads column 0 of the first row as an integer. A query without rows gives -1, which no count(*)
// can return, so an absent result never looks like a count of zero. The record set is local and
// ends on return, so a call leaves no statement open that would keep other threads waiting.
int64_t Count(CSQLite3Conn& conn, const std::string& sqlCount, const CSQLite3Params& params = {})
{
    CSQLite3Recordset rows;
    conn.Execute(sqlCount, rows, params);
    return rows.IsEOF() ? -1 : rows.GetInt64(0);
}

// The name is bound as a value rather than spliced into the SQL, and the comparison is
// case-sensitive, so it has to be spelt as in CREATE TABLE.
bool TableExists(CSQLite3Conn& conn, const std::string& name)
{
    return Count(conn, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?", {name}) == 1;
}

// Long enough for a thread to reach the connection's turn if nothing stopped it;
// used only to show that something keeps waiting.
constexpr std::chrono::milliseconds kStillWaiting(300);
// Upper bound for work that must finish. wait_for returns as soon as the future is ready, so a
// passing test does not spend this time.
constexpr std::chrono::seconds kDone(10);

} // namespace

class TestSQLite3 : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void openFailureLeavesConnectionUnusable_data();
    void openFailureLeavesConnectionUnusable();
    void openUsesWalAndFullSync();

    void textRoundTripsByteForByte_data();
    void textRoundTripsByteForByte();
    void numbersAndNullRoundTrip();
    void valueCountMustMatch();
    void oneStatementPerText_data();
    void oneStatementPerText();

    void recordsetReadsRowsToTheEnd();
    void recordsetColumnsAndDateTimes();
    void closeFinishesOpenRecordsets();

    void transactionBelongsToItsThread();
    void otherThreadWaitsForTheTransactionAndStaysOutOfIt();
    void openRecordsetMakesOtherThreadsWait();
    void failedCommitRollsBackAndReleases();
    void writeFailureLeavesConnectionUsable_data();
    void writeFailureLeavesConnectionUsable();
    void failureInsideTransactionDoesNotCommitTheRestAlone();
    void readOnlyFileRefusesWrites();
    void threeThreadsShareOneConnection();

private:
    // Only builds the name; whether a file appears there depends on how Open is called. Valid
    // between init() and cleanup(), while m_pDir is set.
    std::string Path(const char* name) const { return m_pDir->filePath(name).toStdString(); }
    // Makes the table most tests work on. id is an INTEGER PRIMARY KEY and therefore the rowid,
    // which is why LastInsertRowId() can be used to look a row up by id. v has no declared type,
    // so SQLite converts nothing and a value keeps the type it was bound with. The CREATE fails if
    // t is already there, so call this once per directory.
    void OpenTable(CSQLite3Conn& conn)
    {
        conn.Open(Path("db"), true, std::string());
        conn.Execute("CREATE TABLE t (id INTEGER PRIMARY KEY, v)");
    }

    // A pointer, so that cleanup() can delete the directory with its files by a reset and init()
    // can start another for the next test or data row.
    std::unique_ptr<QTemporaryDir> m_pDir;
};

void TestSQLite3::init()
{
    m_pDir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_pDir->isValid());
}

void TestSQLite3::cleanup()
{
    m_pDir.reset();
}

void TestSQLite3::openFailureLeavesConnectionUnusable_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("expectedCode"); // primary code, 0 for any
    QTest::newRow("a directory") << "directory" << SQLITE_CANTOPEN;
    QTest::newRow("a path under a regular file") << "under file" << SQLITE_CANTOPEN;
    QTest::newRow("random bytes") << "corrupt" << SQLITE_NOTADB;
    QTest::newRow("missing file without create") << "missing" << SQLITE_CANTOPEN;
    // A key must be refused, but the test does not fix the code; it asks only for an error other
    // than SQLITE_OK.
    QTest::newRow("a key") << "key" << 0;
    QTest::newRow("an empty path") << "empty" << SQLITE_CANTOPEN;
}

void TestSQLite3::openFailureLeavesConnectionUnusable()
{
    QFETCH(QString, kind);
    QFETCH(int, expectedCode);

    std::string path = Path("db");
    bool create = true;
    std::string key;
    if (kind == "directory") {
        path = m_pDir->path().toStdString();
    } else if (kind == "under file") {
        // "plain" is a regular file, so "plain/db" cannot exist or be created. The QFile closes at
        // the end of the branch, which writes the byte out before Open runs.
        QFile file(m_pDir->filePath("plain"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
        path = Path("plain") + "/db";
    } else if (kind == "corrupt") {
        QFile file(QString::fromStdString(path));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The fixed seed gives the same bytes on each run. The file must not be empty: SQLite
        // takes a file of 0 bytes for a new database and would report no error.
        std::mt19937 random(7);
        QByteArray bytes(8192, '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(random());
        file.write(bytes);
    } else if (kind == "missing") {
        create = false;
    } else if (kind == "key") {
        key = "secret";
    } else if (kind == "empty") {
        path.clear();
    }

    CSQLite3Conn conn;
    try {
        // QFAIL returns from the function, so the checks after the catch run only when Open has
        // thrown.
        conn.Open(path, create, key);
        QFAIL("Open did not throw");
    } catch (const CSQlite3Error& error) {
        QVERIFY(error.GetErrorCode() != SQLITE_OK);
        // An extended SQLite code keeps the primary one in its low byte, so the mask lets either
        // form match. SQLITE_CANTOPEN_ISDIR, for example, is 14 | (2 << 8) = 526, and 526 & 0xff =
        // 14, which is SQLITE_CANTOPEN.
        if (expectedCode)
            QCOMPARE(error.GetErrorCode() & 0xff, expectedCode);
        QVERIFY(!error.GetErrorMessage().empty());
    }
    // After a failed Open the object has to act as closed: both forms of Execute throw, Begin()
    // and Commit() answer false without throwing, and a record set passed in stays at its end.
    QVERIFY(!conn.IsOpen());
    QVERIFY_EXCEPTION_THROWN(conn.Execute("SELECT 1"), CSQlite3Error);
    CSQLite3Recordset rows;
    QVERIFY_EXCEPTION_THROWN(conn.Execute("SELECT 1", rows), CSQlite3Error);
    QVERIFY(rows.IsEOF());
    QVERIFY(!conn.Begin());
    QVERIFY(!conn.Commit());
    QVERIFY(!conn.InTransaction());
    // These two refusals must come before anything is written, or a later open without create
    // would find a file that nobody meant to make.
    if (kind == "missing" || kind == "key")
        QVERIFY(!QFile::exists(QString::fromStdString(path)));
}

// Asks SQLite itself for the settings instead of trusting what Open requested. The journal mode is
// stored in the database file, while synchronous belongs to the connection and has to be set on
// each open.
void TestSQLite3::openUsesWalAndFullSync()
{
    CSQLite3Conn conn;
    conn.Open(Path("db"), true, std::string());
    QVERIFY(conn.IsOpen());
    CSQLite3Recordset rows;
    conn.Execute("PRAGMA journal_mode", rows);
    QCOMPARE(rows.GetString(0), std::string("wal"));
    conn.Execute("PRAGMA synchronous", rows);
    QCOMPARE(rows.GetInt(0), 2); // FULL
    rows.Close();
    conn.Close();
    QVERIFY(!conn.IsOpen());
    QVERIFY_EXCEPTION_THROWN(conn.Execute("SELECT 1"), CSQlite3Error);
}

void TestSQLite3::textRoundTripsByteForByte_data()
{
    QTest::addColumn<std::string>("text");
    QTest::newRow("quotes") << std::string("it's \"quoted\" ''");
    QTest::newRow("semicolons") << std::string("a; b;;");
    QTest::newRow("SQL text") << std::string("x'); DROP TABLE t; --");
    // Not valid UTF-8, so a wrapper that checked or converted the text on its way in or out would
    // change it.
    QTest::newRow("invalid UTF-8") << std::string("\xff\xfe\xc3(\xa0\xe2\x82");
    QTest::newRow("GBK bytes") << std::string("\xb4\xf2\xbf\xaa\xce\xc4\xbc\xfe");
    // The explicit length keeps the nuls. Built from the literal alone, the string would end at
    // the first one and hold just "a"; here it has four bytes, the last of them a nul too.
    QTest::newRow("embedded nul") << std::string("a\0b\0", 4);
    // Empty text must not turn into NULL: WHERE v = ? would then match no row.
    QTest::newRow("empty") << std::string();
    std::string longText;
    // Cycles through a, b, a quote and a semicolon, so the long value holds 25000 quotes and 25000
    // semicolons.
    for (int i = 0; i < 100000; ++i)
        longText += "ab';"[i % 4];
    QTest::newRow("100000 characters") << longText;
}

void TestSQLite3::textRoundTripsByteForByte()
{
    QFETCH(std::string, text);
    CSQLite3Conn conn;
    OpenTable(conn);
    QVERIFY(conn.Execute("INSERT INTO t (v) VALUES (?)", {text}));
    QCOMPARE(conn.Changes(), 1);
    const int64_t id = conn.LastInsertRowId();

    CSQLite3Recordset rows;
    // The text goes in a second time as the search value, so the stored and the bound bytes have
    // to be equal inside SQLite as well. typeof(v) shows that it was stored as text and not as a
    // blob or NULL.
    QVERIFY(conn.Execute("SELECT id, v, typeof(v) FROM t WHERE v = ?", rows, {text}));
    QVERIFY(!rows.IsEOF());
    QCOMPARE(rows.GetInt64(0), id);
    QCOMPARE(rows.GetString(1), text);
    QCOMPARE(rows.GetString(2), std::string("text"));
    QVERIFY(!rows.Next());
    // For the value that holds a DROP TABLE this proves that it was stored and not run.
    QVERIFY(TableExists(conn, "t"));
    QCOMPARE(Count(conn, "SELECT count(*) FROM t"), int64_t(1));
}

void TestSQLite3::numbersAndNullRoundTrip()
{
    CSQLite3Conn conn;
    OpenTable(conn);
    // Both ends of the 64-bit range, and 2147483648, which is one more than an int holds and so
    // shows a cut to 32 bits.
    const std::vector<int64_t> integers = {INT64_MIN, INT64_MIN + 1, -1, 0, 1, INT32_MAX + int64_t(1), INT64_MAX};
    for (int64_t value : integers)
        conn.Execute("INSERT INTO t (v) VALUES (?)", {value});
    // Far beyond the range of int64_t, so it survives only if it is bound and read as a double.
    conn.Execute("INSERT INTO t (v) VALUES (?)", {-1.5e300});
    conn.Execute("INSERT INTO t (v) VALUES (?)", {nullptr});

    CSQLite3Recordset rows;
    conn.Execute("SELECT v FROM t ORDER BY id", rows);
    for (int64_t value : integers) {
        QVERIFY(!rows.IsEOF());
        QCOMPARE(rows.GetInt64(0), value);
        QVERIFY(!rows.IsNull(0));
        rows.Next();
    }
    // The loop has moved past the seven integers, so the record set now stands on the eighth row.
    QCOMPARE(rows.GetDouble(0), -1.5e300);
    rows.Next();
    // NULL reads as an empty string, so only IsNull() can tell it from stored empty text.
    QVERIFY(rows.IsNull(0));
    QCOMPARE(rows.GetString(0), std::string());
    QVERIFY(!rows.Next());
    QVERIFY(rows.IsEOF());
}

void TestSQLite3::valueCountMustMatch()
{
    CSQLite3Conn conn;
    OpenTable(conn);
    // SQLite treats a parameter without a value as NULL, so without a count check this call would
    // store the row (1, NULL). Too many values, and values for a text without placeholders, are
    // refused as well. The final count shows that the refusal comes before the statement runs.
    QVERIFY_EXCEPTION_THROWN(conn.Execute("INSERT INTO t (id, v) VALUES (?, ?)", {int64_t(1)}), CSQlite3Error);
    QVERIFY_EXCEPTION_THROWN(conn.Execute("INSERT INTO t (v) VALUES (?)", {int64_t(1), int64_t(2)}),
                             CSQlite3Error);
    QVERIFY_EXCEPTION_THROWN(conn.Execute("INSERT INTO t (v) VALUES (1)", {int64_t(1)}), CSQlite3Error);
    QCOMPARE(Count(conn, "SELECT count(*) FROM t"), int64_t(0));
}

void TestSQLite3::oneStatementPerText_data()
{
    QTest::addColumn<std::string>("sql");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("plain") << std::string("INSERT INTO t (v) VALUES ('a')") << true;
    QTest::newRow("trailing semicolons and blanks") << std::string("INSERT INTO t (v) VALUES ('a') ;; \n ") << true;
    QTest::newRow("trailing comment") << std::string("INSERT INTO t (v) VALUES ('a'); -- done") << true;
    // SQLite compiles an empty statement to nothing, so the wrapper has to go on to the text
    // behind it instead of taking the first piece for the whole.
    QTest::newRow("leading empty statement") << std::string("; INSERT INTO t (v) VALUES ('a')") << true;
    QTest::newRow("semicolon inside a literal") << std::string("INSERT INTO t (v) VALUES ('a;b')") << true;
    // SQLite's prepare call compiles one statement and returns where the rest of the text starts.
    // If that rest were ignored, the second INSERT would be dropped without a word.
    QTest::newRow("two inserts") << std::string("INSERT INTO t (v) VALUES ('a'); INSERT INTO t (v) VALUES ('b')")
                                 << false;
    QTest::newRow("insert then drop") << std::string("INSERT INTO t (v) VALUES ('a');DROP TABLE t") << false;
    QTest::newRow("second statement after a comment")
        << std::string("INSERT INTO t (v) VALUES ('a'); /* x */ DELETE FROM t") << false;
    // The tail does not compile, yet the valid INSERT before it must not have run either.
    QTest::newRow("broken second statement") << std::string("INSERT INTO t (v) VALUES ('a'); garbage") << false;
    // A text without any statement is an error, not a call that succeeds by doing nothing.
    QTest::newRow("nothing to run") << std::string(" ; -- only a comment") << false;
}

void TestSQLite3::oneStatementPerText()
{
    QFETCH(std::string, sql);
    QFETCH(bool, accepted);
    CSQLite3Conn conn;
    OpenTable(conn);
    if (accepted) {
        QVERIFY(conn.Execute(sql));
        QCOMPARE(Count(conn, "SELECT count(*) FROM t"), int64_t(1));
    } else {
        // Both forms of Execute must look at the whole text before running its first statement.
        // With "insert then drop", t is still there and still empty after both calls.
        QVERIFY_EXCEPTION_THROWN(conn.Execute(sql), CSQlite3Error);
        CSQLite3Recordset rows;
        QVERIFY_EXCEPTION_THROWN(conn.Execute(sql, rows), CSQlite3Error);
        QVERIFY(TableExists(conn, "t"));
        QCOMPARE(Count(conn, "SELECT count(*) FROM t"), int64_t(0));
    }
}

void TestSQLite3::recordsetReadsRowsToTheEnd()
{
    CSQLite3Conn conn;
    OpenTable(conn);
    for (const char* value : {"one", "two", "three"})
        conn.Execute("INSERT INTO t (v) VALUES (?)", {std::string(value)});

    CSQLite3Recordset rows;
    QVERIFY(conn.Execute("SELECT id, v FROM t ORDER BY id", rows));
    QCOMPARE(rows.GetColumnCount(), 2);
    std::vector<std::string> seen;
    // Execute already stands on the first row, so the loop reads before it advances; calling
    // Next() first would lose "one".
    for (; !rows.IsEOF(); rows.Next())
        seen.push_back(rows.GetString(1));
    QCOMPARE(seen, (std::vector<std::string>{"one", "two", "three"}));
    // Reaching the end finishes the statement: another Next() stays false, and there are no
    // columns left to count.
    QVERIFY(!rows.Next());
    QCOMPARE(rows.GetColumnCount(), 0);

    // Finding no row is a success. The record set is at its end at once, and reading from it gives
    // an empty value.
    QVERIFY(conn.Execute("SELECT v FROM t WHERE v = ?", rows, {std::string("none")}));
    QVERIFY(rows.IsEOF());
    QCOMPARE(rows.GetString(0), std::string());

    // Reusing a record set before its end replaces the earlier statement.
    QVERIFY(conn.Execute("SELECT v FROM t ORDER BY id", rows));
    QVERIFY(conn.Execute("SELECT v FROM t ORDER BY id DESC", rows));
    QCOMPARE(rows.GetString(0), std::string("three"));

    // A failing SELECT throws and leaves the record set at its end.
    QVERIFY_EXCEPTION_THROWN(conn.Execute("SELECT nothing FROM t", rows), CSQlite3Error);
    QVERIFY(rows.IsEOF());
}

void TestSQLite3::recordsetColumnsAndDateTimes()
{
    CSQLite3Conn conn;
    conn.Open(Path("db"), true, std::string());
    CSQLite3Recordset rows;
    conn.Execute("SELECT '2024-02-29 23:59:59', 1709251199, 'yesterday', NULL, 2.5, '1969-12-31 23:59:59'", rows);
    // The text is read as UTC. 2024-03-01 00:00:00 is 19783 days after the epoch, 19783 * 86400 =
    // 1709251200, and one second earlier is the expected value. A number in the column is taken as
    // seconds as it stands.
    QCOMPARE(rows.GetDateTime(0), int64_t(1709251199));
    QCOMPARE(rows.GetDateTime(1), int64_t(1709251199));
    // Text that is no date and NULL both give 0, which cannot be told from the epoch itself.
    QCOMPARE(rows.GetDateTime(2), int64_t(0));
    QCOMPARE(rows.GetDateTime(3), int64_t(0));
    // One second before the epoch, so -1 is a real time here and must not be taken for an error
    // mark.
    QCOMPARE(rows.GetDateTime(5), int64_t(-1));
    QCOMPARE(rows.GetInt(4), 2);
    QCOMPARE(rows.GetString(1), std::string("1709251199"));
    QCOMPARE(rows.GetInt(1), int(1709251199));
    // Columns out of range read as nothing instead of undefined values.
    QCOMPARE(rows.GetInt(6), 0);
    QCOMPARE(rows.GetInt64(-1), int64_t(0));
    QCOMPARE(rows.GetString(99), std::string());
    QVERIFY(rows.IsNull(6));
}

void TestSQLite3::closeFinishesOpenRecordsets()
{
    // On the heap, so that the connection can be destroyed while rows is still alive; the record
    // set must not reach for it afterwards.
    auto pConn = std::make_unique<CSQLite3Conn>();
    OpenTable(*pConn);
    pConn->Execute("INSERT INTO t (v) VALUES ('a')");
    pConn->Execute("INSERT INTO t (v) VALUES ('b')");
    CSQLite3Recordset rows;
    pConn->Execute("SELECT v FROM t", rows);
    QVERIFY(!rows.IsEOF());
    // The open record set belongs to this same thread, so Begin() does not wait for it.
    QVERIFY(pConn->Begin());
    pConn->Execute("INSERT INTO t (v) VALUES ('rolled back')");

    pConn->Close(); // ends the reading and rolls the transaction back
    QVERIFY(rows.IsEOF());
    QVERIFY(!rows.Next());
    QVERIFY(!pConn->InTransaction());
    pConn.reset();
    QVERIFY(rows.IsEOF());

    // A second connection sees only what was committed: 'a' and 'b', but not the row of the
    // transaction that was open at Close().
    CSQLite3Conn again;
    again.Open(Path("db"), false, std::string());
    QCOMPARE(Count(again, "SELECT count(*) FROM t"), int64_t(2));
}

void TestSQLite3::transactionBelongsToItsThread()
{
    CSQLite3Conn conn;
    OpenTable(conn);
    // Ending a transaction that was never begun is answered with false, not with an exception.
    QVERIFY(!conn.Commit());
    QVERIFY(!conn.Rollback());
    QVERIFY(conn.Begin());
    QVERIFY(conn.InTransaction());
    // Transactions do not nest. The refused call must leave the first one open, or the insert
    // below would be committed on its own.
    QVERIFY(!conn.Begin()); // already in one on this thread
    QVERIFY(conn.InTransaction());
    conn.Execute("INSERT INTO t (v) VALUES ('mine')");

    // This thread keeps its transaction open while the other one calls, so Commit() and Rollback()
    // have to answer false there without waiting for the connection's turn. If they waited, the
    // future would not become ready.
    std::future<std::pair<bool, bool>> other = std::async(std::launch::async, [&conn] {
        return std::make_pair(conn.Commit(), conn.Rollback());
    });
    QVERIFY(other.wait_for(kDone) == std::future_status::ready);
    const std::pair<bool, bool> results = other.get();
    QVERIFY(!results.first);
    QVERIFY(!results.second);
    QVERIFY(conn.InTransaction());

    QVERIFY(conn.Commit());
    QVERIFY(!conn.InTransaction());
    QCOMPARE(Count(conn, "SELECT count(*) FROM t"), int64_t(1));
}

void TestSQLite3::otherThreadWaitsForTheTransactionAndStaysOutOfIt()
{
    CSQLite3Conn conn;
    OpenTable(conn);
    QVERIFY(conn.Begin());
    conn.Execute("INSERT INTO t (v) VALUES ('a')");

    std::atomic<bool> rolledBack{false};
    // launch::async forces a real thread. A deferred call would not start before get(), and
    // wait_for would report deferred instead of timeout.
    std::future<bool> insertB = std::async(std::launch::async, [&] {
        conn.Execute("INSERT INTO t (v) VALUES ('b')");
        return rolledBack.load();
    });
    QVERIFY(insertB.wait_for(kStillWaiting) == std::future_status::timeout);
    QCOMPARE(Count(conn, "SELECT count(*) FROM t"), int64_t(1)); // B has not joined

    // Set before Rollback(), because B may finish its insert the moment the turn is free. Set
    // afterwards, the flag could still read false although B had waited correctly.
    rolledBack = true;
    QVERIFY(conn.Rollback());
    QVERIFY(insertB.wait_for(kDone) == std::future_status::ready);
    QVERIFY(insertB.get()); // B ran only after the rollback

    // Only 'b' is left: 'a' went with the rollback, and B's insert was committed on its own.
    CSQLite3Recordset rows;
    conn.Execute("SELECT v FROM t", rows);
    QCOMPARE(rows.GetString(0), std::string("b"));
    QVERIFY(!rows.Next());
}

void TestSQLite3::openRecordsetMakesOtherThreadsWait()
{
    CSQLite3Conn conn;
    OpenTable(conn);
    conn.Execute("INSERT INTO t (v) VALUES ('a')");
    conn.Execute("INSERT INTO t (v) VALUES ('b')");

    auto rows = std::make_unique<CSQLite3Recordset>();
    conn.Execute("SELECT v FROM t ORDER BY id", *rows);
    std::future<void> writer = std::async(std::launch::async, [&conn] {
        conn.Execute("DELETE FROM t");
    });
    // The DELETE has to wait, since it would otherwise take away rows that are still being read.
    QVERIFY(writer.wait_for(kStillWaiting) == std::future_status::timeout);
    QCOMPARE(rows->GetString(0), std::string("a"));
    QVERIFY(rows->Next());
    QCOMPARE(rows->GetString(0), std::string("b"));
    QVERIFY(!rows->Next()); // the end gives the turn back
    QVERIFY(writer.wait_for(kDone) == std::future_status::ready);
    // get() rethrows what the thread threw; wait_for only says that it ended.
    writer.get();
    QCOMPARE(Count(conn, "SELECT count(*) FROM t"), int64_t(0));

    // Destroying a record set before its end gives the turn back too.
    conn.Execute("INSERT INTO t (v) VALUES ('c')");
    conn.Execute("SELECT v FROM t", *rows);
    QVERIFY(!rows->IsEOF());
    rows.reset();
    std::future<void> again = std::async(std::launch::async, [&conn] { conn.Execute("DELETE FROM t"); });
    QVERIFY(again.wait_for(kDone) == std::future_status::ready);
}

void TestSQLite3::failedCommitRollsBackAndReleases()
{
    CSQLite3Conn conn;
    conn.Open(Path("db"), true, std::string());
    conn.Execute("PRAGMA foreign_keys = ON");
    conn.Execute("CREATE TABLE parent (id INTEGER PRIMARY KEY)");
    conn.Execute("CREATE TABLE child (pid INTEGER REFERENCES parent(id) DEFERRABLE INITIALLY DEFERRED)");
    QVERIFY(conn.Begin());
    conn.Execute("INSERT INTO child (pid) VALUES (42)"); // checked only at commit

    // SQLite itself keeps a transaction open when a deferred constraint makes COMMIT fail.
    // Commit() therefore has to roll back before it returns false, or this thread would keep the
    // connection and the insert below would wait for good.
    QVERIFY(!conn.Commit());
    QVERIFY(!conn.InTransaction());
    std::future<int64_t> other = std::async(std::launch::async, [&conn] {
        conn.Execute("INSERT INTO parent (id) VALUES (1)");
        return Count(conn, "SELECT count(*) FROM child");
    });
    QVERIFY(other.wait_for(kDone) == std::future_status::ready);
    // No child row is left, so the batch was undone and the other thread did not join it.
    QCOMPARE(other.get(), int64_t(0));
    QVERIFY(conn.Begin());
    QVERIFY(conn.Commit());
}

void TestSQLite3::writeFailureLeavesConnectionUsable_data()
{
    QTest::addColumn<QString>("limit");
    QTest::newRow("database full") << "full";
    QTest::newRow("read only") << "query_only";
}

void TestSQLite3::writeFailureLeavesConnectionUsable()
{
    QFETCH(QString, limit);
    CSQLite3Conn conn;
    OpenTable(conn);
    conn.Execute("INSERT INTO t (v) VALUES ('kept')");
    int expected;
    if (limit == "full") {
        // With the cap at the present size the file cannot grow, while the value of 200000 bytes
        // needs about 49 more pages of 4096 bytes.
        const int64_t pages = Count(conn, "PRAGMA page_count");
        conn.Execute("PRAGMA max_page_count = " + std::to_string(pages));
        expected = SQLITE_FULL;
    } else {
        // Makes SQLite refuse changes on this connection alone, whatever the permissions of the
        // file.
        conn.Execute("PRAGMA query_only = 1");
        expected = SQLITE_READONLY;
    }

    try {
        conn.Execute("INSERT INTO t (v) VALUES (?)", {std::string(200000, 'x')});
        QFAIL("the insert did not throw");
    } catch (const CSQlite3Error& error) {
        QCOMPARE(error.GetErrorCode() & 0xff, expected);
        QVERIFY(!error.GetErrorMessage().empty());
    }
    // The failed insert left nothing behind, and reading still works while the limit is in force.
    QCOMPARE(Count(conn, "SELECT count(*) FROM t"), int64_t(1));

    // The same insert passes once the limit is lifted, so nothing of the failure has stuck to the
    // connection.
    conn.Execute(limit == "full" ? "PRAGMA max_page_count = 1000000" : "PRAGMA query_only = 0");
    QVERIFY(conn.Execute("INSERT INTO t (v) VALUES (?)", {std::string(200000, 'x')}));
    QCOMPARE(Count(conn, "SELECT count(*) FROM t"), int64_t(2));
    QVERIFY(conn.Begin());
    QVERIFY(conn.Commit());
}

void TestSQLite3::failureInsideTransactionDoesNotCommitTheRestAlone()
{
    CSQLite3Conn conn;
    OpenTable(conn);
    const int64_t pages = Count(conn, "PRAGMA page_count");
    // 'first' fits, but a value of 100000 bytes needs about 25 pages of 4096 bytes and only two
    // are spare. The 50 rounds merely keep the loop finite.
    conn.Execute("PRAGMA max_page_count = " + std::to_string(pages + 2));
    QVERIFY(conn.Begin());
    conn.Execute("INSERT INTO t (v) VALUES ('first')");
    bool failed = false;
    for (int i = 0; i < 50 && !failed; ++i) {
        try {
            conn.Execute("INSERT INTO t (v) VALUES (?)", {std::string(100000, 'x')});
        } catch (const CSQlite3Error&) {
            failed = true;
        }
    }
    QVERIFY(failed);
    // Whatever SQLite undid, the statements after the failure run in no
    // transaction of their own, and the end of the batch frees the connection.
    try {
        conn.Execute("INSERT INTO t (v) VALUES ('after')");
    } catch (const CSQlite3Error&) {
    }
    // Either answer is allowed, because on a full database SQLite may undo the one statement or
    // the whole transaction. What counts is that the answer agrees with the rows found below.
    const bool committed = conn.Commit();
    QVERIFY(!conn.InTransaction());
    conn.Execute("PRAGMA max_page_count = 1000000");
    std::future<int64_t> other = std::async(std::launch::async, [&conn] {
        return Count(conn, "SELECT count(*) FROM t WHERE v = 'first'");
    });
    QVERIFY(other.wait_for(kDone) == std::future_status::ready);
    const int64_t firstRows = other.get();
    QCOMPARE(firstRows, int64_t(committed ? 1 : 0));
    // 'after' must be gone too. Had it run by itself once SQLite had ended the transaction, it
    // would have been committed alone and the count would be 1.
    if (!committed)
        QCOMPARE(Count(conn, "SELECT count(*) FROM t"), int64_t(0));
}

void TestSQLite3::readOnlyFileRefusesWrites()
{
    if (geteuid() == 0)
        QSKIP("file permissions do not bind root");
    {
        // The block closes this connection before the permissions change; a file that is already
        // open for writing would keep that access.
        CSQLite3Conn conn;
        OpenTable(conn);
        conn.Execute("INSERT INTO t (v) VALUES ('kept')");
    }
    QVERIFY(QFile::setPermissions(m_pDir->filePath("db"), QFile::ReadOwner));
    CSQLite3Conn conn;
    try {
        conn.Open(Path("db"), false, std::string());
    } catch (const CSQlite3Error& error) {
        QVERIFY(!conn.IsOpen()); // refusing at open is a fine answer too
        return;
    }
    QVERIFY_EXCEPTION_THROWN(conn.Execute("INSERT INTO t (v) VALUES ('no')"), CSQlite3Error);
    QCOMPARE(Count(conn, "SELECT count(*) FROM t"), int64_t(1));
}

void TestSQLite3::threeThreadsShareOneConnection()
{
    CSQLite3Conn conn;
    OpenTable(conn);
    // 60 rounds of five inserts make 300 rows for each writer, the number expected at the end.
    constexpr int kRounds = 60;
    std::atomic<int> wrongIds{0};
    std::atomic<int> failures{0};

    auto writer = [&](const std::string& name, bool batched) {
        for (int round = 0; round < kRounds; ++round) {
            try {
                // Without a transaction the round is skipped, since its five rows would otherwise
                // go in one by one and the reader could see a part of them.
                if (batched && !conn.Begin()) {
                    ++failures;
                    continue;
                }
                for (int i = 0; i < 5; ++i) {
                    conn.Execute("INSERT INTO t (v) VALUES (?)", {name});
                    CSQLite3Recordset rows;
                    // Between the insert and this call the other writer may get its turn, as
                    // SQLite keeps a single last rowid for the whole connection. LastInsertRowId()
                    // has to give this thread's own; an id of the other writer shows up as the
                    // wrong name.
                    conn.Execute("SELECT v FROM t WHERE id = ?", rows, {conn.LastInsertRowId()});
                    if (rows.GetString(0) != name)
                        ++wrongIds;
                }
                if (batched && !conn.Commit())
                    ++failures;
            } catch (const CSQlite3Error&) {
                // An exception that left the thread's function would end the process, so it is
                // counted here and checked after the joins.
                ++failures;
            }
        }
    };
    auto reader = [&] {
        for (int round = 0; round < kRounds; ++round) {
            try {
                CSQLite3Recordset rows;
                conn.Execute("SELECT v FROM t", rows);
                while (!rows.IsEOF())
                    rows.Next();
                // Five rows appear at once with each commit, so from outside the count is 0, 5, 10
                // and so on up to 300. A count of 7 would mean that the reader got in during a
                // batch.
                if (Count(conn, "SELECT count(*) FROM t WHERE v = 'batched'") % 5 != 0)
                    ++failures; // a batch was seen half done
            } catch (const CSQlite3Error&) {
                ++failures;
            }
        }
    };

    // The threads use conn and the counters by reference, so they are joined before any check: a
    // failing QCOMPARE returns and would destroy what they still use.
    std::thread batchWriter(writer, "batched", true);
    std::thread singleWriter(writer, "single", false);
    std::thread searcher(reader);
    batchWriter.join();
    singleWriter.join();
    searcher.join();

    QCOMPARE(failures.load(), 0);
    QCOMPARE(wrongIds.load(), 0);
    QCOMPARE(Count(conn, "SELECT count(*) FROM t WHERE v = 'batched'"), int64_t(kRounds * 5));
    QCOMPARE(Count(conn, "SELECT count(*) FROM t WHERE v = 'single'"), int64_t(kRounds * 5));
    QVERIFY(!conn.InTransaction());
}

QTEST_GUILESS_MAIN(TestSQLite3)
#include "tst_SQLite3.moc"
