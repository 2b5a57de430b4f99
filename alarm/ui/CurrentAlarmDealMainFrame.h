/*
 * Makes one widget serve both as the page and as the host's IAbstractWidget that describes it. The
 * calls for activation, reset and language change do nothing here, and the page reports that it is
 * unmodified and may be left at any time.
 */
#pragma once

#include <calyxdesk/IAbstractWidget.h>

#include <QWidget>

#include <memory>

namespace Ui {
class CCurrentAlarmDealMainFrame;
}

namespace KorvanePlugin {

// The module's page: the current-alarm and history tabs.
class CCurrentAlarmDealMainFrame : public QWidget, public calyxdesk::IAbstractWidget
{
    Q_OBJECT
public:
    explicit CCurrentAlarmDealMainFrame(QWidget* pParent = nullptr);
    // Declared here and defaulted in the .cpp, since m_pUi points to a type that is incomplete in
    // this header.
    ~CCurrentAlarmDealMainFrame() override;

    QString GetWidgetKey() override;
    QString GetControlPanelTitle() override;
    QString GetDescription() override;
    QPixmap GetControlPanelIcon() override;
    QString GetNavigateTitle() override;
    QPixmap GetNavigateIcon() override;
    QString GetMenuTitle() override;
    QPixmap GetMenuIcon() override;
    QWidget* GetWidget() override;
    void OnActivated() override {}
    bool CanDeactivate() override { return true; }
    void OnDeactivated() override {}
    void UpdatePermission() override;
    bool IsModified() override { return false; }
    void ResetState() override {}
    QString GetHelpTopic() override { return QString(); }
    void RefreshLanguage() override {}

private:
    std::unique_ptr<Ui::CCurrentAlarmDealMainFrame> m_pUi;
};

} // namespace KorvanePlugin
