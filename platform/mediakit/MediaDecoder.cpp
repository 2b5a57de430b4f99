/*
 * Opens an input with FFmpeg, decodes its best video stream and hands out RGB32 pictures,
 * optionally copying the undecoded packets into an MP4 file on the way. Open builds the whole
 * state in a Private and installs it only when complete, so a null d means not open everywhere.
 * ReadFrame drives the rest: it drains the decoder, feeds it one packet at a time, passes each
 * video packet to CopyPacket while a copy runs, and lets Convert scale the picture. Blocking input
 * calls are bounded by ArmDeadline and InterruptCallback, which share two atomics with Interrupt.
 */
#include "MediaDecoder.h"
#include "PicturePool.h"
#include "UrlText.h"

#include <corvel/Log.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libavutil/time.h>
#include <libswscale/swscale.h>
}

#include <cstdio>
#include <cstdlib>
#include <vector>
#include <limits>
#include <mutex>
#include <thread>

namespace MediaKit {

namespace {

constexpr int kMaxBadPackets = 200;   // consecutive undecodable packets before the input counts as broken
constexpr int kPictureBuffers = 4;
// The smallest value rather than 0 or -1, since an input's time line may contain those as real
// seek targets.
constexpr int64_t kNoSeek = std::numeric_limits<int64_t>::min();

void LogError(const std::string& strText)
{
    Corvel::details::CLog::Error("MediaKit", strText, LOG4CXX_LOCATION);
}

std::string AvErrorText(int iError)
{
    char buffer[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(iError, buffer, sizeof(buffer));
    return buffer;
}

void FfmpegLogLine(void* pClass, int iLevel, const char* pFormat, va_list args)
{
    // FFmpeg's levels grow with verbosity, so this drops warnings and everything less severe.
    if (iLevel > AV_LOG_ERROR)
        return;
    char line[1024];
    int iPrefix = 1;
    // Formats into a local buffer, cutting longer lines, so that the complete text passes through
    // the masking before it is printed.
    av_log_format_line2(pClass, iLevel, pFormat, args, line, sizeof(line), &iPrefix);
    std::fputs(MaskUrlsInText(line).c_str(), stderr);
}

} // namespace

void InstallFfmpegLog()
{
    static std::once_flag once;
    // The callback is global to FFmpeg, so one installation serves all decoders, even when several
    // open at once.
    std::call_once(once, [] { av_log_set_callback(&FfmpegLogLine); });
}

// The packets of the video stream copied into a file.
struct StreamCopy
{
    AVFormatContext* pOut = nullptr;
    AVStream* pStream = nullptr;
    bool bWaitingForKey = true;
    int64_t i64Offset = AV_NOPTS_VALUE;   // the first copied packet starts the file's time line
    int64_t i64Packets = 0;

    // Closes the file without writing a trailer; only StopCopy does that. The I/O context goes
    // first because avformat_free_context does not close it.
    ~StreamCopy()
    {
        if (pOut) {
            if (pOut->pb)
                avio_closep(&pOut->pb);
            avformat_free_context(pOut);
        }
    }
};

struct CMediaDecoder::Private
{
    std::unique_ptr<StreamCopy> pCopy;
    AVFormatContext* pFormat = nullptr;
    AVCodecContext* pCodec = nullptr;
    SwsContext* pScale = nullptr;
    AVFrame* pFrame = nullptr;
    AVFrame* pOutput = nullptr;
    AVPacket* pPacket = nullptr;
    int iStream = -1;
    bool bFlushSent = false;
    int64_t i64SeekTargetMs = kNoSeek;
    int64_t i64LastPtsMs = 0;
    int iScaleW = 0, iScaleH = 0, iScaleFormat = -1;

    // Each of these calls accepts null, so a Private that Open abandoned halfway is released here
    // too.
    ~Private()
    {
        sws_freeContext(pScale);
        av_frame_free(&pFrame);
        av_frame_free(&pOutput);
        av_packet_free(&pPacket);
        avcodec_free_context(&pCodec);
        avformat_close_input(&pFormat);
    }

    // Valid only once Open has found the stream and set iStream.
    AVStream* Stream() const { return pFormat->streams[iStream]; }

    std::shared_ptr<CPicturePool> pool = std::make_shared<CPicturePool>(kPictureBuffers);
};

CMediaDecoder::CMediaDecoder() = default;

CMediaDecoder::~CMediaDecoder()
{
    Close();
}

// FFmpeg polls this while it blocks; a nonzero result makes the call fail with AVERROR_EXIT. It
// may read the flag while another thread sets it, hence the atomics. A deadline of 0 means no
// limit.
int CMediaDecoder::InterruptCallback(void* pOpaque)
{
    auto* pSelf = static_cast<CMediaDecoder*>(pOpaque);
    if (pSelf->m_bInterrupted.load())
        return 1;
    const int64_t i64Deadline = pSelf->m_i64DeadlineUs.load();
    return i64Deadline > 0 && av_gettime_relative() > i64Deadline ? 1 : 0;
}

// Must run before each blocking input call, because the deadline is a fixed instant on the
// monotonic clock: 5000 ms sets it 5,000,000 us ahead. It covers the whole call and does not move
// as data arrives. Re-arming before every packet keeps the caller's own time between frames out of
// the limit.
void CMediaDecoder::ArmDeadline()
{
    m_i64DeadlineUs = m_iStallTimeoutMs > 0 ? av_gettime_relative() + int64_t(m_iStallTimeoutMs) * 1000 : 0;
}

namespace {
CMediaDecoder::Failure FailureOf(int iAvError)
{
    using Failure = CMediaDecoder::Failure;
    switch (iAvError) {
    case AVERROR_EXIT: // the stall deadline
    case AVERROR(ETIMEDOUT):
        return Failure::NoData;
    case AVERROR(ECONNREFUSED):
        return Failure::Refused;
    case AVERROR_HTTP_UNAUTHORIZED:
    case AVERROR_HTTP_FORBIDDEN:
    case AVERROR(EACCES):
        return Failure::Denied;
    case AVERROR_HTTP_NOT_FOUND:
    case AVERROR(ENOENT):
        return Failure::NotFound;
    case AVERROR(EHOSTUNREACH):
    case AVERROR(ENETUNREACH):
        return Failure::Unreachable;
    default:
        return Failure::Other;
    }
}
} // namespace

void CMediaDecoder::Fail(const std::string& strWhat, int iAvError)
{
    // An interrupt and a passed deadline both surface as AVERROR_EXIT, so the flag is checked
    // first; otherwise a requested stop would be reported as NoData. A requested stop is not
    // logged either.
    m_failure = m_bInterrupted ? Failure::Other : FailureOf(iAvError);
    std::string strReason;
    if (m_bInterrupted)
        strReason = "interrupted";
    else if (iAvError == AVERROR_EXIT)
        strReason = "no data for " + std::to_string(m_iStallTimeoutMs) + " ms";
    else
        strReason = AvErrorText(iAvError);
    m_strError = strWhat + " " + m_strMaskedUrl + ": " + strReason;
    if (!m_bInterrupted)
        LogError(m_strError);
}

void CMediaDecoder::Interrupt()
{
    // Touches nothing but the atomic flag, never d, so it can run while the owning thread is
    // opening, reading or closing.
    m_bInterrupted = true;
}

bool CMediaDecoder::IsOpen() const
{
    return d != nullptr;
}

void CMediaDecoder::Close()
{
    d.reset();
}

bool CMediaDecoder::Open(const std::string& strUrl)
{
    Close();
    InstallFfmpegLog();
    m_strError.clear();
    m_failure = Failure::None;
    m_strMaskedUrl = MaskUrl(strUrl);
    // Every early return below destroys p and with it whatever was set up so far; d stays null and
    // IsOpen stays false.
    auto p = std::make_unique<Private>();
    p->pFormat = avformat_alloc_context();
    if (!p->pFormat) {
        Fail("Cannot open", AVERROR(ENOMEM));
        return false;
    }
    // Set before the open, which already blocks on the network. FFmpeg keeps the pointer to this
    // object, which is why the class cannot be copied.
    p->pFormat->interrupt_callback.callback = &CMediaDecoder::InterruptCallback;
    p->pFormat->interrupt_callback.opaque = this;
    ArmDeadline();
    int r = avformat_open_input(&p->pFormat, strUrl.c_str(), nullptr, nullptr);
    if (r < 0) {
        p->pFormat = nullptr; // freed by the failed open
        Fail("Cannot open", r);
        return false;
    }
    ArmDeadline();
    r = avformat_find_stream_info(p->pFormat, nullptr);
    if (r < 0) {
        Fail("Cannot read the streams of", r);
        return false;
    }
    const AVCodec* pDecoder = nullptr;
    p->iStream = av_find_best_stream(p->pFormat, AVMEDIA_TYPE_VIDEO, -1, -1, &pDecoder, 0);
    if (p->iStream < 0 || !pDecoder) {
        Fail("No video stream in", p->iStream < 0 ? p->iStream : AVERROR_DECODER_NOT_FOUND);
        return false;
    }
    p->pCodec = avcodec_alloc_context3(pDecoder);
    if (!p->pCodec || avcodec_parameters_to_context(p->pCodec, p->Stream()->codecpar) < 0) {
        Fail("Cannot set up the decoder for", AVERROR(ENOMEM));
        return false;
    }
    p->pCodec->thread_count = 0; // as many as the machine has
    r = avcodec_open2(p->pCodec, pDecoder, nullptr);
    if (r < 0) {
        Fail("Cannot open the decoder for", r);
        return false;
    }
    p->pFrame = av_frame_alloc();
    p->pOutput = av_frame_alloc();
    p->pPacket = av_packet_alloc();
    if (!p->pFrame || !p->pOutput || !p->pPacket) {
        Fail("Cannot open", AVERROR(ENOMEM));
        return false;
    }
    // Pictures without a timestamp repeat the last time, so the first of them gets the input's
    // start.
    p->i64LastPtsMs = BeginMsOf(p.get());
    d = std::move(p);
    return true;
}

// Takes the Private as an argument because Open needs the value before d is set. FFmpeg counts in
// microseconds here: 1,400,000 becomes 1400 ms.
int64_t CMediaDecoder::BeginMsOf(const Private* p)
{
    if (p->pFormat->start_time == AV_NOPTS_VALUE)
        return 0;
    return av_rescale(p->pFormat->start_time, 1000, AV_TIME_BASE);
}

int64_t CMediaDecoder::BeginMs() const
{
    return d ? BeginMsOf(d.get()) : 0;
}

int64_t CMediaDecoder::DurationMs() const
{
    if (!d || d->pFormat->duration == AV_NOPTS_VALUE || d->pFormat->duration <= 0)
        return -1;
    return av_rescale(d->pFormat->duration, 1000, AV_TIME_BASE);
}

int64_t CMediaDecoder::EndMs() const
{
    const int64_t i64Duration = DurationMs();
    return i64Duration < 0 ? -1 : BeginMs() + i64Duration;
}

// The decoder's current size, which can change during a stream; Convert goes by the size of each
// frame instead.
int CMediaDecoder::Width() const
{
    return d ? d->pCodec->width : 0;
}

int CMediaDecoder::Height() const
{
    return d ? d->pCodec->height : 0;
}

double CMediaDecoder::FrameRate() const
{
    if (!d)
        return 0.0;
    const AVRational rate = av_guess_frame_rate(d->pFormat, d->Stream(), nullptr);
    return rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0.0;
}

std::string CMediaDecoder::CodecName() const
{
    return d ? std::string(avcodec_get_name(d->pCodec->codec_id)) : std::string();
}

// Asks for a position no later than the target, since decoding has to start at a key frame;
// ReadFrame then drops pictures until the target. Seeking to 5000 with a key frame at 4000 and 40
// ms per picture decodes and drops 25 pictures, 4000 to 4960, and returns the one at 5000.
bool CMediaDecoder::Seek(int64_t i64Ms)
{
    if (!d)
        return false;
    ArmDeadline();
    const int64_t i64Target = av_rescale(i64Ms, AV_TIME_BASE, 1000);
    const int r = avformat_seek_file(d->pFormat, -1, std::numeric_limits<int64_t>::min(), i64Target, i64Target, 0);
    if (r < 0) {
        Fail("Cannot seek in", r);
        return false;
    }
    // The decoder still holds pictures from the old position and, after the end of the input,
    // refuses packets until it is flushed. Clearing bFlushSent lets the next end drain it again.
    avcodec_flush_buffers(d->pCodec);
    d->bFlushSent = false;
    d->i64SeekTargetMs = i64Ms;
    return true;
}

// End and Error both give false and leave the arguments alone; the other overload tells them
// apart.
bool CMediaDecoder::ReadFrame(QImage& image, int64_t& i64PtsMs)
{
    DecodedFrame frame;
    if (ReadFrame(frame) != ReadResult::Frame)
        return false;
    image = std::move(frame.image);
    i64PtsMs = frame.i64PtsMs;
    return true;
}

CMediaDecoder::ReadResult CMediaDecoder::ReadFrame(DecodedFrame& frame)
{
    if (!d) {
        m_strError = "Not open";
        return ReadResult::Error;
    }
    // Counts within this call only and restarts at each packet the decoder accepts, so scattered
    // damage never adds up to a failure.
    int iBadPackets = 0;
    while (true) {
        // Checked on each turn because pictures already inside the decoder come out without any
        // I/O, and so without InterruptCallback being asked.
        if (m_bInterrupted) {
            Fail("Reading", AVERROR_EXIT);
            return ReadResult::Error;
        }
        // The decoder is emptied before it is fed: one packet may yield no picture or several, and
        // EAGAIN means it needs another packet.
        int r = avcodec_receive_frame(d->pCodec, d->pFrame);
        if (r == 0) {
            const int64_t pts = d->pFrame->best_effort_timestamp;
            int64_t i64Ms = d->i64LastPtsMs;
            // Timestamps are in the stream's own unit: 90000 at a time base of 1/90000 is 1000 ms.
            if (pts != AV_NOPTS_VALUE)
                i64Ms = av_rescale_q(pts, d->Stream()->time_base, AVRational{1, 1000});
            d->i64LastPtsMs = i64Ms;
            if (d->i64SeekTargetMs != kNoSeek && i64Ms < d->i64SeekTargetMs) {
                av_frame_unref(d->pFrame);
                continue;
            }
            // The first picture that reaches the target ends the seek; later ones are returned
            // whatever their time.
            d->i64SeekTargetMs = kNoSeek;
            const bool bConverted = Convert(frame.image);
            av_frame_unref(d->pFrame);
            if (!bConverted)
                return ReadResult::Error;
            frame.i64PtsMs = i64Ms;
            return ReadResult::Frame;
        }
        if (r == AVERROR_EOF)
            return ReadResult::End;
        if (r != AVERROR(EAGAIN)) {
            Fail("Cannot decode", r);
            return ReadResult::Error;
        }
        ArmDeadline();
        r = av_read_frame(d->pFormat, d->pPacket);
        if (r == AVERROR_EOF) {
            // Decoders hold pictures back for reordering and threading. The first end of input
            // sends a null packet, which makes them come out on the next turns; after the last
            // one, receive reports AVERROR_EOF.
            if (d->bFlushSent)
                return ReadResult::End;
            avcodec_send_packet(d->pCodec, nullptr);
            d->bFlushSent = true;
            continue;
        }
        if (r < 0) {
            Fail("Cannot read", r);
            return ReadResult::Error;
        }
        if (d->pPacket->stream_index == d->iStream) {
            // Copied before decoding, so the file also gets packets the decoder rejects.
            if (d->pCopy)
                CopyPacket();
            r = avcodec_send_packet(d->pCodec, d->pPacket);
            if (r < 0 && r != AVERROR(EAGAIN)) {
                // A damaged packet: skip it, as players do, unless nothing decodes any more.
                if (++iBadPackets > kMaxBadPackets) {
                    av_packet_unref(d->pPacket);
                    Fail("Cannot decode", r);
                    return ReadResult::Error;
                }
            } else {
                iBadPackets = 0;
            }
        }
        av_packet_unref(d->pPacket);
    }
}

bool CMediaDecoder::StartCopy(const std::string& strPath)
{
    if (!d) {
        m_strError = "Not open";
        return false;
    }
    // A copy already running is finished properly before the new one starts.
    StopCopy();
    auto copy = std::make_unique<StreamCopy>();
    int r = avformat_alloc_output_context2(&copy->pOut, nullptr, "mp4", strPath.c_str());
    if (r >= 0 && copy->pOut) {
        copy->pStream = avformat_new_stream(copy->pOut, nullptr);
        if (!copy->pStream)
            r = AVERROR(ENOMEM);
    } else if (r >= 0) {
        r = AVERROR(ENOMEM);
    }
    if (r >= 0)
        r = avcodec_parameters_copy(copy->pStream->codecpar, d->Stream()->codecpar);
    if (r >= 0) {
        // The input's tag may have no meaning in MP4; 0 lets the muxer choose its own.
        copy->pStream->codecpar->codec_tag = 0;
        // Only a proposal: writing the header may change it, which is why CopyPacket rescales
        // every packet.
        copy->pStream->time_base = d->Stream()->time_base;
        r = avio_open(&copy->pOut->pb, strPath.c_str(), AVIO_FLAG_WRITE);
    }
    if (r >= 0)
        r = avformat_write_header(copy->pOut, nullptr);
    if (r < 0) {
        m_strError = "Cannot copy " + m_strMaskedUrl + " into " + strPath + ": " + AvErrorText(r);
        LogError(m_strError);
        return false;
    }
    // Installed only after the header was written, because StopCopy may write a trailer only then.
    // On an earlier failure the local copy closes the file and reading can go on.
    d->pCopy = std::move(copy);
    return true;
}

void CMediaDecoder::CopyPacket()
{
    StreamCopy& copy = *d->pCopy;
    const AVPacket* pIn = d->pPacket;
    // Packets before a key frame depend on pictures the file would not contain.
    if (copy.bWaitingForKey && !(pIn->flags & AV_PKT_FLAG_KEY))
        return;
    copy.bWaitingForKey = false;
    // The decoder still needs the original with its own timestamps, so the changes go to a clone.
    AVPacket* pOut = av_packet_clone(pIn);
    if (!pOut)
        return;
    if (pOut->pts == AV_NOPTS_VALUE)
        pOut->pts = pOut->dts;
    if (pOut->dts == AV_NOPTS_VALUE)
        pOut->dts = pOut->pts;
    // One offset for both timestamps keeps their distance, which reordered pictures need: a first
    // packet with dts 9000 and pts 12600 becomes 0 and 3600.
    if (copy.i64Offset == AV_NOPTS_VALUE)
        copy.i64Offset = pOut->dts;
    if (pOut->pts != AV_NOPTS_VALUE) {
        pOut->pts -= copy.i64Offset;
        pOut->dts -= copy.i64Offset;
    }
    av_packet_rescale_ts(pOut, d->Stream()->time_base, copy.pStream->time_base);
    pOut->stream_index = copy.pStream->index;
    pOut->pos = -1;
    // The muxer takes over the packet's data whether or not it succeeds; what remains to be freed
    // is the empty packet.
    const int r = av_interleaved_write_frame(copy.pOut, pOut);
    av_packet_free(&pOut);
    if (r < 0) {
        m_strError = "Cannot copy " + m_strMaskedUrl + ": " + AvErrorText(r);
        LogError(m_strError);
        // Ends the copy but not the reading. This destroys the object the local reference names,
        // so nothing may use it afterwards.
        d->pCopy.reset();
        return;
    }
    ++copy.i64Packets;
}

bool CMediaDecoder::StopCopy()
{
    if (!d || !d->pCopy)
        return false;
    // Read before the reset below destroys the counter. A file with a header and trailer but no
    // packets counts as a failure.
    const bool bAny = d->pCopy->i64Packets > 0;
    // The trailer carries the MP4 index, without which players cannot read the file; the reset
    // then closes it.
    const int r = av_write_trailer(d->pCopy->pOut);
    d->pCopy.reset();
    return r >= 0 && bAny;
}

bool CMediaDecoder::IsCopying() const
{
    return d && d->pCopy;
}

int64_t CMediaDecoder::CopiedPackets() const
{
    return d && d->pCopy ? d->pCopy->i64Packets : 0;
}

bool CMediaDecoder::Convert(QImage& image)
{
    AVFrame* pSrc = d->pFrame;
    if (pSrc->width <= 0 || pSrc->height <= 0 || pSrc->format < 0) {
        m_strError = "Cannot decode " + m_strMaskedUrl + ": a picture without size";
        return false;
    }
    // The scaler is kept from picture to picture and rebuilt when the size or pixel format changes
    // in mid-stream. The remembered values are set only after a successful init, and a failed one
    // leaves pScale null, so the next call tries again.
    if (!d->pScale || d->iScaleW != pSrc->width || d->iScaleH != pSrc->height || d->iScaleFormat != pSrc->format) {
        sws_freeContext(d->pScale);
        d->pScale = sws_alloc_context();
        av_opt_set_int(d->pScale, "srcw", pSrc->width, 0);
        av_opt_set_int(d->pScale, "srch", pSrc->height, 0);
        av_opt_set_int(d->pScale, "src_format", pSrc->format, 0);
        av_opt_set_int(d->pScale, "dstw", pSrc->width, 0);
        av_opt_set_int(d->pScale, "dsth", pSrc->height, 0);
        av_opt_set_int(d->pScale, "dst_format", AV_PIX_FMT_RGB32, 0);
        av_opt_set_int(d->pScale, "sws_flags", SWS_BILINEAR, 0);
        // hardware_concurrency may return 0, which becomes 1 thread; 32 cores are capped at 16.
        av_opt_set_int(d->pScale, "threads", std::max(1u, std::min(16u, std::thread::hardware_concurrency())), 0);
        if (sws_init_context(d->pScale, nullptr, nullptr) < 0) {
            sws_freeContext(d->pScale);
            d->pScale = nullptr;
            m_strError = "Cannot convert the pictures of " + m_strMaskedUrl;
            return false;
        }
        d->iScaleW = pSrc->width;
        d->iScaleH = pSrc->height;
        d->iScaleFormat = pSrc->format;
    }
    image = d->pool->Take(pSrc->width, pSrc->height);
    if (image.isNull()) {
        m_strError = "Out of memory for a picture of " + m_strMaskedUrl;
        return false;
    }
    // Describes the QImage's memory as an FFmpeg frame, so the scaler writes straight into the
    // picture. With buf[0] empty, sws_scale_frame would allocate a buffer of its own and the image
    // would stay unfilled.
    AVFrame* pDst = d->pOutput;
    av_frame_unref(pDst);
    pDst->format = AV_PIX_FMT_RGB32;
    pDst->width = pSrc->width;
    pDst->height = pSrc->height;
    pDst->data[0] = image.bits();
    pDst->linesize[0] = image.bytesPerLine();
    // The picture's memory belongs to the QImage; the buffer only lends it.
    pDst->buf[0] = av_buffer_create(image.bits(), image.sizeInBytes(), [](void*, uint8_t*) {}, nullptr, 0);
    const int r = sws_scale_frame(d->pScale, pDst, pSrc);
    // Drops the lent buffer before the result is checked, so neither path keeps a pointer into the
    // caller's image.
    av_frame_unref(pDst);
    if (r < 0) {
        m_strError = "Cannot convert the pictures of " + m_strMaskedUrl + ": " + AvErrorText(r);
        return false;
    }
    return true;
}

} // namespace MediaKit
