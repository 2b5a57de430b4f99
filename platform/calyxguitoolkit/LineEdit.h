#pragma once

#include <QLineEdit>

namespace CalyxGUIToolkit {

// The toolkit's one-line text field; it takes no drops.
class CLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit CLineEdit(QWidget* pParent = nullptr);
};

} // namespace CalyxGUIToolkit
