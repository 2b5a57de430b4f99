/*
 * Encodes pictures into a fragmented MP4 file that stays playable up to its last whole fragment
 * when writing breaks off. Open sets up encoder and muxer and writes the header, WriteFrame
 * converts and encodes one picture, Drain moves finished packets into the file, and Close flushes
 * the encoder and writes the trailer. FlushToFile records how far the file is complete, and Fail
 * cuts it back to that point. Fail also destroys d, so after any failure the writer is closed and
 * its callers must return without touching d.
 */
#include "MediaWriter.h"
#include "MediaDecoder.h"

#include <corvel/Log.h>

#include <QFile>
#include <QString>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace MediaKit {

namespace {

// Used only with the mpeg4 encoder; a smaller value means better pictures and a larger file.
constexpr int kMpeg4Quantiser = 4;
// A key frame each second: each fragment, and so what a cut can lose, is at most that long.
constexpr int kKeyFramesPerSecond = 1;

std::string AvErrorText(int iError)
{
    char buffer[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(iError, buffer, sizeof(buffer));
    return buffer;
}

} // namespace

struct CMediaWriter::Private
{
    AVFormatContext* pFormat = nullptr;
    AVCodecContext* pCodec = nullptr;
    AVStream* pStream = nullptr;
    SwsContext* pScale = nullptr;
    AVFrame* pFrame = nullptr;
    AVPacket* pPacket = nullptr;
    int iFps = 25;
    // Negative until the first picture arrives, whose time becomes 0 in the file.
    int64_t i64FirstMs = -1;
    // Starts below 0 so that the first picture, with pts 0, passes the test for repeated frames.
    int64_t i64LastPts = -1;
    // Close may write a trailer only after a header.
    bool bHeaderWritten = false;
    // The file up to here holds the header and whole fragments only.
    int64_t i64Complete = 0;

    ~Private()
    {
        sws_freeContext(pScale);
        av_frame_free(&pFrame);
        av_packet_free(&pPacket);
        avcodec_free_context(&pCodec);
        if (pFormat) {
            if (pFormat->pb)
                avio_closep(&pFormat->pb);
            avformat_free_context(pFormat);
        }
    }
};

CMediaWriter::CMediaWriter() = default;

// Finishes the file but loses the result; a caller who needs to know it calls Close itself.
CMediaWriter::~CMediaWriter()
{
    Close();
}

std::string CMediaWriter::PreferredEncoder()
{
    return avcodec_find_encoder_by_name("libx264") ? "libx264" : "mpeg4";
}

// What is needed from d is read first, then the reset closes the file, and only then is it cut, so
// that no buffered data is written after the cut. Returns false in each case, so callers can
// return its result directly. An iAvError of 0 adds no reason to the text.
bool CMediaWriter::Fail(const std::string& strWhat, int iAvError)
{
    m_strError = strWhat + " " + m_strPath + (iAvError ? ": " + AvErrorText(iAvError) : std::string());
    Corvel::details::CLog::Error("MediaKit", m_strError, LOG4CXX_LOCATION);
    const bool bFileMade = d && d->pFormat && d->pFormat->pb;
    const int64_t i64Complete = d ? d->i64Complete : 0;
    d.reset();
    // A write the disk took only in part ends the file inside a fragment, where a box
    // cut short can make the whole file unreadable: back to the last whole fragment.
    if (bFileMade && !QFile::resize(QString::fromStdString(m_strPath), i64Complete))
        Corvel::details::CLog::Error("MediaKit", "Cannot cut back " + m_strPath + " to its whole fragments",
                                     LOG4CXX_LOCATION);
    return false;
}

// The complete length advances only after the buffer reached the file without error. Call it only
// when the buffer ends at a whole fragment, since Fail cuts to this position.
bool CMediaWriter::FlushToFile()
{
    AVIOContext* pIo = d->pFormat->pb;
    avio_flush(pIo);
    if (pIo->error < 0)
        return false;
    d->i64Complete = avio_tell(pIo);
    return true;
}

bool CMediaWriter::Open(const std::string& strPath, int iWidth, int iHeight, int iFps)
{
    Close();
    InstallFfmpegLog();
    m_strPath = strPath;
    m_strError.clear();
    m_i64Frames = 0;
    // YUV420P stores colour at half the width and height, so both are rounded down to even: 641
    // becomes 640, and 1 becomes 0 and is refused below.
    iWidth &= ~1;
    iHeight &= ~1;
    if (iWidth <= 0 || iHeight <= 0 || iFps <= 0) {
        m_strError = "No picture size or rate for " + strPath;
        return false;
    }
    d = std::make_unique<Private>();
    d->iFps = iFps;
    int r = avformat_alloc_output_context2(&d->pFormat, nullptr, "mp4", strPath.c_str());
    if (r < 0 || !d->pFormat)
        return Fail("Cannot write", r);
    m_strCodec = PreferredEncoder();
    const AVCodec* pEncoder = avcodec_find_encoder_by_name(m_strCodec.c_str());
    if (!pEncoder)
        return Fail("No encoder for", AVERROR_ENCODER_NOT_FOUND);
    d->pCodec = avcodec_alloc_context3(pEncoder);
    d->pCodec->width = iWidth;
    d->pCodec->height = iHeight;
    d->pCodec->pix_fmt = AV_PIX_FMT_YUV420P;
    // One tick is one frame, so a pts is simply a frame number.
    d->pCodec->time_base = AVRational{1, iFps};
    d->pCodec->framerate = AVRational{iFps, 1};
    d->pCodec->gop_size = iFps / kKeyFramesPerSecond;
    d->pCodec->thread_count = 0;
    // These options exist only in libx264. With zerolatency it does not hold pictures back, so
    // packets come out soon after each WriteFrame.
    if (m_strCodec == "libx264") {
        av_opt_set(d->pCodec->priv_data, "preset", "veryfast", 0);
        av_opt_set(d->pCodec->priv_data, "tune", "zerolatency", 0);
    } else {
        d->pCodec->flags |= AV_CODEC_FLAG_QSCALE;
        d->pCodec->global_quality = FF_QP2LAMBDA * kMpeg4Quantiser;
    }
    // Puts the codec's parameters into the file header instead of the key frames; it takes effect
    // only if set before avcodec_open2.
    if (d->pFormat->oformat->flags & AVFMT_GLOBALHEADER)
        d->pCodec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    r = avcodec_open2(d->pCodec, pEncoder, nullptr);
    if (r < 0)
        return Fail("Cannot open the encoder for", r);
    d->pStream = avformat_new_stream(d->pFormat, nullptr);
    if (!d->pStream)
        return Fail("Cannot write", AVERROR(ENOMEM));
    d->pStream->time_base = d->pCodec->time_base;
    d->pStream->avg_frame_rate = d->pCodec->framerate;
    avcodec_parameters_from_context(d->pStream->codecpar, d->pCodec);
    r = avio_open(&d->pFormat->pb, strPath.c_str(), AVIO_FLAG_WRITE);
    if (r < 0)
        return Fail("Cannot create", r);
    // Fragments closed at each key frame: a file cut short (a full disk) keeps what came before.
    // The muxer hands over only whole fragments; each is flushed at once (see Drain).
    AVDictionary* pOptions = nullptr;
    av_dict_set(&pOptions, "movflags", "frag_keyframe+empty_moov+default_base_moof", 0);
    r = avformat_write_header(d->pFormat, &pOptions);
    av_dict_free(&pOptions);
    if (r < 0)
        return Fail("Cannot write the header of", r);
    d->bHeaderWritten = true;
    // From here on the complete length includes the header, so a later cut keeps at least that.
    if (!FlushToFile())
        return Fail("Cannot write the header of", d->pFormat->pb->error);
    d->pFrame = av_frame_alloc();
    d->pPacket = av_packet_alloc();
    d->pFrame->format = AV_PIX_FMT_YUV420P;
    d->pFrame->width = iWidth;
    d->pFrame->height = iHeight;
    r = av_frame_get_buffer(d->pFrame, 0);
    if (r < 0)
        return Fail("Cannot write", r);
    return true;
}

// Places pictures by their time, rounded to the nearest frame. At 25 fps, 30 ms after the first
// gives (750 + 500) / 1000 = 1, while 15 ms gives 0, is taken as a repeat and skipped with true. A
// gap in time leaves a gap in the numbers; no picture is repeated to fill it.
bool CMediaWriter::WriteFrame(const QImage& image, int64_t i64Ms)
{
    if (!d) {
        m_strError = "Not open";
        return false;
    }
    if (d->i64FirstMs < 0)
        d->i64FirstMs = i64Ms;
    const int64_t pts = ((i64Ms - d->i64FirstMs) * d->iFps + 500) / 1000;
    if (pts <= d->i64LastPts)
        return true; // that frame is in the file already
    // Both formats have the same 32-bit layout, so they need no conversion; others are converted
    // first.
    const QImage rgb = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
                           ? image
                           : image.convertToFormat(QImage::Format_RGB32);
    // Reused while the picture size stays the same. A picture of another size is stretched to the
    // size given to Open.
    d->pScale = sws_getCachedContext(d->pScale, rgb.width(), rgb.height(), AV_PIX_FMT_RGB32, d->pCodec->width,
                                     d->pCodec->height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!d->pScale)
        return Fail("Cannot convert a picture for", 0);
    // The encoder may still hold the previous picture's buffer; this provides a new one instead of
    // overwriting it.
    int r = av_frame_make_writable(d->pFrame);
    if (r < 0)
        return Fail("Cannot write", r);
    const uint8_t* pSrc[1] = {rgb.constBits()};
    const int srcStride[1] = {static_cast<int>(rgb.bytesPerLine())};
    sws_scale(d->pScale, pSrc, srcStride, 0, rgb.height(), d->pFrame->data, d->pFrame->linesize);
    d->pFrame->pts = pts;
    d->i64LastPts = pts;
    r = avcodec_send_frame(d->pCodec, d->pFrame);
    if (r < 0)
        return Fail("Cannot encode a picture for", r);
    ++m_i64Frames;
    return Drain(false);
}

// EAGAIN means that the encoder wants more input, the normal end after a picture. AVERROR_EOF
// counts as success only when flushing, once Close has sent the null frame.
bool CMediaWriter::Drain(bool bFlush)
{
    while (true) {
        const int r = avcodec_receive_packet(d->pCodec, d->pPacket);
        if (r == AVERROR(EAGAIN) || (bFlush && r == AVERROR_EOF))
            return true;
        if (r < 0)
            return Fail("Cannot encode a picture for", r);
        // The muxer may have chosen a finer time base than the encoder's: from 1/25 to 1/12800,
        // pts 3 becomes 1536.
        av_packet_rescale_ts(d->pPacket, d->pCodec->time_base, d->pStream->time_base);
        d->pPacket->stream_index = d->pStream->index;
        const int w = av_interleaved_write_frame(d->pFormat, d->pPacket);
        if (w < 0)
            return Fail("Cannot write", w);
        // Left in the buffer, a fragment would reach the file in pieces, with parts of the next.
        if (!FlushToFile())
            return Fail("Cannot write", d->pFormat->pb->error);
    }
}

// Returns true only if the whole file was finished. After an earlier failure d is already null, so
// the result is false then too.
bool CMediaWriter::Close()
{
    if (!d)
        return false;
    bool bOk = true;
    if (d->bHeaderWritten) {
        avcodec_send_frame(d->pCodec, nullptr);
        bOk = Drain(true);
        // A failing Drain has gone through Fail and destroyed d, so there is no muxer left for a
        // trailer.
        if (d) {
            const int r = av_write_trailer(d->pFormat);
            if (r < 0)
                bOk = Fail("Cannot finish", r);
        }
    }
    d.reset();
    return bOk;
}

} // namespace MediaKit
