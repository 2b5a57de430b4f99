/*
 * Delivers thermometry records from a worker thread that waits one period, fetches a batch from
 * the device registry and passes its records to the callback one by one. Stop raises a flag under
 * the mutex and wakes the wait, so the period need not run out. The stream must be owned by a
 * shared_ptr before Start.
 */
#include "RemoteConfigStream.h"

#include "DeviceRegistry.h"

#include <chrono>
#include <vector>

namespace PavoSDK {
namespace details {

CRemoteConfigStream::CRemoteConfigStream(int iLoginID, int32_t lChannel, int iPeriodMs,
                                         PAVO_REMOTECONFIG_CALLBACK callback, void* pUserData)
    : m_iLoginID(iLoginID), m_lChannel(lChannel), m_iPeriodMs(iPeriodMs > 0 ? iPeriodMs : 1),
      m_callback(callback), m_pUserData(pUserData)
{
}

CRemoteConfigStream::~CRemoteConfigStream()
{
    // The worker may drop the last reference and cannot join itself, while destroying a joinable
    // std::thread would terminate the process.
    if (m_thread.joinable()) {
        if (m_thread.get_id() == std::this_thread::get_id())
            m_thread.detach();
        else
            m_thread.join();
    }
}

void CRemoteConfigStream::Start()
{
    // The thread keeps the stream alive, so a stop from inside a callback can let it run out.
    std::shared_ptr<CRemoteConfigStream> self = shared_from_this();
    m_thread = std::thread([self] { self->Run(); });
}

void CRemoteConfigStream::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStop = true;
    }
    m_wake.notify_all();
    if (!m_thread.joinable())
        return;
    if (m_thread.get_id() == std::this_thread::get_id())
        m_thread.detach();
    else
        m_thread.join();
}

void CRemoteConfigStream::Run()
{
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (m_wake.wait_for(lock, std::chrono::milliseconds(m_iPeriodMs), [this] { return m_bStop; }))
                return;
        }
        const std::vector<std::vector<uint8_t>> batch = CDeviceRegistry::Instance().NextThermometryBatch(m_iLoginID, m_lChannel);
        for (std::vector<uint8_t> record : batch) {
            {
                // The lock is released before the callback runs, because a callback may call Stop,
                // which takes the same mutex. A stop drops the rest of the batch.
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_bStop)
                    return;
            }
            m_callback(PAVO_CALLBACK_TYPE_DATA, record.empty() ? nullptr : record.data(),
                       static_cast<uint32_t>(record.size()), m_pUserData);
        }
    }
}

} // namespace details
} // namespace PavoSDK
