// The clip encoder's own thread: pictures handed over with the grid frames they stand
// for, a full queue that repeats rather than waits, a failed file, and no thread left
// behind by a finish or a destruction.

#include <retrova/ClipEncoder.h>

#include <mediakit/MediaDecoder.h>
#include <mediakit/StampReader.h>
#include <mediakit/SyntheticCamera.h>

#include <MediaFixtures.h>

#include <QTemporaryDir>
#include <QtTest>

#include <vector>

namespace {

constexpr int kCamera = 7;
constexpr int kFps = 25;
constexpr int64_t kT0 = 1700000000000LL; // ms, on the 25 fps frame grid
constexpr int64_t kFrameMs = 1000 / kFps;
const QSize kSize(320, 180);

// Picture i shows the instant kT0 + i frames.
std::vector<QImage> Pictures(int iCount)
{
    const MediaKit::CSyntheticCamera camera(kCamera, "Gate", kSize, kFps);
    std::vector<QImage> pictures;
    for (int i = 0; i < iCount; ++i)
        pictures.push_back(camera.Render(kT0 + i * kFrameMs));
    return pictures;
}

// The picture index each frame of the file shows; -1 for a frame without a readable stamp.
std::vector<int> FilePictures(const QString& strPath)
{
    std::vector<int> indices;
    MediaKit::CMediaDecoder decoder;
    if (!decoder.Open(strPath.toStdString()))
        return indices;
    MediaKit::DecodedFrame frame;
    while (decoder.ReadFrame(frame) == MediaKit::CMediaDecoder::ReadResult::Frame) {
        const std::vector<MediaKit::StampInfo> stamps = MediaKit::CStampReader::Read(frame.image);
        indices.push_back(stamps.size() == 1 ? int((stamps.front().i64Ms - kT0) / kFrameMs) : -1);
    }
    return indices;
}

} // namespace

Q_DECLARE_METATYPE(std::vector<int>)

class TestClipEncoder : public QObject
{
    Q_OBJECT

private slots:
    void init() { QCOMPARE(Retrova::CClipEncoder::Running(), 0); }

    // Each picture takes the last of its grid frames; those before repeat the picture before.
    void repeatsFillTheGrid_data()
    {
        QTest::addColumn<std::vector<int>>("frames");   // handed over with each picture
        QTest::addColumn<std::vector<int>>("expected"); // the picture of each frame in the file
        QTest::newRow("one frame each") << std::vector<int>{1, 1, 1} << std::vector<int>{0, 1, 2};
        QTest::newRow("steps of a fast playback")
            << std::vector<int>{1, 4, 2, 1} << std::vector<int>{0, 0, 0, 0, 1, 1, 2, 3};
        QTest::newRow("nothing before the first") << std::vector<int>{5, 1} << std::vector<int>{0, 1};
    }
    void repeatsFillTheGrid()
    {
        QFETCH(std::vector<int>, frames);
        QFETCH(std::vector<int>, expected);
        QTemporaryDir dir;
        const QString strPath = dir.filePath(QStringLiteral("clip.mp4"));
        const std::vector<QImage> pictures = Pictures(int(frames.size()));
        Retrova::CClipEncoder encoder(strPath.toStdString(), kFps);
        for (size_t i = 0; i < frames.size(); ++i)
            QVERIFY(encoder.Add(pictures[i], frames[i]));
        encoder.Finish();
        QVERIFY(!encoder.Add(pictures.front(), 1)); // finishing: takes nothing more
        const Retrova::CClipEncoder::Result result = encoder.Wait();
        QCOMPARE(QString::fromStdString(result.strError), QString());
        QCOMPARE(result.i64Frames, int64_t(expected.size()));
        QCOMPARE(result.i64Merged, int64_t(0));
        QCOMPARE(ProbeVideo(strPath).value(QStringLiteral("nb_read_frames")).toInt(), int(expected.size()));
        QCOMPARE(FilePictures(strPath), expected);
    }

    // Room for two pictures: the ones handed over faster than it encodes are not kept and
    // never waited for; their frames repeat the picture before, so no frame is missing.
    void fullQueueRepeats()
    {
        constexpr int kPictures = 60;
        QTemporaryDir dir;
        const QString strPath = dir.filePath(QStringLiteral("clip.mp4"));
        const std::vector<QImage> pictures = Pictures(kPictures);
        Retrova::CClipEncoder encoder(strPath.toStdString(), kFps, 2 * size_t(pictures.front().sizeInBytes()));
        int iRefused = 0;
        for (const QImage& picture : pictures)
            iRefused += encoder.Add(picture, 1) ? 0 : 1;
        const Retrova::CClipEncoder::Result result = encoder.Wait();
        QVERIFY(result.strError.empty());
        QVERIFY(iRefused > 0);
        QCOMPARE(result.i64Merged, int64_t(iRefused));
        QCOMPARE(result.i64Frames, int64_t(kPictures));
        const std::vector<int> file = FilePictures(strPath);
        QCOMPARE(int(file.size()), kPictures);
        QCOMPARE(file.front(), 0);
        int iDistinct = 1;
        for (int i = 1; i < kPictures; ++i) {
            // Its own picture, or the one before again.
            QVERIFY2(file[i] == i || file[i] == file[i - 1],
                     qPrintable(QStringLiteral("frame %1 shows %2 after %3").arg(i).arg(file[i]).arg(file[i - 1])));
            iDistinct += file[i] != file[i - 1] ? 1 : 0;
        }
        QCOMPARE(iDistinct, kPictures - iRefused);
    }

    // A file that cannot be made: the encoder ends with the error, takes nothing more, leaves no file.
    void failedFile()
    {
        QTemporaryDir dir;
        const QString strPath = dir.filePath(QStringLiteral("missing/clip.mp4"));
        const std::vector<QImage> pictures = Pictures(2);
        Retrova::CClipEncoder encoder(strPath.toStdString(), kFps);
        QVERIFY(encoder.Add(pictures[0], 1));
        QTRY_VERIFY(encoder.IsDone());
        QVERIFY(!encoder.Add(pictures[1], 1));
        const Retrova::CClipEncoder::Result result = encoder.Wait();
        QVERIFY(!result.strError.empty());
        QCOMPARE(result.i64Frames, int64_t(0));
        QVERIFY(!QFile::exists(strPath));
    }

    // Waiting or destroying joins the thread, also with pictures still waiting.
    void noThreadLeft_data()
    {
        QTest::addColumn<bool>("destroy");
        QTest::newRow("wait") << false;
        QTest::newRow("destroy while busy") << true;
    }
    void noThreadLeft()
    {
        QFETCH(bool, destroy);
        QTemporaryDir dir;
        const QString strPath = dir.filePath(QStringLiteral("clip.mp4"));
        const std::vector<QImage> pictures = Pictures(20);
        auto pEncoder = std::make_unique<Retrova::CClipEncoder>(strPath.toStdString(), kFps);
        for (const QImage& picture : pictures)
            QVERIFY(pEncoder->Add(picture, 1));
        QCOMPARE(Retrova::CClipEncoder::Running(), 1);
        if (destroy) {
            pEncoder.reset();
        } else {
            QCOMPARE(pEncoder->Wait().i64Frames, int64_t(pictures.size()));
            QVERIFY(pEncoder->IsDone());
        }
        QCOMPARE(Retrova::CClipEncoder::Running(), 0);
    }
};

QTEST_MAIN(TestClipEncoder)
#include "tst_ClipEncoder.moc"
