#include "KorvaneLog.h"

#include "InsertAlarmLogTask.h"
#include "LogWorker.h"
#include "OptimizationLog.h"
#include "UpdateProcessStatusTask.h"

#include "KorvaneGlobal.h"
#include "KorvaneLogging.h"
#include "ProcessSingleton.h"
#include "logical/Database/CurrentKorvaneDBConn.h"
#include "logical/Database/ProcessAlarmLogTable.h"
#include "logical/RepeatLimiter.h"

#include <corvel/StringUtil.h>
#include <corvel/TimeUtil.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace KorvanePlugin {

namespace {

constexpr int kBatchThreshold = 20; // more waiting tasks than this run in one transaction
constexpr int kKeepDays = 30;

// Live begin and commit tasks: a batch is pending while either is above 0.
// Raised where a batch is started, lowered on the worker.
std::atomic<int> g_beginCount{0};
std::atomic<int> g_commitCount{0};

// Whether the pending batch's Begin succeeded; used on the worker only.
std::atomic<bool> g_batchOpen{false};

// The open batch's writes, kept until its commit; used on the worker only.
std::vector<std::function<void()>> g_batchWrites;

// Between Init and Uninit: only then are log tasks queued.
std::atomic<bool> g_running{false};

constexpr int64_t kNotLoggedReportInterval = 10; // seconds between two reports of writes not done

CRepeatLimiter& NotLoggedLimiter()
{
    static CRepeatLimiter s_limiter(kNotLoggedReportInterval);
    return s_limiter;
}

void ReportNotLogged(int64_t i64Count)
{
    if (i64Count > 0)
        KORVANE_LOG_ERROR(Corvel::StringUtil::Format(
            "alarm log is not running: %lld alarms and status changes not logged", static_cast<long long>(i64Count)));
}

// A write that finds the service stopped is counted, not queued to a worker
// that would never run it.
bool AcceptWrite()
{
    if (g_running)
        return true;
    int64_t i64HeldBack = 0;
    if (NotLoggedLimiter().Pass(i64HeldBack))
        ReportNotLogged(i64HeldBack + 1);
    return false;
}

// Written by Init on the GUI thread, afterwards by insert tasks on the worker.
std::atomic<int64_t> g_nextPurgeTime{Corvel::TimeUtil::Now()};

} // namespace

void OptimizationLog()
{
    class CCurrentKorvaneDBBeginTask : public Corvel::CTask
    {
    public:
        CCurrentKorvaneDBBeginTask() { ++g_beginCount; }
        ~CCurrentKorvaneDBBeginTask() override { --g_beginCount; }
        void Run() override
        {
            CCurrentKorvaneDBConn* pConn = CCurrentKorvaneDBConn::Instance();
            pConn->ReopenIfReplaced();
            g_batchWrites.clear();
            g_batchOpen = pConn->Begin();
            if (!g_batchOpen && pConn->IsOpen())
                KORVANE_LOG_ERROR("Log db failed to start a transaction");
        }
    };

    class CCurrentKorvaneDBCommitTask : public Corvel::CTask
    {
    public:
        CCurrentKorvaneDBCommitTask() { ++g_commitCount; }
        ~CCurrentKorvaneDBCommitTask() override { --g_commitCount; }
        void Run() override
        {
            // Without a begun transaction the batch's tasks have run on their own.
            if (!g_batchOpen.exchange(false))
                return;
            CCurrentKorvaneDBConn* pConn = CCurrentKorvaneDBConn::Instance();
            std::vector<std::function<void()>> writes;
            writes.swap(g_batchWrites);
            if (pConn->IsFileCurrent()) {
                pConn->CommitOrRollback();
                return;
            }
            // The batch went to a file nobody reads any more: write it again.
            pConn->Rollback();
            pConn->ReopenIfReplaced();
            const bool bBegun = pConn->Begin();
            for (const std::function<void()>& write : writes)
                write();
            if (bBegun)
                pConn->CommitOrRollback();
        }
    };

    // The GUI thread and the worker both come here; the lock keeps them from
    // starting two batches at once.
    static std::mutex s_mutex;
    std::lock_guard<std::mutex> lock(s_mutex);

    if (g_beginCount > 0 || g_commitCount > 0)
        return;
    Corvel::CMessageLoopWorkThread& worker = LogWorker();
    const int iTaskCount = worker.GetWorkTaskCount();
    if (iTaskCount <= kBatchThreshold)
        return;

    worker.PostPriorityTask(new CCurrentKorvaneDBBeginTask); // before every waiting task
    worker.PostTask(new CCurrentKorvaneDBCommitTask);        // behind them
    KORVANE_LOG_INFO(Corvel::StringUtil::Format("Log db start a transaction. Begin count: %d, Commit count: %d, Task count: %d",
                                   g_beginCount.load(), g_commitCount.load(), iTaskCount));
}

void RunLogWrite(std::function<void()> write)
{
    if (!g_batchOpen) {
        CCurrentKorvaneDBConn::Instance()->ReopenIfReplaced();
        write();
        return;
    }
    write();
    g_batchWrites.push_back(std::move(write));
}

struct CKorvaneLog::Holder
{
    std::mutex m_mutex;
    std::unique_ptr<CKorvaneLog> m_pLog;

    static Holder* Instance()
    {
        static CProcessSingleton<Holder> s_holder;
        return s_holder.Get([] { return new Holder; });
    }
};

CKorvaneLog::~CKorvaneLog() = default;

void CKorvaneLog::Init()
{
    Holder* pHolder = Holder::Instance();
    {
        std::lock_guard<std::mutex> lock(pHolder->m_mutex);
        if (!pHolder->m_pLog)
            pHolder->m_pLog.reset(new CKorvaneLog);
    }
    ReportNotLogged(NotLoggedLimiter().TakeHeldBack());
    LogWorker().Start();
    g_running = true;
    PurgeOldLog();
}

void CKorvaneLog::Uninit()
{
    g_running = false;
    LogWorker().Stop();
    Holder* pHolder = Holder::Instance();
    std::lock_guard<std::mutex> lock(pHolder->m_mutex);
    pHolder->m_pLog.reset();
}

void CKorvaneLog::InsertLog(const ProcessAlarmLogRecord& record)
{
    if (!AcceptWrite())
        return;
    LogWorker().PostTask(new CInsertAlarmLogTask(record));
    OptimizationLog();
}

void CKorvaneLog::UpdateProcessStatus(const std::vector<ProcessAlarmLogRecord>& records, bool bProcessed)
{
    if (!AcceptWrite())
        return;
    LogWorker().PostTask(new CUpdateProcessStatusTask(records, bProcessed));
    OptimizationLog();
}

bool CKorvaneLog::Search(std::vector<ProcessAlarmLogRecord>& records, int64_t i64Start, int64_t i64End,
                         const std::vector<int>& filter, int iBatchSize)
{
    if (i64Start == -1 || i64End == -1)
        return false;
    return ProcessAlarmLogTable::Select(records, i64Start, i64End, filter, iBatchSize);
}

void CKorvaneLog::PurgeOldLog()
{
    ProcessAlarmLogTable::DeleteBefore(Corvel::TimeUtil::GotoDay(-kKeepDays));
    g_nextPurgeTime = Corvel::TimeUtil::GotoDay(1);
}

void CKorvaneLog::PurgeOldLogIfDue()
{
    if (Corvel::TimeUtil::Now() > g_nextPurgeTime)
        PurgeOldLog();
}

} // namespace KorvanePlugin
