#pragma once

#include <QMenu>

namespace CalyxGUIToolkit {

// The toolkit's context and drop-down menu.
class CMenu : public QMenu
{
    Q_OBJECT
public:
    explicit CMenu(QWidget* pParent = nullptr);
    CMenu(const QString& strTitle, QWidget* pParent);
};

} // namespace CalyxGUIToolkit
