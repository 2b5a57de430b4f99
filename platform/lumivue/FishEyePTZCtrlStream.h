#pragma once

#include "LumivueTypes.h"
#include "PTZCtrlStream.h"

#include <vector>

namespace Lumivue {

// The presets and patrols of a fish-eye camera's soft views, kept per camera.
// Routes and points are 0-based indexes; every call is journaled with the PTZ calls.
class CFishEyePTZCtrlStream : public CPTZCtrlStream
{
public:
    static constexpr int kMaxPresets = 256;
    static constexpr int kMaxCruisePaths = 32;
    static constexpr int kMaxCruisePoints = 32;

    // Stores the preset under its id (replacing one stored with that id).
    bool AddPreset(const FishEyePresetInfo& preset);
    // Forgets the preset of that id and the patrol points that use it.
    bool RemovePreset(const FishEyePresetInfo& preset);
    bool GetAllPresets(std::vector<FishEyePresetInfo>& presets);
    // Sets the preset of a point (a stored preset); a new point has dwell and speed 0.
    bool AddPresetToCruise(int iPathIndex, int iPointIndex, const FishEyePresetInfo& preset);
    bool SetCruisePtDwell(int iPathIndex, int iPointIndex, int iDwell);
    bool SetCruisePtSpeed(int iPathIndex, int iPointIndex, int iSpeed);
    // Unsets the point; the points after it keep their places.
    bool RemovePresetFromCurisePt(int iPathIndex, int iPointIndex);
    bool GetAllCruisePaths(std::vector<FishEyeCruisePathInfo>& paths);
};

} // namespace Lumivue
