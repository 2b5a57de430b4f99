// The preview library stand-in: its thread, its callbacks, frames shown in a window, PTZ, url streams.

#include <lumivue/FishEyePTZCtrlStream.h>
#include <lumivue/FishEyeSimulation.h>
#include <lumivue/PTZCtrlStream.h>
#include <lumivue/PreviewICamera.h>
#include <lumivue/PreviewObserver.h>
#include <lumivue/PreviewStreamCycle.h>
#include <lumivue/SHAEncrypt.h>
#include <lumivue/Simulation.h>

#include <calyxdesk/Simulation.h>
#include <corvel/LastError.h>
#include <corvel/Simulation.h>
#include <gdi/Simulation.h>
#include <mediakit/FrameStamp.h>
#include <mediakit/MediaDecoder.h>
#include <mediakit/StampReader.h>
#include <sonivar/PlayerTypes.h>
#include <tessarel/Simulation.h>

#include <MediaFixtures.h>
#include <StampedVideo.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QLabel>
#include <QTcpServer>
#include <QTcpSocket>
#include <QRegularExpression>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

using namespace Lumivue;

namespace {

constexpr int kStreamCode = 100;
// As long as QTRY_VERIFY waits.
constexpr int kPaintWaitMs = 5000;
// Paints that show a started preview has reached its window.
constexpr int kShownPaints = 3;

// Cameras 1 and 2 are two channels of the same device {D1}, while camera 3 has device {D2} to
// itself. The tests name cameras by these ids, so an id changed here has to change in Camera() and
// SetMedia() calls too.
const char* const kSite = R"({
  "cameras": [
    { "id": 1, "name": "Gate", "deviceCategory": 101, "deviceGuid": "{D1}", "deviceName": "NVR", "channel": 1 },
    { "id": 2, "name": "Roof", "deviceCategory": 101, "deviceGuid": "{D1}", "deviceName": "NVR", "channel": 2 },
    { "id": 3, "name": "Dock", "deviceCategory": 101, "deviceGuid": "{D2}", "deviceName": "Encoder", "channel": 1 }
  ] })";

// Looks the camera up in the site that init() loaded. SetMedia() uses the result unchecked, so an
// id passed there must be one of those in kSite.
calyxdesk::Simulation::CSimCamera* Camera(int iID)
{
    return Tessarel::Simulation::FindCamera(iID);
}

void SetMedia(int iID, int iWidth, int iHeight, int iFps, bool bThermal = false, const std::string& strUrl = {},
              bool bStamp = false)
{
    calyxdesk::Simulation::CameraMedia media;
    media.iWidth = iWidth;
    media.iHeight = iHeight;
    media.iFps = iFps;
    media.bThermal = bThermal;
    media.strUrl = strUrl;
    media.bStamp = bStamp;
    Camera(iID)->SetMedia(media);
}

// Records every notification with the thread it came on.
class CRecordingObserver : public CPreviewObserver
{
public:
    // Keeps a copy of the notification rather than the pointer, so an entry can be read long after
    // the call that brought it.
    struct Entry
    {
        PreviewNotifyInfo info;
        std::thread::id thread;
    };

    // The hook runs before the lock is taken, so a hook that blocks or sleeps does not keep the
    // test from reading the entries. The entry is stored after the hook has returned, so Count()
    // covers calls whose hook is done.
    void OnPreviewNotify(const PreviewNotifyInfo* pInfo) override
    {
        if (m_onNotify)
            m_onNotify(*pInfo);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_entries.push_back({*pInfo, std::this_thread::get_id()});
    }

    // Hands out a copy made under the lock, so a test can walk the entries while the library
    // thread appends more.
    std::vector<Entry> Entries() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_entries;
    }
    // Takes no lock of its own, because Entries() takes it and a std::mutex must not be locked
    // twice by one thread.
    std::vector<int> Codes() const
    {
        std::vector<int> codes;
        for (const Entry& e : Entries())
            codes.push_back(e.info.iCode);
        return codes;
    }
    int Count() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return int(m_entries.size());
    }
    bool Has(int iCode) const
    {
        // The copy is held in a local because both iterators have to come from the same vector;
        // two calls of Codes() would give two.
        const std::vector<int> codes = Codes();
        return std::find(codes.begin(), codes.end(), iCode) != codes.end();
    }
    // The hook is not guarded by the mutex. Set it before StartPreview, as the tests here do, or
    // the library thread may read it while it is being replaced.
    void OnNotify(std::function<void(const PreviewNotifyInfo&)> f) { m_onNotify = std::move(f); }

private:
    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
    std::function<void(const PreviewNotifyInfo&)> m_onNotify;
};

// Counts callback calls, flags one running, and may make each call last a while.
struct CallbackProbe
{
    // All fields are atomic, since callbacks write them while the test thread reads them. The port
    // and the rule count start below zero, which tells a value that was stored from one that was
    // not.
    std::atomic<int> iCalls{0};
    std::atomic<int> iRunning{0};
    std::atomic<int> iSlowMs{0};
    std::atomic<int> iPort{-2};
    std::atomic<unsigned> uLength{0};
    std::atomic<int> iRuleCount{-1};

    // iRunning goes up before the sleep and comes down in Leave(), so a removal that returned
    // without waiting for a running call would leave it at 1 for the test to see.
    void Enter()
    {
        ++iRunning;
        ++iCalls;
        if (iSlowMs)
            std::this_thread::sleep_for(std::chrono::milliseconds(iSlowMs.load()));
    }
    void Leave() { --iRunning; }
};

// Draws nothing. The port is stored before Enter() raises iCalls, so a test that has seen iCalls
// grow can rely on iPort being set.
void DrawProbe(int iPort, HDC, void* pUser)
{
    auto* pProbe = static_cast<CallbackProbe*>(pUser);
    pProbe->iPort = iPort;
    pProbe->Enter();
    pProbe->Leave();
}

// Draws a filled green box at the top left of the picture below the stamp.
void DrawBox(int, HDC hDC, void* pUser)
{
    // The probe brackets the whole drawing, so a test that sees iRunning at 0 knows that the brush
    // and the device context are no longer in use by this call.
    auto* pProbe = static_cast<CallbackProbe*>(pUser);
    pProbe->Enter();
    HBRUSH hBrush = CreateSolidBrush(RGB(0, 255, 0));
    HGDIOBJ hOld = SelectObject(hDC, hBrush);
    // With the null pen the rectangle gets no outline, so the area is the brush colour throughout.
    // It spans x 100 to 300 and y 200 to 400; the test samples its centre, (200, 300).
    HGDIOBJ hOldPen = SelectObject(hDC, GetStockObject(NULL_PEN));
    Rectangle(hDC, 100, 200, 300, 400);
    // The old pen and brush go back before the new brush is deleted, because a GDI object must not
    // be deleted while it is selected into a device context. The drawing test expects zero live
    // objects at its end.
    SelectObject(hDC, hOldPen);
    SelectObject(hDC, hOld);
    DeleteObject(hBrush);
    pProbe->Leave();
}

// Stores what the block says before Enter() counts the call, so a test waiting on iCalls reads
// finished values. A null info is recorded as length 0, and without data iRuleCount keeps its old
// value.
void ThermometryProbe(int iPort, ThermometricDataInfo* pInfo, void* pUser)
{
    auto* pProbe = static_cast<CallbackProbe*>(pUser);
    pProbe->iPort = iPort;
    pProbe->uLength = pInfo ? pInfo->uLength : 0;
    if (pInfo && pInfo->pData)
        pProbe->iRuleCount = pInfo->pData[71];
    pProbe->Enter();
    pProbe->Leave();
}

// Frames painted into windows, by window.
class CPaintLog
{
public:
    // The hook holds a bare this pointer and there is one hook for the process, so a second log
    // would take the paints away from the first. The destructor clears the hook before the members
    // go.
    CPaintLog()
    {
        Simulation::SetFramePaintedHook([this](const Simulation::FramePainted& painted) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_painted.push_back(painted);
        });
    }
    ~CPaintLog() { Simulation::SetFramePaintedHook({}); }

    // Counts since the log was made, which is once per test, and for one window, so several
    // previews can paint at the same time without disturbing each other's numbers.
    int Count(WId hWnd) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return int(std::count_if(m_painted.begin(), m_painted.end(),
                                 [hWnd](const Simulation::FramePainted& p) { return p.hWnd == hWnd; }));
    }
    // Waits until the window has had more than iMore paints beyond those it has had now.
    bool WaitForMore(WId hWnd, int iMore, int iTimeoutMs = kPaintWaitMs) const
    {
        // With 10 paints so far and iMore 3 the target is 13 and the wait ends at 14, so four new
        // paints are needed. Tests use the surplus to get past a frame that was already on its way
        // when they changed something.
        const int iTarget = Count(hWnd) + iMore;
        // qWaitFor keeps the event loop turning, which a plain sleep would not do; the widgets
        // need it to paint.
        return QTest::qWaitFor([&] { return Count(hWnd) > iTarget; }, iTimeoutMs);
    }
    std::vector<Simulation::FramePainted> All() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_painted;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Simulation::FramePainted> m_painted;
};

// A tile: a window with a live label inside, as the play window lays it out.
struct Tile
{
    QWidget window;
    QLabel* pLive = nullptr;

    // The label sits 10 pixels in from the left and top of a window that is 20 pixels larger each
    // way. Tests grab the window, not the label, hence the "10 +" in their pixel positions.
    explicit Tile(QSize size = QSize(640, 360))
    {
        window.resize(size + QSize(20, 20));
        pLive = new QLabel(&window);
        pLive->setGeometry(QRect(QPoint(10, 10), size));
        window.show();
    }
    // winId() makes the label a native window if it is not one yet, so call this on the GUI
    // thread. A test that works from other threads takes the handle first.
    WId Handle() { return pLive->winId(); }
};

// Gives the mean over sampled pixels of the red, green and blue differences added up, so it runs
// from 0 to 765; the threshold of 10 in the tests is a little over 3 per channel. Two images with
// no sampled pixel in common count as equal.
double MeanDifference(const QImage& a, const QImage& b)
{
    double dSum = 0;
    int iCount = 0;
    // The time stamp changes from frame to frame even when the picture stands still. Starting
    // below its band, plus a tenth of the height (38 rows for a 380 row grab), keeps it out of the
    // comparison.
    const int iTop = MediaKit::FrameStamp::BandHeight(a.height()) + a.height() / 10;
    for (int y = iTop; y < std::min(a.height(), b.height()); y += 3)
        for (int x = 0; x < std::min(a.width(), b.width()); x += 3) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            dSum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
            ++iCount;
        }
    return iCount ? dSum / iCount : 0;
}

} // namespace

class tst_Lumivue : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void notificationsOnTheLibraryThreadInOrder();
    void startNeedsCameraAndWindow_data();
    void startNeedsCameraAndWindow();
    void injectedFailureFailsTheNextCall();
    void noObserverCallAfterSyncUnregister();
    void noDrawCallAfterRemovalStopOrDelete_data();
    void noDrawCallAfterRemovalStopOrDelete();
    void thermometryBlockOfAThermalCamera();
    void drawingCallbackDrawsOnTheShownFrame();
    void temperatureReadOut_data();
    void temperatureReadOut();
    void liveFramesInTheWindowCarryStampsOfNow();
    void nothingShownAfterStop();
    void shownFramesReuseTheirBuffers();
    void stoppedNoticeArrivesBeforeStopReturns();
    void ptzStreamsMoveThePicture();
    void ptzViewSourceWins();
    void shapesAreDrawnOverThePicture();
    void eagleEyeSoftViewTurnsThePicture();
    void ptzStreamWithoutCameraFails();
    void fishEyePresetsAndPatrols();
    void cycleStepsThroughValidCameras();
    void shaDigests_data();
    void shaDigests();
    void snapshotWritesTheShownFrame();
    void recordingWritesWhatTheWindowShows();
    void urlStreamShowsFramesAndReconnects();
    void urlPictureIsShownAsSent_data();
    void urlPictureIsShownAsSent();
    void leapingTimeStampsKeepThePictureGoing_data();
    void leapingTimeStampsKeepThePictureGoing();
    void fileEndComesAfterItsLastFrame();
    void urlRecordingCopiesTheStream();
    void stopNeverWaitsForADeadNetwork();
    void streamFailuresSayWhatIsWrong_data();
    void streamFailuresSayWhatIsWrong();
    void displayTurnedWhileStartingAndStopping();

private:
    // Starts the camera into the tile; true once the tile has been painted a few times.
    bool StartShown(CPreviewICamera& preview, Tile& tile, calyxdesk::ICamera* pCamera);

    // Exists from init() to cleanup(). The log has to be gone before the next one is made, see
    // cleanup().
    std::unique_ptr<CPaintLog> m_pPaints;
    // One directory for all tests. Each test that writes uses its own name below it (shots,
    // records, url-records, ending.mp4), so it cannot pick up a file of another.
    QTemporaryDir m_dir;
};

// The site has to be loaded first, because SetMedia() looks the cameras up in it. Camera 1 has a
// picture twice as wide and high as the default tile, camera 2 is the thermal one, and 25 frames a
// second puts frames 40 ms apart.
void tst_Lumivue::init()
{
    QString strError;
    QVERIFY2(Tessarel::Simulation::LoadSite(kSite, &strError), qPrintable(strError));
    SetMedia(1, 1280, 720, 25);
    SetMedia(2, 640, 360, 25, true);
    SetMedia(3, 640, 360, 25);
    Simulation::ResetPtzState();
    Simulation::SetPtzViewSource({});
    Simulation::ClearPtzCalls();
    m_pPaints = std::make_unique<CPaintLog>();
}

void tst_Lumivue::cleanup()
{
    // Must happen before the next init(). There the new log is built before the old pointer is
    // replaced, so an old log still alive would be destroyed last and its destructor would clear
    // the hook the new one had just set.
    m_pPaints.reset();
    Simulation::SetPtzViewSource({});
}

// Sets the camera, starts, then waits for a fourth paint of the tile. Paints are counted from the
// start of the test, so this suits the first start in a tile; after an earlier start the old
// paints would satisfy it at once.
bool tst_Lumivue::StartShown(CPreviewICamera& preview, Tile& tile, calyxdesk::ICamera* pCamera)
{
    preview.SetParam(pCamera);
    if (!preview.StartPreview(tile.Handle(), kStreamCode))
        return false;
    return QTest::qWaitFor([&] { return m_pPaints->Count(tile.Handle()) > kShownPaints; }, kPaintWaitMs);
}

// Checks that codes come in the order they were raised, on one thread that is not the caller's,
// and that StartPreview does not call back before it returns.
void tst_Lumivue::notificationsOnTheLibraryThreadInOrder()
{
    Tile tile;
    CPreviewICamera preview;
    CRecordingObserver observer;
    QVERIFY(preview.RegisterObserver(&observer));
    QVERIFY(preview.SetParam(Camera(1)));

    // The started code waits for the test to pass this point: a library that called
    // back inside StartPreview would hold the test up here and fail below.
    std::mutex gate;
    // The condition variable works with bReturned, which is read and written under gate. The flag
    // is needed because the started code may arrive after notify_all(), when there is no wake-up
    // left to catch.
    std::condition_variable opened;
    bool bReturned = false;
    std::atomic<bool> bSawReturned{false};
    observer.OnNotify([&](const PreviewNotifyInfo& info) {
        if (info.iCode != PREVIEW_STARTED)
            return;
        std::unique_lock<std::mutex> lock(gate);
        // wait_for returns the value of the predicate, so after five seconds without the flag
        // bSawReturned is false. That ends a callback made inside StartPreview with a failed check
        // instead of a hang.
        bSawReturned = opened.wait_for(lock, std::chrono::seconds(5), [&] { return bReturned; });
    });
    QVERIFY(preview.StartPreview(tile.Handle(), kStreamCode));
    {
        std::lock_guard<std::mutex> lock(gate);
        bReturned = true;
    }
    opened.notify_all();
    QVERIFY(preview.IsPreview());

    // The error code is ten times the notification code, so code 16 carries 160 and the check at
    // the end can tell that the fields stayed with their own notification.
    for (int iCode : {3, 9, 10, 16})
        Simulation::InjectNotification(&preview, PreviewNotifyInfo{iCode, 1, "injected", 2, iCode * 10});
    // The picture notice depends on when the first frame is shown and can fall anywhere among the
    // injected codes. It is waited for here, before the stop, and left out of the order that is
    // compared.
    QTRY_VERIFY_WITH_TIMEOUT(observer.Has(16) && observer.Has(PREVIEW_PICTURE_SHOWN), 10000);
    QVERIFY(preview.StopPreview());
    QTRY_VERIFY(observer.Has(PREVIEW_STOPPED));
    // After this returns, the hook can no longer touch the locals it captured by reference, and
    // the list of entries is final.
    QVERIFY(preview.SyncUnregisterObserver(&observer));

    QVERIFY(bSawReturned);
    const auto entries = observer.Entries();
    std::vector<int> order;
    for (const auto& e : entries) {
        // The first entry sets the thread that all the others must match, and none may be the
        // test's own.
        QVERIFY(e.thread != std::this_thread::get_id());
        QCOMPARE(e.thread, entries.front().thread);
        QCOMPARE(e.info.iCameraID, 1);
        if (e.info.iCode != PREVIEW_PICTURE_SHOWN)
            order.push_back(e.info.iCode);
    }
    QCOMPARE(order, (std::vector<int>{PREVIEW_STARTED, 3, 9, 10, 16, PREVIEW_STOPPED}));
    const auto injected = std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.info.iCode == 16; });
    QCOMPARE(injected->info.iErrorModule, 2);
    QCOMPARE(injected->info.iErrorCode, 160);
    QCOMPARE(injected->info.strText, std::string("injected"));
}

void tst_Lumivue::startNeedsCameraAndWindow_data()
{
    QTest::addColumn<int>("cameraID");   // 0: none set
    QTest::addColumn<bool>("window");
    QTest::addColumn<int>("errorCode");
    QTest::newRow("no camera") << 0 << true << int(PREVIEW_ERROR_NO_CAMERA);
    QTest::newRow("no window") << 1 << false << int(PREVIEW_ERROR_NO_WINDOW);
}

void tst_Lumivue::startNeedsCameraAndWindow()
{
    QFETCH(int, cameraID);
    QFETCH(bool, window);
    QFETCH(int, errorCode);
    Tile tile;
    CPreviewICamera preview;
    CRecordingObserver observer;
    preview.RegisterObserver(&observer);
    // Row value 0 skips SetParam, so the preview has no camera at all. The other row gives the
    // camera but passes 0 as the window.
    if (cameraID)
        preview.SetParam(Camera(cameraID));
    // Cleared first, so the module and code read below can only come from the failed start and not
    // from an earlier test.
    Corvel::ClearLastError();
    QVERIFY(!preview.StartPreview(window ? tile.Handle() : 0, kStreamCode));
    QVERIFY(!preview.IsPreview());
    int iModule = 0, iCode = 0;
    Corvel::GetLastError(iModule, iCode);
    QCOMPARE(iModule, int(PREVIEW_MODULE_PREVIEW));
    QCOMPARE(iCode, errorCode);
    // There is nothing to stop after a failed start, so StopPreview reports false. The observer
    // must have heard nothing from either call.
    QVERIFY(!preview.StopPreview());
    preview.SyncUnregisterObserver(&observer);
    QCOMPARE(observer.Count(), 0);
}

void tst_Lumivue::injectedFailureFailsTheNextCall()
{
    Tile tile;
    CPreviewICamera preview;
    preview.SetParam(Camera(1));
    // The failure belongs to this preview object and carries a module and a code, which the failed
    // call then leaves as the last error.
    Simulation::FailNextCall(&preview, 1, 1111);
    Corvel::ClearLastError();
    QVERIFY(!preview.StartPreview(tile.Handle(), kStreamCode));
    int iModule = 0, iCode = 0;
    Corvel::GetLastError(iModule, iCode);
    QCOMPARE(iModule, 1);
    QCOMPARE(iCode, 1111);
    // Only the next call: the one after it works.
    QVERIFY(preview.StartPreview(tile.Handle(), kStreamCode));
    // The same mechanism on another method: OpenSound fails once, the next try works, and the
    // running preview is not affected.
    Simulation::FailNextCall(&preview, 2, 7);
    QVERIFY(!preview.OpenSound());
    QVERIFY(preview.OpenSound());
    QVERIFY(preview.IsOpenSound());
}

void tst_Lumivue::noObserverCallAfterSyncUnregister()
{
    Tile tile;
    CPreviewICamera preview;
    CRecordingObserver leaving;
    CRecordingObserver staying;
    std::atomic<int> iInside{0};
    // The 2 ms inside the callback make it likely that the unregistering meets a call in progress,
    // which is the case under test. iInside shows whether one was cut loose.
    leaving.OnNotify([&](const PreviewNotifyInfo&) {
        ++iInside;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        --iInside;
    });
    preview.RegisterObserver(&leaving);
    preview.RegisterObserver(&staying);
    preview.SetParam(Camera(1));
    QVERIFY(preview.StartPreview(tile.Handle(), kStreamCode));

    // A stream of notifications from another thread while the observer leaves.
    std::atomic<bool> bFlood{true};
    // The flood goes through the same preview from a thread of its own, so notifications keep
    // being raised all through the unregistering on the test thread.
    std::thread flood([&] {
        while (bFlood) {
            Simulation::InjectNotification(&preview, PreviewNotifyInfo{11, 1, {}, 0, 0});
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    // Shows that the observer was really being called before it leaves; otherwise the silence
    // afterwards would prove nothing.
    QTRY_VERIFY(leaving.Count() > 20);
    QVERIFY(preview.SyncUnregisterObserver(&leaving));
    // A SyncUnregisterObserver that returned while the callback slept would leave 1 here.
    QCOMPARE(iInside.load(), 0);
    const int iAfter = leaving.Count();
    const int iStaying = staying.Count();
    // The second observer serves as the clock. Once it has had more than 50 further notifications,
    // an unchanged count on the first means it was left out, not that the stream had dried up.
    QTRY_VERIFY(staying.Count() > iStaying + 50);
    bFlood = false;
    flood.join();
    QCOMPARE(leaving.Count(), iAfter);
    // Unregistering an observer that is no longer registered reports false.
    QVERIFY(!preview.SyncUnregisterObserver(&leaving));
    // The observers are declared after the preview and so are destroyed before it. This one has to
    // be taken out while it still exists.
    preview.SyncUnregisterObserver(&staying);
}

void tst_Lumivue::noDrawCallAfterRemovalStopOrDelete_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("RegisterDrawFun(null)") << "remove";
    QTest::newRow("StopPreview") << "stop";
    QTest::newRow("delete") << "delete";
}

void tst_Lumivue::noDrawCallAfterRemovalStopOrDelete()
{
    QFETCH(QString, how);
    Tile tile;
    // Held by pointer so that the "delete" row can destroy the preview in the middle of the test.
    auto pPreview = std::make_unique<CPreviewICamera>();
    CallbackProbe probe;
    probe.iSlowMs = 15; // the removal meets a call running
    pPreview->SetParam(Camera(1));
    QVERIFY(pPreview->StartPreview(tile.Handle(), kStreamCode));
    QVERIFY(pPreview->RegisterDrawFun(&DrawProbe, &probe));
    QTRY_VERIFY(probe.iCalls > 5);
    QCOMPARE(probe.iPort.load(), pPreview->GetPlayPort());

    // Another preview keeps running: its frames show that time passes.
    CPreviewICamera witness;
    // The preview under test may be stopped or gone, so it cannot serve to measure time. This
    // second one, on the same camera but in its own tile, can.
    witness.SetParam(Camera(1));
    Tile witnessTile;
    QVERIFY(witness.StartPreview(witnessTile.Handle(), kStreamCode));

    // Three ways to end the drawing, one promise: when the call returns, no draw callback is
    // running and none will start.
    if (how == QLatin1String("remove"))
        QVERIFY(pPreview->RegisterDrawFun(nullptr, nullptr));
    else if (how == QLatin1String("stop"))
        QVERIFY(pPreview->StopPreview());
    else
        pPreview.reset();
    // Each probe call lasts at least 15 ms, so a removal that did not wait would very likely be
    // caught with iRunning at 1.
    QCOMPARE(probe.iRunning.load(), 0);
    const int iCalls = probe.iCalls;
    const int64_t iWitness = Simulation::FramesDelivered(&witness);
    // Eleven more frames at 40 ms each are about 0.44 s, ample time for a stray draw call to show
    // up in iCalls.
    QTRY_VERIFY(Simulation::FramesDelivered(&witness) > iWitness + 10);
    QCOMPARE(probe.iCalls.load(), iCalls);
    if (pPreview && how == QLatin1String("remove"))
        QVERIFY(Simulation::FramesDelivered(pPreview.get()) > 0);
}

void tst_Lumivue::thermometryBlockOfAThermalCamera()
{
    Tile tile;
    CPreviewICamera preview;
    CallbackProbe probe;
    preview.SetParam(Camera(2));
    QVERIFY(!preview.RegisterThermometricDataFun(0, &ThermometryProbe, &probe)); // not previewing
    QVERIFY(preview.StartPreview(tile.Handle(), kStreamCode));
    // The port has to be that of the running preview; one that is 1000 off is refused.
    QVERIFY(!preview.RegisterThermometricDataFun(preview.GetPlayPort() + 1000, &ThermometryProbe, &probe));
    QVERIFY(preview.RegisterThermometricDataFun(preview.GetPlayPort(), &ThermometryProbe, &probe));
    QTRY_VERIFY(probe.iCalls > 3);
    QCOMPARE(probe.uLength.load(), kThermometricDataLength);
    QCOMPARE(probe.iRuleCount.load(), 2);
    QCOMPARE(probe.iPort.load(), preview.GetPlayPort());
    // Slows the callback down just before it is removed, so the removal meets a running call, as
    // in the draw callback test.
    probe.iSlowMs = 10;
    // A null function removes the callback. As with RegisterDrawFun, this returns after a running
    // call has ended.
    QVERIFY(preview.RegisterThermometricDataFun(preview.GetPlayPort(), nullptr, nullptr));
    QCOMPARE(probe.iRunning.load(), 0);
    const int iCalls = probe.iCalls;
    const int64_t iFrames = Simulation::FramesDelivered(&preview);
    // The preview itself keeps running here, so its own frames can show that time passes without a
    // further callback.
    QTRY_VERIFY(Simulation::FramesDelivered(&preview) > iFrames + 10);
    QCOMPARE(probe.iCalls.load(), iCalls);

    // A camera that is not thermal sends no block.
    CPreviewICamera plain;
    CallbackProbe plainProbe;
    plain.SetParam(Camera(1));
    Tile plainTile;
    QVERIFY(plain.StartPreview(plainTile.Handle(), kStreamCode));
    QVERIFY(plain.RegisterThermometricDataFun(plain.GetPlayPort(), &ThermometryProbe, &plainProbe));
    // Without waiting for frames first, zero calls could simply mean that nothing had been
    // delivered yet.
    QTRY_VERIFY(Simulation::FramesDelivered(&plain) > 10);
    QCOMPARE(plainProbe.iCalls.load(), 0);
}

// The rule type decides which temperature is checked: type 1 reads the maximum, the others the
// current value. The "elsewhere" row has a wide range because it only asks for a plausible reading
// away from both rules.
void tst_Lumivue::temperatureReadOut_data()
{
    QTest::addColumn<int>("cameraID");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<bool>("present");
    QTest::addColumn<int>("ruleType");
    QTest::addColumn<float>("low");    // the value read: current for a point, maximum for a region
    QTest::addColumn<float>("high");
    QTest::newRow("point rule") << 2 << QPointF(0.7, 0.3) << true << 3 << 36.6f << 37.6f;
    QTest::newRow("region rule") << 2 << QPointF(0.3, 0.35) << true << 1 << 48.5f << 49.5f;
    QTest::newRow("elsewhere") << 2 << QPointF(0.9, 0.9) << true << 3 << 10.0f << 60.0f;
    QTest::newRow("not thermal") << 1 << QPointF(0.5, 0.5) << false << 0 << 0.0f << 0.0f;
}

void tst_Lumivue::temperatureReadOut()
{
    QFETCH(int, cameraID);
    QFETCH(QPointF, point);
    QFETCH(bool, present);
    QFETCH(int, ruleType);
    QFETCH(float, low);
    QFETCH(float, high);
    Tile tile;
    CPreviewICamera preview;
    preview.SetParam(Camera(cameraID));
    Sonivar::TemperatureData record;
    // Without a running preview there is no frame to read a temperature from, so the call fails.
    // The wait for a first frame after the start is there for the same reason.
    QVERIFY(!preview.GetTemperatureData(record, 640, 360, float(point.x()), float(point.y())));
    QVERIFY(preview.StartPreview(tile.Handle(), kStreamCode));
    QTRY_VERIFY(Simulation::FramesDelivered(&preview) > 0);
    // Values no read gives, so that each field is seen written.
    record.fMaxTemperature = record.fCurrentTemperature = -1.f;
    record.iUnit = record.iRuleType = -1;
    // Set to the opposite of what the row expects, so a call that leaves the flag alone fails the
    // comparison.
    record.bFlag = !present;
    // The call succeeds for the camera that is not thermal as well. What tells the two apart is
    // bFlag in the record, not the return value.
    QVERIFY(preview.GetTemperatureData(record, 640, 360, float(point.x()), float(point.y())));
    QCOMPARE(record.bFlag, present);
    QCOMPARE(record.iRuleType, ruleType);
    QCOMPARE(record.iUnit, 0);
    const float fValue = ruleType == 1 ? record.fMaxTemperature : record.fCurrentTemperature;
    QVERIFY2(fValue >= low && fValue <= high, qPrintable(QString::number(fValue)));
}

void tst_Lumivue::drawingCallbackDrawsOnTheShownFrame()
{
    // The tile has the size of camera 1's picture, so nothing is scaled and the box lands on the
    // same pixel positions in the window.
    Tile tile(QSize(1280, 720));
    CPreviewICamera preview;
    CallbackProbe probe;
    preview.SetParam(Camera(1));
    QVERIFY(preview.StartPreview(tile.Handle(), kStreamCode));
    QVERIFY(preview.RegisterDrawFun(&DrawBox, &probe));
    QTRY_VERIFY(probe.iCalls > 3);
    // The callback draws on a frame before that frame is shown, so a few more paints have to pass
    // before the grab is sure to contain the box.
    QVERIFY(m_pPaints->WaitForMore(tile.Handle(), 2));
    const QImage shot = tile.window.grab().toImage();
    // The window shows the picture 1:1 at (10, 10).
    QCOMPARE(QColor(shot.pixel(10 + 200, 10 + 300)), QColor(0, 255, 0));
    // A point at the same height but to the right of the box, which ends at x 300. It rules out a
    // window that is green all over.
    QVERIFY(QColor(shot.pixel(10 + 600, 10 + 300)) != QColor(0, 255, 0));
    QVERIFY(preview.RegisterDrawFun(nullptr, nullptr));
    // The removal above has waited for a running call, so whatever the callbacks opened or created
    // must have been given back by now.
    QCOMPARE(Gdi::Simulation::OpenDCCount(), 0);
    QCOMPARE(Gdi::Simulation::LiveObjectCount(), 0);
}

void tst_Lumivue::liveFramesInTheWindowCarryStampsOfNow()
{
    Tile tile;
    CPreviewICamera preview;
    preview.SetParam(Camera(1));
    // Taken before the start, and i64Grabbed after the grab, so the stamp in the picture has to
    // lie between the two.
    const int64_t i64Start = QDateTime::currentMSecsSinceEpoch();
    QVERIFY(preview.StartPreview(tile.Handle(), kStreamCode));
    QTRY_VERIFY_WITH_TIMEOUT(m_pPaints->Count(tile.Handle()) > 5, 10000);

    // The window's own updates off, as the play window has them while live view runs.
    tile.pLive->setUpdatesEnabled(false);
    QVERIFY(m_pPaints->WaitForMore(tile.Handle(), 5));

    const QImage shot = tile.window.grab().toImage();
    const int64_t i64Grabbed = QDateTime::currentMSecsSinceEpoch();
    const auto stamps = MediaKit::CStampReader::Read(shot);
    QCOMPARE(int(stamps.size()), 1);
    QCOMPARE(stamps[0].iCameraID, 1);
    QVERIFY(stamps[0].i64Ms >= i64Start && stamps[0].i64Ms <= i64Grabbed);
    // 500 ms are twelve frames at 40 ms. A window that stopped repainting, for instance because
    // its updates are off, would go beyond that.
    QVERIFY2(i64Grabbed - stamps[0].i64Ms < 500, "the window shows an old frame");
    const QRect live = tile.pLive->geometry();
    // The stamp must lie where the label lies: x and y from 8 to 12 for a label at (10, 10), and a
    // width from 632 to 648 for one 640 wide.
    QVERIFY2(std::abs(stamps[0].rect.x() - live.x()) <= 2 && std::abs(stamps[0].rect.y() - live.y()) <= 2
                 && std::abs(stamps[0].rect.width() - live.width()) <= 8,
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(stamps[0].rect.x()).arg(stamps[0].rect.y())
                            .arg(stamps[0].rect.width()).arg(stamps[0].rect.height())));

    // The frames shown come from the frame grid of the camera, in order.
    int64_t i64Last = 0;
    for (const auto& painted : m_pPaints->All()) {
        if (painted.hWnd != tile.Handle())
            continue;
        QCOMPARE(painted.iCameraID, 1);
        // 25 frames a second put frame times on multiples of 40 ms.
        QCOMPARE(painted.i64FrameMs % 40, qint64(0));
        // Equal times are allowed, because the same frame may be painted twice; going back in time
        // is not.
        QVERIFY(painted.i64FrameMs >= i64Last);
        i64Last = painted.i64FrameMs;
    }
    int iWidth = 0, iHeight = 0;
    QVERIFY(preview.GetPictureSize(iWidth, iHeight));
    // The size reported is that of the camera's picture, not of the 640x360 tile it is shown in.
    QCOMPARE(QSize(iWidth, iHeight), QSize(1280, 720));

    // Digital zoom shows a part of the picture: the stamp leaves the window.
    QVERIFY(preview.SetDisplayRegion(0.25f, 0.25f, 0.75f, 0.75f));
    QVERIFY(m_pPaints->WaitForMore(tile.Handle(), 3));
    QCOMPARE(int(MediaKit::CStampReader::Read(tile.window.grab().toImage()).size()), 0);
}

// Whatever the stop said comes before it returns: nothing reaches an observer afterwards.
void tst_Lumivue::stoppedNoticeArrivesBeforeStopReturns()
{
    Tile tile;
    // Declared before the preview, so it outlives the preview even if a check ends the test early.
    CRecordingObserver observer;
    CPreviewICamera preview;
    preview.RegisterObserver(&observer);
    preview.SetParam(Camera(1));
    // Counts over all rounds so far, so round 7 expects exactly 7: one picture notice for each
    // start, neither missing nor doubled.
    auto shown = [&] {
        const std::vector<int> codes = observer.Codes();
        return std::count(codes.begin(), codes.end(), int(PREVIEW_PICTURE_SHOWN));
    };
    for (int iRound = 1; iRound <= 20; ++iRound) {
        QVERIFY(preview.StartPreview(tile.Handle(), kStreamCode));
        QTRY_COMPARE(shown(), iRound);
        QVERIFY(preview.StopPreview());
        // Read without waiting, on purpose. The stopped notice must already be the last entry when
        // StopPreview returns.
        QCOMPARE(observer.Codes().back(), int(PREVIEW_STOPPED));
    }
    // A quiet spell: nothing more comes.
    const int iCount = observer.Count();
    QTest::qWait(100);
    QCOMPARE(observer.Count(), iCount);
    QCOMPARE(Lumivue::Simulation::CallbacksAfterStop(&preview), int64_t(0));
    preview.SyncUnregisterObserver(&observer);
}

// A running preview draws each frame into memory a shown frame has let go of.
void tst_Lumivue::shownFramesReuseTheirBuffers()
{
    // 60 frames from at most 5 buffers means that each buffer is used 12 times on average. A
    // buffer allocated per frame, or one that is held too long, goes over the limit well before
    // the end.
    constexpr int64_t kFrames = 60;
    constexpr int64_t kMostBuffers = 5;   // the one drawn, the one shown, the window's, spares
    Tile tile;
    CPreviewICamera preview;
    preview.SetParam(Camera(1));
    QVERIFY(preview.StartPreview(tile.Handle(), kStreamCode));
    // Delivery alone is not enough: more than 30 paints show that frames also went through the
    // window, which holds on to a buffer while it shows it.
    QTRY_VERIFY_WITH_TIMEOUT(Simulation::FramesDelivered(&preview) > kFrames
                                 && m_pPaints->Count(tile.Handle()) > kFrames / 2, 20000);
    QVERIFY2(Simulation::FramesAllocated(&preview) <= kMostBuffers,
             qPrintable(QString::number(Simulation::FramesAllocated(&preview))));
    // Guards the check above, which a counter stuck at zero would pass.
    QVERIFY(Simulation::FramesAllocated(&preview) > 0);
}

void tst_Lumivue::nothingShownAfterStop()
{
    Tile tile;
    CPreviewICamera preview;
    QVERIFY(StartShown(preview, tile, Camera(1)));
    // The video is drawn in a child widget found by this object name, so its presence shows
    // whether a preview still occupies the tile.
    QVERIFY(tile.window.findChild<QWidget*>(QStringLiteral("LumivueVideoSurface")));
    QVERIFY(preview.StopPreview());
    // Waited for with the event loop running, since the widget need not be gone at the moment
    // StopPreview returns. The paint count is taken after that.
    QTRY_VERIFY(!tile.window.findChild<QWidget*>(QStringLiteral("LumivueVideoSurface")));
    const int iPainted = m_pPaints->Count(tile.Handle());

    CPreviewICamera witness;
    Tile witnessTile;
    witness.SetParam(Camera(1));
    QVERIFY(witness.StartPreview(witnessTile.Handle(), kStreamCode));
    // While the witness gets more than ten paints, the stopped tile must not get one.
    QTRY_VERIFY(m_pPaints->Count(witnessTile.Handle()) > 10);
    QCOMPARE(m_pPaints->Count(tile.Handle()), iPainted);
    QCOMPARE(int(MediaKit::CStampReader::Read(tile.window.grab().toImage()).size()), 0);

    // Display(false) stops drawing while the stream runs; Display(true) resumes.
    QVERIFY(witness.Display(false));
    // With the display off, the surface stays in the tile and is hidden; after a stop it is
    // removed.
    QTRY_VERIFY(!witnessTile.window.findChild<QWidget*>(QStringLiteral("LumivueVideoSurface"))->isVisible());
    QVERIFY(witness.Display(true));
    QVERIFY(m_pPaints->WaitForMore(witnessTile.Handle(), 3));
}

void tst_Lumivue::ptzStreamsMoveThePicture()
{
    Tile tile;
    CPreviewICamera preview;
    calyxdesk::ICamera* pCamera = Camera(1);
    QVERIFY(StartShown(preview, tile, pCamera));
    const QImage before = tile.window.grab().toImage();

    CPTZCtrlStream stream;
    // The stream knows nothing of the preview. They meet through the camera: a move is kept under
    // its login id and channel, and the picture of that camera follows.
    stream.SetStream(pCamera);
    QVERIFY(stream.Preset(8, 1));              // remember home
    QVERIFY(stream.Control(24, false, 7));     // pan right
    // With false as its second argument, Control starts a move that goes on until the same command
    // comes with true, so the pan grows while this waits.
    QTRY_VERIFY(Simulation::CurrentPtzView(pCamera->GetLoginID(), pCamera->GetChannelNumber()).dPan > 10.0);
    QVERIFY(stream.Control(24, true, 7));
    // Read once after the stop and compared again several paints later. A pan that went on would
    // have grown in between.
    const double dPan = Simulation::CurrentPtzView(pCamera->GetLoginID(), pCamera->GetChannelNumber()).dPan;
    QVERIFY(m_pPaints->WaitForMore(tile.Handle(), 3));
    const QImage moved = tile.window.grab().toImage();
    QVERIFY(MeanDifference(before, moved) > 10.0);
    // Stopped means stopped.
    QCOMPARE(Simulation::CurrentPtzView(pCamera->GetLoginID(), pCamera->GetChannelNumber()).dPan, dPan);

    // Back to the preset: the picture is the one from before (but for the moving object).
    QVERIFY(stream.Preset(39, 1));
    // Only preset 1 was stored, so going to preset 2 fails and the view stays at preset 1.
    QVERIFY(!stream.Preset(39, 2)); // no such preset
    QVERIFY(m_pPaints->WaitForMore(tile.Handle(), 3));
    // The moving object keeps the two pictures from being equal, so the test asks only that the
    // return comes closer to the first picture than the move did.
    QVERIFY(MeanDifference(before, tile.window.grab().toImage()) < MeanDifference(before, moved));

    const auto calls = Simulation::PtzCalls();
    // init() cleared the list, so it holds the five calls of this test: preset, two controls, two
    // presets. The failed one is recorded too, with bOk false, at index 4.
    QCOMPARE(int(calls.size()), 5);
    QCOMPARE(calls[1].strCall, std::string("Control(24,0,7)"));
    QCOMPARE(calls[2].strCall, std::string("Control(24,1,7)"));
    QCOMPARE(calls[1].iCameraID, 1);
    QVERIFY(!calls[4].bOk);
}

void tst_Lumivue::shapesAreDrawnOverThePicture()
{
    Tile tile;
    CPreviewICamera preview;
    QVERIFY(StartShown(preview, tile, Camera(1)));
    // The two points are opposite corners, (50, 100) and (90, 140), so the centre is (70, 120).
    // The picture is 1280x720 in a 640x360 label and the pixels are found unscaled, so the points
    // count label pixels.
    Sonivar::Sharp dot;
    dot.iType = RegionShape::FilledDot;
    dot.byFill = 1;
    dot.iColor = 0x0000FF; // COLORREF red
    dot.vcPoints = {{50, 100}, {90, 140}};
    Sonivar::Sharp box;
    box.iType = RegionShape::Rectangle;
    box.iColor = 0x00FF00;
    box.vcPoints = {{200, 100}, {300, 200}};
    QVERIFY(preview.SetRegion(std::vector<Sonivar::Sharp>{dot, box}, 0));
    QVERIFY(m_pPaints->WaitForMore(tile.Handle(), 2));
    QImage shot = tile.window.grab().toImage();
    QCOMPARE(QColor(shot.pixel(10 + 70, 10 + 120)), QColor(255, 0, 0));
    // x 200 is the left edge of the rectangle. Without byFill its inside keeps the picture, which
    // the point at x 250 shows.
    QCOMPARE(QColor(shot.pixel(10 + 200, 10 + 150)), QColor(0, 255, 0)); // the outline
    QVERIFY(QColor(shot.pixel(10 + 250, 10 + 150)) != QColor(0, 255, 0));  // not filled

    // An empty list takes all shapes away; the dot must be gone after the next paints.
    QVERIFY(preview.SetRegion(std::vector<Sonivar::Sharp>(), 0));
    QVERIFY(m_pPaints->WaitForMore(tile.Handle(), 2));
    shot = tile.window.grab().toImage();
    QVERIFY(QColor(shot.pixel(10 + 70, 10 + 120)) != QColor(255, 0, 0));
}

void tst_Lumivue::eagleEyeSoftViewTurnsThePicture()
{
    Tile tile;
    CPreviewICamera preview;
    preview.SetParam(Camera(1));
    // The first byte switches the panoramic view: 1 here, set to 0 at the end to switch it off
    // again.
    unsigned char panoramic[20] = {1};
    Sonivar::KESTOSRTransformElement step;
    step.fHorizontal = 0.5f;
    tagKESTOSRTransformParam transform;
    // The transform points at the local element and does not own it, so step has to live as long
    // as transform is used.
    transform.pElement = &step;
    QVERIFY(preview.StartPreview(tile.Handle(), kStreamCode));
    QVERIFY(!preview.EagleEyeSetParam(kEagleEyePanoramicParam, panoramic)); // not an eagle device
    QVERIFY(!preview.EagleEyeRotate(&transform));
    // The device has to be marked as an eagle one first. The same two calls that failed above work
    // from here on.
    preview.SetDeviceIsEagle(true);
    QVERIFY(preview.IsSupportFishEyeAndEagleFuc());
    // An unknown parameter number is refused, even on an eagle device.
    QVERIFY(!preview.EagleEyeSetParam(42, panoramic));
    QVERIFY(preview.EagleEyeSetParam(kEagleEyePanoramicParam, panoramic));
    QVERIFY(preview.IsEagleEyePanoramic());
    QTRY_VERIFY(m_pPaints->Count(tile.Handle()) > 2);
    const QImage before = tile.window.grab().toImage();
    QVERIFY(preview.EagleEyeRotate(&transform));
    QVERIFY(m_pPaints->WaitForMore(tile.Handle(), 2));
    QVERIFY(MeanDifference(before, tile.window.grab().toImage()) > 10.0);
    panoramic[0] = 0;
    QVERIFY(preview.EagleEyeSetParam(kEagleEyePanoramicParam, panoramic));
    QVERIFY(!preview.IsEagleEyePanoramic());
}

void tst_Lumivue::ptzViewSourceWins()
{
    // Atomic because the source may be asked from another thread while the test changes the value.
    std::atomic<double> dPan{0.0};
    Simulation::SetPtzViewSource([&](int, int) { return MediaKit::PtzView{dPan.load(), 0, 1}; });
    Tile tile;
    CPreviewICamera preview;
    QVERIFY(StartShown(preview, tile, Camera(1)));
    const QImage home = tile.window.grab().toImage();
    dPan = 45.0;
    QVERIFY(m_pPaints->WaitForMore(tile.Handle(), 3));
    QVERIFY(MeanDifference(home, tile.window.grab().toImage()) > 10.0);

    // With a source the streams' own moves do not steer the picture.
    CPTZCtrlStream stream;
    stream.SetStream(Camera(1));
    // The command itself succeeds, but the view read below is still the 45.0 of the source.
    QVERIFY(stream.Control(23, false, 7));
    QCOMPARE(Simulation::CurrentPtzView(Camera(1)->GetLoginID(), 1).dPan, 45.0);

    // A sink takes the commands instead of the stand-in's own state.
    std::vector<Simulation::PtzCommand> sent;
    // The value the sink returns becomes the result of the stream's call, so refusing "Cruise"
    // makes stream.Cruise() report false.
    Simulation::SetPtzCommandSink([&](const Simulation::PtzCommand& command) {
        sent.push_back(command);
        return command.strName != "Cruise";
    });
    QVERIFY(stream.Control(std::string("key"), 21, false, 3));
    QVERIFY(!stream.Cruise(37, 1, 0, 0));
    // Taken out at once, because the sink writes into the local vector.
    Simulation::SetPtzCommandSink({});
    QCOMPARE(int(sent.size()), 2);
    QCOMPARE(sent[0].strKey, std::string("key"));
    // The arguments arrive as plain integers with the bool as 0, and the key travels apart from
    // them in strKey.
    QCOMPARE(sent[0].args, (std::vector<int>{21, 0, 3}));
    QCOMPARE(sent[1].iChannel, 1);
}

void tst_Lumivue::ptzStreamWithoutCameraFails()
{
    CPTZCtrlStream stream;
    Corvel::ClearLastError();
    QVERIFY(!stream.Control(21, false, 4));
    int iModule = 0, iCode = 0;
    Corvel::GetLastError(iModule, iCode);
    QCOMPARE(iCode, int(PREVIEW_ERROR_NO_CAMERA));
    stream.SetStream(Camera(1));
    // Failures can be injected into a control stream in the same way as into a preview, and here
    // too they last for one call.
    Simulation::FailNextCall(&stream, 1, 23);
    QVERIFY(!stream.Track(36));
    Corvel::GetLastError(iModule, iCode);
    QCOMPARE(iModule, 1);
    QCOMPARE(iCode, 23);
    QVERIFY(stream.Track(36));
    // Records only a device answers fail without one wired.
    QVERIFY(!stream.GetCruise(*reinterpret_cast<PAVO_CRUISEPOINT_V50*>(&iCode), 1, 0));
    QCOMPARE(stream.GetManualDeicingStatus(), 0);
    // Returns 0 on success, not a bool. That it took effect is seen in the status, which goes from
    // 0 to 1.
    QCOMPARE(stream.SetManualDeicingStatus(true), 0);
    QCOMPARE(stream.GetManualDeicingStatus(), 1);
}

namespace {

std::vector<int> RoutePresets(const FishEyeCruisePathInfo& path)
{
    std::vector<int> ids;
    for (const FishEyeCruisePointInfo& point : path.vcPoints)
        ids.push_back(point.byDwell == 0 && point.bySpeed == 0 ? -1 : point.stPreset.iPresetID);
    return ids;
}

} // namespace

void tst_Lumivue::fishEyePresetsAndPatrols()
{
    Simulation::ResetFishEyeStores();
    const FishEyePresetInfo door{1, 0.1f, 0.2f, 2.f};
    const FishEyePresetInfo hall{2, 0.5f, 0.5f, 1.f};
    CFishEyePTZCtrlStream stream;
    QVERIFY(!stream.AddPreset(door));
    stream.SetStream(Camera(2));
    QVERIFY(stream.AddPreset(door));
    QVERIFY(stream.AddPreset(hall));
    QVERIFY(!stream.AddPreset(FishEyePresetInfo{CFishEyePTZCtrlStream::kMaxPresets, 0.f, 0.f, 1.f}));
    QVERIFY(!stream.AddPresetToCruise(0, 0, FishEyePresetInfo{9, 0.f, 0.f, 1.f})); // not stored
    QVERIFY(!stream.SetCruisePtDwell(0, 0, 5));                                  // no such point
    for (int iPoint = 0; iPoint < 3; ++iPoint) {
        QVERIFY(stream.AddPresetToCruise(0, iPoint, iPoint == 1 ? hall : door));
        QVERIFY(stream.SetCruisePtDwell(0, iPoint, 5 + iPoint));
        QVERIFY(stream.SetCruisePtSpeed(0, iPoint, 10));
    }
    QVERIFY(!stream.SetCruisePtSpeed(0, 0, 0));
    QVERIFY(!stream.AddPresetToCruise(0, CFishEyePTZCtrlStream::kMaxCruisePoints, door));
    // Another stream on the same camera sees the same store.
    CFishEyePTZCtrlStream other;
    other.SetStream(Camera(2));
    std::vector<FishEyeCruisePathInfo> paths;
    QVERIFY(other.GetAllCruisePaths(paths));
    QCOMPARE(int(paths.size()), 1);
    QCOMPARE(paths[0].iPathID, 0);
    QCOMPARE(RoutePresets(paths[0]), (std::vector<int>{1, 2, 1}));
    QCOMPARE(int(paths[0].vcPoints[2].byDwell), 7);
    // Unsetting a middle point keeps the places of the others; the last one shortens the route.
    QVERIFY(stream.RemovePresetFromCurisePt(0, 1));
    QCOMPARE(RoutePresets(Simulation::FishEyeCruisePaths(2)[0]), (std::vector<int>{1, -1, 1}));
    QVERIFY(stream.RemovePresetFromCurisePt(0, 2));
    QCOMPARE(RoutePresets(Simulation::FishEyeCruisePaths(2)[0]), (std::vector<int>{1}));
    QVERIFY(!stream.RemovePresetFromCurisePt(0, 2));
    // A removed preset leaves the routes too.
    QVERIFY(other.RemovePreset(door));
    QVERIFY(!other.RemovePreset(door));
    QVERIFY(Simulation::FishEyeCruisePaths(2)[0].vcPoints.empty());
    std::vector<FishEyePresetInfo> presets;
    QVERIFY(stream.GetAllPresets(presets));
    QCOMPARE(int(presets.size()), 1);
    QCOMPARE(presets[0].fX, 0.5f);
    // Injected failures: once, with the device module and code; the call is journaled as failed.
    Simulation::ClearPtzCalls();
    Simulation::FailFishEyeCall(2, "AddPresetToCruise", 23);
    QVERIFY(!stream.AddPresetToCruise(0, 0, hall));
    int iModule = 0, iCode = 0;
    Corvel::GetLastError(iModule, iCode);
    QCOMPARE(iModule, int(PREVIEW_MODULE_DEVICE));
    QCOMPARE(iCode, 23);
    QVERIFY(stream.AddPresetToCruise(0, 0, hall));
    const std::vector<Simulation::PtzCall> calls = Simulation::PtzCalls();
    QCOMPARE(int(calls.size()), 2);
    QCOMPARE(calls[0].strCall, std::string("AddPresetToCruise(0,0,2)"));
    QVERIFY(!calls[0].bOk);
    QVERIFY(calls[1].bOk);
    QCOMPARE(calls[1].iCameraID, 2);
    Simulation::ResetFishEyeStores();
    QVERIFY(Simulation::FishEyePresets(2).empty());
}

void tst_Lumivue::cycleStepsThroughValidCameras()
{
    Tile tile;
    CPreviewICamera preview;
    CRecordingObserver observer;
    preview.RegisterObserver(&observer);
    CPreviewStreamCycle cycle;
    // Nothing to cycle through yet, so the start fails.
    QVERIFY(!cycle.StartCycle());
    // One window and one preview shared by a queue of three cameras, the middle one null. The test
    // steps by hand and does not wait for the cycle time of 5.
    QVERIFY(cycle.SetParams({tile.Handle()}, {kStreamCode}, {&preview}, {Camera(1), nullptr, Camera(3)}, 5));
    QCOMPARE(cycle.GetCycleTime(), 5u);
    // A null camera is not dropped from the queue: it keeps its place and reports the id -1. It is
    // stepping that passes over it.
    QCOMPARE(cycle.GetICameraQue()[1].GetCameraID(), -1);
    QVERIFY(cycle.StartCycle());
    QVERIFY(cycle.IsCycle());
    // The first step after the start shows the first camera, not the second.
    QVERIFY(cycle.NextCycle());
    QCOMPARE(preview.GetPreviewCamera(), static_cast<calyxdesk::ICamera*>(Camera(1)));
    QVERIFY(cycle.NextCycle()); // the null entry is skipped
    QCOMPARE(preview.GetPreviewCamera(), static_cast<calyxdesk::ICamera*>(Camera(3)));
    // Past the last camera the cycle wraps to the first, and PrevCycle below wraps the other way,
    // from camera 1 back to camera 3.
    QVERIFY(cycle.NextCycle());
    QCOMPARE(preview.GetPreviewCamera(), static_cast<calyxdesk::ICamera*>(Camera(1)));
    QVERIFY(cycle.PrevCycle());
    QCOMPARE(preview.GetPreviewCamera(), static_cast<calyxdesk::ICamera*>(Camera(3)));
    QVERIFY(cycle.IsInICameraQue(Camera(3)));
    QVERIFY(!cycle.IsInICameraQue(Camera(2)));
    // Camera 2 is not in the queue, yet it can be shown for a while in the same window.
    QVERIFY(cycle.TemporaryPreview(Camera(2), tile.Handle(), kStreamCode));
    QCOMPARE(preview.GetPreviewCamera(), static_cast<calyxdesk::ICamera*>(Camera(2)));
    // Ending the cycle also stops the preview it was using, and stepping is refused from then on.
    QVERIFY(cycle.StopCycle());
    QVERIFY(!preview.IsPreview());
    QVERIFY(!cycle.NextCycle());
    preview.SyncUnregisterObserver(&observer);
}

// Type 1 is SHA-256 and type 0 is SHA-1. A row with an empty digest stands for a call that has to
// fail.
void tst_Lumivue::shaDigests_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("digest");
    QTest::newRow("sha-256 abc") << "abc" << 1 << "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    QTest::newRow("sha-1 abc") << "abc" << 0 << "a9993e364706816aba3e25717850c26c9cd0d89d";
    QTest::newRow("sha-256 empty") << "" << 1 << "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
    QTest::newRow("unknown type") << "abc" << 7 << "";
}

void tst_Lumivue::shaDigests()
{
    QFETCH(QString, input);
    QFETCH(int, type);
    QFETCH(QString, digest);
    // Starts with old content, so the unknown type also shows that a failed call clears the output
    // instead of leaving it.
    std::string strOutput = "stale";
    QCOMPARE(SHAEncrypt(strOutput, input.toStdString(), type), !digest.isEmpty());
    QCOMPARE(QString::fromStdString(strOutput), digest);
}

void tst_Lumivue::snapshotWritesTheShownFrame()
{
    Simulation::SetSnapshotDirectory(m_dir.filePath(QStringLiteral("shots")).toStdString());
    Tile tile;
    CPreviewICamera preview;
    preview.SetParam(Camera(1));
    // No preview, no frame: the snapshot fails before the start and again until a frame has been
    // delivered, hence the wait below.
    QVERIFY(!preview.Snapshot());
    QVERIFY(preview.StartPreview(tile.Handle(), kStreamCode));
    QTRY_VERIFY(Simulation::FramesDelivered(&preview) > 0);
    QVERIFY(preview.Snapshot());
    const QString strPath = QString::fromLocal8Bit(preview.GetLastSnapshotPath().c_str());
    QVERIFY(strPath.startsWith(m_dir.filePath(QStringLiteral("shots"))));
    const QImage shot(strPath);
    // The file has the full size of the camera's picture, not that of the smaller tile.
    QCOMPARE(shot.size(), QSize(1280, 720));
    const auto stamps = MediaKit::CStampReader::Read(shot);
    QCOMPARE(int(stamps.size()), 1);
    QCOMPARE(stamps[0].iCameraID, 1);
}

void tst_Lumivue::recordingWritesWhatTheWindowShows()
{
    const QString strDir = m_dir.filePath(QStringLiteral("records"));
    Simulation::SetRecordDirectory(strDir.toStdString());
    Tile tile;
    CPreviewICamera preview;
    CRecordingObserver observer;
    preview.RegisterObserver(&observer);
    preview.SetParam(Camera(3));
    // Recording needs a running preview.
    QVERIFY(!preview.StartRecord());
    QVERIFY(preview.StartPreview(tile.Handle(), kStreamCode));
    QVERIFY(preview.StartRecord());
    QVERIFY(preview.IsRecord());
    // Reports success but must not begin a second recording; the order checked below holds a
    // single started code.
    QVERIFY(preview.StartRecord()); // already recording
    const int64_t iFrames = Simulation::FramesDelivered(&preview);
    QTRY_VERIFY_WITH_TIMEOUT(Simulation::FramesDelivered(&preview) > iFrames + 50, 10000);
    QVERIFY(preview.StopRecord());
    QVERIFY(!preview.IsRecord());
    QVERIFY(!preview.StopRecord());
    // The notice that the file is finished may come after StopRecord has returned, so it is waited
    // for before the file is opened.
    QTRY_VERIFY(observer.Has(PREVIEW_RECORD_FILE_FINISHED));
    QVERIFY(preview.StopPreview());
    QTRY_VERIFY(observer.Has(PREVIEW_STOPPED));
    preview.SyncUnregisterObserver(&observer);

    std::string strFile;
    std::vector<int> order;
    for (const auto& e : observer.Entries()) {
        // Keeps the recording codes and leaves out those of the preview itself. The path of the
        // file comes as the text of the finished notice.
        if (e.info.iCode >= PREVIEW_RECORD_STARTED && e.info.iCode <= PREVIEW_RECORD_FILE_FINISHED)
            order.push_back(e.info.iCode);
        if (e.info.iCode == PREVIEW_RECORD_FILE_FINISHED)
            strFile = e.info.strText;
    }
    QCOMPARE(order, (std::vector<int>{PREVIEW_RECORD_STARTED, PREVIEW_RECORD_STATE, PREVIEW_RECORD_FILE_FINISHED}));
    const QString strPath = QString::fromLocal8Bit(strFile.c_str());
    QVERIFY2(strPath.startsWith(strDir) && strPath.endsWith(QLatin1String(".mp4")), qPrintable(strPath));

    // ffprobe reads it; it holds no more frames than its duration allows.
    const QMap<QString, QString> probe = ProbeVideo(strPath);
    QCOMPARE(probe.value(QStringLiteral("width")), QStringLiteral("640"));
    QCOMPARE(probe.value(QStringLiteral("height")), QStringLiteral("360"));
    const int iRead = probe.value(QStringLiteral("nb_read_frames")).toInt();
    QVERIFY(iRead >= 50);
    // A recording of 2.08 s may hold at most 53 frames: 52 by its length plus one. More would mean
    // frames squeezed together in time.
    QVERIFY2(iRead <= probe.value(QStringLiteral("duration")).toDouble() * 25 + 1.0,
             qPrintable(probe.value(QStringLiteral("duration"))));

    // The file shows the camera's stamped frames, each where its instant falls on the
    // file's time line (a preview that falls behind skips frames: the gap is time passing).
    MediaKit::CMediaDecoder decoder;
    QVERIFY(decoder.Open(strPath.toStdString()));
    MediaKit::DecodedFrame frame;
    int iInFile = 0;
    int64_t i64FirstPts = 0;
    int64_t i64FirstStamp = 0;
    while (decoder.ReadFrame(frame) == MediaKit::CMediaDecoder::ReadResult::Frame) {
        const auto stamps = MediaKit::CStampReader::Read(frame.image);
        QCOMPARE(int(stamps.size()), 1);
        QCOMPARE(stamps[0].iCameraID, 3);
        // The first frame gives the zero point of both time lines; after that only distances are
        // compared.
        if (iInFile++ == 0) {
            i64FirstPts = frame.i64PtsMs;
            i64FirstStamp = stamps[0].i64Ms;
        }
        // Half a frame period of tolerance. If one frame was skipped, the stamps are 80 ms apart
        // and the file times must be 60 to 100 ms apart as well.
        QVERIFY2(std::abs((frame.i64PtsMs - i64FirstPts) - (stamps[0].i64Ms - i64FirstStamp)) <= 20,
                 qPrintable(QString::number(iInFile)));
    }
    // Decoding by hand must find as many frames as ffprobe counted, so the loop did not end early
    // on an error.
    QCOMPARE(iInFile, iRead);
}

void tst_Lumivue::urlStreamShowsFramesAndReconnects()
{
    CFfmpegHttpServer server;
    QVERIFY(server.Start());
    // The client carries credentials; no text of the library may show them.
    QString strUrl = server.Url();
    strUrl.replace(QLatin1String("http://"), QLatin1String("http://viewer:hunter2@"));
    SetMedia(3, 640, 360, 25, false, strUrl.toStdString(), true);
    Simulation::SetStreamStallTimeoutMs(2000);
    Simulation::SetReconnectBackoffMs(100, 400);

    Tile tile;
    CPreviewICamera preview;
    CRecordingObserver observer;
    preview.RegisterObserver(&observer);
    preview.SetParam(Camera(3));
    QVERIFY(preview.StartPreview(tile.Handle(), kStreamCode));
    QTRY_VERIFY_WITH_TIMEOUT(m_pPaints->Count(tile.Handle()) > 10, 20000);
    QVERIFY(observer.Has(PREVIEW_PICTURE_SHOWN));
    int iWidth = 0, iHeight = 0;
    QVERIFY(preview.GetPictureSize(iWidth, iHeight));
    QCOMPARE(QSize(iWidth, iHeight), QSize(640, 360));
    // Each shown frame carries the stamp of the camera and of when it was shown.
    const auto stamps = MediaKit::CStampReader::Read(tile.window.grab().toImage());
    QCOMPARE(int(stamps.size()), 1);
    QCOMPARE(stamps[0].iCameraID, 3);
    QVERIFY(QDateTime::currentMSecsSinceEpoch() - stamps[0].i64Ms < 1000);

    server.Stop();
    QTRY_VERIFY_WITH_TIMEOUT(observer.Has(PREVIEW_RECONNECTING), 10000);
    const auto entries = observer.Entries();
    const auto lost = std::find_if(entries.begin(), entries.end(),
                                   [](const auto& e) { return e.info.iCode == PREVIEW_RECONNECTING; });
    QCOMPARE(lost->info.iErrorModule, int(PREVIEW_MODULE_STREAM));
    QVERIFY(lost->info.iErrorCode != 0);
    QVERIFY(!lost->info.strText.empty());
    QVERIFY2(lost->info.strText.find("hunter2") == std::string::npos, lost->info.strText.c_str());

    QVERIFY(server.Start());
    QTRY_VERIFY_WITH_TIMEOUT(observer.Has(PREVIEW_RECONNECTED), 20000);
    QVERIFY(m_pPaints->WaitForMore(tile.Handle(), 10, 10000));
    // One reconnecting report per loss.
    const std::vector<int> codes = observer.Codes();
    QCOMPARE(int(std::count(codes.begin(), codes.end(), int(PREVIEW_RECONNECTING))), 1);

    QVERIFY(preview.StopPreview());
    preview.SyncUnregisterObserver(&observer);
    Simulation::SetStreamStallTimeoutMs(5000);
    Simulation::SetReconnectBackoffMs(500, 8000);
}

void tst_Lumivue::urlPictureIsShownAsSent_data()
{
    QTest::addColumn<bool>("stamp");
    QTest::newRow("as the camera sends it") << false;
    QTest::newRow("stamp asked for") << true;
}

// The top rows of a url camera's picture are the camera's unless its site entry asks
// for the stamp strip there.
void tst_Lumivue::urlPictureIsShownAsSent()
{
    QFETCH(bool, stamp);
    const QString strFile = m_dir.filePath(QStringLiteral("bars.mp4"));
    QString strError;
    QVERIFY2(MakeTestVideo(strFile, 640, 360, 25, 10.0, QStringLiteral("mpeg4"), &strError,
                           {QStringLiteral("-q:v"), QStringLiteral("2")}),
             qPrintable(strError));
    MediaKit::CMediaDecoder decoder;
    MediaKit::DecodedFrame sent;
    QVERIFY(decoder.Open(strFile.toStdString()));
    QCOMPARE(decoder.ReadFrame(sent), MediaKit::CMediaDecoder::ReadResult::Frame);
    const int iBand = MediaKit::FrameStamp::BandHeight(sent.image.height());

    SetMedia(3, 640, 360, 25, false, strFile.toStdString(), stamp);
    Tile tile;
    CPreviewICamera preview;
    preview.SetParam(Camera(3));
    QVERIFY(preview.StartPreview(tile.Handle(), kStreamCode));
    QVERIFY(m_pPaints->WaitForMore(tile.Handle(), kShownPaints, 20000));
    const QImage shown = tile.window.grab(tile.pLive->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(preview.StopPreview());

    const auto stamps = MediaKit::CStampReader::Read(shown);
    QCOMPARE(int(stamps.size()), stamp ? 1 : 0);
    if (stamp)
        QCOMPARE(stamps[0].iCameraID, 3);
    // The test pattern's top rows hold still colour bars: the band shows them or the strip.
    double dDifference = 0;
    int iCount = 0;
    for (int y = 0; y < iBand; ++y)
        for (int x = 0; x < shown.width(); x += 2) {
            const QRgb p = shown.pixel(x, y);
            const QRgb q = sent.image.pixel(x, y);
            dDifference += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
            ++iCount;
        }
    dDifference /= iCount;
    QVERIFY2(stamp ? dDifference > 100.0 : dDifference < 20.0, qPrintable(QString::number(dDifference)));
}

void tst_Lumivue::leapingTimeStampsKeepThePictureGoing_data()
{
    // Two recordings joined into one file; the first's time stamps start at 20 s.
    QTest::addColumn<double>("secondStart"); // seconds, where the second's time stamps start
    QTest::addColumn<int>("leastGapMs");     // the least time between their pictures on screen
    QTest::newRow("an hour forward") << 3620.0 << 0;
    QTest::newRow("a step back") << 0.0 << 0;
    QTest::newRow("a half-second gap is waited out") << 21.5 << 400;
}

// A file's pictures are paced by their time stamps; where those leap (a camera that
// restarted, recordings joined, a broken stamp) pacing starts afresh and the picture goes on.
void tst_Lumivue::leapingTimeStampsKeepThePictureGoing()
{
    QFETCH(double, secondStart);
    QFETCH(int, leastGapMs);
    constexpr int kFps = 25;
    constexpr int kFirstFrames = kFps;      // 1 s
    constexpr int kSecondFrames = 2 * kFps; // 2 s
    constexpr int64_t kFirstMs = 1700000000000LL;
    constexpr int64_t kSecondMs = kFirstMs + 600000; // the camera's clock after the leap
    constexpr int64_t kFrameMs = 1000 / kFps;
    const QSize size(320, 180);
    const QString strFirst = m_dir.filePath(QStringLiteral("first.ts"));
    const QString strSecond = m_dir.filePath(QStringLiteral("second.ts"));
    const QString strJoined = m_dir.filePath(QStringLiteral("joined.ts"));
    QString strError;
    QVERIFY2(MakeStampedVideo(strFirst, 3, size, kFps, kFirstFrames, kFirstMs,
                              {"-f", "mpegts", "-output_ts_offset", "20"}, &strError),
             qPrintable(strError));
    QVERIFY2(MakeStampedVideo(strSecond, 3, size, kFps, kSecondFrames, kSecondMs,
                              {"-f", "mpegts", "-output_ts_offset", QString::number(secondStart)}, &strError),
             qPrintable(strError));
    QVERIFY(JoinFiles(strJoined, {strFirst, strSecond}));

    SetMedia(3, size.width(), size.height(), kFps, false, strJoined.toStdString());
    Tile tile;
    CPreviewICamera preview;
    preview.SetParam(Camera(3));
    QElapsedTimer clock;
    clock.start();
    QVERIFY(preview.StartPreview(tile.Handle(), kStreamCode));
    // When each of the file's instants was first on screen.
    std::map<int64_t, qint64> seen;
    const int64_t i64LastMs = kSecondMs + (kSecondFrames - 1) * kFrameMs;
    const bool bReachedTheEnd = QTest::qWaitFor(
        [&] {
            const QImage shot = tile.window.grab(tile.pLive->geometry()).toImage();
            for (const MediaKit::StampInfo& stamp : MediaKit::CStampReader::Read(shot))
                if (stamp.iCameraID == 3)
                    seen.emplace(stamp.i64Ms, clock.elapsed());
            return seen.count(i64LastMs) > 0;
        },
        20000);
    QVERIFY(preview.StopPreview());
    QVERIFY2(!seen.empty(), "no stamped picture was shown");
    QVERIFY2(bReachedTheEnd, qPrintable(QStringLiteral("the last picture shown is of %1 ms after the first")
                                            .arg(seen.rbegin()->first - kFirstMs)));

    // The second recording's pictures follow the first's, one after another in their own time.
    const auto secondFirst = seen.lower_bound(kSecondMs);
    QVERIFY(secondFirst != seen.begin() && secondFirst != seen.end());
    const auto firstLast = std::prev(secondFirst);
    QVERIFY2(firstLast->first >= kFirstMs + (kFirstFrames - kFps / 2) * kFrameMs,
             qPrintable(QString::number(firstLast->first - kFirstMs)));
    QVERIFY2(secondFirst->second - firstLast->second >= leastGapMs,
             qPrintable(QString::number(secondFirst->second - firstLast->second)));
    const qint64 iSecondShownMs = seen.at(i64LastMs) - secondFirst->second;
    const int64_t i64SecondSpanMs = i64LastMs - secondFirst->first;
    QVERIFY2(iSecondShownMs >= i64SecondSpanMs * 3 / 4,
             qPrintable(QStringLiteral("%1 ms of pictures shown in %2 ms").arg(i64SecondSpanMs).arg(iSecondShownMs)));
    int iSecondSeen = 0;
    for (const auto& entry : seen)
        iSecondSeen += entry.first >= kSecondMs ? 1 : 0;
    QVERIFY2(iSecondSeen >= kSecondFrames / 4, qPrintable(QString::number(iSecondSeen)));
}

// A file read as fast as it decodes: its end is told once every frame was delivered.
void tst_Lumivue::fileEndComesAfterItsLastFrame()
{
    constexpr int kFps = 25;
    // Two seconds at 25 frames a second make 50 frames, the exact number that must have been
    // delivered when the end is told.
    constexpr int kFrames = 2 * kFps;
    const QString strFile = m_dir.filePath(QStringLiteral("ending.mp4"));
    QString strError;
    QVERIFY2(MakeTestVideo(strFile, 320, 180, kFps, double(kFrames) / kFps, QStringLiteral("mpeg4"), &strError),
             qPrintable(strError));
    SetMedia(3, 320, 180, kFps, false, strFile.toStdString());
    // Without pacing the file is read as fast as it decodes, so its end is reached while frames
    // still wait to be drawn.
    Simulation::SetFilePacing(false);
    Tile tile;
    CPreviewICamera preview;
    CRecordingObserver observer;
    // -1 stands for an end not yet seen; the wait below is for any value from 0 up.
    std::atomic<int64_t> iAtEnd{-1};
    observer.OnNotify([&](const PreviewNotifyInfo& info) {
        // Has to be -1 for each call, because a failed compare_exchange_strong overwrites it. The
        // exchange succeeds once, so frames delivered after a later reconnect cannot change the
        // number.
        int64_t iNone = -1;
        if (info.iCode == PREVIEW_RECONNECTING && info.iErrorCode == PREVIEW_ERROR_STREAM_ENDED)
            iAtEnd.compare_exchange_strong(iNone, Simulation::FramesDelivered(&preview));
    });
    preview.RegisterObserver(&observer);
    // A window slower than the decoder: frames queue up to the end of the file.
    CallbackProbe slowDraw;
    // 5 ms for each of 50 frames make at least 250 ms of drawing, so an end notice that overtook
    // the queue would see fewer than 50 frames.
    slowDraw.iSlowMs = 5;
    QVERIFY(preview.RegisterDrawFun(&DrawProbe, &slowDraw));
    preview.SetParam(Camera(3));
    QVERIFY(preview.StartPreview(tile.Handle(), kStreamCode));
    QTRY_VERIFY_WITH_TIMEOUT(iAtEnd.load() >= 0, 20000);
    preview.StopPreview();
    preview.SyncUnregisterObserver(&observer);
    Simulation::SetFilePacing(true);
    QCOMPARE(iAtEnd.load(), int64_t(kFrames));
}

void tst_Lumivue::urlRecordingCopiesTheStream()
{
    const QString strDir = m_dir.filePath(QStringLiteral("url-records"));
    Simulation::SetRecordDirectory(strDir.toStdString());
    CFfmpegHttpServer server;
    QVERIFY(server.Start());
    SetMedia(3, 640, 360, 25, false, server.Url().toStdString());
    Simulation::SetReconnectBackoffMs(100, 400);
    Tile tile;
    CPreviewICamera preview;
    CRecordingObserver observer;
    preview.RegisterObserver(&observer);
    preview.SetParam(Camera(3));
    QVERIFY(preview.StartPreview(tile.Handle(), kStreamCode));
    QTRY_VERIFY_WITH_TIMEOUT(Simulation::FramesDelivered(&preview) > 5, 20000);
    QVERIFY(preview.StartRecord());
    const int64_t iFrames = Simulation::FramesDelivered(&preview);
    // More than 75 frames at 25 a second are about three seconds of stream.
    QTRY_VERIFY_WITH_TIMEOUT(Simulation::FramesDelivered(&preview) > iFrames + 75, 20000);
    QVERIFY(preview.StopRecord());
    QTRY_VERIFY_WITH_TIMEOUT(observer.Has(PREVIEW_RECORD_FILE_FINISHED), 10000);
    QVERIFY(preview.StopPreview());
    preview.SyncUnregisterObserver(&observer);
    Simulation::SetReconnectBackoffMs(500, 8000);

    std::string strFile;
    for (const auto& e : observer.Entries())
        if (e.info.iCode == PREVIEW_RECORD_FILE_FINISHED)
            strFile = e.info.strText;
    const QString strPath = QString::fromLocal8Bit(strFile.c_str());
    QVERIFY(strPath.startsWith(strDir));
    // The stream's own pictures, not encoded again: the server sends MPEG-2 video.
    const QMap<QString, QString> probe = ProbeVideo(strPath);
    QCOMPARE(probe.value(QStringLiteral("codec_name")), QStringLiteral("mpeg2video"));
    QCOMPARE(probe.value(QStringLiteral("width")), QStringLiteral("640"));
    const int iRead = probe.value(QStringLiteral("nb_read_frames")).toInt();
    // Fewer than the 75 delivered are accepted, since the copy need not begin at the moment
    // StartRecord was called.
    QVERIFY2(iRead >= 40, qPrintable(QString::number(iRead)));
    // The number of frames has to match the length of the file: 75 frames belong to 3.0 s, give or
    // take two. A gap or a wrong time base would break this.
    QVERIFY2(std::abs(iRead - probe.value(QStringLiteral("duration")).toDouble() * 25) <= 2.0,
             qPrintable(QStringLiteral("%1 frames in %2 s").arg(iRead).arg(probe.value(QStringLiteral("duration")))));
}

void tst_Lumivue::stopNeverWaitsForADeadNetwork()
{
    // A peer that takes the connection and never answers.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    SetMedia(3, 640, 360, 25, false, QStringLiteral("http://127.0.0.1:%1/live.ts").arg(server.serverPort()).toStdString());
    // A minute, so the stall time-out cannot be what ends the wait. A stop that returns within two
    // seconds must have broken off the connection attempt itself.
    Simulation::SetStreamStallTimeoutMs(60000);
    Tile tile;
    auto pPreview = std::make_unique<CPreviewICamera>();
    pPreview->SetParam(Camera(3));
    QVERIFY(pPreview->StartPreview(tile.Handle(), kStreamCode));
    QTRY_VERIFY(server.hasPendingConnections()); // the preview waits on it now
    QElapsedTimer timer;
    timer.start();
    QVERIFY(pPreview->StopPreview());
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
    // Takes the first connection out of the queue, so that the next pending one can only come from
    // the second start.
    delete server.nextPendingConnection();
    QVERIFY(!server.hasPendingConnections());
    // The same for a preview deleted while it connects.
    QVERIFY(pPreview->StartPreview(tile.Handle(), kStreamCode));
    QTRY_VERIFY(server.hasPendingConnections());
    timer.restart();
    // The destructor has to break off the wait just as StopPreview does.
    pPreview.reset();
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
    Simulation::SetStreamStallTimeoutMs(5000);
}

void tst_Lumivue::streamFailuresSayWhatIsWrong_data()
{
    QTest::addColumn<QString>("source"); // "refused", "silent", an HTTP answer, or a file path
    QTest::addColumn<int>("code");
    QTest::newRow("connection refused") << "refused" << int(PREVIEW_ERROR_STREAM_REFUSED);
    QTest::newRow("peer that never answers") << "silent" << int(PREVIEW_ERROR_STREAM_NO_DATA);
    QTest::newRow("no such stream") << "HTTP/1.1 404 Not Found" << int(PREVIEW_ERROR_STREAM_NOT_FOUND);
    QTest::newRow("credentials refused") << "HTTP/1.1 401 Unauthorized" << int(PREVIEW_ERROR_STREAM_DENIED);
    QTest::newRow("forbidden") << "HTTP/1.1 403 Forbidden" << int(PREVIEW_ERROR_STREAM_DENIED);
    QTest::newRow("server error") << "HTTP/1.1 500 Internal Server Error" << int(PREVIEW_ERROR_STREAM_OPEN);
    QTest::newRow("missing file") << "/nonexistent/korvane/clip.mp4" << int(PREVIEW_ERROR_STREAM_NOT_FOUND);
}

// A stream that never comes up is reported with a code that tells why; the detail is logged.
void tst_Lumivue::streamFailuresSayWhatIsWrong()
{
    QFETCH(QString, source);
    QFETCH(int, code);
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    const QString strHttp = QStringLiteral("http://viewer:hunter2@127.0.0.1:%1/live.ts").arg(server.serverPort());
    QString strUrl = strHttp;
    if (source == QLatin1String("refused"))
        server.close(); // nobody listens on the port any more
    else if (source.startsWith(QLatin1Char('/')))
        strUrl = source;
    else if (source.startsWith(QLatin1String("HTTP/")))
        connect(&server, &QTcpServer::newConnection, &server, [&server, source] {
            QTcpSocket* pSocket = server.nextPendingConnection();
            connect(pSocket, &QTcpSocket::readyRead, pSocket, [pSocket, source] {
                pSocket->readAll();
                pSocket->write(source.toLatin1() + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                pSocket->disconnectFromHost();
            });
        });
    SetMedia(3, 640, 360, 25, false, strUrl.toStdString());
    Simulation::SetStreamStallTimeoutMs(500);
    Simulation::SetReconnectBackoffMs(5000, 5000); // one report is enough
    Corvel::Simulation::LogRecorder log;
    Tile tile;
    CPreviewICamera preview;
    CRecordingObserver observer;
    preview.RegisterObserver(&observer);
    preview.SetParam(Camera(3));
    QVERIFY(preview.StartPreview(tile.Handle(), kStreamCode));
    QTRY_VERIFY_WITH_TIMEOUT(observer.Has(PREVIEW_CONNECTING), 10000);
    QVERIFY(preview.StopPreview());
    preview.SyncUnregisterObserver(&observer);
    Simulation::SetStreamStallTimeoutMs(5000);
    Simulation::SetReconnectBackoffMs(500, 8000);

    const auto entries = observer.Entries();
    const auto failed = std::find_if(entries.begin(), entries.end(),
                                     [](const auto& e) { return e.info.iCode == PREVIEW_CONNECTING; });
    QCOMPARE(failed->info.iErrorModule, int(PREVIEW_MODULE_STREAM));
    QCOMPARE(failed->info.iErrorCode, code);
    // The notice names what failed in full, the address masked; so does the log.
    const std::string strDetail = failed->info.strText;
    QVERIFY2(strDetail.find("hunter2") == std::string::npos, strDetail.c_str());
    QVERIFY2(strDetail.find(source.startsWith(QLatin1Char('/')) ? source.toStdString() : std::string("127.0.0.1")) !=
                 std::string::npos,
             strDetail.c_str());
    const auto lines = log.Entries();
    QVERIFY(std::any_of(lines.begin(), lines.end(), [&strDetail](const Corvel::Simulation::LogEntry& line) {
        return line.message.find(strDetail) != std::string::npos;
    }));
}

// Start, stop and display come from any thread: here two plain threads (the thread
// sanitizer watches both), one starting and stopping, one turning the display.
void tst_Lumivue::displayTurnedWhileStartingAndStopping()
{
    constexpr int kRounds = 30;
    Tile tile;
    CPreviewICamera preview;
    preview.SetParam(Camera(1));
    // Taken here, on the GUI thread, because winId() may create the native window; the two threads
    // then use the plain value.
    const WId hWnd = tile.Handle();
    std::atomic<bool> bRunning{true};
    std::atomic<int> iStarted{0};
    std::thread turner([&] {
        bool bShow = false;
        while (bRunning) {
            preview.Display(bShow);
            bShow = !bShow;
            std::this_thread::yield();
        }
        // The last turn in the loop may have left the display off, and the check at the end needs
        // it on.
        preview.Display(true);
    });
    std::thread starter([&] {
        for (int i = 0; i < kRounds; ++i) {
            if (preview.StartPreview(hWnd, kStreamCode))
                ++iStarted;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            preview.StopPreview();
        }
        // Set after the last round, so the display is being turned during all the starts and
        // stops.
        bRunning = false;
    });
    // The starter is joined first, because the turner runs until the starter clears bRunning. The
    // GUI thread handles no events meanwhile, so a start or stop that waited for it would hang
    // here.
    starter.join();
    turner.join();
    QCOMPARE(iStarted.load(), kRounds);
    QVERIFY(!preview.IsPreview());
    // Still whole: it shows again after all that.
    QVERIFY(preview.StartPreview(hWnd, kStreamCode));
    QTRY_VERIFY(m_pPaints->Count(hWnd) > 3);
    QVERIFY(preview.StopPreview());
}

// Supplies main() with the application object that the widgets need. The moc file is included
// below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(tst_Lumivue)
#include "tst_Lumivue.moc"

