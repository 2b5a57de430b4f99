#pragma once

#include "TimeSliderData.h"

#include <QBrush>
#include <QList>

#include <cstdint>
#include <ctime>
#include <vector>

namespace CalyxGUIToolkit {

// The recording nearest to a time: the time itself when it is recorded, else
// the closest recorded second before or after it (the later one on a tie).
struct NearestRecording
{
    bool bFound = false;   // false: the track holds no recording at all
    bool bInside = false;  // the asked time itself is recorded
    time_t tmSeek = 0;     // where to seek
    time_t tmBegin = 0;    // the recorded stretch (touching recordings joined) holding tmSeek
    time_t tmEnd = 0;
};

// One row of a time slider: the segments as the caller gave them, and what is
// worked out from them once per change so that paints and hit tests never
// walk the caller's list. Segments are drawn in order of their begin time, a
// later begin over an earlier one; the list order breaks ties. Segments
// without a valid begin and end, or ending before they begin, or of no length,
// show nothing. A segment without a brush is drawn in kUncolouredBrush's colour.
class CTimeSliderTrack
{
public:
    using Segment = struTimeSliderData::TimeSegmentParam;
    using Segments = QList<Segment>;

    // One stretch of time drawn in one brush; stretches are sorted and disjoint.
    struct Piece
    {
        int64_t i64BeginMs = 0;
        int64_t i64EndMs = 0;
        int iBrush = 0;
    };

    // Pixel columns [iFirstPx, iEndPx) in one brush.
    struct Run
    {
        int iFirstPx = 0;
        int iEndPx = 0;
        int iBrush = 0;
    };

    static const QColor kUncolouredBrush;

    void Add(const Segments& segments);
    void Clear();

    const Segments& GetSegments() const { return m_given; }
    const std::vector<Piece>& GetPieces() const { return m_pieces; }
    const QBrush& GetBrush(int iBrush) const { return m_brushes[size_t(iBrush)]; }

    // What iWidth pixel columns show of [i64ViewBeginMs, i64ViewBeginMs + i64SpanMs):
    // each column in the brush covering most of its time, if any recording touches
    // it. Kept until the view or the segments change.
    const std::vector<Run>& RunsFor(int64_t i64ViewBeginMs, int64_t i64SpanMs, int iWidth) const;

    // The brush drawn at a time, -1 in a gap.
    int BrushAt(int64_t i64Ms) const;
    NearestRecording FindNearest(time_t tmTime) const;

private:
    int BrushIndex(const QBrush& brush);
    void Rebuild();

    Segments m_given;
    std::vector<QBrush> m_brushes;
    std::vector<Piece> m_pieces;
    std::vector<Piece> m_recorded; // pieces that touch joined, brush ignored

    mutable std::vector<Run> m_runs;
    mutable bool m_bRunsValid = false;
    mutable int64_t m_i64RunsBeginMs = 0;
    mutable int64_t m_i64RunsSpanMs = 0;
    mutable int m_iRunsWidth = 0;
};

} // namespace CalyxGUIToolkit
