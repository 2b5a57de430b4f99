#pragma once
// Control surface of the fish-eye preset and patrol store, for tests.
// Module code never includes this header.

#include "LumivueTypes.h"

#include <string>
#include <vector>

namespace Lumivue {
namespace Simulation {

// The next iTimes calls of strOperation ("AddPresetToCruise", "SetCruisePtDwell", ...)
// on the camera's store fail with the device module and this code.
void FailFishEyeCall(int iCameraID, const std::string& strOperation, int iErrorCode, int iTimes = 1);
// Forgets every camera's presets, routes and injected failures.
void ResetFishEyeStores();
// What the camera's store holds now.
std::vector<FishEyePresetInfo> FishEyePresets(int iCameraID);
std::vector<FishEyeCruisePathInfo> FishEyeCruisePaths(int iCameraID);

} // namespace Simulation
} // namespace Lumivue
