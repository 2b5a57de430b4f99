#include "DBUpdate.h"

#include <corvel/FileUtil.h>
#include <tabulon/SQLite3.h>

#include <set>
#include <stdexcept>
#include <vector>

namespace Migrand {

namespace {

thread_local std::string t_lastError;

const char kSourceSchema[] = "migrand_src";

// Names come from the source file: always quoted, never pasted raw.
std::string QuoteName(const std::string& name)
{
    std::string quoted = "\"";
    for (char c : name) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    quoted += '"';
    return quoted;
}

struct SchemaObject
{
    std::string name;
    std::string sql;
};

std::vector<SchemaObject> ReadSchema(Tabulon::CSQLite3Conn& conn, const std::string& sql,
                                     const Tabulon::CSQLite3Params& params)
{
    std::vector<SchemaObject> objects;
    Tabulon::CSQLite3Recordset rows;
    conn.Execute(sql, rows, params);
    for (; !rows.IsEOF(); rows.Next())
        objects.push_back({rows.GetString(0), rows.GetString(1)});
    return objects;
}

bool Exists(Tabulon::CSQLite3Conn& conn, const char* type, const std::string& name)
{
    Tabulon::CSQLite3Recordset rows;
    conn.Execute("SELECT 1 FROM main.sqlite_master WHERE type = ? AND name = ?", rows,
                 {std::string(type), name});
    return !rows.IsEOF();
}

std::vector<std::string> Columns(Tabulon::CSQLite3Conn& conn, const std::string& schema, const std::string& table)
{
    std::vector<std::string> columns;
    Tabulon::CSQLite3Recordset rows;
    conn.Execute("SELECT name FROM pragma_table_info(?, ?)", rows, {table, schema});
    for (; !rows.IsEOF(); rows.Next())
        columns.push_back(rows.GetString(0));
    return columns;
}

// The definitions are the source's own texts: SQLite loads a schema only
// when each of them is the CREATE statement of its object.
void ImportTable(Tabulon::CSQLite3Conn& conn, const SchemaObject& table)
{
    if (!Exists(conn, "table", table.name)) {
        conn.Execute(table.sql);
        if (!Exists(conn, "table", table.name))
            throw std::runtime_error("the definition of table " + table.name + " creates another table");
    }

    const std::vector<SchemaObject> indexes =
        ReadSchema(conn,
                   std::string("SELECT name, sql FROM ") + kSourceSchema +
                       ".sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL ORDER BY rowid",
                   {table.name});
    for (const SchemaObject& index : indexes) {
        if (Exists(conn, "index", index.name))
            continue;
        conn.Execute(index.sql);
    }

    // Columns are matched by name: a destination table of another column
    // order or with extra columns still receives each value in its place.
    const std::vector<std::string> destColumns = Columns(conn, "main", table.name);
    const std::set<std::string> destNames(destColumns.begin(), destColumns.end());
    std::string columnList;
    for (const std::string& column : Columns(conn, kSourceSchema, table.name)) {
        if (!destNames.count(column))
            continue;
        if (!columnList.empty())
            columnList += ", ";
        columnList += QuoteName(column);
    }
    if (columnList.empty())
        throw std::runtime_error("table " + table.name + " shares no column with the destination");
    conn.Execute("INSERT OR IGNORE INTO main." + QuoteName(table.name) + " (" + columnList + ") SELECT " +
                 columnList + " FROM " + kSourceSchema + "." + QuoteName(table.name));
}

} // namespace

bool CDBUpdate::ImportData(const std::string& strSourcePath, const std::string& strDestPath)
{
    // ATTACH would create a missing source as an empty file.
    if (!Corvel::FileUtil::FileExists(strSourcePath)) {
        t_lastError = "source database not found: " + strSourcePath;
        return false;
    }

    Tabulon::CSQLite3Conn conn;
    try {
        conn.Open(strDestPath, true, std::string());
        conn.Execute(std::string("ATTACH DATABASE ? AS ") + kSourceSchema, {strSourcePath});
        if (!conn.Begin())
            throw std::runtime_error("cannot begin a transaction on " + strDestPath);
        const std::vector<SchemaObject> tables =
            ReadSchema(conn,
                       std::string("SELECT name, sql FROM ") + kSourceSchema +
                           ".sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                           "ORDER BY rowid",
                       {});
        for (const SchemaObject& table : tables)
            ImportTable(conn, table);
        if (!conn.Commit())
            throw std::runtime_error("cannot commit the import into " + strDestPath);
        return true; // closing the connection detaches the source
    } catch (const std::exception& error) {
        t_lastError = "import of " + strSourcePath + " into " + strDestPath + " failed: " + error.what();
    }
    conn.Rollback();
    return false;
}

std::string CDBUpdate::GetLastErrorMsg()
{
    return t_lastError;
}

} // namespace Migrand
