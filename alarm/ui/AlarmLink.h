#pragma once
// What both alarm pages do from a row's zone: find the cameras linked to it
// and switch the host to its e-map page.

#include "AlarmRowCommon.h"

#include <calyxguitoolkit/ItemDataRole.h>

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

class QWidget;

namespace KorvanePlugin {
class CAlarmHostPreview;
}

namespace KorvanePlugin {
namespace AlarmLink {

enum class ZoneCameras
{
    Found,
    NoRegion,  // the host has no region for the device and zone
    NoCamera,  // the region has no trigger camera
};

// The trigger cameras of the alarm host's zone, in the host's order.
ZoneCameras FindZoneCameras(const std::string& strDeviceGUID, int iZone, std::vector<int>& vecCameraID);

// The checks before a page's preview: the plug-in's link-preview flag, then the
// zone's cameras. A missing region or camera shows its notice, translated in
// the page's context, at the bottom right of the screen. true with the cameras
// when a preview may open.
bool FindPreviewCameras(QWidget* pPage, const std::string& strDeviceGUID, int iZone, std::vector<int>& vecCameraID);

// The page's preview dialog (made on the first preview, then reused), centred
// on the page's screen and shown, playing the cameras around the alarm time.
void OpenPreview(QWidget* pPage, CAlarmHostPreview*& pPreview, const std::vector<int>& vecCameraID,
                 int64_t i64AlarmTime);

// A page's preview of a row: the checks, then the dialog with the zone's cameras.
void Preview(QWidget* pPage, CAlarmHostPreview*& pPreview, const AlarmRowCommon::LinkTarget& target);

// The host's e-map page at the row's zone.
void ShowMap(const AlarmRowCommon::LinkTarget& target);

// A click on one of a row's operation icons: process, preview, map. A row
// without a zone (-1) offers only processing.
template <typename Process, typename Preview, typename Map>
void OnOperationIcon(CalyxGUIToolkit::CItemDataRole eRole, int iZone, Process process, Preview preview, Map map)
{
    switch (eRole) {
    case CalyxGUIToolkit::OperationIcon1Role:
        process();
        break;
    case CalyxGUIToolkit::OperationIcon2Role:
        if (iZone != -1)
            preview();
        break;
    case CalyxGUIToolkit::OperationIcon3Role:
        if (iZone != -1)
            map();
        break;
    default:
        break;
    }
}

} // namespace AlarmLink
} // namespace KorvanePlugin
