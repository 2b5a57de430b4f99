#pragma once

#include <calyxguitoolkit/LineEdit.h>

namespace CalyxGUIToolkit {

// A one-line field checked by a validator: a null validator is ignored, so
// the field's current one stays.
class CValidateLineEdit : public CLineEdit
{
    Q_OBJECT
public:
    explicit CValidateLineEdit(QWidget* pParent = nullptr);

    void SetValidator(const QValidator* pValidator);
};

} // namespace CalyxGUIToolkit
