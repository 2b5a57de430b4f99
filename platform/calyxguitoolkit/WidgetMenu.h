#pragma once

#include "Menu.h"

namespace CalyxGUIToolkit {

// A menu whose content is a form of widgets laid out on the menu itself
// rather than a list of actions; it opens at the size of its layout.
class CWidgetMenu : public CMenu
{
    Q_OBJECT
public:
    explicit CWidgetMenu(QWidget* pParent = nullptr);

    QSize sizeHint() const override;
};

} // namespace CalyxGUIToolkit
