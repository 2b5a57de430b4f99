#pragma once

#include <calyxguitoolkit/BaseDialogWithBottom.h>

class QLabel;

namespace CalyxGUIToolkit {

// A question with OK and Cancel, an optional picture beside it.
class CWarningDlg : public CBaseDialogWithBottom
{
    Q_OBJECT
public:
    enum Answer { Cancelled = 0, Confirmed = 1 };

    explicit CWarningDlg(QWidget* pParent = nullptr);
    void SetMessage(const QString& strTitle, const QString& strText, const QString& strPicture);
    QString Text() const;

    // Asks modally; Confirmed (1) when the operator chose OK.
    static int CheckMessageInfo(const QString& strTitle, const QString& strText, const QString& strPicture,
                                QWidget* pParent = nullptr);

private:
    QLabel* m_pText = nullptr;
    QLabel* m_pPicture = nullptr;
};

} // namespace CalyxGUIToolkit
