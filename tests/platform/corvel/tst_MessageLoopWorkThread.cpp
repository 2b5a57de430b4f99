// The base library's worker thread: order, priority, draining Stop, restart, task ownership.

#include <corvel/MessageLoopWorkThread.h>
#include <corvel/Simulation.h>

#include <QtTest>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// A task that runs a function and reports its own deletion.
class CFunctionTask : public Corvel::CTask
{
public:
    // The deletion callback is optional. Both functions may run on the worker thread, so what they
    // capture must outlive the task and bear access from there.
    explicit CFunctionTask(std::function<void()> run, std::function<void()> onDelete = {})
        : m_run(std::move(run)), m_onDelete(std::move(onDelete))
    {
    }
    ~CFunctionTask() override
    {
        // Calling an empty std::function would throw, here out of a destructor.
        if (m_onDelete)
            m_onDelete();
    }
    void Run() override { m_run(); }

private:
    std::function<void()> m_run;
    std::function<void()> m_onDelete;
};

// Records the order in which tasks ran; safe to use from the worker.
class CRunLog
{
public:
    // The returned task is meant for PostTask or PostPriorityTask, which take over its deletion.
    // It holds a pointer to this log, so the log must still exist when the task runs.
    Corvel::CTask* Task(const std::string& name)
    {
        return new CFunctionTask([this, name] {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_names.push_back(name);
        });
    }
    // Returns a copy made under the lock, so a test can compare it while the worker keeps adding
    // names.
    std::vector<std::string> Names() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_names;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_names;
};

// Holds the worker inside one task until opened.
class CGate
{
public:
    // Signals that it has begun, then sleeps until Open(). The wait releases the mutex, which lets
    // WaitEntered() and Open() in meanwhile.
    Corvel::CTask* BlockingTask()
    {
        return new CFunctionTask([this] {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_entered = true;
            m_changed.notify_all();
            // Testing the flag means an Open() that came before the wait is not lost.
            m_changed.wait(lock, [this] { return m_open; });
        });
    }
    // Gives up after ten seconds and returns false, so a worker that never takes the task fails
    // the test instead of hanging it.
    bool WaitEntered()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_entered; });
    }
    void Open()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_entered = false;
    bool m_open = false;
};

using Names = std::vector<std::string>;

} // namespace

// Each test builds its own worker. Where the queue must hold still, a gate task occupies the
// worker first, and WaitEntered() confirms it has left the queue before anything is counted or
// ordered.
class TestMessageLoopWorkThread : public QObject
{
    Q_OBJECT

private slots:
    void priorityTasksGoToTheFrontOfWaitingTasks();
    void tasksPostedBeforeStartRunAfterStart();
    void stopRunsEveryQueuedTaskBeforeReturning();
    void restartsAfterStop();
    void taskIsDeletedOnTheWorkerRightAfterItsRun();
    void workTaskCountExcludesTheRunningTask();
    void throwingTaskIsLoggedAndTheWorkerGoesOn();
    void destructorDrainsARunningWorkerAndFreesUnstartedTasks();
    void taskMayStopItsOwnWorker();
};

// Each priority task goes to the very front, even ahead of earlier priority tasks. The queue grows
// from n1 n2 to p1 n1 n2, then p1 n1 n2 n3, and ends as p2 p1 n1 n2 n3.
void TestMessageLoopWorkThread::priorityTasksGoToTheFrontOfWaitingTasks()
{
    Corvel::CMessageLoopWorkThread worker;
    CRunLog log;
    CGate gate;
    QVERIFY(worker.Start());
    worker.PostTask(gate.BlockingTask());
    // Without this wait the gate task could still be queued, which would put the priority tasks
    // ahead of it and raise the count to 6.
    QVERIFY(gate.WaitEntered());

    worker.PostTask(log.Task("n1"));
    worker.PostTask(log.Task("n2"));
    worker.PostPriorityTask(log.Task("p1"));
    worker.PostTask(log.Task("n3"));
    worker.PostPriorityTask(log.Task("p2"));
    worker.PostTask(nullptr); // ignored
    QCOMPARE(worker.GetWorkTaskCount(), 5);

    gate.Open();
    worker.Stop();
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    QCOMPARE(log.Names(), (Names{"p2", "p1", "n1", "n2", "n3"}));
}

void TestMessageLoopWorkThread::tasksPostedBeforeStartRunAfterStart()
{
    Corvel::CMessageLoopWorkThread worker;
    CRunLog log;
    worker.PostTask(log.Task("a"));
    worker.PostTask(log.Task("b"));
    worker.PostPriorityTask(log.Task("first"));
    worker.Stop(); // not running: nothing happens
    QCOMPARE(worker.GetWorkTaskCount(), 3);
    QVERIFY(log.Names().empty());

    QVERIFY(worker.Start());
    QVERIFY(worker.IsRunning());
    // Start() does not wait for the queue, so the result is polled.
    QTRY_COMPARE(log.Names(), (Names{"first", "a", "b"}));
    QCOMPARE(worker.GetWorkTaskCount(), 0);
}

// Fills the queue behind a closed gate so that Stop() has 1000 tasks left to run.
void TestMessageLoopWorkThread::stopRunsEveryQueuedTaskBeforeReturning()
{
    Corvel::CMessageLoopWorkThread worker;
    CGate gate;
    std::atomic<int> ran{0};
    std::atomic<int> outOfOrder{0};
    QVERIFY(worker.Start());
    worker.PostTask(gate.BlockingTask());
    QVERIFY(gate.WaitEntered());
    for (int i = 0; i < 1000; ++i) {
        worker.PostTask(new CFunctionTask([&ran, &outOfOrder, i] {
            // fetch_add returns the count before the increment, so task i must see exactly i if
            // the tasks run in posting order.
            if (ran.fetch_add(1) != i)
                ++outOfOrder;
        }));
    }
    QCOMPARE(worker.GetWorkTaskCount(), 1000);

    // Stop() blocks until the queue is empty, which needs the gate open, so another thread has to
    // open it. Either may come first.
    std::thread opener([&gate] { gate.Open(); });
    worker.Stop();
    opener.join();
    QCOMPARE(ran.load(), 1000);
    QCOMPARE(outOfOrder.load(), 0);
    QCOMPARE(worker.GetWorkTaskCount(), 0);
    QVERIFY(!worker.IsRunning());
}

void TestMessageLoopWorkThread::restartsAfterStop()
{
    Corvel::CMessageLoopWorkThread worker;
    CRunLog log;
    QVERIFY(worker.Start());
    QVERIFY(!worker.Start()); // already running
    worker.PostTask(log.Task("first run"));
    worker.Stop();
    QCOMPARE(log.Names(), (Names{"first run"}));

    // A stopped worker still accepts tasks, but keeps them until the next Start(), where they run
    // ahead of newer ones.
    worker.PostTask(log.Task("while stopped"));
    QCOMPARE(worker.GetWorkTaskCount(), 1);
    QCOMPARE(log.Names().size(), size_t(1));

    QVERIFY(worker.Start());
    worker.PostTask(log.Task("second run"));
    worker.Stop();
    QCOMPARE(log.Names(), (Names{"first run", "while stopped", "second run"}));
}

// The first task records its thread when run and again when deleted. The second notes whether that
// deletion had already happened.
void TestMessageLoopWorkThread::taskIsDeletedOnTheWorkerRightAfterItsRun()
{
    struct Trace
    {
        std::thread::id runThread;
        std::thread::id deleteThread;
        bool deletedBeforeNextRun = false;
    };
    Corvel::CMessageLoopWorkThread worker;
    std::mutex mutex;
    Trace first;
    bool firstDeleted = false;
    std::thread::id secondRunThread;

    QVERIFY(worker.Start());
    worker.PostTask(new CFunctionTask(
        [&] {
            std::lock_guard<std::mutex> lock(mutex);
            first.runThread = std::this_thread::get_id();
        },
        [&] {
            std::lock_guard<std::mutex> lock(mutex);
            first.deleteThread = std::this_thread::get_id();
            firstDeleted = true;
        }));
    worker.PostTask(new CFunctionTask([&] {
        std::lock_guard<std::mutex> lock(mutex);
        first.deletedBeforeNextRun = firstDeleted;
        secondRunThread = std::this_thread::get_id();
    }));
    // Waits for both tasks, so the records are complete before they are checked.
    worker.Stop();

    std::lock_guard<std::mutex> lock(mutex);
    // A default id stands for no thread, so this fails if the first task never ran.
    QVERIFY(first.runThread != std::thread::id());
    QVERIFY(first.runThread != std::this_thread::get_id());
    QVERIFY(first.deleteThread == first.runThread);
    QVERIFY(secondRunThread == first.runThread);
    QVERIFY(first.deletedBeforeNextRun);
}

void TestMessageLoopWorkThread::workTaskCountExcludesTheRunningTask()
{
    Corvel::CMessageLoopWorkThread worker;
    CGate gate;
    CRunLog log;
    QCOMPARE(worker.GetWorkTaskCount(), 0);
    QVERIFY(worker.Start());
    worker.PostTask(gate.BlockingTask());
    QVERIFY(gate.WaitEntered());
    QCOMPARE(worker.GetWorkTaskCount(), 0);

    for (int i = 0; i < 21; ++i)
        worker.PostTask(log.Task("t"));
    QCOMPARE(worker.GetWorkTaskCount(), 21);
    worker.PostPriorityTask(log.Task("p"));
    QCOMPARE(worker.GetWorkTaskCount(), 22);

    gate.Open();
    // The count drops to 0 as the last task is taken, possibly before it has logged its name, so
    // the log is polled separately.
    QTRY_COMPARE(worker.GetWorkTaskCount(), 0);
    QTRY_COMPARE(log.Names().size(), size_t(22));
}

// Neither a standard exception nor a thrown int may end the worker. Both tasks must still be
// deleted, and each leaves one ERROR entry.
void TestMessageLoopWorkThread::throwingTaskIsLoggedAndTheWorkerGoesOn()
{
    Corvel::Simulation::LogRecorder recorder;
    Corvel::CMessageLoopWorkThread worker;
    CRunLog log;
    std::atomic<int> deleted{0};
    QVERIFY(worker.Start());
    worker.PostTask(new CFunctionTask([] { throw std::runtime_error("disk on fire"); }, [&deleted] { ++deleted; }));
    worker.PostTask(new CFunctionTask([] { throw 42; }, [&deleted] { ++deleted; }));
    worker.PostTask(log.Task("after"));
    QTRY_COMPARE(log.Names(), (Names{"after"}));
    QVERIFY(worker.IsRunning());
    worker.Stop();
    QCOMPARE(deleted.load(), 2);

    const std::vector<Corvel::Simulation::LogEntry> errors = recorder.Entries("ERROR");
    QCOMPARE(errors.size(), size_t(2));
    for (const Corvel::Simulation::LogEntry& entry : errors) {
        QCOMPARE(entry.tag, std::string("Corvel"));
        QVERIFY(!entry.file.empty());
        QVERIFY(entry.line > 0);
    }
    // Only the first error is checked for its text, since an int carries no message.
    QVERIFY(errors[0].message.find("disk on fire") != std::string::npos);
}

// The inner scopes end the worker's life before the counters are read. A running worker finishes
// all 100 tasks first, while one that was never started deletes its 5 tasks without running them.
void TestMessageLoopWorkThread::destructorDrainsARunningWorkerAndFreesUnstartedTasks()
{
    std::atomic<int> ran{0};
    std::atomic<int> deleted{0};
    {
        Corvel::CMessageLoopWorkThread worker;
        QVERIFY(worker.Start());
        for (int i = 0; i < 100; ++i)
            worker.PostTask(new CFunctionTask([&ran] { ++ran; }, [&deleted] { ++deleted; }));
    }
    QCOMPARE(ran.load(), 100);
    QCOMPARE(deleted.load(), 100);

    ran = 0;
    deleted = 0;
    {
        Corvel::CMessageLoopWorkThread neverStarted;
        for (int i = 0; i < 5; ++i)
            neverStarted.PostTask(new CFunctionTask([&ran] { ++ran; }, [&deleted] { ++deleted; }));
    }
    QCOMPARE(ran.load(), 0);
    QCOMPARE(deleted.load(), 5);
}

// Stop() called from a task returns without waiting, as a thread cannot join itself. The loop
// still empties its queue, and the later Stop() from outside does the join, after which a restart
// works.
void TestMessageLoopWorkThread::taskMayStopItsOwnWorker()
{
    Corvel::CMessageLoopWorkThread worker;
    CRunLog log;
    // Both queued before Start, so the second is waiting when the first stops the loop.
    worker.PostTask(new CFunctionTask([&worker] { worker.Stop(); })); // cannot join itself
    worker.PostTask(log.Task("queued behind"));
    QVERIFY(worker.Start());
    worker.Stop(); // joins the worker that was told to stop from inside
    QCOMPARE(log.Names(), (Names{"queued behind"}));
    QVERIFY(!worker.IsRunning());
    QVERIFY(worker.Start());
    worker.PostTask(log.Task("restarted"));
    worker.Stop();
    QCOMPARE(log.Names(), (Names{"queued behind", "restarted"}));
}

QTEST_GUILESS_MAIN(TestMessageLoopWorkThread)
#include "tst_MessageLoopWorkThread.moc"
