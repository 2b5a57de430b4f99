/*
 * Keeps fish-eye presets and patrol routes in process memory, one store per camera id, behind one
 * mutex. The stream's methods hand RunOnStore a lambda; it resolves the camera, takes the lock,
 * lets an injected failure pre-empt the work, and journals the outcome. The lambdas check their
 * arguments and report refusals through Refuse, which sets the last error. Functions in the
 * Simulation namespace reach the same stores by camera id, without a stream and without a journal
 * entry.
 */
#include "FishEyePTZCtrlStream.h"
#include "FishEyeSimulation.h"
#include "SimulationState.h"

#include <calyxdesk/ICamera.h>
#include <corvel/LastError.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <sstream>

namespace Lumivue {

namespace {

struct FishEyeStore
{
    // In order of creation, not of id, so lookups search by id.
    std::vector<FishEyePresetInfo> presets;
    std::vector<FishEyeCruisePathInfo> paths;
    // Keyed by the name a method passes to RunOnStore, so an injected name must match it letter
    // for letter.
    std::map<std::string, std::pair<int, int>> failures; // operation -> (error code, times left)
};

struct Stores
{
    // Guards the map and all stores in it, and is not recursive: code already holding it must not
    // call another function that locks it.
    std::mutex mutex;
    std::map<int, FishEyeStore> byCamera;
};

// Per camera id, shared by every stream bound to the camera.
Stores& AllStores()
{
    // Built on first use; the language makes that initialisation thread-safe.
    static Stores stores;
    return stores;
}

constexpr int kMaxPointValue = 255; // dwell and speed are one byte each

bool IsUnset(const FishEyeCruisePointInfo& point)
{
    // The preset id can't tell the two states apart, because its default 0 is also a valid id.
    return point.byDwell == 0 && point.bySpeed == 0;
}

// Returns false in every case, so a caller can set the error and fail in one statement.
bool Refuse(int iModule, int iCode)
{
    Corvel::SetLastError(iModule, iCode);
    return false;
}

// One store operation: the camera test, an injected failure, the work under the
// store's lock, and the journal entry.
template <typename Work>
bool RunOnStore(calyxdesk::ICamera* pCamera, const char* pName, std::initializer_list<int> args, Work work)
{
    // The text is built before the camera test, so refused calls reach the journal too, for
    // example "SetCruisePtDwell(0,2,10)".
    std::ostringstream text;
    text << pName << '(';
    bool bFirst = true;
    for (int a : args) {
        text << (bFirst ? "" : ",") << a;
        bFirst = false;
    }
    text << ')';
    Simulation::PtzCall record;
    record.strCall = text.str();
    bool bOk = false;
    // Without a camera the work never runs, and the entry keeps the default ids of its record.
    if (!pCamera || pCamera->GetCameraID() == -1) {
        Refuse(PREVIEW_MODULE_PREVIEW, PREVIEW_ERROR_NO_CAMERA);
    } else {
        record.iCameraID = pCamera->GetCameraID();
        record.iLoginID = pCamera->GetLoginID();
        record.iChannel = pCamera->GetChannelNumber();
        Stores& stores = AllStores();
        std::lock_guard<std::mutex> lock(stores.mutex);
        // Creates an empty store the first time a camera is used.
        FishEyeStore& store = stores.byCamera[record.iCameraID];
        auto failure = store.failures.find(pName);
        // An injected failure comes before the work, so the arguments are not checked and the
        // store stays unchanged. With a count of 2, the first call leaves 1, the second reaches 0
        // and erases the entry, and the third runs normally.
        if (failure != store.failures.end() && failure->second.second > 0) {
            // Read before the erase below, which invalidates the iterator.
            const int iCode = failure->second.first;
            if (--failure->second.second == 0)
                store.failures.erase(failure);
            Refuse(PREVIEW_MODULE_DEVICE, iCode);
        } else {
            bOk = work(store);
        }
    }
    // The lock is already released here, so calls from different threads may be journaled in
    // another order than they ran.
    record.bOk = bOk;
    SimulationState::RecordPtzCall(record);
    return bOk;
}

// The pointer goes into the vector and is valid only until routes are added or removed, and only
// under the lock.
FishEyeCruisePathInfo* FindPath(FishEyeStore& store, int iPathIndex)
{
    auto it = std::find_if(store.paths.begin(), store.paths.end(),
                           [&](const FishEyeCruisePathInfo& p) { return p.iPathID == iPathIndex; });
    return it == store.paths.end() ? nullptr : &*it;
}

// Null for an unknown route as well as for an index outside its current points.
FishEyeCruisePointInfo* FindPoint(FishEyeStore& store, int iPathIndex, int iPointIndex)
{
    FishEyeCruisePathInfo* pPath = FindPath(store, iPathIndex);
    if (!pPath || iPointIndex < 0 || iPointIndex >= int(pPath->vcPoints.size()))
        return nullptr;
    return &pPath->vcPoints[size_t(iPointIndex)];
}

bool HasPreset(const FishEyeStore& store, int iPresetID)
{
    return std::any_of(store.presets.begin(), store.presets.end(),
                       [&](const FishEyePresetInfo& p) { return p.iPresetID == iPresetID; });
}

// Trailing unset points are not kept, so a route ends with its last set point.
void TrimPath(FishEyeCruisePathInfo& path)
{
    while (!path.vcPoints.empty() && IsUnset(path.vcPoints.back()))
        path.vcPoints.pop_back();
}

bool SetPointValue(FishEyeStore& store, int iPathIndex, int iPointIndex, int iValue, unsigned char FishEyeCruisePointInfo::*pField)
{
    FishEyeCruisePointInfo* pPoint = FindPoint(store, iPathIndex, iPointIndex);
    // Zero is refused, so a value once set can't return to 0 this way; 256 would wrap to 0 in the
    // cast below.
    if (!pPoint || iValue < 1 || iValue > kMaxPointValue)
        return Refuse(PREVIEW_MODULE_DEVICE, PREVIEW_ERROR_NOT_SUPPORTED);
    pPoint->*pField = static_cast<unsigned char>(iValue);
    return true;
}

} // namespace

bool CFishEyePTZCtrlStream::AddPreset(const FishEyePresetInfo& preset)
{
    return RunOnStore(GetStream(), "AddPreset", {preset.iPresetID}, [&](FishEyeStore& store) {
        if (preset.iPresetID < 0 || preset.iPresetID >= kMaxPresets)
            return Refuse(PREVIEW_MODULE_DEVICE, PREVIEW_ERROR_NOT_SUPPORTED);
        auto it = std::find_if(store.presets.begin(), store.presets.end(),
                               [&](const FishEyePresetInfo& p) { return p.iPresetID == preset.iPresetID; });
        // Replacing in place keeps the preset's position in the list.
        if (it != store.presets.end())
            *it = preset;
        else
            store.presets.push_back(preset);
        return true;
    });
}

bool CFishEyePTZCtrlStream::RemovePreset(const FishEyePresetInfo& preset)
{
    return RunOnStore(GetStream(), "RemovePreset", {preset.iPresetID}, [&](FishEyeStore& store) {
        const int iID = preset.iPresetID;
        if (!HasPreset(store, iID))
            return Refuse(PREVIEW_MODULE_DEVICE, PREVIEW_ERROR_NOT_SUPPORTED);
        store.presets.erase(std::remove_if(store.presets.begin(), store.presets.end(),
                                           [&](const FishEyePresetInfo& p) { return p.iPresetID == iID; }),
                            store.presets.end());
        for (FishEyeCruisePathInfo& path : store.paths) {
            auto& points = path.vcPoints;
            points.erase(std::remove_if(points.begin(), points.end(),
                                        [&](const FishEyeCruisePointInfo& p) { return p.stPreset.iPresetID == iID; }),
                         points.end());
        }
        return true;
    });
}

bool CFishEyePTZCtrlStream::GetAllPresets(std::vector<FishEyePresetInfo>& presets)
{
    return RunOnStore(GetStream(), "GetAllPresets", {}, [&](FishEyeStore& store) {
        // Runs only on success; after a failure the caller's vector is as it was.
        // GetAllCruisePaths works the same way.
        presets = store.presets;
        return true;
    });
}

bool CFishEyePTZCtrlStream::AddPresetToCruise(int iPathIndex, int iPointIndex, const FishEyePresetInfo& preset)
{
    return RunOnStore(GetStream(), "AddPresetToCruise", {iPathIndex, iPointIndex, preset.iPresetID},
                      [&](FishEyeStore& store) {
        // Everything is checked before a route is created, so a refused call leaves no empty route
        // behind.
        if (iPathIndex < 0 || iPathIndex >= kMaxCruisePaths || iPointIndex < 0 || iPointIndex >= kMaxCruisePoints
            || !HasPreset(store, preset.iPresetID))
            return Refuse(PREVIEW_MODULE_DEVICE, PREVIEW_ERROR_NOT_SUPPORTED);
        FishEyeCruisePathInfo* pPath = FindPath(store, iPathIndex);
        if (!pPath) {
            FishEyeCruisePathInfo path;
            path.iPathID = iPathIndex;
            store.paths.push_back(path);
            // Taken after push_back, which may move the routes in memory.
            pPath = &store.paths.back();
        }
        // Setting point 3 of a new route grows it to 4 points, with 0 to 2 left unset as fillers.
        if (iPointIndex >= int(pPath->vcPoints.size()))
            pPath->vcPoints.resize(size_t(iPointIndex) + 1);
        // Only the preset is written, so an existing point keeps its dwell and speed. The point
        // holds its own copy, which a later AddPreset with the same id does not update.
        pPath->vcPoints[size_t(iPointIndex)].stPreset = preset;
        return true;
    });
}

bool CFishEyePTZCtrlStream::SetCruisePtDwell(int iPathIndex, int iPointIndex, int iDwell)
{
    return RunOnStore(GetStream(), "SetCruisePtDwell", {iPathIndex, iPointIndex, iDwell}, [&](FishEyeStore& store) {
        return SetPointValue(store, iPathIndex, iPointIndex, iDwell, &FishEyeCruisePointInfo::byDwell);
    });
}

bool CFishEyePTZCtrlStream::SetCruisePtSpeed(int iPathIndex, int iPointIndex, int iSpeed)
{
    return RunOnStore(GetStream(), "SetCruisePtSpeed", {iPathIndex, iPointIndex, iSpeed}, [&](FishEyeStore& store) {
        return SetPointValue(store, iPathIndex, iPointIndex, iSpeed, &FishEyeCruisePointInfo::bySpeed);
    });
}

bool CFishEyePTZCtrlStream::RemovePresetFromCurisePt(int iPathIndex, int iPointIndex)
{
    return RunOnStore(GetStream(), "RemovePresetFromCurisePt", {iPathIndex, iPointIndex}, [&](FishEyeStore& store) {
        FishEyeCruisePointInfo* pPoint = FindPoint(store, iPathIndex, iPointIndex);
        if (!pPoint)
            return Refuse(PREVIEW_MODULE_DEVICE, PREVIEW_ERROR_NOT_SUPPORTED);
        *pPoint = FishEyeCruisePointInfo();
        // FindPath can't return null here, since a point of that route was just found. Trimming
        // may leave the route without points, but it stays in the list.
        TrimPath(*FindPath(store, iPathIndex));
        return true;
    });
}

bool CFishEyePTZCtrlStream::GetAllCruisePaths(std::vector<FishEyeCruisePathInfo>& paths)
{
    return RunOnStore(GetStream(), "GetAllCruisePaths", {}, [&](FishEyeStore& store) {
        paths = store.paths;
        return true;
    });
}

namespace Simulation {

void FailFishEyeCall(int iCameraID, const std::string& strOperation, int iErrorCode, int iTimes)
{
    Stores& stores = AllStores();
    std::lock_guard<std::mutex> lock(stores.mutex);
    // Replaces an earlier injection for the same operation; a count of zero or less never
    // triggers.
    stores.byCamera[iCameraID].failures[strOperation] = {iErrorCode, iTimes};
}

void ResetFishEyeStores()
{
    Stores& stores = AllStores();
    std::lock_guard<std::mutex> lock(stores.mutex);
    stores.byCamera.clear();
}

std::vector<FishEyePresetInfo> FishEyePresets(int iCameraID)
{
    Stores& stores = AllStores();
    std::lock_guard<std::mutex> lock(stores.mutex);
    // Uses find rather than the index operator, so asking about an unknown camera creates no
    // store. The result is a copy made under the lock.
    auto it = stores.byCamera.find(iCameraID);
    return it == stores.byCamera.end() ? std::vector<FishEyePresetInfo>() : it->second.presets;
}

std::vector<FishEyeCruisePathInfo> FishEyeCruisePaths(int iCameraID)
{
    Stores& stores = AllStores();
    std::lock_guard<std::mutex> lock(stores.mutex);
    auto it = stores.byCamera.find(iCameraID);
    return it == stores.byCamera.end() ? std::vector<FishEyeCruisePathInfo>() : it->second.paths;
}

} // namespace Simulation

} // namespace Lumivue
