#include "WidgetChoosen.h"

#include <QHBoxLayout>

namespace CalyxGUIToolkit {

namespace {
constexpr int kButtonSpacing = 2;
}

CWidgetChoosen::CWidgetChoosen(QWidget* pParent) : QWidget(pParent), m_pLayout(new QHBoxLayout(this))
{
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->setSpacing(kButtonSpacing);
    m_pLayout->addStretch(1);
}

void CWidgetChoosen::AddWidget(QWidget* pWidget)
{
    if (!pWidget || m_listWidgets.contains(pWidget))
        return;
    // Before the closing stretch, so the row stays packed to the left.
    m_pLayout->insertWidget(m_listWidgets.size(), pWidget);
    m_listWidgets.append(pWidget);
}

} // namespace CalyxGUIToolkit
