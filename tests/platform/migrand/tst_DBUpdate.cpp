// Database import: tables, indexes and rows of a source file brought into a destination.

#include <migrand/DBUpdate.h>
#include <tabulon/SQLite3.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <set>
#include <StdStringTest.h>


using Migrand::CDBUpdate;
using Tabulon::CSQLite3Conn;
using Tabulon::CSQLite3Recordset;

namespace {

using Rows = std::vector<std::string>;

// Every row of a query, its columns joined with '|'.
Rows Query(const std::string& path, const std::string& sql)
{
    // Run has already made and closed the file when a test queries it, so this opens with false
    // where Run passes true. The recordset is declared after the connection and is therefore
    // destroyed before it on return.
    CSQLite3Conn conn;
    conn.Open(path, false, std::string());
    Rows rows;
    CSQLite3Recordset set;
    conn.Execute(sql, set);
    for (; !set.IsEOF(); set.Next()) {
        // Column 0 gets no separator, so a row ('1130', 1) becomes "1130|1". A '|' inside a value
        // is not escaped, so test data has to do without one.
        std::string row;
        for (int column = 0; column < set.GetColumnCount(); ++column)
            row += (column ? "|" : "") + set.GetString(column);
        rows.push_back(row);
    }
    return rows;
}

void Run(const std::string& path, const std::vector<std::string>& statements)
{
    CSQLite3Conn conn;
    conn.Open(path, true, std::string());
    for (const std::string& sql : statements)
        conn.Execute(sql);
}

// A source laid out as the host ships it, plus a table whose name needs quoting.
void CreateSource(const std::string& path)
{
    // Inside a quoted identifier a doubled quote stands for one, so the second index is named idx
    // "time"; likewise 'x''y' stores x'y. AUTOINCREMENT makes SQLite add its own sqlite_sequence
    // table, which is why the schema checks leave out names starting with sqlite.
    Run(path, {
        "CREATE TABLE AlarmSubscription (CIDCode TEXT, OrderStatus INTEGER)",
        "CREATE INDEX idx_code ON AlarmSubscription (CIDCode)",
        "CREATE TABLE ProcessAlarmLog (id INTEGER PRIMARY KEY AUTOINCREMENT, OccurTime TEXT, StrGUID TEXT)",
        "CREATE UNIQUE INDEX \"idx \"\"time\"\"\" ON ProcessAlarmLog (OccurTime, StrGUID)",
        "CREATE TABLE \"Bob's \"\"odd\"\" table\" (a INTEGER PRIMARY KEY, b TEXT)",
        "INSERT INTO AlarmSubscription VALUES ('1130', 1), ('1131', 0)",
        "INSERT INTO ProcessAlarmLog (OccurTime, StrGUID) VALUES ('2024-01-01 00:00:00', '{A}'), "
        "('2024-01-02 00:00:00', '{B}')",
        "INSERT INTO \"Bob's \"\"odd\"\" table\" VALUES (1, 'x''y')",
    });
}

} // namespace

// Qt Test runs init() and cleanup() around each test function and each data row, so no database
// file carries over. A test builds its files with Run or CreateSource, calls CDBUpdate::ImportData
// and reads the outcome back with Query.
class TestDBUpdate : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void importIntoMissingDestinationCreatesEverything();
    void importIntoExistingDestinationKeepsItsRows();
    void failedImportChangesNothing();
    void mergeKeyReplacesChoicesAndAddsTheRest();
    void tableWithoutKeyGetsEveryRow();
    void failures_data();
    void failures();

private:
    // Only composes a name inside the temporary directory. The file does not exist until something
    // creates it, which the missing-source and missing-destination cases depend on.
    std::string Path(const char* name) const { return m_pDir->filePath(name).toStdString(); }
    std::unique_ptr<QTemporaryDir> m_pDir;
};

void TestDBUpdate::init()
{
    m_pDir = std::make_unique<QTemporaryDir>();
    // A failed check in init() makes Qt Test skip the test function, so no test goes on to use an
    // invalid directory.
    QVERIFY(m_pDir->isValid());
}

void TestDBUpdate::cleanup()
{
    // Destroying the QTemporaryDir removes the directory together with the databases in it.
    m_pDir.reset();
}

void TestDBUpdate::importIntoMissingDestinationCreatesEverything()
{
    const std::string source = Path("source");
    const std::string dest = Path("dest");
    CreateSource(source);

    QVERIFY2(CDBUpdate::ImportData(source, dest), CDBUpdate::GetLastErrorMsg().c_str());
    // SQLite compares names by bytes here: capitals sort before lower case, and the space in idx
    // "time" (0x20) sorts before the underscore in idx_code (0x5F).
    QCOMPARE(Query(dest, "SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite%' ORDER BY name"),
             (Rows{"table|AlarmSubscription", "table|Bob's \"odd\" table", "table|ProcessAlarmLog",
                   "index|idx \"time\"", "index|idx_code"}));
    QCOMPARE(Query(dest, "SELECT * FROM AlarmSubscription ORDER BY CIDCode"), (Rows{"1130|1", "1131|0"}));
    QCOMPARE(Query(dest, "SELECT * FROM ProcessAlarmLog ORDER BY id"),
             (Rows{"1|2024-01-01 00:00:00|{A}", "2|2024-01-02 00:00:00|{B}"}));
    QCOMPARE(Query(dest, "SELECT * FROM \"Bob's \"\"odd\"\" table\""), (Rows{"1|x'y"}));
    // The unique index is a real one: a duplicate is refused.
    CSQLite3Conn conn;
    conn.Open(dest, false, std::string());
    QVERIFY_EXCEPTION_THROWN(
        conn.Execute("INSERT INTO ProcessAlarmLog (OccurTime, StrGUID) VALUES ('2024-01-01 00:00:00', '{A}')"),
        Tabulon::CSQlite3Error);
    // Importing again adds nothing.
    conn.Close();
    // The test's own connection is closed first so that it does not hold the file during the
    // import. Only the log is counted: its unique index over time and GUID is what recognises rows
    // already present, while a table without such a key takes its rows again.
    QVERIFY(CDBUpdate::ImportData(source, dest));
    QCOMPARE(Query(dest, "SELECT count(*) FROM ProcessAlarmLog"), (Rows{"2"}));
}

void TestDBUpdate::importIntoExistingDestinationKeepsItsRows()
{
    const std::string source = Path("source");
    const std::string dest = Path("dest");
    CreateSource(source);
    Run(dest, {
        // Another column order and an extra column: values go by name.
        "CREATE TABLE ProcessAlarmLog (StrGUID TEXT, id INTEGER PRIMARY KEY AUTOINCREMENT, OccurTime TEXT, "
        "Note TEXT DEFAULT 'none')",
        "INSERT INTO ProcessAlarmLog (id, OccurTime, StrGUID, Note) VALUES (1, '2023-12-31 00:00:00', '{D}', 'own')",
        "CREATE TABLE Unrelated (x)",
        "INSERT INTO Unrelated VALUES ('stays')",
    });

    // The destination's own row holds id 1, so the two source rows arrive as 2 and 3. Note does
    // not exist in the source, so the imported rows fall back to its default 'none'.
    QVERIFY2(CDBUpdate::ImportData(source, dest), CDBUpdate::GetLastErrorMsg().c_str());
    // The source's row 1 is not lost to the destination's own row 1: source rows get new ids.
    QCOMPARE(Query(dest, "SELECT id, OccurTime, StrGUID, Note FROM ProcessAlarmLog ORDER BY id"),
             (Rows{"1|2023-12-31 00:00:00|{D}|own", "2|2024-01-01 00:00:00|{A}|none",
                   "3|2024-01-02 00:00:00|{B}|none"}));
    QCOMPARE(Query(dest, "SELECT * FROM Unrelated"), (Rows{"stays"}));
    // This table was absent from the destination, so it is created and receives both source rows.
    QCOMPARE(Query(dest, "SELECT count(*) FROM AlarmSubscription"), (Rows{"2"}));
    // The destination's own table got the source's index as well.
    QCOMPARE(Query(dest, "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'ProcessAlarmLog'"),
             (Rows{"idx \"time\""}));
}

// The refusing trigger sits on a table that already exists in the destination, so the import gets
// as far as copying into it before it fails. Afterwards the schema must hold exactly what Run put
// there, which shows that table creation is undone along with the rows.
void TestDBUpdate::failedImportChangesNothing()
{
    const std::string source = Path("source");
    const std::string dest = Path("dest");
    CreateSource(source);
    // The last table's copy is refused by the destination (OR IGNORE does not skip an abort).
    Run(dest, {"CREATE TABLE \"Bob's \"\"odd\"\" table\" (a INTEGER PRIMARY KEY, b TEXT)",
               "CREATE TRIGGER refuse BEFORE INSERT ON \"Bob's \"\"odd\"\" table\" "
               "BEGIN SELECT RAISE(ABORT, 'refused by the destination'); END"});

    QVERIFY(!CDBUpdate::ImportData(source, dest));
    QVERIFY2(CDBUpdate::GetLastErrorMsg().find("refused by the destination") != std::string::npos,
             CDBUpdate::GetLastErrorMsg().c_str());
    // The tables made and the rows copied before the failure are gone again.
    QCOMPARE(Query(dest, "SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite%' ORDER BY name"),
             (Rows{"table|Bob's \"odd\" table", "trigger|refuse"}));
}

void TestDBUpdate::mergeKeyReplacesChoicesAndAddsTheRest()
{
    const std::string source = Path("source");
    const std::string dest = Path("dest");
    Run(source, {"CREATE TABLE AlarmSubscription (CIDCode TEXT, OrderStatus INTEGER)",
                 // 1131 twice: the first row is the one a reader finds.
                 "INSERT INTO AlarmSubscription VALUES ('1130', 0), ('1131', 0), ('1131', 1), ('1132', 1)"});
    // The destination holds choices of its own, 1130 twice from an older fault.
    Run(dest, {"CREATE TABLE AlarmSubscription (CIDCode TEXT, OrderStatus INTEGER)",
               "INSERT INTO AlarmSubscription VALUES ('1130', 1), ('1130', 1), ('1133', 0)"});

    // By CIDCode, 1130 is found in the destination and both of its rows change from 1 to 0. The
    // first 1131 is added with 0 and the second is dropped, 1132 is added, and 1133 stays because
    // the source does not mention it. Existing rows keep their rowids, so the added ones come
    // last.
    QVERIFY2(CDBUpdate::ImportData(source, dest, {{"AlarmSubscription", {"CIDCode"}}}),
             CDBUpdate::GetLastErrorMsg().c_str());
    QCOMPARE(Query(dest, "SELECT CIDCode, OrderStatus FROM AlarmSubscription ORDER BY rowid"),
             (Rows{"1130|0", "1130|0", "1133|0", "1131|0", "1132|1"}));
    // Importing again changes nothing.
    QVERIFY(CDBUpdate::ImportData(source, dest, {{"AlarmSubscription", {"CIDCode"}}}));
    // Without the merge key the four source rows would simply be appended, giving nine.
    QCOMPARE(Query(dest, "SELECT count(*) FROM AlarmSubscription"), (Rows{"5"}));
    // A key the table lacks is reported, not guessed.
    QVERIFY(!CDBUpdate::ImportData(source, dest, {{"AlarmSubscription", {"Code"}}}));
    QVERIFY(CDBUpdate::GetLastErrorMsg().find("Code") != std::string::npos);
}

void TestDBUpdate::tableWithoutKeyGetsEveryRow()
{
    const std::string source = Path("source");
    const std::string dest = Path("dest");
    Run(source, {"CREATE TABLE Notes (a TEXT, b INTEGER)", "INSERT INTO Notes VALUES ('x', 1), ('x', 1), ('y', 2)"});
    Run(dest, {"CREATE TABLE Notes (a TEXT, b INTEGER)", "INSERT INTO Notes VALUES ('x', 1)"});
    QVERIFY2(CDBUpdate::ImportData(source, dest), CDBUpdate::GetLastErrorMsg().c_str());
    // One row of the destination plus three of the source make four. Equal rows are not merged,
    // neither within the source nor against the destination.
    QCOMPARE(Query(dest, "SELECT a, b FROM Notes ORDER BY rowid"), (Rows{"x|1", "x|1", "x|1", "y|2"}));
}

void TestDBUpdate::failures_data()
{
    // The string selects the preparation branch in failures(). "missing" has no branch: that case
    // consists of leaving the source file unmade.
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing source") << "missing";
    QTest::newRow("source is not a database") << "garbage";
    QTest::newRow("destination is a directory") << "dest dir";
    QTest::newRow("source schema holds another statement") << "forged";
}

void TestDBUpdate::failures()
{
    QFETCH(QString, kind);
    std::string source = Path("source");
    std::string dest = Path("dest");
    if (kind == "garbage") {
        // The QFile lives only in this block, so its destructor has flushed and closed the file
        // before the import opens it. A single repeated byte cannot form the header SQLite
        // expects.
        QFile file(QString::fromStdString(source));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, '\x5a'));
    } else if (kind == "dest dir") {
        CreateSource(source);
        // The source is valid here, so the failure can only come from the destination path.
        dest = m_pDir->path().toStdString();
    } else if (kind == "forged") {
        // A crafted file whose table entry carries a DELETE instead of a CREATE.
        Run(source, {"CREATE TABLE victim (x)", "PRAGMA writable_schema = ON",
                     "UPDATE sqlite_master SET sql = 'DELETE FROM keep' WHERE name = 'victim'"});
        // The row in keep is the witness: had the forged DELETE been run, the count below would be
        // 0 instead of 1.
        Run(dest, {"CREATE TABLE keep (x)", "INSERT INTO keep VALUES (1)"});
    }

    QVERIFY(!CDBUpdate::ImportData(source, dest));
    const std::string message = CDBUpdate::GetLastErrorMsg();
    QVERIFY(!message.empty());
    if (kind == "missing") {
        QVERIFY(message.find(source) != std::string::npos);
        QVERIFY(!QFile::exists(QString::fromStdString(source))); // not made as an empty file
        QVERIFY(!QFile::exists(QString::fromStdString(dest)));
    }
    if (kind == "forged") {
        QCOMPARE(Query(dest, "SELECT count(*) FROM keep"), (Rows{"1"}));
    }
}

// Needs no display, since this main creates a QCoreApplication. The moc output is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestDBUpdate)
#include "tst_DBUpdate.moc"
