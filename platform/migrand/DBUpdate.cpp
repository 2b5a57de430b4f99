/*
 * Copies the user tables of one SQLite file into another over a single connection: the destination
 * is main, the source is attached beside it, and one transaction spans the work. ImportData lists
 * the source tables and hands them one by one to ImportTable, which creates a missing table and
 * its indexes, finds the columns both sides share, picks a merge key, then appends or merges in
 * plain SQL. The helpers read schemas and build quoted SQL fragments. Failures travel as
 * exceptions to ImportData, which keeps their text and rolls back.
 */
#include "DBUpdate.h"

#include <corvel/FileUtil.h>
#include <tabulon/SQLite3.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <stdexcept>
#include <vector>

namespace Migrand {

namespace {

// A successful import leaves the old text in place, so it means something only right after
// ImportData returned false.
thread_local std::string t_lastError;

// The attached source goes by this schema name. Both files can hold tables of the same name, so
// statements that touch the two qualify each side.
const char kSourceSchema[] = "migrand_src";

// Names come from the source file: always quoted, never pasted raw.
std::string QuoteName(const std::string& name)
{
    std::string quoted = "\"";
    for (char c : name) {
        quoted += c;
        // An embedded quote is doubled, as SQL asks: a"b becomes "a""b".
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

// The query must select the name first and the SQL text second. Rows are copied out, so the
// recordset is gone before the caller starts changing the schema.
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

// Asks the destination only; the attached source has a sqlite_master of its own.
bool Exists(Tabulon::CSQLite3Conn& conn, const char* type, const std::string& name)
{
    Tabulon::CSQLite3Recordset rows;
    conn.Execute("SELECT 1 FROM main.sqlite_master WHERE type = ? AND name = ?", rows,
                 {std::string(type), name});
    return !rows.IsEOF();
}

struct Column
{
    std::string name;
    std::string type;
    int iPrimaryKey = 0; // position in the primary key, 0 when not part of it
};

std::vector<Column> Columns(Tabulon::CSQLite3Conn& conn, const std::string& schema, const std::string& table)
{
    std::vector<Column> columns;
    Tabulon::CSQLite3Recordset rows;
    // The order of the bound values matters: table first, then schema. SQLite leaves generated
    // columns out of this list, so the import does not try to write them.
    conn.Execute("SELECT name, type, pk FROM pragma_table_info(?, ?) ORDER BY cid", rows, {table, schema});
    for (; !rows.IsEOF(); rows.Next())
        columns.push_back({rows.GetString(0), rows.GetString(1), rows.GetInt(2)});
    return columns;
}

// The column that is the table's row id, when its primary key is one.
std::string RowIdColumn(const std::vector<Column>& columns)
{
    const Column* pKey = nullptr;
    for (const Column& column : columns) {
        if (column.iPrimaryKey == 0)
            continue;
        if (pKey)
            return {}; // a composite key is no row id
        pKey = &column;
    }
    if (!pKey)
        return {};
    std::string type = pKey->type;
    for (char& c : type)
        c = char(toupper(static_cast<unsigned char>(c)));
    // In SQLite only the declared type INTEGER, in any case, makes a single-column key an alias of
    // the row id. A key declared INT has a separate index and its values are copied like other
    // columns.
    return type == "INTEGER" ? pKey->name : std::string();
}

// The columns of the destination's first unique index (or non-row-id key).
std::vector<std::string> UniqueKey(Tabulon::CSQLite3Conn& conn, const std::string& table)
{
    Tabulon::CSQLite3Recordset indexes;
    // A partial index is passed over because it guarantees uniqueness for some rows only, so it
    // cannot identify every row.
    conn.Execute("SELECT name FROM pragma_index_list(?, 'main') WHERE \"unique\" = 1 AND partial = 0 ORDER BY seq",
                 indexes, {table});
    std::vector<std::string> names;
    for (; !indexes.IsEOF(); indexes.Next())
        names.push_back(indexes.GetString(0));
    if (names.empty())
        return {};
    std::vector<std::string> key;
    Tabulon::CSQLite3Recordset columns;
    // SQLite normally lists the newest index first, so the last name in seq order is the one
    // created first.
    conn.Execute("SELECT name FROM pragma_index_info(?, 'main') ORDER BY seqno", columns, {names.back()});
    for (; !columns.IsEOF(); columns.Next()) {
        if (columns.IsNull(0))
            return {}; // an expression index: no plain key
        key.push_back(columns.GetString(0));
    }
    return key;
}

// The text goes into the statement as it is, so the caller must pass a name that is already
// quoted.
int64_t Count(Tabulon::CSQLite3Conn& conn, const std::string& from)
{
    Tabulon::CSQLite3Recordset rows;
    conn.Execute("SELECT count(*) FROM " + from, rows);
    return rows.IsEOF() ? 0 : rows.GetInt64(0);
}

// Names k and v with the prefix s. give s."k", s."v"; the prefix itself is not quoted.
std::string Joined(const std::vector<std::string>& names, const std::string& prefix = {})
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + prefix + QuoteName(name);
    return text;
}

// "a.k1 IS b.k1 AND a.k2 IS b.k2": NULL keys match each other.
std::string KeyMatch(const std::vector<std::string>& key, const std::string& a, const std::string& b)
{
    std::string text;
    for (const std::string& name : key)
        text += (text.empty() ? "" : " AND ") + a + "." + QuoteName(name) + " IS " + b + "." + QuoteName(name);
    return text;
}

// The definitions are the source's own texts: SQLite loads a schema only
// when each of them is the CREATE statement of its object.
void ImportTable(Tabulon::CSQLite3Conn& conn, const SchemaObject& table, const MergeKeys& mergeKeys)
{
    if (!Exists(conn, "table", table.name)) {
        conn.Execute(table.sql);
        // The text comes from the source file and may name something other than the row it was
        // stored under. Without this second look the mismatch would surface later as a confusing
        // column error.
        if (!Exists(conn, "table", table.name))
            throw std::runtime_error("the definition of table " + table.name + " creates another table");
    }

    // Indexes come before the choice of key below, so a unique index brought from the source can
    // itself become the merge key. Those without SQL text are the automatic ones, which SQLite
    // makes along with the table.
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
    const std::vector<Column> destColumns = Columns(conn, "main", table.name);
    // Leaving this column out of the shared list lets the destination assign fresh ids. A caller's
    // merge key that names it therefore fails the check below.
    const std::string strRowId = RowIdColumn(destColumns);
    std::set<std::string> destNames;
    for (const Column& column : destColumns)
        destNames.insert(column.name);
    std::vector<std::string> shared;
    for (const Column& column : Columns(conn, kSourceSchema, table.name)) {
        if (destNames.count(column.name) && column.name != strRowId)
            shared.push_back(column.name);
    }
    if (shared.empty())
        throw std::runtime_error("table " + table.name + " shares no column with the destination");

    const std::string dest = "main." + QuoteName(table.name);
    const std::string source = std::string(kSourceSchema) + "." + QuoteName(table.name);
    const int64_t i64SourceRows = Count(conn, source);

    auto given = mergeKeys.find(table.name);
    // An entry given by the caller wins even when its column list is empty: the table is then
    // appended to, although it may have a unique index.
    std::vector<std::string> key = given != mergeKeys.end() ? given->second : UniqueKey(conn, table.name);
    for (const std::string& name : key) {
        if (std::find(shared.begin(), shared.end(), name) == shared.end())
            throw std::runtime_error("merge key column " + name + " of table " + table.name + " is missing");
    }

    if (key.empty()) {
        conn.Execute("INSERT INTO " + dest + " (" + Joined(shared) + ") SELECT " + Joined(shared) + " FROM " +
                     source + " ORDER BY rowid");
        // A constraint declared ON CONFLICT IGNORE drops rows without an error, so the count is
        // what reveals a loss: 9 changes for 10 source rows fail the import.
        if (conn.Changes() != i64SourceRows)
            throw std::runtime_error("table " + table.name + ": " + std::to_string(conn.Changes()) + " of " +
                                     std::to_string(i64SourceRows) + " rows brought");
        return;
    }

    // Merge on the key: the first source row of each key counts.
    std::vector<std::string> values;
    for (const std::string& name : shared) {
        if (std::find(key.begin(), key.end(), name) == key.end())
            values.push_back(name);
    }
    // GROUP BY puts NULL keys in one group, which agrees with the IS comparison in KeyMatch.
    // Source rows 1 (A, 5), 2 (A, 6) and 3 (B, 7), keyed on the letter, leave rows 1 and 3.
    const std::string firstOfKey = "s.rowid IN (SELECT min(rowid) FROM " + source + " GROUP BY " + Joined(key) + ")";
    // When the key covers all shared columns, matching rows are already equal and there is nothing
    // to set.
    if (!values.empty()) {
        // The subquery takes the lowest source rowid, the same row firstOfKey would pick: a
        // destination row (A, 9) becomes (A, 5). Without the EXISTS condition, destination rows
        // absent from the source would have their values set to NULL.
        conn.Execute("UPDATE " + dest + " SET (" + Joined(values) + ") = (SELECT " + Joined(values, "s.") +
                     " FROM " + source + " s WHERE " + KeyMatch(key, "s", dest) + " ORDER BY s.rowid LIMIT 1) " +
                     "WHERE EXISTS (SELECT 1 FROM " + source + " s WHERE " + KeyMatch(key, "s", dest) + ")");
    }
    // Adds only keys the destination lacks. In the same example A is already there, so just (B, 7)
    // is inserted.
    conn.Execute("INSERT INTO " + dest + " (" + Joined(shared) + ") SELECT " + Joined(shared, "s.") + " FROM " +
                 source + " s WHERE " + firstOfKey + " AND NOT EXISTS (SELECT 1 FROM " + dest + " d WHERE " +
                 KeyMatch(key, "d", "s") + ") ORDER BY s.rowid");
}

} // namespace

bool CDBUpdate::ImportData(const std::string& strSourcePath, const std::string& strDestPath,
                           const MergeKeys& mergeKeys)
{
    // ATTACH would create a missing source as an empty file.
    if (!Corvel::FileUtil::FileExists(strSourcePath)) {
        t_lastError = "source database not found: " + strSourcePath;
        return false;
    }

    Tabulon::CSQLite3Conn conn;
    try {
        conn.Open(strDestPath, true, std::string());
        // The path is bound as a value, so quotes in it need no escaping.
        conn.Execute(std::string("ATTACH DATABASE ? AS ") + kSourceSchema, {strSourcePath});
        if (!conn.Begin())
            throw std::runtime_error("cannot begin a transaction on " + strDestPath);
        const std::vector<SchemaObject> tables =
            ReadSchema(conn,
                       std::string("SELECT name, sql FROM ") + kSourceSchema +
                           ".sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                           "ORDER BY rowid",
                       {});
        // Tables, indexes and rows share the transaction, since SQLite can roll back CREATE
        // statements too. A failure in the last table also undoes the first.
        for (const SchemaObject& table : tables)
            ImportTable(conn, table, mergeKeys);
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
