/*
 * Builds a question from a picture label and a text label placed in one row of the base dialog's
 * layout. The static call creates the dialog on the stack, fills it through SetMessage, runs it
 * and reduces the result to an Answer. A dialog made directly has no text or picture until
 * SetMessage is called.
 */
#include "WarningDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace CalyxGUIToolkit {

CWarningDlg::CWarningDlg(QWidget* pParent)
    : CBaseDialogWithBottom(pParent)
    , m_pText(new QLabel(this))
    , m_pPicture(new QLabel(this))
{
    setObjectName(QStringLiteral("CWarningDlg"));
    m_pText->setObjectName(QStringLiteral("m_pLabelText"));
    m_pText->setWordWrap(true);
    m_pPicture->setObjectName(QStringLiteral("m_pLabelPicture"));
    m_pPicture->hide();
    auto* pRow = new QHBoxLayout;
    pRow->addWidget(m_pPicture);
    pRow->addWidget(m_pText, 1);
    // Above the button row the base class has put at the end.
    GetMainLayout()->insertLayout(GetMainLayout()->count() - 1, pRow);
}

void CWarningDlg::SetMessage(const QString& strTitle, const QString& strText, const QString& strPicture)
{
    setWindowTitle(strTitle);
    m_pText->setText(strText);
    const QPixmap picture(strPicture);
    m_pPicture->setPixmap(picture);
    // An empty or unreadable picture path gives a null pixmap; hiding the label then leaves the
    // row to the text.
    m_pPicture->setVisible(!picture.isNull());
}

QString CWarningDlg::Text() const
{
    return m_pText->text();
}

int CWarningDlg::CheckMessageInfo(const QString& strTitle, const QString& strText, const QString& strPicture,
                                  QWidget* pParent)
{
    CWarningDlg dialog(pParent);
    dialog.SetMessage(strTitle, strText, strPicture);
    // Any result other than Accepted counts as Cancelled.
    return dialog.exec() == QDialog::Accepted ? Confirmed : Cancelled;
}

} // namespace CalyxGUIToolkit
