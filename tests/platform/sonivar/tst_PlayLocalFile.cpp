// The local-file player over real files made by ffmpeg: times, snapshots,
// playing on a window, and broken files.

#include <MediaFixtures.h>
#include <StampedVideo.h>

#include <sonivar/Errors.h>
#include <sonivar/PlayLocalFile.h>

#include <corvel/LastError.h>
#include <mediakit/StampReader.h>
#include <mediakit/SyntheticCamera.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

namespace {

// A whole number of seconds, given in milliseconds: the stamps count milliseconds, the player's
// times seconds, so kT0 / 1000 is exactly 1700000000 with nothing lost to rounding.
constexpr int64_t kT0 = 1700000000000LL;

// Yields the code if the last error came from the Sonivar module. Otherwise it yields the negated
// module number, so that an equal code of another module cannot pass a comparison and a failed one
// shows which module spoke.
int LastErrorCode()
{
    int iModule = 0, iCode = 0;
    Corvel::GetLastError(iModule, iCode);
    return iModule == Sonivar::kErrorModule ? iCode : -iModule;
}

// A recording of the synthetic camera from kT0: each picture carries its instant.
bool MakeYardVideo(const QString& strPath, int iFrames)
{
    // Camera 5 at 25 pictures a second: 75 frames last 3 seconds. The stamp test below expects the
    // same camera number.
    return MakeStampedVideo(strPath, 5, QSize(320, 180), 25, iFrames, kT0);
}

} // namespace

class TestPlayLocalFile : public QObject
{
    Q_OBJECT

private:
    // Shared by the whole run and deleted with its contents at the end, so tests that make files
    // need names of their own.
    QTemporaryDir m_dir;
    // The unstamped clip, made once in initTestCase(). Later tests only read it; the truncation
    // case works on a copy.
    QString m_strVideo;

    std::string Path(const QString& strName) const { return QFile::encodeName(m_dir.filePath(strName)).toStdString(); }

private slots:
    // Qt Test runs this once, before the tests, and runs none of them if a check here fails.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_strVideo = m_dir.filePath(QStringLiteral("clip.mp4"));
        QString strError;
        QVERIFY2(MakeTestVideo(m_strVideo, 320, 240, 25, 2.0, QStringLiteral("mpeg4"), &strError),
                 qPrintable(strError));
    }

    void timesFromTheFile()
    {
        Sonivar::CPlayLocalFile player;
        QCOMPARE(player.GetBegTime(), int64_t(-1));
        // Window 0 opens the file without playing it, which is why IsOpen() holds while
        // IsPlaying() does not.
        QVERIFY(player.StartPlay(QFile::encodeName(m_strVideo).toStdString(), 0, std::string()));
        QVERIFY(player.IsOpen());
        QVERIFY(!player.IsPlaying());
        // 80 ms is the length of two pictures at 25 a second.
        QVERIFY(qAbs(player.GetDurationMs() - 2000) <= 80);
        // A file without stamps ends when it was last written.
        const int64_t written = QFileInfo(m_strVideo).lastModified().toMSecsSinceEpoch() / 1000;
        QVERIFY(qAbs(player.GetEndTime() - written) <= 1);
        // The times are whole seconds, so a 2-second clip may appear as 1 to 3 seconds, depending
        // on where the rounding falls.
        QVERIFY(player.GetEndTime() - player.GetBegTime() >= 1);
        QVERIFY(player.GetEndTime() - player.GetBegTime() <= 3);
        QVERIFY(player.StopPlay());
        // StopPlay() also closes the file, and -1 is again the answer, as before StartPlay().
        QCOMPARE(player.GetEndTime(), int64_t(-1));
        QVERIFY(!player.IsOpen());
    }

    void timesFromTheStamps()
    {
        const QString strPath = m_dir.filePath(QStringLiteral("stamped.mp4"));
        QVERIFY(MakeYardVideo(strPath, 75));
        Sonivar::CPlayLocalFile player;
        QVERIFY(player.StartPlay(QFile::encodeName(strPath).toStdString(), 0, std::string()));
        // The file was written just now, so a begin at kT0 shows that stamps win over the file's
        // time. 75 frames at 25 a second give 3000 ms, hence an end of 1700000003.
        QCOMPARE(player.GetBegTime(), kT0 / 1000);
        QCOMPARE(player.GetEndTime(), (kT0 + 3000) / 1000);
    }

    void snapshot_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("jpeg") << int(Sonivar::CPlayLocalFile::SnapshotJpeg) << "shot.jpg" << QByteArray("jpeg");
        QTest::newRow("bmp") << int(Sonivar::CPlayLocalFile::SnapshotBmp) << "shot.bmp" << QByteArray("bmp");
    }

    void snapshot()
    {
        QFETCH(int, type);
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        Sonivar::CPlayLocalFile player;
        // Asked before StartPlay(), so the refusal is about the missing file, although name and
        // type are valid.
        QVERIFY(!player.SnapshotByCBFunc(Path(name), type));
        QCOMPARE(LastErrorCode(), int(Sonivar::ERROR_NOT_OPEN));
        QVERIFY(player.StartPlay(QFile::encodeName(m_strVideo).toStdString(), 0, std::string()));
        QVERIFY(player.SnapshotByCBFunc(Path(name), type));
        QImageReader reader(m_dir.filePath(name));
        QCOMPARE(reader.format(), format);
        const QImage picture = reader.read();
        QCOMPARE(picture.size(), QSize(320, 240));
        // 7 is no snapshot type. The clip is open by now, so the type alone causes this error; the
        // next call has a valid type and fails on its folder.
        QVERIFY(!player.SnapshotByCBFunc(Path(QStringLiteral("shot.png")), 7));
        QCOMPARE(LastErrorCode(), int(Sonivar::ERROR_INVALID_PARAM));
        QVERIFY(!player.SnapshotByCBFunc(Path(QStringLiteral("no/such/dir/shot.jpg")), type));
        QCOMPARE(LastErrorCode(), int(Sonivar::ERROR_WRITE));
    }

    void snapshotOfAStampedClipKeepsItsStamp()
    {
        const QString strPath = m_dir.filePath(QStringLiteral("stamped2.mp4"));
        QVERIFY(MakeYardVideo(strPath, 10));
        Sonivar::CPlayLocalFile player;
        QVERIFY(player.StartPlay(QFile::encodeName(strPath).toStdString(), 0, std::string()));
        // Taken straight after opening, so it must show the first picture: its stamp is kT0, while
        // the second picture's would be kT0 + 40.
        QVERIFY(player.SnapshotByCBFunc(Path(QStringLiteral("stamped.jpg")), 0));
        const std::vector<MediaKit::StampInfo> stamps =
            MediaKit::CStampReader::Read(QImage(m_dir.filePath(QStringLiteral("stamped.jpg"))));
        // Must precede front(), which is undefined on an empty vector; a failed QCOMPARE leaves
        // the test.
        QCOMPARE(int(stamps.size()), 1);
        QCOMPARE(stamps.front().i64Ms, kT0);
        QCOMPARE(stamps.front().iCameraID, 5);
    }

    void playsOnAWindowUntilItsEnd()
    {
        QWidget window;
        window.resize(320, 240);
        window.show();
        // Declared after the window and so destroyed before it, which keeps the window alive as
        // long as the player that draws on it.
        Sonivar::CPlayLocalFile player;
        QVERIFY(player.StartPlay(QFile::encodeName(m_strVideo).toStdString(), window.winId(), std::string()));
        QVERIFY(player.IsPlaying());
        QTRY_VERIFY(window.findChild<QWidget*>(QStringLiteral("LumivueVideoSurface")));
        // The clip lasts 2 seconds; the rest of the 15 is slack for slow machines. Reaching the
        // end stops the playing but leaves the file open until StopPlay().
        QTRY_VERIFY_WITH_TIMEOUT(!player.IsPlaying(), 15000);
        QVERIFY(player.IsOpen());
        QVERIFY(player.StopPlay());
        QTRY_VERIFY(!window.findChild<QWidget*>(QStringLiteral("LumivueVideoSurface")));
    }

    void stopWhilePlaying()
    {
        QWidget window;
        window.resize(320, 240);
        window.show();
        Sonivar::CPlayLocalFile player;
        QVERIFY(player.StartPlay(QFile::encodeName(m_strVideo).toStdString(), window.winId(), std::string()));
        QTRY_VERIFY(window.findChild<QWidget*>(QStringLiteral("LumivueVideoSurface")));
        QVERIFY(player.StopPlay());
        // Checked without waiting: playing must be over when StopPlay() returns.
        QVERIFY(!player.IsPlaying());
        // Opened again, it plays again.
        QVERIFY(player.StartPlay(QFile::encodeName(m_strVideo).toStdString(), window.winId(), std::string()));
        QVERIFY(player.IsPlaying());
    }

    void brokenFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("error");
        // A path that is no regular file is a bad parameter; a file that exists but holds no
        // readable video is an open error.
        QTest::newRow("missing") << "missing.mp4" << int(Sonivar::ERROR_INVALID_PARAM);
        QTest::newRow("a folder") << "." << int(Sonivar::ERROR_INVALID_PARAM);
        QTest::newRow("garbage") << "garbage.mp4" << int(Sonivar::ERROR_OPEN);
        QTest::newRow("truncated") << "truncated.mp4" << int(Sonivar::ERROR_OPEN);
        QTest::newRow("empty") << "empty.mp4" << int(Sonivar::ERROR_OPEN);
    }

    void brokenFiles()
    {
        QFETCH(QString, name);
        QFETCH(int, error);
        {
            QFile garbage(m_dir.filePath(QStringLiteral("garbage.mp4")));
            QVERIFY(garbage.open(QIODevice::WriteOnly));
            QByteArray bytes(64 * 1024, '\0');
            // A fixed pattern, the same on every run: i = 8 gives 63352 >> 3 = 7919, whose low
            // byte is 239. The largest product, 65535 * 7919, still fits an int.
            for (int i = 0; i < bytes.size(); ++i)
                bytes[i] = char((i * 7919) >> 3);
            garbage.write(bytes);
        }
        {
            QFile whole(m_strVideo);
            QVERIFY(whole.open(QIODevice::ReadOnly));
            const QByteArray bytes = whole.readAll();
            QFile truncated(m_dir.filePath(QStringLiteral("truncated.mp4")));
            QVERIFY(truncated.open(QIODevice::WriteOnly));
            truncated.write(bytes.left(bytes.size() / 3)); // the index at the end is gone
            // Opening for writing is enough to create a file of 0 bytes. The block's end closes
            // all three files, so the player finds them complete.
            QFile empty(m_dir.filePath(QStringLiteral("empty.mp4")));
            QVERIFY(empty.open(QIODevice::WriteOnly));
        }
        Sonivar::CPlayLocalFile player;
        QVERIFY(!player.StartPlay(Path(name), 0, std::string()));
        QCOMPARE(LastErrorCode(), error);
        QVERIFY(!player.GetErrorText().empty());
        // A failed StartPlay() must leave the player as if never opened: no times and no
        // snapshots.
        QVERIFY(!player.IsOpen());
        QCOMPARE(player.GetBegTime(), int64_t(-1));
        QVERIFY(!player.SnapshotByCBFunc(Path(QStringLiteral("never.jpg")), 0));
    }

    // A cut file whose index comes first still plays what it holds.
    void truncatedWithIndexFirst()
    {
        const QString strPath = m_dir.filePath(QStringLiteral("faststart.mp4"));
        QVERIFY(MakeTestVideo(strPath, 320, 240, 25, 2.0, QStringLiteral("mpeg4"), nullptr,
                              {QStringLiteral("-movflags"), QStringLiteral("+faststart")}));
        QFile file(strPath);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.resize(file.size() / 2));
        file.close();
        Sonivar::CPlayLocalFile player;
        // Both outcomes pass, but each has a duty: an opened half must yield a picture, a refused
        // one an error text.
        if (player.StartPlay(QFile::encodeName(strPath).toStdString(), 0, std::string())) {
            QVERIFY(player.SnapshotByCBFunc(Path(QStringLiteral("half.jpg")), 0));
        } else {
            QVERIFY(!player.GetErrorText().empty());
        }
    }

    void onlyLocalFiles()
    {
        Sonivar::CPlayLocalFile player;
        // A URL is refused as a parameter, not reported as a failed opening.
        QVERIFY(!player.StartPlay("http://127.0.0.1:9/clip.mp4", 0, std::string()));
        QCOMPARE(LastErrorCode(), int(Sonivar::ERROR_INVALID_PARAM));
        QVERIFY(!player.StartPlay(std::string(), 0, std::string()));
    }
};

// The class is declared in a .cpp file, so its moc output has to be included below it.
QTEST_MAIN(TestPlayLocalFile)
#include "tst_PlayLocalFile.moc"
