// Record-file search: states and signal order, files during and after, refusals
// (right, at once, later), empty ranges, gaps, interruption and destruction.

#include <SearchFixtures.h>

#include <controller/Playback/SearchCameraFileController.h>

#include <corvel/LastError.h>
#include <retrova/NotifyInfo.h>
#include <retrova/PlaybackFile.h>
#include <retrova/SearchFileCamera.h>
#include <retrova/SearchObserver.h>
#include <tessarel/PublicClientController.h>

#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>

using namespace CalyxPlayWindow;
using namespace SearchTest;
using Tessarel::Simulation::NoticeKind;

namespace {

// Module and code are used twice: to make the search fail, and to fetch from the host the text its
// error box must contain.
constexpr int kDeviceModule = 1;
constexpr int kDeviceCode = 23; // a device error the host has a text for, or its unknown-error text

// Counts the outcomes of a plain library search, to know when one as long as the
// controller's has ended.
class COutcomeCounter : public Retrova::CSearchObserver
{
public:
    void OnSearchNotify(const Retrova::SearchNotifyInfo* pInfo) override
    {
        // Every state but the start counts as an outcome, so a search that fails or is interrupted
        // ends the waiting too.
        if (pInfo->iState != Retrova::SEARCH_STARTED)
            ++m_iOutcomes;
    }
    // Atomic because notifications can come on a library thread while the test polls the value.
    std::atomic<int> m_iOutcomes{0};
};

} // namespace

// Each test runs a controller against the simulated library and compares the names a CSignalLog
// collected with the expected order. A search call clears the old result first (AboutToClear,
// Clear). Then follow Start, one outcome (Succ, Failed or Interrupt) and Complete, so waiting for
// Complete is enough to know that a search is over. Times in this file are in seconds, whereas a
// RecordSegment holds milliseconds.
class TestSearchCameraFileController : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The reset comes first; the recordings are then set on a fresh platform, and tests that
        // need others replace them before they search.
        ResetPlatform();
        Retrova::Simulation::SetRecordings(kCamera, HourWithGap());
    }

    void searchFindsTheFilesOfTheRange()
    {
        calyxdesk::Simulation::CSimCamera camera(CameraRecord());
        CSearchCameraFileController controller;
        CSignalLog log(&controller);

        // Starts inside the first file and ends shortly after the gap, so the result has to join
        // both sides of it.
        QVERIFY(controller.SearchInstantPlaybackFiles(&camera, kT0 + 100, kT0 + 2050));
        // True as soon as the call returns, without waiting for the Start signal.
        QVERIFY(controller.IsSearching());
        QCOMPARE(controller.GetCamera(), &camera);
        QCOMPARE(controller.GetStartTime(), kT0 + 100);
        QCOMPARE(controller.GetEndTime(), kT0 + 2050);
        QTRY_VERIFY(log.Count("Complete") == 1);
        QCOMPARE(log.m_names, (QStringList{"AboutToClear", "Clear", "Start", "Succ", "Complete"}));
        // The library may report from its own threads, but the controller's signals have to come
        // out on the GUI thread.
        QVERIFY(!log.m_bOffGuiThread);
        QVERIFY(!controller.IsSearching());

        std::vector<Retrova::CPlaybackFile*> files;
        QVERIFY(controller.GetFiles(files));
        QCOMPARE(int(files.size()), 4); // the gap holds no file
        // Files come whole: the first begins at kT0, 100 s before the range asked for.
        QCOMPARE(files.front()->GetFileBegTime(), kT0);
        QCOMPARE(files.back()->GetFileBegTime(), kT0 + 2000);
        QVERIFY(controller.CalculateTotalSizeByTime(kT0, kT0 + 600) > 0);
        // This range lies wholly inside the gap, so nothing adds to the size.
        QCOMPARE(controller.CalculateTotalSizeByTime(kT0 + 1850, kT0 + 1950), uint64_t(0));
        // The playback right was asked, with the host showing a refusal.
        const auto requests = Tessarel::Simulation::RightRequests();
        // One search asks for the right once.
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().iRight, kPlaybackRight);
        QCOMPARE(requests.first().iValue, kCamera);
        QCOMPARE(requests.first().iWay, 1);
        QVERIFY(NoticesOf(NoticeKind::ErrorBox).isEmpty());
    }

    void filesDuringAndAfterASearch()
    {
        // 400 files of 9 s with 1 s between them fill the 4000 s searched below.
        Retrova::Simulation::SetRecordings(kCamera, Files(400, 9, 1));
        // Slows the result pages down, so that the test can look at the controller while the
        // search still runs.
        Retrova::Simulation::SetSearchPageDelay(20);
        calyxdesk::Simulation::CSimCamera camera(CameraRecord());
        CSearchCameraFileController controller;
        CSignalLog log(&controller);

        QVERIFY(controller.SearchInstantPlaybackFiles(&camera, kT0, kT0 + 4000));
        QTRY_VERIFY(log.Count("Start") == 1);
        // Filled with three null entries on purpose: a refused GetFiles() has to empty the
        // caller's list, not leave old pointers in it.
        std::vector<Retrova::CPlaybackFile*> files(3, nullptr);
        QVERIFY(!controller.GetFiles(files));
        QVERIFY(files.empty());
        // While the search runs no file counts, even if some have already been found.
        QVERIFY(!controller.HasFileAtTime(kT0, kT0 + 4000));
        // The page delay makes this search slow, hence more time than the macro's usual five
        // seconds.
        QTRY_VERIFY_WITH_TIMEOUT(log.Count("Complete") == 1, 10000);
        QVERIFY(controller.GetFiles(files));
        QCOMPARE(int(files.size()), 400);
        QVERIFY(controller.HasFileAtTime(kT0, kT0 + 4000));
    }

    // Nothing recorded in the range: an ordinary, empty outcome.
    void emptyRange()
    {
        calyxdesk::Simulation::CSimCamera camera(CameraRecord());
        CSearchCameraFileController controller;
        CSignalLog log(&controller);
        // The recordings end at kT0 + 3600, so the whole range lies after them.
        QVERIFY(controller.SearchInstantPlaybackFiles(&camera, kT0 + 5000, kT0 + 9000));
        QTRY_VERIFY(log.Count("Complete") == 1);
        QCOMPARE(log.m_names, (QStringList{"AboutToClear", "Clear", "Start", "Succ", "Complete"}));
        std::vector<Retrova::CPlaybackFile*> files;
        // True with an empty list means searched and nothing found; during a search the same call
        // returns false.
        QVERIFY(controller.GetFiles(files));
        QVERIFY(files.empty());
        QVERIFY(!controller.HasFileAtTime(kT0 + 5000, kT0 + 9000));
        QVERIFY(NoticesOf(NoticeKind::ErrorBox).isEmpty());
    }

    void deviceRefusesTheSearch_data()
    {
        QTest::addColumn<bool>("atOnce");
        QTest::newRow("at once") << true;
        QTest::newRow("later") << false;
    }

    // One error box naming the camera, the operation and the device's error, and one
    // whole cycle of start, failed, complete.
    void deviceRefusesTheSearch()
    {
        QFETCH(bool, atOnce);
        // Has to be set before the search starts, as it applies to the next one only.
        Retrova::Simulation::FailNextSearch(kCamera, kDeviceModule, kDeviceCode, atOnce);
        calyxdesk::Simulation::CSimCamera camera(CameraRecord());
        CSearchCameraFileController controller;
        CSignalLog log(&controller);

        // The return value is the one difference between the rows: a refusal at once returns
        // false, a later one true. The signals and the error box have to be the same for both.
        QCOMPARE(controller.SearchInstantPlaybackFiles(&camera, kT0, kT0 + 3600), !atOnce);
        QTRY_VERIFY(log.Count("Complete") == 1);
        QCOMPARE(log.m_names, (QStringList{"AboutToClear", "Clear", "Start", "Failed", "Complete"}));
        QVERIFY(!controller.IsSearching());
        const auto boxes = NoticesOf(NoticeKind::ErrorBox);
        QCOMPARE(boxes.size(), 1);
        const QString strDeviceError =
            CPublicClientController::Instance()->GetErrorInfoByCode(kDeviceModule, kDeviceCode);
        // contains() is true for an empty string, so without this check a missing text would pass
        // the next line.
        QVERIFY(!strDeviceError.isEmpty());
        QVERIFY2(boxes.first().strText.contains(strDeviceError), qPrintable(boxes.first().strText));
        QVERIFY(boxes.first().strText.contains("Gate"));
        QVERIFY(boxes.first().strText.contains("Failed to search file."));
        // No second report comes afterwards.
        QCoreApplication::processEvents();
        QCOMPARE(log.Count("Failed"), 1);
        QCOMPARE(NoticesOf(NoticeKind::ErrorBox).size(), 1);

        // The next search of the camera runs.
        log.Clear();
        // The failure must not leave the controller, or the camera in the library, stuck in a
        // running search.
        QVERIFY(controller.SearchInstantPlaybackFiles(&camera, kT0, kT0 + 3600));
        QTRY_VERIFY(log.Count("Complete") == 1);
        QCOMPARE(log.Count("Succ"), 1);
    }

    // Without the playback right nothing is searched and the last search stays as it was.
    void refusedRightSearchesNothing()
    {
        calyxdesk::Simulation::CSimCamera camera(CameraRecord());
        CSearchCameraFileController controller;
        CSignalLog log(&controller);
        // A finished search first, so there is a result that the refused calls could damage.
        QVERIFY(controller.SearchInstantPlaybackFiles(&camera, kT0, kT0 + 3600));
        QTRY_VERIFY(log.Count("Complete") == 1);
        log.Clear();
        // Drops the request made by the search above; the three counted below then belong to the
        // refused calls.
        Tessarel::Simulation::ClearRecords();

        Tessarel::Simulation::SetRightGranted(kPlaybackRight, false);
        // Another camera than before, so GetCamera() shows whether a refused call has already
        // replaced it.
        calyxdesk::Simulation::CSimCamera other(CameraRecord(kCamera + 1));
        QVERIFY(!controller.SearchInstantPlaybackFiles(&other, kT0, kT0 + 600));
        QVERIFY(!controller.SearchRecordFiles(&other, kT0, kT0 + 600, 255, 0, QString(), 0, 0xFFFFFFFFu));
        QVERIFY(!controller.SearchRecordFilesAgain());
        // Not even AboutToClear: the right is asked before the old result is touched.
        QVERIFY(log.m_names.isEmpty());
        QVERIFY(!controller.IsSearching());
        QCOMPARE(controller.GetCamera(), &camera);
        std::vector<Retrova::CPlaybackFile*> files;
        QVERIFY(controller.GetFiles(files));
        QCOMPARE(int(files.size()), 5);
        const auto requests = Tessarel::Simulation::RightRequests();
        // Each of the three ways to start a search asks for the right by itself.
        QCOMPARE(requests.size(), 3);
        for (const auto& request : requests) {
            QCOMPARE(request.iRight, kPlaybackRight);
            QCOMPARE(request.iWay, 1);
        }
        QVERIFY(NoticesOf(NoticeKind::ErrorBox).isEmpty());
    }

    void nullCameraIsRefused()
    {
        CSearchCameraFileController controller;
        CSignalLog log(&controller);
        QVERIFY(!controller.SearchInstantPlaybackFiles(nullptr, kT0, kT0 + 10));
        QVERIFY(!controller.SearchRecordFiles(nullptr, kT0, kT0 + 10, 255, 0, QString(), 0, 0));
        // Nothing was searched before, so there is no camera to repeat the search with.
        QVERIFY(!controller.SearchRecordFilesAgain());
        QVERIFY(log.m_names.isEmpty());
        // The camera is checked first; for a null one the host is not asked for the right at all.
        QVERIFY(Tessarel::Simulation::RightRequests().isEmpty());
    }

    void interruptMidSearch()
    {
        Retrova::Simulation::SetRecordings(kCamera, Files(500, 5, 1));
        // Keeps the search of 500 files busy long enough for the interruption to hit it midway.
        Retrova::Simulation::SetSearchPageDelay(20);
        calyxdesk::Simulation::CSimCamera camera(CameraRecord());
        CSearchCameraFileController controller;
        CSignalLog log(&controller);
        QVERIFY(controller.SearchInstantPlaybackFiles(&camera, kT0, kT0 + 4000));
        QTRY_VERIFY(log.Count("Start") == 1);

        controller.InterruptSearch();
        QTRY_VERIFY(log.Count("Complete") == 1);
        // Interrupt takes the place of Succ or Failed, and Complete still closes the cycle.
        QCOMPARE(log.m_names, (QStringList{"AboutToClear", "Clear", "Start", "Interrupt", "Complete"}));
        QVERIFY(!controller.IsSearching());
        std::vector<Retrova::CPlaybackFile*> files;
        // The result is readable again but empty: files found before the interruption are not
        // handed out.
        QVERIFY(controller.GetFiles(files));
        QVERIFY(files.empty());
        QVERIFY(NoticesOf(NoticeKind::ErrorBox).isEmpty());
    }

    // A search started while one runs: the first one's interruption is reported
    // before the second starts, never in the middle of it.
    void newSearchWhileOneRuns()
    {
        Retrova::Simulation::SetRecordings(kCamera, Files(500, 5, 1));
        Retrova::Simulation::SetSearchPageDelay(20);
        calyxdesk::Simulation::CSimCamera camera(CameraRecord());
        CSearchCameraFileController controller;
        CSignalLog log(&controller);
        QVERIFY(controller.SearchInstantPlaybackFiles(&camera, kT0, kT0 + 4000));

        // Only the first search shall be slow; the second runs without the delay.
        Retrova::Simulation::SetSearchPageDelay(0);
        QVERIFY(controller.SearchInstantPlaybackFiles(&camera, kT0, kT0 + 60));
        // No event loop has run since the first call, so this whole cycle, its Start included, was
        // delivered inside the second call.
        QCOMPARE(log.m_names.mid(0, 5), (QStringList{"AboutToClear", "Clear", "Start", "Interrupt", "Complete"}));
        // The second search has only cleared so far; its own Start comes later, from the event
        // loop.
        QCOMPARE(log.m_names.mid(5), (QStringList{"AboutToClear", "Clear"}));
        QVERIFY(controller.IsSearching());
        // The log was not emptied in between, so the first search's Complete is one of the two.
        QTRY_VERIFY(log.Count("Complete") == 2);
        QCOMPARE(log.m_names.mid(7), (QStringList{"Start", "Succ", "Complete"}));
        std::vector<Retrova::CPlaybackFile*> files;
        QVERIFY(controller.GetFiles(files));
        QCOMPARE(int(files.size()), 11); // a file every 6 s, the last one touching the end
    }

    // Destroyed mid-search: the destructor clears the search, and nothing is
    // delivered after it returned.
    void destructionWhileSearching()
    {
        const std::vector<RecordSegment> files = Files(500, 5, 1);
        Retrova::Simulation::SetRecordings(kCamera, files);
        // The second camera gets the same files, so a search of it takes about as long as the
        // controller's would have.
        Retrova::Simulation::SetRecordings(kCamera + 1, files);
        Retrova::Simulation::SetSearchPageDelay(10);
        calyxdesk::Simulation::CSimCamera camera(CameraRecord());
        auto pController = std::make_unique<CSearchCameraFileController>();
        CSignalLog log(pController.get());
        std::atomic<bool> bDestroyed{false};
        std::atomic<int> iAfter{0};
        // A direct connection runs the lambda at the moment of emission, on whichever thread
        // emits, so bDestroyed is read at the right time; hence the atomics.
        QObject::connect(pController.get(), &CAbstractSearchFileController::SignalSearchFileEvent, &log,
                         [&](const CSearchFileEvent&) {
                             if (bDestroyed)
                                 ++iAfter;
                         }, Qt::DirectConnection);
        QVERIFY(pController->SearchInstantPlaybackFiles(&camera, kT0, kT0 + 4000));
        // Destroying before Start would test a search that has not been reported yet, not a
        // running one.
        QTRY_VERIFY(log.Count("Start") == 1);

        // A search as long, to know when the controller's would have ended.
        calyxdesk::Simulation::CSimCamera reference(CameraRecord(kCamera + 1));
        Retrova::CSearchFileCamera referenceSearch;
        COutcomeCounter counter;
        referenceSearch.RegisterObserver(&counter);
        QVERIFY(referenceSearch.SearchRecordFiles(Retrova::SearchCameraRecordFilesParam(
            &reference, kT0, kT0 + 4000, 0, 255, 255, 0, std::string(), 0, 0xFFFFFFFFu, false)));

        pController.reset();
        // Set only after the destructor has returned: the signals it sends itself are expected and
        // do not count as late.
        bDestroyed = true;
        // The destructor closes the running search with Interrupt and Complete, then clears it,
        // which gives the last two names.
        QCOMPARE(log.m_names, (QStringList{"AboutToClear", "Clear", "Start", "Interrupt", "Complete", "AboutToClear",
                                           "Clear"}));
        // Once the reference search has ended, the abandoned one would have ended as well, so a
        // late report would have come by now.
        QTRY_VERIFY_WITH_TIMEOUT(counter.m_iOutcomes == 1, 10000);
        QCoreApplication::processEvents();
        QCOMPARE(iAfter.load(), 0);
        QCOMPARE(log.m_names.size(), 7);
        // The counter is declared after the search and so destroyed before it; it has to be
        // unregistered first.
        referenceSearch.SyncUnregisterObserver(&counter);
    }

    void clearSearch()
    {
        calyxdesk::Simulation::CSimCamera camera(CameraRecord());
        CSearchCameraFileController controller;
        CSignalLog log(&controller);
        QVERIFY(controller.SearchInstantPlaybackFiles(&camera, kT0, kT0 + 3600));
        QTRY_VERIFY(log.Count("Complete") == 1);
        log.Clear();

        controller.ClearSearch();
        // Both signals come within the call. With no search running, there is no Interrupt or
        // Complete to report.
        QCOMPARE(log.m_names, (QStringList{"AboutToClear", "Clear"}));
        QCOMPARE(controller.GetCamera(), static_cast<calyxdesk::ICamera*>(nullptr));
        // Cleared values are -1, both for the camera's number and for the two times.
        QCOMPARE(controller.GetCameraStruct().iCameraID, -1);
        QCOMPARE(controller.GetStartTime(), int64_t(-1));
        QCOMPARE(controller.GetEndTime(), int64_t(-1));
        std::vector<Retrova::CPlaybackFile*> files;
        // After clearing, the list counts as readable and empty, not as refused.
        QVERIFY(controller.GetFiles(files));
        QVERIFY(files.empty());
        QCOMPARE(controller.CalculateTotalSizeByTime(kT0, kT0 + 3600), uint64_t(0));
    }

    void searchAgainRepeatsTheLastRange()
    {
        calyxdesk::Simulation::CSimCamera camera(CameraRecord());
        CSearchCameraFileController controller;
        CSignalLog log(&controller);
        QVERIFY(controller.SearchInstantPlaybackFiles(&camera, kT0 + 100, kT0 + 700));
        QTRY_VERIFY(log.Count("Complete") == 1);
        log.Clear();
        QVERIFY(controller.SearchRecordFilesAgain());
        QTRY_VERIFY(log.Count("Complete") == 1);
        // A repeat does not clear first: the old files stay available, and no AboutToClear or
        // Clear is sent.
        QCOMPARE(log.m_names, (QStringList{"Start", "Succ", "Complete"}));
        QCOMPARE(controller.GetStartTime(), kT0 + 100);
        QCOMPARE(controller.GetEndTime(), kT0 + 700);
        std::vector<Retrova::CPlaybackFile*> files;
        QVERIFY(controller.GetFiles(files));
        // Still three, so the repeated search did not add the same files a second time.
        QCOMPARE(int(files.size()), 3); // the first search's files stay
    }

    void hasFileAtTime_data()
    {
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("end");
        QTest::addColumn<bool>("expected");
        QTest::newRow("inside one file") << qint64(kT0 + 100) << qint64(kT0 + 200) << true;
        QTest::newRow("contains a file") << qint64(kT0 + 1990) << qint64(kT0 + 2110) << true;
        // Both ends are inclusive: a file ending at kT0 + 1800 counts for a range that begins in
        // that same second.
        QTest::newRow("touches a file's end") << qint64(kT0 + 1800) << qint64(kT0 + 1900) << true;
        QTest::newRow("touches a file's begin") << qint64(kT0 + 1900) << qint64(kT0 + 2000) << true;
        // One second away from the files on both sides, the longest range in whole seconds that
        // touches neither.
        QTest::newRow("inside the gap") << qint64(kT0 + 1801) << qint64(kT0 + 1999) << false;
        QTest::newRow("before all") << qint64(kT0 - 100) << qint64(kT0 - 1) << false;
        // The last file ends at kT0 + 3600, so one second later is already outside.
        QTest::newRow("after all") << qint64(kT0 + 3601) << qint64(kT0 + 4000) << false;
        // One range can meet files on both sides of the gap; the hole in the middle does not
        // matter.
        QTest::newRow("across the gap") << qint64(kT0 + 1700) << qint64(kT0 + 2050) << true;
    }

    void hasFileAtTime()
    {
        QFETCH(qint64, start);
        QFETCH(qint64, end);
        QFETCH(bool, expected);
        calyxdesk::Simulation::CSimCamera camera(CameraRecord());
        CSearchCameraFileController controller;
        // Before the first search the answer is false for every row, even where a recording
        // exists.
        QVERIFY(!controller.HasFileAtTime(start, end)); // no file yet
        CSignalLog log(&controller);
        QVERIFY(controller.SearchInstantPlaybackFiles(&camera, kT0, kT0 + 3600));
        QTRY_VERIFY(log.Count("Complete") == 1);
        QCOMPARE(controller.HasFileAtTime(start, end), expected);
    }

    void mapTradeType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("expected");
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("5") << 5 << 5;
        // The highest value that is kept; 11 and -1, just outside on either side, both become 0.
        QTest::newRow("10") << 10 << 10;
        QTest::newRow("11") << 11 << 0;
        QTest::newRow("-1") << -1 << 0;
    }

    void mapTradeType()
    {
        QFETCH(int, type);
        QFETCH(int, expected);
        QCOMPARE(CSearchCameraFileController::MapTradeType(type), expected);
    }

    // Notifications that are no search outcome, sent from a library thread.
    void otherNotifications_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QStringList>("expected");
        // The numbers in brackets are the kind of notice, then the module and code from the info,
        // 3 and 41 here.
        QTest::newRow("cloud play error") << int(Retrova::SEARCH_SKYLET_ERROR) << QStringList{"Skylet(0,3,41)"};
        // A notice leaves module and code at 0, although the info passed in holds 3 and 41 in this
        // row too.
        QTest::newRow("cloud notice 1") << int(Retrova::SEARCH_SKYLET_NOTICE_1) << QStringList{"Skylet(1,0,0)"};
        QTest::newRow("cloud notice 2") << int(Retrova::SEARCH_SKYLET_NOTICE_2) << QStringList{"Skylet(2,0,0)"};
        // A state the controller does not know is dropped without a signal.
        QTest::newRow("unknown") << 9 << QStringList{};
    }

    void otherNotifications()
    {
        QFETCH(int, state);
        QFETCH(QStringList, expected);
        CSearchCameraFileController controller;
        CSignalLog log(&controller);
        Retrova::SearchNotifyInfo info;
        info.iState = state;
        info.camera = CameraRecord();
        info.iErrorModule = 3;
        info.iErrorCode = 41;
        std::thread library([&] { controller.OnSearchNotify(&info); });
        // After the join, OnSearchNotify() has returned, and the local info is no longer used by
        // that thread.
        library.join();
        QVERIFY(log.m_names.isEmpty()); // handled on the GUI thread, later
        QTRY_COMPARE(log.m_names, expected);
        // For the unknown state the comparison above holds at once, before any event is handled;
        // only this pass would bring out a wrong signal.
        QCoreApplication::processEvents();
        QCOMPARE(log.m_names, expected);
        QVERIFY(!log.m_bOffGuiThread);
        QVERIFY(NoticesOf(NoticeKind::ErrorBox).isEmpty());
    }

    void texts()
    {
        CSearchCameraFileController controller;
        // The same sentence that the error box of a refused search has to contain.
        QCOMPARE(controller.GetFailedText(), QStringLiteral("Failed to search file."));
        // Qt's tr() looks texts up under this class name, namespace included, so moving or
        // renaming the class would change that key.
        QCOMPARE(CSearchCameraFileController::staticMetaObject.className(),
                 "CalyxPlayWindow::CSearchCameraFileController");
    }

    // A month of 10,000 files comes whole, with sizes over any range.
    void monthOfFiles()
    {
        const int kFiles = 10000;
        // 10,000 times 259 s is 2,590,000 s, just under 30 days.
        const int kLengthS = 255; // 10,000 files of 255 s and 4 s gaps: 30 days
        const std::vector<RecordSegment> month = Files(kFiles, kLengthS, 4);
        Retrova::Simulation::SetRecordings(kCamera, month);
        calyxdesk::Simulation::CSimCamera camera(CameraRecord());
        CSearchCameraFileController controller;
        CSignalLog log(&controller);
        // Segments are in milliseconds and the search in seconds; the range ends with the last
        // file.
        const int64_t end = month.back().i64EndMs / 1000;
        QVERIFY(controller.SearchInstantPlaybackFiles(&camera, kT0, end));
        QTRY_VERIFY(log.Count("Complete") == 1);
        std::vector<Retrova::CPlaybackFile*> files;
        QVERIFY(controller.GetFiles(files));
        QCOMPARE(int(files.size()), kFiles);
        // Added up file by file, as a second way to the total that the controller computes for the
        // range.
        uint64_t u64Sum = 0;
        for (const Retrova::CPlaybackFile* pFile : files)
            u64Sum += pFile->GetFileSize();
        QCOMPARE(controller.CalculateTotalSizeByTime(kT0, end), u64Sum);
        // One file by itself, and the gap after it.
        const Retrova::CPlaybackFile* pMiddle = files[kFiles / 2];
        // The neighbours are 4 s away, so a range of exactly this file's length must count it
        // alone.
        QCOMPARE(controller.CalculateTotalSizeByTime(pMiddle->GetFileBegTime(), pMiddle->GetFileEndTime()),
                 pMiddle->GetFileSize());
        // Begins one second after the file's end, to stay clear of it, and ends well before the
        // next file, so the size is 0.
        QCOMPARE(controller.CalculateTotalSizeByTime(pMiddle->GetFileEndTime() + 1, pMiddle->GetFileEndTime() + 2),
                 uint64_t(0));
    }
};

QTEST_MAIN(TestSearchCameraFileController)
#include "tst_SearchCameraFileController.moc"
