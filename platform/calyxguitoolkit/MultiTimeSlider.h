#pragma once

#include "TimeSlider.h"
#include "TimeSliderTrack.h"

#include <memory>
#include <optional>
#include <vector>

namespace CalyxGUIToolkit {

// A time slider with rows of recordings (one by default), stacked in the band,
// each with its own play head. With synchronised time (the default) a play time
// given to any row moves every row's head; without it each row keeps its own.
class CMultiTimeSlider : public CTimeSlider
{
    Q_OBJECT
public:
    using Segments = CTimeSliderTrack::Segments;

    static const QColor kPlayHeadColour;
    static constexpr int kPlayHeadWidthPx = 2;

    explicit CMultiTimeSlider(QWidget* pParent = nullptr);
    ~CMultiTimeSlider() override;

    // Rows beyond the new count are dropped; at least one row stays.
    bool SetTrackCount(int iCount);
    int GetTrackCount() const { return int(m_tracks.size()); }

    // Adds to a row's recordings; the list is kept as given.
    bool AddTime(const Segments& segments, int iTrack);
    bool ClearTime(int iTrack);
    Segments GetTimes(int iTrack) const;
    const CTimeSliderTrack* GetTrack(int iTrack) const;

    // Moves the row's play head (every row's with synchronised time). bCentre
    // centres the scale on it; otherwise the scale moves only when the head
    // leaves it, and not while the operator drags it.
    bool SetPlayTime(int iTrack, time_t tmPlay, bool bCentre);
    bool HasPlayTime(int iTrack) const;
    time_t GetPlayTime(int iTrack) const;

    void OpenSynTime() { m_bSynTime = true; }
    void CloseSynTime() { m_bSynTime = false; }
    bool IsSynTime() const { return m_bSynTime; }

    // The recording of a row nearest to a time, for callers that seek there.
    NearestRecording FindNearestRecording(time_t tmTime, int iTrack) const;

    // No recordings, no play heads, the scale as CTimeSlider::Reset leaves it.
    void Reset() override;

protected:
    void DrawBand(QPainter& painter, const QRect& band) override;

private:
    bool IsTrack(int iTrack) const { return iTrack >= 0 && iTrack < GetTrackCount(); }
    QRect RowRect(const QRect& band, int iTrack) const;

    std::vector<std::unique_ptr<CTimeSliderTrack>> m_tracks;
    std::vector<std::optional<time_t>> m_playTimes;
    bool m_bSynTime = true;
};

} // namespace CalyxGUIToolkit
