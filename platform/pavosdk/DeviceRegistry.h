#pragma once

#include "Device.h"
#include "RemoteConfigStream.h"
#include "Simulation.h"

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace PavoSDK {
namespace details {

// The process's devices by login id, with the call journal, the injected errors
// and the open streams. One lock guards it all.
class CDeviceRegistry
{
public:
    static CDeviceRegistry& Instance();
    ~CDeviceRegistry();

    std::mutex& Mutex() { return m_mutex; }

    // Under the lock: the device of a login id >= 0, made with defaults on first use.
    CDevice& Device(int iLoginID);
    void Configure(int iLoginID, const Simulation::DeviceSetup& setup);

    // Under the lock: true (and the error) when an injected error matches the call.
    bool TakeInjectedError(int iLoginID, const std::string& strFunction, uint32_t dwCommand, uint32_t& dwError);
    void Inject(int iLoginID, const std::string& strFunction, uint32_t dwCommand, uint32_t dwError, int iTimes);
    void ClearInjections();

    // Under the lock.
    void AppendJournal(Simulation::JournalEntry entry);
    std::vector<Simulation::JournalEntry> Journal() const;
    void ClearJournal();

    // Take the lock themselves.
    int32_t OpenStream(std::shared_ptr<CRemoteConfigStream> stream);
    bool CloseStream(int32_t lHandle);
    int StreamCount();
    std::vector<std::vector<uint8_t>> NextThermometryBatch(int iLoginID, int32_t lChannel);
    void Reset();

private:
    CDeviceRegistry() = default;
    void StopAll();

    struct Injection
    {
        int iLoginID = -1;
        std::string strFunction;
        uint32_t dwCommand = 0;
        uint32_t dwError = 0;
        int iTimes = 0;
    };

    std::mutex m_mutex;
    std::map<int, std::unique_ptr<CDevice>> m_devices;
    std::vector<Injection> m_injections;
    std::deque<Simulation::JournalEntry> m_journal;
    std::map<int32_t, std::shared_ptr<CRemoteConfigStream>> m_streams;
    int32_t m_lNextHandle = 0;
};

} // namespace details
} // namespace PavoSDK
