#pragma once

#include <calyxguitoolkit/BaseDialogWithBottom.h>

#include <QPixmap>

class QLabel;

namespace CalyxGUIToolkit {

// A notice with OK only (or OK and Cancel), an optional picture beside it. Without a
// text it says the function is not supported.
class CWarningExDlg : public CBaseDialogWithBottom
{
    Q_OBJECT
public:
    CWarningExDlg(QWidget* pParent, bool bOKOnly, const QPixmap& picture);
    void SetText(const QString& strText);
    QString Text() const;

private:
    QLabel* m_pText = nullptr;
    QLabel* m_pPicture = nullptr;
};

} // namespace CalyxGUIToolkit
