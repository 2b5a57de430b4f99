/*
 * Wraps one PTZ panel in a fixed-size, frameless window that stays on top. The base dialog's close
 * button is rewired so that closing ends 3D positioning, unbinds the camera and hides the window,
 * leaving the panel object ready for another camera.
 */
#include "PTZControlDialog.h"

#include "PTZControlWnd.h"

#include <calyxguitoolkit/File.h>

#include <QAbstractButton>
#include <QVBoxLayout>

namespace CalyxPlayWindow {

namespace {
const QString kStyleSheet = QStringLiteral(":/CalyxDesk/Qss/Qss/CalyxPlayWindow/CalyxPlayWindow.qss");
const QString kCloseButton = QStringLiteral("m_pCloseBtn");
} // namespace

CPTZControlDialog::CPTZControlDialog(QWidget* pParent) : CalyxGUIToolkit::CBaseDialog(pParent)
{
    QWidget* pSetup = GetSetupWidget();
    m_pPTZControlWnd = new CPTZControlWnd(pSetup, false, false, false);
    auto* pLayout = new QVBoxLayout(pSetup);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(m_pPTZControlWnd);
    setFixedSize(kWidth, kHeight);
    setStyleSheet(CalyxGUIToolkit::CFile::ReadAll(kStyleSheet));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    SetTitle(QStringLiteral("PTZ"));
    SetCloseButtonVisible(true);
    // The button is looked up by object name; if it is not found, the base dialog's own handling
    // stays.
    if (auto* pClose = findChild<QAbstractButton*>(kCloseButton)) {
        // Closing unbinds the panel instead of rejecting the dialog.
        disconnect(pClose, &QAbstractButton::clicked, nullptr, nullptr);
        connect(pClose, &QAbstractButton::clicked, this, &CPTZControlDialog::OnClickedCloseBtn);
    }
}

CPTZControlDialog::~CPTZControlDialog() = default;

void CPTZControlDialog::OnClickedCloseBtn()
{
    // The panel answers this signal by toggling 3D positioning, so it is sent only while the mode
    // is open, and before the camera is unbound.
    if (m_pPTZControlWnd->Is3DPositionOpen())
        emit m_pPTZControlWnd->SignalPTZWndClosed();
    m_pPTZControlWnd->SetCamera(nullptr, std::string());
    hide();
}

} // namespace CalyxPlayWindow
