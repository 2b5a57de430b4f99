#include "PtzState.h"

#include <mediakit/PtzDirections.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace PavoSDK {
namespace details {

namespace {

constexpr int kMinSpeed = 1;
constexpr int kMaxSpeed = 7;
constexpr float kDegreesPerSpeed = 6.f;      // pan and tilt, per second
constexpr float kAutoPanDegreesPerSpeed = 3.f;
constexpr float kZoomPerSpeed = 0.5f;
constexpr float kLensPerSpeed = 0.05f;       // focus and iris
constexpr float kPatrolDegreesPerSpeed = 4.f;
constexpr int kMaxPatrolSpeed = 40;
constexpr int kMaxDwell = 255;
constexpr float kMaxTilt = 90.f;            // up; as far down at -kMaxTilt
constexpr float kMinZoom = 1.f;
constexpr float kMaxZoom = 30.f;
constexpr float kWideFovH = 60.f;            // degrees at zoom 1
constexpr float kWideFovV = 34.f;
constexpr int kFrameMax = 255;
constexpr uint32_t kMenuPreset = 95;
constexpr uint32_t kPreset256 = 256;
// A recording stopped at once has length 0, and taking fmod by that in AdvancePattern would give
// NaN.
constexpr double kMinPatternLength = 0.05;

float WrapPan(float fPan)
{
    // fmod keeps the sign of its first argument: -370 gives -10, and the added turn makes it 350.
    fPan = std::fmod(fPan, 360.f);
    return fPan < 0 ? fPan + 360.f : fPan;
}

void Clamp(Simulation::PtzPosition& pos)
{
    pos.fPan = WrapPan(pos.fPan);
    pos.fTilt = std::min(std::max(pos.fTilt, -kMaxTilt), kMaxTilt);
    pos.fZoom = std::min(std::max(pos.fZoom, kMinZoom), kMaxZoom);
    pos.fFocus = std::min(std::max(pos.fFocus, 0.f), 1.f);
    pos.fIris = std::min(std::max(pos.fIris, 0.f), 1.f);
}

} // namespace

CPtzState::CPtzState() = default;

// Relies on the command codes being contiguous within each range. A code added inside one would be
// accepted and recorded by Control but ignored by ApplyMotion.
bool CPtzState::IsMotionCommand(uint32_t dwCommand)
{
    return (dwCommand >= PAVO_PTZ_ZOOM_IN && dwCommand <= PAVO_PTZ_IRIS_CLOSE)
        || (dwCommand >= PAVO_PTZ_TILT_UP && dwCommand <= PAVO_PTZ_DOWN_RIGHT);
}

void CPtzState::Advance(double dNow)
{
    // The first time given only starts the clock; otherwise its whole value would count as elapsed
    // motion.
    if (!m_bClockStarted) {
        m_bClockStarted = true;
        m_dLast = dNow;
        return;
    }
    const double dElapsed = dNow - m_dLast;
    // The clock never runs back, so no interval is counted twice: after times 10, 8 and 12, the
    // last call advances by 2 seconds.
    m_dLast = std::max(m_dLast, dNow);
    if (dElapsed <= 0)
        return;
    switch (m_activity) {
    case Activity::None:
        Integrate(dElapsed);
        break;
    case Activity::Patrol:
        AdvancePatrol(dElapsed);
        break;
    case Activity::Pattern:
        AdvancePattern(dElapsed);
        break;
    }
}

// Rates are constant over the interval, so limiting once at the end gives the same position as
// limiting along the way. A rate stays set when its axis reaches an end.
void CPtzState::Integrate(double dSeconds)
{
    const float f = static_cast<float>(dSeconds);
    m_pos.fPan += m_rates.fPan * f;
    m_pos.fTilt += m_rates.fTilt * f;
    m_pos.fZoom += m_rates.fZoom * f;
    m_pos.fFocus += m_rates.fFocus * f;
    m_pos.fIris += m_rates.fIris * f;
    Clamp(m_pos);
}

void CPtzState::ApplyMotion(uint32_t dwCommand, bool bStop, int iSpeed)
{
    const float fSign = bStop ? 0.f : 1.f;
    switch (dwCommand) {
    case PAVO_PTZ_FOCUS_NEAR: m_rates.fFocus = -kLensPerSpeed * iSpeed * fSign; return;
    case PAVO_PTZ_FOCUS_FAR: m_rates.fFocus = kLensPerSpeed * iSpeed * fSign; return;
    case PAVO_PTZ_IRIS_OPEN: m_rates.fIris = kLensPerSpeed * iSpeed * fSign; return;
    case PAVO_PTZ_IRIS_CLOSE: m_rates.fIris = -kLensPerSpeed * iSpeed * fSign; return;
    default: break;
    }
    MediaKit::PtzDirection direction;
    if (!MediaKit::FindPtzDirection(static_cast<int>(dwCommand), direction))
        return;
    if (direction.iZoom != 0) {
        m_rates.fZoom = direction.iZoom * kZoomPerSpeed * iSpeed * fSign;
        return;
    }
    const float fMove = kDegreesPerSpeed * iSpeed * fSign;
    m_rates.fPan = direction.iPan * fMove;
    m_rates.fTilt = direction.iTilt * fMove;
    m_aux.bAutoPan = false;
}

// Also zeroes the manual rates. Light, wiper, heater and an ongoing recording are left as they
// are.
void CPtzState::StopActivities()
{
    m_activity = Activity::None;
    m_rates = Rates();
    m_aux.bAutoPan = false;
    m_aux.bPatrolRunning = false;
    m_aux.iPatrolRoute = 0;
    m_aux.bPatternRunning = false;
    m_dwPlaying = 0;
}

uint32_t CPtzState::Control(uint32_t dwCommand, bool bStop, int iSpeed, bool bMenuCommand, double dNow)
{
    Advance(dNow);
    iSpeed = std::min(std::max(iSpeed, kMinSpeed), kMaxSpeed);
    switch (dwCommand) {
    case PAVO_PTZ_LIGHT: m_aux.bLight = !bStop; return PAVO_NOERROR;
    case PAVO_PTZ_WIPER: m_aux.bWiper = !bStop; return PAVO_NOERROR;
    case PAVO_PTZ_HEATER: m_aux.bHeater = !bStop; return PAVO_NOERROR;
    case PAVO_PTZ_AUTO_PAN:
        if (bStop) {
            // Stops the auto pan only: a patrol or pattern keeps running.
            if (m_aux.bAutoPan) {
                m_aux.bAutoPan = false;
                m_rates.fPan = 0.f;
            }
            return PAVO_NOERROR;
        }
        StopActivities();
        m_aux.bAutoPan = true;
        m_rates.fPan = kAutoPanDegreesPerSpeed * iSpeed;
        return PAVO_NOERROR;
    case PAVO_PTZ_MENU:
        if (!bMenuCommand)
            return PAVO_ERROR_NOT_SUPPORTED;
        if (!bStop)
            m_aux.bMenuOpen = true;
        return PAVO_NOERROR;
    default:
        break;
    }
    if (!IsMotionCommand(dwCommand))
        return PAVO_ERROR_PARAMETER;
    if (!bStop && m_activity != Activity::None)
        StopActivities();
    if (m_dwRecording)
        m_recording.steps.push_back({dNow - m_dRecordStart, dwCommand, bStop, iSpeed});
    ApplyMotion(dwCommand, bStop, iSpeed);
    return PAVO_NOERROR;
}

uint32_t CPtzState::Preset(uint32_t dwCommand, uint32_t dwPreset, bool bMenuCommand, double dNow)
{
    Advance(dNow);
    if (dwPreset < 1 || dwPreset > PAVO_MAX_PRESET)
        return PAVO_ERROR_PARAMETER;
    PresetSlot& slot = m_presets[dwPreset];
    switch (dwCommand) {
    case PAVO_PTZ_SET_PRESET:
        slot.bSet = true;
        slot.pos = m_pos;
        return PAVO_NOERROR;
    case PAVO_PTZ_CLE_PRESET:
        slot = PresetSlot();
        return PAVO_NOERROR;
    case PAVO_PTZ_GOTO_PRESET:
        // Cameras without the menu command open their menu on this preset, saved or not.
        if (!bMenuCommand && dwPreset == kMenuPreset) {
            m_aux.bMenuOpen = true;
            return PAVO_NOERROR;
        }
        if (!slot.bSet)
            return PAVO_ERROR_PARAMETER;
        StopActivities();
        m_pos = slot.pos;
        return PAVO_NOERROR;
    default:
        return PAVO_ERROR_PARAMETER;
    }
}

uint32_t CPtzState::SaveAtFreePreset(uint32_t& dwPreset, double dNow)
{
    for (uint32_t dwFree = 1; dwFree <= PAVO_MAX_PRESET; ++dwFree) {
        if (m_presets[dwFree].bSet)
            continue;
        const uint32_t dwError = Preset(PAVO_PTZ_SET_PRESET, dwFree, true, dNow);
        if (dwError == PAVO_NOERROR)
            dwPreset = dwFree;
        return dwError;
    }
    Advance(dNow);
    return PAVO_ERROR_PARAMETER;
}

uint32_t CPtzState::Cruise(uint32_t dwCommand, uint8_t byRoute, uint8_t byPoint, uint16_t wValue, double dNow)
{
    Advance(dNow);
    if (byRoute < 1 || byRoute > PAVO_MAX_CRUISE_ROUTE)
        return PAVO_ERROR_PARAMETER;
    auto& route = m_routes[byRoute];
    switch (dwCommand) {
    case PAVO_PTZ_RUN_SEQ: {
        // This clears the route number in m_aux, so it must come before the route is set;
        // NextPatrolPoint reads that number. Point 0 means before the first, so the search starts
        // at point 1.
        StopActivities();
        m_activity = Activity::Patrol;
        m_aux.bPatrolRunning = true;
        m_aux.iPatrolRoute = byRoute;
        m_iPatrolPoint = 0;
        if (!NextPatrolPoint()) {
            StopActivities();
            return PAVO_ERROR_PARAMETER;
        }
        return PAVO_NOERROR;
    }
    case PAVO_PTZ_STOP_SEQ:
        // Ends whichever route is running, not just the one named in the call.
        if (m_activity == Activity::Patrol)
            StopActivities();
        return PAVO_NOERROR;
    default:
        break;
    }
    if (byPoint < 1)
        return PAVO_ERROR_PARAMETER;
    // Edits go straight into the table that a running patrol reads, so they count from the next
    // time the point is looked up.
    CruisePoint& point = route[byPoint];
    switch (dwCommand) {
    case PAVO_PTZ_FILL_PRE_SEQ:
        if (wValue < 1 || wValue > PAVO_MAX_PRESET)
            return PAVO_ERROR_PARAMETER;
        point.wPreset = wValue;
        return PAVO_NOERROR;
    case PAVO_PTZ_SET_SEQ_DWELL:
        if (wValue < 1 || wValue > kMaxDwell)
            return PAVO_ERROR_PARAMETER;
        point.wDwell = wValue;
        return PAVO_NOERROR;
    case PAVO_PTZ_SET_SEQ_SPEED:
        if (wValue < 1 || wValue > kMaxPatrolSpeed)
            return PAVO_ERROR_PARAMETER;
        point.bySpeed = static_cast<uint8_t>(wValue);
        return PAVO_NOERROR;
    case PAVO_PTZ_CLE_PRE_SEQ:
        point = CruisePoint();
        return PAVO_NOERROR;
    case PAVO_PTZ_SEQ_EDIT_BEGIN:
    case PAVO_PTZ_SEQ_EDIT_END:
        return PAVO_NOERROR;
    default:
        return PAVO_ERROR_PARAMETER;
    }
}

bool CPtzState::NextPatrolPoint()
{
    const auto& route = m_routes[m_aux.iPatrolRoute];
    for (int step = 1; step <= static_cast<int>(PAVO_MAX_CRUISE_POINT); ++step) {
        const int iPoint = (m_iPatrolPoint + step - 1) % static_cast<int>(PAVO_MAX_CRUISE_POINT) + 1;
        const CruisePoint& point = route[iPoint];
        if (!point.wPreset || !m_presets[point.wPreset].bSet)
            continue;
        m_iPatrolPoint = iPoint;
        m_from = m_pos;
        m_to = m_presets[point.wPreset].pos;
        const float fWay = std::max(std::fabs(MediaKit::PanDifference(m_from.fPan, m_to.fPan)),
                                    std::fabs(m_to.fTilt - m_from.fTilt));
        const int iSpeed = std::max<int>(point.bySpeed, 1);
        m_dTransitTotal = fWay / (kPatrolDegreesPerSpeed * iSpeed);
        m_dPhaseLeft = m_dTransitTotal;
        m_bTransit = true;
        return true;
    }
    return false;
}

void CPtzState::AdvancePatrol(double dSeconds)
{
    while (dSeconds > 0 && m_activity == Activity::Patrol) {
        const double dStep = std::min(dSeconds, m_dPhaseLeft);
        m_dPhaseLeft -= dStep;
        dSeconds -= dStep;
        if (m_bTransit) {
            const float f = m_dTransitTotal > 0 ? static_cast<float>(1.0 - m_dPhaseLeft / m_dTransitTotal) : 1.f;
            m_pos.fPan = WrapPan(m_from.fPan + MediaKit::PanDifference(m_from.fPan, m_to.fPan) * f);
            m_pos.fTilt = m_from.fTilt + (m_to.fTilt - m_from.fTilt) * f;
            m_pos.fZoom = m_from.fZoom + (m_to.fZoom - m_from.fZoom) * f;
            if (m_dPhaseLeft <= 0) {
                m_pos = m_to;
                m_bTransit = false;
                m_dPhaseLeft = std::max<int>(m_routes[m_aux.iPatrolRoute][m_iPatrolPoint].wDwell, 1);
            }
        } else if (m_dPhaseLeft <= 0 && !NextPatrolPoint()) {
            StopActivities();
        }
    }
}

uint32_t CPtzState::Track(uint32_t dwCommand, uint32_t dwPattern, double dNow)
{
    Advance(dNow);
    switch (dwCommand) {
    case PAVO_PTZ_STA_MEM_CRUISE:
        if (dwPattern < 1 || dwPattern > PAVO_MAX_PATTERN)
            return PAVO_ERROR_PARAMETER;
        // Recording begins at a standstill, so the start position and the steps are enough to
        // reproduce the movement.
        StopActivities();
        m_dwRecording = dwPattern;
        m_dRecordStart = dNow;
        m_recording = Pattern();
        m_recording.start = m_pos;
        return PAVO_NOERROR;
    case PAVO_PTZ_STO_MEM_CRUISE:
        if (m_dwRecording) {
            m_recording.dDuration = dNow - m_dRecordStart;
            m_patterns[m_dwRecording] = m_recording;
            m_dwLastPattern = m_dwRecording;
            m_dwRecording = 0;
            // Movement ends with the recording, even if no stop command was given.
            m_rates = Rates();
        }
        return PAVO_NOERROR;
    case PAVO_PTZ_RUN_CRUISE: {
        // Pattern 0 means the one recorded last. Before any recording this looks up 0, which is
        // never stored, and gives the parameter error.
        const uint32_t dwId = dwPattern ? dwPattern : m_dwLastPattern;
        const auto it = m_patterns.find(dwId);
        if (it == m_patterns.end())
            return PAVO_ERROR_PARAMETER;
        if (m_dwRecording)
            return PAVO_ERROR_ORDER;
        // Rates are zero from here, matching the standstill in which the recording began.
        StopActivities();
        m_activity = Activity::Pattern;
        m_aux.bPatternRunning = true;
        m_dwPlaying = dwId;
        m_pos = it->second.start;
        m_dPlayAt = 0.0;
        m_nextStep = 0;
        return PAVO_NOERROR;
    }
    case PAVO_PTZ_STOP_CRUISE:
        if (m_activity == Activity::Pattern)
            StopActivities();
        return PAVO_NOERROR;
    case PAVO_PTZ_DELETE_CRUISE:
        // Playback has to end before the erase, because AdvancePattern looks the pattern up by
        // number and would otherwise create an empty one.
        if (m_dwPlaying == dwPattern)
            StopActivities();
        m_patterns.erase(dwPattern);
        return PAVO_NOERROR;
    case PAVO_PTZ_DELETE_ALL_CRUISE:
        if (m_activity == Activity::Pattern)
            StopActivities();
        m_patterns.clear();
        return PAVO_NOERROR;
    default:
        return PAVO_ERROR_PARAMETER;
    }
}

void CPtzState::AdvancePattern(double dSeconds)
{
    const Pattern& pattern = m_patterns[m_dwPlaying];
    const double dLength = std::max(pattern.dDuration, kMinPatternLength);
    while (dSeconds > 0 && m_activity == Activity::Pattern) {
        const bool bStepDue = m_nextStep < pattern.steps.size();
        // The next event is a recorded step or the end of the run, whichever comes first.
        const double dNext = bStepDue ? std::min(pattern.steps[m_nextStep].dAt, dLength) : dLength;
        const double dToNext = std::max(dNext - m_dPlayAt, 0.0);
        // Nothing falls due within the time left, so the head moves on at its present rates.
        if (dSeconds < dToNext) {
            Integrate(dSeconds);
            m_dPlayAt += dSeconds;
            break;
        }
        Integrate(dToNext);
        m_dPlayAt = dNext;
        dSeconds -= dToNext;
        // Moves up to the step used the old rates; the new ones count from its time on. Steps with
        // equal times are applied one after another with no motion between them.
        if (bStepDue && pattern.steps[m_nextStep].dAt <= m_dPlayAt) {
            const PatternStep& step = pattern.steps[m_nextStep++];
            ApplyMotion(step.dwCommand, step.bStop, step.iSpeed);
            continue;
        }
        // One run is over: the next starts where the recording started; whole
        // runs in between change nothing.
        m_pos = pattern.start;
        m_rates = Rates();
        m_dPlayAt = 0.0;
        m_nextStep = 0;
        // For a 10 second pattern advanced by 25 seconds from its start, the first run leaves 15,
        // which becomes 5: the head ends 5 seconds into a run.
        dSeconds = std::fmod(dSeconds, dLength);
    }
}

uint32_t CPtzState::SelZoomIn(const PAVO_POINT_FRAME& frame, double dNow)
{
    Advance(dNow);
    for (int32_t v : {frame.xTop, frame.yTop, frame.xBottom, frame.yBottom}) {
        if (v < 0 || v > kFrameMax)
            return PAVO_ERROR_PARAMETER;
    }
    StopActivities();
    const float fCx = (frame.xTop + frame.xBottom) / 2.f / kFrameMax - 0.5f;
    const float fCy = (frame.yTop + frame.yBottom) / 2.f / kFrameMax - 0.5f;
    m_pos.fPan += fCx * kWideFovH / m_pos.fZoom;
    // The frame's y grows downwards, tilt upwards.
    m_pos.fTilt -= fCy * kWideFovV / m_pos.fZoom;
    const int iWidth = std::abs(frame.xBottom - frame.xTop);
    const int iHeight = std::abs(frame.yBottom - frame.yTop);
    if (iWidth > 0 && iHeight > 0) {
        const float fFactor = static_cast<float>(kFrameMax) / std::max(iWidth, iHeight);
        const bool bOut = frame.bCounter != 0 || frame.xBottom < frame.xTop;
        m_pos.fZoom = bOut ? m_pos.fZoom / fFactor : m_pos.fZoom * fFactor;
    }
    Clamp(m_pos);
    return PAVO_NOERROR;
}

uint32_t CPtzState::GetCruise(int32_t lRoute, PAVO_CRUISEPOINT_V50& record) const
{
    if (lRoute < 1 || lRoute > static_cast<int32_t>(PAVO_MAX_CRUISE_ROUTE))
        return PAVO_ERROR_PARAMETER;
    std::memset(&record, 0, sizeof(record));
    record.dwSize = sizeof(record);
    const auto& route = m_routes[lRoute];
    for (uint32_t p = 1; p <= PAVO_MAX_CRUISE_POINT; ++p) {
        const CruisePoint& point = route[p];
        PAVO_CRUISEPOINT_PARAM& out = record.struCruisePoint[p - 1];
        // Preset 256 is reported as number 0 plus a flag; an empty point also has number 0, but no
        // flag.
        if (point.wPreset == kPreset256) {
            out.wPresetNo = 0;
            out.bySupport256PresetNo = 1;
        } else {
            out.wPresetNo = point.wPreset;
        }
        out.wDwell = point.wDwell;
        out.bySpeed = point.bySpeed;
    }
    return PAVO_NOERROR;
}

uint32_t CPtzState::GetPresetName(PAVO_PRESET_NAME& record, uint32_t dwPreset) const
{
    record.wPresetNum = static_cast<uint16_t>(dwPreset == kPreset256 ? 0 : dwPreset);
    std::memset(record.byName, 0, sizeof(record.byName));
    const std::string& strName = m_presets[dwPreset].strName;
    // A name that fills the field is copied without a terminating zero.
    std::memcpy(record.byName, strName.data(), std::min(strName.size(), sizeof(record.byName)));
    return PAVO_NOERROR;
}

uint32_t CPtzState::SetPresetName(const PAVO_PRESET_NAME& record, double dNow)
{
    Advance(dNow);
    const uint32_t dwPreset = record.wPresetNum ? record.wPresetNum : kPreset256;
    if (dwPreset > PAVO_MAX_PRESET)
        return PAVO_ERROR_PARAMETER;
    PresetSlot& slot = m_presets[dwPreset];
    const char* pName = record.byName;
    slot.strName.assign(pName, strnlen(pName, sizeof(record.byName)));
    slot.bSet = true;
    slot.pos = m_pos;
    return PAVO_NOERROR;
}

void CPtzState::FocusOnePush(double dNow)
{
    Advance(dNow);
    // Without this a running focus command would drift away from the middle again.
    m_rates.fFocus = 0.f;
    m_pos.fFocus = 0.5f;
}

void CPtzState::ResetLens(double dNow)
{
    Advance(dNow);
    m_rates.fZoom = m_rates.fFocus = m_rates.fIris = 0.f;
    m_pos.fZoom = kMinZoom;
    m_pos.fFocus = 0.5f;
    m_pos.fIris = 0.5f;
}

Simulation::PtzAuxiliaries CPtzState::Auxiliaries() const
{
    // The recording number lives in m_dwRecording, so it is filled into the copy; 0 means nothing
    // is being recorded.
    Simulation::PtzAuxiliaries aux = m_aux;
    aux.iPatternRecording = static_cast<int>(m_dwRecording);
    return aux;
}

std::string CPtzState::PresetName(int iPreset) const
{
    if (iPreset < 1 || iPreset > static_cast<int>(PAVO_MAX_PRESET))
        return std::string();
    return m_presets[iPreset].strName;
}

bool CPtzState::IsPresetSet(int iPreset) const
{
    return iPreset >= 1 && iPreset <= static_cast<int>(PAVO_MAX_PRESET) && m_presets[iPreset].bSet;
}

} // namespace details
} // namespace PavoSDK
