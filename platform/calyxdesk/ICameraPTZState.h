/*
 * Holds on/off states and preset names for one camera, so that a panel can read back what another
 * panel set. Each switch is a setter and getter pair, and preset names are found by number.
 */
#pragma once

#include <string>

namespace calyxdesk {

// PTZ state of one camera, shared by every PTZ panel open on it.
class ICameraPTZState
{
public:
    virtual ~ICameraPTZState() = default;
    virtual void SetLightOn(bool bOn) = 0;
    virtual bool IsLightOn() const = 0;
    virtual void SetWiperOn(bool bOn) = 0;
    virtual bool IsWiperOn() const = 0;
    virtual void SetAutoPanOn(bool bOn) = 0;
    virtual bool IsAutoPanOn() const = 0;
    virtual void SetPatternRecording(bool bOn) = 0;
    virtual bool IsPatternRecording() const = 0;
    virtual void SetPatternRunning(bool bOn) = 0;
    virtual bool IsPatternRunning() const = 0;
    virtual std::string GetPresetName(int iPreset) const = 0;
    // False means the name was not stored; the simulated state refuses numbers below 1.
    virtual bool SetPresetName(const std::string& strName, int iPreset) = 0;
    virtual void SetPatrolRunning(bool bOn) = 0;
    virtual bool IsPatrolRunning() const = 0;
};

} // namespace calyxdesk
