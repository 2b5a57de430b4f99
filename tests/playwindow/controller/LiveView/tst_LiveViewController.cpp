// The live-view controller over the preview library: reconnect reports, stream
// codes, the stream-key check, recording to a real file and its finished name,
// the e-mail size rule, cycling and the zero-channel zoom.

#include <controller/LiveView/LiveViewController.h>
#include <controller/LiveView/LiveViewControllerPlugin.h>
#include <controller/LiveView/PreviewCycleWrapper.h>
#include <ui/CustomCaptureDialog.h>
#include <ui/LiveViewMenuMgr.h>

#include <calyxdesk/ICamera.h>
#include <featrix/Simulation.h>
#include <lumivue/PreviewICamera.h>
#include <lumivue/Simulation.h>
#include <mediakit/MediaDecoder.h>
#include <mediakit/StampReader.h>
#include <pavosdk/PavoSDK.h>
#include <pavosdk/Simulation.h>
#include <tessarel/PublicClientController.h>
#include <tessarel/EmailSimulation.h>
#include <tessarel/SendEmailDlg.h>
#include <tessarel/Simulation.h>
#include <calyxguitoolkit/PrintCaptureDialog.h>
#include <calyxguitoolkit/WarningDlg.h>

#include <MediaFixtures.h>
#include <ModalAnswer.h>
#include <SiteBuilder.h>

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <QWidget>
#include <QtTest>

#include <algorithm>

#include <csignal>
#include <cstring>
#include <functional>

#include <sys/resource.h>
#include <memory>

using namespace CalyxPlayWindow;
namespace HostSim = Tessarel::Simulation;
namespace PreviewSim = Lumivue::Simulation;

namespace {

constexpr int kPlainCamera = 1;
constexpr int kZeroChannelCamera = 2;
constexpr int kCloudCamera = 3;
constexpr int kDomeCamera = 4;
constexpr int kThermalChannel = 5;  // one device: a thermal channel beside a visible one
constexpr int kVisibleChannel = 6;
constexpr int kDevicelessCamera = 7;
// 1000 ms / 25 = 40 ms. It has to follow the "fps" of the cameras in kSite, since the recording
// test uses it to turn frame counts into time and as its tolerance.
constexpr int kFrameMs = 40;   // 25 fps
// An upper bound, not a delay: the waiting macros go on as soon as their condition holds, so a
// large value costs time only when a test fails.
constexpr int kWaitMs = 10000;
// 40960 bytes. The disk test lets the file pass this size before it sets the limit, so that whole
// fragments exist that must survive the failed write.
constexpr qint64 kWrittenBeforeFull = 40 * 1024;
// Less than a fragment's first box: the disk fills inside it, where a cut hurts most.
constexpr qint64 kRoomLeftOnDisk = 128;
// Four bytes of big-endian size, which counts the header itself, and four of type. A size below 8
// therefore cannot be walked over; ReadBoxes takes the special MP4 sizes 0 and 1 as a failure too.
constexpr int kBoxHeaderBytes = 8;

CSiteBuilder Site()
{
    CSiteBuilder site;
    site.Camera(kPlainCamera, "Gate", 101).OnDevice("{dev-1}", 1).Size(320, 180)
        .Camera(kZeroChannelCamera, "Composite", 101).OnDevice("{dev-2}", 0).Size(320, 180)
        .Camera(kCloudCamera, "Cloud", 100).OnDevice("{dev-3}", 1).Size(320, 180)
        .Camera(kDomeCamera, "Dome", 101).OnDevice("{dev-4}", 1).Size(320, 180).Ptz()
        .Camera(kThermalChannel, "Boiler heat", 101).OnDevice("{dev-5}", 2).Size(320, 180).Thermal()
        .Camera(kVisibleChannel, "Boiler room", 101).OnDevice("{dev-5}", 1).Size(320, 180)
        .Camera(kDevicelessCamera, "Loose", 101).Channel(1).Size(320, 180).Thermal();
    return site;
}

// Gives the controller its cameras from the host client's singleton, which initTestCase fills
// through LoadSite. The pointer is handed on as it comes, a null included.
class CHostCameras : public CLiveViewControllerPlugin
{
public:
    calyxdesk::ICamera* GetCameraByID(int iCameraID) override
    {
        return CPublicClientController::Instance()->GetICameraByID(iCameraID);
    }
};

// Works only for a spy on a signal whose first argument is a CLiveViewEvent: value() yields a
// default event for any other type instead of failing, and the list would then be wrong without a
// warning.
QList<int> Types(const QSignalSpy& spy)
{
    QList<int> types;
    for (const QList<QVariant>& args : spy)
        types << args.at(0).value<CLiveViewEvent>().GetType();
    return types;
}

// Keeps the order of the log and compares the kind exactly. Tests compare the whole list, so an
// extra entry fails them as surely as a missing one; init clears the records to make that
// possible.
QList<int> LogCodes(const QString& strKind)
{
    QList<int> codes;
    for (const HostSim::OperationLog& log : HostSim::OperationLogs())
        if (log.strKind == strKind)
            codes << log.iCode;
    return codes;
}

// Looks for the text anywhere in a notice and counts notices, not occurrences. A short text could
// thus match unrelated notices, which is why callers pass whole sentences.
int NoticeCount(const QString& strText)
{
    int iCount = 0;
    for (const HostSim::Notice& notice : HostSim::Notices())
        iCount += notice.strText.contains(strText) ? 1 : 0;
    return iCount;
}

// The top-level boxes of an MP4 file in order; false when the file ends inside one.
bool ReadBoxes(const QString& strPath, QStringList& boxes)
{
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    qint64 iPos = 0;
    // Jumps from header to header. In a 100-byte file with boxes of 24 and 76 bytes, iPos goes 0,
    // 24, 100 and the loop ends with true; were the second size 80, 24 + 80 > 100 gives false.
    // Boxes found before the failure stay in the list, so the caller can print them.
    while (iPos < data.size()) {
        // Must come before the size is read, or the last few bytes of a cut file would be read
        // past their end.
        if (iPos + kBoxHeaderBytes > data.size())
            return false;
        const quint32 uSize = qFromBigEndian<quint32>(data.constData() + iPos);
        // A size of 0 would leave iPos where it is and loop for ever. The sum is done in 64 bits,
        // so even the largest 32-bit size cannot wrap round and pass.
        if (uSize < kBoxHeaderBytes || iPos + uSize > data.size())
            return false;
        boxes << QString::fromLatin1(data.mid(iPos + 4, 4));
        iPos += uSize;
    }
    return true;
}

// The host's talk calls as "start voice", "stop ip", "stop none".
QStringList TalkCalls()
{
    QStringList calls;
    for (const HostSim::VoiceTalkCall& call : HostSim::VoiceTalkCalls()) {
        const char* pszKind = call.kind == HostSim::TalkKind::Voice ? "voice"
                              : call.kind == HostSim::TalkKind::IP  ? "ip"
                                                                    : "none";
        calls << QStringLiteral("%1 %2").arg(call.bStart ? "start" : "stop", pszKind);
    }
    return calls;
}

int RightAsks(int iRight)
{
    const QList<HostSim::RightRequest> requests = HostSim::RightRequests();
    return static_cast<int>(std::count_if(requests.begin(), requests.end(),
                                          [iRight](const HostSim::RightRequest& r) { return r.iRight == iRight; }));
}

// The module and error code are the same for every report, whatever iCode says, so tests built on
// it differ only in the code and camera. A report that carries a text has it added by the caller.
Lumivue::PreviewNotifyInfo Notify(int iCode, int iCameraID)
{
    Lumivue::PreviewNotifyInfo info;
    info.iCode = iCode;
    info.iCameraID = iCameraID;
    info.iErrorModule = Lumivue::PREVIEW_MODULE_STREAM;
    info.iErrorCode = Lumivue::PREVIEW_ERROR_STREAM_LOST;
    return info;
}

} // namespace

class TestLiveViewController : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void videoWindowIsMadeWhenTheLibraryTakesIt();
    void reconnectReportsPassOnce();
    void reconnectAfterQueuedReconnectedIsKept();
    void streamCodes_data();
    void streamCodes();
    void streamKeyCheck_data();
    void streamKeyCheck();
    void manualThermometryPerChannel_data();
    void manualThermometryPerChannel();
    void voiceTalkKinds_data();
    void voiceTalkKinds();
    void recordingIsAPlayableRenamedFile();
    void unreadableRecordIsKept();
    void recordFolderCannotBeMade();
    void diskFillsDuringRecording();
    void customSnapshot_data();
    void customSnapshot();
    void emailSizeLimit();
    void emailPath_data();
    void emailPath();
    void printSnapshot();
    void cyclePauseAndResume();
    void zeroChannelZoom();
    void menuFollowsLiveView();
    void hostToolBarIsRelayed();

private:
    // True when the controller reported PREVIEW_STARTED; it also gives the first picture time to
    // appear, so that callers can take a snapshot or record straight away.
    bool Start(int iCameraID, int iCode = 100);

    // Shared by all tests and removed with the test object. Tests that write here directly need
    // file names of their own.
    QTemporaryDir m_dir;
    // Declared before m_pController, which holds its address, so it is destroyed after it.
    CHostCameras m_cameras;
    std::unique_ptr<QWidget> m_pWindow;
    // A child of m_pWindow and deleted with it; after cleanup the pointer is stale until init sets
    // it again.
    QWidget* m_pVideo = nullptr;
    std::unique_ptr<CLiveViewController> m_pController;
};

void TestLiveViewController::initTestCase()
{
    QVERIFY(m_dir.isValid());
    HostSim::SetWidgetsShown(false);
    QString strError;
    QVERIFY2(Site().Load(&strError), qPrintable(strError));
}

void TestLiveViewController::init()
{
    HostSim::GrantAllRights();
    HostSim::ClearRecords();
    // Put back before each test because printSnapshot forces 0, with which snapshots are refused.
    HostSim::SetForcedDiskSpace(1);
    PavoSDK::Simulation::Reset();
    Featrix::Simulation::Reset();
    // The verifier that streamKeyCheck installs captures locals of that function by reference, so
    // it must be gone before a later test can cause a key check.
    Featrix::Simulation::SetCheckInfoVerifier(nullptr);
    const QString strTest = QString::fromLatin1(QTest::currentTestFunction());
    // One folder for each test function keeps the clips of one test out of the directory listing
    // of another. Rows of one data table share the folder, since currentTestFunction names the
    // function and not the row.
    PreviewSim::SetRecordDirectory(m_dir.filePath(strTest + QStringLiteral("/records")).toStdString());
    PreviewSim::SetSnapshotDirectory(m_dir.filePath(strTest + QStringLiteral("/snapshots")).toStdString());
    m_pWindow = std::make_unique<QWidget>();
    m_pVideo = new QWidget(m_pWindow.get());
    // No window and no menu here: most tests need only the video widget. menuFollowsLiveView
    // replaces this controller by one that has both.
    m_pController = std::make_unique<CLiveViewController>(nullptr, m_pVideo, nullptr, &m_cameras);
}

void TestLiveViewController::cleanup()
{
    // The controller goes first, as it was given the video widget, which dies with the window on
    // the next line.
    m_pController.reset();
    m_pWindow.reset();
}

bool TestLiveViewController::Start(int iCameraID, int iCode)
{
    // The spy has to exist before StartPreview, or a report emitted during that call would be
    // missed.
    QSignalSpy spy(m_pController.get(), &CLiveViewController::SignalUpdateLiveViewState);
    if (!m_pController->StartPreview(iCameraID, iCode))
        return false;
    // Up to 100 rounds of 100 ms, about ten seconds. Each wait ends at the next signal, so the
    // loop leaves soon after the first picture is reported; the check comes before the wait in
    // case it has arrived already.
    for (int i = 0; i < 100 && !Types(spy).contains(Lumivue::PREVIEW_PICTURE_SHOWN); ++i)
        spy.wait(100);
    return Types(spy).contains(Lumivue::PREVIEW_STARTED);
}

void TestLiveViewController::videoWindowIsMadeWhenTheLibraryTakesIt()
{
    // A tile that never shows video keeps its widgets non-native and its window unmade.
    QCOMPARE(m_pVideo->internalWinId(), WId(0));
    // internalWinId only looks, whereas winId would create the native window and so spoil the very
    // thing being tested.
    QCOMPARE(m_pWindow->internalWinId(), WId(0));

    QVERIFY(Start(kPlainCamera));
    QVERIFY(m_pVideo->internalWinId() != 0);
    // The handle given is the video widget's: its frames are painted there.
    QList<WId> painted;
    // The hook writes to a local list by reference, so it is taken out again below before that
    // list goes out of scope.
    PreviewSim::SetFramePaintedHook([&painted](const PreviewSim::FramePainted& frame) { painted << frame.hWnd; });
    m_pWindow->show();
    QTRY_VERIFY_WITH_TIMEOUT(!painted.isEmpty(), kWaitMs);
    PreviewSim::SetFramePaintedHook(nullptr);
    QCOMPARE(painted.first(), m_pVideo->internalWinId());
}

void TestLiveViewController::reconnectReportsPassOnce()
{
    QVERIFY(Start(kPlainCamera));
    QSignalSpy spy(m_pController.get(), &CLiveViewController::SignalUpdateLiveViewState);
    Lumivue::CBasePreview* pPreview = m_pController->Preview();
    // The first of the three passes and the next two are held back. Of the nine reports injected
    // in this test, 7 7 7 8 6 7 1 7 7, six reach the signal: 7 8 6 7 1 7.
    for (int i = 0; i < 3; ++i)
        PreviewSim::InjectNotification(pPreview, Notify(Lumivue::PREVIEW_RECONNECTING, kPlainCamera));
    // Code 8 while reconnecting still passes; only 7 is held back.
    PreviewSim::InjectNotification(pPreview, Notify(Lumivue::PREVIEW_CONNECTING, kPlainCamera));
    // Both RECONNECTED and STOPPED end the reconnecting state, so the RECONNECTING that follows
    // each of them counts as new and passes again.
    PreviewSim::InjectNotification(pPreview, Notify(Lumivue::PREVIEW_RECONNECTED, kPlainCamera));
    PreviewSim::InjectNotification(pPreview, Notify(Lumivue::PREVIEW_RECONNECTING, kPlainCamera));
    PreviewSim::InjectNotification(pPreview, Notify(Lumivue::PREVIEW_STOPPED, kPlainCamera));
    PreviewSim::InjectNotification(pPreview, Notify(Lumivue::PREVIEW_RECONNECTING, kPlainCamera));
    PreviewSim::InjectNotification(pPreview, Notify(Lumivue::PREVIEW_RECONNECTING, kPlainCamera));
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 6, kWaitMs);
    const QList<int> expected = {7, 8, 6, 7, 1, 7};
    QCOMPARE(Types(spy), expected);
    QVERIFY(m_pController->IsReconnecting());
    // One more than the three RECONNECTING events that pass, so the number of notices cannot be
    // derived from the number of those events. The successful reconnect is announced once, with
    // the camera name directly before the text.
    QCOMPARE(NoticeCount(QStringLiteral("Get stream failed, begin reconnect.")), 4);
    QCOMPARE(NoticeCount(QStringLiteral("GateReconnect successful.")), 1);
}

void TestLiveViewController::reconnectAfterQueuedReconnectedIsKept()
{
    QVERIFY(Start(kPlainCamera));
    QSignalSpy spy(m_pController.get(), &CLiveViewController::SignalUpdateLiveViewState);
    // The library thread reports loss, return and loss again before the GUI thread
    // has handled any of them: the second loss is a new one.
    Lumivue::PreviewNotifyInfo infos[] = {Notify(Lumivue::PREVIEW_RECONNECTING, kPlainCamera),
                                          Notify(Lumivue::PREVIEW_RECONNECTED, kPlainCamera),
                                          Notify(Lumivue::PREVIEW_RECONNECTING, kPlainCamera)};
    // Called straight on the controller instead of through the preview, so that no event loop runs
    // between the three reports.
    for (const Lumivue::PreviewNotifyInfo& info : infos)
        m_pController->OnPreviewNotify(&info);
    // Nothing is emitted inside the calls; the signals come later from the event loop. Whether a
    // RECONNECTING is a repeat must therefore be judged in the order the reports arrive: judged by
    // a state that changes only on delivery, the third would look like a repeat of the first and
    // be dropped.
    QCOMPARE(spy.count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 3, kWaitMs);
    QCOMPARE(Types(spy), QList<int>({7, 6, 7}));
    QCOMPARE(NoticeCount(QStringLiteral("GateReconnect successful.")), 1);
    QVERIFY(m_pController->IsReconnecting());
    // A reconnected report while nothing was lost shows no notice.
    const Lumivue::PreviewNotifyInfo back = Notify(Lumivue::PREVIEW_RECONNECTED, kPlainCamera);
    // The first report ends the loss left open above and raises the second notice. The next one
    // finds nothing lost: its event still passes, making 3 + 2 = 5, but the notice count stays at
    // 2.
    m_pController->OnPreviewNotify(&back);
    m_pController->OnPreviewNotify(&back);
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 5, kWaitMs);
    QCOMPARE(NoticeCount(QStringLiteral("GateReconnect successful.")), 2);
}

// The plain camera passes the code through, and the zero channel starts stream 0 whatever is
// asked. The cloud camera turns 0 into 12 and 1 into 10 but leaves 100 alone, so 100 must not be
// caught by a mapping meant for the two ordinary streams.
void TestLiveViewController::streamCodes_data()
{
    QTest::addColumn<int>("camera");
    QTest::addColumn<int>("given");
    QTest::addColumn<int>("started");
    QTest::newRow("plain keeps the code") << kPlainCamera << 1 << 1;
    QTest::newRow("plain 100") << kPlainCamera << 100 << 100;
    QTest::newRow("zero channel 100") << kZeroChannelCamera << 100 << 0;
    QTest::newRow("zero channel 1") << kZeroChannelCamera << 1 << 0;
    QTest::newRow("cloud main") << kCloudCamera << 0 << 12;
    QTest::newRow("cloud sub") << kCloudCamera << 1 << 10;
    QTest::newRow("cloud 100") << kCloudCamera << 100 << 100;
}

void TestLiveViewController::streamCodes()
{
    QFETCH(int, camera);
    QFETCH(int, given);
    QFETCH(int, started);
    QVERIFY(m_pController->StartPreview(camera, given));
    QCOMPARE(m_pController->Preview()->GetStreamType(), started);
    // A start logs exactly one entry, 200, and the stop below adds 201. The frames are not awaited
    // here, since the stream type is set once StartPreview has returned.
    QCOMPARE(LogCodes(QStringLiteral("LiveView")), QList<int>({200}));
    QVERIFY(m_pController->StopPreview());
    QCOMPARE(LogCodes(QStringLiteral("LiveView")), QList<int>({200, 201}));
    QVERIFY(!m_pController->IsPreview());
}

// Only a refusal with SDK error 1111 counts as a rejected key; error 23 is a refusal for some
// other reason. The thermal row carries the same refusal as the first, so it can give false only
// if the device is not asked at all.
void TestLiveViewController::streamKeyCheck_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("sdkError");
    QTest::addColumn<bool>("rejected");
    QTest::newRow("wrong key") << "fixed-camera" << false << 1111 << true;
    QTest::newRow("other refusal") << "fixed-camera" << false << 23 << false;
    QTest::newRow("accepted") << "fixed-camera" << true << 0 << false;
    QTest::newRow("no check support") << "thermal-camera" << false << 1111 << false;
}

void TestLiveViewController::streamKeyCheck()
{
    QFETCH(QString, model);
    QFETCH(bool, accepted);
    QFETCH(int, sdkError);
    QFETCH(bool, rejected);
    calyxdesk::ICamera* pCamera = m_cameras.GetCameraByID(kPlainCamera);
    QVERIFY(pCamera);
    Featrix::Simulation::SetDeviceModel(pCamera->GetLoginID(), model.toStdString());
    int iAsked = 0;
    // Plays the device. A digest that is not 64 characters, the hex form of 32 bytes, or a random
    // text under 32 returns before an error is set, so a malformed request makes the "wrong key"
    // row fail.
    Featrix::Simulation::SetCheckInfoVerifier(
        [&](int iLoginID, const Featrix::CheckInfoCfg& cfg, Featrix::ResponseStatus&) {
            ++iAsked;
            // The random text goes whole, the digest is SHA-256 in hex.
            if (cfg.strRandom.size() < 32 || cfg.strCheck.size() != 64)
                return false;
            if (accepted)
                return true;
            // The device's refusal leaves its error as the SDK's last error.
            PavoSDK::Simulation::InjectError(iLoginID, "PAVO_GetDVRConfig", PavoSDK::Simulation::kAnyCommand,
                                          static_cast<uint32_t>(sdkError), 1);
            // The result of this call is of no interest: it is made so that the injected error is
            // raised and becomes the last error the controller finds after the refusal.
            uint8_t buffer[76] = {};
            uint32_t uReturned = 0;
            PAVO_GetDVRConfig(iLoginID, 1107, 0, buffer, sizeof(buffer), &uReturned);
            return false;
        });
    // True means that the key was rejected, not that it is good. A null camera gives false, like a
    // camera that cannot be checked.
    QCOMPARE(m_pController->CheckStreamKey(pCamera), rejected);
    QCOMPARE(iAsked, model == QLatin1String("thermal-camera") ? 0 : 1);
    QVERIFY(!m_pController->CheckStreamKey(nullptr));
}

void TestLiveViewController::manualThermometryPerChannel_data()
{
    QTest::addColumn<int>("camera");
    QTest::addColumn<bool>("preview");
    QTest::addColumn<bool>("supported");
    QTest::newRow("thermal channel") << kThermalChannel << true << true;
    QTest::newRow("visible channel of the same device") << kVisibleChannel << true << false;
    QTest::newRow("plain device") << kPlainCamera << true << false;
    QTest::newRow("thermal camera without a device") << kDevicelessCamera << true << false;
    QTest::newRow("thermal channel not previewed") << kThermalChannel << false << false;
}

void TestLiveViewController::manualThermometryPerChannel()
{
    QFETCH(int, camera);
    QFETCH(bool, preview);
    QFETCH(bool, supported);
    if (preview)
        QVERIFY(Start(camera));
    QCOMPARE(m_pController->IsManualThermometrySupported(), supported);
}

void TestLiveViewController::voiceTalkKinds_data()
{
    QTest::addColumn<QList<bool>>("asked");   // VoiceTalk's argument, in order
    QTest::addColumn<QStringList>("calls");   // what the host was asked
    QTest::addColumn<bool>("voice");          // then talking, by kind
    QTest::addColumn<bool>("ip");
    QTest::addColumn<int>("rightChecks");
    QTest::newRow("voice talk") << QList<bool>{true} << QStringList{"start voice"} << true << false << 1;
    QTest::newRow("IP talk") << QList<bool>{false} << QStringList{"start ip"} << false << true << 1;
    QTest::newRow("voice talk again stops it") << QList<bool>{true, true}
                                               << QStringList{"start voice", "stop voice"} << false << false << 1;
    QTest::newRow("IP talk again stops it") << QList<bool>{false, false} << QStringList{"start ip", "stop ip"}
                                            << false << false << 1;
    QTest::newRow("voice then IP talk") << QList<bool>{true, false}
                                        << QStringList{"start voice", "stop voice", "start ip"} << false << true << 2;
    QTest::newRow("IP then voice talk") << QList<bool>{false, true}
                                        << QStringList{"start ip", "stop ip", "start voice"} << true << false << 2;
}

void TestLiveViewController::voiceTalkKinds()
{
    QFETCH(QList<bool>, asked);
    QFETCH(QStringList, calls);
    QFETCH(bool, voice);
    QFETCH(bool, ip);
    QFETCH(int, rightChecks);
    QVERIFY(Start(kPlainCamera));
    HostSim::ClearRecords();
    QSignalSpy voiceState(CPublicClientController::Instance(),
                          &CPublicClientController::SignalCameraVoiceTalkStateChanged);
    QSignalSpy ipState(CPublicClientController::Instance(), &CPublicClientController::SignalIPCameraVoiceTalkStateChanged);
    for (bool bVoice : asked)
        QVERIFY(m_pController->VoiceTalk(bVoice));
    QCOMPARE(TalkCalls(), calls);
    calyxdesk::ICamera* pCamera = CPublicClientController::Instance()->GetICameraByID(kPlainCamera);
    QCOMPARE(CPublicClientController::Instance()->IsCameraVoiceTalk(pCamera, true), voice);
    QCOMPARE(CPublicClientController::Instance()->IsCameraVoiceTalk(pCamera, false), ip);
    QCOMPARE(RightAsks(10), rightChecks);
    // Each kind reports its own state: the last report of a kind is whether it talks now.
    QCOMPARE(voiceState.isEmpty() ? false : voiceState.last().at(1).toBool(), voice);
    QCOMPARE(ipState.isEmpty() ? false : ipState.last().at(1).toBool(), ip);

    // Stopping the live view ends whichever kind runs.
    QVERIFY(m_pController->StopPreview());
    QVERIFY(!CPublicClientController::Instance()->IsVoiceTalk());
}

void TestLiveViewController::recordingIsAPlayableRenamedFile()
{
    QVERIFY(Start(kPlainCamera));
    // Stopping with nothing recorded fails and changes nothing; -1 is the record type while no
    // recording runs, 6 the one StartRecord sets.
    QVERIFY(!m_pController->StopLocalRecord());
    QCOMPARE(m_pController->GetRecordType(), -1);
    QSignalSpy states(m_pController.get(), &CLiveViewController::SignalUpdateLiveViewState);
    QSignalSpy finished(m_pController.get(), &CLiveViewController::SignalRecordFinishFileState);

    // Four clock readings, one on each side of StartRecord and of StopLocalRecord. The exact
    // instants of beginning and end are not known, but they lie within these pairs, and the checks
    // at the end of the test build on that.
    const qint64 i64StartMs = QDateTime::currentMSecsSinceEpoch();
    QVERIFY(m_pController->StartRecord());
    const qint64 i64StartDoneMs = QDateTime::currentMSecsSinceEpoch();
    QCOMPARE(m_pController->GetRecordType(), 6);
    QVERIFY(m_pController->StartRecord());   // already recording: still true
    // Counts from the frames already delivered, as the preview was running before. Fifty more at
    // 40 ms make about two seconds of video.
    const int64_t i64Delivered = PreviewSim::FramesDelivered(m_pController->Preview());
    QTRY_VERIFY_WITH_TIMEOUT(PreviewSim::FramesDelivered(m_pController->Preview()) >= i64Delivered + 50, kWaitMs);
    const qint64 i64StopCallMs = QDateTime::currentMSecsSinceEpoch();
    QVERIFY(m_pController->StopLocalRecord());
    const qint64 i64StopMs = QDateTime::currentMSecsSinceEpoch();
    // wait() sees only signals that come after it is called. If the clip was finished during
    // StopLocalRecord it returns false after the timeout, and the count then decides.
    QVERIFY(finished.wait(kWaitMs) || finished.count() == 1);
    QVERIFY(Types(states).contains(Lumivue::PREVIEW_RECORD_STARTED));

    // 205 then 206, both naming the renamed clip.
    const QList<HostSim::OperationLog> logs = HostSim::OperationLogs();
    // Filled in log order; strClip is overwritten each time and so ends as the path from the last
    // "Video" entry, the one logged at the stop.
    QList<int> codes;
    QString strClip;
    for (const HostSim::OperationLog& log : logs) {
        if (log.strKind != QLatin1String("Video"))
            continue;
        codes << log.iCode;
        strClip = log.strDetail;
    }
    QCOMPARE(codes, QList<int>({205, 206}));
    QVERIFY2(QFileInfo::exists(strClip), qPrintable(strClip));
    const QString strName = QFileInfo(strClip).fileName();
    QVERIFY2(QRegularExpression(QStringLiteral("^Camera1_\\d{14}_\\d{14}_\\d{17}\\.mp4$")).match(strName).hasMatch(),
             qPrintable(strName));
    // The thumbnail lies beside the clip and shares its new name, so it has to be named after the
    // rename or moved along with it.
    QVERIFY(QFileInfo::exists(QFileInfo(strClip).path() + QLatin1Char('/') + QFileInfo(strClip).completeBaseName()
                              + QStringLiteral(".jpg")));
    // The original name is gone: the clip was moved, not copied.
    QCOMPARE(QDir(QFileInfo(strClip).path()).entryList({QStringLiteral("*.mp4")}).size(), 1);

    // ffprobe reads the file; its duration and frame count agree.
    const QMap<QString, QString> probe = ProbeVideo(strClip);
    QVERIFY2(!probe.isEmpty(), qPrintable(strClip));
    const QString strProbe = QStringLiteral("duration=%1 nb_read_frames=%2")
                                 .arg(probe.value(QStringLiteral("duration")), probe.value(QStringLiteral("nb_read_frames")));
    const double dDuration = probe.value(QStringLiteral("duration")).toDouble();
    const int iFrames = probe.value(QStringLiteral("nb_read_frames")).toInt();
    // With 50 frames the next check asks for a duration of at least 50 * 40 - 40 = 1960 ms; a
    // shorter one would mean that pictures were written twice or run too fast.
    QVERIFY2(iFrames >= 50, qPrintable(strProbe));
    // Never more frames than the recorded time holds (no frame written twice).
    QVERIFY2(iFrames * kFrameMs <= dDuration * 1000.0 + kFrameMs, qPrintable(strProbe));

    // The first and the last picture carry the instants the recording began and ended.
    MediaKit::CMediaDecoder decoder;
    QVERIFY(decoder.Open(strClip.toStdString()));
    QImage image;
    int64_t i64Pts = 0;
    std::vector<int64_t> stamps;
    std::vector<int64_t> ptss;
    // Every picture must carry a readable stamp of this camera, so the stamps and the pts values
    // have the same index and can be compared pair by pair below.
    while (decoder.ReadFrame(image, i64Pts)) {
        const std::vector<MediaKit::StampInfo> found = MediaKit::CStampReader::Read(image);
        QVERIFY(!found.empty());
        QCOMPARE(found.front().iCameraID, kPlainCamera);
        stamps.push_back(found.front().i64Ms);
        ptss.push_back(i64Pts);
    }
    QCOMPARE(static_cast<int>(stamps.size()), iFrames);
    const int64_t i64First = stamps.front();
    const int64_t i64Last = stamps.back();
    // Each picture sits on the file's time line where its instant falls: a live preview that
    // falls behind on a loaded machine skips frames, and the file then shows the gap as time
    // passing, not as pictures running fast.
    int64_t i64LargestGap = 0;
    // Example: stamps at 0, 40 and 120 ms, one frame skipped, need pts of 0, 40 and 120 ms, each
    // within 20. The largest gap is then 80. Strictly rising stamps also rule out a repeated or
    // reordered picture.
    for (size_t i = 1; i < stamps.size(); ++i) {
        QVERIFY2(stamps[i] > stamps[i - 1], qPrintable(QString::number(i)));
        i64LargestGap = std::max(i64LargestGap, stamps[i] - stamps[i - 1]);
        QVERIFY2(qAbs((ptss[i] - ptss.front()) - (stamps[i] - i64First)) <= kFrameMs / 2,
                 qPrintable(QStringLiteral("frame %1: pts %2 ms, stamp %3 ms after the first")
                                .arg(i).arg(ptss[i] - ptss.front()).arg(stamps[i] - i64First)));
    }
    // The last picture is itself shown for one frame, hence the added 40: fifty pictures without
    // gaps have stamps from 0 to 1960 ms and make a clip of 2000 ms.
    QVERIFY2(qAbs((i64Last - i64First + kFrameMs) - dDuration * 1000.0) <= kFrameMs, qPrintable(strProbe));
    // The file lasts as long as the recording did, within one frame; its first and last
    // pictures are those of the recording's start and stop (a picture is rendered on the
    // frame grid, then written on the preview's thread: half a frame more for that).
    // The recording began while StartRecord ran and ended while StopLocalRecord ran, so its
    // length lies between the shortest and the longest span those calls allow.
    // A preview that skipped frames near either end moves the first or last picture by up
    // to the largest gap between two pictures.
    const qint64 i64ShortestMs = i64StopCallMs - i64StartDoneMs;
    const qint64 i64LongestMs = i64StopMs - i64StartMs;
    // At least 40 + 20 = 60 ms. If the preview skipped and left a gap of 120 ms, the allowance
    // grows to 120, since a gap of that size may just as well lie at either end of the clip.
    const int64_t i64Slack = std::max<int64_t>(kFrameMs + kFrameMs / 2, i64LargestGap);
    QVERIFY2(dDuration * 1000.0 >= i64ShortestMs - i64Slack && dDuration * 1000.0 <= i64LongestMs + kFrameMs,
             qPrintable(QStringLiteral("duration %1 ms, recorded between %2 and %3 ms, largest gap %4 ms")
                            .arg(dDuration * 1000.0).arg(i64ShortestMs).arg(i64LongestMs).arg(i64LargestGap)));
    QVERIFY2(i64First >= i64StartMs - kFrameMs && i64First <= i64StartDoneMs + i64Slack,
             qPrintable(QStringLiteral("first %1 start %2 largest gap %3").arg(i64First).arg(i64StartMs)
                            .arg(i64LargestGap)));
    // The upper bound has no allowance, as no picture can carry an instant later than the return
    // of the stop. The first picture may be up to one frame older than the start, because the
    // picture then current was rendered before it.
    QVERIFY2(i64Last <= i64StopMs && i64Last >= i64StopCallMs - i64Slack,
             qPrintable(QStringLiteral("last %1 stop %2 largest gap %3").arg(i64Last).arg(i64StopMs)
                            .arg(i64LargestGap)));
}

void TestLiveViewController::unreadableRecordIsKept()
{
    const QString strPath = m_dir.filePath(QStringLiteral("broken_0001.mp4"));
    QFile file(strPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a video");
    file.close();
    // No preview runs here: the finishing step is called directly with a hand-made report, so only
    // its treatment of the file is tested.
    Lumivue::PreviewNotifyInfo info = Notify(Lumivue::PREVIEW_RECORD_FILE_FINISHED, kPlainCamera);
    info.strText = strPath.toStdString();
    QSignalSpy finished(m_pController.get(), &CLiveViewController::SignalRecordFinishFileState);
    m_pController->SetRecordFinishFileState(CLiveViewEvent(&info));
    // A file that cannot be read may still be of use, so it must be neither deleted nor renamed.
    // It is not announced as finished or logged as a clip either.
    QVERIFY(QFileInfo::exists(strPath));
    QCOMPARE(finished.count(), 0);
    QVERIFY(LogCodes(QStringLiteral("Video")).isEmpty());
}

void TestLiveViewController::recordFolderCannotBeMade()
{
    const QString strFile = m_dir.filePath(QStringLiteral("plain-file"));
    QFile file(strFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // Replaces the folder init set with one below an ordinary file. No directory can be made
    // there, whatever rights the user has, so the test also holds when run as root.
    PreviewSim::SetRecordDirectory((strFile + QStringLiteral("/records")).toStdString());
    QVERIFY(Start(kPlainCamera));
    QVERIFY(!m_pController->StartRecord());
    QCOMPARE(NoticeCount(QStringLiteral("Gate start recording failed.")), 1);
    QCOMPARE(m_pController->GetRecordType(), -1);
}

void TestLiveViewController::diskFillsDuringRecording()
{
    QVERIFY(Start(kPlainCamera));
    QSignalSpy states(m_pController.get(), &CLiveViewController::SignalUpdateLiveViewState);
    QVERIFY(m_pController->StartRecord());
    QTRY_VERIFY_WITH_TIMEOUT(Types(states).contains(Lumivue::PREVIEW_RECORD_STARTED), kWaitMs);
    QString strPath;
    // The report that recording has started carries the path of the file being written. That is
    // still the original name, as no clip has been finished yet.
    for (const QList<QVariant>& args : states) {
        const CLiveViewEvent event = args.at(0).value<CLiveViewEvent>();
        if (event.GetType() == Lumivue::PREVIEW_RECORD_STARTED)
            strPath = QString::fromStdString(event.GetText());
    }
    // Until a complete piece of the file has reached the disk.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(strPath).size() > kWrittenBeforeFull, 4 * kWaitMs);

    // The disk is full from now on: no file of this process grows further.
    signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
    // process. The old limits are kept so they can be put back.
    rlimit old{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit full = old;
    const qint64 i64Before = QFileInfo(strPath).size();
    // Only the soft limit is lowered; the hard one is copied unchanged, so the process may raise
    // it again without special rights. The 128 bytes left let the next write begin but not finish.
    full.rlim_cur = static_cast<rlim_t>(i64Before + kRoomLeftOnDisk);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &full), 0);
    const QString strNotice = QStringLiteral("The disk free space is not enough for recording.");
    // The file grows a fragment at a time: the next one fails.
    const bool bNoticed = QTest::qWaitFor([&] { return NoticeCount(strNotice) == 1; }, 4 * kWaitMs);
    // The limit is lifted before the result is checked: a failing QVERIFY returns at once, and the
    // limit would then stay in force for the later tests of this process.
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &old), 0);
    QVERIFY(bNoticed);
    QVERIFY(!m_pController->IsRecording());
    QCOMPARE(m_pController->GetRecordType(), -1);

    // What was written stays, under its own name, and plays.
    QVERIFY(QFileInfo::exists(strPath));
    QVERIFY2(QFileInfo(strPath).size() >= i64Before, qPrintable(QString::number(QFileInfo(strPath).size())));
    // Whole fragments only: the one the disk took in part is taken back.
    QStringList boxes;
    // False if the file ends inside a box, which is what a half-written fragment left in place
    // would look like.
    QVERIFY2(ReadBoxes(strPath, boxes), qPrintable(boxes.join(QLatin1Char(' '))));
    // The size test comes first, because last() needs a list that is not empty. Each fragment is a
    // moof followed by its mdat, so equal counts and an mdat at the end show that none was left
    // without its data.
    QVERIFY2(boxes.size() > 2 && boxes.mid(0, 2) == QStringList({QStringLiteral("ftyp"), QStringLiteral("moov")})
                 && boxes.last() == QLatin1String("mdat")
                 && boxes.count(QStringLiteral("moof")) == boxes.count(QStringLiteral("mdat")),
             qPrintable(boxes.join(QLatin1Char(' '))));
    MediaKit::CMediaDecoder decoder;
    QVERIFY(decoder.Open(strPath.toStdString()));
    QImage image;
    int64_t i64Pts = 0;
    int iFrames = 0;
    // Stops at the end of the file or at the first picture without a stamp, so a damaged picture
    // shortens the count. At 25 fps the 25 required make one second.
    while (decoder.ReadFrame(image, i64Pts) && !MediaKit::CStampReader::Read(image).empty())
        ++iFrames;
    QVERIFY2(iFrames >= 25, qPrintable(QString::number(iFrames)));
}

void TestLiveViewController::customSnapshot_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("renamed") << true;
    QTest::newRow("cancelled") << false;
}

void TestLiveViewController::customSnapshot()
{
    QFETCH(bool, accept);
    QVERIFY(Start(kPlainCamera));
    // CustomSnapshot does not return until its dialog is closed, so the answer has to be set up
    // before the call.
    CModalAnswerer answerer([&](CCustomCaptureDialog* pDialog) {
        QCOMPARE(pDialog->windowTitle(), QStringLiteral("Custom Snapshot"));
        auto* pEdit = pDialog->findChild<QLineEdit*>(QStringLiteral("m_pEditName"));
        QVERIFY(pEdit);
        QVERIFY(pEdit->text().startsWith(QStringLiteral("Camera1_")));
        if (!accept) {
            pDialog->reject();
            return;
        }
        // Given without an extension; the controller adds ".jpg", as the check of the file name
        // below shows.
        pEdit->setText(QStringLiteral("front door"));
        pDialog->GetOKBtn()->click();
    });
    const bool bOk = m_pController->CustomSnapshot();
    QCOMPARE(answerer.Answered(), 1);
    QCOMPARE(bOk, accept);
    // Read after both outcomes. When cancelled there must be no file at the path, whatever it is,
    // and no log entry, so the picture may not be saved before the dialog is accepted.
    const QString strLast = QString::fromLocal8Bit(m_pController->Preview()->GetLastSnapshotPath().c_str());
    if (accept) {
        QCOMPARE(QFileInfo(strLast).fileName(), QStringLiteral("front door.jpg"));
        QVERIFY(QFileInfo::exists(strLast));
        QCOMPARE(LogCodes(QStringLiteral("Snapshot")), QList<int>({204}));
        QCOMPARE(HostSim::OperationLogs().last().strDetail, strLast);
    } else {
        QVERIFY(LogCodes(QStringLiteral("Snapshot")).isEmpty());
        QVERIFY(!QFileInfo::exists(strLast));
    }
}

void TestLiveViewController::emailSizeLimit()
{
    const QString strLimit = m_dir.filePath(QStringLiteral("limit.jpg"));
    const QString strOver = m_dir.filePath(QStringLiteral("over.jpg"));
    // Only the size counts, so resize is enough and the files need not be real pictures. The limit
    // itself, 5 * 1024 * 1024 = 5242880 bytes, still passes and one byte more is refused.
    for (const auto& entry : {qMakePair(strLimit, CLiveViewController::kMaxEmailAttachmentBytes),
                              qMakePair(strOver, CLiveViewController::kMaxEmailAttachmentBytes + 1)}) {
        QFile file(entry.first);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(entry.second));
    }
    QCOMPARE(CLiveViewController::kMaxEmailAttachmentBytes, qint64(5242880));
    const QString strNotice = QStringLiteral("The size of file(s) should be less than 5M.");
    QVERIFY(m_pController->CheckEmailAttachment(strLimit));
    QCOMPARE(NoticeCount(strNotice), 0);
    QVERIFY(!m_pController->CheckEmailAttachment(strOver));
    QCOMPARE(NoticeCount(strNotice), 1);
}

// "configure" plays a part only when "configured" is false, as the question is not asked
// otherwise. The first row has mail set up, so only the missing right can keep it from being sent.
void TestLiveViewController::emailPath_data()
{
    QTest::addColumn<bool>("right");
    QTest::addColumn<bool>("configured");
    QTest::addColumn<bool>("configure");   // the answer to the configuration question
    QTest::addColumn<bool>("sent");
    QTest::newRow("right refused") << false << true << false << false;
    QTest::newRow("configured") << true << true << false << true;
    QTest::newRow("question declined") << true << false << false << false;
    QTest::newRow("question accepted") << true << false << true << true;
}

void TestLiveViewController::emailPath()
{
    QFETCH(bool, right);
    QFETCH(bool, configured);
    QFETCH(bool, configure);
    QFETCH(bool, sent);
    QVERIFY(Start(kPlainCamera));
    // Taken away only after the preview has started. The refusal concerns the mail alone: the
    // picture is still taken and logged, as checked below for every row.
    HostSim::SetRightGranted(200, right);
    HostSim::SetEmailConfigured(configured);
    HostSim::ClearEmails();
    QStringList dialogs;
    CModalAnswerer answerer([&](QDialog* pDialog) {
        dialogs << pDialog->objectName();
        if (auto* pQuestion = qobject_cast<CalyxGUIToolkit::CWarningDlg*>(pDialog)) {
            QCOMPARE(pQuestion->windowTitle(), QStringLiteral("Information"));
            QCOMPARE(pQuestion->Text(), QStringLiteral("Do you want to configure email?"));
            configure ? pQuestion->GetOKBtn()->click() : pQuestion->GetCancelBtn()->click();
        } else if (auto* pMail = qobject_cast<Tessarel::CSendEmailDlg*>(pDialog)) {
            pMail->GetOKBtn()->click();
        } else {
            // A dialog the test does not expect is closed so that the run cannot hang in it; its
            // name is already in the list and makes the count at the end fail.
            pDialog->done(-1);
        }
    });
    QCOMPARE(m_pController->EmailSnapshot(), sent);
    // The picture is taken and logged whatever follows.
    QCOMPARE(LogCodes(QStringLiteral("Snapshot")), QList<int>({204}));
    const QString strPicture = QString::fromLocal8Bit(m_pController->Preview()->GetLastSnapshotPath().c_str());
    // The configuration window opens only after a yes to the question, which means in the last row
    // alone.
    QCOMPARE(HostSim::EmailConfigWindowsOpened(), !configured && configure ? 1 : 0);
    const QList<HostSim::SentEmail> mails = HostSim::SentEmails();
    QCOMPARE(mails.size(), sent ? 1 : 0);
    if (sent) {
        QCOMPARE(mails.front().attachments, QStringList({strPicture}));
        QCOMPARE(mails.front().strSubject, QStringLiteral("Email Snapshot"));
        // The "20" is the beginning of the year, enough to show that a date follows without tying
        // the test to the clock.
        QVERIFY(mails.front().strBody.startsWith(QStringLiteral("Camera Name: Gate\nCreate Time: 20")));
    }
    // In the order of the rows this gives 0, 1, 1 and 2 dialogs: one for the question, if the
    // right is there but no configuration, and one for the mail itself.
    QCOMPARE(dialogs.size(), (right && !configured ? 1 : 0) + (sent ? 1 : 0));
}

void TestLiveViewController::printSnapshot()
{
    QVERIFY(Start(kPlainCamera));
    bool bShown = false;
    CModalAnswerer answerer([&](CalyxGUIToolkit::CPrintCaptureDialog* pPrint) {
        bShown = true;
        QCOMPARE(pPrint->Name(), QStringLiteral("Gate"));
        QCOMPARE(pPrint->PixmapPath(),
                 QString::fromLocal8Bit(m_pController->Preview()->GetLastSnapshotPath().c_str()));
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                    .match(pPrint->Time())
                    .hasMatch());
        QVERIFY(!pPrint->Page().isNull());
        // Cancelled, so nothing is sent to a printer. PrintSnapshot still returns true: its result
        // says that the picture was taken and offered, not that it was printed.
        pPrint->GetCancelBtn()->click();
    });
    QVERIFY(m_pController->PrintSnapshot());
    QVERIFY(bShown);
    QCOMPARE(LogCodes(QStringLiteral("Snapshot")), QList<int>({204}));
    // Too little space: no picture, no entry, no dialog.
    HostSim::SetForcedDiskSpace(0);
    // Reset, as the handler stays installed and would set it again if a second dialog came up.
    bShown = false;
    QVERIFY(!m_pController->PrintSnapshot());
    QVERIFY(!bShown);
    QCOMPARE(LogCodes(QStringLiteral("Snapshot")).size(), 1);
    QCOMPARE(NoticeCount(QStringLiteral("The disk free space is not enough.")), 1);
}

void TestLiveViewController::cyclePauseAndResume()
{
    QSignalSpy states(m_pController.get(), &CLiveViewController::SignalUpdateCycleState);
    QVERIFY(!m_pController->PauseOrResumeCycle());
    // 99 is not a camera of the site, yet the cycle must start with it in the list. The last
    // argument is in seconds: 5 gives the timer interval of 5000 ms checked below.
    QVERIFY(m_pController->StartCycle({kPlainCamera, 99, kCloudCamera}, 0, 5));
    CPreviewCycleWrapper* pCycle = m_pController->CycleWrapper();
    QVERIFY(m_pController->IsCycling());
    QVERIFY(pCycle->IsTimerActive());
    QCOMPARE(pCycle->TimerInterval(), 5000);

    QVERIFY(m_pController->PauseOrResumeCycle());
    QVERIFY(m_pController->IsCyclePaused());
    QVERIFY(!pCycle->IsTimerActive());
    // A step while paused moves on and leaves the clock stopped.
    const int iIndex = pCycle->CurrentIndex();
    QVERIFY(pCycle->NextCycle());
    // Asks only for a change, not for the next number, because the entry after the first is the
    // unknown camera 99 and the cycle may pass over it.
    QVERIFY(pCycle->CurrentIndex() != iIndex);
    QVERIFY(!pCycle->IsTimerActive());

    QVERIFY(m_pController->PauseOrResumeCycle());
    QVERIFY(!m_pController->IsCyclePaused());
    QVERIFY(pCycle->IsTimerActive());
    QVERIFY(m_pController->StopCycle());
    QVERIFY(!m_pController->IsCycling());

    QList<int> stateList;
    for (const QList<QVariant>& args : states)
        stateList << args.at(0).value<CLiveViewController::CycleState>();
    // Running, paused, running, stopped. Neither the refused pause before the start nor the manual
    // step while paused adds a state.
    QCOMPARE(stateList, QList<int>({1, 2, 1, 0}));
    // Start, pause, resume and stop, in that order. Resuming has a code of its own instead of
    // logging a second start.
    QCOMPARE(LogCodes(QStringLiteral("GroupCycle")), QList<int>({202, 203, 208, 207}));
    // The entries name the first camera of the list, even those written after the manual step has
    // moved the cycle on to another one.
    for (const HostSim::OperationLog& log : HostSim::OperationLogs())
        if (log.strKind == QLatin1String("GroupCycle"))
            QCOMPARE(log.iCameraID, kPlainCamera);
}

void TestLiveViewController::zeroChannelZoom()
{
    PavoSDK::Simulation::DeviceSetup setup;
    setup.bZeroChannel = true;
    setup.bZeroChannelFree = true;
    // Both devices could zoom: only the camera's kind keeps the plain one from the SDK.
    PavoSDK::Simulation::ConfigureDevice(kPlainCamera, setup);
    PavoSDK::Simulation::ConfigureDevice(kZeroChannelCamera, setup);
    QVERIFY(Start(kPlainCamera));
    // Drops the calls made while the preview started, so that what is counted below comes from the
    // zoom functions alone.
    PavoSDK::Simulation::ClearJournal();
    QVERIFY(!m_pController->ZeroChannelZoom(0.5f, 0.25f, true));
    QVERIFY(!m_pController->IsZeroChannelZoomed());
    QVERIFY(!m_pController->IsZeroChannelZoomFree());
    QCOMPARE(PavoSDK::Simulation::Journal("PAVO_GetDVRConfig").size(), size_t(0));
    QCOMPARE(PavoSDK::Simulation::Journal("PAVO_SetDVRConfig").size(), size_t(0));

    QVERIFY(Start(kZeroChannelCamera));
    PavoSDK::Simulation::ClearJournal();
    QVERIFY(m_pController->ZeroChannelZoom(0.5f, 0.25f, true));
    const auto sets = PavoSDK::Simulation::Journal("PAVO_SetDVRConfig");
    QCOMPARE(sets.size(), size_t(1));
    // The zoom goes out as one 76-byte block with x at offset 4, y at 8 and the zoom-in flag at
    // 12. memcpy is used because the bytes need not be aligned for a float.
    QCOMPARE(sets.front().dwCommand, 1106u);
    QCOMPARE(sets.front().input.size(), size_t(76));
    float fX = 0.f, fY = 0.f;
    std::memcpy(&fX, sets.front().input.data() + 4, sizeof(float));
    std::memcpy(&fY, sets.front().input.data() + 8, sizeof(float));
    QCOMPARE(fX, 0.5f);
    QCOMPARE(fY, 0.25f);
    QCOMPARE(int(sets.front().input[12]), 1);
    QVERIFY(m_pController->IsZeroChannelZoomed());
    QVERIFY(m_pController->IsZeroChannelZoomFree());

    // A failed read writes nothing and shows the box.
    PavoSDK::Simulation::ClearJournal();
    // The zoom first reads the present setting with command 1107 and then writes it back changed
    // with 1106. With the read failing there is nothing sound to change, so the write must not
    // happen.
    PavoSDK::Simulation::InjectError(kZeroChannelCamera, "PAVO_GetDVRConfig", 1107, 23, 1);
    QVERIFY(!m_pController->ZeroChannelZoom(0.1f, 0.1f, false));
    QCOMPARE(PavoSDK::Simulation::Journal("PAVO_SetDVRConfig").size(), size_t(0));
    QCOMPARE(NoticeCount(QStringLiteral("Composite Zoom control failure.")), 1);
}

void TestLiveViewController::menuFollowsLiveView()
{
    auto* pMenu = new CLiveViewMenuMgr(m_pWindow.get());
    QList<int> ids;
    // Takes every id between the two, ends included, and so relies on the menu's action ids being
    // consecutive numbers.
    for (int i = CLiveViewMenuMgr::PreviewAction; i <= CLiveViewMenuMgr::TemperatureDisplayAction; ++i)
        ids << i;
    pMenu->CreateMenu(ids);
    // The new controller is built before the old one is destroyed, so for a moment both exist on
    // the same video widget.
    m_pController = std::make_unique<CLiveViewController>(m_pWindow.get(), m_pVideo, pMenu, &m_cameras);
    auto enabled = [pMenu](int iId) { return pMenu->GetAction(iId)->isEnabled(); };
    QVERIFY(!enabled(CLiveViewMenuMgr::RecordAction));
    QVERIFY(!enabled(CLiveViewMenuMgr::SnapshotAction));

    QVERIFY(Start(kDomeCamera));
    // Polled, not checked at once: the menu follows the preview's reports, which arrive through
    // the event loop.
    QTRY_VERIFY(enabled(CLiveViewMenuMgr::RecordAction));
    QVERIFY(enabled(CLiveViewMenuMgr::SnapshotAction));
    QVERIFY(!enabled(CLiveViewMenuMgr::VCAConfigAction));
    QCOMPARE(pMenu->GetAction(CLiveViewMenuMgr::CameraStateAction)->text(), QStringLiteral("Camera State"));

    // The dome can track: the entry shows and says what a click does.
    emit pMenu->SignalMenuShow();
    QAction* pTrack = pMenu->GetAction(CLiveViewMenuMgr::TrackAction);
    QVERIFY(pTrack->isVisible());
    QCOMPARE(pTrack->text(), QStringLiteral("Enable Track"));
    // Toggles and returns the new state, 2 for tracking and 1 for not. The entry is worded for the
    // next click and is refreshed when the menu shows, hence the signal emitted before each look
    // at its text.
    QCOMPARE(m_pController->TrackEnable(), 2);
    emit pMenu->SignalMenuShow();
    QCOMPARE(pTrack->text(), QStringLiteral("Disable Track"));
    QCOMPARE(m_pController->TrackEnable(), 1);
    QVERIFY(!pMenu->GetAction(CLiveViewMenuMgr::EagleViewAction)->isVisible());

    // A fixed camera cannot.
    QVERIFY(Start(kPlainCamera));
    emit pMenu->SignalMenuShow();
    QVERIFY(!pTrack->isVisible());

    QVERIFY(m_pController->StartRecord());
    QTRY_VERIFY(pMenu->GetAction(CLiveViewMenuMgr::RecordAction)->text() != QStringLiteral("Start Recording"));
    // Stopped while still recording: the record entry must be disabled and also go back to its
    // first wording, or the next preview would offer to stop a recording that no longer runs.
    QVERIFY(m_pController->StopPreview());
    QTRY_VERIFY(!enabled(CLiveViewMenuMgr::RecordAction));
    QCOMPARE(pMenu->GetAction(CLiveViewMenuMgr::RecordAction)->text(), QStringLiteral("Start Recording"));
    // 0 means no tracking state at all, as opposed to the 1 of a dome whose tracking is switched
    // off.
    QCOMPARE(m_pController->GetTrackEnable(), 0);
}


void TestLiveViewController::hostToolBarIsRelayed()
{
    // Holds only while nothing in this process has set a tool bar. The setting lives in the host's
    // singleton and outlasts the controller, so a test that sets one has to come after this.
    QVERIFY(CLiveViewController::GetToolbarConfig().isEmpty()); // the host has no custom tool bar yet
    QSignalSpy spy(m_pController.get(), &CLiveViewController::SignalCustomPlayWindowToolBarChanged);
    CalyxPlayWindow::ToolbarStruct toolbar;
    // Reversed order and flags all 1 make a value that a default-constructed tool bar would hardly
    // equal, so a relay that lost the content would show.
    std::reverse(toolbar.order.begin(), toolbar.order.end());
    toolbar.flags.fill(1);
    CPublicClientController::Instance()->SetToolbarConfig(toolbar);
    // Checked without waiting: the relay has to happen inside SetToolbarConfig, not later from the
    // event loop.
    QCOMPARE(spy.count(), 1);
    const auto relayed = spy.at(0).at(0).value<CalyxPlayWindow::ToolbarStruct>();
    QVERIFY(relayed.order == toolbar.order && relayed.flags == toolbar.flags);
    const QList<CalyxPlayWindow::ToolbarStruct> config = CLiveViewController::GetToolbarConfig();
    QCOMPARE(config.size(), 1);
    QVERIFY(config.first().order == toolbar.order);
}

// Creates a QApplication, which the widgets, dialogs and menus used here need; the variant without
// a GUI would not do.
QTEST_MAIN(TestLiveViewController)
#include "tst_LiveViewController.moc"
