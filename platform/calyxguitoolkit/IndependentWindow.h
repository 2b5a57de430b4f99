#pragma once

#include <QString>

class QWidget;

namespace CalyxGUIToolkit {

// The nearest window (the widget itself or an ancestor) that stands on its
// own; with a name, the nearest such window of that object name. Null when
// there is none.
QWidget* GetIndependentWindow(QWidget* pWidget, const QString& strName = QString());

} // namespace CalyxGUIToolkit
