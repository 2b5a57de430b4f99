// The one-line tip over the video.

#include <ui/LiveViewEventTip.h>

#include <QtTest>

namespace {
// Long enough to be cut in a tile 120 pixels wide, yet short enough to fit whole in one of 1600;
// the elision tests need both.
const QString kLong = QStringLiteral("The device is offline, the stream is being reconnected, please wait a moment");
// The single ellipsis character that Qt puts at the end of elided text, not three dots.
const QChar kEllipsis(0x2026);
} // namespace

// Checks the tip's two texts against each other: the whole text it stores, and the label text cut
// to the tile's width. SetTip and Relayout derive the second from the first.
class TestLiveViewEventTip : public QObject
{
    Q_OBJECT
private slots:
    void settingsAfterConstruction();
    void setTip_elidesToTheTileAndKeepsTheWholeText_data();
    void setTip_elidesToTheTileAndKeepsTheWholeText();
    void setTip_emptyTextKeepsWhatShowsUntilClear();
    void relayout_followsTheTile();
};

void TestLiveViewEventTip::settingsAfterConstruction()
{
    QWidget tile;
    CLiveViewEventTip tip(1, &tile);
    QVERIFY(tip.isHidden());
    // Ignored policies keep a long text from widening the tile through its layout.
    QCOMPARE(tip.sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
    QCOMPARE(tip.sizePolicy().verticalPolicy(), QSizePolicy::Ignored);
    QCOMPARE(tip.minimumSize(), QSize(0, 24));
    QCOMPARE(tip.textFormat(), Qt::RichText);
    QCOMPARE(tip.alignment(), Qt::Alignment(Qt::AlignCenter));
    QCOMPARE(tip.margin(), 3);
    QVERIFY(tip.GetTip().isEmpty());
}

void TestLiveViewEventTip::setTip_elidesToTheTileAndKeepsTheWholeText_data()
{
    QTest::addColumn<int>("tileWidth");
    QTest::addColumn<bool>("elided");
    QTest::newRow("narrow tile") << 120 << true;
    QTest::newRow("wide tile") << 1600 << false;
}

void TestLiveViewEventTip::setTip_elidesToTheTileAndKeepsTheWholeText()
{
    QFETCH(int, tileWidth);
    QFETCH(bool, elided);
    QWidget tile;
    tile.resize(tileWidth, 90);
    CLiveViewEventTip tip(1, &tile);
    tip.SetTip(kLong);
    QVERIFY(tip.isHidden()); // the caller shows it
    // The tip leaves one pixel free on each side of the tile: 120 x 90 gives 118 x 88 at (1, 1).
    QCOMPARE(tip.geometry(), QRect(1, 1, tileWidth - 2, 88));
    QCOMPARE(tip.toolTip(), kLong);
    QCOMPARE(tip.GetTip(), kLong);
    if (elided) {
        QVERIFY(tip.text().endsWith(kEllipsis));
        QVERIFY(tip.text().size() < kLong.size());
        QVERIFY(tip.fontMetrics().horizontalAdvance(tip.text()) <= tip.contentsRect().width());
    } else {
        QCOMPARE(tip.text(), kLong);
    }
}

void TestLiveViewEventTip::setTip_emptyTextKeepsWhatShowsUntilClear()
{
    QWidget tile;
    tile.resize(800, 90);
    CLiveViewEventTip tip(1, &tile);
    tip.SetTip(QStringLiteral("Reconnecting"));
    tip.show();
    // An empty text empties the store but leaves the label on screen; ClearTip is what empties and
    // hides it.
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
    tile.resize(120, 90);
    CLiveViewEventTip tip(1, &tile);
    tip.SetTip(kLong);
    QVERIFY(tip.text().endsWith(kEllipsis));
    tile.resize(1600, 100);
    // The full text can return only because it is cut anew from the stored text, not from the
    // shortened label.
    tip.Relayout();
    QCOMPARE(tip.geometry(), QRect(1, 1, 1598, 98));
    QCOMPARE(tip.text(), kLong);

    // With nothing stored a relayout hides the tip.
    tip.show();
    // The label still shows the long text here; Relayout then finds the store empty and hides the
    // tip.
    tip.SetTip(QString());
    tip.Relayout();
    QVERIFY(tip.isHidden());
    QVERIFY(tip.text().isEmpty());
}

QTEST_MAIN(TestLiveViewEventTip)
#include "tst_LiveViewEventTip.moc"
