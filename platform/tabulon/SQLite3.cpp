/*
 * Wraps one SQLite connection so that several threads can share it by taking turns. A turn belongs
 * to a thread and is counted, so nested calls on that thread pass while other threads wait. Each
 * Execute holds a turn for its duration, a record set keeps one until its last row or Close, and a
 * transaction keeps one from Begin to Commit or Rollback. Statements run without a record set are
 * cached by their text, and the last row id and change count are kept per thread. m_turnMutex
 * guards the bookkeeping for short moments only and is never held while SQL runs.
 */
#include "SQLite3.h"

#include <corvel/Log.h>
#include <corvel/StringUtil.h>
#include <corvel/TimeUtil.h>

#include <sqlite3.h>

#include <climits>

namespace Tabulon {

namespace {

const char kLogTag[] = "Tabulon";

// The handle has the detailed message. Without one, only the general text for the code is
// available.
std::string ErrorText(sqlite3* pDb, int code)
{
    return pDb ? sqlite3_errmsg(pDb) : sqlite3_errstr(code);
}

// Runs a statement of the library's own (no values, no rows wanted).
int Run(sqlite3* pDb, const char* sql)
{
    return sqlite3_exec(pDb, sql, nullptr, nullptr, nullptr);
}

} // namespace

// ---------------------------------------------------------------------------

CSQlite3Error::CSQlite3Error(int code, std::string message) : m_code(code), m_message(std::move(message)) {}

// ---------------------------------------------------------------------------

struct CSQLite3Recordset::Impl
{
    CSQLite3Conn* pConn = nullptr; // set while the statement holds the connection's turn
    sqlite3_stmt* pStmt = nullptr; // null at the end

    bool HasColumn(int column) const
    {
        // sqlite3_data_count is 0 when no row is current, so the getters give their default value
        // both for a bad index and after the end.
        return pStmt && column >= 0 && column < sqlite3_data_count(pStmt);
    }

    // Finalises the statement and gives the turn back.
    void Finish()
    {
        // The statement is finalised before the turn goes back, so the next thread does not find
        // it still reading. Both pointers are cleared, so a second call does nothing and the turn
        // is released once.
        if (pStmt) {
            sqlite3_finalize(pStmt);
            pStmt = nullptr;
        }
        if (pConn) {
            CSQLite3Conn* pOwner = pConn;
            pConn = nullptr;
            // Detached while the turn is still held, so a Close on another thread cannot find this
            // record set in the list.
            pOwner->DetachRecordset(this);
            pOwner->ReleaseTurn();
        }
    }
};

CSQLite3Recordset::CSQLite3Recordset() : m_pImpl(std::make_unique<Impl>()) {}

CSQLite3Recordset::~CSQLite3Recordset()
{
    Close();
}

bool CSQLite3Recordset::IsEOF() const
{
    return m_pImpl->pStmt == nullptr;
}

bool CSQLite3Recordset::Next()
{
    // Execute has already stepped to the first row, so callers read that row before their first
    // call of Next.
    sqlite3_stmt* pStmt = m_pImpl->pStmt;
    if (!pStmt)
        return false;
    const int rc = sqlite3_step(pStmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE) {
        m_pImpl->Finish();
        return false;
    }
    // Copied before Finish, because the text belongs to the connection, which another thread may
    // use as soon as the turn is released.
    const std::string message = sqlite3_errmsg(sqlite3_db_handle(pStmt));
    m_pImpl->Finish();
    throw CSQlite3Error(rc, message);
}

int CSQLite3Recordset::GetInt(int column) const
{
    // A NULL column also reads as 0, and only IsNull tells the two apart. Values beyond 32 bits
    // lose their upper bits, so large ids need GetInt64.
    return m_pImpl->HasColumn(column) ? sqlite3_column_int(m_pImpl->pStmt, column) : 0;
}

int64_t CSQLite3Recordset::GetInt64(int column) const
{
    return m_pImpl->HasColumn(column) ? sqlite3_column_int64(m_pImpl->pStmt, column) : 0;
}

double CSQLite3Recordset::GetDouble(int column) const
{
    return m_pImpl->HasColumn(column) ? sqlite3_column_double(m_pImpl->pStmt, column) : 0.0;
}

std::string CSQLite3Recordset::GetString(int column) const
{
    if (!m_pImpl->HasColumn(column))
        return std::string();
    // The blob view gives the stored bytes as they are: no check of the
    // encoding and no stop at an embedded '\0'.
    const void* pBytes = sqlite3_column_blob(m_pImpl->pStmt, column);
    // The size is asked after the bytes because the first call may convert the value: an integer
    // 42 becomes the text "42" with size 2.
    const int size = sqlite3_column_bytes(m_pImpl->pStmt, column);
    if (!pBytes || size <= 0)
        return std::string();
    return std::string(static_cast<const char*>(pBytes), static_cast<size_t>(size));
}

int64_t CSQLite3Recordset::GetDateTime(int column) const
{
    if (!m_pImpl->HasColumn(column))
        return 0;
    // An integer is returned as stored and text is parsed as a date and time. NULL, reals, blobs
    // and text that does not parse give 0.
    switch (sqlite3_column_type(m_pImpl->pStmt, column)) {
    case SQLITE_INTEGER:
        return sqlite3_column_int64(m_pImpl->pStmt, column);
    case SQLITE_TEXT: {
        int64_t t = 0;
        return Corvel::TimeUtil::StrDatetime2TimeT(GetString(column), t) ? t : 0;
    }
    default:
        return 0;
    }
}

bool CSQLite3Recordset::IsNull(int column) const
{
    return !m_pImpl->HasColumn(column) || sqlite3_column_type(m_pImpl->pStmt, column) == SQLITE_NULL;
}

int CSQLite3Recordset::GetColumnCount() const
{
    return m_pImpl->pStmt ? sqlite3_column_count(m_pImpl->pStmt) : 0;
}

void CSQLite3Recordset::Close()
{
    m_pImpl->Finish();
}

// ---------------------------------------------------------------------------

// Holds the connection's turn for a scope, unless handed on with Keep.
class CSQLite3Conn::Turn
{
public:
    explicit Turn(CSQLite3Conn& conn) : m_conn(conn) { m_conn.Acquire(); }
    ~Turn()
    {
        if (m_held)
            m_conn.ReleaseTurn();
    }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;

    // Leaves the count raised, so whoever takes over the turn must call ReleaseTurn later.
    void Keep() { m_held = false; }

private:
    CSQLite3Conn& m_conn;
    bool m_held = true;
};

CSQLite3Conn::CSQLite3Conn() = default;

CSQLite3Conn::~CSQLite3Conn()
{
    Close();
}

void CSQLite3Conn::Acquire()
{
    std::unique_lock<std::mutex> lock(m_turnMutex);
    const std::thread::id me = std::this_thread::get_id();
    // A thread that already owns the turn passes at once. Begin raises the count to 1 and an open
    // record set to 2. Closing the record set brings it back to 1 and Commit to 0, and only then
    // can another thread enter.
    m_turnFree.wait(lock, [&] { return m_depth == 0 || m_owner == me; });
    m_owner = me;
    ++m_depth;
}

void CSQLite3Conn::ReleaseTurn()
{
    std::lock_guard<std::mutex> lock(m_turnMutex);
    // Only the last release clears the owner and wakes the waiting threads, and a call at count 0
    // does nothing.
    if (m_depth > 0 && --m_depth == 0) {
        m_owner = std::thread::id();
        m_turnFree.notify_all();
    }
}

void CSQLite3Conn::Open(const std::string& strPath, bool bCreate, const std::string& strKey)
{
    Turn turn(*this);
    // The old database is closed before anything is checked, and m_pDb is set only at the very
    // end, so a failed Open leaves the connection closed.
    Close();
    if (!strKey.empty())
        throw CSQlite3Error(SQLITE_MISUSE, "database keys are not supported by this build");
    // An empty name would silently open a private temporary database.
    if (strPath.empty() || strPath.find('\0') != std::string::npos)
        throw CSQlite3Error(SQLITE_CANTOPEN, "invalid database path");

    sqlite3* pDb = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX | (bCreate ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(strPath.c_str(), &pDb, flags, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(pDb, 1);
        // A lock held by another connection is waited for up to 5 seconds before a statement fails
        // as busy.
        sqlite3_busy_timeout(pDb, 5000);
        // Reading the schema is what finds a file that is not a database.
        for (const char* sql :
             {"SELECT count(*) FROM sqlite_master", "PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"}) {
            rc = Run(pDb, sql);
            if (rc != SQLITE_OK) {
                // The detailed code is read from the handle before that is closed below.
                rc = sqlite3_extended_errcode(pDb);
                break;
            }
        }
    }
    if (rc != SQLITE_OK) {
        const std::string message = ErrorText(pDb, rc) + " (" + strPath + ")";
        // SQLite usually gives back a handle even when opening fails, and it must be closed. A
        // null handle is accepted here.
        sqlite3_close_v2(pDb);
        throw CSQlite3Error(rc, message);
    }
    m_pDb = pDb;
}

bool CSQLite3Conn::IsOpen() const
{
    return m_pDb.load() != nullptr;
}

void CSQLite3Conn::Close()
{
    Turn turn(*this);
    sqlite3* pDb = m_pDb.load();
    if (!pDb)
        return;
    // Holding the turn, every record set still reading and an open
    // transaction belong to this thread: end them here.
    std::vector<CSQLite3Recordset::Impl*> reading;
    {
        std::lock_guard<std::mutex> lock(m_turnMutex);
        // The list is taken out under the lock and handled after it, since ReleaseTurn locks the
        // same mutex.
        reading.swap(m_recordsets);
    }
    for (CSQLite3Recordset::Impl* pRecordset : reading) {
        sqlite3_finalize(pRecordset->pStmt);
        pRecordset->pStmt = nullptr;
        // With both pointers cleared, a later Close or destructor of the record set no longer
        // touches this connection.
        pRecordset->pConn = nullptr;
        // Each record set held one count. With a transaction and two record sets open, the count
        // here is 4: these releases bring it to 2, the transaction's to 1 and the end of this
        // scope to 0.
        ReleaseTurn();
    }
    // Statements not finalised would keep the database open inside SQLite after sqlite3_close_v2.
    for (auto& entry : m_statementCache)
        sqlite3_finalize(entry.second);
    m_statementCache.clear();
    if (InTransaction()) {
        // Work not committed by the time of closing is dropped.
        Run(pDb, "ROLLBACK");
        {
            std::lock_guard<std::mutex> lock(m_turnMutex);
            m_inTransaction = false;
        }
        ReleaseTurn();
    }
    sqlite3_close_v2(pDb);
    m_pDb = nullptr;
}

sqlite3* CSQLite3Conn::OpenHandle() const
{
    // Callers hold the turn, and m_inTransaction changes only under it, so it is read here without
    // m_turnMutex. After SQLite has rolled back by itself, statements keep failing here until
    // Commit or Rollback clears the flag.
    sqlite3* pDb = m_pDb.load();
    if (!pDb)
        throw CSQlite3Error(SQLITE_MISUSE, "database is not open");
    // A failure inside the transaction made SQLite roll it back; going on
    // would commit the rest of the batch statement by statement.
    if (m_inTransaction && sqlite3_get_autocommit(pDb))
        throw CSQlite3Error(SQLITE_ABORT, "the transaction was rolled back by an earlier error");
    return pDb;
}

void CSQLite3Conn::Throw(int code, sqlite3_stmt* pStmtToFinalize) const
{
    // The message is copied first, since finalising may change the connection's error state. A
    // null statement is accepted.
    const std::string message = ErrorText(m_pDb.load(), code);
    sqlite3_finalize(pStmtToFinalize);
    throw CSQlite3Error(code, message);
}

sqlite3_stmt* CSQLite3Conn::Prepare(const std::string& strSql, const CSQLite3Params& params)
{
    sqlite3* pDb = OpenHandle();
    if (strSql.size() >= static_cast<size_t>(INT_MAX))
        throw CSQlite3Error(SQLITE_TOOBIG, "statement text too long");

    const char* pText = strSql.c_str();
    const char* const pEnd = pText + strSql.size();
    sqlite3_stmt* pStmt = nullptr;
    // Empty statements (";") and comments before the statement are skipped.
    while (!pStmt && pText < pEnd) {
        const char* pTail = nullptr;
        const int rc = sqlite3_prepare_v2(pDb, pText, static_cast<int>(pEnd - pText), &pStmt, &pTail);
        if (rc != SQLITE_OK)
            Throw(rc, pStmt);
        // Without progress in the text the loop would never end.
        if (pTail <= pText)
            break;
        pText = pTail;
    }
    if (!pStmt)
        throw CSQlite3Error(SQLITE_MISUSE, "no statement in the text");

    // Only blanks, ';' and comments may follow: the text is one statement.
    while (pText < pEnd && (*pText == ' ' || *pText == '\t' || *pText == '\r' || *pText == '\n' || *pText == ';'))
        ++pText;
    while (pText < pEnd) {
        sqlite3_stmt* pNext = nullptr;
        const char* pTail = nullptr;
        const int rc = sqlite3_prepare_v2(pDb, pText, static_cast<int>(pEnd - pText), &pNext, &pTail);
        // What follows is only compiled, to see whether it is a statement, and never run. "SELECT
        // 1; -- note" passes, while "SELECT 1; DELETE FROM t" is refused, and so is trailing text
        // that does not compile.
        sqlite3_finalize(pNext);
        if (rc != SQLITE_OK || pNext) {
            sqlite3_finalize(pStmt);
            throw CSQlite3Error(SQLITE_MISUSE, "more than one statement in the text");
        }
        if (pTail <= pText)
            break;
        pText = pTail;
    }

    Bind(pStmt, params);
    return pStmt;
}

void CSQLite3Conn::Bind(sqlite3_stmt* pStmt, const CSQLite3Params& params) const
{
    const int expected = sqlite3_bind_parameter_count(pStmt);
    // Too few values would leave placeholders NULL unnoticed, so the counts must match exactly. On
    // failure Bind finalises the statement itself, and callers must not do so again.
    if (expected != static_cast<int>(params.size())) {
        sqlite3_finalize(pStmt);
        throw CSQlite3Error(SQLITE_RANGE, Corvel::StringUtil::Format("the statement takes %d values, %d given",
                                                                     expected, static_cast<int>(params.size())));
    }
    for (size_t i = 0; i < params.size(); ++i) {
        // SQLite numbers placeholders from 1, so params[0] goes to index 1.
        const int index = static_cast<int>(i) + 1;
        const CSQLite3Value& value = params[i];
        int rc = SQLITE_OK;
        // A value that is no integer, real or text is bound as NULL. SQLITE_TRANSIENT makes SQLite
        // copy the text, because a record set may still step the statement after params is gone.
        if (const int64_t* pInt = std::get_if<int64_t>(&value))
            rc = sqlite3_bind_int64(pStmt, index, *pInt);
        else if (const double* pReal = std::get_if<double>(&value))
            rc = sqlite3_bind_double(pStmt, index, *pReal);
        else if (const std::string* pText = std::get_if<std::string>(&value))
            rc = sqlite3_bind_text64(pStmt, index, pText->data(), pText->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        else
            rc = sqlite3_bind_null(pStmt, index);
        if (rc != SQLITE_OK)
            Throw(rc, pStmt);
    }
}

sqlite3_stmt* CSQLite3Conn::PrepareCached(const std::string& strSql, const CSQLite3Params& params)
{
    auto it = m_statementCache.find(strSql);
    // A new text is only prepared here. It enters the cache through ReturnToCache, after it has
    // run without error.
    if (it == m_statementCache.end())
        return Prepare(strSql, params);
    // Taken out while in use, so a failure finalises it instead of caching it.
    sqlite3_stmt* pStmt = it->second;
    m_statementCache.erase(it);
    OpenHandle();
    sqlite3_clear_bindings(pStmt);
    Bind(pStmt, params);
    return pStmt;
}

void CSQLite3Conn::ReturnToCache(const std::string& strSql, sqlite3_stmt* pStmt)
{
    // The reset ends the run, which lets go of its locks, and SQLite takes new values only on a
    // statement that has been reset.
    sqlite3_reset(pStmt);
    // A full cache keeps its entries and finalises the newcomer.
    if (m_statementCache.size() >= kStatementCacheSize || !m_statementCache.emplace(strSql, pStmt).second)
        sqlite3_finalize(pStmt);
}

void CSQLite3Conn::KeepLastResult(sqlite3* pDb)
{
    LastResult result;
    // Both values belong to the connection and change with the next insert, so they are read
    // before the turn is given up. If one thread inserts row 7 and another then row 8, the first
    // still gets 7 from LastInsertRowId.
    result.rowId = sqlite3_last_insert_rowid(pDb);
    result.changes = sqlite3_changes(pDb);
    std::lock_guard<std::mutex> lock(m_turnMutex);
    m_lastResults[std::this_thread::get_id()] = result;
}

void CSQLite3Conn::DetachRecordset(CSQLite3Recordset::Impl* pRecordset)
{
    std::lock_guard<std::mutex> lock(m_turnMutex);
    for (auto it = m_recordsets.begin(); it != m_recordsets.end(); ++it) {
        if (*it == pRecordset) {
            m_recordsets.erase(it);
            return;
        }
    }
}

bool CSQLite3Conn::Execute(const std::string& strSql, const CSQLite3Params& params)
{
    Turn turn(*this);
    // Statements without a record set repeat (the alarm log inserts one row
    // per alarm): their prepared form is kept and reused.
    sqlite3_stmt* pStmt = PrepareCached(strSql, params);
    int rc;
    // Rows are stepped over and dropped, so a statement that returns some still runs to its end.
    while ((rc = sqlite3_step(pStmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        Throw(rc, pStmt);
    KeepLastResult(m_pDb.load());
    ReturnToCache(strSql, pStmt);
    return true;
}

bool CSQLite3Conn::Execute(const std::string& strSql, CSQLite3Recordset& recordset, const CSQLite3Params& params)
{
    // Closed before taking the turn, so the thread does not wait here while this record set still
    // holds another connection.
    recordset.Close();
    Turn turn(*this);
    sqlite3_stmt* pStmt = Prepare(strSql, params);
    // The first step is made here, so errors in running the statement are thrown by Execute, and a
    // record set that is not at its end has a row ready.
    const int rc = sqlite3_step(pStmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        Throw(rc, pStmt);
    KeepLastResult(m_pDb.load());
    // With no rows the record set stays at its end, and the turn goes back when this scope ends.
    if (rc == SQLITE_DONE) {
        sqlite3_finalize(pStmt);
        return true;
    }
    // The record set takes the statement and, with it, this turn.
    CSQLite3Recordset::Impl* pRecordset = recordset.m_pImpl.get();
    pRecordset->pStmt = pStmt;
    pRecordset->pConn = this;
    {
        std::lock_guard<std::mutex> lock(m_turnMutex);
        m_recordsets.push_back(pRecordset);
    }
    // Otherwise the scope would release the turn and let another thread in while rows are still
    // being read. Finish gives it back instead.
    turn.Keep();
    return true;
}

bool CSQLite3Conn::Begin()
{
    // Taken directly rather than with a Turn, since it must outlast this call. Each failing path
    // therefore has to release it by hand.
    Acquire();
    sqlite3* pDb = m_pDb.load();
    // Transactions do not nest: a second Begin on the same thread returns false and leaves the
    // first one open.
    if (!pDb || InTransaction()) {
        ReleaseTurn();
        return false;
    }
    // IMMEDIATE takes the write lock now, so a later statement of the batch
    // cannot fail to upgrade a read lock.
    if (Run(pDb, "BEGIN IMMEDIATE") != SQLITE_OK) {
        Corvel::details::CLog::Error(kLogTag, std::string("begin failed: ") + sqlite3_errmsg(pDb), LOG4CXX_LOCATION);
        ReleaseTurn();
        return false;
    }
    std::lock_guard<std::mutex> lock(m_turnMutex);
    m_inTransaction = true;
    return true; // the transaction keeps the turn
}

bool CSQLite3Conn::Commit()
{
    return EndTransaction(true);
}

bool CSQLite3Conn::Rollback()
{
    return EndTransaction(false);
}

bool CSQLite3Conn::EndTransaction(bool bCommit)
{
    {
        std::lock_guard<std::mutex> lock(m_turnMutex);
        // Only the thread that began the transaction can end it. Others get false at once instead
        // of waiting for the turn.
        if (!m_inTransaction || m_owner != std::this_thread::get_id())
            return false;
    }
    sqlite3* pDb = m_pDb.load();
    bool ok;
    if (bCommit) {
        // COMMIT also fails when SQLite has already rolled back on its own, so the caller learns
        // from false that the batch is lost.
        ok = Run(pDb, "COMMIT") == SQLITE_OK;
        if (!ok) {
            Corvel::details::CLog::Error(kLogTag, std::string("commit failed: ") + sqlite3_errmsg(pDb),
                                         LOG4CXX_LOCATION);
            // Never leave the connection locked in a half-done transaction.
            if (!sqlite3_get_autocommit(pDb))
                Run(pDb, "ROLLBACK");
        }
    } else {
        // SQLite may have rolled back on its own after an error: that is a rollback too.
        ok = Run(pDb, "ROLLBACK") == SQLITE_OK || sqlite3_get_autocommit(pDb);
    }
    {
        std::lock_guard<std::mutex> lock(m_turnMutex);
        m_inTransaction = false;
    }
    // Matches the Acquire in Begin. The flag is cleared first, or the next thread's Begin could
    // still see a transaction. A record set still open on this thread keeps the turn until it is
    // closed.
    ReleaseTurn();
    return ok;
}

bool CSQLite3Conn::InTransaction() const
{
    std::lock_guard<std::mutex> lock(m_turnMutex);
    return m_inTransaction;
}

int64_t CSQLite3Conn::LastInsertRowId() const
{
    std::lock_guard<std::mutex> lock(m_turnMutex);
    const auto it = m_lastResults.find(std::this_thread::get_id());
    // Gives 0 until a statement has succeeded on the calling thread.
    return it == m_lastResults.end() ? 0 : it->second.rowId;
}

int CSQLite3Conn::Changes() const
{
    std::lock_guard<std::mutex> lock(m_turnMutex);
    const auto it = m_lastResults.find(std::this_thread::get_id());
    return it == m_lastResults.end() ? 0 : it->second.changes;
}

} // namespace Tabulon
