#include "BasePlayWndMenu.h"

#include <QAction>

namespace CalyxPlayWindow {

CBasePlayWndMenu::CBasePlayWndMenu(QWidget* pParent) : CalyxGUIToolkit::CMenu(pParent)
{
}

void CBasePlayWndMenu::AddSeparator()
{
    const QList<QAction*> listActions = actions();
    if (listActions.isEmpty() || listActions.last()->isSeparator())
        return;
    addSeparator();
}

QAction* CBasePlayWndMenu::Exec(const QPoint& point)
{
    return exec(point, nullptr);
}

} // namespace CalyxPlayWindow
