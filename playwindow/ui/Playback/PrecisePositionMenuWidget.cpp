#include "PrecisePositionMenuWidget.h"

#include "ui_PrecisePositionMenuWidget.h"

namespace CalyxPlayWindow {

CPrecisePositionMenuWidget::CPrecisePositionMenuWidget(QWidget* pParent)
    : CalyxGUIToolkit::CWidgetMenu(pParent), m_pUi(std::make_unique<Ui::CPrecisePositionMenuWidgetUi>())
{
    m_pUi->setupUi(this);
    connect(m_pUi->m_pCalendarTimeWidget, &CalyxGUIToolkit::CCalendarTimeWidget::SignalDateChanged, this,
            &CPrecisePositionMenuWidget::SignalDateChanged);
}

CPrecisePositionMenuWidget::~CPrecisePositionMenuWidget() = default;

} // namespace CalyxPlayWindow
