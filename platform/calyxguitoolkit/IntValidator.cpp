/*
 * Fix-up clamps a parsed number to the bounds and leaves text that is no number unchanged.
 */
#include "IntValidator.h"

namespace CalyxGUIToolkit {

CIntValidator::CIntValidator(QObject* pParent) : QIntValidator(pParent) {}

CIntValidator::CIntValidator(int iMinimum, int iMaximum, QObject* pParent) : QIntValidator(iMinimum, iMaximum, pParent)
{
}

void CIntValidator::fixup(QString& strInput) const
{
    bool bOk = false;
    // Parsed as 64-bit, so 3000000000, too large for an int, still reaches the comparison and
    // becomes top().
    const qlonglong iValue = locale().toLongLong(strInput.trimmed(), &bOk);
    if (!bOk)
        return;
    if (iValue < bottom())
        strInput = locale().toString(bottom());
    else if (iValue > top())
        strInput = locale().toString(top());
}

} // namespace CalyxGUIToolkit
