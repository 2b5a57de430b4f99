// The toolkit's calendar with a time field: what goes out when a day is
// picked, and what does not.

#include <calyxguitoolkit/CalendarTimeWidget.h>
#include <calyxguitoolkit/WidgetMenu.h>

#include <QCalendarWidget>
#include <QGridLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QTableView>
#include <QTimeEdit>
#include <QtTest>

using CalyxGUIToolkit::CCalendarTimeWidget;

namespace {

// Drives the real calendar, time field and day grid inside a CCalendarTimeWidget and checks when
// SignalDateChanged goes out and which moment it carries. Fixture looks up the inner widgets by
// type; the pointers stay null if one is missing, so a test checks them before use. CellOf turns a
// day number into a point to click in the grid. Picking a day by mouse or Enter must send the
// chosen date joined with the time field, while setting values in code must change the moment
// silently. A last test checks that CWidgetMenu takes its size from its layout.
struct Fixture
{
    Fixture()
    {
        calendar = widget.findChild<QCalendarWidget*>();
        time = widget.findChild<QTimeEdit*>();
        view = calendar ? calendar->findChild<QTableView*>() : nullptr;
    }

    // The centre of the cell that shows the day of the shown month.
    QPoint CellOf(int iDay) const
    {
        const QAbstractItemModel* pModel = view->model();
        bool bInMonth = false;
        // Scans row by row and returns the first match after the "1", so a 28 left over from the
        // month before is passed over. Headings are no numbers and are skipped through bOk.
        for (int row = 0; row < pModel->rowCount(); ++row) {
            for (int column = 0; column < pModel->columnCount(); ++column) {
                const QModelIndex index = pModel->index(row, column);
                bool bOk = false;
                const int iShown = pModel->data(index).toInt(&bOk);
                // Cells before the first "1" belong to the month before.
                if (bOk && iShown == 1)
                    bInMonth = true;
                if (bOk && bInMonth && iShown == iDay)
                    return view->visualRect(index).center();
            }
        }
        // Not found; the caller must check x before clicking.
        return QPoint(-1, -1);
    }

    CCalendarTimeWidget widget;
    QCalendarWidget* calendar = nullptr;
    QTimeEdit* time = nullptr;
    QTableView* view = nullptr;
};

} // namespace

class TestCalendarTimeWidget : public QObject
{
    Q_OBJECT

private slots:
    void pickingADayHandsOnTheMoment_data();
    void pickingADayHandsOnTheMoment();
    void settingAndTypingHandOnNothing();
    void widgetMenuOpensAtItsFormSize();
};

void TestCalendarTimeWidget::pickingADayHandsOnTheMoment_data()
{
    QTest::addColumn<bool>("byMouse");
    QTest::addColumn<QDate>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<QTime>("time");

    QTest::newRow("click") << true << QDate(2026, 5, 1) << 17 << QTime(8, 30, 5);
    // The first day of a year at 00:00:00 checks that a midnight time is handed on as a real time.
    QTest::newRow("click at midnight") << true << QDate(2027, 1, 1) << 1 << QTime(0, 0, 0);
    QTest::newRow("enter") << false << QDate(2026, 2, 1) << 28 << QTime(23, 59, 59);
}

void TestCalendarTimeWidget::pickingADayHandsOnTheMoment()
{
    QFETCH(bool, byMouse);
    QFETCH(QDate, month);
    QFETCH(int, day);
    QFETCH(QTime, time);

    Fixture f;
    QVERIFY(f.calendar && f.time && f.view);
    f.widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.widget));
    f.calendar->setSelectedDate(month);
    f.time->setTime(time);
    // Created after the month and time are set, so the count covers the picking alone.
    QSignalSpy spy(&f.widget, &CCalendarTimeWidget::SignalDateChanged);
    const QDate picked(month.year(), month.month(), day);
    if (byMouse) {
        const QPoint cell = f.CellOf(day);
        QVERIFY(cell.x() >= 0);
        // visualRect() gives viewport coordinates, so the click goes to the viewport and not to
        // the view.
        QTest::mouseClick(f.view->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    } else {
        // Selecting the day in code must send nothing; the single signal expected below comes from
        // the Return key.
        f.calendar->setSelectedDate(picked);
        QTest::keyClick(f.view, Qt::Key_Return);
    }
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy[0][0].toDateTime(), QDateTime(picked, time));
    QCOMPARE(f.widget.GetDateTime(), QDateTime(picked, time));
}

void TestCalendarTimeWidget::settingAndTypingHandOnNothing()
{
    Fixture f;
    QSignalSpy spy(&f.widget, &CCalendarTimeWidget::SignalDateChanged);
    const QDateTime moment(QDate(2026, 7, 14), QTime(12, 0, 30));
    f.widget.SetDateTime(moment);
    QCOMPARE(f.widget.GetDateTime(), moment);
    f.widget.SetDateTime(QDateTime());   // ignored
    QCOMPARE(f.widget.GetDateTime(), moment);
    // Changing the inner fields directly moves GetDateTime() to the new time and day, yet the spy
    // must still be empty.
    f.time->setTime(QTime(13, 1, 2));
    f.calendar->setSelectedDate(QDate(2026, 7, 15));
    QCOMPARE(spy.count(), 0);
    QCOMPARE(f.widget.GetDateTime(), QDateTime(QDate(2026, 7, 15), QTime(13, 1, 2)));
}

void TestCalendarTimeWidget::widgetMenuOpensAtItsFormSize()
{
    CalyxGUIToolkit::CWidgetMenu menu;
    // Taken before there is a layout. Being under 300 wide, it shows that the later size comes
    // from the label of 300x200.
    const QSize empty = menu.sizeHint();
    auto* pLayout = new QGridLayout(&menu);
    auto* pLabel = new QLabel(&menu);
    pLabel->setFixedSize(300, 200);
    pLayout->addWidget(pLabel, 0, 0);
    QVERIFY(menu.sizeHint().width() >= 300);
    QVERIFY(menu.sizeHint().height() >= 200);
    QVERIFY(empty.width() < 300);
}

QTEST_MAIN(TestCalendarTimeWidget)
#include "tst_CalendarTimeWidget.moc"
