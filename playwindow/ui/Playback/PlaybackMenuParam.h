#pragma once

#include <QDateTime>
#include <QMetaType>

namespace CalyxPlayWindow {

// One choice in the playback menu: the entry's id, the moment to jump to
// (precise positioning) and the device codes of a transcoding.
struct PlaybackMenuParam
{
    int iActionId = 0;
    QDateTime dtDateTime;
    int iResolution = 0;
    int iBitRate = 0;
    int iFrameRate = 0;

    bool operator==(const PlaybackMenuParam& other) const;
    bool operator!=(const PlaybackMenuParam& other) const { return !(*this == other); }
};

// Registers the record under the name queued connections look it up by.
void RegisterPlaybackMenuParam();

} // namespace CalyxPlayWindow

Q_DECLARE_METATYPE(CalyxPlayWindow::PlaybackMenuParam)
