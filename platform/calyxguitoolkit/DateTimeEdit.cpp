/*
 * A date-time field preset to show seconds and to open a calendar.
 */
#include "DateTimeEdit.h"

namespace CalyxGUIToolkit {

CDateTimeEdit::CDateTimeEdit(QWidget* pParent) : QDateTimeEdit(pParent)
{
    setDisplayFormat(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    setCalendarPopup(true);
}

} // namespace CalyxGUIToolkit
