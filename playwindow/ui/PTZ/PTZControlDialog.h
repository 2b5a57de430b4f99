#pragma once

#include <calyxguitoolkit/BaseDialog.h>

namespace CalyxPlayWindow {

class CPTZControlWnd;

// A PTZ panel in a frameless dialog of its own, staying on top.
class CPTZControlDialog : public CalyxGUIToolkit::CBaseDialog
{
    Q_OBJECT
public:
    static constexpr int kWidth = 215;
    static constexpr int kHeight = 390;

    explicit CPTZControlDialog(QWidget* pParent = nullptr);
    ~CPTZControlDialog() override;

    CPTZControlWnd* GetPTZControlWnd() const { return m_pPTZControlWnd; }

private slots:
    void OnClickedCloseBtn();

private:
    CPTZControlWnd* m_pPTZControlWnd = nullptr;
};

} // namespace CalyxPlayWindow
