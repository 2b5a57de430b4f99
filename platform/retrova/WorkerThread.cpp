/*
 * Runs posted tasks and an optional periodic tick on one thread that lives as long as the object.
 * Callers change the queue and the tick under m_mutex and signal m_wake. The loop picks work under
 * the same lock, runs it unlocked, then signals m_idle for callers waiting in StopTick or Drain.
 * Queued tasks go before a due tick and before the stop.
 */
#include "WorkerThread.h"

namespace Retrova {

// m_thread is the last member declared, so the mutex, queue and flags exist before Loop uses them.
CWorkerThread::CWorkerThread()
    : m_thread(&CWorkerThread::Loop, this)
{
}

CWorkerThread::~CWorkerThread()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStopping = true;
    }
    m_wake.notify_all();
    // Loop returns only once the queue is empty, so tasks already posted still run before the join
    // ends.
    m_thread.join();
}

void CWorkerThread::Post(std::function<void()> task)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_tasks.push_back(std::move(task));
        ++m_posted;
    }
    m_wake.notify_all();
}

void CWorkerThread::StartTick(std::function<void()> tick, std::chrono::microseconds period)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_tick = std::move(tick);
        m_period = period;
        m_nextTick = std::chrono::steady_clock::now() + period;
    }
    m_wake.notify_all();
}

void CWorkerThread::StopTick()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_tick = nullptr;
    // The caller may be the tick itself, and waiting for its own end would never return.
    if (std::this_thread::get_id() == m_thread.get_id())
        return;
    m_idle.wait(lock, [this] { return !m_bTicking; });
}

void CWorkerThread::Drain()
{
    if (IsCurrentThread())
        return;
    std::unique_lock<std::mutex> lock(m_mutex);
    // Tasks posted during the wait do not extend it: with 5 posted and 3 done, it needs m_done to
    // reach 5.
    const uint64_t target = m_posted;
    m_idle.wait(lock, [&] { return m_done >= target && !m_bTicking; });
}

bool CWorkerThread::IsCurrentThread() const
{
    return std::this_thread::get_id() == m_thread.get_id();
}

void CWorkerThread::Loop()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        if (!m_tasks.empty()) {
            std::function<void()> task = std::move(m_tasks.front());
            m_tasks.pop_front();
            lock.unlock();
            task();
            // Captured objects are destroyed while unlocked, so their destructors may call Post,
            // and before the task counts as done.
            task = nullptr;
            lock.lock();
            ++m_done;
            m_idle.notify_all();
            continue;
        }
        if (m_bStopping)
            return;
        if (m_tick) {
            const auto now = std::chrono::steady_clock::now();
            if (now >= m_nextTick) {
                // Ticks missed while behind are dropped, not run in a burst.
                m_nextTick += m_period;
                // With a 40 ms period, a tick due at 100 and run at 250 is next due at 290, not
                // 140.
                if (m_nextTick < now)
                    m_nextTick = now + m_period;
                std::function<void()> tick = m_tick;
                m_bTicking = true;
                lock.unlock();
                tick();
                tick = nullptr;
                lock.lock();
                m_bTicking = false;
                m_idle.notify_all();
                continue;
            }
            m_wake.wait_until(lock, m_nextTick);
        } else {
            m_wake.wait(lock);
        }
    }
}

} // namespace Retrova
