#pragma once

#include "NotifyInfo.h"

namespace Retrova {

// Receives a playback object's notifications on its worker thread.
class CPlaybackObserver
{
public:
    virtual ~CPlaybackObserver() = default;
    virtual void OnPlaybackNotify(const PlaybackNotifyInfo* pInfo) = 0;
};

} // namespace Retrova
