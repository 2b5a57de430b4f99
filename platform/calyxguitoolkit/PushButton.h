#pragma once

#include <QPushButton>

namespace CalyxGUIToolkit {

// The toolkit's text button: hand cursor, never the dialog's default button.
class CPushButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CPushButton(QWidget* pParent = nullptr);
    explicit CPushButton(const QString& strText, QWidget* pParent = nullptr);
};

} // namespace CalyxGUIToolkit
