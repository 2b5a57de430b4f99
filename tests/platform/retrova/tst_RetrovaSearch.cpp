// Record-file and tag searches: results against the recordings, pages,
// interruption, failures, and the default week.

#include "RetrovaFixture.h"

#include <retrova/Errors.h>
#include <retrova/SHAEncrypt.h>
#include <retrova/PlaybackFile.h>
#include <retrova/SearchFileCamera.h>
#include <retrova/SearchLabelFile.h>
#include <retrova/Simulation.h>

#include <corvel/LastError.h>
#include <corvel/Simulation.h>

#include <QtTest>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace RetrovaTest;
using calyxdesk::Simulation::RecordSegment;
using calyxdesk::Simulation::RecordTag;

namespace {

// Base of the test timeline, in seconds. Segments and tags are given to the simulation in
// milliseconds, hence the factor 1000 wherever they are built, while search ranges and the file
// times read back stay in seconds.
constexpr int64_t kT0 = 1700000000; // seconds
constexpr int kCamera = 11;

// Fills in the fields the tests do not vary. A file type of 255 filters nothing: the rows that
// pass it expect types 0, 1 and 2 alike, while 1 or 2 selects a single record type.
Retrova::SearchCameraRecordFilesParam Request(calyxdesk::ICamera* pCamera, int64_t start, int64_t end,
                                              int iFileType = 255, int iLockType = 255)
{
    return Retrova::SearchCameraRecordFilesParam(pCamera, start, end, 0, iFileType, iLockType, 0, std::string(), 0,
                                                 0xFFFFFFFFu, false);
}

// The order is part of the contract, since the expected columns below index into it. Files 0, 1
// and 2 touch, as do 3 and 4; the only gap runs from 1800 s to 2000 s.
std::vector<RecordSegment> Week()
{
    // Schedule, motion, a gap, alarm, schedule.
    return {{(kT0 + 0) * 1000, (kT0 + 600) * 1000, 0},
            {(kT0 + 600) * 1000, (kT0 + 700) * 1000, 1},
            {(kT0 + 700) * 1000, (kT0 + 1800) * 1000, 0},
            {(kT0 + 2000) * 1000, (kT0 + 2100) * 1000, 2},
            {(kT0 + 2100) * 1000, (kT0 + 3600) * 1000, 0}};
}

} // namespace

class TestRetrovaSearch : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row. Recordings, page delay and
    // the last error are set through free functions, outside the test objects, so one test's
    // settings could otherwise reach the next.
    void init()
    {
        Retrova::Simulation::Reset();
        Corvel::ClearLastError();
    }

    void filesInRangeAndType_data()
    {
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("end");
        QTest::addColumn<int>("fileType");
        QTest::addColumn<QList<int>>("expected"); // indexes into Week()

        QTest::newRow("all") << qint64(kT0 - 100) << qint64(kT0 + 4000) << 255 << QList<int>{0, 1, 2, 3, 4};
        QTest::newRow("inside one") << qint64(kT0 + 100) << qint64(kT0 + 200) << 255 << QList<int>{0};
        // Both ends of a range are inclusive: second 700 is the end of file 1 and the start of
        // file 2, so a range of that one instant finds both.
        QTest::newRow("touching an end") << qint64(kT0 + 700) << qint64(kT0 + 700) << 255 << QList<int>{1, 2};
        QTest::newRow("in the gap") << qint64(kT0 + 1850) << qint64(kT0 + 1950) << 255 << QList<int>{};
        QTest::newRow("motion only") << qint64(kT0) << qint64(kT0 + 3600) << 1 << QList<int>{1};
        QTest::newRow("alarm only") << qint64(kT0) << qint64(kT0 + 3600) << 2 << QList<int>{3};
        // The range ends one second before the first file begins, so that file is not touched.
        QTest::newRow("before") << qint64(kT0 - 500) << qint64(kT0 - 1) << 255 << QList<int>{};
    }

    // Runs one search per row and compares the files with the segments they came from. The call
    // only starts the search; the outcome comes through the observer, so the files are read after
    // the success notice.
    void filesInRangeAndType()
    {
        QFETCH(qint64, start);
        QFETCH(qint64, end);
        QFETCH(int, fileType);
        QFETCH(QList<int>, expected);
        Retrova::Simulation::SetRecordings(kCamera, Week());
        calyxdesk::Simulation::CSimCamera camera(CameraRecord(kCamera));
        Retrova::CSearchFileCamera search;
        CSearchRecorder observer;
        search.RegisterObserver(&observer);

        QVERIFY(search.SearchRecordFiles(Request(&camera, start, end, fileType)));
        QTRY_VERIFY(observer.Has(Retrova::SEARCH_SUCCEEDED));
        // Comparing the whole sequence, not just the last notice, also catches a repeated start or
        // a second outcome.
        QCOMPARE(observer.Codes(), (std::vector<int>{Retrova::SEARCH_STARTED, Retrova::SEARCH_SUCCEEDED}));
        // Notices come on another thread than the caller's, so whatever an observer touches has to
        // be guarded against the test thread.
        for (const Delivered& d : observer.Notes())
            QVERIFY(d.thread != std::this_thread::get_id());

        std::vector<Retrova::CPlaybackFile*> files;
        // The pointers come from the search object and are used only while it is alive; the test
        // never deletes them.
        QVERIFY(search.GetFiles(files));
        QCOMPARE(int(files.size()), expected.size());
        const std::vector<RecordSegment> week = Week();
        for (int i = 0; i < expected.size(); ++i) {
            const RecordSegment& segment = week[size_t(expected[i])];
            // The segments lie on whole seconds, so dividing by 1000 loses nothing.
            QCOMPARE(files[size_t(i)]->GetFileBegTime(), segment.i64BeginMs / 1000);
            QCOMPARE(files[size_t(i)]->GetFileEndTime(), segment.i64EndMs / 1000);
            QCOMPARE(files[size_t(i)]->GetFileKind(), int(Retrova::CPlaybackFile::DVR));
            // The record type is read through the derived class, so the cast also proves that a
            // recorder's file is a continuous file.
            const auto* pContinuous = dynamic_cast<const Retrova::CDVRContinuousFile*>(files[size_t(i)]);
            QVERIFY(pContinuous);
            QCOMPARE(pContinuous->GetRecordType(), segment.iRecordType);
            QVERIFY(files[size_t(i)]->GetFileSize() > 0);
        }
        // The observer is declared after the search and is therefore destroyed first.
        // Unregistering here keeps the search from holding a pointer to a dead observer.
        search.SyncUnregisterObserver(&observer);
    }

    // Files that overlap, one inside another: a range finds every file it touches.
    void sizeByTimeOverOverlappingFiles_data()
    {
        // Offsets are seconds from the base time. The end second counts whole: 650 to 660 runs
        // from 650000 ms to 660999 ms, which gives 10999 ms.
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("end");
        QTest::addColumn<quint64>("expected"); // 512 bytes a millisecond of each file in the range
        QTest::newRow("after a long file's end, inside a later one") << qint64(650) << qint64(660)
                                                                      << quint64(512) * 10999;
        // Second 150 lies in the file 0 to 600 and in the file 100 to 200, so its 999 ms count
        // twice, giving 1998.
        QTest::newRow("inside a file inside another") << qint64(150) << qint64(150) << quint64(512) * 1998;
        // The short file ended at 200 and the next starts at 300, so only the file 0 to 600
        // counts, with 999 ms.
        QTest::newRow("inside a long file, past a short one") << qint64(250) << qint64(250) << quint64(512) * 999;
        // Every file counts in full, overlaps included: 600 + 100 + 600 + 100 seconds make 1400000
        // ms. The range is clipped at each file's own ends.
        QTest::newRow("everything") << qint64(0) << qint64(1100) << quint64(512) * 1400000;
        QTest::newRow("between files") << qint64(950) << qint64(990) << quint64(0);
        // The range starts exactly where the last file ends, so the shared length is zero even
        // though the two touch.
        QTest::newRow("the last file's end") << qint64(1100) << qint64(1200) << quint64(0);
    }

    // Measures parts of an already finished search. Sorted by start, the files end at 600, 200,
    // 900 and 1100, so a file's place in the list says nothing about where it ends, and a lookup
    // that assumes rising ends would miss the long first file.
    void sizeByTimeOverOverlappingFiles()
    {
        QFETCH(qint64, start);
        QFETCH(qint64, end);
        QFETCH(quint64, expected);
        const auto ms = [](int64_t s) { return (kT0 + s) * 1000; };
        Retrova::Simulation::SetRecordings(kCamera, {{ms(0), ms(600), 0},
                                                     {ms(100), ms(200), 1},
                                                     {ms(300), ms(900), 0},
                                                     {ms(1000), ms(1100), 2}});
        calyxdesk::Simulation::CSimCamera camera(CameraRecord(kCamera));
        Retrova::CSearchFileCamera search;
        CSearchRecorder observer;
        search.RegisterObserver(&observer);
        QVERIFY(search.SearchRecordFiles(Request(&camera, kT0, kT0 + 2000)));
        QTRY_VERIFY(observer.Has(Retrova::SEARCH_SUCCEEDED));
        // The cast gives QCOMPARE the same type on both sides, as uint64_t and quint64 can be
        // different types on some platforms.
        QCOMPARE(quint64(search.CalculateTotalSizeByTime(kT0 + start, kT0 + end)), expected);
        // Cleared files count nothing.
        search.ClearFiles();
        QCOMPARE(search.CalculateTotalSizeByTime(kT0, kT0 + 2000), uint64_t(0));
        search.SyncUnregisterObserver(&observer);
    }

    // Checks the size calculation against the sizes the files themselves report, where the overlap
    // test uses fixed byte counts.
    void sizeByTime()
    {
        Retrova::Simulation::SetRecordings(kCamera, Week());
        calyxdesk::Simulation::CSimCamera camera(CameraRecord(kCamera));
        Retrova::CSearchFileCamera search;
        CSearchRecorder observer;
        search.RegisterObserver(&observer);
        QVERIFY(search.SearchRecordFiles(Request(&camera, kT0, kT0 + 3600)));
        QTRY_VERIFY(observer.Has(Retrova::SEARCH_SUCCEEDED));
        const uint64_t whole = search.CalculateTotalSizeByTime(kT0, kT0 + 3600);
        const uint64_t half = search.CalculateTotalSizeByTime(kT0, kT0 + 300);
        QVERIFY(whole > 0);
        // 300 s of the first 600 s file: half of it, and nothing in the gap.
        std::vector<Retrova::CPlaybackFile*> files;
        QVERIFY(search.GetFiles(files));
        // The range covers 300.999 s because its end second counts whole; one per cent of a 600 s
        // file is 6 s, which absorbs that. Both values are made signed first, as an unsigned
        // difference would wrap when the part is the smaller one.
        QVERIFY(qAbs(qint64(half) - qint64(files[0]->GetFileSize() / 2)) <= qint64(files[0]->GetFileSize() / 100));
        QCOMPARE(search.CalculateTotalSizeByTime(kT0 + 1850, kT0 + 1950), uint64_t(0));
        search.SyncUnregisterObserver(&observer);
    }

    void cloudDeviceGivesCloudFilesAndSession()
    {
        Retrova::Simulation::SetRecordings(kCamera, Week());
        // The second argument makes this a cloud device. The recordings are the same as elsewhere,
        // so only the device decides that the files come back with the Skylet kind.
        calyxdesk::Simulation::CSimCamera camera(CameraRecord(kCamera, 100));
        Retrova::CSearchFileCamera search;
        CSearchRecorder observer;
        search.RegisterObserver(&observer);
        QVERIFY(search.SearchRecordFiles(Request(&camera, kT0, kT0 + 3600)));
        // The session has to exist as soon as the call returns, before any outcome has been waited
        // for.
        QVERIFY(!search.GetSkyletSession().empty());
        QTRY_VERIFY(observer.Has(Retrova::SEARCH_SUCCEEDED));
        std::vector<Retrova::CPlaybackFile*> files;
        QVERIFY(search.GetFiles(files));
        QVERIFY(!files.empty());
        QCOMPARE(files[0]->GetFileKind(), int(Retrova::CPlaybackFile::Skylet));
        // Freed only after the files have been checked; from then on the session text is empty.
        search.FreeSession();
        QVERIFY(search.GetSkyletSession().empty());
        search.SyncUnregisterObserver(&observer);
    }

    // Many files come in pages; an interruption between pages ends the search without files.
    void interruptBetweenPages()
    {
        // Each file lasts 9 s in a 10 s step, so the last one runs from 3990 to 3999 and all 400
        // fit the requested 4000 s.
        std::vector<RecordSegment> many;
        for (int i = 0; i < 400; ++i)
            many.push_back({(kT0 + 10 * i) * 1000, (kT0 + 10 * i + 9) * 1000, 0});
        Retrova::Simulation::SetRecordings(kCamera, many);
        // The delay between pages keeps the search running long enough for the checks below to
        // meet it half way.
        Retrova::Simulation::SetSearchPageDelay(30);
        calyxdesk::Simulation::CSimCamera camera(CameraRecord(kCamera));
        Retrova::CSearchFileCamera search;
        CSearchRecorder observer;
        search.RegisterObserver(&observer);

        QVERIFY(search.SearchRecordFiles(Request(&camera, kT0, kT0 + 4000)));
        QVERIFY(search.IsSearching());
        std::vector<Retrova::CPlaybackFile*> files;
        // While a search runs the files are refused with false and the vector stays empty, so a
        // caller cannot take a partial list for a result.
        QVERIFY(!search.GetFiles(files));
        QVERIFY(files.empty());
        // A second search while one runs is refused.
        QVERIFY(!search.SearchRecordFiles(Request(&camera, kT0, kT0 + 4000)));
        int iModule = 0, iCode = 0;
        // The refusal is reported only through the last error. It is read directly after the
        // refused call, before another call can replace it.
        Corvel::GetLastError(iModule, iCode);
        QCOMPARE(iCode, int(Retrova::ERROR_BUSY));

        // Waiting for the start notice first fixes the sequence compared below: the interruption
        // then falls between the start and the outcome.
        QTRY_VERIFY(observer.Has(Retrova::SEARCH_STARTED));
        search.InterruptSearch();
        // Interrupting is synchronous: the outcome is already delivered.
        QCOMPARE(observer.Codes(), (std::vector<int>{Retrova::SEARCH_STARTED, Retrova::SEARCH_INTERRUPTED}));
        QVERIFY(!search.IsSearching());
        // After an interruption the call succeeds with an empty list, so false means still
        // searching and not that nothing was found.
        QVERIFY(search.GetFiles(files));
        QVERIFY(files.empty());

        // Uninterrupted, every page arrives.
        Retrova::Simulation::SetSearchPageDelay(0);
        observer.Clear();
        // The same object searches again, which shows that an interruption leaves neither a busy
        // state nor old files behind.
        QVERIFY(search.SearchRecordFiles(Request(&camera, kT0, kT0 + 4000)));
        QTRY_VERIFY(observer.Has(Retrova::SEARCH_SUCCEEDED));
        QVERIFY(search.GetFiles(files));
        QCOMPARE(int(files.size()), 400);
        search.SyncUnregisterObserver(&observer);
    }

    // An interruption that comes as a search finishes returns only when its outcome
    // has reached every observer, as an interruption of a running search does.
    void interruptAsASearchFinishes()
    {
        // Two observers set up the narrow moment between the end of a search and the delivery of
        // its outcome: one blocks the delivery, the other records whether it was told.
        Retrova::Simulation::SetRecordings(kCamera, Week());
        calyxdesk::Simulation::CSimCamera camera(CameraRecord(kCamera));
        Retrova::CSearchFileCamera search;
        // The first observer holds the outcome until it is released.
        class CHolder : public Retrova::CSearchObserver
        {
        public:
            // Runs on the delivering thread, so waiting here keeps the outcome from the observer
            // registered after this one. The start notice passes straight through.
            void OnSearchNotify(const Retrova::SearchNotifyInfo* pInfo) override
            {
                if (pInfo->iState != Retrova::SEARCH_SUCCEEDED)
                    return;
                std::unique_lock<std::mutex> lock(m_mutex);
                m_bHolding = true;
                // The predicate covers both a spurious wake-up and a release that came before the
                // wait; without it the delivery could hang or go on too early.
                m_wake.wait(lock, [this] { return m_bReleased; });
            }
            void Release()
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_bReleased = true;
                m_wake.notify_all();
            }
            bool Holding()
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                return m_bHolding;
            }

        private:
            // Guards both flags, which the delivering thread and the test thread share.
            std::mutex m_mutex;
            std::condition_variable m_wake;
            bool m_bHolding = false;
            bool m_bReleased = false;
        } holder;
        CSearchRecorder observer;
        // The holder has to be registered ahead of the recorder, or the recorder would have its
        // notice before the interruption is made.
        search.RegisterObserver(&holder);
        search.RegisterObserver(&observer);

        QVERIFY(search.SearchRecordFiles(Request(&camera, kT0, kT0 + 3600)));
        QTRY_VERIFY(holder.Holding());
        // The search already counts as finished while its outcome is still on the way, so an
        // interruption that looked only at this state would return too early.
        QVERIFY(!search.IsSearching());
        std::atomic<bool> bCalling{false};
        std::atomic<bool> bHadOutcome{false};
        std::thread interrupter([&] {
            bCalling = true;
            search.InterruptSearch();
            // Sampled on the interrupting thread the moment the call returns. Asking after the
            // join would prove nothing, as the delivery could have finished in the meantime.
            bHadOutcome = observer.Has(Retrova::SEARCH_SUCCEEDED);
        });
        QTRY_VERIFY(bCalling.load());
        // Released only once the other thread has reached its call; released earlier, the outcome
        // could arrive before the interruption starts.
        holder.Release();
        interrupter.join();
        QVERIFY(bHadOutcome.load());
        search.SyncUnregisterObserver(&observer);
        search.SyncUnregisterObserver(&holder);
    }

    // An error takes one of two roads: the call itself returns false and sets the last error, or
    // the call succeeds and the error arrives later in a notice.
    void failures()
    {
        Retrova::Simulation::SetRecordings(kCamera, Week());
        calyxdesk::Simulation::CSimCamera camera(CameraRecord(kCamera));
        Retrova::CSearchFileCamera search;
        CSearchRecorder observer;
        search.RegisterObserver(&observer);

        // A missing camera is refused by the library, so the error carries the library's own
        // module number.
        QVERIFY(!search.SearchRecordFiles(Request(nullptr, kT0, kT0 + 10)));
        int iModule = 0, iCode = 0;
        Corvel::GetLastError(iModule, iCode);
        QCOMPARE(iModule, Retrova::kErrorModule);
        QCOMPARE(iCode, int(Retrova::ERROR_INVALID_PARAM));

        // With true as the last argument the next search fails in the call itself, and the
        // injected module and code become the last error.
        Retrova::Simulation::FailNextSearch(kCamera, 1, 7, true);
        QVERIFY(!search.SearchRecordFiles(Request(&camera, kT0, kT0 + 10)));
        Corvel::GetLastError(iModule, iCode);
        QCOMPARE(iModule, 1);
        QCOMPARE(iCode, 7);

        // With false the search starts normally and the error reaches the observer, so the code is
        // read from the notice rather than from the last error.
        Retrova::Simulation::FailNextSearch(kCamera, 1, 23, false);
        QVERIFY(search.SearchRecordFiles(Request(&camera, kT0, kT0 + 10)));
        QTRY_VERIFY(observer.Has(Retrova::SEARCH_FAILED));
        const Delivered failed = observer.Notes().back();
        QCOMPARE(failed.iErrorModule, 1);
        QCOMPARE(failed.iErrorCode, 23);

        // This failure is tied to the search object and not to a camera, and is used up by one
        // call.
        Retrova::Simulation::FailNextCall(&search, 1, 99);
        QVERIFY(!search.SearchRecordFiles(Request(&camera, kT0, kT0 + 10)));
        Corvel::GetLastError(iModule, iCode);
        QCOMPARE(iCode, 99);
        // Only the next call: the one after succeeds.
        observer.Clear();
        QVERIFY(search.SearchRecordFiles(Request(&camera, kT0, kT0 + 10)));
        QTRY_VERIFY(observer.Has(Retrova::SEARCH_SUCCEEDED));

        // Sends a notice with no search running. The wait shows that a registered observer hears
        // of cloud errors between searches too.
        Retrova::Simulation::DeliverNotification(&search, Retrova::SEARCH_SKYLET_ERROR, 19, 104);
        QTRY_VERIFY(observer.Has(Retrova::SEARCH_SKYLET_ERROR));
        search.SyncUnregisterObserver(&observer);
    }

    // No callback runs or arrives after SyncUnregisterObserver returns, even mid-search.
    void unregisterDuringSearch()
    {
        std::vector<RecordSegment> many;
        for (int i = 0; i < 300; ++i)
            many.push_back({(kT0 + 10 * i) * 1000, (kT0 + 10 * i + 9) * 1000, 0});
        Retrova::Simulation::SetRecordings(kCamera, many);
        // The page delay stretches the search so that unregistering falls into its course.
        Retrova::Simulation::SetSearchPageDelay(5);
        calyxdesk::Simulation::CSimCamera camera(CameraRecord(kCamera));
        // Held by pointer so that the search can be destroyed while the observer lives on and
        // keeps counting.
        auto search = std::make_unique<Retrova::CSearchFileCamera>();
        CSearchRecorder observer;
        // Keeps a callback busy for 300 ms, so the wait below can catch one in progress and
        // unregistering really has something to wait for.
        observer.m_inside = [] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); };
        search->RegisterObserver(&observer);
        QVERIFY(search->SearchRecordFiles(Request(&camera, kT0, kT0 + 4000)));
        QTRY_VERIFY(observer.m_running.load() > 0);
        search->SyncUnregisterObserver(&observer);
        // Zero right after the return shows that unregistering waited for the callback that was
        // running, instead of only taking the observer off the list.
        QCOMPARE(observer.m_running.load(), 0);
        // Taken before the search is destroyed: neither the rest of the search nor its destruction
        // may add a notice.
        const int count = observer.Count();
        search.reset();
        QCOMPARE(observer.Count(), count);
    }

    void defaultWeek()
    {
        // The time is passed in, so the generated week depends on the arguments and not on when
        // the test runs.
        const int64_t now = 1700003000LL * 1000;
        const std::vector<RecordSegment> week = Retrova::Simulation::DefaultWeek(5, now);
        QCOMPARE(Retrova::Simulation::DefaultWeek(5, now).size(), week.size());
        // Another camera's week has to differ in its number of segments or, where the numbers
        // agree, in the start of the fourth segment.
        QVERIFY(Retrova::Simulation::DefaultWeek(6, now).size() != week.size()
                || Retrova::Simulation::DefaultWeek(6, now)[3].i64BeginMs != week[3].i64BeginMs);
        QVERIFY(!week.empty());
        QCOMPARE(week.front().i64BeginMs, now - 7 * 24 * 3600 * 1000LL);
        QCOMPARE(week.back().i64EndMs, now);
        int types[3] = {0, 0, 0};
        int gaps = 0;
        for (size_t i = 0; i < week.size(); ++i) {
            QVERIFY(week[i].i64EndMs > week[i].i64BeginMs);
            // Has to come before the count below, which uses the type as an index into three
            // counters. QVERIFY leaves the function on failure, so a wrong type never gets that
            // far.
            QVERIFY(week[i].iRecordType >= 0 && week[i].iRecordType <= 2);
            ++types[week[i].iRecordType];
            if (i > 0) {
                // Segments are in time order and may touch but not overlap; a start later than the
                // previous end counts as one gap.
                QVERIFY(week[i].i64BeginMs >= week[i - 1].i64EndMs);
                gaps += week[i].i64BeginMs > week[i - 1].i64EndMs;
            }
        }
        QVERIFY(types[0] > 100);
        QVERIFY(types[1] > 0);
        QVERIFY(types[2] > 0);
        QVERIFY(gaps > 0);

        // Without given recordings a camera searches the default week ending now.
        Corvel::Simulation::SetClock(now / 1000);
        const std::vector<RecordSegment> recorded = Retrova::Simulation::Recordings(5);
        // Reset before the comparison, because a failed check returns at once and would leave the
        // clock set for the tests after it.
        Corvel::Simulation::ResetClock();
        QCOMPARE(recorded.size(), week.size());
    }

    // An hour the default week of the camera has its restart gap in (minutes 54 to 58).
    static int64_t RestartHour(int iCameraID)
    {
        constexpr int64_t kHourMs = 3600 * 1000LL;
        for (int64_t hour = kT0 / 3600; hour < kT0 / 3600 + 24 * 30; ++hour) {
            const int64_t gapBegin = hour * kHourMs + 54 * 60 * 1000LL;
            // The week is asked for up to two hours after the hour's start, so the hour is over
            // and its gap already shows. A segment that ends exactly at minute 54 marks it.
            for (const RecordSegment& s : Retrova::Simulation::DefaultWeek(iCameraID, (hour + 2) * kHourMs))
                if (s.i64EndMs == gapBegin)
                    return hour;
        }
        return -1;
    }

    void defaultWeekReachesThePresent_data()
    {
        QTest::addColumn<int>("camera");
        QTest::addColumn<int64_t>("offsetMs"); // from the start of a restart hour
        const int64_t minute = 60 * 1000;
        for (int camera : {5, 6}) {
            const QByteArray strCamera = QByteArray::number(camera);
            // Minute 55 lies inside the gap of minutes 54 to 58. If the gap already showed, the
            // recordings would stop before now.
            QTest::newRow("camera " + strCamera + ", now inside the restart minutes") << camera << 55 * minute;
            // Ten seconds after the gap's end: were it already shown, only those 10 s would be
            // unbroken, far below the two minutes required.
            QTest::newRow("camera " + strCamera + ", now as the restart would end") << camera << 58 * minute + 10000;
            // The restart hour is over and its gap may show, but the stretch from minute 58 to
            // minute 61 still gives three unbroken minutes.
            QTest::newRow("camera " + strCamera + ", now in the next hour") << camera << 61 * minute;
            QTest::newRow("camera " + strCamera + ", now at the restart hour's start") << camera << int64_t(0);
        }
    }

    // An alarm now has recordings from well before it: the last minutes are unbroken.
    void defaultWeekReachesThePresent()
    {
        QFETCH(int, camera);
        QFETCH(int64_t, offsetMs);
        const int64_t hour = RestartHour(camera);
        QVERIFY(hour >= 0);
        const int64_t now = hour * 3600 * 1000LL + offsetMs;
        const std::vector<RecordSegment> week = Retrova::Simulation::DefaultWeek(camera, now);
        QVERIFY(!week.empty());
        QCOMPARE(week.back().i64EndMs, now);
        // Walk back from now over touching segments.
        int64_t covered = now;
        // Stops at the first segment that does not end exactly where the covered stretch begins,
        // so any gap ends the walk.
        for (auto it = week.rbegin(); it != week.rend() && it->i64EndMs == covered; ++it)
            covered = it->i64BeginMs;
        QVERIFY2(now - covered >= 2 * 60 * 1000, qPrintable(QString::number((now - covered) / 1000)));
        // The same clock gives the same week.
        QCOMPARE(Retrova::Simulation::DefaultWeek(camera, now).size(), week.size());
    }

    // Once its hour is over, a restart shows as a gap in the week.
    void restartGapOfAnEndedHour()
    {
        // The counterpart of the test above: one minute into the next hour, the gap that was held
        // back has to be there.
        const int64_t hour = RestartHour(5);
        QVERIFY(hour >= 0);
        const int64_t gapBegin = hour * 3600 * 1000LL + 54 * 60 * 1000LL;
        const std::vector<RecordSegment> week =
            Retrova::Simulation::DefaultWeek(5, (hour + 1) * 3600 * 1000LL + 60 * 1000);
        bool bGap = false;
        // Looks for one neighbouring pair where the first ends at minute 54 and the second begins
        // at minute 58, so a gap of another length does not pass.
        for (size_t i = 1; i < week.size(); ++i)
            bGap = bGap || (week[i - 1].i64EndMs == gapBegin && week[i].i64BeginMs == gapBegin + 4 * 60 * 1000LL);
        QVERIFY(bGap);
    }

    void shaDigest()
    {
        // The last argument selects the digest: 1 gives SHA-256 and 0 gives SHA-1. The return
        // value is the length of the hex text, 64 or 40, and 0 for a selector it does not know.
        std::string strHash;
        QCOMPARE(Retrova::SHAEncrypt(strHash, "abc", 1), 64);
        QCOMPARE(strHash, std::string("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
        QCOMPARE(Retrova::SHAEncrypt(strHash, "abc", 0), 40);
        QCOMPARE(strHash, std::string("a9993e364706816aba3e25717850c26c9cd0d89d"));
        QCOMPARE(Retrova::SHAEncrypt(strHash, "abc", 7), 0);
    }

    // Tags on the edge between touching files, or recorded twice, come once, in time order.
    void tagsOfTouchingFilesComeOnce()
    {
        // Second 600 belongs to files 0 and 1, so a search file by file meets its tags twice.
        // "edge 2" shares the time but not the name and has to survive, so time alone does not
        // make a duplicate. "van" is given first to show that the result is sorted.
        Retrova::Simulation::SetRecordings(kCamera, Week(),
                                           {{(kT0 + 2050) * 1000, "van"},
                                            {(kT0 + 600) * 1000, "edge"},
                                            {(kT0 + 600) * 1000, "edge"},
                                            {(kT0 + 600) * 1000, "edge 2"},
                                            {(kT0 + 1900) * 1000, "in the gap"}});
        calyxdesk::Simulation::CSimCamera camera(CameraRecord(kCamera));
        Retrova::CSearchFileCamera files;
        CSearchRecorder fileObserver;
        files.RegisterObserver(&fileObserver);
        QVERIFY(files.SearchRecordFiles(Request(&camera, kT0, kT0 + 3600)));
        QTRY_VERIFY(fileObserver.Has(Retrova::SEARCH_SUCCEEDED));
        std::vector<Retrova::CPlaybackFile*> found;
        QVERIFY(files.GetFiles(found));
        std::reverse(found.begin(), found.end()); // the order of the files does not matter

        Retrova::CSearchLabelFile labels;
        CSearchRecorder observer;
        labels.RegisterObserver(&observer);
        // The tag search takes its ranges from the files found before, so the first search object
        // stays alive until this one is done.
        QVERIFY(labels.SearchLabelFiles(&camera, found, ""));
        QTRY_VERIFY(observer.Has(Retrova::SEARCH_SUCCEEDED));
        std::vector<Retrova::CPlaybackFile*> tags;
        QVERIFY(labels.GetFiles(tags));
        std::vector<std::string> names;
        for (const Retrova::CPlaybackFile* pTag : tags)
            names.push_back(pTag->GetFileName());
        // The tag at second 1900 is missing because no file covers the gap from 1800 to 2000.
        QCOMPARE(names, (std::vector<std::string>{"edge", "edge 2", "van"}));
        labels.SyncUnregisterObserver(&observer);
        files.SyncUnregisterObserver(&fileObserver);
    }

    void tags()
    {
        Retrova::Simulation::SetRecordings(kCamera, Week(),
                                           {{(kT0 + 50) * 1000, "door"}, {(kT0 + 2050) * 1000, "van"},
                                            {(kT0 + 9000) * 1000, "outside"}});
        calyxdesk::Simulation::CSimCamera camera(CameraRecord(kCamera));
        Retrova::CSearchFileCamera files;
        CSearchRecorder fileObserver;
        files.RegisterObserver(&fileObserver);
        QVERIFY(files.SearchRecordFiles(Request(&camera, kT0, kT0 + 3600)));
        QTRY_VERIFY(fileObserver.Has(Retrova::SEARCH_SUCCEEDED));
        std::vector<Retrova::CPlaybackFile*> found;
        QVERIFY(files.GetFiles(found));

        Retrova::CSearchLabelFile labels;
        CSearchRecorder observer;
        labels.RegisterObserver(&observer);
        // Without a search there is no camera to tag.
        QCOMPARE(labels.InsertLabelFile(kT0 + 10, 0, "x"), -1);
        // An empty list of files leaves no range to look in, and the call is refused.
        QVERIFY(!labels.SearchLabelFiles(&camera, {}, ""));

        QVERIFY(labels.SearchLabelFiles(&camera, found, ""));
        QTRY_VERIFY(observer.Has(Retrova::SEARCH_SUCCEEDED));
        std::vector<Retrova::CPlaybackFile*> tags;
        QVERIFY(labels.GetFiles(tags));
        // The third tag, at second 9000, lies past the last file.
        QCOMPARE(int(tags.size()), 2);
        QCOMPARE(tags[0]->GetFileName(), std::string("door"));
        QCOMPARE(tags[1]->GetFileBegTime(), kT0 + 2050);
        QCOMPARE(tags[0]->GetFileKind(), int(Retrova::CPlaybackFile::Label));

        // The return value is the place the new tag takes in time order. Between the tags at 50
        // and 2050, second 1000 lands at index 1; the list then holds three, so second 3000 lands
        // at 3.
        QCOMPARE(labels.InsertLabelFile(kT0 + 1000, 0, "parcel"), 1);
        QCOMPARE(labels.InsertLabelFile(kT0 + 3000, 0, "last"), 3);
        QVERIFY(labels.ModifyLabelFile(0, "front door"));
        // Indexes follow the list as it stands after the insertions, so 2 is now the tag at second
        // 2050. Index 9 is past the end and is refused.
        QVERIFY(labels.DeleteLabelFiles(2));
        QVERIFY(!labels.DeleteLabelFiles(9));
        QVERIFY(labels.GetFiles(tags));
        QCOMPARE(int(tags.size()), 3);
        QCOMPARE(tags[0]->GetFileName(), std::string("front door"));
        QCOMPARE(tags[2]->GetFileName(), std::string("last"));

        // The recorder keeps the changes for the next search.
        const std::vector<RecordTag> kept = Retrova::Simulation::Tags(kCamera);
        // Four and not three: the tag at second 9000 was never part of the search result, but the
        // recorder still has it, after the others in time.
        QCOMPARE(int(kept.size()), 4);
        QCOMPARE(kept[0].strName, std::string("front door"));
        QCOMPARE(kept[1].strName, std::string("parcel"));
        QCOMPARE(kept[2].strName, std::string("last"));

        observer.Clear();
        // The filter matches part of a name: "door" finds the renamed "front door", which also
        // shows that the new name is the one searched.
        QVERIFY(labels.SearchLabelFiles(&camera, found, "door"));
        QTRY_VERIFY(observer.Has(Retrova::SEARCH_SUCCEEDED));
        QVERIFY(labels.GetFiles(tags));
        QCOMPARE(int(tags.size()), 1);
        labels.SyncUnregisterObserver(&observer);
        files.SyncUnregisterObserver(&fileObserver);
    }
};

// The searches need an event loop for the waiting macros but draw nothing, so a core application
// without a display is enough.
QTEST_GUILESS_MAIN(TestRetrovaSearch)
#include "tst_RetrovaSearch.moc"
