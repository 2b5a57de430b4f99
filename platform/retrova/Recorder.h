#pragma once

#include "PlaybackFile.h"

#include <calyxdesk/Simulation.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Retrova {

// The recordings and tags of every camera's device: the site's when it gives
// them, else a default week of continuous schedule recording with motion and
// alarm segments up to the present, the same for a camera at every run.
class CRecorder
{
public:
    static CRecorder& Instance();

    // Files overlapping [beginMs, endMs] in time order; file type 255 is every type.
    std::vector<RecordFileInfo> Files(int iCameraID, int64_t i64BeginMs, int64_t i64EndMs, int iFileType);
    std::vector<calyxdesk::Simulation::RecordSegment> Segments(int iCameraID);

    // Tags in [beginMs, endMs] whose name contains strName (empty: all), in time order.
    std::vector<calyxdesk::Simulation::RecordTag> Tags(int iCameraID, int64_t i64BeginMs, int64_t i64EndMs,
                                                       const std::string& strName);
    // Tags inside any of the ranges [beginMs, endMs] (in begin order, not overlapping)
    // whose name contains strName, each once, in time order.
    std::vector<calyxdesk::Simulation::RecordTag> TagsInRanges(int iCameraID,
                                                               const std::vector<std::pair<int64_t, int64_t>>& ranges,
                                                               const std::string& strName);
    void InsertTag(int iCameraID, const calyxdesk::Simulation::RecordTag& tag);
    bool DeleteTag(int iCameraID, const calyxdesk::Simulation::RecordTag& tag);
    bool RenameTag(int iCameraID, const calyxdesk::Simulation::RecordTag& tag, const std::string& strName);

    void SetRecordings(int iCameraID, const std::vector<calyxdesk::Simulation::RecordSegment>& segments,
                       const std::vector<calyxdesk::Simulation::RecordTag>& tags);
    void Reset();

    // The default recording of a camera over the week before nowMs; the hour that
    // holds nowMs is recorded without a break up to nowMs.
    static std::vector<calyxdesk::Simulation::RecordSegment> DefaultWeek(int iCameraID, int64_t i64NowMs);
    static std::vector<calyxdesk::Simulation::RecordTag> DefaultTags(int iCameraID, int64_t i64NowMs);

private:
    CRecorder() = default;
    std::vector<calyxdesk::Simulation::RecordSegment> SegmentsLocked(int iCameraID, int64_t i64NowMs);
    std::vector<calyxdesk::Simulation::RecordTag>& TagsLocked(int iCameraID, int64_t i64NowMs);

    struct Given
    {
        std::vector<calyxdesk::Simulation::RecordSegment> segments;
        std::vector<calyxdesk::Simulation::RecordTag> tags;
    };

    std::mutex m_mutex;
    std::map<int, Given> m_given;
    std::map<int, std::vector<calyxdesk::Simulation::RecordTag>> m_tags;
};

} // namespace Retrova
