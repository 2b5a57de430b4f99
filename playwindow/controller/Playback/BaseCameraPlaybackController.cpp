// Construction, the notification road, the menu state per play state and the OSD timer.

#include "BaseCameraPlaybackController.h"

#include "CameraPlaybackDelegate.h"
#include "PlaybackAbilityManager.h"
#include "PlaybackLogging.h"
#include "PlaybackThermometricData.h"

#include <ui/Playback/PlaybackMenuManager.h>

#include <calyxdesk/ICamera.h>
#include <calyxguitoolkit/Action.h>
#include <calyxguitoolkit/ParentWindow.h>
#include <corvel/TimeUtil.h>
#include <retrova/PlaybackCamera.h>
#include <retrova/PlaybackFile.h>
#include <tessarel/InformationMgr.h>
#include <tessarel/PublicClientController.h>
#include <tessarel/SystemStatusMonitor.h>

#include <QDateTime>
#include <QDebug>
#include <QMenu>
#include <QMetaType>

namespace CalyxPlayWindow {

Q_LOGGING_CATEGORY(lcPlaybackTrace, "korvane.playback.trace", QtInfoMsg)

namespace {

// The period of the OSD timer in milliseconds, which gives about three ticks a second while a
// playback runs.
constexpr int kTimerMs = 300;
constexpr int kLogPlaybackStarted = 802;
constexpr int kLogPlaybackStopped = 803;
constexpr int kLogClipStarted = 807;
constexpr int kLogClipFinished = 808;
constexpr int kSkyletAccessKind = 4;
constexpr int kSkyletErrorModule = 19;
constexpr int kSkyletEncrypted = 104;
constexpr int kNoOSDTime = -1;
constexpr int kNoCameraID = -1;
// The range of notification kinds that OnPlaybackEvent interprets. A kind of 0 or 32 skips its
// switch but is still passed to the delegate.
constexpr int kFirstKind = 1;
constexpr int kLastKind = 31;
const char kEnabled[] = "enabled";
const char kVisible[] = "visible";

using Menu = CPlaybackMenuManager;

// The key table: key, menu action id, property.
struct KeyBinding
{
    int iKey;
    int iActionId;
    const char* pProperty;
};
using C = CBaseCameraPlaybackController;
// Most actions have two keys, one for the enabled and one for the visible property, so a state can
// grey out an action without hiding it. Sound has only the enabled key; its visibility is set
// directly on the menu. An action added here must also be listed in kUnboundActions, or an old
// menu keeps its binding.
const KeyBinding kKeyBindings[] = {
    {C::KeyReverseEnabled, Menu::ReversePlayAction, kEnabled},
    {C::KeyReverseVisible, Menu::ReversePlayAction, kVisible},
    {C::KeySequenceEnabled, Menu::SequencePlayAction, kEnabled},
    {C::KeySequenceVisible, Menu::SequencePlayAction, kVisible},
    {C::KeyPauseEnabled, Menu::PauseAction, kEnabled},
    {C::KeyPauseVisible, Menu::PauseAction, kVisible},
    {C::KeyStopEnabled, Menu::StopAction, kEnabled},
    {C::KeyStopVisible, Menu::StopAction, kVisible},
    {C::KeyReverseFrameEnabled, Menu::ReverseSingleFrameAction, kEnabled},
    {C::KeyReverseFrameVisible, Menu::ReverseSingleFrameAction, kVisible},
    {C::KeyFrameEnabled, Menu::PlaySingleFrameAction, kEnabled},
    {C::KeyFrameVisible, Menu::PlaySingleFrameAction, kVisible},
    {C::KeyFastEnabled, Menu::FastAction, kEnabled},
    {C::KeyFastVisible, Menu::FastAction, kVisible},
    {C::KeySlowEnabled, Menu::SlowAction, kEnabled},
    {C::KeySlowVisible, Menu::SlowAction, kVisible},
    {C::KeyTemperatureEnabled, Menu::TemperatureDisplayAction, kEnabled},
    {C::KeyTemperatureVisible, Menu::TemperatureDisplayAction, kVisible},
    {C::KeySoundEnabled, Menu::SoundAction, kEnabled},
};

// The actions whose bindings an old menu loses.
const int kUnboundActions[] = {Menu::ReversePlayAction,       Menu::SequencePlayAction, Menu::PauseAction,
                               Menu::TemperatureDisplayAction, Menu::StopAction,         Menu::ReverseSingleFrameAction,
                               Menu::PlaySingleFrameAction,   Menu::FastAction,         Menu::SlowAction,
                               Menu::SoundAction};

// Menu actions every non-stopped state enables.
const int kPlayActions[] = {Menu::DigitalZoomAction,   Menu::TemperatureDisplayAction, Menu::PrecisePositionMenu,
                            Menu::SnapshotAction,      Menu::OtherSnapshotMenu,        Menu::CustomSnapshotAction,
                            Menu::PrintSnapshotAction, Menu::EmailSnapshotAction};

// Reads the bytes in the system's local 8-bit encoding. The conversion goes through c_str, so the
// text ends at the first null character.
QString Local(const std::string& strText)
{
    return QString::fromLocal8Bit(strText.c_str());
}

Tessarel::CInformationMgr* Info()
{
    return Tessarel::CInformationMgr::Instance();
}

CPublicClientController* Host()
{
    return CPublicClientController::Instance();
}

} // namespace

CBaseCameraPlaybackController::CBaseCameraPlaybackController(QObject* pParent)
    : CAbstractPlaybackController(pParent)
{
    m_pPlayback = std::make_unique<Retrova::CPlaybackCamera>();
    m_pTimer = new QTimer(this);
    m_i64ClipStartTime = Corvel::TimeUtil::Now();
    // The default delegate is a child of the controller and is deleted with it. SetDelegate only
    // changes the pointer, so a replaced default delegate lives on until then.
    m_pDelegate = new CCameraPlaybackDelegate(this);
    m_pPlayback->RegisterObserver(this);
    qRegisterMetaType<CPlaybackRemoteEvent>("CalyxPlayWindow::CPlaybackRemoteEvent");
    // With an automatic connection the emitting thread decides. A notification from the library
    // thread is queued to the GUI thread, while an event emitted on the GUI thread, as
    // SetMapperValue does, is handled before emit returns.
    connect(this, &CBaseCameraPlaybackController::SignalPlaybackEvent, this,
            &CBaseCameraPlaybackController::OnPlaybackEvent, Qt::AutoConnection);
    connect(m_pTimer, &QTimer::timeout, this, &CBaseCameraPlaybackController::OnTimerout);
    qRegisterMetaType<QMap<int, QPolygon>>("QMap<int, QPolygon>");
    // The OSD-time signals may be queued to their receivers.
    qRegisterMetaType<time_t>("time_t");
    m_pThermometricData = std::make_unique<CPlaybackThermometricData>();
    connect(m_pThermometricData.get(), &CPlaybackThermometricData::SignalRealPlaybackRect, this,
            &CBaseCameraPlaybackController::OnRealRects);
}

CBaseCameraPlaybackController::~CBaseCameraPlaybackController()
{
    // Stops the playback and removes the drawing callback, so no library call can reach a
    // delegate (the controller's children) once the members and children go.
    CBaseCameraPlaybackController::Close();
    // From here on the library can no longer call OnPlaybackNotify on an object that is being
    // destroyed, so this has to come before the members go.
    m_pPlayback->SyncUnregisterObserver(this);
    // The ability manager is given the raw pointer of the playback, so the entry is withdrawn
    // while that object still exists.
    CPlaybackAbilityManager::Instance()->RemoveReversePlayback(m_pPlayback.get());
    m_pPlayback.reset();
}

int CBaseCameraPlaybackController::GetPort()
{
    return m_pPlayback ? m_pPlayback->GetPort() : -1;
}

bool CBaseCameraPlaybackController::RegisterDrawFun(Sonivar::DrawFun pfnDraw, void* pUser, unsigned int uValue)
{
    return m_pPlayback && m_pPlayback->RegisterDrawFun(pfnDraw, pUser, uValue);
}

void CBaseCameraPlaybackController::SetDelegate(QObject* pDelegate)
{
    // An object of another type casts to null, and then OnPlaybackEvent passes nothing on. The
    // earlier delegate is neither deleted nor disconnected here.
    m_pDelegate = qobject_cast<CAbstractCameraPlaybackDelegate*>(pDelegate);
}

// Ends the playback and returns the controller to the state without a camera. The order matters:
// the playback stops and the drawing callback goes first, the receivers then hear which camera is
// leaving, and only after that is the camera record cleared.
void CBaseCameraPlaybackController::Close()
{
    StopPlayback();
    if (m_pPlayback)
        m_pPlayback->RegisterDrawFun(nullptr, nullptr, 0);
    // Has to be sent before the record is reset below, since it carries the id of the camera being
    // closed. An id of -1 arrives as 4294967295 because of the unsigned conversion.
    emit SignalAboutToClear(uint(m_cameraInfo.iCameraID));
    if (m_pPlayback)
        m_pPlayback->DisableParams();
    m_cameraInfo = calyxdesk::CameraStruct();
    m_pCamera = nullptr;
    SetInitState();
    m_ability.Reset();
    emit SignalParamChanged();
    // Withdraws the one-off play time that SetReadyState may have armed and no timer tick has used
    // yet, so it does not fire for the next camera.
    m_bSetPlayTimeOnce = false;
}

void CBaseCameraPlaybackController::OnPlaybackNotify(const Retrova::PlaybackNotifyInfo* pInfo)
{
    // Library thread: only the copy goes out; Qt queues it to the GUI thread.
    emit SignalPlaybackEvent(CPlaybackRemoteEvent(pInfo));
}

void CBaseCameraPlaybackController::SetPlaybackWnd(QObject* pWindow)
{
    QWidget* pWidget = qobject_cast<QWidget*>(pWindow);
    if (m_pPlaybackWnd == pWidget)
        return;
    m_pPlaybackWnd = pWidget;
}

void CBaseCameraPlaybackController::SetPlaybackMenu(QObject* pMenu)
{
    auto* pNew = qobject_cast<CPlaybackMenuManager*>(pMenu);
    // Setting the bound menu again changes nothing. A null menu always goes on, so SetInitState
    // runs even if there was no menu before.
    if (m_pMenu && m_pMenu == pNew)
        return;
    // The old menu is released before the new one is bound; otherwise each key would go on driving
    // the actions of both menus.
    if (m_pMenu)
        UnbindMenu(m_pMenu);
    m_pMenu = pNew;
    if (m_pMenu)
        BindMenu(m_pMenu);
    SetInitState();
}

void CBaseCameraPlaybackController::UnbindMenu(CPlaybackMenuManager* pMenu)
{
    // Bindings are removed per action, which drops the enabled and the visible key of that action
    // together. This is why the list names each action once while the key table names most of them
    // twice.
    for (int iId : kUnboundActions) {
        if (QAction* pAction = pMenu->GetAction(iId))
            m_mapper.RemoveMappings(pAction);
    }
}

void CBaseCameraPlaybackController::BindMenu(CPlaybackMenuManager* pMenu)
{
    for (const KeyBinding& binding : kKeyBindings) {
        // A menu need not offer every action of the table; the keys of an absent one are simply
        // not bound.
        if (QAction* pAction = pMenu->GetAction(binding.iActionId))
            m_mapper.AddMapping(binding.iKey, pAction, binding.pProperty);
    }
}

CAbstractCameraPlaybackDelegate* CBaseCameraPlaybackController::GetDelegate() const
{
    return m_pDelegate;
}

QWidget* CBaseCameraPlaybackController::GetPlaybackWnd() const
{
    return m_pPlaybackWnd;
}

CPlaybackMenuManager* CBaseCameraPlaybackController::GetPlaybackMenu() const
{
    return m_pMenu;
}

Retrova::CBasePlayback* CBaseCameraPlaybackController::GetPlayback() const
{
    return m_pPlayback.get();
}

QWidget* CBaseCameraPlaybackController::ParentWindow()
{
    return CalyxGUIToolkit::GetParentWindow(this);
}

// ---- the notification road ------------------------------------------------------------

void CBaseCameraPlaybackController::ShowEventError(const CPlaybackRemoteEvent& event, const QString& strOperation)
{
    // The camera name comes from the event and not from m_cameraInfo, because a queued event can
    // be handled after Close has reset the record.
    Info()->ShowLastErrorInfo(Host()->GetErrorInfoByCode(event.GetErrorModule(), event.GetErrorCode()),
                              Local(event.GetCameraInfo().strCameraName), strOperation, ParentWindow());
}

// The common end of a failed, stopped or finished playback. The menu state is set before the
// signals, so their receivers see the stopped menu. SetStoppedState may return without a change,
// yet the signals and the log entry still go out.
void CBaseCameraPlaybackController::HandleStop(const CPlaybackRemoteEvent& event)
{
    // Undoes the registration that EventOpening makes for a playback carrying the same flag.
    if (event.IsPlayFlag())
        CPlaybackAbilityManager::Instance()->RemoveReversePlayback(m_pPlayback.get());
    SetStoppedState();
    emit SignalPlaybackStopped();
    emit SignalPlayStateChanged();
    // The stop of a playback Close ended arrives after the record was reset: it names its own camera.
    Host()->WritePlaybackLog(kLogPlaybackStopped,
                             m_cameraInfo.iCameraID != kNoCameraID ? m_cameraInfo : event.GetCameraInfo());
}

// Decides what the operator is told about an encrypted stream and whether the delegate hears of
// it. The caller passes bToDelegate as true, and it is cleared when no camera is left or when the
// message about an invalid key was shown. A record without a stream key gets a message here and
// still reaches the delegate.
void CBaseCameraPlaybackController::HandleEncryptedStream(const CPlaybackRemoteEvent& event, bool& bToDelegate)
{
    // Queued before a Close: nobody plays any more, there is nothing to check or name.
    if (!m_pCamera) {
        bToDelegate = false;
        return;
    }
    const calyxdesk::CameraStruct record = event.GetCameraInfo();
    if (!record.bStreamKey) {
        const QString strName = Local(record.strCameraName);
        // Cameras of this access kind get a text asking for the key, and the signal carries the
        // same condition as an error module and code, 19 and 104. Other cameras are pointed to the
        // camera settings and send no signal.
        if (record.iAccessKind == kSkyletAccessKind) {
            Info()->ShowInformationAtScreenRightBottom(
                strName + " " + tr("The video is encrypted. Input the stream key to view the video."), ParentWindow(),
                false, false, false);
            emit SignalSkyletPlayException(kSkyletErrorModule, kSkyletEncrypted);
        } else {
            Info()->ShowInformationAtScreenRightBottom(
                strName + " "
                    + tr(" stream is encrypted.  Please go to the Modify Camera interface to set the Encryption Key "
                         "and restart playback."),
                ParentWindow(), false, false, false);
        }
        return;
    }
    if (CheckStreamKey(m_pCamera)) {
        Info()->ShowInformationAtScreenRightBottom(
            Local(m_pCamera->GetCameraName()) + " "
                + tr("Invalid encryption key. Go to camera interface to modify encryption key and restart playback."),
            ParentWindow(), false, false, false);
        bToDelegate = false;
    }
}

// Runs on the GUI thread for each notification. The usual order within a case is menu state first,
// signals second, and the delegate last, after the switch, so the delegate finds the controller
// already up to date.
void CBaseCameraPlaybackController::OnPlaybackEvent(const CPlaybackRemoteEvent& event)
{
    bool bToDelegate = true;
    const int iKind = event.GetType();
    if (iKind >= kFirstKind && iKind <= kLastKind) {
        switch (iKind) {
        case EventOpening:
            SetOpeningState();
            // The else branch matters when the same playback object is opened again without the
            // flag: it removes the entry an earlier opening may have left.
            if (event.IsPlayFlag())
                CPlaybackAbilityManager::Instance()->AddReversePlayback(m_pPlayback.get());
            else
                CPlaybackAbilityManager::Instance()->RemoveReversePlayback(m_pPlayback.get());
            Host()->WritePlaybackLog(kLogPlaybackStarted, m_cameraInfo);
            break;
        case EventPlaying:
            SetPlayingState();
            emit SignalPlaybackStarted();
            emit SignalPlayStateChanged();
            RestoreSound();
            break;
        // Reopening only sets the menu back to the opening state. It writes no log entry, so a
        // playback that reopens its stream is logged as started once.
        case EventReopening:
            SetOpeningState();
            break;
        // The state is set again because the new file may be of another kind, which decides
        // whether tags can be added. Receivers get SignalSwitchFile instead of a second
        // SignalPlaybackStarted.
        case EventSwitchFile:
            SetPlayingState();
            emit SignalSwitchFile();
            RestoreSound();
            break;
        case EventFailed:
            ShowEventError(event, tr("Playback failed!"));
            HandleStop(event);
            break;
        case EventStopped:
        case EventEnded:
            HandleStop(event);
            break;
        case EventPaused:
            SetPauseState();
            emit SignalPlayStateChanged();
            break;
        // A pause for synchronisation leaves the menu as it is; only the change of state is
        // announced.
        case EventSyncPaused:
            emit SignalPlayStateChanged();
            break;
        case EventResumed:
            SetPlayingState();
            emit SignalCancelPause();
            emit SignalPlayStateChanged();
            break;
        case EventSpeedChanged:
            emit SignalPlaySpeedChanged(GetPlaybackSpeed());
            SetSpeedState();
            break;
        case EventSingleFrame:
            SetFrameState();
            emit SignalPlayStateChanged();
            break;
        case EventNormal:
            SetPlayingState();
            emit SignalPlayStateChanged();
            break;
        case EventClipStarted:
            if (m_pMenu)
                m_pMenu->SetRecordState(true);
            emit SignalRecordChanged(true);
            // Kept for the log: the start entry is written only when the clip is finished and its
            // file name is known.
            m_i64ClipStartTime = Corvel::TimeUtil::Now();
            break;
        case EventClipStopped:
            if (m_pMenu)
                m_pMenu->SetRecordState(false);
            emit SignalRecordChanged(false);
            break;
        // Writes the start and the finish of the clip together, both with the file's path and time
        // span. A clip begun at 1000 and finished at 1600 gives one entry at 1000 and one at 1600.
        case EventClipFinished: {
            const calyxdesk::CameraStruct record = event.GetCameraInfo();
            const QString strPath = Local(event.GetFilePath());
            const QString strName = Local(event.GetFileName());
            Info()->ShowInformationAtScreenRightBottom(strPath, ParentWindow(), true, false, false);
            Host()->WriteVideoLog(kLogClipStarted, m_i64ClipStartTime, record, strPath, strName,
                                  event.GetFileStartTime(), event.GetFileEndTime());
            Host()->WriteVideoLog(kLogClipFinished, Corvel::TimeUtil::Now(), record, strPath, strName,
                                  event.GetFileStartTime(), event.GetFileEndTime());
            // The next file of the same recording may finish without another EventClipStarted, so
            // its start is counted from here. In the example above it would be 1600.
            m_i64ClipStartTime = Corvel::TimeUtil::Now();
            break;
        }
        // Only the error is shown. The record button and SignalRecordChanged are left to
        // EventClipStopped.
        case EventClipFailed:
        case EventClipWriteFailed:
            ShowEventError(event, tr("Clipping failed."));
            break;
        case EventSoundOpened:
            if (m_pMenu)
                m_pMenu->SetSoundState(true);
            break;
        case EventSoundClosed:
            if (m_pMenu)
                m_pMenu->SetSoundState(false);
            break;
        case EventPictureSize:
            emit SignalPictureSizeChanged();
            break;
        case EventSnapshot:
            // Logged by Snapshot and CustomSnapshot, which know the final name (or that there is none).
            break;
        case EventEncrypted:
            HandleEncryptedStream(event, bToDelegate);
            break;
        case EventStreamKeyWanted:
            emit SignalSkyletStreamKeyInput();
            break;
        default:
            break;
        }
    }
    // Kinds without a case of their own, and those outside the known range, are passed on as well.
    // Only HandleEncryptedStream can hold an event back.
    if (bToDelegate && m_pDelegate)
        m_pDelegate->HandlePlaybackEvent(event);
}

void CBaseCameraPlaybackController::RestoreSound()
{
    // Sound returns only when restoring is wanted and the sound was open before. It is opened
    // first and then given the remembered volume.
    if (!m_bRestoreSound || !m_bSoundWasOpen)
        return;
    OpenSound();
    SetVolume(m_uRestoreVolume);
}

void CBaseCameraPlaybackController::SetMapperValue(int iKey, bool bValue)
{
    // Works like the mapper's own setter, and for the sound key also tells the delegate. Nothing
    // is announced when the mapper returns false or for another key.
    if (!m_mapper.SetMappedValue(iKey, bValue) || iKey != KeySoundEnabled)
        return;
    // This event is made here and not by the library; the file-info flag carries whether sound can
    // be used. On the GUI thread it is handled at once, inside the handling of the current event.
    // During EventPlaying the delegate therefore gets EventSoundUsable first and EventPlaying
    // afterwards.
    CPlaybackRemoteEvent event(EventSoundUsable);
    event.SetFileInfoFlag(bValue);
    emit SignalPlaybackEvent(event);
}

// ---- menu state per play state ---------------------------------------------------------

void CBaseCameraPlaybackController::SetInitState()
{
    // Starts from the stopped state and then takes back what that state may offer. If
    // SetStoppedState returns early because a playback is still active, the settings below are
    // applied all the same.
    SetStoppedState();
    const bool bSync = m_ability.IsSupportSyncPlayback();
    m_mapper.SetMappedValue(KeyReverseVisible, bSync);
    // SetStoppedState enables both directions according to IsEnable; in the initial state there is
    // nothing to play, so both are switched off again here and below.
    m_mapper.SetMappedValue(KeyReverseEnabled, false);
    m_mapper.SetMappedValue(KeySequenceVisible, true);
    m_mapper.SetMappedValue(KeySequenceEnabled, false);
    if (m_pMenu) {
        m_pMenu->SetActionVisible(Menu::ConvertPlayMenu, m_ability.IsSupportConvertPlayback());
        m_pMenu->SetActionEnabled(Menu::ConvertPlayMenu, false);
        m_pMenu->SetActionEnabled(Menu::DownloadAction, false);
        m_pMenu->SetActionVisible(Menu::TagControlMenu, true);
        m_pMenu->SetActionEnabled(Menu::TagControlMenu, false);
        m_pMenu->SetActionVisible(Menu::FishEyeExpansionAction, true);
        m_pMenu->SetActionEnabled(Menu::FishEyeExpansionAction, false);
        m_pMenu->SetActionVisible(Menu::PanoramicAction, m_bEagleEyeChannel);
        m_pMenu->SetActionEnabled(Menu::PanoramicAction, false);
        m_pMenu->SetActionVisible(Menu::RecordAction, true);
        m_pMenu->SetActionVisible(Menu::DownloadAction, !m_ability.IsCloudCamera());
    }
    emit SignalInitPlayState();
    emit SignalPlayStateChanged();
}

// The state in which a playback can be started: both directions, conversion and download are
// enabled. For pause, stop, single frame and speed only the visibility is set here; whether they
// can be used is left to the states that follow.
void CBaseCameraPlaybackController::SetReadyState()
{
    const bool bCloud = m_ability.IsCloudCamera();
    m_mapper.SetMappedValue(KeyReverseVisible, m_ability.IsSupportSyncPlayback());
    m_mapper.SetMappedValue(KeyReverseEnabled, true);
    m_mapper.SetMappedValue(KeySequenceVisible, true);
    m_mapper.SetMappedValue(KeySequenceEnabled, true);
    UpdateFileKindActions();
    m_mapper.SetMappedValue(KeyPauseVisible, false);
    m_mapper.SetMappedValue(KeyStopVisible, true);
    m_mapper.SetMappedValue(KeyReverseFrameVisible, false);
    m_mapper.SetMappedValue(KeyFrameVisible, true);
    m_mapper.SetMappedValue(KeyFastVisible, !bCloud);
    m_mapper.SetMappedValue(KeySlowVisible, !bCloud);
    if (m_pMenu) {
        m_pMenu->SetActionVisible(Menu::ConvertPlayMenu, m_ability.IsSupportConvertPlayback());
        m_pMenu->SetActionEnabled(Menu::ConvertPlayMenu, true);
        // Makes these actions visible without enabling them. The picture actions among them are
        // enabled by EnablePictureActions once a picture is shown.
        for (int iId : {Menu::DigitalZoomAction, Menu::TemperatureDisplayAction, Menu::PrecisePositionMenu,
                        Menu::SnapshotAction, Menu::OtherSnapshotMenu, Menu::CustomSnapshotAction,
                        Menu::PrintSnapshotAction, Menu::EmailSnapshotAction, Menu::SoundAction, Menu::PreviewAction})
            m_pMenu->SetActionVisible(iId, true);
        m_pMenu->SetActionVisible(Menu::TagControlMenu, m_ability.IsSupportTagControl());
        m_pMenu->SetActionEnabled(Menu::TagControlMenu, true);
        m_pMenu->SetActionEnabled(Menu::DownloadAction, true);
        m_pMenu->SetActionVisible(Menu::FishEyeExpansionAction, true);
        // Shown but greyed out until SetPlayingState enables it, as with the panoramic action
        // below.
        m_pMenu->SetActionEnabled(Menu::FishEyeExpansionAction, false);
        m_pMenu->SetActionVisible(Menu::PanoramicAction, m_bEagleEyeChannel);
        m_pMenu->SetActionEnabled(Menu::PanoramicAction, false);
        m_pMenu->SetActionVisible(Menu::RecordAction, true);
        m_pMenu->SetActionVisible(Menu::DownloadAction, !bCloud);
    }
    emit SignalReadyPlayState();
    emit SignalPlayStateChanged();
    // Arms a one-off: the first valid OSD time after this is also sent as SignalSetPlayTime by
    // OnTimerout. Close disarms it.
    m_bSetPlayTimeOnce = true;
}

// While the stream is being opened the operator can still stop or download. Direction, pause,
// frame, speed and sound stay disabled until a later event sets the playing state.
void CBaseCameraPlaybackController::SetOpeningState()
{
    m_mapper.SetMappedValue(KeyReverseEnabled, false);
    m_mapper.SetMappedValue(KeySequenceEnabled, false);
    m_mapper.SetMappedValue(KeyPauseEnabled, false);
    m_mapper.SetMappedValue(KeyStopEnabled, true);
    m_mapper.SetMappedValue(KeyFrameEnabled, false);
    m_mapper.SetMappedValue(KeyReverseFrameEnabled, false);
    m_mapper.SetMappedValue(KeyFastEnabled, false);
    m_mapper.SetMappedValue(KeySlowEnabled, false);
    if (m_pMenu) {
        m_pMenu->SetActionEnabled(Menu::ConvertPlayMenu, false);
        m_pMenu->SetActionEnabled(Menu::DownloadAction, true);
        m_pMenu->SetActionEnabled(Menu::TagControlMenu, false);
        m_pMenu->SetActionEnabled(Menu::FishEyeExpansionAction, false);
        m_pMenu->SetActionEnabled(Menu::PanoramicAction, false);
    }
    // Goes straight to the mapper and not through SetMapperValue, so the delegate gets no
    // EventSoundUsable for this change.
    m_mapper.SetMappedValue(KeySoundEnabled, false);
}

void CBaseCameraPlaybackController::SetPlayingState()
{
    // Notifications are queued, so the playback may have ended before this one is handled. Without
    // the test a late event would freeze the window's painting and start the timer with nothing
    // playing.
    if (!IsPlaybacking())
        return;
    // The library draws the video into the window; Qt must not paint over it.
    if (m_pPlaybackWnd)
        m_pPlaybackWnd->setUpdatesEnabled(false);
    // Starting a running timer restarts its interval, so repeated playing events do not add
    // further ticks. SetStoppedState stops it.
    m_pTimer->start(kTimerMs);
    const bool bForward = IsSequencePlaybacking();
    const bool bReverse = IsReversePlaybacking();
    const bool bConvert = IsConvertPlaybacking();
    // The menu offers the way back or round. Plain forward play shows reverse, if synchronous
    // playback is supported, and hides sequence. Reverse play hides reverse and shows sequence.
    // Converted forward play also hides reverse, but shows sequence so that the operator can
    // return to ordinary play.
    m_mapper.SetMappedValue(KeyReverseVisible, bForward && m_ability.IsSupportSyncPlayback() && !bConvert);
    m_mapper.SetMappedValue(KeyReverseEnabled, bForward);
    m_mapper.SetMappedValue(KeySequenceVisible, !bForward || bConvert);
    m_mapper.SetMappedValue(KeySequenceEnabled, !bForward || bConvert);
    // Single frames are offered only in the direction being played.
    m_mapper.SetMappedValue(KeyReverseFrameVisible, bReverse);
    m_mapper.SetMappedValue(KeyReverseFrameEnabled, bReverse);
    m_mapper.SetMappedValue(KeyFrameVisible, bForward);
    m_mapper.SetMappedValue(KeyFrameEnabled, bForward);
    if (m_pMenu) {
        m_pMenu->SetActionVisible(Menu::ConvertPlayMenu, !bConvert && m_ability.IsSupportConvertPlayback());
        m_pMenu->SetActionEnabled(Menu::ConvertPlayMenu, !bConvert);
    }
    m_mapper.SetMappedValue(KeyPauseVisible, true);
    m_mapper.SetMappedValue(KeyPauseEnabled, true);
    // The temperature display is applied again on each entry into this state, so it also holds
    // after a resume or a change of file.
    if (m_bTemperatureDisplay) {
        m_mapper.SetMappedValue(KeyTemperatureEnabled, true);
        m_mapper.SetMappedValue(KeyTemperatureVisible, true);
        if (m_pMenu)
            m_pMenu->SetTemperatureDisplayState(true);
        SetTemperatureDisplay(true);
    }
    m_mapper.SetMappedValue(KeyStopEnabled, true);
    SetSpeedState();
    if (m_pMenu) {
        m_pMenu->SetActionEnabled(Menu::QuickAddTagAction, true);
        m_pMenu->SetActionEnabled(Menu::CustomAddTagAction, true);
    }
    EnablePictureActions();
    // Sound is offered for every direction except reverse. Going through SetMapperValue lets the
    // delegate hear of it.
    SetMapperValue(KeySoundEnabled, !bReverse);
    if (m_pMenu) {
        QAction* pSwitch = m_pMenu->GetAction(Menu::SwitchChannelAction);
        // The switch is usable only when its submenu exists and has at least one entry.
        const bool bChannels = pSwitch && pSwitch->menu() && !pSwitch->menu()->isEmpty();
        m_pMenu->SetActionEnabled(Menu::SwitchChannelAction, bChannels);
        m_pMenu->SetActionVisible(Menu::FishEyeExpansionAction, true);
        m_pMenu->SetActionEnabled(Menu::FishEyeExpansionAction, true);
        m_pMenu->SetActionVisible(Menu::PanoramicAction, m_bEagleEyeChannel);
        m_pMenu->SetActionEnabled(Menu::PanoramicAction, true);
    }
    // Has to come after the tag actions were enabled above: for a file streamed from a NAS it
    // disables the two adding actions again.
    UpdateFileKindActions();
    // Sent on each entry, so a speed display is also correct after a new start or a change of
    // file, when no EventSpeedChanged need arrive.
    emit SignalPlaySpeedChanged(GetPlaybackSpeed());
}

void CBaseCameraPlaybackController::SetPauseState()
{
    // As in SetPlayingState, a late notification is dropped when the playback is no longer paused.
    if (!IsPause())
        return;
    SetHaltedKeys();
    // SetHaltedKeys leaves the two frame keys to its callers. A pause disables both, while
    // SetFrameState keeps the one for the current direction.
    m_mapper.SetMappedValue(KeyFrameEnabled, false);
    m_mapper.SetMappedValue(KeyReverseFrameEnabled, false);
    if (m_pMenu) {
        m_pMenu->SetActionVisible(Menu::ConvertPlayMenu, m_ability.IsSupportConvertPlayback());
        m_pMenu->SetActionEnabled(Menu::ConvertPlayMenu, true);
    }
    SetSpeedState();
    EnablePictureActions();
}

void CBaseCameraPlaybackController::SetFrameState()
{
    if (!IsFrame())
        return;
    const bool bReverse = IsReversePlaybacking();
    SetHaltedKeys();
    // Stepping can go on in the same direction only: after a forward step the forward key is
    // enabled and the reverse key disabled, and the other way round for reverse.
    m_mapper.SetMappedValue(KeyFrameEnabled, !bReverse);
    m_mapper.SetMappedValue(KeyReverseFrameEnabled, bReverse);
    SetSpeedState();
    EnablePictureActions();
}

// Both play directions offered again, pause withdrawn, stop kept: a picture stands still.
void CBaseCameraPlaybackController::SetHaltedKeys()
{
    m_mapper.SetMappedValue(KeyReverseVisible, m_ability.IsSupportSyncPlayback());
    m_mapper.SetMappedValue(KeyReverseEnabled, true);
    m_mapper.SetMappedValue(KeySequenceVisible, true);
    m_mapper.SetMappedValue(KeySequenceEnabled, true);
    m_mapper.SetMappedValue(KeyPauseVisible, false);
    m_mapper.SetMappedValue(KeyPauseEnabled, false);
    m_mapper.SetMappedValue(KeyStopEnabled, true);
}

// What works on any picture shown: zoom, snapshots, sound, recording.
void CBaseCameraPlaybackController::EnablePictureActions()
{
    if (!m_pMenu)
        return;
    // Enables the actions without touching their visibility; only recording is also made visible
    // here.
    for (int iId : kPlayActions)
        m_pMenu->SetActionEnabled(iId, true);
    m_pMenu->SetActionVisible(Menu::RecordAction, true);
    m_pMenu->SetActionEnabled(Menu::RecordAction, true);
}

void CBaseCameraPlaybackController::SetStoppedState()
{
    // Leaves everything as it is while a playback runs or is about to. A stop that is handled
    // after the next playback has begun therefore cannot grey out the new one's menu or stop its
    // timer.
    if (IsPlaybacking() || IsAbortToPlayback())
        return;
    // Gives painting back to Qt after SetPlayingState took it away; otherwise the window would
    // keep its last content and not repaint.
    if (m_pPlaybackWnd)
        m_pPlaybackWnd->setUpdatesEnabled(true);
    DisplayOnAnotherWindowEx();
    const bool bEnable = IsEnable();
    const bool bCloud = m_ability.IsCloudCamera();
    m_mapper.SetMappedValue(KeyReverseVisible, m_ability.IsSupportSyncPlayback());
    m_mapper.SetMappedValue(KeyReverseEnabled, bEnable);
    m_mapper.SetMappedValue(KeySequenceVisible, true);
    m_mapper.SetMappedValue(KeySequenceEnabled, bEnable);
    m_mapper.SetMappedValue(KeyReverseFrameEnabled, false);
    m_mapper.SetMappedValue(KeyFrameEnabled, false);
    m_mapper.SetMappedValue(KeyFastVisible, !bCloud);
    m_mapper.SetMappedValue(KeySlowVisible, !bCloud);
    m_mapper.SetMappedValue(KeyPauseVisible, false);
    m_mapper.SetMappedValue(KeyPauseEnabled, false);
    m_mapper.SetMappedValue(KeyStopEnabled, false);
    if (m_pMenu) {
        m_pMenu->SetActionVisible(Menu::ConvertPlayMenu, m_ability.IsSupportConvertPlayback());
        m_pMenu->SetActionEnabled(Menu::ConvertPlayMenu, bEnable);
    }
    // No playback runs at this point, as checked at the top, so this takes the first branch of
    // SetSpeedState and disables both speed keys.
    SetSpeedState();
    if (m_pMenu) {
        for (int iId : kPlayActions)
            m_pMenu->SetActionEnabled(iId, false);
        m_pMenu->SetActionEnabled(Menu::QuickAddTagAction, false);
        m_pMenu->SetActionEnabled(Menu::CustomAddTagAction, false);
        m_pMenu->SetActionEnabled(Menu::RecordAction, false);
    }
    SetMapperValue(KeySoundEnabled, false);
    if (m_pMenu) {
        m_pMenu->SetActionEnabled(Menu::SwitchChannelAction, false);
        m_pMenu->SetActionEnabled(Menu::FishEyeExpansionAction, false);
        m_pMenu->SetActionEnabled(Menu::PanoramicAction, false);
        // A menu still open on the screen is closed, since its entries belong to the playback that
        // has just ended.
        m_pMenu->hide();
    }
    // Ends both jobs of the timer, the OSD time and the check of the disk space during clipping.
    m_pTimer->stop();
}

// Derives the two speed keys from the current play state. Without a playback, in a pause or in
// single-frame mode both are disabled. Otherwise the maximum speed leaves only slow, the minimum
// speed only fast, and a speed in between leaves both.
void CBaseCameraPlaybackController::SetSpeedState()
{
    if (!m_pPlayback || !IsPlaybacking()) {
        m_mapper.SetMappedValue(KeyFastEnabled, false);
        m_mapper.SetMappedValue(KeySlowEnabled, false);
        return;
    }
    const bool bCloud = m_ability.IsCloudCamera();
    m_mapper.SetMappedValue(KeyFastVisible, !bCloud);
    m_mapper.SetMappedValue(KeySlowVisible, !bCloud);
    if (IsFrame() || IsPause()) {
        m_mapper.SetMappedValue(KeyFastEnabled, false);
        m_mapper.SetMappedValue(KeySlowEnabled, false);
        return;
    }
    const int iSpeed = GetPlaybackSpeed();
    if (iSpeed == Retrova::CBasePlayback::kMaxSpeed) {
        m_mapper.SetMappedValue(KeyFastEnabled, false);
        // For a skylet stream no speed key is ever enabled here. At either limit the key that
        // would exceed it is still disabled; between the limits both keys keep their previous
        // state.
        if (!m_bSkyletStream)
            m_mapper.SetMappedValue(KeySlowEnabled, true);
    } else if (iSpeed == Retrova::CBasePlayback::kMinSpeed) {
        if (!m_bSkyletStream)
            m_mapper.SetMappedValue(KeyFastEnabled, true);
        m_mapper.SetMappedValue(KeySlowEnabled, false);
    } else if (!m_bSkyletStream) {
        m_mapper.SetMappedValue(KeyFastEnabled, true);
        m_mapper.SetMappedValue(KeySlowEnabled, true);
    }
}

void CBaseCameraPlaybackController::UpdateFileKindActions()
{
    if (!m_pMenu)
        return;
    bool bTagsUsable = false;
    // Tags can be added only during playback, and not when the current file is a NAS file whose
    // stream also comes from the NAS. A NAS file streamed another way still allows them, and so
    // does a playback that reports no current file.
    if (IsPlaybacking()) {
        const Retrova::CPlaybackFile* pFile = m_pPlayback->GetCurPlayFile();
        bTagsUsable = !(pFile && pFile->GetFileKind() == Retrova::CPlaybackFile::NAS
                        && m_pPlayback->IsGetStreamFromNAS());
    }
    m_pMenu->SetActionVisible(Menu::TagControlMenu, m_ability.IsSupportTagControl());
    m_pMenu->SetActionEnabled(Menu::TagControlMenu, true);
    // Editing stays enabled even when adding is not; only the quick and the custom adding actions
    // depend on the file.
    m_pMenu->SetActionEnabled(Menu::EditTagAction, true);
    m_pMenu->SetActionEnabled(Menu::QuickAddTagAction, bTagsUsable);
    m_pMenu->SetActionEnabled(Menu::CustomAddTagAction, bTagsUsable);
}

// ---- the OSD timer ----------------------------------------------------------------------

void CBaseCameraPlaybackController::OnTimerout()
{
    // The disk space is checked on each tick during clipping, so a full disk is noticed within
    // about 300 milliseconds. The clip is then stopped while the playback goes on, and this tick
    // reports no OSD time.
    if (m_pPlayback && IsClips() && !CSystemStatusMonitor::Instance()->IsRecordSapceEnough()) {
        Info()->ShowInfoAtRightBottomANDAddEvent(GetDiskFullText(), ParentWindow());
        m_pPlayback->StopClips();
        return;
    }
    const int64_t i64Time = GetOSDTime();
    // No time is known yet, for example before the first picture. The one-off below stays armed
    // and waits for a later tick.
    if (i64Time == kNoOSDTime)
        return;
    qCDebug(lcPlaybackTrace).noquote() << "OSD time"
                       << QDateTime::fromSecsSinceEpoch(i64Time).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    // The first valid time after SetReadyState goes out twice, first as the play time to set and
    // then as the ordinary update. Later ticks send only the update.
    if (m_bSetPlayTimeOnce) {
        emit SignalSetPlayTime(time_t(i64Time));
        m_bSetPlayTimeOnce = false;
    }
    emit SignalUpdateOSDTime(time_t(i64Time));
}

void CBaseCameraPlaybackController::OnRealRects(QMap<int, QPolygon> vcPolygons)
{
    // An empty map is ignored, so the last known shapes are kept and not wiped.
    if (!vcPolygons.isEmpty())
        m_mapRuleShapes = vcPolygons;
}

void CBaseCameraPlaybackController::OnDrawDigitalZoom(QVector<Sonivar::Sharp> vsSharp)
{
    // The playback takes a standard vector, so the shapes are copied out of the Qt container.
    // Without a playback the call has no effect.
    if (m_pPlayback)
        m_pPlayback->SetRegion(std::vector<Sonivar::Sharp>(vsSharp.begin(), vsSharp.end()), 0);
}

} // namespace CalyxPlayWindow
