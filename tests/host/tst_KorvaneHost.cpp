// korvane-host as a user runs it.

#include <HostProcess.h>

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace {

HostRun Host(const QStringList& arguments)
{
    return RunHost(QStringLiteral(KORVANE_HOST_PATH), arguments);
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
        const HostRun run = Host({QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--quit-after"),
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
        const HostRun run = Host(QStringList{QStringLiteral("--data-dir"), dir.path()} + arguments);
        QVERIFY(run.iExit > 0);
        QVERIFY2(run.strErr.contains(message), qPrintable(run.strErr));
    }
};

QTEST_MAIN(TestKorvaneHost)
#include "tst_KorvaneHost.moc"
