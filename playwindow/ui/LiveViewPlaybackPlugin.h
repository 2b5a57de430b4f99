#pragma once

#include <cstdint>

namespace CalyxPlayWindow {

// Supplies the time window of a play window's instant playback, in seconds since 1970 (UTC).
class CLiveViewPlaybackPlugin
{
public:
    virtual ~CLiveViewPlaybackPlugin() = default;
    // The earliest time the playback may show.
    virtual int64_t GetStartTime() = 0;
    virtual int64_t GetEndTime() = 0;
    // Where playback starts, before the play window's offset is applied.
    virtual int64_t GetPlayTime() = 0;
};

} // namespace CalyxPlayWindow
