/*
 * Builds the main window around a page widget that belongs to the plug-in: a bar on the left with
 * the page's entry, and a stack in the centre with the page, or a label when there is none. Adding
 * the page to the stack makes it a Qt child of this window. ReleasePage therefore has to take it
 * out before the plug-in destroys its UI, and the destructor calls it again for the paths that did
 * not.
 */
#include "HostWindow.h"

#include <calyxdesk/IAbstractWidget.h>

#include <QLabel>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>

CHostWindow::CHostWindow(calyxdesk::IAbstractWidget* pPage, QWidget* pParent) : QMainWindow(pParent)
{
    setWindowTitle(QStringLiteral("Korvane Host"));
    setStyleSheet(QStringLiteral(
        "QMainWindow { background: #15191e; }"
        "QToolBar#Navigation { background: #15191e; border: none; border-right: 1px solid #2c333c; padding: 6px; }"
        "QToolBar#Navigation QToolButton { color: #dde2e8; background: transparent; border: none; padding: 8px 12px; }"
        "QToolBar#Navigation QToolButton:checked { background: #262c35; border-left: 3px solid #2f8fe0; }"));

    auto* pNavigation = new QToolBar(this);
    pNavigation->setObjectName(QStringLiteral("Navigation"));
    pNavigation->setMovable(false);
    pNavigation->setOrientation(Qt::Vertical);
    pNavigation->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    pNavigation->setIconSize(QSize(24, 24));
    addToolBar(Qt::LeftToolBarArea, pNavigation);

    auto* pStack = new QStackedWidget(this);
    setCentralWidget(pStack);
    // The page object and its widget are tested apart, since either may be null.
    if (pPage && pPage->GetWidget()) {
        m_pPageWidget = pPage->GetWidget();
        pStack->addWidget(m_pPageWidget);
        QAction* pEntry = pNavigation->addAction(QIcon(pPage->GetNavigateIcon()), pPage->GetNavigateTitle());
        // The style sheet marks the entry through :checked, a state only a checkable action can
        // have.
        pEntry->setCheckable(true);
        pEntry->setChecked(true);
        pEntry->setToolTip(pPage->GetDescription());
    } else {
        auto* pEmpty = new QLabel(QStringLiteral("The plug-in has no page."), pStack);
        pEmpty->setAlignment(Qt::AlignCenter);
        pStack->addWidget(pEmpty);
    }
    resize(1280, 720);
}

CHostWindow::~CHostWindow() { ReleasePage(); }

void CHostWindow::ReleasePage()
{
    // The pointer is cleared after the first call, so the destructor's call does nothing once main
    // has released the page.
    if (m_pPageWidget) {
        m_pPageWidget->hide();
        m_pPageWidget->setParent(nullptr);
        m_pPageWidget = nullptr;
    }
}
