// The precise-position sub-menu: its form and the moments it hands on.

#include "ui/Playback/PrecisePositionMenuWidget.h"

#include <calyxguitoolkit/CalendarTimeWidget.h>

#include <QCalendarWidget>
#include <QGridLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTimeEdit>
#include <QtTest>

using CalyxGUIToolkit::CCalendarTimeWidget;
using CalyxPlayWindow::CPrecisePositionMenuWidget;

namespace {

// Picks the day at the time the way an operator does: time first, then the
// day, confirmed with Enter.
void Pick(CPrecisePositionMenuWidget& widget, const QDateTime& dtMoment)
{
    // Both inputs are looked up by type, so this depends on the widget holding one calendar and
    // one time field.
    auto* pCalendar = widget.findChild<QCalendarWidget*>();
    auto* pTime = widget.findChild<QTimeEdit*>();
    // A failed check returns only from Pick, not from the calling test function, though the test
    // is already marked as failed.
    QVERIFY(pCalendar && pTime);
    // The time has to be in place before Enter, because the expected signal carries day and time
    // together.
    pTime->setTime(dtMoment.time());
    pCalendar->setSelectedDate(dtMoment.date());
    // The key goes to the calendar's inner table, the view that handles its keyboard input. Enter
    // is what confirms the day, even when setSelectedDate got the day already selected and changed
    // nothing.
    QTest::keyClick(pCalendar->findChild<QTableView*>(), Qt::Key_Return);
}

} // namespace

class TestPrecisePositionMenuWidget : public QObject
{
    Q_OBJECT

private slots:
    void form();
    void everyPickGoesOutAtOnce();
};

void TestPrecisePositionMenuWidget::form()
{
    CPrecisePositionMenuWidget widget;
    QCOMPARE(widget.objectName(), QStringLiteral("CPrecisePositionMenuWidgetClassUi"));
    QCOMPARE(widget.size(), QSize(400, 300));
    auto* pOuter = qobject_cast<QGridLayout*>(widget.layout());
    QVERIFY(pOuter);
    QCOMPARE(pOuter->objectName(), QStringLiteral("gridLayout_2"));
    QCOMPARE(pOuter->spacing(), 0);
    QCOMPARE(pOuter->contentsMargins(), QMargins(10, 1, 10, 1));
    QWidget* pInner = pOuter->itemAtPosition(0, 0)->widget();
    QVERIFY(pInner);
    QCOMPARE(pInner->objectName(), QStringLiteral("widget"));
    auto* pInnerLayout = qobject_cast<QGridLayout*>(pInner->layout());
    QVERIFY(pInnerLayout);
    QCOMPARE(pInnerLayout->contentsMargins(), QMargins(0, 0, 0, 0));
    // Reached through the layout rather than by findChild, so the check also proves that it fills
    // the inner grid's first cell.
    auto* pCalendar = qobject_cast<CCalendarTimeWidget*>(pInnerLayout->itemAtPosition(0, 0)->widget());
    QVERIFY(pCalendar);
    QCOMPARE(pCalendar->objectName(), QStringLiteral("m_pCalendarTimeWidget"));
    QCOMPARE(pCalendar->parentWidget(), pInner);
    // A calendar with popup or window flags would count as a window even with a parent, and would
    // not show inside the menu.
    QVERIFY(!pCalendar->isWindow());
    // Picking is the action; there is nothing to press.
    QVERIFY(widget.findChildren<QPushButton*>().isEmpty());
}

void TestPrecisePositionMenuWidget::everyPickGoesOutAtOnce()
{
    CPrecisePositionMenuWidget widget;
    QSignalSpy spy(&widget, &CPrecisePositionMenuWidget::SignalDateChanged);
    // The last seconds of a year, a moment just after midnight, then that same moment again: a
    // repeated pick must send its own signal, so the count ends at 3. The odd seconds show that
    // the time isn't cut to minutes.
    const QList<QDateTime> moments = {QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58)),
                                      QDateTime(QDate(2026, 3, 1), QTime(0, 0, 1)),
                                      QDateTime(QDate(2026, 3, 1), QTime(0, 0, 1))};
    for (int i = 0; i < moments.size(); ++i) {
        Pick(widget, moments[i]);
        // An exact count also proves that setting the time and selecting the day send nothing
        // before Enter.
        QCOMPARE(spy.count(), i + 1);
        QCOMPARE(spy.last().at(0).toDateTime(), moments[i]);
    }
}

QTEST_MAIN(TestPrecisePositionMenuWidget)
#include "tst_PrecisePositionMenuWidget.moc"
