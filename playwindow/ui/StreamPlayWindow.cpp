/*
 * Runs one video tile that shows either a camera's live picture or an instant playback, and turns
 * menu, tool bar, mouse and controller events into calls on the helpers it creates. StartLiveView
 * and StopPreview hand the work to the live controller, whose queued signals come back to
 * OnUpdateLiveViewState, where tip, state bar, tool bar and geometry follow the stream.
 * GotoPlayback and GotoLiveView swap the two displays, and m_pCurrentDisplay tells the other
 * methods which one counts. Eagle eye, thermometry and on-screen drawing depend on the live
 * preview, so stopping and destruction switch them off before the preview itself.
 */
#include "StreamPlayWindow.h"

#include "EagleEyeView.h"
#include "LinkageAccessPoint.h"
#include "LiveViewEventTip.h"
#include "PTZ/OnScreenPtzController.h"
#include "Playback/InstantPlaybackDisplayWnd.h"
#include "Playback/PlaybackMenuManager.h"
#include "Playback/PlaybackMenuParam.h"
#include "PTZ/PTZControlWnd.h"
#include "StreamKeyConfigWindow.h"
#include "StreamPlayStateBar.h"
#include "StreamPlayStateBarSupportTimeSlider.h"
#include "StreamPlayToolBar.h"

#include <controller/LiveView/AlarmParam.h>
#include <controller/LiveView/LiveViewControllerPlugin.h>
#include <controller/LiveView/LiveViewDeviceCommands.h>
#include <ui/LiveViewPlaybackPlugin.h>
#include <controller/LiveView/StreamPlayWindowAlarmListener.h>
#include <thermometry/ThermometricData.h>

#include <calyxdesk/IAbstractDevice.h>
#include <calyxdesk/ICamera.h>
#include <calyxdesk/ICameraPTZState.h>
#include <calyxdesk/ISkyletCamera.h>
#include <calyxguitoolkit/TextConvert.h>
#include <calyxguitoolkit/Toolkit.h>
#include <calyxguitoolkit/WarningExDlg.h>
#include <lumivue/LumivueTypes.h>
#include <lumivue/PreviewICamera.h>
#include <pavosdk/PavoSDK.h>
#include <sonivar/PlayerTypes.h>
#include <sonivar/Version.h>
#include <tessarel/InformationMgr.h>
#include <tessarel/PublicClientController.h>

#include <QCursor>
#include <QDateTime>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>

namespace CalyxPlayWindow {

namespace {

constexpr int kRightLiveView = 1;
// The last argument of the host's right checks: whether the user is told about a refusal. PTZ
// commands pass the quiet value for the release of a held button, as the press has already been
// answered.
constexpr int kShowRefusal = 1;
constexpr int kQuietRefusal = 0;
constexpr int kRightPtz = 2;
constexpr int kStateBarTop = 1;
constexpr int kOverlayMargin = 1;
constexpr int kCloseButtonSize = 16;
// PlaceTimeSliderBar keeps the tool bar at least this much shorter than the tile: in a tile 60
// pixels high the bar gets 40 at most, however high it asks to be.
constexpr int kToolBarMinGap = 20;
constexpr int kSecondsPerDay = 24 * 60 * 60;
constexpr int kCloudDeviceCategory = 100;
constexpr int kStreamKeyAccessKind = 4;
// Module and code must both match. This one pair makes ShowConnectState open the stream key window
// instead of showing the usual tip.
constexpr int kStreamKeyErrorModule = 19;
constexpr int kStreamKeyErrorCode = 104;
constexpr int kIntercomDeviceTypes[] = {603, 605};
constexpr int kAlarmHostNumber = 2;


// These names are style sheet selectors, chosen in UpdateSelectionName. A name changed here
// without the style sheet loses its frame.
const char kNotSelectedName[] = "m_pStreamPlayWindow_NotSelected";
const char kSelectedName[] = "m_pStreamPlayWindow_Selected";
const char kSelectedNoFocusName[] = "m_pStreamPlayWindow_SelectedAndNoFocused";

QString CameraName(calyxdesk::ICamera* pCamera)
{
    return CalyxGUIToolkit::ConvertToUnicode(pCamera->GetCameraName());
}

QString ErrorText(int iModule, int iCode)
{
    return CPublicClientController::Instance()->GetErrorInfoByCode(iModule, iCode);
}

} // namespace

// Shifts the plugin's play time by the offset, which callers pass as a negative number of seconds,
// and pulls the start back if the shifted time falls before it. With start 980, play 1000 and
// offset -30 the play time is 970 and the start becomes 970 too; with start 500 the start stays
// 500. The end is taken as it is.
CStreamPlayWindow::PlaybackRange CStreamPlayWindow::RangeFromPlugin(int64_t i64Start, int64_t i64End,
                                                                    int64_t i64Play, int64_t i64Offset)
{
    PlaybackRange range;
    range.i64Play = i64Play + i64Offset;
    range.i64Start = i64Start < range.i64Play ? i64Start : range.i64Play;
    range.i64End = i64End;
    return range;
}

// Builds the range when there is no plugin to ask: the day that ends at i64End, with the play
// position moved back from that end. For end 1000000 and offset -30 this gives start 913600 and
// play 999970.
CStreamPlayWindow::PlaybackRange CStreamPlayWindow::RangeUpTo(int64_t i64End, int64_t i64Offset)
{
    PlaybackRange range;
    range.i64End = i64End;
    range.i64Start = i64End - kSecondsPerDay;
    range.i64Play = i64End + i64Offset;
    return range;
}

// The order of creation matters. The menus come before the playback window, the tool bar and the
// controller, which take pointers to them, and the controller comes before the eagle eye that
// works on it. Signals are connected last, when all their senders exist. The toolbar item list
// also decides whether the tile can play back at all.
CStreamPlayWindow::CStreamPlayWindow(const QList<int>& listToolbarItems, const QList<int>& listPlaybackMenuIds,
                                     CLiveViewControllerPlugin* pControllerPlugin,
                                     CLiveViewPlaybackPlugin* pPlaybackPlugin, QWidget* pParent, int /*iUnused*/,
                                     int iWindowIndex)
    : QFrame(pParent)
    , m_iWindowIndex(iWindowIndex)
    , m_pControllerPlugin(pControllerPlugin)
    , m_pPlaybackPlugin(pPlaybackPlugin)
{
    setObjectName(QLatin1String(kNotSelectedName));
    setAttribute(Qt::WA_AcceptTouchEvents);
    // Mouse tracking delivers move events without a pressed button. Qt keeps it per widget, so the
    // children that cover the tile get their own call, and their events are watched through the
    // event filter.
    setMouseTracking(true);
    // The queued signals' types are registered by their owners: the manual thermometry
    // data, the live-view controller and the live-view event.

    m_pStateBar = new CStreamPlayStateBar(kStateBarTop, this);
    m_pStateBar->setObjectName(QStringLiteral("Windows_m_pStateBar"));
    m_pStateBar->installEventFilter(this);
    m_pStateBar->setMouseTracking(true);

    m_pLiveViewEventTip = new CLiveViewEventTip(kOverlayMargin, this);
    m_pLiveViewEventTip->setObjectName(QStringLiteral("m_pLiveViewEventTip"));

    m_pStreamKeyWindow = new CStreamKeyConfigWindow(kOverlayMargin, this, false);
    m_pStreamKeyWindow->hide();

    m_pLiveViewWindow = new QLabel(this);
    m_pLiveViewWindow->setObjectName(QStringLiteral("m_pLiveViewWindow"));
    m_pLiveViewWindow->move(1, 1);
    m_pLiveViewWindow->installEventFilter(this);
    m_pLiveViewWindow->setMouseTracking(true);
    m_pLiveViewWindow->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_pLiveViewWindow->raise();
    m_pLiveViewWindow->setUpdatesEnabled(true);
    // The tile starts in live mode. From here on this pointer alone decides which display is
    // current; GotoPlayback and GotoLiveView are the pair that moves it.
    m_pCurrentDisplay = m_pLiveViewWindow;

    m_pCloseBtn = new QPushButton(this);
    m_pCloseBtn->setObjectName(QStringLiteral("m_pCloseBtn"));
    m_pCloseBtn->setStyleSheet(QStringLiteral(
        "CStreamPlayWindow QPushButton#m_pCloseBtn{ "
        "border-image:url(:/CalyxDesk/MainView/Images/MainView/CloseView.png); }CStreamPlayWindow "
        "QPushButton:hover#m_pCloseBtn{ border-image:url(:/CalyxDesk/MainView/Images/MainView/CloseViewHover.png); }"));
    m_pCloseBtn->setMinimumSize(kCloseButtonSize, kCloseButtonSize);
    m_pCloseBtn->setMaximumSize(kCloseButtonSize, kCloseButtonSize);
    m_pCloseBtn->installEventFilter(this);
    m_pCloseBtn->hide();
    m_pStateBar->SetRightMargin(0);

    m_pLiveViewWindow->stackUnder(m_pCloseBtn);
    m_pLiveViewEventTip->stackUnder(m_pStreamKeyWindow);

    m_bHasInstantPlayback = listToolbarItems.contains(CLiveViewMenuMgr::InstantPlaybackAction);

    m_pMenuMgr = new CLiveViewMenuMgr(this);
    m_pMenuMgr->SetWindowType(iWindowIndex);
    m_pMenuMgr->CreateMenu(listToolbarItems);
    m_pMenuMgr->SetFireInfoChecked(true);

    m_pPlaybackMenuMgr = new CPlaybackMenuManager(this);
    m_pPlaybackMenuMgr->InitMenu(listPlaybackMenuIds);

    // Without the instant playback entry no playback window is made, so the pointer has to be
    // tested before use. GotoPlayback then returns at once, IsPlaybackCurrent is false and
    // StartPlayback fails.
    if (m_bHasInstantPlayback) {
        m_pPlaybackWnd = new CInstantPlaybackDisplayWnd(m_pPlaybackMenuMgr, this);
        m_pPlaybackWnd->move(1, 1);
        m_pPlaybackWnd->installEventFilter(this);
        m_pPlaybackWnd->setMouseTracking(true);
        m_pPlaybackWnd->hide();
        m_pPlaybackWnd->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        m_pPlaybackWnd->stackUnder(m_pCloseBtn);
        m_pPlaybackWnd->stackUnder(m_pStateBar);
        m_pPlaybackWnd->stackUnder(m_pLiveViewEventTip);
        m_pPlaybackWnd->stackUnder(m_pStreamKeyWindow);
    }

    // Each raise puts its widget above its siblings, so the order of these calls is the stacking
    // order: tip, state bar, stream key window, and the close button on top, where it can still be
    // clicked.
    m_pLiveViewEventTip->raise();
    m_pStateBar->raise();
    m_pStreamKeyWindow->raise();
    m_pCloseBtn->raise();

    m_pTimeSliderBar = new CStreamPlayStateBarSupportTimeSlider(m_pMenuMgr, m_pPlaybackMenuMgr, m_pPlaybackWnd, this);
    // The host may hold several tool bar configurations; the tile takes the first. With an empty
    // list the bar keeps what it was built with.
    const QList<ToolbarStruct> listToolbars = CPublicClientController::Instance()->GetToolbarConfig();
    if (!listToolbars.isEmpty())
        m_pTimeSliderBar->SetToolbarConfig(listToolbars.first());
    m_pTimeSliderBar->SetMode(CStreamPlayStateBarSupportTimeSlider::LiveMode, false);
    m_pTimeSliderBar->installEventFilter(this);
    m_pTimeSliderBar->setMouseTracking(true);
    m_pTimeSliderBar->hide();

    // The controller draws into the live label and drives the menu, so both exist by now. The
    // eagle eye gets a plain pointer to the controller, which is why the destructor detaches it
    // before the controller goes.
    m_pController = std::make_unique<CLiveViewController>(this, m_pLiveViewWindow, m_pMenuMgr, pControllerPlugin);
    m_pEagleEye = std::make_unique<CEagleEyeView>(m_pController.get());
    m_pOnScreenPtz = std::make_unique<COnScreenPtzController>(m_pLiveViewWindow, m_pMenuMgr);
    m_pOnScreenPtz->SetOnScreenMode(COnScreenPtzController::ModeNone, true);

    setObjectName(QLatin1String(kNotSelectedName));
    style()->unpolish(this);
    style()->polish(this);
    setFocusPolicy(Qt::StrongFocus);
    // With this policy Qt emits customContextMenuRequested instead of handling the right click
    // itself; the signal is connected to OnShowMenu, which chooses between the live and the
    // playback menu.
    setContextMenuPolicy(Qt::CustomContextMenu);
    setAcceptDrops(true);
    // Qt can carry an argument through a queued connection only when its type is registered, and
    // it looks the type up by this exact text.
    qRegisterMetaType<QVector<Sonivar::Sharp>>("QVector<Sonivar::Sharp>");

    m_pThermometricData = std::make_unique<CThermometricData>();
    m_pManualThermometryData = std::make_unique<CLiveManualThermometryData>();

    connect(m_pTimeSliderBar, &CStreamPlayStateBarSupportTimeSlider::SignalChangedToolBarHeight, this,
            &CStreamPlayWindow::OnChangedToolBarHeight);
    connect(this, &QWidget::customContextMenuRequested, this, &CStreamPlayWindow::OnShowMenu);
    // The device's outputs and abilities are read again whenever the main menu is about to open,
    // so its entries show the present state and not that of the last opening.
    if (CalyxGUIToolkit::CMenu* pMenu = m_pMenuMgr->GetMainMenu())
        connect(pMenu, &QMenu::aboutToShow, this, &CStreamPlayWindow::OnGetOtherStatus);
    connect(m_pMenuMgr, &CLiveViewMenuMgr::SignalLiveViewActionTriggered, this,
            &CStreamPlayWindow::OnLiveViewActionTriggered);
    connect(m_pMenuMgr, &CLiveViewMenuMgr::SignalLiveViewCheckActionTriggered, this,
            &CStreamPlayWindow::OnLiveViewCheckActionTriggered);
    connect(m_pMenuMgr, &CLiveViewMenuMgr::SignalLiveViewActionToggled, this,
            &CStreamPlayWindow::OnLiveViewActionToggled);
    connect(m_pMenuMgr, &CLiveViewMenuMgr::SignalLiveManualThermometryCheckActionTriggered, this,
            &CStreamPlayWindow::OnLiveManualThermometryCheckActionTriggered);
    connect(m_pMenuMgr, &CLiveViewMenuMgr::SignalDoorActionTriggered, this,
            &CStreamPlayWindow::OnDoorActionTriggered);
    connect(m_pPlaybackMenuMgr, &CPlaybackMenuManager::SignalPlaybackMenuTriggered, this,
            &CStreamPlayWindow::OnPlaybackMenu);
    connect(m_pCloseBtn, &QPushButton::clicked, this, &CStreamPlayWindow::OnCloseBtnClicked);
    connect(m_pTimeSliderBar, &CStreamPlayStateBarSupportTimeSlider::SignalToolButtonPressed, this,
            &CStreamPlayWindow::OnToolBarButtonPressed);
    connect(m_pTimeSliderBar->ToolBar(), &CStreamPlayToolBar::SignalExtendLeft, this,
            &CStreamPlayWindow::OnToolBarExtendLeft);
    // These connections are queued: the slots run later, from the tile's event loop, whichever
    // thread emitted the signal. By then the camera may have changed or the preview may have
    // stopped, so the slots have to look at the present state instead of trusting the moment of
    // the signal.
    CLiveViewController* pController = m_pController.get();
    connect(pController, &CLiveViewController::SignalUpdateVoiceTalkState, this,
            &CStreamPlayWindow::OnUpdateVoiceTalkState, Qt::QueuedConnection);
    connect(pController, &CLiveViewController::SignalUpdateLiveViewState, this,
            &CStreamPlayWindow::OnUpdateLiveViewState, Qt::QueuedConnection);
    connect(pController, &CLiveViewController::SignalUpdateCycleState, this,
            &CStreamPlayWindow::SignalUpdateSingalCycleState, Qt::QueuedConnection);
    connect(pController, &CLiveViewController::SignalRecordFinishFileState, this,
            &CStreamPlayWindow::SignalRecordFinishFileState, Qt::QueuedConnection);
    connect(m_pThermometricData.get(), &CThermometricData::SignalRealRect, this, &CStreamPlayWindow::OnRealRects);
    connect(pController, &CLiveViewController::SignalCloseShow, this, &CStreamPlayWindow::OnCloseShow);
    if (m_pPlaybackWnd) {
        CInstantPlaybackDisplayWnd* pPlayback = m_pPlaybackWnd;
        connect(pPlayback, &CInstantPlaybackDisplayWnd::SignalPlaybackStarted, this,
                &CStreamPlayWindow::OnPlaybackStarted);
        connect(pPlayback, &CInstantPlaybackDisplayWnd::SignalPlaybackStopped, this,
                &CStreamPlayWindow::OnPlaybackStopped);
        connect(pPlayback, &CInstantPlaybackDisplayWnd::SignalStartPlaybackFailed, this,
                &CStreamPlayWindow::OnPlaybackFailed);
        connect(pPlayback, &CInstantPlaybackDisplayWnd::SignalSoundChanged, this,
                &CStreamPlayWindow::OnPlaybackSoundOpened);
        connect(pPlayback, &CInstantPlaybackDisplayWnd::SignalSoundValueChanged, this,
                &CStreamPlayWindow::OnPlaybackSoundValueChanged);
        connect(pPlayback, &CInstantPlaybackDisplayWnd::SignalRecordChanged, this,
                &CStreamPlayWindow::OnPlaybackRecord);
        connect(pPlayback, &CInstantPlaybackDisplayWnd::SignalPlaySpeedChanged, this,
                &CStreamPlayWindow::OnPlaybackSpeedChanged);
        connect(pPlayback, &CInstantPlaybackDisplayWnd::SignalScaleTypeChanged, this,
                &CStreamPlayWindow::OnPlaybackResolutionChanged);
    }
    // One listener serves the tiles together, so a tile also hears of alarms on other cameras;
    // OnUpdateAlarmState filters them.
    connect(CStreamPlayWindowAlarmListener::Instance(), &CStreamPlayWindowAlarmListener::SignalUpdateAlarmState, this,
            &CStreamPlayWindow::OnUpdateAlarmState);
    connect(pController, &CLiveViewController::SignalCustomPlayWindowToolBarChanged, this,
            &CStreamPlayWindow::OnChangedCustomPlayWindowToolBar);
    connect(m_pManualThermometryData.get(), &CLiveManualThermometryData::SignalManualThermometryRect, this,
            &CStreamPlayWindow::OnManualThermometryRects);
    connect(m_pManualThermometryData.get(), &CLiveManualThermometryData::SignalManualThermometryData, this,
            &CStreamPlayWindow::OnManualThermometryData);

    // The on-screen controller turns mouse gestures on the picture into signals. Drawing the
    // digital zoom box goes straight to the live controller; the other gestures come to the tile,
    // which knows the camera and the PTZ panel.
    COnScreenPtzController* pOnScreen = m_pOnScreenPtz.get();
    connect(this, &CStreamPlayWindow::SignalOpenManualTrack, pOnScreen, &COnScreenPtzController::OnManualTrackChange);
    connect(pOnScreen, &COnScreenPtzController::SignalDrawDigitalZoom, pController,
            &CLiveViewController::OnDrawDigitalZoom);
    connect(pOnScreen, &COnScreenPtzController::SignalOnScreenPtzCtrl, this, &CStreamPlayWindow::OnPtzControl);
    connect(pOnScreen, &COnScreenPtzController::SignalEZoomCtrl, this, &CStreamPlayWindow::OnEZoomControl);
    connect(pOnScreen, &COnScreenPtzController::Signal3DPosition, this, &CStreamPlayWindow::On3DPositionControl);
    connect(pOnScreen, &COnScreenPtzController::SignalManualTrack, this, &CStreamPlayWindow::OnManualTrackControl);
    connect(pOnScreen, &COnScreenPtzController::SignalBallLinkage, this, &CStreamPlayWindow::OnBallLinkageControl);
    connect(pOnScreen, &COnScreenPtzController::SignalRestoreMouseCursor, this,
            &CStreamPlayWindow::OnRestoreMouseCursor);
    connect(pOnScreen, &COnScreenPtzController::SignalManualTherData, this, &CStreamPlayWindow::OnManualTherData);
}

CStreamPlayWindow::~CStreamPlayWindow()
{
    // The preview's callbacks use the thermometry objects and the label: stop them
    // all before anything they reach goes away.
    m_pEagleEye->Detach();
    if (m_pController) {
        // Returns once no drawing call can still reach the on-screen controller.
        SetOverlayDrawing(false);
        SetTemperatureDisplay(false);
        // SetTemperatureDisplay(false) does nothing when the display was already off, so the
        // receiver is unregistered here in either case before it is destroyed below.
        m_pController->UnregisterThermometricData();
        CLiveViewController::StopManualThermometry(m_pManualThermometryData.get());
        m_pController->StopPreview();
        // The controller may still emit while it is being torn down; without this its signals
        // would run slots of a tile that is half destroyed.
        disconnect(m_pController.get(), nullptr, this, nullptr);
        m_pController.reset();
    }
    // The two data objects go after the controller, because the preview delivered into them until
    // it was stopped.
    m_pManualThermometryData.reset();
    m_pThermometricData.reset();
}

// ---- public operations --------------------------------------------------------

void CStreamPlayWindow::StartLiveView(int iCameraID, int iStreamCode)
{
    if (m_pMenuMgr)
        m_pMenuMgr->SetFireInfoChecked(true);
    // 3D positioning and manual track come back with the next picture.
    if (m_pOnScreenPtz && COnScreenPtzController::IsRestorableMode(m_pOnScreenPtz->GetLastMode()))
        m_pOnScreenPtz->SetOnScreenMode(m_pOnScreenPtz->GetLastMode(), true);
    // Starting is only a request. The tool bar, marks and alarms are set up when PREVIEW_STARTED
    // comes back through OnUpdateLiveViewState.
    if (m_pController)
        m_pController->StartPreview(iCameraID, iStreamCode);
}

// Ignores a null camera, a zero channel and a camera with a transcoder, that is, with an id other
// than -1. The camera is remembered so that StartPlayback has one when no live view runs, and so
// that GotoLiveView can later start its live picture. The seconds are stored negated: 30 back
// becomes an offset of -30.
void CStreamPlayWindow::StartInstantPlayback(calyxdesk::ICamera* pCamera, int iSecondsBack)
{
    if (!pCamera || CPublicClientController::Instance()->IsZeroChannel(pCamera) || pCamera->GetTranscoderID() != -1)
        return;
    m_pInstantPlaybackCamera = pCamera;
    m_iSecondsOffset = -iSecondsBack;
    StartPlayback();
}

void CStreamPlayWindow::StopLiveView()
{
    // Forget the playback camera first, so going back to live does not restart it.
    m_pInstantPlaybackCamera = nullptr;
    // With the camera already null StopPreview takes its GotoLiveView branch, so a running
    // playback is stopped and the live label is shown again.
    StopPreview();
}

// For the time when the plugins go away before the tile. Afterwards live-view events are ignored,
// and StartPlayback works out its range from the device's clock instead of the plugin's times.
void CStreamPlayWindow::ClearPlugins()
{
    m_pControllerPlugin = nullptr;
    m_pPlaybackPlugin = nullptr;
}

// A preview that is reconnecting still counts as a preview but does not stream. OnShowMenu relies
// on the difference and opens no live menu during a reconnection.
bool CStreamPlayWindow::IsLiveViewStreaming() const
{
    return m_pController && m_pController->IsPreview() && !m_pController->IsReconnecting();
}

// The same action goes into both menus, so it can be reached whichever display is current.
void CStreamPlayWindow::SetExtraAction(QAction* pAction)
{
    if (m_pMenuMgr)
        m_pMenuMgr->SetExtraAction(pAction);
    if (m_pPlaybackMenuMgr)
        m_pPlaybackMenuMgr->SetExtraAction(pAction);
}

// The flag is set before setFocus, because gaining focus runs focusInEvent, which already chooses
// the frame by it. The update at the end covers the cases where the focus does not change, such as
// deselecting.
void CStreamPlayWindow::SetSelected(bool bSelected)
{
    m_bSelected = bSelected;
    if (bSelected) {
        emit SignalPlayWindowSelected();
        setFocus(Qt::MouseFocusReason);
    }
    UpdateSelectionName();
}

void CStreamPlayWindow::focusInEvent(QFocusEvent* pEvent)
{
    QFrame::focusInEvent(pEvent);
    UpdateSelectionName();
}

void CStreamPlayWindow::focusOutEvent(QFocusEvent* pEvent)
{
    QFrame::focusOutEvent(pEvent);
    UpdateSelectionName();
}

// Picks one of three names from the selection and the keyboard focus. A selected tile that loses
// focus changes from the selected to the no-focus name; with m_bShowSelectedFrame off even a
// selected tile keeps the not-selected name.
void CStreamPlayWindow::UpdateSelectionName()
{
    const char* pName = kNotSelectedName;
    if (m_bSelected && m_bShowSelectedFrame)
        pName = hasFocus() ? kSelectedName : kSelectedNoFocusName;
    const QString strName = QLatin1String(pName);
    // Focus events come often and a re-polish works through the style sheet again, so an unchanged
    // name ends here.
    if (objectName() == strName)
        return;
    // The style sheet draws the frame by object name: a new name needs a re-polish.
    setObjectName(strName);
    style()->unpolish(this);
    style()->polish(this);
    update();
}

// Makes the live label current. With bStopPlayback false the playback window is hidden without
// being stopped, which SetLiveViewStartState uses when a live stream starts during playback. It
// also runs when live is already current, so its steps must bear repeating.
void CStreamPlayWindow::GotoLiveView(bool bStopPlayback)
{
    if (bStopPlayback && m_pPlaybackWnd)
        m_pPlaybackWnd->StopInstantPlayback();
    // Live view is started here only when no preview runs and a playback camera is remembered, as
    // after StartInstantPlayback on an idle tile. The user needs the live-view right for that
    // camera; if it is refused, the refusal is shown and the tile still switches to the live
    // label, without a picture.
    if (m_pController && !m_pController->IsPreview() && m_pInstantPlaybackCamera) {
        if (CPublicClientController::Instance()->CheckCameraOperRight(
                kRightLiveView, m_pInstantPlaybackCamera->GetCameraID(), CameraName(m_pInstantPlaybackCamera), this,
                kShowRefusal)) {
            StartLiveView(m_pInstantPlaybackCamera->GetCameraID(), kLiveStreamCode);
            m_pController->StartManualThermometry(m_pManualThermometryData.get());
        }
    }
    // Undoes the Display(false) of GotoPlayback, which left the live stream running but undrawn.
    if (m_pController && m_pController->Preview())
        m_pController->Preview()->Display(true);
    // A connection tip that arrived during playback was stored but not shown; it appears now.
    if (!m_pLiveViewEventTip->GetTip().isEmpty())
        m_pLiveViewEventTip->show();
    if (m_pPlaybackWnd)
        m_pPlaybackWnd->hide();
    m_pLiveViewWindow->show();
    m_pCurrentDisplay = m_pLiveViewWindow;
    m_pTimeSliderBar->SetMode(CStreamPlayStateBarSupportTimeSlider::LiveMode, false);
    // Must come after m_pCurrentDisplay has been switched: SetRecordState reads it to decide
    // between the live recording and the playback clip.
    SetRecordState(LiveCamera());
    m_pStateBar->RemoveState(CStreamPlayStateBar::Playback);
    if (m_pOnScreenPtz) {
        // GotoPlayback forced the arrow cursor. The on-screen controller now chooses the cursor
        // for the place where the pointer is, since no mouse move may follow the switch.
        QCursor cursor = this->cursor();
        m_pOnScreenPtz->UpdateCursor(m_pLiveViewWindow->mapFromGlobal(QCursor::pos()), cursor);
        setCursor(cursor);
    }
    emit SignalPlayTypeChanged(false);
    // The sound mark may still be the playback's, so it is set anew from the live preview.
    const bool bSound = m_pController && m_pController->Preview() && m_pController->Preview()->IsOpenSound();
    if (bSound)
        m_pStateBar->AddState(CStreamPlayStateBar::Sound);
    else
        m_pStateBar->RemoveState(CStreamPlayStateBar::Sound);
}

// Makes the playback window current; it runs once the window has reported that playback started.
// Nothing is closed on the live side, so LiveCamera still returns the camera behind the playback.
void CStreamPlayWindow::GotoPlayback()
{
    if (!m_pPlaybackWnd)
        return;
    // The live stream goes on, undrawn, so going back is immediate.
    if (m_pController && m_pController->Preview())
        m_pController->Preview()->Display(false);
    if (!m_pLiveViewEventTip->GetTip().isEmpty())
        m_pLiveViewEventTip->hide();
    m_pLiveViewWindow->hide();
    m_pPlaybackWnd->show();
    m_pCurrentDisplay = m_pPlaybackWnd;
    // Record and sound marks belong to the live stream and are taken off. The playback's own come
    // back through OnPlaybackRecord and OnPlaybackSoundOpened.
    m_pStateBar->RemoveState(CStreamPlayStateBar::ScheduleRecord);
    m_pStateBar->RemoveState(CStreamPlayStateBar::Sound);
    m_pStateBar->AddState(CStreamPlayStateBar::Playback);
    m_pStateBar->SetPlaybackSpeed(m_pPlaybackWnd->GetPlaybackSpeed());
    setCursor(Qt::ArrowCursor);
    emit SignalPlayTypeChanged(true);
}

// The pointer test keeps a tile that was built without a playback window from ever counting as
// playing back.
bool CStreamPlayWindow::IsPlaybackCurrent() const
{
    return m_pPlaybackWnd && m_pCurrentDisplay == m_pPlaybackWnd;
}

void CStreamPlayWindow::OnPlaybackStarted() { GotoPlayback(); }

// The end of playback does not switch the display by itself. The tile goes back to live through
// the menu entry, a failed start, or a live stream that starts or stops.
void CStreamPlayWindow::OnPlaybackStopped() {}

void CStreamPlayWindow::OnPlaybackFailed() { GotoLiveView(true); }

void CStreamPlayWindow::OnPlaybackSoundOpened(bool bOpened)
{
    if (bOpened)
        m_pStateBar->AddState(CStreamPlayStateBar::Sound);
    else
        m_pStateBar->RemoveState(CStreamPlayStateBar::Sound);
    emit SignalUpdatePlaybackSoundState();
}

void CStreamPlayWindow::OnPlaybackSoundValueChanged(unsigned int /*uValue*/) { emit SignalUpdatePlaybackSoundState(); }

// The argument is not needed: SetRecordState asks the playback window itself whether a clip is
// being cut.
void CStreamPlayWindow::OnPlaybackRecord(bool /*bRecord*/) { SetRecordState(LiveCamera()); }

void CStreamPlayWindow::OnPlaybackSpeedChanged(int /*iSpeed*/)
{
    if (IsPlaybackCurrent())
        m_pStateBar->SetPlaybackSpeed(m_pPlaybackWnd->GetPlaybackSpeed());
}

void CStreamPlayWindow::OnPlaybackResolutionChanged() { UpdateDisplayGeometry(false, true); }

// True means that a preview object exists, not that a talk was ended; a tile whose camera is not
// talking returns true as well.
bool CStreamPlayWindow::StopVoiceTalk()
{
    if (!m_pController || !m_pController->Preview())
        return false;
    calyxdesk::ICamera* pCamera = LiveCamera();
    if (pCamera && CPublicClientController::Instance()->IsCameraVoiceTalk(pCamera, true))
        CPublicClientController::Instance()->StopVoiceTalk(
            pCamera, QString::fromStdString(m_pController->GetSkyletSession()), this);
    return true;
}

// ---- hover controls --------------------------------------------------------------

void CStreamPlayWindow::ApplyHoverControls()
{
    // The tool bar needs three things: the host shows tool bars, the stream key window is closed,
    // and m_bToolBarAllowed is set. The close button is decided on its own, so it can appear
    // without the bar.
    if (CPublicClientController::Instance()->IsShowPlayWindowToolbar()) {
        if (LiveCamera())
            m_pTimeSliderBar->SetRecordButtonVisible(true);
        if (!m_pStreamKeyWindow->isVisible() && m_bToolBarAllowed)
            m_pTimeSliderBar->show();
    }
    if (m_bShowCloseButton) {
        // The margin keeps the state bar's marks out from under the close button; it goes back to
        // 0 whenever the button is hidden.
        m_pStateBar->SetRightMargin(m_pCloseBtn->width());
        m_pCloseBtn->show();
    } else {
        m_pStateBar->SetRightMargin(0);
        m_pCloseBtn->hide();
    }
}

// If the pointer moved from the extension back onto the tile, its position lies inside rect() and
// the controls stay.
void CStreamPlayWindow::OnToolBarExtendLeft()
{
    // The tile had its leave while the pointer was in the extension.
    if (!rect().contains(mapFromGlobal(QCursor::pos())))
        HideHoverControls();
}

void CStreamPlayWindow::HideHoverControls()
{
    m_pTimeSliderBar->hide();
    m_pStateBar->SetRightMargin(0);
    m_pCloseBtn->hide();
}

// Puts the bar at the bottom, one pixel inside the frame. In a tile of 300 by 200 a bar of 50 gets
// the rectangle 1, 149, 298, 50. In a tile only 15 high the limit is 15 - 20 = -5, and the height
// ends as 0 instead of negative.
void CStreamPlayWindow::PlaceTimeSliderBar(int iHeight)
{
    iHeight = qMin(iHeight, height() - kToolBarMinGap);
    m_pTimeSliderBar->setGeometry(1, height() - iHeight - 1, width() - 2, qMax(0, iHeight));
}

void CStreamPlayWindow::OnChangedToolBarHeight(int iHeight)
{
    PlaceTimeSliderBar(iHeight);
    // A resize comes through here too. The controls are shown again only if there is something to
    // control, live or playback, and the pointer is over the tile.
    if (((m_pController && m_pController->IsPreview()) || IsPlaybackCurrent()) && underMouse())
        ApplyHoverControls();
}

void CStreamPlayWindow::resizeEvent(QResizeEvent* pEvent)
{
    QFrame::resizeEvent(pEvent);
    m_pCloseBtn->move(width() - m_pCloseBtn->width() - 1, 1);
    m_pLiveViewEventTip->Relayout();
    m_pStreamKeyWindow->FitToParent();
    m_pStateBar->Relayout();
    OnChangedToolBarHeight(m_pTimeSliderBar->GetBarHeight());
    UpdateDisplayGeometry(true, true);
}

// Fits the live label and the playback window into the tile less its one-pixel frame. The ratio
// a:b is for live and c:d for playback; while a pair is 0 that area fills the tile. The flags
// choose which of the two is placed.
void CStreamPlayWindow::UpdateDisplayGeometry(bool bLive, bool bPlayback)
{
    const int W = width() - 2;
    const int H = height() - 2;
    int a = 0;
    int b = 0;
    int c = 0;
    int d = 0;
    // Mode 1 is 4:3, mode 2 is 16:9, mode 3 takes the ratio of the picture itself, and other
    // values leave the ratios at 0, so the picture is stretched over the whole tile.
    switch (m_iDisplayRatioMode) {
    case 1:
        a = c = 4;
        b = d = 3;
        break;
    case 2:
        a = c = 16;
        b = d = 9;
        break;
    case 3:
        // The current display's own picture decides; the other area has no ratio.
        if (IsPlaybackCurrent()) {
            unsigned int uWidth = 0;
            unsigned int uHeight = 0;
            // While the picture size is unknown the method returns and both areas keep the place
            // they had.
            if (!m_pPlaybackWnd->GetPictureSize(&uWidth, &uHeight))
                return;
            c = int(uWidth);
            d = int(uHeight);
        } else if (!m_pController || !m_pController->Preview() || !m_pController->Preview()->GetPictureSize(a, b)) {
            return;
        }
        break;
    default:
        break;
    }
    if (bLive) {
        int w = W;
        int h = H;
        if (a > 0 && b > 0) {
            // Tries the full height first and falls back to the full width. For 4:3 in 800 by 400
            // the width is 4 * 400 / 3 = 533, which fits, so the label is 533 by 400 at x = 134.
            // In 400 by 400 the 533 is too wide, so it becomes 400 by 300 at y = 51.
            w = a * H / b;
            if (w < W) {
                h = H;
            } else {
                w = W;
                h = b * W / a;
            }
        }
        // Centred inside the frame, hence the + 1. The rectangle is kept because
        // UpdateOnScreenRects needs it, and the helpers below hold a size of their own that must
        // be renewed together with the label's.
        m_rectDisplay = QRect((W - w) / 2 + 1, (H - h) / 2 + 1, qMax(0, w), qMax(0, h));
        m_pLiveViewWindow->setGeometry(m_rectDisplay);
        if (m_pManualThermometryData)
            m_pManualThermometryData->SetSize(m_rectDisplay.width(), m_rectDisplay.height());
        if (m_pOnScreenPtz)
            m_pOnScreenPtz->SetDisplaySize(m_rectDisplay.width(), m_rectDisplay.height());
        if (m_pThermometricData)
            m_pThermometricData->SetSize(m_rectDisplay.width(), m_rectDisplay.height());
        UpdateOnScreenRects();
    }
    if (bPlayback && m_pPlaybackWnd) {
        int w = W;
        int h = H;
        if (c > 0 && d > 0) {
            // The same fit for playback. For 16:9 in 600 by 450 the width would be 450 * 16 / 9 =
            // 800, so the window gets 600 by 337 and starts at y = 57.
            w = H * c / d;
            if (w >= W) {
                w = W;
                h = W * d / c;
            }
        }
        m_pPlaybackWnd->setGeometry((W - w) / 2 + 1, (H - h) / 2 + 1, qMax(0, w), qMax(0, h));
        if (m_pThermometricData)
            m_pThermometricData->SetSize(w, h);
    }
}

// Gives the on-screen controller two rectangles in the label's coordinates: the whole picture, and
// the part of it that takes presses. It depends on m_rectDisplay, so UpdateDisplayGeometry calls
// it after setting that.
void CStreamPlayWindow::UpdateOnScreenRects()
{
    if (!m_pOnScreenPtz || !m_pLiveViewWindow)
        return;
    const int h = m_rectDisplay.height();
    const QRect rcVideo(0, 0, m_rectDisplay.width(), h);
    QRect rcClickable = rcVideo;
    // Presses on the tool bar are the bar's: the PTZ area ends above it.
    const int b = CPublicClientController::Instance()->IsShowPlayWindowToolbar() ? m_pTimeSliderBar->GetBarHeight()
                                                                                  : 0;
    const int T = height();
    // The label is centred, so from the middle of the tile it reaches h / 2 down, while the bar
    // starts T / 2 - b down. With T = 400, h = 398 and b = 60 the bar covers it, as 140 < 199, and
    // the clickable height is 200 + 398 - 60 - 199 = 339. A picture 200 high ends above the bar,
    // 140 against 100, and stays clickable as a whole.
    if (T / 2 - b < h / 2)
        rcClickable.setHeight(T / 2 + h - b - h / 2);
    m_pOnScreenPtz->SetVideoRect(rcVideo);
    m_pOnScreenPtz->SetClickableRect(rcClickable);
}

void CStreamPlayWindow::OnCloseBtnClicked()
{
    // Listeners are told last, when the stop has been requested and the tile is already the
    // selected one.
    StopPreview();
    SetSelected(true);
    emit SignalPlayClosedByBtn();
}

void CStreamPlayWindow::OnToolBarButtonPressed() { SetSelected(true); }

void CStreamPlayWindow::OnChangedCustomPlayWindowToolBar(const ToolbarStruct& struToolbar)
{
    m_pTimeSliderBar->SetToolbarConfig(struToolbar);
    // In playback the reverse-play buttons stay as the playback's abilities put them.
    const bool bPlayback = IsPlaybackCurrent();
    // The sync flag is passed on only in playback; live mode always gets false.
    m_pTimeSliderBar->SetMode(bPlayback ? CStreamPlayStateBarSupportTimeSlider::PlaybackMode
                                        : CStreamPlayStateBarSupportTimeSlider::LiveMode,
                              bPlayback && m_pTimeSliderBar->IsSyncPlayback());
}

void CStreamPlayWindow::paintEvent(QPaintEvent* pEvent)
{
    // Without live video the tile draws nothing of its own.
    if (!m_pController || !m_pController->IsPreview())
        return;
    // During playback the live stream still runs but its label is hidden, so there is no live
    // picture to refresh.
    if (IsLiveLabelCurrent())
        m_pController->RefreshPlay();
    QFrame::paintEvent(pEvent);
}

// ---- helpers --------------------------------------------------------------------

bool CStreamPlayWindow::IsLiveLabelCurrent() const
{
    return m_pCurrentDisplay == m_pLiveViewWindow;
}

// Null whenever no preview runs, which makes it the common guard of the actions below. It stays
// valid during playback, because GotoPlayback leaves the preview running; callers that need the
// live picture on screen must also ask IsLiveLabelCurrent.
calyxdesk::ICamera* CStreamPlayWindow::LiveCamera() const
{
    if (!m_pController || !m_pController->IsPreview())
        return nullptr;
    return m_pController->GetPreviewCamera();
}

void CStreamPlayWindow::Notice(const QString& strText)
{
    Tessarel::CInformationMgr::Instance()->ShowInformationAtScreenRightBottom(strText, this, false, false, false);
}

// pText serves as the key for the translation, so callers pass the literal source text and not one
// that is already translated. The error text is joined on without a separator.
void CStreamPlayWindow::NoticeWithError(const char* pText, int iErrorModule, int iErrorCode)
{
    Notice(tr(pText) + ErrorText(iErrorModule, iErrorCode));
}

// A Qt signal is an ordinary member function, so it can be passed by pointer and emitted here.
// Without a live camera nothing is emitted, which spares the callers their own test.
void CStreamPlayWindow::EmitWithLiveCamera(void (CStreamPlayWindow::*pSignal)(unsigned int))
{
    if (calyxdesk::ICamera* pCamera = LiveCamera())
        emit(this->*pSignal)(static_cast<ID>(pCamera->GetCameraID()));
}

void CStreamPlayWindow::ShowStreamState() { EmitWithLiveCamera(&CStreamPlayWindow::SignalShowStreamState); }
void CStreamPlayWindow::ShowStreamConfig() { EmitWithLiveCamera(&CStreamPlayWindow::SignalShowStreamConfig); }
void CStreamPlayWindow::ShowStreamVCAConfig() { EmitWithLiveCamera(&CStreamPlayWindow::SignalShowStreamVCAConfig); }
void CStreamPlayWindow::ShowProxyWebConfig() { EmitWithLiveCamera(&CStreamPlayWindow::SignalProxyWebConfig); }
void CStreamPlayWindow::ShowMoreRemConfig() { EmitWithLiveCamera(&CStreamPlayWindow::SignalMoreRemConfig); }

// ---- live states ----------------------------------------------------------------

void CStreamPlayWindow::OnUpdateLiveViewState(const CLiveViewEvent& eventLiveView)
{
    if (!m_pControllerPlugin)
        return;
    // The event carries an id, not a pointer, because it was queued and the camera may have been
    // removed since. In that case the tile is put in the stopped state and the event is not passed
    // on.
    calyxdesk::ICamera* pCamera = m_pControllerPlugin->GetCameraByID(eventLiveView.GetCameraID());
    if (!pCamera) {
        SetLiveViewStoppedState(nullptr);
        return;
    }
    const int iModule = eventLiveView.GetErrorModule();
    const int iCode = eventLiveView.GetErrorCode();
    switch (eventLiveView.GetType()) {
    case Lumivue::PREVIEW_STARTED:
        SetLiveViewStartState(pCamera);
        break;
    case Lumivue::PREVIEW_STOPPED:
        SetLiveViewStoppedState(pCamera);
        break;
    case Lumivue::PREVIEW_RECORD_STARTED:
    case Lumivue::PREVIEW_RECORD_STATE:
        SetRecordState(pCamera);
        break;
    case Lumivue::PREVIEW_RECONNECTED:
        SetLiveViewReconnectedState(pCamera);
        break;
    case Lumivue::PREVIEW_RECONNECTING:
        ShowReconnectingState(pCamera, iModule, iCode);
        // A reconnection ends a running voice talk for devices of this category only; for others
        // the talk is left alone.
        if (pCamera->GetDeviceCategory() == kCloudDeviceCategory)
            StopVoiceTalk();
        break;
    case Lumivue::PREVIEW_CONNECTING:
        ShowConnectingState(pCamera, iModule, iCode);
        break;
    case Lumivue::PREVIEW_SOUND_OPENED:
        m_pStateBar->AddState(CStreamPlayStateBar::Sound);
        break;
    case Lumivue::PREVIEW_SOUND_CLOSED:
        m_pStateBar->RemoveState(CStreamPlayStateBar::Sound);
        break;
    case Lumivue::PREVIEW_PICTURE_SHOWN:
        // The picture size changed: the video area follows it.
        UpdateDisplayGeometry(true, false);
        break;
    case Lumivue::PREVIEW_STREAM_ENCRYPTED:
        // False means the stored key was found wrong: the user has been told, and the event stops
        // here without reaching the tile's listeners.
        if (!HandleEncryptedStream(pCamera))
            return;
        break;
    case Lumivue::PREVIEW_VOICE_TALK_EXCEPTION:
        NoticeWithError("Voice talk exception.", iModule, iCode);
        StopVoiceTalk();
        break;
    case Lumivue::PREVIEW_PTZ_EXCEPTION:
        NoticeWithError("PTZ Exception.", iModule, iCode);
        break;
    case Lumivue::PREVIEW_PTZ_CONTROL_FAILED:
        NoticeWithError("controls PTZ failed.", iModule, iCode);
        break;
    case Lumivue::PREVIEW_SKYLET_MESSAGE_1:
    case Lumivue::PREVIEW_SKYLET_MESSAGE_2:
        // Messages with another code are not handed to the host. The event type tells which of the
        // two it was: the first gives 1, the other 2.
        if (iCode == 0) {
            const bool bFirst = eventLiveView.GetType() == Lumivue::PREVIEW_SKYLET_MESSAGE_1;
            CPublicClientController::Instance()->SetSkyletVoiceMessage(bFirst ? 1 : 2, iCode);
        }
        break;
    case Lumivue::PREVIEW_RESTART:
        if (m_pController)
            StartLiveView(pCamera->GetCameraID(), kLiveStreamCode);
        break;
    default:
        break;
    }
    // Passed on after the tile has updated itself, so listeners see the new state. Events for an
    // unknown camera, or with a wrong stream key, have returned before this.
    emit SignalUpdateLiveViewState(eventLiveView);
}

// Three outcomes. Without a stored key, a camera of the stream key access kind gets the input
// window inside the tile, and other cameras a notice pointing to the camera settings. With a
// stored key, a true result of CheckStreamKey leads to the invalid-key notice and a false return,
// which keeps the event from being passed on.
bool CStreamPlayWindow::HandleEncryptedStream(calyxdesk::ICamera* pCamera)
{
    const QString strName = CameraName(pCamera);
    if (pCamera->GetStreamKey().empty()) {
        if (pCamera->GetAccessKind() == kStreamKeyAccessKind) {
            Notice(strName + QLatin1Char(' ') + tr("The video is encrypted. Input the stream key to view the video."));
            ShowStreamKeyWindow(true, pCamera);
        } else {
            Notice(strName + QLatin1Char(' ')
                   + tr(" stream is encrypted.  Please go to the Modify Camera interface to set the Encryption Key "
                        "and restart live view."));
        }
        return true;
    }
    if (m_pController && m_pController->CheckStreamKey(pCamera)) {
        Notice(strName + QLatin1Char(' ')
               + tr("Invalid encryption key. Go to camera interface to modify encryption key and retry."));
        return false;
    }
    return true;
}

void CStreamPlayWindow::SetLiveViewStartState(calyxdesk::ICamera* pCamera)
{
    // A live stream that starts takes the tile back from playback. The playback window is only
    // hidden, as it is not asked to stop.
    if (IsPlaybackCurrent())
        GotoLiveView(false);
    m_pLiveViewEventTip->ClearTip();
    if (underMouse())
        ApplyHoverControls();
    // From now on the video is drawn on the label, so Qt's own repaints of it are turned off.
    // ShowConnectState turns them on again, and so does SetLiveViewStoppedState once the
    // controller has no camera.
    m_pLiveViewWindow->setUpdatesEnabled(false);
    m_pLiveViewEventTip->ClearTip();
    // Alarms that began earlier are fetched here, because OnUpdateAlarmState ignores alarms while
    // no preview runs and the state bar was cleared at the last stop.
    if (pCamera && pCamera->GetCameraID() != -1) {
        CStreamPlayWindowAlarmListener* pListener = CStreamPlayWindowAlarmListener::Instance();
        QList<QVariant> listAlarms;
        pListener->GetCameraAlarms(pCamera, listAlarms);
        for (const QVariant& varAlarm : qAsConst(listAlarms)) {
            const AlarmParam param = varAlarm.value<AlarmParam>();
            if (pListener->IsAcceptedAlarmType(param.enumAlarmType))
                m_pStateBar->AddAlarm(static_cast<int>(param.enumAlarmType), param.strAlarmName);
        }
    }
    if (m_pController) {
        // Asked anew at every start, since the tile may show another camera than before. The
        // button and the two menu entries have to change together.
        const bool bManual = m_pController->IsManualThermometrySupported();
        m_pTimeSliderBar->SetManualThermometryButtonVisible(bManual);
        m_pMenuMgr->SetActionVisible(CLiveViewMenuMgr::ManualThermometryAction, bManual);
        m_pMenuMgr->SetActionVisible(CLiveViewMenuMgr::ManualTemperatureDisplayAction, bManual);
    }
    const int iType = pCamera ? pCamera->GetDeviceType() : 0;
    // The door buttons of an intercom are for these two device types only. A null camera counts as
    // type 0 and hides them.
    if (!pCamera || (iType != kIntercomDeviceTypes[0] && iType != kIntercomDeviceTypes[1])) {
        m_pTimeSliderBar->SetIntercomDoorButtonsVisible(false, false);
    } else if (auto* pDevice = dynamic_cast<calyxdesk::IAbstractMorrowDevice*>(
                   CPublicClientController::Instance()->GetIDeviceByGUID(pCamera->GetDeviceGUID()))) {
        // An ability that cannot be read counts as false. One flag is the opposite of the other,
        // so the unlock button and the lock buttons are never both shown.
        bool bWorkStatus = false;
        if (!pDevice->GetIntercomDeviceWorkStatusAbility(bWorkStatus))
            bWorkStatus = false;
        m_pTimeSliderBar->SetIntercomDoorButtonsVisible(!bWorkStatus, bWorkStatus);
    }
    // A linked door id of -1 means that no door is linked; the door buttons and the door menu
    // depend on it.
    const bool bDoor = pCamera && pCamera->GetLinkedDoorID() != -1;
    m_pTimeSliderBar->SetDoorButtonsVisible(bDoor);
    m_pMenuMgr->SetActionVisible(CLiveViewMenuMgr::DoorActionMenu, bDoor);
    m_pMenuMgr->SetActionVisible(CLiveViewMenuMgr::LinkageAccessPointAction,
                                 CPublicClientController::Instance()->IsSupportAccessControl());
    SetRecordState(pCamera);
    if (m_pStreamKeyWindow->isVisible())
        m_pStreamKeyWindow->hide();
}

// Also runs with a null camera, when an event names one that is gone, so the argument must not be
// used.
void CStreamPlayWindow::SetLiveViewStoppedState(calyxdesk::ICamera* /*pCamera*/)
{
    if (!m_pController || !m_pController->Preview())
        return;
    m_pTimeSliderBar->hide();
    m_pStateBar->ClearAllStates();
    m_pLiveViewEventTip->ClearTip();
    SetTemperatureDisplay(false);
    // Outlines the stopped stream sent before it stopped.
    m_mapManualRules.clear();
    m_mapRealRects.clear();
    if (m_pStreamKeyWindow->isVisible())
        m_pStreamKeyWindow->hide();
    // Only when the controller has let go of the camera may Qt paint the label again.
    if (!m_pController->GetPreviewCamera())
        m_pLiveViewWindow->setUpdatesEnabled(true);
    // GotoLiveView(true) also stops the playback. If a playback camera is still remembered at this
    // point, it may start that camera's live view.
    if (IsPlaybackCurrent()) {
        m_pTimeSliderBar->SetMode(CStreamPlayStateBarSupportTimeSlider::LiveMode, false);
        GotoLiveView(true);
    }
    update();
    if (m_pOnScreenPtz)
        m_pOnScreenPtz->SetOnScreenMode(COnScreenPtzController::ModeNone, true);
    m_pStateBar->SetRightMargin(0);
    m_pCloseBtn->hide();
}

void CStreamPlayWindow::SetLiveViewReconnectedState(calyxdesk::ICamera* /*pCamera*/)
{
    m_pLiveViewWindow->setUpdatesEnabled(false);
    m_pLiveViewEventTip->ClearTip();
    if (!m_pController)
        return;
    // The lost stream's thermometry is stopped before it is started on the new one, with the old
    // rules taken off the screen in between.
    CLiveViewController::StopManualThermometry(m_pManualThermometryData.get());
    // The reconnected stream sends its rules again.
    if (m_pOnScreenPtz)
        m_pOnScreenPtz->SetManualTherData({});
    m_pController->StartManualThermometry(m_pManualThermometryData.get());
    // Mask 2 is the bit that OnLiveViewCheckActionTriggered uses for the maximum temperature
    // information: it is switched off after a reconnection, except in the tile with index 1.
    if (m_iWindowIndex != 1)
        m_pController->SetFirePointInfo(2, false);
}

// Sets the record mark from the present state of the display that is current; the camera argument
// is not used. During playback the live recording goes on but is not shown.
void CStreamPlayWindow::SetRecordState(calyxdesk::ICamera* /*pCamera*/)
{
    if (!m_pController)
        return;
    if (!m_pController->IsPreview()) {
        m_pStateBar->RemoveState(CStreamPlayStateBar::ScheduleRecord);
        return;
    }
    if (IsPlaybackCurrent()) {
        // In playback the mark is the clip being cut from the recording.
        if (m_pPlaybackWnd->IsClips())
            m_pStateBar->AddState(CStreamPlayStateBar::ManualRecord);
        else
            m_pStateBar->RemoveState(CStreamPlayStateBar::ScheduleRecord);
        return;
    }
    // -1 means no recording. The named types get their own mark, and the rest count as scheduled:
    // 6 shows the manual mark, while 0 or 4 falls to the default.
    switch (m_pController->GetRecordType()) {
    case -1:
        m_pStateBar->RemoveState(CStreamPlayStateBar::ScheduleRecord);
        break;
    case 1:
        m_pStateBar->AddState(CStreamPlayStateBar::MotionRecord);
        break;
    case 2:
        m_pStateBar->AddState(CStreamPlayStateBar::AlarmRecord);
        break;
    case 3:
        m_pStateBar->AddState(CStreamPlayStateBar::AlarmOrMotionRecord);
        break;
    case 6:
        m_pStateBar->AddState(CStreamPlayStateBar::ManualRecord);
        break;
    default:
        m_pStateBar->AddState(CStreamPlayStateBar::ScheduleRecord);
        break;
    }
}

void CStreamPlayWindow::ShowReconnectingState(calyxdesk::ICamera* pCamera, int iErrorModule, int iErrorCode)
{
    ShowConnectState(tr("Reconnecting."), pCamera, iErrorModule, iErrorCode);
}

void CStreamPlayWindow::ShowConnectingState(calyxdesk::ICamera* pCamera, int iErrorModule, int iErrorCode)
{
    ShowConnectState(tr("connecting to device."), pCamera, iErrorModule, iErrorCode);
}

// Builds two texts from the same parts: the event line names the camera, the tip inside the tile
// does not. If the error is the stream key one, the key window replaces the tip; with any other
// error a key window that is still open is closed by the last call.
void CStreamPlayWindow::ShowConnectState(const QString& strWord, calyxdesk::ICamera* pCamera, int iErrorModule,
                                         int iErrorCode)
{
    const bool bStreamKey = iErrorModule == kStreamKeyErrorModule && iErrorCode == kStreamKeyErrorCode;
    const QString strError = ErrorText(iErrorModule, iErrorCode);
    const QString strEvent =
        pCamera ? CameraName(pCamera) + QLatin1Char(' ') + strWord + QLatin1Char(' ') + strError : QString();
    const QString strTip = strWord + strError;
    if (!bStreamKey && !strTip.isEmpty()) {
        m_pLiveViewEventTip->SetTip(strTip);
        // During playback the tip is stored but stays hidden; GotoLiveView shows it when the live
        // label returns.
        if (m_pCurrentDisplay == m_pLiveViewWindow)
            m_pLiveViewEventTip->show();
    }
    Tessarel::CInformationMgr::Instance()->ShowEventInformation(strEvent);
    // There is no video to protect while connecting, so Qt may paint the label again.
    m_pLiveViewWindow->setUpdatesEnabled(true);
    ShowStreamKeyWindow(bStreamKey, pCamera);
}

void CStreamPlayWindow::ShowStreamKeyWindow(bool bShow, calyxdesk::ICamera* pCamera)
{
    if (!m_pStreamKeyWindow)
        return;
    // Showing needs a camera: a request without one falls to the other branch and closes an open
    // window. The tool bar is hidden here and ApplyHoverControls keeps it hidden while the window
    // is visible.
    if (bShow && pCamera) {
        m_pTimeSliderBar->hide();
        m_pStreamKeyWindow->show();
        // The cast gives null for a camera of another kind, and that null is what the window then
        // receives.
        m_pStreamKeyWindow->SetCamera(dynamic_cast<calyxdesk::ISkyletCamera*>(pCamera));
    } else if (m_pStreamKeyWindow->isVisible()) {
        m_pStreamKeyWindow->hide();
    }
}

void CStreamPlayWindow::OnUpdateAlarmState(calyxdesk::StrGUID guidAlarmChannel, std::string strAlarmPID,
                                           calyxdesk::Alarm::AlarmType enumAlarmType, bool bStart,
                                           const QString& strAlarmName)
{
    if (!m_pController || !m_pController->IsPreview() || guidAlarmChannel.empty())
        return;
    // The listener reports alarms of all channels. Both the channel and the plugin id must match
    // the camera shown here, and a camera with id -1 takes none.
    calyxdesk::ICamera* pCamera = m_pController->GetPreviewCamera();
    if (!pCamera || pCamera->GetCameraID() == -1 || pCamera->GetChannelGUID() != guidAlarmChannel
        || pCamera->GetPluginID() != strAlarmPID)
        return;
    if (!CStreamPlayWindowAlarmListener::Instance()->IsAcceptedAlarmType(enumAlarmType))
        return;
    if (bStart)
        m_pStateBar->AddAlarm(static_cast<int>(enumAlarmType), strAlarmName);
    else
        m_pStateBar->RemoveAlarm(static_cast<int>(enumAlarmType));
}

void CStreamPlayWindow::OnUpdateVoiceTalkState(bool bTalk)
{
    if (bTalk)
        m_pStateBar->AddState(CStreamPlayStateBar::Talk);
    else
        m_pStateBar->RemoveState(CStreamPlayStateBar::Talk);
}

// The controller has closed the regions on a reconnection; the callback goes too.
void CStreamPlayWindow::OnCloseShow() { SetTemperatureDisplay(false); }

// ---- actions --------------------------------------------------------------------

void CStreamPlayWindow::OnLiveViewActionTriggered(CLiveViewMenuMgr::LiveViewActionType enumActionType,
                                                  int iRelayTime, unsigned int iVoiceChannel)
{
    // An action that the configuration left out of the menu has no entry and is ignored, even if
    // the request comes from elsewhere.
    if (!m_pMenuMgr || enumActionType == CLiveViewMenuMgr::NoAction || !m_pMenuMgr->GetAction(enumActionType))
        return;
    CLiveViewController* pController = m_pController.get();
    switch (enumActionType) {
    case CLiveViewMenuMgr::PreviewAction:
        StopPreview();
        emit SignalPlayClosedByBtn();
        break;
    case CLiveViewMenuMgr::SnapshotAction:
        // While the fish-eye picture is expanded it is drawn outside the tile, so the snapshot is
        // left to whoever handles the signal.
        if (m_bFishEyeExpanded)
            emit SignalFishEyeSoftSnapshot();
        else
            pController->SnapshotPreviewCamera();
        break;
    case CLiveViewMenuMgr::CustomSnapshotAction:
        if (m_bFishEyeExpanded)
            emit SignalFishEyeSoftSnapshot();
        else
            pController->CustomSnapshot();
        break;
    case CLiveViewMenuMgr::PrintSnapshotAction:
        pController->PrintSnapshot();
        break;
    case CLiveViewMenuMgr::EmailSnapshotAction:
        pController->EmailSnapshot();
        break;
    case CLiveViewMenuMgr::RecordAction:
        if (pController->IsRecording())
            pController->StopLocalRecord();
        else
            pController->StartRecord();
        break;
    case CLiveViewMenuMgr::WindowPTZAction:
        ToggleOnScreenMode(COnScreenPtzController::ModeWindowPtz);
        break;
    case CLiveViewMenuMgr::EZoomAction:
        ToggleOnScreenMode(COnScreenPtzController::ModeDigitalZoom);
        break;
    case CLiveViewMenuMgr::TrackAction: {
        // Result 1 means tracking is now on and 2 that it is off; any other result leaves the
        // menu's state as it was.
        const int iResult = pController->TrackEnable();
        if (iResult == 2)
            m_pMenuMgr->SetTrackState(false);
        else if (iResult == 1)
            m_pMenuMgr->SetTrackState(true);
        break;
    }
    case CLiveViewMenuMgr::InstantPlaybackAction:
        // The menu gives the time to go back as a positive number: 30 becomes an offset of -30, as
        // in StartInstantPlayback.
        m_iSecondsOffset = -iRelayTime;
        StartPlayback();
        break;
    case CLiveViewMenuMgr::TalkAction:
        // The channel is set through a static call and not kept per tile, so it has to be chosen
        // right before the talk starts.
        CLiveViewController::SetVoiceChannel(iVoiceChannel);
        pController->VoiceTalk(true);
        break;
    case CLiveViewMenuMgr::IPTalkAction:
        pController->VoiceTalk(false);
        break;
    case CLiveViewMenuMgr::SoundAction:
        if (pController->Preview() && pController->Preview()->IsOpenSound())
            pController->Preview()->CloseSound();
        else
            pController->OpenSound();
        break;
    case CLiveViewMenuMgr::CameraStateAction:
        ShowStreamState();
        break;
    case CLiveViewMenuMgr::RemoteConfigAction:
        ShowStreamConfig();
        break;
    case CLiveViewMenuMgr::VCAConfigAction:
        ShowStreamVCAConfig();
        break;
    case CLiveViewMenuMgr::SyncTimeAction:
        if (pController->IsPreview())
            CLiveViewDeviceCommands::SyncDeviceTime(LiveCamera(), this);
        break;
    case CLiveViewMenuMgr::FishEyeExpansionAction:
        ShowFishEyeExpansion();
        break;
    case CLiveViewMenuMgr::BallLinkageAction:
        ToggleOnScreenMode(COnScreenPtzController::ModeBallLinkage);
        break;
    // The single unlock entry and the first lock send the same command, type 0; the second lock
    // sends type 1.
    case CLiveViewMenuMgr::UnlockDoorAction:
    case CLiveViewMenuMgr::Lock1Action:
        UnlockDoor(0);
        break;
    case CLiveViewMenuMgr::Lock2Action:
        UnlockDoor(1);
        break;
    case CLiveViewMenuMgr::EagleViewAction:
        if (IsSupportFishEyeAndEagle()) {
            if (m_pEagleEye->IsOn()) {
                m_pMenuMgr->SetEagleViewState(false);
                ExitEagleView();
            } else {
                m_pMenuMgr->SetEagleViewState(true);
                EnterEagleView();
            }
        } else {
            ShowNotSupportedWarning();
        }
        break;
    case CLiveViewMenuMgr::ManualTemperatureDisplayAction: {
        // Toggles from the menu's own state. Choosing a tool only makes sense while the rules are
        // visible, so its entry follows the switch.
        const bool bOn = !m_pMenuMgr->GetManualTemperatureDisplayState();
        m_pMenuMgr->SetManualTemperatureDisplayState(bOn);
        m_pMenuMgr->SetActionEnabled(CLiveViewMenuMgr::ManualThermometryAction, bOn);
        if (m_pOnScreenPtz) {
            // Turning the display on brings back the tool chosen last. The menu's types lie one
            // above those of the on-screen controller, so a stored 2 is handed over as 1.
            m_pOnScreenPtz->SetManualTherType(bOn ? m_iManualThermometryType - 1
                                                  : int(COnScreenPtzController::ManualTherUnset));
            m_pOnScreenPtz->SetShowManualTherRules(bOn);
        }
        break;
    }
    case CLiveViewMenuMgr::TemperatureDisplayAction: {
        const bool bOn = !m_bTemperatureDisplay;
        SetTemperatureDisplay(bOn);
        m_pMenuMgr->SetTemperatureDisplayState(bOn);
        break;
    }
    case CLiveViewMenuMgr::LinkageAccessPointAction:
        ShowLinkageAccessPoint();
        break;
    case CLiveViewMenuMgr::BasicConfigAction:
        ShowProxyWebConfig();
        break;
    case CLiveViewMenuMgr::AdvancedConfigAction:
        ShowMoreRemConfig();
        break;
    default:
        break;
    }
}

// The second argument switches the mode on or off: choosing the mode that is already active ends
// it, and another one replaces it.
void CStreamPlayWindow::ToggleOnScreenMode(int iMode)
{
    if (m_pOnScreenPtz)
        m_pOnScreenPtz->SetOnScreenMode(iMode, m_pOnScreenPtz->GetOnScreenMode() != iMode);
}

int CStreamPlayWindow::OnScreenMode() const
{
    return m_pOnScreenPtz ? m_pOnScreenPtz->GetOnScreenMode() : int(COnScreenPtzController::ModeNone);
}

// Stores the active mode so that StartLiveView can restore it with the next picture, then closes
// it. Ball linkage is neither stored nor closed here. OnScreenMode gives ModeNone when there is no
// on-screen controller, so the pointer is valid past the return.
void CStreamPlayWindow::RememberAndCloseOnScreenMode()
{
    const int iMode = OnScreenMode();
    if (iMode == COnScreenPtzController::ModeNone || iMode == COnScreenPtzController::ModeBallLinkage)
        return;
    m_pOnScreenPtz->SetLastMode(iMode);
    m_pOnScreenPtz->SetOnScreenMode(iMode, false);
}

void CStreamPlayWindow::OnLiveViewActionToggled(CLiveViewMenuMgr::LiveViewActionType enumActionType, bool bToggle)
{
    if (!m_pMenuMgr || !m_pMenuMgr->GetAction(enumActionType))
        return;
    // The electric lock and the siren command the device whenever their entry toggles, by a click
    // or by code. Code that only wants to show a state must therefore block the entry's signals.
    if (enumActionType == CLiveViewMenuMgr::ElecAction)
        ControlElecLock(bToggle);
    else if (enumActionType == CLiveViewMenuMgr::SirenAction)
        ControlSiren(bToggle);
}

bool CStreamPlayWindow::MayOperateAlarmHost()
{
    return CPublicClientController::Instance()->CheckAlarmHostOperRight(kAlarmHostRight, kAlarmHostNumber, this,
                                                                        kShowRefusal);
}

// Shared by the electric lock and the siren. The right is checked first, then the device is
// commanded, and the menu's state is set only once the device has accepted the change.
void CStreamPlayWindow::ControlAlarmHostOutput(CLiveViewDeviceCommands::AlarmHostOutput enumOutput, bool bOpen,
                                               const char* pOpenFailed, const char* pCloseFailed)
{
    calyxdesk::ICamera* pCamera = LiveCamera();
    if (!m_pMenuMgr || !pCamera)
        return;
    // An alarm-host output is an alarm-host operation: refused, nothing reaches the device.
    if (!MayOperateAlarmHost()) {
        // The click has already changed the check mark, so it is put back. The signals are blocked
        // meanwhile, since the change would otherwise come in as a new request for the opposite
        // state.
        const bool bRevert = !bOpen;
        QAction* pAction = m_pMenuMgr->GetAction(enumOutput == CLiveViewDeviceCommands::AlarmHostOutput::Siren
                                                     ? CLiveViewMenuMgr::SirenAction
                                                     : CLiveViewMenuMgr::ElecAction);
        if (pAction) {
            const QSignalBlocker blocker(pAction);
            pAction->setChecked(bRevert);
        }
        return;
    }
    if (!CLiveViewDeviceCommands::SetAlarmHostOutput(pCamera->GetLoginID(), enumOutput, bOpen)) {
        Tessarel::CInformationMgr::Instance()->ShowInfoAtRightBottomANDAddEvent(
            tr(bOpen ? pOpenFailed : pCloseFailed) + CPublicClientController::Instance()->GetErrorInfo(), this);
        return;
    }
    if (enumOutput == CLiveViewDeviceCommands::AlarmHostOutput::Siren)
        m_pMenuMgr->SetSirenState(bOpen);
    else
        m_pMenuMgr->SetElecState(bOpen);
}

void CStreamPlayWindow::ControlElecLock(bool bOpen)
{
    // QT_TR_NOOP only marks the texts for the translation files; they are translated later by the
    // tr call in ControlAlarmHostOutput.
    ControlAlarmHostOutput(CLiveViewDeviceCommands::AlarmHostOutput::ElectricLock, bOpen, QT_TR_NOOP("Open elec locker failed!"),
                           QT_TR_NOOP("Close elec locker failed!"));
}

void CStreamPlayWindow::ControlSiren(bool bOpen)
{
    ControlAlarmHostOutput(CLiveViewDeviceCommands::AlarmHostOutput::Siren, bOpen, QT_TR_NOOP("Open siren failed!"),
                           QT_TR_NOOP("Close siren failed!"));
}

bool CStreamPlayWindow::GetAlarmHostOutputStatus(int iLoginID, int iWhich, bool& bState)
{
    return CLiveViewDeviceCommands::GetAlarmHostOutputStatus(iLoginID, iWhich, bState);
}

void CStreamPlayWindow::OnGetOtherStatus()
{
    calyxdesk::ICamera* pCamera = LiveCamera();
    if (!m_pMenuMgr || !pCamera)
        return;
    const int iLoginID = pCamera->GetLoginID();
    auto* pDevice = dynamic_cast<calyxdesk::IAbstractMorrowDevice*>(
        CPublicClientController::Instance()->GetIDeviceByGUID(pCamera->GetDeviceGUID()));
    if (!pDevice)
        return;
    const calyxdesk::DeviceAbilityRecord ability = pDevice->GetAbilityRecord();
    bool bWorkStatus = false;
    if (!pDevice->GetIntercomDeviceWorkStatusAbility(bWorkStatus))
        bWorkStatus = false;
    // The entries are inserted or removed before their states are read below, because GetAction
    // finds an entry only while it is in the menu.
    if (ability.bSiren)
        m_pMenuMgr->InsertSirenAction();
    else
        m_pMenuMgr->RemoveSirenAction();
    if (ability.bElectricLock)
        m_pMenuMgr->InsertElecAction();
    else
        m_pMenuMgr->RemoveElecAction();
    // Showing the device's state must not command the device: the check
    // changes with the entries' signals blocked.
    const struct
    {
        bool bSupported;
        int iWhich;
        int iAction;
        void (CLiveViewMenuMgr::*pSetState)(bool);
    } outputs[] = {{ability.bElectricLock, 1, CLiveViewMenuMgr::ElecAction, &CLiveViewMenuMgr::SetElecState},
                   {ability.bSiren, 0, CLiveViewMenuMgr::SirenAction, &CLiveViewMenuMgr::SetSirenState}};
    // An output the device does not have, or whose state cannot be read, is skipped and keeps the
    // check it had. Index 0 asks for the siren and 1 for the electric lock.
    for (const auto& output : outputs) {
        bool bState = false;
        if (!output.bSupported || !GetAlarmHostOutputStatus(iLoginID, output.iWhich, bState))
            continue;
        if (QAction* pAction = m_pMenuMgr->GetAction(output.iAction)) {
            const QSignalBlocker blocker(pAction);
            pAction->setChecked(bState);
        }
        (m_pMenuMgr->*output.pSetState)(bState);
    }
    // One entry replaces the other: a device with the work status ability offers the menu of
    // locks, the rest a single unlock entry.
    m_pMenuMgr->SetActionVisible(CLiveViewMenuMgr::UnlockDoorAction, !bWorkStatus);
    m_pMenuMgr->SetActionVisible(CLiveViewMenuMgr::LockMenuAction, bWorkStatus);
}

void CStreamPlayWindow::OnDoorActionTriggered(CLiveViewMenuMgr::LiveViewActionType enumActionType)
{
    // The type tells a single operation, 1, from a lasting one, 2, and the flag tells open from
    // closed. Remain closed, for example, is sent as type 2 with false.
    int iType = 0;
    bool bFlag = false;
    switch (enumActionType) {
    case CLiveViewMenuMgr::OpenDoorAction:
        iType = 1;
        bFlag = true;
        break;
    case CLiveViewMenuMgr::CloseDoorAction:
        iType = 1;
        break;
    case CLiveViewMenuMgr::RemainOpenAction:
        iType = 2;
        bFlag = true;
        break;
    case CLiveViewMenuMgr::RemainClosedAction:
        iType = 2;
        break;
    default:
        return;
    }
    calyxdesk::ICamera* pCamera = LiveCamera();
    if (!pCamera || pCamera->GetLinkedDoorID() == -1)
        return;
    // The command is only queued, and the notice says so; this method does not learn whether the
    // door moved.
    Notice(tr("The access control point is added to the execution queue. Please check access control point status."));
    CPublicClientController::Instance()->AcsDoorControl(pCamera->GetLinkedDoorID(), iType, bFlag);
}

void CStreamPlayWindow::UnlockDoor(unsigned int uType)
{
    if (calyxdesk::ICamera* pCamera = LiveCamera())
        emit SignalUnlockDoor(static_cast<ID>(pCamera->GetCameraID()), uType);
}

void CStreamPlayWindow::OnLiveViewCheckActionTriggered(CLiveViewMenuMgr::CheckActionType enumActionType,
                                                       bool bChecked)
{
    if (!m_pController)
        return;
    // Each entry has a bit of its own, so one call changes one item and leaves the others. An
    // unknown entry sends the mask 0.
    int iMask = 0;
    switch (enumActionType) {
    case CLiveViewMenuMgr::ShowFireRegionAction: iMask = 1; break;
    case CLiveViewMenuMgr::ShowMaxTemperatureInfoAction: iMask = 2; break;
    case CLiveViewMenuMgr::ShowMaxTemperatureRegionAction: iMask = 4; break;
    case CLiveViewMenuMgr::ShowFireTargetAction: iMask = 8; break;
    default: break;
    }
    m_pController->SetFirePointInfo(iMask, bChecked);
}

void CStreamPlayWindow::OnLiveManualThermometryCheckActionTriggered(
    CLiveViewMenuMgr::ManualThermomrtryActionType enumActionType, bool /*bChecked*/)
{
    if (!m_pController || !m_pManualThermometryData)
        return;
    m_iManualThermometryType = 0;
    const int iType = static_cast<int>(enumActionType);
    // The comparison relies on the enum's order: the tools have to stay together between the
    // cancel and the region entry. A value outside that range leaves the type at 0, with no tool
    // chosen.
    if (iType >= CLiveViewMenuMgr::ManualThermometryCancelAction
        && iType <= CLiveViewMenuMgr::ManualThermometryRegionAction) {
        m_iManualThermometryType = iType;
        if (m_pOnScreenPtz) {
            m_pOnScreenPtz->SetOnScreenMode(COnScreenPtzController::ModeManualThermometry, true);
            m_pOnScreenPtz->SetManualTherType(iType - 1);
        }
    }
    if (m_pMenuMgr)
        m_pMenuMgr->SetManualThermometryType(m_iManualThermometryType);
    // The rules are drawn while the manual temperature display is on.
    if (m_pOnScreenPtz && m_pMenuMgr)
        m_pOnScreenPtz->SetShowManualTherRules(m_pMenuMgr->GetManualTemperatureDisplayState());
}

// Opens the playback menu during playback and the live menu while a stream is running. While
// connecting, or with the stream key window open, a right click shows nothing. The live menu is
// brought up to date first, since its entries depend on the camera and the PTZ panel.
void CStreamPlayWindow::OnShowMenu(const QPoint& ptShow)
{
    if (!m_pMenuMgr || !m_pPlaybackMenuMgr || m_pStreamKeyWindow->isVisible())
        return;
    if (IsPlaybackCurrent()) {
        m_pPlaybackMenuMgr->Exec(mapToGlobal(ptShow));
        return;
    }
    if (!IsLiveViewStreaming())
        return;
    m_pMenuMgr->SetActionVisible(CLiveViewMenuMgr::FishEyeExpansionAction, true);
    m_pMenuMgr->SetActionVisible(CLiveViewMenuMgr::BallLinkageAction, true);
    if (m_pPTZControlWnd && m_pOnScreenPtz) {
        // The panel knows whether the dome follows this camera.
        const int iLinkage = m_pPTZControlWnd->GetLinkageStatus();
        if (iLinkage == 1) {
            m_pMenuMgr->SetBallLinkageState(true);
            m_pOnScreenPtz->SetOnScreenMode(COnScreenPtzController::ModeBallLinkage, true);
        } else if (iLinkage == 0) {
            m_pMenuMgr->SetBallLinkageState(false);
        }
    }
    unsigned int uChannels = 0;
    int iConfigFlag = 0;
    if (calyxdesk::ICamera* pCamera = LiveCamera()) {
        CPublicClientController* pHost = CPublicClientController::Instance();
        calyxdesk::IAbstractDevice* pDevice = pHost->GetIDeviceByGUID(pCamera->GetDeviceGUID());
        if (auto* pMorrow = dynamic_cast<calyxdesk::IAbstractMorrowDevice*>(pDevice)) {
            // Talk channels are offered only if the device has a voice talk text; otherwise the
            // count stays 0.
            if (!pMorrow->GetVoiceTalkText().empty())
                uChannels = static_cast<unsigned int>(pMorrow->GetVoiceChannelCount());
        }
        // A device the host knows only by id offers no talk channels, but its menu flag still counts.
        if (!pDevice)
            pDevice = pHost->GetIDeviceByID(pCamera->GetDeviceID(), pCamera->GetDeviceCategory());
        if (auto* pMorrow = dynamic_cast<calyxdesk::IAbstractMorrowDevice*>(pDevice))
            iConfigFlag = pMorrow->GetConfigMenuFlag();
    }
    m_pMenuMgr->SetVoiceChannels(uChannels);
    m_pMenuMgr->SetConfigSubMenu(iConfigFlag != 0);
    m_pMenuMgr->ShowMenu(mapToGlobal(ptShow));
}

// Ends live view and whatever depends on it. The on-screen mode is stored first, as the stopped
// event that follows sets it to ModeNone. Eagle eye and both kinds of thermometry are closed while
// the preview still exists, and the controller stops it last.
void CStreamPlayWindow::StopPreview()
{
    // With a playback camera remembered, GotoLiveView could start that camera's live view again,
    // so it is skipped. SetLiveViewStoppedState makes the switch when the stopped event arrives,
    // and by then the camera is forgotten.
    if (!m_pInstantPlaybackCamera)
        GotoLiveView(true);
    m_pInstantPlaybackCamera = nullptr;
    RememberAndCloseOnScreenMode();
    if (m_pMenuMgr)
        m_pMenuMgr->SetEagleViewState(false);
    m_pEagleEye->Close();
    SetTemperatureDisplay(false);
    if (m_pMenuMgr)
        m_pMenuMgr->SetTemperatureDisplayState(false);
    if (m_pController) {
        CLiveViewController::StopManualThermometry(m_pManualThermometryData.get());
        if (m_pOnScreenPtz)
            m_pOnScreenPtz->SetManualTherData({});
        m_pController->StopPreview();
    }
    // The rules belong to the stopped camera: a press must not delete their ids on the next one.
    m_mapManualRules.clear();
    m_mapRealRects.clear();
}

void CStreamPlayWindow::OnPlaybackMenu(const PlaybackMenuParam& struParam)
{
    if (!m_pPlaybackMenuMgr || !m_pPlaybackMenuMgr->GetAction(struParam.iActionId))
        return;
    // The other entries are the playback window's own.
    if (struParam.iActionId == CPlaybackMenuManager::PreviewAction)
        GotoLiveView(true);
}

// Works out the time range, then asks the playback window to play it. True means the request was
// accepted; the display changes later, when the window reports the start and GotoPlayback runs.
bool CStreamPlayWindow::StartPlayback()
{
    if (!m_pController)
        return false;
    PlaybackRange range;
    if (m_pPlaybackPlugin) {
        range = RangeFromPlugin(m_pPlaybackPlugin->GetStartTime(), m_pPlaybackPlugin->GetEndTime(),
                                m_pPlaybackPlugin->GetPlayTime(), m_iSecondsOffset);
    } else {
        // Without the plugin the device's clock is needed, so this way works only with a running
        // live view.
        calyxdesk::ICamera* pLive = LiveCamera();
        if (!pLive)
            return false;
        // The local time is a fallback for a device that does not answer. Otherwise the range ends
        // at the device's own time: at 10:00:00 there, an offset of -30 plays from 09:59:30, in a
        // range that starts a day earlier.
        QDateTime dtEnd = QDateTime::currentDateTime();
        PAVO_TIME struTime{};
        uint32_t dwReturned = 0;
        if (PAVO_GetDVRConfig(pLive->GetLoginID(), PAVO_GET_TIMECFG, -1, &struTime, sizeof(struTime), &dwReturned)) {
            const QDateTime dtDevice(QDate(int(struTime.dwYear), int(struTime.dwMonth), int(struTime.dwDay)),
                                     QTime(int(struTime.dwHour), int(struTime.dwMinute), int(struTime.dwSecond)));
            // A device time that is no date leaves the local time.
            if (dtDevice.isValid())
                dtEnd = dtDevice;
        }
        range = RangeUpTo(dtEnd.toSecsSinceEpoch(), m_iSecondsOffset);
    }
    // The live camera comes first. The remembered one is used when nothing is live, as after
    // StartInstantPlayback on an idle tile.
    calyxdesk::ICamera* pCamera = LiveCamera() ? LiveCamera() : m_pInstantPlaybackCamera;
    if (!pCamera || !m_pPlaybackWnd)
        return false;
    if (!m_pPlaybackWnd->StartInstantPlayback(pCamera, range.i64Start, range.i64End, range.i64Play))
        return false;
    m_pTimeSliderBar->SetTimeRange(QDateTime::fromSecsSinceEpoch(range.i64Start).date(),
                                   QDateTime::fromSecsSinceEpoch(range.i64End).date());
    return true;
}

// ---- eagle eye ------------------------------------------------------------------

bool CStreamPlayWindow::IsSupportFishEyeAndEagle() const
{
    // The player library's version text tells how to ask. With the Win64 library the running
    // preview answers, so without a preview the feature counts as unsupported; with another one
    // the presence of the Direct3D library decides.
    if (QString::fromLatin1(Sonivar::SonivarLibVersion()).contains(QLatin1String("Win64")))
        return m_pController && m_pController->Preview() && m_pController->Preview()->IsSupportFishEyeAndEagleFuc();
    return CalyxGUIToolkit::IsContainD3DDLL();
}

void CStreamPlayWindow::ShowFishEyeExpansion()
{
    if (IsSupportFishEyeAndEagle())
        EmitWithLiveCamera(&CStreamPlayWindow::SignalShowFishEyeWnd);
    else
        ShowNotSupportedWarning();
}

void CStreamPlayWindow::ShowNotSupportedWarning()
{
    CalyxGUIToolkit::CWarningExDlg dialog(this, true, QPixmap());
    dialog.exec();
}

// Binds the shared PTZ panel to this tile; a null panel is ignored and the old one stays. The
// unique connections let the same panel be set repeatedly without a button then acting twice.
void CStreamPlayWindow::SetPTZControlWnd(CPTZControlWnd* pPanel)
{
    if (!pPanel || !m_pOnScreenPtz)
        return;
    // One panel serves one tile at a time: the previous panel's eagle-eye signals
    // must not keep driving this tile.
    if (m_pPTZControlWnd && m_pPTZControlWnd != pPanel)
        disconnect(m_pPTZControlWnd, nullptr, this, nullptr);
    m_pPTZControlWnd = pPanel;
    m_pOnScreenPtz->SetPTZControlWnd(pPanel);
    connect(pPanel, &CPTZControlWnd::SignalEagleControl, this, &CStreamPlayWindow::OnEagleControl,
            Qt::UniqueConnection);
    connect(pPanel, &CPTZControlWnd::SignalEagleControlStop, this, &CStreamPlayWindow::OnEagleControlStop,
            Qt::UniqueConnection);
    connect(pPanel, &CPTZControlWnd::SignalEagleAutoScanClicked, this, &CStreamPlayWindow::OnEagleEagleAutoScan,
            Qt::UniqueConnection);
}

void CStreamPlayWindow::EnterEagleView() { m_pEagleEye->Enter(); }
void CStreamPlayWindow::ExitEagleView() { m_pEagleEye->Exit(); }
bool CStreamPlayWindow::IsEagleMode() const { return m_pEagleEye->IsOn(); }
const float* CStreamPlayWindow::EagleTransform() const { return m_pEagleEye->HeldTransform(); }
void CStreamPlayWindow::OnEagleControl(int iCommand, int iSpeed) { m_pEagleEye->Control(iCommand, iSpeed); }
void CStreamPlayWindow::OnEagleControlStop() { m_pEagleEye->ControlStop(); }
void CStreamPlayWindow::OnEagleEagleAutoScan(int iSpeed) { m_pEagleEye->AutoScan(iSpeed); }
void CStreamPlayWindow::OnTimerAutoScan() { m_pEagleEye->OnTimerAutoScan(); }
void CStreamPlayWindow::OnTimerPTZControl() { m_pEagleEye->OnTimerHeldControl(); }

// ---- picture and thermometry ----------------------------------------------------

bool CStreamPlayWindow::HasPtzRight(bool bShowRefusal)
{
    calyxdesk::ICamera* pCamera = LiveCamera();
    if (!pCamera)
        return false;
    return CPublicClientController::Instance()->CheckCameraOperRight(
        kRightPtz, pCamera->GetCameraID(), CameraName(pCamera), this,
        bShowRefusal ? kShowRefusal : kQuietRefusal);
}

CPTZControlWnd* CStreamPlayWindow::PanelForCommand(bool bShowRefusal)
{
    // The right is tested last, so a refusal is shown only when the command could otherwise have
    // been sent. During playback the result is null, as the user does not see the camera move.
    if (!m_pPTZControlWnd || !LiveCamera() || !IsLiveLabelCurrent() || !HasPtzRight(bShowRefusal))
        return nullptr;
    return m_pPTZControlWnd;
}

void CStreamPlayWindow::OnPtzControl(CPTZControlWnd::PtzControlType enumCommand, bool bStop,
                                     bool bNeedJudge3DPTZAbility)
{
    if (!m_pPTZControlWnd || !m_pController)
        return;
    if (enumCommand == CPTZControlWnd::PTZ_AUTO_PAN) {
        // The centre zone toggles: a click stops auto pan while it runs.
        calyxdesk::ICamera* pCamera = LiveCamera();
        calyxdesk::ICameraPTZState* pState =
            pCamera && pCamera->GetCameraID() != -1 ? pCamera->GetPTZState() : nullptr;
        if (!pState)
            return;
        // The present state is passed as the stop flag: if auto pan is on, the click sends a stop,
        // and otherwise a start.
        if (CPTZControlWnd* pPanel = PanelForCommand(true))
            pPanel->PtzControl(enumCommand, pState->IsAutoPanOn(), -1, -1, bNeedJudge3DPTZAbility,
                               m_pController->GetSkyletSession());
        return;
    }
    const int iType = int(enumCommand);
    // Covers the commands that run while a button is held. Without the right, pressing up shows
    // the refusal and letting go stays quiet, so the user is told once. The ranges compare enum
    // values and depend on their order.
    const bool bStopQuiet = (iType >= CPTZControlWnd::PTZ_FOCUS_NEAR && iType <= CPTZControlWnd::PTZ_IRIS_CLOSE)
                            || iType == CPTZControlWnd::PTZ_UP
                            || (iType >= CPTZControlWnd::PTZ_RIGHT && iType <= CPTZControlWnd::PTZ_UP_LEFT);
    if (CPTZControlWnd* pPanel = PanelForCommand(!(bStop && bStopQuiet)))
        pPanel->PtzControl(enumCommand, bStop, -1, -1, bNeedJudge3DPTZAbility, m_pController->GetSkyletSession());
}

void CStreamPlayWindow::On3DPositionControl(int iXStart, int iYStart, int iXEnd, int iYEnd)
{
    // The box moves the dome as a direction does: the same right decides.
    if (m_pPTZControlWnd && HasPtzRight(true))
        m_pPTZControlWnd->Ptz3DZoom(iXStart, iYStart, iXEnd, iYEnd);
}

void CStreamPlayWindow::OnManualTrackControl(float fStartX, float fStartY, float fEndX, float fEndY)
{
    if (m_pPTZControlWnd)
        m_pPTZControlWnd->ManualTrack(fStartX, fStartY, fEndX, fEndY, 0);
}

// Uses the same panel call as manual tracking; the type in the last argument, there 0, tells the
// two apart.
void CStreamPlayWindow::OnBallLinkageControl(float fStartX, float fStartY, float fEndX, float fEndY, int iType)
{
    if (m_pPTZControlWnd && HasPtzRight(true))
        m_pPTZControlWnd->ManualTrack(fStartX, fStartY, fEndX, fEndY, iType);
}

// The records are a copy, so clearing them touches nothing else. The empty list is still handed
// on, because that is what removes the rules drawn before.
void CStreamPlayWindow::OnManualThermometryData(std::vector<PAVO_EX_MANUAL_THERMOMETRY> vcRecords)
{
    if (!m_pOnScreenPtz || !m_pMenuMgr)
        return;
    const bool bShown = m_pMenuMgr->GetManualTemperatureDisplayState();
    if (!bShown)
        vcRecords.clear();
    m_pOnScreenPtz->SetManualTherData(vcRecords);
    m_pOnScreenPtz->SetKeepManualTherRules(bShown);
    m_pOnScreenPtz->DrawSharps();
}

// Called by the preview with the device context of a frame, so it has no object of its own and
// gets the tile through the user value. The destructor ends these calls before m_pOnScreenPtz is
// destroyed.
void CStreamPlayWindow::DrawOverFrame(int /*iPort*/, HDC hDc, void* pUser)
{
    // The user value is the tile as a QObject (see SetOverlayDrawing).
    auto* pTile = static_cast<CStreamPlayWindow*>(static_cast<QObject*>(pUser));
    if (pTile && pTile->m_pOnScreenPtz)
        pTile->m_pOnScreenPtz->DrawOnHDC(hDc);
}

// Registering a null function is the way to switch the drawing off.
void CStreamPlayWindow::SetOverlayDrawing(bool bOn)
{
    if (m_pController)
        m_pController->RegisterDrawFun(bOn ? &CStreamPlayWindow::DrawOverFrame : nullptr, this);
}

void CStreamPlayWindow::OnEZoomControl(float fLefPer, float fTopPer, float fRightPer, float fBottomPer)
{
    if (m_pController)
        m_pController->SetDisplayRegion(fLefPer, fTopPer, fRightPer, fBottomPer);
}

void CStreamPlayWindow::OnRestoreMouseCursor() { setCursor(Qt::ArrowCursor); }

// Sends a rule drawn by the user to the live camera; type 0 means that there is none to send. On
// failure, error 3006 has a text of its own, and other codes are put into the message: 17 gives
// "Setting Rule failed 17."
void CStreamPlayWindow::OnManualTherData(float fX1, float fY1, float fX2, float fY2, int iType)
{
    calyxdesk::ICamera* pCamera = LiveCamera();
    if (!m_pManualThermometryData || iType == 0 || !pCamera)
        return;
    if (m_pManualThermometryData->SetManualRule(fX1, fY1, fX2, fY2, iType, pCamera))
        return;
    const int iError = m_pManualThermometryData->GetLastErrorCode();
    Notice(iError == 3006 ? tr("Reach Limited!") : tr("Setting Rule failed %1.").arg(iError));
}

void CStreamPlayWindow::OnManualThermometryRects(QMap<int, CLiveManualThermometryData::LiveManualStruct> mapRects)
{
    // An empty map is taken as no news, not as the removal of the rules. The outlines are cleared
    // only when the preview stops, and OnRealRects does the same for its own map.
    if (!mapRects.isEmpty())
        m_mapManualRules = mapRects;
}

void CStreamPlayWindow::OnRealRects(QMap<int, QPolygon> mapRects)
{
    if (!mapRects.isEmpty())
        m_mapRealRects = mapRects;
}

bool CStreamPlayWindow::DeleteManualTherData(calyxdesk::ICamera* pCamera, PAVO_EX_MANUAL_THERMOMETRY& struRule)
{
    return CLiveViewDeviceCommands::DeleteManualRule(pCamera, struRule);
}

// Switching on needs a live camera; without one the method returns and the flag keeps its value.
// Switching off acts on the preview only if the display was on, so it can be called at any time,
// as the stop paths do.
void CStreamPlayWindow::SetTemperatureDisplay(bool bOn)
{
    if (bOn) {
        if (!m_pThermometricData || !m_pController || !LiveCamera())
            return;
        // The receiver is registered before the regions are opened, so it is in place when the
        // first data comes.
        m_pController->RegisterThermometricData(m_pThermometricData.get());
        m_pController->Preview()->OpenShowRegion();
    } else if (m_bTemperatureDisplay && m_pController) {
        // Closing the regions alone would leave every frame parsed for nothing.
        if (Lumivue::CPreviewICamera* pPreview = m_pController->Preview())
            pPreview->CloseShowRegion();
        m_pController->UnregisterThermometricData();
    }
    m_bTemperatureDisplay = bOn;
}

void CStreamPlayWindow::ShowLinkageAccessPoint()
{
    calyxdesk::ICamera* pCamera = LiveCamera();
    if (!pCamera)
        return;
    CLinkageAccessPoint dialog(this);
    const int iOld = pCamera->GetLinkedDoorID();
    if (iOld != -1)
        dialog.SetDoorID(iOld);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int iChosen = dialog.GetDoorID();
    // An unchanged choice is confirmed to the user without writing to the camera.
    if (iChosen == iOld) {
        Notice(tr("Save successful."));
        return;
    }
    // The door buttons and the door menu read this id in SetLiveViewStartState, so they follow the
    // new link only at the next start of the live view, which is what the notice tells the user.
    pCamera->SetLinkedDoorID(iChosen);
    Notice(tr("Save successful. It will take effect after reconnecting."));
}

} // namespace CalyxPlayWindow
