#pragma once
// SQLite wrapper: one connection, prepared statements with bound values,
// record sets read column by column.
//
// A connection may be shared by threads: each statement runs alone, and a
// transaction belongs to the thread that began it until that thread commits;
// statements of other threads wait for the commit instead of joining it.

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <condition_variable>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Tabulon {

class CSQlite3Error : public std::exception
{
public:
    CSQlite3Error(int code, std::string message);
    int GetErrorCode() const { return m_code; }
    const std::string& GetErrorMessage() const { return m_message; }
    const char* what() const noexcept override { return m_message.c_str(); }

private:
    int m_code;
    std::string m_message;
};

// A value bound to a '?' of a statement, in order.
using CSQLite3Value = std::variant<std::nullptr_t, int64_t, double, std::string>;
using CSQLite3Params = std::vector<CSQLite3Value>;

class CSQLite3Conn;

// The rows of one SELECT, read in order. The record set keeps the statement
// (and the connection's turn) until it reaches its end, is closed or is
// destroyed: other threads' statements wait meanwhile. Closing the connection
// ends it too.
class CSQLite3Recordset
{
public:
    CSQLite3Recordset();
    ~CSQLite3Recordset();
    CSQLite3Recordset(const CSQLite3Recordset&) = delete;
    CSQLite3Recordset& operator=(const CSQLite3Recordset&) = delete;

    bool IsEOF() const;
    bool Next(); // false at the end; throws CSQlite3Error on a failing step

    int GetInt(int column) const;
    int64_t GetInt64(int column) const;
    double GetDouble(int column) const;
    std::string GetString(int column) const;
    // A date-time text ("yyyy-MM-dd hh:mm:ss", UTC) as seconds since 1970; 0 if unreadable.
    int64_t GetDateTime(int column) const;
    bool IsNull(int column) const;
    int GetColumnCount() const;

    void Close();

private:
    friend class CSQLite3Conn;
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};

class CSQLite3Conn
{
public:
    CSQLite3Conn();
    ~CSQLite3Conn();
    CSQLite3Conn(const CSQLite3Conn&) = delete;
    CSQLite3Conn& operator=(const CSQLite3Conn&) = delete;

    // Opens the file (created when bCreate), WAL journal, synchronous FULL.
    // strKey must be empty: this build has no encryption. Throws CSQlite3Error.
    void Open(const std::string& strPath, bool bCreate, const std::string& strKey);
    bool IsOpen() const;
    void Close();

    // One statement; more than one in the text is refused. Throw CSQlite3Error on failure.
    bool Execute(const std::string& strSql, const CSQLite3Params& params = {});
    bool Execute(const std::string& strSql, CSQLite3Recordset& recordset, const CSQLite3Params& params = {});

    // The calling thread owns the connection from Begin to Commit (or Rollback).
    // false on failure; nothing is thrown.
    bool Begin();
    bool Commit();
    bool Rollback();
    bool InTransaction() const;

    // Of the calling thread's last successful statement on this connection.
    int64_t LastInsertRowId() const;
    int Changes() const;

private:
    friend class CSQLite3Recordset;
    class Turn;
    struct LastResult
    {
        int64_t rowId = 0;
        int changes = 0;
    };

    void Acquire();
    void ReleaseTurn();
    sqlite3* OpenHandle() const; // the handle, or throws when not open; call with the turn
    sqlite3_stmt* Prepare(const std::string& strSql, const CSQLite3Params& params);
    void Bind(sqlite3_stmt* pStmt, const CSQLite3Params& params) const;
    sqlite3_stmt* PrepareCached(const std::string& strSql, const CSQLite3Params& params);
    void ReturnToCache(const std::string& strSql, sqlite3_stmt* pStmt);
    [[noreturn]] void Throw(int code, sqlite3_stmt* pStmtToFinalize = nullptr) const;
    void KeepLastResult(sqlite3* pDb);
    void DetachRecordset(CSQLite3Recordset::Impl* pRecordset);
    bool EndTransaction(bool bCommit);

    std::atomic<sqlite3*> m_pDb{nullptr};

    // The connection's turn: a thread holds it for a statement, a record set's
    // life, or a whole transaction; the same thread may take it again.
    mutable std::mutex m_turnMutex;
    std::condition_variable m_turnFree;
    std::thread::id m_owner;
    int m_depth = 0;
    bool m_inTransaction = false;
    // Guarded by m_turnMutex: record sets still holding a statement, and what
    // each thread's last statement did (so a thread reads its own insert's id).
    std::vector<CSQLite3Recordset::Impl*> m_recordsets;
    std::unordered_map<std::thread::id, LastResult> m_lastResults;
    // Prepared statements of Execute without a record set, by text; used only
    // by the thread holding the turn.
    static constexpr size_t kStatementCacheSize = 32;
    std::unordered_map<std::string, sqlite3_stmt*> m_statementCache;
};

} // namespace Tabulon
