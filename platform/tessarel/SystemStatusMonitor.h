#pragma once

#include <QObject>

// Disk space for snapshots and recordings.
class CSystemStatusMonitor : public QObject
{
    Q_OBJECT
public:
    static CSystemStatusMonitor* Instance();

    bool IsSnapshotSpaceEnough();
    bool IsRecordSapceEnough();

    // The host's watch of the record disk found it full (tests: Simulation::ReportRecordSpaceNotEnough).
    void ReportRecordSpaceNotEnough();

signals:
    void SignalRecordSpaceNotEnough();

private:
    CSystemStatusMonitor() = default;
};
