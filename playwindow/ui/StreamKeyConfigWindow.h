#pragma once

#include <QFrame>

#include <memory>

namespace Ui {
class UiStreamKeyConfigWindow;
}

namespace calyxdesk {
class ISkyletCamera;
}

namespace CalyxGUIToolkit {
class CRegExpValidator;
}

namespace CalyxPlayWindow {

// Asks for the key of an encrypted camera stream. Over the video it is a child
// overlay that shrinks to one "Stream Key" button when the tile is too small;
// the button opens a second instance as a small pop-up beside it.
class CStreamKeyConfigWindow : public QFrame
{
    Q_OBJECT
public:
    CStreamKeyConfigWindow(int iMargin, QWidget* pParent, bool bPopup);
    ~CStreamKeyConfigWindow() override;

    // Not owned; may be null. A camera's stored key fills the key field.
    void SetCamera(calyxdesk::ISkyletCamera* pCamera);
    // Covers the parent but for the margin; below the full form's size only
    // the button shows.
    void FitToParent();

    // For the play window and tests.
    CStreamKeyConfigWindow* GetPopup() const;

public slots:
    void OnOKBtnClicked();
    void OnStreamKeyBtnClicked();

signals:
    void SignalStreamKeyCorrect();

private:
    void ShowKeyTip(const QString& strText);

    std::unique_ptr<Ui::UiStreamKeyConfigWindow> m_pUi;
    int m_iMargin = 1;
    calyxdesk::ISkyletCamera* m_pCamera = nullptr;
    std::unique_ptr<CStreamKeyConfigWindow> m_pPopup;
    CalyxGUIToolkit::CRegExpValidator* m_pKeyValidator = nullptr;
};

} // namespace CalyxPlayWindow
