/*
 * Works out where a camera points from a stored starting view and the time passed since, so no
 * timer or thread has to move it. Move stores a new starting view with the command, speed and
 * instant, and View later computes the position from them through At. Presets are copies of such
 * positions, kept per camera and preset number. One mutex guards both maps.
 */
#include "PtzState.h"

#include <mediakit/PtzDirections.h>

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <utility>

namespace Lumivue {
namespace PtzState {

namespace {

// At speed 4 a move of 2 seconds turns 2 * 4 * 5 = 40 degrees.
constexpr double kDegreesPerSecondPerSpeed = 5.0;
// An exponent of two: 2 seconds at speed 4 give 2 * 4 * 0.25 = 2 doublings, so four times the
// zoom.
constexpr double kZoomDoublingsPerSecondPerSpeed = 0.25;
constexpr int kDefaultSpeed = 4;
constexpr double kMaxZoom = 32.0;

struct Motion
{
    MediaKit::PtzView base;
    int iCommand = 0;     // 0: still
    int iSpeed = 0;
    int64_t i64StartMs = 0;
};

struct Store
{
    std::mutex mutex;
    std::map<std::pair<int, int>, Motion> motions;
    std::map<std::pair<std::pair<int, int>, int>, MediaKit::PtzView> presets;
};

Store& TheStore()
{
    static Store store;
    return store;
}

int64_t NowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// Pan is left unbounded; only tilt and zoom have limits.
MediaKit::PtzView Normalised(MediaKit::PtzView view)
{
    view.dTilt = std::clamp(view.dTilt, -90.0, 90.0);
    view.dZoom = std::clamp(view.dZoom, 1.0, kMaxZoom);
    return view;
}

MediaKit::PtzView At(const Motion& motion, int64_t i64Now)
{
    MediaKit::PtzView view = motion.base;
    if (motion.iCommand == 0)
        return view;
    // The wall clock can be set back; a negative time then counts as none instead of running the
    // move in reverse.
    const double dSeconds = std::max<int64_t>(0, i64Now - motion.i64StartMs) / 1000.0;
    MediaKit::PtzDirection direction;
    if (!MediaKit::FindPtzDirection(motion.iCommand, direction))
        return view;
    const double dDegrees = dSeconds * motion.iSpeed * kDegreesPerSecondPerSpeed;
    view.dPan += direction.iPan * dDegrees;
    view.dTilt += direction.iTilt * dDegrees;
    view.dZoom *= std::pow(2.0, direction.iZoom * dSeconds * motion.iSpeed * kZoomDoublingsPerSecondPerSpeed);
    return Normalised(view);
}

} // namespace

MediaKit::PtzView View(int iLoginID, int iChannel)
{
    Store& store = TheStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    // find adds no entry, so asking about an unknown camera just gives the default view.
    auto it = store.motions.find({iLoginID, iChannel});
    return it == store.motions.end() ? MediaKit::PtzView() : At(it->second, NowMs());
}

void SetView(int iLoginID, int iChannel, const MediaKit::PtzView& view)
{
    Store& store = TheStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    Motion& motion = store.motions[{iLoginID, iChannel}];
    motion = Motion();
    motion.base = Normalised(view);
}

bool Move(int iLoginID, int iChannel, int iCommand, bool bStop, int iSpeed)
{
    if (!MediaKit::IsPtzMove(iCommand))
        return false;
    Store& store = TheStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    Motion& motion = store.motions[{iLoginID, iChannel}];
    const int64_t i64Now = NowMs();
    // The position reached so far must become the base before command, speed and start change,
    // since At reads all of them. A stop thereby freezes the view here.
    motion.base = At(motion, i64Now);
    motion.iCommand = bStop ? 0 : iCommand;
    motion.iSpeed = iSpeed > 0 ? std::min(iSpeed, 7) : kDefaultSpeed;
    motion.i64StartMs = i64Now;
    return true;
}

bool Preset(int iLoginID, int iChannel, int iCommand, int iPreset)
{
    Store& store = TheStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    const auto key = std::make_pair(std::make_pair(iLoginID, iChannel), iPreset);
    Motion& motion = store.motions[{iLoginID, iChannel}];
    const int64_t i64Now = NowMs();
    switch (iCommand) {
    case 8:
        store.presets[key] = At(motion, i64Now);
        return true;
    case 9:
        store.presets.erase(key);
        return true;
    case 39: {
        auto it = store.presets.find(key);
        if (it == store.presets.end())
            return false;
        // Replacing the whole motion also ends a running move, which would otherwise carry the
        // view on from the preset.
        motion = Motion();
        motion.base = it->second;
        return true;
    }
    default:
        return false;
    }
}

void Reset()
{
    Store& store = TheStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    store.motions.clear();
    store.presets.clear();
}

} // namespace PtzState
} // namespace Lumivue
