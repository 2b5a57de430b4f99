// korvane-host ended from outside, failing to log, and quitting on time under load.

#include <HostProcess.h>

#include "ui/CurrentAlarmShowModel.h"

#include <tabulon/SQLite3.h>

#include <DatabaseQuery.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <csignal>

namespace {

constexpr int kStartTimeoutMs = 60000;
// Replayed lines of the default site's panels, all catalogued.
const char* const kReplayLines[] = {"1234181131010158", "5678983110020078", "123418140101000E"};
constexpr int kReplayRounds = 20;

int LogRowCount(const QString& strFile)
{
    return int(QueryInt(strFile, "SELECT COUNT(*) FROM ProcessAlarmLog"));
}

QStringList Lines(const QString& strFile)
{
    QFile file(strFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The number after "PREFIX" in the output; -1 when the line is missing.
qint64 Number(const QString& strOut, const QString& strPrefix)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QRegularExpression::escape(strPrefix) + QStringLiteral("(\\d+)")).match(strOut);
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

// korvane-host left running, its standard output gathered as it comes.
class CRunningHost
{
public:
    explicit CRunningHost(const QStringList& arguments)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_process.setProcessEnvironment(env);
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput,
                         [this] { m_strOut += QString::fromLocal8Bit(m_process.readAllStandardOutput()); });
        m_process.start(QStringLiteral(KORVANE_HOST_PATH), arguments);
    }
    ~CRunningHost()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    QProcess& Process() { return m_process; }
    const QString& Out() const { return m_strOut; }
    bool Finish()
    {
        // waitForFinished is false for a process that has already ended.
        if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(kStartTimeoutMs))
            return false;
        m_strOut += QString::fromLocal8Bit(m_process.readAllStandardOutput());
        return true;
    }

private:
    QProcess m_process;
    QString m_strOut;
};

} // namespace

class TestHostShutdown : public QObject
{
    Q_OBJECT

private slots:
    void signalsQuitInOrder_data();
    void signalsQuitInOrder();
    void failedLogGivesAnExitStatus_data();
    void failedLogGivesAnExitStatus();
    void highRateStillQuitsOnTime();
};

void TestHostShutdown::signalsQuitInOrder_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("name");
    QTest::newRow("SIGTERM") << int(SIGTERM) << QStringLiteral("SIGTERM");
    QTest::newRow("SIGINT") << int(SIGINT) << QStringLiteral("SIGINT");
    QTest::newRow("SIGHUP") << int(SIGHUP) << QStringLiteral("SIGHUP");
}

void TestHostShutdown::signalsQuitInOrder()
{
    QFETCH(int, signal);
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString strReplay = dir.filePath(QStringLiteral("replay.cid"));
    {
        QFile replay(strReplay);
        QVERIFY(replay.open(QIODevice::WriteOnly));
        for (int i = 0; i < kReplayRounds; ++i)
            for (const char* pszLine : kReplayLines)
                replay.write(QByteArray(pszLine) + '\n');
    }
    const int iReplayed = kReplayRounds * int(std::size(kReplayLines));
    const QString strList = dir.filePath(QStringLiteral("list.tsv"));
    const QString strData = dir.filePath(QStringLiteral("data"));
    // The random alarms keep the log worker's batches open when the signal comes.
    CRunningHost host({"--data-dir", strData, "--replay", strReplay, "--replay-interval", "0", "--rate", "2000",
                       "--list-out", strList});
    QTRY_VERIFY_WITH_TIMEOUT(host.Out().contains(QStringLiteral("replay: %1 alarms emitted").arg(iReplayed)),
                             kStartTimeoutMs);
    QCOMPARE(::kill(pid_t(host.Process().processId()), signal), 0);
    QVERIFY(host.Finish());
    const QString strErr = QString::fromLocal8Bit(host.Process().readAllStandardError());
    QCOMPARE(host.Process().exitStatus(), QProcess::NormalExit);
    QVERIFY2(host.Process().exitCode() == 0, qPrintable(strErr));
    QVERIFY2(strErr.contains(name + QStringLiteral(", quitting")), qPrintable(strErr));

    const qint64 i64Random = Number(host.Out(), QStringLiteral("random: "));
    QVERIFY2(i64Random >= 0, qPrintable(host.Out()));
    const qint64 i64Sent = iReplayed + i64Random;
    QCOMPARE(qint64(LogRowCount(QDir(strData).filePath(QStringLiteral("CurrentKorvane")))), i64Sent);
    const QStringList lines = Lines(strList);
    QCOMPARE(qint64(lines.size()), 2 + std::min<qint64>(i64Sent, KorvanePlugin::CCurrentAlarmShowModel::kMaxRows));
}

void TestHostShutdown::failedLogGivesAnExitStatus_data()
{
    QTest::addColumn<QString>("broken");
    QTest::newRow("database path is a directory") << QStringLiteral("directory");
    QTest::newRow("database file is no database") << QStringLiteral("garbage");
    QTest::newRow("log table of another shape") << QStringLiteral("shape");
}

void TestHostShutdown::failedLogGivesAnExitStatus()
{
    QFETCH(QString, broken);
    QTemporaryDir dir;
    const QString strDatabase = dir.filePath(QStringLiteral("CurrentKorvane"));
    if (broken == QLatin1String("directory")) {
        QVERIFY(QDir().mkpath(strDatabase));
    } else if (broken == QLatin1String("garbage")) {
        QFile file(strDatabase);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, '\x5a'));
    } else {
        Tabulon::CSQLite3Conn conn;
        conn.Open(strDatabase.toStdString(), true, std::string());
        QVERIFY(conn.Execute("CREATE TABLE ProcessAlarmLog (Something TEXT)"));
    }
    const HostRun run =
        RunHost(QStringLiteral(KORVANE_HOST_PATH), {"--data-dir", dir.path(), "--rate", "100", "--quit-after", "300"});
    QVERIFY2(run.iExit == 3, qPrintable(QString::number(run.iExit) + QLatin1Char('\n') + run.strErr));
    QVERIFY2(run.strErr.contains(QLatin1String("korvane-host: the alarm log failed")), qPrintable(run.strErr));
}

void TestHostShutdown::highRateStillQuitsOnTime()
{
    constexpr int kRate = 100000;
    constexpr int kQuitAfterMs = 1000;
    constexpr int kLateMs = 2000; // generous: a starved loop was tens of seconds late
    QTemporaryDir dir;
    CRunningHost host({"--data-dir", dir.path(), "--rate", QString::number(kRate), "--quit-after",
                       QString::number(kQuitAfterMs)});
    // From the loop's start (the database line comes just before it) to the
    // line written as soon as the loop has returned.
    QTRY_VERIFY_WITH_TIMEOUT(host.Out().contains(QLatin1String("database: ")), kStartTimeoutMs);
    QElapsedTimer clock;
    clock.start();
    QTRY_VERIFY_WITH_TIMEOUT(host.Out().contains(QLatin1String("random: ")), kStartTimeoutMs);
    const qint64 iElapsedMs = clock.elapsed();
    QVERIFY(host.Finish());
    const QString strErr = QString::fromLocal8Bit(host.Process().readAllStandardError());
    QVERIFY2(host.Process().exitCode() == 0, qPrintable(strErr));
    QVERIFY2(iElapsedMs < kQuitAfterMs + kLateMs, qPrintable(QString::number(iElapsedMs)));

    const qint64 i64Sent = Number(host.Out(), QStringLiteral("random: "));
    const qint64 i64Owed = Number(host.Out(), QStringLiteral("alarms emitted, "));
    QVERIFY2(i64Sent > 0 && i64Owed >= 0, qPrintable(host.Out()));
    // What was sent and what is owed add up to the rate over the run.
    QVERIFY2(i64Sent + i64Owed >= qint64(kRate) * kQuitAfterMs / 1000 * 9 / 10, qPrintable(host.Out()));
    QVERIFY2(i64Sent + i64Owed <= qint64(kRate) * (iElapsedMs + 1000) / 1000, qPrintable(host.Out()));
    // Half a second behind at the end was a quarter second behind at some tick.
    if (i64Owed * 2 > qint64(kRate))
        QVERIFY2(strErr.contains(QLatin1String("the generator cannot keep --rate 100000")), qPrintable(strErr));
    QCOMPARE(qint64(LogRowCount(dir.filePath(QStringLiteral("CurrentKorvane")))), i64Sent);
}

QTEST_GUILESS_MAIN(TestHostShutdown)
#include "tst_HostShutdown.moc"
