#pragma once

#include <QSize>

class QWidget;

namespace CalyxGUIToolkit {

// Window sizing shared by the toolkit's dialogs.
class CWidgetSizeFactory
{
public:
    virtual ~CWidgetSizeFactory() = default;

    // Leaves maximised or full-screen state, gives the window the size (never
    // more than its screen's available area) and centres it on that screen.
    static void ShowNormal(QWidget* pWidget, const QSize& size);
};

} // namespace CalyxGUIToolkit
