/*
 * Turns a panoramic preview by small steps that come from dragging, the wheel, pinching, held PTZ
 * controls and an auto scan. Each input becomes four floats that go through Rotate to the
 * controller, and a null controller makes Rotate do nothing. Held controls and the auto scan
 * repeat through single-shot timers that their handlers start again while m_bOn holds. Detach
 * stops both timers before it drops the controller.
 */
#include "EagleEyeView.h"

#include <controller/LiveView/LiveViewController.h>
#include <controller/LiveView/LiveViewDeviceCommands.h>

#include <QTimer>

#include <cstdint>
#include <cstdlib>

namespace CalyxPlayWindow {

namespace {

constexpr int kTimerMs = 30;
constexpr double kWheelDeltaPerStep = 120.0;
constexpr double kWheelZoom = 0.3;
constexpr double kPinchScale = 1200.0;
constexpr double kPi = 3.1415926;
constexpr double kDragHorizontal = 8.0;
constexpr double kDragVertical = 4.0;

// The record the preview library reads a turn from.
struct RotateRecord
{
    float* pTransform;
    int32_t iReserved;
};

float SpeedStep(int iSpeed, float fFactor, float fBase)
{
    // The sign is dropped and a speed outside 1 to 7 gives 0. Speed 4 moves by 4 * 0.00065 =
    // 0.0026 and zooms by 4 * 0.005 + 0.0025 = 0.0225.
    const int s = std::abs(iSpeed);
    return s >= 1 && s <= 7 ? s * fFactor + fBase : 0.f;
}

float MoveStep(int iSpeed) { return SpeedStep(iSpeed, 0.00065f, 0.f); }
float ZoomStep(int iSpeed) { return SpeedStep(iSpeed, 0.005f, 0.0025f); }

} // namespace

CEagleEyeView::CEagleEyeView(CLiveViewController* pController, QObject* pParent)
    : QObject(pParent)
    , m_pController(pController)
    , m_pAutoScanTimer(new QTimer(this))
    , m_pHeldTimer(new QTimer(this))
{
    m_pAutoScanTimer->setSingleShot(true);
    m_pHeldTimer->setSingleShot(true);
    connect(m_pAutoScanTimer, &QTimer::timeout, this, &CEagleEyeView::OnTimerAutoScan);
    connect(m_pHeldTimer, &QTimer::timeout, this, &CEagleEyeView::OnTimerHeldControl);
}

CEagleEyeView::~CEagleEyeView() = default;

void CEagleEyeView::Enter()
{
    if (!m_pController)
        return;
    m_bOn = CLiveViewDeviceCommands::SetEaglePanorama(*m_pController, true);
}

void CEagleEyeView::Exit()
{
    if (!m_pController)
        return;
    // When the device refuses to leave the mode the view counts as on, so input goes on working;
    // Close overrides this.
    if (CLiveViewDeviceCommands::SetEaglePanorama(*m_pController, false)) {
        m_bOn = false;
        m_bDrag = false;
    } else {
        m_bOn = true;
    }
}

void CEagleEyeView::Close()
{
    Exit();
    m_bOn = false;
}

void CEagleEyeView::Detach()
{
    m_pAutoScanTimer->stop();
    m_pHeldTimer->stop();
    m_pController = nullptr;
}

void CEagleEyeView::Rotate(float* pTransform)
{
    if (!m_pController)
        return;
    RotateRecord record{pTransform, 0};
    m_pController->EagleEyeRotate(&record);
}

void CEagleEyeView::Step(float fHorizontal, float fVertical, float fZoom)
{
    float transform[4] = {fHorizontal, fVertical, 0.f, fZoom};
    Rotate(transform);
}

void CEagleEyeView::BeginDrag(const QPoint& ptPress)
{
    m_ptLast = ptPress;
    m_bDrag = true;
}

void CEagleEyeView::DragTo(const QPoint& ptMove, const QSize& sizeArea)
{
    if (!m_bOn || !m_bDrag)
        return;
    const int iWidth = sizeArea.width();
    const int iHeight = sizeArea.height();
    if (iWidth > 0 && iHeight > 0) {
        // The shift is taken as a share of the tile, so tile size does not change the feel: half
        // the width gives 0.5 * 3.1415926 * 8, about 12.57.
        const double dHorizontal = double(ptMove.x() - m_ptLast.x()) / iWidth * kPi * kDragHorizontal;
        const double dVertical = double(ptMove.y() - m_ptLast.y()) / iHeight * kPi * kDragVertical;
        Step(float(dHorizontal), float(dVertical), 0.f);
    }
    // Moves on even when the area is empty, so the next step covers just the latest movement.
    m_ptLast = ptMove;
}

void CEagleEyeView::EndDrag(const QPoint& ptRelease)
{
    if (!m_bDrag || !m_bOn)
        return;
    m_bDrag = false;
    m_ptLast = ptRelease;
}

void CEagleEyeView::Wheel(int iDelta)
{
    // One notch of 120 gives a zoom step of 0.3, two notches back give -0.6.
    if (m_bOn)
        Step(0.f, 0.f, float(iDelta / kWheelDeltaPerStep * kWheelZoom));
}

void CEagleEyeView::Pinch(int iGrowth)
{
    Step(0.f, 0.f, float(iGrowth / kPinchScale));
}

void CEagleEyeView::Control(int iCommand, int iSpeed)
{
    if (!m_bOn)
        return;
    // Clearing first keeps the last command's axes out of this one; an unknown command therefore
    // holds a zero step.
    m_store.fill(0.f);
    m_pHeld = &m_store;
    const float z = ZoomStep(iSpeed);
    const float m = MoveStep(iSpeed);
    Transform& t = *m_pHeld;
    switch (iCommand) {
    case 11: t[3] = z; break;
    case 12: t[3] = -z; break;
    case 21: t[1] = -m; break;
    case 22: t[1] = m; break;
    case 23: t[0] = -m; break;
    case 24: t[0] = m; break;
    case 25: t[0] = -m; t[1] = -m; break;
    case 26: t[0] = m; t[1] = -m; break;
    case 27: t[0] = -m; t[1] = m; break;
    case 28: t[0] = m; t[1] = m; break;
    default: break;
    }
    // The first turn goes out at once below, and the timer repeats it every 30 ms until
    // ControlStop.
    m_pHeldTimer->start(kTimerMs);
    Rotate(m_pHeld->data());
}

void CEagleEyeView::OnTimerHeldControl()
{
    // Returning without a restart ends the repetition once the view is off.
    if (!m_bOn)
        return;
    if (m_pHeld)
        Rotate(m_pHeld->data());
    m_pHeldTimer->start(kTimerMs);
}

void CEagleEyeView::ControlStop()
{
    if (!m_bOn)
        return;
    m_iAutoScanSpeed = 0;
    if (m_pHeld)
        m_pHeld->fill(0.f);
    m_pHeld = nullptr;
    m_pAutoScanTimer->stop();
    m_pHeldTimer->stop();
}

void CEagleEyeView::AutoScan(int iSpeed)
{
    if (!m_bOn)
        return;
    if (iSpeed == 0) {
        m_pAutoScanTimer->stop();
        return;
    }
    m_iAutoScanSpeed = iSpeed;
    m_pAutoScanTimer->start(kTimerMs);
}

void CEagleEyeView::OnTimerAutoScan()
{
    if (!m_bOn)
        return;
    float transform[4] = {MoveStep(m_iAutoScanSpeed), 0.f, 0.f, 0.f};
    Rotate(transform);
    m_pAutoScanTimer->start(kTimerMs);
}

} // namespace CalyxPlayWindow
