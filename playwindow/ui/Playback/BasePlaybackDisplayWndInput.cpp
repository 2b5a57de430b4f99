// The display window's input: the eagle-eye drag, zoom and pinch, the single-frame wheel
// and the temperature read-out of a press.

#include "BasePlaybackDisplayWnd.h"

#include "DigitalZoomDelegate.h"

#include <controller/Playback/BaseCameraPlaybackController.h>
#include <controller/Playback/PlaybackThermometricData.h>
#include <thermometry/TemperatureTip.h>

#include <calyxguitoolkit/ToolTip.h>
#include <sonivar/PlayerTypes.h>

#include <QLineF>
#include <QMouseEvent>
#include <QTouchEvent>
#include <QWheelEvent>

#include <cmath>

namespace CalyxPlayWindow {

namespace {

constexpr double kPi = 3.1415926;
constexpr double kHorizontalTurns = 8.0;
constexpr double kVerticalTurns = 4.0;
constexpr int kWheelStep = 120;
constexpr double kWheelZoomStep = 0.3;
constexpr float kPinchZoomDivisor = 1200.f;
constexpr int kPinchPoints = 2;

} // namespace

void CBasePlaybackDisplayWnd::RotateEagleEye(float fHorizontal, float fVertical, float fZoom)
{
    CBaseCameraPlaybackController* pController = CameraController();
    if (!pController || !m_bEagleEyeOpened)
        return;
    Sonivar::KESTOSRTransformElement element;
    element.fHorizontal = fHorizontal;
    element.fVertical = fVertical;
    element.fReserved = 0.f;
    element.fZoom = fZoom;
    tagKESTOSRTransformParam param;
    param.pElement = &element;
    param.iReserved = 0;
    pController->EagleEyeRotate(&param);
}

bool CBasePlaybackDisplayWnd::event(QEvent* pEvent)
{
    const QEvent::Type eType = pEvent->type();
    const bool bTouch =
        eType == QEvent::TouchBegin || eType == QEvent::TouchUpdate || eType == QEvent::TouchEnd;
    if (!bTouch || !m_bEagleEyeOpened)
        return CBasePlayDisplayWnd::event(pEvent);
    pEvent->accept();
    if (eType == QEvent::TouchUpdate) {
        const QList<QTouchEvent::TouchPoint> points = static_cast<QTouchEvent*>(pEvent)->touchPoints();
        if (points.size() == kPinchPoints) {
            const double dNow = QLineF(points.at(0).pos(), points.at(1).pos()).length();
            const double dStart = QLineF(points.at(0).startPos(), points.at(1).startPos()).length();
            RotateEagleEye(0.f, 0.f, float(int(dNow - dStart)) / kPinchZoomDivisor);
        }
    }
    return true;
}

void CBasePlaybackDisplayWnd::mousePressEvent(QMouseEvent* pEvent)
{
    CBaseCameraPlaybackController* pController = CameraController();
    if (!pController)
        return;
    m_bEagleEyeOpened = pController->IsEagleEyeState();
    if (m_bEagleEyeOpened) {
        m_ptLast = pEvent->pos();
        m_bEagleDrag = true;
    }
    CPlaybackThermometricData* pHolder = pController->GetPlaybackThermometricData();
    if (!pHolder)
        return;
    m_pThermometricHolder = pHolder;
    int iWidth = 0;
    int iHeight = 0;
    GetPictureSize(&iWidth, &iHeight);
    pHolder->SetSize(iWidth, iHeight);
    const QMap<int, QPolygon> mapRules = pController->GetThermometricData();
    m_bTemperatureDisplay = pController->IsTemperatureDisplay();
    // A window not laid out yet has no picture to read a point of.
    if (m_bTemperatureDisplay && iWidth > 0 && iHeight > 0) {
        Sonivar::TemperatureData data;
        const QPoint ptPress = pEvent->pos();
        if (pController->GetTemperatureData(data, iWidth, iHeight, float(ptPress.x()) / float(iWidth),
                                            float(ptPress.y()) / float(iHeight))) {
            if (data.bFlag)
                CalyxGUIToolkit::CToolTip::ShowText(mapToGlobal(ptPress),
                                                    TemperatureTip::Text(TemperatureTip::FromData(data), TemperatureTip::UnitSign(data.iUnit)), this);
            else
                CalyxGUIToolkit::CToolTip::HideText();
        } else {
            ShowRuleTemperature(mapRules, ptPress);
        }
    }
    CBasePlayDisplayWnd::mousePressEvent(pEvent);
}

void CBasePlaybackDisplayWnd::ShowRuleTemperature(const QMap<int, QPolygon>& mapRules, const QPoint& ptPress)
{
    if (!m_pThermometricHolder)
        return;
    for (auto it = mapRules.constBegin(); it != mapRules.constEnd(); ++it) {
        if (!TemperatureTip::HitShape(it.value()).containsPoint(ptPress, Qt::WindingFill)) {
            CalyxGUIToolkit::CToolTip::HideText();
            continue;
        }
        const Sonivar::TemperatureData data = m_pThermometricHolder->GetRuleText(it.key());
        // From the holder the flag means "no values".
        if (!data.bFlag)
            CalyxGUIToolkit::CToolTip::ShowText(mapToGlobal(ptPress),
                                                TemperatureTip::Text(TemperatureTip::FromData(data), TemperatureTip::UnitSign(data.iUnit)), this);
        return;
    }
}

void CBasePlaybackDisplayWnd::mouseReleaseEvent(QMouseEvent* pEvent)
{
    if (m_bEagleEyeOpened && m_bEagleDrag) {
        m_bEagleDrag = false;
        m_ptLast = pEvent->pos();
        m_ptCurrent = pEvent->pos();
    }
    CBasePlayDisplayWnd::mouseReleaseEvent(pEvent);
}

void CBasePlaybackDisplayWnd::mouseMoveEvent(QMouseEvent* pEvent)
{
    if (m_bEagleEyeOpened && m_bEagleDrag && width() > 0 && height() > 0) {
        m_ptCurrent = pEvent->pos();
        const float fDx = float(m_ptCurrent.x() - m_ptLast.x()) / float(width());
        const float fDy = float(m_ptCurrent.y() - m_ptLast.y()) / float(height());
        RotateEagleEye(float(double(fDx) * kPi * kHorizontalTurns), float(double(fDy) * kPi * kVerticalTurns), 0.f);
        m_ptLast = m_ptCurrent;
    }
    CBasePlayDisplayWnd::mouseMoveEvent(pEvent);
}

void CBasePlaybackDisplayWnd::wheelEvent(QWheelEvent* pEvent)
{
    CBaseCameraPlaybackController* pController = CameraController();
    if (!pController)
        return;
    const QPoint ptAngle = pEvent->angleDelta();
    const bool bVertical = std::abs(ptAngle.y()) >= std::abs(ptAngle.x());
    const int iDelta = bVertical ? ptAngle.y() : ptAngle.x();
    if (m_bEagleEyeOpened)
        RotateEagleEye(0.f, 0.f, float(iDelta / kWheelStep * kWheelZoomStep));
    if (!pController->IsFrame() || IsDrawOpened(CDigitalZoomDelegate::kDrawTypeDigitalZoom))
        return;
    if (bVertical && iDelta < 0)
        pController->Frame();
    CBasePlayDisplayWnd::wheelEvent(pEvent);
}

void CBasePlaybackDisplayWnd::paintEvent(QPaintEvent* pEvent)
{
    CBaseCameraPlaybackController* pController = CameraController();
    if (pController && pController->IsPlaybacking())
        pController->RefreshPlay();
    CBasePlayDisplayWnd::paintEvent(pEvent);
}

} // namespace CalyxPlayWindow
