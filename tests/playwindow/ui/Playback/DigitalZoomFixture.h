#pragma once
// A digital zoom delegate open on a plain display window, with the window's
// mouse and wheel input sent as the window system would, and one frame of
// its drawing read back from the recorded device-context calls.

#include <ui/Playback/DigitalZoomDelegate.h>

#include <gdi/Simulation.h>

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStringList>
#include <QWheelEvent>
#include <QWidget>

namespace ZoomTest {

using CalyxPlayWindow::CAbstractDrawDelegate;
using CalyxPlayWindow::CDigitalZoomDelegate;

constexpr int kWheelStep = 120;

inline void SendMouse(QWidget& window, QEvent::Type eType, const QPointF& pos, Qt::MouseButton button,
                      Qt::MouseButtons buttons)
{
    QMouseEvent event(eType, pos, window.mapToGlobal(pos.toPoint()), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&window, &event);
}

inline QString RegionText(const QVariantList& args)
{
    QStringList parts;
    for (const QVariant& value : args)
        parts.append(QString::number(value.toFloat(), 'g', 4));
    return parts.join(QLatin1Char(','));
}

struct CFixture
{
    explicit CFixture(const QSize& size = QSize(400, 300))
    {
        window.resize(size);
        delegate.Open(&window);
    }

    void Press(const QPointF& pos, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        SendMouse(window, QEvent::MouseButtonPress, pos, Qt::LeftButton, buttons);
    }
    void Move(const QPointF& pos) { SendMouse(window, QEvent::MouseMove, pos, Qt::NoButton, Qt::LeftButton); }
    void Release(const QPointF& pos) { SendMouse(window, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton); }
    void Drag(const QPointF& from, const QPointF& to)
    {
        Press(from);
        Move(to);
        Release(to);
    }
    void Wheel(const QPointF& pos, const QPoint& angle)
    {
        QWheelEvent wheel(pos, QPointF(window.mapToGlobal(pos.toPoint())), QPoint(), angle, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&window, &wheel);
    }
    QStringList Regions() const
    {
        QStringList list;
        for (const QVariantList& args : regionSpy)
            list.append(RegionText(args));
        return list;
    }

    QWidget window;
    CDigitalZoomDelegate delegate;
    QSignalSpy changedSpy{&delegate, &CDigitalZoomDelegate::SignalDigitalZoomChanged};
    QSignalSpy regionSpy{&delegate, &CDigitalZoomDelegate::SignalDigitalZoomRegion};
    QSignalSpy drawSpy{&delegate, &CAbstractDrawDelegate::SignalDrawDigitalZoom};
};

// The calls one frame's drawing made on a recording context of its own.
// Contexts may reuse an old one's handle, so the recording starts afresh:
// one thread draws at a time in these tests.
inline QStringList DrawFrame(CAbstractDrawDelegate& delegate)
{
    Gdi::Simulation::ClearCalls();
    const HDC hDc = Gdi::Simulation::OpenRecordingDC();
    delegate.Draw(0, hDc, nullptr);
    const QStringList calls = Gdi::Simulation::CallTexts(hDc);
    Gdi::Simulation::CloseDC(hDc);
    return calls;
}

// The four lines of a band with corners (x1, y1) and (x2, y2), in drawing order.
inline QStringList BandLines(int x1, int y1, int x2, int y2)
{
    auto line = [](int ax, int ay, int bx, int by) {
        return QStringList{QStringLiteral("MoveToEx(%1,%2)").arg(ax).arg(ay),
                           QStringLiteral("LineTo(%1,%2)").arg(bx).arg(by)};
    };
    return line(x1, y1, x1, y2) + line(x1, y1, x2, y1) + line(x2, y2, x2, y1) + line(x2, y2, x1, y2);
}

} // namespace ZoomTest
