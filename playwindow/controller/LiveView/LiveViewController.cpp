/*
 * Runs the live picture of one video tile, either a single camera or a cycle of cameras, and keeps
 * the tile's menu, notices and host log in step with it. The preview library reports through
 * OnPreviewNotify on its own thread; that method touches the atomic reconnecting flag and queues
 * the event to the GUI thread, where OnUpdateLiveViewState turns it into menu states and messages.
 * User actions go the other way: they check the current camera and, where one applies, the host
 * right before calling the preview or the cycle. Both modes share one preview object, so the
 * single picture is stopped before a cycle starts.
 */
#include "LiveViewController.h"

#include "LiveViewControllerPlugin.h"
#include "LiveViewLogging.h"
#include "PreviewCycleWrapper.h"
#include "RecordFileName.h"
#include "ZeroChannelZoomConfig.h"

#include <controller/StreamKeyCheck.h>

#include <thermometry/LiveManualThermometryData.h>
#include <thermometry/ThermometricData.h>
#include <ui/CustomCaptureDialog.h>
#include <ui/LiveViewMenuMgr.h>

#include <calyxdesk/IAbstractDevice.h>
#include <calyxdesk/ICamera.h>
#include <calyxdesk/PictureFileStruct.h>
#include <calyxguitoolkit/PrintCaptureDialog.h>
#include <calyxguitoolkit/RegExpValidator.h>
#include <calyxguitoolkit/WarningDlg.h>
#include <corvel/LastError.h>
#include <corvel/TimeUtil.h>
#include <featrix/ChannelInfoAbility.h>
#include <featrix/EventAbility.h>
#include <lumivue/PreviewICamera.h>
#include <lumivue/SHAEncrypt.h>
#include <pavosdk/PavoSDK.h>
#include <sonivar/PlayLocalFile.h>
#include <sonivar/PlayerTypes.h>
#include <tessarel/InformationMgr.h>
#include <tessarel/PublicClientController.h>
#include <tessarel/SendEmailDlg.h>
#include <tessarel/SystemStatusMonitor.h>
#include <tork/Tork.h>

#include <QDateTime>
#include <QFileInfo>
#include <QWidget>

#include <utility>

namespace CalyxPlayWindow {

namespace {

// Host right codes.
constexpr int kRightLiveView = 1;
constexpr int kRightSnapshot = 3;
constexpr int kRightRecord = 4;
constexpr int kRightVoiceTalk = 10;
constexpr int kRightEmail = 200;
// Passed with each right check here; when the check refuses, the methods return false without a
// message of their own.
constexpr int kRightWayHostShows = 1;

// Operation-log codes.
constexpr int kLogLiveViewStarted = 200;
constexpr int kLogLiveViewStopped = 201;
constexpr int kLogCycleStarted = 202;
constexpr int kLogCyclePaused = 203;
constexpr int kLogSnapshot = 204;
constexpr int kLogRecordStarted = 205;
constexpr int kLogRecordStopped = 206;
constexpr int kLogCycleStopped = 207;
constexpr int kLogCycleResumed = 208;

// Cameras of this device category use other stream codes and take their talk entry from the Skylet
// device info.
constexpr int kCloudCategory = 100;
// This device type counts as an eagle device without asking for its channel abilities.
constexpr int kEagleDeviceType = 47;
// Cycle entries with this id are skipped when logging, and cameras with it are refused by the
// cycle edits.
constexpr int kNoCamera = -1;
// A camera with any other transcoder id gets the transcoder set of menu entries in
// UpdateCameraStateAction.
constexpr int kNoTranscoder = -1;
constexpr int kRecordTypeNone = -1;
constexpr int kZoomErrorModule = 1;          // the device SDK's errors
constexpr int kFileNameValidator = 64;
const QString kPictureTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");
constexpr int kAbilityMissing = 23;   // the device has no such ability document
// The two track states OnMenuShow acts on. The 0 that GetTrackEnable gives without a camera
// matches neither and leaves the entry as it is.
constexpr int kTrackOff = 1;
constexpr int kTrackOn = 2;

// Cloud devices take their own stream codes for main and sub stream.
int CloudStreamCode(int iCode)
{
    // Code 0 becomes 12 and 1 becomes 10; the rest pass unchanged. As 12 and 10 map to themselves,
    // a code that was already converted survives a second pass.
    switch (iCode) {
    case 0:
        return 12;
    case 1:
        return 10;
    default:
        return iCode;
    }
}

CPublicClientController* Host()
{
    return CPublicClientController::Instance();
}

Tessarel::CInformationMgr* Info()
{
    return Tessarel::CInformationMgr::Instance();
}

// Null gives an empty name, so messages can be built without testing the camera first. The
// library's names are in the local 8-bit encoding, not UTF-8.
QString CameraName(const calyxdesk::ICamera* pCamera)
{
    return pCamera ? QString::fromLocal8Bit(pCamera->GetCameraName().c_str()) : QString();
}

QString LocalPath(const std::string& strPath)
{
    return QString::fromLocal8Bit(strPath.c_str());
}

// The reverse of the overload above. Paths handed to the library or to Tork_RenameFile must go
// through here, as toStdString would give UTF-8 and could name another file.
std::string LocalPath(const QString& strPath)
{
    return strPath.toLocal8Bit().toStdString();
}

int64_t Now()
{
    return QDateTime::currentSecsSinceEpoch();
}

const QList<int> kDisabledAtStart = {4, 7, 8, 9, 10, 12, 14, 15, 16, 17, 18, 19, 20, 13, 32, 30};
// 14 and 19 are left out because UpdateCameraStateAction, which runs afterwards, sets them by the
// kind of camera.
const QList<int> kEnabledWhenStarted = {9, 4, 5, 6, 7, 8, 10, 11, 12, 13, 17, 18, 20, 16, 3, 32, 30};
// Holds each id of kEnabledWhenStarted plus 14, 15 and 19. An id added to that list belongs here
// too, or it stays enabled after the picture has stopped.
const QList<int> kDisabledWhenStopped = {14, 15, 9, 4, 5, 6, 7, 8, 10, 11, 12, 13, 17, 18, 19, 20, 16, 3, 32, 30};

} // namespace

// The play window is also the QObject parent and so owns this object. The menu may be null: the
// tile then works without one, which is why the menu is tested before use throughout.
CLiveViewController::CLiveViewController(QObject* pPlayWindow, QWidget* pVideoWidget, CLiveViewMenuMgr* pMenu,
                                         CLiveViewControllerPlugin* pCameraSource)
    : QObject(pPlayWindow)
    , m_pPlayWindow(pPlayWindow)
    , m_pVideoWidget(pVideoWidget)
    , m_pMenu(pMenu)
    , m_pCameraSource(pCameraSource)
    , m_i64RecordStartTime(Now())
{
    // A queued connection stores copies of its arguments and needs their types registered. Both
    // the short and the fully qualified spelling are registered so that either form is found by
    // name.
    qRegisterMetaType<CLiveViewEvent>("CLiveViewEvent");
    qRegisterMetaType<CLiveViewEvent>("CalyxPlayWindow::CLiveViewEvent");
    qRegisterMetaType<CycleState>("CLiveViewController::CycleState");
    qRegisterMetaType<CycleState>("CalyxPlayWindow::CLiveViewController::CycleState");
    RegisterToolbarStruct();

    m_pPreview = std::make_unique<Lumivue::CPreviewICamera>();
    // Registered once for the life of this object; the destructor takes the observer off again
    // before the preview goes.
    m_pPreview->RegisterObserver(this);
    m_pCycle = std::make_unique<CPreviewCycleWrapper>();

    if (m_pMenu) {
        for (int iId : kDisabledAtStart)
            m_pMenu->SetActionEnabled(iId, false);
        connect(m_pMenu, &CLiveViewMenuMgr::SignalMenuShow, this, &CLiveViewController::OnMenuShow);
    }

    // The library's notification crosses to the GUI thread here, with the reconnecting
    // state it was sent with; the public signal then goes out on the GUI thread.
    connect(this, &CLiveViewController::SignalPreviewNotified, this, &CLiveViewController::OnPreviewNotified,
            Qt::QueuedConnection);
    // Qt calls slots in the order they were connected. This one is connected before an outside
    // receiver can be, so the menu and the record path are up to date when others get the event.
    connect(this, &CLiveViewController::SignalUpdateLiveViewState, this,
            &CLiveViewController::OnUpdateLiveViewState);
    connect(Host(), &CPublicClientController::SignalCameraVoiceTalkStateChanged, this,
            &CLiveViewController::OnUpdateVoiceTalkState);
    connect(Host(), &CPublicClientController::SignalIPCameraVoiceTalkStateChanged, this,
            &CLiveViewController::OnUpdateIPVoiceTalkState);
    connect(CSystemStatusMonitor::Instance(), &CSystemStatusMonitor::SignalRecordSpaceNotEnough, this,
            &CLiveViewController::OnRecordSpaceNotEnough);
    connect(Host(), &CPublicClientController::SignalCustomPlayWindowToolBarChanged, this,
            &CLiveViewController::SignalCustomPlayWindowToolBarChanged);
}

// Ends whatever still runs, then detaches from the library. The cycle is stopped before the
// preview because it plays through the same preview object.
CLiveViewController::~CLiveViewController()
{
    // Cleared first so that the stops below change no menu, look up no camera and give messages no
    // parent window that may itself be closing.
    m_pPlayWindow = nullptr;
    m_pMenu = nullptr;
    m_pCameraSource = nullptr;
    if (IsCycling())
        StopCycle();
    if (IsPreview()) {
        StopPreview();
        m_pPreview->SetParam(nullptr);
    }
    // Always: no notification may reach this object once it is gone.
    m_pPreview->SyncUnregisterObserver(this);
    // The cycle was given a raw pointer to the preview in StartCycle, so it has to go first.
    m_pCycle.reset();
    m_pPreview.reset();
}

QWidget* CLiveViewController::ParentWidget() const
{
    // Null when the play window is not a widget or the destructor has already let it go.
    return qobject_cast<QWidget*>(m_pPlayWindow.data());
}

calyxdesk::ICamera* CLiveViewController::FindCamera(int iCameraID) const
{
    // Null for a missing camera source as well as for whatever id the source does not know, so one
    // null test in the caller covers both.
    return m_pCameraSource ? m_pCameraSource->GetCameraByID(iCameraID) : nullptr;
}

bool CLiveViewController::IsPreview() const
{
    return m_pPreview && m_pPreview->IsPreview();
}

calyxdesk::ICamera* CLiveViewController::GetPreviewCamera() const
{
    return m_pPreview ? m_pPreview->GetPreviewCamera() : nullptr;
}

// Read afresh at each call and not kept from the constructor, since Qt may give a widget a new
// window id, for example after a change of parent.
WId CLiveViewController::VideoWindow()
{
    // Asked for only when the library takes it: a handle makes the widget and its
    // ancestors native, which a tile never shown need not be.
    m_hVideoWnd = m_pVideoWidget ? m_pVideoWidget->winId() : 0;
    return m_hVideoWnd;
}

bool CLiveViewController::HasCurrentCamera() const
{
    // The guard for actions that use the camera at once: a running preview alone does not promise
    // a non-null camera.
    return IsPreview() && GetPreviewCamera();
}

// ---- notifications ------------------------------------------------------------

void CLiveViewController::OnPreviewNotify(const Lumivue::PreviewNotifyInfo* pInfo)
{
    // Runs on the library's thread. Menus, dialogs and the plain members belong to the GUI thread
    // and must not be touched here; the atomic flag and the queued signal are the way across.
    if (!pInfo)
        return;
    const int iCode = pInfo->iCode;
    bool bWasReconnecting = m_bReconnecting.load();
    // Traced for a lost stream: the first RECONNECTING finds false, sets true and passes; the
    // repeats find true and are dropped; RECONNECTED takes the true along and resets the flag, so
    // one loss gives one failure notice and one success notice.
    if (iCode == Lumivue::PREVIEW_RECONNECTING) {
        // Only the first report of a lost stream passes.
        if (m_bReconnecting.exchange(true))
            return;
    } else if (iCode == Lumivue::PREVIEW_STOPPED) {
        // A stop ends the episode, so a loss after the next start counts as a first report again.
        m_bReconnecting = false;
    } else if (iCode == Lumivue::PREVIEW_CONNECTING) {
        // Connecting already leads to the reconnect notice, so a RECONNECTING that follows is
        // treated as a repeat and dropped.
        m_bReconnecting = true;
    } else if (iCode == Lumivue::PREVIEW_RECONNECTED) {
        // Cleared here, on the library's thread, so that a new loss reported before
        // the GUI thread handles this one is not taken for a repeat.
        bWasReconnecting = m_bReconnecting.exchange(false);
    }
    // The flag travels with the event because m_bReconnecting may have changed again by the time
    // the GUI thread runs the slot.
    emit SignalPreviewNotified(CLiveViewEvent(pInfo), bWasReconnecting);
}

void CLiveViewController::OnPreviewNotified(const CLiveViewEvent& eventLiveView, bool bWasReconnecting)
{
    // The success notice is given here and not in OnUpdateLiveViewState because the public signal
    // does not carry the flag it depends on.
    if (eventLiveView.GetType() == Lumivue::PREVIEW_RECONNECTED)
        ShowReconnectSucceeded(FindCamera(eventLiveView.GetCameraID()), bWasReconnecting);
    emit SignalUpdateLiveViewState(eventLiveView);
}

void CLiveViewController::OnUpdateLiveViewState(const CLiveViewEvent& eventLiveView)
{
    // Without a camera source, as during destruction, events are ignored altogether.
    if (!m_pCameraSource)
        return;
    // May be null, for instance when the camera was removed while the event was queued; the
    // methods called below accept that.
    calyxdesk::ICamera* pCamera = FindCamera(eventLiveView.GetCameraID());
    switch (eventLiveView.GetType()) {
    case Lumivue::PREVIEW_STARTED:
        SetStartedState(pCamera);
        break;
    case Lumivue::PREVIEW_STOPPED:
        SetStoppedState(pCamera);
        break;
    case Lumivue::PREVIEW_RECORD_STARTED:
        m_i64RecordStartTime = Now();
        // A non-empty path marks a recording whose end has not been dealt with yet;
        // FollowRecordEnd relies on it.
        m_strRecordPath = LocalPath(eventLiveView.GetText());
        // A stop asked for earlier must not hide an unexpected end of this new recording.
        m_bRecordStopAsked = false;
        if (IsPreview() && m_pMenu)
            m_pMenu->SetRecordState(m_pPreview->IsRecord());
        break;
    case Lumivue::PREVIEW_RECORD_STATE:
        if (IsPreview() && m_pMenu)
            m_pMenu->SetRecordState(m_pPreview->IsRecord());
        // The state event does not say why recording changed, so the follow-up works out whether
        // it ended and whether the user has to be told.
        FollowRecordEnd();
        break;
    case Lumivue::PREVIEW_RECORD_FILE_FINISHED:
        SetRecordFinishFileState(eventLiveView);
        break;
    case Lumivue::PREVIEW_RECORD_DISK_FULL:
        Info()->ShowInformationAtScreenRightBottom(tr("The disk free space is not enough for recording."),
                                                   ParentWidget());
        break;
    case Lumivue::PREVIEW_RECONNECTED:
        // Shown when the notification crossed to this thread, with the state it was sent with.
        break;
    case Lumivue::PREVIEW_RECONNECTING:
    case Lumivue::PREVIEW_CONNECTING:
        ShowReconnectNotice(pCamera, eventLiveView.GetErrorModule(), eventLiveView.GetErrorCode());
        break;
    case Lumivue::PREVIEW_SOUND_OPENED:
        if (m_pMenu)
            m_pMenu->SetSoundState(true);
        break;
    case Lumivue::PREVIEW_SOUND_CLOSED:
        if (m_pMenu)
            m_pMenu->SetSoundState(false);
        break;
    case Lumivue::PREVIEW_PICTURE_SHOWN:
        // A shown picture means that the stream is back, so the next loss is reported even if no
        // RECONNECTED came in between.
        m_bReconnecting = false;
        break;
    default:
        break;
    }
}

void CLiveViewController::ShowReconnectSucceeded(calyxdesk::ICamera* pCamera, bool bWasReconnecting)
{
    // Without a loss before it there is nothing to announce. A null camera is accepted and just
    // leaves the name out of the text.
    if (!bWasReconnecting || !m_pCameraSource)
        return;
    Info()->ShowInfoAtRightBottomANDAddEvent(CameraName(pCamera) + tr("Reconnect successful."), ParentWidget());
}

void CLiveViewController::ShowReconnectNotice(calyxdesk::ICamera* pCamera, int iErrorModule, int iErrorCode)
{
    // The displays tied to the lost picture are closed only for a tile with a menu; the message
    // below does not depend on the menu.
    if (m_pMenu) {
        m_pPreview->CloseShowRegion();
        m_pMenu->SetTemperatureDisplayState(false);
        emit SignalCloseShow();
    }
    if (pCamera)
        Info()->ShowLastErrorInfo(Host()->GetErrorInfoByCode(iErrorModule, iErrorCode), CameraName(pCamera),
                                  tr("Get stream failed, begin reconnect."), ParentWidget());
}

// Works in three steps whose order matters: visibility by kind of camera, then the general
// enabling, then the exceptions from UpdateCameraStateAction. Enabling the general list last would
// switch those exceptions back on.
void CLiveViewController::SetStartedState(calyxdesk::ICamera* pCamera)
{
    if (!m_pMenu)
        return;
    if (pCamera) {
        const bool bZeroChannel = Host()->IsZeroChannel(pCamera);
        calyxdesk::IAbstractDevice* pDevice = Host()->GetIDeviceByGUID(pCamera->GetDeviceGUID());
        std::string strTalkText;
        if (auto* pMorrow = dynamic_cast<calyxdesk::IAbstractMorrowDevice*>(pDevice))
            strTalkText = pMorrow->GetVoiceTalkText();
        // The talk text is read from the device found by GUID. For a device found by id it stays
        // empty, so both talk entries are hidden further down.
        if (!pDevice)
            pDevice = Host()->GetIDeviceByID(pCamera->GetDeviceID(), pCamera->GetDeviceCategory());
        const bool bVoiceTalk = Host()->IsCameraVoiceTalk(pCamera, true);
        // For cloud cameras a single flag decides on talk, and the separate IP talk entry is not
        // offered.
        if (pCamera->GetDeviceCategory() == kCloudCategory) {
            const bool bTalk = pCamera->GetSkyletDeviceInfo().bTalk;
            m_pMenu->SetActionVisible(CLiveViewMenuMgr::TalkAction, bTalk);
            m_pMenu->SetActionEnabled(CLiveViewMenuMgr::TalkAction, bTalk);
            m_pMenu->SetActionVisible(CLiveViewMenuMgr::IPTalkAction, false);
            m_pMenu->SetActionEnabled(CLiveViewMenuMgr::IPTalkAction, false);
            m_pMenu->SetTalkState(bVoiceTalk);
            for (int iId : {20, 24, 25, 17})
                m_pMenu->SetActionVisible(iId, false);
        } else {
            // Shown again explicitly because a cloud camera played earlier in the same tile has
            // hidden them.
            for (int iId : {20, 24, 17})
                m_pMenu->SetActionVisible(iId, true);
            m_pMenu->SetActionVisible(CLiveViewMenuMgr::LockMenuAction, false);
            // Talk needs all three: a known device, a talk text and at least one voice channel. If
            // one is missing, both talk entries are hidden.
            if (pDevice && !strTalkText.empty() && pDevice->GetVoiceChannelCount() >= 1) {
                m_pMenu->SetActionVisible(CLiveViewMenuMgr::TalkAction, true);
                m_pMenu->SetActionEnabled(CLiveViewMenuMgr::TalkAction, true);
                m_pMenu->SetTalkState(bVoiceTalk);
                // IP talk goes to the camera itself, so a zero channel is excluded along with
                // cameras lacking the access kind or the talk flag.
                const bool bIPTalk = pCamera->GetAccessKind() != 0 && pCamera->GetIPTalkFlag() && !bZeroChannel;
                m_pMenu->SetActionVisible(CLiveViewMenuMgr::IPTalkAction, bIPTalk);
                m_pMenu->SetActionEnabled(CLiveViewMenuMgr::IPTalkAction, bIPTalk);
                if (bIPTalk)
                    m_pMenu->SetIPTalkState(Host()->IsCameraVoiceTalk(pCamera, false));
            } else {
                m_pMenu->SetActionVisible(CLiveViewMenuMgr::TalkAction, false);
                m_pMenu->SetActionVisible(CLiveViewMenuMgr::IPTalkAction, false);
            }
        }
        m_pMenu->SetActionVisible(CLiveViewMenuMgr::TrackAction, true);
        m_pMenu->SetActionVisible(CLiveViewMenuMgr::RemoteConfigAction, true);
    }
    // Done even when the camera is unknown, so the menu is usable for a running picture; the
    // camera's own exceptions are then left out.
    for (int iId : kEnabledWhenStarted)
        m_pMenu->SetActionEnabled(iId, true);
    // Has to follow the loop above, which could otherwise enable it again.
    m_pMenu->SetActionEnabled(CLiveViewMenuMgr::VCAConfigAction, false);
    m_pMenu->SetTemperatureDisplayState(false);
    m_pMenu->SetManualTemperatureDisplayState(true);
    if (m_pPreview->IsOpenSound())
        m_pMenu->SetSoundState(true);
    if (pCamera) {
        // Follows the general enabling and takes back what this kind of camera cannot do.
        UpdateCameraStateAction(pCamera);
        if (IsPreview())
            m_pMenu->SetRecordState(m_pPreview->IsRecord());
    }
}

// Sorts the camera into one of three cases: zero channel, ordinary camera, or camera behind a
// transcoder. Entry 10, for example, is enabled only for the ordinary camera, while 11 is enabled
// for the zero channel too.
void CLiveViewController::UpdateCameraStateAction(calyxdesk::ICamera* pCamera)
{
    if (!m_pMenu || !pCamera)
        return;
    const bool bTranscoder = pCamera->GetTranscoderID() != kNoTranscoder;
    auto enable = [this](std::initializer_list<int> ids, bool bEnabled) {
        for (int iId : ids)
            m_pMenu->SetActionEnabled(iId, bEnabled);
    };
    if (Host()->IsZeroChannel(pCamera)) {
        // A zero channel behind a transcoder keeps the entries and the text as they were set
        // before.
        if (bTranscoder)
            return;
        enable({10}, false);
        enable({11}, true);
        enable({12, 13, 16, 17, 19}, false);
        enable({20, 14}, true);
        m_pMenu->SetCameraStateText(tr("Camera State"));
    } else if (!bTranscoder) {
        enable({10, 11, 12, 13, 16, 17}, true);
        enable({19}, false);
        enable({20, 14}, true);
        m_pMenu->SetCameraStateText(tr("Camera State"));
    } else {
        enable({10, 11, 13}, false);
        enable({16, 17}, true);
        enable({19, 20, 14}, false);
        m_pMenu->SetCameraStateText(tr("Transcoder State"));
    }
}

// Brings the menu back to the state without a picture. It runs on the queued stop event, so the
// preview may have been stopped some time before.
void CLiveViewController::SetStoppedState(calyxdesk::ICamera* pCamera)
{
    if (m_pMenu) {
        for (int iId : kDisabledWhenStopped)
            m_pMenu->SetActionEnabled(iId, false);
        m_pPreview->CloseShowRegion();
        m_pMenu->SetTemperatureDisplayState(false);
        m_pMenu->SetRecordState(false);
        m_pMenu->SetTalkState(false);
        m_pMenu->SetWindowPTZState(false);
        m_pMenu->SetEZoomState(false);
        m_pMenu->SetSoundState(false);
        m_pMenu->SetManualThermometryType(0);
        m_pMenu->SetManualTemperatureDisplayState(true);
    }
    // Outside the menu test, because a running talk has to end for a tile without a menu as well.
    StopTalkOf(pCamera);
}

void CLiveViewController::StopTalkOf(calyxdesk::ICamera* pCamera)
{
    if (!pCamera)
        return;
    // Either kind of talk may be running, so both are asked about. StopPreview calls this and the
    // stop event calls it again; when the talk has already ended, nothing is sent to the host.
    if (Host()->IsCameraVoiceTalk(pCamera, true) || Host()->IsCameraVoiceTalk(pCamera, false))
        Host()->StopVoiceTalk(pCamera, QString::fromStdString(GetSkyletSession()), ParentWidget());
}

void CLiveViewController::OnUpdateVoiceTalkState(int idCamera, bool bTalk)
{
    UpdateTalkState(idCamera, bTalk, false);
}

void CLiveViewController::OnUpdateIPVoiceTalkState(int idCamera, bool bTalk)
{
    UpdateTalkState(idCamera, bTalk, true);
}

void CLiveViewController::UpdateTalkState(int idCamera, bool bTalk, bool bIPTalk)
{
    calyxdesk::ICamera* pCamera = GetPreviewCamera();
    // The host's signal reaches each tile's controller, so only the one playing this very camera
    // reacts. The test for no camera comes first so that such an id cannot match by chance.
    if (idCamera == kNoCamera || !IsPreview() || !pCamera || pCamera->GetCameraID() != idCamera)
        return;
    if (m_pMenu) {
        // One kind of talk at a time: the other kind's entry goes off first.
        if (bIPTalk) {
            m_pMenu->SetTalkState(false);
            m_pMenu->SetIPTalkState(bTalk);
        } else {
            m_pMenu->SetIPTalkState(false);
            m_pMenu->SetTalkState(bTalk);
        }
    }
    // Sent for both kinds of talk; a receiver learns whether talk is on but not which kind.
    emit SignalUpdateVoiceTalkState(bTalk);
}

void CLiveViewController::OnRecordSpaceNotEnough()
{
    // Nothing to do here: a recording that runs out of room ends by itself, and
    // FollowRecordEnd tells the user.
}

bool CLiveViewController::GetTemperatureData(Sonivar::TemperatureData& record, int iWidth, int iHeight, float fX,
                                             float fY)
{
    // Used without a null test: the preview exists from the constructor until the last step of the
    // destructor.
    return m_pPreview->GetTemperatureData(record, iWidth, iHeight, fX, fY);
}

QList<CalyxPlayWindow::ToolbarStruct> CLiveViewController::GetToolbarConfig()
{
    return CPublicClientController::Instance()->GetToolbarConfig();
}

void CLiveViewController::OnMenuShow()
{
    if (!m_pMenu || !HasCurrentCamera())
        return;
    calyxdesk::ICamera* pCamera = GetPreviewCamera();
    const std::string strKey = pCamera->GetDeviceKeyText();
    const std::string strKey2 = pCamera->GetDeviceKeyText2();
    const int iChannel = pCamera->GetChannelNumber();
    Featrix::Track track;
    // The answer is kept per device keys and channel, so the device is asked on a miss and not at
    // each opening of the menu.
    if (!Featrix::EventAbility::GetTrackAbility(strKey, strKey2, iChannel, track)) {
        Featrix::EventAbility ability;
        int iError = 0;
        if (Featrix::EventAbility::GetEventAbility(ability, iError, pCamera->GetLoginID(), iChannel)
            || iError == kAbilityMissing) {
            // A missing ability document counts as an answer and is saved like a successful read.
            // Other errors save nothing, so the next opening of the menu asks again.
            track = ability.track;
            Featrix::EventAbility::SaveTrackAbility(strKey, strKey2, iChannel, track);
        }
    }
    if (track.bSupportTrack) {
        m_pMenu->SetActionVisible(CLiveViewMenuMgr::TrackAction, true);
        // With the state at 2 (on) the entry is set to false, with 1 (off) to true. Other values
        // leave it as it was.
        const int iTrack = GetTrackEnable();
        // The entry offers the opposite of the current state.
        if (iTrack == kTrackOn)
            m_pMenu->SetTrackState(false);
        else if (iTrack == kTrackOff)
            m_pMenu->SetTrackState(true);
    } else {
        m_pMenu->SetActionVisible(CLiveViewMenuMgr::TrackAction, false);
    }
    // The flag was worked out in StartPreview; the menu does not ask the device for it again.
    m_pMenu->SetActionVisible(CLiveViewMenuMgr::EagleViewAction, m_bEagleDevice);
}

int CLiveViewController::GetTrackEnable()
{
    return HasCurrentCamera() ? Host()->GetTrackEnable(GetPreviewCamera(), true, ParentWidget()) : 0;
}

int CLiveViewController::TrackEnable()
{
    return HasCurrentCamera() ? Host()->TrackEnable(GetPreviewCamera(), true, ParentWidget()) : 0;
}

void CLiveViewController::OnDrawDigitalZoom(const QVector<Sonivar::Sharp>& vsSharp)
{
    SetRegion(vsSharp);
}

// ---- live view ----------------------------------------------------------------

bool CLiveViewController::StartPreview(int iCameraID, int iStreamCode)
{
    calyxdesk::ICamera* pCamera = FindCamera(iCameraID);
    if (!pCamera)
        return false;
    // An unknown id has left the running picture alone. From here on the old picture is gone, even
    // if the right is then refused or the new start fails.
    if (IsPreview())
        StopPreview();
    const QString strName = CameraName(pCamera);
    if (!Host()->CheckCameraOperRight(kRightLiveView, iCameraID, strName, ParentWidget(), kRightWayHostShows))
        return false;

    // The camera must be set before the start, which itself takes only a window and a stream code.
    m_pPreview->SetParam(pCamera);
    const bool bZeroChannel = Host()->IsZeroChannel(pCamera);

    bool bEagle = false;
    if (pCamera->GetDeviceType() == kEagleDeviceType) {
        bEagle = true;
    } else {
        Featrix::ChannelInfoAbility ability;
        int iError = 0;
        // An ability that cannot be read counts as no eagle device, so a failed query does not
        // prevent the picture.
        bEagle = Featrix::ChannelInfoAbility::GetChannelInfoAbility(ability, iError, pCamera->GetLoginID(),
                                                                     pCamera->GetChannelNumber())
                 && ability.bEagleEye;
    }
    m_pPreview->SetDeviceIsEagle(bEagle);
    m_bEagleDevice = bEagle;

    // A zero channel takes stream 0 whatever was asked for; the cloud mapping comes after. Asking
    // for stream 1 thus gives 1 on an ordinary camera, 0 on a zero channel, 10 on a cloud camera
    // and 12 on a cloud zero channel.
    int iCode = bZeroChannel ? 0 : iStreamCode;
    if (pCamera->GetDeviceCategory() == kCloudCategory)
        iCode = CloudStreamCode(iCode);

    // The window handle is fetched only now, after the right check, so a refused start does not
    // make the widget native.
    const bool bOk = m_pPreview->StartPreview(VideoWindow(), iCode);
    if (bOk)
        Host()->WriteLiveViewLog(kLogLiveViewStarted, pCamera->GetCameraStruct());
    else
        Info()->ShowLastErrorInfo(Host()->GetErrorInfo(), strName, tr("starts preview failed."), ParentWidget());
    return bOk;
}

// Ends whichever mode is running and returns false when neither is. Recording and sound are closed
// first, while the stream they depend on still runs.
bool CLiveViewController::StopPreview()
{
    const bool bCycling = IsCycling();
    if (!IsPreview() && !bCycling)
        return false;
    // Taken before the stop, since the parameter is cleared further down and the log still needs
    // the camera. It stays null in a cycle, where StopCycle writes the log entry instead.
    calyxdesk::ICamera* pCamera = (!bCycling && IsPreview()) ? GetPreviewCamera() : nullptr;
    // Goes through StopRecordAsked so that FollowRecordEnd does not report this end as a failure.
    if (m_pPreview->IsRecord())
        StopRecordAsked();
    if (m_pPreview->IsOpenSound())
        m_pPreview->CloseSound();
    StopTalkOf(pCamera);
    if (bCycling) {
        StopCycle();
    } else {
        m_pPreview->StopPreview();
        m_pPreview->SetParam(nullptr);
        if (pCamera)
            Host()->WriteLiveViewLog(kLogLiveViewStopped, pCamera->GetCameraStruct());
    }
    return true;
}

bool CLiveViewController::OpenSound()
{
    if (!IsPreview())
        return false;
    // Sound that is already open counts as success.
    if (m_pPreview->IsOpenSound() || m_pPreview->OpenSound())
        return true;
    Info()->ShowLastErrorInfo(Host()->GetErrorInfo(), CameraName(GetPreviewCamera()), tr("Open sound failed."),
                              ParentWidget());
    return false;
}

// The argument picks the kind of talk, not on or off: true is talk with the device, false is IP
// talk. Calling again with the kind that is running ends it.
bool CLiveViewController::VoiceTalk(bool bTalk)
{
    calyxdesk::ICamera* pCamera = GetPreviewCamera();
    if (!IsPreview() || !pCamera)
        return false;
    const QString strSession = QString::fromStdString(GetSkyletSession());
    if (Host()->IsCameraVoiceTalk(pCamera, bTalk)) {
        Host()->StopVoiceTalk(pCamera, strSession, ParentWidget());
        return true;
    }
    // Only one kind may run. With device talk active, a call with false ends it first, then checks
    // the right and starts IP talk; if the right is refused, no talk is left running.
    if (Host()->IsCameraVoiceTalk(pCamera, !bTalk))
        Host()->StopVoiceTalk(pCamera, strSession, ParentWidget());
    if (!Host()->CheckCameraOperRight(kRightVoiceTalk, pCamera->GetCameraID(), CameraName(pCamera), ParentWidget(),
                                      kRightWayHostShows))
        return false;
    return Host()->StartVoiceTalk(pCamera, ParentWidget(), strSession, bTalk);
}

void CLiveViewController::SetVoiceChannel(unsigned int uChannel)
{
    Host()->SetVoiceChannel(uChannel);
}

bool CLiveViewController::IsVoiceTalk()
{
    return Host()->IsVoiceTalk();
}

bool CLiveViewController::CheckStreamKey(calyxdesk::ICamera* pCamera)
{
    // The preview library's SHA-256 is handed in as the hash, and the answer of the shared check
    // is passed back without being inverted.
    return IsStreamKeyRejected(pCamera, [](std::string& strTarget, const std::string& strSource) {
        return Lumivue::SHAEncrypt(strTarget, strSource, Lumivue::SHA_TYPE_256);
    });
}

std::string CLiveViewController::GetSkyletSession() const
{
    return m_pPreview ? m_pPreview->GetSkyletSession() : std::string();
}

bool CLiveViewController::RegisterDrawFun(Lumivue::DrawFun pfnDraw, QObject* pWindow)
{
    if (!HasCurrentCamera())
        return false;
    m_pPreview->RegisterDrawFun(pfnDraw, pWindow);
    return true;
}

// Static, as the library takes a plain function; the target object comes back through pUser. The
// length is the library's fixed constant and is not read from pInfo.
void CLiveViewController::OnThermometricData(int /*iPort*/, Lumivue::ThermometricDataInfo* pInfo, void* pUser)
{
    if (!pInfo || !pUser || !pInfo->pData)
        return;
    static_cast<CThermometricData*>(pUser)->OnThermometricData(pInfo->pData,
                                                               static_cast<int>(Lumivue::kThermometricDataLength));
}

// The pointer is handed to the library as it is, so pData must stay alive until
// UnregisterThermometricData has been called.
void CLiveViewController::RegisterThermometricData(CThermometricData* pData)
{
    m_pPreview->RegisterThermometricDataFun(m_pPreview->GetPlayPort(), &CLiveViewController::OnThermometricData,
                                            pData);
}

void CLiveViewController::UnregisterThermometricData()
{
    // A null function takes the callback off, for the port that is playing at this moment.
    m_pPreview->RegisterThermometricDataFun(m_pPreview->GetPlayPort(), nullptr, nullptr);
}

bool CLiveViewController::StartManualThermometry(CLiveManualThermometryData* pData)
{
    if (!pData || !HasCurrentCamera())
        return false;
    // Whether data really started to arrive is kept in the member; the return value says only that
    // there was a camera to ask.
    m_bManualThermometryRunning = pData->StartReceiveData(GetPreviewCamera());
    return true;
}

bool CLiveViewController::StopManualThermometry(CLiveManualThermometryData* pData)
{
    if (!pData)
        return false;
    // The result is taken before the rules are cleared, and they are cleared even if the stop
    // failed.
    const bool bStopped = pData->StopReceiveData();
    pData->ClearRules();
    return bStopped;
}

bool CLiveViewController::IsManualThermometrySupported() const
{
    calyxdesk::ICamera* pCamera = GetPreviewCamera();
    if (!IsPreview() || !pCamera)
        return false;
    const auto* pDevice =
        dynamic_cast<calyxdesk::IAbstractMorrowDevice*>(Host()->GetIDeviceByGUID(pCamera->GetDeviceGUID()));
    // The cast gives null both for an unknown device and for one of another type; neither supports
    // this.
    if (!pDevice)
        return false;
    // A device mixes thermal and visible channels: only the camera's own channel counts.
    const std::map<int, bool> channels = pDevice->GetAbilityRecord().mapThermometryChannels;
    // A channel missing from the map counts as unsupported. With {1: true, 2: false}, channel 1
    // gives true and channels 2 and 3 give false.
    const auto it = channels.find(pCamera->GetChannelNumber());
    return it != channels.end() && it->second;
}

bool CLiveViewController::EagleEyeRotate(void* pTransform)
{
    return IsPreview() && m_pPreview->EagleEyeRotate(pTransform);
}

bool CLiveViewController::EagleEyeSetParam(int iParamType, void* pParams)
{
    // Refused for ordinary devices, going by the flag StartPreview stored.
    if (!m_pCameraSource || !HasCurrentCamera() || !m_bEagleDevice)
        return false;
    return m_pPreview->EagleEyeSetParam(iParamType, pParams);
}

bool CLiveViewController::SetDisplayRegion(float fLeft, float fTop, float fRight, float fBottom)
{
    return m_pPreview->SetDisplayRegion(fLeft, fTop, fRight, fBottom);
}

bool CLiveViewController::SetFirePointInfo(int iKind, bool bShow)
{
    return m_pPreview && m_pPreview->SetFirePointInfo(iKind, bShow);
}

bool CLiveViewController::RefreshPlay()
{
    return m_pPreview->RefreshPlay();
}

bool CLiveViewController::IsRecording() const
{
    return m_pPreview->IsRecord();
}

bool CLiveViewController::SetRegion(const QVector<Sonivar::Sharp>& shapes)
{
    if (!m_pPreview)
        return false;
    // An empty list is passed on as well and not treated as nothing to do.
    const std::vector<Sonivar::Sharp> vcShapes(shapes.begin(), shapes.end());
    return m_pPreview->SetRegion(vcShapes, 0);
}

bool CLiveViewController::ClearAllBuffer()
{
    return m_pPreview && m_pPreview->ClearAllBuffer();
}

// ---- recording and snapshots -------------------------------------------------

bool CLiveViewController::StartRecord()
{
    calyxdesk::ICamera* pCamera = GetPreviewCamera();
    if (!IsPreview() || !pCamera)
        return false;
    const QString strName = CameraName(pCamera);
    if (!Host()->CheckCameraOperRight(kRightRecord, pCamera->GetCameraID(), strName, ParentWidget(),
                                      kRightWayHostShows))
        return false;
    // A running recording counts as success and no second one is started. The path and start time
    // are not set here; they come with the PREVIEW_RECORD_STARTED event.
    if (m_pPreview->IsRecord() || m_pPreview->StartRecord())
        return true;
    int iModule = 0;
    int iCode = 0;
    // Read straight after the failed call, before another library call can replace the error.
    Host()->GetErrorCode(iModule, iCode);
    Info()->ShowLastErrorInfo(Host()->GetErrorInfoByCode(iModule, iCode), strName, tr("start recording failed."),
                              ParentWidget());
    return false;
}

bool CLiveViewController::StopRecordAsked()
{
    // Raised before the call, so the end this stop causes is already known as asked for when
    // FollowRecordEnd sees it.
    m_bRecordStopAsked = true;
    return m_pPreview->StopRecord();
}

bool CLiveViewController::StopLocalRecord()
{
    // With nothing being recorded the flag is left untouched.
    return m_pPreview->IsRecord() && StopRecordAsked();
}

// Decides whether a recording that is over ended unexpectedly and tells the user if so. It is
// called on each record state event, so it must stay silent while recording goes on.
void CLiveViewController::FollowRecordEnd()
{
    if (m_pPreview->IsRecord() || m_strRecordPath.isEmpty())
        return;
    // The path is taken out at once, so a second state event finds it empty and the user is told
    // only once. The stop flag is tested first in the condition below so that it is reset each
    // time.
    const QString strPath = std::exchange(m_strRecordPath, QString());
    // Asked for, or the stream went away (the file is finished as usual): nothing to tell.
    if (std::exchange(m_bRecordStopAsked, false) || m_bReconnecting || IsCycling() || !m_pCameraSource)
        return;
    calyxdesk::ICamera* pCamera = GetPreviewCamera();
    const QFileInfo file(strPath);
    LIVEVIEW_LOG_ERROR(QStringLiteral("The recording ended by itself; the file written so far stays: %1")
                           .arg(strPath).toUtf8().toStdString());
    // Data in the file shows that recording had worked and then ran out of room. A missing or
    // empty file means that it never got going, so it is shown as a failed start.
    if (file.exists() && file.size() > 0) {
        // Frames were written until the disk took no more.
        Info()->ShowInformationAtScreenRightBottom(tr("The disk free space is not enough for recording."),
                                                   ParentWidget());
    } else {
        Info()->ShowLastErrorInfo(
            Host()->GetErrorInfoByCode(Lumivue::PREVIEW_MODULE_PREVIEW, Lumivue::PREVIEW_ERROR_FILE),
            CameraName(pCamera), tr("start recording failed."), ParentWidget());
    }
}

int CLiveViewController::GetRecordType() const
{
    return m_pPreview->IsRecord() ? kManualRecordType : kRecordTypeNone;
}

// Gives a finished recording its final name, made from the times found in the file, adds a picture
// and writes the log. A failure before or at the rename leaves the file under its old name and
// unlogged.
void CLiveViewController::SetRecordFinishFileState(const CLiveViewEvent& event)
{
    calyxdesk::ICamera* pCamera = FindCamera(event.GetCameraID());
    if (!pCamera)
        return;
    const QString strOldPath = LocalPath(event.GetText());
    Sonivar::CPlayLocalFile player;
    if (!player.StartPlay(event.GetText(), 0, std::string())) {
        // The recording is kept: a file the player cannot read now may still be sound.
        LIVEVIEW_LOG_ERROR(QStringLiteral("打开下载的文件失败：%1").arg(strOldPath).toUtf8().toStdString());
        // The player is stopped on each way out, after a failed start too.
        player.StopPlay();
        return;
    }
    // The clip's times come from the file itself, as they may differ from the moment the start
    // event reached this thread.
    const int64_t i64Begin = player.GetBegTime();
    const int64_t i64End = player.GetEndTime();
    const QString strBegin = QString::fromStdString(Corvel::TimeUtil::TimeT2StrShortDatetime(i64Begin));
    const QString strEnd = QString::fromStdString(Corvel::TimeUtil::TimeT2StrShortDatetime(i64End));
    const QString strWanted = RecordFileName::FinishedClipPath(strOldPath, strBegin, strEnd);
    // Tries a limited number of names and gives an empty path when none is free, so the search
    // cannot run on forever.
    const QString strNewPath = RecordFileName::FreePath(strWanted, kMaxFreeNameTries);
    if (strNewPath.isEmpty()) {
        LIVEVIEW_LOG_ERROR(QStringLiteral("No free name for the finished record file, kept as it is: %1")
                               .arg(strOldPath).toUtf8().toStdString());
        player.StopPlay();
        return;
    }
    if (strNewPath != strWanted)
        LIVEVIEW_LOG_INFO(QStringLiteral("%1 exists; the finished record file is named %2 instead")
                              .arg(strWanted, strNewPath).toUtf8().toStdString());
    // Built from the final path, not from the wanted one, so clip and picture still match when
    // another name had to be used.
    const QString strPicture = RecordFileName::PicturePath(strNewPath);
    // A failed picture is logged but does not stop the renaming, as the clip matters more.
    if (!player.SnapshotByCBFunc(LocalPath(strPicture), Sonivar::CPlayLocalFile::SnapshotJpeg)) {
        int iModule = 0;
        int iCode = 0;
        Corvel::GetLastError(iModule, iCode);
        LIVEVIEW_LOG_ERROR(QStringLiteral("Failed to SnapshotByCBFunc, module: %1, code: %2, path: %3")
                               .arg(iModule).arg(iCode).arg(strPicture).toUtf8().toStdString());
    }
    // The player must let go of the file before the rename, since some systems refuse to move an
    // open file.
    player.StopPlay();
    // Checked again just before the move: nothing existing is ever replaced.
    if (QFileInfo::exists(strNewPath) || Tork_RenameFile(event.GetText(), LocalPath(strNewPath)) != 0) {
        LIVEVIEW_LOG_ERROR(QStringLiteral("Failed to rename the finished record file %1 to %2; kept as it is")
                               .arg(strOldPath, strNewPath).toUtf8().toStdString());
        return;
    }
    const calyxdesk::CameraStruct camera = pCamera->GetCameraStruct();
    // Start and stop are logged together, once the final name is known. The two entries differ
    // only in their code and log time.
    Host()->WriteVideoLog(kLogRecordStarted, m_i64RecordStartTime, camera, strNewPath, strPicture, i64Begin, i64End);
    Host()->WriteVideoLog(kLogRecordStopped, Now(), camera, strNewPath, strPicture, i64Begin, i64End);
    // If a further file finishes without a new start event, its log entry then begins where this
    // one ended.
    m_i64RecordStartTime = Now();
    Info()->ShowInformationAtScreenRightBottom(strNewPath, ParentWidget(), true, false, false);
    emit SignalRecordFinishFileState();
}

// Checks the right, then the disk space, then takes the picture, so nothing is written when an
// earlier step fails. The camera must not be null; callers test that. The picture's path has to be
// fetched from the preview afterwards.
bool CLiveViewController::TakeSnapshot(calyxdesk::ICamera* pCamera)
{
    const QString strName = CameraName(pCamera);
    if (!Host()->CheckCameraOperRight(kRightSnapshot, pCamera->GetCameraID(), strName, ParentWidget(),
                                      kRightWayHostShows))
        return false;
    if (!CSystemStatusMonitor::Instance()->IsSnapshotSpaceEnough()) {
        Info()->ShowInfoAtRightBottomANDAddEvent(tr("The disk free space is not enough."), ParentWidget());
        return false;
    }
    if (!m_pPreview->Snapshot()) {
        Info()->ShowLastErrorInfo(Host()->GetErrorInfo(), strName, tr("Snapshot failed."), ParentWidget());
        return false;
    }
    return true;
}

// Takes, shows and logs one picture. Having no value means failure, which callers can tell apart
// from a path that is merely empty.
std::optional<QString> CLiveViewController::SnapshotPath(calyxdesk::ICamera* pCamera)
{
    if (!pCamera || !TakeSnapshot(pCamera))
        return std::nullopt;
    const QString strPath = LocalPath(m_pPreview->GetLastSnapshotPath());
    Info()->ShowSnapshotAtScreenRightBottom(strPath, ParentWidget());
    Host()->WriteSnapshotLog(kLogSnapshot, pCamera->GetCameraStruct(), strPath);
    return strPath;
}

bool CLiveViewController::Snapshot(calyxdesk::ICamera* pCamera)
{
    return SnapshotPath(pCamera).has_value();
}

bool CLiveViewController::SnapshotPreviewCamera()
{
    return HasCurrentCamera() && Snapshot(GetPreviewCamera());
}

bool CLiveViewController::CustomSnapshot()
{
    calyxdesk::ICamera* pCamera = GetPreviewCamera();
    if (!IsPreview() || !pCamera || !TakeSnapshot(pCamera))
        return false;
    const QString strPath = LocalPath(m_pPreview->GetLastSnapshotPath());
    // Accepts either kind of slash. In "/pics/a.jpg" the last one is at 5, so the name starts at 6
    // and is "a.jpg"; with no slash the index is -1 and the whole text is the name.
    const int iSlash = qMax(strPath.lastIndexOf(QLatin1Char('/')), strPath.lastIndexOf(QLatin1Char('\\')));
    const QString strFileName = strPath.mid(iSlash + 1);

    CCustomCaptureDialog dialog(ParentWidget());
    dialog.setWindowTitle(tr("Custom Snapshot"));
    dialog.SetName(strFileName);
    // The dialog is the validator's parent and deletes it, so there is no delete here.
    auto* pValidator = new CalyxGUIToolkit::CRegExpValidator(kFileNameValidator, &dialog);
    dialog.SetValidator(pValidator);
    dialog.SetImagePath(strPath, strFileName);
    // The picture was taken before the dialog opened; a cancel skips the notice and the log entry.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QString strNewPath = dialog.GetFilePath();
    // Keeps the preview's last path in step with the name the user chose, so a later reader does
    // not get the old one.
    m_pPreview->SetLastSnapshotPath(LocalPath(strNewPath));
    Info()->ShowSnapshotAtScreenRightBottom(strNewPath, ParentWidget());
    Host()->WriteSnapshotLog(kLogSnapshot, pCamera->GetCameraStruct(), strNewPath);
    return true;
}

bool CLiveViewController::CheckEmailAttachment(const QString& strPicturePath)
{
    const QFileInfo info(strPicturePath);
    // A file of exactly the limit still passes. A missing file fails with the same message as one
    // that is too large.
    if (info.exists() && info.size() <= kMaxEmailAttachmentBytes)
        return true;
    Info()->ShowInformationAtScreenRightBottom(tr("The size of file(s) should be less than 5M."), ParentWidget(),
                                               false, false, false);
    return false;
}

bool CLiveViewController::PrintSnapshot()
{
    calyxdesk::ICamera* pCamera = GetPreviewCamera();
    // SnapshotPath has already shown and logged the picture, so only the printing is left to do
    // here.
    const std::optional<QString> strPath = IsPreview() ? SnapshotPath(pCamera) : std::nullopt;
    if (!strPath)
        return false;
    calyxdesk::PictureFileStruct picture;
    // Looked up for the creation time printed with the picture.
    Host()->FindPictureFileByPath(*strPath, picture);
    CalyxGUIToolkit::CPrintCaptureDialog dialog(ParentWidget());
    dialog.SetName(CameraName(pCamera));
    dialog.SetPixmapPath(*strPath);
    dialog.SetTime(QDateTime::fromSecsSinceEpoch(picture.tCreateTime).toString(kPictureTimeFormat));
    dialog.LoadPrint();
    dialog.exec();
    // True means that the dialog was shown, whatever the user did in it.
    return true;
}

bool CLiveViewController::EmailSnapshot()
{
    calyxdesk::ICamera* pCamera = GetPreviewCamera();
    const std::optional<QString> strPath = IsPreview() ? SnapshotPath(pCamera) : std::nullopt;
    if (!strPath)
        return false;
    // Checked after the snapshot, so a refused e-mail right still leaves a picture that was taken
    // and logged.
    if (!Host()->CheckOtherOperRight(kRightEmail, ParentWidget(), kRightWayHostShows))
        return false;
    calyxdesk::PictureFileStruct picture;
    Host()->FindPictureFileByPath(*strPath, picture);
    if (!CheckEmailAttachment(*strPath))
        return false;
    // Without e-mail settings the user is asked first: declining ends here, agreeing opens the
    // settings window and then goes on to the send dialog.
    if (Host()->CheckEmailConfigEmpty()) {
        if (CalyxGUIToolkit::CWarningDlg::CheckMessageInfo(tr("Information"), tr("Do you want to configure email?"),
                                                            QString(), ParentWidget())
            != CalyxGUIToolkit::CWarningDlg::Confirmed)
            return false;
        Host()->ShowEMailConfigWindow(ParentWidget());
    }
    const QString strBody = tr("Camera Name:") + QLatin1Char(' ') + CameraName(pCamera) + QLatin1Char('\n')
                            + tr("Create Time:") + QLatin1Char(' ')
                            + QDateTime::fromSecsSinceEpoch(picture.tCreateTime).toString(kPictureTimeFormat);
    Tessarel::CSendEmailDlg dialog(ParentWidget(), {*strPath}, tr("Email Snapshot"), strBody);
    dialog.exec();
    return true;
}

// ---- cycling ------------------------------------------------------------------

void CLiveViewController::WriteCycleLog(int iCode, const std::vector<Lumivue::CCycleCamera>& queue)
{
    // Writes one entry per cycle action, named after the first real camera. A queue of ids -1, 7,
    // 9 logs camera 7; an empty queue logs nothing.
    for (const Lumivue::CCycleCamera& entry : queue) {
        if (entry.GetCameraID() == kNoCamera)
            continue;
        Host()->WriteGroupCycleLog(iCode, QString::fromLocal8Bit(entry.GetCameraName().c_str()),
                                   entry.GetCameraID());
        return;
    }
}

bool CLiveViewController::StartCycle(const QList<int>& cameraIDs, int iStreamType, unsigned int uCycleTime)
{
    if (!m_pCameraSource)
        return false;
    // The cycle is about to play through the same preview object, so a single picture has to end
    // first.
    if (IsPreview())
        StopPreview();
    std::vector<calyxdesk::ICamera*> cameras;
    cameras.reserve(static_cast<size_t>(cameraIDs.size()));
    // The order of the ids becomes the order of the cycle; an id the source does not know goes in
    // as a null entry.
    for (int iID : cameraIDs)
        cameras.push_back(FindCamera(iID));
    // Windows, stream types and previews are lists with one entry each, as this tile has a single
    // window. The preview is only lent and stays owned here. StartCycle is reached only when the
    // parameters were accepted.
    if (!m_pCycle->SetParams({VideoWindow()}, {iStreamType}, {m_pPreview.get()}, cameras, uCycleTime)
        || !m_pCycle->StartCycle())
        return false;
    emit SignalUpdateCycleState(Cycling);
    WriteCycleLog(kLogCycleStarted, m_pCycle->GetICameraQue());
    return true;
}

bool CLiveViewController::StopCycle()
{
    // Makes a second call harmless: it returns false and writes no second log entry.
    if (!IsCycling())
        return false;
    // The queue is emptied by the stop: the log names what it held.
    const std::vector<Lumivue::CCycleCamera> queue = m_pCycle->GetICameraQue();
    m_pCycle->StopCycle();
    m_pCycle->Clear();
    emit SignalUpdateCycleState(CycleStopped);
    WriteCycleLog(kLogCycleStopped, queue);
    return true;
}

bool CLiveViewController::PauseOrResumeCycle()
{
    if (!IsCycling())
        return false;
    // Read before the switch, because the same value picks the new state, the log code and the
    // signal. A paused cycle gives true, hence SetPause(false), code 208 and Cycling.
    const bool bResume = m_pCycle->IsPause();
    const bool bOk = m_pCycle->SetPause(!bResume);
    WriteCycleLog(bResume ? kLogCycleResumed : kLogCyclePaused, m_pCycle->GetICameraQue());
    emit SignalUpdateCycleState(bResume ? Cycling : CyclePaused);
    return bOk;
}

// Takes the camera out of both modes. The result is true for each known camera, even one that was
// neither shown nor in the cycle.
bool CLiveViewController::RemoveCamera(int iCameraID)
{
    calyxdesk::ICamera* pCamera = FindCamera(iCameraID);
    if (!pCamera || pCamera->GetCameraID() == kNoCamera)
        return false;
    if (GetPreviewCamera() == pCamera) {
        StopTalkOf(pCamera);
        // Stopping the stream also ends a recording, which then counts as asked for.
        m_bRecordStopAsked = true;
        // Calls the preview directly, because this class's own StopPreview would end the whole
        // cycle and not just this camera.
        m_pPreview->StopPreview();
        m_pPreview->SetParam(nullptr);
    }
    if (IsCycling()) {
        m_pCycle->RemoveCamera(pCamera);
        // A cycle without cameras has nothing left to show, so it is ended in the regular way,
        // with its signal.
        if (m_pCycle->GetICameraQue().empty())
            StopCycle();
    }
    return true;
}

bool CLiveViewController::InsertCameraToCycle(int iCameraID, int iPosition)
{
    calyxdesk::ICamera* pCamera = FindCamera(iCameraID);
    if (!IsCycling() || !pCamera || pCamera->GetCameraID() == kNoCamera)
        return false;
    return m_pCycle->InsertCamera(pCamera, iPosition);
}

bool CLiveViewController::IsCameraInCycle(int iCameraID)
{
    if (!IsCycling() || !m_pCameraSource)
        return false;
    return m_pCycle->IsInICameraQue(FindCamera(iCameraID));
}

bool CLiveViewController::TemporaryPreview(int iCameraID, int iStreamType)
{
    calyxdesk::ICamera* pCamera = FindCamera(iCameraID);
    if (!IsCycling() || !pCamera || pCamera->GetCameraID() == kNoCamera)
        return false;
    // Available only within a cycle, which handles the temporary picture itself; outside one,
    // StartPreview is the way to show a camera.
    return m_pCycle->TemporaryPreview(pCamera, VideoWindow(), iStreamType);
}

bool CLiveViewController::IsCycling() const
{
    // The null test also covers the time before the constructor has made the cycle object.
    return m_pCycle && m_pCycle->IsCycle();
}

bool CLiveViewController::IsCyclePaused() const
{
    return IsCycling() && m_pCycle->IsPause();
}

std::vector<Lumivue::CCycleCamera> CLiveViewController::GetCycleCameras() const
{
    return m_pCycle->GetICameraQue();
}

bool CLiveViewController::SetStreamType(int iStreamType)
{
    // The cycle takes a list of stream types, one per window, so the single tile passes one entry.
    if (IsCycling())
        return m_pCycle->SetStreamTypes({iStreamType});
    return m_pPreview->SetStreamType(iStreamType);
}

// ---- zero-channel zoom ---------------------------------------------------------

bool CLiveViewController::CurrentZeroChannel(calyxdesk::ICamera*& pCamera) const
{
    // Written even when the result is false, so callers may use the camera only after a true.
    pCamera = GetPreviewCamera();
    return IsPreview() && pCamera && pCamera->GetCameraID() != kNoCamera && Host()->IsZeroChannel(pCamera);
}

CLiveViewController::ZeroChannelZoomState CLiveViewController::ReadZeroChannelZoom() const
{
    // Without a current zero channel the caller gets this default state, the same answer as after
    // a failed read.
    ZeroChannelZoomState state;
    calyxdesk::ICamera* pCamera = nullptr;
    if (!CurrentZeroChannel(pCamera))
        return state;
    float fX = 0.f, fY = 0.f;
    // A failed read may have filled in one of the two flags already, so a fresh state is returned
    // and not the half-filled one. The coordinates are required by the call but not used.
    if (!ZeroChannelZoomConfig(pCamera->GetLoginID(), pCamera->GetChannelNumber())
             .GetZoomConfig(fX, fY, state.bZoomed, state.bFree))
        return {};
    return state;
}

bool CLiveViewController::IsZeroChannelZoomed()
{
    // Reads the configuration anew at each call, as IsZeroChannelZoomFree does; neither keeps a
    // copy.
    return ReadZeroChannelZoom().bZoomed;
}

bool CLiveViewController::IsZeroChannelZoomFree()
{
    return ReadZeroChannelZoom().bFree;
}

bool CLiveViewController::ZeroChannelZoom(float fX, float fY, bool bZoom)
{
    calyxdesk::ICamera* pCamera = nullptr;
    // A tile that shows no zero channel gets false without a message; only a zoom that was tried
    // and failed is reported.
    if (!CurrentZeroChannel(pCamera))
        return false;
    uint32_t uError = 0;
    const bool bOk = ZeroChannelZoomConfig(pCamera->GetLoginID(), pCamera->GetChannelNumber())
                         .SetZoomConfig(fX, fY, bZoom, uError);
    // SetZoomConfig hands back a bare error code, so the module has to be added here to find the
    // matching text.
    if (!bOk)
        Info()->ShowLastErrorInfo(Host()->GetErrorInfoByCode(kZoomErrorModule, static_cast<int>(uError)),
                                  CameraName(pCamera), tr("Zoom control failure."), ParentWidget());
    return bOk;
}

} // namespace CalyxPlayWindow
