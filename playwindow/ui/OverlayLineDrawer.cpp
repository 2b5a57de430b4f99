/*
 * Selects pens and brushes into a device context, draws lines and boxes with them, and puts the
 * context's earlier objects back on destruction.
 */
#include "OverlayLineDrawer.h"

namespace CalyxPlayWindow {

COverlayLineDrawer::COverlayLineDrawer(HDC hDc) : m_hDc(hDc) {}

COverlayLineDrawer::~COverlayLineDrawer()
{
    if (m_hOldPen)
        SelectObject(m_hDc, m_hOldPen);
    if (m_hOldBrush)
        SelectObject(m_hDc, m_hOldBrush);
}

void COverlayLineDrawer::SelectPen(HPEN hPen)
{
    const HGDIOBJ hPrevious = SelectObject(m_hDc, hPen);
    // Just the first replaced pen is kept: a second SelectPen gets back the drawer's own earlier
    // pen, which must not be restored at the end.
    if (!m_hOldPen)
        m_hOldPen = hPrevious;
}

void COverlayLineDrawer::SelectBrush(HBRUSH hBrush)
{
    const HGDIOBJ hPrevious = SelectObject(m_hDc, hBrush);
    if (!m_hOldBrush)
        m_hOldBrush = hPrevious;
}

void COverlayLineDrawer::Line(const QPoint& ptFrom, const QPoint& ptTo)
{
    MoveToEx(m_hDc, ptFrom.x(), ptFrom.y(), nullptr);
    LineTo(m_hDc, ptTo.x(), ptTo.y());
}

void COverlayLineDrawer::Frame(const QPoint& p0, const QPoint& p2)
{
    Line(p0, QPoint(p0.x(), p2.y()));
    Line(p0, QPoint(p2.x(), p0.y()));
    Line(p2, QPoint(p2.x(), p0.y()));
    Line(p2, QPoint(p0.x(), p2.y()));
}

} // namespace CalyxPlayWindow
