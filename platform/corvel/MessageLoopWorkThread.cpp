#include "MessageLoopWorkThread.h"

#include "Log.h"

#include <log4cxx/spi/location/locationinfo.h>

#include <exception>

namespace Corvel {

namespace {

// The loop this thread is running, if it is a worker: Stop from one of its
// own tasks must not join (or wait for) itself, even after another thread
// has taken the std::thread to join it.
thread_local const CMessageLoopWorkThread* t_pOwnLoop = nullptr;

void RunAndDelete(CTask* pTask)
{
    // A failing task must not take the worker, and the tasks behind it, down.
    try {
        pTask->Run();
    } catch (const std::exception& error) {
        details::CLog::Error("Corvel", std::string("task failed: ") + error.what(), LOG4CXX_LOCATION);
    } catch (...) {
        details::CLog::Error("Corvel", "task failed with an unknown exception", LOG4CXX_LOCATION);
    }
    delete pTask;
}

} // namespace

CMessageLoopWorkThread::CMessageLoopWorkThread() = default;

CMessageLoopWorkThread::~CMessageLoopWorkThread()
{
    Stop();
    // Tasks posted while the thread was not running never ran; they are only freed.
    std::deque<CTask*> leftover;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        leftover.swap(m_queue);
    }
    for (CTask* pTask : leftover)
        delete pTask;
}

bool CMessageLoopWorkThread::Start()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_running)
        return false;
    m_running = true;
    m_stopping = false;
    m_thread = std::thread(&CMessageLoopWorkThread::Loop, this);
    return true;
}

void CMessageLoopWorkThread::Stop()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_running)
        return;
    m_stopping = true;
    m_wake.notify_all();
    if (t_pOwnLoop == this)
        return; // a task stops its own worker: the loop ends once drained, a later Stop joins
    if (!m_thread.joinable()) {
        // Another thread is already joining it.
        m_wake.wait(lock, [this] { return !m_running; });
        return;
    }
    std::thread worker = std::move(m_thread);
    lock.unlock();
    worker.join();
    lock.lock();
    m_running = false;
    m_stopping = false;
    m_wake.notify_all();
}

bool CMessageLoopWorkThread::IsRunning() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_running;
}

void CMessageLoopWorkThread::PostTask(CTask* pTask)
{
    if (!pTask)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.push_back(pTask);
    m_wake.notify_all();
}

void CMessageLoopWorkThread::PostPriorityTask(CTask* pTask)
{
    if (!pTask)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.push_front(pTask);
    m_wake.notify_all();
}

int CMessageLoopWorkThread::GetWorkTaskCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_queue.size());
}

void CMessageLoopWorkThread::Loop()
{
    t_pOwnLoop = this;
    for (;;) {
        CTask* pTask = nullptr;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return !m_queue.empty() || m_stopping; });
            if (m_queue.empty())
                return; // stopping, and everything queued has run
            pTask = m_queue.front();
            m_queue.pop_front();
        }
        RunAndDelete(pTask);
    }
}

} // namespace Corvel
