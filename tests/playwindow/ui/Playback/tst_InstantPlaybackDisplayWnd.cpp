// The instant playback window over the real playback library: what it builds and binds,
// a failed start reported once with nothing left playing, the eagle-eye switch records,
// the sound events it re-emits, the thermometry size and its teardown.

#include "../../controller/Playback/PlaybackControllerFixture.h"

#include <controller/Playback/InstantPlaybackController.h>
#include <controller/Playback/PlaybackThermometricData.h>
#include <controller/Playback/SearchCameraFileController.h>
#include <ui/Playback/DigitalZoomDelegate.h>
#include <ui/Playback/InstantPlaybackDisplayWnd.h>

#include <thermometry/ThermometryBlockBuilder.h>

#include <tessarel/PublicClientController.h>

using namespace PlaybackControllerTest;
using CalyxPlayWindow::CAbstractSearchFileController;
using CalyxPlayWindow::CBasePlayDisplayWnd;
using CalyxPlayWindow::CDigitalZoomDelegate;
using CalyxPlayWindow::CInstantPlaybackController;
using CalyxPlayWindow::CInstantPlaybackDisplayWnd;
using CalyxPlayWindow::CPlaybackRemoteEvent;
using Tessarel::Simulation::NoticeKind;

namespace {

constexpr qint64 kT0s = kT0 / 1000;
constexpr int kDeviceModule = 1;
constexpr int kDeviceFailed = 29;
constexpr int kDeviceOffline = 7;
constexpr int kPlaybackRight = 7;

// The window with the thermometry holder a mouse press would give it.
class CTestWindow : public CInstantPlaybackDisplayWnd
{
public:
    using CInstantPlaybackDisplayWnd::CInstantPlaybackDisplayWnd;
    using CInstantPlaybackDisplayWnd::SetThermometricHolder;
};

// A menu that tells how many receivers its trigger signal has.
class CCountedMenu : public CPlaybackMenuManager
{
public:
    CCountedMenu() : CPlaybackMenuManager(nullptr) { InitMenu(AllMenuIds()); }
    int TriggerReceivers() const
    {
        return receivers(SIGNAL(SignalPlaybackMenuTriggered(CalyxPlayWindow::PlaybackMenuParam)));
    }
};

// A synchronous-playback group as the window asks it.
class CGroupProbe : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE bool IsSyncPlayback() const { return m_bSyncing; }
    Q_INVOKABLE void StopSyncPlayback() { m_bSyncing = false; }
    Q_INVOKABLE void SetSyncPlaybackTime(qint64 i64Time) { m_times << i64Time; }
    bool m_bSyncing = false;
    QList<qint64> m_times;
};

// The expected eagle-eye switch record: enable byte, three reserved, then 0, 1, 0, 1.
std::vector<uint8_t> SwitchRecord(uint8_t byEnable)
{
    std::vector<uint8_t> bytes(20, 0);
    bytes[0] = byEnable;
    bytes[8] = 1;
    bytes[16] = 1;
    return bytes;
}

struct CWindowBench
{
    CWindowBench()
    {
        top = std::make_unique<QWidget>();
        top->resize(320, 180);
        window = new CTestWindow(&menu, top.get());
        window->setGeometry(0, 0, 320, 180);
        top->show();
    }
    ~CWindowBench() { top.reset(); }

    CInstantPlaybackController* Controller() const { return window->InstantController(); }

    // Plays the camera from the play time and waits for the picture.
    bool Play(int iCamera, qint64 i64Play)
    {
        QSignalSpy started(window.data(), &CInstantPlaybackDisplayWnd::SignalPlaybackStarted);
        return window->StartInstantPlayback(SiteCamera(iCamera), kT0s, kT0s + 1800, i64Play)
               && started.wait(kWaitMs);
    }

    CCountedMenu menu; // outlives the window, as the play window's menu does
    std::unique_ptr<QWidget> top;
    QPointer<CTestWindow> window;
};

} // namespace

class TestInstantPlaybackDisplayWnd : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<CWindowBench> m_pBench;

    CTestWindow* Window() const { return m_pBench->window; }

private slots:
    void initTestCase()
    {
        QVERIFY(Tessarel::Simulation::LoadSite(SiteJson()));
        UseSmallPictures(SiteCamera(kCamera));
        UseSmallPictures(SiteCamera(kEagleCamera));
        Tessarel::Simulation::SetWidgetsShown(false);
    }

    void init()
    {
        Retrova::Simulation::Reset();
        Tessarel::Simulation::GrantAllRights();
        Tessarel::Simulation::ClearRecords();
        const std::vector<RecordSegment> recordings{{kT0, kT0 + 600000, 0}, {kT0 + 1200000, kT0 + 1800000, 0}};
        Retrova::Simulation::SetRecordings(kCamera, recordings);
        Retrova::Simulation::SetRecordings(kEagleCamera, recordings);
        m_pBench = std::make_unique<CWindowBench>();
    }

    void cleanup() { m_pBench.reset(); }

    // The delegate and the controller are the window's children, bound to it and the menu.
    void childrenAndMenu()
    {
        CTestWindow* pWindow = Window();
        const QList<CDigitalZoomDelegate*> zooms = pWindow->findChildren<CDigitalZoomDelegate*>();
        QCOMPARE(zooms.size(), 1);
        QCOMPARE(pWindow->FindDrawDelegate(CDigitalZoomDelegate::kDrawTypeDigitalZoom), zooms.first());
        const QList<CInstantPlaybackController*> controllers =
            pWindow->findChildren<CInstantPlaybackController*>();
        QCOMPARE(controllers.size(), 1);
        CInstantPlaybackController* pController = controllers.first();
        QCOMPARE(pWindow->GetPlaybackController(), pController);
        QCOMPARE(pController->GetPlaybackWnd(), pWindow);
        QCOMPARE(pController->GetPlaybackMenu(), &m_pBench->menu);
        QCOMPARE(pWindow->GetMenu(), &m_pBench->menu);
        QCOMPARE(pWindow->GetPlaybackMenu(), &m_pBench->menu);
        QCOMPARE(m_pBench->menu.TriggerReceivers(), 1);
        QVERIFY(pWindow->testAttribute(Qt::WA_AcceptTouchEvents));
        QCOMPARE(pWindow->frameShape(), QFrame::NoFrame);
        QVERIFY(!pWindow->GetSyncPlaybackGroup());
        // The players here render the soft views wherever a screen is (offscreen included).
        QVERIFY(pWindow->IsSupportEagleEye());
        CalyxPlayWindow::CBasePlaybackDisplayWnd bare(nullptr);
        QVERIFY(!bare.IsSupportEagleEye());
        QVERIFY(!bare.GetPlaybackMenu());
        // Nothing plays yet: the forwarders answer 0 or false.
        QVERIFY(!pWindow->IsSequencePlaybacking());
        QVERIFY(!pWindow->IsClips());
        QVERIFY(!pWindow->IsOpenSound());
        QVERIFY(!pWindow->Snapshot());
        QVERIFY(!pWindow->SetPlaybackTime(time_t(kT0s)));
        unsigned int uWidth = 0;
        unsigned int uHeight = 0;
        QVERIFY(!pWindow->GetPictureSize(&uWidth, &uHeight));
    }

    // A null menu keeps the old one; another menu takes the connection over.
    void menuMoves()
    {
        CTestWindow* pWindow = Window();
        pWindow->SetPlaybackMenu(nullptr);
        QCOMPARE(pWindow->GetPlaybackMenu(), &m_pBench->menu);
        QCOMPARE(m_pBench->menu.TriggerReceivers(), 1);
        CCountedMenu other;
        pWindow->SetPlaybackMenu(&other);
        QCOMPARE(pWindow->GetPlaybackMenu(), &other);
        QCOMPARE(pWindow->GetMenu(), &other);
        QCOMPARE(m_pBench->Controller()->GetPlaybackMenu(), &other);
        QCOMPARE(m_pBench->menu.TriggerReceivers(), 0);
        QCOMPARE(other.TriggerReceivers(), 1);
        pWindow->SetPlaybackMenu(&m_pBench->menu);
        QCOMPARE(other.TriggerReceivers(), 0);
        QCOMPARE(m_pBench->menu.TriggerReceivers(), 1);
    }

    void playsAndStops()
    {
        CTestWindow* pWindow = Window();
        QSignalSpy failed(pWindow, &CInstantPlaybackDisplayWnd::SignalStartPlaybackFailed);
        QSignalSpy stopped(pWindow, &CInstantPlaybackDisplayWnd::SignalPlaybackStopped);
        QVERIFY(m_pBench->Play(kCamera, kT0s + 100));
        QVERIFY(pWindow->IsSequencePlaybacking());
        QCOMPARE(Retrova::Simulation::LastStartParam(m_pBench->Controller()->GetPlayback()).i64StartTime,
                 int64_t(kT0s + 100));
        QVERIFY(pWindow->IsSupportSyncPlayback() == m_pBench->Controller()->GetAbility().IsSupportSyncPlayback());
        // The volume event carries the playback's volume.
        QVERIFY(pWindow->OpenSound());
        QVERIFY(pWindow->IsOpenSound());
        QVERIFY(pWindow->SetVolume(0x1234));
        QSignalSpy volume(pWindow, &CInstantPlaybackDisplayWnd::SignalSoundValueChanged);
        QVERIFY(QMetaObject::invokeMethod(pWindow, "OnPlaybackEvent", Qt::DirectConnection,
                                          Q_ARG(CalyxPlayWindow::CPlaybackRemoteEvent, CPlaybackRemoteEvent(22))));
        QCOMPARE(volume.count(), 1);
        QCOMPARE(volume.at(0).at(0).toUInt(), 0x1234u);
        QVERIFY(pWindow->CloseSound());
        using M = CPlaybackMenuManager;
        const QList<int> entries{M::SequencePlayAction, M::PauseAction, M::StopAction, M::FastAction,
                                 M::DigitalZoomAction};
        for (int iId : entries)
            m_pBench->menu.SetActionVisible(iId, true);
        pWindow->StopInstantPlayback();
        // The initial state hides the menu's entries.
        for (int iId : entries)
            QVERIFY2(!m_pBench->menu.IsActionVisible(iId), qPrintable(QString::number(iId)));
        QTRY_COMPARE(stopped.count(), 1);
        QVERIFY(!pWindow->IsSequencePlaybacking());
        QCOMPARE(failed.count(), 0);
    }

    // A precise position seeks the whole group while it plays in step, else this tile only.
    void precisePosition_data()
    {
        QTest::addColumn<bool>("group");
        QTest::addColumn<bool>("syncing");
        QTest::newRow("group in step") << true << true;
        QTest::newRow("group not in step") << true << false;
        QTest::newRow("no group") << false << false;
    }
    void precisePosition()
    {
        QFETCH(bool, group);
        QFETCH(bool, syncing);
        CTestWindow* pWindow = Window();
        QVERIFY(m_pBench->Play(kCamera, kT0s + 30));
        CGroupProbe probe;
        probe.m_bSyncing = syncing;
        if (group)
            pWindow->SetSyncPlaybackGroup(&probe);
        QCOMPARE(pWindow->GetSyncPlaybackGroup(), group ? &probe : nullptr);
        QSignalSpy seeks(m_pBench->Controller(), &CBaseCameraPlaybackController::SignalPlayStateChanged);
        const qint64 i64Target = kT0s + 1500;
        pWindow->SetPrecisePosition(QDateTime::fromSecsSinceEpoch(i64Target));
        QCOMPARE(probe.m_times, syncing ? QList<qint64>{i64Target} : QList<qint64>{});
        // The tile's own playback moves only when the group does not.
        Retrova::CBasePlayback* pPlayback = m_pBench->Controller()->GetPlayback();
        QCOMPARE(seeks.count(), syncing ? 0 : 1);
        if (!syncing)
            QTRY_VERIFY_WITH_TIMEOUT(Retrova::Simulation::LastFrameTimeMs(pPlayback) >= i64Target * 1000, kWaitMs);
    }

    // The controller's play-state signals reach the window and its delegate.
    void controllerSignals()
    {
        CTestWindow* pWindow = Window();
        QVERIFY(m_pBench->Play(kCamera, kT0s + 30));
        CInstantPlaybackController* pController = m_pBench->Controller();
        constexpr int kZoom = CDigitalZoomDelegate::kDrawTypeDigitalZoom;
        auto* pZoom = static_cast<CDigitalZoomDelegate*>(pWindow->FindDrawDelegate(kZoom));
        pWindow->OpenDraw(kZoom);
        QVERIFY(pWindow->IsDrawOpened(kZoom));
        auto send = [pWindow](QEvent::Type eType, const QPointF& pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
            QMouseEvent event(eType, pos, pWindow->mapToGlobal(pos.toPoint()), button, buttons, Qt::NoModifier);
            QApplication::sendEvent(pWindow, &event);
        };
        send(QEvent::MouseButtonPress, QPointF(30, 20), Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, QPointF(250, 160), Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, QPointF(250, 160), Qt::LeftButton, Qt::NoButton);
        QVERIFY(!pZoom->IsFullView()); // the playing library took the region

        emit pController->SignalSwitchFile();
        QVERIFY(pZoom->IsFullView());
        QVERIFY(pZoom->IsOpened());

        QSignalSpy speed(pWindow, &CInstantPlaybackDisplayWnd::SignalPlaySpeedChanged);
        QSignalSpy record(pWindow, &CInstantPlaybackDisplayWnd::SignalRecordChanged);
        QSignalSpy scale(pWindow, &CInstantPlaybackDisplayWnd::SignalScaleTypeChanged);
        QSignalSpy stopped(pWindow, &CInstantPlaybackDisplayWnd::SignalPlaybackStopped);
        emit pController->SignalPlaySpeedChanged(-2);
        emit pController->SignalRecordChanged(true);
        emit pController->SignalPictureSizeChanged();
        QCOMPARE(speed.count(), 1);
        QCOMPARE(speed.at(0).at(0).toInt(), -2);
        QCOMPARE(record.count(), 1);
        QCOMPARE(record.at(0).at(0).toBool(), true);
        QCOMPARE(scale.count(), 1);
        emit pController->SignalPlaybackStopped();
        QCOMPARE(stopped.count(), 1);
        QVERIFY(!pWindow->IsDrawOpened(kZoom));
    }

    // However the start fails, the tile hears it once and nothing is left playing.
    void failureSignalledOnce_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("errorBoxes");
        QTest::newRow("no recordings") << "empty range" << true << 1;
        QTest::newRow("search refused") << "refused" << false << 1;
        QTest::newRow("device offline") << "offline" << false << 1;
        QTest::newRow("search fails later") << "later" << true << 1;
        QTest::newRow("no playback right") << "right" << false << 0;
        QTest::newRow("no camera") << "camera" << false << 0;
        QTest::newRow("search controller gone") << "search gone" << false << 0;
        QTest::newRow("parameters refused") << "parameters" << true << 1;
        QTest::newRow("start refused") << "start" << true << 1;
    }
    void failureSignalledOnce()
    {
        QFETCH(QString, cause);
        QFETCH(bool, result);
        QFETCH(int, errorBoxes);
        CTestWindow* pWindow = Window();
        CInstantPlaybackController* pController = m_pBench->Controller();
        QSignalSpy failed(pWindow, &CInstantPlaybackDisplayWnd::SignalStartPlaybackFailed);
        QSignalSpy complete(pController->GetSearchController(), &CAbstractSearchFileController::SignalSearchFileComplete);
        calyxdesk::ICamera* pCamera = SiteCamera(kCamera);
        qint64 i64Start = kT0s;
        qint64 i64Play = kT0s + 10;
        if (cause == QLatin1String("empty range"))
            i64Start = kT0s + 700;
        else if (cause == QLatin1String("refused"))
            Retrova::Simulation::FailNextSearch(kCamera, kDeviceModule, kDeviceFailed, true);
        else if (cause == QLatin1String("offline"))
            Retrova::Simulation::FailNextSearch(kCamera, kDeviceModule, kDeviceOffline, true);
        else if (cause == QLatin1String("later"))
            Retrova::Simulation::FailNextSearch(kCamera, kDeviceModule, kDeviceFailed, false);
        else if (cause == QLatin1String("right"))
            Tessarel::Simulation::SetRightGranted(kPlaybackRight, false);
        else if (cause == QLatin1String("camera"))
            pCamera = nullptr;
        else if (cause == QLatin1String("search gone"))
            delete pController->GetSearchController();
        else if (cause == QLatin1String("start"))
            i64Play = kT0s + 7200; // after every recording
        const qint64 i64End = cause == QLatin1String("empty range") ? kT0s + 1100 : kT0s + 1800;

        QCOMPARE(pWindow->StartInstantPlayback(pCamera, i64Start, i64End, i64Play), result);
        if (cause == QLatin1String("parameters"))
            Retrova::Simulation::FailNextCall(pController->GetPlayback(), kDeviceModule, kDeviceFailed);
        if (result)
            QTRY_COMPARE_WITH_TIMEOUT(complete.count(), 1, kWaitMs);
        QTRY_COMPARE(failed.count(), 1);
        QVERIFY(!pWindow->IsSequencePlaybacking());
        QVERIFY(!pController->IsPlaybacking());
        QVERIFY(!pController->IsSearching());
        const QStringList boxes = NoticeTexts(NoticeKind::ErrorBox);
        QCOMPARE(boxes.size(), errorBoxes);
        if (cause == QLatin1String("offline"))
            QVERIFY2(boxes.first().contains(
                         CPublicClientController::Instance()->GetErrorInfoByCode(kDeviceModule, kDeviceOffline)),
                     qPrintable(boxes.first()));
        Tessarel::Simulation::GrantAllRights();
        // Nothing more comes later either.
        QSignalSpy stopped(pWindow, &CInstantPlaybackDisplayWnd::SignalPlaybackStopped);
        QVERIFY(!stopped.wait(200));
        QCOMPARE(failed.count(), 1);
    }

    // Dropping a running search, for a new start or a stop, is not a failure of the tile's playback.
    void droppedSearchIsNoFailure_data()
    {
        QTest::addColumn<bool>("restart");
        QTest::newRow("a new start") << true;
        QTest::newRow("a stop") << false;
    }
    void droppedSearchIsNoFailure()
    {
        QFETCH(bool, restart);
        CTestWindow* pWindow = Window();
        CInstantPlaybackController* pController = m_pBench->Controller();
        QSignalSpy failed(pWindow, &CInstantPlaybackDisplayWnd::SignalStartPlaybackFailed);
        QSignalSpy started(pWindow, &CInstantPlaybackDisplayWnd::SignalPlaybackStarted);
        QSignalSpy interrupted(pController->GetSearchController(),
                               &CAbstractSearchFileController::SignalSearchFileInterrupt);
        Retrova::Simulation::SetSearchPageDelay(100);
        QVERIFY(pWindow->StartInstantPlayback(SiteCamera(kCamera), kT0s, kT0s + 1800, kT0s + 30));
        QVERIFY(pController->IsSearching());
        Retrova::Simulation::SetSearchPageDelay(0);
        if (restart) {
            QVERIFY(pWindow->StartInstantPlayback(SiteCamera(kCamera), kT0s, kT0s + 1800, kT0s + 1300));
            QVERIFY(started.wait(kWaitMs));
            QCOMPARE(Retrova::Simulation::LastStartParam(pController->GetPlayback()).i64StartTime,
                     int64_t(kT0s + 1300));
        } else {
            pWindow->StopInstantPlayback();
            QVERIFY(!pController->IsSearching());
        }
        QCOMPARE(interrupted.count(), 1);
        QCOMPARE(failed.count(), 0);
        QCOMPARE(NoticeTexts(NoticeKind::ErrorBox), QStringList());
        QCOMPARE(pWindow->IsSequencePlaybacking(), restart);
    }

    // The switch records go to the library through the controller, by the window's own call
    // and by the controller's eagle-state signal.
    void eagleEyeRecords_data()
    {
        QTest::addColumn<int>("camera");
        QTest::addColumn<bool>("bySignal");
        QTest::addColumn<bool>("opens");
        QTest::newRow("eagle-eye camera") << kEagleCamera << false << true;
        QTest::newRow("eagle-eye camera, by signal") << kEagleCamera << true << true;
        QTest::newRow("plain camera") << kCamera << false << false;
    }
    void eagleEyeRecords()
    {
        QFETCH(int, camera);
        QFETCH(bool, bySignal);
        QFETCH(bool, opens);
        CTestWindow* pWindow = Window();
        QVERIFY(m_pBench->Play(camera, kT0s + 30));
        Retrova::CBasePlayback* pPlayback = m_pBench->Controller()->GetPlayback();
        if (bySignal)
            emit m_pBench->Controller()->SignalEagleStateChanged(true);
        else
            pWindow->OpenEagleEye();
        QCOMPARE(pWindow->IsEagleEyeOpened(), opens);
        int iCommand = 0;
        const std::vector<uint8_t> on = Retrova::Simulation::LastEagleEyeSwitch(pPlayback, &iCommand);
        if (!opens) {
            QVERIFY(on.empty()); // refused before the library off an eagle-eye channel
            return;
        }
        QCOMPARE(iCommand, 1177);
        QCOMPARE(on, SwitchRecord(1));
        if (bySignal)
            emit m_pBench->Controller()->SignalEagleStateChanged(false);
        else
            pWindow->CloseEagleEye();
        QCOMPARE(Retrova::Simulation::LastEagleEyeSwitch(pPlayback), SwitchRecord(0));
        QVERIFY(!pWindow->IsEagleEyeOpened());
        QVERIFY(!pWindow->IsEagleDragging());
    }

    // Only the sound kinds 20 to 23 come out of the window, as their own signals.
    void soundEvents_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<QString>("expected");
        QTest::newRow("sound opened") << 20 << false << "sound true";
        QTest::newRow("sound closed") << 21 << false << "sound false";
        QTest::newRow("volume") << 22 << false << "volume";
        QTest::newRow("sound usable") << 23 << true << "enable true";
        QTest::newRow("sound not usable") << 23 << false << "enable false";
        for (int iKind : {1, 2, 5, 11, 19, 24, 25, 31})
            QTest::newRow(qPrintable(QStringLiteral("kind %1").arg(iKind))) << iKind << true << QString();
    }
    void soundEvents()
    {
        QFETCH(int, kind);
        QFETCH(bool, flag);
        QFETCH(QString, expected);
        CTestWindow* pWindow = Window();
        QStringList heard;
        connect(pWindow, &CInstantPlaybackDisplayWnd::SignalSoundChanged, this,
                [&heard](bool b) { heard << QStringLiteral("sound %1").arg(b ? "true" : "false"); });
        connect(pWindow, &CInstantPlaybackDisplayWnd::SignalSoundEnable, this,
                [&heard](bool b) { heard << QStringLiteral("enable %1").arg(b ? "true" : "false"); });
        uint uVolume = 0;
        connect(pWindow, &CInstantPlaybackDisplayWnd::SignalSoundValueChanged, this, [&heard, &uVolume](uint u) {
            heard << QStringLiteral("volume");
            uVolume = u;
        });
        for (auto signal : {&CInstantPlaybackDisplayWnd::SignalStartPlaybackFailed,
                            &CInstantPlaybackDisplayWnd::SignalPlaybackStopped,
                            &CInstantPlaybackDisplayWnd::SignalPlaybackStarted,
                            &CInstantPlaybackDisplayWnd::SignalScaleTypeChanged})
            connect(pWindow, signal, this, [&heard] { heard << QStringLiteral("other"); });
        CPlaybackRemoteEvent event(kind);
        event.SetFileInfoFlag(flag);
        QVERIFY(QMetaObject::invokeMethod(pWindow, "OnPlaybackEvent", Qt::DirectConnection,
                                          Q_ARG(CalyxPlayWindow::CPlaybackRemoteEvent, event)));
        QCOMPARE(heard, expected.isEmpty() ? QStringList() : QStringList{expected});
        if (kind == 22)
            QCOMPARE(uVolume, uint(m_pBench->Controller()->GetVolume()));
        disconnect(pWindow, nullptr, this, nullptr);
    }

    // The widget size reaches the thermometry: its outlines are scaled to it, never to 0 x 0.
    void thermometrySize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPolygon>("outline");
        QTest::newRow("1000 x 500") << QSize(1000, 500)
                                    << QPolygon({QPoint(100, 50), QPoint(200, 50), QPoint(200, 100)});
        QTest::newRow("400 x 300") << QSize(400, 300) << QPolygon({QPoint(40, 30), QPoint(80, 30), QPoint(80, 60)});
    }
    void thermometrySize()
    {
        QFETCH(QSize, size);
        QFETCH(QPolygon, outline);
        CTestWindow* pWindow = Window();
        CalyxPlayWindow::CPlaybackThermometricData* pHolder =
            m_pBench->Controller()->GetPlaybackThermometricData();
        pWindow->SetThermometricHolder(pHolder);
        pWindow->resize(size);
        int iWidth = 0;
        int iHeight = 0;
        static_cast<CBasePlayDisplayWnd*>(pWindow)->GetPictureSize(&iWidth, &iHeight);
        QCOMPARE(QSize(iWidth, iHeight), size);
        CThermometryBlockBuilder block;
        block.PointCount(2, 3).Point(2, 0, 100, 100).Point(2, 1, 200, 100).Point(2, 2, 200, 200);
        QSignalSpy outlines(pHolder, &CalyxPlayWindow::CPlaybackThermometricData::SignalRealPlaybackRect);
        pHolder->UpdateData(block.Data(), CThermometryBlockBuilder::kSize);
        QCOMPARE(outlines.count(), 1);
        const QMap<int, QPolygon> rules = outlines.at(0).at(0).value<QMap<int, QPolygon>>();
        QCOMPARE(rules.value(2), outline);
    }

    // The playback ends before the window's children go: the delegate drawing on the video
    // is never deleted while frames still reach it.
    void teardownStopsFirst()
    {
        CTestWindow* pWindow = Window();
        QVERIFY(m_pBench->Play(kCamera, kT0s + 20));
        pWindow->OpenDraw(CDigitalZoomDelegate::kDrawTypeDigitalZoom);
        QVERIFY(pWindow->IsDrawOpened(CDigitalZoomDelegate::kDrawTypeDigitalZoom));
        QPointer<CInstantPlaybackController> pController = m_pBench->Controller();
        bool bPlayingWhenDeleted = true;
        bool bControllerThere = false;
        connect(pWindow->FindDrawDelegate(CDigitalZoomDelegate::kDrawTypeDigitalZoom), &QObject::destroyed, this,
                [&] {
                    bControllerThere = !pController.isNull();
                    bPlayingWhenDeleted = pController && pController->IsPlaybacking();
                });
        m_pBench.reset();
        QVERIFY(bControllerThere);
        QVERIFY(!bPlayingWhenDeleted);
        QVERIFY(!pController);
    }
};

QTEST_MAIN(TestInstantPlaybackDisplayWnd)
#include "tst_InstantPlaybackDisplayWnd.moc"
