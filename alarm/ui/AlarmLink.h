#pragma once
// What both alarm pages do from a row's zone: find the cameras linked to it
// and switch the host to its e-map page.

#include <string>
#include <vector>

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

// The host's e-map page at the zone.
void ShowMap(const std::string& strDeviceGUID, int iZone);

} // namespace AlarmLink
} // namespace KorvanePlugin
