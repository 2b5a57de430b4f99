#include "Action.h"

#include <QAbstractButton>

namespace CalyxGUIToolkit {

CAction::CAction(QObject* pParent) : QAction(pParent)
{
    connect(this, &QAction::changed, this, &CAction::SyncButton);
    connect(this, &QAction::toggled, this, &CAction::SyncButton);
}

CAction::CAction(const QString& strText, QObject* pParent) : CAction(pParent)
{
    setText(strText);
}

CAction::CAction(const QIcon& icon, const QString& strText, QObject* pParent) : CAction(pParent)
{
    setIcon(icon);
    setText(strText);
}

void CAction::SetLinkButton(QAbstractButton* pButton)
{
    if (m_pLinkButton)
        disconnect(m_buttonClicked);
    m_pLinkButton = pButton;
    if (!pButton)
        return;
    m_buttonClicked = connect(pButton, &QAbstractButton::clicked, this, &CAction::OnButtonClicked);
    SyncButton();
}

QAbstractButton* CAction::GetLinkButton() const
{
    return m_pLinkButton;
}

void CAction::SyncButton()
{
    if (!m_pLinkButton)
        return;
    m_pLinkButton->setIcon(icon());
    m_pLinkButton->setToolTip(toolTip());
    m_pLinkButton->setEnabled(isEnabled());
    m_pLinkButton->setVisible(isVisible());
    m_pLinkButton->setCheckable(isCheckable());
    m_pLinkButton->setChecked(isChecked());
}

void CAction::OnButtonClicked()
{
    // QAction::trigger does not look at the enabled state; menus do, and so
    // does the button. Triggering toggles a checkable action; the button is
    // then synced back.
    if (isEnabled())
        trigger();
    else
        SyncButton();
}

} // namespace CalyxGUIToolkit
