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
    ProcessAlarmLogTable::UpdateProcessed(m_records, m_bProcessed);
    OptimizationLog();
}

} // namespace KorvanePlugin
