/*
 * Runs one statement on a connection opened for that call alone, so a test reads only what other
 * connections have committed.
 */
#include "DatabaseQuery.h"

#include <tabulon/SQLite3.h>

int64_t QueryInt(const QString& strFile, const std::string& strSql)
{
    try {
        Tabulon::CSQLite3Conn conn;
        conn.Open(strFile.toStdString(), false, std::string());
        Tabulon::CSQLite3Recordset rs;
        conn.Execute(strSql, rs);
        return rs.IsEOF() ? -1 : rs.GetInt64(0);
    } catch (const Tabulon::CSQlite3Error&) {
        return -1;
    }
}
