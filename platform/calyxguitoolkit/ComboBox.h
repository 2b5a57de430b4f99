#pragma once

#include <QComboBox>

namespace CalyxGUIToolkit {

// The toolkit's drop-down list: its pop-up rows are drawn by a styled
// delegate, so the host's sheets reach them, and the wheel changes the
// choice only when the box has focus.
class CComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit CComboBox(QWidget* pParent = nullptr);

protected:
    void wheelEvent(QWheelEvent* pEvent) override;
};

} // namespace CalyxGUIToolkit
