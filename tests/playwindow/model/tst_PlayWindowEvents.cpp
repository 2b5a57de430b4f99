// The value records that carry library notifications to the GUI thread.

#include <model/EventDownloadEvent.h>
#include <model/LiveViewEvent.h>
#include <model/PlaybackDownloadEvent.h>
#include <model/PlaybackRemoteEvent.h>
#include <model/SearchFileEvent.h>

#include <lumivue/LumivueTypes.h>
#include <retrova/NotifyInfo.h>

#include <QSignalSpy>
#include <QThread>
#include <QtTest>

using namespace CalyxPlayWindow;

namespace {

// Gives the tests one fixed camera whose id differs from the -1 that an empty record reports, so a
// value that was not carried over shows up. The assertions below look for id 42 and the name
// "Gate"; change them together with this function.
calyxdesk::CameraStruct MakeCamera()
{
    calyxdesk::CameraStruct camera;
    camera.iCameraID = 42;
    camera.iLoginID = 3;
    camera.strCameraName = "Gate";
    camera.iAccessKind = 4;
    camera.bStreamKey = true;
    return camera;
}

// Emits records from its own thread; each record lives only on the emitting stack.
class CEmitter : public QObject
{
    Q_OBJECT
public:
    // Runs on the thread the emitter was moved to, started by that thread's started signal. It
    // emits exactly three signals, and the receiving test waits for that number, so a further emit
    // needs a matching change there.
    void EmitAll()
    {
        Retrova::PlaybackNotifyInfo playback;
        // The receiver sees this code as 17, the program value that library codes 19 and 20 share
        // in the table of playbackCode_data.
        playback.iCode = Retrova::PLAYBACK_CLIP_FINISHED;
        playback.camera = MakeCamera();
        playback.bReverse = true;
        playback.fileInfo.strFilePath = "/tmp/clip.mp4";
        playback.fileInfo.strFileName = "clip.mp4";
        playback.fileInfo.i64StartTime = 1700000000;
        playback.fileInfo.i64EndTime = 1700000060;
        playback.iErrorModule = 3;
        playback.iErrorCode = 9;
        {
            // The inner scope destroys the record right after the emit, possibly before the
            // receiver's slot has run. The data can then arrive only through the copy that Qt
            // queues.
            CPlaybackRemoteEvent event(&playback);
            emit SignalPlaybackEvent(event);
        }
        Retrova::SearchNotifyInfo search;
        // Arrives as program type 3, which the search table gives for library state 2.
        search.iState = Retrova::SEARCH_FAILED;
        search.camera = MakeCamera();
        search.iErrorCode = 17;
        {
            CSearchFileEvent event(&search);
            emit SignalSearchFileEvent(event);
        }
        Lumivue::PreviewNotifyInfo live;
        live.iCode = Lumivue::PREVIEW_RECORD_FILE_FINISHED;
        live.iCameraID = 42;
        live.strText = "/tmp/record.mp4";
        {
            CLiveViewEvent event(&live);
            emit SignalUpdateLiveViewState(event);
        }
    }

signals:
    // String-based connections compare signatures as text, so how a type is spelled here matters.
    // This signal is connected by member pointer, where the compiler checks the types and the
    // namespace prefix does no harm.
    void SignalPlaybackEvent(const CalyxPlayWindow::CPlaybackRemoteEvent& eventPlayback);
    // Written without the namespace, as are the SIGNAL and SLOT texts and the names registered in
    // queuedAcrossThreads. Changing the spelling in one place breaks the connection at run time,
    // not at compile time.
    void SignalSearchFileEvent(const CSearchFileEvent& eventSearchFile);
    void SignalUpdateLiveViewState(const CLiveViewEvent& eventLiveView);
};

// Keeps the last record of each kind and the thread each slot ran on. The slots run one after
// another on the test's own thread, so the members need no lock.
class CReceiver : public QObject
{
    Q_OBJECT
public slots:
    void OnPlaybackEvent(const CalyxPlayWindow::CPlaybackRemoteEvent& event)
    {
        // The reference is valid only during the call, so the record is assigned to a member for
        // the later checks.
        m_playback = event;
        m_threads.append(QThread::currentThread());
    }
    void OnSearchFileEvent(const CSearchFileEvent& event)
    {
        m_search = event;
        m_threads.append(QThread::currentThread());
    }
    void OnUpdateLiveViewState(const CLiveViewEvent& event)
    {
        m_live = event;
        m_threads.append(QThread::currentThread());
    }

public:
    CPlaybackRemoteEvent m_playback;
    CSearchFileEvent m_search;
    CLiveViewEvent m_live;
    // Appended after the record has been stored. A size of three therefore means that all three
    // records can be read.
    QList<QThread*> m_threads;
};

} // namespace

// Checks the records in three steps: their values when built without data, the translation of
// library codes and fields in their constructors, and the delivery of copies to another thread.
// The _data slots supply rows to the test of the same name.
class TestPlayWindowEvents : public QObject
{
    Q_OBJECT

private slots:
    void defaults()
    {
        const CLiveViewEvent live;
        // All five record kinds report type 1000, so type() cannot tell them apart.
        QCOMPARE(int(live.type()), 1000);
        // An empty live record has type 1, while the playback and search records start at 0. Code
        // that takes 0 for "nothing" does not fit live records.
        QCOMPARE(live.GetType(), 1);
        QCOMPARE(live.GetCameraID(), -1);
        QVERIFY(live.GetText().empty());
        QCOMPARE(live.GetErrorModule(), 0);
        QCOMPARE(live.GetErrorCode(), 0);

        const CPlaybackRemoteEvent playback;
        QCOMPARE(int(playback.type()), 1000);
        QCOMPARE(playback.GetType(), 0);
        QCOMPARE(playback.IsPlayFlag(), false);
        QCOMPARE(playback.GetCameraInfo().iCameraID, -1);
        QCOMPARE(playback.GetValue1(), -1);
        QCOMPARE(playback.GetValue2(), -1);
        QCOMPARE(playback.GetFileStartTime(), int64_t(-1));
        QCOMPARE(playback.GetFileInfoFlag(), false);
        QCOMPARE(playback.GetErrorModule(), 0);
        QCOMPARE(playback.GetErrorCode(), 0);

        // This constructor stores a program code as it stands: 23 stays 23, whereas library code
        // 23 in a notification becomes 20.
        const CPlaybackRemoteEvent fromCode(23);
        QCOMPARE(fromCode.GetType(), 23);
        QCOMPARE(fromCode.GetValue1(), -1);
        QCOMPARE(fromCode.GetCameraInfo().iCameraID, -1);

        const CSearchFileEvent search;
        QCOMPARE(int(search.type()), 1000);
        QCOMPARE(search.GetType(), 0);
        QCOMPARE(search.GetCameraInfo().iCameraID, -1);

        const CEventDownloadEvent eventDownload;
        QCOMPARE(int(eventDownload.type()), 1000);
        QCOMPARE(eventDownload.GetIndex(), -1);
        QCOMPARE(eventDownload.GetProgress(), 0);
        QCOMPARE(eventDownload.GetBeginTime(), int64_t(-1));
        QCOMPARE(eventDownload.GetEndTime(), int64_t(-1));

        const CPlaybackDownloadEvent playbackDownload;
        QCOMPARE(int(playbackDownload.type()), 1000);
        QCOMPARE(playbackDownload.GetIndex(), -1);
        // Progress starts at -1 here but at 0 in the event download record above.
        QCOMPARE(playbackDownload.GetProgress(), -1);
        QCOMPARE(playbackDownload.GetBeginTime(), int64_t(-1));
    }

    // One object of each kind is built before the lookup, so the test shows that the names are
    // known from then on; it says nothing about earlier lookups.
    void registeredNames()
    {
        const CLiveViewEvent live;
        const CPlaybackRemoteEvent playback;
        const CSearchFileEvent search;
        const CEventDownloadEvent eventDownload;
        const CPlaybackDownloadEvent playbackDownload;
        for (const char* name : {"CalyxPlayWindow::CLiveViewEvent", "CalyxPlayWindow::CPlaybackRemoteEvent",
                                 "CalyxPlayWindow::CSearchFileEvent", "CalyxPlayWindow::CEventDownloadEvent",
                                 "CalyxPlayWindow::CPlaybackDownloadEvent"}) {
            const int id = QMetaType::type(name);
            QVERIFY2(id != QMetaType::UnknownType, name);
            // The records hold strings, so a queued copy must be built and destroyed through the
            // constructor and destructor; copying raw bytes would not do.
            QVERIFY(QMetaType::typeFlags(id) & QMetaType::NeedsConstruction);
            QVERIFY(QMetaType::typeFlags(id) & QMetaType::NeedsDestruction);
        }
    }

    void playbackCode_data()
    {
        QTest::addColumn<int>("library");
        QTest::addColumn<int>("program");
        // Codes 1 to 13 keep their number. From 14 on the two numberings part, which is why the
        // rest needs a table.
        for (int code = 1; code <= 13; ++code)
            QTest::addRow("%d", code) << code << code;
        // Each pair is library code, then program code. The order is not monotonic (28 gives 14),
        // and 19 and 20 both give 17, so the mapping cannot be reversed.
        const int upper[][2] = {{14, 26}, {15, 27}, {16, 25}, {17, 15}, {18, 16}, {19, 17}, {20, 17}, {21, 18},
                                {22, 19}, {23, 20}, {24, 21}, {25, 22}, {26, 24}, {27, 28}, {28, 14}, {29, 31}};
        for (const auto& row : upper)
            QTest::addRow("%d", row[0]) << row[0] << row[1];
        // 0 and 30 lie just outside the known range of 1 to 29. Unknown codes become 0 instead of
        // passing through.
        for (int code : {0, 30, 31, -1, 1000})
            QTest::addRow("%d unknown", code) << code << 0;
    }

    void playbackCode()
    {
        QFETCH(int, library);
        QFETCH(int, program);
        Retrova::PlaybackNotifyInfo info;
        info.iCode = library;
        const CPlaybackRemoteEvent event(&info);
        QCOMPARE(event.GetType(), program);
        // Holds for every row: building from a notification leaves the flag off, whatever the
        // code.
        QCOMPARE(event.GetFileInfoFlag(), false);
    }

    void searchState_data()
    {
        QTest::addColumn<int>("library");
        QTest::addColumn<int>("program");
        // Library state 0 is a real state and becomes 1, because the program keeps 0 for unknown.
        // States 12 to 14 close up to 5 to 7.
        const int known[][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {12, 5}, {13, 6}, {14, 7}};
        for (const auto& row : known)
            QTest::addRow("%d", row[0]) << row[0] << row[1];
        // The gap between the two known groups must give 0, so a plain "state plus one" would fail
        // here.
        for (int state = 4; state <= 11; ++state)
            QTest::addRow("%d unknown", state) << state << 0;
        for (int state : {-1, 15, 255})
            QTest::addRow("%d unknown", state) << state << 0;
    }

    void searchState()
    {
        QFETCH(int, library);
        QFETCH(int, program);
        Retrova::SearchNotifyInfo info;
        info.iState = library;
        QCOMPARE(CSearchFileEvent(&info).GetType(), program);
    }

    // One table serves both download records, as their codes translate alike.
    void downloadCode_data()
    {
        QTest::addColumn<int>("library");
        QTest::addColumn<int>("program");
        for (int code = 1; code <= 6; ++code)
            QTest::addRow("%d", code) << code << code;
        for (int code : {0, 7, -1, 100})
            QTest::addRow("%d unknown", code) << code << 0;
    }

    void downloadCode()
    {
        QFETCH(int, library);
        QFETCH(int, program);
        Retrova::EventDownloadNotifyInfo eventInfo;
        eventInfo.iCode = library;
        QCOMPARE(CEventDownloadEvent(&eventInfo).GetType(), program);
        Retrova::PlaybackDownloadNotifyInfo playbackInfo;
        playbackInfo.iCode = library;
        QCOMPARE(CPlaybackDownloadEvent(&playbackInfo).GetType(), program);
    }

    void fieldsFromNotifications()
    {
        Retrova::PlaybackNotifyInfo playback;
        playback.iCode = 2;
        playback.iPort = 7;
        playback.camera = MakeCamera();
        playback.bSync = true;
        playback.bReverse = true;
        // The order is name, path, start, end; the two strings differ so that a swap is noticed.
        playback.fileInfo = {"a.mp4", "/r/a.mp4", 100, 200, 5};
        playback.iFileIndex = 3;
        playback.iErrorModule = 3;
        playback.iErrorCode = 4;
        const CPlaybackRemoteEvent event(&playback);
        QCOMPARE(event.GetType(), 2);
        QVERIFY(event.IsPlayFlag());
        QCOMPARE(event.GetCameraInfo().iCameraID, 42);
        QCOMPARE(event.GetCameraInfo().strCameraName, std::string("Gate"));
        // The generic values are filled from the notification: the port becomes value 1 and the
        // file index value 2.
        QCOMPARE(event.GetValue1(), 7);
        QCOMPARE(event.GetValue2(), 3);
        QCOMPARE(event.GetFileName(), std::string("a.mp4"));
        QCOMPARE(event.GetFilePath(), std::string("/r/a.mp4"));
        QCOMPARE(event.GetFileStartTime(), int64_t(100));
        QCOMPARE(event.GetFileEndTime(), int64_t(200));
        QCOMPARE(event.GetErrorModule(), 3);
        QCOMPARE(event.GetErrorCode(), 4);

        // Only the play flag (the second flag byte) is read.
        playback.bReverse = false;
        QVERIFY(!CPlaybackRemoteEvent(&playback).IsPlayFlag());

        Retrova::EventDownloadNotifyInfo eventInfo;
        eventInfo.iCode = 3;
        eventInfo.strFilePath = "/d/e.mp4";
        eventInfo.strEventName = "motion";
        eventInfo.i64BeginTime = 10;
        const CEventDownloadEvent eventDownload(&eventInfo);
        QCOMPARE(eventDownload.GetFilePath(), std::string("/d/e.mp4"));
        // The notification carried "motion", yet the record's name stays empty: this field is not
        // taken over. The task name below behaves the same way.
        QVERIFY(eventDownload.GetEventName().empty());
        QCOMPARE(eventDownload.GetBeginTime(), int64_t(10));

        Retrova::PlaybackDownloadNotifyInfo playbackInfo;
        playbackInfo.strTaskName = "task";
        playbackInfo.strFilePath = "/d/p.mp4";
        playbackInfo.strFileName = "p.mp4";
        const CPlaybackDownloadEvent playbackDownload(&playbackInfo);
        QVERIFY(playbackDownload.GetTaskName().empty());
        QCOMPARE(playbackDownload.GetFilePath(), std::string("/d/p.mp4"));
        QCOMPARE(playbackDownload.GetFileName(), std::string("p.mp4"));
    }

    // Live codes pass through unchanged, every one of them.
    void liveCodes_data()
    {
        QTest::addColumn<int>("code");
        for (int code = 0; code <= 21; ++code)
            QTest::addRow("%d", code) << code;
        // Unlike the playback, search and download records, a live record does not turn an unknown
        // code into 0: 99 stays 99.
        QTest::addRow("unknown") << 99;
    }

    void liveCodes()
    {
        QFETCH(int, code);
        Lumivue::PreviewNotifyInfo info;
        info.iCode = code;
        info.iCameraID = 7;
        info.strText = "text";
        info.iErrorModule = 1;
        info.iErrorCode = 1111;
        const CLiveViewEvent event(&info);
        QCOMPARE(event.GetType(), code);
        QCOMPARE(event.GetCameraID(), 7);
        QCOMPARE(event.GetText(), std::string("text"));
        QCOMPARE(event.GetErrorModule(), 1);
        QCOMPARE(event.GetErrorCode(), 1111);
    }

    void fileInfoFlagIsTheCreatorsOnly()
    {
        CPlaybackRemoteEvent event(23);
        event.SetFileInfoFlag(true);
        // Queued delivery hands over copies, so a flag set before the emit must survive the copy
        // constructor.
        const CPlaybackRemoteEvent copy(event);
        QVERIFY(copy.GetFileInfoFlag());
        QCOMPARE(copy.GetType(), 23);
    }

    void nullNotificationGivesDefaults()
    {
        // The cast selects the notification constructor. The results equal those of default
        // records, including the 1 for live.
        QCOMPARE(CPlaybackRemoteEvent(static_cast<const Retrova::PlaybackNotifyInfo*>(nullptr)).GetType(), 0);
        QCOMPARE(CSearchFileEvent(static_cast<const Retrova::SearchNotifyInfo*>(nullptr)).GetType(), 0);
        QCOMPARE(CLiveViewEvent(static_cast<const Lumivue::PreviewNotifyInfo*>(nullptr)).GetType(), 1);
    }

    // Library threads emit; the slots run on the receiver's thread with their own copy.
    void queuedAcrossThreads()
    {
        QThread thread;
        CEmitter emitter;
        // The connections below use Qt's automatic type, which compares threads at the moment of
        // the emit. With the emitter on the worker thread, delivery is queued.
        emitter.moveToThread(&thread);
        CReceiver receiver;
        connect(&emitter, &CEmitter::SignalPlaybackEvent, &receiver, &CReceiver::OnPlaybackEvent);
        // The receivers' string-based connections use the names they register.
        qRegisterMetaType<CSearchFileEvent>("CSearchFileEvent");
        // Without a registered name Qt cannot queue the argument and drops the call, and the wait
        // below would time out.
        qRegisterMetaType<CLiveViewEvent>("CLiveViewEvent");
        // A mismatch in these texts is found only at run time, so the result is checked; the
        // pointer-based connect is checked by the compiler.
        QVERIFY(connect(&emitter, SIGNAL(SignalSearchFileEvent(CSearchFileEvent)), &receiver,
                        SLOT(OnSearchFileEvent(CSearchFileEvent))));
        QVERIFY(connect(&emitter, SIGNAL(SignalUpdateLiveViewState(CLiveViewEvent)), &receiver,
                        SLOT(OnUpdateLiveViewState(CLiveViewEvent))));
        connect(&thread, &QThread::started, &emitter, &CEmitter::EmitAll);
        thread.start();
        // Runs the event loop while it waits. The queued slots need that loop, since they are
        // delivered on this thread.
        QTRY_COMPARE(receiver.m_threads.size(), 3);
        // The thread must have finished before the local objects go: destroying a QThread that
        // still runs aborts the program.
        thread.quit();
        QVERIFY(thread.wait());
        for (QThread* pThread : receiver.m_threads)
            QCOMPARE(pThread, QThread::currentThread());

        QCOMPARE(receiver.m_playback.GetType(), 17);
        QVERIFY(receiver.m_playback.IsPlayFlag());
        QCOMPARE(receiver.m_playback.GetFilePath(), std::string("/tmp/clip.mp4"));
        QCOMPARE(receiver.m_playback.GetFileEndTime(), int64_t(1700000060));
        QCOMPARE(receiver.m_playback.GetCameraInfo().strCameraName, std::string("Gate"));
        QCOMPARE(receiver.m_playback.GetErrorCode(), 9);
        QCOMPARE(receiver.m_search.GetType(), 3);
        QCOMPARE(receiver.m_search.GetErrorCode(), 17);
        QCOMPARE(receiver.m_live.GetType(), 4);
        QCOMPARE(receiver.m_live.GetText(), std::string("/tmp/record.mp4"));
    }
};

// Needs no display, but still creates the application object for the event loop used by the queued
// test.
QTEST_GUILESS_MAIN(TestPlayWindowEvents)
#include "tst_PlayWindowEvents.moc"
