#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace Retrova {

// The one thread of a library object: its tasks run in FIFO order, and an
// optional tick runs between them at a fixed period. Joined by the destructor.
class CWorkerThread
{
public:
    CWorkerThread();
    ~CWorkerThread();
    CWorkerThread(const CWorkerThread&) = delete;
    CWorkerThread& operator=(const CWorkerThread&) = delete;

    void Post(std::function<void()> task);

    // The tick runs every period until StopTick; a new call replaces it.
    void StartTick(std::function<void()> tick, std::chrono::microseconds period);
    void StopTick();

    // Returns when every task posted before the call has run and no tick runs.
    // On the worker itself it returns at once.
    void Drain();

    bool IsCurrentThread() const;

private:
    void Loop();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_tasks;
    std::function<void()> m_tick;
    std::chrono::microseconds m_period{0};
    std::chrono::steady_clock::time_point m_nextTick;
    uint64_t m_posted = 0;
    uint64_t m_done = 0;
    bool m_bTicking = false;
    bool m_bStopping = false;
    std::thread m_thread;
};

} // namespace Retrova
