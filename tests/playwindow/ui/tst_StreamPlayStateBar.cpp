// The tile's state bar: record marks with their tool tips, the shared record
// label, playback speed texts and the alarm label's names.

#include <ui/StreamPlayStateBar.h>

#include <QLabel>
#include <QWidget>
#include <QtTest>

#include <memory>

// Drives the bar through its public calls and reads the result back from its child labels, found
// by object name. A fresh parent widget and bar are built before each test and destroyed after it,
// so no mark carries over. The parent is shown because isVisible() is true only when every
// ancestor is shown as well. The tests add marks or alarms, check the label that changes, take
// them away again and end by expecting the bar itself to be hidden.
class TestStreamPlayStateBar : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void recordMarks_data();
    void recordMarks();
    void speedText_data();
    void speedText();
    void alarmNames();
    void visibleWhileAMarkShows();

private:
    // Gives null when no child label has the name, so a renamed label fails at run time and not
    // when compiling.
    QLabel* Label(const char* pName) const { return m_pBar->findChild<QLabel*>(QLatin1String(pName)); }

    std::unique_ptr<QWidget> m_pTile;
    // Owned by m_pTile as its Qt parent, so it is valid only between init() and cleanup().
    CStreamPlayStateBar* m_pBar = nullptr;
};

void TestStreamPlayStateBar::init()
{
    m_pTile = std::make_unique<QWidget>();
    m_pTile->resize(320, 180);
    m_pBar = new CStreamPlayStateBar(1, m_pTile.get());
    m_pTile->show();
}

void TestStreamPlayStateBar::cleanup() { m_pTile.reset(); }

void TestStreamPlayStateBar::recordMarks_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("toolTip");
    QTest::newRow("schedule") << 3 << "ScheduleRecord.png" << "Schedule Record";
    QTest::newRow("motion") << 4 << "MotionRecord.png" << "Motion Record";
    QTest::newRow("alarm") << 5 << "AlarmRecord.png" << "Alarm Record";
    QTest::newRow("manual") << 6 << "ManualRecord.png" << "Manual Record";
    QTest::newRow("event") << 7 << "AlarmOrMotionRecord.png" << "Event Record";
}

void TestStreamPlayStateBar::recordMarks()
{
    QFETCH(int, kind);
    QFETCH(QString, image);
    QFETCH(QString, toolTip);
    QLabel* pRecord = Label("m_pLabRecordState");
    QVERIFY(pRecord);
    // Another kind first: the one label is restyled, not a second one shown.
    m_pBar->AddState(kind == 3 ? 4 : 3);
    m_pBar->AddState(kind);
    QVERIFY(pRecord->isVisible());
    QCOMPARE(pRecord->toolTip(), toolTip);
    QVERIFY2(pRecord->styleSheet().endsWith(image + QStringLiteral(");}")), qPrintable(pRecord->styleSheet()));
    QVERIFY(m_pBar->isVisible());
    // Kind 3 removes whichever record mark shows.
    m_pBar->RemoveState(3);
    QVERIFY(!pRecord->isVisible());
    QVERIFY(!m_pBar->isVisible());
}

void TestStreamPlayStateBar::speedText_data()
{
    QTest::addColumn<int>("speed");
    QTest::addColumn<QString>("text");
    // The number is a power of two: 4 gives 2^4 = 16x and -1 gives 1/2x. Outside -4 to 4 there is
    // no text.
    QTest::newRow("normal") << 0 << "1x";
    QTest::newRow("fast") << 4 << "16x";
    QTest::newRow("slowest") << -4 << "1/16x";
    QTest::newRow("slow") << -1 << "1/2x";
    QTest::newRow("too fast") << 5 << "";
    QTest::newRow("too slow") << -5 << "";
}

void TestStreamPlayStateBar::speedText()
{
    QFETCH(int, speed);
    QFETCH(QString, text);
    QLabel* pSpeed = Label("m_pLabPlaybackSpeed");
    m_pBar->SetPlaybackSpeed(speed);
    QVERIFY(!pSpeed->isVisible());   // only beside the playback mark
    m_pBar->AddState(0);
    m_pBar->SetPlaybackSpeed(speed);
    // For 5 and -5 the label stays hidden even though the playback mark shows.
    QCOMPARE(pSpeed->isVisible(), !text.isEmpty());
    if (!text.isEmpty())
        QCOMPARE(pSpeed->text(), text);
    m_pBar->RemoveState(0);
    QVERIFY(!pSpeed->isVisible());
    QVERIFY(!m_pBar->isVisible());
}

void TestStreamPlayStateBar::alarmNames()
{
    QLabel* pAlarm = Label("m_pLabAlarmState");
    m_pBar->AddAlarm(20, QStringLiteral("Door open"));
    m_pBar->AddAlarm(3, QStringLiteral("Motion"));
    m_pBar->AddAlarm(11, QStringLiteral("Door open"));
    // Names are listed by ascending alarm number, not in the order added: 3, 11, 20. The name
    // shared by 11 and 20 appears once.
    QCOMPARE(pAlarm->toolTip(), QStringLiteral("Motion\nDoor open"));
    QVERIFY(pAlarm->isVisible());
    m_pBar->RemoveAlarm(20);
    // Alarm 11 still holds the shared name, so removing 20 must not drop it.
    QCOMPARE(pAlarm->toolTip(), QStringLiteral("Motion\nDoor open"));
    m_pBar->RemoveAlarm(11);
    m_pBar->RemoveAlarm(3);
    QVERIFY(pAlarm->toolTip().isEmpty());
    QVERIFY(!pAlarm->isVisible());
    QVERIFY(!m_pBar->isVisible());
}

void TestStreamPlayStateBar::visibleWhileAMarkShows()
{
    m_pBar->RemoveAlarm(7);   // never added
    QVERIFY(!m_pBar->isVisible());
    m_pBar->AddState(1);
    m_pBar->AddState(2);
    m_pBar->RemoveState(1);
    // State 2 is still set, which keeps the bar up.
    QVERIFY(m_pBar->isVisible());
    m_pBar->SetRightMargin(-5);
    QCOMPARE(m_pBar->GetRightMargin(), 0);
    // The negative margin counts as 0. One pixel stays free at the right: a 320 wide tile puts the
    // edge at 319, and at 303 with margin 16.
    QCOMPARE(m_pBar->x() + m_pBar->width(), m_pTile->width() - 1);
    m_pBar->SetRightMargin(16);
    QCOMPARE(m_pBar->x() + m_pBar->width(), m_pTile->width() - 17);
    m_pBar->ClearAllStates();
    QVERIFY(!m_pBar->isVisible());
    QVERIFY(!Label("m_pLabTalkState")->isVisible());
}

// The moc file has to be included below because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestStreamPlayStateBar)
#include "tst_StreamPlayStateBar.moc"
