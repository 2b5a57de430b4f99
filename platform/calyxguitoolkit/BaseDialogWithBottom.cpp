/*
 * Appends a row with two buttons to the main layout that the base constructor has already filled,
 * so the row lands below the set-up widget. The buttons start out wired to accept() and reject().
 * DisconnectButtons() cuts that wiring for the header's template, which then connects the caller's
 * slots.
 */
#include "BaseDialogWithBottom.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace CalyxGUIToolkit {

CBaseDialogWithBottom::CBaseDialogWithBottom(QWidget* pParent) : CBaseDialog(pParent)
{
    auto* pBottom = new QWidget(this);
    pBottom->setObjectName(QStringLiteral("m_pBottomWidget"));
    auto* pLayout = new QHBoxLayout(pBottom);
    pLayout->setContentsMargins(11, 6, 11, 11);
    pLayout->setSpacing(8);
    // The stretch comes before the buttons and takes the spare width, which keeps them at the
    // right.
    pLayout->addStretch(1);

    m_pOKBtn = new QPushButton(tr("OK"), pBottom);
    m_pOKBtn->setObjectName(QStringLiteral("m_pOKBtn"));
    m_pOKBtn->setMinimumWidth(80);
    m_pOKBtn->setDefault(true);
    pLayout->addWidget(m_pOKBtn);

    m_pCancelBtn = new QPushButton(tr("Cancel"), pBottom);
    m_pCancelBtn->setObjectName(QStringLiteral("m_pCancelBtn"));
    m_pCancelBtn->setMinimumWidth(80);
    // A push button in a dialog is auto-default unless told otherwise, and would take over Enter
    // when focused. With this off, Enter still goes to OK.
    m_pCancelBtn->setAutoDefault(false);
    pLayout->addWidget(m_pCancelBtn);

    GetMainLayout()->addWidget(pBottom);

    connect(m_pOKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_pCancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void CBaseDialogWithBottom::SetOKBtnText(const QString& strText)
{
    m_pOKBtn->setText(strText);
}

void CBaseDialogWithBottom::SetCancelBtnText(const QString& strText)
{
    m_pCancelBtn->setText(strText);
}

void CBaseDialogWithBottom::SetOKBtnVisible(bool bVisible)
{
    m_pOKBtn->setVisible(bVisible);
}

void CBaseDialogWithBottom::SetCancelBtnVisible(bool bVisible)
{
    m_pCancelBtn->setVisible(bVisible);
}

QPushButton* CBaseDialogWithBottom::GetOKBtn() const
{
    return m_pOKBtn;
}

QPushButton* CBaseDialogWithBottom::GetCancelBtn() const
{
    return m_pCancelBtn;
}

void CBaseDialogWithBottom::DisconnectButtons()
{
    // A null receiver and slot match every connection of clicked(), including those made by
    // callers through GetOKBtn(). Other signals of the button stay connected.
    disconnect(m_pOKBtn, &QPushButton::clicked, nullptr, nullptr);
    disconnect(m_pCancelBtn, &QPushButton::clicked, nullptr, nullptr);
}

} // namespace CalyxGUIToolkit
