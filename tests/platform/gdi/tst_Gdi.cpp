// The drawing calls over QPainter: colours, object selection, figures, text
// placement and the call recording.

#include <gdi/Gdi.h>
#include <gdi/Simulation.h>

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <string>
#include <thread>
#include <vector>

using namespace Gdi::Simulation;

namespace {

// Fully opaque white. pixel() reports an alpha of 0xff for the RGB32 images used here, so a value
// without it would match nothing.
constexpr QRgb kWhite = 0xffffffff;

// A new QImage holds undefined pixels, so it has to be filled before any test can look for ink.
QImage WhiteImage(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(kWhite);
    return image;
}

// The box of every pixel that is not white; null for a blank image.
QRect InkBounds(const QImage& image)
{
    // Starts as a null rectangle. Uniting it with the first pixel found gives just that pixel, and
    // a blank image returns the null rectangle unchanged.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != kWhite)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Counts exact matches only. Pixels blended at the edge of a glyph have another value and are left
// out, so text tests ask for more than zero and not for a fixed number.
int CountPixels(const QImage& image, QRgb rgb)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == rgb;
    return count;
}

// The remaining fields are zeroed, and a width of 0 lets the font choose its natural width. The
// caller owns the handle and has to delete it, or cleanup() reports it.
HFONT MakeFont(LONG height, LONG width = 0)
{
    LOGFONTW lf = {};
    lf.lfHeight = height;
    lf.lfWidth = width;
    return CreateFontIndirectW(&lf);
}

// Limits recording to one test. A failed QCOMPARE returns early, and the destructor still stops
// the recording and empties the list, so later tests do not see these calls.
struct RecordingScope
{
    RecordingScope()
    {
        ClearCalls();
        StartRecording();
    }
    ~RecordingScope()
    {
        StopRecording();
        ClearCalls();
    }
};

} // namespace

// Drives the GDI calls the way overlay code does and judges them by the pixels of a white image,
// by return values or by the recorded call list. The usual order is to create objects, open a
// context, select, draw, put the old objects back, close the context and then delete. init() and
// cleanup() hold each test to that order by counting what is left over.
class TestGdi : public QObject
{
    Q_OBJECT

private slots:
    // Notes how many objects exist already, so that cleanup() can compare with this number instead
    // of assuming zero.
    void init() { m_liveObjects = LiveObjectCount(); }
    // Runs after each test and each data row. A context left open or an object not deleted fails
    // the test that caused it.
    void cleanup()
    {
        QCOMPARE(OpenDCCount(), 0);
        QCOMPARE(LiveObjectCount(), m_liveObjects);
    }

    void colorrefIsBgr_data();
    void colorrefIsBgr();
    void rectangleAndEllipseFillInsideTheBox();
    void selectObjectReturnsThePreviousOne();
    void deleteObjectRefusesSelectedAndStaleHandles();
    void staleContextCallsFail();
    void drawTextPlacement_data();
    void drawTextPlacement();
    void drawTextClipsUnlessNoClip();
    void drawTextBackgroundMode();
    void drawTextCalcRectOnlySizes();
    void wideTextKeepsNonAsciiCharacters();
    void fontHeightAndWidthFollowTheLogFont();
    void painterContextRestoresThePainter();
    void recordingListsCallsInOrder();
    void contextsDrawOnTheirOwnThreads();

private:
    // Number of live objects when the current test began;
    // deleteObjectRefusesSelectedAndStaleHandles also counts from it.
    int m_liveObjects = 0;
};

// A COLORREF holds red in its lowest byte, the reverse of a QRgb. 0x4141D5 therefore splits into
// blue 0x41, green 0x41 and red 0xD5, which is QColor(213, 65, 65).
void TestGdi::colorrefIsBgr_data()
{
    QTest::addColumn<COLORREF>("color");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("RGB red") << RGB(255, 0, 0) << QColor(255, 0, 0);
    QTest::newRow("0x0000ff is red") << COLORREF(0x0000FF) << QColor(255, 0, 0);
    QTest::newRow("0xff0000 is blue") << COLORREF(0xFF0000) << QColor(0, 0, 255);
    QTest::newRow("0x00ff00 is green") << COLORREF(0x00FF00) << QColor(0, 255, 0);
    QTest::newRow("overlay red") << COLORREF(0x4141D5) << QColor(213, 65, 65);
    QTest::newRow("rubber band grey") << COLORREF(0xA8A8AC) << QColor(172, 168, 168);
}

void TestGdi::colorrefIsBgr()
{
    QFETCH(COLORREF, color);
    QFETCH(QColor, expected);

    // Taking the colour apart and putting it together again must give the same number, so the
    // three getters agree with RGB on the byte order.
    QCOMPARE(RGB(GetRValue(color), GetGValue(color), GetBValue(color)), color);

    QImage image = WhiteImage(20, 20);
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HBRUSH brush = CreateSolidBrush(color);
    {
        // The block closes the context before the pixels are read and the objects deleted.
        CScopedDC dc(&image);
        SelectObject(dc.Get(), pen);
        MoveToEx(dc.Get(), 2, 2, nullptr);
        LineTo(dc.Get(), 17, 2);
        // The pen stays selected, so the outline and the filling both carry the colour under test;
        // row 2 checks the pen and the centre of the box the brush.
        SelectObject(dc.Get(), brush);
        Rectangle(dc.Get(), 2, 6, 18, 18);
        // Puts stock objects back in place of the test's own, since a selected object cannot be
        // deleted.
        SelectObject(dc.Get(), GetStockObject(BLACK_PEN));
        SelectObject(dc.Get(), GetStockObject(WHITE_BRUSH));
    }
    QCOMPARE(QColor(image.pixel(10, 2)), expected);
    QCOMPARE(QColor(image.pixel(10, 12)), expected);
    QVERIFY(DeleteObject(pen));
    QVERIFY(DeleteObject(brush));
}

void TestGdi::rectangleAndEllipseFillInsideTheBox()
{
    const QRgb red = qRgb(255, 0, 0);
    const QRgb blue = qRgb(0, 0, 255);
    QImage image = WhiteImage(40, 20);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    {
        CScopedDC dc(&image);
        HGDIOBJ oldPen = SelectObject(dc.Get(), pen);
        HGDIOBJ oldBrush = SelectObject(dc.Get(), brush);
        Rectangle(dc.Get(), 0, 0, 10, 10);
        // The box runs from 20 to 40, so the ellipse may touch columns 20 to 39 and rows 0 to 19.
        Ellipse(dc.Get(), 20, 0, 40, 20);
        SelectObject(dc.Get(), oldPen);
        SelectObject(dc.Get(), oldBrush);
    }
    // The outline covers left .. right - 1; the right and bottom edges stay out.
    QCOMPARE(image.pixel(0, 0), red);
    QCOMPARE(image.pixel(9, 9), red);
    QCOMPARE(image.pixel(9, 5), red);
    QCOMPARE(image.pixel(10, 5), kWhite);
    QCOMPARE(image.pixel(5, 10), kWhite);
    QCOMPARE(image.pixel(5, 5), blue);
    QCOMPARE(image.pixel(30, 10), blue);   // the ellipse's centre
    QCOMPARE(image.pixel(20, 0), kWhite);  // its box's corner
    // copy() moves the ellipse's box to the origin. Ink over the full 20 by 20 shows that the
    // ellipse reaches all four sides of its box, though the corners stay white.
    QCOMPARE(InkBounds(image.copy(20, 0, 20, 20)), QRect(0, 0, 20, 20));
    QVERIFY(DeleteObject(pen));
    QVERIFY(DeleteObject(brush));
}

// The return value is what lets callers restore a context, so it is checked for each kind of
// object and for the calls that fail.
void TestGdi::selectObjectReturnsThePreviousOne()
{
    HDC hdc = OpenRecordingDC();
    HPEN first = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    HPEN second = CreatePen(PS_SOLID, 2, RGB(4, 5, 6));
    HBRUSH brush = CreateSolidBrush(RGB(7, 8, 9));
    HFONT font = MakeFont(20, 10);

    // A fresh context holds the stock black pen, white brush and system font.
    QCOMPARE(SelectObject(hdc, first), GetStockObject(BLACK_PEN));
    QCOMPARE(SelectObject(hdc, second), HGDIOBJ(first));
    QCOMPARE(SelectObject(hdc, brush), GetStockObject(WHITE_BRUSH));   // each kind has its own slot
    QCOMPARE(SelectObject(hdc, font), GetStockObject(SYSTEM_FONT));
    // Stock objects take part like others: selecting the null brush hands back the test's own
    // brush.
    QCOMPARE(SelectObject(hdc, GetStockObject(NULL_BRUSH)), HGDIOBJ(brush));

    // A null or deleted object changes nothing.
    QCOMPARE(SelectObject(hdc, nullptr), HGDIOBJ(nullptr));
    HPEN stale = CreatePen(PS_SOLID, 1, 0);
    QVERIFY(DeleteObject(stale));
    QCOMPARE(SelectObject(hdc, stale), HGDIOBJ(nullptr));
    // Gets second back, which proves that the two failed calls above left the selected pen alone.
    QCOMPARE(SelectObject(hdc, first), HGDIOBJ(second));
    QCOMPARE(SelectObject(nullptr, first), HGDIOBJ(nullptr));

    // first and font are still selected, so the context has to be closed before they can be
    // deleted.
    CloseDC(hdc);
    for (HGDIOBJ object : {HGDIOBJ(first), HGDIOBJ(second), HGDIOBJ(brush), HGDIOBJ(font)})
        QVERIFY(DeleteObject(object));
}

void TestGdi::deleteObjectRefusesSelectedAndStaleHandles()
{
    HDC hdc = OpenRecordingDC();
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(hdc, pen);
    // Refused while selected. The count below confirms that the pen still exists, and after the
    // old pen is put back the same call succeeds.
    QCOMPARE(DeleteObject(pen), FALSE);
    QCOMPARE(LiveObjectCount(), m_liveObjects + 1);
    SelectObject(hdc, old);
    QCOMPARE(DeleteObject(pen), TRUE);
    // A handle that was already deleted is reported as FALSE, so deleting twice does no harm but
    // can be noticed.
    QCOMPARE(DeleteObject(pen), FALSE);
    QCOMPARE(DeleteObject(nullptr), FALSE);
    QCOMPARE(DeleteObject(GetStockObject(BLACK_PEN)), TRUE);   // ignored: stock objects stay
    QVERIFY(SelectObject(hdc, GetStockObject(BLACK_PEN)));

    // Closing a context frees what was selected into it.
    HBRUSH brush = CreateSolidBrush(0);
    SelectObject(hdc, brush);
    QCOMPARE(DeleteObject(brush), FALSE);
    CloseDC(hdc);
    // Closing only ended the selection; the brush itself lives on until its owner deletes it.
    QCOMPARE(DeleteObject(brush), TRUE);
    CloseDC(hdc);   // twice: ignored
}

// A closed or missing context must make each call fail by its own return value: FALSE, 0 or
// CLR_INVALID. The second half checks what the setters return on a live context.
void TestGdi::staleContextCallsFail()
{
    HDC hdc = OpenRecordingDC();
    CloseDC(hdc);
    RECT box{0, 0, 10, 10};
    const std::wstring text = L"x";
    QCOMPARE(MoveToEx(hdc, 1, 1, nullptr), FALSE);
    QCOMPARE(LineTo(hdc, 2, 2), FALSE);
    QCOMPARE(Rectangle(hdc, 0, 0, 5, 5), FALSE);
    QCOMPARE(Ellipse(hdc, 0, 0, 5, 5), FALSE);
    QCOMPARE(SetTextColor(hdc, 0), CLR_INVALID);
    QCOMPARE(SetBkMode(hdc, TRANSPARENT), 0);
    QCOMPARE(DrawTextW(hdc, text.c_str(), -1, &box, DT_CENTER), 0);
    QCOMPARE(TextOutW(hdc, 0, 0, text.c_str(), -1), FALSE);
    // The cast picks the overload, as a plain nullptr would fit both the image and the painter
    // version.
    QCOMPARE(OpenDC(static_cast<QImage*>(nullptr)), HDC(nullptr));
    QImage null;
    QCOMPARE(OpenDC(&null), HDC(nullptr));
    QPainter inactive;
    QCOMPARE(OpenDC(&inactive), HDC(nullptr));

    HDC live = OpenRecordingDC();
    QCOMPARE(SetBkMode(live, 7), 0);   // not a mode
    // OPAQUE is the mode of a fresh context. Getting it back here also shows that the rejected 7
    // was not stored.
    QCOMPARE(SetBkMode(live, TRANSPARENT), OPAQUE);
    QCOMPARE(SetTextColor(live, RGB(0, 255, 0)), COLORREF(0));
    QCOMPARE(SetTextColor(live, 0), RGB(0, 255, 0));
    // Filled with -1 so that the 3 and 4 read later must have been written by the second MoveToEx.
    POINT previous{-1, -1};
    MoveToEx(live, 3, 4, nullptr);
    QVERIFY(MoveToEx(live, 5, 6, &previous));
    QCOMPARE(previous.x, LONG(3));
    QCOMPARE(previous.y, LONG(4));
    CloseDC(live);
}

// Each row names a format and where the ink should end up. Vertical formats apply to single-line
// text, so DT_VCENTER without DT_SINGLELINE is expected to stay at the top.
void TestGdi::drawTextPlacement_data()
{
    // The box is (10, 5) - (150, 55): centre (80, 30).
    QTest::addColumn<UINT>("format");
    QTest::addColumn<QString>("horizontal");   // left, center, right
    QTest::addColumn<QString>("vertical");     // top, center, bottom
    QTest::newRow("left top (default)") << (DT_LEFT | DT_TOP) << "left" << "top";
    QTest::newRow("center") << DT_CENTER << "center" << "top";
    QTest::newRow("right") << DT_RIGHT << "right" << "top";
    QTest::newRow("single line vcenter") << (DT_SINGLELINE | DT_VCENTER) << "left" << "center";
    QTest::newRow("single line center vcenter") << (DT_SINGLELINE | DT_CENTER | DT_VCENTER) << "center" << "center";
    QTest::newRow("single line bottom right") << (DT_SINGLELINE | DT_BOTTOM | DT_RIGHT) << "right" << "bottom";
    QTest::newRow("vcenter without single line stays on top") << (DT_CENTER | DT_VCENTER) << "center" << "top";
}

// Draws black text into a fixed box and compares the ink with the box's edges or centre. Positions
// are checked with some slack, because glyphs do not fill their cells exactly.
void TestGdi::drawTextPlacement()
{
    QFETCH(UINT, format);
    QFETCH(QString, horizontal);
    QFETCH(QString, vertical);

    const RECT box{10, 5, 150, 55};
    // The same box for Qt: a RECT gives its right and bottom edge, a QRect its size, so 150 - 10
    // is 140 and 55 - 5 is 50.
    const QRect qbox(10, 5, 140, 50);
    const int slack = 4;
    QImage image = WhiteImage(160, 60);
    HFONT font = MakeFont(20, 10);
    const std::wstring text = L"Ag36";
    int height = 0;
    {
        CScopedDC dc(&image);
        HGDIOBJ old = SelectObject(dc.Get(), font);
        SetTextColor(dc.Get(), RGB(0, 0, 0));
        SetBkMode(dc.Get(), TRANSPARENT);
        // DrawTextW takes a pointer it may write through, so it gets a copy and the box stays
        // constant.
        RECT r = box;
        height = DrawTextW(dc.Get(), text.c_str(), -1, &r, format);
        SelectObject(dc.Get(), old);
    }
    QVERIFY(DeleteObject(font));
    QVERIFY(height > 0);

    const QRect ink = InkBounds(image);
    // Without this check an empty picture would only show up as a puzzling position error.
    QVERIFY(!ink.isNull());
    QVERIFY2(qbox.contains(ink), qPrintable(QStringLiteral("ink %1,%2 %3x%4").arg(ink.x()).arg(ink.y())
                                                .arg(ink.width()).arg(ink.height())));
    if (horizontal == QLatin1String("left"))
        QVERIFY(ink.left() - qbox.left() <= slack);
    else if (horizontal == QLatin1String("right"))
        QVERIFY(qbox.right() - ink.right() <= slack);
    else
        QVERIFY(qAbs(ink.center().x() - qbox.center().x()) <= slack);

    if (vertical == QLatin1String("top"))
        QVERIFY(ink.top() - qbox.top() <= slack + 4);   // the line's own leading above the capitals
    else if (vertical == QLatin1String("bottom"))
        QVERIFY(qbox.bottom() - ink.bottom() <= slack + 4);   // the descent below "g"
    else
        QVERIFY(qAbs(ink.center().y() - qbox.center().y()) <= slack);
}

void TestGdi::drawTextClipsUnlessNoClip()
{
    const std::wstring text = L"WWWWWWWWWW";
    HFONT font = MakeFont(20, 10);
    auto draw = [&](UINT format) {
        QImage image = WhiteImage(200, 40);
        CScopedDC dc(&image);
        HGDIOBJ old = SelectObject(dc.Get(), font);
        SetBkMode(dc.Get(), TRANSPARENT);
        // A box 30 wide for ten wide letters with an average character width of 10. The text
        // cannot fit, so whether it is cut depends on the format.
        RECT r{10, 10, 40, 30};
        DrawTextW(dc.Get(), text.c_str(), -1, &r, format | DT_SINGLELINE);
        SelectObject(dc.Get(), old);
        return image;
    };
    const QRect clipped = InkBounds(draw(DT_LEFT));
    // QRect::contains is false for a null rectangle, so drawing no text at all fails here too.
    QVERIFY(QRect(10, 10, 30, 20).contains(clipped));
    // The box ends at 40; ink beyond 60 has clearly left it.
    QVERIFY(InkBounds(draw(DT_LEFT | DT_NOCLIP)).right() > 60);
    QVERIFY(DeleteObject(font));
}

void TestGdi::drawTextBackgroundMode()
{
    const QRgb blue = qRgb(0, 0, 255);
    const QRgb green = qRgb(0, 255, 0);
    const std::wstring text = L"36.5";
    auto draw = [&](int mode) {
        QImage image = WhiteImage(100, 30);
        CScopedDC dc(&image);
        SetTextColor(dc.Get(), RGB(0, 255, 0));
        // The background colour is set in both runs, so any difference between the two pictures
        // comes from the mode alone.
        SetBkColor(dc.Get(), RGB(0, 0, 255));
        SetBkMode(dc.Get(), mode);
        RECT r{0, 0, 100, 30};
        DrawTextW(dc.Get(), text.c_str(), -1, &r, DT_CENTER);
        return image;
    };
    const QImage transparent = draw(TRANSPARENT);
    QCOMPARE(CountPixels(transparent, blue), 0);
    QVERIFY(CountPixels(transparent, green) > 0);
    const QImage opaque = draw(OPAQUE);
    QVERIFY(CountPixels(opaque, blue) > 0);
    QVERIFY(CountPixels(opaque, green) > 0);
}

void TestGdi::drawTextCalcRectOnlySizes()
{
    QImage image = WhiteImage(200, 60);
    const std::wstring text = L"Label";
    // Starts with no width or height, so the size found afterwards is the one DrawTextW wrote.
    RECT r{10, 10, 10, 10};
    int height = 0;
    {
        CScopedDC dc(&image);
        height = DrawTextW(dc.Get(), text.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE);
    }
    QCOMPARE(InkBounds(image), QRect());
    QVERIFY(height > 0);
    // The height is reported twice, as the return value and in the rectangle, and the two have to
    // agree.
    QCOMPARE(r.bottom - r.top, LONG(height));
    QVERIFY(r.right - r.left > 10);
}

void TestGdi::wideTextKeepsNonAsciiCharacters()
{
    RecordingScope recording;
    HDC hdc = OpenRecordingDC();
    // Going through QString gives the right std::wstring whether wchar_t has 16 or 32 bits. The
    // escapes keep the source file plain ASCII.
    const std::wstring text = QStringLiteral("36.5\u00b0C \u6e29").toStdWString();
    RECT r{0, 0, 100, 30};
    DrawTextW(hdc, text.c_str(), -1, &r, DT_CENTER);
    // A length of 2 takes just the first two characters and is recorded as "36", while -1 means up
    // to the terminating null.
    DrawTextW(hdc, text.c_str(), 2, &r, DT_CENTER);   // a counted prefix
    TextOutW(hdc, 1, 2, text.c_str(), -1);
    CloseDC(hdc);
    // The list can still be asked by handle after the context is closed. 0x1 is DT_CENTER.
    QCOMPARE(CallTexts(hdc), QStringList({QStringLiteral("DrawTextW(\"36.5\u00b0C \u6e29\",0,0,100,30,0x1)"),
                                          QStringLiteral("DrawTextW(\"36\",0,0,100,30,0x1)"),
                                          QStringLiteral("TextOutW(1,2,\"36.5\u00b0C \u6e29\")")}));
}

void TestGdi::fontHeightAndWidthFollowTheLogFont()
{
    // Capital H has straight sides and no part below the line, so its ink follows the font size
    // closely.
    const std::wstring text = L"HHHHHHHHHH";
    auto inkOf = [&](LONG height, LONG width) {
        QImage image = WhiteImage(400, 80);
        HFONT font = MakeFont(height, width);
        {
            CScopedDC dc(&image);
            HGDIOBJ old = SelectObject(dc.Get(), font);
            SetBkMode(dc.Get(), TRANSPARENT);
            TextOutW(dc.Get(), 0, 0, text.c_str(), -1);
            SelectObject(dc.Get(), old);
        }
        DeleteObject(font);
        return InkBounds(image);
    };
    const QRect small = inkOf(20, 0);
    const QRect large = inkOf(40, 0);
    // Twice the height should give about twice the ink; one and a half times is demanded, which
    // leaves room for rounding at small sizes.
    QVERIFY(large.height() > small.height() * 3 / 2);
    // Twice the average width: twice as wide, at the same height.
    const QRect narrow = inkOf(20, 10);
    const QRect wide = inkOf(20, 20);
    // Divided as double, since whole numbers would turn 1.9 into 1. The limits allow a tenth
    // either way around 2.
    const double ratio = double(wide.width()) / narrow.width();
    QVERIFY2(ratio > 1.8 && ratio < 2.2, qPrintable(QString::number(ratio)));
    QVERIFY(qAbs(wide.height() - narrow.height()) <= 1);
}

// A context may borrow a painter that the caller is still using. Once the context is closed, the
// caller's own pen of width 3 has to be back.
void TestGdi::painterContextRestoresThePainter()
{
    QImage image = WhiteImage(20, 20);
    QPainter painter(&image);
    const QPen pen(QColor(1, 2, 3), 3);
    painter.setPen(pen);
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    {
        CScopedDC dc(&painter);
        QVERIFY(dc.Get());
        HGDIOBJ old = SelectObject(dc.Get(), red);
        MoveToEx(dc.Get(), 0, 5, nullptr);
        LineTo(dc.Get(), 19, 5);
        SelectObject(dc.Get(), old);
    }
    QCOMPARE(painter.pen(), pen);
    // Painting has to be finished before the image is read.
    painter.end();
    QCOMPARE(image.pixel(10, 5), qRgb(255, 0, 0));
    QVERIFY(DeleteObject(red));
}

// Two contexts write into one list, which keeps the order of the calls across both. Opening and
// closing a context leaves no entry.
void TestGdi::recordingListsCallsInOrder()
{
    RecordingScope recording;
    HDC hdc = OpenRecordingDC();
    HDC other = OpenRecordingDC();
    // A rubber band drawn the way the overlays do it.
    HPEN pen = CreatePen(PS_SOLID, 1, 0xA8A8AC);
    HGDIOBJ old = SelectObject(hdc, pen);
    MoveToEx(hdc, 1, 2, nullptr);
    LineTo(hdc, 1, 20);
    MoveToEx(other, 9, 9, nullptr);
    SelectObject(hdc, old);
    DeleteObject(pen);
    LOGFONTW lf = {};
    lf.lfHeight = 20;
    lf.lfWidth = 10;
    HFONT font = CreateFontIndirectW(&lf);
    SelectObject(hdc, font);
    SetTextColor(hdc, 0x00FF00);
    SetBkMode(hdc, TRANSPARENT);
    Ellipse(hdc, 0, 0, 26, 26);
    // The argument is evaluated first, so GetStockObject comes before SelectObject in the list.
    // SYSTEM_FONT is 13.
    SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
    // Deleted a second time on purpose: the handle no longer names an object, so the entry reads
    // null and is marked as failed.
    DeleteObject(font);
    CloseDC(hdc);
    CloseDC(other);

    const QStringList expected = {
        "CreatePen(0,1,0xa8a8ac)",
        "SelectObject(pen(0,1,0xa8a8ac))",
        "MoveToEx(1,2)",
        "LineTo(1,20)",
        "MoveToEx(9,9)",
        "SelectObject(pen(0,1,0x0))",
        "DeleteObject(pen(0,1,0xa8a8ac))",
        "CreateFontIndirectW(font(20,10,0,))",
        "SelectObject(font(20,10,0,))",
        "SetTextColor(0xff00)",
        "SetBkMode(1)",
        "Ellipse(0,0,26,26)",
        "GetStockObject(13)",
        "SelectObject(font(stock 13))",
        "DeleteObject(font(20,10,0,))",
        "DeleteObject(null)",
    };
    QCOMPARE(CallTexts(), expected);
    const QList<Call> calls = Calls();
    QCOMPARE(calls.last().bOk, false);   // the second delete
    QCOMPARE(CallTexts(other), QStringList{"MoveToEx(9,9)"});
    // Of the 16 entries, one belongs to the other context and six are calls that take no context:
    // creating, deleting and fetching stock objects. That leaves 9.
    QCOMPARE(Calls(hdc).size(), 9);
    // Stopped early to show that later calls add nothing while the list so far is kept.
    StopRecording();
    HDC unrecorded = OpenRecordingDC();
    MoveToEx(unrecorded, 0, 0, nullptr);
    CloseDC(unrecorded);
    QCOMPARE(CallTexts().size(), expected.size());
}

// Four threads draw 50 frames each and share one pen, selected into several contexts at the same
// time. Each thread has its own image and its own contexts.
void TestGdi::contextsDrawOnTheirOwnThreads()
{
    // Pens made on this thread, frames drawn on library threads.
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    constexpr int kThreads = 4;
    constexpr int kFrames = 50;
    std::vector<QImage> images(kThreads, WhiteImage(32, 32));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value, because the loop changes it while the threads are starting. The
        // images are captured by reference, and each thread touches only its own.
        threads.emplace_back([&, t] {
            for (int frame = 0; frame < kFrames; ++frame) {
                CScopedDC dc(&images[t]);
                HGDIOBJ old = SelectObject(dc.Get(), pen);
                MoveToEx(dc.Get(), 0, t, nullptr);
                LineTo(dc.Get(), 31, t);
                SelectObject(dc.Get(), old);
                // A label the way the overlays write it: a font made and
                // deleted on the drawing thread for each frame.
                HFONT font = MakeFont(12, 6);
                HGDIOBJ oldFont = SelectObject(dc.Get(), font);
                SetTextColor(dc.Get(), RGB(0, 0, 255));
                SetBkMode(dc.Get(), TRANSPARENT);
                // The label starts at row 10, below the red lines in rows 0 to 3, so the text
                // cannot paint over the pixels counted later.
                RECT box{0, 10, 32, 32};
                const std::wstring text = L"36";
                DrawTextW(dc.Get(), text.c_str(), -1, &box, DT_CENTER);
                // Without this the delete below would be refused, and the 200 fonts of the whole
                // run would be left for cleanup() to find.
                SelectObject(dc.Get(), oldFont);
                DeleteObject(font);
            }
        });
    }
    // The images are read and the pen deleted only after all threads have finished and closed
    // their contexts.
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t) {
        // The line's last pixel stays out, as Windows draws it.
        QCOMPARE(CountPixels(images[t], qRgb(255, 0, 0)), 31);
        QCOMPARE(images[t].pixel(31, t), kWhite);
        QVERIFY(CountPixels(images[t], qRgb(0, 0, 255)) > 0);
    }
    QVERIFY(DeleteObject(pen));
}

// Text needs Qt's font system, so this program runs with a GUI application object.
QTEST_MAIN(TestGdi)
#include "tst_Gdi.moc"
