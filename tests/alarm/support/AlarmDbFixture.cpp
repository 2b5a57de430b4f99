/*
 * Gives tests a throwaway database and control over the thread that runs log tasks. Create writes
 * the schema into a temporary directory through a connection of its own, then points the module's
 * connection there; the queries go through that module connection. The worker helpers post tasks
 * to the log worker and talk to them through a mutex, a condition variable and flags held in a
 * shared_ptr, so a task may outlive the object or call that posted it.
 */
#include "AlarmDbFixture.h"

#include "logical/Database/CurrentKorvaneDBConn.h"
#include "logical/Database/CurrentKorvaneDBConnTesting.h"
#include "logical/Log/LogWorker.h"

#include <corvel/Simulation.h>
#include <tabulon/SQLite3.h>
#include <tessarel/DBCheck.h>

#include <QDir>
#include <QStringList>

#include <chrono>

namespace KorvaneTest {

using namespace std::chrono_literals;

bool CreateSchemaFile(const std::string& path)
{
    try {
        Tabulon::CSQLite3Conn conn;
        conn.Open(path, true, std::string());
        for (const QString& statement : Tessarel::HostSchema("CurrentKorvane"))
            conn.Execute(statement.toStdString());
        return true;
    } catch (const Tabulon::CSQlite3Error&) {
        return false;
    }
}

bool CAlarmDbFixture::Create()
{
    // On a second call the new directory is made first, then the assignment removes the old one
    // and its files.
    m_pDir = std::make_unique<QTemporaryDir>();
    if (!m_pDir->isValid() || !CreateSchemaFile(FilePath()))
        return false;
    UseDirectory(m_pDir->path());
    return KorvanePlugin::CCurrentKorvaneDBConn::Instance()->IsOpen();
}

void CAlarmDbFixture::UseDirectory(const QString& dir)
{
    Corvel::Simulation::SetCurExeDir(dir.toStdString());
    KorvanePlugin::Testing::ReopenCurrentKorvaneDB();
}

void CAlarmDbFixture::CloseDatabase()
{
    KorvanePlugin::CCurrentKorvaneDBConn::Instance()->Close();
}

std::string CAlarmDbFixture::FilePath() const
{
    return QDir(Dir()).filePath("CurrentKorvane").toStdString();
}

// No row counts as a failure too, and a stored -1 looks the same as either.
int64_t CAlarmDbFixture::QueryInt(const std::string& sql)
{
    Tabulon::CSQLite3Recordset recordset;
    if (!KorvanePlugin::CCurrentKorvaneDBConn::Instance()->ExecuteNoThrow(sql, recordset) || recordset.IsEOF())
        return -1;
    return recordset.GetInt64(0);
}

// Groups neighbours of the same kind: BEGIN, INSERT, INSERT, COMMIT gives "B I*2 C". Unknown
// statements next to each other share one run of '?', whatever their text.
std::string StatementShape(const std::vector<std::string>& statements)
{
    static const std::pair<const char*, char> kKinds[] = {{"BEGIN", 'B'},  {"COMMIT", 'C'}, {"ROLLBACK", 'R'},
                                                           {"SELECT", 'S'}, {"INSERT", 'I'}, {"UPDATE", 'U'},
                                                           {"DELETE", 'D'}, {"PRAGMA", 'P'}};
    std::string shape;
    char last = 0;
    int run = 0;
    auto flush = [&] {
        if (!run)
            return;
        if (!shape.empty())
            shape += ' ';
        shape += last;
        if (run > 1)
            shape += '*' + std::to_string(run);
    };
    for (const std::string& statement : statements) {
        char kind = '?';
        for (const auto& entry : kKinds) {
            if (QString::fromStdString(statement).trimmed().startsWith(entry.first, Qt::CaseInsensitive)) {
                kind = entry.second;
                break;
            }
        }
        if (kind != last) {
            flush();
            last = kind;
            run = 0;
        }
        ++run;
    }
    // The loop writes a run only when the kind changes, so the last one is still pending.
    flush();
    return shape;
}

std::string CAlarmDbFixture::QueryText(const std::string& sql)
{
    Tabulon::CSQLite3Recordset recordset;
    if (!KorvanePlugin::CCurrentKorvaneDBConn::Instance()->ExecuteNoThrow(sql, recordset) || recordset.IsEOF())
        return std::string();
    return recordset.GetString(0);
}

// mutex guards the other fields. entered and released are never set back, so a gate serves for one
// hold; once released, a later task passes straight through.
struct CWorkerGate::State
{
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    bool released = false;
    std::thread::id worker;
};

namespace {

class CGateTask : public Corvel::CTask
{
public:
    explicit CGateTask(std::shared_ptr<CWorkerGate::State> pState) : m_pState(std::move(pState)) {}
    void Run() override;

private:
    std::shared_ptr<CWorkerGate::State> m_pState;
};

} // namespace

void CGateTask::Run()
{
    std::unique_lock<std::mutex> lock(m_pState->mutex);
    m_pState->entered = true;
    m_pState->worker = std::this_thread::get_id();
    m_pState->changed.notify_all();
    // The wait gives up the mutex while blocked, which lets WaitEntered and Release take it. The
    // predicate also covers a release that came before the task ran.
    m_pState->changed.wait(lock, [this] { return m_pState->released; });
}

CWorkerGate::CWorkerGate() : m_pState(std::make_shared<State>()) {}

CWorkerGate::~CWorkerGate()
{
    // Without this a task still waiting would block the worker for good, since its wait has no
    // time limit.
    Release();
}

void CWorkerGate::Post()
{
    KorvanePlugin::LogWorker().PostTask(new CGateTask(m_pState));
}

bool CWorkerGate::WaitEntered()
{
    std::unique_lock<std::mutex> lock(m_pState->mutex);
    return m_pState->changed.wait_for(lock, 10s, [this] { return m_pState->entered; });
}

void CWorkerGate::Release()
{
    std::lock_guard<std::mutex> lock(m_pState->mutex);
    m_pState->released = true;
    m_pState->changed.notify_all();
}

std::thread::id CWorkerGate::WorkerThread() const
{
    std::lock_guard<std::mutex> lock(m_pState->mutex);
    return m_pState->worker;
}

namespace {

struct DoneSignal
{
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
};

class CProbeTask : public Corvel::CTask
{
public:
    CProbeTask(std::function<void()> fn, std::shared_ptr<DoneSignal> pDone) : m_fn(std::move(fn)), m_pDone(std::move(pDone)) {}
    // Signals from the destructor, not from Run, so a task deleted without running ends the wait
    // as well.
    ~CProbeTask() override
    {
        std::lock_guard<std::mutex> lock(m_pDone->mutex);
        m_pDone->done = true;
        m_pDone->changed.notify_all();
    }
    void Run() override
    {
        if (m_fn)
            m_fn();
    }

private:
    std::function<void()> m_fn;
    std::shared_ptr<DoneSignal> m_pDone;
};

} // namespace

// An empty fn makes this a plain barrier. False means 120 s went by; the task has its own copy of
// fn and shares pDone, so it can still finish later.
bool RunOnWorker(const std::function<void()>& fn)
{
    auto pDone = std::make_shared<DoneSignal>();
    KorvanePlugin::LogWorker().PostTask(new CProbeTask(fn, pDone));
    std::unique_lock<std::mutex> lock(pDone->mutex);
    return pDone->changed.wait_for(lock, 120s, [&] { return pDone->done; });
}

} // namespace KorvaneTest
