/*
 * Flattens overlapping recordings into sorted, disjoint stretches and answers from them what to
 * draw and where to seek. Add and Clear change the given list and call Rebuild, which fills the
 * pieces, one brush each, and the recorded stretches, in which touching pieces are joined. BrushAt
 * and RunsFor search the pieces and FindNearest the stretches, by bisection that relies on their
 * order. RunsFor also keeps its last result, which Rebuild invalidates.
 */
#include "TimeSliderTrack.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <queue>
#include <utility>

namespace CalyxGUIToolkit {

const QColor CTimeSliderTrack::kUncolouredBrush(160, 160, 160);

namespace {

constexpr int64_t kMsPerSecond = 1000;

// Rounds down for times before 1970 too: -1500 / 1000 is -1 in plain division and -2 here.
int64_t FloorDiv(int64_t a, int64_t b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

int64_t CeilDiv(int64_t a, int64_t b)
{
    return -FloorDiv(-a, b);
}

struct Span
{
    int64_t i64BeginMs = 0;
    int64_t i64EndMs = 0;
    int iBrush = 0;
};

} // namespace

void CTimeSliderTrack::Add(const Segments& segments)
{
    m_given += segments;
    // Worked out from the whole list, as a new segment may begin earlier than old ones and so lie
    // beneath them.
    Rebuild();
}

void CTimeSliderTrack::Clear()
{
    m_given.clear();
    Rebuild();
}

// Returns the index of an equal brush or appends a new one. Indexes hold until the next Rebuild,
// which starts the list afresh.
int CTimeSliderTrack::BrushIndex(const QBrush& brush)
{
    const QBrush drawn = brush.style() == Qt::NoBrush ? QBrush(kUncolouredBrush) : brush;
    // Callers colour by a handful of record kinds, so the list stays short.
    for (size_t i = 0; i < m_brushes.size(); ++i)
        if (m_brushes[i] == drawn)
            return int(i);
    m_brushes.push_back(drawn);
    return int(m_brushes.size() - 1);
}

void CTimeSliderTrack::Rebuild()
{
    m_brushes.clear();
    m_pieces.clear();
    m_recorded.clear();
    // Kept runs carry indexes into the brush list just cleared.
    m_bRunsValid = false;

    std::vector<Span> spans;
    spans.reserve(size_t(m_given.size()));
    for (const Segment& segment : m_given) {
        if (!segment.dtBeginTime.isValid() || !segment.dtEndTime.isValid())
            continue;
        const int64_t i64Begin = segment.dtBeginTime.toMSecsSinceEpoch();
        const int64_t i64End = segment.dtEndTime.toMSecsSinceEpoch();
        if (i64End <= i64Begin)
            continue;
        spans.push_back({i64Begin, i64End, BrushIndex(segment.brush)});
    }
    // Drawing order: by begin, the caller's order among equal begins.
    std::stable_sort(spans.begin(), spans.end(),
                     [](const Span& a, const Span& b) { return a.i64BeginMs < b.i64BeginMs; });

    // Sweep: at every moment the covering span drawn last shows.
    std::priority_queue<size_t> active;
    // The queue holds positions in the sorted list, so its top is the span drawn last. Red from 0
    // to 10 s with blue from 4 to 6 s gives red 0-4, blue 4-6 and red 6-10, as red waits under
    // blue.
    size_t uNext = 0;
    int64_t i64Now = spans.empty() ? 0 : spans.front().i64BeginMs;
    auto addPiece = [this](int64_t i64Begin, int64_t i64End, int iBrush) {
        if (!m_pieces.empty() && m_pieces.back().i64EndMs == i64Begin && m_pieces.back().iBrush == iBrush)
            m_pieces.back().i64EndMs = i64End;
        else
            m_pieces.push_back({i64Begin, i64End, iBrush});
    };
    while (uNext < spans.size() || !active.empty()) {
        // Only the top needs checking; a span that ends while covered is dropped once it surfaces.
        while (!active.empty() && spans[active.top()].i64EndMs <= i64Now)
            active.pop();
        if (active.empty()) {
            if (uNext >= spans.size())
                break;
            i64Now = std::max(i64Now, spans[uNext].i64BeginMs);
        }
        while (uNext < spans.size() && spans[uNext].i64BeginMs <= i64Now)
            active.push(uNext++);
        while (!active.empty() && spans[active.top()].i64EndMs <= i64Now)
            active.pop();
        if (active.empty())
            continue;
        const Span& top = spans[active.top()];
        // The piece ends where the top span does or where the next one begins, since that one is
        // drawn over it. Both lie after i64Now, so the sweep advances.
        int64_t i64Stop = top.i64EndMs;
        if (uNext < spans.size())
            i64Stop = std::min(i64Stop, spans[uNext].i64BeginMs);
        addPiece(i64Now, i64Stop, top.iBrush);
        i64Now = i64Stop;
    }

    for (const Piece& piece : m_pieces) {
        if (!m_recorded.empty() && m_recorded.back().i64EndMs == piece.i64BeginMs)
            m_recorded.back().i64EndMs = piece.i64EndMs;
        else
            m_recorded.push_back({piece.i64BeginMs, piece.i64EndMs, 0});
    }
}

const std::vector<CTimeSliderTrack::Run>& CTimeSliderTrack::RunsFor(int64_t i64ViewBeginMs, int64_t i64SpanMs,
                                                                   int iWidth) const
{
    if (m_bRunsValid && m_i64RunsBeginMs == i64ViewBeginMs && m_i64RunsSpanMs == i64SpanMs && m_iRunsWidth == iWidth)
        return m_runs;
    // Set before the early return, so an empty result is kept as well. The returned reference
    // shows new content after a call with another view.
    m_bRunsValid = true;
    m_i64RunsBeginMs = i64ViewBeginMs;
    m_i64RunsSpanMs = i64SpanMs;
    m_iRunsWidth = iWidth;
    m_runs.clear();
    if (iWidth <= 0 || i64SpanMs <= 0)
        return m_runs;

    const int64_t i64ViewEnd = i64ViewBeginMs + i64SpanMs;
    const double dPxPerMs = double(iWidth) / double(i64SpanMs);
    auto append = [this](int iFirst, int iEnd, int iBrush) {
        if (!m_runs.empty() && m_runs.back().iEndPx == iFirst && m_runs.back().iBrush == iBrush)
            m_runs.back().iEndPx = iEnd;
        else
            m_runs.push_back({iFirst, iEnd, iBrush});
    };
    // Brushes touching the column being gathered, with the share of it each covers.
    std::vector<std::pair<int, double>> column;
    int iColumn = -1;
    auto cover = [&column](int iBrush, double dShare) {
        for (auto& entry : column) {
            if (entry.first == iBrush) {
                entry.second += dShare;
                return;
            }
        }
        column.emplace_back(iBrush, dShare);
    };
    auto finish = [&]() {
        if (iColumn >= 0 && !column.empty()) {
            auto best = column.begin();
            // A tie stays with the brush that touched the column first, as only a larger share
            // replaces it.
            for (auto it = column.begin(); it != column.end(); ++it)
                if (it->second > best->second)
                    best = it;
            append(iColumn, iColumn + 1, best->first);
        }
        column.clear();
        iColumn = -1;
    };

    auto it = std::upper_bound(m_pieces.begin(), m_pieces.end(), i64ViewBeginMs,
                               [](int64_t i64Ms, const Piece& piece) { return i64Ms < piece.i64EndMs; });
    for (; it != m_pieces.end() && it->i64BeginMs < i64ViewEnd; ++it) {
        const double dBegin = double(std::max(it->i64BeginMs, i64ViewBeginMs) - i64ViewBeginMs) * dPxPerMs;
        const double dEnd = double(std::min(it->i64EndMs, i64ViewEnd) - i64ViewBeginMs) * dPxPerMs;
        const int iFirst = std::min(iWidth - 1, int(std::floor(dBegin)));
        const int iLast = std::min(iWidth - 1, std::max(iFirst, int(std::ceil(dEnd)) - 1));
        if (iFirst != iColumn) {
            finish();
            iColumn = iFirst;
        }
        if (iFirst == iLast) {
            cover(it->iBrush, dEnd - dBegin);
            continue;
        }
        // A piece from 2.25 to 5.5 px adds 0.75 to column 2, which is then closed, fills 3 and 4
        // whole, and opens column 5 with 0.5, where following pieces may still win. Closing comes
        // before the append so that runs stay in pixel order.
        cover(it->iBrush, double(iFirst + 1) - dBegin);
        finish();
        if (iLast > iFirst + 1)
            append(iFirst + 1, iLast, it->iBrush);
        iColumn = iLast;
        cover(it->iBrush, dEnd - double(iLast));
    }
    finish();
    return m_runs;
}

int CTimeSliderTrack::BrushAt(int64_t i64Ms) const
{
    auto it = std::upper_bound(m_pieces.begin(), m_pieces.end(), i64Ms,
                               [](int64_t i64Time, const Piece& piece) { return i64Time < piece.i64EndMs; });
    return it != m_pieces.end() && it->i64BeginMs <= i64Ms ? it->iBrush : -1;
}

NearestRecording CTimeSliderTrack::FindNearest(time_t tmTime) const
{
    NearestRecording nearest;
    if (m_recorded.empty())
        return nearest;
    nearest.bFound = true;
    const int64_t i64Ms = int64_t(tmTime) * kMsPerSecond;
    // Finds the first stretch beginning after the time; only the one before it can hold the time.
    auto after = std::upper_bound(m_recorded.begin(), m_recorded.end(), i64Ms,
                                  [](int64_t i64Time, const Piece& piece) { return i64Time < piece.i64BeginMs; });
    auto fill = [&nearest](const Piece& piece, int64_t i64Seek) {
        nearest.tmSeek = time_t(i64Seek);
        nearest.tmBegin = time_t(FloorDiv(piece.i64BeginMs, kMsPerSecond));
        nearest.tmEnd = time_t(CeilDiv(piece.i64EndMs, kMsPerSecond));
    };
    if (after != m_recorded.begin() && std::prev(after)->i64EndMs > i64Ms) {
        nearest.bInside = true;
        fill(*std::prev(after), int64_t(tmTime));
        return nearest;
    }
    // The last second of the stretch before, the first of the one after.
    bool bBefore = after != m_recorded.begin();
    bool bAfter = after != m_recorded.end();
    int64_t i64BeforeSeek = 0;
    int64_t i64AfterSeek = 0;
    // The end is exclusive, so a stretch ending at 5000 ms has 4 as its last second.
    if (bBefore)
        i64BeforeSeek = FloorDiv(std::prev(after)->i64EndMs - 1, kMsPerSecond);
    if (bAfter) {
        i64AfterSeek = CeilDiv(after->i64BeginMs, kMsPerSecond);
        // A stretch from 1200 to 1700 ms holds no whole second's start: rounding up gives 2, past
        // its end, so 1 is used.
        if (i64AfterSeek * kMsPerSecond >= after->i64EndMs)
            i64AfterSeek = FloorDiv(after->i64BeginMs, kMsPerSecond);
    }
    if (bBefore && bAfter) {
        // With 9 before and 15 after, 11 goes to 9 and 12, three away from both, to 15.
        const bool bBeforeCloser = int64_t(tmTime) - i64BeforeSeek < i64AfterSeek - int64_t(tmTime);
        bBefore = bBeforeCloser;
        bAfter = !bBeforeCloser;
    }
    // At least one neighbour exists because the list is not empty, so after is valid in the else
    // branch.
    if (bBefore)
        fill(*std::prev(after), i64BeforeSeek);
    else
        fill(*after, i64AfterSeek);
    return nearest;
}

} // namespace CalyxGUIToolkit
