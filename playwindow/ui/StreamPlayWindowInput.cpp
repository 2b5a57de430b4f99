// The tile's input: pointer, wheel, touch, the bars' events and drag and drop.
#include "StreamPlayWindow.h"

#include "EagleEyeView.h"
#include "PTZ/OnScreenPtzController.h"
#include "Playback/DigitalZoomDelegate.h"
#include "Playback/InstantPlaybackDisplayWnd.h"
#include "StreamPlayStateBar.h"
#include "StreamPlayStateBarSupportTimeSlider.h"
#include "StreamPlayToolBar.h"

#include <thermometry/TemperatureTip.h>
#include <thermometry/ThermometricData.h>

#include <calyxdesk/ICamera.h>
#include <calyxguitoolkit/ToolTip.h>
#include <calyxguitoolkit/Wait.h>
#include <sonivar/PlayerTypes.h>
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

namespace CalyxPlayWindow {

namespace {

// The value of m_iManualThermometryType at which a press deletes rules. Higher values hand the
// press to the on-screen controller, and 0 leaves manual rules alone.
constexpr int kManualCancelType = 1;
// Used twice per wheel step: 100 ms between lens start and stop, then 100 ms of rest. One step
// therefore blocks further turns for about 200 ms, so at most about five steps run per second.
constexpr int kWheelStepMs = 100;
// Set as a dynamic property on the mime data object, not as a mime format. The drop reads it back,
// and an invalid variant there means the drag did not start in mouseMoveEvent.
const char kDragFromProperty[] = "CStreamPlayWindowDragFrom";
const char kDragPixmap[] = ":/CalyxDesk/Tree/Images/Public/Control/Tree/Camera.png";

// Manual rules are deleted by their outline; only a point is widened to be hit at all.
QPolygon ManualHitShape(const QPolygon& outline)
{
    // A polygon of one point encloses no area, so containsPoint could not hit it. Outlines of two
    // or more points are tested exactly as drawn.
    return outline.size() == 1 ? TemperatureTip::HitShape(outline) : outline;
}

} // namespace

bool CStreamPlayWindow::event(QEvent* pEvent)
{
    switch (pEvent->type()) {
    case QEvent::Enter:
        // A tile with neither live view nor playback shows no hover controls. The bar is placed
        // from its current height before the controls are applied.
        if ((m_pController && m_pController->IsPreview()) || IsPlaybackCurrent()) {
            PlaceTimeSliderBar(m_pTimeSliderBar->GetBarHeight());
            ApplyHoverControls();
        }
        break;
    case QEvent::Leave:
        // The tool bar's extension may stand outside the tile: the pointer there still hovers the tile.
        if (!m_pTimeSliderBar->ToolBar()->IsMouseEnterExtend())
            HideHoverControls();
        break;
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        // Returning true matters from TouchBegin on: Qt sends the updates and the end of a touch
        // to a widget that took its beginning. A refused touch goes on to QFrame.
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
    // A touch with one finger, or with three, is still taken while the view is on, but changes
    // nothing.
    if (pEvent->type() == QEvent::TouchUpdate && points.size() == 2) {
        const double d1 = QLineF(points.at(0).pos(), points.at(1).pos()).length();
        // Measured from where the fingers first landed, not from the last update. Fingers landing
        // 100 pixels apart and now 140 apart give Pinch 40; at 150 they give 50, the total so far
        // and not a further 10.
        const double d0 = QLineF(points.at(0).startPos(), points.at(1).startPos()).length();
        m_pEagleEye->Pinch(int(d1 - d0));
    }
    return true;
}

void CStreamPlayWindow::mousePressEvent(QMouseEvent* pEvent)
{
    // Set by eventFilter after it has handled a press on the time-slider bar. The copy Qt passes
    // up from the bar has the same timestamp and is dropped here. The mark is cleared on the first
    // press in either case, so a later press with another time is handled normally.
    if (m_optBarPressTime) {
        const bool bHandled = *m_optBarPressTime == pEvent->timestamp();
        m_optBarPressTime.reset();
        if (bHandled) {
            QWidget::mousePressEvent(pEvent);
            return;
        }
    }
    // Selection comes before the camera test, so a tile without live view can still be selected by
    // a click.
    SetSelected(true);
    calyxdesk::ICamera* pCamera = LiveCamera();
    if (!pCamera)
        return;
    const QPoint ptPress = pEvent->pos();
    const bool bLeft = pEvent->button() == Qt::LeftButton;
    bool bPressGiven = false;
    // The controller works in the live label's coordinates, while the event is in the tile's. It
    // may change the cursor it is handed, so the result is set back on the tile. bPressGiven keeps
    // the manual rule step below from delivering the same press twice.
    const auto givePress = [&] {
        QCursor cursor = this->cursor();
        m_pOnScreenPtz->MousePressEvent(m_pLiveViewWindow->mapFrom(this, ptPress), cursor);
        setCursor(cursor);
        bPressGiven = true;
    };
    const int iMode = OnScreenMode();
    // A playback window drawing its zoom box keeps the press from the drag and the read-out.
    const bool bPlaybackDrawing =
        IsPlaybackCurrent() && m_pPlaybackWnd->IsDrawOpened(CDigitalZoomDelegate::kDrawTypeDigitalZoom);
    // Here the press belongs to an on-screen mode or to the playback zoom box. No drag start is
    // stored, so the following moves cannot turn into a tile drag, and no temperature is read.
    // Buttons other than the left are held back in the same way but are not given to the
    // controller.
    if ((iMode != COnScreenPtzController::ModeNone && IsLiveLabelCurrent()) || bPlaybackDrawing) {
        if (bLeft && IsLiveLabelCurrent()) {
            givePress();
            // Rubber bands are drawn over the frames while the drag lasts.
            if (iMode == COnScreenPtzController::ModeDigitalZoom || iMode == COnScreenPtzController::Mode3DPosition)
                SetOverlayDrawing(true);
        }
    } else {
        // Stored for whichever button was pressed. mouseMoveEvent also requires the left button
        // held and the pointer moved by the system's drag distance before it starts a drag.
        m_ptDragStart = ptPress;
        if (m_bTemperatureDisplay)
            ShowTemperatureTip(ptPress);
    }
    // This runs in addition to the branch above, so the controller may already have had the press.
    if (m_iManualThermometryType == kManualCancelType) {
        if (!m_pManualThermometryData)
            return;
        DeleteManualRulesAt(ptPress);
    } else if (m_iManualThermometryType > kManualCancelType && bLeft && m_pOnScreenPtz) {
        // Point and region rules: the controller has the press once.
        if (!bPressGiven && IsLiveLabelCurrent())
            givePress();
        // The mode is read again instead of reusing iMode, because the controller may have handled
        // the press in between.
        if (OnScreenMode() == COnScreenPtzController::ModeManualThermometry)
            SetOverlayDrawing(true);
    }
    if (m_pEagleEye->IsOn()) {
        // The start stored above is dropped again, so that dragging turns the eagle-eye view
        // instead of picking up the tile.
        m_ptDragStart.reset();
        m_pEagleEye->BeginDrag(ptPress);
    }
    QWidget::mousePressEvent(pEvent);
}

// There are two sources. The controller is asked for the temperature at the pressed point first;
// if that call succeeds, its answer is final. Otherwise the rule areas in m_mapRealRects are
// searched.
void CStreamPlayWindow::ShowTemperatureTip(const QPoint& ptPress)
{
    const QPoint ptGlobal = mapToGlobal(ptPress);
    const QPoint ptArea = ptPress - m_rectDisplay.topLeft();
    const int iWidth = m_rectDisplay.width();
    const int iHeight = m_rectDisplay.height();
    Sonivar::TemperatureData record{};
    // The point is passed as a fraction of the video area. With the area at (0, 60) and 640 by 360
    // in size, a press at (160, 150) becomes (160, 90) in the area and 0.25, 0.25 as fractions. An
    // empty area gives 0 instead of a division by zero.
    const float fX = iWidth > 0 ? float(ptArea.x()) / float(iWidth) : 0.f;
    const float fY = iHeight > 0 ? float(ptArea.y()) / float(iHeight) : 0.f;
    if (m_pController->GetTemperatureData(record, iWidth, iHeight, fX, fY)) {
        // A successful call without the flag has no reading to show: the old tip is removed and
        // the rule areas are not searched.
        if (record.bFlag) {
            CalyxGUIToolkit::CToolTip::ShowText(
                ptGlobal, TemperatureTip::Text(TemperatureTip::FromData(record), TemperatureTip::UnitSign(record.iUnit)),
                this);
        } else {
            CalyxGUIToolkit::CToolTip::HideText();
        }
        return;
    }
    // QMap runs in ascending key order, so where areas overlap the rule with the lowest key is
    // used.
    for (auto it = m_mapRealRects.constBegin(); it != m_mapRealRects.constEnd(); ++it) {
        if (!TemperatureTip::HitShape(it.value()).containsPoint(ptArea, Qt::WindingFill)) {
            CalyxGUIToolkit::CToolTip::HideText();
            continue;
        }
        const CThermometricData::RuleTemperature rule = m_pThermometricData->GetRuleTemperature(it.key());
        // The first area hit ends the search even when its rule is marked invalid; no text is
        // shown then.
        if (!rule.bInvalid) {
            TemperatureTip::Values values;
            values.dMax = rule.fMaxTemperature;
            values.dMin = rule.fMinTemperature;
            values.dAverage = rule.fAverageTemperature;
            values.dDifference = rule.fTemperatureDiff;
            values.dCurrent = rule.fPointTemperature;
            values.iRuleKind = rule.iRuleKind;
            CalyxGUIToolkit::CToolTip::ShowText(ptGlobal, TemperatureTip::Text(values, TemperatureTip::UnitSign(rule.iUnit)),
                                                this);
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
    // The loop runs over a copy, so its iterators stay valid if m_mapManualRules is replaced or
    // changed while rules are being deleted. QMap shares its data implicitly, which makes the copy
    // cheap.
    for (auto it = mapRules.constBegin(); it != mapRules.constEnd(); ++it) {
        if (!ManualHitShape(it.value().polygon).containsPoint(ptArea, Qt::WindingFill))
            continue;
        // A failure is reported with its error code and the loop goes on, so one rule that cannot
        // be deleted does not keep the others under the press.
        if (m_pManualThermometryData->DeleteManualRule(pCamera, it.key())) {
            if (m_pOnScreenPtz)
                m_pOnScreenPtz->SetManualTherRuleId(it.key());
            continue;
        }
        Notice(tr("Delete Rule failed %1.").arg(m_pManualThermometryData->GetLastErrorCode()));
    }
}

void CStreamPlayWindow::mouseMoveEvent(QMouseEvent* pEvent)
{
    const bool bLive = m_pController && m_pController->IsPreview();
    const bool bLeft = pEvent->buttons() & Qt::LeftButton;
    const int iMode = OnScreenMode();
    // Moves without the left button go to the controller even when no mode is on. A left-button
    // move with no mode is the one case that can become a tile drag.
    if (iMode != COnScreenPtzController::ModeNone || !bLeft) {
        // Over a bar the pointer belongs to the bar: plain moves are not the controller's.
        if (bLive && IsLiveLabelCurrent() && !(m_bPointerOverBar && !bLeft)) {
            QCursor cursor = this->cursor();
            m_pOnScreenPtz->MouseMoveEvent(m_pLiveViewWindow->mapFrom(this, pEvent->pos()), cursor, bLeft);
            setCursor(cursor);
            // In delete mode the move ends here and reaches neither the eagle-eye view nor the
            // base class.
            if (iMode == COnScreenPtzController::ModeManualThermometry
                && m_iManualThermometryType == kManualCancelType)
                return;
            // This range test relies on the order of the mode values: a mode inserted between
            // these two would switch the overlay on as well.
            if (iMode >= COnScreenPtzController::ModeManualTrack
                && iMode <= COnScreenPtzController::ModeManualThermometry)
                SetOverlayDrawing(true);
        }
    } else if (bLive && m_ptDragStart && m_bDragEnabled
               && (pEvent->pos() - *m_ptDragStart).manhattanLength() >= QApplication::startDragDistance()) {
        // Tiles of one process exchange places: the drag carries the tile's number, no data.
        auto* pData = new QMimeData;
        // The target tile's dropEvent reads this number and reports it as the tile to exchange
        // with.
        pData->setProperty(kDragFromProperty, m_iPositionNumber);
        auto* pDrag = new QDrag(this);
        // The QDrag takes ownership of the mime data, so it is not deleted here.
        pDrag->setMimeData(pData);
        pDrag->setPixmap(QPixmap(QLatin1String(kDragPixmap)));
        const QPointer<CStreamPlayWindow> pSelf(this);
        pDrag->exec(Qt::MoveAction);
        // The drag runs its own loop: the tile may be gone when it returns.
        if (!pSelf)
            return;
    }
    // The point is in the tile's coordinates, as in BeginDrag and EndDrag. All three must stay in
    // the same system for the drag distance to be right.
    if (bLive)
        m_pEagleEye->DragTo(pEvent->pos(), m_rectDisplay.size());
    QWidget::mouseMoveEvent(pEvent);
}

void CStreamPlayWindow::mouseReleaseEvent(QMouseEvent* pEvent)
{
    const int iMode = OnScreenMode();
    if (iMode != COnScreenPtzController::ModeNone && IsLiveLabelCurrent()) {
        if (pEvent->button() == Qt::LeftButton) {
            m_pOnScreenPtz->MouseReleaseEvent(m_pLiveViewWindow->mapFrom(this, pEvent->pos()));
            // Ends the overlay drawing that the press switched on for these two modes. Other modes
            // keep their overlay after the release.
            if (iMode == COnScreenPtzController::ModeDigitalZoom || iMode == COnScreenPtzController::Mode3DPosition)
                SetOverlayDrawing(false);
        }
        if (iMode == COnScreenPtzController::ModeManualThermometry && m_iManualThermometryType == kManualCancelType)
            return;
    } else {
        // Forgets the press point, so a later move cannot start a drag from it.
        m_ptDragStart.reset();
    }
    if (m_pController && m_pController->IsPreview())
        m_pEagleEye->EndDrag(pEvent->pos());
    QWidget::mouseReleaseEvent(pEvent);
}

void CStreamPlayWindow::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    // Listeners get the position in the live label's coordinates, not in the tile's.
    const QPoint ptLabel = m_pLiveViewWindow->mapFromGlobal(pEvent->globalPos());
    calyxdesk::ICamera* pCamera = LiveCamera();
    // True when Ctrl is held, live view is running and its camera is a zero channel. The signal is
    // still sent without a live camera, with false here.
    const bool bZeroChannel = (pEvent->modifiers() & Qt::ControlModifier) && pCamera
                              && CPublicClientController::Instance()->IsZeroChannel(pCamera);
    emit SignalLiveViewPlayWindowDoubleClick(ptLabel.x(), ptLabel.y(), bZeroChannel);
    QWidget::mouseDoubleClickEvent(pEvent);
}

void CStreamPlayWindow::wheelEvent(QWheelEvent* pEvent)
{
    // A lens step waits with the event loop running: turns meanwhile are dropped, not queued.
    if (m_bWheelBusy) {
        // Ignoring the event lets Qt offer it to the parent widget.
        pEvent->ignore();
        return;
    }
    const QPoint angle = pEvent->angleDelta();
    // The larger axis decides and a tie counts as vertical. A turn of (0, 120) is vertical with
    // 120; (-240, 30) is horizontal with -240, which skips both zooms below but still reaches the
    // eagle-eye view.
    const bool bVertical = qAbs(angle.x()) <= qAbs(angle.y());
    const int iDelta = bVertical ? angle.y() : angle.x();
    if (bVertical && m_pMenuMgr) {
        // Digital zoom comes first: while it is open, the wheel does not move the lens, even if
        // wheel zoom is enabled or the window PTZ is on.
        if (m_pMenuMgr->IsActionOpened(CLiveViewMenuMgr::EZoomAction)) {
            if (m_pOnScreenPtz) {
                const QPoint ptLabel = m_pLiveViewWindow->mapFrom(this, pEvent->position().toPoint());
                if (iDelta > 0)
                    m_pOnScreenPtz->ZoomInByWheel(ptLabel);
                else
                    m_pOnScreenPtz->ZoomOutByWheel(ptLabel);
                m_pOnScreenPtz->UpdateEZoom();
            }
        } else if (CPublicClientController::Instance()->IsEnableWheelControlZoom()
                   || m_pMenuMgr->IsActionOpened(CLiveViewMenuMgr::WindowPTZAction)
                   || (m_pPTZControlWnd
                       && (m_pPTZControlWnd->Is3DPositionOpen() || m_pPTZControlWnd->IsManualTrackOpen()))) {
            // WheelLensStep runs the event loop, in which the tile may be deleted. No member may
            // be touched afterwards without this check.
            const QPointer<CStreamPlayWindow> pSelf(this);
            WheelLensStep(pEvent, iDelta);
            if (!pSelf)
                return;
        }
    }
    if (m_pController && m_pController->IsPreview())
        m_pEagleEye->Wheel(iDelta);
    QFrame::wheelEvent(pEvent);
}

// Turns one wheel event into a short lens move: start, wait, stop, wait. The sign of iDelta gives
// the direction, its size is not used, so a fast turn moves the lens no further than a slow one.
void CStreamPlayWindow::WheelLensStep(QWheelEvent* pEvent, int iDelta)
{
    const CPTZControlWnd::PtzControlType enumZoom = iDelta > 0 ? CPTZControlWnd::PTZ_ZOOM_IN
                                                               : CPTZControlWnd::PTZ_ZOOM_OUT;
    // True lets the operator see a refusal at the start. The second lookup passes false, so the
    // same step does not report it again.
    CPTZControlWnd* pPanel = PanelForCommand(true);
    // Without a started lens move there is nothing to wait for.
    if (!pPanel || !pPanel->PtzControl(enumZoom, false, -1, -1, false, m_pController->GetSkyletSession()))
        return;
    // Set once the lens move has started. The early returns after this point happen when the tile
    // is gone, so a living tile always gets the flag cleared.
    m_bWheelBusy = true;
    const QPointer<CStreamPlayWindow> pSelf(this);
    CalyxGUIToolkit::qWait(kWheelStepMs);
    if (!pSelf) {
        // Taken, so it does not travel on to a parent of the deleted tile.
        pEvent->accept();
        return;
    }
    // The wait ran the event loop: the panel or the preview may have gone meanwhile.
    if (CPTZControlWnd* pStill = PanelForCommand(false))
        pStill->PtzControl(enumZoom, true, -1, -1, false, m_pController->GetSkyletSession());
    // The flag stays set through this second wait, so turns arriving right after the stop are
    // dropped too.
    CalyxGUIToolkit::qWait(kWheelStepMs);
    if (!pSelf) {
        pEvent->accept();
        return;
    }
    m_bWheelBusy = false;
}

// Watches the bars and the close button without taking anything from them: every event still goes
// on to its widget.
bool CStreamPlayWindow::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched == m_pTimeSliderBar || pWatched == m_pStateBar || pWatched == m_pCloseBtn) {
        switch (pEvent->type()) {
        case QEvent::Enter:
            // mouseMoveEvent reads this flag to keep plain moves over a bar away from the
            // controller, which could otherwise change the cursor set here.
            m_bPointerOverBar = true;
            setCursor(Qt::ArrowCursor);
            break;
        case QEvent::Leave:
            m_bPointerOverBar = false;
            break;
        case QEvent::MouseButtonPress:
            if (pWatched == m_pTimeSliderBar) {
                // Pressing the bar selects the tile; the press is given in the tile's coordinates.
                auto* pMouse = static_cast<QMouseEvent*>(pEvent);
                // Just the local position needs mapping. The window and screen positions are the
                // same for the bar and the tile.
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
    // The tile itself also passes this test, so the drag handlers exclude it separately.
    if (auto* pTile = qobject_cast<CStreamPlayWindow*>(pSource))
        return pTile->m_iDragGroup == m_iDragGroup;
    return m_listAcceptedDragSources.contains(pSource);
}

void CStreamPlayWindow::dragEnterEvent(QDragEnterEvent* pEvent)
{
    QObject* pSource = pEvent->source();
    // Qt gives no source for a drag from another application, so such drags are refused. Leaving
    // the event unaccepted also means that no move or drop follows for this tile.
    if (!pSource || pSource == this || !IsAcceptedDragSource(pSource))
        return;
    pEvent->setDropAction(Qt::MoveAction);
    pEvent->accept();
}

void CStreamPlayWindow::dragMoveEvent(QDragMoveEvent* pEvent)
{
    QObject* pSource = pEvent->source();
    // The group is not tested again, because moves follow an entry that was accepted.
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
    // A drag from tile 2 dropped on tile 5 emits (2, 5). The exchange is left to the listener, and
    // the selection is not changed here.
    if (varFrom.isValid()) {
        emit SignalExchangePlayWindow(varFrom.toInt(), m_iPositionNumber);
    } else {
        // The event lives on Qt's side for the duration of this call, so a listener must use it
        // directly and not through a queued connection.
        emit SignalDropEvent(pEvent);
        SetSelected(true);
    }
    pEvent->setDropAction(Qt::MoveAction);
    pEvent->accept();
}

} // namespace CalyxPlayWindow
