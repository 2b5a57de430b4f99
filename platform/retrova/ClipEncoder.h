#pragma once

#include <QImage>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace MediaKit {
class CMediaWriter;
}

namespace Retrova {

// Writes a clip's pictures to its MP4 file on a thread of its own, so that the
// playback never waits for the encoder. The file runs on a frame grid of its own:
// each picture handed over takes the last of the grid frames it stands for, the
// ones before it repeat the picture before. The pictures waiting are bounded in
// bytes; a picture that does not fit is not kept and its frames repeat the last
// picture kept, so the file keeps every grid frame and the playback never blocks.
class CClipEncoder
{
public:
    // About 70 pictures of 1280x720: a few seconds of encoding behind the playback.
    static constexpr size_t kMaxQueuedBytes = size_t(256) << 20;

    struct Result
    {
        int64_t i64Frames = 0;    // in the file
        int64_t i64Merged = 0;    // pictures not kept for want of room (their frames repeat)
        std::string strError;     // empty when the file is whole
    };

    CClipEncoder(const std::string& strPath, int iFps, size_t uMaxQueuedBytes = kMaxQueuedBytes);
    // Drops the pictures still waiting, finishes what was written and joins the thread.
    ~CClipEncoder();
    CClipEncoder(const CClipEncoder&) = delete;
    CClipEncoder& operator=(const CClipEncoder&) = delete;

    // Never waits for the encoder. i64Frames (at least 1) grid frames since the picture
    // before; false when the picture was not kept (no room, or the clip is ending).
    bool Add(const QImage& picture, int64_t i64Frames);
    // No further picture; the ones waiting are written, then the file is finished.
    void Finish();
    // The thread is through: the file finished, or a write failed and the rest was dropped.
    bool IsDone() const;
    // Waits until done and joins the thread.
    Result Wait();

    // Encoder threads started and not joined yet, in the process.
    static int Running();

private:
    struct Entry
    {
        QImage picture;        // null: only repeats, at the end
        int64_t i64Repeats = 0; // of the picture before, ahead of this one
    };

    void Loop();
    bool Write(const Entry& entry);
    void Join();

    const std::string m_strPath;
    const int m_iFps;
    const size_t m_uMaxQueuedBytes;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Entry> m_queue;
    size_t m_uQueuedBytes = 0;
    int64_t m_i64PendingRepeats = 0; // frames of pictures not kept, for the next entry
    bool m_bStarted = false;         // a picture was kept
    bool m_bFinishing = false;
    bool m_bAborting = false;
    bool m_bDone = false;
    Result m_result;

    // Encoder thread only.
    std::unique_ptr<MediaKit::CMediaWriter> m_pWriter;
    QImage m_previous;
    int64_t m_i64NextFrame = 0;

    std::thread m_thread;
};

} // namespace Retrova
