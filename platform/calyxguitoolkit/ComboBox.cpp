#include "ComboBox.h"

#include <QStyledItemDelegate>
#include <QWheelEvent>

namespace CalyxGUIToolkit {

CComboBox::CComboBox(QWidget* pParent) : QComboBox(pParent)
{
    setItemDelegate(new QStyledItemDelegate(this));
    setFocusPolicy(Qt::StrongFocus);
}

void CComboBox::wheelEvent(QWheelEvent* pEvent)
{
    // Scrolling a page past the box must not change its choice by accident.
    if (!hasFocus()) {
        pEvent->ignore();
        return;
    }
    QComboBox::wheelEvent(pEvent);
}

} // namespace CalyxGUIToolkit
