#pragma once
// Lines drawn over a video frame on its device context, on the media
// library's drawing thread. Whatever pen and brush were selected into the
// context before are selected back when the drawer goes, so the objects it
// used are free to delete afterwards.

#include <gdi/Gdi.h>

#include <QPoint>

namespace CalyxPlayWindow {

class COverlayLineDrawer
{
public:
    explicit COverlayLineDrawer(HDC hDc);
    ~COverlayLineDrawer();
    COverlayLineDrawer(const COverlayLineDrawer&) = delete;
    COverlayLineDrawer& operator=(const COverlayLineDrawer&) = delete;

    HDC Dc() const { return m_hDc; }
    void SelectPen(HPEN hPen);
    void SelectBrush(HBRUSH hBrush);
    void Line(const QPoint& ptFrom, const QPoint& ptTo);
    // The box with opposite corners p0 and p2: the two sides from p0, then the two from p2.
    void Frame(const QPoint& p0, const QPoint& p2);

private:
    HDC m_hDc = nullptr;
    HGDIOBJ m_hOldPen = nullptr;
    HGDIOBJ m_hOldBrush = nullptr;
};

} // namespace CalyxPlayWindow
