#pragma once

#include <calyxguitoolkit/BaseDialogWithBottom.h>

#include <memory>

class QValidator;

namespace Ui {
class CCustomCaptureDialog;
}

namespace CalyxGUIToolkit {
class CRegExpValidator;
}

namespace CalyxPlayWindow {

// Renames a snapshot just taken, with a preview of the picture. The caller:
// construct, SetImagePath, SetName, SetValidator, exec, then GetFilePath when
// accepted. Every way out other than OK (Cancel, Escape, Exit, the title bar's
// close) deletes the picture.
class CCustomCaptureDialog : public CalyxGUIToolkit::CBaseDialogWithBottom
{
    Q_OBJECT
public:
    // A name takes at most this many bytes of the local encoding, extension included.
    static constexpr int kMaxNameBytes = 64;

    explicit CCustomCaptureDialog(QWidget* pParent = nullptr);
    ~CCustomCaptureDialog() override;

    // The picture's path and its current file name (the path's last part).
    void SetImagePath(const QString& strPath, const QString& strOldName);
    void SetName(const QString& strName);
    // Replaces the name field's validator; null is ignored.
    void SetValidator(QValidator* pValidator);
    QString GetFilePath() const;

    // The longest start of strText whose local 8-bit form takes at most
    // iMaxBytes bytes, never ending inside a character.
    static QString CutToBytes(const QString& strText, int iMaxBytes);

public slots:
    void OnOKBtnClicked();
    void OnCancelBtnClicked();
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    void ShowNameTip(const QString& strText);
    void RemovePicture();

    std::unique_ptr<Ui::CCustomCaptureDialog> m_pUi;
    QString m_strImagePath;
    QString m_strOldName;
    CalyxGUIToolkit::CRegExpValidator* m_pNameValidator = nullptr;
};

} // namespace CalyxPlayWindow
