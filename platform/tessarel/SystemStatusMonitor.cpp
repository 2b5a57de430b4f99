/*
 * Tells whether the disk holding the program has room for a snapshot or a recording, and passes on
 * the report of a full record disk as a signal.
 */
#include "SystemStatusMonitor.h"
#include "Simulation.h"

#include <corvel/FileUtil.h>

#include <QStorageInfo>
#include <QString>

namespace {
// Below this much free space a snapshot or a recording is refused.
constexpr qint64 kMinSnapshotBytes = 50LL * 1024 * 1024;
// 1 GiB, against 50 MiB for a snapshot.
constexpr qint64 kMinRecordBytes = 1024LL * 1024 * 1024;

bool Enough(qint64 minBytes)
{
    const int forced = Tessarel::Simulation::ForcedDiskSpace();
    // A forced state skips the measurement.
    if (forced >= 0)
        return forced != 0;
    QStorageInfo storage(QString::fromStdString(Corvel::FileUtil::GetCurExeDirUtf8()));
    // A volume that cannot be determined counts as having enough space.
    return !storage.isValid() || storage.bytesAvailable() >= minBytes;
}
} // namespace

CSystemStatusMonitor* CSystemStatusMonitor::Instance()
{
    static CSystemStatusMonitor monitor;
    return &monitor;
}

bool CSystemStatusMonitor::IsSnapshotSpaceEnough() { return Enough(kMinSnapshotBytes); }
bool CSystemStatusMonitor::IsRecordSapceEnough() { return Enough(kMinRecordBytes); }

void CSystemStatusMonitor::ReportRecordSpaceNotEnough() { emit SignalRecordSpaceNotEnough(); }
