// korvane-host as a user runs it.

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Run
{
    int iExit = -1;
    QString strOut;
    QString strErr;
};

Run Host(const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(KORVANE_HOST_PATH), arguments);
    Run run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.iExit = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.strOut = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.strErr = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

} // namespace

class TestKorvaneHost : public QObject
{
    Q_OBJECT

private slots:
    void showsThePageAndWritesAScreenshot()
    {
        QTemporaryDir dir;
        const QString strShot = dir.filePath(QStringLiteral("shot.png"));
        const Run run = Host({QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--quit-after"),
                              QStringLiteral("300"), QStringLiteral("--screenshot"), strShot});
        QVERIFY2(run.iExit == 0, qPrintable(run.strErr));
        QVERIFY(run.strOut.contains(QLatin1String("screenshot: ")));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("CurrentKorvane"))));
        const QImage shot(strShot);
        QVERIFY(!shot.isNull());
        QVERIFY(shot.width() >= 800 && shot.height() >= 400);
    }

    void refusesBadInput_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing site") << QStringList{QStringLiteral("--site"), QStringLiteral("/nonexistent/site.json")}
                                      << QStringLiteral("cannot read");
        QTest::newRow("bad quit time") << QStringList{QStringLiteral("--quit-after"), QStringLiteral("soon")}
                                       << QStringLiteral("milliseconds");
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--frobnicate")} << QStringLiteral("frobnicate");
        QTest::newRow("not a plug-in") << QStringList{QStringLiteral("--plugin-file"), QStringLiteral(KORVANE_HOST_PATH)}
                                       << QStringLiteral("not a Korvane plug-in");
    }

    void refusesBadInput()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const Run run = Host(QStringList{QStringLiteral("--data-dir"), dir.path()} + arguments);
        QVERIFY(run.iExit > 0);
        QVERIFY2(run.strErr.contains(message), qPrintable(run.strErr));
    }
};

QTEST_MAIN(TestKorvaneHost)
#include "tst_KorvaneHost.moc"
