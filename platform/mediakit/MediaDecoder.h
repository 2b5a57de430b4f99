#pragma once
// Decodes any input FFmpeg opens (a file, http://, rtsp://, ...) to RGB32 pictures.
// One thread uses an object; Interrupt() alone may be called from any thread.

#include <QImage>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace MediaKit {

struct DecodedFrame
{
    QImage image;            // Format_RGB32
    int64_t i64PtsMs = 0;    // on the input's own time line (BeginMs() .. EndMs())
};

class CMediaDecoder
{
public:
    enum class ReadResult { Frame, End, Error };
    // What the last failure was, as far as the source tells it.
    enum class Failure { None, Refused, NoData, Denied, NotFound, Unreachable, Other };

    CMediaDecoder();
    ~CMediaDecoder();
    CMediaDecoder(const CMediaDecoder&) = delete;
    CMediaDecoder& operator=(const CMediaDecoder&) = delete;

    // A blocking open or read that makes no progress for this long fails (default 5000 ms).
    void SetStallTimeoutMs(int iMs) { m_iStallTimeoutMs = iMs; }

    bool Open(const std::string& strUrl);
    void Close();
    bool IsOpen() const;

    // Makes a running or the next blocking call return at once (false / Error);
    // stays in effect, for every later call, until ResetInterrupt.
    void Interrupt();
    void ResetInterrupt() { m_bInterrupted = false; }

    // The next picture of the video stream, in decoding order of presentation.
    ReadResult ReadFrame(DecodedFrame& frame);
    bool ReadFrame(QImage& image, int64_t& i64PtsMs);

    // The next ReadFrame returns the first picture at or after i64Ms (file time line).
    bool Seek(int64_t i64Ms);

    // Copies the video stream's packets, from its next key frame on, into an MP4 file
    // without re-encoding while reading goes on; StopCopy finishes the file (false when
    // it holds nothing). Closing or failing ends a copy without finishing it.
    bool StartCopy(const std::string& strPath);
    bool StopCopy();
    bool IsCopying() const;
    int64_t CopiedPackets() const;

    int64_t BeginMs() const;     // 0 when the input gives no start time
    int64_t DurationMs() const;  // -1 for a live input without a length
    int64_t EndMs() const;       // BeginMs + DurationMs, -1 without a length
    int Width() const;
    int Height() const;
    double FrameRate() const;    // 0 when unknown
    std::string CodecName() const;

    // The last error as a text, the address masked; empty when none.
    std::string ErrorText() const { return m_strError; }
    Failure LastFailure() const { return m_failure; }
    std::string MaskedUrl() const { return m_strMaskedUrl; }

private:
    struct Private;
    static int InterruptCallback(void* pOpaque);
    static int64_t BeginMsOf(const Private* p);
    bool Convert(QImage& image);
    void CopyPacket();
    void Fail(const std::string& strWhat, int iAvError);
    void ArmDeadline();

    std::unique_ptr<Private> d;
    std::atomic<bool> m_bInterrupted{false};
    std::atomic<int64_t> m_i64DeadlineUs{0};
    int m_iStallTimeoutMs = 5000;
    std::string m_strError;
    Failure m_failure = Failure::None;
    std::string m_strMaskedUrl;
};

// Routes FFmpeg's own log lines through the address masking (errors only); once per process.
void InstallFfmpegLog();

} // namespace MediaKit
