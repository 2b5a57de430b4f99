/*
 * Captures the text, database file and thread of SQL statements as SQLite runs them. A recorder
 * registers a hook for newly opened connections and makes its buffer the active one; the trace
 * callback looks that buffer up for each statement and appends to it unless paused. Two locks are
 * used in turn: one guards which buffer is active, the other the contents of a buffer.
 */
#include "Simulation.h"

#include <sqlite3.h>

#include <mutex>

namespace Tabulon {
namespace Simulation {

struct StatementRecorder::Impl
{
    mutable std::mutex mutex;
    std::vector<StatementRecord> records;
    bool paused = false;
};

namespace {

std::mutex g_activeMutex;
std::shared_ptr<StatementRecorder::Impl> g_active;

int OnTrace(unsigned type, void*, void* pStatement, void* pText)
{
    if (type != SQLITE_TRACE_STMT)
        return 0;
    // This copy keeps the buffer alive if its recorder is destroyed while the statement is being
    // recorded.
    std::shared_ptr<StatementRecorder::Impl> pImpl;
    {
        std::lock_guard<std::mutex> lock(g_activeMutex);
        pImpl = g_active;
    }
    if (!pImpl)
        return 0;
    const char* pSql = static_cast<const char*>(pText);
    // Trigger sub-programs are reported as comments; only statements count.
    if (!pSql || (pSql[0] == '-' && pSql[1] == '-'))
        return 0;
    sqlite3* pDb = sqlite3_db_handle(static_cast<sqlite3_stmt*>(pStatement));
    const char* pFile = pDb ? sqlite3_db_filename(pDb, "main") : nullptr;
    // SQLite owns both texts, so the record copies them; a missing file name becomes an empty
    // string.
    StatementRecord record{pSql, pFile ? pFile : "", std::this_thread::get_id()};
    std::lock_guard<std::mutex> lock(pImpl->mutex);
    if (!pImpl->paused)
        pImpl->records.push_back(std::move(record));
    return 0;
}

// Runs for every connection opened once registered.
int InstallTrace(sqlite3* pDb, const char**, const sqlite3_api_routines*)
{
    sqlite3_trace_v2(pDb, SQLITE_TRACE_STMT, &OnTrace, nullptr);
    return SQLITE_OK;
}

} // namespace

StatementRecorder::StatementRecorder() : m_pImpl(std::make_shared<Impl>())
{
    sqlite3_auto_extension(reinterpret_cast<void (*)(void)>(&InstallTrace)); // no-op when registered already
    std::lock_guard<std::mutex> lock(g_activeMutex);
    g_active = m_pImpl;
}

StatementRecorder::~StatementRecorder()
{
    std::lock_guard<std::mutex> lock(g_activeMutex);
    // If recorder B was made after A, destroying A must leave B active.
    if (g_active == m_pImpl)
        g_active.reset();
}

std::vector<StatementRecord> StatementRecorder::Records() const
{
    std::lock_guard<std::mutex> lock(m_pImpl->mutex);
    return m_pImpl->records;
}

std::vector<std::string> StatementRecorder::Statements() const
{
    std::vector<std::string> texts;
    // Records() returns a copy, so moving the texts out leaves the stored records intact.
    for (StatementRecord& record : Records())
        texts.push_back(std::move(record.sql));
    return texts;
}

void StatementRecorder::Clear()
{
    std::lock_guard<std::mutex> lock(m_pImpl->mutex);
    m_pImpl->records.clear();
}

void StatementRecorder::SetPaused(bool bPaused)
{
    std::lock_guard<std::mutex> lock(m_pImpl->mutex);
    m_pImpl->paused = bPaused;
}

} // namespace Simulation
} // namespace Tabulon
