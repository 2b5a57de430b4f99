#pragma once
// Shared by the storage tests: a database file made from the host's schema in
// a temporary directory, and a way to hold the log worker.

#include <QTemporaryDir>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace KorvaneTest {

// A fresh "CurrentKorvane" with the host's tables; the module's connection is
// pointed at it (reopened) on Create.
class CAlarmDbFixture
{
public:
    bool Create();
    // Points the module at dir (which need not hold a usable database) and reopens.
    static void UseDirectory(const QString& dir);
    // Lets go of the file; every statement fails until the next UseDirectory.
    static void CloseDatabase();

    QString Dir() const { return m_pDir ? m_pDir->path() : QString(); }
    std::string FilePath() const;

    // Through the module's connection; -1 on a failure.
    static int64_t QueryInt(const std::string& sql);
    static std::string QueryText(const std::string& sql);

private:
    std::unique_ptr<QTemporaryDir> m_pDir;
};

// Makes the schema in the file at path; false on failure.
bool CreateSchemaFile(const std::string& path);

// A task that holds the log worker until released.
class CWorkerGate
{
public:
    CWorkerGate();
    ~CWorkerGate(); // releases

    void Post();            // to the back of the worker's queue
    bool WaitEntered();     // the worker is inside the gate (false after 10 s)
    void Release();
    std::thread::id WorkerThread() const; // the thread that entered

    struct State; // shared with the task on the worker

private:
    std::shared_ptr<State> m_pState;
};

// The statements as a run-length shape: "S*159 B I*159 C" (B begin, C commit,
// R rollback, S select, I insert, U update, D delete, P pragma, ? other).
std::string StatementShape(const std::vector<std::string>& statements);

// Runs fn on the log worker behind every task queued now and waits for it.
bool RunOnWorker(const std::function<void()>& fn = {});

} // namespace KorvaneTest
