#pragma once

#include <QObject>

namespace CalyxPlayWindow {

class CPlaybackRemoteEvent;

// Receives every playback notification after the controller has handled it.
class CAbstractCameraPlaybackDelegate : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void HandlePlaybackEvent(const CPlaybackRemoteEvent& event) = 0;
};

} // namespace CalyxPlayWindow
