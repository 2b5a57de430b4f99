// Frames of the media stand-ins: stamps, the synthetic scene under PTZ, the FFmpeg decoder.

#include <mediakit/FrameStamp.h>
#include <mediakit/MediaDecoder.h>
#include <mediakit/MediaWriter.h>
#include <mediakit/StampReader.h>
#include <mediakit/SyntheticCamera.h>
#include <mediakit/UrlText.h>

#include <MediaFixtures.h>

#include <QBuffer>
#include <QProcess>
#include <QRegularExpression>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTcpServer>
#include <QtTest>

#include <limits>
#include <thread>

using namespace MediaKit;

namespace {

QImage JpegRoundTrip(const QImage& image, int iQuality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", iQuality);
    return QImage::fromData(bytes, "JPEG");
}

bool Near(int a, int b, double dShare, int iSlack = 2)
{
    return std::abs(a - b) <= dShare * std::max(std::abs(a), std::abs(b)) + iSlack;
}

// Sum of absolute channel differences per pixel, over the part below the stamp band.
double MeanDifference(const QImage& a, const QImage& b, int iSkipTop)
{
    double dSum = 0;
    int iCount = 0;
    for (int y = iSkipTop; y < std::min(a.height(), b.height()); y += 2) {
        const QRgb* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < std::min(a.width(), b.width()); x += 2) {
            dSum += std::abs(qRed(pa[x]) - qRed(pb[x])) + std::abs(qGreen(pa[x]) - qGreen(pb[x]))
                    + std::abs(qBlue(pa[x]) - qBlue(pb[x]));
            ++iCount;
        }
    }
    return iCount ? dSum / iCount : 0.0;
}

constexpr int64_t kSomeInstant = 1798286400123LL; // 2026-12-26, a few ms past the second

// How a tile gets its picture: scaled as an image, or painted into a window at a
// fractional place as a video surface does, with or without smoothing.
enum Scaling { kSmooth, kFast, kSurface, kSurfaceSmooth };

void DrawTile(QPainter& painter, const QRectF& tile, const QImage& frame, int iScaling)
{
    switch (iScaling) {
    case kSmooth:
    case kFast:
        painter.drawImage(tile.topLeft(), frame.scaled(tile.size().toSize(), Qt::IgnoreAspectRatio,
                                                       iScaling == kSmooth ? Qt::SmoothTransformation : Qt::FastTransformation));
        break;
    default:
        painter.setRenderHint(QPainter::SmoothPixmapTransform, iScaling == kSurfaceSmooth);
        painter.drawImage(tile, frame);
        break;
    }
}

// The rows of `a` and `b` (same size) from iTop down that differ anywhere: first and last, or -1.
std::pair<int, int> DifferingRows(const QImage& a, const QImage& b, int iMinDifference, int iTop = 0)
{
    int iFirst = -1;
    int iLast = -1;
    for (int y = iTop; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) >= iMinDifference) {
                if (iFirst < 0)
                    iFirst = y;
                iLast = y;
                break;
            }
    return {iFirst, iLast};
}

// A stamp's view as the tool prints it, "none" without one.
QString ViewText(const StampInfo& stamp)
{
    if (!stamp.bHasView)
        return QStringLiteral("none");
    return QString::asprintf("pan=%.1f tilt=%.1f zoom=%.1f", stamp.view.dPan, stamp.view.dTilt, stamp.view.dZoom);
}

QString ViewText(const PtzView& view)
{
    StampInfo stamp;
    stamp.bHasView = true;
    stamp.view = view;
    return ViewText(stamp);
}

// How a picture gets its stamp: rendered from its view; a picture of no camera
// stamped without one; a rendered frame stamped again without a view at another
// instant, as the preview library stamps a played recording.
enum Stamping { kRendered, kWithoutView, kRestamped };

} // namespace

Q_DECLARE_METATYPE(MediaKit::PtzView)

class tst_MediaKit : public QObject
{
    Q_OBJECT

private slots:
    void stampRoundTrip_data();
    void stampRoundTrip();
    void stampsOfSeveralTiles();
    void stampSurvivesSmallTiles_data();
    void stampSurvivesSmallTiles();
    void viewReadsInManyPictures();
    void damagedViewRowReadsNoView_data();
    void damagedViewRowReadsNoView();
    void noStampWhereNoneIs_data();
    void noStampWhereNoneIs();
    void sceneShowsStampNameAndTime();
    void captionIsReadableInASmallTile_data();
    void captionIsReadableInASmallTile();
    void ptzMovesThePicture();
    void frameTimeFollowsTheFrameGrid();
    void maskUrl_data();
    void maskUrl();
    void maskUrlsInText_data();
    void maskUrlsInText();
    void decoderReadsAFile();
    void decoderSeeks();
    void decoderReportsBrokenInput_data();
    void decoderReportsBrokenInput();
    void decoderStallAndInterrupt();
    void stampToolPrintsEveryStamp();
    void writerMakesAFileTheDecoderReads();

private:
    QTemporaryDir m_dir;
};

void tst_MediaKit::stampRoundTrip_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<int>("quality");   // -1: no JPEG
    QTest::addColumn<int>("cameraID");
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<int>("stamping");
    QTest::addColumn<PtzView>("view");
    QTest::addColumn<QString>("expected"); // the view read back

    const QSize k720(1280, 720);
    const QSize k1080(1920, 1080);
    const qint64 t = kSomeInstant;
    QTest::newRow("720p as is") << k720 << k720 << -1 << 1 << t << int(kRendered) << PtzView{30, 5, 1.5}
                                << "pan=30.0 tilt=5.0 zoom=1.5";
    QTest::newRow("720p to 320x180, q75") << k720 << QSize(320, 180) << 75 << 42 << t + 40 << int(kRendered)
                                          << PtzView{12.3, -4, 2.5} << "pan=12.3 tilt=-4.0 zoom=2.5";
    QTest::newRow("1080p to 320x180, q75") << k1080 << QSize(320, 180) << 75 << 16383 << qint64(1) << int(kRendered)
                                           << PtzView{359.9, 90, 32} << "pan=359.9 tilt=90.0 zoom=32.0";
    QTest::newRow("720p stretched to 400x300, q75") << k720 << QSize(400, 300) << 75 << 7 << qint64(4398046511103LL)
                                                    << int(kRendered) << PtzView{0, -90, 1} << "pan=0.0 tilt=-90.0 zoom=1.0";
    QTest::newRow("640x360 enlarged, q60") << QSize(640, 360) << QSize(1000, 600) << 60 << 0 << t << int(kRendered)
                                           << PtzView{181.7, 0.1, 31.9} << "pan=181.7 tilt=0.1 zoom=31.9";
    QTest::newRow("720p to 160x90, q75") << k720 << QSize(160, 90) << 75 << 5000 << t << int(kRendered)
                                         << PtzView{0.1, -0.1, 1.1} << "pan=0.1 tilt=-0.1 zoom=1.1";
    // Out of range: pan wraps, tilt and zoom are clamped, each rounded to a tenth.
    QTest::newRow("wrapped and clamped, 320x180, q75") << k720 << QSize(320, 180) << 75 << 3 << t << int(kRendered)
                                                       << PtzView{-12.34, 95, 40} << "pan=347.7 tilt=90.0 zoom=32.0";
    QTest::newRow("pan rounds up to a full turn") << k720 << QSize(320, 180) << -1 << 3 << t << int(kRendered)
                                                  << PtzView{359.96, -90.04, 0.5} << "pan=0.0 tilt=-90.0 zoom=1.0";
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    QTest::newRow("not finite, as the picture shows it") << k720 << QSize(320, 180) << 75 << 3 << t << int(kRendered)
                                                         << PtzView{kNaN, kInf, -kInf} << "pan=0.0 tilt=0.0 zoom=1.0";
    QTest::newRow("not finite, the other way") << k720 << k720 << -1 << 3 << t << int(kRendered)
                                               << PtzView{-kInf, kNaN, kNaN} << "pan=0.0 tilt=0.0 zoom=1.0";
    QTest::newRow("no view, 720p as is") << k720 << k720 << -1 << 11 << t << int(kWithoutView) << PtzView() << "none";
    QTest::newRow("no view, 160x90, q75") << k720 << QSize(160, 90) << 75 << 11 << t << int(kWithoutView) << PtzView()
                                          << "none";
    QTest::newRow("stamped again without a view") << k720 << k720 << -1 << 12 << t << int(kRestamped)
                                                  << PtzView{45, 10, 4} << "none";
    QTest::newRow("stamped again without a view, 320x180, q75") << k1080 << QSize(320, 180) << 75 << 12 << t
                                                                << int(kRestamped) << PtzView{270, -30, 8} << "none";
}

void tst_MediaKit::stampRoundTrip()
{
    QFETCH(QSize, source);
    QFETCH(QSize, shown);
    QFETCH(int, quality);
    QFETCH(int, cameraID);
    QFETCH(qint64, ms);
    QFETCH(int, stamping);
    QFETCH(PtzView, view);
    QFETCH(QString, expected);

    const CSyntheticCamera camera(cameraID, "Gate", source, 25);
    QImage image;
    if (stamping == kWithoutView) {
        // A picture no camera rendered: nothing of a view row below the stamp.
        image = QImage(source, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, source.width(), source.height());
        gradient.setColorAt(0, Qt::white);
        gradient.setColorAt(1, QColor(20, 40, 90));
        painter.fillRect(image.rect(), gradient);
        painter.end();
        FrameStamp::Draw(image, image.rect(), cameraID, ms);
    } else {
        image = camera.Render(stamping == kRestamped ? ms - 60000 : ms, view);
        if (stamping == kRestamped)
            FrameStamp::Draw(image, image.rect(), cameraID, ms);
    }
    image = image.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (quality >= 0)
        image = JpegRoundTrip(image, quality);

    // A reader that knows only the first two rows reads the same stamp, without the view.
    for (const auto viewRow : {CStampReader::ViewRow::Read, CStampReader::ViewRow::Ignore}) {
        const std::vector<StampInfo> stamps = CStampReader::Read(image, viewRow);
        QCOMPARE(int(stamps.size()), 1);
        QCOMPARE(stamps[0].iCameraID, cameraID);
        QCOMPARE(qint64(stamps[0].i64Ms), ms);
        QCOMPARE(ViewText(stamps[0]), viewRow == CStampReader::ViewRow::Read ? expected : QStringLiteral("none"));
        QVERIFY2(Near(stamps[0].rect.x(), 0, 0, 2) && Near(stamps[0].rect.y(), 0, 0, 2),
                 qPrintable(QStringLiteral("at %1,%2").arg(stamps[0].rect.x()).arg(stamps[0].rect.y())));
        QVERIFY2(Near(stamps[0].rect.width(), shown.width(), 0.02) && Near(stamps[0].rect.height(), shown.height(), 0.05),
                 qPrintable(QStringLiteral("%1x%2").arg(stamps[0].rect.width()).arg(stamps[0].rect.height())));
    }
}

void tst_MediaKit::stampsOfSeveralTiles()
{
    // A screenshot of a 3x2 grid on a dark window, tiles of unequal size, one stretched.
    QImage screen(1100, 520, QImage::Format_RGB32);
    screen.fill(QColor(30, 30, 36));
    const QRect tiles[] = {{10, 10, 320, 180}, {340, 10, 400, 225}, {750, 10, 320, 240},
                           {10, 260, 480, 250}, {500, 300, 320, 180}, {830, 300, 260, 146}};
    QPainter painter(&screen);
    int iCamera = 100;
    for (const QRect& tile : tiles) {
        const CSyntheticCamera camera(iCamera, "Tile", QSize(1280, 720), 25);
        painter.drawImage(tile, camera.Render(kSomeInstant + iCamera, PtzView{double(iCamera), 0, 1}));
        ++iCamera;
    }
    painter.end();
    const QImage shot = JpegRoundTrip(screen, 75);

    std::vector<StampInfo> stamps = CStampReader::Read(shot);
    QCOMPARE(int(stamps.size()), int(std::size(tiles)));
    std::sort(stamps.begin(), stamps.end(), [](const StampInfo& a, const StampInfo& b) { return a.iCameraID < b.iCameraID; });
    for (size_t i = 0; i < stamps.size(); ++i) {
        const QRect& tile = tiles[i];
        QCOMPARE(stamps[i].iCameraID, int(100 + i));
        QCOMPARE(qint64(stamps[i].i64Ms), kSomeInstant + 100 + qint64(i));
        const QRect& got = stamps[i].rect;
        QVERIFY2(Near(got.x(), tile.x(), 0, 2) && Near(got.y(), tile.y(), 0, 2) && Near(got.width(), tile.width(), 0.02)
                     && Near(got.height(), tile.height(), 0.06),
                 qPrintable(QStringLiteral("tile %1: %2,%3 %4x%5").arg(i).arg(got.x()).arg(got.y()).arg(got.width()).arg(got.height())));
    }
}

void tst_MediaKit::stampSurvivesSmallTiles_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("tile");
    QTest::addColumn<int>("scaling");
    QTest::addColumn<bool>("grid");     // 2x2 tiles with 1 px borders, one tile 1 px off, as a preview dialog
    QTest::addColumn<int>("quality");   // -1: no JPEG
    QTest::addColumn<PtzView>("view");  // of the first tile; the others turn and tilt the other way

    const QSize k720(1280, 720);
    const QSize k1080(1920, 1080);
    const QSize kThermal(640, 512);
    QTest::newRow("720p, 160x90, fast") << k720 << QSize(160, 90) << int(kFast) << false << -1 << PtzView{0, 0, 1};
    QTest::newRow("720p, 160x90, smooth, q75") << k720 << QSize(160, 90) << int(kSmooth) << false << 75 << PtzView{359.9, 90, 32};
    QTest::newRow("1080p, 160x90, surface, q75") << k1080 << QSize(160, 90) << int(kSurface) << false << 75 << PtzView{12.3, -90, 2.5};
    QTest::newRow("720p, 176x99, fast, q75") << k720 << QSize(176, 99) << int(kFast) << false << 75 << PtzView{0.1, -4, 1.1};
    QTest::newRow("640x360, 170x96, fast") << QSize(640, 360) << QSize(170, 96) << int(kFast) << false << -1 << PtzView{180, 45.5, 16.7};
    QTest::newRow("720p, 192x108, surface, q75") << k720 << QSize(192, 108) << int(kSurface) << false << 75 << PtzView{359.9, -90, 1};
    QTest::newRow("1080p, 211x119, fast, q75") << k1080 << QSize(211, 119) << int(kFast) << false << 75 << PtzView{90.1, 0.1, 31.9};
    QTest::newRow("1080p, 211x119, smooth surface") << k1080 << QSize(211, 119) << int(kSurfaceSmooth) << false << -1 << PtzView{0, 90, 32};
    QTest::newRow("720p, 211x119, surface, q75") << k720 << QSize(211, 119) << int(kSurface) << false << 75 << PtzView{233.3, -12.7, 7.4};
    QTest::newRow("1080p stretched to 211x200, surface") << k1080 << QSize(211, 200) << int(kSurface) << false << 75 << PtzView{1.5, 89.9, 1};
    QTest::newRow("720p squeezed to 300x90, fast, q75") << k720 << QSize(300, 90) << int(kFast) << false << 75 << PtzView{300.8, -0.1, 3.3};
    QTest::newRow("640x512 to 211x119, surface, q75") << kThermal << QSize(211, 119) << int(kSurface) << false << 75 << PtzView{45, 30, 9.9};
    QTest::newRow("640x512 to 160x128, smooth, q75") << kThermal << QSize(160, 128) << int(kSmooth) << false << 75 << PtzView{0, -45, 32};
    QTest::newRow("grid: 1080p, 211x119, surface, q75") << k1080 << QSize(211, 119) << int(kSurface) << true << 75 << PtzView{359.9, 90, 1};
    QTest::newRow("grid: 1080p, 211x200, surface (the dialog)") << k1080 << QSize(211, 200) << int(kSurface) << true << -1 << PtzView{12.3, -4, 2.5};
    QTest::newRow("grid: 720p, 211x119, smooth surface, q75") << k720 << QSize(211, 119) << int(kSurfaceSmooth) << true << 75 << PtzView{0.1, -89.9, 31.9};
    QTest::newRow("grid: 720p, 160x90, fast, q75") << k720 << QSize(160, 90) << int(kFast) << true << 75 << PtzView{0, 0, 32};
    QTest::newRow("grid: 720p, 160x90, smooth") << k720 << QSize(160, 90) << int(kSmooth) << true << -1 << PtzView{359.9, -90, 1.1};
    QTest::newRow("grid: 1080p, 176x99, surface, q75") << k1080 << QSize(176, 99) << int(kSurface) << true << 75 << PtzView{77.7, 7.7, 7.7};
    QTest::newRow("grid: 1080p, 226x127, surface") << k1080 << QSize(226, 127) << int(kSurface) << true << -1 << PtzView{123.4, 56.7, 8.9};
    QTest::newRow("grid: 640x360, 170x96, fast, q75") << QSize(640, 360) << QSize(170, 96) << int(kFast) << true << 75 << PtzView{0, 90, 1};
}

void tst_MediaKit::stampSurvivesSmallTiles()
{
    QFETCH(QSize, source);
    QFETCH(QSize, tile);
    QFETCH(int, scaling);
    QFETCH(bool, grid);
    QFETCH(int, quality);
    QFETCH(PtzView, view);

    // Surfaces paint at fractional places, each tile at another; the second tile sits
    // one pixel further right.
    const int iTiles = grid ? 4 : 1;
    QImage screen(2 * tile.width() + 24, 2 * tile.height() + 24, QImage::Format_RGB32);
    screen.fill(QColor(30, 30, 36));
    QPainter painter(&screen);
    std::vector<QRectF> places;
    std::vector<PtzView> views;
    for (int i = 0; i < iTiles; ++i) {
        const double dOffset = scaling >= kSurface ? 0.1 + 0.3 * i : 0.0;
        const double x = 11 + dOffset + (i % 2) * (tile.width() + 1) + (i == 1 ? 1 : 0);
        const double y = 11 + dOffset + (i / 2) * (tile.height() + 1);
        places.emplace_back(x, y, tile.width(), tile.height());
        const CSyntheticCamera camera(i + 1, "Loading Bay", source, 25, i == 3);
        // Every tile another view, in whole tenths: from the first, pan on by 100 degrees
        // a tile, tilt to the other side and zoom to the other end.
        views.push_back(i % 2 ? PtzView{std::fmod(view.dPan + 100 * i, 360), 0.0 - view.dTilt, 33 - view.dZoom}
                              : PtzView{std::fmod(view.dPan + 100 * i, 360), view.dTilt, view.dZoom});
        DrawTile(painter, places.back(), camera.Render(kSomeInstant + 40 * i, views.back()), scaling);
    }
    if (grid) {
        // The borders between the tiles.
        painter.fillRect(QRectF(11 + tile.width(), 11, 1, 2 * tile.height() + 1), QColor(90, 90, 100));
        painter.fillRect(QRectF(11, 11 + tile.height(), 2 * tile.width() + 2, 1), QColor(90, 90, 100));
    }
    painter.end();
    if (quality >= 0)
        screen = JpegRoundTrip(screen, quality);

    std::vector<StampInfo> stamps = CStampReader::Read(screen);
    QCOMPARE(int(stamps.size()), iTiles);
    std::sort(stamps.begin(), stamps.end(), [](const StampInfo& a, const StampInfo& b) { return a.iCameraID < b.iCameraID; });
    for (int i = 0; i < iTiles; ++i) {
        QCOMPARE(stamps[i].iCameraID, i + 1);
        QCOMPARE(qint64(stamps[i].i64Ms), kSomeInstant + 40 * i);
        QCOMPARE(ViewText(stamps[i]), ViewText(views[i]));
        // The height comes from the stamp's rows, each whole pixels high in a fast-scaled tile.
        const QRect& got = stamps[i].rect;
        const QRect want = places[i].toRect();
        QVERIFY2(Near(got.x(), want.x(), 0, 2) && Near(got.y(), want.y(), 0, 2) && Near(got.width(), want.width(), 0.02)
                     && Near(got.height(), want.height(), 0.05, FrameStamp::kRowFraction / 2),
                 qPrintable(QStringLiteral("tile %1: %2,%3 %4x%5").arg(i).arg(got.x()).arg(got.y()).arg(got.width()).arg(got.height())));
    }
}

void tst_MediaKit::viewReadsInManyPictures()
{
    // Pictures of every kind the tiles show, at random: sizes from 160x90 up, any aspect,
    // each scaling, with and without JPEG 75, in views from end to end of each range.
    const QSize sources[] = {{1280, 720}, {1920, 1080}, {640, 360}, {640, 512}};
    // Cameras of each size kept alive, so the others share their scenery instead of painting it again.
    std::vector<std::unique_ptr<CSyntheticCamera>> keep;
    for (const QSize& source : sources)
        keep.push_back(std::make_unique<CSyntheticCamera>(0, "", source, 25, source.height() == 512));
    QRandomGenerator random(11);
    constexpr int kPictures = 400;
    int iWrong = 0;
    for (int i = 0; i < kPictures; ++i) {
        const QSize source = sources[random.bounded(int(std::size(sources)))];
        const QSizeF tile(160 + random.bounded(260), 90 + random.bounded(150));
        const int iScaling = random.bounded(4);
        const bool bJpeg = random.bounded(2);
        const PtzView view{random.bounded(3600) / 10.0, (random.bounded(1801) - 900) / 10.0,
                           (10 + random.bounded(311)) / 10.0};
        const int iCamera = random.bounded(FrameStamp::kMaxCameraID + 1);
        const int64_t i64Ms = kSomeInstant + random.bounded(86400000);

        QImage screen(tile.width() + 20, tile.height() + 20, QImage::Format_RGB32);
        screen.fill(QColor(30, 30, 36));
        QPainter painter(&screen);
        DrawTile(painter, QRectF(QPointF(10 + random.bounded(10) / 10.0, 10 + random.bounded(10) / 10.0), tile),
                 CSyntheticCamera(iCamera, "Car Park North", source, 25, source.height() == 512).Render(i64Ms, view),
                 iScaling);
        painter.end();
        if (bJpeg)
            screen = JpegRoundTrip(screen, 75);

        const std::vector<StampInfo> stamps = CStampReader::Read(screen);
        // A reader that knows only the first two rows: the view row below must not disturb it.
        const std::vector<StampInfo> twoRows = CStampReader::Read(screen, CStampReader::ViewRow::Ignore);
        if (stamps.size() != 1 || stamps[0].iCameraID != iCamera || stamps[0].i64Ms != i64Ms
            || ViewText(stamps[0]) != ViewText(view) || twoRows.size() != 1 || twoRows[0].iCameraID != iCamera
            || twoRows[0].i64Ms != i64Ms) {
            qWarning("picture %d: %dx%d from %dx%d, scaling %d, JPEG %d, %s: read %d stamps, %s; %d in two rows", i,
                     int(tile.width()), int(tile.height()), source.width(), source.height(), iScaling, int(bJpeg),
                     qPrintable(ViewText(view)), int(stamps.size()),
                     stamps.empty() ? "-" : qPrintable(ViewText(stamps[0])), int(twoRows.size()));
            ++iWrong;
        }
    }
    QCOMPARE(iWrong, 0);
}

void tst_MediaKit::damagedViewRowReadsNoView_data()
{
    QTest::addColumn<QList<int>>("cells");  // of the view row, turned over; none: the row greyed out
    QTest::addColumn<QSize>("shown");

    const QSize kAsIs(1280, 720);
    const QSize kTile(211, 119);
    QTest::newRow("one view cell") << QList<int>{10} << kAsIs;
    QTest::newRow("one view cell, 211x119") << QList<int>{10} << kTile;
    QTest::newRow("the guard cell") << QList<int>{FrameStamp::kViewGuardCell} << kAsIs;
    QTest::newRow("one checksum cell") << QList<int>{FrameStamp::kCellsPerRow - 1} << kAsIs;
    QTest::newRow("two neighbours, 211x119") << QList<int>{20, 21} << kTile;
    QTest::newRow("a view cell and a checksum cell") << QList<int>{1, 35} << kAsIs;
    QTest::newRow("greyed out") << QList<int>{} << kAsIs;
    QTest::newRow("greyed out, 211x119") << QList<int>{} << kTile;
}

void tst_MediaKit::damagedViewRowReadsNoView()
{
    // The stamp itself still reads: its own checksum holds; the view is left out, not read wrong.
    QFETCH(QList<int>, cells);
    QFETCH(QSize, shown);
    constexpr int W = 1280;
    constexpr int H = 720;
    QImage image = CSyntheticCamera(8, "Dock", QSize(W, H), 25).Render(kSomeInstant, PtzView{45, 10, 4});
    QCOMPARE(ViewText(CStampReader::Read(image).at(0)), QStringLiteral("pan=45.0 tilt=10.0 zoom=4.0"));
    const int y0 = FrameStamp::BandHeight(H);
    const int y1 = FrameStamp::BandHeight(H, true);
    QPainter painter(&image);
    if (cells.isEmpty()) {
        painter.fillRect(0, y0, W, y1 - y0, QColor(128, 128, 128));
    } else {
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        for (int iCell : cells)
            painter.fillRect(iCell * W / FrameStamp::kCellsPerRow, y0, W / FrameStamp::kCellsPerRow, y1 - y0, Qt::white);
    }
    painter.end();
    image = image.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    const std::vector<StampInfo> stamps = CStampReader::Read(image);
    QCOMPARE(int(stamps.size()), 1);
    QCOMPARE(stamps[0].iCameraID, 8);
    QCOMPARE(qint64(stamps[0].i64Ms), kSomeInstant);
    QCOMPARE(ViewText(stamps[0]), QStringLiteral("none"));
}

void tst_MediaKit::noStampWhereNoneIs_data()
{
    QTest::addColumn<QImage>("image");

    QImage plain(1280, 720, QImage::Format_RGB32);
    plain.fill(QColor(128, 128, 128));
    QTest::newRow("plain") << plain;

    QImage noise(1280, 720, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y) {
        auto* p = reinterpret_cast<QRgb*>(noise.scanLine(y));
        for (int x = 0; x < noise.width(); ++x)
            p[x] = random.generate() | 0xFF000000u;
    }
    QTest::newRow("noise") << noise;

    // Black and white cells of stamp size at random: the reader must still find no checksum.
    QImage cells(1280, 720, QImage::Format_RGB32);
    QPainter painter(&cells);
    for (int y = 0; y < 720; y += 22)
        for (int x = 0; x < 1280; x += 29)
            painter.fillRect(x, y, 29, 22, random.bounded(2) ? Qt::white : Qt::black);
    painter.end();
    QTest::newRow("random cells") << cells;
    QTest::newRow("random cells, q75") << JpegRoundTrip(cells.scaled(320, 180), 75);

    // The scene with its stamp covered.
    QImage scene = CSyntheticCamera(3, "Hall", QSize(1280, 720), 25).Render(kSomeInstant);
    QPainter cover(&scene);
    cover.fillRect(0, 0, 1280, FrameStamp::BandHeight(720), Qt::darkGray);
    cover.end();
    QTest::newRow("scene without stamp") << scene;
    QTest::newRow("null") << QImage();

    // Small tiles of stampless scenes and of noise, as a preview grid shows them.
    QImage tiles(2 * 211 + 3, 2 * 119 + 3, QImage::Format_RGB32);
    tiles.fill(QColor(30, 30, 36));
    QPainter tilePainter(&tiles);
    tilePainter.drawImage(QRect(1, 1, 211, 119), scene);
    tilePainter.drawImage(QRect(213, 1, 211, 119), noise);
    tilePainter.drawImage(QRect(1, 121, 211, 119), cells);
    tilePainter.drawImage(QRect(213, 121, 211, 119), plain);
    tilePainter.end();
    QTest::newRow("small tiles without stamps") << tiles;
    QTest::newRow("small tiles without stamps, q75") << JpegRoundTrip(tiles, 75);

    // A checkerboard of stamp cells: every sync cell holds, the checksum does not.
    QImage board(1280, 720, QImage::Format_RGB32);
    QPainter boardPainter(&board);
    for (int y = 0; y < 720; y += 22)
        for (int x = 0; x < 1280; x += 29)
            boardPainter.fillRect(x, y, 29, 22, (x / 29 + y / 22) % 2 ? Qt::black : Qt::white);
    boardPainter.end();
    QTest::newRow("checkerboard") << board;
    QTest::newRow("checkerboard, 211x119, q75") << JpegRoundTrip(board.scaled(211, 119), 75);

    // A stamp with one data cell turned over, and one cut short on the right.
    QImage flipped = CSyntheticCamera(3, "Hall", QSize(1280, 720), 25).Render(kSomeInstant);
    const QRect cell(10 * 1280 / FrameStamp::kCellsPerRow, 0, 1280 / FrameStamp::kCellsPerRow,
                     720 / FrameStamp::kRowFraction);
    QPainter flip(&flipped);
    flip.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    flip.fillRect(cell.adjusted(2, 2, -2, -2), Qt::white);
    flip.end();
    QTest::newRow("stamp with a wrong cell") << flipped;
    QTest::newRow("stamp with a wrong cell, 211x119") << flipped.scaled(211, 119, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage whole = CSyntheticCamera(3, "Hall", QSize(1280, 720), 25).Render(kSomeInstant);
    QTest::newRow("stamp cut short") << whole.copy(0, 0, 1200, 720);
}

void tst_MediaKit::noStampWhereNoneIs()
{
    QFETCH(QImage, image);
    QCOMPARE(int(CStampReader::Read(image).size()), 0);
}

void tst_MediaKit::sceneShowsStampNameAndTime()
{
    // The same instant renders the same picture; the next frame differs (time text, moving object).
    const CSyntheticCamera camera(9, "Yard", QSize(1280, 720), 25);
    const QImage a = camera.Render(kSomeInstant);
    const QImage b = camera.Render(kSomeInstant);
    const QImage c = camera.Render(kSomeInstant + 1000);
    QCOMPARE(a, b);
    QVERIFY(MeanDifference(a, c, FrameStamp::BandHeight(720)) > 0.0);
    QCOMPARE(a.size(), QSize(1280, 720));
    QCOMPARE(a.format(), QImage::Format_RGB32);

    // The thermal variant is another picture of the same scene with the same stamp.
    const QImage thermal = CSyntheticCamera(9, "Yard", QSize(1280, 720), 25, true).Render(kSomeInstant);
    QVERIFY(MeanDifference(a, thermal, FrameStamp::BandHeight(720)) > 20.0);
    const auto stamps = CStampReader::Read(thermal);
    QCOMPARE(int(stamps.size()), 1);
    QCOMPARE(stamps[0].iCameraID, 9);
}

void tst_MediaKit::captionIsReadableInASmallTile_data()
{
    QTest::addColumn<QSize>("source");
    QTest::newRow("720p") << QSize(1280, 720);
    QTest::newRow("1080p") << QSize(1920, 1080);
}

void tst_MediaKit::captionIsReadableInASmallTile()
{
    // In a 211x119 tile the caption's font is 10 px: the name ("Hg", top to tail) at
    // least 9 px high and the time's figures 7, below the stamp and its view row (which
    // still read) and within the top fifth of the picture.
    QFETCH(QSize, source);
    const QSize tile(211, 119);
    auto shown = [&tile](const QImage& frame) {
        return frame.scaled(tile, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };
    const PtzView view{123.4, -5.6, 7.8};
    const QImage unnamed = shown(CSyntheticCamera(4, "", source, 25).Render(kSomeInstant, view));
    const QImage named = shown(CSyntheticCamera(4, "Hg", source, 25).Render(kSomeInstant, view));
    // 10:59:59 against 11:00:00: every figure of the time changes.
    const int64_t i64Before = QDateTime(QDate(2026, 12, 26), QTime(10, 59, 59)).toMSecsSinceEpoch();
    const QImage before = shown(CSyntheticCamera(4, "", source, 25).Render(i64Before, view));
    const QImage after = shown(CSyntheticCamera(4, "", source, 25).Render(i64Before + 1000, view));

    const int iStampBottom = FrameStamp::BandHeight(tile.height(), true);
    const int iTopFifth = tile.height() / 5;
    struct Caption
    {
        std::pair<int, int> rows;
        int iMinHeight;
    };
    // The stamps of two instants differ too: the time is looked for below them.
    for (const Caption& caption : {Caption{DifferingRows(unnamed, named, 64), 9},
                                   Caption{DifferingRows(before, after, 64, iStampBottom), 7}}) {
        const auto& rows = caption.rows;
        QVERIFY(rows.first >= 0);
        QVERIFY2(rows.second - rows.first + 1 >= caption.iMinHeight,
                 qPrintable(QStringLiteral("%1 px high").arg(rows.second - rows.first + 1)));
        QVERIFY2(rows.first >= iStampBottom && rows.second < iTopFifth,
                 qPrintable(QStringLiteral("rows %1 to %2").arg(rows.first).arg(rows.second)));
    }
    const auto stamps = CStampReader::Read(named);
    QCOMPARE(int(stamps.size()), 1);
    QCOMPARE(qint64(stamps[0].i64Ms), kSomeInstant);
    QCOMPARE(ViewText(stamps[0]), ViewText(view));
}

void tst_MediaKit::ptzMovesThePicture()
{
    const int W = 1280;
    const int H = 720;
    const CSyntheticCamera camera(2, "Mast", QSize(W, H), 25);
    const int64_t t = kSomeInstant;
    const QImage home = camera.Render(t, PtzView{0, 0, 1});
    const int iBand = FrameStamp::BandHeight(H, true) + H / 12; // below the stamp and the text line

    // A pan of 9 degrees shifts the scene by a tenth of the width (90 degrees per view).
    const QImage panned = camera.Render(t, PtzView{9, 0, 1});
    QVERIFY(MeanDifference(home, panned, iBand) > 10.0);
    const int iShift = W / 10;
    const QImage homeRight = home.copy(iShift, 0, W - iShift, H);
    const QImage pannedLeft = panned.copy(0, 0, W - iShift, H);
    QVERIFY2(MeanDifference(homeRight, pannedLeft, iBand) < 12.0, "the pan does not shift the scene sideways");

    // Tilt up shows more sky: the scene moves down.
    const QImage tilted = camera.Render(t, PtzView{0, 10, 1});
    QVERIFY(MeanDifference(home, tilted, iBand) > 10.0);
    const int iDown = 10 * W / 90;
    QVERIFY(MeanDifference(home.copy(0, 0, W, H - iDown), tilted.copy(0, iDown, W, H - iDown), iBand) < 12.0);

    // Zoom 2 shows the middle half of the view enlarged.
    const QImage zoomed = camera.Render(t, PtzView{0, 0, 2});
    QVERIFY(MeanDifference(home, zoomed, iBand) > 10.0);
    const QImage middle = home.copy(W / 4, H / 4, W / 2, H / 2).scaled(W, H);
    QVERIFY(MeanDifference(middle.copy(0, H / 2, W, H / 2), zoomed.copy(0, H / 2, W, H / 2), 0) < 25.0);

    // A full turn is the same view; each PTZ view keeps the stamp.
    QCOMPARE(MeanDifference(home, camera.Render(t, PtzView{360, 0, 1}), 0), 0.0);
    for (const QImage& image : {panned, tilted, zoomed}) {
        const auto stamps = CStampReader::Read(image);
        QCOMPARE(int(stamps.size()), 1);
        QCOMPARE(qint64(stamps[0].i64Ms), qint64(t));
    }
}

void tst_MediaKit::frameTimeFollowsTheFrameGrid()
{
    const CSyntheticCamera camera25(1, "A", QSize(320, 180), 25);
    QCOMPARE(qint64(camera25.FrameTime(1000)), qint64(1000));
    QCOMPARE(qint64(camera25.FrameTime(1039)), qint64(1000));
    QCOMPARE(qint64(camera25.FrameTime(1040)), qint64(1040));
    const CSyntheticCamera camera30(1, "A", QSize(320, 180), 30);
    QCOMPARE(qint64(camera30.FrameTime(1033)), qint64(1000));
    QCOMPARE(qint64(camera30.FrameTime(1034)), qint64(1034));
    QCOMPARE(qint64(camera30.FrameTime(1999)), qint64(1967));
}

void tst_MediaKit::maskUrl_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("user and password") << "rtsp://admin:s3cret@10.0.0.5:554/ch1" << "rtsp://admin:***@10.0.0.5:554/ch1";
    QTest::newRow("password with specials") << "http://u:p%40ss;x@host/a?b=c" << "http://u:***@host/a?b=c";
    QTest::newRow("@ in the password") << "rtsp://admin:p@ss@192.0.2.5/live" << "rtsp://admin:***@192.0.2.5/live";
    QTest::newRow("@ in the path") << "rtsp://192.0.2.5:554/a@b" << "rtsp://192.0.2.5:554/a@b";
    QTest::newRow("no credentials") << "rtsp://10.0.0.5/ch1" << "rtsp://10.0.0.5/ch1";
    QTest::newRow("user only") << "rtsp://viewer@10.0.0.5/ch1" << "rtsp://viewer@10.0.0.5/ch1";
    QTest::newRow("file") << "/tmp/a@b:c.mp4" << "/tmp/a@b:c.mp4";
    QTest::newRow("every secret parameter")
        << "rtsp://h/live?token=t1&key=k2&auth=a3&password=p4&pwd=p5&signature=s6&channel=2"
        << "rtsp://h/live?token=***&key=***&auth=***&password=***&pwd=***&signature=***&channel=2";
    QTest::newRow("names in any case") << "https://h/s?TOKEN=abc&Key=def&sIgNaTuRe=ghi"
                                       << "https://h/s?TOKEN=***&Key=***&sIgNaTuRe=***";
    QTest::newRow("names that only look alike") << "rtsp://h/s?tokens=1&monkey=2&author=3&keyframe=4"
                                                << "rtsp://h/s?tokens=1&monkey=2&author=3&keyframe=4";
    QTest::newRow("password and token") << "rtsp://admin:s3cret@h:554/live?Token=xyz&ch=1"
                                        << "rtsp://admin:***@h:554/live?Token=***&ch=1";
    QTest::newRow("fragment ends a value") << "http://h/v?token=abc#t=10" << "http://h/v?token=***#t=10";
    QTest::newRow("secret in the fragment") << "http://h/v#key=abc&x=1" << "http://h/v#key=***&x=1";
    QTest::newRow("parameter without value") << "rtsp://h/live?token&key=&pwd=9"
                                             << "rtsp://h/live?token&key=***&pwd=***";
    QTest::newRow("@ in a value") << "rtsp://h/live?auth=me@corp&x=a@b" << "rtsp://h/live?auth=***&x=a@b";
    QTest::newRow("query without a path, @ in a value") << "rtsp://h?signature=a@b:c" << "rtsp://h?signature=***";
    QTest::newRow("= in a value") << "http://h/a?sig=1&signature=a=b==&z" << "http://h/a?sig=1&signature=***&z";
    QTest::newRow("query of a file") << "/tmp/clip.mp4?token=1" << "/tmp/clip.mp4?token=1";
}

void tst_MediaKit::maskUrl()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(MaskUrl(input.toStdString())), expected);
    // A text that is one address reads the same.
    QCOMPARE(QString::fromStdString(MaskUrlsInText(input.toStdString())), expected);
}

void tst_MediaKit::maskUrlsInText_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("two addresses") << "Cannot open rtsp://a:b@h/x and http://c:d@e/f: refused"
                                   << "Cannot open rtsp://a:***@h/x and http://c:***@e/f: refused";
    QTest::newRow("@ in a password") << "Cannot open rtsp://a:p@ss@h/x: refused"
                                     << "Cannot open rtsp://a:***@h/x: refused";
    QTest::newRow("a blank ends an address") << "open rtsp://h:554 as admin@site: refused"
                                             << "open rtsp://h:554 as admin@site: refused";
    QTest::newRow("address at the end") << "open http://u:pw@host" << "open http://u:***@host";
    QTest::newRow("no scheme name") << "odd ://a:b@c text" << "odd ://a:b@c text";
    QTest::newRow("secrets of two addresses")
        << "Opening 'rtsp://h/a?token=t1&x=1' and http://u:p@g/b?pwd=p2#key=k3 failed"
        << "Opening 'rtsp://h/a?token=***&x=1' and http://u:***@g/b?pwd=***#key=*** failed";
    QTest::newRow("a blank ends a value") << "open rtsp://h/a?Password=abc now" << "open rtsp://h/a?Password=*** now";
}

void tst_MediaKit::maskUrlsInText()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(MaskUrlsInText(input.toStdString())), expected);
}

void tst_MediaKit::decoderReadsAFile()
{
    const QString strPath = m_dir.filePath(QStringLiteral("pattern.mp4"));
    QString strError;
    QVERIFY2(MakeTestVideo(strPath, 320, 240, 25, 2.0, QStringLiteral("mpeg4"), &strError), qPrintable(strError));

    CMediaDecoder decoder;
    QVERIFY2(decoder.Open(strPath.toStdString()), decoder.ErrorText().c_str());
    QCOMPARE(decoder.Width(), 320);
    QCOMPARE(decoder.Height(), 240);
    QCOMPARE(qRound(decoder.FrameRate()), 25);
    QVERIFY(std::abs(decoder.DurationMs() - 2000) <= 40);
    QCOMPARE(decoder.EndMs(), decoder.BeginMs() + decoder.DurationMs());

    int iFrames = 0;
    int64_t i64Last = -1;
    DecodedFrame frame;
    CMediaDecoder::ReadResult result;
    while ((result = decoder.ReadFrame(frame)) == CMediaDecoder::ReadResult::Frame) {
        QCOMPARE(frame.image.size(), QSize(320, 240));
        QCOMPARE(frame.image.format(), QImage::Format_RGB32);
        QVERIFY(frame.i64PtsMs > i64Last);
        i64Last = frame.i64PtsMs;
        ++iFrames;
    }
    QCOMPARE(result, CMediaDecoder::ReadResult::End);
    QCOMPARE(iFrames, 50);
    QVERIFY(decoder.ErrorText().empty());
    // The test pattern is colourful, not a blank picture.
    QVERIFY(frame.image.isNull() || frame.image.pixel(10, 10) != frame.image.pixel(300, 200));
}

void tst_MediaKit::decoderSeeks()
{
    const QString strPath = m_dir.filePath(QStringLiteral("seek.mp4"));
    QVERIFY(MakeTestVideo(strPath, 320, 240, 25, 4.0, QStringLiteral("mpeg4"), nullptr,
                          {QStringLiteral("-g"), QStringLiteral("50")}));
    CMediaDecoder decoder;
    QVERIFY(decoder.Open(strPath.toStdString()));
    for (int64_t target : {2500, 1000, 3960, 0}) {
        QVERIFY(decoder.Seek(decoder.BeginMs() + target));
        DecodedFrame frame;
        QCOMPARE(decoder.ReadFrame(frame), CMediaDecoder::ReadResult::Frame);
        QVERIFY2(frame.i64PtsMs >= decoder.BeginMs() + target && frame.i64PtsMs < decoder.BeginMs() + target + 40,
                 qPrintable(QStringLiteral("seek to %1 gave %2").arg(target).arg(frame.i64PtsMs)));
    }
}

void tst_MediaKit::decoderReportsBrokenInput_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing file") << "missing";
    QTest::newRow("garbage") << "garbage";
    QTest::newRow("truncated") << "truncated";
    QTest::newRow("damaged middle") << "damaged";
}

void tst_MediaKit::decoderReportsBrokenInput()
{
    QFETCH(QString, kind);
    const QString strGood = m_dir.filePath(QStringLiteral("good.ts"));
    if (!QFile::exists(strGood))
        QVERIFY(MakeTestVideo(strGood, 320, 240, 25, 2.0, QStringLiteral("mpeg2video")));
    QFile good(strGood);
    QVERIFY(good.open(QIODevice::ReadOnly));
    QByteArray bytes = good.readAll();
    const QString strPath = m_dir.filePath(kind + QStringLiteral(".ts"));
    if (kind == QLatin1String("garbage")) {
        QRandomGenerator random(3);
        for (char& c : bytes)
            c = char(random.bounded(256));
    } else if (kind == QLatin1String("truncated")) {
        bytes.truncate(bytes.size() / 2 + 101);
    } else if (kind == QLatin1String("damaged")) {
        QRandomGenerator random(5);
        for (int i = bytes.size() / 3; i < bytes.size() / 3 + 20000 && i < bytes.size(); ++i)
            bytes[i] = char(random.bounded(256));
    }
    if (kind != QLatin1String("missing")) {
        QFile out(strPath);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }

    CMediaDecoder decoder;
    if (kind == QLatin1String("missing") || kind == QLatin1String("garbage")) {
        QVERIFY(!decoder.Open(strPath.toStdString()));
        QVERIFY2(QString::fromStdString(decoder.ErrorText()).contains(strPath), decoder.ErrorText().c_str());
        DecodedFrame frame;
        QCOMPARE(decoder.ReadFrame(frame), CMediaDecoder::ReadResult::Error);
        return;
    }
    // A damaged or cut file plays what it holds and then ends; it never crashes.
    QVERIFY2(decoder.Open(strPath.toStdString()), decoder.ErrorText().c_str());
    int iFrames = 0;
    DecodedFrame frame;
    CMediaDecoder::ReadResult result;
    while ((result = decoder.ReadFrame(frame)) == CMediaDecoder::ReadResult::Frame)
        ++iFrames;
    QVERIFY(result == CMediaDecoder::ReadResult::End || !decoder.ErrorText().empty());
    QVERIFY(iFrames > 5);
    QVERIFY(iFrames < 60);
}

void tst_MediaKit::decoderStallAndInterrupt()
{
    // A server that accepts and never answers: the open must not hang.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    const std::string strUrl = QStringLiteral("http://viewer:topsecret@127.0.0.1:%1/stream").arg(server.serverPort()).toStdString();

    CMediaDecoder stalled;
    stalled.SetStallTimeoutMs(300);
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!stalled.Open(strUrl));
    QVERIFY(timer.elapsed() < 5000);
    const QString strError = QString::fromStdString(stalled.ErrorText());
    QVERIFY2(strError.contains(QLatin1String("viewer:***@127.0.0.1")), qPrintable(strError));
    QVERIFY(!strError.contains(QLatin1String("topsecret")));

    // Interrupt from another thread ends a blocked open at once.
    CMediaDecoder blocked;
    blocked.SetStallTimeoutMs(60000);
    std::atomic<bool> bDone{false};
    bool bOpened = true;
    std::thread worker([&] {
        bOpened = blocked.Open(strUrl);
        bDone = true;
    });
    QTest::qWait(200);
    QVERIFY(!bDone);
    timer.restart();
    blocked.Interrupt();
    QTRY_VERIFY_WITH_TIMEOUT(bDone, 5000);
    worker.join();
    QVERIFY(!bOpened);
    QVERIFY(timer.elapsed() < 2000);
}

void tst_MediaKit::stampToolPrintsEveryStamp()
{
    QImage screen(660, 200, QImage::Format_RGB32);
    screen.fill(Qt::black);
    QPainter painter(&screen);
    painter.drawImage(QRect(0, 10, 320, 180), CSyntheticCamera(5, "A", QSize(1280, 720), 25).Render(kSomeInstant, PtzView{12.3, -4, 2.5}));
    QImage unviewed(1280, 720, QImage::Format_RGB32);
    unviewed.fill(QColor(70, 90, 60));
    FrameStamp::Draw(unviewed, unviewed.rect(), 6, kSomeInstant + 40);
    painter.drawImage(QRect(330, 10, 320, 180), unviewed);
    painter.end();
    const QString strShot = m_dir.filePath(QStringLiteral("shot.jpg"));
    QVERIFY(screen.save(strShot, "JPEG", 75));

    QProcess tool;
    tool.start(QStringLiteral(KORVANE_STAMP_TOOL), {strShot});
    QVERIFY(tool.waitForFinished(30000));
    QCOMPARE(tool.exitCode(), 0);
    QStringList lines = QString::fromLocal8Bit(tool.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    lines.sort();
    QCOMPARE(lines.size(), 2);
    const QRegularExpression line(
        QStringLiteral("^(\\d+),(\\d+),(\\d+),(\\d+) camera=(\\d+) ms=(\\d+)( pan=\\d+\\.\\d tilt=-?\\d+\\.\\d zoom=\\d+\\.\\d)?$"));
    const QRegularExpressionMatch first = line.match(lines[0]);
    QVERIFY2(first.hasMatch(), qPrintable(lines[0]));
    QVERIFY(first.captured(1).toInt() <= 2);
    QVERIFY(std::abs(first.captured(2).toInt() - 10) <= 2);
    QCOMPARE(first.captured(5).toInt(), 5);
    QCOMPARE(first.captured(6).toLongLong(), kSomeInstant);
    QCOMPARE(first.captured(7), QStringLiteral(" pan=12.3 tilt=-4.0 zoom=2.5"));
    const QRegularExpressionMatch second = line.match(lines[1]);
    QVERIFY2(second.hasMatch(), qPrintable(lines[1]));
    QVERIFY(std::abs(second.captured(1).toInt() - 330) <= 2);
    QCOMPARE(second.captured(5).toInt(), 6);
    QCOMPARE(second.captured(6).toLongLong(), kSomeInstant + 40);
    QVERIFY2(second.captured(7).isEmpty(), "a stamp without a view prints no view");

    // An unreadable file: a message and a failing exit, the readable ones still printed.
    const QString strBroken = m_dir.filePath(QStringLiteral("broken.png"));
    QFile broken(strBroken);
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not an image");
    broken.close();
    tool.start(QStringLiteral(KORVANE_STAMP_TOOL), {strBroken});
    QVERIFY(tool.waitForFinished(30000));
    QVERIFY(tool.exitCode() != 0);
    QVERIFY(QString::fromLocal8Bit(tool.readAllStandardError()).contains(strBroken));
    QVERIFY(tool.readAllStandardOutput().isEmpty());
}

void tst_MediaKit::writerMakesAFileTheDecoderReads()
{
    const QString strPath = m_dir.filePath(QStringLiteral("written.mp4"));
    const CSyntheticCamera camera(12, "Lane", QSize(640, 360), 25);
    CMediaWriter writer;
    QVERIFY2(writer.Open(strPath.toStdString(), 640, 360, 25), writer.ErrorText().c_str());
    QCOMPARE(writer.CodecName(), CMediaWriter::PreferredEncoder());
    for (int i = 0; i < 30; ++i)
        QVERIFY(writer.WriteFrame(camera.Render(kSomeInstant + 40 * i), kSomeInstant + 40 * i));
    QVERIFY(writer.WriteFrame(camera.Render(kSomeInstant + 40 * 29 + 5), kSomeInstant + 40 * 29 + 5)); // same frame
    QVERIFY(writer.Close());
    QCOMPARE(int(writer.FramesWritten()), 30);

    CMediaDecoder decoder;
    QVERIFY(decoder.Open(strPath.toStdString()));
    QCOMPARE(QSize(decoder.Width(), decoder.Height()), QSize(640, 360));
    QVERIFY(std::abs(decoder.DurationMs() - 1200) <= 40);
    DecodedFrame frame;
    int i = 0;
    while (decoder.ReadFrame(frame) == CMediaDecoder::ReadResult::Frame) {
        const auto stamps = CStampReader::Read(frame.image);
        QCOMPARE(int(stamps.size()), 1);
        QCOMPARE(qint64(stamps[0].i64Ms), kSomeInstant + 40 * i);
        ++i;
    }
    QCOMPARE(i, 30);

    CMediaWriter bad;
    QVERIFY(!bad.Open(m_dir.filePath(QStringLiteral("no/such/dir/x.mp4")).toStdString(), 640, 360, 25));
    QVERIFY(!bad.ErrorText().empty());
    QVERIFY(!bad.WriteFrame(QImage(640, 360, QImage::Format_RGB32), 0));
}

QTEST_MAIN(tst_MediaKit)
#include "tst_MediaKit.moc"
