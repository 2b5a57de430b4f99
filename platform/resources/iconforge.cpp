// Draws the host's icons and writes the resource list for rcc.
// Usage: iconforge OUTDIR SHEET.qss...

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>
#include <vector>

namespace {

using Draw = std::function<void(QPainter&, const QColor&)>;

// Every shape is drawn on a 24 x 24 grid and scaled to the icon's size.
void Shield(QPainter& p, const QColor& c)
{
    // The outline is drawn down the right side and back up the left, mirrored about x = 12. The
    // colour fills it, while the exclamation mark on top stays white for any icon colour.
    QPainterPath path;
    path.moveTo(12, 2);
    path.lineTo(21, 5);
    path.cubicTo(21, 14, 17, 19, 12, 22);
    path.cubicTo(7, 19, 3, 14, 3, 5);
    path.closeSubpath();
    p.fillPath(path, c);
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(12, 7), QPointF(12, 13));
    // A point drawn with a round-capped pen is a dot as wide as the pen, here 2 units. This makes
    // the mark's lower dot without a separate ellipse.
    p.drawPoint(QPointF(12, 16.5));
}

// Sets no brush, so the face stays hollow only if the painter arrives with its default empty
// brush. Render's new painter and the restore between Inset's two parts both provide that, also
// when this figure serves as a badge.
void Clock(QPainter& p, const QColor& c)
{
    p.setPen(QPen(c, 2));
    p.drawEllipse(QRectF(3, 3, 18, 18));
    p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12, 12), QPointF(12, 7));
    p.drawLine(QPointF(12, 12), QPointF(16, 14));
}

void Bell(QPainter& p, const QColor& c)
{
    QPainterPath path;
    path.moveTo(12, 3);
    path.cubicTo(7, 3, 6, 7, 6, 11);
    path.lineTo(6, 15);
    path.lineTo(4, 18);
    path.lineTo(20, 18);
    path.lineTo(18, 15);
    path.lineTo(18, 11);
    path.cubicTo(18, 7, 17, 3, 12, 3);
    p.fillPath(path, c);
    // fillPath uses the colour it is given and ignores the painter's pen and brush, so both are
    // set only now, for the clapper ellipse under the bell.
    p.setBrush(c);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(10, 18.5, 4, 3.5));
}

void Triangle(QPainter& p, const QColor& c)
{
    QPainterPath path;
    path.moveTo(12, 2.5);
    path.lineTo(22, 20.5);
    path.lineTo(2, 20.5);
    path.closeSubpath();
    p.fillPath(path, c);
    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12, 8.5), QPointF(12, 14));
    p.drawPoint(QPointF(12, 17.3));
}

void CheckCircle(QPainter& p, const QColor& c)
{
    p.setBrush(c);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(2.5, 2.5, 19, 19));
    p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // drawPolyline only strokes, so the brush still set from the disc does not fill the angle of
    // the tick.
    p.drawPolyline(QPolygonF({QPointF(7, 12.5), QPointF(10.5, 16), QPointF(17, 8.5)}));
}

// Walks 16 points round the centre in steps of 22.5 degrees, with radius 10 for even and 7.5 for
// odd ones, which gives eight teeth. For example i = 0 lands on (22, 12), i = 1 on about (18.9,
// 14.9) and i = 4 on (12, 22).
void Gear(QPainter& p, const QColor& c)
{
    QPainterPath path;
    for (int i = 0; i < 16; ++i) {
        const double a = i * M_PI / 8;
        const double r = (i % 2 == 0) ? 10.0 : 7.5;
        const QPointF pt(12 + r * std::cos(a), 12 + r * std::sin(a));
        // A new path's current position is (0, 0), so starting with lineTo would add an edge from
        // the grid's corner to the first tooth.
        i == 0 ? path.moveTo(pt) : path.lineTo(pt);
    }
    path.closeSubpath();
    path.addEllipse(QPointF(12, 12), 3.2, 3.2);
    // The axle circle lies inside the star, so its area is enclosed twice and the odd-even rule
    // leaves it as a hole.
    path.setFillRule(Qt::OddEvenFill);
    p.fillPath(path, c);
}

void Check(QPainter& p, const QColor& c)
{
    p.setPen(QPen(c, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(4, 12.5), QPointF(9.5, 18), QPointF(20, 6)}));
}

void Camera(QPainter& p, const QColor& c)
{
    p.setBrush(c);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(2, 7, 14, 10), 2, 2);
    p.drawPolygon(QPolygonF({QPointF(16, 12), QPointF(22, 7.5), QPointF(22, 16.5)}));
}

void Pin(QPainter& p, const QColor& c)
{
    QPainterPath path;
    path.moveTo(12, 22);
    path.cubicTo(7, 15, 5, 12, 5, 9);
    // Path angles are in degrees, counter-clockwise from three o'clock. The arc therefore starts
    // at the left point (5, 9), where the curve before it ended, and the negative sweep takes it
    // clockwise over the top to (19, 9).
    path.arcTo(QRectF(5, 2, 14, 14), 180, -180);
    path.cubicTo(19, 12, 17, 15, 12, 22);
    path.addEllipse(QPointF(12, 9), 2.8, 2.8);
    path.setFillRule(Qt::OddEvenFill);
    p.fillPath(path, c);
}

void List(QPainter& p, const QColor& c)
{
    p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i) {
        // Rows are centred on y = 6, 12 and 18, and the 4 x 4 box of each reaches 2 units above
        // and below its line.
        const double y = 6 + i * 6;
        p.drawRect(QRectF(3, y - 2, 4, 4));
        p.drawLine(QPointF(10, y), QPointF(21, y));
    }
}

void Funnel(QPainter& p, const QColor& c)
{
    p.setBrush(c);
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({QPointF(3, 4), QPointF(21, 4), QPointF(14, 12), QPointF(14, 20), QPointF(10, 17),
                             QPointF(10, 12)}));
}

void Magnifier(QPainter& p, const QColor& c)
{
    p.setPen(QPen(c, 2.4));
    p.drawEllipse(QRectF(3, 3, 13, 13));
    p.setPen(QPen(c, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(15, 15), QPointF(21, 21));
}

// Returns a closure that holds the flags by value, because it is stored in the icon list and runs
// long after this call has ended. The left and right forms mirror each other at x = 12: tip 8 and
// 16, tail 15 and 9, bar 5 and 19.
Draw Arrow(bool bLeft, bool bBar)
{
    return [bLeft, bBar](QPainter& p, const QColor& c) {
        p.setPen(QPen(c, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const double tip = bLeft ? 8 : 16;
        const double tail = bLeft ? 15 : 9;
        p.drawPolyline(QPolygonF({QPointF(tail, 6), QPointF(tip, 12), QPointF(tail, 18)}));
        if (bBar) {
            const double x = bLeft ? 5 : 19;
            p.drawLine(QPointF(x, 6), QPointF(x, 18));
        }
    };
}

void Corners(QPainter& p, const QColor& c)
{
    // The square cap lengthens each open end by half the pen's width, here 1 unit, so the corner
    // marks come out slightly longer than their points say.
    p.setPen(QPen(c, 2, Qt::SolidLine, Qt::SquareCap));
    p.drawPolyline(QPolygonF({QPointF(5, 10), QPointF(5, 5), QPointF(10, 5)}));
    p.drawPolyline(QPolygonF({QPointF(14, 5), QPointF(19, 5), QPointF(19, 10)}));
    p.drawPolyline(QPolygonF({QPointF(19, 14), QPointF(19, 19), QPointF(14, 19)}));
    p.drawPolyline(QPolygonF({QPointF(10, 19), QPointF(5, 19), QPointF(5, 14)}));
}

void TwoSquares(QPainter& p, const QColor& c)
{
    p.setPen(QPen(c, 2));
    p.drawRect(QRectF(5, 9, 10, 10));
    p.drawPolyline(QPolygonF({QPointF(9, 5), QPointF(19, 5), QPointF(19, 15)}));
}

// Nearly fills the grid and takes its strength from the colour's alpha, so one figure serves both
// as a solid button face and as a translucent highlight.
void HoverPlate(QPainter& p, const QColor& c)
{
    p.setBrush(c);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(0.5, 0.5, 23, 23), 3, 3);
}

// A check-box indicator in the category's colour.
Draw Indicator(bool bChecked, bool bHover)
{
    return [bChecked, bHover](QPainter& p, const QColor& c) {
        // The edge colour is used for the box's fill as well, so hovering brightens a checked box
        // as a whole but only the outline of an unchecked one.
        const QColor edge = bHover ? c.lighter(140) : c;
        p.setPen(QPen(edge, 2));
        p.setBrush(bChecked ? QBrush(edge) : QBrush(Qt::NoBrush));
        p.drawRoundedRect(QRectF(3, 3, 18, 18), 3, 3);
        if (bChecked) {
            p.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(QPolygonF({QPointF(7, 12), QPointF(10.5, 15.5), QPointF(17, 8.5)}));
        }
    };
}

// ---- PTZ panel -------------------------------------------------------------

// A filled arrow pointing at iDegrees (0 up, clockwise).
Draw Pointer(int iDegrees)
{
    return [iDegrees](QPainter& p, const QColor& c) {
        p.save();
        // The last transformation set is the first applied to a point: the arrow, drawn round the
        // origin, is turned and then moved to the grid's centre. With 90 degrees the tip (0, -9)
        // becomes (9, 0) and ends at (21, 12). In the other order it would swing round the grid's
        // corner.
        p.translate(12, 12);
        p.rotate(iDegrees);
        p.fillPath([] {
            QPainterPath path;
            path.moveTo(0, -9);
            path.lineTo(7, -1);
            path.lineTo(2.5, -1);
            path.lineTo(2.5, 8);
            path.lineTo(-2.5, 8);
            path.lineTo(-2.5, -1);
            path.lineTo(-7, -1);
            path.closeSubpath();
            return path;
        }(), c);
        p.restore();
    };
}

void Plus(QPainter& p, const QColor& c)
{
    p.setPen(QPen(c, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5, 12), QPointF(19, 12));
    p.drawLine(QPointF(12, 5), QPointF(12, 19));
}

void Minus(QPainter& p, const QColor& c)
{
    p.setPen(QPen(c, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5, 12), QPointF(19, 12));
}

void Cross(QPainter& p, const QColor& c)
{
    p.setPen(QPen(c, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6, 6), QPointF(18, 18));
    p.drawLine(QPointF(18, 6), QPointF(6, 18));
}

void Dot(QPainter& p, const QColor& c)
{
    p.setPen(QPen(c, 2));
    // The ring has to come before the brush is set, or it would be filled and swallow the dot. The
    // dot keeps the 2-unit pen, so it covers 8 to 16 rather than 9 to 15.
    p.drawEllipse(QRectF(4, 4, 16, 16));
    p.setBrush(c);
    p.drawEllipse(QRectF(9, 9, 6, 6));
}

// The four strokes stop 4 units short of the centre, so the point aimed at stays open. The figure
// is symmetrical about (12, 12), which the 28 px cursor made from it relies on for its hot spot.
void Crosshair(QPainter& p, const QColor& c)
{
    p.setPen(QPen(c, 2));
    p.drawEllipse(QRectF(5, 5, 14, 14));
    p.drawLine(QPointF(12, 2), QPointF(12, 8));
    p.drawLine(QPointF(12, 16), QPointF(12, 22));
    p.drawLine(QPointF(2, 12), QPointF(8, 12));
    p.drawLine(QPointF(16, 12), QPointF(22, 12));
}

void Brackets(QPainter& p, const QColor& c)
{
    p.setPen(QPen(c, 2));
    p.drawPolyline(QPolygonF({QPointF(8, 4), QPointF(4, 4), QPointF(4, 20), QPointF(8, 20)}));
    p.drawPolyline(QPolygonF({QPointF(16, 4), QPointF(20, 4), QPointF(20, 20), QPointF(16, 20)}));
    p.setBrush(c);
    p.drawEllipse(QRectF(10, 10, 4, 4));
}

void CircleArrow(QPainter& p, const QColor& c)
{
    p.setPen(QPen(c, 2.4, Qt::SolidLine, Qt::RoundCap));
    // drawArc counts in sixteenths of a degree, unlike the path arcs. The arc runs
    // counter-clockwise from 90 degrees, at the top, through 290 degrees to 20 degrees, which
    // leaves a 70-degree gap at the upper right. The arrow head at the arc's start points into
    // that gap.
    p.drawArc(QRectF(4, 4, 16, 16), 90 * 16, 290 * 16);
    p.setBrush(c);
    p.drawPolygon(QPolygonF({QPointF(12, 1), QPointF(17, 4), QPointF(12, 7)}));
}

Draw Bulb(bool bOn)
{
    return [bOn](QPainter& p, const QColor& c) {
        p.setPen(QPen(c, 2));
        // The lit glass has a fixed yellow whatever the icon's colour, so the on and off buttons
        // differ although both are drawn in the same grey.
        p.setBrush(bOn ? QBrush(QColor(0xff, 0xd8, 0x40)) : QBrush(Qt::NoBrush));
        p.drawEllipse(QRectF(6, 3, 12, 12));
        p.drawLine(QPointF(9, 18), QPointF(15, 18));
        p.drawLine(QPointF(10, 21), QPointF(14, 21));
    };
}

// A wiper arm at its left or right end of the sweep.
Draw Wiper(bool bRight)
{
    return [bRight](QPainter& p, const QColor& c) {
        p.setPen(QPen(c, 2));
        // The rectangle is centred on (12, 20), the point where the arm starts, so the arc from 30
        // to 150 degrees shows the sweep above that pivot.
        p.drawArc(QRectF(2, 6, 20, 28), 30 * 16, 120 * 16);
        p.setPen(QPen(c, 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12, 20), bRight ? QPointF(19, 7) : QPointF(5, 7));
    };
}

Draw Snowflake(int iDegrees)
{
    return [iDegrees](QPainter& p, const QColor& c) {
        p.save();
        p.translate(12, 12);
        p.rotate(iDegrees);
        p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap));
        // Each stroke passes through the centre and makes two of the six arms, and the rotation
        // adds up from stroke to stroke. The figure repeats every 60 degrees, so a start angle of
        // 30 puts the arms exactly midway between those of a start angle of 0.
        for (int i = 0; i < 3; ++i) {
            p.drawLine(QPointF(0, -9), QPointF(0, 9));
            p.rotate(60);
        }
        p.restore();
    };
}

void Face(QPainter& p, const QColor& c)
{
    p.setPen(QPen(c, 2));
    p.drawEllipse(QRectF(5, 4, 14, 16));
    p.setBrush(c);
    p.drawEllipse(QRectF(8.5, 9, 2, 2));
    p.drawEllipse(QRectF(13.5, 9, 2, 2));
    p.setBrush(Qt::NoBrush);
    // The angles 200 to 340 degrees lie on the lower half of the ellipse, so the mouth curves into
    // a smile.
    p.drawArc(QRectF(9, 12, 6, 4), 200 * 16, 140 * 16);
}

void Tower(QPainter& p, const QColor& c)
{
    p.fillPath([] {
        QPainterPath path;
        path.moveTo(9, 21);
        path.lineTo(10.5, 8);
        path.lineTo(13.5, 8);
        path.lineTo(15, 21);
        path.closeSubpath();
        return path;
    }(), c);
    p.setPen(QPen(c, 2));
    p.drawLine(QPointF(9, 5), QPointF(15, 5));
    p.drawLine(QPointF(3, 3), QPointF(7, 5));
    p.drawLine(QPointF(21, 3), QPointF(17, 5));
}

void Loop(QPainter& p, const QColor& c)
{
    p.setPen(QPen(c, 2));
    p.drawEllipse(QRectF(3, 7, 18, 10));
    p.setBrush(c);
    p.drawEllipse(QRectF(10, 5, 4, 4));
}

void Iris(QPainter& p, const QColor& c)
{
    p.setPen(QPen(c, 2));
    p.drawEllipse(QRectF(3, 3, 18, 18));
    p.drawEllipse(QRectF(8, 8, 8, 8));
}

void Play(QPainter& p, const QColor& c)
{
    p.setBrush(c);
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({QPointF(7, 4), QPointF(19, 12), QPointF(7, 20)}));
}

void Square(QPainter& p, const QColor& c)
{
    p.fillRect(QRectF(6, 6, 12, 12), c);
}

void Pencil(QPainter& p, const QColor& c)
{
    p.setPen(QPen(c, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6, 18), QPointF(18, 6));
    p.setPen(QPen(c, 2));
    p.drawLine(QPointF(4, 21), QPointF(20, 21));
}

void Disc(QPainter& p, const QColor& c)
{
    p.setBrush(c);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(6, 6, 12, 12));
}
// ---- composition ----------------------------------------------------------

// Paints draw into the grid rectangle where, on top of base; an invalid
// colour keeps the icon's.
Draw Inset(Draw base, Draw top, const QRectF& where, const QColor& topColour = QColor())
{
    // The closure copies both figures, the rectangle and the colour. The parameters, and the
    // rectangle that is passed by reference, may be gone when the icon is drawn.
    return [=](QPainter& p, const QColor& c) {
        // The save and restore keep the base's pen, brush, transformation and composition mode
        // away from the top figure. Badged depends on this: its base leaves the painter in Clear
        // mode, in which the badge would erase instead of paint.
        p.save();
        base(p, c);
        p.restore();
        p.save();
        // Maps the full 24-unit grid onto the rectangle. With Badged's corner, 13 units wide at
        // 11, the grid's centre 12 goes to 11 + 12 * 13 / 24 = 17.5 and the edge 24 stays at 24.
        // Pen widths shrink by the same factor.
        p.translate(where.topLeft());
        p.scale(where.width() / 24.0, where.height() / 24.0);
        top(p, topColour.isValid() ? topColour : c);
        p.restore();
    };
}

// A small figure in the lower right corner, cut free of the one below it.
Draw Badged(Draw base, Draw badge, const QColor& badgeColour = QColor())
{
    // The badge covers 11 to 24 in both directions. The area cleared for it is 1 unit larger on
    // each side, and this rim separates the two figures when they have the same colour.
    const QRectF corner(11, 11, 13, 13);
    return Inset(
        [=](QPainter& p, const QColor& c) {
            base(p, c);
            // Clear makes the covered pixels transparent whatever the brush's colour, but a brush
            // must be set for the area to be covered at all. It needs an image with an alpha
            // channel, which Render supplies.
            p.setCompositionMode(QPainter::CompositionMode_Clear);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            p.drawRoundedRect(corner.adjusted(-1, -1, 1, 1), 3, 3);
        },
        badge, corner, badgeColour);
}

// The figure facing the other way: reverse play, reverse single frame.
Draw Mirrored(Draw draw)
{
    return [=](QPainter& p, const QColor& c) {
        // Together the two calls send x to 24 - x, so the tip of Play at 19 lands on 5. The flip
        // stays on the painter afterwards, and anything drawn next without a restore would be
        // mirrored too.
        p.translate(24, 0);
        p.scale(-1, 1);
        draw(p, c);
    };
}

// The figure with a stroke across it: the switched-off state.
Draw Struck(Draw draw)
{
    return [=](QPainter& p, const QColor& c) {
        p.save();
        draw(p, c);
        // Takes back the pen, brush and transformation the figure left behind, so that the stroke
        // has the same place and look over any figure.
        p.restore();
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        // The cleared stroke is 5 units wide and the visible one 2, which leaves a transparent gap
        // of 1.5 units on both sides of the line.
        p.setPen(QPen(Qt::black, 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 4), QPointF(20, 20));
        // The mode has to go back to normal painting first, or the second stroke would erase as
        // well.
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 4), QPointF(20, 20));
    };
}

// ---- playback and live view ------------------------------------------------

void Pause(QPainter& p, const QColor& c)
{
    p.fillRect(QRectF(6, 5, 4, 14), c);
    p.fillRect(QRectF(14, 5, 4, 14), c);
}

// Both triangles have the same size and touch at x = 12. The figure serves for fast play, and
// through Mirrored for slow play.
void DoubleTriangle(QPainter& p, const QColor& c)
{
    p.setBrush(c);
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({QPointF(3, 6), QPointF(12, 12), QPointF(3, 18)}));
    p.drawPolygon(QPolygonF({QPointF(12, 6), QPointF(21, 12), QPointF(12, 18)}));
}

// One frame forward: a play triangle against a bar.
void FrameStep(QPainter& p, const QColor& c)
{
    p.setBrush(c);
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({QPointF(5, 5), QPointF(15, 12), QPointF(5, 19)}));
    p.fillRect(QRectF(16, 5, 3, 14), c);
}

void StillCamera(QPainter& p, const QColor& c)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(2, 7, 20, 13), 2, 2);
    path.addRect(QRectF(8, 4, 8, 4));
    // The viewfinder hump overlaps the body between y = 7 and 8. The winding rule keeps that strip
    // filled, where the odd-even rule would cut a slot into it.
    path.setFillRule(Qt::WindingFill);
    QPainterPath lens;
    lens.addEllipse(QPointF(12, 13.5), 4, 4);
    // The lens is subtracted with radius 4 and a dot of radius 2 is painted back into it, so a
    // transparent ring remains between them.
    p.fillPath(path.subtracted(lens), c);
    p.setBrush(c);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(12, 13.5), 2, 2);
}

void Download(QPainter& p, const QColor& c)
{
    p.setPen(QPen(c, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(12, 3), QPointF(12, 14));
    p.drawPolyline(QPolygonF({QPointF(7, 10), QPointF(12, 15), QPointF(17, 10)}));
    p.drawPolyline(QPolygonF({QPointF(4, 15), QPointF(4, 20), QPointF(20, 20), QPointF(20, 15)}));
}

void Tag(QPainter& p, const QColor& c)
{
    QPainterPath path;
    path.moveTo(3, 3);
    path.lineTo(12, 3);
    path.lineTo(21, 12);
    path.lineTo(12, 21);
    path.lineTo(3, 12);
    path.closeSubpath();
    // The string hole lies wholly inside the label, so the odd-even rule set below leaves it
    // transparent.
    path.addEllipse(QPointF(7.5, 7.5), 1.8, 1.8);
    path.setFillRule(Qt::OddEvenFill);
    p.fillPath(path, c);
}

void SwapArrows(QPainter& p, const QColor& c)
{
    p.setPen(QPen(c, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(4, 8), QPointF(19, 8));
    p.drawPolyline(QPolygonF({QPointF(15, 4), QPointF(19, 8), QPointF(15, 12)}));
    p.drawLine(QPointF(20, 16), QPointF(5, 16));
    p.drawPolyline(QPolygonF({QPointF(9, 12), QPointF(5, 16), QPointF(9, 20)}));
}

// A large frame turned into a small one.
void Transcode(QPainter& p, const QColor& c)
{
    p.setPen(QPen(c, 2));
    p.drawRect(QRectF(2, 3, 11, 9));
    p.setBrush(c);
    p.drawRect(QRectF(15, 15, 7, 6));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(7, 15), QPointF(7, 18), QPointF(12, 18)}));
    p.drawPolyline(QPolygonF({QPointF(10, 16), QPointF(12, 18), QPointF(10, 20)}));
}

// Four arrow heads round a centre.
void PanTilt(QPainter& p, const QColor& c)
{
    p.setBrush(c);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(12, 12), 2.5, 2.5);
    // One upward arrow head is drawn four times, turned by 0, 90, 180 and 270 degrees about the
    // centre. The save and restore in each pass keep the turns from adding up.
    for (int i = 0; i < 4; ++i) {
        p.save();
        p.translate(12, 12);
        p.rotate(90 * i);
        p.drawPolygon(QPolygonF({QPointF(0, -10), QPointF(5, -5), QPointF(-5, -5)}));
        p.restore();
    }
}

Draw Microphone(bool bWaves)
{
    return [bWaves](QPainter& p, const QColor& c) {
        p.setBrush(c);
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(8.5, 2, 7, 12), 3.5, 3.5);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap));
        // This is the lower half of an ellipse, the cradle under the capsule. Its lowest point is
        // (12, 18), where the stem below begins.
        p.drawArc(QRectF(5, 5, 14, 13), 180 * 16, 180 * 16);
        p.drawLine(QPointF(12, 18), QPointF(12, 22));
        p.drawLine(QPointF(8, 22), QPointF(16, 22));
        if (bWaves) {
            // The left wave spans 120 to 240 degrees and the right one -60 to 60, so both bulge
            // away from the microphone.
            p.drawArc(QRectF(1, 3, 6, 10), 120 * 16, 120 * 16);
            p.drawArc(QRectF(17, 3, 6, 10), -60 * 16, 120 * 16);
        }
    };
}

void SignalBars(QPainter& p, const QColor& c)
{
    for (int i = 0; i < 4; ++i) {
        // The heights are 5, 9.5, 14 and 18.5. Subtracting each from 21 for the top edge makes the
        // bars stand on one base line.
        const double h = 5 + 4.5 * i;
        p.fillRect(QRectF(3 + 5 * i, 21 - h, 3.5, h), c);
    }
}

void Eye(QPainter& p, const QColor& c)
{
    QPainterPath path;
    path.moveTo(2, 12);
    // The control point is not on the curve: with ends at y = 12 and control at y = 1 the lid
    // peaks at 6.5. The eye is therefore 6.5 to 17.5 high, and the iris hole of radius 4 fits
    // inside it.
    path.quadTo(12, 1, 22, 12);
    path.quadTo(12, 23, 2, 12);
    path.addEllipse(QPointF(12, 12), 4, 4);
    path.setFillRule(Qt::OddEvenFill);
    p.fillPath(path, c);
    p.setBrush(c);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(12, 12), 2, 2);
}

// Two arcs chasing each other round.
void Sync(QPainter& p, const QColor& c)
{
    p.setPen(QPen(c, 2.2, Qt::SolidLine, Qt::RoundCap));
    // The arcs cover 20 to 160 and 200 to 340 degrees, which leaves gaps at the right and the left
    // for the arrow heads. The second head is the first one turned by 180 degrees about the
    // centre.
    p.drawArc(QRectF(4, 4, 16, 16), 20 * 16, 140 * 16);
    p.drawArc(QRectF(4, 4, 16, 16), 200 * 16, 140 * 16);
    p.setBrush(c);
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({QPointF(16.5, 10), QPointF(22, 10), QPointF(19.5, 5)}));
    p.drawPolygon(QPolygonF({QPointF(7.5, 14), QPointF(2, 14), QPointF(4.5, 19)}));
}

// A round picture opened out into a band.
void FishEye(QPainter& p, const QColor& c)
{
    p.setPen(QPen(c, 2));
    p.drawEllipse(QRectF(2, 2, 10, 10));
    p.drawRect(QRectF(3, 15, 18, 6));
    p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(14, 7), QPointF(21, 7));
    p.drawPolyline(QPolygonF({QPointF(18, 4), QPointF(21, 7), QPointF(18, 10)}));
}

// A dome camera hanging from its base.
void Dome(QPainter& p, const QColor& c)
{
    p.fillRect(QRectF(3, 4, 18, 3), c);
    QPainterPath path;
    path.moveTo(5, 8);
    // The arc starts at the left point (5, 9) and runs counter-clockwise, through the bottom, to
    // (19, 9). This makes the bowl hang downwards, and the short step from (5, 8) is joined by a
    // straight edge.
    path.arcTo(QRectF(5, 0, 14, 18), 180, 180);
    path.closeSubpath();
    path.addEllipse(QPointF(12, 12.5), 2, 2);
    path.setFillRule(Qt::OddEvenFill);
    p.fillPath(path, c);
}

Draw Padlock(bool bOpen)
{
    return [bOpen](QPainter& p, const QColor& c) {
        p.setPen(QPen(c, 2.4));
        // The shackle starts at the right leg and runs over the top to the left. When open it
        // stops 20 degrees early and the left leg below is left out, so its free end hangs above
        // the body.
        p.drawArc(QRectF(7, 3, 10, 11), 0, bOpen ? 160 * 16 : 180 * 16);
        if (!bOpen)
            p.drawLine(QPointF(7, 8.5), QPointF(7, 11));
        p.drawLine(QPointF(17, 8.5), QPointF(17, 11));
        QPainterPath body;
        body.addRoundedRect(QRectF(4, 11, 16, 11), 2, 2);
        body.addEllipse(QPointF(12, 16.5), 1.8, 1.8);
        body.setFillRule(Qt::OddEvenFill);
        p.fillPath(body, c);
    };
}

// A door in its frame, shut or swung open.
Draw Door(bool bOpen)
{
    return [bOpen](QPainter& p, const QColor& c) {
        p.setPen(QPen(c, 2));
        p.drawPolyline(QPolygonF({QPointF(4, 22), QPointF(4, 2), QPointF(20, 2), QPointF(20, 22)}));
        p.drawLine(QPointF(2, 22), QPointF(22, 22));
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        if (bOpen) {
            // The open leaf is hinged on the left post and covers only x = 4 to 12, so the right
            // part of the doorway shows as empty.
            p.drawPolygon(QPolygonF({QPointF(4, 2), QPointF(12, 5), QPointF(12, 22), QPointF(4, 22)}));
        } else {
            QPainterPath leaf;
            leaf.addRect(QRectF(6, 4, 12, 18));
            // The handle is a hole in the closed leaf, because in a single colour a painted one
            // could not be seen.
            leaf.addEllipse(QPointF(15, 13), 1.3, 1.3);
            leaf.setFillRule(Qt::OddEvenFill);
            p.drawPath(leaf);
        }
    };
}

void Chain(QPainter& p, const QColor& c)
{
    // The links stay hollow only with an empty brush, which is not set here but expected from the
    // caller. They overlap from -1 to 1 along the chain's axis, and the tilt of -45 degrees raises
    // its right end.
    p.setPen(QPen(c, 2.4));
    p.save();
    p.translate(12, 12);
    p.rotate(-45);
    p.drawRoundedRect(QRectF(-10, -3.5, 11, 7), 3.5, 3.5);
    p.drawRoundedRect(QRectF(-1, -3.5, 11, 7), 3.5, 3.5);
    p.restore();
}

// A landscape in a frame: the plain view, or opened out to a wide band.
Draw Frame(bool bWide)
{
    return [bWide](QPainter& p, const QColor& c) {
        const QRectF frame = bWide ? QRectF(1.5, 7, 21, 10) : QRectF(4, 4, 16, 16);
        p.setPen(QPen(c, 2));
        p.drawRect(frame);
        p.setBrush(c);
        p.setPen(Qt::NoPen);
        // The hills are given as fractions of the frame, so both forms show the same landscape.
        // The first peak lies at about (9.6, 10.4) in the plain frame and at about (8.85, 11) in
        // the wide one.
        const double b = frame.bottom();
        const double l = frame.left();
        const double w = frame.width();
        p.drawPolygon(QPolygonF({QPointF(l, b), QPointF(l + w * 0.35, b - frame.height() * 0.6),
                                 QPointF(l + w * 0.6, b - frame.height() * 0.25),
                                 QPointF(l + w * 0.75, b - frame.height() * 0.45), QPointF(l + w, b)}));
    };
}

void Flame(QPainter& p, const QColor& c)
{
    QPainterPath path;
    path.moveTo(12, 2);
    path.cubicTo(13, 7, 19, 9, 19, 15);
    path.cubicTo(19, 19, 16, 22, 12, 22);
    path.cubicTo(8, 22, 5, 19, 5, 15);
    path.cubicTo(5, 11, 8, 10, 9, 7);
    path.cubicTo(10, 9, 10.5, 10, 11, 11);
    path.cubicTo(12.5, 8, 12.5, 5, 12, 2);
    QPainterPath core;
    core.moveTo(12, 13);
    core.cubicTo(13, 15, 15, 16, 15, 18);
    core.cubicTo(15, 19.5, 13.5, 20.5, 12, 20.5);
    core.cubicTo(10.5, 20.5, 9, 19.5, 9, 18);
    core.cubicTo(9, 16, 11, 15, 12, 13);
    // The inner flame is cut out of the outer one and stays transparent, so the figure needs only
    // one colour.
    p.fillPath(path.subtracted(core), c);
}

void Thermometer(QPainter& p, const QColor& c)
{
    QPainterPath tube;
    tube.addRoundedRect(QRectF(9, 2, 6, 14), 3, 3);
    tube.addEllipse(QPointF(12, 17.5), 4.5, 4.5);
    // The tube ends at y = 16 and the bulb begins at y = 13. Merging them into a single outline
    // keeps the shared part filled, which the odd-even rule would otherwise make a hole.
    tube = tube.simplified();
    QPainterPath bore;
    bore.addRoundedRect(QRectF(10.8, 3.8, 2.4, 11), 1.2, 1.2);
    p.fillPath(tube.subtracted(bore), c);
    // The column is narrower than the bore cut out above and starts at y = 9, so the upper part of
    // the bore stays empty and a level can be read.
    p.fillRect(QRectF(11.2, 9, 1.6, 6), c);
    for (int i = 0; i < 3; ++i)
        p.fillRect(QRectF(16.5, 4 + 3.5 * i, 3, 1.5), c);
}

void DashedRect(QPainter& p, const QColor& c)
{
    p.setPen(QPen(c, 2, Qt::DashLine, Qt::FlatCap));
    p.drawRect(QRectF(3, 5, 18, 14));
    p.setBrush(c);
    p.setPen(Qt::NoPen);
    // The handles are 4 units wide and centred on the frame's corners. The pen was switched off
    // before the loop, as a dashed outline would fray them.
    for (const QPointF& pt : {QPointF(3, 5), QPointF(21, 5), QPointF(21, 19), QPointF(3, 19)})
        p.drawRect(QRectF(pt.x() - 2, pt.y() - 2, 4, 4));
}

void Speaker(QPainter& p, const QColor& c)
{
    p.setBrush(c);
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({QPointF(2, 9), QPointF(7, 9), QPointF(13, 3), QPointF(13, 21), QPointF(7, 15),
                             QPointF(2, 15)}));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap));
    // Both arcs span -60 to 60 degrees, the side facing away from the cone, so they look like
    // sound leaving it.
    p.drawArc(QRectF(11, 8, 6, 8), -60 * 16, 120 * 16);
    p.drawArc(QRectF(11, 4, 11, 16), -60 * 16, 120 * 16);
}

void Bolt(QPainter& p, const QColor& c)
{
    p.setBrush(c);
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({QPointF(14, 2), QPointF(5, 14), QPointF(11, 14), QPointF(9, 22), QPointF(19, 9),
                             QPointF(13, 9)}));
}

// A warning light on its stand, with rays.
void Beacon(QPainter& p, const QColor& c)
{
    QPainterPath dome;
    dome.moveTo(6, 18);
    dome.lineTo(6, 13);
    // The arc runs clockwise from (6, 13) over the top to (18, 13), so it continues the left wall
    // and ends where the right one starts down.
    dome.arcTo(QRectF(6, 7, 12, 12), 180, -180);
    dome.lineTo(18, 18);
    dome.closeSubpath();
    p.fillPath(dome, c);
    p.fillRect(QRectF(4, 19, 16, 3), c);
    p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12, 1.5), QPointF(12, 4.5));
    p.drawLine(QPointF(3.5, 5), QPointF(5.5, 7));
    p.drawLine(QPointF(20.5, 5), QPointF(18.5, 7));
}

// Movement: three short swept lines.
void Waves(QPainter& p, const QColor& c)
{
    p.setPen(QPen(c, 2.2, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i) {
        const double y = 6 + 6 * i;
        QPainterPath path;
        // The middle line, i = 1, is drawn in by 2 units at both ends and runs from 5 to 19, the
        // others from 3 to 21.
        path.moveTo(3 + 2 * (i % 2), y);
        path.cubicTo(8, y - 3, 12, y + 3, 21 - 2 * (i % 2), y);
        p.drawPath(path);
    }
}

// ---- animations ------------------------------------------------------------

// A ring of dots, the largest at step iStep of kSpinnerSteps.
constexpr int kSpinnerSteps = 8;
// The side of a frame in pixels. EncodeGif takes the size of the whole animation from its first
// frame.
constexpr int kSpinnerSize = 32;
// The time of one frame in hundredths of a second, GIF's unit. Eight steps of 10 make one turn
// last 0.8 seconds.
constexpr int kSpinnerDelayCs = 10;

// Gives one frame of the animation: the dots keep their places and only their sizes change with
// iStep.
Draw Spinner(int iStep)
{
    return [iStep](QPainter& p, const QColor& c) {
        p.setBrush(c);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < kSpinnerSteps; ++i) {
            // How many steps ago the head was at dot i. Adding the step count keeps the remainder
            // from going negative: step 2 and dot 5 give (2 - 5 + 8) % 8 = 5. The dot just ahead
            // of the head has the highest age, 7.
            const int iAge = (iStep - i + kSpinnerSteps) % kSpinnerSteps;
            const double a = i * 2 * M_PI / kSpinnerSteps;
            // The radius falls from 2.6 at the head to 0.85 at age 7, so it stays positive for the
            // present eight steps. With more than ten it would not.
            const double r = 2.6 - 0.25 * iAge;
            // Sine for x and minus cosine for y put dot 0 at the top and number the dots
            // clockwise, which is the way the head travels.
            p.drawEllipse(QPointF(12 + 8 * std::sin(a), 12 - 8 * std::cos(a)), r, r);
        }
    };
}

// Writes codes of a fixed width, lowest bit first, as GIF's LZW stream wants.
class BitWriter
{
public:
    // Places the code above the bits still waiting and moves out whole bytes. At most 7 bits wait
    // between calls, so a 9-bit code always fits the 32-bit store. The code must not exceed its
    // width, or it would spill into the next one.
    void Put(int iCode, int iWidth)
    {
        m_uBits |= quint32(iCode) << m_iCount;
        m_iCount += iWidth;
        // Example with 9-bit codes: 256 writes the byte 0x00 and leaves one set bit. A following 1
        // is placed above it, giving 3, so the byte 0x03 goes out and two zero bits remain.
        while (m_iCount >= 8) {
            m_bytes.append(char(m_uBits & 0xff));
            m_uBits >>= 8;
            m_iCount -= 8;
        }
    }
    // Pads the last partial byte with zero bits. Call it once, after the last Put: it does not
    // empty the store, so a second call would append the same byte again.
    QByteArray Finish()
    {
        if (m_iCount > 0)
            m_bytes.append(char(m_uBits & 0xff));
        return m_bytes;
    }

private:
    QByteArray m_bytes;
    quint32 m_uBits = 0;
    int m_iCount = 0;
};

// Writes the low 16 bits with the low byte first, as GIF stores its numbers: 32 becomes 0x20 0x00.
// Values must lie between 0 and 65535.
void PutWord(QByteArray& out, int iValue)
{
    out.append(char(iValue & 0xff));
    out.append(char((iValue >> 8) & 0xff));
}

// An endless GIF animation on a two-entry palette: transparent and colour.
// The pixels go out as plain 9-bit codes with a clear code often enough that
// the decoder's table never widens them, which needs no compressor.
QByteArray EncodeGif(const std::vector<QImage>& frames, const QColor& color, int iDelayCs)
{
    // With 8-bit pixels the codes 0 to 255 are literal colours, 256 clears the decoder's table and
    // 257 ends the picture. Codes therefore start 9 bits wide.
    constexpr int kMinCodeSize = 8;
    constexpr int kClear = 1 << kMinCodeSize;
    constexpr int kEnd = kClear + 1;
    constexpr int kCodeWidth = kMinCodeSize + 1;
    // The decoder adds an entry for each code after the first one since a clear, starting at 258.
    // 250 codes make 249 entries, the last numbered 506, so the table never reaches 512, where
    // codes would become 10 bits wide.
    constexpr int kCodesPerClear = 250;
    constexpr int kOpaque = 1;
    // There must be at least one frame, and the others must be no smaller than the first, because
    // its width and height are used to read the pixels of each.
    const int iWidth = frames.front().width();
    const int iHeight = frames.front().height();

    QByteArray out("GIF89a");
    PutWord(out, iWidth);
    PutWord(out, iHeight);
    out.append(char(0xf7)); // a global table of 256 colours
    out.append(char(0));
    out.append(char(0));
    // The header announces 256 colours, so the table must have that many entries although the
    // pixels use just 0 and 1. The rest is filled with black.
    for (int i = 0; i < 256; ++i) {
        const QColor entry = i == kOpaque ? color : QColor(Qt::black);
        out.append(char(entry.red()));
        out.append(char(entry.green()));
        out.append(char(entry.blue()));
    }
    // The explicit length is needed because the bytes contain zeros, at which a plain C string
    // would end. The same holds for the two zero bytes written for each frame below.
    out.append(QByteArray("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19)); // loop for ever
    for (const QImage& frame : frames) {
        out.append(QByteArray("\x21\xf9\x04\x09", 4)); // cleared after showing, index 0 transparent
        PutWord(out, iDelayCs);
        out.append(QByteArray("\x00\x00", 2));
        out.append(char(0x2c));
        // Each frame is placed at (0, 0) with the full size, so it replaces the whole picture and
        // does not build on the frame before.
        PutWord(out, 0);
        PutWord(out, 0);
        PutWord(out, iWidth);
        PutWord(out, iHeight);
        out.append(char(0));
        out.append(char(kMinCodeSize));
        BitWriter bits;
        // Starting at the limit makes the first pixel emit a clear code, with which the stream has
        // to begin. No separate case is needed before the loop.
        int iSinceClear = kCodesPerClear;
        for (int y = 0; y < iHeight; ++y) {
            for (int x = 0; x < iWidth; ++x) {
                if (iSinceClear == kCodesPerClear) {
                    bits.Put(kClear, kCodeWidth);
                    iSinceClear = 0;
                }
                // A GIF pixel is either transparent or opaque, so the soft edges from antialiasing
                // are cut at half alpha. The pixel's own colour is not used: opaque ones all get
                // palette entry 1.
                bits.Put(qAlpha(frame.pixel(x, y)) >= 128 ? kOpaque : 0, kCodeWidth);
                ++iSinceClear;
            }
        }
        bits.Put(kEnd, kCodeWidth);
        const QByteArray data = bits.Finish();
        // A data block's length is a single byte, hence pieces of at most 255. A 32 x 32 frame has
        // 1024 pixels, 5 clears and an end code, 1030 codes of 9 bits or 1159 bytes, and so four
        // full blocks and one of 139.
        for (int i = 0; i < data.size(); i += 255) {
            const QByteArray block = data.mid(i, 255);
            out.append(char(block.size()));
            out.append(block);
        }
        // A block of length zero tells the decoder that this frame's data is over. Without it the
        // next frame's header would be read as more data.
        out.append(char(0));
    }
    out.append(char(0x3b));
    return out;
}

struct Icon
{
    QString strPath; // below ":/"; the first folder is its resource prefix
    // The side of the square picture in pixels, to which Render scales the 24-unit grid.
    int iSize;
    QColor color;
    // Called by Render with the colour above. Figures that bring colours of their own, such as the
    // white marks, use it only for the rest.
    Draw draw;
};

// Builds the whole icon table in memory and draws nothing yet. A path should occur once, since
// main writes one file and one list entry for each element, and a repeated path would overwrite
// the first picture.
std::vector<Icon> Icons()
{
    const QColor brand(0x2f, 0x8f, 0xe0);
    const QColor grey(0xd8, 0xdc, 0xe2);
    const QColor red(0xe0, 0x3c, 0x31);
    const QColor amber(0xf0, 0xa0, 0x20);
    const QColor green(0x3c, 0xb3, 0x71);
    // White with an alpha of 40 out of 255, about 16 percent, so a highlight drawn with it lets
    // the background show through.
    const QColor plate(255, 255, 255, 40);
    const QString k = QStringLiteral("CalyxDesk/Korvane/Images/Korvane/");
    std::vector<Icon> icons = {
        {QStringLiteral("CalyxDesk/ControlPanel/Images/ControlPanel/CurrentKorvane.png"), 48, brand, Shield},
        {QStringLiteral("CalyxDesk/Navigate/Images/Public/Component/Navigate/CurrentKorvane.png"), 24, brand, Shield},
        {QStringLiteral("CalyxDesk/Menu/Images/System/Menu/CurrentKorvane.png"), 16, brand, Shield},
        {k + "Korvane.png", 16, brand, Shield},
        {k + "HistoryAlarm.png", 16, grey, Clock},
        {k + "Alarm.png", 16, red, Bell},
        {k + "Exception.png", 16, amber, Triangle},
        {k + "Recover.png", 16, green, CheckCircle},
        {k + "Operation.png", 16, QColor(0x4a, 0x90, 0xe2), Gear},
        {k + "Process.png", 16, grey, Check},
        {k + "Preview.png", 16, grey, Camera},
        {k + "MapLink.png", 16, grey, Pin},
        {k + "SubCript.png", 16, grey, List},
        {k + "Filter.png", 16, grey, Funnel},
        {QStringLiteral("CalyxDesk/Icon/Images/Public/Icon/Search.png"), 20, grey, Magnifier},
        {QStringLiteral("CalyxDesk/Tree/Images/Public/Control/Tree/HomePage.png"), 24, grey, Arrow(true, true)},
        {QStringLiteral("CalyxDesk/Tree/Images/Public/Control/Tree/PreviousPage.png"), 24, grey, Arrow(true, false)},
        {QStringLiteral("CalyxDesk/Tree/Images/Public/Control/Tree/NextPage.png"), 24, grey, Arrow(false, false)},
        {QStringLiteral("CalyxDesk/Tree/Images/Public/Control/Tree/LastPage.png"), 24, grey, Arrow(false, true)},
        {QStringLiteral("CalyxDesk/Tree/Images/Public/Control/Tree/Camera.png"), 24, grey, Camera},
        {QStringLiteral("CalyxDesk/Dialog/Images/Public/Control/Dialog/FullScreen.png"), 24, grey, Corners},
        {QStringLiteral("CalyxDesk/Dialog/Images/Public/Control/Dialog/Normal.png"), 24, grey, TwoSquares},
        {QStringLiteral("CalyxDesk/Dialog/Images/Public/Control/Dialog/DialogBtnHover.png"), 24, plate, HoverPlate},
    };
    // The names become the start of the file names and the colours are those of the four category
    // icons above, so a check box matches its category. Each gets four pictures, checked or not
    // and with or without hover.
    const std::pair<QString, QColor> categories[] = {
        {QStringLiteral("Alarm"), red},
        {QStringLiteral("Exception"), amber},
        {QStringLiteral("Recover"), green},
        {QStringLiteral("Operation"), QColor(0x4a, 0x90, 0xe2)},
    };
    for (const auto& [name, color] : categories) {
        icons.push_back({k + name + "_Selected.png", 16, color, Indicator(true, false)});
        icons.push_back({k + name + "_Unselected.png", 16, color, Indicator(false, false)});
        icons.push_back({k + name + "_Sel_Hover.png", 16, color, Indicator(true, true)});
        icons.push_back({k + name + "_Unsel_Hover.png", 16, color, Indicator(false, true)});
    }

    // The PTZ panel's buttons.
    const QString ptz = QStringLiteral("CalyxDesk/PTZ/Images/Public/Component/PTZ/");
    // The eight direction arrows are one figure turned in steps of 45 degrees clockwise from up. A
    // few buttons share a figure, so a change to Dot or Crosshair shows in several places.
    const std::pair<const char*, Draw> ptzIcons[] = {
        {"PtzUp.png", Pointer(0)},          {"PtzUpRight.png", Pointer(45)},   {"PtzRight.png", Pointer(90)},
        {"PtzDownRight.png", Pointer(135)}, {"PtzDown.png", Pointer(180)},     {"PtzDownLeft.png", Pointer(225)},
        {"PtzLeft.png", Pointer(270)},      {"PtzUpLeft.png", Pointer(315)},   {"Middle.png", Dot},
        {"AddSpeed.png", Plus},             {"MinusSpeed.png", Minus},         {"FocusDistance.png", Magnifier},
        {"FoucusPoint.png", Crosshair},     {"Aperture.png", Iris},            {"Location.png", Crosshair},
        {"OnekeyFocus.png", Brackets},      {"ResetMotor.png", CircleArrow},   {"LightOff.png", Bulb(false)},
        {"LightOn.png", Bulb(true)},        {"WiperLeft.png", Wiper(false)},   {"WiperRight.png", Wiper(true)},
        {"ManualTracking.png", Dot},        {"Menu.png", List},                {"cruise.png", Loop},
        {"lighthouse.png", Tower},          {"Deicing.png", Snowflake(0)},     {"DeicingRight.png", Snowflake(30)},
        {"FaceSnap.png", Face},
    };
    for (const auto& [name, draw] : ptzIcons)
        icons.push_back({ptz + name, 24, grey, draw});
    const QString toolbar = QStringLiteral("CalyxDesk/Toolbar/Images/Public/Control/Toolbar/");
    icons.push_back({toolbar + "StartRun.png", 16, grey, Play});
    icons.push_back({toolbar + "StopRun.png", 16, grey, Square});
    icons.push_back({toolbar + "CloseDynamicAnalysis.png", 16, grey, Cross});
    // The action cells of the tag table.
    icons.push_back({toolbar + "Edit.png", 16, grey, Pencil});
    icons.push_back({toolbar + "Delete.png", 16, grey, Cross});
    const QString icon = QStringLiteral("CalyxDesk/Icon/Images/Public/Icon/");
    icons.push_back({icon + "Add.png", 16, grey, Plus});
    icons.push_back({icon + "ModifySmall.png", 16, grey, Pencil});
    icons.push_back({icon + "start.png", 16, red, Disc});
    icons.push_back({icon + "stop.png", 16, grey, Square});
    icons.push_back({icon + "Remove.png", 16, grey, Minus});
    // The play window's menus, tiles and state bar.
    const Draw zoomIn = Inset(Magnifier, Plus, QRectF(4, 4, 11, 11));
    // Reverse and slow play are mirrored forms of the forward figures, and the compound icons add
    // a badge to a plain one. A change to a basic figure thus carries through to those built from
    // it.
    const std::pair<const char*, Draw> toolbarIcons[] = {
        {"PlaySmall.png", Play},
        {"ReversePlaySmall.png", Mirrored(Play)},
        {"PauseSmall.png", Pause},
        {"StopSmall.png", Square},
        {"PlayFast.png", DoubleTriangle},
        {"PlaySlow.png", Mirrored(DoubleTriangle)},
        {"ForwardPlay.png", FrameStep},
        {"ReverseFrame.png", Mirrored(FrameStep)},
        {"CancelSingle.png", Cross},
        {"SnapshotSmall.png", StillCamera},
        {"SnapshotCustom.png", Badged(StillCamera, Gear)},
        {"Record.png", Dot},
        {"Download.png", Download},
        {"ShowTagToolBar.png", Tag},
        {"QuickAddTag.png", Badged(Tag, Plus)},
        {"CustomAddTag.png", Badged(Tag, Pencil)},
        {"See.png", Badged(Tag, Eye)},
        {"ConvertPlay.png", Transcode},
        {"PrecisePosition.png", Badged(Clock, Crosshair)},
        {"EZoom.png", zoomIn},
        {"PTZ.png", PanTilt},
        {"Switch.png", SwapArrows},
        {"SwitchChannel.png", Badged(Camera, SwapArrows)},
        {"SwitchCamera.png", Badged(Camera, Clock)},
        {"Speech.png", Microphone(false)},
        {"StreamState.png", SignalBars},
        {"RemoteConfigure.png", Gear},
        {"VCAConfigure.png", Badged(Eye, Gear)},
        {"StartBallLinkage.png", Badged(Dome, Play)},
        {"StopBallLinkage.png", Badged(Dome, Square)},
        {"ManualThermometry.png", Badged(Thermometer, Pencil)},
        {"PointSelect.png", Crosshair},
        {"RegionSelect.png", DashedRect},
    };
    for (const auto& [name, draw] : toolbarIcons)
        icons.push_back({toolbar + name, 16, grey, draw});
    // Drawn in red and therefore kept out of the table above, whose icons are all grey.
    icons.push_back({toolbar + "Recording.png", 16, red, Disc});
    // The talk mark of the state bar shows the talking figure.
    const Draw talking = Microphone(true);
    icons.push_back({toolbar + "Talking.png", 16, grey, talking});
    // The same picture under a name that is not ASCII. DiskName turns it into
    // icon-u53ccu5411u8bedu97f3.png on disk, while the resource keeps the real name as its alias.
    icons.push_back({toolbar + QString::fromUtf8("icon-\u53cc\u5411\u8bed\u97f3.png"), 16, grey, talking});

    icons.push_back({icon + "FishEyeExpansion.png", 16, grey, FishEye});
    icons.push_back({icon + "Eagle.png", 16, grey, Frame(false)});
    icons.push_back({icon + "EagleExpand.png", 16, grey, Frame(true)});
    icons.push_back({icon + "LinkDoor.png", 16, grey, Badged(Door(false), Chain)});
    icons.push_back({icon + "fireinfo.png", 16, amber, Flame});

    const QString menu = QStringLiteral("CalyxDesk/Menu/Images/System/Menu/");
    icons.push_back({menu + "Synchronization.png", 16, grey, Sync});
    icons.push_back({menu + "LockUser.png", 16, grey, Padlock(false)});
    icons.push_back({menu + "AcsLockUser.png", 16, grey, Badged(Padlock(false), Door(false))});

    const QString door = QStringLiteral("CalyxDesk/AccessController/Images/AccessController/AccessController/Icon/");
    icons.push_back({door + "door_open_sml.png", 16, grey, Door(true)});
    icons.push_back({door + "door_closed_sml.png", 16, grey, Door(false)});
    // The badge repeats the state of the door, an open padlock on the open one and a shut padlock
    // on the closed one.
    icons.push_back({door + "normally_open_sml.png", 16, grey, Badged(Door(true), Padlock(true))});
    icons.push_back({door + "normally_closed_sml.png", 16, grey, Badged(Door(false), Padlock(false))});

    const QString mainView = QStringLiteral("CalyxDesk/MainView/Images/MainView/");
    icons.push_back({mainView + "temperature.png", 16, grey, Thermometer});
    icons.push_back({mainView + "AlarmState.png", 16, red, Bell});
    icons.push_back({mainView + "ScheduleRecord.png", 16, green, Clock});
    icons.push_back({mainView + "MotionRecord.png", 16, amber, Waves});
    icons.push_back({mainView + "AlarmRecord.png", 16, red, Bell});
    icons.push_back({mainView + "ManualRecord.png", 16, red, Disc});
    icons.push_back({mainView + "AlarmOrMotionRecord.png", 16, amber, Triangle});
    icons.push_back({mainView + "CloseView.png", 16, grey, Cross});
    // The rectangle is the full grid, so the cross is neither moved nor scaled. It gets its own
    // grey because the icon's colour is the faint plate, in which it would hardly show. Badged
    // would not do here, as it clears what lies below the badge.
    icons.push_back({mainView + "CloseViewHover.png", 16, plate, Inset(HoverPlate, Cross, QRectF(0, 0, 24, 24), grey)});

    // The on-screen cursors: the zoom and 3D ones are 28 px so that their
    // hot spots (11 and 14) fall on the lens and the cross.
    for (const auto& [name, degrees] : std::initializer_list<std::pair<const char*, int>>{
             {"PtzUpCursor.png", 0}, {"PtzUpRightCursor.png", 45}, {"PtzRightCursor.png", 90},
             {"PtzDownRightCursor.png", 135}, {"PtzDownCursor.png", 180}, {"PtzDownLeftCursor.png", 225},
             {"PtzLeftCursor.png", 270}, {"PtzUpLeftCursor.png", 315}})
        icons.push_back({ptz + name, 24, grey, Pointer(degrees)});
    icons.push_back({ptz + "PtzAutoCursor.png", 24, grey, CircleArrow});
    // The lens spans 3 to 16, so its centre is 9.5, and the plus, inset at 4 with a size of 11,
    // has the same centre. At 28 px this is 9.5 * 28 / 24, about 11, and the cross's centre 12
    // becomes 14 in the next entry.
    icons.push_back({ptz + "EZoom.png", 28, grey, zoomIn});
    icons.push_back({ptz + "3DPosition.png", 28, grey, Crosshair});

    // The toolkit's own tree.
    const QString volume = QStringLiteral("CalyxGUIToolkit/Volume/Images/Volume/");
    icons.push_back({volume + "OpenSound.png", 16, grey, Speaker});
    // The muted form is the same speaker with the stroke across it, so both keep the same outline
    // when one replaces the other.
    icons.push_back({volume + "CloseSound.png", 16, grey, Struck(Speaker)});
    const QString button = QStringLiteral("CalyxGUIToolkit/Button/Images/Button/");
    icons.push_back({button + "Button.png", 24, QColor(0x3a, 0x3f, 0x47), HoverPlate});
    icons.push_back({button + "ButtonHover.png", 24, brand, HoverPlate});

    // The alarm box's output and siren entries.
    const QString help = QStringLiteral("Calyx-Desk/Images/AlarmForHelp/");
    icons.push_back({help + "btn-alarmbox-on.png", 16, amber, Bolt});
    // The off states are both grey and struck through, so they can be told from the on states
    // without relying on colour.
    icons.push_back({help + "btn-alarmbox-close.png", 16, grey, Struck(Bolt)});
    icons.push_back({help + "btn-alarmlight-on.png", 16, red, Beacon});
    icons.push_back({help + "btn-alarmlight-close.png", 16, grey, Struck(Beacon)});
    return icons;
}

// The file on disk for a resource: a name outside ASCII is spelled out, so
// that neither this tool nor rcc depends on the build's locale.
QString DiskName(const QString& strPath)
{
    // Works on UTF-16 units: ASCII ones, including the slashes between folders, are kept, and the
    // rest become a u with four hexadecimal digits. For example U+00E9 turns into u00e9.
    QString name;
    for (const QChar ch : strPath)
        name += ch.unicode() < 0x80 ? QString(ch) : QStringLiteral("u%1").arg(ch.unicode(), 4, 16, QLatin1Char('0'));
    return name;
}

QImage Render(const Draw& draw, int iSize, const QColor& color)
{
    // The alpha channel is required by the figures that erase with Clear, and it carries the
    // transparency into the PNG and the GIF encoder.
    QImage image(iSize, iSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so it must be filled before anything is painted on it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // From here on figures can use grid units. At 16 px the factor is 2/3, so a 2-unit pen becomes
    // about 1.3 pixels wide.
    painter.scale(iSize / 24.0, iSize / 24.0);
    draw(painter, color);
    return image;
}

QString Escaped(const QString& strText)
{
    // Replaces the characters that have a meaning in XML, the double quote among them, because the
    // text also goes into quoted attributes.
    return strText.toHtmlEscaped();
}

} // namespace

// Writes the icons, then the animation, then the style sheets, and the resource list last, so a
// run that stops early leaves the list untouched. It returns 2 for a missing argument, 1 when a
// step fails and 0 otherwise.
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // Tested after the application object is built, because that takes argc by reference and
    // removes the options Qt itself knows, such as -platform.
    if (argc < 2) {
        QTextStream(stderr) << "usage: iconforge OUTDIR [SHEET.qss...]\n";
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // Resource prefix (the path's first folder) -> its entries.
    std::map<QString, QString> entries;
    // Adds one line to the list under the path's first folder. CalyxDesk/Menu/a.png goes to the
    // prefix CalyxDesk with the alias Menu/a.png, so it is found as :/CalyxDesk/Menu/a.png
    // whatever its name on disk. The path must contain a slash.
    auto addEntry = [&entries](const QString& strPath, const QString& strDisk) {
        const int iSlash = strPath.indexOf(QLatin1Char('/'));
        // Both values are passed in a single arg call, so a percent sign with a digit in the first
        // one is not taken for a place to put the second.
        entries[strPath.left(iSlash)] += QStringLiteral("    <file alias=\"%1\">%2</file>\n")
                                             .arg(Escaped(strPath.mid(iSlash + 1)), Escaped(strDisk));
    };
    for (const Icon& icon : Icons()) {
        const QString disk = DiskName(icon.strPath);
        const QString file = out.filePath(disk);
        // mkpath also creates OUTDIR itself and succeeds if the folder exists. The picture is
        // drawn only after that, and a failure of either step ends the run.
        if (!QDir().mkpath(QFileInfo(file).path()) || !Render(icon.draw, icon.iSize, icon.color).save(file, "PNG")) {
            QTextStream(stderr) << "iconforge: cannot write " << file << "\n";
            return 1;
        }
        addEntry(icon.strPath, disk);
    }
    {
        // This path is plain ASCII, so it serves both as the resource name and as the file name
        // without going through DiskName.
        const QString path = QStringLiteral("CalyxDesk/Dialog/Images/Public/Control/Dialog/Loading.gif");
        const QColor grey(0xd8, 0xdc, 0xe2);
        std::vector<QImage> frames;
        // Step 7 is followed by step 0 when the animation repeats. The ages wrap round in the same
        // way, so the ring turns on without a jump.
        for (int i = 0; i < kSpinnerSteps; ++i)
            frames.push_back(Render(Spinner(i), kSpinnerSize, grey));
        QFile file(out.filePath(path));
        if (!QDir().mkpath(QFileInfo(file).path()) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(EncodeGif(frames, grey, kSpinnerDelayCs)) < 0) {
            QTextStream(stderr) << "iconforge: cannot write " << file.fileName() << "\n";
            return 1;
        }
        addEntry(path, path);
    }
    // Style sheets go under CalyxDesk/Qss/Qss/<name>/<name>.qss.
    for (int i = 2; i < argc; ++i) {
        const QFileInfo sheet(QString::fromLocal8Bit(argv[i]));
        // The sheet's own name without its last extension becomes its folder: themes/Main.qss goes
        // to CalyxDesk/Qss/Qss/Main/Main.qss. The source folder plays no part, so the sheets given
        // need different file names.
        const QString rel = QStringLiteral("CalyxDesk/Qss/Qss/%1/%2").arg(sheet.completeBaseName(), sheet.fileName());
        const QString file = out.filePath(rel);
        // A folder that could not be made shows up as a failed copy below.
        QDir().mkpath(QFileInfo(file).path());
        // QFile::copy does not overwrite, so without this a second run into the same folder would
        // fail. Nothing happens if the file is not there yet.
        QFile::remove(file);
        if (!QFile::copy(sheet.filePath(), file)) {
            QTextStream(stderr) << "iconforge: cannot copy " << sheet.filePath() << "\n";
            return 1;
        }
        addEntry(rel, rel);
    }
    QString qrc = QStringLiteral("<RCC>\n");
    // The map is sorted by prefix and the entries keep the order they were added in, so the same
    // input gives the same list. The entries were escaped when added and must not be escaped
    // again.
    for (const auto& [prefix, files] : entries)
        qrc += QStringLiteral("  <qresource prefix=\"/%1\">\n%2  </qresource>\n").arg(Escaped(prefix), files);
    qrc += QStringLiteral("</RCC>\n");
    // The list lies in OUTDIR because the file names in it are relative to that folder, and rcc
    // looks them up from where the list is.
    QFile list(out.filePath(QStringLiteral("resources.qrc")));
    if (!list.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QTextStream(stderr) << "iconforge: cannot write the resource list\n";
        return 1;
    }
    // UTF-8 is what XML assumes when no encoding is declared, and the aliases can contain
    // characters outside ASCII.
    list.write(qrc.toUtf8());
    return 0;
}
