#pragma once

#include <QPixmap>
#include <QString>

namespace calyxdesk {

class IAbstractWidget;

// The UI object of a plug-in: hands the host its page.
class IAbstractAppUI
{
public:
    virtual ~IAbstractAppUI() = default;
    virtual IAbstractWidget* GetAbstractWidget() = 0;
    virtual int GetAppUIParam(int iKey) = 0;   // 2
    virtual QString GetAppUIText() = 0;        // 3
    virtual QPixmap GetAppUIPixmap() = 0;      // 4
    virtual void OnAppUIShown() = 0;           // 5
    virtual void OnAppUIHidden() = 0;          // 6
};

} // namespace calyxdesk
