#include "BasePlaybackDisplayWnd.h"

#include "DigitalZoomDelegate.h"
#include "PlaybackEditTag.h"
#include "PlaybackMenuManager.h"

#include <controller/Playback/BaseCameraPlaybackController.h>
#include <controller/Playback/PlaybackThermometricData.h>

#include <calyxguitoolkit/Toolkit.h>
#include <pavosdk/PavoSDK.h>
#include <retrova/BasePlayback.h>
#include <sonivar/PlayBase.h>
#include <sonivar/Version.h>

#include <QMetaObject>
#include <QMouseEvent>
#include <QWheelEvent>

namespace CalyxPlayWindow {

namespace {

// The eagle-eye switch record: the enable byte, then the view's four parameters.
constexpr int32_t kEagleEyeParams[4] = {0, 1, 0, 1};
const char kWin64Build[] = "Win64";

PAVO_EAGLE_EYE_PARAM EagleEyeRecord(bool bOn)
{
    PAVO_EAGLE_EYE_PARAM record{};
    record.byEnable = bOn ? 1 : 0;
    for (int i = 0; i < 4; ++i)
        record.iParam[i] = kEagleEyeParams[i];
    return record;
}

} // namespace

CBasePlaybackDisplayWnd::CBasePlaybackDisplayWnd(CPlaybackMenuManager* pMenu, QWidget* pParent)
    : CBasePlayDisplayWnd(pParent)
{
    RegisterPlaybackMenuParam();
    SetPlaybackMenu(pMenu);
    AddDrawDelegate(new CDigitalZoomDelegate(this));
    connect(this, &CBasePlayDisplayWnd::SignalPlaybackEagleStateChanged, this,
            &CBasePlaybackDisplayWnd::OnPlaybackEagleStateChanged);
    // Nothing else sets the picture size: the resize that does must reach the thermometry.
    connect(this, &CBasePlayDisplayWnd::SignalPlaybackDisplayWndSizeChanged, this,
            &CBasePlaybackDisplayWnd::OnPlaybackDisplayWndSizeChanged);
    setAttribute(Qt::WA_AcceptTouchEvents);
}

CBasePlaybackDisplayWnd::~CBasePlaybackDisplayWnd() = default;

void CBasePlaybackDisplayWnd::SetPlaybackController(QObject* pController)
{
    CBasePlayDisplayWnd::SetPlaybackController(pController);
    CBaseCameraPlaybackController* pCamera = CameraController();
    if (!pCamera)
        return;
    pCamera->SetPlaybackWnd(this);
    pCamera->SetPlaybackMenu(m_pPlaybackMenu.data());
    connect(pCamera, &CBaseCameraPlaybackController::SignalSwitchFile, this,
            &CBasePlaybackDisplayWnd::OnResetDigitalZoomState, Qt::UniqueConnection);
    connect(pCamera, &CBaseCameraPlaybackController::SignalPlaybackStopped, this,
            &CBasePlaybackDisplayWnd::OnCloseAllDraw, Qt::UniqueConnection);
    connect(pCamera, &CBaseCameraPlaybackController::SignalEagleStateChanged, this,
            &CBasePlaybackDisplayWnd::OnResetEagleState, Qt::UniqueConnection);
}

void CBasePlaybackDisplayWnd::SetPlaybackMenu(QObject* pMenu)
{
    auto* pNew = qobject_cast<CPlaybackMenuManager*>(pMenu);
    if (!pNew)
        return;
    if (m_pPlaybackMenu)
        disconnect(m_pPlaybackMenu, &CPlaybackMenuManager::SignalPlaybackMenuTriggered, this,
                   &CBasePlaybackDisplayWnd::OnBasePlaybackDisplayMenu);
    SetMenu(pNew);
    m_pPlaybackMenu = pNew;
    connect(pNew, &CPlaybackMenuManager::SignalPlaybackMenuTriggered, this,
            &CBasePlaybackDisplayWnd::OnBasePlaybackDisplayMenu, Qt::UniqueConnection);
    if (CBaseCameraPlaybackController* pCamera = CameraController())
        pCamera->SetPlaybackMenu(pNew);
}

void CBasePlaybackDisplayWnd::SetSyncPlaybackGroup(QObject* pGroup)
{
    m_pSyncPlaybackGroup = pGroup;
}

CPlaybackMenuManager* CBasePlaybackDisplayWnd::GetPlaybackMenu() const
{
    return m_pPlaybackMenu;
}

QObject* CBasePlaybackDisplayWnd::GetSyncPlaybackGroup() const
{
    return m_pSyncPlaybackGroup;
}

bool CBasePlaybackDisplayWnd::IsGroupSyncing() const
{
    if (!m_pSyncPlaybackGroup)
        return false;
    bool bSyncing = false;
    QMetaObject::invokeMethod(m_pSyncPlaybackGroup, "IsSyncPlayback", Qt::DirectConnection,
                              Q_RETURN_ARG(bool, bSyncing));
    return bSyncing;
}

void CBasePlaybackDisplayWnd::SetPrecisePosition(const QDateTime& dtTime)
{
    const qint64 i64Time = qint64(dtTime.toTime_t());
    if (IsGroupSyncing()) {
        QMetaObject::invokeMethod(m_pSyncPlaybackGroup, "SetSyncPlaybackTime", Qt::DirectConnection,
                                  Q_ARG(qint64, i64Time));
        return;
    }
    if (CBaseCameraPlaybackController* pCamera = CameraController())
        pCamera->SetPlaybackTime(i64Time);
}

bool CBasePlaybackDisplayWnd::IsSupportEagleEye() const
{
    CBaseCameraPlaybackController* pCamera = CameraController();
    if (!pCamera)
        return false;
    if (QString::fromLatin1(Sonivar::SonivarLibVersion()).contains(QLatin1String(kWin64Build))) {
        Retrova::CBasePlayback* pPlayback = pCamera->GetPlayback();
        return pPlayback && pPlayback->GetPlayer()->IsSupportFishEyeAndEagleFuc();
    }
    return CalyxGUIToolkit::IsContainD3DDLL();
}

bool CBasePlaybackDisplayWnd::SwitchEagleEye(bool bOn)
{
    PAVO_EAGLE_EYE_PARAM record = EagleEyeRecord(bOn);
    CBaseCameraPlaybackController* pCamera = CameraController();
    return pCamera && pCamera->EagleEyeSwitch(kEagleEyeSwitchCommand, &record);
}

void CBasePlaybackDisplayWnd::OpenEagleEye()
{
    if (!CameraController())
        return;
    m_bEagleEyeOpened = SwitchEagleEye(true);
}

void CBasePlaybackDisplayWnd::CloseEagleEye()
{
    if (!CameraController())
        return;
    if (SwitchEagleEye(false)) {
        m_bEagleEyeOpened = false;
        m_bEagleDrag = false;
    }
}

void CBasePlaybackDisplayWnd::OnPlaybackEagleStateChanged(bool bState)
{
    if (bState)
        OpenEagleEye();
    else
        CloseEagleEye();
}

void CBasePlaybackDisplayWnd::SetThermometricHolder(CPlaybackThermometricData* pHolder)
{
    m_pThermometricHolder = pHolder;
    OnPlaybackDisplayWndSizeChanged();
}

void CBasePlaybackDisplayWnd::OnPlaybackDisplayWndSizeChanged()
{
    int iWidth = 0;
    int iHeight = 0;
    GetPictureSize(&iWidth, &iHeight);
    if (m_pThermometricHolder)
        m_pThermometricHolder->SetSize(iWidth, iHeight);
}

void CBasePlaybackDisplayWnd::OnBasePlaybackDisplayMenu(const PlaybackMenuParam& /*struPlaybackMenuParam*/) {}

void CBasePlaybackDisplayWnd::OnEditTagActionChanged() {}

void CBasePlaybackDisplayWnd::OnAddCustomTag(QString /*strTagTime*/, QString /*strTagName*/) {}

void CBasePlaybackDisplayWnd::OnSetPlaybackTime(time_t /*tmTime*/) {}

bool CBasePlaybackDisplayWnd::event(QEvent* pEvent)
{
    return CBasePlayDisplayWnd::event(pEvent);
}

void CBasePlaybackDisplayWnd::mousePressEvent(QMouseEvent* pEvent)
{
    CBasePlayDisplayWnd::mousePressEvent(pEvent);
}

void CBasePlaybackDisplayWnd::mouseReleaseEvent(QMouseEvent* pEvent)
{
    CBasePlayDisplayWnd::mouseReleaseEvent(pEvent);
}

void CBasePlaybackDisplayWnd::mouseMoveEvent(QMouseEvent* pEvent)
{
    CBasePlayDisplayWnd::mouseMoveEvent(pEvent);
}

void CBasePlaybackDisplayWnd::wheelEvent(QWheelEvent* pEvent)
{
    CBasePlayDisplayWnd::wheelEvent(pEvent);
}

void CBasePlaybackDisplayWnd::paintEvent(QPaintEvent* pEvent)
{
    CBasePlayDisplayWnd::paintEvent(pEvent);
}

} // namespace CalyxPlayWindow
