#pragma once

#include "PavoSDK.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace PavoSDK {
namespace details {

// The manual-thermometry stream of one channel: a thread of its own that hands
// each period's batch of records to the caller's callback.
class CRemoteConfigStream : public std::enable_shared_from_this<CRemoteConfigStream>
{
public:
    CRemoteConfigStream(int iLoginID, int32_t lChannel, int iPeriodMs, PAVO_REMOTECONFIG_CALLBACK callback,
                        void* pUserData);
    ~CRemoteConfigStream();
    CRemoteConfigStream(const CRemoteConfigStream&) = delete;
    CRemoteConfigStream& operator=(const CRemoteConfigStream&) = delete;

    void Start();
    // From another thread: returns when the thread has ended. From a callback of
    // this stream: no further callback comes once that one returns.
    void Stop();

private:
    void Run();

    const int m_iLoginID;
    const int32_t m_lChannel;
    const int m_iPeriodMs;
    const PAVO_REMOTECONFIG_CALLBACK m_callback;
    void* const m_pUserData;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_bStop = false;
    std::thread m_thread;
};

} // namespace details
} // namespace PavoSDK
