#include "LogSearchThread.h"

#include "AlarmLogSearchData.h"
#include "LogSearchRowBuilder.h"

#include "KorvaneGlobal.h"
#include "KorvaneLogging.h"
#include "logical/Log/KorvaneLog.h"

#include <calyxguitoolkit/TreeViewItem.h>
#include <corvel/StringUtil.h>
#include <corvel/TimeUtil.h>

#include <QMutexLocker>

#include <algorithm>
#include <ctime>
#include <new>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

namespace KorvanePlugin {

namespace {

// QMutexLocker that also tells a thread-sanitizer build what the lock orders:
// QMutex locks inside the Qt library, which such a build does not see.
class CSearchLocker
{
public:
    explicit CSearchLocker(QMutex* pMutex) : m_locker(pMutex), m_pMutex(pMutex)
    {
#if defined(__SANITIZE_THREAD__)
        __tsan_acquire(m_pMutex);
#endif
    }
    ~CSearchLocker()
    {
#if defined(__SANITIZE_THREAD__)
        __tsan_release(m_pMutex);
#endif
    }
    CSearchLocker(const CSearchLocker&) = delete;
    CSearchLocker& operator=(const CSearchLocker&) = delete;

private:
    QMutexLocker m_locker;
    QMutex* m_pMutex = nullptr;
};

} // namespace

CLogSearchThread::CLogSearchThread(QObject* pParent)
    : QThread(pParent),
      m_i64StartTime(Corvel::TimeUtil::Now()),
      m_i64EndTime(m_i64StartTime),
      m_pRowBuilder(new CLogSearchRowBuilder)
{
}

CLogSearchThread::~CLogSearchThread()
{
    StopSearch();
    WaitForEnd();
    // Rows handed over belong to the taker; the rest are still ours.
    qDeleteAll(m_results);
    m_results.clear();
}

void CLogSearchThread::SetSearchParam(int64_t i64Start, int64_t i64End, const std::vector<int>& filter)
{
    CSearchLocker locker(&m_mutex);
    m_i64StartTime = i64Start;
    m_i64EndTime = i64End;
    m_filter = filter;
}

bool CLogSearchThread::StartSearch()
{
    if (isRunning())
        return false;
    {
        CSearchLocker locker(&m_mutex);
        m_bRunFlag = true;
    }
    m_pRowBuilder->Prepare();
    // The C library's time zone is read here, on the GUI thread, rather than
    // first by the search's local-time conversions.
    tzset();
    start(QThread::InheritPriority);
    // A short search may already be over here; it did start all the same.
    return true;
}

bool CLogSearchThread::WaitForEnd()
{
    const bool bEnded = wait();
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(this); // what run() did happened before this point
#endif
    return bEnded;
}

void CLogSearchThread::StopSearch()
{
    CSearchLocker locker(&m_mutex);
    m_bRunFlag = false;
}

void CLogSearchThread::TakeResults(QList<CalyxGUIToolkit::CTreeViewItem*>& results)
{
    CSearchLocker locker(&m_mutex);
    results = m_results;
    m_results.clear();
}

bool CLogSearchThread::IsRunFlagSet() const
{
    CSearchLocker locker(&m_mutex);
    return m_bRunFlag;
}

void CLogSearchThread::OnPassRead(int /*iPass*/, int /*iSize*/) {}

void CLogSearchThread::OnRowBuilt(int /*iRowCount*/) {}

void CLogSearchThread::run()
{
#if defined(__SANITIZE_THREAD__)
    // QThread's end, which wait() waits for, is signalled inside the Qt library.
    struct CRunEnd
    {
        CLogSearchThread* pThread;
        ~CRunEnd() { __tsan_release(pThread); }
    } runEnd{this};
#endif
    int64_t i64Start = 0;
    int64_t i64End = 0;
    std::vector<int> filter;
    QList<CalyxGUIToolkit::CTreeViewItem*> untaken;
    {
        CSearchLocker locker(&m_mutex);
        i64Start = m_i64StartTime;
        i64End = m_i64EndTime;
        filter = m_filter;
        untaken.swap(m_results);
    }
    qDeleteAll(untaken);
    m_pRowBuilder->Reset();

    std::vector<ProcessAlarmLogRecord> collected;
    std::vector<ProcessAlarmLogRecord> pass;
    int64_t i64Total = 0;
    try {
        KORVANE_LOG_INFO("first time search alarm log begin.");
        // One row more than is kept tells that the range holds too many.
        CKorvaneLog::Search(pass, i64Start, i64End, filter, kMaxRows + 1);
        int64_t i64Size = int64_t(pass.size());
        KORVANE_LOG_INFO(Corvel::StringUtil::Format("first time search alarm log end, size: %d.", int(i64Size)));
        OnPassRead(0, int(i64Size));

        int iPass = 1;
        while (IsRunFlagSet() && i64Size != 0 && i64Total <= kMaxRows) {
            // Rows logged meanwhile, after the newest one found, come with the next pass.
            int64_t i64Newest = pass.front().m_i64OccurTime;
            for (const ProcessAlarmLogRecord& record : pass)
                i64Newest = std::max(i64Newest, record.m_i64OccurTime);
            try {
                if (collected.empty())
                    collected.swap(pass); // the first pass costs no copy
                else
                    collected.insert(collected.end(), std::make_move_iterator(pass.begin()),
                                     std::make_move_iterator(pass.end()));
            } catch (const std::bad_alloc&) {
                break; // keep what was collected; this pass does not count
            }
            i64Total += i64Size;
            i64Start = i64Newest + 1;
            pass.clear();
            // Nothing more can be kept, and a bound of 0 rows would read them all.
            const int64_t i64Room = kMaxRows + 1 - i64Total;
            if (i64Room <= 0)
                break;

            KORVANE_LOG_INFO(Corvel::StringUtil::Format("%d time search alarm log begin.", iPass));
            // Only what can still be kept is read.
            CKorvaneLog::Search(pass, i64Start, i64End, filter, int(i64Room));
            i64Size = int64_t(pass.size());
            KORVANE_LOG_INFO(Corvel::StringUtil::Format("%d time search alarm log end, size: %d.", iPass, int(i64Size)));
            OnPassRead(iPass, int(i64Size));
            ++iPass;
        }
    } catch (const std::bad_alloc&) {
        // Out of memory while reading: what was collected so far still stands.
        KORVANE_LOG_ERROR("search alarm log out of memory.");
    }
    std::vector<ProcessAlarmLogRecord>().swap(pass);

    if (collected.size() > size_t(kMaxRows))
        collected.erase(collected.begin() + kMaxRows, collected.end());

    try {
        std::vector<CAlarmLogSearchData> data;
        data.reserve(collected.size());
        for (size_t i = 0; i < collected.size(); ++i)
            data.emplace_back(collected[i], int(i));

        if (IsRunFlagSet()) {
            const int iCount = int(std::min(data.size(), size_t(kMaxRows)));
            for (int i = 0; i < iCount; ++i) {
                if (!IsRunFlagSet())
                    break;
                CalyxGUIToolkit::CTreeViewItem* pItem = m_pRowBuilder->Build(data[size_t(i)]);
                try {
                    CSearchLocker locker(&m_mutex);
                    m_results.append(pItem);
                } catch (...) {
                    delete pItem;
                    throw;
                }
                OnRowBuilt(i + 1);
            }
        }
    } catch (const std::bad_alloc&) {
        // The rows built so far are shown; the rest are dropped.
        KORVANE_LOG_ERROR("build alarm log rows out of memory.");
    }
    std::vector<ProcessAlarmLogRecord>().swap(collected);
    m_pRowBuilder->Reset();

    if (i64Total == 0) {
        emit SignalSearchError();
        return;
    }
    emit SignalOver(i64Total > kMaxRows);
    KORVANE_LOG_INFO("search log finished.");
}

} // namespace KorvanePlugin
