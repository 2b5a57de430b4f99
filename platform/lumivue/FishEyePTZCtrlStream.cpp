/*
 * Keeps fisheye presets and cruise paths in memory, in one store per camera id that all streams on
 * that camera share. Each method declares a lock, lets StoreOf check the camera and take the lock,
 * and works on the store until it returns; the lists are handed out as copies. A path holds preset
 * ids only: an id is added only while its preset exists and is taken out of every path when the
 * preset is removed.
 */
#include "FishEyePTZCtrlStream.h"

#include <calyxdesk/ICamera.h>
#include <corvel/LastError.h>

#include <algorithm>
#include <mutex>

namespace Lumivue {

namespace {

struct FishEyeStore
{
    std::vector<FishEyePresetInfo> presets;
    std::vector<FishEyeCruisePathInfo> paths;
};

// Per camera id, shared by every stream bound to the camera.
std::map<int, FishEyeStore>& Stores(std::unique_lock<std::mutex>& lock)
{
    // One mutex covers the stores of all cameras. It is handed back through the caller's lock, and
    // the returned reference may be used only while that lock is held.
    static std::mutex mutex;
    static std::map<int, FishEyeStore> stores;
    lock = std::unique_lock<std::mutex>(mutex);
    return stores;
}

// Limit for each camera, not for all of them together.
constexpr int kMaxPresets = 256;

} // namespace

namespace {

// The camera's store, locked while `lock` lives; null without a valid camera.
FishEyeStore* StoreOf(calyxdesk::ICamera* pCamera, std::unique_lock<std::mutex>& lock)
{
    if (!pCamera || pCamera->GetCameraID() == -1) {
        Corvel::SetLastError(PREVIEW_MODULE_PREVIEW, PREVIEW_ERROR_NO_CAMERA);
        return nullptr;
    }
    // A camera seen for the first time gets an empty store here, so reading its lists succeeds and
    // gives nothing. In the failing case above the lock is not taken.
    return &Stores(lock)[pCamera->GetCameraID()];
}

} // namespace

bool CFishEyePTZCtrlStream::AddPreset(const FishEyePresetInfo& preset)
{
    std::unique_lock<std::mutex> lock;
    FishEyeStore* pStore = StoreOf(GetStream(), lock);
    if (!pStore)
        return false;
    FishEyeStore& store = *pStore;
    auto it = std::find_if(store.presets.begin(), store.presets.end(),
                           [&](const FishEyePresetInfo& p) { return p.iPresetID == preset.iPresetID; });
    // A known id is replaced in place, which works even when the store is full. Paths refer to the
    // id, so they follow the new data.
    if (it != store.presets.end()) {
        *it = preset;
        return true;
    }
    if (int(store.presets.size()) >= kMaxPresets) {
        Corvel::SetLastError(PREVIEW_MODULE_DEVICE, PREVIEW_ERROR_NOT_SUPPORTED);
        return false;
    }
    store.presets.push_back(preset);
    return true;
}

bool CFishEyePTZCtrlStream::RemovePreset(int iPresetID)
{
    std::unique_lock<std::mutex> lock;
    FishEyeStore* pStore = StoreOf(GetStream(), lock);
    if (!pStore)
        return false;
    FishEyeStore& store = *pStore;
    const auto before = store.presets.size();
    store.presets.erase(std::remove_if(store.presets.begin(), store.presets.end(),
                                       [&](const FishEyePresetInfo& p) { return p.iPresetID == iPresetID; }),
                        store.presets.end());
    // Every occurrence goes and the rest keeps its order: removing 1 from 1, 2, 1, 3 leaves 2, 3.
    // A path that becomes empty stays in the list.
    for (FishEyeCruisePathInfo& path : store.paths)
        path.vcPresetIDs.erase(std::remove(path.vcPresetIDs.begin(), path.vcPresetIDs.end(), iPresetID),
                               path.vcPresetIDs.end());
    // False means that no preset had this id; no error code is set for that.
    return store.presets.size() != before;
}

bool CFishEyePTZCtrlStream::GetAllPresets(std::vector<FishEyePresetInfo>& presets)
{
    std::unique_lock<std::mutex> lock;
    FishEyeStore* pStore = StoreOf(GetStream(), lock);
    if (!pStore)
        return false;
    FishEyeStore& store = *pStore;
    presets = store.presets;
    return true;
}

bool CFishEyePTZCtrlStream::AddPresetToCruise(int iPathID, int iPresetID)
{
    std::unique_lock<std::mutex> lock;
    FishEyeStore* pStore = StoreOf(GetStream(), lock);
    if (!pStore)
        return false;
    FishEyeStore& store = *pStore;
    // Checked before the path is looked up, so a refused call does not leave a new empty path
    // behind.
    if (std::none_of(store.presets.begin(), store.presets.end(),
                     [&](const FishEyePresetInfo& p) { return p.iPresetID == iPresetID; })) {
        Corvel::SetLastError(PREVIEW_MODULE_DEVICE, PREVIEW_ERROR_NOT_SUPPORTED);
        return false;
    }
    auto it = std::find_if(store.paths.begin(), store.paths.end(),
                           [&](const FishEyeCruisePathInfo& p) { return p.iPathID == iPathID; });
    if (it == store.paths.end()) {
        FishEyeCruisePathInfo path;
        path.iPathID = iPathID;
        store.paths.push_back(path);
        // push_back may move the elements, so the iterator is taken afresh.
        it = store.paths.end() - 1;
    }
    // Added at the end without a duplicate check, so a path can visit the same preset several
    // times.
    it->vcPresetIDs.push_back(iPresetID);
    return true;
}

bool CFishEyePTZCtrlStream::RemovePresetFromCurisePt(int iPathID, int iPresetID)
{
    std::unique_lock<std::mutex> lock;
    FishEyeStore* pStore = StoreOf(GetStream(), lock);
    if (!pStore)
        return false;
    FishEyeStore& store = *pStore;
    auto it = std::find_if(store.paths.begin(), store.paths.end(),
                           [&](const FishEyeCruisePathInfo& p) { return p.iPathID == iPathID; });
    if (it == store.paths.end())
        return false;
    // Only the first occurrence is removed, unlike in RemovePreset: taking 4 from 4, 7, 4 leaves
    // 7, 4.
    auto point = std::find(it->vcPresetIDs.begin(), it->vcPresetIDs.end(), iPresetID);
    if (point == it->vcPresetIDs.end())
        return false;
    it->vcPresetIDs.erase(point);
    return true;
}

bool CFishEyePTZCtrlStream::GetAllCruisePaths(std::vector<FishEyeCruisePathInfo>& paths)
{
    std::unique_lock<std::mutex> lock;
    FishEyeStore* pStore = StoreOf(GetStream(), lock);
    if (!pStore)
        return false;
    FishEyeStore& store = *pStore;
    // Copied under the lock, so later changes to the store do not reach the caller's list. Without
    // a valid camera the list is left untouched.
    paths = store.paths;
    return true;
}

} // namespace Lumivue
