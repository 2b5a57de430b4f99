#pragma once
// Asks for a preset name or a preset number. OK reports the input by signal and
// leaves the dialog open: the receiver closes it once it has taken the input.

#include <calyxguitoolkit/BaseDialogWithBottom.h>

#include <QPoint>
#include <QString>

#include <memory>

namespace Ui {
class CInputPresetInfoClass;
}

namespace CalyxPlayWindow {

class CInputPresetInfoDlg : public CalyxGUIToolkit::CBaseDialogWithBottom
{
    Q_OBJECT
public:
    // Default name length of the name field.
    static constexpr int kDefaultNameLimit = 64;
    static constexpr int kPresetCount = 256;

    explicit CInputPresetInfoDlg(QWidget* pParent = nullptr, bool bShowNumber = false);
    ~CInputPresetInfoDlg() override;

    void SetNameText(const QString& strName);
    void SetNameLimit(int iLimit);
    QString GetNameText() const;

signals:
    void ClickedOKSig(QString strPresetName, int iPresert, QPoint Editpoint);

public slots:
    void ClickedOKBtn();

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    std::unique_ptr<Ui::CInputPresetInfoClass> m_pUi;
};

} // namespace CalyxPlayWindow
