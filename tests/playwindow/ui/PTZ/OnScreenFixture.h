#pragma once
// An on-screen PTZ controller over a display widget that forwards its mouse
// and wheel input as the play window does, with a live menu and a PTZ panel.

#include <ui/LiveViewMenuMgr.h>
#include <ui/PTZ/OnScreenPtzController.h>
#include <ui/PTZ/PTZControlWnd.h>

#include <gdi/Gdi.h>
#include <pavosdk/PavoSDK.h>
#include <sonivar/PlayerTypes.h>

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include <cstring>
#include <memory>
#include <vector>

namespace OnScreenTest {

using CalyxPlayWindow::COnScreenPtzController;
using CalyxPlayWindow::CPTZControlWnd;

constexpr int kWheelStep = 120;

// The live label: every press, move, release and wheel step goes to the controller.
class CDisplayWidget : public QWidget
{
public:
    COnScreenPtzController* pController = nullptr;
    bool bLastHandled = false;

protected:
    void mousePressEvent(QMouseEvent* pEvent) override
    {
        QCursor cursor = this->cursor();
        bLastHandled = pController && pController->MousePressEvent(pEvent->pos(), cursor);
        setCursor(cursor);
    }
    void mouseMoveEvent(QMouseEvent* pEvent) override
    {
        QCursor cursor = this->cursor();
        bLastHandled =
            pController && pController->MouseMoveEvent(pEvent->pos(), cursor, pEvent->buttons() & Qt::LeftButton);
        setCursor(cursor);
    }
    void mouseReleaseEvent(QMouseEvent* pEvent) override
    {
        bLastHandled = pController && pController->MouseReleaseEvent(pEvent->pos());
    }
    void wheelEvent(QWheelEvent* pEvent) override
    {
        if (!pController)
            return;
        if (pEvent->angleDelta().y() > 0)
            pController->ZoomInByWheel(pEvent->position().toPoint());
        else
            pController->ZoomOutByWheel(pEvent->position().toPoint());
        pController->UpdateEZoom();
    }
};

struct CFixture
{
    explicit CFixture(const QRect& rcVideo = QRect(0, 0, 400, 200))
    {
        display.resize(rcVideo.right() + 40, rcVideo.bottom() + 40);
        display.setMouseTracking(true);
        menu.CreateMenu({CLiveViewMenuMgr::WindowPTZAction, CLiveViewMenuMgr::EZoomAction,
                         CLiveViewMenuMgr::BallLinkageAction});
        pController = std::make_unique<COnScreenPtzController>(&display, &menu);
        display.pController = pController.get();
        pController->SetVideoRect(rcVideo);
        pController->SetClickableRect(rcVideo);
        pController->SetDisplaySize(rcVideo.width(), rcVideo.height());
        pController->SetPTZControlWnd(&panel);
    }
    ~CFixture() { display.pController = nullptr; }

    // QTest takes a null point for the widget's centre: keep off (0, 0).
    void Press(const QPoint& pos) { QTest::mousePress(&display, Qt::LeftButton, Qt::NoModifier, pos); }
    void Release(const QPoint& pos) { QTest::mouseRelease(&display, Qt::LeftButton, Qt::NoModifier, pos); }
    void Move(const QPoint& pos, bool bLeftHeld = true)
    {
        QMouseEvent move(QEvent::MouseMove, pos, display.mapToGlobal(pos), Qt::NoButton,
                         bLeftHeld ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&display, &move);
    }
    void Drag(const QPoint& from, const QPoint& to)
    {
        Press(from);
        Move(to);
        Release(to);
    }
    void Wheel(const QPoint& pos, bool bIn)
    {
        QWheelEvent wheel(QPointF(pos), QPointF(display.mapToGlobal(pos)), QPoint(),
                          QPoint(0, bIn ? kWheelStep : -kWheelStep), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(&display, &wheel);
    }
    void Enter()
    {
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(&display, &enter);
    }
    void Leave()
    {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&display, &leave);
    }

    QWidget playWindow;
    CLiveViewMenuMgr menu{&playWindow};
    CPTZControlWnd panel{nullptr, false, false, false};
    CDisplayWidget display;
    std::unique_ptr<COnScreenPtzController> pController;
};

// A manual thermometry record as the device sends it.
inline PAVO_EX_MANUAL_THERMOMETRY PointRecord(int iRuleId, float fX, float fY, float fTemperature, uint8_t byUnit = 0)
{
    PAVO_EX_MANUAL_THERMOMETRY record{};
    record.dwSize = sizeof(record);
    record.byRuleID = uint8_t(iRuleId);
    record.byRuleCalibType = 0;
    record.struPoint.fX = fX;
    record.struPoint.fY = fY;
    record.fPointTemperature = fTemperature;
    record.byThermometryUnit = byUnit;
    return record;
}

inline PAVO_EX_MANUAL_THERMOMETRY RegionRecord(int iRuleId, const std::vector<QPointF>& points, float fMax,
                                               uint8_t byKind = 1)
{
    PAVO_EX_MANUAL_THERMOMETRY record{};
    record.dwSize = sizeof(record);
    record.byRuleID = uint8_t(iRuleId);
    record.byRuleCalibType = byKind;
    record.fMaxTemperature = fMax;
    record.dwPointNum = uint32_t(points.size());
    // Points past the record's ten go into the bytes behind them, as a faulty device's would.
    auto* pBytes = reinterpret_cast<unsigned char*>(&record);
    const size_t uFirst = offsetof(PAVO_EX_MANUAL_THERMOMETRY, struRegionPoint);
    for (size_t i = 0; i < points.size(); ++i) {
        const float xy[2] = {float(points[i].x()), float(points[i].y())};
        std::memcpy(pBytes + uFirst + i * sizeof(xy), xy, sizeof(xy));
    }
    return record;
}

// A four-point region from its top-left and bottom-right fractions.
inline PAVO_EX_MANUAL_THERMOMETRY BoxRecord(int iRuleId, const QPointF& tl, const QPointF& br, float fMax)
{
    return RegionRecord(iRuleId, {tl, QPointF(br.x(), tl.y()), br, QPointF(tl.x(), br.y())}, fMax);
}

inline QList<QVariantList> Emitted(const QSignalSpy& spy)
{
    QList<QVariantList> list;
    for (const QVariantList& args : spy)
        list.append(args);
    return list;
}

} // namespace OnScreenTest

namespace OnScreenTest {

// Every signal of the controller as one line, in the order emitted.
class CSignalLog : public QObject
{
public:
    explicit CSignalLog(COnScreenPtzController& controller)
    {
        auto add = [this](const QString& strLine) { lines.append(strLine); };
        connect(&controller, &COnScreenPtzController::SignalOnScreenPtzCtrl, this,
                [add](CPTZControlWnd::PtzControlType eType, bool bStop, bool bJudge) {
                    add(QStringLiteral("ptz(%1,%2,%3)").arg(int(eType)).arg(int(bStop)).arg(int(bJudge)));
                });
        connect(&controller, &COnScreenPtzController::SignalEZoomCtrl, this, [add](float l, float t, float r, float b) {
            add(QStringLiteral("ezoom(%1,%2,%3,%4)").arg(l).arg(t).arg(r).arg(b));
        });
        connect(&controller, &COnScreenPtzController::Signal3DPosition, this, [add](int a, int b, int c, int d) {
            add(QStringLiteral("3d(%1,%2,%3,%4)").arg(a).arg(b).arg(c).arg(d));
        });
        connect(&controller, &COnScreenPtzController::SignalRestoreMouseCursor, this,
                [add] { add(QStringLiteral("restore")); });
        connect(&controller, &COnScreenPtzController::SignalManualTrack, this, [add](float a, float b, float c, float d) {
            add(QStringLiteral("track(%1,%2,%3,%4)").arg(a).arg(b).arg(c).arg(d));
        });
        connect(&controller, &COnScreenPtzController::SignalBallLinkage, this,
                [add](float a, float b, float c, float d, int t) {
                    add(QStringLiteral("ball(%1,%2,%3,%4,%5)").arg(a).arg(b).arg(c).arg(d).arg(t));
                });
        connect(&controller, &COnScreenPtzController::SignalManualTherData, this,
                [add](float a, float b, float c, float d, int t) {
                    add(QStringLiteral("ther(%1,%2,%3,%4,%5)").arg(a).arg(b).arg(c).arg(d).arg(t));
                });
        connect(&controller, &COnScreenPtzController::SignalDrawDigitalZoom, this,
                [this, add](const QVector<Sonivar::Sharp>& shapes) {
                    add(QStringLiteral("draw(%1)").arg(shapes.size()));
                    lastShapes = shapes;
                });
    }
    // Lines of one kind, "ptz" for example.
    QStringList Of(const QString& strKind) const
    {
        QStringList list;
        for (const QString& line : lines)
            if (line.startsWith(strKind + QLatin1Char('(')) || line == strKind)
                list.append(line);
        return list;
    }
    void Clear()
    {
        lines.clear();
        lastShapes.clear();
    }

    QStringList lines;
    QVector<Sonivar::Sharp> lastShapes;
};

// "kind/fill/colour/(x,y)(x,y)/text/textflag"
inline QString ShapeText(const Sonivar::Sharp& shape)
{
    QString points;
    for (const Sonivar::SharpPoint& point : shape.vcPoints)
        points += QStringLiteral("(%1,%2)").arg(point.x).arg(point.y);
    return QStringLiteral("%1/%2/%3/%4/%5/%6")
        .arg(shape.iType)
        .arg(int(shape.byFill))
        .arg(QString::number(uint(shape.iColor), 16), points, QString::fromStdString(shape.strText))
        .arg(shape.iTextFlag);
}

inline QStringList ShapeTexts(const QVector<Sonivar::Sharp>& shapes)
{
    QStringList list;
    for (const Sonivar::Sharp& shape : shapes)
        list.append(ShapeText(shape));
    return list;
}

} // namespace OnScreenTest
