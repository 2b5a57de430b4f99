// korvane-host with its alarm source, as a script runs it.

#include <HostProcess.h>

#include <tabulon/SQLite3.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <set>

namespace {

const char kWarehouse[] = "{6F1C2A34-1B7E-4C51-9D2A-0A1B2C3D4E01}"; // account 1234 of the default site
const char kOffice[] = "{6F1C2A34-1B7E-4C51-9D2A-0A1B2C3D4E02}";    // account 5678

HostRun Host(const QStringList& arguments)
{
    return RunHost(QStringLiteral(KORVANE_HOST_PATH), arguments);
}

struct LogRow
{
    std::string strGUID;
    std::string strCode;
    int iZone;
    int iPartition;
    int iCategory;
};

std::vector<LogRow> LogRows(const QString& strFile)
{
    std::vector<LogRow> rows;
    Tabulon::CSQLite3Conn conn;
    conn.Open(strFile.toStdString(), true, std::string());
    Tabulon::CSQLite3Recordset rs;
    conn.Execute("SELECT StrGUID, CIDCode, Zone, Partition, CIDEventType FROM ProcessAlarmLog ORDER BY rowid", rs);
    for (; !rs.IsEOF(); rs.Next())
        rows.push_back({rs.GetString(0), rs.GetString(1), rs.GetInt(2), rs.GetInt(3), rs.GetInt(4)});
    return rows;
}

QStringList Lines(const QString& strFile)
{
    QFile file(strFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

class TestHostAlarmSource : public QObject
{
    Q_OBJECT

private slots:
    void replayFillsTheLogAndTheList();
    void randomAlarmsComeFromTheCatalogueAndTheSite();
    void unreadableReplayIsRefused();
};

void TestHostAlarmSource::replayFillsTheLogAndTheList()
{
    QTemporaryDir dir;
    const QString strReplay = dir.filePath(QStringLiteral("replay.cid"));
    QFile replay(strReplay);
    QVERIFY(replay.open(QIODevice::WriteOnly));
    replay.write("# two panels\n"               // 1
                 "1234181131010158\n"            // 2  1131 Perimeter Alarm, P1, zone 15
                 "5678983110020078\n"            // 3  3110 Fire Alarm Recovered, P2, zone 7
                 "1234181131010157\n"            // 4  bad checksum
                 "\n"                            // 5
                 "123418140101000E\n"            // 6  1401 Disarming, P1, no zone
                 "999918113101014D\n"            // 7  no such account
                 "1234186570000008\n"            // 8  6570: outside the catalogue
                 "12341811310101\n");            // 9  too short
    replay.close();

    const QString strList = dir.filePath(QStringLiteral("list.tsv"));
    const QString strData = dir.filePath(QStringLiteral("data"));
    const HostRun run = Host({"--data-dir", strData, "--replay", strReplay, "--replay-interval", "0", "--quit-when-idle",
                          "--list-out", strList});
    QVERIFY2(run.iExit == 0, qPrintable(run.strErr));
    for (const QString& strBad : {strReplay + ":4: checksum", strReplay + ":7: account 9999", strReplay + ":9: "})
        QVERIFY2(run.strErr.contains(strBad), qPrintable(run.strErr));
    QVERIFY2(!run.strErr.contains(strReplay + ":2:") && !run.strErr.contains(strReplay + ":8:"), qPrintable(run.strErr));

    // Every good line is logged, listed or not.
    const std::vector<LogRow> rows = LogRows(QDir(strData).filePath(QStringLiteral("CurrentKorvane")));
    QCOMPARE(int(rows.size()), 4);
    QCOMPARE(rows[0].strGUID, std::string(kWarehouse));
    QCOMPARE(rows[0].strCode, std::string("1131"));
    QCOMPARE(rows[0].iZone, 14);
    QCOMPARE(rows[0].iPartition, 1);
    QCOMPARE(rows[0].iCategory, 1);
    QCOMPARE(rows[1].strGUID, std::string(kOffice));
    QCOMPARE(rows[1].strCode, std::string("3110"));
    QCOMPARE(rows[1].iZone, 6);
    QCOMPARE(rows[1].iPartition, 2);
    QCOMPARE(rows[2].strCode, std::string("1401"));
    QCOMPARE(rows[2].iZone, -1);
    QCOMPARE(rows[3].strCode, std::string("6570"));
    QCOMPARE(rows[3].iCategory, 0);

    // The list shows the catalogued ones, newest first, with counted boxes.
    const QStringList lines = Lines(strList);
    QCOMPARE(lines.size(), 2 + 3);
    QCOMPARE(lines.at(0), QStringLiteral("# Alarm(1)\tException\tRecover(1)\tOperation(1)"));
    const QStringList header = lines.at(1).split('\t');
    const int iCode = header.indexOf(QStringLiteral("CID Code"));
    const int iZone = header.indexOf(QStringLiteral("Zone"));
    const int iPartition = header.indexOf(QStringLiteral("Partition"));
    const int iName = header.indexOf(QStringLiteral("Device Name"));
    QVERIFY(iCode >= 0 && iZone >= 0 && iPartition >= 0 && iName >= 0);
    const QStringList expected[] = {{"1401", "-", "P1", "Warehouse Panel"},
                                    {"3110", "Zone7", "P2", "Office Panel"},
                                    {"1131", "Zone15", "P1", "Warehouse Panel"}};
    for (int i = 0; i < 3; ++i) {
        const QStringList cells = lines.at(2 + i).split('\t');
        QCOMPARE((QStringList{cells.value(iCode), cells.value(iZone), cells.value(iPartition), cells.value(iName)}),
                 expected[i]);
    }
}

void TestHostAlarmSource::randomAlarmsComeFromTheCatalogueAndTheSite()
{
    QTemporaryDir dir;
    const HostRun run = Host({"--data-dir", dir.path(), "--rate", "200", "--quit-after", "600"});
    QVERIFY2(run.iExit == 0, qPrintable(run.strErr));
    const std::vector<LogRow> rows = LogRows(dir.filePath(QStringLiteral("CurrentKorvane")));
    QVERIFY2(rows.size() >= 20, qPrintable(QString::number(rows.size())));
    std::set<std::string> guids;
    for (const LogRow& row : rows) {
        guids.insert(row.strGUID);
        QVERIFY2(row.iCategory >= 1 && row.iCategory <= 4, row.strCode.c_str()); // catalogued codes only
        QVERIFY(row.iZone >= 0 && row.iZone < 16);
    }
    QVERIFY(guids.size() <= 2);
    QVERIFY(guids.count(kWarehouse) + guids.count(kOffice) == guids.size());
}

void TestHostAlarmSource::unreadableReplayIsRefused()
{
    QTemporaryDir dir;
    const HostRun run = Host({"--data-dir", dir.path(), "--replay", "/nonexistent/replay.cid", "--quit-when-idle"});
    QVERIFY(run.iExit > 0);
    QVERIFY2(run.strErr.contains("cannot read the replay /nonexistent/replay.cid"), qPrintable(run.strErr));
}

QTEST_GUILESS_MAIN(TestHostAlarmSource)
#include "tst_HostAlarmSource.moc"
