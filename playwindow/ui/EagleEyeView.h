#pragma once
// The eagle-eye (panoramic) view of one tile: whether it is on, the drag over the
// picture, the held control's step and the timers that repeat it.

#include <QObject>
#include <QPoint>
#include <QSize>

#include <array>

class QTimer;

namespace CalyxPlayWindow {

class CLiveViewController;

class CEagleEyeView : public QObject
{
    Q_OBJECT
public:
    // What the preview library turns the view by: horizontal, vertical, unused, zoom.
    using Transform = std::array<float, 4>;

    explicit CEagleEyeView(CLiveViewController* pController, QObject* pParent = nullptr);
    ~CEagleEyeView() override;

    bool IsOn() const { return m_bOn; }
    // The held control's step while a control is held, else null.
    const float* HeldTransform() const { return m_pHeld ? m_pHeld->data() : nullptr; }

    void Enter();
    void Exit();
    // The preview stops: the view counts as off even when the device kept it.
    void Close();
    // Stops the timers and forgets the controller: nothing reaches the preview any more.
    void Detach();

    // The tile's input, in the tile's coordinates; the drag only while the view is on.
    void BeginDrag(const QPoint& ptPress);
    void DragTo(const QPoint& ptMove, const QSize& sizeArea);
    void EndDrag(const QPoint& ptRelease);
    void Wheel(int iDelta);
    void Pinch(int iGrowth);

    // The PTZ panel's controls: a direction or zoom code held at a speed, and the auto scan.
    void Control(int iCommand, int iSpeed);
    void ControlStop();
    void AutoScan(int iSpeed);
    void OnTimerAutoScan();
    void OnTimerHeldControl();

private:
    void Rotate(float* pTransform);
    void Step(float fHorizontal, float fVertical, float fZoom);

    CLiveViewController* m_pController = nullptr;
    bool m_bOn = false;
    bool m_bDrag = false;
    QPoint m_ptLast;
    int m_iAutoScanSpeed = 0;
    // The held control's step, one per view: the preview library reads it on every
    // tick, so a store shared between tiles would turn every tile in eagle mode.
    Transform m_store = {0.f, 0.f, 0.f, 0.f};
    Transform* m_pHeld = nullptr;
    QTimer* m_pAutoScanTimer = nullptr;
    QTimer* m_pHeldTimer = nullptr;
};

} // namespace CalyxPlayWindow
