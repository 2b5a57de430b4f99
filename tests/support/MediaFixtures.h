#pragma once
// Video files and a live HTTP stream made with the ffmpeg program, for media tests and benches.

#include <QHostAddress>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTcpServer>

#include <memory>

inline QString FfmpegProgram()
{
    return QStringLiteral("ffmpeg");
}

inline bool FfmpegHasEncoder(const QString& strEncoder)
{
    QProcess process;
    process.start(FfmpegProgram(), {QStringLiteral("-hide_banner"), QStringLiteral("-encoders")});
    if (!process.waitForFinished(30000))
        return false;
    const QString strList = QString::fromLocal8Bit(process.readAllStandardOutput());
    return strList.contains(QLatin1Char(' ') + strEncoder + QLatin1Char(' '));
}

// Writes `strPath` from FFmpeg's test pattern; false (with ffmpeg's message in *pError) when it fails.
inline bool MakeTestVideo(const QString& strPath, int iWidth, int iHeight, int iFps, double dSeconds,
                          const QString& strCodec, QString* pError = nullptr, const QStringList& extra = {})
{
    QStringList args = {QStringLiteral("-y"), QStringLiteral("-v"), QStringLiteral("error"),
                        QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                        QStringLiteral("testsrc=size=%1x%2:rate=%3").arg(iWidth).arg(iHeight).arg(iFps),
                        QStringLiteral("-t"), QString::number(dSeconds), QStringLiteral("-c:v"), strCodec,
                        QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p")};
    args += extra;
    args << strPath;
    QProcess process;
    process.start(FfmpegProgram(), args);
    const bool bOk = process.waitForFinished(300000) && process.exitStatus() == QProcess::NormalExit
                     && process.exitCode() == 0;
    if (!bOk && pError)
        *pError = QString::fromLocal8Bit(process.readAllStandardError());
    return bOk;
}

// What ffprobe says of a file's video stream ("codec_name", "nb_read_frames", ...).
inline QMap<QString, QString> ProbeVideo(const QString& strPath)
{
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
                 QStringLiteral("-select_streams"), QStringLiteral("v:0"), QStringLiteral("-show_entries"),
                 QStringLiteral("stream=codec_name,nb_read_frames,duration,width,height"), QStringLiteral("-of"),
                 QStringLiteral("default=noprint_wrappers=1"), strPath});
    QMap<QString, QString> fields;
    if (!probe.waitForFinished(30000) || probe.exitCode() != 0)
        return fields;
    for (const QString& line : QString::fromLocal8Bit(probe.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const int i = line.indexOf(QLatin1Char('='));
        if (i > 0)
            fields.insert(line.left(i), line.mid(i + 1).trimmed());
    }
    return fields;
}

// ffmpeg serving its test pattern live as MPEG-TS over HTTP to one client.
class CFfmpegHttpServer
{
public:
    explicit CFfmpegHttpServer(int iPort = 0, QString strSize = QStringLiteral("640x360"), int iFps = 25)
        : m_iPort(iPort > 0 ? iPort : NextPort()), m_strSize(std::move(strSize)), m_iFps(iFps)
    {
    }
    ~CFfmpegHttpServer() { Stop(); }

    QString Url() const { return QStringLiteral("http://127.0.0.1:%1/live.ts").arg(m_iPort); }
    int Port() const { return m_iPort; }

    // Starts serving. A first start moves to another port when ffmpeg gives up at once
    // (the port is taken); a restart keeps the port the client knows.
    bool Start()
    {
        constexpr int kAttempts = 5;
        constexpr int kSettleMs = 500;
        for (int i = 0; i < kAttempts; ++i) {
            if (m_iPort <= 0 || !Launch())
                return false;
            if (!m_pProcess->waitForFinished(kSettleMs)) {
                m_bStarted = true;
                return true; // still serving
            }
            if (!m_bStarted)
                m_iPort = NextPort();
        }
        return false;
    }

    void Stop()
    {
        if (!m_pProcess)
            return;
        if (m_pProcess->state() != QProcess::NotRunning) {
            m_pProcess->kill();
            m_pProcess->waitForFinished(10000);
        }
        m_pProcess.reset();
    }

    bool IsRunning() const { return m_pProcess && m_pProcess->state() == QProcess::Running; }

private:
    bool Launch()
    {
        Stop();
        m_pProcess = std::make_unique<QProcess>();
        m_pProcess->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_pProcess->start(FfmpegProgram(),
                          {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-re"), QStringLiteral("-f"),
                           QStringLiteral("lavfi"), QStringLiteral("-i"),
                           QStringLiteral("testsrc=size=%1:rate=%2").arg(m_strSize).arg(m_iFps),
                           QStringLiteral("-c:v"), QStringLiteral("mpeg2video"), QStringLiteral("-q:v"),
                           QStringLiteral("4"), QStringLiteral("-f"), QStringLiteral("mpegts"),
                           QStringLiteral("-listen"), QStringLiteral("1"), Url()});
        return m_pProcess->waitForStarted(10000);
    }

    // A port the system just handed out and nobody holds: parallel test programs do not
    // meet on it. ffmpeg may still lose it to another program before it binds; Start retries.
    static int NextPort()
    {
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0))
            return 0;
        const int iPort = probe.serverPort();
        probe.close();
        return iPort;
    }

    int m_iPort;
    QString m_strSize;
    int m_iFps;
    std::unique_ptr<QProcess> m_pProcess;
    bool m_bStarted = false;
};
