/*
 * Carries out a set of Windows drawing calls with Qt. Pens, brushes and fonts are Object records
 * handed over to the Registry singleton, and their handles are plain pointers to those records. A
 * drawing call looks up its context, records its arguments and outcome, and then paints with the
 * selected objects if the context has a QPainter. The colour, mode and position setters change
 * only the context, and later drawing calls read them from there. A context without a painter
 * still keeps its state and reports success.
 */
#include "Gdi.h"
#include "GdiState.h"
#include "Simulation.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cwchar>

using namespace Gdi::Detail;

namespace {

// Used when lfHeight is 0, which asks for a default size.
constexpr int kDefaultFontPixels = 16;
// QFont::setStretch refuses factors above this, so the computed value is clamped to it.
constexpr int kMaxStretch = 4000;

// Digits follow the COLORREF byte order without padding: pure red gives 0xff and pure blue
// 0xff0000. DrawTextW also uses it for its format flags.
QString HexColor(COLORREF color)
{
    return QStringLiteral("0x") + QString::number(color, 16);
}

QString Num(long long value)
{
    return QString::number(value);
}

QString TextArg(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString FromWide(LPCWSTR pText, int cchText)
{
    if (!pText)
        return QString();
    // A negative count means up to the terminating zero. Any other count is taken as given, so
    // that many characters must be readable, and embedded zeros count as text.
    const size_t length = cchText < 0 ? std::wcslen(pText) : size_t(cchText);
    return QString::fromWCharArray(pText, int(length));
}

Qt::PenStyle QtPenStyle(int iStyle)
{
    switch (iStyle) {
    case PS_DASH: return Qt::DashLine;
    case PS_DOT: return Qt::DotLine;
    case PS_DASHDOT: return Qt::DashDotLine;
    case PS_DASHDOTDOT: return Qt::DashDotDotLine;
    case PS_NULL: return Qt::NoPen;
    // Solid is also the answer for a style not listed here.
    default: return Qt::SolidLine;
    }
}

int QtWeight(LONG lfWeight)
{
    // Windows weights 100..900 on Qt's 0..99 scale.
    static const int kWeights[] = {QFont::Thin, QFont::ExtraLight, QFont::Light, QFont::Normal, QFont::Medium,
                                   QFont::DemiBold, QFont::Bold, QFont::ExtraBold, QFont::Black};
    if (lfWeight <= 0)
        return QFont::Normal;
    // Rounds to the nearest hundred and turns it into an index: 700 gives 7 - 1 = 6, Bold, while
    // 449 still gives 3, Normal, and 450 gives 4, Medium. The clamp keeps weights such as 1 or
    // 1000 inside the table.
    const int index = std::clamp(int((lfWeight + 50) / 100) - 1, 0, 8);
    return kWeights[index];
}

QFont FontFromLogFont(const LOGFONTW& lf)
{
    QFont font;
    // The length is bounded because a face name may fill the whole array and leave no room for a
    // terminating zero.
    const QString face = QString::fromWCharArray(lf.lfFaceName, int(wcsnlen(lf.lfFaceName, LF_FACESIZE)));
    if (!face.isEmpty())
        font.setFamily(face);
    font.setWeight(QtWeight(lf.lfWeight));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    font.setStyleStrategy(QFont::NoAntialias);

    // A negative height is the character height, which is what Qt's pixel size means: -16 becomes
    // 16 pixels.
    if (lf.lfHeight < 0) {
        font.setPixelSize(int(-lf.lfHeight));
    } else if (lf.lfHeight > 0) {
        // A positive height is the cell height: scale the em so the cell fits.
        font.setPixelSize(int(lf.lfHeight));
        // The font is first set at the requested height to measure its cell, then scaled by the
        // ratio. For a height of 20 whose trial cell is 25, the result is 20 * 20 / 25 = 16
        // pixels.
        const int cell = QFontMetrics(font).height();
        if (cell > 0)
            font.setPixelSize(std::max(1, int(std::lround(double(lf.lfHeight) * lf.lfHeight / cell))));
    } else {
        font.setPixelSize(kDefaultFontPixels);
    }
    // This must follow the final pixel size, because the average width is measured at that size. A
    // wanted width of 10 against an average of 8 gives a stretch of 125 percent.
    if (lf.lfWidth > 0) {
        const int average = QFontMetrics(font).averageCharWidth();
        if (average > 0)
            font.setStretch(std::clamp(int(std::lround(100.0 * lf.lfWidth / average)), 1, kMaxStretch));
    }
    return font;
}

QString FontDescription(const LOGFONTW& lf)
{
    const QString face = QString::fromWCharArray(lf.lfFaceName, int(wcsnlen(lf.lfFaceName, LF_FACESIZE)));
    return QStringLiteral("font(%1,%2,%3,%4)").arg(lf.lfHeight).arg(lf.lfWidth).arg(lf.lfWeight).arg(face);
}

// The Windows box (right and bottom excluded) as a Qt rectangle.
QRect BoxRect(int left, int top, int right, int bottom)
{
    // Windows edges 10 and 20 give a width of 10, which covers pixels 10 to 19.
    return QRect(left, top, right - left, bottom - top);
}

// Outlines are drawn inside the box, as Windows does, so a 1-px pen covers
// left .. right - 1.
QRect OutlineRect(int left, int top, int right, int bottom)
{
    // Qt's outline with a 1-pixel pen covers one pixel more than the rectangle's width. Edges 10
    // and 20 therefore give a width of 9, and the drawn figure covers pixels 10 to 19.
    return QRect(left, top, right - left - 1, bottom - top - 1);
}

// Translates DrawTextW format bits to Qt flags. Left and top are zero bits on Windows, so they are
// what remains when no other alignment is set; centre wins if centre and right are both given.
int QtTextFlags(UINT uFormat)
{
    int flags = 0;
    if (uFormat & DT_CENTER)
        flags |= Qt::AlignHCenter;
    else if (uFormat & DT_RIGHT)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    // Vertical alignment counts only for single-line text and word wrapping only for multi-line
    // text, so each is ignored in the other branch.
    if (uFormat & DT_SINGLELINE) {
        flags |= Qt::TextSingleLine;
        if (uFormat & DT_VCENTER)
            flags |= Qt::AlignVCenter;
        else if (uFormat & DT_BOTTOM)
            flags |= Qt::AlignBottom;
        else
            flags |= Qt::AlignTop;
    } else {
        flags |= Qt::AlignTop;
        if (uFormat & DT_WORDBREAK)
            flags |= Qt::TextWordWrap;
    }
    if (uFormat & DT_NOCLIP)
        flags |= Qt::TextDontClip;
    // The Windows bit switches prefix handling off while the Qt flag switches it on, hence the
    // negation. Without DT_NOPREFIX an ampersand marks the next character as a mnemonic.
    if (!(uFormat & DT_NOPREFIX))
        flags |= Qt::TextShowMnemonic;
    return flags;
}

// Called right before each figure, because the painter may still carry the pen that TextOutW set.
// Both pointers are used unchecked, so a context must have a pen and a brush selected whenever it
// paints.
void ApplyObjects(QPainter* pPainter, const DeviceContext& dc)
{
    pPainter->setPen(dc.pPen->pen);
    pPainter->setBrush(dc.pBrush->brush);
}

} // namespace

HPEN CreatePen(int iStyle, int cWidth, COLORREF color)
{
    auto object = std::make_unique<Object>();
    object->kind = ObjectKind::Pen;
    QPen pen(QtPenStyle(iStyle));
    pen.setColor(Gdi::Simulation::ToQColor(color));
    // Width 0 is one pixel whatever the mapping, as a cosmetic pen.
    pen.setWidth(std::max(cWidth, 0));
    // Width 1 is cosmetic too, so it stays one pixel under a scaled painter; wider pens scale with
    // the painter's transform.
    pen.setCosmetic(cWidth <= 1);
    // A flat cap does not cover the end point, as LineTo requires; Qt's default square cap would.
    // The miter join keeps rectangle corners sharp where the default bevel would cut them.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    object->pen = pen;
    object->strDescription = QStringLiteral("pen(%1,%2,%3)").arg(iStyle).arg(cWidth).arg(HexColor(color));
    // The registry takes ownership, and object is empty after the move. The raw pointer becomes
    // the handle and is valid until the object is deleted.
    Object* pObject = Registry::Instance().Add(std::move(object));
    Registry::Instance().Record(nullptr, QStringLiteral("CreatePen"),
                                {Num(iStyle), Num(cWidth), HexColor(color)}, true);
    return reinterpret_cast<HPEN>(pObject);
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    auto object = std::make_unique<Object>();
    object->kind = ObjectKind::Brush;
    object->brush = QBrush(Gdi::Simulation::ToQColor(color));
    object->strDescription = QStringLiteral("brush(%1)").arg(HexColor(color));
    Object* pObject = Registry::Instance().Add(std::move(object));
    Registry::Instance().Record(nullptr, QStringLiteral("CreateSolidBrush"), {HexColor(color)}, true);
    return reinterpret_cast<HBRUSH>(pObject);
}

HFONT CreateFontIndirectW(const LOGFONTW* pLogFont)
{
    if (!pLogFont) {
        Registry::Instance().Record(nullptr, QStringLiteral("CreateFontIndirectW"), {QStringLiteral("null")}, false);
        return nullptr;
    }
    auto object = std::make_unique<Object>();
    object->kind = ObjectKind::Font;
    object->font = FontFromLogFont(*pLogFont);
    object->strDescription = FontDescription(*pLogFont);
    // Copied now because object is moved away on the next line, and the record made after it still
    // needs the text.
    const QString description = object->strDescription;
    Object* pObject = Registry::Instance().Add(std::move(object));
    Registry::Instance().Record(nullptr, QStringLiteral("CreateFontIndirectW"), {description}, true);
    return reinterpret_cast<HFONT>(pObject);
}

HGDIOBJ GetStockObject(int i)
{
    return Registry::Instance().Stock(i);
}

BOOL DeleteObject(HGDIOBJ hObject)
{
    // The handle is the pointer that Add returned, passed through void*. It may be stale, so it is
    // only handed to the registry and not dereferenced here.
    return Registry::Instance().Delete(static_cast<Object*>(hObject)) ? TRUE : FALSE;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ hObject)
{
    return Registry::Instance().Select(reinterpret_cast<DeviceContext*>(hdc), static_cast<Object*>(hObject));
}

COLORREF SetTextColor(HDC hdc, COLORREF color)
{
    // Stays CLR_INVALID, the failure value, if the lambda does not run. The painter is not
    // touched: the text calls read the colour from the context when they draw.
    COLORREF previous = CLR_INVALID;
    const bool ok = Registry::Instance().WithDC(reinterpret_cast<DeviceContext*>(hdc), [&](DeviceContext& dc) {
        previous = dc.textColor;
        dc.textColor = color;
    });
    Registry::Instance().Record(hdc, QStringLiteral("SetTextColor"), {HexColor(color)}, ok);
    return previous;
}

COLORREF SetBkColor(HDC hdc, COLORREF color)
{
    COLORREF previous = CLR_INVALID;
    const bool ok = Registry::Instance().WithDC(reinterpret_cast<DeviceContext*>(hdc), [&](DeviceContext& dc) {
        previous = dc.bkColor;
        dc.bkColor = color;
    });
    Registry::Instance().Record(hdc, QStringLiteral("SetBkColor"), {HexColor(color)}, ok);
    return previous;
}

int SetBkMode(HDC hdc, int iMode)
{
    int previous = 0;
    // An unknown mode fails before the context is looked up and leaves the mode unchanged. The 0
    // returned then is neither of the two modes, so callers can tell it apart.
    const bool valid = iMode == TRANSPARENT || iMode == OPAQUE;
    const bool ok = valid && Registry::Instance().WithDC(reinterpret_cast<DeviceContext*>(hdc), [&](DeviceContext& dc) {
        previous = dc.bkMode;
        dc.bkMode = iMode;
    });
    Registry::Instance().Record(hdc, QStringLiteral("SetBkMode"), {Num(iMode)}, ok);
    return previous;
}

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT pPrevious)
{
    const bool ok = Registry::Instance().WithDC(reinterpret_cast<DeviceContext*>(hdc), [&](DeviceContext& dc) {
        // The old position must be copied out before it is overwritten. If the context is not
        // found, pPrevious is left as it was.
        if (pPrevious) {
            pPrevious->x = dc.position.x();
            pPrevious->y = dc.position.y();
        }
        dc.position = QPoint(x, y);
    });
    Registry::Instance().Record(hdc, QStringLiteral("MoveToEx"), {Num(x), Num(y)}, ok);
    return ok ? TRUE : FALSE;
}

BOOL LineTo(HDC hdc, int x, int y)
{
    // The context is used by one thread at a time; only its lookup is locked.
    DeviceContext* pDC = Registry::Instance().Find(reinterpret_cast<DeviceContext*>(hdc));
    Registry::Instance().Record(hdc, QStringLiteral("LineTo"), {Num(x), Num(y)}, pDC != nullptr);
    if (!pDC)
        return FALSE;
    const QPoint from = pDC->position;
    // The position moves even without a painter, so a chain of lines stays consistent. After
    // MoveToEx to (10,5), LineTo to (20,5) draws pixels 10 to 19 and the next line starts at
    // (20,5).
    pDC->position = QPoint(x, y);
    if (QPainter* pPainter = pDC->pPainter) {
        ApplyObjects(pPainter, *pDC);
        pPainter->drawLine(from, QPoint(x, y));
    }
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    DeviceContext* pDC = Registry::Instance().Find(reinterpret_cast<DeviceContext*>(hdc));
    // Recorded before the early return, so a call on an unknown context also leaves an entry,
    // marked as failed.
    Registry::Instance().Record(hdc, QStringLiteral("Rectangle"), {Num(left), Num(top), Num(right), Num(bottom)},
                                pDC != nullptr);
    if (!pDC)
        return FALSE;
    if (QPainter* pPainter = pDC->pPainter) {
        ApplyObjects(pPainter, *pDC);
        pPainter->drawRect(OutlineRect(left, top, right, bottom));
    }
    return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom)
{
    DeviceContext* pDC = Registry::Instance().Find(reinterpret_cast<DeviceContext*>(hdc));
    Registry::Instance().Record(hdc, QStringLiteral("Ellipse"), {Num(left), Num(top), Num(right), Num(bottom)},
                                pDC != nullptr);
    if (!pDC)
        return FALSE;
    if (QPainter* pPainter = pDC->pPainter) {
        ApplyObjects(pPainter, *pDC);
        pPainter->drawEllipse(OutlineRect(left, top, right, bottom));
    }
    return TRUE;
}

BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR pText, int cchText)
{
    const QString text = FromWide(pText, cchText);
    DeviceContext* pDC = Registry::Instance().Find(reinterpret_cast<DeviceContext*>(hdc));
    // Null text fails even on a good context, while an empty string succeeds.
    const bool ok = pDC && pText;
    Registry::Instance().Record(hdc, QStringLiteral("TextOutW"), {Num(x), Num(y), TextArg(text)}, ok);
    if (!ok)
        return FALSE;
    if (QPainter* pPainter = pDC->pPainter) {
        // The font has to be set first, since fontMetrics describes the painter's current font.
        pPainter->setFont(pDC->pFont->font);
        const QFontMetrics metrics = pPainter->fontMetrics();
        // The reference point is the text's top-left corner.
        const QRect cell(x, y, metrics.horizontalAdvance(text), metrics.height());
        // The background is filled before the text, which would otherwise be covered by it.
        if (pDC->bkMode == OPAQUE)
            pPainter->fillRect(cell, Gdi::Simulation::ToQColor(pDC->bkColor));
        pPainter->setPen(Gdi::Simulation::ToQColor(pDC->textColor));
        // Qt places text by its baseline, so the ascent is added: with y 50 and an ascent of 12
        // the baseline is at 62.
        pPainter->drawText(QPoint(x, y + metrics.ascent()), text);
    }
    return TRUE;
}

int DrawTextW(HDC hdc, LPCWSTR pText, int cchText, LPRECT pRect, UINT uFormat)
{
    QString text = FromWide(pText, cchText);
    DeviceContext* pDC = Registry::Instance().Find(reinterpret_cast<DeviceContext*>(hdc));
    const bool ok = pDC && pText && pRect;
    QStringList args{TextArg(text)};
    if (pRect)
        args << Num(pRect->left) << Num(pRect->top) << Num(pRect->right) << Num(pRect->bottom);
    args << HexColor(uFormat);
    // Recorded before line breaks are rewritten and before DT_CALCRECT changes the rectangle, so
    // the entry shows what the caller passed.
    Registry::Instance().Record(hdc, QStringLiteral("DrawTextW"), args, ok);
    if (!ok)
        return 0;

    // The pair is replaced first so that a Windows line break becomes one space. In multi-line
    // text the carriage returns are dropped and the line feeds alone break lines.
    if (uFormat & DT_SINGLELINE)
        text.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    else
        text.remove(QLatin1Char('\r'));
    const int flags = QtTextFlags(uFormat);
    const QRect box = BoxRect(pRect->left, pRect->top, pRect->right, pRect->bottom);
    const QFont& font = pDC->pFont->font;

    QRect bounds;
    // Measures with the painter's own metrics if there is one, as they follow its device;
    // otherwise the plain font is enough, so sizing works without a painter. The font set here is
    // also the one the text is drawn with below.
    if (QPainter* pPainter = pDC->pPainter) {
        pPainter->setFont(font);
        bounds = pPainter->fontMetrics().boundingRect(box, flags, text);
    } else {
        bounds = QFontMetrics(font).boundingRect(box, flags, text);
    }

    // Only the right and bottom edges change: with left 10 and a text width of 80, right becomes
    // 90. The call ends here without drawing.
    if (uFormat & DT_CALCRECT) {
        pRect->right = pRect->left + bounds.width();
        pRect->bottom = pRect->top + bounds.height();
        return bounds.height();
    }

    if (QPainter* pPainter = pDC->pPainter) {
        // Save and restore keep the clip and the text pen from affecting later calls.
        pPainter->save();
        // Intersecting keeps a clip the painter already has, so text can't spill outside it.
        if (!(uFormat & DT_NOCLIP))
            pPainter->setClipRect(box, Qt::IntersectClip);
        if (pDC->bkMode == OPAQUE)
            pPainter->fillRect(bounds, Gdi::Simulation::ToQColor(pDC->bkColor));
        pPainter->setPen(Gdi::Simulation::ToQColor(pDC->textColor));
        pPainter->drawText(box, flags, text);
        pPainter->restore();
    }
    // QRect::bottom is the last covered row, hence the + 1. For a box from 100 to 140 and centred
    // text 16 high, the text covers rows 112 to 127 and the result is 127 + 1 - 100 = 28, not 16.
    if (uFormat & DT_SINGLELINE && uFormat & (DT_VCENTER | DT_BOTTOM))
        return bounds.bottom() + 1 - box.top();
    return bounds.height();
}
