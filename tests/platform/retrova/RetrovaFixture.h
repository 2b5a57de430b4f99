/*
 * Records the notifications of a playback or a search so that a test can examine them later. The
 * overrides copy the wanted fields out of the library's info struct and pass them to Record, which
 * runs the test's hook, notes the thread and appends under a mutex; the test's thread reads copies
 * of the list. The hooks themselves have no lock, so set them before notifications can arrive.
 */
#pragma once
// Observers that record what the playback library delivered, and where.

#include <retrova/PlaybackObserver.h>
#include <retrova/SearchObserver.h>

#include <calyxdesk/Simulation.h>

#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace RetrovaTest {

// The recorders fill this by position, so a field added or moved here must be matched in their
// brace lists.
struct Delivered
{
    int iCode = 0;
    bool bReverse = false;
    int iFileIndex = -1;
    int iErrorModule = 0;
    int iErrorCode = 0;
    int64_t i64FileStart = -1;
    std::thread::id thread;
    int64_t i64FrameMs = -1; // the frame last made when the notification came
};

template <class TObserver, class TInfo>
class CRecordingObserver : public TObserver
{
public:
    std::vector<Delivered> Notes() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_notes;
    }
    std::vector<int> Codes() const
    {
        std::vector<int> codes;
        // Reads through Notes(), which takes the mutex; holding it here as well would lock a
        // non-recursive mutex twice.
        for (const Delivered& d : Notes())
            codes.push_back(d.iCode);
        return codes;
    }
    bool Has(int iCode) const
    {
        const std::vector<int> codes = Codes();
        return std::find(codes.begin(), codes.end(), iCode) != codes.end();
    }
    int Count() const { return int(Notes().size()); }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_notes.clear();
    }
    // Runs inside every call (before it is recorded), on the library's thread.
    std::function<void()> m_inside;
    // Above zero while a callback is inside Record. Tests read it right after a stop or unregister
    // to see that none is still under way.
    std::atomic<int> m_running{0};

protected:
    void Record(Delivered d)
    {
        ++m_running;
        // Called without the mutex, so the hook may sleep or call the playback while a test reads
        // the notes.
        if (m_inside)
            m_inside();
        d.thread = std::this_thread::get_id();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_notes.push_back(d);
        }
        --m_running;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Delivered> m_notes;
};

class CPlaybackRecorder : public CRecordingObserver<Retrova::CPlaybackObserver, Retrova::PlaybackNotifyInfo>
{
public:
    void OnPlaybackNotify(const Retrova::PlaybackNotifyInfo* pInfo) override
    {
        Record({pInfo->iCode, pInfo->bReverse, pInfo->iFileIndex, pInfo->iErrorModule, pInfo->iErrorCode,
                pInfo->fileInfo.i64StartTime, {}, m_frameAt ? m_frameAt() : -1});
    }
    std::function<int64_t()> m_frameAt; // sampled at each notification
};

class CSearchRecorder : public CRecordingObserver<Retrova::CSearchObserver, Retrova::SearchNotifyInfo>
{
public:
    void OnSearchNotify(const Retrova::SearchNotifyInfo* pInfo) override
    {
        // The state takes the place of the code; -1 fills the fields a search does not have.
        Record({pInfo->iState, false, -1, pInfo->iErrorModule, pInfo->iErrorCode, -1, {}});
    }
};

inline calyxdesk::CameraStruct CameraRecord(int iCameraID, int iCategory = 101)
{
    calyxdesk::CameraStruct record;
    record.iCameraID = iCameraID;
    record.iLoginID = 1;
    record.iDeviceCategory = iCategory;
    record.strCameraName = "Camera " + std::to_string(iCameraID);
    return record;
}

} // namespace RetrovaTest
