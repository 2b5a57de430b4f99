#include "StreamPlayWindow.h"

#include "EagleEyeView.h"
#include "LinkageAccessPoint.h"
#include "LiveViewEventTip.h"
#include "StreamKeyConfigWindow.h"
#include "StreamPlayStateBar.h"
#include "StreamPlayStateBarSupportTimeSlider.h"

#include <controller/LiveView/AlarmParam.h>
#include <controller/LiveView/LiveViewControllerPlugin.h>
#include <controller/LiveView/LiveViewDeviceCommands.h>
#include <controller/LiveView/StreamPlayWindowAlarmListener.h>
#include <thermometry/ThermometricData.h>

#include <calyxdesk/IAbstractDevice.h>
#include <calyxdesk/ICamera.h>
#include <calyxdesk/ISkyletCamera.h>
#include <calyxguitoolkit/TextConvert.h>
#include <calyxguitoolkit/ToolTip.h>
#include <calyxguitoolkit/Wait.h>
#include <calyxguitoolkit/WarningExDlg.h>
#include <lumivue/LumivueTypes.h>
#include <lumivue/PreviewICamera.h>
#include <sonivar/PlayerTypes.h>
#include <sonivar/Version.h>
#include <tessarel/InformationMgr.h>
#include <tessarel/PublicClientController.h>

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QEvent>
#include <QLabel>
#include <QLineF>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QTouchEvent>
#include <QWheelEvent>
#include <QSignalBlocker>
#include <QStyle>


namespace CalyxPlayWindow {

namespace {

constexpr int kRightLiveView = 1;
constexpr int kShowRefusal = 1;
constexpr int kStateBarTop = 1;
constexpr int kOverlayMargin = 1;
constexpr int kCloseButtonSize = 16;
constexpr int kToolBarMinGap = 20;
constexpr int kSecondsPerDay = 24 * 60 * 60;
constexpr int kCloudDeviceCategory = 100;
constexpr int kStreamKeyAccessKind = 4;
constexpr int kStreamKeyErrorModule = 19;
constexpr int kStreamKeyErrorCode = 104;
constexpr int kIntercomDeviceTypes[] = {603, 605};
constexpr int kAlarmHostNumber = 2;
constexpr int kBallLinkageMode = 5;
constexpr int kManualThermometryMode = 6;
constexpr int kManualCancelType = 1;
constexpr int kRuleHitMargin = 5;
constexpr int kWheelStepMs = 100;
constexpr int kPointRuleType = 3;
constexpr int kLineRuleType = 2;

const char kDragFromProperty[] = "CStreamPlayWindowDragFrom";
const char kDragPixmap[] = ":/CalyxDesk/Tree/Images/Public/Control/Tree/Camera.png";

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

// The values a temperature tip shows.
struct TipValues
{
    double dMax, dMin, dAverage, dDifference, dCurrent;
    int iRuleType;
};

QString TemperatureTipText(const TipValues& values, const QString& strUnit)
{
    const auto line = [&strUnit](const char* pPattern, double dValue) {
        return CStreamPlayWindow::tr(pPattern).arg(QString::fromLatin1("%1").arg(dValue) + strUnit);
    };
    if (values.iRuleType == kPointRuleType)
        return line(QT_TR_NOOP("Current Temperature:%1"), values.dCurrent);
    QStringList lines = {line(QT_TR_NOOP("Average Temperature:%1"), values.dAverage),
                         line(QT_TR_NOOP("Maximum Temperature:%1"), values.dMax),
                         line(QT_TR_NOOP("Minimum Temperature:%1"), values.dMin)};
    if (values.iRuleType != kLineRuleType)
        lines << line(QT_TR_NOOP("Temperature Difference:%1"), values.dDifference);
    return lines.join(QLatin1Char('\n'));
}

QString LiveUnitText(int iUnit)
{
    switch (iUnit) {
    case 0: return CStreamPlayWindow::tr("degreeC");
    case 1: return CStreamPlayWindow::tr("degreeF");
    case 2: return QStringLiteral("K");
    default: return QString();
    }
}

QString RuleUnitText(int iUnit)
{
    switch (iUnit) {
    case 0: return QString(QChar(0x2103));
    case 1: return QString(QChar(0x2109));
    case 2: return QStringLiteral("K");
    default: return QString();
    }
}

// The outline a press must hit: points and lines are widened so they can be hit at all.
QPolygon HitOutline(const QPolygon& outline, bool bWidenLines)
{
    constexpr int m = kRuleHitMargin;
    if (outline.size() == 1) {
        const QPoint p = outline.at(0);
        return QPolygon({QPoint(p.x() - m, p.y() - m), QPoint(p.x() - m, p.y() + m), QPoint(p.x() + m, p.y() + m),
                         QPoint(p.x() + m, p.y() - m)});
    }
    if (outline.size() == 2 && bWidenLines) {
        const QPoint p1 = outline.at(0);
        const QPoint p2 = outline.at(1);
        return QPolygon({QPoint(p1.x(), p1.y() - m), QPoint(p1.x(), p1.y() + m), QPoint(p2.x(), p2.y() - m),
                         QPoint(p2.x(), p2.y() + m)});
    }
    return outline;
}

} // namespace

CStreamPlayWindow::PlaybackRange CStreamPlayWindow::RangeFromPlugin(int64_t i64Start, int64_t i64End,
                                                                    int64_t i64Play, int64_t i64Offset)
{
    PlaybackRange range;
    range.i64Play = i64Play + i64Offset;
    range.i64Start = i64Start < range.i64Play ? i64Start : range.i64Play;
    range.i64End = i64End;
    return range;
}

CStreamPlayWindow::PlaybackRange CStreamPlayWindow::RangeUpTo(int64_t i64End, int64_t i64Offset)
{
    PlaybackRange range;
    range.i64End = i64End;
    range.i64Start = i64End - kSecondsPerDay;
    range.i64Play = i64End + i64Offset;
    return range;
}

CStreamPlayWindow::CStreamPlayWindow(const QList<int>& listToolbarItems, const QList<int>& listPlaybackMenuIds,
                                     CLiveViewControllerPlugin* pControllerPlugin,
                                     CLiveViewPlaybackPlugin* pPlaybackPlugin, QWidget* pParent, int /*iUnused*/,
                                     int iWindowIndex)
    : QFrame(pParent)
    , m_iWindowIndex(iWindowIndex)
    , m_pControllerPlugin(pControllerPlugin)
    , m_pPlaybackPlugin(pPlaybackPlugin)
{
    Q_UNUSED(listPlaybackMenuIds)
    setObjectName(QLatin1String(kNotSelectedName));
    setAttribute(Qt::WA_AcceptTouchEvents);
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

    m_pLiveViewEventTip->raise();
    m_pStateBar->raise();
    m_pStreamKeyWindow->raise();
    m_pCloseBtn->raise();

    m_pTimeSliderBar = new CStreamPlayStateBarSupportTimeSlider(m_pMenuMgr, this);
    const QList<ToolbarStruct> listToolbars = CPublicClientController::Instance()->GetToolbarConfig();
    if (!listToolbars.isEmpty())
        m_pTimeSliderBar->SetToolbarConfig(listToolbars.first());
    m_pTimeSliderBar->SetMode(CStreamPlayStateBarSupportTimeSlider::LiveMode, false);
    m_pTimeSliderBar->installEventFilter(this);
    m_pTimeSliderBar->setMouseTracking(true);
    m_pTimeSliderBar->hide();

    m_pController = std::make_unique<CLiveViewController>(this, m_pLiveViewWindow, m_pMenuMgr, pControllerPlugin);
    m_pEagleEye = std::make_unique<CEagleEyeView>(m_pController.get());

    setObjectName(QLatin1String(kNotSelectedName));
    style()->unpolish(this);
    style()->polish(this);
    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setAcceptDrops(true);
    qRegisterMetaType<QVector<Sonivar::Sharp>>("QVector<Sonivar::Sharp>");

    m_pThermometricData = std::make_unique<CThermometricData>();
    m_pManualThermometryData = std::make_unique<CLiveManualThermometryData>();

    connect(m_pTimeSliderBar, &CStreamPlayStateBarSupportTimeSlider::SignalChangedToolBarHeight, this,
            &CStreamPlayWindow::OnChangedToolBarHeight);
    connect(this, &QWidget::customContextMenuRequested, this, &CStreamPlayWindow::OnShowMenu);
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
    connect(m_pCloseBtn, &QPushButton::clicked, this, &CStreamPlayWindow::OnCloseBtnClicked);
    connect(m_pTimeSliderBar, &CStreamPlayStateBarSupportTimeSlider::SignalToolButtonPressed, this,
            &CStreamPlayWindow::OnToolBarButtonPressed);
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
    connect(CStreamPlayWindowAlarmListener::Instance(), &CStreamPlayWindowAlarmListener::SignalUpdateAlarmState, this,
            &CStreamPlayWindow::OnUpdateAlarmState);
    connect(pController, &CLiveViewController::SignalCustomPlayWindowToolBarChanged, this,
            &CStreamPlayWindow::OnChangedCustomPlayWindowToolBar);
    connect(m_pManualThermometryData.get(), &CLiveManualThermometryData::SignalManualThermometryRect, this,
            &CStreamPlayWindow::OnManualThermometryRects);
}

CStreamPlayWindow::~CStreamPlayWindow()
{
    // The preview's callbacks use the thermometry objects and the label: stop them
    // all before anything they reach goes away.
    m_pEagleEye->Detach();
    if (m_pController) {
        SetTemperatureDisplay(false);
        m_pController->UnregisterThermometricData();
        CLiveViewController::StopManualThermometry(m_pManualThermometryData.get());
        m_pController->StopPreview();
        disconnect(m_pController.get(), nullptr, this, nullptr);
        m_pController.reset();
    }
    m_pManualThermometryData.reset();
    m_pThermometricData.reset();
}

// ---- public operations --------------------------------------------------------

void CStreamPlayWindow::StartLiveView(int iCameraID, int iStreamCode)
{
    if (m_pMenuMgr)
        m_pMenuMgr->SetFireInfoChecked(true);
    if (m_pController)
        m_pController->StartPreview(iCameraID, iStreamCode);
}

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
    StopPreview();
}

void CStreamPlayWindow::ClearPlugins()
{
    m_pControllerPlugin = nullptr;
    m_pPlaybackPlugin = nullptr;
}

bool CStreamPlayWindow::IsLiveViewStreaming() const
{
    return m_pController && m_pController->IsPreview() && !m_pController->IsReconnecting();
}

void CStreamPlayWindow::SetExtraAction(QAction* pAction)
{
    if (m_pMenuMgr)
        m_pMenuMgr->SetExtraAction(pAction);
}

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

void CStreamPlayWindow::UpdateSelectionName()
{
    const char* pName = kNotSelectedName;
    if (m_bSelected && m_bShowSelectedFrame)
        pName = hasFocus() ? kSelectedName : kSelectedNoFocusName;
    const QString strName = QLatin1String(pName);
    if (objectName() == strName)
        return;
    // The style sheet draws the frame by object name: a new name needs a re-polish.
    setObjectName(strName);
    style()->unpolish(this);
    style()->polish(this);
    update();
}

void CStreamPlayWindow::GotoLiveView(bool /*bStopPlayback*/)
{
    // No playback window here: the live label is always the display.
    if (m_pController && !m_pController->IsPreview() && m_pInstantPlaybackCamera) {
        if (CPublicClientController::Instance()->CheckCameraOperRight(
                kRightLiveView, m_pInstantPlaybackCamera->GetCameraID(), CameraName(m_pInstantPlaybackCamera), this,
                kShowRefusal)) {
            StartLiveView(m_pInstantPlaybackCamera->GetCameraID(), kLiveStreamCode);
            m_pController->StartManualThermometry(m_pManualThermometryData.get());
        }
    }
    if (m_pController && m_pController->Preview())
        m_pController->Preview()->Display(true);
    if (!m_pLiveViewEventTip->GetTip().isEmpty())
        m_pLiveViewEventTip->show();
    m_pLiveViewWindow->show();
    m_pCurrentDisplay = m_pLiveViewWindow;
    m_pTimeSliderBar->SetMode(CStreamPlayStateBarSupportTimeSlider::LiveMode, false);
    SetRecordState(LiveCamera());
    m_pStateBar->RemoveState(CStreamPlayStateBar::Playback);
    emit SignalPlayTypeChanged(false);
    const bool bSound = m_pController && m_pController->Preview() && m_pController->Preview()->IsOpenSound();
    if (bSound)
        m_pStateBar->AddState(CStreamPlayStateBar::Sound);
    else
        m_pStateBar->RemoveState(CStreamPlayStateBar::Sound);
}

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

bool CStreamPlayWindow::event(QEvent* pEvent)
{
    switch (pEvent->type()) {
    case QEvent::Enter:
        if (m_pController && m_pController->IsPreview()) {
            PlaceTimeSliderBar(m_pTimeSliderBar->GetBarHeight());
            ApplyHoverControls();
        }
        break;
    case QEvent::Leave:
        HideHoverControls();
        break;
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        if (HandleTouch(static_cast<QTouchEvent*>(pEvent)))
            return true;
        break;
    default:
        break;
    }
    return QFrame::event(pEvent);
}

bool CStreamPlayWindow::HandleTouch(QTouchEvent* pEvent)
{
    // Only the eagle-eye view takes touches: a pinch zooms it.
    if (!m_pEagleEye->IsOn() || !m_pController || !m_pController->IsPreview())
        return false;
    pEvent->accept();
    const QList<QTouchEvent::TouchPoint>& points = pEvent->touchPoints();
    if (pEvent->type() == QEvent::TouchUpdate && points.size() == 2) {
        const double d1 = QLineF(points.at(0).pos(), points.at(1).pos()).length();
        const double d0 = QLineF(points.at(0).startPos(), points.at(1).startPos()).length();
        m_pEagleEye->Pinch(int(d1 - d0));
    }
    return true;
}

void CStreamPlayWindow::ApplyHoverControls()
{
    if (CPublicClientController::Instance()->IsShowPlayWindowToolbar()) {
        if (LiveCamera())
            m_pTimeSliderBar->SetRecordButtonVisible(true);
        if (!m_pStreamKeyWindow->isVisible() && m_bToolBarAllowed)
            m_pTimeSliderBar->show();
    }
    if (m_bShowCloseButton) {
        m_pStateBar->SetRightMargin(m_pCloseBtn->width());
        m_pCloseBtn->show();
    } else {
        m_pStateBar->SetRightMargin(0);
        m_pCloseBtn->hide();
    }
}

void CStreamPlayWindow::HideHoverControls()
{
    m_pTimeSliderBar->hide();
    m_pStateBar->SetRightMargin(0);
    m_pCloseBtn->hide();
}

void CStreamPlayWindow::PlaceTimeSliderBar(int iHeight)
{
    iHeight = qMin(iHeight, height() - kToolBarMinGap);
    m_pTimeSliderBar->setGeometry(1, height() - iHeight - 1, width() - 2, qMax(0, iHeight));
}

void CStreamPlayWindow::OnChangedToolBarHeight(int iHeight)
{
    PlaceTimeSliderBar(iHeight);
    if (m_pController && m_pController->IsPreview() && underMouse())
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

void CStreamPlayWindow::UpdateDisplayGeometry(bool bLive, bool /*bPlayback*/)
{
    const int W = width() - 2;
    const int H = height() - 2;
    int a = 0;
    int b = 0;
    switch (m_iDisplayRatioMode) {
    case 1:
        a = 4;
        b = 3;
        break;
    case 2:
        a = 16;
        b = 9;
        break;
    case 3:
        // The live label is the only display here: its picture decides.
        if (!m_pController || !m_pController->Preview() || !m_pController->Preview()->GetPictureSize(a, b))
            return;
        break;
    default:
        break;
    }
    if (bLive) {
        int w = W;
        int h = H;
        if (a > 0 && b > 0) {
            w = a * H / b;
            if (w < W) {
                h = H;
            } else {
                w = W;
                h = b * W / a;
            }
        }
        m_rectDisplay = QRect((W - w) / 2 + 1, (H - h) / 2 + 1, qMax(0, w), qMax(0, h));
        m_pLiveViewWindow->setGeometry(m_rectDisplay);
        if (m_pManualThermometryData)
            m_pManualThermometryData->SetSize(m_rectDisplay.width(), m_rectDisplay.height());
        // The on-screen controller's display size and rectangles follow here once it exists.
        if (m_pThermometricData)
            m_pThermometricData->SetSize(m_rectDisplay.width(), m_rectDisplay.height());
    }
    // The playback display area is laid out here once the tile has a playback window.
}

void CStreamPlayWindow::OnCloseBtnClicked()
{
    StopPreview();
    SetSelected(true);
    emit SignalPlayClosedByBtn();
}

void CStreamPlayWindow::OnToolBarButtonPressed() { SetSelected(true); }

void CStreamPlayWindow::OnChangedCustomPlayWindowToolBar(const ToolbarStruct& struToolbar)
{
    m_pTimeSliderBar->SetToolbarConfig(struToolbar);
    m_pTimeSliderBar->SetMode(CStreamPlayStateBarSupportTimeSlider::LiveMode, false);
}

// ---- input ----------------------------------------------------------------------

void CStreamPlayWindow::mousePressEvent(QMouseEvent* pEvent)
{
    if (m_optBarPressTime) {
        const bool bHandled = *m_optBarPressTime == pEvent->timestamp();
        m_optBarPressTime.reset();
        if (bHandled) {
            QWidget::mousePressEvent(pEvent);
            return;
        }
    }
    SetSelected(true);
    calyxdesk::ICamera* pCamera = LiveCamera();
    if (!pCamera)
        return;
    const QPoint ptPress = pEvent->pos();
    if (m_iOnScreenMode != 0 && IsLiveLabelCurrent()) {
        // The press goes to the on-screen controller here (its cursor, and in modes 2
        // and 3 the drawing callback) once the tile has one.
    } else {
        m_ptDragStart = ptPress;
        if (m_bTemperatureDisplay)
            ShowTemperatureTip(ptPress);
    }
    if (m_iManualThermometryType == kManualCancelType) {
        if (!m_pManualThermometryData)
            return;
        DeleteManualRulesAt(ptPress);
    }
    // Point and region rules are drawn through the on-screen controller (types 2 and 3).
    if (m_pEagleEye->IsOn()) {
        m_ptDragStart.reset();
        m_pEagleEye->BeginDrag(ptPress);
    }
    QWidget::mousePressEvent(pEvent);
}

void CStreamPlayWindow::ShowTemperatureTip(const QPoint& ptPress)
{
    const QPoint ptGlobal = mapToGlobal(ptPress);
    const QPoint ptArea = ptPress - m_rectDisplay.topLeft();
    const int iWidth = m_rectDisplay.width();
    const int iHeight = m_rectDisplay.height();
    Sonivar::TemperatureData record{};
    const float fX = iWidth > 0 ? float(ptArea.x()) / float(iWidth) : 0.f;
    const float fY = iHeight > 0 ? float(ptArea.y()) / float(iHeight) : 0.f;
    if (m_pController->GetTemperatureData(record, iWidth, iHeight, fX, fY)) {
        if (record.bFlag) {
            const TipValues values{record.fMaxTemperature,        record.fMinTemperature,
                                   record.fAverageTemperature,    record.fDifferenceTemperature,
                                   record.fCurrentTemperature,    record.iRuleType};
            CalyxGUIToolkit::CToolTip::ShowText(ptGlobal, TemperatureTipText(values, LiveUnitText(record.iUnit)),
                                                this);
        } else {
            CalyxGUIToolkit::CToolTip::HideText();
        }
        return;
    }
    for (auto it = m_mapRealRects.constBegin(); it != m_mapRealRects.constEnd(); ++it) {
        if (!HitOutline(it.value(), true).containsPoint(ptArea, Qt::WindingFill)) {
            CalyxGUIToolkit::CToolTip::HideText();
            continue;
        }
        const CThermometricData::RuleTemperature rule = m_pThermometricData->GetRuleTemperature(it.key());
        if (!rule.bInvalid) {
            const TipValues values{rule.fMaxTemperature,  rule.fMinTemperature,   rule.fAverageTemperature,
                                   rule.fTemperatureDiff, rule.fPointTemperature, rule.iRuleKind};
            CalyxGUIToolkit::CToolTip::ShowText(ptGlobal, TemperatureTipText(values, RuleUnitText(rule.iUnit)), this);
        }
        return;
    }
}

void CStreamPlayWindow::DeleteManualRulesAt(const QPoint& ptPress)
{
    calyxdesk::ICamera* pCamera = LiveCamera();
    const QPoint ptArea = ptPress - m_rectDisplay.topLeft();
    // Overlapping rules under the press all go.
    const QMap<int, CLiveManualThermometryData::LiveManualStruct> mapRules = m_mapManualRules;
    for (auto it = mapRules.constBegin(); it != mapRules.constEnd(); ++it) {
        if (!HitOutline(it.value().polygon, false).containsPoint(ptArea, Qt::WindingFill))
            continue;
        if (m_pManualThermometryData->DeleteManualRule(pCamera, it.key())) {
            // The on-screen controller forgets the rule here (SetManualTherRuleId) once the tile has one.
            continue;
        }
        Notice(tr("Delete Rule failed %1.").arg(m_pManualThermometryData->GetLastErrorCode()));
    }
}

void CStreamPlayWindow::mouseMoveEvent(QMouseEvent* pEvent)
{
    const bool bLive = m_pController && m_pController->IsPreview();
    if (m_iOnScreenMode != 0 || !(pEvent->buttons() & Qt::LeftButton)) {
        if (bLive && IsLiveLabelCurrent()) {
            // The move goes to the on-screen controller here (its cursor, and in modes 4
            // to 6 the drawing callback) once the tile has one.
            if (m_iOnScreenMode == kManualThermometryMode && m_iManualThermometryType == kManualCancelType)
                return;
        }
    } else if (bLive && m_ptDragStart && m_bDragEnabled
               && (pEvent->pos() - *m_ptDragStart).manhattanLength() >= QApplication::startDragDistance()) {
        // Tiles of one process exchange places: the drag carries the tile's number, no data.
        auto* pData = new QMimeData;
        pData->setProperty(kDragFromProperty, m_iPositionNumber);
        auto* pDrag = new QDrag(this);
        pDrag->setMimeData(pData);
        pDrag->setPixmap(QPixmap(QLatin1String(kDragPixmap)));
        const QPointer<CStreamPlayWindow> pSelf(this);
        pDrag->exec(Qt::MoveAction);
        // The drag runs its own loop: the tile may be gone when it returns.
        if (!pSelf)
            return;
    }
    if (bLive)
        m_pEagleEye->DragTo(pEvent->pos(), m_rectDisplay.size());
    QWidget::mouseMoveEvent(pEvent);
}

void CStreamPlayWindow::mouseReleaseEvent(QMouseEvent* pEvent)
{
    if (m_iOnScreenMode != 0 && IsLiveLabelCurrent()) {
        // The release goes to the on-screen controller here, and in modes 2 and 3 the
        // drawing callback is removed, once the tile has one.
        if (m_iOnScreenMode == kManualThermometryMode && m_iManualThermometryType == kManualCancelType)
            return;
    } else {
        m_ptDragStart.reset();
    }
    if (m_pController && m_pController->IsPreview())
        m_pEagleEye->EndDrag(pEvent->pos());
    QWidget::mouseReleaseEvent(pEvent);
}

void CStreamPlayWindow::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    const QPoint ptLabel = m_pLiveViewWindow->mapFromGlobal(pEvent->globalPos());
    calyxdesk::ICamera* pCamera = LiveCamera();
    const bool bZeroChannel = (pEvent->modifiers() & Qt::ControlModifier) && pCamera
                              && CPublicClientController::Instance()->IsZeroChannel(pCamera);
    emit SignalLiveViewPlayWindowDoubleClick(ptLabel.x(), ptLabel.y(), bZeroChannel);
    QWidget::mouseDoubleClickEvent(pEvent);
}

void CStreamPlayWindow::wheelEvent(QWheelEvent* pEvent)
{
    // A lens step waits with the event loop running: turns meanwhile are dropped, not queued.
    if (m_bWheelBusy) {
        pEvent->ignore();
        return;
    }
    const QPoint angle = pEvent->angleDelta();
    const bool bVertical = qAbs(angle.x()) <= qAbs(angle.y());
    const int iDelta = bVertical ? angle.y() : angle.x();
    if (bVertical && m_pMenuMgr) {
        if (m_pMenuMgr->IsActionOpened(CLiveViewMenuMgr::EZoomAction)) {
            // The digital zoom step goes to the on-screen controller here once the tile has one.
        } else if (CPublicClientController::Instance()->IsEnableWheelControlZoom()
                   || m_pMenuMgr->IsActionOpened(CLiveViewMenuMgr::WindowPTZAction)) {
            m_bWheelBusy = true;
            // Zoom in for a positive turn, out otherwise: the bound PTZ panel starts the
            // step here and stops it after the first wait, once tiles have a panel.
            const QPointer<CStreamPlayWindow> pSelf(this);
            CalyxGUIToolkit::qWait(kWheelStepMs);
            if (!pSelf) {
                // Taken, so it does not travel on to a parent of the deleted tile.
                pEvent->accept();
                return;
            }
            CalyxGUIToolkit::qWait(kWheelStepMs);
            if (!pSelf) {
                pEvent->accept();
                return;
            }
            m_bWheelBusy = false;
        }
    }
    if (m_pController && m_pController->IsPreview())
        m_pEagleEye->Wheel(iDelta);
    QFrame::wheelEvent(pEvent);
}

bool CStreamPlayWindow::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched == m_pTimeSliderBar || pWatched == m_pStateBar || pWatched == m_pCloseBtn) {
        switch (pEvent->type()) {
        case QEvent::Enter:
            // The on-screen controller learns here that the pointer is over a bar.
            setCursor(Qt::ArrowCursor);
            break;
        case QEvent::Leave:
            break;
        case QEvent::MouseButtonPress:
            if (pWatched == m_pTimeSliderBar) {
                // Pressing the bar selects the tile; the press is given in the tile's coordinates.
                auto* pMouse = static_cast<QMouseEvent*>(pEvent);
                QMouseEvent press(QEvent::MouseButtonPress, m_pTimeSliderBar->mapTo(this, pMouse->pos()),
                                  pMouse->windowPos(), pMouse->screenPos(), pMouse->button(), pMouse->buttons(),
                                  pMouse->modifiers());
                mousePressEvent(&press);
                // The bar leaves its presses to its parent too: that copy is this press again.
                m_optBarPressTime = pMouse->timestamp();
            }
            break;
        default:
            break;
        }
    }
    return QFrame::eventFilter(pWatched, pEvent);
}

bool CStreamPlayWindow::IsAcceptedDragSource(QObject* pSource) const
{
    if (auto* pTile = qobject_cast<CStreamPlayWindow*>(pSource))
        return pTile->m_iDragGroup == m_iDragGroup;
    return m_listAcceptedDragSources.contains(pSource);
}

void CStreamPlayWindow::dragEnterEvent(QDragEnterEvent* pEvent)
{
    QObject* pSource = pEvent->source();
    if (!pSource || pSource == this || !IsAcceptedDragSource(pSource))
        return;
    pEvent->setDropAction(Qt::MoveAction);
    pEvent->accept();
}

void CStreamPlayWindow::dragMoveEvent(QDragMoveEvent* pEvent)
{
    QObject* pSource = pEvent->source();
    if (!pSource || pSource == this)
        return;
    pEvent->setDropAction(Qt::MoveAction);
    pEvent->accept();
}

void CStreamPlayWindow::dropEvent(QDropEvent* pEvent)
{
    QObject* pSource = pEvent->source();
    if (!pSource || pSource == this || !IsAcceptedDragSource(pSource)) {
        pEvent->ignore();
        return;
    }
    const QVariant varFrom = pEvent->mimeData() ? pEvent->mimeData()->property(kDragFromProperty) : QVariant();
    if (varFrom.isValid()) {
        emit SignalExchangePlayWindow(varFrom.toInt(), m_iPositionNumber);
    } else {
        emit SignalDropEvent(pEvent);
        SetSelected(true);
    }
    pEvent->setDropAction(Qt::MoveAction);
    pEvent->accept();
}

void CStreamPlayWindow::paintEvent(QPaintEvent* pEvent)
{
    // Without live video the tile draws nothing of its own.
    if (!m_pController || !m_pController->IsPreview())
        return;
    if (IsLiveLabelCurrent())
        m_pController->RefreshPlay();
    QFrame::paintEvent(pEvent);
}

// ---- helpers --------------------------------------------------------------------

bool CStreamPlayWindow::IsLiveLabelCurrent() const
{
    return m_pCurrentDisplay == m_pLiveViewWindow;
}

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

void CStreamPlayWindow::NoticeWithError(const char* pText, int iErrorModule, int iErrorCode)
{
    Notice(tr(pText) + ErrorText(iErrorModule, iErrorCode));
}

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
    calyxdesk::ICamera* pCamera = m_pControllerPlugin->GetCameraByID(eventLiveView.GetCameraID());
    if (!pCamera) {
        SetLiveViewStoppedState(nullptr);
        return;
    }
    const int iModule = eventLiveView.GetErrorModule();
    const int iCode = eventLiveView.GetErrorCode();
    switch (eventLiveView.GetType()) {
    case 0:
        SetLiveViewStartState(pCamera);
        break;
    case 1:
        SetLiveViewStoppedState(pCamera);
        break;
    case 2:
    case 3:
        SetRecordState(pCamera);
        break;
    case 6:
        SetLiveViewReconnectedState(pCamera);
        break;
    case 7:
        ShowReconnectingState(pCamera, iModule, iCode);
        if (pCamera->GetDeviceCategory() == kCloudDeviceCategory)
            StopVoiceTalk();
        break;
    case 8:
        ShowConnectingState(pCamera, iModule, iCode);
        break;
    case 9:
        m_pStateBar->AddState(CStreamPlayStateBar::Sound);
        break;
    case 10:
        m_pStateBar->RemoveState(CStreamPlayStateBar::Sound);
        break;
    case 12:
        // The picture size changed: the video area follows it.
        UpdateDisplayGeometry(true, false);
        break;
    case 13:
        if (!HandleEncryptedStream(pCamera))
            return;
        break;
    case 15:
        NoticeWithError("Voice talk exception.", iModule, iCode);
        StopVoiceTalk();
        break;
    case 16:
        NoticeWithError("PTZ Exception.", iModule, iCode);
        break;
    case 17:
        NoticeWithError("controls PTZ failed.", iModule, iCode);
        break;
    case 18:
    case 19:
        if (iCode == 0)
            CPublicClientController::Instance()->SetSkyletVoiceMessage(eventLiveView.GetType() == 18 ? 1 : 2, iCode);
        break;
    case 21:
        if (m_pController)
            StartLiveView(pCamera->GetCameraID(), kLiveStreamCode);
        break;
    default:
        break;
    }
    emit SignalUpdateLiveViewState(eventLiveView);
}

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
    m_pLiveViewEventTip->ClearTip();
    if (underMouse())
        ApplyHoverControls();
    m_pLiveViewWindow->setUpdatesEnabled(false);
    m_pLiveViewEventTip->ClearTip();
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
        const bool bManual = m_pController->IsManualThermometrySupported();
        m_pTimeSliderBar->SetManualThermometryButtonVisible(bManual);
        m_pMenuMgr->SetActionVisible(CLiveViewMenuMgr::ManualThermometryAction, bManual);
        m_pMenuMgr->SetActionVisible(CLiveViewMenuMgr::ManualTemperatureDisplayAction, bManual);
    }
    const int iType = pCamera ? pCamera->GetDeviceType() : 0;
    if (!pCamera || (iType != kIntercomDeviceTypes[0] && iType != kIntercomDeviceTypes[1])) {
        m_pTimeSliderBar->SetIntercomDoorButtonsVisible(false, false);
    } else if (auto* pDevice = dynamic_cast<calyxdesk::IAbstractMorrowDevice*>(
                   CPublicClientController::Instance()->GetIDeviceByGUID(pCamera->GetDeviceGUID()))) {
        bool bWorkStatus = false;
        if (!pDevice->GetIntercomDeviceWorkStatusAbility(bWorkStatus))
            bWorkStatus = false;
        m_pTimeSliderBar->SetIntercomDoorButtonsVisible(!bWorkStatus, bWorkStatus);
    }
    const bool bDoor = pCamera && pCamera->GetLinkedDoorID() != -1;
    m_pTimeSliderBar->SetDoorButtonsVisible(bDoor);
    m_pMenuMgr->SetActionVisible(CLiveViewMenuMgr::DoorActionMenu, bDoor);
    SetRecordState(pCamera);
    if (m_pStreamKeyWindow->isVisible())
        m_pStreamKeyWindow->hide();
}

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
    if (!m_pController->GetPreviewCamera())
        m_pLiveViewWindow->setUpdatesEnabled(true);
    update();
    m_iOnScreenMode = 0;
    m_pStateBar->SetRightMargin(0);
    m_pCloseBtn->hide();
}

void CStreamPlayWindow::SetLiveViewReconnectedState(calyxdesk::ICamera* /*pCamera*/)
{
    m_pLiveViewWindow->setUpdatesEnabled(false);
    m_pLiveViewEventTip->ClearTip();
    if (!m_pController)
        return;
    CLiveViewController::StopManualThermometry(m_pManualThermometryData.get());
    m_pController->StartManualThermometry(m_pManualThermometryData.get());
    if (m_iWindowIndex != 1)
        m_pController->SetFirePointInfo(2, false);
}

void CStreamPlayWindow::SetRecordState(calyxdesk::ICamera* /*pCamera*/)
{
    if (!m_pController)
        return;
    if (!m_pController->IsPreview()) {
        m_pStateBar->RemoveState(CStreamPlayStateBar::ScheduleRecord);
        return;
    }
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
        if (m_pCurrentDisplay == m_pLiveViewWindow)
            m_pLiveViewEventTip->show();
    }
    Tessarel::CInformationMgr::Instance()->ShowEventInformation(strEvent);
    m_pLiveViewWindow->setUpdatesEnabled(true);
    ShowStreamKeyWindow(bStreamKey, pCamera);
}

void CStreamPlayWindow::ShowStreamKeyWindow(bool bShow, calyxdesk::ICamera* pCamera)
{
    if (!m_pStreamKeyWindow)
        return;
    if (bShow && pCamera) {
        m_pTimeSliderBar->hide();
        m_pStreamKeyWindow->show();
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
    if (!m_pMenuMgr || enumActionType == CLiveViewMenuMgr::NoAction || !m_pMenuMgr->GetAction(enumActionType))
        return;
    CLiveViewController* pController = m_pController.get();
    switch (enumActionType) {
    case CLiveViewMenuMgr::PreviewAction:
        StopPreview();
        emit SignalPlayClosedByBtn();
        break;
    case CLiveViewMenuMgr::SnapshotAction:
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
        ToggleOnScreenMode(1);
        break;
    case CLiveViewMenuMgr::EZoomAction:
        ToggleOnScreenMode(2);
        break;
    case CLiveViewMenuMgr::TrackAction: {
        const int iResult = pController->TrackEnable();
        if (iResult == 2)
            m_pMenuMgr->SetTrackState(false);
        else if (iResult == 1)
            m_pMenuMgr->SetTrackState(true);
        break;
    }
    case CLiveViewMenuMgr::InstantPlaybackAction:
        m_iSecondsOffset = -iRelayTime;
        StartPlayback();
        break;
    case CLiveViewMenuMgr::TalkAction:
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
        ToggleOnScreenMode(kBallLinkageMode);
        break;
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
        const bool bOn = !m_pMenuMgr->GetManualTemperatureDisplayState();
        m_pMenuMgr->SetManualTemperatureDisplayState(bOn);
        m_pMenuMgr->SetActionEnabled(CLiveViewMenuMgr::ManualThermometryAction, bOn);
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

void CStreamPlayWindow::ToggleOnScreenMode(int iMode)
{
    m_iOnScreenMode = m_iOnScreenMode == iMode ? 0 : iMode;
}

void CStreamPlayWindow::OnLiveViewActionToggled(CLiveViewMenuMgr::LiveViewActionType enumActionType, bool bToggle)
{
    if (!m_pMenuMgr || !m_pMenuMgr->GetAction(enumActionType))
        return;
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

void CStreamPlayWindow::ControlAlarmHostOutput(CLiveViewDeviceCommands::AlarmHostOutput enumOutput, bool bOpen,
                                               const char* pOpenFailed, const char* pCloseFailed)
{
    calyxdesk::ICamera* pCamera = LiveCamera();
    if (!m_pMenuMgr || !pCamera)
        return;
    // An alarm-host output is an alarm-host operation: refused, nothing reaches the device.
    if (!MayOperateAlarmHost()) {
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
    m_pMenuMgr->SetActionVisible(CLiveViewMenuMgr::UnlockDoorAction, !bWorkStatus);
    m_pMenuMgr->SetActionVisible(CLiveViewMenuMgr::LockMenuAction, bWorkStatus);
}

void CStreamPlayWindow::OnDoorActionTriggered(CLiveViewMenuMgr::LiveViewActionType enumActionType)
{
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
    if (iType >= CLiveViewMenuMgr::ManualThermometryCancelAction
        && iType <= CLiveViewMenuMgr::ManualThermometryRegionAction) {
        m_iManualThermometryType = iType;
        // The on-screen controller draws the rules (shape type = type - 1) once the tile has one.
        m_iOnScreenMode = kManualThermometryMode;
    }
    if (m_pMenuMgr)
        m_pMenuMgr->SetManualThermometryType(m_iManualThermometryType);
}

void CStreamPlayWindow::OnShowMenu(const QPoint& ptShow)
{
    if (!m_pMenuMgr || m_pStreamKeyWindow->isVisible() || !IsLiveViewStreaming())
        return;
    m_pMenuMgr->SetActionVisible(CLiveViewMenuMgr::FishEyeExpansionAction, true);
    m_pMenuMgr->SetActionVisible(CLiveViewMenuMgr::BallLinkageAction, true);
    unsigned int uChannels = 0;
    int iConfigFlag = 0;
    if (calyxdesk::ICamera* pCamera = LiveCamera()) {
        CPublicClientController* pHost = CPublicClientController::Instance();
        calyxdesk::IAbstractDevice* pDevice = pHost->GetIDeviceByGUID(pCamera->GetDeviceGUID());
        if (auto* pMorrow = dynamic_cast<calyxdesk::IAbstractMorrowDevice*>(pDevice)) {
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

void CStreamPlayWindow::StopPreview()
{
    if (!m_pInstantPlaybackCamera)
        GotoLiveView(true);
    m_pInstantPlaybackCamera = nullptr;
    if (m_iOnScreenMode != 0 && m_iOnScreenMode != kBallLinkageMode)
        m_iOnScreenMode = 0;
    if (m_pMenuMgr)
        m_pMenuMgr->SetEagleViewState(false);
    m_pEagleEye->Close();
    SetTemperatureDisplay(false);
    if (m_pMenuMgr)
        m_pMenuMgr->SetTemperatureDisplayState(false);
    if (m_pController) {
        CLiveViewController::StopManualThermometry(m_pManualThermometryData.get());
        m_pController->StopPreview();
    }
    // The rules belong to the stopped camera: a press must not delete their ids on the next one.
    m_mapManualRules.clear();
    m_mapRealRects.clear();
}

bool CStreamPlayWindow::StartPlayback()
{
    if (!m_pController)
        return false;
    calyxdesk::ICamera* pCamera = LiveCamera() ? LiveCamera() : m_pInstantPlaybackCamera;
    if (!pCamera)
        return false;
    // The playback display window comes with the playback side. Until then no playback
    // starts, so neither the range (RangeFromPlugin, RangeUpTo) nor the device's time is read.
    return false;
}

// ---- eagle eye ------------------------------------------------------------------

bool CStreamPlayWindow::IsSupportFishEyeAndEagle() const
{
    if (QString::fromLatin1(Sonivar::SonivarLibVersion()).contains(QLatin1String("Win64")))
        return m_pController && m_pController->Preview() && m_pController->Preview()->IsSupportFishEyeAndEagleFuc();
    return false;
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

void CStreamPlayWindow::OnEZoomControl(float fLefPer, float fTopPer, float fRightPer, float fBottomPer)
{
    if (m_pController)
        m_pController->SetDisplayRegion(fLefPer, fTopPer, fRightPer, fBottomPer);
}

void CStreamPlayWindow::OnRestoreMouseCursor() { setCursor(Qt::ArrowCursor); }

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

void CStreamPlayWindow::SetTemperatureDisplay(bool bOn)
{
    if (bOn) {
        if (!m_pThermometricData || !m_pController || !LiveCamera())
            return;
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
    if (iChosen == iOld) {
        Notice(tr("Save successful."));
        return;
    }
    pCamera->SetLinkedDoorID(iChosen);
    Notice(tr("Save successful. It will take effect after reconnecting."));
}

} // namespace CalyxPlayWindow
