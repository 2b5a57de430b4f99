#pragma once
// The devices' ability documents and the process-wide ability cache.
// Internal to the library.

#include "AbilityRecords.h"
#include "Simulation.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace Featrix {
namespace Detail {

class AbilityStore
{
public:
    static AbilityStore& Instance();

    // The document of that kind for the device behind the login id; false
    // with the error code (and this thread's error text) when there is none.
    bool FetchDocument(const char* pKind, int iLoginID, int iChannel, std::string& strXml, int& iError);

    // Device-level and channel-level cache entries, keyed by the device's two
    // key texts (and the channel).
    template <typename T>
    struct Cache
    {
        std::map<std::tuple<std::string, std::string, int>, T> entries;
    };
    template <typename T>
    bool CacheGet(Cache<T>& cache, const std::string& k1, const std::string& k2, int iChannel, T& value)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = cache.entries.find(std::make_tuple(k1, k2, iChannel));
        if (it == cache.entries.end())
            return false;
        value = it->second;
        return true;
    }
    template <typename T>
    void CacheSave(Cache<T>& cache, const std::string& k1, const std::string& k2, int iChannel, const T& value)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        cache.entries[std::make_tuple(k1, k2, iChannel)] = value;
    }

    Cache<Track> track;
    Cache<Preset> preset;
    Cache<Patrol> patrol;
    Cache<Pattern> pattern;
    Cache<OptionValues> wiperStatus;
    Cache<bool> device3DPTZ;     // channel -1
    Cache<bool> channel3DPTZ;

    // Control surface (Simulation.h).
    void SetModelDocument(const std::string& strModel, const std::string& strKind, const std::string& strXml);
    bool RemoveModelDocument(const std::string& strModel, const std::string& strKind);
    std::vector<std::string> Models();
    bool HasModel(const std::string& strModel);
    void SetDeviceModel(int iLoginID, const std::string& strModel);
    void ForgetDevice(int iLoginID);
    void InjectError(int iLoginID, const std::string& strKind, int iError);
    std::vector<std::string> Queries();
    void ClearQueries();
    void ClearCache();
    void Reset();
    void SetCheckInfoVerifier(Simulation::CheckInfoVerifier verifier);
    Simulation::CheckInfoVerifier CheckInfoVerifier();

private:
    AbilityStore();
    std::optional<std::string> ModelOfLocked(int iLoginID);

    std::mutex m_mutex;
    std::map<std::string, std::map<std::string, std::string>> m_models;   // model -> kind -> document
    std::map<int, std::string> m_deviceModels;
    std::map<std::pair<int, std::string>, std::vector<int>> m_injected;  // (login, kind) -> errors, in order
    std::vector<std::string> m_queries;
    Simulation::CheckInfoVerifier m_checkInfoVerifier;
};

} // namespace Detail
} // namespace Featrix
