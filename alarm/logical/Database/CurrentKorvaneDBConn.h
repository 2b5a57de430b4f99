#pragma once

#include <tabulon/SQLite3.h>

#include <string>

namespace KorvanePlugin {

namespace Testing {
void ReopenCurrentKorvaneDB();
}

// The one connection to the module's database file, shared by the GUI thread,
// the log worker and the history search. The wrapper serialises statements and
// gives a transaction's thread the connection from Begin to Commit.
class CCurrentKorvaneDBConn : public Tabulon::CSQLite3Conn
{
public:
    static CCurrentKorvaneDBConn* Instance();

    // The wrapper's Execute, with its error turned into false (and a log line).
    bool ExecuteNoThrow(const std::string& strSql, const Tabulon::CSQLite3Params& params = {});
    bool ExecuteNoThrow(const std::string& strSql, Tabulon::CSQLite3Recordset& recordset,
                        const Tabulon::CSQLite3Params& params = {});

    // Commit; when that fails, roll back, so that the connection is not left
    // owned by this thread with a half-done transaction.
    bool CommitOrRollback();

    // The Error line of a failed statement (its text holds no values).
    void LogStatementError(const Tabulon::CSQlite3Error& error, const std::string& strSql) const;

private:
    CCurrentKorvaneDBConn();
    static CCurrentKorvaneDBConn* Holder(bool* pCreated);
    void OpenDatabaseFile();

    friend void Testing::ReopenCurrentKorvaneDB();
};

} // namespace KorvanePlugin
