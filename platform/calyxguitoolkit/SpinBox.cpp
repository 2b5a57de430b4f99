/*
 * Ignores the wheel while unfocused, so the event goes on to the parent widget.
 */
#include "SpinBox.h"

#include <QWheelEvent>

namespace CalyxGUIToolkit {

CSpinBox::CSpinBox(QWidget* pParent) : QSpinBox(pParent)
{
    // Unlike WheelFocus, this policy does not let the wheel give focus.
    setFocusPolicy(Qt::StrongFocus);
}

void CSpinBox::wheelEvent(QWheelEvent* pEvent)
{
    if (!hasFocus()) {
        pEvent->ignore();
        return;
    }
    QSpinBox::wheelEvent(pEvent);
}

} // namespace CalyxGUIToolkit
