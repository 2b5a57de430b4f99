#pragma once

#include <QList>
#include <QWidget>

class QHBoxLayout;

namespace CalyxGUIToolkit {

// A row of function buttons, shown left to right in the order they were added.
// Added widgets are re-parented to the chooser.
class CWidgetChoosen : public QWidget
{
    Q_OBJECT
public:
    explicit CWidgetChoosen(QWidget* pParent = nullptr);

    // Appends a widget to the row; a null widget or one already in the row is ignored.
    void AddWidget(QWidget* pWidget);
    QList<QWidget*> Widgets() const { return m_listWidgets; }

private:
    QHBoxLayout* m_pLayout = nullptr;
    QList<QWidget*> m_listWidgets;
};

} // namespace CalyxGUIToolkit
