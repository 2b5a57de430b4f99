#pragma once

#include "PavoSDK.h"
#include "Simulation.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace PavoSDK {
namespace details {

// The PTZ head of one channel. Motion is integrated lazily: every call first
// brings the state up to the time it is given.
class CPtzState
{
public:
    CPtzState();

    void Advance(double dNow);

    // Each returns 0 or the device error.
    uint32_t Control(uint32_t dwCommand, bool bStop, int iSpeed, bool bMenuCommand, double dNow);
    // bMenuCommand: the device opens its menu with code 56; without it, going to
    // preset 95 opens the menu instead.
    uint32_t Preset(uint32_t dwCommand, uint32_t dwPreset, bool bMenuCommand, double dNow);
    // Saves the position as the lowest preset not yet set and hands its number
    // back (a cloud device's save); PAVO_ERROR_PARAMETER when all are set.
    uint32_t SaveAtFreePreset(uint32_t& dwPreset, double dNow);
    uint32_t Cruise(uint32_t dwCommand, uint8_t byRoute, uint8_t byPoint, uint16_t wValue, double dNow);
    uint32_t Track(uint32_t dwCommand, uint32_t dwPattern, double dNow);
    uint32_t SelZoomIn(const PAVO_POINT_FRAME& frame, double dNow);
    uint32_t GetCruise(int32_t lRoute, PAVO_CRUISEPOINT_V50& record) const;
    uint32_t GetPresetName(PAVO_PRESET_NAME& record, uint32_t dwPreset) const;
    // Names the preset and sets it at the current position, as the panel's
    // "Setting Preset Position Information and Name" asks of a device with names.
    uint32_t SetPresetName(const PAVO_PRESET_NAME& record, double dNow);
    void FocusOnePush(double dNow);
    void ResetLens(double dNow);
    void SetDeicing(bool bOn) { m_aux.bDeicing = bOn; }

    Simulation::PtzPosition Position() const { return m_pos; }
    void SetPosition(const Simulation::PtzPosition& position) { m_pos = position; }
    Simulation::PtzAuxiliaries Auxiliaries() const;
    std::string PresetName(int iPreset) const;
    bool IsPresetSet(int iPreset) const;

private:
    struct Rates
    {
        float fPan = 0.f;
        float fTilt = 0.f;
        float fZoom = 0.f;
        float fFocus = 0.f;
        float fIris = 0.f;
    };
    struct PresetSlot
    {
        bool bSet = false;
        Simulation::PtzPosition pos;
        std::string strName;
    };
    struct CruisePoint
    {
        uint16_t wPreset = 0; // 0: empty
        uint16_t wDwell = 0;
        uint8_t bySpeed = 0;
    };
    struct PatternStep
    {
        double dAt = 0.0; // seconds from the start of the recording
        uint32_t dwCommand = 0;
        bool bStop = false;
        int iSpeed = 0;
    };
    struct Pattern
    {
        Simulation::PtzPosition start;
        std::vector<PatternStep> steps;
        double dDuration = 0.0;
    };
    enum class Activity { None, Patrol, Pattern };

    void Integrate(double dSeconds);
    void ApplyMotion(uint32_t dwCommand, bool bStop, int iSpeed);
    void StopActivities();
    void AdvancePatrol(double dSeconds);
    void AdvancePattern(double dSeconds);
    bool NextPatrolPoint();
    static bool IsMotionCommand(uint32_t dwCommand);

    bool m_bClockStarted = false;
    double m_dLast = 0.0;
    Simulation::PtzPosition m_pos;
    Rates m_rates;
    Simulation::PtzAuxiliaries m_aux;
    std::array<PresetSlot, PAVO_MAX_PRESET + 1> m_presets; // index = preset number
    std::array<std::array<CruisePoint, PAVO_MAX_CRUISE_POINT + 1>, PAVO_MAX_CRUISE_ROUTE + 1> m_routes;
    std::map<uint32_t, Pattern> m_patterns;
    uint32_t m_dwLastPattern = 0;

    // Recording.
    uint32_t m_dwRecording = 0;
    double m_dRecordStart = 0.0;
    Pattern m_recording;

    // What runs.
    Activity m_activity = Activity::None;
    // Patrol: the point travelled to or dwelt at.
    int m_iPatrolPoint = 0;
    bool m_bTransit = false;
    double m_dPhaseLeft = 0.0;
    Simulation::PtzPosition m_from;
    Simulation::PtzPosition m_to;
    double m_dTransitTotal = 0.0;
    // Pattern replay.
    uint32_t m_dwPlaying = 0;
    double m_dPlayAt = 0.0;
    size_t m_nextStep = 0;
};

} // namespace details
} // namespace PavoSDK
