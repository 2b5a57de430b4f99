#pragma once
// Writes pictures to an MP4 file: H.264 through libx264 when FFmpeg has it,
// MPEG-4 Part 2 otherwise. One thread uses an object. The file grows by fragments
// of at most a second; when a write fails (a full disk) it keeps the whole ones.

#include <QImage>

#include <cstdint>
#include <memory>
#include <string>

namespace MediaKit {

class CMediaWriter
{
public:
    CMediaWriter();
    ~CMediaWriter();
    CMediaWriter(const CMediaWriter&) = delete;
    CMediaWriter& operator=(const CMediaWriter&) = delete;

    // Width and height are rounded down to even numbers; pictures of another size are scaled.
    bool Open(const std::string& strPath, int iWidth, int iHeight, int iFps);
    bool IsOpen() const { return d != nullptr; }
    // The picture of instant i64Ms; its place in the file follows from the time since the
    // first picture on the frame grid. A second picture for the same frame is left out.
    bool WriteFrame(const QImage& image, int64_t i64Ms);
    // Flushes the encoder and finishes the file.
    bool Close();

    int64_t FramesWritten() const { return m_i64Frames; }
    std::string CodecName() const { return m_strCodec; }
    std::string ErrorText() const { return m_strError; }
    std::string Path() const { return m_strPath; }

    // The encoder Open uses: "libx264" or "mpeg4".
    static std::string PreferredEncoder();

private:
    struct Private;
    bool Drain(bool bFlush);
    bool FlushToFile();
    bool Fail(const std::string& strWhat, int iAvError);

    std::unique_ptr<Private> d;
    int64_t m_i64Frames = 0;
    std::string m_strCodec;
    std::string m_strError;
    std::string m_strPath;
};

} // namespace MediaKit
