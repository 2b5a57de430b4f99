#include "CurrentKorvaneDBConn.h"
#include "CurrentKorvaneDBConnTesting.h"

#include "KorvaneGlobal.h"
#include "KorvaneLogging.h"
#include "ProcessSingleton.h"

#include <corvel/FileUtil.h>
#include <corvel/StringUtil.h>

namespace KorvanePlugin {

CCurrentKorvaneDBConn* CCurrentKorvaneDBConn::Instance()
{
    return Holder(nullptr);
}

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

void CCurrentKorvaneDBConn::OpenDatabaseFile()
{
    const std::string strPath = Corvel::FileUtil::GetCurExeDirUtf8() + kDatabaseName;
    try {
        Open(strPath, true, std::string());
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
    if (IsOpen())
        KORVANE_LOG_ERROR("data base commit failed, transaction rolled back");
    Rollback();
    return false;
}

void CCurrentKorvaneDBConn::LogStatementError(const Tabulon::CSQlite3Error& error, const std::string& strSql) const
{
    // Values are bound, never in the text: the statement is safe to log.
    KORVANE_LOG_ERROR(Corvel::StringUtil::Format("data base error, error code: %d, error message: %s, sql: %s",
                                                            error.GetErrorCode(), error.GetErrorMessage().c_str(),
                                                            strSql.c_str()));
}

namespace Testing {

void ReopenCurrentKorvaneDB()
{
    bool bCreated = false; // a new connection has just been opened
    CCurrentKorvaneDBConn* pConn = CCurrentKorvaneDBConn::Holder(&bCreated);
    if (!bCreated) {
        pConn->Close();
        pConn->OpenDatabaseFile();
    }
}

} // namespace Testing

} // namespace KorvanePlugin
