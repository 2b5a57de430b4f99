#pragma once

#include <calyxguitoolkit/WidgetMenu.h>

#include <QDateTime>

#include <memory>

namespace Ui {
class CPrecisePositionMenuWidgetUi;
}

namespace CalyxPlayWindow {

// The playback menu's precise-position entry: a calendar with a time field;
// the moment the operator picks goes out at once.
class CPrecisePositionMenuWidget : public CalyxGUIToolkit::CWidgetMenu
{
    Q_OBJECT
public:
    explicit CPrecisePositionMenuWidget(QWidget* pParent = nullptr);
    ~CPrecisePositionMenuWidget() override;

signals:
    void SignalDateChanged(const QDateTime& dtTime);

private:
    std::unique_ptr<Ui::CPrecisePositionMenuWidgetUi> m_pUi;
};

} // namespace CalyxPlayWindow
