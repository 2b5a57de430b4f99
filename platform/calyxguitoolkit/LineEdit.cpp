/*
 * A one-line text field with drops switched off at construction.
 */
#include "LineEdit.h"

namespace CalyxGUIToolkit {

CLineEdit::CLineEdit(QWidget* pParent) : QLineEdit(pParent)
{
    setAcceptDrops(false);
}

} // namespace CalyxGUIToolkit
