#pragma once

#include "Task.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace Corvel {

// A worker thread with a task queue. Each task is run on the worker and then deleted.
// Tasks posted before Start wait until Start. Stop runs every task already queued,
// then ends the thread; the thread can be started again afterwards.
class CMessageLoopWorkThread
{
public:
    CMessageLoopWorkThread();
    ~CMessageLoopWorkThread(); // stops the thread as Stop does
    CMessageLoopWorkThread(const CMessageLoopWorkThread&) = delete;
    CMessageLoopWorkThread& operator=(const CMessageLoopWorkThread&) = delete;

    bool Start(); // false if already running
    void Stop();  // drains the queue, joins; no-op when not running
    bool IsRunning() const;

    // Both take ownership; a null task is ignored.
    void PostTask(CTask* pTask);         // to the back of the queue
    void PostPriorityTask(CTask* pTask); // to the front of the queue

    // Tasks waiting in the queue (not counting one being run).
    int GetWorkTaskCount() const;

private:
    void Loop();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<CTask*> m_queue;
    std::thread m_thread;
    bool m_running = false;
    bool m_stopping = false;
};

} // namespace Corvel
