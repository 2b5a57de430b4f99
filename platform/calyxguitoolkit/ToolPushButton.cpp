/*
 * Sets up a push button; the constructor without a text delegates to the other, so the settings
 * are applied once.
 */
#include "ToolPushButton.h"

namespace CalyxGUIToolkit {

CToolPushButton::CToolPushButton(QWidget* pParent) : CToolPushButton(QString(), pParent)
{
}

CToolPushButton::CToolPushButton(const QString& strText, QWidget* pParent) : QPushButton(strText, pParent)
{
    setAutoDefault(false);
    setDefault(false);
    setIconSize(QSize(16, 16));
    setCursor(Qt::PointingHandCursor);
}

} // namespace CalyxGUIToolkit
