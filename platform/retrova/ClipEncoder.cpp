/*
 * Runs one encoder thread per object, fed through a queue bounded in bytes. Add and Finish change
 * the queue and flags under m_mutex and wake Loop, which takes one entry at a time and calls Write
 * with the lock released, so a slow file holds up no caller. The result and m_bDone are set
 * together in Loop's last locked step. Wait drains the queue before it joins; the destructor sets
 * m_bAborting instead, and entries still queued are dropped.
 */
#include "ClipEncoder.h"

#include <mediakit/MediaWriter.h>

#include <algorithm>
#include <atomic>

namespace Retrova {

namespace {

// Goes up in the constructor and down in Join, so a thread that has ended still counts until it is
// joined.
std::atomic<int> s_iRunning{0};

} // namespace

CClipEncoder::CClipEncoder(const std::string& strPath, int iFps, size_t uMaxQueuedBytes)
    : m_strPath(strPath)
    , m_iFps(std::max(1, iFps))
    , m_uMaxQueuedBytes(uMaxQueuedBytes)
{
    ++s_iRunning;
    m_thread = std::thread(&CClipEncoder::Loop, this);
}

CClipEncoder::~CClipEncoder()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bAborting = true;
    }
    m_wake.notify_all();
    Join();
}

int CClipEncoder::Running()
{
    return s_iRunning;
}

void CClipEncoder::Join()
{
    // After Wait the destructor comes here again; the test makes that a no-op and keeps the count
    // from dropping twice.
    if (!m_thread.joinable())
        return;
    m_thread.join();
    --s_iRunning;
}

bool CClipEncoder::Add(const QImage& picture, int64_t i64Frames)
{
    i64Frames = std::max<int64_t>(1, i64Frames);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_bFinishing || m_bAborting || m_bDone || picture.isNull())
            return false;
        if (!m_bStarted) {
            // The file starts with this picture: nothing before it to repeat.
            m_bStarted = true;
            i64Frames = 1;
        }
        const size_t uBytes = size_t(picture.sizeInBytes());
        // An empty queue takes a picture of any size, otherwise one above the limit could never be
        // written. At 4 bytes a pixel a 1280x720 picture is 3,686,400 bytes, so the default limit
        // holds 72.
        if (!m_queue.empty() && m_uQueuedBytes + uBytes > m_uMaxQueuedBytes) {
            // Two refused pictures of 1 frame each leave 2 here; the next one kept, also of 1
            // frame, is queued with 1 - 1 + 2 = 2 repeats and fills 3 grid frames.
            m_i64PendingRepeats += i64Frames;
            ++m_result.i64Merged;
            return false;
        }
        // The picture is shared, not copied: the playback renders a new one for each frame.
        m_queue.push_back({picture, i64Frames - 1 + m_i64PendingRepeats});
        m_i64PendingRepeats = 0;
        m_uQueuedBytes += uBytes;
    }
    m_wake.notify_all();
    return true;
}

void CClipEncoder::Finish()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_bFinishing)
            return;
        m_bFinishing = true;
        // The last frames, of pictures not kept, still belong in the file.
        if (m_i64PendingRepeats > 0)
            m_queue.push_back({QImage(), m_i64PendingRepeats});
        m_i64PendingRepeats = 0;
    }
    m_wake.notify_all();
}

bool CClipEncoder::IsDone() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bDone;
}

CClipEncoder::Result CClipEncoder::Wait()
{
    Finish();
    Join();
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_result;
}

bool CClipEncoder::Write(const Entry& entry)
{
    // Computed from the frame index, not summed up, so rounding does not build up: at 30 fps the
    // times are 0, 33, 66, 100.
    const auto at = [this](int64_t i64Frame) { return i64Frame * 1000 / m_iFps; };
    if (!m_pWriter && !entry.picture.isNull()) {
        m_pWriter = std::make_unique<MediaKit::CMediaWriter>();
        if (!m_pWriter->Open(m_strPath, entry.picture.width(), entry.picture.height(), m_iFps))
            return false;
    }
    if (!m_pWriter)
        return true; // repeats with no picture before them: nothing to show
    if (!m_previous.isNull())
        for (int64_t k = 0; k < entry.i64Repeats; ++k)
            if (!m_pWriter->WriteFrame(m_previous, at(m_i64NextFrame++)))
                return false;
    if (entry.picture.isNull())
        return true;
    if (!m_pWriter->WriteFrame(entry.picture, at(m_i64NextFrame++)))
        return false;
    m_previous = entry.picture;
    return true;
}

void CClipEncoder::Loop()
{
    bool bFailed = false;
    while (true) {
        Entry entry;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // Finishing alone does not end the loop: entries are taken until the queue is empty.
            // An abort ends it at once.
            m_wake.wait(lock, [this] { return m_bAborting || m_bFinishing || !m_queue.empty(); });
            if (m_bAborting || m_queue.empty())
                break;
            entry = std::move(m_queue.front());
            m_queue.pop_front();
            m_uQueuedBytes -= size_t(entry.picture.sizeInBytes());
        }
        if (!Write(entry)) {
            bFailed = true;
            break;
        }
    }
    m_previous = QImage();
    std::string strError;
    int64_t i64Frames = 0;
    if (m_pWriter) {
        // After a failure the writer is closed already and has cut the file back to its whole part.
        if (!bFailed && !m_pWriter->Close())
            bFailed = true;
        if (bFailed)
            strError = m_pWriter->ErrorText();
        i64Frames = m_pWriter->FramesWritten();
        m_pWriter.reset();
    }
    if (bFailed && strError.empty())
        strError = "Cannot write " + m_strPath;
    std::lock_guard<std::mutex> lock(m_mutex);
    // A failed clip takes nothing more: what waits is dropped.
    m_queue.clear();
    m_uQueuedBytes = 0;
    m_result.i64Frames = i64Frames;
    m_result.strError = strError;
    m_bDone = true;
}

} // namespace Retrova
