#pragma once

#include <QSpinBox>

namespace CalyxGUIToolkit {

// The toolkit's number box: like CComboBox, the wheel changes the value only
// when the box has focus.
class CSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    explicit CSpinBox(QWidget* pParent = nullptr);

protected:
    void wheelEvent(QWheelEvent* pEvent) override;
};

} // namespace CalyxGUIToolkit
