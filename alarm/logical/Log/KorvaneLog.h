#pragma once

#include "logical/Database/ProcessAlarmLogRecord.h"

#include <cstdint>
#include <vector>

namespace KorvanePlugin {

// The alarm-log service. Inserts and status updates run as tasks on the log
// worker, so the GUI thread never waits for the database; more than 20 waiting
// tasks are run inside one transaction (see OptimizationLog). Rows older than
// 30 days are purged at Init and then with the first insert a day after the
// last purge.
class CKorvaneLog
{
public:
    virtual ~CKorvaneLog();

    // Starts the worker and purges at once, on the calling thread.
    static void Init();
    // Stops the worker once every queued task has run.
    static void Uninit();

    static void InsertLog(const ProcessAlarmLogRecord& record);
    static void UpdateProcessStatus(const std::vector<ProcessAlarmLogRecord>& records, bool bProcessed);

    // Rows of [start, end] appended to records, on the calling thread. false
    // without reading when start or end is -1, or when the read fails.
    static bool Search(std::vector<ProcessAlarmLogRecord>& records, int64_t i64Start, int64_t i64End,
                       const std::vector<int>& filter, int iBatchSize);

    static void PurgeOldLog();
    // The worker's purge: only when the clock has passed the next purge time.
    static void PurgeOldLogIfDue();

private:
    CKorvaneLog() = default;
    struct Holder;
};

} // namespace KorvanePlugin
