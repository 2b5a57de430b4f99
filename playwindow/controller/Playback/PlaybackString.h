#pragma once

#include <QCoreApplication>
#include <QString>

namespace CalyxPlayWindow {

// Texts the playback classes share.
class CPlaybackString
{
    Q_DECLARE_TR_FUNCTIONS(CPlaybackString)

public:
    QString GetDiskFullText() const;
    QString GetTimeRangeText() const;
    QString GetNoDownloadRightText() const;
};

} // namespace CalyxPlayWindow
