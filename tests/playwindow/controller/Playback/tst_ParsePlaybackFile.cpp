// Record types of found files: captions, unified types and slider colours of the
// normal and ATM tables, and what each file kind takes from them.

#include <controller/Playback/ParsePlaybackFile.h>

#include <PlaybackFileFixtures.h>

#include <QTranslator>
#include <QtTest>

using CalyxPlayWindow::CParsePlaybackFile;
using TimeSegment = CParsePlaybackFile::TimeSegment;
Q_DECLARE_METATYPE(PlaybackFileClass)

namespace {

const QColor kBlue(99, 125, 236);
const QColor kPink(248, 71, 126);
const QColor kGreen(21, 184, 155);
const QColor kYellow(247, 199, 5);
const QColor kSand(243, 186, 112);
const QColor kBrown(197, 113, 45);
const QColor kLemon(255, 239, 11);

// The brush a segment has before it is coloured; an invalid expected colour means it stays.
const QBrush kPreviousBrush(Qt::darkCyan, Qt::Dense3Pattern);
constexpr int kPreviousType = -99;

TimeSegment PreviouslyColouredSegment()
{
    TimeSegment segment;
    segment.brush = kPreviousBrush;
    segment.iType = kPreviousType;
    return segment;
}

QBrush ExpectedBrush(const QColor& colour)
{
    return colour.isValid() ? QBrush(colour) : kPreviousBrush;
}

struct TableRow
{
    int iRecordType;
    const char* pszCaption;
    int iUnifiedType;
    QColor colour;
};

void AddTableRows(std::initializer_list<TableRow> rows)
{
    QTest::addColumn<int>("recordType");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("unifiedType");
    QTest::addColumn<QColor>("colour");
    for (const TableRow& row : rows) {
        QTest::addRow("type %d", row.iRecordType)
            << row.iRecordType << QString::fromLatin1(row.pszCaption) << row.iUnifiedType << row.colour;
    }
}

// Marks every text it is asked for in the parser's own context.
class CContextTranslator : public QTranslator
{
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* pszContext, const char* pszSource, const char* = nullptr, int = -1) const override
    {
        if (qstrcmp(pszContext, "CParsePlaybackFile") != 0)
            return QString();
        return QLatin1Char('<') + QString::fromLatin1(pszSource) + QLatin1Char('>');
    }
};

} // namespace

class TestParsePlaybackFile : public QObject
{
    Q_OBJECT

private slots:
    void normalTable_data();
    void normalTable();
    void atmTable_data();
    void atmTable();
    void fileKinds_data();
    void fileKinds();
    void noFileLeavesTheSegment();
    void captionsAreTranslatedInTheParsersContext();
};

void TestParsePlaybackFile::normalTable_data()
{
    const QColor none;
    AddTableRows({
        {0, "Schedule", 1, kBlue},
        {1, "Motion Detection", 2, kPink},
        {2, "Alarm", 4, kPink},
        {3, "Alarm | Motion", 3, kPink},
        {4, "Alarm & Motion", 5, kPink},
        {5, "Command", 6, kGreen},
        {6, "Manual Record", 8, kYellow},
        {7, "", -1, none},
        {8, "", -1, none},
        {9, "Intelligent Record", 9, kPink},
        {10, "PIR Alarm", 10, kPink},
        {11, "Wireless Alarm", 11, kPink},
        {12, "Help Alarm", 12, kPink},
        {13, "All Event", 7, kPink},
        {14, "", -1, none},
        {15, "Intelligent Detection", 19, kPink},
        {16, "Intelligent Detection", 19, kPink},
        {17, "Intelligent Detection", 19, kPink},
        {18, "Intelligent Detection", 19, kPink},
        {19, "Intelligent Detection", 19, kPink},
        {20, "Intelligent Detection", 19, kPink},
        {21, "", -1, none},
        {22, "Synchronize Record", 26, kPink},
        {23, "Move Back Record", 27, kPink},
        {24, "", -1, none},
        {25, "POS", 25, kPink},
        {33, "", -1, none},
        {34, "Intelligent Detection", 19, kPink},
        {35, "", -1, none},
        {36, "Intelligent Detection", 19, kPink},
        {37, "Intelligent Detection", 19, kPink},
        {38, "Intelligent Detection", 19, kPink},
        {39, "", -1, none},
        {42, "Intelligent Detection", 19, kPink},
        {52, "Intelligent Detection", 19, kPink},
        {53, "", -1, none},
        {254, "", -1, none},
        {255, "All", -1, none},
        {256, "", -1, none},
        {-1, "", -1, none},
    });
}

void TestParsePlaybackFile::normalTable()
{
    QFETCH(int, recordType);
    QFETCH(QString, caption);
    QFETCH(int, unifiedType);
    QFETCH(QColor, colour);

    QCOMPARE(CParsePlaybackFile::GetTypeName(recordType), caption);
    QCOMPARE(CParsePlaybackFile::GetUnifiedType(recordType), unifiedType);
    TimeSegment segment = PreviouslyColouredSegment();
    CParsePlaybackFile::GetTypeColor(recordType, segment);
    QCOMPARE(segment.brush, ExpectedBrush(colour));
    QCOMPARE(segment.iType, kPreviousType);
}

void TestParsePlaybackFile::atmTable_data()
{
    const QColor none;
    AddTableRows({
        {0, "Schedule", 1, kBlue},
        {1, "Motion Detection", 2, kSand},
        {2, "Approach Alarm", 14, kBrown},
        {3, "CashOut Alarm", 15, kBrown},
        {4, "CashIn Alarm", 16, kBrown},
        {5, "Command", 6, kGreen},
        {6, "Manual Record", 8, kYellow},
        {7, "Vibration Alarm", 17, kBrown},
        {8, "Environment Alarm", 18, kBrown},
        {9, "Intelligent Record", 9, kPink},
        {10, "PIR Alarm", 10, kPink},
        {11, "Wireless Alarm", 11, kPink},
        {12, "Help Alarm", 12, kPink},
        {13, "All Event", 7, kPink},
        {14, "", -1, none},
        {15, "Intelligent Detection", 19, kPink},
        {20, "Intelligent Detection", 19, kPink},
        {21, "", -1, none},
        {22, "", -1, none},
        {25, "", -1, none},
        {34, "", -1, none},
        {52, "", -1, none},
        {255, "All", -1, none},
        {-1, "", -1, none},
    });
}

void TestParsePlaybackFile::atmTable()
{
    QFETCH(int, recordType);
    QFETCH(QString, caption);
    QFETCH(int, unifiedType);
    QFETCH(QColor, colour);

    QCOMPARE(CParsePlaybackFile::GetATMTypeName(recordType), caption);
    QCOMPARE(CParsePlaybackFile::GetATMUnifiedType(recordType), unifiedType);
    TimeSegment segment = PreviouslyColouredSegment();
    CParsePlaybackFile::GetATMTypeColor(recordType, segment);
    QCOMPARE(segment.brush, ExpectedBrush(colour));
    QCOMPARE(segment.iType, kPreviousType);
}

void TestParsePlaybackFile::fileKinds_data()
{
    QTest::addColumn<PlaybackFileClass>("fileClass");
    QTest::addColumn<int>("anyKind");
    QTest::addColumn<int>("recordType");
    QTest::addColumn<bool>("atm");
    QTest::addColumn<int>("segmentType");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("unifiedType");
    QTest::addColumn<QString>("caption");

    using C = PlaybackFileClass;
    const QColor none;
    const QColor red(Qt::red);
    // Device, NAS and NVR files follow their ATM flag (a NAS file's caption excepted).
    QTest::newRow("DVR alarm") << C::DVR << 0 << 2 << false << 2 << kPink << 4 << "Alarm";
    QTest::newRow("DVR ATM alarm") << C::DVR << 0 << 2 << true << 2 << kBrown << 14 << "Approach Alarm";
    QTest::newRow("DVR all") << C::DVR << 0 << 255 << false << 255 << none << -1 << "All";
    QTest::newRow("DVR ATM 14") << C::DVR << 0 << 14 << true << 14 << none << -1 << "";
    QTest::newRow("DVR ATM unknown") << C::DVR << 0 << 99 << true << 99 << none << -1 << "";
    QTest::newRow("NVR either") << C::NVR << 0 << 3 << false << 3 << kPink << 3 << "Alarm | Motion";
    QTest::newRow("NVR ATM cash out") << C::NVR << 0 << 3 << true << 3 << kBrown << 15 << "CashOut Alarm";
    QTest::newRow("NVR synchronize") << C::NVR << 0 << 22 << false << 22 << kPink << 26 << "Synchronize Record";
    QTest::newRow("NAS command") << C::NAS << 0 << 5 << false << 5 << kGreen << 6 << "Command";
    QTest::newRow("NAS ATM alarm") << C::NAS << 0 << 2 << true << 2 << kBrown << 14 << "Alarm";
    QTest::newRow("NAS ATM vibration") << C::NAS << 0 << 7 << true << 7 << kBrown << 17 << "";
    // Cloud files have no ATM table.
    QTest::newRow("cloud alarm") << C::Skylet << 0 << 2 << false << 2 << kPink << 4 << "Alarm";
    QTest::newRow("cloud flag ignored") << C::Skylet << 0 << 2 << true << 2 << kPink << 4 << "Alarm";
    QTest::newRow("cloud manual") << C::Skylet << 0 << 6 << false << 6 << kYellow << 8 << "Manual Record";
    // Kinds without a record type keep their kind as the segment's type.
    QTest::newRow("tag") << C::Label << 0 << 2 << false << 3 << kLemon << 22 << "";
    QTest::newRow("kind 2") << C::AnyKind << 2 << 2 << false << 2 << kBrown << 20 << "";
    QTest::newRow("kind 6") << C::AnyKind << 6 << 2 << false << 6 << red << 21 << "";
    QTest::newRow("kind 7") << C::AnyKind << 7 << 2 << false << 7 << red << 21 << "";
    QTest::newRow("kind 0") << C::AnyKind << 0 << 2 << false << 0 << none << -1 << "";
    QTest::newRow("kind 9") << C::AnyKind << 9 << 2 << false << 9 << none << -1 << "";
    // A kind that carries a record type, but not in that kind's class.
    QTest::newRow("kind 1 wrong class") << C::AnyKind << 1 << 2 << false << 1 << none << -1 << "";
    QTest::newRow("kind 4 wrong class") << C::AnyKind << 4 << 2 << true << 4 << none << -1 << "";
    QTest::newRow("kind 5 wrong class") << C::AnyKind << 5 << 0 << false << 5 << none << -1 << "";
    QTest::newRow("kind 8 wrong class") << C::AnyKind << 8 << 0 << false << 8 << none << -1 << "";
}

void TestParsePlaybackFile::fileKinds()
{
    QFETCH(PlaybackFileClass, fileClass);
    QFETCH(int, anyKind);
    QFETCH(int, recordType);
    QFETCH(bool, atm);
    QFETCH(int, segmentType);
    QFETCH(QColor, colour);
    QFETCH(int, unifiedType);
    QFETCH(QString, caption);

    const std::unique_ptr<Retrova::CPlaybackFile> file = MakePlaybackFile(fileClass, recordType, atm, anyKind);
    TimeSegment segment = PreviouslyColouredSegment();
    CParsePlaybackFile::GetFileTypeColor(file.get(), segment);
    QCOMPARE(segment.iType, segmentType);
    QCOMPARE(segment.brush, ExpectedBrush(colour));
    QCOMPARE(CParsePlaybackFile::GetFileUnifiedType(file.get()), unifiedType);
    QCOMPARE(CParsePlaybackFile::GetFileTypeName(file.get()), caption);
}

void TestParsePlaybackFile::noFileLeavesTheSegment()
{
    TimeSegment segment = PreviouslyColouredSegment();
    CParsePlaybackFile::GetFileTypeColor(nullptr, segment);
    QCOMPARE(segment.brush, kPreviousBrush);
    QCOMPARE(segment.iType, kPreviousType);
    QCOMPARE(CParsePlaybackFile::GetFileUnifiedType(nullptr), -1);
    QCOMPARE(CParsePlaybackFile::GetFileTypeName(nullptr), QString());
}

void TestParsePlaybackFile::captionsAreTranslatedInTheParsersContext()
{
    CContextTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    const auto file = MakePlaybackFile(PlaybackFileClass::NVR, 8, true);
    const QString strNormal = CParsePlaybackFile::GetTypeName(3);
    const QString strATM = CParsePlaybackFile::GetATMTypeName(2);
    const QString strFile = CParsePlaybackFile::GetFileTypeName(file.get());
    QCoreApplication::removeTranslator(&translator);

    QCOMPARE(strNormal, QStringLiteral("<Alarm | Motion>"));
    QCOMPARE(strATM, QStringLiteral("<Approach Alarm>"));
    QCOMPARE(strFile, QStringLiteral("<Environment Alarm>"));
    QCOMPARE(CParsePlaybackFile::GetTypeName(3), QStringLiteral("Alarm | Motion"));
}

QTEST_GUILESS_MAIN(TestParsePlaybackFile)
#include "tst_ParsePlaybackFile.moc"
