#include "ContactIdReader.h"

#include <QTemporaryFile>
#include <QTextStream>
#include <QtTest>

#include <random>

class TestContactIdReader : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void composeGivesMessagesThatParseBack();
    void readFileReportsBadLinesWithTheirNumbers();
    void rejectedLinesAreCutAndEscaped();
};

void TestContactIdReader::parse_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("good");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("cid");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("zone");
    QTest::addColumn<QString>("reason"); // part of the error text

    // Checksums worked by hand: 0 counts as 10, and the sum is a multiple of 15.
    QTest::newRow("perimeter alarm, zone 15") << "1234181131010158" << true << "1234" << "1131" << 1 << 15 << "";
    QTest::newRow("checksum digit 0 is ten") << "123418140101000E" << true << "1234" << "1401" << 1 << 0 << "";
    QTest::newRow("restore, type 98") << "5678983110020078" << true << "5678" << "3110" << 2 << 7 << "";
    QTest::newRow("status qualifier 6") << "1234186570000008" << true << "1234" << "6570" << 0 << 0 << "";
    QTest::newRow("hex account") << "BCDF18113001001D" << true << "BCDF" << "1130" << 1 << 1 << "";
    QTest::newRow("surrounding blanks and lower case") << "  bcdf18113001001d\r" << true << "BCDF" << "1130" << 1 << 1
                                                      << "";

    QTest::newRow("checksum off by one") << "1234181131010157" << false << "" << "" << 0 << 0 << "checksum";
    QTest::newRow("two digits swapped keep the sum, not the type")
        << "1234811131010158" << false << "" << "" << 0 << 0 << "message type";
    QTest::newRow("too short") << "123418113101015" << false << "" << "" << 0 << 0 << "16";
    QTest::newRow("too long") << "12341811310101580" << false << "" << "" << 0 << 0 << "16";
    QTest::newRow("message type 17") << "1234171131010159" << false << "" << "" << 0 << 0 << "message type";
    QTest::newRow("qualifier 2") << "1234182131010157" << false << "" << "" << 0 << 0 << "qualifier";
    QTest::newRow("letter in the zone") << "12341811310101B8" << false << "" << "" << 0 << 0 << "decimal";
    QTest::newRow("A is no digit") << "A234181131010158" << false << "" << "" << 0 << 0 << "account";
    QTest::newRow("checksum A") << "123418113101015A" << false << "" << "" << 0 << 0 << "checksum";
    QTest::newRow("empty") << "" << false << "" << "" << 0 << 0 << "16";
}

void TestContactIdReader::parse()
{
    QFETCH(QString, line);
    QFETCH(bool, good);
    QFETCH(QString, account);
    QFETCH(QString, cid);
    QFETCH(int, group);
    QFETCH(int, zone);
    QFETCH(QString, reason);

    ContactIdMessage message;
    QString strError;
    QCOMPARE(CContactIdReader::Parse(line, message, strError), good);
    if (!good) {
        QVERIFY2(strError.contains(reason), qPrintable(strError));
        return;
    }
    QVERIFY(strError.isEmpty());
    QCOMPARE(message.strAccount, account);
    QCOMPARE(message.CIDCode(), cid);
    QCOMPARE(message.iGroup, group);
    QCOMPARE(message.iZone, zone);
}

void TestContactIdReader::composeGivesMessagesThatParseBack()
{
    std::mt19937 rng(4);
    const QString strAccountDigits = QStringLiteral("0123456789BCDEF");
    for (int i = 0; i < 500; ++i) {
        ContactIdMessage in;
        for (int j = 0; j < 4; ++j)
            in.strAccount += strAccountDigits.at(std::uniform_int_distribution<int>(0, 14)(rng));
        in.iMessageType = (i % 2) ? 18 : 98;
        in.iQualifier = std::vector<int>{1, 3, 6}[i % 3];
        in.iEventCode = std::uniform_int_distribution<int>(0, 999)(rng);
        in.iGroup = std::uniform_int_distribution<int>(0, 99)(rng);
        in.iZone = std::uniform_int_distribution<int>(0, 999)(rng);
        const QString strLine = CContactIdReader::Compose(in);
        ContactIdMessage out;
        QString strError;
        QVERIFY2(CContactIdReader::Parse(strLine, out, strError), qPrintable(strLine + ": " + strError));
        QCOMPARE(out.strAccount, in.strAccount);
        QCOMPARE(out.iMessageType, in.iMessageType);
        QCOMPARE(out.CIDCode(), in.CIDCode());
        QCOMPARE(out.iGroup, in.iGroup);
        QCOMPARE(out.iZone, in.iZone);
    }
    QCOMPARE(CContactIdReader::Compose({QStringLiteral("1234"), 18, 1, 131, 1, 15, 0}), QStringLiteral("1234181131010158"));
}

void TestContactIdReader::readFileReportsBadLinesWithTheirNumbers()
{
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write("# a comment\n"
               "1234181131010158\n"
               "\n"
               "1234181131010157\n"
               "5678983110020078\n"
               "12345\n");
    file.close();
    QVector<ContactIdMessage> messages;
    QString strErrors;
    QTextStream errors(&strErrors);
    QString strError;
    QVERIFY(CContactIdReader::ReadFile(file.fileName(), messages, errors, strError));
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages.at(0).iLine, 2);
    QCOMPARE(messages.at(1).iLine, 5);
    const QStringList lines = strErrors.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines.at(0).startsWith(file.fileName() + ":4: checksum"), qPrintable(lines.at(0)));
    QVERIFY2(lines.at(1).startsWith(file.fileName() + ":6: "), qPrintable(lines.at(1)));
    QVERIFY(lines.at(1).endsWith(QLatin1String("12345")));

    QVERIFY(!CContactIdReader::ReadFile(QStringLiteral("/nonexistent/replay"), messages, errors, strError));
    QVERIFY(strError.contains(QLatin1String("/nonexistent/replay")));
}

void TestContactIdReader::rejectedLinesAreCutAndEscaped()
{
    const int kLongLine = 10 * 1024 * 1024;
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write(QByteArray(kLongLine, '7') + '\n');
    file.write("1234\x1b[2J\x07\x7f" "18113\x01\n");
    file.close();
    QVector<ContactIdMessage> messages;
    QString strErrors;
    QTextStream errors(&strErrors);
    QString strError;
    QVERIFY(CContactIdReader::ReadFile(file.fileName(), messages, errors, strError));
    QVERIFY(messages.isEmpty());
    const QStringList lines = strErrors.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines.at(0).size() < 300, qPrintable(lines.at(0).left(300)));
    QVERIFY2(lines.at(0).endsWith(QString(64, QLatin1Char('7')) + QStringLiteral("...(%1 bytes)").arg(kLongLine)),
             qPrintable(lines.at(0).left(300)));
    QVERIFY2(lines.at(1).endsWith(QLatin1String(": 1234\\x1b[2J\\x07\\x7f18113\\x01")), qPrintable(lines.at(1)));
    for (const QString& strLine : lines)
        for (QChar c : strLine)
            QVERIFY2(c.isPrint(), qPrintable(QString::number(c.unicode(), 16)));

    QCOMPARE(CContactIdReader::Excerpt(QStringLiteral("1234")), QStringLiteral("1234"));
    QCOMPARE(CContactIdReader::Excerpt(QString(65, QChar(0x00e9))),
             QString(64, QChar(0x00e9)) + QStringLiteral("...(130 bytes)"));
}

QTEST_APPLESS_MAIN(TestContactIdReader)
#include "tst_ContactIdReader.moc"
