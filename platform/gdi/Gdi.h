#pragma once
// The Windows drawing calls the video overlays use, drawn with QPainter.
//
// A device context is opened over a frame by the media libraries
// (gdi/Simulation.h); overlay code only receives it and calls the functions
// below. Pens, brushes and fonts are objects with handles: created, selected
// into a context (SelectObject hands back the one it replaces) and deleted.
// Colours are COLORREF values, 0x00BBGGRR.
//
// wchar_t is 32 bits wide here: pass text as std::wstring::c_str()
// (QString::toStdWString), not as QString::utf16().
//
// Figures follow the Windows conventions: Rectangle and Ellipse fill the box
// up to, not including, its right and bottom edges; LineTo leaves out the
// end point and moves the current position there.

#include <cstdint>

typedef int BOOL;
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef unsigned int UINT;
typedef wchar_t WCHAR;
typedef const wchar_t* LPCWSTR;
typedef wchar_t* LPWSTR;
typedef DWORD COLORREF;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

struct HDC__;
struct HPEN__;
struct HBRUSH__;
struct HFONT__;
typedef HDC__* HDC;
typedef HPEN__* HPEN;
typedef HBRUSH__* HBRUSH;
typedef HFONT__* HFONT;
typedef void* HGDIOBJ;

struct POINT
{
    LONG x;
    LONG y;
};
typedef POINT* LPPOINT;

struct RECT
{
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;

constexpr int LF_FACESIZE = 32;

struct LOGFONTW
{
    LONG lfHeight;       // < 0: character height, > 0: cell height, 0: default
    LONG lfWidth;        // average character width, 0: the face's own
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;       // 0 default, 400 normal, 700 bold
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    WCHAR lfFaceName[LF_FACESIZE];
};
typedef LOGFONTW* LPLOGFONTW;

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b)
{
    return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return BYTE(c & 0xff); }
constexpr BYTE GetGValue(COLORREF c) { return BYTE((c >> 8) & 0xff); }
constexpr BYTE GetBValue(COLORREF c) { return BYTE((c >> 16) & 0xff); }

// Pen styles.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_GUI_FONT = 17;

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// DrawTextW formats.
constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;     // with DT_SINGLELINE only
constexpr UINT DT_BOTTOM = 0x0008;      // with DT_SINGLELINE only
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// Objects. Every call is safe with a stale or null handle: it fails.
HPEN CreatePen(int iStyle, int cWidth, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
HFONT CreateFontIndirectW(const LOGFONTW* pLogFont);
HGDIOBJ GetStockObject(int i);
// FALSE for an unknown handle or one still selected into an open context;
// stock objects are never deleted.
BOOL DeleteObject(HGDIOBJ hObject);
// The object of that kind selected before; null on failure.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ hObject);

// Drawing state.
COLORREF SetTextColor(HDC hdc, COLORREF color);   // previous, CLR_INVALID on failure
COLORREF SetBkColor(HDC hdc, COLORREF color);     // previous, CLR_INVALID on failure
int SetBkMode(HDC hdc, int iMode);                // previous, 0 on failure

// Figures.
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT pPrevious);
BOOL LineTo(HDC hdc, int x, int y);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);

// Text. cchText -1: up to the terminating zero.
BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR pText, int cchText);
// The text's height (for DT_VCENTER and DT_BOTTOM, from the box's top to the
// text's bottom); 0 on failure. DT_CALCRECT only sizes pRect.
int DrawTextW(HDC hdc, LPCWSTR pText, int cchText, LPRECT pRect, UINT uFormat);
