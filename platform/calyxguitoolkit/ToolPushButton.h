#pragma once

#include <QPushButton>

namespace CalyxGUIToolkit {

// A push button for tool rows: icon left of the text, 16 x 16 icons, no
// default-button behaviour, hand cursor.
class CToolPushButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CToolPushButton(QWidget* pParent = nullptr);
    explicit CToolPushButton(const QString& strText, QWidget* pParent = nullptr);
};

} // namespace CalyxGUIToolkit
