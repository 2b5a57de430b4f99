#pragma once

#include <QPixmap>
#include <QString>

class QWidget;

namespace calyxdesk {

// A plug-in page as the host's navigation, menu and control panel show it.
// The unnamed operations are host hooks this generation of plug-ins leaves alone;
// their places in the table are kept.
class IAbstractWidget
{
public:
    virtual ~IAbstractWidget() = default;
    virtual QString GetWidgetKey() = 0;
    virtual QString GetControlPanelTitle() = 0;
    virtual QString GetDescription() = 0;
    virtual QPixmap GetControlPanelIcon() = 0;
    virtual QString GetNavigateTitle() = 0;
    virtual QPixmap GetNavigateIcon() = 0;
    virtual QString GetMenuTitle() = 0;
    virtual QPixmap GetMenuIcon() = 0;
    virtual QWidget* GetWidget() = 0;
    virtual void OnActivated() = 0;         // 10
    virtual bool CanDeactivate() = 0;       // 11
    virtual void OnDeactivated() = 0;       // 12
    virtual void UpdatePermission() = 0;    // 13
    virtual bool IsModified() = 0;          // 14
    virtual void ResetState() = 0;          // 15
    virtual QString GetHelpTopic() = 0;     // 16
    virtual void RefreshLanguage() = 0;     // 17
};

} // namespace calyxdesk
