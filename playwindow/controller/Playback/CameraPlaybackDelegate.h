#pragma once

#include "AbstractCameraPlaybackDelegate.h"

namespace CalyxPlayWindow {

// Tells the operator when a camera's playback has come to its end.
class CCameraPlaybackDelegate : public CAbstractCameraPlaybackDelegate
{
    Q_OBJECT

public:
    static constexpr int kPlaybackEnded = 6;

    using CAbstractCameraPlaybackDelegate::CAbstractCameraPlaybackDelegate;

    void HandlePlaybackEvent(const CPlaybackRemoteEvent& event) override;
};

} // namespace CalyxPlayWindow
