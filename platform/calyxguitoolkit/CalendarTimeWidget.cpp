/*
 * Joins a calendar and a time field into one moment. Only the calendar's signals lead to
 * SignalDateChanged; an edit of the time alone is silent and reaches callers with the next picked
 * day or through GetDateTime.
 */
#include "CalendarTimeWidget.h"

#include <QCalendarWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace CalyxGUIToolkit {

namespace {
const char* const kTimeFormat = "HH:mm:ss";
}

CCalendarTimeWidget::CCalendarTimeWidget(QWidget* pParent, Qt::WindowFlags flags) : QWidget(pParent, flags)
{
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);

    m_pCalendar = new QCalendarWidget(this);
    m_pCalendar->setObjectName(QStringLiteral("m_pCalendar"));
    m_pCalendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    pLayout->addWidget(m_pCalendar);

    m_pTimeEdit = new QTimeEdit(this);
    m_pTimeEdit->setObjectName(QStringLiteral("m_pTimeEdit"));
    m_pTimeEdit->setDisplayFormat(QString::fromLatin1(kTimeFormat));
    m_pTimeEdit->setTime(QTime(0, 0, 0));
    pLayout->addWidget(m_pTimeEdit);

    // A double click raises clicked as well as activated, so receivers can get the same moment
    // more than once.
    connect(m_pCalendar, &QCalendarWidget::clicked, this, &CCalendarTimeWidget::OnDatePicked);
    connect(m_pCalendar, &QCalendarWidget::activated, this, &CCalendarTimeWidget::OnDatePicked);
}

QDateTime CCalendarTimeWidget::GetDateTime() const
{
    return QDateTime(m_pCalendar->selectedDate(), m_pTimeEdit->time());
}

void CCalendarTimeWidget::SetDateTime(const QDateTime& dtDateTime)
{
    // An invalid moment leaves both fields as they were.
    if (!dtDateTime.isValid())
        return;
    // This raises the calendar's selectionChanged, which is not connected here, so no
    // SignalDateChanged follows.
    m_pCalendar->setSelectedDate(dtDateTime.date());
    m_pTimeEdit->setTime(dtDateTime.time());
}

void CCalendarTimeWidget::OnDatePicked(const QDate& date)
{
    emit SignalDateChanged(QDateTime(date, m_pTimeEdit->time()));
}

} // namespace CalyxGUIToolkit
