#pragma once

#include "logical/Database/ProcessAlarmLogRecord.h"

#include <corvel/Task.h>

#include <vector>

namespace KorvanePlugin {

// Writes the processed flags of alarms on the worker.
class CUpdateProcessStatusTask : public Corvel::CTask
{
public:
    CUpdateProcessStatusTask(const std::vector<ProcessAlarmLogRecord>& records, bool bProcessed);
    void Run() override;

private:
    std::vector<ProcessAlarmLogRecord> m_records;
    bool m_bProcessed = false;
};

} // namespace KorvanePlugin
