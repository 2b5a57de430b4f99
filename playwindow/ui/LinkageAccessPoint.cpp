/*
 * Lets the operator bind one access point, or none, through a tick box and a grouped door list.
 * SetDoorID loads the stored id before the dialog is shown, OK works out the new one, and
 * GetDoorID returns it; -1 means no door. Two flags, one for the stored door having been on show
 * and one for the operator having cleared it, decide whether OK may replace a stored id with -1.
 */
#include "LinkageAccessPoint.h"

#include "CombinationModelWithClearItem.h"
#include "ui_LinkageAccessPointDialog.h"

#include <tessarel/LogicModel.h>
#include <tessarel/PublicClientController.h>

#include <QKeyEvent>

namespace CalyxPlayWindow {

namespace {
constexpr int kDialogWidth = 400;
constexpr int kDialogHeight = 200;
constexpr int kDoorIDRole = 824;
} // namespace

CLinkageAccessPoint::CLinkageAccessPoint(QWidget* pParent)
    : CalyxGUIToolkit::CBaseDialogWithBottom(pParent), m_pUi(std::make_unique<Ui::CLinkageAccessPointDialog>())
{
    SetTitle(tr("Linkage Access Point Configure"));
    m_pUi->setupUi(GetSetupWidget());
    setFixedSize(kDialogWidth, kDialogHeight);
    SetCloseButtonVisible(true);

    m_pUi->label->setText(tr("Linkage Access Point") + QStringLiteral(":"));
    m_pUi->m_pEnableCheckBox->setChecked(false);
    m_pUi->label->setEnabled(false);
    m_pUi->m_pLinkageAccessPoint->setEnabled(false);

    // stateChanged also fires for setChecked, so ticking the box in SetDoorID enables the label
    // and list too.
    connect(m_pUi->m_pEnableCheckBox, &QCheckBox::stateChanged, this, &CLinkageAccessPoint::OnEnableLinkageAccessPoint);
    // Unticking by hand is the operator's own removal of the binding.
    connect(m_pUi->m_pEnableCheckBox, &QCheckBox::clicked, this, [this](bool bChecked) {
        // setChecked does not raise clicked, so ticking or unticking from code leaves this flag
        // alone.
        if (!bChecked)
            m_bClearedByOperator = true;
    });
    ReConnect(this, &CLinkageAccessPoint::OnOKBtnClicked, &CLinkageAccessPoint::OnCancelBtnClicked);

    m_pDoorGroupModel = CPublicClientController::Instance()->GetDoorGroupMgrModel();
    if (m_pDoorGroupModel != nullptr) {
        auto* pModel = new CCombinationModelWithClearItem(this);
        // The door groups come after the "Clear" row, so their top-level rows here differ from
        // those in the door group model.
        pModel->AddModel(m_pDoorGroupModel);
        m_pUi->m_pLinkageAccessPoint->SetLocationModel(pModel);
        m_pUi->m_pLinkageAccessPoint->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        connect(m_pUi->m_pLinkageAccessPoint, &CGroupComboBox::SignalPressed, this,
                &CLinkageAccessPoint::OnComboBoxTriggerAccessPointPressed);
    }
}

CLinkageAccessPoint::~CLinkageAccessPoint() = default;

void CLinkageAccessPoint::SetDoorID(int iDoorID)
{
    m_iDoorID = iDoorID;
    // With no stored door there is nothing to protect, so it counts as shown.
    m_bStoredDoorShown = (iDoorID == -1);
    QAbstractItemModel* pModel = m_pUi->m_pLinkageAccessPoint->LocationModel();
    if (iDoorID == -1 || pModel == nullptr) {
        m_pUi->m_pLinkageAccessPoint->SetCurrentIndex(QModelIndex());
        return;
    }
    m_pUi->m_pEnableCheckBox->setChecked(true);
    // The recursive search starts at the first top-level row and stops at one hit. The id is
    // compared as an unsigned value, the same form in which OK reads it back.
    const QModelIndexList hits = pModel->match(pModel->index(0, 0), kDoorIDRole,
                                               QVariant(static_cast<unsigned int>(iDoorID)), 1,
                                               Qt::MatchExactly | Qt::MatchRecursive);
    // A door that is not in the model leaves the flag false, and OK then keeps its id unless the
    // operator chooses or clears.
    if (!hits.isEmpty()) {
        m_pUi->m_pLinkageAccessPoint->SetCurrentIndex(hits.first());
        m_bStoredDoorShown = true;
    }
}

int CLinkageAccessPoint::GetDoorID() const
{
    return m_iDoorID;
}

void CLinkageAccessPoint::OnEnableLinkageAccessPoint()
{
    const bool bEnabled = m_pUi->m_pEnableCheckBox->isChecked();
    m_pUi->label->setEnabled(bEnabled);
    m_pUi->m_pLinkageAccessPoint->setEnabled(bEnabled);
}

void CLinkageAccessPoint::OnComboBoxTriggerAccessPointPressed(const QModelIndex& miIndex)
{
    // Door and group presses arrive here as well; they lack the "Clear" value and are left to the
    // combo box.
    if (!miIndex.isValid() ||
        miIndex.data(CCombinationModelWithClearItem::ClearRole).toString() !=
            QLatin1String(CCombinationModelWithClearItem::kClearValue))
        return;
    m_bClearedByOperator = true;
    m_pUi->m_pLinkageAccessPoint->ClearSelection();
    // The combo box leaves its pop-up open for top-level rows, so it has to be closed here.
    m_pUi->m_pLinkageAccessPoint->hidePopup();
}

void CLinkageAccessPoint::OnOKBtnClicked()
{
    const QModelIndex miDoor = m_pUi->m_pLinkageAccessPoint->GetCurrentIndex();
    const QVariant varDoorID = miDoor.isValid() ? miDoor.data(kDoorIDRole) : QVariant();
    // A ticked box with a chosen door takes that door's id. With door 7 stored and shown,
    // unticking gives -1; with door 7 not found and nothing touched, 7 remains.
    if (m_pUi->m_pEnableCheckBox->isChecked() && varDoorID.isValid())
        m_iDoorID = static_cast<int>(varDoorID.toUInt());
    else if (m_bStoredDoorShown || m_bClearedByOperator)
        m_iDoorID = -1;
    // Otherwise the stored door was never on show and nothing was chosen: it stays.
    accept();
}

void CLinkageAccessPoint::OnCancelBtnClicked()
{
    // The id is written only by SetDoorID and OK, so GetDoorID still returns the stored one after
    // Cancel.
    reject();
}

void CLinkageAccessPoint::keyPressEvent(QKeyEvent* pEvent)
{
    switch (pEvent->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Select:
        // Confirms exactly as the button does, and returns so that the base class does not handle
        // the key too.
        OnOKBtnClicked();
        return;
    default:
        CalyxGUIToolkit::CBaseDialogWithBottom::keyPressEvent(pEvent);
    }
}

} // namespace CalyxPlayWindow
