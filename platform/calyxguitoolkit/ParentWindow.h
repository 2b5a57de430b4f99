#pragma once

class QObject;
class QWidget;

namespace CalyxGUIToolkit {

// The top-level window of the first widget among the object and its parents; null when none is a widget.
QWidget* GetParentWindow(QObject* pObject);

} // namespace CalyxGUIToolkit
