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

} // namespace

class tst_MediaKit : public QObject
{
    Q_OBJECT

private slots:
    void stampRoundTrip_data();
    void stampRoundTrip();
    void stampsOfSeveralTiles();
    void stampSurvivesSmallTiles_data();
    void stampSurvivesSmallTiles();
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

    QTest::newRow("720p as is") << QSize(1280, 720) << QSize(1280, 720) << -1 << 1 << qint64(kSomeInstant);
    QTest::newRow("720p to 320x180, q75") << QSize(1280, 720) << QSize(320, 180) << 75 << 42 << qint64(kSomeInstant + 40);
    QTest::newRow("1080p to 320x180, q75") << QSize(1920, 1080) << QSize(320, 180) << 75 << 16383 << qint64(1);
    QTest::newRow("720p stretched to 400x300, q75") << QSize(1280, 720) << QSize(400, 300) << 75 << 7 << qint64(4398046511103LL);
    QTest::newRow("640x360 enlarged, q60") << QSize(640, 360) << QSize(1000, 600) << 60 << 0 << qint64(kSomeInstant);
}

void tst_MediaKit::stampRoundTrip()
{
    QFETCH(QSize, source);
    QFETCH(QSize, shown);
    QFETCH(int, quality);
    QFETCH(int, cameraID);
    QFETCH(qint64, ms);

    const CSyntheticCamera camera(cameraID, "Gate", source, 25);
    QImage image = camera.Render(ms, PtzView{30, 5, 1.5});
    image = image.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (quality >= 0)
        image = JpegRoundTrip(image, quality);

    const std::vector<StampInfo> stamps = CStampReader::Read(image);
    QCOMPARE(int(stamps.size()), 1);
    QCOMPARE(stamps[0].iCameraID, cameraID);
    QCOMPARE(qint64(stamps[0].i64Ms), ms);
    QVERIFY2(Near(stamps[0].rect.x(), 0, 0, 2) && Near(stamps[0].rect.y(), 0, 0, 2),
             qPrintable(QStringLiteral("at %1,%2").arg(stamps[0].rect.x()).arg(stamps[0].rect.y())));
    QVERIFY2(Near(stamps[0].rect.width(), shown.width(), 0.02) && Near(stamps[0].rect.height(), shown.height(), 0.05),
             qPrintable(QStringLiteral("%1x%2").arg(stamps[0].rect.width()).arg(stamps[0].rect.height())));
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

    const QSize k720(1280, 720);
    const QSize k1080(1920, 1080);
    const QSize kThermal(640, 512);
    QTest::newRow("720p, 160x90, fast") << k720 << QSize(160, 90) << int(kFast) << false << -1;
    QTest::newRow("720p, 160x90, smooth, q75") << k720 << QSize(160, 90) << int(kSmooth) << false << 75;
    QTest::newRow("1080p, 160x90, surface, q75") << k1080 << QSize(160, 90) << int(kSurface) << false << 75;
    QTest::newRow("720p, 176x99, fast, q75") << k720 << QSize(176, 99) << int(kFast) << false << 75;
    QTest::newRow("640x360, 170x96, fast") << QSize(640, 360) << QSize(170, 96) << int(kFast) << false << -1;
    QTest::newRow("720p, 192x108, surface, q75") << k720 << QSize(192, 108) << int(kSurface) << false << 75;
    QTest::newRow("1080p, 211x119, fast, q75") << k1080 << QSize(211, 119) << int(kFast) << false << 75;
    QTest::newRow("1080p, 211x119, smooth surface") << k1080 << QSize(211, 119) << int(kSurfaceSmooth) << false << -1;
    QTest::newRow("720p, 211x119, surface, q75") << k720 << QSize(211, 119) << int(kSurface) << false << 75;
    QTest::newRow("1080p stretched to 211x200, surface") << k1080 << QSize(211, 200) << int(kSurface) << false << 75;
    QTest::newRow("720p squeezed to 300x90, fast, q75") << k720 << QSize(300, 90) << int(kFast) << false << 75;
    QTest::newRow("640x512 to 211x119, surface, q75") << kThermal << QSize(211, 119) << int(kSurface) << false << 75;
    QTest::newRow("640x512 to 160x128, smooth, q75") << kThermal << QSize(160, 128) << int(kSmooth) << false << 75;
    QTest::newRow("grid: 1080p, 211x119, surface, q75") << k1080 << QSize(211, 119) << int(kSurface) << true << 75;
    QTest::newRow("grid: 1080p, 211x200, surface (the dialog)") << k1080 << QSize(211, 200) << int(kSurface) << true << -1;
    QTest::newRow("grid: 720p, 211x119, smooth surface, q75") << k720 << QSize(211, 119) << int(kSurfaceSmooth) << true << 75;
    QTest::newRow("grid: 720p, 160x90, fast, q75") << k720 << QSize(160, 90) << int(kFast) << true << 75;
    QTest::newRow("grid: 720p, 160x90, smooth") << k720 << QSize(160, 90) << int(kSmooth) << true << -1;
    QTest::newRow("grid: 1080p, 176x99, surface, q75") << k1080 << QSize(176, 99) << int(kSurface) << true << 75;
    QTest::newRow("grid: 1080p, 226x127, surface") << k1080 << QSize(226, 127) << int(kSurface) << true << -1;
    QTest::newRow("grid: 640x360, 170x96, fast, q75") << QSize(640, 360) << QSize(170, 96) << int(kFast) << true << 75;
}

void tst_MediaKit::stampSurvivesSmallTiles()
{
    QFETCH(QSize, source);
    QFETCH(QSize, tile);
    QFETCH(int, scaling);
    QFETCH(bool, grid);
    QFETCH(int, quality);

    // Surfaces paint at fractional places, each tile at another; the second tile sits
    // one pixel further right.
    const int iTiles = grid ? 4 : 1;
    QImage screen(2 * tile.width() + 24, 2 * tile.height() + 24, QImage::Format_RGB32);
    screen.fill(QColor(30, 30, 36));
    QPainter painter(&screen);
    std::vector<QRectF> places;
    for (int i = 0; i < iTiles; ++i) {
        const double dOffset = scaling >= kSurface ? 0.1 + 0.3 * i : 0.0;
        const double x = 11 + dOffset + (i % 2) * (tile.width() + 1) + (i == 1 ? 1 : 0);
        const double y = 11 + dOffset + (i / 2) * (tile.height() + 1);
        places.emplace_back(x, y, tile.width(), tile.height());
        const CSyntheticCamera camera(i + 1, "Loading Bay", source, 25, i == 3);
        DrawTile(painter, places.back(), camera.Render(kSomeInstant + 40 * i, PtzView{60.0 * i, 3, 1.0 + i}), scaling);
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
        // The height comes from the stamp's rows, each whole pixels high in a fast-scaled tile.
        const QRect& got = stamps[i].rect;
        const QRect want = places[i].toRect();
        QVERIFY2(Near(got.x(), want.x(), 0, 2) && Near(got.y(), want.y(), 0, 2) && Near(got.width(), want.width(), 0.02)
                     && Near(got.height(), want.height(), 0.05, FrameStamp::kRowFraction / 2),
                 qPrintable(QStringLiteral("tile %1: %2,%3 %4x%5").arg(i).arg(got.x()).arg(got.y()).arg(got.width()).arg(got.height())));
    }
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
    // In a 211x119 tile the name and the time are at least 9 px high, below the
    // stamp (which still reads) and within the top fifth of the picture.
    QFETCH(QSize, source);
    const QSize tile(211, 119);
    auto shown = [&tile](const QImage& frame) {
        return frame.scaled(tile, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };
    const QImage unnamed = shown(CSyntheticCamera(4, "", source, 25).Render(kSomeInstant));
    const QImage named = shown(CSyntheticCamera(4, "Hg", source, 25).Render(kSomeInstant));
    // 10:59:59 against 11:00:00: every figure of the time changes.
    const int64_t i64Before = QDateTime(QDate(2026, 12, 26), QTime(10, 59, 59)).toMSecsSinceEpoch();
    const QImage before = shown(CSyntheticCamera(4, "", source, 25).Render(i64Before));
    const QImage after = shown(CSyntheticCamera(4, "", source, 25).Render(i64Before + 1000));

    const int iStampBottom = FrameStamp::BandHeight(tile.height());
    const int iTopFifth = tile.height() / 5;
    // The stamps of two instants differ too: the time is looked for below them.
    for (const auto& rows : {DifferingRows(unnamed, named, 64), DifferingRows(before, after, 64, iStampBottom)}) {
        QVERIFY(rows.first >= 0);
        QVERIFY2(rows.second - rows.first + 1 >= 9, qPrintable(QStringLiteral("%1 px high").arg(rows.second - rows.first + 1)));
        QVERIFY2(rows.first >= iStampBottom && rows.second < iTopFifth,
                 qPrintable(QStringLiteral("rows %1 to %2").arg(rows.first).arg(rows.second)));
    }
    const auto stamps = CStampReader::Read(named);
    QCOMPARE(int(stamps.size()), 1);
    QCOMPARE(qint64(stamps[0].i64Ms), kSomeInstant);
}

void tst_MediaKit::ptzMovesThePicture()
{
    const int W = 1280;
    const int H = 720;
    const CSyntheticCamera camera(2, "Mast", QSize(W, H), 25);
    const int64_t t = kSomeInstant;
    const QImage home = camera.Render(t, PtzView{0, 0, 1});
    const int iBand = FrameStamp::BandHeight(H) + H / 12; // below the stamp and the text line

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
    painter.drawImage(QRect(0, 10, 320, 180), CSyntheticCamera(5, "A", QSize(1280, 720), 25).Render(kSomeInstant));
    painter.drawImage(QRect(330, 10, 320, 180), CSyntheticCamera(6, "B", QSize(1280, 720), 25).Render(kSomeInstant + 40));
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
    const QRegularExpression line(QStringLiteral("^(\\d+),(\\d+),(\\d+),(\\d+) camera=(\\d+) ms=(\\d+)$"));
    const QRegularExpressionMatch first = line.match(lines[0]);
    QVERIFY2(first.hasMatch(), qPrintable(lines[0]));
    QVERIFY(first.captured(1).toInt() <= 2);
    QVERIFY(std::abs(first.captured(2).toInt() - 10) <= 2);
    QCOMPARE(first.captured(5).toInt(), 5);
    QCOMPARE(first.captured(6).toLongLong(), kSomeInstant);
    const QRegularExpressionMatch second = line.match(lines[1]);
    QVERIFY2(second.hasMatch(), qPrintable(lines[1]));
    QVERIFY(std::abs(second.captured(1).toInt() - 330) <= 2);
    QCOMPARE(second.captured(5).toInt(), 6);
    QCOMPARE(second.captured(6).toLongLong(), kSomeInstant + 40);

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
