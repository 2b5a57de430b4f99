// Tag search: the search over a camera search's files, the empty-list refusal,
// insertion, deletion and renaming with their signals and notices.

#include <SearchFixtures.h>

#include <controller/Playback/SearchCameraFileController.h>
#include <controller/Playback/SearchLabelFileController.h>

#include <retrova/PlaybackFile.h>

#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace CalyxPlayWindow;
using namespace SearchTest;
using Tessarel::Simulation::NoticeKind;

namespace {

std::vector<std::string> Names(CSearchLabelFileController& controller)
{
    std::vector<Retrova::CPlaybackFile*> files;
    controller.GetFiles(files);
    std::vector<std::string> names;
    for (const Retrova::CPlaybackFile* pFile : files)
        names.push_back(pFile->GetFileName());
    return names;
}

} // namespace

class TestSearchLabelFileController : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        ResetPlatform();
        Retrova::Simulation::SetRecordings(kCamera, HourWithGap(), HourTags());
        m_pCamera = std::make_unique<calyxdesk::Simulation::CSimCamera>(CameraRecord());
        m_pFiles = std::make_unique<CSearchCameraFileController>();
        CSignalLog log(m_pFiles.get());
        QVERIFY(m_pFiles->SearchInstantPlaybackFiles(m_pCamera.get(), kT0, kT0 + 3600));
        QTRY_VERIFY(log.Count("Complete") == 1);
        QVERIFY(m_pFiles->GetFiles(m_files));
        Tessarel::Simulation::ClearRecords();
    }

    void cleanup()
    {
        m_files.clear();
        m_pFiles.reset();
        m_pCamera.reset();
    }

    void searchFindsTheTagsOfTheFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("all") << QString() << QStringList{"front door", "parcel", "alarm"};
        QTest::newRow("by name") << QString("door") << QStringList{"front door"};
        QTest::newRow("no such name") << QString("garden") << QStringList{};
    }

    void searchFindsTheTagsOfTheFiles()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, expected);
        CSearchLabelFileController controller;
        CSignalLog log(&controller);
        QVERIFY(controller.SearchLabelFiles(m_pCamera.get(), m_files, name.toStdString()));
        QVERIFY(controller.IsSearching());
        QTRY_VERIFY(log.Count("Complete") == 1);
        QCOMPARE(log.m_names, (QStringList{"AboutToClear", "Clear", "Start", "Succ", "Complete"}));
        QVERIFY(!log.m_bOffGuiThread);
        QStringList names;
        for (const std::string& strName : Names(controller))
            names.append(QString::fromStdString(strName));
        QCOMPARE(names, expected);
        QCOMPARE(controller.GetCamera(), m_pCamera.get());
        QCOMPARE(controller.CalculateTotalSizeByTime(kT0, kT0 + 3600), uint64_t(0));
        QCOMPARE(Tessarel::Simulation::RightRequests().size(), 1);
        QCOMPARE(Tessarel::Simulation::RightRequests().first().iRight, kPlaybackRight);
    }

    // Only the files of the first and the last hour part: tags in the gap or outside are not found.
    void tagsOutsideTheFilesAreNotFound()
    {
        CSearchLabelFileController controller;
        CSignalLog log(&controller);
        const std::vector<Retrova::CPlaybackFile*> first{m_files.front()};
        QVERIFY(controller.SearchLabelFiles(m_pCamera.get(), first, std::string()));
        QTRY_VERIFY(log.Count("Complete") == 1);
        QCOMPARE(Names(controller), (std::vector<std::string>{"front door"}));
    }

    void emptyFileListTouchesNothing()
    {
        CSearchLabelFileController controller;
        CSignalLog log(&controller);
        QVERIFY(controller.SearchLabelFiles(m_pCamera.get(), m_files, std::string()));
        QTRY_VERIFY(log.Count("Complete") == 1);
        log.Clear();
        Tessarel::Simulation::ClearRecords();

        QVERIFY(!controller.SearchLabelFiles(m_pCamera.get(), {}, std::string()));
        QVERIFY(log.m_names.isEmpty());
        QCOMPARE(Names(controller).size(), size_t(3));
        QCOMPARE(controller.GetCamera(), m_pCamera.get());
        QVERIFY(Tessarel::Simulation::RightRequests().isEmpty());
        QVERIFY(Tessarel::Simulation::Notices().isEmpty());
    }

    void refusals_data()
    {
        QTest::addColumn<int>("refusal"); // 0 right, 1 device at once, 2 device later
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("boxes");
        QTest::newRow("no playback right") << 0 << false << QStringList{} << 0;
        QTest::newRow("device at once") << 1 << false
                                        << QStringList{"AboutToClear", "Clear", "Start", "Failed", "Complete"} << 1;
        QTest::newRow("device later") << 2 << true
                                      << QStringList{"AboutToClear", "Clear", "Start", "Failed", "Complete"} << 1;
    }

    void refusals()
    {
        QFETCH(int, refusal);
        QFETCH(bool, result);
        QFETCH(QStringList, expected);
        QFETCH(int, boxes);
        if (refusal == 0)
            Tessarel::Simulation::SetRightGranted(kPlaybackRight, false);
        else
            Retrova::Simulation::FailNextSearch(kCamera, 1, 7, refusal == 1);
        CSearchLabelFileController controller;
        CSignalLog log(&controller);
        QCOMPARE(controller.SearchLabelFiles(m_pCamera.get(), m_files, std::string()), result);
        if (!expected.isEmpty())
            QTRY_VERIFY(log.Count("Complete") == 1);
        QCoreApplication::processEvents();
        QCOMPARE(log.m_names, expected);
        QVERIFY(!controller.IsSearching());
        QVERIFY(Names(controller).empty());
        const auto errorBoxes = NoticesOf(NoticeKind::ErrorBox);
        QCOMPARE(errorBoxes.size(), boxes);
        if (boxes)
            QVERIFY(errorBoxes.first().strText.contains("Failed to search label file."));
    }

    void withoutACameraNothingIsChanged()
    {
        CSearchLabelFileController controller;
        QSignalSpy inserted(&controller, &CSearchLabelFileController::SignalInsertLabelFile);
        QSignalSpy deleted(&controller, &CSearchLabelFileController::SignalDeleteLabelFile);
        QSignalSpy renamed(&controller, &CSearchLabelFileController::SignalModifyLabelName);
        QCOMPARE(controller.InsertLabelFile(kT0 + 10, 0, "x"), -1);
        QVERIFY(!controller.DeleteLabelFiles(0));
        QVERIFY(!controller.ModifyLabelFile(0, "y"));
        QVERIFY(Tessarel::Simulation::Notices().isEmpty());
        QCOMPARE(inserted.count() + deleted.count() + renamed.count(), 0);
        QCOMPARE(Retrova::Simulation::Tags(kCamera).size(), HourTags().size());
    }

    void insertDeleteRename()
    {
        CSearchLabelFileController controller;
        CSignalLog log(&controller);
        QVERIFY(controller.SearchLabelFiles(m_pCamera.get(), m_files, std::string()));
        QTRY_VERIFY(log.Count("Complete") == 1);
        QSignalSpy inserted(&controller, &CSearchLabelFileController::SignalInsertLabelFile);
        QSignalSpy deleted(&controller, &CSearchLabelFileController::SignalDeleteLabelFile);
        QSignalSpy renamed(&controller, &CSearchLabelFileController::SignalModifyLabelName);

        QCOMPARE(controller.InsertLabelFile(kT0 + 1000, 0, "van"), 2);
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(inserted.first().first().toUInt(), 2u);
        QCOMPARE(Names(controller), (std::vector<std::string>{"front door", "parcel", "van", "alarm"}));
        const auto notices = NoticesOf(NoticeKind::RightBottom);
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices.first().strText, QStringLiteral("Gate insert label successful."));

        QVERIFY(controller.ModifyLabelFile(0, "back door"));
        QCOMPARE(renamed.count(), 1);
        QCOMPARE(renamed.first().first().toUInt(), 0u);
        QVERIFY(controller.DeleteLabelFiles(1));
        QCOMPARE(deleted.count(), 1);
        QCOMPARE(deleted.first().first().toUInt(), 1u);
        QCOMPARE(Names(controller), (std::vector<std::string>{"back door", "van", "alarm"}));
        // The device keeps them.
        std::vector<std::string> kept;
        for (const RecordTag& tag : Retrova::Simulation::Tags(kCamera))
            kept.push_back(tag.strName);
        QCOMPARE(kept, (std::vector<std::string>{"back door", "van", "alarm"}));

        // Refused by the device: no signal.
        QVERIFY(!controller.DeleteLabelFiles(7));
        QVERIFY(!controller.ModifyLabelFile(9, "z"));
        QVERIFY(!controller.ModifyLabelFile(0, std::string()));
        QCOMPARE(deleted.count(), 1);
        QCOMPARE(renamed.count(), 1);
    }

    void refusedInsertionShowsTheErrorBox()
    {
        CSearchLabelFileController controller;
        CSignalLog log(&controller);
        QVERIFY(controller.SearchLabelFiles(m_pCamera.get(), m_files, std::string()));
        QTRY_VERIFY(log.Count("Complete") == 1);
        QSignalSpy inserted(&controller, &CSearchLabelFileController::SignalInsertLabelFile);
        QCOMPARE(controller.InsertLabelFile(kT0 + 1000, -1, "van"), -1); // no stream to tag
        QCOMPARE(inserted.count(), 0);
        const auto boxes = NoticesOf(NoticeKind::ErrorBox);
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes.first().strText.contains("Gate insert label failed!"));
        QVERIFY(NoticesOf(NoticeKind::RightBottom).isEmpty());
    }

    void destructionClearsTheSearch()
    {
        Retrova::Simulation::SetSearchPageDelay(20);
        auto pController = std::make_unique<CSearchLabelFileController>();
        CSignalLog log(pController.get());
        QVERIFY(pController->SearchLabelFiles(m_pCamera.get(), m_files, std::string()));
        pController.reset();
        QCOMPARE(log.m_names.mid(log.m_names.size() - 2), (QStringList{"AboutToClear", "Clear"}));
        QCOMPARE(log.Count("Succ"), 0);
        QCoreApplication::processEvents();
        QCOMPARE(log.Count("Complete"), log.Count("Start"));
    }

    void texts()
    {
        CSearchLabelFileController controller;
        QCOMPARE(controller.GetFailedText(), QStringLiteral("Failed to search label file."));
        QCOMPARE(CSearchLabelFileController::staticMetaObject.className(),
                 "CalyxPlayWindow::CSearchLabelFileController");
    }

private:
    std::unique_ptr<calyxdesk::Simulation::CSimCamera> m_pCamera;
    std::unique_ptr<CSearchCameraFileController> m_pFiles;
    std::vector<Retrova::CPlaybackFile*> m_files;
};

QTEST_MAIN(TestSearchLabelFileController)
#include "tst_SearchLabelFileController.moc"
