/*
 * Sets up document mode, tabs at their natural width and small icons.
 */
#include "TabWidget.h"

#include <QTabBar>

namespace CalyxGUIToolkit {

CTabWidget::CTabWidget(QWidget* pParent) : QTabWidget(pParent)
{
    setDocumentMode(true);
    tabBar()->setExpanding(false);
    tabBar()->setIconSize(QSize(16, 16));
}

} // namespace CalyxGUIToolkit
