/*
 * Swaps between a normal and a hover icon as the mouse enters and leaves.
 */
#include "ToolButton.h"

namespace CalyxGUIToolkit {

CToolButton::CToolButton(QWidget* pParent) : QToolButton(pParent)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setIconSize(QSize(16, 16));
    setCursor(Qt::PointingHandCursor);
}

void CToolButton::SetIcons(const QString& strNormal, const QString& strHover)
{
    m_iconNormal = QIcon(strNormal);
    m_iconHover = strHover.isEmpty() ? m_iconNormal : QIcon(strHover);
    // The pointer may already be over the button when icons are set, and no enter event would then
    // follow.
    setIcon(underMouse() ? m_iconHover : m_iconNormal);
}

void CToolButton::enterEvent(QEvent* pEvent)
{
    if (!m_iconHover.isNull())
        setIcon(m_iconHover);
    QToolButton::enterEvent(pEvent);
}

void CToolButton::leaveEvent(QEvent* pEvent)
{
    if (!m_iconNormal.isNull())
        setIcon(m_iconNormal);
    QToolButton::leaveEvent(pEvent);
}

} // namespace CalyxGUIToolkit
