#pragma once

#include <QDateTime>
#include <QWidget>

class QCalendarWidget;
class QTimeEdit;

namespace CalyxGUIToolkit {

// A month calendar above a time field. Picking a day (click, double click
// or Enter) hands on that day at the time in the field.
class CCalendarTimeWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CCalendarTimeWidget(QWidget* pParent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    QDateTime GetDateTime() const;
    // Shows the moment without handing it on.
    void SetDateTime(const QDateTime& dtDateTime);

signals:
    void SignalDateChanged(const QDateTime& dtDateTime);

private:
    void OnDatePicked(const QDate& date);

    QCalendarWidget* m_pCalendar = nullptr;
    QTimeEdit* m_pTimeEdit = nullptr;
};

} // namespace CalyxGUIToolkit
