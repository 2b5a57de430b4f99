/*
 * Keeps a CTimeSliderTrack and an optional play time for each row, in two vectors of the same
 * length, and paints the rows as stripes of one band. The public methods that take a row number
 * check it with IsTrack first and answer a bad one with false, null or an empty value. Setters
 * only change this state and call update(); the pixels are worked out from it in DrawBand.
 */
#include "MultiTimeSlider.h"

#include <QPainter>

#include <algorithm>

namespace CalyxGUIToolkit {

const QColor CMultiTimeSlider::kPlayHeadColour(255, 255, 255);

namespace {
constexpr int64_t kMsPerSecond = 1000;
} // namespace

CMultiTimeSlider::CMultiTimeSlider(QWidget* pParent) : CTimeSlider(pParent)
{
    // Makes row 0 at once, since IsTrack rejects every number while there are no tracks.
    SetTrackCount(1);
}

CMultiTimeSlider::~CMultiTimeSlider() = default;

bool CMultiTimeSlider::SetTrackCount(int iCount)
{
    if (iCount < 1)
        return false;
    while (GetTrackCount() > iCount)
        m_tracks.pop_back();
    while (GetTrackCount() < iCount)
        m_tracks.push_back(std::make_unique<CTimeSliderTrack>());
    // IsTrack checks against m_tracks only, so m_playTimes must have the same length. A new row
    // starts without a play head, with synchronised time too, until the next SetPlayTime.
    m_playTimes.resize(size_t(iCount));
    update();
    return true;
}

bool CMultiTimeSlider::AddTime(const Segments& segments, int iTrack)
{
    if (!IsTrack(iTrack))
        return false;
    m_tracks[size_t(iTrack)]->Add(segments);
    update();
    return true;
}

bool CMultiTimeSlider::ClearTime(int iTrack)
{
    if (!IsTrack(iTrack))
        return false;
    m_tracks[size_t(iTrack)]->Clear();
    update();
    return true;
}

CMultiTimeSlider::Segments CMultiTimeSlider::GetTimes(int iTrack) const
{
    return IsTrack(iTrack) ? m_tracks[size_t(iTrack)]->GetSegments() : Segments();
}

const CTimeSliderTrack* CMultiTimeSlider::GetTrack(int iTrack) const
{
    return IsTrack(iTrack) ? m_tracks[size_t(iTrack)].get() : nullptr;
}

bool CMultiTimeSlider::SetPlayTime(int iTrack, time_t tmPlay, bool bCentre)
{
    if (!IsTrack(iTrack))
        return false;
    if (m_bSynTime)
        std::fill(m_playTimes.begin(), m_playTimes.end(), tmPlay);
    else
        m_playTimes[size_t(iTrack)] = tmPlay;
    // SetCurrentTime is given seconds, RevealTime milliseconds. The cast comes before the
    // multiplication, so the product is worked out in 64 bits whatever the size of time_t.
    if (bCentre)
        SetCurrentTime(tmPlay);
    else
        RevealTime(int64_t(tmPlay) * kMsPerSecond);
    update();
    return true;
}

bool CMultiTimeSlider::HasPlayTime(int iTrack) const
{
    return IsTrack(iTrack) && m_playTimes[size_t(iTrack)].has_value();
}

time_t CMultiTimeSlider::GetPlayTime(int iTrack) const
{
    // 0 is also a time that can be set; HasPlayTime tells the two cases apart.
    return HasPlayTime(iTrack) ? *m_playTimes[size_t(iTrack)] : time_t(0);
}

NearestRecording CMultiTimeSlider::FindNearestRecording(time_t tmTime, int iTrack) const
{
    return IsTrack(iTrack) ? m_tracks[size_t(iTrack)]->FindNearest(tmTime) : NearestRecording();
}

void CMultiTimeSlider::Reset()
{
    for (auto& pTrack : m_tracks)
        pTrack->Clear();
    // The number of rows and the synchronised mode outlive a reset.
    std::fill(m_playTimes.begin(), m_playTimes.end(), std::nullopt);
    CTimeSlider::Reset();
    update();
}

QRect CMultiTimeSlider::RowRect(const QRect& band, int iTrack) const
{
    const int iCount = GetTrackCount();
    // Both edges are computed from the whole band, so rounding leaves no gap between rows and the
    // last row ends with the band. A height of 10 with 3 rows gives edges 0, 3, 6 and 10, thus
    // rows of 3, 3 and 4 pixels.
    const int iTop = band.top() + band.height() * iTrack / iCount;
    const int iBottom = band.top() + band.height() * (iTrack + 1) / iCount;
    return QRect(band.left(), iTop, band.width(), iBottom - iTop);
}

void CMultiTimeSlider::DrawBand(QPainter& painter, const QRect& band)
{
    const int64_t i64ViewBegin = GetViewBeginMs();
    const int64_t i64Span = GetViewSpanMs();
    for (int i = 0; i < GetTrackCount(); ++i) {
        const CTimeSliderTrack& track = *m_tracks[size_t(i)];
        const QRect row = RowRect(band, i);
        // Runs count pixels from the left of the band, and iEndPx is the first pixel after the
        // run.
        for (const CTimeSliderTrack::Run& run : track.RunsFor(i64ViewBegin, i64Span, band.width()))
            painter.fillRect(QRect(band.left() + run.iFirstPx, row.top(), run.iEndPx - run.iFirstPx, row.height()),
                             track.GetBrush(run.iBrush));
    }
    // Play heads get a second pass so that no recording is painted over them.
    for (int i = 0; i < GetTrackCount(); ++i) {
        if (!m_playTimes[size_t(i)])
            continue;
        const int iX = XOfMs(int64_t(*m_playTimes[size_t(i)]) * kMsPerSecond);
        if (iX < 0 || iX >= width())
            continue;
        const QRect row = RowRect(band, i);
        painter.fillRect(QRect(iX, row.top(), kPlayHeadWidthPx, row.height()), kPlayHeadColour);
    }
}

} // namespace CalyxGUIToolkit
