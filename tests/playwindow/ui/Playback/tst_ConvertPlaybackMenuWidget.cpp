// The transcoding sub-menu: its built-in choices, the codes its button sends
// and the device's choices replacing the built-in ones.

#include "ui/Playback/ConvertPlaybackMenuWidget.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <tuple>
#include <vector>

using CalyxPlayWindow::CConvertPlaybackMenuWidget;
using Entry = Featrix::VideoResolutionEntryOfPlayConvert;
using Entries = std::vector<Entry>;

Q_DECLARE_METATYPE(Entries)

namespace {

using Triple = std::tuple<int, int, int>;

struct Fixture
{
    CConvertPlaybackMenuWidget widget;

    QComboBox* Combo(const char* pName) { return widget.findChild<QComboBox*>(QLatin1String(pName)); }
    QComboBox* Resolution() { return Combo("m_pComboResolution"); }
    QComboBox* Bitrate() { return Combo("m_pComboVideoBitrate"); }
    QComboBox* FrameRate() { return Combo("m_pComboFrameRate"); }
    QLineEdit* Edit() { return widget.findChild<QLineEdit*>(QStringLiteral("m_pEditBitrate")); }
    QPushButton* Button() { return widget.findChild<QPushButton*>(QStringLiteral("CalyxGUIToolkit__CPushButton")); }

    // Clicks the button; the one triple it sent.
    Triple Start()
    {
        QSignalSpy spy(&widget, &CConvertPlaybackMenuWidget::SignalStartConvertPlayback);
        QTest::mouseClick(Button(), Qt::LeftButton);
        if (spy.count() != 1)
            return Triple(-1, -1, -1);
        return Triple(spy[0][0].toInt(), spy[0][1].toInt(), spy[0][2].toInt());
    }

    static bool Choose(QComboBox* pCombo, const QString& strText)
    {
        const int iIndex = pCombo->findText(strText);
        if (iIndex < 0)
            return false;
        pCombo->setCurrentIndex(iIndex);
        return true;
    }
};

// "text=code" for every item, in order.
QStringList Items(const QComboBox* pCombo)
{
    QStringList items;
    for (int i = 0; i < pCombo->count(); ++i)
        items << QStringLiteral("%1=%2").arg(pCombo->itemText(i)).arg(pCombo->itemData(i, Qt::UserRole).toInt());
    return items;
}

const QStringList kBuiltInResolutions = {
    "DCIF=0",  "CIF=1",     "QCIF=2",       "4CIF=3",      "CIF2=4",         "VGA=16",
    "UXGA=17", "SVGA=18",   "HD720p=19",    "XVGA=20",     "HD900p=21",      "HD1080i=27",
    "2560*1920=28", "1600*304=29", "2048*1536=30", "2448*2048=31"};

const QStringList kBuiltInBitrates = {
    "16=1",    "32=2",    "48=3",    "64=4",    "80=5",    "96=6",    "128=7",   "160=8",   "192=9",
    "224=10",  "256=11",  "320=12",  "384=13",  "448=14",  "512=15",  "640=16",  "768=17",  "896=18",
    "1024=19", "1280=20", "1536=21", "1792=22", "2048=23", "3072=24", "4096=25", "8192=26", "16384=27"};

const QStringList kBuiltInFrameRates = {
    "Full Frame=0", "1/16=1", "1/8=2", "1/4=3", "1/2=4", "1=5",   "2=6",   "4=7",  "6=8",
    "8=9",          "10=10",  "12=11", "15=14", "16=12", "18=15", "20=13", "22=16"};

Entry ListEntry(int iCode, const char* pName, std::vector<int> bitrates, std::vector<int> frameRates)
{
    Entry entry;
    entry.iResolution = iCode;
    entry.strResolutionName = pName;
    entry.bBitrateList = true;
    entry.bitrates = std::move(bitrates);
    entry.frameRates = std::move(frameRates);
    return entry;
}

Entry RangeEntry(int iCode, const char* pName, int iMin, int iMax, int iDefault, std::vector<int> frameRates)
{
    Entry entry;
    entry.iResolution = iCode;
    entry.strResolutionName = pName;
    entry.bBitrateList = false;
    entry.iMinBitrate = iMin;
    entry.iMaxBitrate = iMax;
    entry.iDefaultBitrate = iDefault;
    entry.frameRates = std::move(frameRates);
    return entry;
}

} // namespace

class TestConvertPlaybackMenuWidget : public QObject
{
    Q_OBJECT

private slots:
    void form();
    void builtInChoices();
    void choicesSendTheirCodes_data();
    void choicesSendTheirCodes();
    void anotherResolutionRefillsTheLists();
    void noResolutionLeavesTheListsAlone();
    void deviceChoices_data();
    void deviceChoices();
    void typedBitrateForm();
};

void TestConvertPlaybackMenuWidget::form()
{
    Fixture f;
    QCOMPARE(f.widget.objectName(), QStringLiteral("CConvertPlaybackMenuWidgetUi"));
    QCOMPARE(f.widget.size(), QSize(375, 133));
    const QStringList labels = {"m_pLaResolution=Resolution:", "m_pLaVideoBitrate=Bitrate:",
                                "m_pLaVideoBitrateUnit=Kbps", "m_pLaFrameRate=Frame Rate:"};
    for (const QString& label : labels) {
        const QStringList parts = label.split(QLatin1Char('='));
        const QLabel* pLabel = f.widget.findChild<QLabel*>(parts[0]);
        QVERIFY2(pLabel, qPrintable(parts[0]));
        QCOMPARE(pLabel->text(), parts[1]);
    }
    QCOMPARE(f.widget.findChild<QLabel*>("m_pLaResolution")->maximumSize(), QSize(130, 24));
    QCOMPARE(f.Bitrate()->minimumSize(), QSize(150, 24));
    QCOMPARE(f.Bitrate()->maximumSize(), QSize(150, 24));
    QCOMPARE(f.Resolution()->maximumSize(), QSize(16777215, 24));
    QCOMPARE(f.Button()->text(), QStringLiteral("Convert Play"));
    QVERIFY(f.Edit()->isHidden());
    QVERIFY(!f.Bitrate()->isHidden());
}

void TestConvertPlaybackMenuWidget::builtInChoices()
{
    Fixture f;
    QCOMPARE(Items(f.Resolution()), kBuiltInResolutions);
    QCOMPARE(Items(f.Bitrate()), kBuiltInBitrates);
    QCOMPARE(Items(f.FrameRate()), kBuiltInFrameRates);
    QCOMPARE(f.Resolution()->currentText(), QStringLiteral("DCIF"));
    QCOMPARE(f.Bitrate()->currentText(), QStringLiteral("16"));
    QCOMPARE(f.FrameRate()->currentText(), QStringLiteral("Full Frame"));
}

void TestConvertPlaybackMenuWidget::choicesSendTheirCodes_data()
{
    QTest::addColumn<QString>("resolution");
    QTest::addColumn<QString>("bitrate");
    QTest::addColumn<QString>("frameRate");
    QTest::addColumn<int>("expectedResolution");
    QTest::addColumn<int>("expectedBitrate");
    QTest::addColumn<int>("expectedFrameRate");

    QTest::newRow("as built") << "DCIF" << "16" << "Full Frame" << 0 << 1 << 0;
    QTest::newRow("HD1080i at 15 frames") << "HD1080i" << "2048" << "15" << 27 << 23 << 14;
    QTest::newRow("codes out of text order") << "VGA" << "512" << "16" << 16 << 15 << 12;
    QTest::newRow("last of each") << "2448*2048" << "16384" << "22" << 31 << 27 << 16;
    QTest::newRow("fractions") << "CIF2" << "96" << "1/16" << 4 << 6 << 1;
}

void TestConvertPlaybackMenuWidget::choicesSendTheirCodes()
{
    QFETCH(QString, resolution);
    QFETCH(QString, bitrate);
    QFETCH(QString, frameRate);
    QFETCH(int, expectedResolution);
    QFETCH(int, expectedBitrate);
    QFETCH(int, expectedFrameRate);

    Fixture f;
    QVERIFY(Fixture::Choose(f.Resolution(), resolution));
    QVERIFY(Fixture::Choose(f.Bitrate(), bitrate));
    QVERIFY(Fixture::Choose(f.FrameRate(), frameRate));
    QCOMPARE(f.Start(), Triple(expectedResolution, expectedBitrate, expectedFrameRate));
}

void TestConvertPlaybackMenuWidget::anotherResolutionRefillsTheLists()
{
    Fixture f;
    QVERIFY(Fixture::Choose(f.Bitrate(), "512"));
    QVERIFY(Fixture::Choose(f.FrameRate(), "20"));
    QVERIFY(Fixture::Choose(f.Resolution(), "SVGA"));
    QCOMPARE(Items(f.Bitrate()), kBuiltInBitrates);
    QCOMPARE(f.Bitrate()->currentText(), QStringLiteral("16"));
    QCOMPARE(f.FrameRate()->currentText(), QStringLiteral("Full Frame"));
    QCOMPARE(f.Start(), Triple(18, 1, 0));
}

void TestConvertPlaybackMenuWidget::noResolutionLeavesTheListsAlone()
{
    Fixture f;
    QVERIFY(Fixture::Choose(f.Bitrate(), "640"));
    f.Resolution()->setCurrentIndex(-1);
    QCOMPARE(f.Bitrate()->currentText(), QStringLiteral("640"));
    QCOMPARE(f.FrameRate()->count(), kBuiltInFrameRates.size());
    QCOMPARE(f.Start(), Triple(0, 16, 0));
}

void TestConvertPlaybackMenuWidget::deviceChoices_data()
{
    QTest::addColumn<Entries>("entries");
    QTest::addColumn<QString>("choose");   // a resolution, or empty
    QTest::addColumn<QStringList>("resolutions");
    QTest::addColumn<QStringList>("bitrates");
    QTest::addColumn<QStringList>("frameRates");
    QTest::addColumn<int>("expectedResolution");
    QTest::addColumn<int>("expectedBitrate");
    QTest::addColumn<int>("expectedFrameRate");

    QTest::newRow("unknown codes skipped")
        << Entries{ListEntry(27, "HD1080i", {0, 19, 28, 23, 27}, {17, 14, 0, -1})} << QString()
        << QStringList{"HD1080i=27"} << QStringList{"1024=19", "2048=23", "16384=27"}
        << QStringList{"15=14", "Full Frame=0"} << 27 << 19 << 14;
    QTest::newRow("second resolution chosen")
        << Entries{ListEntry(19, "HD720p", {7}, {5}), ListEntry(3, "4CIF", {15, 11}, {10, 16})} << "4CIF"
        << QStringList{"HD720p=19", "4CIF=3"} << QStringList{"512=15", "256=11"} << QStringList{"10=10", "22=16"}
        << 3 << 15 << 10;
    QTest::newRow("empty lists")
        << Entries{ListEntry(1, "CIF", {}, {})} << QString() << QStringList{"CIF=1"} << QStringList{}
        << QStringList{} << 1 << 0 << 0;
    QTest::newRow("no entries keep the shown rates")
        << Entries{} << QString() << QStringList{} << kBuiltInBitrates << kBuiltInFrameRates << 0 << 1 << 0;
}

void TestConvertPlaybackMenuWidget::deviceChoices()
{
    QFETCH(Entries, entries);
    QFETCH(QString, choose);
    QFETCH(QStringList, resolutions);
    QFETCH(QStringList, bitrates);
    QFETCH(QStringList, frameRates);
    QFETCH(int, expectedResolution);
    QFETCH(int, expectedBitrate);
    QFETCH(int, expectedFrameRate);

    Fixture f;
    f.widget.SetConvertAbility(entries);
    if (!choose.isEmpty())
        QVERIFY(Fixture::Choose(f.Resolution(), choose));
    QCOMPARE(Items(f.Resolution()), resolutions);
    QCOMPARE(Items(f.Bitrate()), bitrates);
    QCOMPARE(Items(f.FrameRate()), frameRates);
    QCOMPARE(f.Start(), Triple(expectedResolution, expectedBitrate, expectedFrameRate));
}

void TestConvertPlaybackMenuWidget::typedBitrateForm()
{
    Fixture f;
    f.widget.SetConvertAbility({RangeEntry(30, "2048*1536", 32, 8192, 2048, {0, 13})});
    QVERIFY(f.Bitrate()->isHidden());
    QVERIFY(!f.Edit()->isHidden());
    QCOMPARE(f.Edit()->text(), QStringLiteral("2048"));
    const auto* pValidator = qobject_cast<const QIntValidator*>(f.Edit()->validator());
    QVERIFY(pValidator);
    QCOMPARE(pValidator->bottom(), 32);
    QCOMPARE(pValidator->top(), 8192);
    QCOMPARE(f.Bitrate()->count(), 0);
    // A typed bitrate is not carried by the button.
    QCOMPARE(f.Start(), Triple(30, 0, 0));

    // A list entry afterwards brings the drop-down back.
    f.widget.SetConvertAbility({ListEntry(2, "QCIF", {1, 2}, {4})});
    QVERIFY(!f.Bitrate()->isHidden());
    QVERIFY(f.Edit()->isHidden());
    QCOMPARE(f.Start(), Triple(2, 1, 4));
}

QTEST_MAIN(TestConvertPlaybackMenuWidget)
#include "tst_ConvertPlaybackMenuWidget.moc"
