#pragma once

#include <calyxguitoolkit/LineEdit.h>

namespace CalyxGUIToolkit {

// A masked one-line field for keys and passwords: the text never leaves it by
// copy, cut, drag or its context menu, and input methods treat it as secret.
class CPasswordLineEdit : public CLineEdit
{
    Q_OBJECT
public:
    explicit CPasswordLineEdit(QWidget* pParent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;
    void contextMenuEvent(QContextMenuEvent* pEvent) override;
};

} // namespace CalyxGUIToolkit
