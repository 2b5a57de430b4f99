/*
 * Passes tips to QToolTip and remembers the last text, which stays until HideText even if Qt
 * closes the tip by itself.
 */
#include "ToolTip.h"

#include <QToolTip>

namespace CalyxGUIToolkit {

namespace {
QString& LastTip()
{
    static QString s_strLast;
    return s_strLast;
}
} // namespace

void CToolTip::ShowText(const QPoint& ptGlobal, const QString& strText, QWidget* pWidget)
{
    LastTip() = strText;
    QToolTip::showText(ptGlobal, strText, pWidget);
}

void CToolTip::HideText()
{
    LastTip().clear();
    QToolTip::hideText();
}

QString CToolTip::LastText()
{
    return LastTip();
}

} // namespace CalyxGUIToolkit
