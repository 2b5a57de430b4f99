/*
 * Climbs the parent chain starting at the widget itself, so the nearest match wins and a null
 * widget gives null.
 */
#include "IndependentWindow.h"

#include <QWidget>

namespace CalyxGUIToolkit {

QWidget* GetIndependentWindow(QWidget* pWidget, const QString& strName)
{
    for (QWidget* pCur = pWidget; pCur != nullptr; pCur = pCur->parentWidget()) {
        if (pCur->isWindow() && (strName.isEmpty() || pCur->objectName() == strName))
            return pCur;
    }
    return nullptr;
}

} // namespace CalyxGUIToolkit
