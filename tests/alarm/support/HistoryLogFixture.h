#pragma once
// Shared by the history tests and the history benchmark: the module's
// database in a temporary data directory, filled with log rows.

#include "TestDataDir.h"

#include "logical/Database/ProcessAlarmLogRecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace KorvaneTest {

class CHistoryLogFixture
{
public:
    // Makes the database and points the module's connection at it.
    CHistoryLogFixture();
    bool IsValid() const { return m_bValid; }

    // Row i (0 .. iCount - 1) of a generated log, as InsertGeneratedRows writes it.
    static KorvanePlugin::ProcessAlarmLogRecord GeneratedRow(int i, int64_t i64FirstTime, int iStep = 1);
    // iCount rows GeneratedRow(0 ..), in one statement: quick enough for 150,000 rows.
    static bool InsertGeneratedRows(int iCount, int64_t i64FirstTime, int iStep = 1);
    static bool Insert(const KorvanePlugin::ProcessAlarmLogRecord& record);
    static std::vector<KorvanePlugin::ProcessAlarmLogRecord> ReadAll();
    static int64_t Count();

    const CTestDataDir& Dir() const { return m_dir; }

private:
    CTestDataDir m_dir;
    bool m_bValid = false;
};

} // namespace KorvaneTest
