/*
 * Prepares the database of the history tests and fills and reads its ProcessAlarmLog table. The
 * constructor creates a database in the fixture's directory and then reopens the shared
 * connection, through which the static functions work, so a fixture has to exist before they are
 * called. Large sets of rows are generated inside SQLite by one statement; the same formulas exist
 * in C++ for single rows.
 */
#include "HistoryLogFixture.h"

#include "logical/CIDReportFilter.h"
#include "logical/Database/CurrentKorvaneDBConn.h"
#include "logical/Database/CurrentKorvaneDBConnTesting.h"
#include "logical/Database/ProcessAlarmLogTable.h"

#include <limits>

namespace KorvaneTest {

namespace {

// Eight codes a row: Alarm, Exception, Recover, Operation, Alarm, Operation,
// Exception, and one outside the catalogue.
const char* const kCodes[8] = {"1103", "1137", "3103", "1401", "1110", "3401", "1301", "1104"};

// Keep in step with kCodes and GeneratedRow(), which give row x the same values. The placeholders
// are count, first time and step, in that order. Row 9, for example, gets code 1137 (9 % 8 = 1),
// device 2 (9 % 7), zone -1 and partition 1.
const char* const kInsertGenerated =
    "INSERT INTO ProcessAlarmLog (OccurTime, StrGUID, Address, DeviceName, CIDCode, UserType, UserName, Zone, "
    "Partition, Channel, CIDEventType, IsProcessed) "
    "WITH RECURSIVE n(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM n WHERE x + 1 < ?) "
    "SELECT datetime(? + x * ?, 'unixepoch'), '{DEV-' || (x % 7) || '}', '10.0.0.' || (x % 7), "
    "'Panel ' || (x % 7), "
    "CASE x % 8 WHEN 0 THEN '1103' WHEN 1 THEN '1137' WHEN 2 THEN '3103' WHEN 3 THEN '1401' "
    "WHEN 4 THEN '1110' WHEN 5 THEN '3401' WHEN 6 THEN '1301' ELSE '1104' END, "
    "x % 5, 'user' || (x % 3), CASE WHEN x % 10 = 9 THEN -1 ELSE x % 16 END, x % 4, 1, "
    "CASE x % 8 WHEN 0 THEN 1 WHEN 1 THEN 2 WHEN 2 THEN 3 WHEN 3 THEN 4 WHEN 4 THEN 1 WHEN 5 THEN 4 "
    "WHEN 6 THEN 2 ELSE 0 END, "
    "CASE WHEN x % 3 = 0 THEN 1 ELSE 0 END FROM n";

} // namespace

CHistoryLogFixture::CHistoryLogFixture()
{
    if (!m_dir.IsValid() || !m_dir.CreateDatabase())
        return;
    KorvanePlugin::Testing::ReopenCurrentKorvaneDB();
    m_bValid = KorvanePlugin::CCurrentKorvaneDBConn::Instance()->IsOpen();
}

KorvanePlugin::ProcessAlarmLogRecord CHistoryLogFixture::GeneratedRow(int i, int64_t i64FirstTime, int iStep)
{
    const std::string strCode = kCodes[i % 8];
    const std::string strDevice = std::to_string(i % 7);
    return KorvanePlugin::ProcessAlarmLogRecord(
        -1, i64FirstTime + int64_t(i) * iStep, "{DEV-" + strDevice + "}", "10.0.0." + strDevice, "Panel " + strDevice,
        strCode, i % 5, "user" + std::to_string(i % 3), i % 10 == 9 ? -1 : i % 16, i % 4, 1,
        KorvanePlugin::GetCIDAlarmCategory(std::stoi(strCode)), i % 3 == 0);
}

bool CHistoryLogFixture::InsertGeneratedRows(int iCount, int64_t i64FirstTime, int iStep)
{
    // The recursive query emits its seed row x = 0 before it tests the limit, so a count of 0
    // would still insert one row.
    if (iCount <= 0)
        return true;
    return KorvanePlugin::CCurrentKorvaneDBConn::Instance()->ExecuteNoThrow(
        kInsertGenerated, {int64_t{iCount}, i64FirstTime, int64_t{iStep}});
}

bool CHistoryLogFixture::Insert(const KorvanePlugin::ProcessAlarmLogRecord& record)
{
    return KorvanePlugin::ProcessAlarmLogTable::Insert(record);
}

// The range ends at 2147483647 seconds, so rows logged later than that are not returned.
std::vector<KorvanePlugin::ProcessAlarmLogRecord> CHistoryLogFixture::ReadAll()
{
    std::vector<KorvanePlugin::ProcessAlarmLogRecord> rows;
    // A batch size of 0 reads every row of the range.
    KorvanePlugin::ProcessAlarmLogTable::Select(rows, 0, std::numeric_limits<int32_t>::max(), {}, 0);
    return rows;
}

// -1 marks a failed query; an empty table gives 0.
int64_t CHistoryLogFixture::Count()
{
    Tabulon::CSQLite3Recordset recordset;
    if (!KorvanePlugin::CCurrentKorvaneDBConn::Instance()->ExecuteNoThrow("SELECT COUNT(*) FROM ProcessAlarmLog",
                                                                          recordset) ||
        recordset.IsEOF())
        return -1;
    return recordset.GetInt64(0);
}

} // namespace KorvaneTest
