/*
 * Gives a QCheckBox a pointing-hand cursor, set in the constructor both forms share.
 */
#include "CheckBox.h"

namespace CalyxGUIToolkit {

CCheckBox::CCheckBox(QWidget* pParent) : CCheckBox(QString(), pParent)
{
}

CCheckBox::CCheckBox(const QString& strText, QWidget* pParent) : QCheckBox(strText, pParent)
{
    setCursor(Qt::PointingHandCursor);
}

} // namespace CalyxGUIToolkit
