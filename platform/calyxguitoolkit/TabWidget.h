#pragma once

#include <QTabWidget>

namespace CalyxGUIToolkit {

// The toolkit's tab widget: tabs styled by the host's sheets, document mode.
class CTabWidget : public QTabWidget
{
    Q_OBJECT
public:
    explicit CTabWidget(QWidget* pParent = nullptr);
};

} // namespace CalyxGUIToolkit
