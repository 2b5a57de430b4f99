/*
 * Both constructors only forward to QMenu and add no behaviour.
 */
#include "Menu.h"

namespace CalyxGUIToolkit {

CMenu::CMenu(QWidget* pParent) : QMenu(pParent)
{
}

CMenu::CMenu(const QString& strTitle, QWidget* pParent) : QMenu(strTitle, pParent)
{
}

} // namespace CalyxGUIToolkit
