/*
 * Opens a local video file, decodes its first picture, works out the recorded time span and, given
 * a window, plays the rest on a thread of its own. StartPlay prepares the decoder and the frame
 * slot before it starts PlayLoop, which paces the pictures by their time stamps and publishes
 * them. StopPlay ends the thread before it releases what the thread uses. m_mutex guards the
 * current picture, the times, the error text and the decoder pointer, while two atomic flags carry
 * the stop request and the playing state.
 */
#include "PlayLocalFile.h"

#include "Errors.h"

#include <corvel/LastError.h>
#include <lumivue/VideoSurface.h>
#include <mediakit/MediaDecoder.h>
#include <mediakit/StampReader.h>

#include <QDateTime>
#include <QFileInfo>

#include <chrono>

namespace Sonivar {

namespace {

// A wrong time stamp in a file must not stall the player.
constexpr int64_t kMaxFrameWaitMs = 1000;

} // namespace

CPlayLocalFile::CPlayLocalFile() = default;

CPlayLocalFile::~CPlayLocalFile()
{
    StopPlay();
}

// Takes m_mutex itself, so callers must not hold it. It always returns false, which lets them fail
// in a single return statement.
bool CPlayLocalFile::Fail(int iCode, const std::string& strText)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_strError = strText;
    }
    Corvel::SetLastError(kErrorModule, iCode);
    return false;
}

bool CPlayLocalFile::StartPlay(const std::string& strPath, WId hWnd, const std::string&)
{
    // Whatever was open is closed first, so a failed open leaves the player closed rather than on
    // the old file.
    StopPlay();
    const QString strFile = QString::fromLocal8Bit(strPath.c_str());
    const QFileInfo info(strFile);
    // Only a regular file: the decoder would also follow a network address.
    if (strPath.empty() || !info.isFile())
        return Fail(ERROR_INVALID_PARAM, "not a file: " + strPath);

    auto pDecoder = std::make_unique<MediaKit::CMediaDecoder>();
    if (!pDecoder->Open("file:" + QFile::encodeName(info.absoluteFilePath()).toStdString()))
        return Fail(ERROR_OPEN, pDecoder->ErrorText());
    MediaKit::DecodedFrame first;
    if (pDecoder->ReadFrame(first) != MediaKit::CMediaDecoder::ReadResult::Frame || first.image.isNull()) {
        const std::string strError = pDecoder->ErrorText().empty() ? "no picture in " + strPath
                                                                   : pDecoder->ErrorText();
        return Fail(ERROR_NO_FRAME, strError);
    }

    // Our recordings carry their instant in each picture; other files are dated by
    // the file itself, which is finished when the recording ends.
    const int64_t i64DurationMs = std::max<int64_t>(0, pDecoder->DurationMs());
    int64_t i64BeginMs = 0;
    const std::vector<MediaKit::StampInfo> stamps = MediaKit::CStampReader::Read(first.image);
    // A stamp of 1,000,500 ms on a picture 500 ms into the file gives a begin of 1,000,000.
    // Without a stamp, a file last modified at 90,000 ms that lasts 60,000 ms begins at 30,000.
    if (!stamps.empty())
        i64BeginMs = stamps.front().i64Ms - (first.i64PtsMs - pDecoder->BeginMs());
    else
        i64BeginMs = info.lastModified().toMSecsSinceEpoch() - i64DurationMs;

    {
        // The decoder becomes a member only after every check has passed, so IsOpen is true only
        // for a file with a decoded picture.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_strError.clear();
        m_current = first.image;
        m_i64BeginMs = i64BeginMs;
        m_i64DurationMs = i64DurationMs;
        m_pDecoder = std::move(pDecoder);
    }
    // Without a window no thread starts: the file just stays open for its times and a snapshot of
    // the first picture.
    if (hWnd) {
        m_pSlot = std::make_shared<Lumivue::CFrameSlot>(hWnd, -1);
        m_pSlot->Publish(first.image, first.i64PtsMs);
        // StopPlay above left the flag set, and PlayLoop would end at once if it were not cleared
        // before the thread starts.
        m_bStop = false;
        m_bPlaying = true;
        m_playThread = std::thread(&CPlayLocalFile::PlayLoop, this);
    }
    return true;
}

void CPlayLocalFile::PlayLoop()
{
    MediaKit::CMediaDecoder* pDecoder = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The plain pointer stays valid for the whole loop, because StopPlay joins this thread
        // before it resets m_pDecoder.
        pDecoder = m_pDecoder.get();
    }
    const auto start = std::chrono::steady_clock::now();
    // StartPlay has already read the first picture, so the time line here counts from the next
    // one.
    int64_t i64FirstPts = -1;
    MediaKit::DecodedFrame frame;
    while (!m_bStop && pDecoder->ReadFrame(frame) == MediaKit::CMediaDecoder::ReadResult::Frame) {
        if (i64FirstPts < 0)
            i64FirstPts = frame.i64PtsMs;
        // Shown at its time on the file's time line, never waiting long on a wrong stamp.
        const auto now = std::chrono::steady_clock::now();
        // With a first stamp of 40, a picture stamped 120 is due 80 ms after the start. One
        // stamped ten minutes ahead is shown after a second, and one stamped earlier than the
        // first is shown at once.
        const auto due = std::min(start + std::chrono::milliseconds(frame.i64PtsMs - i64FirstPts),
                                  now + std::chrono::milliseconds(kMaxFrameWaitMs));
        // Short sleeps let a stop request end the wait early.
        while (!m_bStop && std::chrono::steady_clock::now() < due)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (m_bStop)
            break;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_current = frame.image;
        }
        m_pSlot->Publish(frame.image, frame.i64PtsMs);
    }
    // At the end of the file the decoder and the last picture stay, so times and snapshots still
    // work until StopPlay.
    m_bPlaying = false;
}

bool CPlayLocalFile::StopPlay()
{
    // Set before the join, or the loop would play on to the end of the file while the join waits.
    m_bStop = true;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_pDecoder)
            m_pDecoder->Interrupt();
    }
    // m_mutex must be free here: PlayLoop takes it for each picture, and the join would otherwise
    // deadlock.
    if (m_playThread.joinable())
        m_playThread.join();
    m_bPlaying = false;
    if (m_pSlot)
        m_pSlot->Deactivate();
    m_pSlot.reset();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pDecoder.reset();
    m_current = QImage();
    m_i64BeginMs = -1;
    m_i64DurationMs = -1;
    return true;
}

bool CPlayLocalFile::IsOpen() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pDecoder != nullptr;
}

bool CPlayLocalFile::IsPlaying() const
{
    return m_bPlaying;
}

int64_t CPlayLocalFile::GetBegTime() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Division drops the part of a second: 5,999 ms gives 5.
    return m_i64BeginMs < 0 ? -1 : m_i64BeginMs / 1000;
}

int64_t CPlayLocalFile::GetEndTime() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The sum is taken in milliseconds before dividing: 5,600 + 1,500 gives 7, where adding whole
    // seconds would give 6.
    return m_i64BeginMs < 0 ? -1 : (m_i64BeginMs + m_i64DurationMs) / 1000;
}

int64_t CPlayLocalFile::GetDurationMs() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_i64DurationMs;
}

bool CPlayLocalFile::SnapshotByCBFunc(const std::string& strPath, int iType)
{
    QImage picture;
    bool bOpen = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        bOpen = m_pDecoder != nullptr;
        // QImage shares its pixels on copy, so this is cheap, and the slow encoding below runs
        // without holding up the play thread.
        picture = m_current;
    }
    if (!bOpen)
        return Fail(ERROR_NOT_OPEN, "no file open");
    const char* pFormat = iType == SnapshotJpeg ? "JPG" : iType == SnapshotBmp ? "BMP" : nullptr;
    if (strPath.empty() || !pFormat)
        return Fail(ERROR_INVALID_PARAM, "no picture path or an unknown picture type");
    if (picture.isNull())
        return Fail(ERROR_NO_FRAME, "no picture decoded");
    // 90 is the JPEG quality, and -1 leaves Qt's default for BMP.
    if (!picture.save(QString::fromLocal8Bit(strPath.c_str()), pFormat, iType == SnapshotJpeg ? 90 : -1))
        return Fail(ERROR_WRITE, "cannot write " + strPath);
    return true;
}

std::string CPlayLocalFile::GetErrorText() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_strError;
}

} // namespace Sonivar
