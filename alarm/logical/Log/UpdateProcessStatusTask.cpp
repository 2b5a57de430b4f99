/*
 * Carries its own copy of the alarm records to the log worker, writes their processed flag there,
 * then has OptimizationLog check the queue.
 */
#include "UpdateProcessStatusTask.h"

#include "OptimizationLog.h"
#include "logical/Database/ProcessAlarmLogTable.h"

namespace KorvanePlugin {

CUpdateProcessStatusTask::CUpdateProcessStatusTask(const std::vector<ProcessAlarmLogRecord>& records, bool bProcessed)
    : m_records(records), m_bProcessed(bProcessed)
{
}

void CUpdateProcessStatusTask::Run()
{
    // The lambda owns copies because a batch keeps the write until its commit, after Run has
    // returned.
    RunLogWrite([records = m_records, bProcessed = m_bProcessed] {
        ProcessAlarmLogTable::UpdateProcessed(records, bProcessed);
    });
    OptimizationLog();
}

} // namespace KorvanePlugin
