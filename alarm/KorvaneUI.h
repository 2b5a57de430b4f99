/*
 * Gives the host the module's main frame as an abstract widget and answers its other UI queries
 * with neutral values.
 */
#pragma once

#include <calyxdesk/IAbstractAppUI.h>

namespace KorvanePlugin {

class CCurrentAlarmDealMainFrame;

// The UI object the host asks for: owns the main frame.
class CKorvaneUI : public calyxdesk::IAbstractAppUI
{
public:
    CKorvaneUI();
    ~CKorvaneUI() override;
    // Not copyable: two copies would each delete the same main frame.
    CKorvaneUI(const CKorvaneUI&) = delete;
    CKorvaneUI& operator=(const CKorvaneUI&) = delete;

    calyxdesk::IAbstractWidget* GetAbstractWidget() override;
    int GetAppUIParam(int) override { return 0; }
    QString GetAppUIText() override { return QString(); }
    QPixmap GetAppUIPixmap() override { return QPixmap(); }
    void OnAppUIShown() override {}
    void OnAppUIHidden() override {}

private:
    // Made without a parent, so the destructor here must delete it.
    CCurrentAlarmDealMainFrame* m_pMainFrame = nullptr;
};

} // namespace KorvanePlugin
