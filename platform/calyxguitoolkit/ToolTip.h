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
    // Hides a shown tip; the last text then reads empty.
    static void HideText();
    // The text of the tip shown now: the last one shown until HideText; empty before any.
    static QString LastText();
};

} // namespace CalyxGUIToolkit
