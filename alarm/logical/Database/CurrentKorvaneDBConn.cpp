/*
 * Keeps the module's database connection, turns statement errors into false plus a throttled log
 * line, and notices when the file under the database's name is no longer the one opened. Opening
 * records the file's device and inode; a later stat is compared with them, and a mismatch leads to
 * close, check and open again. After a failed open the connection object still exists, but its
 * statements return false at once.
 */
#include "CurrentKorvaneDBConn.h"
#include "CurrentKorvaneDBConnTesting.h"

#include "DBCheckImpl.h"
#include "KorvaneGlobal.h"
#include "KorvaneLogging.h"
#include "ProcessSingleton.h"

#include <corvel/FileUtil.h>
#include <corvel/StringUtil.h>

#include <sys/stat.h>

namespace KorvanePlugin {

namespace {
constexpr int64_t kRepeatedErrorInterval = 10; // seconds between two lines of one failing statement
}

CCurrentKorvaneDBConn* CCurrentKorvaneDBConn::Instance()
{
    return Holder(nullptr);
}

// Creates the connection on first use and sets the flag only in the call that creates it. A caller
// passing pCreated must therefore initialise it to false.
CCurrentKorvaneDBConn* CCurrentKorvaneDBConn::Holder(bool* pCreated)
{
    static CProcessSingleton<CCurrentKorvaneDBConn> s_conn;
    return s_conn.Get([pCreated] {
        if (pCreated)
            *pCreated = true;
        return new CCurrentKorvaneDBConn;
    });
}

CCurrentKorvaneDBConn::CCurrentKorvaneDBConn()
{
    OpenDatabaseFile();
}

std::string CCurrentKorvaneDBConn::Path() const
{
    return Corvel::FileUtil::GetCurExeDirUtf8() + kDatabaseName;
}

void CCurrentKorvaneDBConn::OpenDatabaseFile()
{
    const std::string strPath = Path();
    // Cleared before opening, so that a failed open or stat leaves no identity of an earlier file
    // behind. Inode 0 then makes IsFileCurrent answer true.
    m_u64Device = 0;
    m_u64Inode = 0;
    try {
        Open(strPath, true, std::string());
        struct stat info {};
        if (::stat(strPath.c_str(), &info) == 0) {
            m_u64Device = uint64_t(info.st_dev);
            m_u64Inode = uint64_t(info.st_ino);
        }
    } catch (const Tabulon::CSQlite3Error& error) {
        // No reconnect: the module goes on without storage, every statement fails.
        KORVANE_LOG_FATAL(Corvel::StringUtil::Format("data base error, error code: %d, error message: %s",
                                                                error.GetErrorCode(), error.GetErrorMessage().c_str()));
    }
}

bool CCurrentKorvaneDBConn::ExecuteNoThrow(const std::string& strSql, const Tabulon::CSQLite3Params& params)
{
    if (!IsOpen())
        return false; // the failed open has been logged once
    try {
        return Execute(strSql, params);
    } catch (const Tabulon::CSQlite3Error& error) {
        LogStatementError(error, strSql);
        return false;
    }
}

bool CCurrentKorvaneDBConn::ExecuteNoThrow(const std::string& strSql, Tabulon::CSQLite3Recordset& recordset,
                                           const Tabulon::CSQLite3Params& params)
{
    if (!IsOpen())
        return false;
    try {
        return Execute(strSql, recordset, params);
    } catch (const Tabulon::CSQlite3Error& error) {
        LogStatementError(error, strSql);
        return false;
    }
}

bool CCurrentKorvaneDBConn::CommitOrRollback()
{
    if (Commit())
        return true;
    // A closed connection also ends up here, but its failed open has already been logged, so it
    // gets no second line.
    if (IsOpen())
        KORVANE_LOG_ERROR("data base commit failed, transaction rolled back");
    Rollback();
    return false;
}

void CCurrentKorvaneDBConn::LogStatementError(const Tabulon::CSQlite3Error& error, const std::string& strSql)
{
    CRepeatLimiter* pLimiter = nullptr;
    {
        // The lock covers only the map. Entries are never erased, so the limiter pointer stays
        // valid after the lock is released.
        std::lock_guard<std::mutex> lock(m_limiterMutex);
        std::unique_ptr<CRepeatLimiter>& pEntry = m_statementLimiters[strSql]; // the module's few statement texts
        if (!pEntry)
            pEntry = std::make_unique<CRepeatLimiter>(kRepeatedErrorInterval);
        pLimiter = pEntry.get();
    }
    // Receives the number of lines suppressed since the last one written. With 3 held back, the
    // next line ends in "(failed 3 more times since the last report)".
    int64_t i64HeldBack = 0;
    if (!pLimiter->Pass(i64HeldBack))
        return;
    // Values are bound, never in the text: the statement is safe to log.
    std::string strMessage = Corvel::StringUtil::Format("data base error, error code: %d, error message: %s, sql: %s",
                                                        error.GetErrorCode(), error.GetErrorMessage().c_str(),
                                                        strSql.c_str());
    if (i64HeldBack > 0)
        strMessage += Corvel::StringUtil::Format(" (failed %lld more times since the last report)",
                                                 static_cast<long long>(i64HeldBack));
    KORVANE_LOG_ERROR(strMessage);
}

bool CCurrentKorvaneDBConn::IsFileCurrent() const
{
    // Without a recorded identity there is nothing to compare. Answering true also keeps
    // ReopenIfReplaced from retrying a failed open before every write.
    if (!IsOpen() || m_u64Inode == 0)
        return true;
    struct stat info {};
    // Any stat failure counts as replaced, not only a deleted file.
    if (::stat(Path().c_str(), &info) != 0)
        return false;
    return uint64_t(info.st_dev) == m_u64Device && uint64_t(info.st_ino) == m_u64Inode;
}

bool CCurrentKorvaneDBConn::ReopenIfReplaced()
{
    if (IsFileCurrent())
        return false;
    const std::string strPath = Path();
    KORVANE_LOG_ERROR(Corvel::StringUtil::Format(
        "the alarm log's database file %s was removed or replaced; logging goes on in the file now under that name",
        strPath.c_str()));
    // The old file is closed before the check works on the one now under the name. A failed check
    // is only logged; the open is tried regardless.
    Close();
    std::string strError;
    if (!CheckDatabaseFile(strError))
        KORVANE_LOG_ERROR("data base check failed, msg: " + strError);
    OpenDatabaseFile();
    // Tells that the old file was given up, not that the new open succeeded; after a failed open
    // IsOpen is false.
    return true;
}

namespace Testing {

void ReopenCurrentKorvaneDB()
{
    bool bCreated = false; // a new connection has just been opened
    CCurrentKorvaneDBConn* pConn = CCurrentKorvaneDBConn::Holder(&bCreated);
    // A connection created by this call has opened the file in its constructor, so only one that
    // existed before is closed and opened again.
    if (!bCreated) {
        pConn->Close();
        pConn->OpenDatabaseFile();
    }
}

} // namespace Testing

} // namespace KorvanePlugin
