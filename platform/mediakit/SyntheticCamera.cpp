/*
 * Draws the picture of a simulated camera for a given instant and view. The constructor fetches a
 * panorama painted once for the view size and palette and shared between cameras. RenderInto cuts
 * the viewed rectangle out of it and paints on top the moving object, the caption and last the
 * frame stamp. What is drawn follows from the camera, the instant and the view alone, with nothing
 * carried over from one picture to the next. FrameTime moves an instant to the start of its frame;
 * rendering does not call it and draws the instant it is given.
 */
#include "SyntheticCamera.h"
#include "FrameStamp.h"

#include <QDateTime>
#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>

namespace MediaKit {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kViewsAround = 4;          // the view at zoom 1 spans a quarter of the panorama (90 degrees)
constexpr double kFieldOfView = 360.0 / kViewsAround;
// At zoom 1 the view can thus move half its height up or down from the middle before RenderInto's
// clamp stops it.
constexpr int kPanoramaHeightViews = 2;
constexpr double kHorizon = 0.55;        // share of the panorama's height above the ground
constexpr int64_t kLapMs = 20000;        // the moving object goes round once in this time
// No deeper than the stamp can tell, so the picture and its stamp agree.
constexpr double kMaxZoom = FrameStamp::kMaxZoomTenths / 10.0;
constexpr int kBuildings = 28;
// The caption's font is 1/12 of a 16:9 frame's height (10 px in a 211x119 tile), so
// that it and the stamp keep to the top fifth; narrower frames take it from the width.
constexpr int kCaptionHeightFraction = 12;
constexpr int kCaptionWidthFraction = 21;
constexpr int kMinCaptionPixels = 9;

// Blends linearly between the two stops around iLevel, which must be 0 to 255. Level 96 lies
// halfway between 64 and 128 and gives (150, 15, 90). The stop levels must rise strictly, since
// their difference is the divisor.
QRgb ThermalColour(int iLevel)
{
    // Cold to hot: black, violet, red, yellow, white.
    struct Stop { int level; int r, g, b; };
    static const Stop stops[] = {{0, 0, 0, 0}, {64, 80, 0, 140}, {128, 220, 30, 40}, {192, 255, 190, 0}, {255, 255, 255, 255}};
    for (size_t i = 1; i < sizeof(stops) / sizeof(stops[0]); ++i) {
        if (iLevel <= stops[i].level) {
            const Stop& a = stops[i - 1];
            const Stop& b = stops[i];
            const double f = double(iLevel - a.level) / (b.level - a.level);
            return qRgb(int(a.r + f * (b.r - a.r)), int(a.g + f * (b.g - a.g)), int(a.b + f * (b.b - a.b)));
        }
    }
    return qRgb(255, 255, 255);
}

} // namespace

// The static scene around a camera, for one view size, shared by every camera of that size.
class CSyntheticCamera::CPanorama
{
public:
    // The result is five views wide and two high: at 1280x720 that is 6400x1440 pixels, about 37
    // MB, which is why cameras share it.
    CPanorama(QSize view, bool bThermal) : m_view(view)
    {
        const int W = view.width();
        const int H = view.height();
        const int iRound = kViewsAround * W;
        QImage round(iRound, kPanoramaHeightViews * H, QImage::Format_RGB32);
        Paint(round, W, H);
        // One view's width repeated after the round, so every view is one rectangle.
        m_image = QImage(iRound + W, round.height(), QImage::Format_RGB32);
        for (int y = 0; y < round.height(); ++y) {
            const QRgb* pSrc = reinterpret_cast<const QRgb*>(round.constScanLine(y));
            QRgb* pDst = reinterpret_cast<QRgb*>(m_image.scanLine(y));
            std::memcpy(pDst, pSrc, sizeof(QRgb) * iRound);
            std::memcpy(pDst + iRound, pSrc, sizeof(QRgb) * W);
            // The palette goes on after painting, by grey level, and over the repeated part too,
            // so both ends of the round still match.
            if (bThermal)
                for (int x = 0; x < m_image.width(); ++x)
                    pDst[x] = ThermalColour(qGray(pDst[x]));
        }
    }

    // The map holds weak pointers, so a panorama lives as long as some camera holds it and is
    // painted again if asked for later. The lock stays held while painting: a second camera of the
    // same size waits and gets the same panorama instead of painting its own.
    static std::shared_ptr<const CPanorama> Get(QSize view, bool bThermal)
    {
        static std::mutex mutex;
        static std::map<std::tuple<int, int, bool>, std::weak_ptr<const CPanorama>> cache;
        std::lock_guard<std::mutex> lock(mutex);
        auto& slot = cache[std::make_tuple(view.width(), view.height(), bThermal)];
        std::shared_ptr<const CPanorama> panorama = slot.lock();
        if (!panorama) {
            panorama = std::make_shared<const CPanorama>(view, bThermal);
            slot = panorama;
        }
        return panorama;
    }

    const QImage& Image() const { return m_image; }
    int RoundWidth() const { return kViewsAround * m_view.width(); }
    double PixelsPerDegree() const { return m_view.width() / kFieldOfView; }
    double HorizonY() const { return m_image.height() * kHorizon; }

private:
    // Paints one full round, 4W by 2H. Sizes are shares of W and H, so the scene keeps its
    // proportions at other view sizes. Whatever is added must match at x = 0 and x = iWidth, or a
    // seam shows where the round closes.
    static void Paint(QImage& image, int W, int H)
    {
        const int iWidth = image.width();
        const int iHeight = image.height();
        const double dHorizon = iHeight * kHorizon;
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient sky(0, 0, 0, dHorizon);
        sky.setColorAt(0, QColor(40, 90, 170));
        sky.setColorAt(1, QColor(170, 200, 230));
        p.fillRect(QRectF(0, 0, iWidth, dHorizon), sky);
        QLinearGradient ground(0, dHorizon, 0, iHeight);
        ground.setColorAt(0, QColor(110, 130, 80));
        ground.setColorAt(1, QColor(60, 70, 45));
        p.fillRect(QRectF(0, dHorizon, iWidth, iHeight - dHorizon), ground);

        // Mountains: a periodic ridge, so the round closes without a seam.
        QPainterPath ridge;
        ridge.moveTo(0, dHorizon);
        for (int x = 0; x <= iWidth; x += 8) {
            const double u = 2 * kPi * x / iWidth;
            // Whole multiples of u (3, 7, 17) make the ridge end at the height it began. The sines
            // add up to at most 0.15, so it stays between 0.03 H and 0.33 H above the horizon.
            const double h = H * (0.18 + 0.07 * std::sin(3 * u) + 0.05 * std::sin(7 * u + 1.0) + 0.03 * std::sin(17 * u + 2.0));
            ridge.lineTo(x, dHorizon - h);
        }
        ridge.lineTo(iWidth, dHorizon);
        ridge.closeSubpath();
        p.fillPath(ridge, QColor(95, 105, 125));

        // Buildings at fixed places, with lit windows.
        uint32_t seed = 12345;
        auto next = [&seed]() { seed = seed * 1103515245u + 12345u; return (seed >> 8) & 0xFFFF; };
        for (int i = 0; i < kBuildings; ++i) {
            const double bw = W * (0.05 + 0.06 * (next() % 100) / 100.0);
            const double bh = H * (0.12 + 0.30 * (next() % 100) / 100.0);
            // Each building keeps to its own slot, so none crosses the seam: with W = 1280 a slot
            // is 182 px and a building at most about 140.
            const double bx = i * double(iWidth) / kBuildings + (next() % 100) / 100.0 * (iWidth / kBuildings - bw);
            const QColor colour = QColor::fromHsv(static_cast<int>(next() % 360), 60 + next() % 80, 90 + next() % 100);
            p.fillRect(QRectF(bx, dHorizon - bh, bw, bh), colour);
            const double ww = std::max(2.0, bw / 9);
            const double wh = std::max(2.0, bh / 14);
            for (double wy = dHorizon - bh + wh; wy < dHorizon - 2 * wh; wy += 2 * wh)
                for (double wx = bx + ww; wx < bx + bw - ww; wx += 2 * ww)
                    if (next() % 3)
                        p.fillRect(QRectF(wx, wy, ww, wh), QColor(250, 230, 140));
        }

        // Bearing posts every 15 degrees.
        QFont font;
        font.setPixelSize(std::max(8, H / 16));
        font.setBold(true);
        p.setFont(font);
        const double dPerDegree = double(W) / kFieldOfView;
        for (int deg = 0; deg < 360; deg += 15) {
            const double x = deg * dPerDegree;
            p.fillRect(QRectF(x - W / 400.0 - 1, dHorizon - H * 0.05, W / 200.0 + 2, H * 0.25), QColor(240, 240, 240));
            p.setPen(QColor(20, 20, 20));
            // The label's box begins where the post ends, 0.2 H below the horizon; the ground grid
            // starts at 0.35 H and leaves it clear.
            p.drawText(QRectF(x - W * 0.1, dHorizon + H * 0.2, W * 0.2, H * 0.1), Qt::AlignCenter,
                       QStringLiteral("%1\u00B0").arg(deg, 3, 10, QLatin1Char('0')));
        }
        // A grid on the ground.
        p.setPen(QPen(QColor(80, 95, 60), std::max(1, H / 240)));
        for (int x = 0; x < iWidth; x += W / 8)
            p.drawLine(QPointF(x, dHorizon + H * 0.35), QPointF(x, iHeight));
        for (double y = dHorizon + H * 0.35; y < iHeight; y += H / 10.0)
            p.drawLine(QPointF(0, y), QPointF(iWidth, y));
    }

    QSize m_view;
    QImage m_image;
};

CSyntheticCamera::CSyntheticCamera(int iCameraID, std::string strName, const calyxdesk::Simulation::CameraMedia& media)
    : CSyntheticCamera(iCameraID, std::move(strName), QSize(media.iWidth, media.iHeight), media.iFps, media.bThermal)
{
}

// An empty or invalid size becomes 1280x720 and a rate of zero or less becomes 25, so later
// divisions by either are defined. The panorama is fetched with m_size, the corrected size, so
// m_size has to be declared before m_pPanorama in the class.
CSyntheticCamera::CSyntheticCamera(int iCameraID, std::string strName, QSize size, int iFps, bool bThermal)
    : m_iCameraID(iCameraID),
      m_strName(std::move(strName)),
      m_size(size.isValid() && !size.isEmpty() ? size : QSize(1280, 720)),
      m_iFps(iFps > 0 ? iFps : 25),
      m_bThermal(bThermal),
      m_pPanorama(CPanorama::Get(m_size, bThermal))
{
}

CSyntheticCamera::~CSyntheticCamera() = default;

// Start of the frame that holds i64Ms, on a grid that restarts at each full second. The start is
// rounded up to whole milliseconds so that it falls in its own frame again: at 30 fps, 1050 is in
// frame 1, which starts at 1033.3 and gives 1034; 1033 would count as frame 0.
int64_t CSyntheticCamera::FrameTime(int64_t i64Ms) const
{
    // The double remainder keeps instants before the epoch right: -1 belongs to the second that
    // starts at -1000.
    const int64_t iSecond = i64Ms - ((i64Ms % 1000) + 1000) % 1000;
    const int64_t iFrame = (i64Ms - iSecond) * m_iFps / 1000;
    return iSecond + (iFrame * 1000 + m_iFps - 1) / m_iFps;
}

QImage CSyntheticCamera::Render(int64_t i64Ms, const PtzView& view) const
{
    QImage image;
    RenderInto(image, i64Ms, view);
    return image;
}

// Draws into the caller's image when size and format fit, so its buffer can be used again;
// otherwise replaces it. The scene covers every pixel first, so old contents do not matter.
void CSyntheticCamera::RenderInto(QImage& image, int64_t i64Ms, const PtzView& view) const
{
    const int W = m_size.width();
    const int H = m_size.height();
    if (image.size() != m_size || image.format() != QImage::Format_RGB32)
        image = QImage(m_size, QImage::Format_RGB32);

    const CPanorama& panorama = *m_pPanorama;
    const QImage& source = panorama.Image();
    // Tested for finiteness before the clamp, because a NaN would pass through it; an infinite
    // zoom therefore gives 1, not kMaxZoom.
    const double dZoom = std::clamp(std::isfinite(view.dZoom) ? view.dZoom : 1.0, 1.0, kMaxZoom);
    const double dViewW = W / dZoom;
    const double dViewH = H / dZoom;
    const int iRound = panorama.RoundWidth();
    // Spreads the cameras around the scene: at pan 0, camera 1 looks to 47 degrees and camera 8 to
    // 16.
    const double dCameraBearing = (m_iCameraID * 47) % 360;
    double dTurn = std::fmod(((std::isfinite(view.dPan) ? view.dPan : 0.0) + dCameraBearing) / 360.0, 1.0);
    if (dTurn < 0)
        dTurn += 1.0;
    // Left edge of the view, brought into 0 to iRound. Camera 0 at pan 0 and W = 1280 gets -640,
    // which becomes 4480; the view then runs to 5760, into the repeated part.
    double sx = dTurn * iRound - dViewW / 2;
    if (sx < 0)
        sx += iRound;
    const double dTilt = std::isfinite(view.dTilt) ? view.dTilt : 0.0;
    const double cy = source.height() / 2.0 - dTilt * panorama.PixelsPerDegree();
    // Tilting up moves the rectangle towards row 0. At 1280x720 and zoom 1 it stops after about 25
    // degrees; a closer zoom has a lower rectangle and reaches further.
    const double sy = std::clamp(cy - dViewH / 2, 0.0, source.height() - dViewH);

    QPainter p(&image);
    if (dZoom == 1.0) {
        // Unzoomed: a plain copy of the rows.
        const int ix = static_cast<int>(std::lround(sx)) % iRound;
        const int iy = static_cast<int>(std::lround(sy));
        for (int y = 0; y < H; ++y)
            std::memcpy(image.scanLine(y), reinterpret_cast<const QRgb*>(source.constScanLine(iy + y)) + ix,
                        sizeof(QRgb) * W);
    } else {
        p.drawImage(QRectF(0, 0, W, H), source, QRectF(sx, sy, dViewW, dViewH));
    }

    // The moving object, on the ground, in scene coordinates.
    const double dLap = double(((i64Ms % kLapMs) + kLapMs) % kLapMs) / kLapMs;
    const double ox = dLap * iRound;
    const double oy = panorama.HorizonY() + H * 0.12;
    const double dRadius = H / 14.0;
    // The object may lie across the seam from the view's left edge, so its place is also tried one
    // round on and one round back. With sx = 4480 and ox = 100 the first is -4380, and one round
    // of 5120 further gives 740, in view.
    for (double dx : {ox - sx, ox - sx + iRound, ox - sx - iRound}) {
        if (dx < -dRadius || dx > dViewW + dRadius)
            continue;
        const QPointF centre(dx * dZoom, (oy - sy) * dZoom);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // The object does not pass through ThermalColour, so it takes a hot colour directly.
        p.setBrush(m_bThermal ? QColor(255, 255, 230) : QColor(220, 30, 30));
        p.drawEllipse(centre, dRadius * dZoom * 1.6, dRadius * dZoom);
        p.setBrush(QColor(250, 250, 250));
        p.drawRect(QRectF(centre.x() - dRadius * dZoom * 1.6, centre.y() - dRadius * dZoom * 0.15,
                          dRadius * dZoom * 3.2, dRadius * dZoom * 0.3));
        p.setRenderHint(QPainter::Antialiasing, false);
    }

    // Name and on-screen time below the stamp band (with its view row), sized with the frame so that
    // they stay readable in a small tile; a long name gives way to the time.
    const int iBand = FrameStamp::BandHeight(H, true);
    QFont font;
    // The smaller share wins: 704x576 gives 48 px by height but 33 by width, so 33 is used.
    font.setPixelSize(std::max(kMinCaptionPixels, std::min(H / kCaptionHeightFraction, W / kCaptionWidthFraction)));
    // Bold strokes survive a tile's nearest-pixel scaling; condensed keeps the line short.
    font.setBold(true);
    font.setStretch(QFont::SemiCondensed);
    p.setFont(font);
    const QString strTime = QDateTime::fromMSecsSinceEpoch(i64Ms).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    // Frame number within the second, counted as in FrameTime: 480 ms at 25 fps is frame 12.
    const int iFrame = static_cast<int>(((i64Ms % 1000) + 1000) % 1000 * m_iFps / 1000);
    const QString strClock = QStringLiteral("%1 #%2").arg(strTime).arg(iFrame, 2, 10, QLatin1Char('0'));
    const QFontMetrics metrics(font);
    const int iMargin = std::max(2, font.pixelSize() / 6);
    const int iLine = metrics.height() + 1;
    const int iClockWidth = metrics.horizontalAdvance(strClock);
    // The six margins are two at each border and two between name and clock. In a narrow picture
    // the width drops to 0 and only the clock keeps its room.
    const int iNameWidth = std::max(0, W - iClockWidth - 6 * iMargin);
    p.fillRect(QRect(0, iBand, W, iLine), QColor(0, 0, 0, 110));
    p.setPen(Qt::white);
    p.drawText(QRect(2 * iMargin, iBand, iNameWidth, iLine), Qt::AlignLeft | Qt::AlignVCenter,
               metrics.elidedText(QString::fromLocal8Bit(m_strName.c_str()), Qt::ElideRight, iNameWidth));
    p.drawText(QRect(W - iClockWidth - 2 * iMargin, iBand, iClockWidth, iLine), Qt::AlignRight | Qt::AlignVCenter,
               strClock);
    // An image takes one active painter at a time, so this one ends before the stamp is drawn. The
    // stamp comes last so that nothing painted here covers its cells.
    p.end();

    FrameStamp::Draw(image, image.rect(), m_iCameraID, i64Ms, view);
}

} // namespace MediaKit
