#include "InsertAlarmLogTask.h"

#include "KorvaneLog.h"
#include "OptimizationLog.h"
#include "logical/Database/ProcessAlarmLogTable.h"

namespace KorvanePlugin {

CInsertAlarmLogTask::CInsertAlarmLogTask(const ProcessAlarmLogRecord& record) : m_record(record) {}

void CInsertAlarmLogTask::Run()
{
    ProcessAlarmLogTable::Insert(m_record);
    CKorvaneLog::PurgeOldLogIfDue();
    OptimizationLog();
}

} // namespace KorvanePlugin
