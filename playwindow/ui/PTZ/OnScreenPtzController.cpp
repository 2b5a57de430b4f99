/*
 * Turns mouse and wheel input over a live picture into camera moves, digital zoom, 3D positioning,
 * tracking, ball linkage and manual thermometry, and draws the matching figures. SetOnScreenMode
 * leaves the old mode before entering the new one, and the mode then decides how press, move and
 * release are read. Results go out as signals, while the menu and the panel are told directly.
 * Drag points, rules and display size are written under m_mutex, because DrawOnHDC runs on another
 * thread and works from a snapshot taken under that mutex. Shape signals are emitted after the
 * mutex is released.
 */
#include "OnScreenPtzController.h"

#include <thermometry/LiveManualThermometryData.h>
#include <thermometry/ThermometryBlock.h>
#include <ui/LiveViewMenuMgr.h>
#include <ui/OverlayLineDrawer.h>

#include <calyxguitoolkit/TextConvert.h>

#include <QEvent>
#include <QMetaType>
#include <QMutexLocker>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <string>

namespace CalyxPlayWindow {

namespace {

constexpr int kThinPenWidth = 1;
constexpr int kThickPenWidth = 2;
constexpr int kLabelWidth = 100;
// The free height that is tested beside a point before a label goes there; it is larger than
// either label height.
constexpr int kLabelRoom = 50;
constexpr int kHdcLabelHeight = 30;
constexpr int kSharpLabelHeight = 17;
constexpr int kLabelFontHeight = 20;
constexpr int kLabelFontWidth = 10;
// Negative, so a resting press point lies above and to the left of the picture's origin.
constexpr int kOffscreenMarker = -26;
// Zoom fractions closer than this to 0 or 1 count as lying on the picture's edge.
constexpr float kBorderEpsilon = 0.001f;

constexpr int kRuleShapePoint = 0;
constexpr int kRuleShapeLine = 1;
constexpr int kRuleShapeRegion = 2;
constexpr uint8_t kUnitCelsius = 0;
constexpr uint8_t kUnitFahrenheit = 1;
constexpr uint8_t kUnitKelvin = 2;

const char* const kCursorFolder = ":/CalyxDesk/PTZ/Images/Public/Component/PTZ/";
constexpr int kEZoomHotSpot = 11;
constexpr int k3DHotSpot = 14;

// Rows top to bottom, columns left to right.
constexpr CPTZControlWnd::PtzControlType kZones[3][3] = {
    {CPTZControlWnd::PTZ_UP_LEFT, CPTZControlWnd::PTZ_UP, CPTZControlWnd::PTZ_UP_RIGHT},
    {CPTZControlWnd::PTZ_LEFT, CPTZControlWnd::PTZ_AUTO_PAN, CPTZControlWnd::PTZ_RIGHT},
    {CPTZControlWnd::PTZ_DOWN_LEFT, CPTZControlWnd::PTZ_DOWN, CPTZControlWnd::PTZ_DOWN_RIGHT},
};

// 0 before the first third, 2 after the second, else 1.
int Third(int iPos, int iStart, int iLength)
{
    // Integer division puts the rounding rest into the last third. For a start of 0 and a length
    // of 100, positions up to 32 give 0, 33 to 66 give 1, and 67 onwards give 2.
    if (iPos < iStart + iLength / 3)
        return 0;
    if (iPos > iStart + iLength / 3 + iLength / 3)
        return 2;
    return 1;
}

Sonivar::Sharp MakeShape(int iKind, int iColor, const QPoint& a, const QPoint& b)
{
    Sonivar::Sharp shape;
    shape.iType = iKind;
    shape.byFill = iKind == Sonivar::Sharp::FilledDot ? 1 : 0;
    shape.iColor = iColor;
    // The two points are opposite corners of the shape's box, for a dot as well as for a
    // rectangle.
    shape.vcPoints = {{a.x(), a.y()}, {b.x(), b.y()}};
    return shape;
}

RECT NormalizedBox(int x1, int y1, int x2, int y2)
{
    // Labels flip to the left or upwards near an edge, so corners arrive in either order. (300,
    // 200) and (200, 170) become left 200, top 170, right 300, bottom 200.
    return RECT{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// The label's columns beside a four-point rule, shared by both drawings.
void FourPointLabelColumns(const QPoint& p0, const QPoint& p2, int iWidth, int& x, int& x2)
{
    // The label goes right of corner p2, else left of p0, else inside the rule against p2. In a
    // picture 640 wide, p2.x = 600 has no room on the right: p0.x = 500 gives columns 400 to 500,
    // while p0.x = 50 gives 500 to 600.
    x = p2.x();
    x2 = p2.x() + kLabelWidth;
    if (p2.x() + kLabelWidth > iWidth) {
        x2 = p0.x() - kLabelWidth;
        x = p0.x();
        if (p0.x() - kLabelWidth < 0) {
            x2 = p2.x() - kLabelWidth;
            x = p2.x();
        }
    }
}

RECT FourPointLabelBox(const QPolygon& polygon, int iWidth, int iHeight, int iLabelHeight)
{
    const QPoint p0 = polygon.at(0);
    const QPoint p2 = polygon.at(2);
    int x = 0;
    int x2 = 0;
    FourPointLabelColumns(p0, p2, iWidth, x, x2);
    // Below p2 first, else down from p0's height, else above p2. With height 480 and a label of
    // 30, p2.y = 450 leaves no room below: p0.y = 300 gives rows 300 to 330, and p0.y = 20 gives
    // 420 to 450.
    int y = p2.y();
    int y2 = p2.y() + iLabelHeight;
    if (p2.y() + kLabelRoom > iHeight) {
        if (p0.y() - kLabelRoom < 0) {
            y = p2.y();
            y2 = p2.y() - iLabelHeight;
        } else {
            y = p0.y();
            y2 = p0.y() + iLabelHeight;
        }
    }
    return NormalizedBox(x2, y2, x, y);
}

RECT HdcLabelBox(const QPolygon& polygon, int iWidth, int iHeight)
{
    if (polygon.size() != 1)
        return FourPointLabelBox(polygon, iWidth, iHeight, kHdcLabelHeight);
    const QPoint p = polygon.at(0);
    const int x2 = p.x() + kLabelWidth > iWidth ? p.x() - kLabelWidth : p.x() + kLabelWidth;
    // A single point's label runs 50 down, 30 up near the bottom, or 30 down near the top. In a
    // height of 480, y = 200 ends at 250, y = 450 at 420 and y = 20 at 50.
    int y2 = p.y() + kLabelRoom;
    if (p.y() + kLabelRoom > iHeight)
        y2 = p.y() - kHdcLabelHeight;
    else if (p.y() - kLabelRoom < 0)
        y2 = p.y() + kHdcLabelHeight;
    return NormalizedBox(p.x(), p.y(), x2, y2);
}

RECT SharpLabelBox(const QPolygon& polygon, int iWidth, int iHeight)
{
    if (polygon.size() != 1)
        return FourPointLabelBox(polygon, iWidth, iHeight, kSharpLabelHeight);
    const QPoint p = polygon.at(0);
    const int x2 = iWidth < p.x() + kLabelWidth ? p.x() - kLabelWidth : p.x() + kLabelWidth;
    // The room test still uses 50 although the label is 17 high: in a height of 480, y = 440
    // already flips and the box covers 423 to 440.
    const int y2 = iHeight < p.y() + kLabelRoom ? p.y() - kSharpLabelHeight : p.y() + kSharpLabelHeight;
    return NormalizedBox(p.x(), p.y(), x2, y2);
}


// Draws one frame's figures with the controller's pens and brush.
class CFrameDrawer
{
public:
    // The handles are borrowed from the controller, which deletes them. m_lines puts the context's
    // own pen and brush back when this object goes, so the drawer must end before the context is
    // given up.
    CFrameDrawer(HDC hDc, HPEN hGreyPen, HPEN hGreyPenThick, HPEN hRedPen, HBRUSH hRedBrush)
        : m_lines(hDc), m_hGreyPen(hGreyPen), m_hGreyPenThick(hGreyPenThick), m_hRedPen(hRedPen), m_hRedBrush(hRedBrush)
    {
    }

    void TwoPenRect(const QPoint& ptStart, const QPoint& ptEnd)
    {
        // The two sides that meet at the start are thin, the two that meet at the end are thick,
        // so the look follows the direction of the drag.
        m_lines.SelectPen(m_hGreyPen);
        m_lines.Line(ptStart, QPoint(ptStart.x(), ptEnd.y()));
        m_lines.Line(ptStart, QPoint(ptEnd.x(), ptStart.y()));
        m_lines.SelectPen(m_hGreyPenThick);
        m_lines.Line(ptEnd, QPoint(ptEnd.x(), ptStart.y()));
        m_lines.Line(ptEnd, QPoint(ptStart.x(), ptEnd.y()));
    }
    void RedCross(const QPoint& ptCentre)
    {
        m_lines.SelectPen(m_hRedPen);
        m_lines.Line(QPoint(ptCentre.x(), ptCentre.y() - COnScreenPtzController::kCrossArm),
                     QPoint(ptCentre.x(), ptCentre.y() + COnScreenPtzController::kCrossArm));
        m_lines.Line(QPoint(ptCentre.x() - COnScreenPtzController::kCrossArm, ptCentre.y()),
                     QPoint(ptCentre.x() + COnScreenPtzController::kCrossArm, ptCentre.y()));
    }
    void RedRect(const QPoint& p0, const QPoint& p2)
    {
        m_lines.SelectPen(m_hRedPen);
        m_lines.Frame(p0, p2);
    }
    // The marker's box centred on ptCentre.
    void RedDot(const QPoint& ptCentre, const QRect& rcMarker)
    {
        m_lines.SelectPen(m_hRedPen);
        // Ellipse outlines with the selected pen and fills with the selected brush, so both must
        // be red for a solid dot.
        m_lines.SelectBrush(m_hRedBrush);
        // Half the size is taken off on both axes to centre the box. A null marker, as set when
        // the pointer leaves, has width and height 0 and gives an empty box.
        const int iLeft = ptCentre.x() - rcMarker.width() / 2;
        const int iTop = ptCentre.y() - rcMarker.height() / 2;
        Ellipse(m_lines.Dc(), iLeft, iTop, iLeft + rcMarker.width(), iTop + rcMarker.height());
    }

private:
    COverlayLineDrawer m_lines;
    HPEN m_hGreyPen = nullptr;
    HPEN m_hGreyPenThick = nullptr;
    HPEN m_hRedPen = nullptr;
    HBRUSH m_hRedBrush = nullptr;
};

} // namespace

COnScreenPtzController::COnScreenPtzController(QObject* pDisplayWidget, CLiveViewMenuMgr* pLiveMenu, QObject* pParent)
    : QObject(pParent), m_pDisplayWidget(pDisplayWidget), m_pLiveMenu(pLiveMenu)
{
    // Queued connections copy their arguments by registered type, so signals with these types
    // could not cross threads without this.
    qRegisterMetaType<CPTZControlWnd::PtzControlType>("CPTZControlWnd::PtzControlType");
    qRegisterMetaType<QVector<Sonivar::Sharp>>("QVector<Sonivar::Sharp>");
    // Created once and kept until the destructor, so DrawOnHDC selects ready objects instead of
    // making pens and a brush for each frame.
    m_hGreyPen = CreatePen(PS_SOLID, kThinPenWidth, kGreyThinColor);
    m_hGreyPenThick = CreatePen(PS_SOLID, kThickPenWidth, kGreyThickColor);
    m_hRedPen = CreatePen(PS_SOLID, kThinPenWidth, kRedColor);
    m_hRedBrush = CreateSolidBrush(kRedColor);
    if (m_pLiveMenu) {
        m_pLiveMenu->SetWindowPTZState(false);
        m_pLiveMenu->SetEZoomState(false);
    }
    // eventFilter depends on this to see the pointer enter and leave the widget.
    if (m_pDisplayWidget)
        m_pDisplayWidget->installEventFilter(this);
}

COnScreenPtzController::~COnScreenPtzController()
{
    // DrawOnHDC selects these handles on the drawing thread, so drawing must have ended before the
    // controller is destroyed.
    DeleteObject(m_hGreyPen);
    DeleteObject(m_hGreyPenThick);
    DeleteObject(m_hRedPen);
    DeleteObject(m_hRedBrush);
}

// ---- wiring and setters ----

void COnScreenPtzController::SetPTZControlWnd(CPTZControlWnd* pPanel)
{
    // The old panel is cut off first. Otherwise it could still switch modes here, and setting the
    // same panel twice would run each slot twice per signal. Passing null just detaches.
    if (m_pPanel) {
        disconnect(m_pPanel, &CPTZControlWnd::SignalPTZWndClosed, this, &COnScreenPtzController::OnPTZCtrlWndClose);
        disconnect(m_pPanel, &CPTZControlWnd::SignalOpen3DPos, this, &COnScreenPtzController::On3DPositionChange);
        disconnect(m_pPanel, &CPTZControlWnd::SignalOpenManualTrack, this,
                   &COnScreenPtzController::OnManualTrackChange);
    }
    m_pPanel = pPanel;
    if (!m_pPanel)
        return;
    connect(m_pPanel, &CPTZControlWnd::SignalPTZWndClosed, this, &COnScreenPtzController::OnPTZCtrlWndClose);
    connect(m_pPanel, &CPTZControlWnd::SignalOpen3DPos, this, &COnScreenPtzController::On3DPositionChange);
    connect(m_pPanel, &CPTZControlWnd::SignalOpenManualTrack, this, &COnScreenPtzController::OnManualTrackChange);
}

void COnScreenPtzController::SetVideoRect(const QRect& rcVideo) { m_rcVideo = rcVideo; }
void COnScreenPtzController::SetClickableRect(const QRect& rcClickable) { m_rcClickable = rcClickable; }

void COnScreenPtzController::SetDisplaySize(int iWidth, int iHeight)
{
    // Label placement and rule scaling use both values together, so they change under one lock and
    // the drawing thread cannot see a new width with an old height.
    QMutexLocker locker(&m_mutex);
    m_iDisplayWidth = iWidth;
    m_iDisplayHeight = iHeight;
}

void COnScreenPtzController::SetLastMode(int iMode) { m_iLastMode = iMode; }
void COnScreenPtzController::SetManualTherType(int iType) { m_iManualTherType = iType; }
void COnScreenPtzController::SetManualTherRuleId(int iRuleId) { m_iRuleId = iRuleId; }
void COnScreenPtzController::SetKeepManualTherRules(bool bKeep) { m_bKeepRules = bKeep; }
void COnScreenPtzController::SetShowManualTherRules(bool bShow) { m_bShowRules = bShow; }

void COnScreenPtzController::SetEZoomRect(float fLeft, float fTop, float fRight, float fBottom)
{
    // The edges are fractions of the picture: 0, 0, 1, 1 is the whole of it and 0.25, 0.25, 0.75,
    // 0.75 is its middle. These values are stored without a signal; UpdateEZoom sends them.
    m_fLeft = fLeft;
    m_fTop = fTop;
    m_fRight = fRight;
    m_fBottom = fBottom;
}

void COnScreenPtzController::ResetEZoom() { SetEZoomRect(0.f, 0.f, 1.f, 1.f); }

bool COnScreenPtzController::IsRestorableMode(int iMode)
{
    // These are the two modes that the panel's slots record in m_iLastMode.
    return iMode == Mode3DPosition || iMode == ModeManualTrack;
}

// ---- read-outs ----

int COnScreenPtzController::GetOnScreenMode() const { return m_iMode; }
bool COnScreenPtzController::IsDragging() const { return m_bDragging; }

QRect COnScreenPtzController::GetMarkerRect() const
{
    QMutexLocker locker(&m_mutex);
    return m_rcMarker;
}

void COnScreenPtzController::GetEZoomRect(float& fLeft, float& fTop, float& fRight, float& fBottom) const
{
    fLeft = m_fLeft;
    fTop = m_fTop;
    fRight = m_fRight;
    fBottom = m_fBottom;
}

QMap<int, QPolygon> COnScreenPtzController::GetManualTherPolygons() const
{
    QMutexLocker locker(&m_mutex);
    return m_mapRulePolygons;
}

QVector<Sonivar::Sharp> COnScreenPtzController::GetSharps() const
{
    QMutexLocker locker(&m_mutex);
    return m_vcSharps;
}

// ---- mode switching ----

void COnScreenPtzController::SetMode(int iMode)
{
    // The lock covers just the assignment, for SnapshotForDrawing on the other thread. LeaveMode
    // and EnterMode stay outside it because they call the panel and the menu and emit signals.
    QMutexLocker locker(&m_mutex);
    m_iMode = iMode;
}

void COnScreenPtzController::ResetZoomRect() { m_rcZoom = m_rcVideo; }

void COnScreenPtzController::ClearDrag()
{
    QMutexLocker locker(&m_mutex);
    // With both points equal and dragging off, DrawOnHDC has no rubber band left to draw.
    m_bDragging = false;
    m_ptDragStart = QPoint(0, 0);
    m_ptDragEnd = QPoint(0, 0);
}

void COnScreenPtzController::SetOnScreenMode(int iMode, bool bOpen)
{
    // A value outside the known modes changes nothing, not even when closing.
    if (iMode < ModeNone || iMode > ModeManualThermometry)
        return;
    if (bOpen) {
        // Opening the current mode again returns before LeaveMode, so a running move is not
        // stopped and a digital zoom is not reset.
        if (iMode == m_iMode)
            return;
        // m_iMode still names the old mode while it is being left, so a slot called directly by
        // these signals sees the old mode.
        LeaveMode(m_iMode);
        SetMode(iMode);
        EnterMode(iMode);
    } else {
        // Closing ends whatever mode is current; iMode just has to be in range.
        LeaveMode(m_iMode);
        SetMode(ModeNone);
    }
    ResetZoomRect();
}

void COnScreenPtzController::LeaveMode(int iMode)
{
    switch (iMode) {
    case ModeWindowPtz:
        if (m_pLiveMenu)
            m_pLiveMenu->SetWindowPTZState(false);
        m_bPtzMoving = false;
        // True as the second argument is what a button release sends to end a move. The direction
        // is PTZ_UP whichever way the camera was going.
        emit SignalOnScreenPtzCtrl(CPTZControlWnd::PTZ_UP, true, false);
        emit SignalRestoreMouseCursor();
        break;
    case ModeDigitalZoom:
        // Leaving digital zoom also brings the whole picture back, so the next mode's points are
        // not read against a zoomed region.
        SetDigitalZoom(false);
        break;
    case Mode3DPosition:
        if (m_pPanel)
            m_pPanel->Set3DPositionOpen(false);
        emit SignalRestoreMouseCursor();
        break;
    case ModeManualTrack:
        if (m_pPanel)
            m_pPanel->SetManualTrackOpen(false);
        emit SignalRestoreMouseCursor();
        break;
    case ModeBallLinkage:
        if (m_pPanel)
            m_pPanel->SetBallLinkageOpen(false);
        // The menu and the linkage status change as a pair, and so need both objects; the panel's
        // own switch above needs just the panel.
        if (m_pLiveMenu && m_pPanel) {
            m_pLiveMenu->SetBallLinkageState(false);
            m_pPanel->SetLinkageStatus(false);
        }
        emit SignalRestoreMouseCursor();
        break;
    case ModeManualThermometry:
        emit SignalRestoreMouseCursor();
        break;
    default:
        break;
    }
}

void COnScreenPtzController::EnterMode(int iMode)
{
    // Manual thermometry has no entry step and falls to the default. The other modes mark
    // themselves as open in the menu or the panel.
    switch (iMode) {
    case ModeWindowPtz:
        if (m_pLiveMenu)
            m_pLiveMenu->SetWindowPTZState(true);
        break;
    case ModeDigitalZoom:
        if (m_pLiveMenu)
            m_pLiveMenu->SetEZoomState(true);
        break;
    case Mode3DPosition:
        if (m_pPanel)
            m_pPanel->Set3DPositionOpen(true);
        break;
    case ModeManualTrack:
        if (m_pPanel)
            m_pPanel->SetManualTrackOpen(true);
        break;
    case ModeBallLinkage:
        if (m_pPanel)
            m_pPanel->SetBallLinkageOpen(true);
        if (m_pLiveMenu && m_pPanel) {
            m_pLiveMenu->SetBallLinkageState(true);
            m_pPanel->SetLinkageStatus(true);
        }
        break;
    default:
        break;
    }
}

void COnScreenPtzController::SetDigitalZoom(bool bOpen)
{
    if (bOpen) {
        if (m_pLiveMenu)
            m_pLiveMenu->SetEZoomState(true);
        return;
    }
    if (m_pLiveMenu)
        m_pLiveMenu->SetEZoomState(false);
    // The pixel rectangle and the fractions are two forms of the same region, so both go back to
    // the whole picture together.
    m_rcZoom = m_rcVideo;
    // A reset is sent as 1, 1, 0, 0 while the stored region becomes 0, 0, 1, 1. Receivers see left
    // greater than right in this case.
    emit SignalEZoomCtrl(1.f, 1.f, 0.f, 0.f);
    ResetEZoom();
    emit SignalRestoreMouseCursor();
}

void COnScreenPtzController::Set3DPosition(bool bOpen)
{
    // Just the panel and the cursor change here, as in SetManualTrack and SetBallLinkage. m_iMode
    // keeps its value; SetOnScreenMode is what switches it.
    if (m_pPanel)
        m_pPanel->Set3DPositionOpen(bOpen);
    if (!bOpen)
        emit SignalRestoreMouseCursor();
}

void COnScreenPtzController::SetManualTrack(bool bOpen)
{
    if (m_pPanel)
        m_pPanel->SetManualTrackOpen(bOpen);
    if (!bOpen)
        emit SignalRestoreMouseCursor();
}

void COnScreenPtzController::SetBallLinkage(bool bOpen)
{
    if (m_pPanel)
        m_pPanel->SetBallLinkageOpen(bOpen);
    if (!bOpen)
        emit SignalRestoreMouseCursor();
}

void COnScreenPtzController::SetWindowPtz(bool bOpen)
{
    if (m_pLiveMenu)
        m_pLiveMenu->SetWindowPTZState(bOpen);
    if (bOpen)
        return;
    m_bPtzMoving = false;
    // Outside window PTZ no command goes out, so closing it from another mode does not touch the
    // camera.
    if (m_iMode == ModeWindowPtz)
        emit SignalOnScreenPtzCtrl(CPTZControlWnd::PTZ_UP, true, false);
    emit SignalRestoreMouseCursor();
}

void COnScreenPtzController::RestoreMouseCursor(bool bRestore)
{
    if (!bRestore)
        emit SignalRestoreMouseCursor();
}

void COnScreenPtzController::On3DPositionChange(bool bOpen)
{
    if (bOpen) {
        // A panel signal takes the same path as a direct switch, so the previous mode is left in
        // order before this one is recorded as the last mode.
        SetOnScreenMode(Mode3DPosition, true);
        m_iLastMode = Mode3DPosition;
    } else if (m_iMode == Mode3DPosition) {
        // A close from the panel also forgets the mode to restore. If another mode is active by
        // now, this branch is skipped and that mode goes on.
        m_iLastMode = ModeNone;
        if (m_pPanel)
            m_pPanel->Set3DPositionOpen(false);
        emit SignalRestoreMouseCursor();
        SetMode(ModeNone);
        ResetZoomRect();
    }
    // Runs on a close in whatever mode is active, so a half-finished drag does not stay on the
    // picture.
    if (!bOpen)
        ClearDrag();
}

void COnScreenPtzController::OnManualTrackChange(bool bOpen)
{
    if (bOpen) {
        SetOnScreenMode(ModeManualTrack, true);
        m_iLastMode = ModeManualTrack;
    } else if (m_iMode == ModeManualTrack) {
        // As for 3D positioning: a close counts just while this mode is current, and it clears
        // m_iLastMode as well as m_iMode.
        m_iLastMode = ModeNone;
        if (m_pPanel)
            m_pPanel->SetManualTrackOpen(false);
        emit SignalRestoreMouseCursor();
        SetMode(ModeNone);
        ResetZoomRect();
    }
    if (!bOpen)
        ClearDrag();
}

void COnScreenPtzController::OnPTZCtrlWndClose()
{
    // Window PTZ and 3D positioning end with the panel. The other modes return before the reset
    // below, so a digital zoom, for example, keeps its region. m_iLastMode stays as it was.
    if (m_iMode == ModeWindowPtz) {
        if (m_pLiveMenu)
            m_pLiveMenu->SetWindowPTZState(false);
        m_bPtzMoving = false;
        emit SignalOnScreenPtzCtrl(CPTZControlWnd::PTZ_UP, true, false);
        emit SignalRestoreMouseCursor();
    } else if (m_iMode == Mode3DPosition) {
        if (m_pPanel)
            m_pPanel->Set3DPositionOpen(false);
        emit SignalRestoreMouseCursor();
    } else {
        return;
    }
    SetMode(ModeNone);
    ResetZoomRect();
}

// ---- geometry ----

int COnScreenPtzController::ZoneAt(const QPoint& ptPos) const
{
    // In a 300 by 300 picture at the origin, (250, 50) lies in column 2 and row 0, which is
    // PTZ_UP_RIGHT. The middle cell is auto pan.
    const int iColumn = Third(ptPos.x(), m_rcVideo.left(), m_rcVideo.width());
    const int iRow = Third(ptPos.y(), m_rcVideo.top(), m_rcVideo.height());
    return kZones[iRow][iColumn];
}

QPoint COnScreenPtzController::ClampToVideo(const QPoint& ptPos) const
{
    // QRect::right() is left + width - 1, so in a picture 640 wide at 0 the result runs from 0 to
    // 639.
    return QPoint(std::max(m_rcVideo.left(), std::min(ptPos.x(), m_rcVideo.right())),
                  std::max(m_rcVideo.top(), std::min(ptPos.y(), m_rcVideo.bottom())));
}

QRect COnScreenPtzController::MapRectToVideo(int iX, int iY, int iWidth, int iHeight) const
{
    const QRect& v = m_rcVideo;
    if (v.width() <= 0 || v.height() <= 0)
        return QRect();
    const float fVW = float(v.width());
    const float fVH = float(v.height());
    // The drag is measured on the zoomed picture, so it is scaled into the region now on show.
    // With a 640 by 480 video at the origin and a zoom of (160, 120, 320, 240), a 64 by 48 drag
    // from (320, 240) maps to (320, 240) with size 32 by 24, before the minimum applies.
    int x = int(float(v.left()) + float(m_rcZoom.x()) + float(iX) / fVW * float(m_rcZoom.width()));
    int y = int(float(v.top()) + float(m_rcZoom.y()) + float(iY) / fVH * float(m_rcZoom.height()));
    // Leaves room for at least kMinZoomPixels to the right and below; the size is raised to the
    // same minimum further down.
    x = std::min(x, v.left() + v.width() - kMinZoomPixels);
    y = std::min(y, v.top() + v.height() - kMinZoomPixels);
    const int w = std::max(int(float(iWidth) / fVW * float(m_rcZoom.width())), kMinZoomPixels);
    const int h = std::max(int(float(iHeight) / fVH * float(m_rcZoom.height())), kMinZoomPixels);
    return QRect(x, y, w, h);
}

bool COnScreenPtzController::IsEZoomAtBorder() const
{
    // Touching one edge is enough, so the whole picture counts as being at the border too.
    return m_fLeft < kBorderEpsilon || m_fTop < kBorderEpsilon || 1.f - m_fRight < kBorderEpsilon ||
           1.f - m_fBottom < kBorderEpsilon;
}

QCursor COnScreenPtzController::GetCursor() const
{
    // An image missing from the resources leaves the arrow.
    auto imageCursor = [](const char* pName, int iHotX, int iHotY) {
        const QPixmap pixmap(QString::fromLatin1(kCursorFolder) + QString::fromLatin1(pName));
        return pixmap.isNull() ? QCursor(Qt::ArrowCursor) : QCursor(pixmap, iHotX, iHotY);
    };
    switch (m_iMode) {
    case ModeWindowPtz: {
        // PTZ_UP_LEFT has no case of its own and relies on this starting value, as does a zone
        // outside the list.
        const char* pName = "PtzUpLeftCursor.png";
        switch (m_iZone) {
        case CPTZControlWnd::PTZ_AUTO_PAN: pName = "PtzAutoCursor.png"; break;
        case CPTZControlWnd::PTZ_UP: pName = "PtzUpCursor.png"; break;
        case CPTZControlWnd::PTZ_UP_RIGHT: pName = "PtzUpRightCursor.png"; break;
        case CPTZControlWnd::PTZ_RIGHT: pName = "PtzRightCursor.png"; break;
        case CPTZControlWnd::PTZ_DOWN_RIGHT: pName = "PtzDownRightCursor.png"; break;
        case CPTZControlWnd::PTZ_DOWN: pName = "PtzDownCursor.png"; break;
        case CPTZControlWnd::PTZ_DOWN_LEFT: pName = "PtzDownLeftCursor.png"; break;
        case CPTZControlWnd::PTZ_LEFT: pName = "PtzLeftCursor.png"; break;
        default: break;
        }
        // -1, -1: the hot spot at the centre.
        return imageCursor(pName, -1, -1);
    }
    case ModeDigitalZoom:
        return imageCursor("EZoom.png", kEZoomHotSpot, kEZoomHotSpot);
    case Mode3DPosition:
        return imageCursor("3DPosition.png", k3DHotSpot, k3DHotSpot);
    case ModeManualTrack:
        return QCursor(Qt::CrossCursor);
    default:
        return QCursor(Qt::ArrowCursor);
    }
}

void COnScreenPtzController::UpdateCursor(const QPoint& ptPos, QCursor& cursor)
{
    // Clamping first gives a pointer outside the picture the nearest zone, so the arrow stays
    // sensible along the edges.
    if (m_iMode == ModeWindowPtz)
        m_iZone = ZoneAt(ClampToVideo(ptPos));
    cursor = GetCursor();
}

// ---- mouse input ----

QVector<Sonivar::Sharp> COnScreenPtzController::MergedWithRules(const Sonivar::Sharp& shape) const
{
    QMutexLocker locker(&m_mutex);
    // With the rules hidden the result is empty and even the new shape is left out.
    if (!m_bShowRules)
        return {};
    QVector<Sonivar::Sharp> shapes = m_vcSharps;
    shapes.append(shape);
    return shapes;
}

bool COnScreenPtzController::MousePressEvent(const QPoint& ptPos, QCursor& cursor)
{
    if (m_iMode == ModeNone)
        return false;
    {
        QMutexLocker locker(&m_mutex);
        m_bDragging = false;
        // Old points are cleared before the area test, so a press that is refused below leaves no
        // earlier drag behind.
        m_ptDragStart = m_ptDragEnd = m_ptPress = m_ptCurrent = QPoint(0, 0);
    }
    const QPoint ptClamped = ClampToVideo(ptPos);
    // The clamped point is tested, so a press just beside the picture counts as one on its edge.
    if (!m_rcClickable.contains(ptClamped))
        return false;

    const QPoint ptHalfMarker(kMarkerSize / 2, kMarkerSize / 2);
    const Sonivar::Sharp dot = MakeShape(Sonivar::Sharp::FilledDot, kDotColor, ptPos - ptHalfMarker,
                                         ptPos + ptHalfMarker);
    switch (m_iMode) {
    case ModeWindowPtz:
        m_iZone = ZoneAt(ptClamped);
        // Relies on the enum's order: every zone must lie between PTZ_AUTO_PAN and PTZ_UP_LEFT for
        // its command to go out.
        if (m_iZone >= CPTZControlWnd::PTZ_AUTO_PAN && m_iZone <= CPTZControlWnd::PTZ_UP_LEFT)
            emit SignalOnScreenPtzCtrl(CPTZControlWnd::PtzControlType(m_iZone), false, false);
        // While this is set, moving into another zone sends that zone's direction.
        m_bPtzMoving = true;
        cursor = GetCursor();
        return true;
    case ModeDigitalZoom:
    case Mode3DPosition: {
        cursor = GetCursor();
        QMutexLocker locker(&m_mutex);
        // Start and end are equal at first, so DrawOnHDC shows no box until the pointer has moved.
        m_ptDragStart = m_ptDragEnd = ptClamped;
        m_bDragging = true;
        return true;
    }
    case ModeManualTrack:
    case ModeBallLinkage:
        {
            QMutexLocker locker(&m_mutex);
            // These modes keep the unclamped position, unlike the two drag modes above.
            m_ptPress = m_ptCurrent = ptPos;
            m_bDragging = true;
        }
        emit SignalDrawDigitalZoom({dot});
        return true;
    case ModeManualThermometry: {
        // Without a chosen figure the press is refused and no drag begins.
        if (m_iManualTherType == ManualTherNone)
            return false;
        {
            QMutexLocker locker(&m_mutex);
            m_ptPress = m_ptCurrent = ptPos;
            m_bDragging = true;
        }
        // Built under the mutex, emitted outside it.
        const QVector<Sonivar::Sharp> shapes = MergedWithRules(dot);
        emit SignalDrawDigitalZoom(shapes);
        return true;
    }
    default:
        return false;
    }
}

bool COnScreenPtzController::MouseMoveEvent(const QPoint& ptPos, QCursor& cursor, bool bLeftButton)
{
    if (m_iMode == ModeNone)
        return false;
    const QPoint ptClamped = ClampToVideo(ptPos);
    switch (m_iMode) {
    case ModeWindowPtz: {
        const int iZone = ZoneAt(ptClamped);
        // A new command goes out when the zone changes, not on each move, so the camera is not
        // flooded while the pointer stays in one zone.
        if (iZone != m_iZone) {
            m_iZone = iZone;
            if (m_bPtzMoving)
                emit SignalOnScreenPtzCtrl(CPTZControlWnd::PtzControlType(iZone), false, false);
        }
        cursor = GetCursor();
        break;
    }
    case ModeDigitalZoom:
    case Mode3DPosition: {
        cursor = GetCursor();
        QPoint ptStart;
        {
            QMutexLocker locker(&m_mutex);
            m_ptDragEnd = ptClamped;
            // The start is copied so that the signal can go out with the mutex free. A directly
            // called slot that reads back through GetSharps, for instance, would otherwise lock it
            // again.
            ptStart = m_ptDragStart;
        }
        if (bLeftButton)
            emit SignalDrawDigitalZoom({MakeShape(Sonivar::Sharp::Rectangle, kRubberBandColor, ptStart, ptClamped)});
        break;
    }
    case ModeManualTrack:
    case ModeBallLinkage: {
        QPoint ptPress;
        bool bDragging = false;
        {
            QMutexLocker locker(&m_mutex);
            m_ptCurrent = ptPos;
            ptPress = m_ptPress;
            bDragging = m_bDragging;
        }
        if (bDragging)
            emit SignalDrawDigitalZoom({MakeShape(Sonivar::Sharp::Rectangle, kRubberBandColor, ptPress, ptPos)});
        break;
    }
    case ModeManualThermometry: {
        QPoint ptPress;
        bool bDragging = false;
        {
            QMutexLocker locker(&m_mutex);
            bDragging = m_bDragging;
            // A point rule follows the pointer. Press and current position stay equal, which makes
            // DrawOnHDC show a cross instead of a box.
            if (m_iManualTherType == ManualTherPoint && bDragging)
                m_ptPress = ptPos;
            m_ptCurrent = ptPos;
            ptPress = m_ptPress;
        }
        // A point needs no rubber band, so no shapes are sent while it is dragged.
        if (m_iManualTherType == ManualTherPoint && bDragging)
            break;
        if (bDragging) {
            const QVector<Sonivar::Sharp> shapes =
                MergedWithRules(MakeShape(Sonivar::Sharp::Rectangle, kThermometryColor, ptPress, ptPos));
            emit SignalDrawDigitalZoom(shapes);
        }
        break;
    }
    default:
        break;
    }
    return true;
}

bool COnScreenPtzController::MouseReleaseEvent(const QPoint& ptPos)
{
    const QRect& v = m_rcVideo;
    switch (m_iMode) {
    case ModeWindowPtz:
        m_bPtzMoving = false;
        // The zone under the release decides, not the one pressed: a press on an arrow let go in
        // the middle sends no stop.
        m_iZone = ZoneAt(ClampToVideo(ptPos));
        // Auto pan keeps running after the button is let go.
        if (m_iZone != CPTZControlWnd::PTZ_AUTO_PAN)
            emit SignalOnScreenPtzCtrl(CPTZControlWnd::PTZ_UP, true, false);
        return true;
    case ModeDigitalZoom:
        {
            QMutexLocker locker(&m_mutex);
            m_bDragging = false;
        }
        ReleaseDigitalZoom();
        return true;
    case Mode3DPosition: {
        QPoint ptStart;
        QPoint ptEnd;
        {
            QMutexLocker locker(&m_mutex);
            m_bDragging = false;
            ptStart = m_ptDragStart;
            ptEnd = m_ptDragEnd;
        }
        // The sizes are divisors below, so an empty video area ends the release here.
        if (v.width() <= 0 || v.height() <= 0)
            return false;
        // Positions become shares of k3DScale: x at half the video's width gives half of k3DScale.
        // Start and end keep their order, so the receiver can tell which way the box was drawn.
        emit Signal3DPosition(ptStart.x() * k3DScale / v.width(), ptStart.y() * k3DScale / v.height(),
                              ptEnd.x() * k3DScale / v.width(), ptEnd.y() * k3DScale / v.height());
        // An empty list takes the rubber band off the picture.
        emit SignalDrawDigitalZoom({});
        return true;
    }
    case ModeManualTrack:
    case ModeBallLinkage: {
        QPoint ptPress;
        {
            QMutexLocker locker(&m_mutex);
            m_bDragging = false;
            if (v.width() <= 0 || v.height() <= 0)
                return false;
            m_ptCurrent = ptPos;
            ptPress = m_ptPress;
        }
        const float fW = float(v.width());
        const float fH = float(v.height());
        // Both modes send shares of the video size: a press at x = 160 in a width of 640 gives
        // 0.25. Start and end are passed unsorted.
        if (m_iMode == ModeManualTrack)
            emit SignalManualTrack(ptPress.x() / fW, ptPress.y() / fH, ptPos.x() / fW, ptPos.y() / fH);
        else
            emit SignalBallLinkage(ptPress.x() / fW, ptPress.y() / fH, ptPos.x() / fW, ptPos.y() / fH, 1);
        emit SignalDrawDigitalZoom({});
        return true;
    }
    case ModeManualThermometry:
        return ReleaseManualThermometry(ptPos);
    default:
        return false;
    }
}

void COnScreenPtzController::ReleaseDigitalZoom()
{
    const QRect& v = m_rcVideo;
    QPoint ptStart;
    QPoint ptEnd;
    {
        QMutexLocker locker(&m_mutex);
        ptStart = m_ptDragStart;
        ptEnd = m_ptDragEnd;
    }
    // Both axes must grow. A plain click, where the points are equal, therefore also takes the
    // reset branch.
    if (ptStart.x() < ptEnd.x() && ptStart.y() < ptEnd.y()) {
        m_rcZoom = MapRectToVideo(ptStart.x(), ptStart.y(), ptEnd.x() - ptStart.x(), ptEnd.y() - ptStart.y());
        if (float(v.width()) * (m_fRight - m_fLeft) < kMinZoomPixels ||
            float(v.height()) * (m_fBottom - m_fTop) < kMinZoomPixels)
            return;
        const float fVW = float(v.width());
        const float fVH = float(v.height());
        // With the video at the origin and 640 by 480 in size, a zoom of (160, 120, 320, 240)
        // gives 0.25, 0.25, 0.75, 0.75.
        const float fL = float(m_rcZoom.x()) / fVW;
        const float fT = float(m_rcZoom.y()) / fVH;
        const float fR = float(m_rcZoom.x() + m_rcZoom.width()) / fVW;
        const float fB = float(m_rcZoom.y() + m_rcZoom.height()) / fVH;
        emit SignalEZoomCtrl(fL, fT, fR, fB);
        // Stored as well as sent, so that the wheel continues from the region the drag chose.
        SetEZoomRect(fL, fT, fR, fB);
    } else {
        // A drag to the left or upwards shows the whole picture again.
        m_rcZoom = v;
        emit SignalEZoomCtrl(1.f, 1.f, 0.f, 0.f);
        ResetEZoom();
    }
    emit SignalDrawDigitalZoom({});
}

bool COnScreenPtzController::ReleaseManualThermometry(const QPoint& ptPos)
{
    QPoint ptPress;
    {
        QMutexLocker locker(&m_mutex);
        m_bDragging = false;
        if (m_rcVideo.width() <= 0 || m_rcVideo.height() <= 0 || m_iManualTherType == ManualTherUnset)
            return false;
        if (m_iManualTherType == ManualTherRegion) {
            // A region without movement since the press is just a click and defines nothing, so
            // the release reports false.
            if (m_ptCurrent == m_ptPress)
                return false;
            m_ptCurrent = ptPos;
        }
        ptPress = m_ptPress;
    }
    switch (m_iManualTherType) {
    case ManualTherPoint:
        emit SignalManualTherData(ptPos.x(), ptPos.y(), ptPos.x(), ptPos.y(), CLiveManualThermometryData::kDrawPoint);
        break;
    case ManualTherRegion:
        // A region that is too small gets the minimum size from the press point. A drag to the
        // left or upwards has a negative difference and ends here too: press (100, 80) and release
        // (60, 200) give the minimum square at (100, 80).
        if (ptPos.x() - ptPress.x() < kMinRegionPixels || ptPos.y() - ptPress.y() < kMinRegionPixels)
            emit SignalManualTherData(ptPress.x(), ptPress.y(), ptPress.x() + kMinRegionPixels,
                                      ptPress.y() + kMinRegionPixels, CLiveManualThermometryData::kDrawRegion);
        else
            emit SignalManualTherData(ptPress.x(), ptPress.y(), ptPos.x(), ptPos.y(), CLiveManualThermometryData::kDrawRegion);
        break;
    default:
        emit SignalManualTherData(0.f, 0.f, 0.f, 0.f, 0);
        break;
    }
    // With the rules hidden DrawSharps empties its list and sends it, which removes the figure
    // just drawn.
    if (!m_bShowRules)
        DrawSharps();
    return true;
}

// ---- wheel zoom ----

void COnScreenPtzController::ZoomInByWheel(const QPoint& ptPos)
{
    const QRect& v = m_rcVideo;
    // The pointer must lie inside the video, which also rules out an empty rectangle before the
    // divisions below.
    if (m_iMode != ModeDigitalZoom || !v.contains(ptPos) || !m_rcClickable.contains(ptPos))
        return;
    const float fx = float(double(ptPos.x() - v.left()) / v.width());
    const float fy = float(double(ptPos.y() - v.top()) / v.height());
    // The edges move in by shares that add up to 1 / kWheelSteps of the region, split by the
    // pointer's position. The spot under the pointer stays in place: at fx = 0.5 both sides give
    // up the same amount, at fx = 0 just the right side moves.
    const float fL = m_fLeft + fx / kWheelSteps * (m_fRight - m_fLeft);
    const float fR = m_fRight - (1.f - fx) / kWheelSteps * (m_fRight - m_fLeft);
    const float fT = m_fTop + fy / kWheelSteps * (m_fBottom - m_fTop);
    const float fB = m_fBottom - (1.f - fy) / kWheelSteps * (m_fBottom - m_fTop);
    // A step that would leave fewer than kMinZoomPixels of the video on either axis is dropped,
    // and the region stays as it was.
    if (float(v.width()) * (fR - fL) < kMinZoomPixels || float(v.height()) * (fB - fT) < kMinZoomPixels)
        return;
    // The new region is just stored; UpdateEZoom must follow for the picture to change.
    SetEZoomRect(fL, fT, fR, fB);
}

void COnScreenPtzController::ZoomOutByWheel(const QPoint& ptPos)
{
    const QRect& v = m_rcVideo;
    if (m_iMode != ModeDigitalZoom || !v.contains(ptPos) || !m_rcClickable.contains(ptPos))
        return;
    float gx = float(double(ptPos.x() - v.left()) / v.width());
    float gy = float(double(ptPos.y() - v.top()) / v.height());
    // One touching edge switches both axes to the anchor rule, so the axis that is still free also
    // stops following the pointer.
    if (IsEZoomAtBorder()) {
        // Against an edge the region grows away from it, not around the cursor.
        auto anchor = [](float fLow, float fHigh) {
            // A share of 0 holds the low edge and lets the high edge take the whole growth; a
            // share of 1 does the opposite. The low edge is tested first, so a range that fills
            // the axis gives 0.
            if (fLow < kBorderEpsilon)
                return 0.f;
            if (fHigh > 1.f - kBorderEpsilon)
                return 1.f;
            if (fHigh == 0.f)
                return 0.f;
            // A range that touches neither end splits the growth by low / high: 0.2 to 0.8 gives
            // 0.25, so a quarter goes to the low side. The test above keeps the divisor from being
            // 0.
            return std::max(0.f, std::min(fLow / fHigh, 1.f));
        };
        gx = anchor(m_fLeft, m_fRight);
        gy = anchor(m_fTop, m_fBottom);
    }
    const float fWidth = m_fRight - m_fLeft;
    const float fHeight = m_fBottom - m_fTop;
    float fL = m_fLeft - gx / kWheelSteps * fWidth;
    float fT = m_fTop - gy / kWheelSteps * fHeight;
    float fR = m_fRight + (1.f - gx) / kWheelSteps * fWidth;
    float fB = m_fBottom + (1.f - gy) / kWheelSteps * fHeight;
    // Catches overshoot as well as near misses: -0.02 and 0.0005 both become 0, and below 1.03
    // becomes 1. Exact edges make the border test reliable on the next step.
    if (fL < kBorderEpsilon)
        fL = 0.f;
    if (fT < kBorderEpsilon)
        fT = 0.f;
    if (fR > 1.f - kBorderEpsilon)
        fR = 1.f;
    if (fB > 1.f - kBorderEpsilon)
        fB = 1.f;
    SetEZoomRect(fL, fT, fR, fB);
}

void COnScreenPtzController::UpdateEZoom()
{
    if (m_iMode != ModeDigitalZoom)
        return;
    const QRect& v = m_rcVideo;
    // Turns the fractions back into pixels, counted from the video's corner. A 640 by 480 video at
    // (10, 20) with the region 0.25 to 0.75 on both axes gives (170, 140) with size 320 by 240.
    m_rcZoom = QRect(int(float(v.left()) + float(v.width()) * m_fLeft), int(float(v.top()) + float(v.height()) * m_fTop),
                     int(float(v.width()) * (m_fRight - m_fLeft)), int(float(v.height()) * (m_fBottom - m_fTop)));
    emit SignalEZoomCtrl(m_fLeft, m_fTop, m_fRight, m_fBottom);
}

// ---- display widget ----

bool COnScreenPtzController::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched == m_pDisplayWidget) {
        if (pEvent->type() == QEvent::Enter) {
            QMutexLocker locker(&m_mutex);
            // Gives the dot its size again after a leave had set the marker to null; the press
            // point waits outside the picture until a button goes down.
            m_rcMarker = QRect(0, 0, kMarkerSize, kMarkerSize);
            m_ptPress = QPoint(kOffscreenMarker, kOffscreenMarker);
        } else if (pEvent->type() == QEvent::Leave) {
            {
                QMutexLocker locker(&m_mutex);
                m_rcMarker = QRect();
                m_ptPress = QPoint(kOffscreenMarker, kOffscreenMarker);
            }
            // Thermometry rules belong to the picture, not to the pointer, so they stay when it
            // leaves. In the other modes the empty list wipes the figure.
            if (m_iMode != ModeManualThermometry)
                emit SignalDrawDigitalZoom({});
        }
    }
    // The base class returns false, so the widget still gets its event.
    return QObject::eventFilter(pWatched, pEvent);
}

// ---- manual thermometry rules ----

void COnScreenPtzController::AddManualTherRule(const PAVO_EX_MANUAL_THERMOMETRY& record)
{
    // The caller must hold m_mutex, since the display size and the polygon map are used here
    // without locking. A record with size 0 counts as unfilled and is skipped.
    if (record.dwSize == 0)
        return;
    const int iRuleId = record.byRuleID;
    const double dW = m_iDisplayWidth;
    const double dH = m_iDisplayHeight;
    using ThermometryBlock::IsZero;
    using ThermometryBlock::ToPixel;
    switch (record.byRuleCalibType) {
    case kRuleShapePoint:
        // A point at 0, 0 is read as not set, so it adds no rule.
        if (IsZero(record.struPoint.fX) && IsZero(record.struPoint.fY))
            return;
        // Coordinates are fractions of the display: 0.5 in a width of 640 is 320 before ToPixel. A
        // later record with the same rule id replaces the earlier one.
        m_mapRulePolygons[iRuleId] = QPolygon({QPoint(ToPixel(dW * record.struPoint.fX),
                                                      ToPixel(dH * record.struPoint.fY))});
        break;
    case kRuleShapeLine:
    case kRuleShapeRegion: {
        // The device's count may exceed the points the record holds.
        const uint32_t uCount = std::min<uint32_t>(record.dwPointNum, PAVO_MANUAL_REGION_POINTS);
        QPolygon polygon;
        for (uint32_t i = 0; i < uCount; ++i) {
            const PAVO_THERMOMETRY_POINT& point = record.struRegionPoint[i];
            // Unset points are left out, so the polygon can have fewer points than the count says.
            // The drawing code gives a figure to polygons of one or four points.
            if (IsZero(point.fX) && IsZero(point.fY))
                continue;
            polygon.append(QPoint(ToPixel(dW * point.fX), ToPixel(dH * point.fY)));
        }
        if (!polygon.isEmpty())
            m_mapRulePolygons[iRuleId] = polygon;
        break;
    }
    default:
        break;
    }
}

void COnScreenPtzController::SetManualTherData(const std::vector<PAVO_EX_MANUAL_THERMOMETRY>& vcRecords)
{
    // One lock covers records and polygons, so the drawing thread cannot pair new temperatures
    // with old figures.
    QMutexLocker locker(&m_mutex);
    m_vcRecords = vcRecords;
    m_mapRulePolygons.clear();
    for (const PAVO_EX_MANUAL_THERMOMETRY& record : m_vcRecords)
        AddManualTherRule(record);
    // The records stay even when the polygons are dropped, so GetTemperatureText still answers for
    // them.
    if (!m_bKeepRules || m_vcRecords.empty())
        m_mapRulePolygons.clear();
}

void COnScreenPtzController::SetManualTherPolygons(const QMap<int, QPolygon>& mapPolygons)
{
    QMutexLocker locker(&m_mutex);
    // Replaces just the figures. Their labels still come from the records of the last
    // SetManualTherData, matched by rule id.
    m_mapRulePolygons = mapPolygons;
}

QString COnScreenPtzController::GetTemperatureText(int iRuleId) const
{
    QMutexLocker locker(&m_mutex);
    return TemperatureTextLocked(iRuleId);
}

QString COnScreenPtzController::TemperatureTextLocked(int iRuleId) const
{
    // Zeroed on purpose for the search below: an id without a record reads as a point in Celsius
    // and gives 0.0 with that unit.
    PAVO_EX_MANUAL_THERMOMETRY record{};
    const auto it = std::find_if(m_vcRecords.begin(), m_vcRecords.end(),
                                 [iRuleId](const PAVO_EX_MANUAL_THERMOMETRY& r) { return r.byRuleID == iRuleId; });
    if (it != m_vcRecords.end())
        record = *it;
    QString strUnit;
    switch (record.byThermometryUnit) {
    case kUnitCelsius: strUnit = tr("degreeC"); break;
    case kUnitFahrenheit: strUnit = tr("degreeF"); break;
    case kUnitKelvin: strUnit = QStringLiteral("K"); break;
    default: break;
    }
    // A point shows its own temperature, a line its highest, both with one decimal: 36.52 becomes
    // 36.5 and the unit. Other shapes, regions included, get an empty text.
    switch (record.byRuleCalibType) {
    case kRuleShapePoint: return QString::number(record.fPointTemperature, 'f', 1) + strUnit;
    case kRuleShapeLine: return QString::number(record.fMaxTemperature, 'f', 1) + strUnit;
    default: return QString();
    }
}

void COnScreenPtzController::DrawSharps()
{
    QVector<Sonivar::Sharp> shapes;
    {
        QMutexLocker locker(&m_mutex);
        // The list is rebuilt from nothing each time. With no rules, or with rules hidden, it
        // stays empty and the signal below clears the picture.
        m_vcSharps.clear();
        if (!m_mapRulePolygons.isEmpty() && m_bShowRules) {
            RECT box{0, 0, 0, 0};
            for (auto it = m_mapRulePolygons.cbegin(); it != m_mapRulePolygons.cend(); ++it) {
                const QPolygon& polygon = it.value();
                if (polygon.size() == 1) {
                    Sonivar::Sharp cross;
                    cross.iType = Sonivar::Sharp::Cross;
                    cross.byFill = 0;
                    cross.iColor = kThermometryColor;
                    cross.vcPoints = {{polygon.at(0).x(), polygon.at(0).y()}};
                    m_vcSharps.append(cross);
                    box = SharpLabelBox(polygon, m_iDisplayWidth, m_iDisplayHeight);
                } else if (polygon.size() == 4) {
                    m_vcSharps.append(
                        MakeShape(Sonivar::Sharp::Rectangle, kThermometryColor, polygon.at(0), polygon.at(2)));
                    box = SharpLabelBox(polygon, m_iDisplayWidth, m_iDisplayHeight);
                }
                Sonivar::Sharp text;
                text.iType = Sonivar::Sharp::Text;
                text.byFill = 0;
                text.iTextFlag = 1;
                // The mutex is already held, so the variant that does not lock is used;
                // GetTemperatureText would lock it a second time.
                text.strText = CalyxGUIToolkit::ConvertFromUnicode(TemperatureTextLocked(it.key()));
                text.vcPoints = {{box.left, box.top}, {box.right, box.bottom}};
                m_vcSharps.append(text);
            }
        }
        // The copy lets the signal go out after the lock ends, and MergedWithRules later adds to
        // the stored list.
        shapes = m_vcSharps;
    }
    emit SignalDrawDigitalZoom(shapes);
}

// ---- drawing (preview library's thread) ----

COnScreenPtzController::DrawState COnScreenPtzController::SnapshotForDrawing() const
{
    QMutexLocker locker(&m_mutex);
    DrawState state;
    state.iMode = m_iMode;
    state.bDragging = m_bDragging;
    state.ptDragStart = m_ptDragStart;
    state.ptDragEnd = m_ptDragEnd;
    state.ptPress = m_ptPress;
    state.ptCurrent = m_ptCurrent;
    state.rcMarker = m_rcMarker;
    state.iWidth = m_iDisplayWidth;
    state.iHeight = m_iDisplayHeight;
    // Polygons and labels are gathered just for thermometry, the one mode that draws them, which
    // keeps the lock short in the others.
    if (m_iMode == ModeManualThermometry) {
        state.mapPolygons = m_mapRulePolygons;
        for (auto it = m_mapRulePolygons.cbegin(); it != m_mapRulePolygons.cend(); ++it)
            state.mapLabels.insert(it.key(), TemperatureTextLocked(it.key()));
    }
    return state;
}

void COnScreenPtzController::DrawOnHDC(HDC hDc)
{
    if (!hDc)
        return;
    // One consistent state per frame, whatever the GUI thread does meanwhile.
    const DrawState state = SnapshotForDrawing();
    CFrameDrawer drawer(hDc, m_hGreyPen, m_hGreyPenThick, m_hRedPen, m_hRedBrush);
    // Serves digital zoom and 3D positioning. A press in the other modes resets these two points
    // to equal values, so no second box appears beside theirs.
    if (state.bDragging && state.ptDragStart != state.ptDragEnd)
        drawer.TwoPenRect(state.ptDragStart, state.ptDragEnd);
    switch (state.iMode) {
    case ModeManualTrack:
    case ModeBallLinkage:
        // Equal points mean a press without movement, shown as a dot. Once the pointer has moved,
        // a box appears while the drag lasts and nothing after it.
        if (state.ptPress == state.ptCurrent)
            drawer.RedDot(state.ptPress, state.rcMarker);
        else if (state.bDragging)
            drawer.TwoPenRect(state.ptPress, state.ptCurrent);
        break;
    case ModeManualThermometry: {
        if (state.ptPress == state.ptCurrent)
            drawer.RedCross(state.ptPress);
        else if (state.bDragging)
            drawer.TwoPenRect(state.ptPress, state.ptCurrent);
        RECT box{0, 0, 0, 0};
        for (auto it = state.mapPolygons.cbegin(); it != state.mapPolygons.cend(); ++it) {
            const QPolygon& polygon = it.value();
            if (polygon.size() == 1) {
                drawer.RedCross(polygon.at(0));
                box = HdcLabelBox(polygon, state.iWidth, state.iHeight);
            } else if (polygon.size() == 4) {
                drawer.RedRect(polygon.at(0), polygon.at(2));
                box = HdcLabelBox(polygon, state.iWidth, state.iHeight);
            }
            // The label text was made with the snapshot, so no lock is needed while drawing.
            DrawTextOnHDC(hDc, box, state.mapLabels.value(it.key()));
        }
        break;
    }
    default:
        break;
    }
}

void COnScreenPtzController::DrawTextOnHDC(HDC hDc, const RECT& rcBox, const QString& strText)
{
    // Fields left at zero let GDI choose its defaults for face and weight; just the cell size is
    // fixed.
    LOGFONTW logFont{};
    logFont.lfHeight = kLabelFontHeight;
    logFont.lfWidth = kLabelFontWidth;
    const HFONT hFont = CreateFontIndirectW(&logFont);
    const HGDIOBJ hOldFont = SelectObject(hDc, hFont);
    SetTextColor(hDc, kLabelColor);
    // Without this the text would be drawn on a filled background and hide the video behind it.
    SetBkMode(hDc, TRANSPARENT);
    const std::wstring strWide = strText.toStdWString();
    // DrawTextW takes a rectangle it may change, so it gets a copy. The length of -1 makes it read
    // up to the closing zero.
    RECT rcText = rcBox;
    DrawTextW(hDc, strWide.c_str(), -1, &rcText, DT_CENTER);
    // Selected back first: a font still in the context cannot be deleted.
    if (hOldFont)
        SelectObject(hDc, hOldFont);
    DeleteObject(hFont);
}

} // namespace CalyxPlayWindow
