/*
 * Forwards a validator to the inherited setValidator, where QLineEdit would take null as removal.
 */
#include "ValidateLineEdit.h"

namespace CalyxGUIToolkit {

CValidateLineEdit::CValidateLineEdit(QWidget* pParent) : CLineEdit(pParent) {}

void CValidateLineEdit::SetValidator(const QValidator* pValidator)
{
    if (pValidator != nullptr)
        setValidator(pValidator);
}

} // namespace CalyxGUIToolkit
