#include "AbilityStore.h"
#include "AbilityXml.h"
#include "DefaultModels.h"
#include "FeatrixError.h"

#include <tessarel/Simulation.h>

namespace Featrix {
namespace Detail {

namespace {

constexpr int kEagleEyeDeviceType = 47;

// The model a camera of the host's site stands for.
std::optional<std::string> SiteModel(int iLoginID)
{
    Tessarel::Simulation::LoginCamera camera;
    if (!Tessarel::Simulation::FindCameraByLogin(iLoginID, camera))
        return std::nullopt;
    if (camera.bThermal)
        return std::string("thermal-camera");
    if (camera.iDeviceType == kEagleEyeDeviceType)
        return std::string("eagle-eye-camera");
    if (camera.bPtz)
        return std::string("ptz-dome");
    return std::string("fixed-camera");
}

} // namespace

AbilityStore& AbilityStore::Instance()
{
    static AbilityStore store;
    return store;
}

AbilityStore::AbilityStore()
{
    m_models = DefaultModels();
}

std::optional<std::string> AbilityStore::ModelOfLocked(int iLoginID)
{
    auto it = m_deviceModels.find(iLoginID);
    if (it != m_deviceModels.end())
        return it->second;
    return std::nullopt;
}

bool AbilityStore::FetchDocument(const char* pKind, int iLoginID, int iChannel, std::string& strXml, int& iError)
{
    const std::string kind(pKind);
    std::optional<std::string> model;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queries.push_back(kind + " login=" + std::to_string(iLoginID) + " channel=" + std::to_string(iChannel));
        for (const std::string& key : {kind, std::string()}) {
            auto it = m_injected.find({iLoginID, key});
            if (it != m_injected.end() && !it->second.empty()) {
                iError = it->second.front();
                it->second.erase(it->second.begin());
                SetLastErrorText(kind + ": injected error " + std::to_string(iError));
                return false;
            }
        }
        model = ModelOfLocked(iLoginID);
    }
    // The site is asked outside the lock: it has locks of its own.
    if (!model && iLoginID >= 0)
        model = SiteModel(iLoginID);
    if (!model) {
        iError = kErrorNotLoggedIn;
        SetLastErrorText(kind + ": no device logged in as " + std::to_string(iLoginID));
        return false;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    auto itModel = m_models.find(*model);
    if (itModel == m_models.end()) {
        iError = kErrorNotLoggedIn;
        SetLastErrorText(kind + ": unknown device model " + *model);
        return false;
    }
    auto itDoc = itModel->second.find(kind);
    if (itDoc == itModel->second.end()) {
        iError = kErrorNotSupported;
        SetLastErrorText(kind + ": not supported by " + *model);
        return false;
    }
    strXml = itDoc->second;
    return true;
}

void AbilityStore::SetModelDocument(const std::string& strModel, const std::string& strKind, const std::string& strXml)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_models[strModel][strKind] = strXml;
}

bool AbilityStore::RemoveModelDocument(const std::string& strModel, const std::string& strKind)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_models.find(strModel);
    return it != m_models.end() && it->second.erase(strKind) > 0;
}

std::vector<std::string> AbilityStore::Models()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> names;
    for (const auto& entry : m_models)
        names.push_back(entry.first);
    return names;
}

bool AbilityStore::HasModel(const std::string& strModel)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_models.count(strModel) > 0;
}

void AbilityStore::SetDeviceModel(int iLoginID, const std::string& strModel)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_deviceModels[iLoginID] = strModel;
}

void AbilityStore::ForgetDevice(int iLoginID)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_deviceModels.erase(iLoginID);
}

void AbilityStore::InjectError(int iLoginID, const std::string& strKind, int iError)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_injected[{iLoginID, strKind}].push_back(iError);
}

std::vector<std::string> AbilityStore::Queries()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_queries;
}

void AbilityStore::ClearQueries()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queries.clear();
}

void AbilityStore::ClearCache()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    track.entries.clear();
    preset.entries.clear();
    patrol.entries.clear();
    pattern.entries.clear();
    wiperStatus.entries.clear();
    device3DPTZ.entries.clear();
    channel3DPTZ.entries.clear();
}

void AbilityStore::Reset()
{
    ClearCache();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_models = DefaultModels();
    m_deviceModels.clear();
    m_injected.clear();
    m_queries.clear();
    m_checkInfoVerifier = nullptr;
}

void AbilityStore::SetCheckInfoVerifier(Simulation::CheckInfoVerifier verifier)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_checkInfoVerifier = std::move(verifier);
}

Simulation::CheckInfoVerifier AbilityStore::CheckInfoVerifier()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_checkInfoVerifier;
}

} // namespace Detail
} // namespace Featrix
