#pragma once

#include <QIntValidator>

namespace CalyxGUIToolkit {

// An integer validator whose fix-up brings a number outside the range back
// to the nearer bound (typing 9 where 1 to 3 are allowed ends as 3).
class CIntValidator : public QIntValidator
{
    Q_OBJECT
public:
    explicit CIntValidator(QObject* pParent = nullptr);
    CIntValidator(int iMinimum, int iMaximum, QObject* pParent = nullptr);

    void fixup(QString& strInput) const override;
};

} // namespace CalyxGUIToolkit
