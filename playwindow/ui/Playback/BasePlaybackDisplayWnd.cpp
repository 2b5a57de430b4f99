#include "BasePlaybackDisplayWnd.h"

#include "DigitalZoomDelegate.h"
#include "PlaybackEditTag.h"
#include "PlaybackMenuManager.h"

#include <controller/Playback/BaseCameraWithSearchController.h>
#include <controller/Playback/PlaybackAbilityManager.h>
#include <controller/Playback/PlaybackThermometricData.h>
#include <controller/Playback/SearchLabelFileController.h>

#include <calyxdesk/PictureFileStruct.h>
#include <calyxguitoolkit/Action.h>
#include <calyxguitoolkit/ParentWindow.h>
#include <calyxguitoolkit/PrintCaptureDialog.h>
#include <calyxguitoolkit/TagEditDialog.h>
#include <calyxguitoolkit/TextConvert.h>
#include <calyxguitoolkit/Toolkit.h>
#include <calyxguitoolkit/WarningDlg.h>
#include <calyxguitoolkit/WarningExDlg.h>
#include <pavosdk/PavoSDK.h>
#include <retrova/BasePlayback.h>
#include <sonivar/PlayBase.h>
#include <sonivar/Version.h>
#include <tessarel/InformationMgr.h>
#include <tessarel/PublicClientController.h>
#include <tessarel/SendEmailDlg.h>

#include <QFileInfo>
#include <QMetaObject>
#include <QPixmap>
#include <QScreen>

namespace CalyxPlayWindow {

namespace {

// The eagle-eye switch record: the enable byte, then the view's four parameters.
constexpr int32_t kEagleEyeParams[4] = {0, 1, 0, 1};
const char kWin64Build[] = "Win64";
constexpr int kDigitalZoom = CDigitalZoomDelegate::kDrawTypeDigitalZoom;
// The library's start "from the first recording" (forward) or "from the last" (reverse).
constexpr int64_t kFromTheBeginning = -1;
constexpr int64_t kFromTheEnd = -1;
constexpr int kEmailRight = 200;
constexpr int kRightWayHostShows = 1;
constexpr int kEagleEyeOff = 0;
constexpr int kEagleEyeOn = 1;
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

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
    // The rule outlines are scaled to the window from the first block on, so the first press reads them.
    SetThermometricHolder(pCamera->GetPlaybackThermometricData());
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

CBaseCameraWithSearchController* CBasePlaybackDisplayWnd::SearchController() const
{
    return qobject_cast<CBaseCameraWithSearchController*>(GetPlaybackController());
}

CSearchLabelFileController* CBasePlaybackDisplayWnd::LabelController() const
{
    CBaseCameraWithSearchController* pController = SearchController();
    return pController ? qobject_cast<CSearchLabelFileController*>(pController->GetSearchLabelFileController())
                       : nullptr;
}

void CBasePlaybackDisplayWnd::OnBasePlaybackDisplayMenu(const PlaybackMenuParam& struPlaybackMenuParam)
{
    CBaseCameraPlaybackController* pController = CameraController();
    if (!pController)
        return;
    using Menu = CPlaybackMenuManager;
    switch (struPlaybackMenuParam.iActionId) {
    case Menu::ReversePlayAction:
        ReversePlay(pController);
        break;
    case Menu::SequencePlayAction:
        SequencePlay(pController);
        break;
    case Menu::PauseAction:
        pController->Pause(!pController->IsPause());
        break;
    case Menu::StopAction:
        pController->StopPlayback();
        break;
    case Menu::FastAction:
        pController->Fast();
        break;
    case Menu::SlowAction:
        pController->Slow();
        break;
    case Menu::ReverseSingleFrameAction:
    case Menu::PlaySingleFrameAction:
        pController->Frame();
        break;
    case Menu::DigitalZoomAction:
        if (IsDrawOpened(kDigitalZoom))
            CloseDraw(kDigitalZoom);
        else
            OpenDraw(kDigitalZoom);
        break;
    case Menu::QuickAddTagAction:
        if (CSearchLabelFileController* pLabels = LabelController())
            pLabels->InsertLabelFile(pController->GetOSDTime(), pController->GetStreamHandle(), std::string());
        break;
    case Menu::CustomAddTagAction:
        if (pController->IsPlaybacking())
            AddCustomTag(pController);
        break;
    case Menu::EditTagAction:
        ShowEditTag();
        break;
    case Menu::ConvertPlayMenu:
        pController->StartConvertPlayback(struPlaybackMenuParam.iResolution, struPlaybackMenuParam.iBitRate,
                                          struPlaybackMenuParam.iFrameRate, pController->GetOSDTime());
        break;
    case Menu::TemperatureDisplayAction:
        SwitchTemperatureDisplay(pController);
        break;
    case Menu::PrecisePositionMenu:
        SetPrecisePosition(struPlaybackMenuParam.dtDateTime);
        break;
    case Menu::SnapshotAction:
        // The controller shows the new picture's notice itself.
        pController->Snapshot();
        break;
    case Menu::PrintSnapshotAction:
        PrintSnapshot(pController);
        break;
    case Menu::EmailSnapshotAction:
        if (pController->IsPlaybacking())
            EmailSnapshot(pController);
        break;
    case Menu::CustomSnapshotAction:
        pController->CustomSnapshot();
        break;
    case Menu::RecordAction:
        if (pController->IsClips())
            pController->StopClips();
        else
            pController->StartClips();
        break;
    case Menu::SoundAction:
        if (pController->IsOpenSound())
            pController->CloseSound();
        else
            pController->OpenSound();
        break;
    case Menu::PanoramicAction:
        SwitchPanoramicView(pController);
        break;
    default:
        // The tile handles the rest (the preview); sub-menu heads do nothing.
        break;
    }
}

void CBasePlaybackDisplayWnd::ReversePlay(CBaseCameraPlaybackController* pController)
{
    if (pController->IsSequencePlaybacking())
        pController->StartReversePlayback(pController->GetOSDTime());
    else if (pController->IsPause())
        pController->Pause(false);
    else if (pController->IsReversePlaybacking())
        pController->Normal();
    else
        pController->StartReversePlayback(kFromTheEnd);
}

void CBasePlaybackDisplayWnd::SequencePlay(CBaseCameraPlaybackController* pController)
{
    QPointer<CBaseCameraPlaybackController> pGuard(pController);
    if (!KeepsSyncPlayback(pController) || !pGuard)
        return;
    if (pController->IsReversePlaybacking() || pController->IsConvertPlaybacking())
        pController->StartSequencePlayback(pController->GetOSDTime());
    else if (pController->IsPause())
        pController->Pause(false);
    else if (pController->IsSequencePlaybacking())
        pController->Normal();
    else
        pController->StartSequencePlayback(kFromTheBeginning);
}

// False when the operator keeps a synchronous playback this camera cannot join.
bool CBasePlaybackDisplayWnd::KeepsSyncPlayback(CBaseCameraPlaybackController* pController)
{
    if (!IsGroupSyncing() || CPlaybackAbilityManager::Instance()->IsSupportSyncPlayback(pController->GetCameraInfo()))
        return true;
    const QString strText =
        tr("The camera is not support synchronous playback.") + tr("Do you want to stop synchronous playback?");
    if (CalyxGUIToolkit::CWarningDlg::CheckMessageInfo(tr("Information"), strText, QString(), this)
        == CalyxGUIToolkit::CWarningDlg::Cancelled)
        return false;
    if (m_pSyncPlaybackGroup)
        QMetaObject::invokeMethod(m_pSyncPlaybackGroup, "StopSyncPlayback", Qt::DirectConnection);
    return true;
}

void CBasePlaybackDisplayWnd::AddCustomTag(CBaseCameraPlaybackController* pController)
{
    QPointer<CBaseCameraPlaybackController> pGuard(pController);
    const bool bWasPaused = pController->IsPause();
    pController->Pause(true);
    CalyxGUIToolkit::CTagEditDialog dialog(this);
    dialog.SetTitle(tr("Add Custom Tag"));
    dialog.SetTagTime(QDateTime::fromSecsSinceEpoch(pController->GetOSDTime()).toString(kTimeFormat));
    connect(&dialog, &CalyxGUIToolkit::CTagEditDialog::SignalSaveInput, this,
            &CBasePlaybackDisplayWnd::OnAddCustomTag);
    dialog.exec();
    if (pGuard)
        pGuard->Pause(bWasPaused);
}

void CBasePlaybackDisplayWnd::ShowEditTag()
{
    if (!m_pEditTag) {
        if (!SearchController())
            return;
        m_pEditTag = new CPlaybackEditTag(LabelController(), this);
        m_pEditTag->setModal(true);
        connect(m_pEditTag, &CPlaybackEditTag::SignalSetPlaybackTime, this, &CBasePlaybackDisplayWnd::OnSetPlaybackTime);
        // The menu's own entry: the menu signal's sender is the menu, never the action.
        if (m_pPlaybackMenu) {
            if (QAction* pAction = m_pPlaybackMenu->GetAction(CPlaybackMenuManager::EditTagAction))
                connect(pAction, &QAction::changed, this, &CBasePlaybackDisplayWnd::OnEditTagActionChanged,
                        Qt::UniqueConnection);
        }
    }
    const QScreen* pScreen = screen();
    const QRect rcScreen = pScreen ? pScreen->geometry() : QRect();
    m_pEditTag->move((rcScreen.width() - m_pEditTag->width()) / 2 + rcScreen.x(),
                     (rcScreen.height() - m_pEditTag->height()) / 2 + rcScreen.y());
    m_pEditTag->show();
}

void CBasePlaybackDisplayWnd::SwitchTemperatureDisplay(CBaseCameraPlaybackController* pController)
{
    m_bTemperatureDisplay = pController->IsTemperatureDisplay();
    pController->SetTemperatureDisplay(!m_bTemperatureDisplay);
    if (m_pPlaybackMenu)
        m_pPlaybackMenu->SetTemperatureDisplayState(!m_bTemperatureDisplay);
}

void CBasePlaybackDisplayWnd::PrintSnapshot(CBaseCameraPlaybackController* pController)
{
    if (!pController->Snapshot())
        return;
    CalyxGUIToolkit::CPrintCaptureDialog dialog(this);
    dialog.SetName(CalyxGUIToolkit::ConvertToUnicode(pController->GetCameraInfo().strCameraName));
    dialog.SetTime(QDateTime::currentDateTime().toString(kTimeFormat));
    dialog.SetPixmapPath(CalyxGUIToolkit::ConvertToUnicode(pController->GetLastSnapshotPath()));
    dialog.LoadPrint();
    dialog.exec();
}

void CBasePlaybackDisplayWnd::EmailSnapshot(CBaseCameraPlaybackController* pController)
{
    QWidget* pParentWindow = CalyxGUIToolkit::GetParentWindow(this);
    CPublicClientController* pHost = CPublicClientController::Instance();
    if (!pHost->CheckOtherOperRight(kEmailRight, pParentWindow, kRightWayHostShows) || !pController->Snapshot())
        return;
    const QString strCameraName = CalyxGUIToolkit::ConvertToUnicode(pController->GetCameraInfo().strCameraName);
    const QString strPath = CalyxGUIToolkit::ConvertToUnicode(pController->GetLastSnapshotPath());
    calyxdesk::PictureFileStruct picture;
    const bool bFound = pHost->FindPictureFileByPath(strPath, picture);
    if (QFileInfo(strPath).size() > kMaxEmailAttachmentBytes) {
        Tessarel::CInformationMgr::Instance()->ShowInformationAtScreenRightBottom(
            tr("The size of file(s) should be less than 5M."), this, false, false, false);
        return;
    }
    if (pHost->CheckEmailConfigEmpty()) {
        if (CalyxGUIToolkit::CWarningDlg::CheckMessageInfo(tr("Information"), tr("Do you want to configure email?"),
                                                            QString(), this)
            != CalyxGUIToolkit::CWarningDlg::Confirmed)
            return;
        pHost->ShowEMailConfigWindow(pParentWindow);
    }
    // A picture the host does not know has no time of its own: not the epoch.
    const QString strTime = bFound ? QDateTime::fromSecsSinceEpoch(picture.tCreateTime).toString(kTimeFormat)
                                   : tr("Unknown");
    const QString strBody = tr("Camera Name:") + QLatin1Char(' ') + strCameraName + QLatin1Char('\n')
                            + tr("Create Time:") + QLatin1Char(' ') + strTime;
    Tessarel::CSendEmailDlg dialog(this, {strPath}, tr("Email Snapshot"), strBody);
    dialog.exec();
}

void CBasePlaybackDisplayWnd::SwitchPanoramicView(CBaseCameraPlaybackController* pController)
{
    if (!IsSupportEagleEye()) {
        CalyxGUIToolkit::CWarningExDlg dialog(this, true, QPixmap());
        dialog.exec();
        return;
    }
    m_bEagleEyeOpened = pController->IsEagleEyeState();
    // The controller's state signal then opens or closes the view.
    pController->SetEagleEyePlayBackParam(m_bEagleEyeOpened ? kEagleEyeOff : kEagleEyeOn);
}

void CBasePlaybackDisplayWnd::OnEditTagActionChanged()
{
    const auto* pAction = qobject_cast<const QAction*>(sender());
    if (pAction && !pAction->isEnabled() && m_pEditTag)
        m_pEditTag->hide();
}

void CBasePlaybackDisplayWnd::OnAddCustomTag(QString strTagTime, QString strTagName)
{
    CSearchLabelFileController* pLabels = LabelController();
    CBaseCameraPlaybackController* pController = CameraController();
    if (!pLabels || !pController)
        return;
    const QDateTime dtTag = QDateTime::fromString(strTagTime, kTimeFormat);
    if (!dtTag.isValid())
        return;
    pLabels->InsertLabelFile(int64_t(dtTag.toSecsSinceEpoch()), pController->GetStreamHandle(),
                             CalyxGUIToolkit::ConvertFromUnicode(strTagName));
}

void CBasePlaybackDisplayWnd::OnSetPlaybackTime(time_t tmTime)
{
    if (CBaseCameraWithSearchController* pController = SearchController())
        pController->SetPlaybackTime(int64_t(tmTime));
}

} // namespace CalyxPlayWindow
