#pragma once
// The widget a playback library draws one tile's recorded video into: it holds the
// context menu, the playback controller and the delegates that draw over the video.

#include <gdi/Gdi.h>

#include <QFrame>
#include <QPointer>
#include <QVector>

namespace CalyxPlayWindow {

class CAbstractDrawDelegate;
class CBaseCameraPlaybackController;
class CBasePlayWndMenu;

class CBasePlayDisplayWnd : public QFrame
{
    Q_OBJECT
public:
    explicit CBasePlayDisplayWnd(QWidget* pParent = nullptr);
    ~CBasePlayDisplayWnd() override;

    virtual void SetMenu(QObject* pMenu);
    virtual void SetPlaybackController(QObject* pController);
    CBasePlayWndMenu* GetMenu() const;
    QObject* GetPlaybackController() const;

    // A delegate is held once; a digital-zoom delegate is wired to the display region.
    bool AddDrawDelegate(CAbstractDrawDelegate* pDelegate);
    CAbstractDrawDelegate* FindDrawDelegate(int iType) const;
    void OpenDraw(int iType);
    void CloseDraw(int iType);
    bool IsDrawOpened(int iType) const;
    void ResetDrawDelegate(int iType);
    void OpenAndStartDraw(int iType);

    void SetPictureSize(int iWidth, int iHeight);
    void GetPictureSize(int* pWidth, int* pHeight) const;

    // The playback library's drawing callback (its drawing thread): the delegate in pUser draws.
    static void DrawCallback(int iPort, HDC hDc, void* pUser);

signals:
    void SignalPlaybackDisplayWndSizeChanged();
    void SignalPlaybackEagleStateChanged(bool bState);

public slots:
    void OnCloseAllDraw();
    void OnResetEagleState(bool bState);
    void OnPopupMenu();

protected slots:
    void OnSetDisplayRegion(float fLefPer, float fTopPer, float fRightPer, float fBottomPer);
    void OnDigitalZoomChanged(bool bOpened);
    void OnResetDigitalZoomState();

protected:
    void resizeEvent(QResizeEvent* pEvent) override;
    // The bound controller when it is a camera playback controller.
    CBaseCameraPlaybackController* CameraController() const;
    // Unregisters the drawing callback of a live controller.
    void UnregisterDrawFun();

private:
    void OnDelegateDestroyed(QObject* pDelegate);

    QPointer<CBasePlayWndMenu> m_pMenu;
    QPointer<QObject> m_pPlaybackController;
    QVector<QPointer<CAbstractDrawDelegate>> m_vecDrawDelegates;
    int m_iPictureWidth = 0;
    int m_iPictureHeight = 0;
};

} // namespace CalyxPlayWindow
