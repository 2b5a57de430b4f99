/*
 * Shows a tag's time and lets the operator type its name, handing both out through SignalSaveInput
 * when OK is clicked. Each text change sets whether OK is enabled, and OnOK repeats the blank
 * check before it emits and accepts.
 */
#include "TagEditDialog.h"

#include "LineEdit.h"

#include <QFormLayout>
#include <QLabel>

namespace CalyxGUIToolkit {

CTagEditDialog::CTagEditDialog(QWidget* pParent) : CBaseDialogWithBottom(pParent)
{
    setObjectName(QStringLiteral("CTagEditDialog"));
    SetTitle(tr("Edit Tag"));
    auto* pForm = new QFormLayout(GetSetupWidget());
    m_pTimeLabel = new QLabel(GetSetupWidget());
    m_pTimeLabel->setObjectName(QStringLiteral("m_pTimeLabel"));
    m_pNameEdit = new CLineEdit(GetSetupWidget());
    m_pNameEdit->setObjectName(QStringLiteral("m_pNameEdit"));
    m_pNameEdit->setMaxLength(kMaxNameLength);
    pForm->addRow(tr("Time"), m_pTimeLabel);
    pForm->addRow(tr("Tag Name"), m_pNameEdit);
    connect(GetOKBtn(), &QPushButton::clicked, this, &CTagEditDialog::OnOK);
    // A direct link from the button to accept() would close the dialog even when OnOK turns the
    // name down.
    disconnect(GetOKBtn(), &QPushButton::clicked, this, &QDialog::accept);
    connect(m_pNameEdit, &QLineEdit::textChanged, this, &CTagEditDialog::OnTextChanged);
    // The new field is empty and has sent no textChanged yet, so this call starts OK disabled.
    OnTextChanged(QString());
}

void CTagEditDialog::SetTagTime(const QString& strTime)
{
    m_pTimeLabel->setText(strTime);
}

QString CTagEditDialog::GetTagTime() const
{
    return m_pTimeLabel->text();
}

void CTagEditDialog::SetInputText(const QString& strText)
{
    m_pNameEdit->setText(strText);
}

QString CTagEditDialog::GetInputText() const
{
    return m_pNameEdit->text();
}

void CTagEditDialog::OnTextChanged(const QString& strText)
{
    GetOKBtn()->setEnabled(!strText.trimmed().isEmpty());
}

void CTagEditDialog::OnOK()
{
    if (m_pNameEdit->text().trimmed().isEmpty())
        return;
    // Blanks are trimmed only for the check: a name typed with outer blanks goes out with them.
    emit SignalSaveInput(m_pTimeLabel->text(), m_pNameEdit->text());
    accept();
}

} // namespace CalyxGUIToolkit
