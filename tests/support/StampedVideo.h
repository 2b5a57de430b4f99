#pragma once
// Video files of the synthetic camera's stamped pictures, made with the ffmpeg program:
// each frame carries the camera and its instant, so a test reads back which frame it sees.

#include <MediaFixtures.h>

#include <mediakit/SyntheticCamera.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>

// Writes `strPath` (MPEG-4 Part 2): iFrames pictures of camera iCameraID at iFps from the
// instant i64FirstMs on. `extra` goes before the path (a container, a time offset).
inline bool MakeStampedVideo(const QString& strPath, int iCameraID, const QSize& size, int iFps, int iFrames,
                             int64_t i64FirstMs, const QStringList& extra = {}, QString* pError = nullptr)
{
    const MediaKit::CSyntheticCamera camera(iCameraID, "Yard", size, iFps);
    QStringList args = {QStringLiteral("-y"), QStringLiteral("-v"), QStringLiteral("error"),
                        QStringLiteral("-f"), QStringLiteral("rawvideo"), QStringLiteral("-pix_fmt"),
                        QStringLiteral("bgra"), QStringLiteral("-s"),
                        QStringLiteral("%1x%2").arg(size.width()).arg(size.height()), QStringLiteral("-r"),
                        QString::number(iFps), QStringLiteral("-i"), QStringLiteral("-"), QStringLiteral("-c:v"),
                        QStringLiteral("mpeg4"), QStringLiteral("-q:v"), QStringLiteral("2")};
    args += extra;
    args << strPath;
    QProcess ffmpeg;
    ffmpeg.start(FfmpegProgram(), args);
    if (!ffmpeg.waitForStarted())
        return false;
    for (int i = 0; i < iFrames; ++i) {
        const QImage frame =
            camera.Render(i64FirstMs + int64_t(i) * 1000 / iFps).convertToFormat(QImage::Format_ARGB32);
        ffmpeg.write(reinterpret_cast<const char*>(frame.constBits()), frame.sizeInBytes());
        ffmpeg.waitForBytesWritten(-1);
    }
    ffmpeg.closeWriteChannel();
    const bool bOk = ffmpeg.waitForFinished(60000) && ffmpeg.exitStatus() == QProcess::NormalExit &&
                     ffmpeg.exitCode() == 0;
    if (!bOk && pError)
        *pError = QString::fromLocal8Bit(ffmpeg.readAllStandardError());
    return bOk;
}

// The files' bytes one after another in `strPath`: how MPEG-TS recordings are joined,
// each part keeping its own time stamps.
inline bool JoinFiles(const QString& strPath, const QStringList& parts)
{
    QFile out(strPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (const QString& strPart : parts) {
        QFile in(strPart);
        if (!in.open(QIODevice::ReadOnly) || out.write(in.readAll()) != in.size())
            return false;
    }
    return out.flush();
}
