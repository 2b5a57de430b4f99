/*
 * Shows either a name field or a list of preset numbers, chosen once in the constructor.
 * Confirming by button or key runs ClickedOKBtn, which checks the name and emits both values with
 * the field's screen position. Neither path accepts the dialog here.
 */
#include "InputPresetInfoDlg.h"

#include "ui_InputPresetInfoDlg.h"

#include <calyxguitoolkit/RegExpValidator.h>
#include <calyxguitoolkit/ToolTip.h>

#include <QKeyEvent>

namespace CalyxPlayWindow {

namespace {

constexpr int kFormWidth = 326;
constexpr int kFormHeight = 85;
constexpr int kDialogWidth = 324;
constexpr int kDialogHeight = 160;
constexpr int kPresetNumberRole = Qt::UserRole;

} // namespace

CInputPresetInfoDlg::CInputPresetInfoDlg(QWidget* pParent, bool bShowNumber)
    : CalyxGUIToolkit::CBaseDialogWithBottom(pParent), m_pUi(std::make_unique<Ui::CInputPresetInfoClass>())
{
    QWidget* pForm = GetSetupWidget();
    if (pForm->objectName().isEmpty())
        pForm->setObjectName(QStringLiteral("CInputPresetInfoClass"));
    m_pUi->setupUi(pForm);
    pForm->resize(kFormWidth, kFormHeight);
    SetCloseButtonVisible(true);

    m_pUi->m_pEditName->SetValidator(
        new CalyxGUIToolkit::CRegExpValidator(CalyxGUIToolkit::CRegExpValidator::MaxLength{kDefaultNameLimit}, this));
    setFixedSize(kDialogWidth, kDialogHeight);
    m_pUi->m_pEditName->setFocus();

    // The confirm button checks the input instead of accepting at once.
    ReConnect<CInputPresetInfoDlg>(this, &CInputPresetInfoDlg::ClickedOKBtn, &CInputPresetInfoDlg::reject);

    m_pUi->labelName->setVisible(!bShowNumber);
    m_pUi->m_pEditName->setVisible(!bShowNumber);
    m_pUi->m_pPresetlabel->setVisible(bShowNumber);
    m_pUi->m_pPresetComboBox->setVisible(bShowNumber);

    // The text counts from 01 but the stored number from 0: "Preset 01" carries 0 and "Preset 256"
    // carries 255.
    for (int i = 0; i < kPresetCount; ++i)
        m_pUi->m_pPresetComboBox->addItem(tr("Preset ") + QString::asprintf("%02d", i + 1), i);
}

CInputPresetInfoDlg::~CInputPresetInfoDlg() = default;

void CInputPresetInfoDlg::SetNameText(const QString& strName)
{
    m_pUi->m_pEditName->setText(strName);
}

void CInputPresetInfoDlg::SetNameLimit(int iLimit)
{
    m_pUi->m_pEditName->SetValidator(
        new CalyxGUIToolkit::CRegExpValidator(CalyxGUIToolkit::CRegExpValidator::MaxLength{iLimit}, this));
}

QString CInputPresetInfoDlg::GetNameText() const
{
    return m_pUi->m_pEditName->text().trimmed();
}

void CInputPresetInfoDlg::ClickedOKBtn()
{
    const QString strName = m_pUi->m_pEditName->text().trimmed();
    const QPoint ptEdit = m_pUi->m_pEditName->mapToGlobal(QPoint(0, 0));
    // An empty name is refused just when the name field is in use; with the number list on show
    // the field is hidden and its empty text passes.
    if (!m_pUi->m_pEditName->isHidden() && strName.isEmpty()) {
        CalyxGUIToolkit::CToolTip::ShowText(ptEdit, tr("Name cannot be empty."), nullptr);
        return;
    }
    // Both values are sent in either mode, so the receiver must pick the one that it asked for.
    const int iNumber = m_pUi->m_pPresetComboBox->currentData(kPresetNumberRole).toInt();
    emit ClickedOKSig(strName, iNumber, ptEdit);
}

void CInputPresetInfoDlg::keyPressEvent(QKeyEvent* pEvent)
{
    switch (pEvent->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Select:
        // Returns without calling the base class, so Enter goes through the same name check as the
        // button and the base dialog does not see the key.
        ClickedOKBtn();
        return;
    default:
        CalyxGUIToolkit::CBaseDialogWithBottom::keyPressEvent(pEvent);
    }
}

} // namespace CalyxPlayWindow
