#pragma once

#include "ProcessAlarmLogRecord.h"

#include <cstdint>
#include <vector>

namespace KorvanePlugin {

// The table ProcessAlarmLog: one row per alarm the module received.
class ProcessAlarmLogTable
{
public:
    // Writes one row; the database assigns its id.
    static bool Insert(const ProcessAlarmLogRecord& record);

    // Writes each record's own processed flag to the rows with its time, device
    // GUID, CID code and zone (all such rows). Returns the number of records
    // whose statement ran. bProcessed is the caller's and is not used.
    static int UpdateProcessed(const std::vector<ProcessAlarmLogRecord>& records, bool bProcessed);

    // Appends every row with start <= time <= end, in the database's order; on
    // a failure nothing is appended. A batch size above 0 is the most rows read,
    // the first ones in that order. The filter is not applied.
    static bool Select(std::vector<ProcessAlarmLogRecord>& records, int64_t i64Start, int64_t i64End,
                       const std::vector<int>& filter, int iBatchSize);

    // Deletes every row strictly older than the time.
    static bool DeleteBefore(int64_t i64Time);
};

} // namespace KorvanePlugin
