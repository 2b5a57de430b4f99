#pragma once
// The PTZ control panel (placeholder until the panel itself lands): the registry
// reads its command object and asks it to redraw.

#include <QWidget>

namespace CalyxPlayWindow {

class CPTZControl;

class CPTZControlWnd : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    CPTZControl* GetPTZControl() const;
    void UpdatePTZItem(int iItem, int iIndex);
};

} // namespace CalyxPlayWindow
