/*
 * Builds a notice whose picture and buttons are settled in the constructor, while its text starts
 * as a translated default and can be replaced later. Picture and text share one row above the
 * buttons.
 */
#include "WarningExDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace CalyxGUIToolkit {

CWarningExDlg::CWarningExDlg(QWidget* pParent, bool bOKOnly, const QPixmap& picture)
    : CBaseDialogWithBottom(pParent)
    , m_pText(new QLabel(tr("The function is not supported."), this))
    , m_pPicture(new QLabel(this))
{
    setObjectName(QStringLiteral("CWarningExDlg"));
    m_pText->setObjectName(QStringLiteral("m_pLabelText"));
    m_pText->setWordWrap(true);
    m_pPicture->setObjectName(QStringLiteral("m_pLabelPicture"));
    m_pPicture->setPixmap(picture);
    // A null pixmap means no picture, and the hidden label takes no room.
    m_pPicture->setVisible(!picture.isNull());
    SetCancelBtnVisible(!bOKOnly);
    auto* pRow = new QHBoxLayout;
    pRow->addWidget(m_pPicture);
    // The stretch of 1 gives spare width to the text, not to the picture.
    pRow->addWidget(m_pText, 1);
    // Above the button row the base class has put at the end.
    GetMainLayout()->insertLayout(GetMainLayout()->count() - 1, pRow);
}

void CWarningExDlg::SetText(const QString& strText)
{
    m_pText->setText(strText);
}

QString CWarningExDlg::Text() const
{
    return m_pText->text();
}

} // namespace CalyxGUIToolkit
