/*
 * Masks the text and ends copy, cut and context-menu events here; other keys, paste included, go
 * on to CLineEdit.
 */
#include "PasswordLineEdit.h"

#include <QContextMenuEvent>
#include <QKeyEvent>

namespace CalyxGUIToolkit {

CPasswordLineEdit::CPasswordLineEdit(QWidget* pParent) : CLineEdit(pParent)
{
    setEchoMode(QLineEdit::Password);
    setDragEnabled(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                        Qt::ImhNoAutoUppercase);
}

void CPasswordLineEdit::keyPressEvent(QKeyEvent* pEvent)
{
    if (pEvent->matches(QKeySequence::Copy) || pEvent->matches(QKeySequence::Cut)) {
        // Accepting the event keeps it from travelling on to the parent widget, which could act on
        // the same shortcut.
        pEvent->accept();
        return;
    }
    CLineEdit::keyPressEvent(pEvent);
}

void CPasswordLineEdit::contextMenuEvent(QContextMenuEvent* pEvent)
{
    pEvent->accept();
}

} // namespace CalyxGUIToolkit
