#pragma once

#include <QPoint>
#include <QString>

class QWidget;

namespace CalyxGUIToolkit {

// The toolkit's input-error tip: a tool tip at a screen position.
class CToolTip
{
public:
    static void ShowText(const QPoint& ptGlobal, const QString& strText, QWidget* pWidget = nullptr);
    // The text of the last tip shown, empty before any.
    static QString LastText();
};

} // namespace CalyxGUIToolkit
