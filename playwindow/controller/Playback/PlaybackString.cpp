#include "PlaybackString.h"

namespace CalyxPlayWindow {

QString CPlaybackString::GetDiskFullText() const
{
    return tr("Insufficient HDD space.");
}

QString CPlaybackString::GetTimeRangeText() const
{
    return tr("The start time can't be later than or equal to end time.");
}

QString CPlaybackString::GetNoDownloadRightText() const
{
    return tr("No permission on remote download.");
}

} // namespace CalyxPlayWindow
