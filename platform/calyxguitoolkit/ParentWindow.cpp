/*
 * Climbs the QObject parents to the first widget and returns the window holding it.
 */
#include "ParentWindow.h"

#include <QWidget>

namespace CalyxGUIToolkit {

QWidget* GetParentWindow(QObject* pObject)
{
    for (QObject* p = pObject; p; p = p->parent()) {
        if (p->isWidgetType())
            return static_cast<QWidget*>(p)->window();
    }
    return nullptr;
}

} // namespace CalyxGUIToolkit
