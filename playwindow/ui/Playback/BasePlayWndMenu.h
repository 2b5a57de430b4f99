#pragma once

#include <calyxguitoolkit/Menu.h>

#include <QPoint>

class QAction;

namespace CalyxPlayWindow {

// The base of the play window's pop-up menus.
class CBasePlayWndMenu : public CalyxGUIToolkit::CMenu
{
    Q_OBJECT
public:
    explicit CBasePlayWndMenu(QWidget* pParent = nullptr);

    virtual void SetDigitalZoomState(bool bOpened) = 0;

    // No leading and no doubled separators.
    void AddSeparator();
    // Runs the menu at the point; the chosen action or null.
    QAction* Exec(const QPoint& point);
};

} // namespace CalyxPlayWindow
