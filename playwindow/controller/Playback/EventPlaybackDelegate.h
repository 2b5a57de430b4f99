#pragma once

#include "AbstractCameraPlaybackDelegate.h"

namespace CalyxPlayWindow {

// The delegate of event playback, which needs nothing after the controller.
class CEventPlaybackDelegate : public CAbstractCameraPlaybackDelegate
{
    Q_OBJECT

public:
    using CAbstractCameraPlaybackDelegate::CAbstractCameraPlaybackDelegate;

    void HandlePlaybackEvent(const CPlaybackRemoteEvent& event) override;
};

} // namespace CalyxPlayWindow
