#pragma once
// Something a playback display window switches on to let the user draw over
// the playing video. Input arrives on the GUI thread; Draw is called by the
// playback library on its drawing thread for every frame.

#include <gdi/Gdi.h>
#include <sonivar/PlayerTypes.h>

#include <QObject>
#include <QVector>

class QWidget;

namespace CalyxPlayWindow {

class CAbstractDrawDelegate : public QObject
{
    Q_OBJECT
public:
    explicit CAbstractDrawDelegate(QObject* pParent = nullptr);
    ~CAbstractDrawDelegate() override;

    virtual int GetDrawType() = 0;
    virtual bool Open(QWidget* pWindow) = 0;
    virtual void Close() = 0;
    virtual bool IsOpened() = 0;
    virtual void Start() = 0;
    virtual void Reset() = 0;
    virtual void Draw(int iPort, HDC hDc, void* pUser) = 0;

signals:
    // The shapes the playback library draws over the video, window pixels.
    void SignalDrawDigitalZoom(const QVector<Sonivar::Sharp>& vsSharp);
};

} // namespace CalyxPlayWindow
