/*
 * A text button whose constructor without text delegates to the other, so both share one setup.
 */
#include "PushButton.h"

namespace CalyxGUIToolkit {

CPushButton::CPushButton(QWidget* pParent) : CPushButton(QString(), pParent) {}

CPushButton::CPushButton(const QString& strText, QWidget* pParent) : QPushButton(strText, pParent)
{
    setCursor(Qt::PointingHandCursor);
    setAutoDefault(false);
}

} // namespace CalyxGUIToolkit
