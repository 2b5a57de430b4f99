#include "BasePlayDisplayWnd.h"

#include "AbstractDrawDelegate.h"
#include "BasePlayWndMenu.h"
#include "DigitalZoomDelegate.h"

#include <controller/Playback/BaseCameraPlaybackController.h>

#include <QCursor>
#include <QResizeEvent>

namespace CalyxPlayWindow {

namespace {
constexpr float kFullPicture = -1.f;
constexpr unsigned int kNoDrawFlag = 0;
} // namespace

CBasePlayDisplayWnd::CBasePlayDisplayWnd(QWidget* pParent) : QFrame(pParent)
{
    setFrameShape(QFrame::NoFrame);
}

CBasePlayDisplayWnd::~CBasePlayDisplayWnd()
{
    // The delegates are children and go after this destructor: no frame may reach them then.
    OnCloseAllDraw();
    for (const QPointer<CAbstractDrawDelegate>& pDelegate : qAsConst(m_vecDrawDelegates)) {
        if (pDelegate)
            disconnect(pDelegate, nullptr, this, nullptr);
    }
    if (m_pPlaybackController)
        disconnect(m_pPlaybackController, nullptr, this, nullptr);
}

void CBasePlayDisplayWnd::SetMenu(QObject* pMenu)
{
    m_pMenu = qobject_cast<CBasePlayWndMenu*>(pMenu);
}

void CBasePlayDisplayWnd::SetPlaybackController(QObject* pController)
{
    m_pPlaybackController = pController;
}

CBasePlayWndMenu* CBasePlayDisplayWnd::GetMenu() const
{
    return m_pMenu;
}

QObject* CBasePlayDisplayWnd::GetPlaybackController() const
{
    return m_pPlaybackController;
}

CBaseCameraPlaybackController* CBasePlayDisplayWnd::CameraController() const
{
    return qobject_cast<CBaseCameraPlaybackController*>(m_pPlaybackController);
}

bool CBasePlayDisplayWnd::AddDrawDelegate(CAbstractDrawDelegate* pDelegate)
{
    if (!pDelegate)
        return false;
    for (const QPointer<CAbstractDrawDelegate>& pHeld : qAsConst(m_vecDrawDelegates)) {
        if (pHeld == pDelegate)
            return true;
    }
    m_vecDrawDelegates.append(pDelegate);
    connect(pDelegate, &QObject::destroyed, this, &CBasePlayDisplayWnd::OnDelegateDestroyed);
    if (pDelegate->GetDrawType() == CDigitalZoomDelegate::kDrawTypeDigitalZoom) {
        auto* pZoom = qobject_cast<CDigitalZoomDelegate*>(pDelegate);
        if (pZoom) {
            connect(pZoom, &CDigitalZoomDelegate::SignalDigitalZoomRegion, this,
                    &CBasePlayDisplayWnd::OnSetDisplayRegion);
            connect(pZoom, &CDigitalZoomDelegate::SignalDigitalZoomChanged, this,
                    &CBasePlayDisplayWnd::OnDigitalZoomChanged);
        }
    }
    return true;
}

CAbstractDrawDelegate* CBasePlayDisplayWnd::FindDrawDelegate(int iType) const
{
    for (const QPointer<CAbstractDrawDelegate>& pDelegate : m_vecDrawDelegates) {
        if (pDelegate && pDelegate->GetDrawType() == iType)
            return pDelegate;
    }
    return nullptr;
}

void CBasePlayDisplayWnd::UnregisterDrawFun()
{
    if (auto* pController = qobject_cast<CAbstractPlaybackController*>(m_pPlaybackController))
        pController->RegisterDrawFun(nullptr, nullptr, kNoDrawFlag);
}

void CBasePlayDisplayWnd::OnDelegateDestroyed(QObject* /*pDelegate*/)
{
    // The library may still hold the dead delegate as the callback's user data.
    UnregisterDrawFun();
}

void CBasePlayDisplayWnd::OpenDraw(int iType)
{
    auto* pController = qobject_cast<CAbstractPlaybackController*>(m_pPlaybackController);
    if (!pController)
        return;
    OnCloseAllDraw();
    CAbstractDrawDelegate* pDelegate = FindDrawDelegate(iType);
    if (!pDelegate)
        return;
    pController->RegisterDrawFun(&CBasePlayDisplayWnd::DrawCallback, pDelegate, kNoDrawFlag);
    pDelegate->Open(this);
}

void CBasePlayDisplayWnd::CloseDraw(int iType)
{
    CAbstractDrawDelegate* pDelegate = FindDrawDelegate(iType);
    if (!pDelegate)
        return;
    UnregisterDrawFun();
    pDelegate->Close();
}

bool CBasePlayDisplayWnd::IsDrawOpened(int iType) const
{
    CAbstractDrawDelegate* pDelegate = FindDrawDelegate(iType);
    return pDelegate && pDelegate->IsOpened();
}

void CBasePlayDisplayWnd::ResetDrawDelegate(int iType)
{
    if (CAbstractDrawDelegate* pDelegate = FindDrawDelegate(iType))
        pDelegate->Reset();
}

void CBasePlayDisplayWnd::OpenAndStartDraw(int iType)
{
    OpenDraw(iType);
    if (CAbstractDrawDelegate* pDelegate = FindDrawDelegate(iType))
        pDelegate->Start();
}

void CBasePlayDisplayWnd::SetPictureSize(int iWidth, int iHeight)
{
    m_iPictureWidth = iWidth;
    m_iPictureHeight = iHeight;
    emit SignalPlaybackDisplayWndSizeChanged();
}

void CBasePlayDisplayWnd::GetPictureSize(int* pWidth, int* pHeight) const
{
    if (pWidth)
        *pWidth = m_iPictureWidth;
    if (pHeight)
        *pHeight = m_iPictureHeight;
}

void CBasePlayDisplayWnd::resizeEvent(QResizeEvent* pEvent)
{
    QFrame::resizeEvent(pEvent);
    // The picture fills the window, so positions over it are fractions of the widget size.
    SetPictureSize(pEvent->size().width(), pEvent->size().height());
}

void CBasePlayDisplayWnd::DrawCallback(int iPort, HDC hDc, void* pUser)
{
    if (pUser)
        static_cast<CAbstractDrawDelegate*>(pUser)->Draw(iPort, hDc, pUser);
}

void CBasePlayDisplayWnd::OnCloseAllDraw()
{
    // A copy: closing a delegate may reach back into this window.
    const QVector<QPointer<CAbstractDrawDelegate>> vecDelegates = m_vecDrawDelegates;
    for (const QPointer<CAbstractDrawDelegate>& pDelegate : vecDelegates) {
        if (!pDelegate)
            continue;
        UnregisterDrawFun();
        pDelegate->Close();
    }
}

void CBasePlayDisplayWnd::OnResetEagleState(bool bState)
{
    emit SignalPlaybackEagleStateChanged(bState);
}

void CBasePlayDisplayWnd::OnPopupMenu()
{
    if (m_pMenu)
        m_pMenu->Exec(QCursor::pos());
}

void CBasePlayDisplayWnd::OnSetDisplayRegion(float fLefPer, float fTopPer, float fRightPer, float fBottomPer)
{
    auto* pController = qobject_cast<CAbstractPlaybackController*>(m_pPlaybackController);
    if (!pController)
        return;
    if (pController->SetDisplayRegion(fLefPer, fTopPer, fRightPer, fBottomPer))
        return;
    CAbstractDrawDelegate* pZoom = FindDrawDelegate(CDigitalZoomDelegate::kDrawTypeDigitalZoom);
    if (!pZoom)
        return;
    pZoom->Reset();
    pController->SetDisplayRegion(kFullPicture, kFullPicture, kFullPicture, kFullPicture);
}

void CBasePlayDisplayWnd::OnDigitalZoomChanged(bool bOpened)
{
    if (m_pMenu)
        m_pMenu->SetDigitalZoomState(bOpened);
}

void CBasePlayDisplayWnd::OnResetDigitalZoomState()
{
    if (CAbstractDrawDelegate* pZoom = FindDrawDelegate(CDigitalZoomDelegate::kDrawTypeDigitalZoom))
        pZoom->Reset();
}

} // namespace CalyxPlayWindow
