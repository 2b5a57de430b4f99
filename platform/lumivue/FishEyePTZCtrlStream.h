#pragma once

#include "LumivueTypes.h"
#include "PTZCtrlStream.h"

#include <map>
#include <vector>

namespace Lumivue {

// The presets and patrols of a fish-eye camera's soft views, kept per camera.
class CFishEyePTZCtrlStream : public CPTZCtrlStream
{
public:
    bool AddPreset(const FishEyePresetInfo& preset);
    bool RemovePreset(int iPresetID);
    bool GetAllPresets(std::vector<FishEyePresetInfo>& presets);
    bool AddPresetToCruise(int iPathID, int iPresetID);
    bool RemovePresetFromCurisePt(int iPathID, int iPresetID);
    bool GetAllCruisePaths(std::vector<FishEyeCruisePathInfo>& paths);
};

} // namespace Lumivue
