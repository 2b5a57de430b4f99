/*
 * Keeps one PTZ control dialog per camera id and shows it on request, bound to that camera. The
 * dialogs are made on first use and deleted with this object.
 */
#include "PtzPanels.h"

#include <ui/PTZ/PTZControlDialog.h>
#include <ui/PTZ/PTZControlWnd.h>

#include <calyxdesk/ICamera.h>
#include <tessarel/PublicClientController.h>

CHostPtzPanels::CHostPtzPanels(QWidget* pParent)
    : m_pParent(pParent)
{
}

CHostPtzPanels::~CHostPtzPanels()
{
    // Unbound before the site's cameras go.
    for (auto& dialog : m_dialogs)
        delete dialog.second.data();
}

QWidget* CHostPtzPanels::Show(int iCameraID, QString& strError)
{
    calyxdesk::ICamera* pCamera = CPublicClientController::Instance()->GetICameraByID(iCameraID);
    if (!pCamera || pCamera->GetCameraID() == -1) {
        strError = QStringLiteral("the site has no camera %1").arg(iCameraID);
        return nullptr;
    }
    // A new id gets a null entry here. QPointer also turns null if the dialog was destroyed
    // elsewhere, so it is made anew.
    QPointer<CalyxPlayWindow::CPTZControlDialog>& pDialog = m_dialogs[iCameraID];
    if (!pDialog)
        pDialog = new CalyxPlayWindow::CPTZControlDialog(m_pParent);
    // The close button unbinds the panel: bind it again on every showing.
    CalyxPlayWindow::CPTZControlWnd* pPanel = pDialog->GetPTZControlWnd();
    pPanel->SetCamera(pCamera, std::string());
    pPanel->SetEnable(true);
    pDialog->show();
    pDialog->raise();
    return pDialog;
}
