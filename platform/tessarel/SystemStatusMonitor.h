#pragma once

// Disk space for snapshots and recordings.
class CSystemStatusMonitor
{
public:
    static CSystemStatusMonitor* Instance();

    bool IsSnapshotSpaceEnough();
    bool IsRecordSapceEnough();

private:
    CSystemStatusMonitor() = default;
};
