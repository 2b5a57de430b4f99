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
#include <vector>

namespace {

using Draw = std::function<void(QPainter&, const QColor&)>;

// Every shape is drawn on a 24 x 24 grid and scaled to the icon's size.
void Shield(QPainter& p, const QColor& c)
{
    QPainterPath path;
    path.moveTo(12, 2);
    path.lineTo(21, 5);
    path.cubicTo(21, 14, 17, 19, 12, 22);
    path.cubicTo(7, 19, 3, 14, 3, 5);
    path.closeSubpath();
    p.fillPath(path, c);
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(12, 7), QPointF(12, 13));
    p.drawPoint(QPointF(12, 16.5));
}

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
    p.drawPolyline(QPolygonF({QPointF(7, 12.5), QPointF(10.5, 16), QPointF(17, 8.5)}));
}

void Gear(QPainter& p, const QColor& c)
{
    QPainterPath path;
    for (int i = 0; i < 16; ++i) {
        const double a = i * M_PI / 8;
        const double r = (i % 2 == 0) ? 10.0 : 7.5;
        const QPointF pt(12 + r * std::cos(a), 12 + r * std::sin(a));
        i == 0 ? path.moveTo(pt) : path.lineTo(pt);
    }
    path.closeSubpath();
    path.addEllipse(QPointF(12, 12), 3.2, 3.2);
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
    p.drawEllipse(QRectF(4, 4, 16, 16));
    p.setBrush(c);
    p.drawEllipse(QRectF(9, 9, 6, 6));
}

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
    p.drawArc(QRectF(4, 4, 16, 16), 90 * 16, 290 * 16);
    p.setBrush(c);
    p.drawPolygon(QPolygonF({QPointF(12, 1), QPointF(17, 4), QPointF(12, 7)}));
}

Draw Bulb(bool bOn)
{
    return [bOn](QPainter& p, const QColor& c) {
        p.setPen(QPen(c, 2));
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

void RecordDot(QPainter& p, const QColor&)
{
    p.setBrush(QColor(0xe0, 0x3c, 0x31));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(6, 6, 12, 12));
}

struct Icon
{
    QString strPath; // below :/CalyxDesk/
    int iSize;
    QColor color;
    Draw draw;
};

std::vector<Icon> Icons()
{
    const QColor brand(0x2f, 0x8f, 0xe0);
    const QColor grey(0xd8, 0xdc, 0xe2);
    const QString k = QStringLiteral("Korvane/Images/Korvane/");
    std::vector<Icon> icons = {
        {QStringLiteral("ControlPanel/Images/ControlPanel/CurrentKorvane.png"), 48, brand, Shield},
        {QStringLiteral("Navigate/Images/Public/Component/Navigate/CurrentKorvane.png"), 24, brand, Shield},
        {QStringLiteral("Menu/Images/System/Menu/CurrentKorvane.png"), 16, brand, Shield},
        {k + "Korvane.png", 16, brand, Shield},
        {k + "HistoryAlarm.png", 16, grey, Clock},
        {k + "Alarm.png", 16, QColor(0xe0, 0x3c, 0x31), Bell},
        {k + "Exception.png", 16, QColor(0xf0, 0xa0, 0x20), Triangle},
        {k + "Recover.png", 16, QColor(0x3c, 0xb3, 0x71), CheckCircle},
        {k + "Operation.png", 16, QColor(0x4a, 0x90, 0xe2), Gear},
        {k + "Process.png", 16, grey, Check},
        {k + "Preview.png", 16, grey, Camera},
        {k + "MapLink.png", 16, grey, Pin},
        {k + "SubCript.png", 16, grey, List},
        {k + "Filter.png", 16, grey, Funnel},
        {QStringLiteral("Icon/Images/Public/Icon/Search.png"), 20, grey, Magnifier},
        {QStringLiteral("Tree/Images/Public/Control/Tree/HomePage.png"), 24, grey, Arrow(true, true)},
        {QStringLiteral("Tree/Images/Public/Control/Tree/PreviousPage.png"), 24, grey, Arrow(true, false)},
        {QStringLiteral("Tree/Images/Public/Control/Tree/NextPage.png"), 24, grey, Arrow(false, false)},
        {QStringLiteral("Tree/Images/Public/Control/Tree/LastPage.png"), 24, grey, Arrow(false, true)},
        {QStringLiteral("Tree/Images/Public/Control/Tree/Camera.png"), 24, grey, Camera},
        {QStringLiteral("Dialog/Images/Public/Control/Dialog/FullScreen.png"), 24, grey, Corners},
        {QStringLiteral("Dialog/Images/Public/Control/Dialog/Normal.png"), 24, grey, TwoSquares},
        {QStringLiteral("Dialog/Images/Public/Control/Dialog/DialogBtnHover.png"), 24, QColor(255, 255, 255, 40),
         HoverPlate},
    };
    const std::pair<QString, QColor> categories[] = {
        {QStringLiteral("Alarm"), QColor(0xe0, 0x3c, 0x31)},
        {QStringLiteral("Exception"), QColor(0xf0, 0xa0, 0x20)},
        {QStringLiteral("Recover"), QColor(0x3c, 0xb3, 0x71)},
        {QStringLiteral("Operation"), QColor(0x4a, 0x90, 0xe2)},
    };
    for (const auto& [name, color] : categories) {
        icons.push_back({k + name + "_Selected.png", 16, color, Indicator(true, false)});
        icons.push_back({k + name + "_Unselected.png", 16, color, Indicator(false, false)});
        icons.push_back({k + name + "_Sel_Hover.png", 16, color, Indicator(true, true)});
        icons.push_back({k + name + "_Unsel_Hover.png", 16, color, Indicator(false, true)});
    }

    // The PTZ panel's buttons.
    const QString ptz = QStringLiteral("PTZ/Images/Public/Component/PTZ/");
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
    const QString toolbar = QStringLiteral("Toolbar/Images/Public/Control/Toolbar/");
    icons.push_back({toolbar + "StartRun.png", 16, grey, Play});
    icons.push_back({toolbar + "StopRun.png", 16, grey, Square});
    icons.push_back({toolbar + "CloseDynamicAnalysis.png", 16, grey, Cross});
    // The action cells of the tag table.
    icons.push_back({toolbar + "Edit.png", 16, grey, Pencil});
    icons.push_back({toolbar + "Delete.png", 16, grey, Cross});
    icons.push_back({toolbar + "Switch.png", 16, grey, Crosshair});
    const QString icon = QStringLiteral("Icon/Images/Public/Icon/");
    icons.push_back({icon + "Add.png", 16, grey, Plus});
    icons.push_back({icon + "ModifySmall.png", 16, grey, Pencil});
    icons.push_back({icon + "start.png", 16, grey, RecordDot});
    icons.push_back({icon + "stop.png", 16, grey, Square});
    icons.push_back({icon + "Remove.png", 16, grey, Minus});
    return icons;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: iconforge OUTDIR [SHEET.qss...]\n";
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QString qrc = QStringLiteral("<RCC>\n  <qresource prefix=\"/CalyxDesk\">\n");
    for (const Icon& icon : Icons()) {
        QImage image(icon.iSize, icon.iSize, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(icon.iSize / 24.0, icon.iSize / 24.0);
        icon.draw(painter, icon.color);
        painter.end();
        const QString file = out.filePath(icon.strPath);
        if (!QDir().mkpath(QFileInfo(file).path()) || !image.save(file, "PNG")) {
            QTextStream(stderr) << "iconforge: cannot write " << file << "\n";
            return 1;
        }
        qrc += QStringLiteral("    <file>%1</file>\n").arg(icon.strPath);
    }
    // Style sheets go under Qss/Qss/<name>/<name>.qss.
    for (int i = 2; i < argc; ++i) {
        const QFileInfo sheet(QString::fromLocal8Bit(argv[i]));
        const QString rel = QStringLiteral("Qss/Qss/%1/%2").arg(sheet.completeBaseName(), sheet.fileName());
        const QString file = out.filePath(rel);
        QDir().mkpath(QFileInfo(file).path());
        QFile::remove(file);
        if (!QFile::copy(sheet.filePath(), file)) {
            QTextStream(stderr) << "iconforge: cannot copy " << sheet.filePath() << "\n";
            return 1;
        }
        qrc += QStringLiteral("    <file>%1</file>\n").arg(rel);
    }
    qrc += QStringLiteral("  </qresource>\n</RCC>\n");
    QFile list(out.filePath(QStringLiteral("resources.qrc")));
    if (!list.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QTextStream(stderr) << "iconforge: cannot write the resource list\n";
        return 1;
    }
    list.write(qrc.toUtf8());
    return 0;
}
