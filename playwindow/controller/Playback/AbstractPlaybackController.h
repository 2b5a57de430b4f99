#pragma once

#include <sonivar/PlayerTypes.h>

#include <QObject>

namespace CalyxPlayWindow {

// What the draw delegates need of a playback: its play port, the drawing callback
// and the displayed region.
class CAbstractPlaybackController : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~CAbstractPlaybackController() override = default;

    virtual int GetPort() = 0;
    virtual bool RegisterDrawFun(Sonivar::DrawFun pfnDraw, void* pUser, unsigned int uValue) = 0;
    virtual bool SetDisplayRegion(float fLeft, float fTop, float fRight, float fBottom) = 0;
};

} // namespace CalyxPlayWindow
