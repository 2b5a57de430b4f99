#pragma once

#include "logical/Database/ProcessAlarmLogRecord.h"

#include <corvel/Task.h>

namespace KorvanePlugin {

// Writes one alarm to the log on the worker; purges old rows when a purge is due.
class CInsertAlarmLogTask : public Corvel::CTask
{
public:
    explicit CInsertAlarmLogTask(const ProcessAlarmLogRecord& record);
    void Run() override;

private:
    ProcessAlarmLogRecord m_record;
};

} // namespace KorvanePlugin
