#pragma once
// Control surface of the drawing calls for the media libraries and tests:
// open a device context over a frame, close it, and record the calls made.
// Overlay code never includes this header.

#include "Gdi.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

class QImage;
class QPainter;

namespace Gdi {
namespace Simulation {

// A context is used by one thread at a time (the one that draws the frame);
// pens, brushes and fonts may be made on one thread and selected on another.

// A context that paints on the image until closed; null for a null image.
HDC OpenDC(QImage* pImage);
// A context over a painter that is active; the painter's state is restored
// when the context closes, so close it before ending the painter. Null for a
// null or inactive painter.
HDC OpenDC(QPainter* pPainter);
// A context that draws nothing; its calls are still recorded.
HDC OpenRecordingDC();
// Ends the context: what was selected into it is free to delete again.
void CloseDC(HDC hdc);

class CScopedDC
{
public:
    explicit CScopedDC(QImage* pImage) : m_hdc(OpenDC(pImage)) {}
    explicit CScopedDC(QPainter* pPainter) : m_hdc(OpenDC(pPainter)) {}
    ~CScopedDC() { CloseDC(m_hdc); }
    CScopedDC(const CScopedDC&) = delete;
    CScopedDC& operator=(const CScopedDC&) = delete;
    HDC Get() const { return m_hdc; }

private:
    HDC m_hdc = nullptr;
};

// One recorded call. Text(): "Name(arg,arg,...)", for example
// "CreatePen(0,1,0xa8a8ac)", "SelectObject(pen(0,1,0xa8a8ac))",
// "MoveToEx(10,20)", "LineTo(10,50)", "Ellipse(0,0,26,26)",
// "SetTextColor(0xff00)", "SetBkMode(1)", "DrawTextW(\"36.5\",0,0,100,30,0x1)".
// Objects are written by what they are: "pen(style,width,colour)",
// "brush(colour)" or "brush(null)", "font(height,width,weight,face)";
// colours in lower-case hex.
struct Call
{
    HDC hdc = nullptr;          // null for object calls without a context
    QString strName;
    QStringList args;
    bool bOk = true;            // false when the call failed
    QString Text() const { return strName + QLatin1Char('(') + args.join(QLatin1Char(',')) + QLatin1Char(')'); }
};

// Recording is process-wide and off until started; calls from every thread
// are kept in the order they were made.
void StartRecording();
void StopRecording();
void ClearCalls();
QList<Call> Calls(HDC hdc = nullptr);          // null: every call
QStringList CallTexts(HDC hdc = nullptr);

// Pens, brushes and fonts created and not deleted (stock objects excluded).
int LiveObjectCount();
int OpenDCCount();

inline QColor ToQColor(COLORREF color)
{
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

} // namespace Simulation
} // namespace Gdi
