/*
 * Inserts, updates, reads and purges alarm log rows through the shared connection. Times are bound
 * as date-time text in every statement and converted back to seconds when rows are read. Nothing
 * here begins or commits a transaction, so the log worker can group many of these writes into one
 * batch.
 */
#include "ProcessAlarmLogTable.h"

#include "CurrentKorvaneDBConn.h"

#include <corvel/TimeUtil.h>

namespace KorvanePlugin {

namespace {

const char* const kInsertSql =
    "INSERT INTO ProcessAlarmLog (OccurTime, StrGUID, Address, DeviceName, CIDCode, UserType, UserName, Zone, "
    "Partition, Channel, CIDEventType, IsProcessed)VALUES (?,?,?,?,?,?,?,? ,? ,? ,? ,?) ";
// Matches by content instead of id, because a record not read back from the database still has id
// -1. Partition and channel take no part in the match.
const char* const kUpdateSql =
    "UPDATE ProcessAlarmLog SET IsProcessed = ? WHERE OccurTime = ? AND StrGUID = ? AND CIDCode = ? AND Zone = ?;";
const char* const kSelectSql = "SELECT * FROM ProcessAlarmLog WHERE (OccurTime >= ? AND OccurTime <= ?)";
const char* const kSelectLimitSql =
    "SELECT * FROM ProcessAlarmLog WHERE (OccurTime >= ? AND OccurTime <= ?) LIMIT ?";
const char* const kDeleteSql = "DELETE FROM ProcessAlarmLog WHERE OccurTime < ? ";

// Column order of "SELECT *".
enum Column
{
    // Counts from 0 in the table's own column order, id first. A column added in the middle of the
    // table would shift every later index.
    ColumnID,
    ColumnOccurTime,
    ColumnStrGUID,
    ColumnAddress,
    ColumnDeviceName,
    ColumnCIDCode,
    ColumnUserType,
    ColumnUserName,
    ColumnZone,
    ColumnPartition,
    ColumnChannel,
    ColumnCIDEventType,
    ColumnIsProcessed,
};

// Insert, update, range and purge must all use this one conversion: the update finds its row only
// if the text equals what the insert stored.
Tabulon::CSQLite3Value TimeText(int64_t i64Time)
{
    return Corvel::TimeUtil::TimeT2StrDatetime(i64Time);
}

Tabulon::CSQLite3Value Int(int64_t iValue)
{
    return iValue;
}

} // namespace

bool ProcessAlarmLogTable::Insert(const ProcessAlarmLogRecord& record)
{
    // The 12 values must stay in the order of the column list in kInsertSql. The record's id is
    // left out, as the database assigns it.
    return CCurrentKorvaneDBConn::Instance()->ExecuteNoThrow(
        kInsertSql, {TimeText(record.m_i64OccurTime), record.m_strGUID, record.m_strAddress, record.m_strDeviceName,
                     record.m_strCIDCode, Int(record.m_iUserType), record.m_strUserName, Int(record.m_iZone),
                     Int(record.m_iPartition), Int(record.m_iChannel), Int(record.m_iCIDEventType),
                     Int(record.m_bIsProcessed ? 1 : 0)});
}

int ProcessAlarmLogTable::UpdateProcessed(const std::vector<ProcessAlarmLogRecord>& records, bool /*bProcessed*/)
{
    CCurrentKorvaneDBConn* pConn = CCurrentKorvaneDBConn::Instance();
    int iDone = 0;
    // A failed record does not stop the rest: with 5 records and one failing statement, the other
    // 4 are written and the result is 4.
    for (const ProcessAlarmLogRecord& record : records) {
        if (pConn->ExecuteNoThrow(kUpdateSql, {Int(record.m_bIsProcessed ? 1 : 0), TimeText(record.m_i64OccurTime),
                                               record.m_strGUID, record.m_strCIDCode, Int(record.m_iZone)}))
            ++iDone;
    }
    return iDone;
}

bool ProcessAlarmLogTable::Select(std::vector<ProcessAlarmLogRecord>& records, int64_t i64Start, int64_t i64End,
                                  const std::vector<int>& /*filter*/, int iBatchSize)
{
    CCurrentKorvaneDBConn* pConn = CCurrentKorvaneDBConn::Instance();
    Tabulon::CSQLite3Recordset recordset;
    // The search never keeps more than it asks for: a bounded read keeps a huge
    // range from filling memory.
    const char* const pszSql = iBatchSize > 0 ? kSelectLimitSql : kSelectSql;
    Tabulon::CSQLite3Params params{TimeText(i64Start), TimeText(i64End)};
    // Only the LIMIT statement has a third placeholder, so this condition must match the one that
    // picked the text. A batch size of 500 binds 500; 0 or less reads the whole range.
    if (iBatchSize > 0)
        params.emplace_back(int64_t(iBatchSize));
    if (!pConn->ExecuteNoThrow(pszSql, recordset, params))
        return false;

    // Rows gather here first, so an error halfway through reading leaves the caller's records
    // untouched.
    std::vector<ProcessAlarmLogRecord> rows;
    try {
        for (; !recordset.IsEOF(); recordset.Next()) {
            rows.emplace_back(recordset.GetInt(ColumnID), recordset.GetDateTime(ColumnOccurTime),
                              recordset.GetString(ColumnStrGUID), recordset.GetString(ColumnAddress),
                              recordset.GetString(ColumnDeviceName), recordset.GetString(ColumnCIDCode),
                              recordset.GetInt(ColumnUserType), recordset.GetString(ColumnUserName),
                              recordset.GetInt(ColumnZone), recordset.GetInt(ColumnPartition),
                              recordset.GetInt(ColumnChannel), recordset.GetInt(ColumnCIDEventType),
                              recordset.GetInt(ColumnIsProcessed) != 0);
        }
    } catch (const Tabulon::CSQlite3Error& error) {
        // Errors thrown while fetching rows arise after ExecuteNoThrow has returned, so they are
        // caught and logged here, under the same statement text.
        pConn->LogStatementError(error, pszSql);
        return false;
    }
    // Appends behind what the caller already holds, moving the strings instead of copying them.
    records.insert(records.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    return true;
}

bool ProcessAlarmLogTable::DeleteBefore(int64_t i64Time)
{
    return CCurrentKorvaneDBConn::Instance()->ExecuteNoThrow(kDeleteSql, {TimeText(i64Time)});
}

} // namespace KorvanePlugin
