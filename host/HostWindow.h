#pragma once

#include <QMainWindow>

namespace calyxdesk {
class IAbstractWidget;
}

// The host's main window: a navigation bar with the page's entry, and the page.
class CHostWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit CHostWindow(calyxdesk::IAbstractWidget* pPage, QWidget* pParent = nullptr);
    ~CHostWindow() override;

    // The page goes back to the plug-in before the plug-in destroys it.
    void ReleasePage();

private:
    QWidget* m_pPageWidget = nullptr;
};
