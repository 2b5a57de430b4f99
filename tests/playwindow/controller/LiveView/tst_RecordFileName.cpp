// Names of finished live-view records: where the times go, the picture, free names.

#include <controller/LiveView/RecordFileName.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace CalyxPlayWindow;

// The data-driven test sends each row's path through FinishedClipPath and that result on to
// PicturePath, so both names are checked as a chain. The free-name test works with real files in a
// temporary folder, because the answer of FreePath depends on what already exists on disk.
class TestRecordFileName : public QObject
{
    Q_OBJECT
private slots:
    void clipAndPicture_data();
    void clipAndPicture();
    void freeNameNeverReplaces();
};

void TestRecordFileName::clipAndPicture_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("clip");
    QTest::addColumn<QString>("picture");
    QTest::newRow("plain") << "/rec/cam1_0001.mp4" << "/rec/cam1_B_E_0001.mp4" << "/rec/cam1_B_E_0001.jpg";
    // The times go in before the last underscore of the file name: a_b_7 splits into a_b and _7,
    // giving a_b_B_E_7.
    QTest::newRow("last underscore") << "/rec/a_b_7.mp4" << "/rec/a_b_B_E_7.mp4" << "/rec/a_b_B_E_7.jpg";
    // Separators and dots of the folders never count.
    QTest::newRow("folder underscore") << "/my_rec.d/cam.mp4" << "/my_rec.d/cam_B_E.mp4" << "/my_rec.d/cam_B_E.jpg";
    QTest::newRow("backslash folder") << "C:\\v_1.x\\cam1_0001.mp4" << "C:\\v_1.x\\cam1_B_E_0001.mp4"
                                      << "C:\\v_1.x\\cam1_B_E_0001.jpg";
    // A clip without an extension stays without one, while its picture still gains .jpg.
    QTest::newRow("no extension") << "/my_rec/cam" << "/my_rec/cam_B_E" << "/my_rec/cam_B_E.jpg";
    QTest::newRow("long extension") << "/rec/cam_1.mpeg" << "/rec/cam_B_E_1.mpeg" << "/rec/cam_B_E_1.jpg";
}

void TestRecordFileName::clipAndPicture()
{
    QFETCH(QString, path);
    QFETCH(QString, clip);
    QFETCH(QString, picture);
    const QString strClip = RecordFileName::FinishedClipPath(path, QStringLiteral("B"), QStringLiteral("E"));
    QCOMPARE(strClip, clip);
    QCOMPARE(RecordFileName::PicturePath(strClip), picture);
}

void TestRecordFileName::freeNameNeverReplaces()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString strPath = dir.filePath(QStringLiteral("cam1_B_E_0001.mp4"));
    QCOMPARE(RecordFileName::FreePath(strPath, 3), strPath);

    // An empty file is enough, since only the existence of the name counts. QFile closes it on
    // return.
    auto touch = [](const QString& strFile) {
        QFile file(strFile);
        return file.open(QIODevice::WriteOnly);
    };
    QVERIFY(touch(strPath));
    QCOMPARE(RecordFileName::FreePath(strPath, 3), dir.filePath(QStringLiteral("cam1_B_E_0001(1).mp4")));
    // A picture already there blocks its clip name too.
    QVERIFY(touch(dir.filePath(QStringLiteral("cam1_B_E_0001(1).jpg"))));
    QVERIFY(touch(dir.filePath(QStringLiteral("cam1_B_E_0001(2).mp4"))));
    // (1) is blocked by its picture and (2) by its clip, so the search goes on to (3).
    QCOMPARE(RecordFileName::FreePath(strPath, 3), dir.filePath(QStringLiteral("cam1_B_E_0001(3).mp4")));
    QVERIFY(touch(dir.filePath(QStringLiteral("cam1_B_E_0001(3).mp4"))));
    // The limit is inclusive: with the plain name and (1) to (3) taken, the result is an empty
    // string, not a fourth number.
    QVERIFY(RecordFileName::FreePath(strPath, 3).isEmpty());
}

QTEST_GUILESS_MAIN(TestRecordFileName)
#include "tst_RecordFileName.moc"
