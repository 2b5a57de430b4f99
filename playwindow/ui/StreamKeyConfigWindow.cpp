/*
 * Takes a stream key from the operator, has the camera verify it, and stores it in the camera only
 * when that succeeds. The same class serves as overlay and as pop-up: the overlay creates the
 * pop-up on the first click of its button, hands it the current camera at each opening and repeats
 * its success signal, so a listener needs to connect to the overlay only. SetCamera has to come
 * first, because both button handlers do nothing while the camera is null.
 */
#include "StreamKeyConfigWindow.h"

#include "ui_UiStreamKeyConfigWindow.h"

#include <calyxdesk/ISkyletCamera.h>
#include <calyxguitoolkit/IndependentWindow.h>
#include <calyxguitoolkit/RegExpValidator.h>
#include <calyxguitoolkit/TextConvert.h>
#include <calyxguitoolkit/ToolTip.h>


namespace CalyxPlayWindow {

namespace {

// Below this the full form does not fit and only the button shows.
constexpr int kFullFormMinWidth = 260;
constexpr int kFullFormMinHeight = 140;

constexpr int kPopupWidth = 280;
constexpr int kPopupHeight = 160;
constexpr int kPopupGap = 6;

enum Page { PageForm = 0, PageButton = 1 };

} // namespace

// Builds either form from the same layout. It does not create the pop-up itself, which would make
// each instance construct another without end.
CStreamKeyConfigWindow::CStreamKeyConfigWindow(int iMargin, QWidget* pParent, bool bPopup)
    : QFrame(pParent), m_pUi(std::make_unique<Ui::UiStreamKeyConfigWindow>()), m_iMargin(iMargin)
{
    m_pUi->setupUi(this);
    if (bPopup) {
        setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
        m_pUi->m_pLabelInfo->setStyleSheet(QStringLiteral("color: rgb(0, 0, 0);"));
    } else {
        // White over the video.
        m_pUi->m_pLabelInfo->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);"));
    }
    m_pUi->m_pLineEditStreamKey->setPlaceholderText(tr("Stream Key"));
    m_pKeyValidator = new CalyxGUIToolkit::CRegExpValidator(CalyxGUIToolkit::CRegExpValidator::KindStreamKey, this);
    m_pUi->m_pLineEditStreamKey->setValidator(m_pKeyValidator);
    connect(m_pUi->m_pBtnOK, &QPushButton::clicked, this, &CStreamKeyConfigWindow::OnOKBtnClicked);
    connect(m_pUi->m_pBtnStreamKey, &QPushButton::clicked, this, &CStreamKeyConfigWindow::OnStreamKeyBtnClicked);
}

CStreamKeyConfigWindow::~CStreamKeyConfigWindow() = default;

void CStreamKeyConfigWindow::SetCamera(calyxdesk::ISkyletCamera* pCamera)
{
    // A raw pointer that nothing here clears, so the caller must replace it or set null before the
    // camera goes away.
    m_pCamera = pCamera;
    if (m_pCamera != nullptr)
        m_pUi->m_pLineEditStreamKey->setText(CalyxGUIToolkit::ConvertToUnicode(m_pCamera->GetStreamKey()));
}

void CStreamKeyConfigWindow::FitToParent()
{
    QWidget* pParent = parentWidget();
    if (pParent == nullptr) {
        adjustSize();
        return;
    }
    // With margin 1, a parent of 320 x 200 gives 318 x 198 and the full form; a parent 260 wide
    // gives 258, below 260, and so the button page.
    setGeometry(m_iMargin, m_iMargin, pParent->width() - 2 * m_iMargin, pParent->height() - 2 * m_iMargin);
    const bool bCompact = width() < kFullFormMinWidth || height() < kFullFormMinHeight;
    m_pUi->m_pStackedWidget->setCurrentIndex(bCompact ? PageButton : PageForm);
}

CStreamKeyConfigWindow* CStreamKeyConfigWindow::GetPopup() const
{
    return m_pPopup.get();
}

void CStreamKeyConfigWindow::ShowKeyTip(const QString& strText)
{
    QLineEdit* pEdit = m_pUi->m_pLineEditStreamKey;
    pEdit->setFocus();
    CalyxGUIToolkit::CToolTip::ShowText(pEdit->mapToGlobal(QPoint(0, 0)), strText, pEdit);
}

void CStreamKeyConfigWindow::OnOKBtnClicked()
{
    if (m_pCamera == nullptr)
        return;
    QLineEdit* pEdit = m_pUi->m_pLineEditStreamKey;
    const QString strKey = pEdit->text();
    // A stored key set into the edit has not passed its validator: ask the validator.
    QString strChecked = strKey;
    int iPos = 0;
    // validate() may alter the string it is given, so it works on a copy and the camera gets the
    // text as typed. A hidden edit skips this test.
    if (!pEdit->isHidden() && m_pKeyValidator->validate(strChecked, iPos) != QValidator::Acceptable) {
        ShowKeyTip(tr("Only the numeric and letter are valid."));
        return;
    }
    const std::string strKeyBytes = CalyxGUIToolkit::ConvertFromUnicode(strKey);
    if (!m_pCamera->VerifyStreamKey(strKeyBytes)) {
        ShowKeyTip(tr("Stream key is not correct."));
        return;
    }
    // Reached only with a key the camera has verified; the earlier failures return with a tip and
    // leave the window open.
    m_pCamera->SetStreamKey(strKeyBytes, true);
    hide();
    emit SignalStreamKeyCorrect();
}

void CStreamKeyConfigWindow::OnStreamKeyBtnClicked()
{
    if (m_pCamera == nullptr)
        return;
    if (!m_pPopup) {
        // Without a parent the pop-up is a top-level window owned by the unique_ptr. It is kept
        // and reused, so the connections are made once.
        m_pPopup = std::make_unique<CStreamKeyConfigWindow>(1, nullptr, true);
        // Qt runs slots in the order of connection: the overlay hides first, then passes the
        // signal on.
        connect(m_pPopup.get(), &CStreamKeyConfigWindow::SignalStreamKeyCorrect, this, &QWidget::hide);
        connect(m_pPopup.get(), &CStreamKeyConfigWindow::SignalStreamKeyCorrect, this,
                &CStreamKeyConfigWindow::SignalStreamKeyCorrect);
    }
    // Repeated at each opening, because the overlay's camera or the stored key may have changed
    // since the last one.
    m_pPopup->SetCamera(m_pCamera);
    m_pPopup->setFixedSize(kPopupWidth, kPopupHeight);

    const QPushButton* pButton = m_pUi->m_pBtnStreamKey;
    QPoint ptPopup = pButton->mapToGlobal(pButton->rect().topRight()) + QPoint(kPopupGap, 0);
    if (const QWidget* pWindow = CalyxGUIToolkit::GetIndependentWindow(this)) {
        // Example: a button 100 wide at x 1000 puts the pop-up at 1105. If the window ends at
        // 1300, 1105 + 286 is too far, so x becomes 1105 - 392 = 713 and the pop-up ends at 993,
        // left of the button.
        const QRect rcWindow = pWindow->geometry();
        // Open on the button's left, or with its bottom on the button's bottom,
        // when the window has no room on the right or below.
        if (ptPopup.x() + kPopupWidth + kPopupGap > rcWindow.right())
            ptPopup.rx() -= pButton->width() + kPopupWidth + 2 * kPopupGap;
        // For a button 30 high at y 500 in a window ending at 600, y becomes 500 + 30 - 160 = 370,
        // so both bottoms meet at 530.
        if (ptPopup.y() + kPopupHeight > rcWindow.bottom())
            ptPopup.ry() += pButton->height() - kPopupHeight;
    }
    m_pPopup->move(ptPopup);
    m_pPopup->show();
}

} // namespace CalyxPlayWindow
