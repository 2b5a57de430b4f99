/*
 * Keeps the process-wide simulated devices, injected errors, call journal and open streams behind
 * one mutex. The stream methods, NextThermometryBatch and Reset take the lock themselves; the
 * device, injection and journal methods do not, so their callers must already hold it. Streams are
 * stopped only after the lock is released, since their threads need it to fetch batches.
 */
#include "DeviceRegistry.h"

namespace PavoSDK {
namespace details {

namespace {

// A long-running host keeps only the latest calls.
constexpr size_t kMaxJournal = 20000;

} // namespace

CDeviceRegistry& CDeviceRegistry::Instance()
{
    static CDeviceRegistry registry;
    return registry;
}

CDeviceRegistry::~CDeviceRegistry()
{
    StopAll();
}

// An unknown login id gets a device with the default setup. The reference holds until Configure
// replaces that device or Reset clears it.
CDevice& CDeviceRegistry::Device(int iLoginID)
{
    auto it = m_devices.find(iLoginID);
    if (it == m_devices.end())
        it = m_devices.emplace(iLoginID, std::make_unique<CDevice>(Simulation::DeviceSetup())).first;
    return *it->second;
}

void CDeviceRegistry::Configure(int iLoginID, const Simulation::DeviceSetup& setup)
{
    // Replaces the whole device, so channel state, outputs and time offset start afresh.
    m_devices[iLoginID] = std::make_unique<CDevice>(setup);
}

bool CDeviceRegistry::TakeInjectedError(int iLoginID, const std::string& strFunction, uint32_t dwCommand,
                                        uint32_t& dwError)
{
    // The oldest matching entry wins. An entry with iTimes 2 fails two calls and is then removed;
    // a count that is not positive is left alone and keeps matching.
    for (auto it = m_injections.begin(); it != m_injections.end(); ++it) {
        if (it->iLoginID != iLoginID || it->strFunction != strFunction)
            continue;
        if (it->dwCommand != Simulation::kAnyCommand && it->dwCommand != dwCommand)
            continue;
        dwError = it->dwError;
        if (it->iTimes > 0 && --it->iTimes == 0)
            m_injections.erase(it);
        return true;
    }
    return false;
}

void CDeviceRegistry::Inject(int iLoginID, const std::string& strFunction, uint32_t dwCommand, uint32_t dwError,
                             int iTimes)
{
    // A stored 0 would not be counted down and so would act without end.
    if (iTimes == 0)
        return;
    m_injections.push_back({iLoginID, strFunction, dwCommand, dwError, iTimes < 0 ? Simulation::kAlways : iTimes});
}

void CDeviceRegistry::ClearInjections()
{
    m_injections.clear();
}

void CDeviceRegistry::AppendJournal(Simulation::JournalEntry entry)
{
    m_journal.push_back(std::move(entry));
    while (m_journal.size() > kMaxJournal)
        m_journal.pop_front();
}

std::vector<Simulation::JournalEntry> CDeviceRegistry::Journal() const
{
    return std::vector<Simulation::JournalEntry>(m_journal.begin(), m_journal.end());
}

void CDeviceRegistry::ClearJournal()
{
    m_journal.clear();
}

int32_t CDeviceRegistry::OpenStream(std::shared_ptr<CRemoteConfigStream> stream)
{
    // Started before it is published: a close finds its thread in place. The
    // thread takes this lock only after its first period.
    stream->Start();
    std::lock_guard<std::mutex> lock(m_mutex);
    // Handles only count up, and Reset leaves the counter alone, so an old handle does not reach a
    // newer stream.
    const int32_t lHandle = m_lNextHandle++;
    m_streams[lHandle] = std::move(stream);
    return lHandle;
}

bool CDeviceRegistry::CloseStream(int32_t lHandle)
{
    std::shared_ptr<CRemoteConfigStream> stream;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_streams.find(lHandle);
        if (it == m_streams.end())
            return false;
        // Taking the stream out under the lock means that of two concurrent closes one stops it
        // and the other returns false.
        stream = std::move(it->second);
        m_streams.erase(it);
    }
    // Outside the lock: the stream's thread takes it for its next batch.
    stream->Stop();
    return true;
}

int CDeviceRegistry::StreamCount()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_streams.size());
}

std::vector<std::vector<uint8_t>> CDeviceRegistry::NextThermometryBatch(int iLoginID, int32_t lChannel)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return Device(iLoginID).NextThermometryBatch(lChannel);
}

void CDeviceRegistry::StopAll()
{
    std::map<int32_t, std::shared_ptr<CRemoteConfigStream>> streams;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The swap empties the shared map in one step, so the stops below run without the lock.
        streams.swap(m_streams);
    }
    for (auto& entry : streams)
        entry.second->Stop();
}

void CDeviceRegistry::Reset()
{
    // Must come before the lock is taken: StopAll locks the same non-recursive mutex.
    StopAll();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_devices.clear();
    m_injections.clear();
    m_journal.clear();
}

} // namespace details
} // namespace PavoSDK
