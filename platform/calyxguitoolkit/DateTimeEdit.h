#pragma once

#include <QDateTimeEdit>

namespace CalyxGUIToolkit {

// The toolkit's date-time field: "yyyy-MM-dd hh:mm:ss" with a calendar pop-up.
class CDateTimeEdit : public QDateTimeEdit
{
    Q_OBJECT
public:
    explicit CDateTimeEdit(QWidget* pParent = nullptr);
};

} // namespace CalyxGUIToolkit
