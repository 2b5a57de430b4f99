#include "PlaybackVideo.h"

#include <mediakit/FramePresenter.h>
#include <mediakit/SyntheticCamera.h>

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Retrova {

namespace {

QColor FromColorRef(int iColor)
{
    return QColor(iColor & 0xFF, (iColor >> 8) & 0xFF, (iColor >> 16) & 0xFF);
}

void PaintShapes(QPainter& painter, const std::vector<Sonivar::Sharp>& shapes)
{
    for (const Sonivar::Sharp& shape : shapes) {
        const QColor color = FromColorRef(shape.iColor);
        painter.setPen(QPen(color, 1));
        painter.setBrush(Qt::NoBrush);
        const auto& p = shape.vcPoints;
        switch (shape.iType) {
        case Sonivar::Sharp::Rectangle:
        case Sonivar::Sharp::FilledDot:
            if (p.size() >= 2) {
                const QRect rect = QRect(QPoint(p[0].x, p[0].y), QPoint(p[1].x, p[1].y)).normalized();
                if (shape.iType == Sonivar::Sharp::FilledDot || shape.byFill)
                    painter.fillRect(rect, color);
                else
                    painter.drawRect(rect);
            }
            break;
        case Sonivar::Sharp::Cross:
            if (!p.empty()) {
                painter.drawLine(p[0].x - 5, p[0].y, p[0].x + 5, p[0].y);
                painter.drawLine(p[0].x, p[0].y - 5, p[0].x, p[0].y + 5);
            }
            break;
        case Sonivar::Sharp::Text:
            if (shape.iTextFlag && p.size() >= 1) {
                const QPoint to = p.size() >= 2 ? QPoint(p[1].x, p[1].y) : QPoint(p[0].x + 200, p[0].y + 20);
                painter.drawText(QRect(QPoint(p[0].x, p[0].y), to).normalized(), Qt::AlignLeft | Qt::AlignVCenter,
                                 QString::fromLocal8Bit(shape.strText.c_str()));
            }
            break;
        default:
            break;
        }
    }
}

} // namespace

CPlaybackVideo::CPlaybackVideo(long nPort)
    : m_nPort(nPort)
    , m_pPresenter(std::make_unique<MediaKit::CFramePresenter>())
{
    std::weak_ptr<Shapes> weak = m_pShapes;
    m_pPresenter->SetOverlayPainter([weak](QPainter& painter, const QSize&) {
        const std::shared_ptr<Shapes> pShapes = weak.lock();
        if (!pShapes)
            return;
        std::vector<Sonivar::Sharp> shapes;
        {
            std::lock_guard<std::mutex> lock(pShapes->mutex);
            shapes = pShapes->shapes;
        }
        PaintShapes(painter, shapes);
    });
}

CPlaybackVideo::~CPlaybackVideo()
{
    Clear();
    m_pPresenter->SetOverlayPainter(nullptr);
}

void CPlaybackVideo::SetSource(const Source& source)
{
    std::lock_guard<std::mutex> render(m_renderMutex);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_source = source;
    m_pCamera = std::make_unique<MediaKit::CSyntheticCamera>(source.iCameraID, source.strCameraName,
                                                             QSize(source.iWidth, source.iHeight), source.iFps);
}

CPlaybackVideo::Source CPlaybackVideo::GetSource() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_source;
}

void CPlaybackVideo::SetWindow(WId hWnd)
{
    m_pPresenter->SetWindow(hWnd);
}

void CPlaybackVideo::SetOtherWindow(int iIndex, WId hWnd, bool bShow)
{
    std::unique_ptr<MediaKit::CFramePresenter> pOld;
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_otherPresenters.find(iIndex);
    if (it != m_otherPresenters.end()) {
        pOld = std::move(it->second);
        m_otherPresenters.erase(it);
    }
    if (bShow) {
        auto pPresenter = std::make_unique<MediaKit::CFramePresenter>();
        pPresenter->SetWindow(hWnd);
        m_otherPresenters[iIndex] = std::move(pPresenter);
    }
}

void CPlaybackVideo::Show(int64_t i64TimeMs)
{
    std::lock_guard<std::mutex> render(m_renderMutex);
    float region[4];
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_pCamera)
            return;
        std::copy(m_region, m_region + 4, region);
    }
    QImage frame = m_pCamera->Render(i64TimeMs);
    const bool bWhole = region[0] <= 0.f && region[1] <= 0.f && region[2] >= 1.f && region[3] >= 1.f;
    if (!bWhole) {
        const QRect part(int(std::floor(region[0] * frame.width())), int(std::floor(region[1] * frame.height())),
                         int(std::ceil((region[2] - region[0]) * frame.width())),
                         int(std::ceil((region[3] - region[1]) * frame.height())));
        frame = frame.copy(part.intersected(frame.rect()));
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_i64LastFrameMs = i64TimeMs;
    ++m_u64FramesShown;
    m_lastFrame = frame;
    m_pPresenter->Present(frame);
    for (auto& other : m_otherPresenters)
        other.second->Present(frame);
}

bool CPlaybackVideo::Refresh()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_lastFrame.isNull())
        return false;
    m_pPresenter->Present(m_lastFrame);
    return true;
}

void CPlaybackVideo::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pPresenter->Clear();
    for (auto& other : m_otherPresenters)
        other.second->Clear();
}

int64_t CPlaybackVideo::LastFrameMs() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_i64LastFrameMs;
}

uint64_t CPlaybackVideo::FramesShown() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_u64FramesShown;
}

QImage CPlaybackVideo::LastFrame() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastFrame;
}

uint64_t CPlaybackVideo::FramesPainted() const
{
    return m_pPresenter->FramesPainted();
}

QImage CPlaybackVideo::LastPainted() const
{
    return m_pPresenter->LastPainted();
}

void CPlaybackVideo::SetDrawFun(Sonivar::DrawFun pfnDraw, void* pUser)
{
    std::lock_guard<std::recursive_mutex> lock(m_drawMutex);
    m_pfnDraw = pfnDraw;
    m_pDrawUser = pUser;
}

void CPlaybackVideo::SetRegionShapes(const std::vector<Sonivar::Sharp>& shapes)
{
    std::lock_guard<std::mutex> lock(m_pShapes->mutex);
    m_pShapes->shapes = shapes;
}

void CPlaybackVideo::SetDisplayRegion(float fLeft, float fTop, float fRight, float fBottom)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_region[0] = fLeft;
    m_region[1] = fTop;
    m_region[2] = fRight;
    m_region[3] = fBottom;
}

} // namespace Retrova
