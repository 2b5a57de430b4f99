#pragma once

#include "logical/RepeatLimiter.h"

#include <tabulon/SQLite3.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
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

    // The Error line of a failed statement (its text holds no values); a
    // statement failing again and again gives one line per interval with a count.
    void LogStatementError(const Tabulon::CSQlite3Error& error, const std::string& strSql);

    // Whether the file under the database's name is still the one opened (not
    // deleted, not replaced). true when nothing is open.
    bool IsFileCurrent() const;
    // When the file was deleted or replaced: says so, has the host's check make
    // or complete the file under the name, and opens that. Call with no
    // transaction open. true when it reopened.
    bool ReopenIfReplaced();

private:
    CCurrentKorvaneDBConn();
    static CCurrentKorvaneDBConn* Holder(bool* pCreated);
    void OpenDatabaseFile();
    std::string Path() const;

    // The opened file's identity (device, inode); 0 when nothing is open.
    std::atomic<uint64_t> m_u64Device{0};
    std::atomic<uint64_t> m_u64Inode{0};

    std::mutex m_limiterMutex;
    std::map<std::string, std::unique_ptr<CRepeatLimiter>> m_statementLimiters; // by statement text

    friend void Testing::ReopenCurrentKorvaneDB();
};

} // namespace KorvanePlugin
