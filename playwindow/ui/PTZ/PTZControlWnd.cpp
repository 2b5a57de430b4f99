/*
 * Runs the PTZ panel: it turns button, mouse and arrow-key input into camera commands and keeps
 * the buttons in step with the camera's state. SetCamera binds a camera, obtains its abilities and
 * registers the panel; the ability signals then refresh tables and buttons. Commands go through
 * CPTZControl, and a flag is changed only once the command is accepted, after which the window
 * manager refreshes panels on the same camera. A new action first ends those it conflicts with
 * through StopRunningActions. Fish-eye panels work without a bound camera and hand direction and
 * zoom input to their owner as signals.
 */
#include "PTZControlWnd.h"

#include "PTZControl.h"
#include "PTZControlWndMgr.h"
#include "ui_PTZAddPatrolPath.h"
#include "ui_PTZControlWnd.h"

#include <calyxdesk/ICamera.h>
#include <calyxguitoolkit/TableDelegate.h>
#include <calyxguitoolkit/TextConvert.h>
#include <calyxguitoolkit/WarningDlg.h>
#include <featrix/BasicCapability.h>
#include <featrix/ChannelInfoAbility.h>
#include <featrix/DynChannelAbility.h>
#include <featrix/EventAbility.h>
#include <featrix/FeatrixError.h>
#include <featrix/PTZAbility.h>
#include <pavosdk/PavoSDK.h>
#include <tessarel/InformationMgr.h>
#include <tessarel/PublicClientController.h>

#include <QEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include <cstring>

namespace CalyxPlayWindow {

namespace {

const QString kPTZIconPath = QStringLiteral(":/CalyxDesk/PTZ/Images/Public/Component/PTZ/");
const QString kOnStyle =
    QStringLiteral("QPushButton{border-image:url(:/CalyxGUIToolkit/Button/Images/Button/ButtonHover.png);}");
const QString kOffStyle =
    QStringLiteral("QPushButton{border-image:url(:/CalyxGUIToolkit/Button/Images/Button/Button.png);} "
                   "QPushButton:hover{border-image:url(:/CalyxGUIToolkit/Button/Images/Button/ButtonHover.png); }");

constexpr int kLightBlinkMs = 500;
constexpr int kWiperBlinkMs = 500;
constexpr int kDeicingBlinkMs = 50;
// In each pair the first icon is the "on" frame and the second the "off" frame. The second also
// stays on the button when the function is off.
constexpr CalyxPlayWindow::CPTZControlWnd::BlinkIcons kLightIcons{"LightOn.png", "LightOff.png"};
constexpr CalyxPlayWindow::CPTZControlWnd::BlinkIcons kWiperIcons{"WiperRight.png", "WiperLeft.png"};
constexpr CalyxPlayWindow::CPTZControlWnd::BlinkIcons kDeicingIcons{"Deicing.png", "DeicingRight.png"};
constexpr int kPatrolNumberColumnWidth = 30;
constexpr int kNoLogin = -1;
constexpr int kDeicingHeating = 1;
constexpr int kDeicingOk = 0;
// Results of SetManualDeicing that get their own message in ControlDeicing; other failures show
// the last error text.
constexpr int kDeicingPowerSupply = 3001;
constexpr int kDeicingEnableFailed = 3003;
constexpr int kCloudErrorModule = 15;
constexpr int kCloudErrorCode = 320015;
constexpr int kDeviceErrorModule = 1;

bool IsMoveCode(int iCode)
{
    // Relies on the direction codes running without gaps from kCodeUp to kCodeDownRight.
    return iCode >= CPTZControlWnd::kCodeUp && iCode <= CPTZControlWnd::kCodeDownRight;
}

bool IsLensCode(int iCode)
{
    // Covers zoom, focus and iris, and likewise relies on their codes being contiguous.
    return iCode >= CPTZControlWnd::kCodeZoomIn && iCode <= CPTZControlWnd::kCodeIrisClose;
}

// Device code of each on-screen move, zoom, focus, iris and auxiliary type.
int StopFlagTypeCode(int iType)
{
    // The on-screen types and the device codes are separate numberings, so a type has to pass
    // through here before it is sent. Types without a direct code give 0, which PtzControl takes
    // as nothing to send unless its own switch sets a code.
    switch (iType) {
    case CPTZControlWnd::PTZ_FOCUS_NEAR: return CPTZControlWnd::kCodeFocusNear;
    case CPTZControlWnd::PTZ_FOCUS_FAR: return CPTZControlWnd::kCodeFocusFar;
    case CPTZControlWnd::PTZ_ZOOM_IN: return CPTZControlWnd::kCodeZoomIn;
    case CPTZControlWnd::PTZ_ZOOM_OUT: return CPTZControlWnd::kCodeZoomOut;
    case CPTZControlWnd::PTZ_IRIS_OPEN: return CPTZControlWnd::kCodeIrisOpen;
    case CPTZControlWnd::PTZ_IRIS_CLOSE: return CPTZControlWnd::kCodeIrisClose;
    case CPTZControlWnd::PTZ_LIGHT: return CPTZControlWnd::kCodeLight;
    case CPTZControlWnd::PTZ_WIPER: return CPTZControlWnd::kCodeWiper;
    case CPTZControlWnd::PTZ_AUTO_PAN: return CPTZControlWnd::kCodeAutoPan;
    case CPTZControlWnd::PTZ_UP: return CPTZControlWnd::kCodeUp;
    case CPTZControlWnd::PTZ_UP_RIGHT: return CPTZControlWnd::kCodeUpRight;
    case CPTZControlWnd::PTZ_RIGHT: return CPTZControlWnd::kCodeRight;
    case CPTZControlWnd::PTZ_DOWN_RIGHT: return CPTZControlWnd::kCodeDownRight;
    case CPTZControlWnd::PTZ_DOWN: return CPTZControlWnd::kCodeDown;
    case CPTZControlWnd::PTZ_DOWN_LEFT: return CPTZControlWnd::kCodeDownLeft;
    case CPTZControlWnd::PTZ_LEFT: return CPTZControlWnd::kCodeLeft;
    case CPTZControlWnd::PTZ_UP_LEFT: return CPTZControlWnd::kCodeUpLeft;
    default: return 0;
    }
}

} // namespace

CPTZControlWnd::CPTZControlWnd(QWidget* pParent, bool bReduced, bool bFishEye, bool bUseAbilityCache)
    : QFrame(pParent),
      m_pUi(std::make_unique<Ui::CPTZControlClass>()),
      m_pPatrolPointUi(std::make_unique<Ui::CPTZAddPatrolPath>()),
      m_bReduced(bReduced),
      m_bFishEye(bFishEye),
      m_bUseAbilityCache(bUseAbilityCache)
{
    // Registered by name so that the type can travel in queued signal connections.
    qRegisterMetaType<CPTZControlWnd::PtzControlType>("CPTZControlWnd::PtzControlType");
    m_pUi->setupUi(this);
    m_pLightTimer = new QTimer(this);
    m_pWiperTimer = new QTimer(this);
    m_pDeicingTimer = new QTimer(this);
    m_pPresetNames.reset(new PAVO_PRESET_NAME[kPresetNameRecordCount]);
    // The clearing comes before the loop, as it would wipe the sizes the loop writes. Each record
    // carries its own struct size in dwSize.
    std::memset(m_pPresetNames.get(), 0, sizeof(PAVO_PRESET_NAME) * kPresetNameRecordCount);
    for (int i = 0; i < kPresetNameRecordCount; ++i)
        m_pPresetNames[i].dwSize = sizeof(PAVO_PRESET_NAME);

    // The chooser shows its buttons in the order they are added.
    for (QPushButton* pButton : {m_pUi->m_pBtn3D, m_pUi->m_pBtnKeyFocus, m_pUi->m_pBtnResetPos, m_pUi->m_pBtnLight,
                                 m_pUi->m_pBtnWiper, m_pUi->m_pBtnManualTrack, m_pUi->m_pBtnMenu,
                                 m_pUi->m_pBtnCurise, m_pUi->m_pBtnLighthouse, m_pUi->m_pBtnDeicing,
                                 m_pUi->m_pBtnManualFaceSnap})
        m_pUi->pChoosenWidget->AddWidget(pButton);
    m_pUi->m_pTabWidget->setCurrentIndex(0);

    InitPresetTable();
    InitPatrolTable();
    ApplyVariant();
    // Created before MakeConnections because the slots use it without a null test. Its notices get
    // pParent as their window, while notices raised by the panel itself use the panel.
    m_pPTZControl = std::make_unique<CPTZControl>(pParent, bFishEye);
    SetToolTips();
    MakeConnections();
    m_pUi->combPatternID->clear();
    // The item data, not the text, is the pattern number PtzControl sends for the selected
    // pattern.
    m_pUi->combPatternID->addItem(QStringLiteral("1"), 1);
    m_pUi->combPatternID->setCurrentIndex(0);
    // setItemDelegate does not take ownership; the table as parent deletes the delegate.
    m_pPatrolDelegate = new CalyxGUIToolkit::CTableDelegate(m_pUi->m_pTreeViewPatrol);
    m_pUi->m_pTreeViewPatrol->setItemDelegate(m_pPatrolDelegate);
    m_pUi->m_pTreeViewPatrol->setColumnWidth(0, kPatrolNumberColumnWidth);
}

CPTZControlWnd::~CPTZControlWnd()
{
    // From here GetCamera answers null through its own pointer test, so the manager may still ask
    // the panel for its camera during removal.
    m_pPTZControl.reset();
    CPTZControlWndMgr::Instance()->RemovePTZControlWnd(this);
}

// Trims the panel for the reduced and fish-eye variants; both can apply at once.
void CPTZControlWnd::ApplyVariant()
{
    if (m_bReduced) {
        for (QWidget* pWidget : {static_cast<QWidget*>(m_pUi->m_pBtnFocusPointAdd),
                                 static_cast<QWidget*>(m_pUi->m_pBtnApertureSub_4),
                                 static_cast<QWidget*>(m_pUi->m_pBtnFocusPointSub),
                                 static_cast<QWidget*>(m_pUi->m_pBtnApertureAdd),
                                 static_cast<QWidget*>(m_pUi->m_pBtnApertureSub_3),
                                 static_cast<QWidget*>(m_pUi->m_pBtnApertureSub),
                                 static_cast<QWidget*>(m_pUi->pChoosenWidget)})
            pWidget->hide();
        // removeTab takes the page out of the tab bar but does not delete it, so code that updates
        // the pattern buttons still has valid widgets.
        const int iPatternTab = m_pUi->m_pTabWidget->indexOf(m_pUi->tab_2);
        if (iPatternTab >= 0)
            m_pUi->m_pTabWidget->removeTab(iPatternTab);
        constexpr int kSpeedColumn = 4;
        m_pUi->m_pTreeViewPatrol->setColumnHidden(kSpeedColumn, true);
    }
    // A fish-eye panel offers only the four straight directions.
    if (m_bFishEye) {
        for (QPushButton* pButton :
             {m_pUi->m_pBtnLeftUp, m_pUi->m_pBtnRightUp, m_pUi->m_pBtnLeftDown, m_pUi->m_pBtnRightDown})
            pButton->hide();
    }
}

void CPTZControlWnd::SetToolTips()
{
    m_pUi->m_pBtn3D->setToolTip(tr("3D Positioning"));
    m_pUi->m_pBtnLight->setToolTip(tr("Light"));
    m_pUi->m_pBtnWiper->setToolTip(tr("Wiper"));
    m_pUi->m_pBtnKeyFocus->setToolTip(tr("One-Touch Focus"));
    m_pUi->m_pBtnResetPos->setToolTip(tr("Lens Initialization"));
    m_pUi->m_pBtnManualTrack->setToolTip(tr("Manual Track"));
    m_pUi->m_pBtnMenu->setToolTip(tr("Menu"));
    m_pUi->m_pBtnCurise->setToolTip(tr("One-touch Patrol"));
    m_pUi->m_pBtnLighthouse->setToolTip(tr("One-touch Park"));
    m_pUi->m_pBtnDeicing->setToolTip(tr("Deicing"));
    m_pUi->m_pBtnManualFaceSnap->setToolTip(tr("Manual Face Snap"));
    m_pUi->m_pBtnFocusDistanceAdd->setToolTip(tr("Zoom In"));
    m_pUi->m_pBtnFocusDistanceSub->setToolTip(tr("Zoom Out"));
    m_pUi->m_pBtnFocusPointAdd->setToolTip(tr("Focus Near"));
    m_pUi->m_pBtnFocusPointSub->setToolTip(tr("Focus Far"));
    m_pUi->m_pBtnApertureAdd->setToolTip(tr("Iris Open"));
    m_pUi->m_pBtnApertureSub->setToolTip(tr("Iris Close"));
    m_pUi->btnClearCurrentPattern->setToolTip(tr("Clear current pattern"));
    m_pUi->btnClearAllPattern->setToolTip(tr("Clear all patterns"));
    m_pUi->m_pBtnPresetRun->setToolTip(tr("Call Preset"));
    const QString strPresetInfo = tr("Preset Position Information and Name");
    m_pUi->m_pBtnPresetAdd->setToolTip(tr("Add") + QLatin1Char(' ') + strPresetInfo);
    m_pUi->m_pBtnPresetEdit->setToolTip(tr("Setting") + QLatin1Char(' ') + strPresetInfo);
    m_pUi->m_pBtnPresetRemove->setToolTip(tr("Remove") + QLatin1Char(' ') + strPresetInfo);
    m_pUi->m_pBtnPatternRun->setToolTip(tr("Call Pattern"));
    m_pUi->m_pBtnPatternStop->setToolTip(tr("Stop Pattern"));
    m_pUi->m_pBtnPatternStart->setToolTip(tr("Start Recording Pattern"));
    m_pUi->m_pBtnPatternEnd->setToolTip(tr("Stop Recording Pattern"));
    m_pUi->m_pBtnPatrolRun->setToolTip(tr("Call Patrol"));
    m_pUi->m_pBtnPatrolStop->setToolTip(tr("Stop Patrol"));
    m_pUi->m_pBtnPatrolEdit->setToolTip(tr("Modify patrol point"));
}

void CPTZControlWnd::MakeConnections()
{
    Ui::CPTZControlClass* pUi = m_pUi.get();
    connect(pUi->m_pTabWidget, &QTabWidget::currentChanged, this, &CPTZControlWnd::OnTabChanged);
    // The lambda drops the data-role argument, which the slot does not take.
    connect(pUi->m_pTreeViewPatrol, &CalyxGUIToolkit::CTableWidget::SignalClicked, this,
            [this](const QModelIndex& miIndex, CalyxGUIToolkit::CItemDataRole) { OnPatrolTableClicked(miIndex); });
    connect(pUi->m_pTreeViewPatrol, &QAbstractItemView::doubleClicked, this, &CPTZControlWnd::OnDoubleClickedPatrol);
    connect(pUi->m_pTreeViewPreset, &QAbstractItemView::doubleClicked, this, &CPTZControlWnd::OnDoubleClickedPreset);
    connect(pUi->m_pBtnPresetEdit, &QAbstractButton::clicked, this, &CPTZControlWnd::OnClickBtnPresetEdit);
    connect(pUi->m_pBtnPresetRemove, &QAbstractButton::clicked, this, &CPTZControlWnd::OnClickBtnPresetRemove);
    connect(pUi->m_pBtnPresetRun, &QAbstractButton::clicked, this, &CPTZControlWnd::OnClickBtnPresetRun);
    connect(pUi->m_pBtnPresetAdd, &QAbstractButton::clicked, this, &CPTZControlWnd::OnClickBtnPresetAdd);
    connect(pUi->m_pBtnPatternStart, &QAbstractButton::clicked, this, &CPTZControlWnd::OnClickBtnPatternStart);
    connect(pUi->m_pBtnPatternEnd, &QAbstractButton::clicked, this, &CPTZControlWnd::OnClickBtnPatternEnd);
    connect(pUi->m_pBtnPatternRun, &QAbstractButton::clicked, this, &CPTZControlWnd::OnClickBtnPatternRun);
    connect(pUi->m_pBtnPatternStop, &QAbstractButton::clicked, this, &CPTZControlWnd::OnStopRunPattern);
    connect(pUi->btnClearCurrentPattern, &QAbstractButton::clicked, this, &CPTZControlWnd::ClearCurrentPattern);
    connect(pUi->btnClearAllPattern, &QAbstractButton::clicked, this, &CPTZControlWnd::ClearAllPattern);
    connect(pUi->m_pBtnPatrolRun, &QAbstractButton::clicked, this, &CPTZControlWnd::OnClickBtnPatrolRun);
    connect(pUi->m_pBtnPatrolStop, &QAbstractButton::clicked, this, &CPTZControlWnd::OnClickBtnPatrolStop);
    connect(pUi->m_pBtnPatrolEdit, &QAbstractButton::clicked, this, &CPTZControlWnd::OnClickBtnPatrolEdit);
    // QOverload picks the int form, as the combo box signal is overloaded.
    connect(pUi->m_pComboPatrol, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CPTZControlWnd::OnChangePatrolRoute);
    connect(pUi->m_pBtnMiddle, &QAbstractButton::clicked, this, &CPTZControlWnd::OnAutoTurn);
    connect(pUi->m_pBtn3D, &QAbstractButton::clicked, this, &CPTZControlWnd::OnClickBtn3D);
    connect(pUi->m_pBtnKeyFocus, &QAbstractButton::clicked, this, &CPTZControlWnd::ClickBtnOneKeyFocus);
    connect(pUi->m_pBtnResetPos, &QAbstractButton::clicked, this, &CPTZControlWnd::ClickBtnResetPosition);
    connect(pUi->m_pBtnLight, &QAbstractButton::clicked, this, &CPTZControlWnd::OnClickBtnLight);
    connect(pUi->m_pBtnWiper, &QAbstractButton::clicked, this, &CPTZControlWnd::OnClickBtnWiper);
    connect(pUi->m_pBtnManualTrack, &QAbstractButton::clicked, this, &CPTZControlWnd::OnClickManualTrack);
    connect(pUi->m_pBtnMenu, &QAbstractButton::clicked, this, &CPTZControlWnd::OnClickBtnMenu);
    connect(pUi->m_pBtnCurise, &QAbstractButton::clicked, this, &CPTZControlWnd::OnClickBtnCurise);
    connect(pUi->m_pBtnLighthouse, &QAbstractButton::clicked, this, &CPTZControlWnd::OnClickBtnLightHouse);
    connect(pUi->m_pBtnDeicing, &QAbstractButton::clicked, this, &CPTZControlWnd::OnClickBtnDeicing);
    connect(pUi->m_pBtnManualFaceSnap, &QAbstractButton::clicked, this, &CPTZControlWnd::OnClickBtnManualFaceSnap);
    // The close signal runs the same toggle as the 3D button. It must therefore be sent only while
    // 3D positioning is open, or it would open the mode.
    connect(this, &CPTZControlWnd::SignalPTZWndClosed, this, &CPTZControlWnd::OnClickBtn3D);
    connect(m_pLightTimer, &QTimer::timeout, this, &CPTZControlWnd::OnUpdateLightIcon);
    connect(m_pWiperTimer, &QTimer::timeout, this, &CPTZControlWnd::OnUpdateWiperIcon);
    connect(m_pDeicingTimer, &QTimer::timeout, this, &CPTZControlWnd::OnUpdateDeicingIcon);
    // The panel connects these signals to its own slots. With Qt's automatic connection type, an
    // emit from another thread is queued, so the widgets are updated on the panel's own thread.
    connect(this, &CPTZControlWnd::UpdateBtnsStateSig, this, &CPTZControlWnd::OnUpdateBtnsState);
    connect(this, &CPTZControlWnd::UpdateTableSig, this, &CPTZControlWnd::OnUpdateTable);
    connect(this, &CPTZControlWnd::SetDefaultTableSig, this, &CPTZControlWnd::OnSetTablesDefault);
    connect(this, &CPTZControlWnd::SignalUpdateAbility, this, &CPTZControlWnd::OnUpdateAfterGetAbility);
    connect(this, &CPTZControlWnd::SignalShowLastErrorInfoGetAbilityFailed, this,
            &CPTZControlWnd::OnShowLastErrorInfoGetAbilityFailed);

    // Movement lasts from press to release, so these buttons are watched through eventFilter; a
    // clicked signal would arrive only after the release.
    for (QPushButton* pButton : {pUi->m_pBtnUp, pUi->m_pBtnDown, pUi->m_pBtnLeft, pUi->m_pBtnRight,
                                 pUi->m_pBtnLeftUp, pUi->m_pBtnRightUp, pUi->m_pBtnLeftDown, pUi->m_pBtnRightDown,
                                 pUi->m_pBtnFocusDistanceAdd, pUi->m_pBtnFocusDistanceSub, pUi->m_pBtnFocusPointAdd,
                                 pUi->m_pBtnFocusPointSub, pUi->m_pBtnApertureAdd, pUi->m_pBtnApertureSub})
        pButton->installEventFilter(this);
}

// ---- binding ----------------------------------------------------------------

CPTZControl* CPTZControlWnd::GetPTZControl() const
{
    return m_pPTZControl.get();
}

calyxdesk::ICamera* CPTZControlWnd::GetCamera() const
{
    // Null before the control object exists, after it is destroyed, and while no valid camera is
    // bound.
    return m_pPTZControl ? m_pPTZControl->GetCamera() : nullptr;
}

bool CPTZControlWnd::IsCameraValid() const
{
    return CPTZControl::IsCameraValid(GetCamera());
}

bool CPTZControlWnd::IsLoggedIn() const
{
    calyxdesk::ICamera* pCamera = GetCamera();
    // A bound camera may still lack a login; its login ID is then -1.
    return pCamera && pCamera->GetLoginID() != kNoLogin;
}

// Binds, changes or clears the panel's camera and returns true on every path. The order is: update
// the frame, find out whether the channel is linked, bind, then load abilities and register the
// panel.
bool CPTZControlWnd::SetCamera(calyxdesk::ICamera* pCamera, const std::string& strChannelKey)
{
    // Stored before the same-camera test, so a new channel key takes effect even when the camera
    // stays.
    m_strChannelKey = strChannelKey;
    calyxdesk::ICamera* pBound = GetCamera();
    const bool bNewValid = CPTZControl::IsCameraValid(pCamera);
    // Cameras are compared by ID, not by pointer. For the same ID the binding, tables and
    // abilities stay as they are.
    if (bNewValid && CPTZControl::IsCameraValid(pBound) && pBound->GetCameraID() == pCamera->GetCameraID())
        return true;

    if (!bNewValid) {
        // Without a camera a normal panel is disabled and returns to its first tab, while a
        // fish-eye panel stays usable.
        if (!m_bFishEye) {
            m_pUi->m_pTabWidget->setCurrentIndex(0);
            m_pUi->m_pContentFrame->setEnabled(false);
        } else {
            m_pUi->m_pContentFrame->setEnabled(true);
        }
    }

    if (!pCamera) {
        // A fish-eye panel leaves here, so its binding, registration and tables are not touched by
        // a null camera.
        if (m_bFishEye)
            return true;
        m_bLinkedChannel = false;
    } else if (pCamera->GetDeviceType() == kEagleEyeDeviceType) {
        // The device type alone settles the matter here, which saves a query to the device.
        m_bLinkedChannel = true;
    } else {
        Featrix::ChannelInfoAbility ability{std::string()};
        int iError = Featrix::kErrorNone;
        const bool bOk = Featrix::ChannelInfoAbility::GetChannelInfoAbility(
            ability, iError, pCamera->GetLoginID(), pCamera->GetChannelNumber(), std::string());
        // A failed query counts as not linked, so commands then go straight to the camera.
        m_bLinkedChannel = bOk && ability.bEagleEye;
    }

    m_pUi->m_pTabWidget->setCurrentIndex(0);
    m_pPTZControl->SetCurrentCamera(pCamera);

    // Tested again after binding, because SetCurrentCamera turns a zero channel into no camera.
    // Such a panel leaves the registry and gets default tables.
    if (!IsCameraValid()) {
        CPTZControlWndMgr::Instance()->RemovePTZControlWnd(this);
        emit SetDefaultTableSig();
        return true;
    }

    calyxdesk::ICamera* pNow = GetCamera();
    if (pNow->GetDeviceCategory() == kCloudDeviceCategory) {
        // For cloud devices no abilities are queried; the table is filled at once and the button
        // for adding presets is shown.
        m_bCloudDevice = true;
        m_pUi->m_pBtnPresetAdd->show();
        OnUpdateTable();
    } else {
        m_bCloudDevice = false;
        m_pUi->m_pBtnPresetAdd->hide();
        // Without the cache the device is asked right here. With it, a missing entry is only
        // announced by signal so that the owner can arrange the query, and a complete set is read
        // directly.
        if (!m_bUseAbilityCache)
            GetAbilityFromDevice(pNow);
        else if (IsAbilityNotCached(pNow))
            emit SignalNeedGetAbilityFromDevice();
        else
            GetAbilityFromCache(pNow);
    }

    // Taken out before being added, so a panel that moves from one camera to another is not
    // registered twice.
    CPTZControlWndMgr::Instance()->RemovePTZControlWnd(this);
    CPTZControlWndMgr::Instance()->AddPTZControlWnd(this);
    return true;
}

void CPTZControlWnd::SetEnable(bool bEnable)
{
    m_pUi->m_pContentFrame->setEnabled(bEnable);
    if (!bEnable)
        m_pUi->m_pTabWidget->setCurrentIndex(0);
}

void CPTZControlWnd::Set3DPositionOpen(bool bOpen)
{
    // Sets the mode from outside: the button follows, but SignalOpen3DPos is not sent, so a caller
    // reacting to that signal is not called back.
    m_b3DPositionOpen = bOpen;
    Update3DButton();
}

void CPTZControlWnd::SetManualTrackOpen(bool bOpen)
{
    m_bManualTrackOpen = bOpen;
    UpdateManualTrackButton();
}

void CPTZControlWnd::SetBallLinkageOpen(bool bOpen)
{
    m_bBallLinkageOpen = bOpen;
}

bool CPTZControlWnd::SetLinkageStatus(bool bOn)
{
    if (!IsCameraValid())
        return false;
    return m_pPTZControl->SetLinkageStatus(bOn);
}

int CPTZControlWnd::GetLinkageStatus()
{
    if (!IsCameraValid())
        return -1;
    return m_pPTZControl->GetLinkageStatus();
}

void CPTZControlWnd::ChangeSpeed(bool bUp)
{
    CalyxGUIToolkit::CSlider* pSlider = m_pUi->m_pSliderSpeed;
    const int iValue = pSlider->value() + (bUp ? 1 : -1);
    // Held within the slider's range: with a range of 1 to 7, stepping up from 7 gives 8 and is
    // set back to 7.
    pSlider->setValue(qBound(pSlider->minimum(), iValue, pSlider->maximum()));
}

void CPTZControlWnd::ResetTables()
{
    InitPresetTable();
    InitPatrolTable();
}

void CPTZControlWnd::ClosePanel()
{
    // Comes before unbinding, because the slot behind the signal needs the mode still open in
    // order to toggle it off.
    if (m_b3DPositionOpen)
        emit SignalPTZWndClosed();
    SetCamera(nullptr, std::string());
}

// ---- direction, zoom, focus and iris ------------------------------------------

int CPTZControlWnd::GetPTZCommand(QObject* pObject) const
{
    // Answers -1 for an object that is not a button, a disabled button or a button outside the
    // table; eventFilter acts only on codes above 0.
    auto* pButton = qobject_cast<QPushButton*>(pObject);
    if (!pButton || !pButton->isEnabled())
        return -1;
    const Ui::CPTZControlClass* pUi = m_pUi.get();
    const std::pair<QPushButton*, int> codes[] = {
        {pUi->m_pBtnUp, kCodeUp},
        {pUi->m_pBtnDown, kCodeDown},
        {pUi->m_pBtnLeft, kCodeLeft},
        {pUi->m_pBtnRight, kCodeRight},
        {pUi->m_pBtnLeftUp, kCodeUpLeft},
        {pUi->m_pBtnRightUp, kCodeUpRight},
        {pUi->m_pBtnLeftDown, kCodeDownLeft},
        {pUi->m_pBtnRightDown, kCodeDownRight},
        {pUi->m_pBtnFocusDistanceAdd, kCodeZoomIn},
        {pUi->m_pBtnFocusDistanceSub, kCodeZoomOut},
        {pUi->m_pBtnFocusPointAdd, kCodeFocusNear},
        {pUi->m_pBtnFocusPointSub, kCodeFocusFar},
        {pUi->m_pBtnApertureAdd, kCodeIrisOpen},
        {pUi->m_pBtnApertureSub, kCodeIrisClose},
    };
    for (const auto& entry : codes) {
        if (entry.first == pButton)
            return entry.second;
    }
    return -1;
}

// Turns a left-button press into a start and the release into a stop, along one of four routes:
// fish-eye signal, linked-channel signal, command with channel key, or plain command.
bool CPTZControlWnd::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    const QEvent::Type eType = pEvent->type();
    // A fish-eye panel needs no camera here because it only emits signals. The type test also
    // makes the cast to QMouseEvent below valid.
    if ((eType == QEvent::MouseButtonPress || eType == QEvent::MouseButtonRelease) && (m_bFishEye || IsCameraValid())) {
        const int iCode = GetPTZCommand(pWatched);
        auto* pMouse = static_cast<QMouseEvent*>(pEvent);
        if (iCode > 0 && pMouse->button() == Qt::LeftButton) {
            const int iSpeed = m_pUi->m_pSliderSpeed->value();
            if (eType == QEvent::MouseButtonPress) {
                if (m_bFishEye)
                    emit SignalPTZControlStart(iCode, iSpeed);
                else if (m_bLinkedChannel)
                    emit SignalEagleControl(iCode, iSpeed);
                else if (!m_strChannelKey.empty())
                    ControlPTZ(m_strChannelKey, iCode, false, iSpeed);
                else
                    ControlPTZ(iCode, false, iSpeed);
            } else {
                // Same order of routes as for the press, so a stop goes out the way its start did.
                if (m_bFishEye)
                    emit SignalPTZControlStop();
                else if (m_bLinkedChannel)
                    emit SignalEagleControlStop();
                else if (!m_strChannelKey.empty())
                    ControlPTZ(m_strChannelKey, iCode, true, iSpeed);
                else
                    ControlPTZ(iCode, true, iSpeed);
            }
        }
    }
    // The event is passed on, so the button still shows itself pressed and released.
    return QFrame::eventFilter(pWatched, pEvent);
}

bool CPTZControlWnd::ControlPTZ(int iCode, bool bStop, int iSpeed)
{
    return ControlPTZ(std::string(), iCode, bStop, iSpeed);
}

bool CPTZControlWnd::ControlPTZ(const std::string& strChannelKey, int iCode, bool bStop, int iSpeed)
{
    // Only lens and direction codes are accepted. Light, wiper and auto pan are toggles with
    // shared flags and have functions of their own.
    if (!IsLensCode(iCode) && !IsMoveCode(iCode))
        return false;
    // A stop leaves before StopRunningActions, so releasing a button does not end a running patrol
    // or pattern.
    if (bStop)
        return m_pPTZControl->PTZControl(iCode, true, iSpeed, strChannelKey);
    // A negative speed means "use the slider".
    if (iSpeed < 0)
        iSpeed = m_pUi->m_pSliderSpeed->value();
    // Ends auto pan, pattern and patrol before the move starts. The last argument leaves 3D
    // positioning open.
    StopRunningActions(true, true, true, false);
    return m_pPTZControl->PTZControl(iCode, false, iSpeed, strChannelKey);
}

void CPTZControlWnd::keyPressEvent(QKeyEvent* pEvent)
{
    ArrowKey(pEvent->key(), false);
    // The base class ignores the key, so the parent widget gets to see it as well.
    QWidget::keyPressEvent(pEvent);
}

void CPTZControlWnd::keyReleaseEvent(QKeyEvent* pEvent)
{
    ArrowKey(pEvent->key(), true);
    QWidget::keyReleaseEvent(pEvent);
}

void CPTZControlWnd::ArrowKey(int iKey, bool bStop)
{
    int iCode = 0;
    switch (iKey) {
    case Qt::Key_Left: iCode = kCodeLeft; break;
    case Qt::Key_Up: iCode = kCodeUp; break;
    case Qt::Key_Right: iCode = kCodeRight; break;
    case Qt::Key_Down: iCode = kCodeDown; break;
    default: return;
    }
    // The parameter 1 means stop and 0 start. Speed -1 makes PtzControlByCode read the slider.
    // Keys need a login in addition to a valid camera.
    if (IsCameraValid() && IsLoggedIn())
        PtzControlByCode(iCode, bStop ? 1 : 0, -1);
}

// ---- on-screen control types ------------------------------------------------------

bool CPTZControlWnd::PtzControl(PtzControlType eType, bool bStop, int iParam, int iSpeed,
                                bool bNeedJudge3DPTZAbility, const std::string& strChannelKey)
{
    calyxdesk::ICamera* pCamera = GetCamera();
    if (eType == PTZ_NONE || !IsCameraValid() || !pCamera)
        return false;
    // Without a channel key the command needs the camera's own login; with a key it may go out
    // without one.
    if (strChannelKey.empty() && pCamera->GetLoginID() == kNoLogin)
        return false;

    int iCode = StopFlagTypeCode(eType);
    // The argument's meaning depends on the code: a stop flag for moves and lens codes, but a
    // preset or patrol number once the cases below replace it.
    int iArgument = bStop ? 1 : 0;
    switch (eType) {
    // Focus and lens reset run through their button handlers, which return nothing, so the answer
    // is false whatever the outcome.
    case PTZ_ONE_TOUCH_FOCUS:
        ClickBtnOneKeyFocus();
        return false;
    case PTZ_LENS_RESET:
        ClickBtnResetPosition();
        return false;
    case PTZ_GOTO_PRESET:
        iCode = kCodeGotoPreset;
        iArgument = iParam;
        break;
    case PTZ_RUN_PATROL:
        iCode = kCodeRunPatrol;
        iArgument = iParam;
        break;
    case PTZ_RUN_PATTERN:
        iCode = kCodeRunPattern;
        iArgument = iParam;
        break;
    case PTZ_RUN_SELECTED_PATTERN: {
        // Takes the number chosen in the combo box and sends it with PTZTrackEx, while
        // PTZ_RUN_PATTERN goes through PTZTrack without a number. The flag and buttons change only
        // when the device accepts.
        const int iPattern = m_pUi->combPatternID->currentData().toInt();
        StopRunningActions(true, true, false, false);
        if (m_pPTZControl->PTZTrackEx(kCodeRunPattern, iPattern)) {
            m_pPTZControl->SetPatternRunning(true);
            UpdatePatternButtons();
        }
        return false;
    }
    default:
        break;
    }
    if (iCode == 0)
        return false;

    // True here means the camera supports 3D PTZ for this move or zoom and nothing was sent; the
    // caller has to tell this from a command that went out.
    if (bNeedJudge3DPTZAbility && (IsMoveCode(iCode) || iCode == kCodeZoomIn || iCode == kCodeZoomOut)
        && Supports3DPTZForMoves())
        return true;

    if (!strChannelKey.empty())
        return PtzControlByCode(strChannelKey, iCode, iArgument, iSpeed);
    return PtzControlByCode(iCode, iArgument, iSpeed);
}

// Combines a device-level and a channel-level answer, each taken from the cache or else queried.
// The channel's answer wins whenever there is one. Needs a bound camera, as the pointer is used
// without a test.
bool CPTZControlWnd::Supports3DPTZForMoves()
{
    calyxdesk::ICamera* pCamera = GetCamera();
    const std::string strKey = pCamera->GetDeviceKeyText();
    const std::string strKey2 = pCamera->GetDeviceKeyText2();
    const int iChannel = pCamera->GetChannelNumber();
    bool bSupport = false;
    // Without a cached value the device is asked; if that fails too, support stays false.
    if (!Featrix::BasicCapability::GetIsSupper3DPTZAbility(strKey, strKey2, bSupport)) {
        Featrix::BasicCapability ability;
        int iError = Featrix::kErrorNone;
        if (Featrix::BasicCapability::GetBasicCapability(ability, iError, pCamera->GetLoginID()))
            bSupport = ability.bSupport3DPTZ;
    }
    bool bChannel = false;
    // The channel overrides the device: a device answering true and a channel answering false give
    // false. If the channel gives no answer, the device value stands.
    if (Featrix::DynChannelAbility::GetIsSupper3DPTZAbilityWithChannel(strKey, strKey2, iChannel, bChannel)) {
        bSupport = bChannel;
    } else {
        Featrix::DynChannelAbility ability;
        int iError = Featrix::kErrorNone;
        if (Featrix::DynChannelAbility::GetDynChannelAbility(ability, iError, pCamera->GetLoginID(), iChannel))
            bSupport = ability.bSupport3DPTZ;
    }
    // The combined result is saved at both levels, so the next call finds both in the cache and
    // sends no query.
    Featrix::BasicCapability::SaveIsSupper3DPTZAbility(strKey, strKey2, bSupport);
    Featrix::DynChannelAbility::SaveIsSupper3DPTZAbilityWithChannel(strKey, strKey2, iChannel, bSupport);
    return bSupport;
}

bool CPTZControlWnd::Supports3DPTZForRecord()
{
    calyxdesk::ICamera* pCamera = GetCamera();
    const std::string strKey = pCamera->GetDeviceKeyText();
    const std::string strKey2 = pCamera->GetDeviceKeyText2();
    const int iChannel = pCamera->GetChannelNumber();
    bool bSupport = false;
    // A cached device-level answer is final.
    if (Featrix::BasicCapability::GetIsSupper3DPTZAbility(strKey, strKey2, bSupport))
        return bSupport;
    Featrix::BasicCapability basic;
    int iError = Featrix::kErrorNone;
    // A failed query is not saved, so the next call asks the device again.
    if (Featrix::BasicCapability::GetBasicCapability(basic, iError, pCamera->GetLoginID())) {
        bSupport = basic.bSupport3DPTZ;
        Featrix::BasicCapability::SaveIsSupper3DPTZAbility(strKey, strKey2, bSupport);
    }
    // A positive device answer is enough; the channel is consulted only after a negative or
    // missing one.
    if (bSupport)
        return true;
    if (Featrix::DynChannelAbility::GetIsSupper3DPTZAbilityWithChannel(strKey, strKey2, iChannel, bSupport))
        return bSupport;
    Featrix::DynChannelAbility channel;
    if (Featrix::DynChannelAbility::GetDynChannelAbility(channel, iError, pCamera->GetLoginID(), iChannel)) {
        bSupport = channel.bSupport3DPTZ;
        Featrix::DynChannelAbility::SaveIsSupper3DPTZAbilityWithChannel(strKey, strKey2, iChannel, bSupport);
    }
    return bSupport;
}

// Handles codes whose parameter is a number, then passes the rest on with an empty channel key.
bool CPTZControlWnd::PtzControlByCode(int iCode, int iParam, int iSpeed)
{
    switch (iCode) {
    case kCodeRunPattern:
        // A pattern cannot be run while one is being recorded; the user is told, and nothing is
        // stopped or sent.
        if (m_pPTZControl->IsPatternRecording()) {
            Tessarel::CInformationMgr::Instance()->ShowMessageInfo(tr("Information"),
                                                                   tr("Please stop recording pattern!"), this);
            return false;
        }
        // The pattern argument is false because a pattern is what is about to start; auto pan and
        // patrol are ended.
        StopRunningActions(true, false, true, false);
        if (!m_pPTZControl->PTZTrack(kCodeRunPattern))
            return false;
        m_pPTZControl->SetPatternRunning(true);
        UpdatePatternButtons();
        return true;
    case kCodeRunPatrol: {
        // Here the patrol argument is false for the same reason. The flag is set only after the
        // device accepts the route number in iParam.
        StopRunningActions(true, true, false, false);
        if (!m_pPTZControl->PTZCruise(kCodeRunPatrol, static_cast<unsigned char>(iParam), 0, 0))
            return false;
        m_pPTZControl->SetPatrolRunning(true);
        UpdatePatrolButtons();
        return true;
    }
    case kCodeGotoPreset:
        return CallPreset(iParam);
    default:
        return PtzControlByCode(std::string(), iCode, iParam, iSpeed);
    }
}

bool CPTZControlWnd::PtzControlByCode(const std::string& strChannelKey, int iCode, int iParam, int iSpeed)
{
    // Light, wiper and auto pan are toggles: they follow the camera's current flag, and iParam and
    // iSpeed are ignored.
    if (iCode == kCodeLight)
        return ControlLight(strChannelKey);
    if (iCode == kCodeWiper)
        return ControlWiper(strChannelKey);
    if (iCode == kCodeAutoPan)
        return ControlAutoScan(strChannelKey);
    if (IsLensCode(iCode) || IsMoveCode(iCode)) {
        // Zero also means "use the slider" here, whereas ControlPTZ replaces only negative speeds.
        if (iSpeed <= 0)
            iSpeed = m_pUi->m_pSliderSpeed->value();
        // Any iParam other than 0 is a stop.
        return ControlPTZ(strChannelKey, iCode, iParam != 0, iSpeed);
    }
    return false;
}

bool CPTZControlWnd::Ptz3DControl(tagKB3DPTZCONTROL* pRecord, bool bStop)
{
    // The support check below uses the camera pointer untested, so these tests have to come first.
    if (!pRecord || !IsCameraValid() || !IsLoggedIn())
        return false;
    if (!Supports3DPTZForRecord())
        return false;
    return PtzControlKB3D(pRecord, bStop);
}

bool CPTZControlWnd::PtzControlKB3D(tagKB3DPTZCONTROL* pRecord, bool bStop)
{
    // Only starts are sent; a stop leaves running actions alone and answers false.
    if (bStop)
        return false;
    StopRunningActions(true, true, true, false);
    return m_pPTZControl->PTZControl(pRecord, false);
}

bool CPTZControlWnd::Ptz3DZoom(int iXTop, int iYTop, int iXBottom, int iYBottom)
{
    StopRunningActions(true, true, true, false);
    // The two corners of the drawn rectangle go into the frame in order, top before bottom, and
    // the last member is 0.
    PAVO_POINT_FRAME frame{iXTop, iYTop, iXBottom, iYBottom, 0};
    return m_pPTZControl->PTZSelZoomIn(&frame);
}

bool CPTZControlWnd::ManualTrack(float fX1, float fY1, float fX2, float fY2, int iType)
{
    return m_pPTZControl->ManualTrack(fX1, fY1, fX2, fY2, iType);
}

// Ends the actions whose argument is true and leaves the rest. Callers pass false for the action
// they are about to start, so that it does not cancel itself.
void CPTZControlWnd::StopRunningActions(bool bAutoScan, bool bPattern, bool bPatrol, bool b3D)
{
    // A fish-eye panel goes on without a camera, but then only the 3D part below applies.
    if (!m_bFishEye && !IsCameraValid())
        return;
    if (IsCameraValid()) {
        if (bAutoScan && m_pPTZControl->IsAutoScan()) {
            // Auto pan and pattern only lose their flag here, with no stop command from this
            // function, while a patrol goes through its stop-button handler. The flag is cleared
            // before the refresh, because panels redraw from it.
            m_pPTZControl->SetAutoScan(false);
            CPTZControlWndMgr::Instance()->UpdateSameCameraWnd(this, ItemAutoPan, -1);
        }
        if (bPattern && m_pPTZControl->IsPatternRunning()) {
            m_pPTZControl->SetPatternRunning(false);
            UpdatePatternButtons();
        }
        if (bPatrol && m_pPTZControl->IsPatrolRunning())
            OnClickBtnPatrolStop();
    }
    if (b3D) {
        m_b3DPositionOpen = false;
        Update3DButton();
    }
}

// ---- registry refresh ----------------------------------------------------------------

void CPTZControlWnd::UpdatePTZItem(int iItem, int iIndex)
{
    // Called to redraw one item. No value is passed, as each update reads the current state again.
    // iIndex matters only for a preset name; other items are sent with -1.
    switch (iItem) {
    case ItemAutoPan: UpdateAutoScanButton(); break;
    case ItemLight: UpdateLightIcon(); break;
    case ItemWiper: UpdateWiperIcon(); break;
    case ItemPresetName: RefreshPresetRow(iIndex); break;
    case ItemDeicing: UpdateDeicingIcon(); break;
    default: break;
    }
}

// ---- auxiliaries ------------------------------------------------------------------

void CPTZControlWnd::SetButtonOnStyle(QPushButton* pButton, bool bOn)
{
    pButton->setStyleSheet(bOn ? kOnStyle : kOffStyle);
}

void CPTZControlWnd::SetButtonIcon(QPushButton* pButton, const QString& strIconName)
{
    pButton->setIcon(QIcon(kPTZIconPath + strIconName));
}

void CPTZControlWnd::OnAutoTurn()
{
    if (m_bFishEye) {
        // The owner of a fish-eye panel does the panning and needs the speed. A normal panel does
        // the work itself and sends 0 afterwards as a mere notice.
        emit SignalPTZAutoScanClicked(m_pUi->m_pSliderSpeed->value());
        return;
    }
    if (!IsCameraValid())
        return;
    ControlAutoScan(m_strChannelKey);
    emit SignalPTZAutoScanClicked(0);
}

bool CPTZControlWnd::ControlAutoScan(const std::string& strChannelKey)
{
    const int iSpeed = m_pUi->m_pSliderSpeed->value();
    // The current state serves as the stop flag below: on means send a stop, off means send a
    // start.
    const bool bOn = m_pPTZControl->IsAutoScan();
    if (m_bLinkedChannel) {
        // The play window pans the panoramic view itself; no device answer to wait for.
        emit SignalEagleAutoScanClicked(bOn ? 0 : iSpeed);
        m_pPTZControl->SetAutoScan(!bOn);
        CPTZControlWndMgr::Instance()->UpdateSameCameraWnd(this, ItemAutoPan, -1);
        return true;
    }
    // Only starting ends a pattern or patrol. Auto pan itself is left out of the call, since its
    // flag is handled below.
    if (!bOn)
        StopRunningActions(false, true, true, false);
    // A refusal returns before the flag changes, so the button keeps showing the state before the
    // click.
    if (!m_pPTZControl->PTZControl(kCodeAutoPan, bOn, iSpeed, strChannelKey))
        return false;
    m_pPTZControl->SetAutoScan(!bOn);
    CPTZControlWndMgr::Instance()->UpdateSameCameraWnd(this, ItemAutoPan, -1);
    return true;
}

void CPTZControlWnd::UpdateAutoScanButton()
{
    SetButtonOnStyle(m_pUi->m_pBtnMiddle, m_pPTZControl->IsAutoScan());
}

void CPTZControlWnd::OnClickBtnLight()
{
    if (m_bFishEye || IsCameraValid())
        ControlLight(m_strChannelKey);
}

void CPTZControlWnd::OnClickBtnWiper()
{
    if (m_bFishEye || IsCameraValid())
        ControlWiper(m_strChannelKey);
}

bool CPTZControlWnd::ControlLight(const std::string& strChannelKey)
{
    // Light on gives bStop = true and switches it off; light off gives false and switches it on.
    // The flag is flipped only after the device accepts.
    const bool bOn = m_pPTZControl->IsLightOn();
    if (!m_pPTZControl->PTZControl(kCodeLight, bOn, m_pUi->m_pSliderSpeed->value(), strChannelKey))
        return false;
    m_pPTZControl->SetLight(!bOn);
    CPTZControlWndMgr::Instance()->UpdateSameCameraWnd(this, ItemLight, -1);
    return true;
}

bool CPTZControlWnd::ControlWiper(const std::string& strChannelKey)
{
    // Same scheme as ControlLight, with the wiper's own flag and item.
    const bool bOn = m_pPTZControl->IsWiperOn();
    if (!m_pPTZControl->PTZControl(kCodeWiper, bOn, m_pUi->m_pSliderSpeed->value(), strChannelKey))
        return false;
    m_pPTZControl->SetWiper(!bOn);
    CPTZControlWndMgr::Instance()->UpdateSameCameraWnd(this, ItemWiper, -1);
    return true;
}

// Shows a function as on, with a timer swapping its icons, or as off with a still icon.
void CPTZControlWnd::ShowBlinking(QPushButton* pButton, QTimer* pTimer, bool bOn, const BlinkIcons& icons,
                                  int iBlinkMs, bool bRestartPhase)
{
    if (bOn) {
        // Not checkable is the starting phase. The "on" icon is shown now, the first tick switches
        // to "off" and the second back to "on"; at 500 ms a full cycle takes one second.
        if (bRestartPhase)
            pButton->setCheckable(false);
        SetButtonIcon(pButton, QLatin1String(icons.pOn));
        SetButtonOnStyle(pButton, true);
        // Starting a timer that is already running restarts its interval, so repeated refreshes do
        // not stack up timers.
        pTimer->start(iBlinkMs);
    } else {
        // Stopped before the icon is set, so that the "off" icon remains.
        pTimer->stop();
        SetButtonIcon(pButton, QLatin1String(icons.pOff));
        SetButtonOnStyle(pButton, false);
    }
}

void CPTZControlWnd::FlipBlinking(QPushButton* pButton, const BlinkIcons& icons)
{
    // The checkable bit is the phase of the alternation.
    const bool bShowOn = pButton->isCheckable();
    // The bit is inverted on each tick, so the next call shows the other icon.
    pButton->setCheckable(!bShowOn);
    SetButtonIcon(pButton, QLatin1String(bShowOn ? icons.pOn : icons.pOff));
}

void CPTZControlWnd::UpdateLightIcon()
{
    ShowBlinking(m_pUi->m_pBtnLight, m_pLightTimer, m_pPTZControl->IsLightOn(), kLightIcons, kLightBlinkMs, true);
}

void CPTZControlWnd::UpdateWiperIcon()
{
    ShowBlinking(m_pUi->m_pBtnWiper, m_pWiperTimer, m_pPTZControl->IsWiperOn(), kWiperIcons, kWiperBlinkMs, true);
}

void CPTZControlWnd::OnUpdateLightIcon()
{
    FlipBlinking(m_pUi->m_pBtnLight, kLightIcons);
}

void CPTZControlWnd::OnUpdateWiperIcon()
{
    // A device that only reports "false" for the wiper status shows it steadily.
    if (m_wiperStatus.opt.size() == 1 && m_wiperStatus.opt.front() == "false")
        return;
    FlipBlinking(m_pUi->m_pBtnWiper, kWiperIcons);
}

// True means the command is not available on this cloud device and the user has already been told,
// so the caller just returns.
bool CPTZControlWnd::RefusedOnCloudDevice()
{
    calyxdesk::ICamera* pCamera = GetCamera();
    // The validity test comes first because GetCamera may have returned null.
    if (!IsCameraValid() || pCamera->GetDeviceCategory() != kCloudDeviceCategory)
        return false;
    Tessarel::CInformationMgr::Instance()->ShowLastErrorInfo(
        CPublicClientController::Instance()->GetErrorInfoByCode(kCloudErrorModule, kCloudErrorCode),
        CalyxGUIToolkit::ConvertToUnicode(pCamera->GetCameraName()), QObject::tr("controls PTZ failed."), this);
    return true;
}

void CPTZControlWnd::OnClickBtn3D()
{
    if (RefusedOnCloudDevice())
        return;
    bool bOpen = !m_b3DPositionOpen;
    // Opening needs a camera, except on a fish-eye panel; closing works without one.
    if (bOpen && !m_bFishEye && !IsCameraValid())
        bOpen = false;
    m_b3DPositionOpen = bOpen;
    Update3DButton();
    // Sent even if opening was turned down, and then carries false, so the receiver gets the state
    // that really applies.
    emit SignalOpen3DPos(m_b3DPositionOpen);
}

void CPTZControlWnd::OnClickManualTrack()
{
    bool bOpen = !m_bManualTrackOpen;
    // Same rule as for 3D positioning: only opening depends on a camera.
    if (bOpen && !m_bFishEye && !IsCameraValid())
        bOpen = false;
    m_bManualTrackOpen = bOpen;
    UpdateManualTrackButton();
    emit SignalOpenManualTrack(m_bManualTrackOpen);
}

void CPTZControlWnd::Update3DButton()
{
    SetButtonOnStyle(m_pUi->m_pBtn3D, m_b3DPositionOpen);
}

void CPTZControlWnd::UpdateManualTrackButton()
{
    SetButtonOnStyle(m_pUi->m_pBtnManualTrack, m_bManualTrackOpen);
}

void CPTZControlWnd::OnClickBtnMenu()
{
    if (!m_bFishEye && !IsCameraValid())
        return;
    if (!m_pPTZControl->PTZMenu())
        return;
    // Pattern and patrol are ended only once the menu has opened; a refused menu command leaves
    // them running.
    if (m_pPTZControl->IsPatternRunning())
        OnStopRunPattern();
    if (!m_pPTZControl->IsPatrolRunning())
        return;
    if (!m_bFishEye) {
        // The combo box counts from 0 and routes from 1, so the first entry stops route 1.
        const auto byRoute = static_cast<unsigned char>(m_pUi->m_pComboPatrol->currentIndex() + 1);
        m_pPTZControl->PTZCruise(kCodeStopPatrol, byRoute, 0, 0);
        m_pPTZControl->SetPatrolRunning(false);
        UpdatePatrolButtons();
    }
    // Reached only when a patrol was running. For a fish-eye panel it is the only step taken, as
    // the stop command above is skipped.
    emit SinalStopPratrol();
}

void CPTZControlWnd::OnClickBtnCurise()
{
    if (!m_bFishEye && !IsCameraValid())
        return;
    // The toggle follows the device: a refused command leaves it as it was.
    if (m_pPTZControl->OneTouchCurise(!m_bOneTouchPatrolOn))
        m_bOneTouchPatrolOn = !m_bOneTouchPatrolOn;
}

void CPTZControlWnd::OnClickBtnLightHouse()
{
    if (!m_bFishEye && !IsCameraValid())
        return;
    // The flag changes only when the device accepts, as with the one-touch patrol.
    if (m_pPTZControl->OneTouchLightHouse(!m_bOneTouchParkOn))
        m_bOneTouchParkOn = !m_bOneTouchParkOn;
}

void CPTZControlWnd::ClickBtnOneKeyFocus()
{
    if (m_bFishEye || IsCameraValid())
        m_pPTZControl->PTZOneTouchFocus();
}

void CPTZControlWnd::ClickBtnResetPosition()
{
    if (m_bFishEye || IsCameraValid())
        m_pPTZControl->PTZResetLens();
}

void CPTZControlWnd::OnClickBtnDeicing()
{
    if (RefusedOnCloudDevice())
        return;
    if (m_bFishEye || IsCameraValid())
        ControlDeicing();
}

// Switches the heater according to the status read from the device, not a local flag. Returns true
// only when the device accepted the change.
bool CPTZControlWnd::ControlDeicing()
{
    Tessarel::CInformationMgr* pInfo = Tessarel::CInformationMgr::Instance();
    if (m_pPTZControl->GetManualDeicingStatus() == kDeicingHeating) {
        const int iResult = m_pPTZControl->SetManualDeicing(false);
        if (iResult == kDeicingPowerSupply) {
            pInfo->ShowMessageInfo(
                tr("Information"),
                tr("The de-icing heater is only supported under POE+, 24VAC, or 12VDC power supply."), this);
            return false;
        }
        if (iResult != kDeicingOk) {
            // A refused switch-off leaves the heater on: say so instead of showing it off.
            pInfo->ShowInformationAtScreenRightBottom(
                tr("Failed to disable manual de-icing heater.") + CPublicClientController::Instance()->GetErrorInfo(),
                this);
            return false;
        }
        // Panels refresh by reading the heater status back from the device, so this must follow
        // the successful command.
        CPTZControlWndMgr::Instance()->UpdateSameCameraWnd(this, ItemDeicing, -1);
        return true;
    }

    // The unit is translated separately and replaces %1 right after the 0.
    const QString strText = tr("Sure to enable manual de-icing heater? Note: Plesase enable manual de-icing heater "
                               "in low temperature environment (Temperature <0%1), or the device may be overheated.")
                                .arg(tr("degreeC"));
    // Only switching on asks for confirmation; switching off above does not.
    if (CalyxGUIToolkit::CWarningDlg::CheckMessageInfo(tr("Information"), strText, QString(), this)
        != CalyxGUIToolkit::CWarningDlg::Confirmed)
        return false;

    // The camera is tested again because it may have been unbound while the question was open. The
    // -1 then ends in the general failure message below.
    const int iResult = IsCameraValid() ? m_pPTZControl->SetManualDeicing(true) : -1;
    if (iResult == kDeicingOk) {
        CPTZControlWndMgr::Instance()->UpdateSameCameraWnd(this, ItemDeicing, -1);
        return true;
    }
    if (iResult == kDeicingEnableFailed)
        pInfo->ShowMessageInfo(tr("Information"), tr("Failed to enable manual de-icing heater."), this);
    else if (iResult == kDeicingPowerSupply)
        pInfo->ShowMessageInfo(tr("Information"),
                               tr("Manual de-icing heater is not supported, switch POE mode to POE+, 24VAC, or "
                                  "12VDC power supply mode."),
                               this);
    else
        pInfo->ShowInformationAtScreenRightBottom(
            tr("Failed to enable manual de-icing heater.") + CPublicClientController::Instance()->GetErrorInfo(), this);
    return false;
}

void CPTZControlWnd::UpdateDeicingIcon()
{
    // The status is queried on every refresh, so this is more than a redraw. Without a camera the
    // button shows "off" and nothing is asked.
    const bool bHeating = IsCameraValid() && m_pPTZControl->GetManualDeicingStatus() == kDeicingHeating;
    // The last argument keeps the icon phase across refreshes, unlike the light and wiper, which
    // start again from "on".
    ShowBlinking(m_pUi->m_pBtnDeicing, m_pDeicingTimer, bHeating, kDeicingIcons, kDeicingBlinkMs, false);
}

void CPTZControlWnd::OnUpdateDeicingIcon()
{
    FlipBlinking(m_pUi->m_pBtnDeicing, kDeicingIcons);
}

void CPTZControlWnd::OnClickBtnManualFaceSnap()
{
    const bool bOn = !m_bManualFaceSnapOn;
    // The flag and the signal follow only an accepted command. SignalOpen3DPos is shared with the
    // 3D button and here carries the face-snap state.
    if (m_pPTZControl->SetManualFaceSnap(bOn)) {
        m_bManualFaceSnapOn = bOn;
        emit SignalOpen3DPos(bOn);
    }
    // Redrawn after a refusal too, so the button shows the flag that still applies.
    UpdateFaceSnapButton();
}

void CPTZControlWnd::UpdateFaceSnapButton()
{
    SetButtonOnStyle(m_pUi->m_pBtnManualFaceSnap, m_bManualFaceSnapOn);
}

void CPTZControlWnd::OnUpdateBtnsState()
{
    UpdateAutoScanButton();
    Update3DButton();
    UpdateLightIcon();
    UpdateWiperIcon();
    UpdatePatternButtons();
    UpdatePatrolButtons();
    UpdateManualTrackButton();
    // Unlike the other updates here, this one asks the device for its status.
    UpdateDeicingIcon();
    UpdateFaceSnapButton();
}

// ---- abilities --------------------------------------------------------------------

void CPTZControlWnd::ResetAbilities()
{
    // Cleared before a new camera's values are read, so an ability missing from the cache does not
    // keep the previous camera's value.
    m_trackAbility = Featrix::Track();
    m_presetAbility = Featrix::Preset();
    m_patrolAbility = Featrix::Patrol();
    m_patternAbility = Featrix::Pattern();
    m_wiperStatus = Featrix::OptElement<std::string>();
}

// Loads the abilities in two parts, event tracking and PTZ, each from the cache when allowed and
// otherwise from the device. One failed part makes the result false but does not stop the other.
bool CPTZControlWnd::GetAbilityFromDevice(calyxdesk::ICamera* pCamera)
{
    if (!pCamera)
        return false;
    const std::string strKey = pCamera->GetDeviceKeyText();
    const std::string strKey2 = pCamera->GetDeviceKeyText2();
    const int iChannel = pCamera->GetChannelNumber();
    const int iLogin = pCamera->GetLoginID();
    bool bOk = true;

    // Read into a local first, so the member changes only on a full hit.
    Featrix::Track cachedTrack;
    if (m_bUseAbilityCache && Featrix::EventAbility::GetTrackAbility(strKey, strKey2, iChannel, cachedTrack)) {
        m_trackAbility = cachedTrack;
    } else {
        m_trackAbility = Featrix::Track();
        Featrix::EventAbility ability{std::string()};
        int iError = Featrix::kErrorNone;
        if (Featrix::EventAbility::GetEventAbility(ability, iError, iLogin, iChannel)) {
            m_trackAbility = ability.track;
            Featrix::EventAbility::SaveTrackAbility(strKey, strKey2, iChannel, m_trackAbility);
        } else {
            bOk = false;
            // "Not supported" is a lasting answer: the empty ability is saved so that the device
            // need not be asked again. Other errors are shown and not saved, so a later call tries
            // again.
            if (iError == Featrix::kErrorNotSupported)
                Featrix::EventAbility::SaveTrackAbility(strKey, strKey2, iChannel, m_trackAbility);
            else
                emit SignalShowLastErrorInfoGetAbilityFailed(
                    CPublicClientController::Instance()->GetErrorInfoByCode(kDeviceErrorModule, iError),
                    tr("Failed to get event ability."));
        }
    }

    Featrix::Preset preset;
    Featrix::Patrol patrol;
    Featrix::Pattern pattern;
    Featrix::OptElement<std::string> wiper;
    // The four values are used together or not at all. If the first three are cached and the wiper
    // status is not, the device is asked for the whole set.
    if (m_bUseAbilityCache && Featrix::PTZAbility::GetPresetAbility(strKey, strKey2, iChannel, preset)
        && Featrix::PTZAbility::GetPatrolAbility(strKey, strKey2, iChannel, patrol)
        && Featrix::PTZAbility::GetPatternAbility(strKey, strKey2, iChannel, pattern)
        && Featrix::PTZAbility::GetRemoveWiperStatusAbility(strKey, strKey2, iChannel, wiper)) {
        m_presetAbility = preset;
        m_patrolAbility = patrol;
        m_patternAbility = pattern;
        m_wiperStatus = wiper;
    } else {
        m_presetAbility = Featrix::Preset();
        m_patrolAbility = Featrix::Patrol();
        m_patternAbility = Featrix::Pattern();
        m_wiperStatus = Featrix::OptElement<std::string>();
        Featrix::PTZAbility ability{std::string()};
        int iError = Featrix::kErrorNone;
        const bool bQueried = Featrix::PTZAbility::GetPTZAbility(ability, iError, iLogin, iChannel);
        // Both errors are treated as the device having no PTZ abilities: no message appears and
        // the defaults count as the answer.
        const bool bAbsent = iError == Featrix::kErrorNotSupported || iError == Featrix::kErrorAbilityParse;
        if (bQueried) {
            m_presetAbility = ability.preset;
            m_patrolAbility = ability.patrol;
            m_patternAbility = ability.pattern;
            // The lists are copied out of the XML node into strings, so the status outlives the
            // local ability object. A null node gives empty lists.
            m_wiperStatus = Featrix::OptElement<std::string>(ability.GetRemoveWiperStatusNode());
        } else {
            bOk = false;
            if (!bAbsent)
                emit SignalShowLastErrorInfoGetAbilityFailed(
                    CPublicClientController::Instance()->GetErrorInfoByCode(kDeviceErrorModule, iError),
                    tr("Failed to get PTZ ability."));
        }
        // Saved after a good answer or a lasting "absent", the latter with the defaults set above.
        // After any other error nothing is stored.
        if (m_bUseAbilityCache && (bQueried || bAbsent)) {
            Featrix::PTZAbility::SavePresetAbility(strKey, strKey2, iChannel, m_presetAbility);
            Featrix::PTZAbility::SavePatrolAbility(strKey, strKey2, iChannel, m_patrolAbility);
            Featrix::PTZAbility::SavePatternAbility(strKey, strKey2, iChannel, m_patternAbility);
            Featrix::PTZAbility::SaveRemoveWiperStatusAbility(strKey, strKey2, iChannel, m_wiperStatus);
        }
    }

    // Sent after failures too, so that tables and buttons match whatever was loaded or reset.
    emit SignalUpdateAbility();
    return bOk;
}

// Fills the abilities from the cache alone and sends no ability query itself. Returns true only if
// all five were found.
bool CPTZControlWnd::GetAbilityFromCache(calyxdesk::ICamera* pCamera)
{
    if (!pCamera || !m_bUseAbilityCache)
        return false;
    const std::string strKey = pCamera->GetDeviceKeyText();
    const std::string strKey2 = pCamera->GetDeviceKeyText2();
    const int iChannel = pCamera->GetChannelNumber();
    ResetAbilities();
    bool bAll = Featrix::EventAbility::GetTrackAbility(strKey, strKey2, iChannel, m_trackAbility);
    // The read stands left of "&& bAll" so that it runs even after an earlier miss. With the
    // preset ability missing, patrol and pattern are still loaded, though the result is false.
    bAll = Featrix::PTZAbility::GetPresetAbility(strKey, strKey2, iChannel, m_presetAbility) && bAll;
    bAll = Featrix::PTZAbility::GetPatrolAbility(strKey, strKey2, iChannel, m_patrolAbility) && bAll;
    bAll = Featrix::PTZAbility::GetPatternAbility(strKey, strKey2, iChannel, m_patternAbility) && bAll;
    bAll = Featrix::PTZAbility::GetRemoveWiperStatusAbility(strKey, strKey2, iChannel, m_wiperStatus) && bAll;
    emit SignalUpdateAbility();
    return bAll;
}

bool CPTZControlWnd::IsAbilityNotCached(calyxdesk::ICamera* pCamera)
{
    // False means there is nothing to fetch, which fits a missing camera and also the cloud
    // devices below.
    if (!pCamera)
        return false;
    // Without the cache, abilities always count as missing.
    if (!m_bUseAbilityCache)
        return true;
    if (pCamera->GetDeviceCategory() == kCloudDeviceCategory)
        return false;
    const std::string strKey = pCamera->GetDeviceKeyText();
    const std::string strKey2 = pCamera->GetDeviceKeyText2();
    const int iChannel = pCamera->GetChannelNumber();
    Featrix::Track track;
    Featrix::Preset preset;
    Featrix::Patrol patrol;
    Featrix::Pattern pattern;
    Featrix::OptElement<std::string> wiper;
    // One miss among the five is enough to answer true. The locals are thrown away; the point is
    // only whether each entry exists.
    return !(Featrix::EventAbility::GetTrackAbility(strKey, strKey2, iChannel, track)
             && Featrix::PTZAbility::GetPresetAbility(strKey, strKey2, iChannel, preset)
             && Featrix::PTZAbility::GetPatrolAbility(strKey, strKey2, iChannel, patrol)
             && Featrix::PTZAbility::GetPatternAbility(strKey, strKey2, iChannel, pattern)
             && Featrix::PTZAbility::GetRemoveWiperStatusAbility(strKey, strKey2, iChannel, wiper));
}

void CPTZControlWnd::OnUpdateAfterGetAbility()
{
    UpdatePatternControls();
    UpdatePatrolRouteCombo();
    emit UpdateTableSig();
    // Queried from the device before the buttons are refreshed, because UpdateFaceSnapButton draws
    // from this flag.
    m_bManualFaceSnapOn = IsCameraValid() && m_pPTZControl->GetManualFaceSnap();
    emit UpdateBtnsStateSig();
}

void CPTZControlWnd::OnShowLastErrorInfoGetAbilityFailed(const QString& strErrorInfo, const QString& strUiInfo)
{
    // The signal may be delivered after the camera was unbound; the message needs the camera's
    // name, so it is then dropped.
    if (!IsCameraValid())
        return;
    Tessarel::CInformationMgr::Instance()->ShowLastErrorInfo(
        strErrorInfo, CalyxGUIToolkit::ConvertToUnicode(GetCamera()->GetCameraName()), strUiInfo, this);
}

} // namespace CalyxPlayWindow
