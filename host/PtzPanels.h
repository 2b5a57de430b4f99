#pragma once

#include <QPointer>
#include <QString>

#include <map>

class QWidget;

namespace CalyxPlayWindow {
class CPTZControlDialog;
}

// The PTZ panels the host shows for its cameras, as the client opens them from its
// camera list: one dialog a camera, shown again when asked again.
class CHostPtzPanels
{
public:
    explicit CHostPtzPanels(QWidget* pParent);
    ~CHostPtzPanels();
    CHostPtzPanels(const CHostPtzPanels&) = delete;
    CHostPtzPanels& operator=(const CHostPtzPanels&) = delete;

    // The shown dialog bound to the camera; null with the reason when the site has no such camera.
    QWidget* Show(int iCameraID, QString& strError);

private:
    QWidget* m_pParent = nullptr;
    std::map<int, QPointer<CalyxPlayWindow::CPTZControlDialog>> m_dialogs;
};
