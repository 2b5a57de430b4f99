#include "PlaybackMenuParam.h"

namespace CalyxPlayWindow {

bool PlaybackMenuParam::operator==(const PlaybackMenuParam& other) const
{
    return iActionId == other.iActionId && dtDateTime == other.dtDateTime && iResolution == other.iResolution &&
           iBitRate == other.iBitRate && iFrameRate == other.iFrameRate;
}

void RegisterPlaybackMenuParam()
{
    qRegisterMetaType<PlaybackMenuParam>("CalyxPlayWindow::PlaybackMenuParam");
}

} // namespace CalyxPlayWindow
