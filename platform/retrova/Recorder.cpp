/*
 * Plays the part of a recorder: answers which segments and tags a camera has in a time range. The
 * data come from SetRecordings if it was called for the camera, else from the simulated camera's
 * media, else from a generated week that depends on the camera number and the hour. Segments are
 * built anew for each query, so a generated recording grows with the clock; tags are built once
 * per camera and kept in m_tags, because they can be inserted, renamed and deleted. Methods that
 * use this state take m_mutex, and the two helpers ending in Locked expect it held.
 */
#include "Recorder.h"

#include <corvel/TimeUtil.h>
#include <tessarel/Simulation.h>

#include <algorithm>
#include <cstdio>

namespace Retrova {

using calyxdesk::Simulation::RecordSegment;
using calyxdesk::Simulation::RecordTag;

namespace {

constexpr int64_t kMinuteMs = 60 * 1000;
constexpr int64_t kHourMs = 60 * kMinuteMs;
constexpr int64_t kWeekMs = 7 * 24 * kHourMs;
constexpr uint64_t kBytesPerSecond = 512 * 1000; // about 4 Mbit/s

// A stable mix of a camera and an hour, so every run records the same week.
uint64_t Mix(int iCameraID, int64_t i64Hour)
{
    // The camera number goes through uint32_t, so a negative one is well defined too, and the
    // unsigned products simply wrap.
    uint64_t x = uint64_t(uint32_t(iCameraID)) * 0x9E3779B97F4A7C15ull ^ uint64_t(i64Hour) * 0xC2B2AE3D27D4EB4Full;
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    return x;
}

int64_t NowMs()
{
    return Corvel::TimeUtil::Now() * 1000;
}

std::string FileName(int iCameraID, int64_t i64BeginMs)
{
    char name[64];
    // Only the last two digits of the camera number are used: 7 and 107 both give ch07.
    std::snprintf(name, sizeof name, "ch%02d_%s", iCameraID % 100,
                  Corvel::TimeUtil::TimeT2StrShortDatetime(i64BeginMs / 1000).c_str());
    return name;
}

bool ByBegin(const RecordSegment& a, const RecordSegment& b)
{
    return a.i64BeginMs < b.i64BeginMs;
}

bool ByTime(const RecordTag& a, const RecordTag& b)
{
    return a.i64TimeMs < b.i64TimeMs;
}

} // namespace

CRecorder& CRecorder::Instance()
{
    static CRecorder recorder;
    return recorder;
}

std::vector<RecordSegment> CRecorder::DefaultWeek(int iCameraID, int64_t i64NowMs)
{
    std::vector<RecordSegment> segments;
    // Hours are counted from 1970, not from now, so the same hour gets the same events in each
    // later query. With now at hour 1000 and 30 minutes, the loop runs from 832 to 1000, and the
    // half hour too many is cut off at the end.
    const int64_t firstHour = (i64NowMs - kWeekMs) / kHourMs;
    const int64_t lastHour = i64NowMs / kHourMs;
    for (int64_t hour = firstHour; hour <= lastHour; ++hour) {
        const uint64_t mix = Mix(iCameraID, hour);
        const int64_t begin = hour * kHourMs;
        // The running hour ends at now. Exactly on the hour nothing of it is recorded yet, and the
        // loop ends.
        const int64_t end = std::min(begin + kHourMs, i64NowMs);
        if (end <= begin)
            break;
        // Events inside the hour, as [begin, end, type] in time order.
        struct Event { int64_t begin; int64_t end; int type; };
        std::vector<Event> events;
        // About one hour in five has a motion event. It starts at minute 0 to 24 and lasts 2 to 6
        // minutes, so it is over by minute 30, where the alarm below can start at the earliest.
        if (mix % 5 == 1) {
            const int64_t at = begin + int64_t((mix >> 8) % 25) * kMinuteMs;
            events.push_back({at, at + int64_t(2 + (mix >> 16) % 5) * kMinuteMs, 1});
        }
        // About one hour in seven has an alarm, from minute 30 to 49 and 1 to 3 minutes long. It
        // ends by minute 52, before the gap at 54, so events and gap never overlap and the list is
        // in time order.
        if (mix % 7 == 3) {
            const int64_t at = begin + int64_t(30 + (mix >> 24) % 20) * kMinuteMs;
            events.push_back({at, at + int64_t(1 + (mix >> 32) % 3) * kMinuteMs, 2});
        }
        // About once a day the device restarts: four minutes are not recorded. Not in the
        // hour that runs now, so the recording always reaches the present unbroken.
        int64_t gapBegin = -1;
        if (mix % 24 == 5 && hour != lastHour)
            gapBegin = begin + 54 * kMinuteMs;

        int64_t cursor = begin;
        // Cuts a piece to what lies between cursor and end, and drops it when nothing is left. An
        // event from minute 10 to 14 splits the hour into 0-10, 10-14 and 14-60; with now at
        // minute 12 the pieces are 0-10 and 10-12. The cursor never moves back, even for an event
        // that is still to come.
        auto add = [&](int64_t from, int64_t to, int type) {
            from = std::max(from, cursor);
            to = std::min(to, end);
            if (to > from)
                segments.push_back({from, to, type});
            cursor = std::max(cursor, to);
        };
        for (const Event& event : events) {
            add(cursor, event.begin, 0);
            add(event.begin, event.end, event.type);
        }
        if (gapBegin >= 0) {
            add(cursor, gapBegin, 0);
            // Moves past the gap without adding a segment; the last add then records minutes 58 to
            // 60.
            cursor = std::max(cursor, std::min(gapBegin + 4 * kMinuteMs, end));
        }
        add(cursor, end, 0);
    }
    // The first hour starts a week before now.
    const int64_t weekBegin = i64NowMs - kWeekMs;
    segments.erase(std::remove_if(segments.begin(), segments.end(),
                                  [&](const RecordSegment& s) { return s.i64EndMs <= weekBegin; }),
                   segments.end());
    // The segments are in time order without overlap, so only the first can reach back across the
    // start of the week.
    if (!segments.empty())
        segments.front().i64BeginMs = std::max(segments.front().i64BeginMs, weekBegin);
    return segments;
}

std::vector<RecordTag> CRecorder::DefaultTags(int iCameraID, int64_t i64NowMs)
{
    std::vector<RecordTag> tags;
    // Starts with the first hour that lies wholly inside the week and leaves out the running hour,
    // so no tag is older than the week or in the future.
    const int64_t firstHour = (i64NowMs - kWeekMs) / kHourMs + 1;
    const int64_t lastHour = i64NowMs / kHourMs;
    for (int64_t hour = firstHour; hour < lastHour; ++hour) {
        // The shifted camera number gives the tags a series of their own, apart from the one that
        // places this camera's events.
        const uint64_t mix = Mix(iCameraID + 7919, hour);
        if (mix % 11 != 4)
            continue;
        // About one hour in eleven gets a tag, at a whole second from 0 to 3599 within it.
        const int64_t at = hour * kHourMs + int64_t((mix >> 12) % 3600) * 1000;
        tags.push_back({at, "Tag " + Corvel::TimeUtil::TimeT2StrDatetime(at / 1000)});
    }
    return tags;
}

std::vector<RecordSegment> CRecorder::SegmentsLocked(int iCameraID, int64_t i64NowMs)
{
    std::vector<RecordSegment> segments;
    const auto given = m_given.find(iCameraID);
    // What was set wins even when the list is empty: the camera then has no recordings.
    if (given != m_given.end()) {
        segments = given->second.segments;
    } else {
        const calyxdesk::Simulation::CSimCamera* pCamera = Tessarel::Simulation::FindCamera(iCameraID);
        const calyxdesk::Simulation::CameraMedia media = pCamera ? pCamera->Media()
                                                                 : calyxdesk::Simulation::CameraMedia();
        segments = media.bRecordingsGiven ? media.recordings : DefaultWeek(iCameraID, i64NowMs);
    }
    // Segments from outside may be empty, reversed or in any order; callers get them with a
    // positive length and sorted by begin.
    segments.erase(std::remove_if(segments.begin(), segments.end(),
                                  [](const RecordSegment& s) { return s.i64EndMs <= s.i64BeginMs; }),
                   segments.end());
    std::sort(segments.begin(), segments.end(), ByBegin);
    return segments;
}

// The reference points into m_tags, so it may be used only while m_mutex is held. The time passed
// in matters on the first call for a camera; later calls return the kept list with its edits.
std::vector<RecordTag>& CRecorder::TagsLocked(int iCameraID, int64_t i64NowMs)
{
    auto it = m_tags.find(iCameraID);
    if (it != m_tags.end())
        return it->second;
    std::vector<RecordTag> tags;
    const auto given = m_given.find(iCameraID);
    if (given != m_given.end()) {
        tags = given->second.tags;
    } else {
        const calyxdesk::Simulation::CSimCamera* pCamera = Tessarel::Simulation::FindCamera(iCameraID);
        const calyxdesk::Simulation::CameraMedia media = pCamera ? pCamera->Media()
                                                                 : calyxdesk::Simulation::CameraMedia();
        // Given recordings without tags mean a camera without tags; default tags are made only
        // when neither was given.
        tags = media.bRecordingsGiven || !media.tags.empty() ? media.tags : DefaultTags(iCameraID, i64NowMs);
    }
    // The searches and InsertTag need this order. Tags of the same time keep the order they came
    // in.
    std::stable_sort(tags.begin(), tags.end(), ByTime);
    return m_tags.emplace(iCameraID, std::move(tags)).first->second;
}

std::vector<RecordSegment> CRecorder::Segments(int iCameraID)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return SegmentsLocked(iCameraID, NowMs());
}

std::vector<RecordFileInfo> CRecorder::Files(int iCameraID, int64_t i64BeginMs, int64_t i64EndMs, int iFileType)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<RecordFileInfo> files;
    for (const RecordSegment& segment : SegmentsLocked(iCameraID, NowMs())) {
        // Both ends count, so a segment that ends exactly at the begin asked for is found.
        // Segments are returned whole, not cut to the range.
        if (segment.i64EndMs < i64BeginMs || segment.i64BeginMs > i64EndMs)
            continue;
        // 255 lets each record type through.
        if (iFileType != 255 && segment.iRecordType != iFileType)
            continue;
        RecordFileInfo info;
        info.iCameraID = iCameraID;
        info.i64BeginMs = segment.i64BeginMs;
        info.i64EndMs = segment.i64EndMs;
        info.iRecordType = segment.iRecordType;
        // Multiplies before dividing, to keep parts of a second: a full hour is 3,600,000 *
        // 512,000 / 1000 = 1,843,200,000 bytes.
        info.u64Size = uint64_t(segment.i64EndMs - segment.i64BeginMs) * kBytesPerSecond / 1000;
        info.strName = FileName(iCameraID, segment.i64BeginMs);
        files.push_back(info);
    }
    return files;
}

std::vector<RecordTag> CRecorder::Tags(int iCameraID, int64_t i64BeginMs, int64_t i64EndMs,
                                       const std::string& strName)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<RecordTag> tags;
    for (const RecordTag& tag : TagsLocked(iCameraID, NowMs())) {
        if (tag.i64TimeMs < i64BeginMs || tag.i64TimeMs > i64EndMs)
            continue;
        // Matches any part of the name, case included; an empty name finds all tags in the range.
        if (!strName.empty() && tag.strName.find(strName) == std::string::npos)
            continue;
        tags.push_back(tag);
    }
    return tags;
}

std::vector<RecordTag> CRecorder::TagsInRanges(int iCameraID, const std::vector<std::pair<int64_t, int64_t>>& ranges,
                                               const std::string& strName)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::vector<RecordTag>& all = TagsLocked(iCameraID, NowMs());
    std::vector<RecordTag> tags;
    for (const auto& range : ranges) {
        // A binary search for the first tag at or after the range's begin; the end is inclusive
        // too.
        auto it = std::lower_bound(all.begin(), all.end(), range.first,
                                   [](const RecordTag& tag, int64_t t) { return tag.i64TimeMs < t; });
        for (; it != all.end() && it->i64TimeMs <= range.second; ++it) {
            if (!strName.empty() && it->strName.find(strName) == std::string::npos)
                continue;
            // The same tag twice (same time and name) is one tag; only tags of the same time can match.
            bool bKnown = false;
            // With ranges 0-5000 and 5000-9000, a tag at 5000 is met twice and kept once. The
            // check looks only at the tail of the result, so it relies on ranges in ascending
            // order that at most touch.
            for (auto known = tags.rbegin(); known != tags.rend() && known->i64TimeMs == it->i64TimeMs; ++known)
                bKnown = bKnown || known->strName == it->strName;
            if (!bKnown)
                tags.push_back(*it);
        }
    }
    return tags;
}

void CRecorder::InsertTag(int iCameraID, const RecordTag& tag)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<RecordTag>& tags = TagsLocked(iCameraID, NowMs());
    // Goes in behind tags of the same time, which keeps the list sorted.
    tags.insert(std::upper_bound(tags.begin(), tags.end(), tag, ByTime), tag);
}

bool CRecorder::DeleteTag(int iCameraID, const RecordTag& tag)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<RecordTag>& tags = TagsLocked(iCameraID, NowMs());
    // Time and name together identify a tag; of several equal ones the first is taken.
    const auto it = std::find_if(tags.begin(), tags.end(), [&](const RecordTag& t) {
        return t.i64TimeMs == tag.i64TimeMs && t.strName == tag.strName;
    });
    if (it == tags.end())
        return false;
    tags.erase(it);
    return true;
}

bool CRecorder::RenameTag(int iCameraID, const RecordTag& tag, const std::string& strName)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<RecordTag>& tags = TagsLocked(iCameraID, NowMs());
    const auto it = std::find_if(tags.begin(), tags.end(), [&](const RecordTag& t) {
        return t.i64TimeMs == tag.i64TimeMs && t.strName == tag.strName;
    });
    if (it == tags.end())
        return false;
    // The time stays as it is, so the list needs no new sorting.
    it->strName = strName;
    return true;
}

void CRecorder::SetRecordings(int iCameraID, const std::vector<RecordSegment>& segments,
                              const std::vector<RecordTag>& tags)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_given[iCameraID] = Given{segments, tags};
    // Drops the kept tags and their edits, so that the next query builds the list from the given
    // ones.
    m_tags.erase(iCameraID);
}

void CRecorder::Reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Cameras go back to their media or the generated week, and inserted, renamed or deleted tags
    // are forgotten.
    m_given.clear();
    m_tags.clear();
}

} // namespace Retrova
