/*
 * Accepts playback events and does nothing with them.
 */
#include "EventPlaybackDelegate.h"

namespace CalyxPlayWindow {

void CEventPlaybackDelegate::HandlePlaybackEvent(const CPlaybackRemoteEvent& /*event*/)
{
}

} // namespace CalyxPlayWindow
