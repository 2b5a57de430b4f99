#include "WidgetMenu.h"

#include <QLayout>

namespace CalyxGUIToolkit {

CWidgetMenu::CWidgetMenu(QWidget* pParent) : CMenu(pParent)
{
}

QSize CWidgetMenu::sizeHint() const
{
    // A menu sizes itself by its actions; here the form decides.
    const QSize base = CMenu::sizeHint();
    if (!layout())
        return base;
    return layout()->sizeHint().expandedTo(base).expandedTo(minimumSize());
}

} // namespace CalyxGUIToolkit
