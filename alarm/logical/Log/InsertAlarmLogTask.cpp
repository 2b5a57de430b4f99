/*
 * Runs one queued alarm insert on the log worker, then a due purge, then the check whether waiting
 * tasks need a batch.
 */
#include "InsertAlarmLogTask.h"

#include "KorvaneLog.h"
#include "OptimizationLog.h"
#include "logical/Database/ProcessAlarmLogTable.h"

namespace KorvanePlugin {

CInsertAlarmLogTask::CInsertAlarmLogTask(const ProcessAlarmLogRecord& record) : m_record(record) {}

void CInsertAlarmLogTask::Run()
{
    // The lambda owns a copy of the record, because an open batch keeps it and may run it again at
    // commit.
    RunLogWrite([record = m_record] { ProcessAlarmLogTable::Insert(record); });
    CKorvaneLog::PurgeOldLogIfDue();
    OptimizationLog();
}

} // namespace KorvanePlugin
