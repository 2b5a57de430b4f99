// The tip over the video: lines at the tile's width, as many as the tile holds.

#include <ui/LiveViewEventTip.h>

#include <lumivue/LumivueTypes.h>
#include <tessarel/PublicClientController.h>

#include <QtTest>

namespace {
// Long enough to need several lines in a narrow tile, with spaces where it can be broken.
const QString kLong = QStringLiteral("The device is offline, the stream is being reconnected, please wait a moment");
// The single ellipsis character, not three full stops, so a test for it can't be misled by
// punctuation in the text.
const QChar kEllipsis(0x2026);
const QLatin1String kLineBreak("<br>");
// A tile of the alarm dialog's 2x2 grid at its smallest.
constexpr int kQuarterTileWidth = 160;
// With the one-pixel edge the tip keeps on each side, 160x90 leaves it 158x88.
constexpr int kQuarterTileHeight = 90;

// Gives the lines as the tip broke them. A text without a break comes back as a list of one, so
// the size is never 0, even for an empty tip.
QStringList ShownLines(const CLiveViewEventTip& tip)
{
    return tip.text().split(kLineBreak);
}
} // namespace

// The tip keeps two things apart, the whole text it was given and the broken or shortened text it
// shows. Most checks here compare the two, through GetTip and toolTip on one side and text on the
// other.
class TestLiveViewEventTip : public QObject
{
    Q_OBJECT
private slots:
    void settingsAfterConstruction();
    void setTip_elidesToTheTileAndKeepsTheWholeText_data();
    void setTip_elidesToTheTileAndKeepsTheWholeText();
    void setTip_emptyTextKeepsWhatShowsUntilClear();
    void relayout_followsTheTile();
    void streamErrorsFitAQuarterTile_data();
    void streamErrorsFitAQuarterTile();
};

void TestLiveViewEventTip::settingsAfterConstruction()
{
    QWidget tile;
    CLiveViewEventTip tip(1, &tile);
    QVERIFY(tip.isHidden());
    // With an ignored policy a layout pays no heed to the label's size hint, so a long message
    // can't force a tile to grow.
    QCOMPARE(tip.sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
    QCOMPARE(tip.sizePolicy().verticalPolicy(), QSizePolicy::Ignored);
    QCOMPARE(tip.minimumSize(), QSize(0, 24));
    // The line breaks are <br> tags, which plain text format would show as characters.
    QCOMPARE(tip.textFormat(), Qt::RichText);
    QCOMPARE(tip.alignment(), Qt::Alignment(Qt::AlignCenter));
    QCOMPARE(tip.margin(), 3);
    QVERIFY(tip.GetTip().isEmpty());
}

void TestLiveViewEventTip::setTip_elidesToTheTileAndKeepsTheWholeText_data()
{
    QTest::addColumn<QSize>("tileSize");
    QTest::addColumn<bool>("elided");
    QTest::addColumn<bool>("severalLines");
    // The first three tiles share a width and differ in height, so height alone decides between
    // one shortened line, the whole text, and several lines of which the last is shortened.
    QTest::newRow("narrow one-line tile") << QSize(120, 30) << true << false;
    QTest::newRow("narrow tall tile") << QSize(120, 300) << false << true;
    QTest::newRow("narrow tile of a few lines") << QSize(120, 60) << true << true;
    QTest::newRow("wide tile") << QSize(1600, 90) << false << false;
}

void TestLiveViewEventTip::setTip_elidesToTheTileAndKeepsTheWholeText()
{
    QFETCH(QSize, tileSize);
    QFETCH(bool, elided);
    QFETCH(bool, severalLines);
    QWidget tile;
    tile.resize(tileSize);
    CLiveViewEventTip tip(1, &tile);
    tip.SetTip(kLong);
    QVERIFY(tip.isHidden()); // the caller shows it
    // One pixel stays free on every side: a 120x30 tile gives a tip of 118x28 at (1, 1).
    QCOMPARE(tip.geometry(), QRect(QPoint(1, 1), tileSize - QSize(2, 2)));
    QCOMPARE(tip.toolTip(), kLong);
    QCOMPARE(tip.GetTip(), kLong);
    const QStringList lines = ShownLines(tip);
    QCOMPARE(lines.size() > 1, severalLines);
    // The lines together must fit the height. A single line is exempt, since one line is shown
    // however low the tile is.
    QVERIFY(lines.size() * tip.fontMetrics().lineSpacing() <= tip.contentsRect().height() || lines.size() == 1);
    for (const QString& strLine : lines)
        QVERIFY2(tip.fontMetrics().horizontalAdvance(strLine) <= tip.contentsRect().width(), qPrintable(strLine));
    // Only the end of the last line tells whether text was cut. When nothing was, joining the
    // lines with spaces must give the text back, so breaks may only replace spaces.
    QCOMPARE(lines.last().endsWith(kEllipsis), elided);
    if (!elided)
        QCOMPARE(lines.join(QLatin1Char(' ')), kLong);
}

void TestLiveViewEventTip::setTip_emptyTextKeepsWhatShowsUntilClear()
{
    QWidget tile;
    tile.resize(800, 90);
    CLiveViewEventTip tip(1, &tile);
    tip.SetTip(QStringLiteral("Reconnecting"));
    tip.show();
    // An empty text clears only what is stored. The shown words and the visibility stay until
    // ClearTip, which also empties the tooltip and hides the tip.
    tip.SetTip(QString());
    QCOMPARE(tip.text(), QStringLiteral("Reconnecting"));
    QVERIFY(tip.GetTip().isEmpty());
    QVERIFY(!tip.isHidden());

    tip.ClearTip();
    QVERIFY(tip.text().isEmpty());
    QVERIFY(tip.toolTip().isEmpty());
    QVERIFY(tip.isHidden());
}

void TestLiveViewEventTip::relayout_followsTheTile()
{
    QWidget tile;
    tile.resize(120, 30);
    CLiveViewEventTip tip(1, &tile);
    tip.SetTip(kLong);
    QVERIFY(tip.text().endsWith(kEllipsis));
    tile.resize(1600, 100);
    tip.Relayout();
    // 1600x100 less one pixel on each side. The whole text returns because Relayout starts from
    // the stored text; the shortened one has already lost its end.
    QCOMPARE(tip.geometry(), QRect(1, 1, 1598, 98));
    QCOMPARE(tip.text(), kLong);

    // With nothing stored a relayout hides the tip.
    tip.show();
    // The old words still show after this call. It is the relayout that finds nothing stored,
    // empties the label and hides it.
    tip.SetTip(QString());
    tip.Relayout();
    QVERIFY(tip.isHidden());
    QVERIFY(tip.text().isEmpty());
}

void TestLiveViewEventTip::streamErrorsFitAQuarterTile_data()
{
    QTest::addColumn<QString>("word"); // the tile's words before the host's error text
    QTest::addColumn<int>("module");
    QTest::addColumn<int>("code");
    const int kStream = Lumivue::PREVIEW_MODULE_STREAM;
    // Runs through the codes by counting, so a code added between the two ends gets its two rows
    // without a change here.
    for (int iCode = Lumivue::PREVIEW_ERROR_STREAM_OPEN; iCode <= Lumivue::PREVIEW_ERROR_STREAM_UNREACHABLE; ++iCode) {
        QTest::addRow("reconnecting, %d", iCode) << QStringLiteral("Reconnecting.") << kStream << iCode;
        QTest::addRow("connecting, %d", iCode) << QStringLiteral("connecting to device.") << kStream << iCode;
    }
}

void TestLiveViewEventTip::streamErrorsFitAQuarterTile()
{
    QFETCH(QString, word);
    QFETCH(int, module);
    QFETCH(int, code);
    const QString strError = CPublicClientController::Instance()->GetErrorInfoByCode(module, code);
    // A code with the host's general "Unknown" text would fit easily and prove nothing about its
    // real message.
    QVERIFY2(!strError.contains(QLatin1String("Unknown")), qPrintable(strError));
    QWidget tile;
    tile.resize(kQuarterTileWidth, kQuarterTileHeight);
    CLiveViewEventTip tip(1, &tile);
    // The two texts are joined without a space, as in "Reconnecting." followed directly by the
    // error.
    tip.SetTip(word + strError);
    QVERIFY2(!tip.text().contains(kEllipsis), qPrintable(tip.text()));
    // Every character shows; lines may part the joined texts after the word's full stop.
    const QStringList lines = ShownLines(tip);
    // A break may replace a space or fall after the full stop, where there was none. Taking the
    // spaces out of both sides makes the comparison hold either way, while a lost character still
    // fails it.
    QCOMPARE(lines.join(QString()).remove(QLatin1Char(' ')), QString(word + strError).remove(QLatin1Char(' ')));
    for (const QString& strLine : lines)
        QVERIFY2(tip.fontMetrics().horizontalAdvance(strLine) <= tip.contentsRect().width(), qPrintable(strLine));
}

QTEST_MAIN(TestLiveViewEventTip)
#include "tst_LiveViewEventTip.moc"
