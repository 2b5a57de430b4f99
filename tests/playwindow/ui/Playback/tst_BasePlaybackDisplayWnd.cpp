// The playback display window's menu actions and input over the real playback library:
// what each menu entry does to the play state, the alarm dialog's menu, tags, snapshots
// and their e-mail, the eagle-eye switch, the single-frame wheel and the temperature tip.

#include "../../controller/Playback/PlaybackControllerFixture.h"

#include <ModalAnswer.h>

#include <controller/Playback/InstantPlaybackController.h>
#include <controller/Playback/SearchLabelFileController.h>
#include <ui/Playback/DigitalZoomDelegate.h>
#include <ui/Playback/InstantPlaybackDisplayWnd.h>
#include <ui/Playback/PlaybackEditTag.h>

#include <thermometry/ThermometryBlockBuilder.h>

#include <calyxguitoolkit/TagEditDialog.h>
#include <calyxguitoolkit/ToolTip.h>
#include <calyxguitoolkit/WarningDlg.h>
#include <mediakit/StampReader.h>
#include <tessarel/EmailSimulation.h>
#include <tessarel/PublicClientController.h>
#include <tessarel/SendEmailDlg.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>

using namespace PlaybackControllerTest;
using CalyxPlayWindow::CDigitalZoomDelegate;
using CalyxPlayWindow::CInstantPlaybackController;
using CalyxPlayWindow::CInstantPlaybackDisplayWnd;
using CalyxPlayWindow::PlaybackMenuParam;
using Tessarel::Simulation::NoticeKind;
using M = CPlaybackMenuManager;

namespace {

// The window and controller calls here take seconds, while recordings, frame stamps and tag times
// are in milliseconds; mixing the two puts a start 1000 times off.
constexpr qint64 kT0s = kT0 / 1000;
// Has to match the "Kiln" entry in the site JSON, the one camera marked thermal.
constexpr int kThermalCamera = 24;
constexpr int kDigitalZoom = CDigitalZoomDelegate::kDrawTypeDigitalZoom;
// 5 x 1024 x 1024 bytes, written out here instead of taken from the window, so that emailSnapshot
// notices when the window's own constant changes.
constexpr qint64 kEmailLimit = 5242880;

// The names and ids are part of the expectations: the mail body, for instance, must carry "Dock".
const char* DisplaySiteJson()
{
    return R"({ "cameras": [ { "id": 21, "name": "Dock", "deviceCategory": 102, "deviceGuid": "{D}", "channel": 1 },
                            { "id": 22, "name": "Roof", "deviceCategory": 102, "deviceGuid": "{E}", "channel": 1,
                              "deviceType": 47 },
                            { "id": 24, "name": "Kiln", "deviceCategory": 102, "deviceGuid": "{F}", "channel": 1,
                              "thermal": true } ] })";
}

// The alarm preview dialog's playback entries.
QList<int> AlarmDialogIds()
{
    // The order counts. alarmDialogMenu compares this list with the menu's actions one by one, and
    // expects separators after DigitalZoomAction (seven entries) and after SoundAction (three
    // more), which leaves PreviewAction alone.
    return {M::SequencePlayAction, M::PauseAction, M::StopAction, M::FastAction, M::SlowAction,
            M::PlaySingleFrameAction, M::DigitalZoomAction, M::SnapshotAction, M::RecordAction, M::SoundAction,
            M::PreviewAction};
}

// Builds the whole 20-byte record, so that a comparison also fails on a stray byte. Only byte 0
// differs between on and off; bytes 8 and 16 stay 1 in both.
std::vector<uint8_t> SwitchRecord(uint8_t byEnable)
{
    std::vector<uint8_t> bytes(20, 0);
    bytes[0] = byEnable;
    bytes[8] = 1;
    bytes[16] = 1;
    return bytes;
}

// Gives the first stamp's time in milliseconds, or -1 when the picture carries none. Callers wait
// for a value above 0 before they trust it as a frame time.
int64_t Stamp(const QImage& image)
{
    const std::vector<MediaKit::StampInfo> stamps = MediaKit::CStampReader::Read(image);
    return stamps.empty() ? -1 : stamps.front().i64Ms;
}

// The play state as the library reports it.
QString Describe(const CBaseCameraPlaybackController* pController)
{
    // Asked first, so a stopped playback reads just "stopped", whatever the other flags say.
    if (!pController->IsPlaybacking())
        return QStringLiteral("stopped");
    // The suffixes below follow in a fixed order: paused, frame, speed. Normal speed is 0 and adds
    // nothing, so one step faster reads "forward speed 1" and one step slower "forward speed -1".
    // The expected texts in menuActions_data depend on this exact spelling.
    QString strState = pController->IsReversePlaybacking()   ? QStringLiteral("reverse")
                       : pController->IsConvertPlaybacking() ? QStringLiteral("convert")
                                                             : QStringLiteral("forward");
    if (pController->IsPause())
        strState += QStringLiteral(" paused");
    if (pController->IsFrame())
        strState += QStringLiteral(" frame");
    if (pController->GetPlaybackSpeed() != 0)
        strState += QStringLiteral(" speed %1").arg(pController->GetPlaybackSpeed());
    return strState;
}

// The using declaration makes SetPictureSize callable from the tests; temperatureTipNotShown needs
// it to set an empty picture size.
class CTestWindow : public CInstantPlaybackDisplayWnd
{
public:
    using CInstantPlaybackDisplayWnd::CInstantPlaybackDisplayWnd;
    using CInstantPlaybackDisplayWnd::SetPictureSize;
};

// One window with its own menu and parent. The members are destroyed in reverse order, so the
// menu, declared first, goes last.
struct CDisplayBench
{
    explicit CDisplayBench(const QList<int>& ids) : menu(nullptr)
    {
        // The menu gets its entries before the window is handed a pointer to it.
        menu.InitMenu(ids);
        top = std::make_unique<QWidget>();
        top->resize(320, 180);
        // A child of top, which therefore deletes it; the bench holds only a QPointer. At 320 x
        // 180 the window fixes the pixel positions that the press and rule tests calculate with.
        window = new CTestWindow(&menu, top.get());
        window->setGeometry(0, 0, 320, 180);
        top->show();
    }
    ~CDisplayBench() { top.reset(); }

    CInstantPlaybackController* Controller() const { return window->InstantController(); }
    Retrova::CBasePlayback* Playback() const { return Controller()->GetPlayback(); }

    // Starts a camera within a 1800 s span from kT0s and blocks until the window reports the
    // start. Returns false at once when the window refuses, or after kWaitMs without the signal.
    bool Play(int iCamera, qint64 i64Play)
    {
        // wait() counts only signals that arrive after it is entered, so the start has to be
        // reported through the event loop, not from inside StartInstantPlayback.
        QSignalSpy started(window.data(), &CInstantPlaybackDisplayWnd::SignalPlaybackStarted);
        return window->StartInstantPlayback(SiteCamera(iCamera), kT0s, kT0s + 1800, i64Play)
               && started.wait(kWaitMs);
    }

    // Emits the menu's signal directly instead of clicking a QAction, so an entry's enabled or
    // visible state does not hold the call back. The id overwrites whatever param carried; the
    // other fields pass through.
    void Trigger(int iId, PlaybackMenuParam param = PlaybackMenuParam())
    {
        param.iActionId = iId;
        emit menu.SignalPlaybackMenuTriggered(param);
    }

    // Grabs what the video surface shows at this moment. The surface is looked up anew on each
    // call and a null image comes back while it is missing or hidden.
    QImage ShownImage() const
    {
        QWidget* pSurface = top->findChild<QWidget*>(QStringLiteral("LumivueVideoSurface"));
        return pSurface && pSurface->isVisible() ? pSurface->grab().toImage() : QImage();
    }
    int64_t Shown() const { return Stamp(ShownImage()); }

    // Sends a full left click at a point in window coordinates. sendEvent returns only after the
    // handler ran, so a test may check the result on the next line.
    void Press(const QPoint& pt)
    {
        QMouseEvent press(QEvent::MouseButtonPress, pt, window->mapToGlobal(pt), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(window, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, pt, window->mapToGlobal(pt), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(window, &release);
    }

    // Turns the wheel over the middle of the 320 x 180 window. Only the vertical angle is filled
    // in; 120 is one notch, negative towards the user.
    void Wheel(int iDelta)
    {
        const QPointF pt(160, 90);
        QWheelEvent wheel(pt, window->mapToGlobal(pt.toPoint()), QPoint(), QPoint(0, iDelta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(window, &wheel);
    }

    CPlaybackMenuManager menu; // outlives the window, as the tile's menu does
    std::unique_ptr<QWidget> top;
    // Becomes null by itself once top has deleted the window.
    QPointer<CTestWindow> window;
};

} // namespace

// Qt Test calls initTestCase once, then init and cleanup around each data row, so a row never
// inherits the bench of the one before. The slots ending in _data supply the rows for the slot of
// the same name.
class TestBasePlaybackDisplayWnd : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<CDisplayBench> m_pBench;
    // Shared by all tests and removed together with the test object.
    QTemporaryDir m_snapshots;

    CDisplayBench& Bench() { return *m_pBench; }
    CInstantPlaybackController* Controller() { return m_pBench->Controller(); }

    // Brings the playback into a named state; false when it did not get there.
    bool Enter(const QString& strState)
    {
        // 300 s lies in the first recording, which runs from 0 to 600 s. A state name that matches
        // none of the branches below, such as "forward", is left at this plain forward play.
        if (!Bench().Play(kCamera, kT0s + 300))
            return false;
        CInstantPlaybackController* pController = Controller();
        // Made after Play has returned, so it concerns only the second start of the reverse and
        // convert states.
        QSignalSpy started(pController, &CBaseCameraPlaybackController::SignalPlaybackStarted);
        bool bOk = true;
        // The prefix and suffix tests let a compound name take two steps: "reverse paused" starts
        // in reverse at 1500 s, inside the second recording, waits for the start and is then
        // paused.
        if (strState.startsWith(QLatin1String("reverse")))
            bOk = pController->StartReversePlayback(kT0s + 1500) && started.wait(kWaitMs);
        else if (strState == QLatin1String("convert"))
            bOk = pController->StartConvertPlayback(1, 2, 3, pController->GetOSDTime()) && started.wait(kWaitMs);
        if (!bOk)
            return false;
        // "paused" and "reverse paused" both end up here, as does "reverse fast" in the next
        // branch. Pausing or speeding up comes after the restart, since it has to act on the new
        // playback.
        if (strState.endsWith(QLatin1String("paused")))
            bOk = pController->Pause(true);
        else if (strState.endsWith(QLatin1String("fast")))
            bOk = pController->Fast();
        else if (strState == QLatin1String("stopped"))
            pController->StopPlayback();
        // The controller may still be leaving the old playback; a menu action is sent only once
        // that is over.
        return bOk && QTest::qWaitFor([&] { return !pController->IsAbortToPlayback(); }, kWaitMs);
    }

    // A tag search of the camera's recordings, bound to the controller.
    CalyxPlayWindow::CSearchLabelFileController* BindLabels()
    {
        // Needs a running playback, because the files to search come from the controller. The
        // window is passed in at construction; nothing here deletes the search controller.
        auto* pLabels = new CalyxPlayWindow::CSearchLabelFileController(Bench().window);
        std::vector<Retrova::CPlaybackFile*> files;
        Controller()->GetFiles(files);
        QSignalSpy complete(pLabels, &CalyxPlayWindow::CAbstractSearchFileController::SignalSearchFileComplete);
        // The binding waits for the search to complete, so the controller is never given an
        // unfinished one. A refused or late search returns nullptr, which the callers check with
        // QVERIFY.
        if (!pLabels->SearchLabelFiles(SiteCamera(kCamera), files, std::string()) || !complete.wait(kWaitMs))
            return nullptr;
        Controller()->SetSearchLabelFileController(pLabels);
        return pLabels;
    }

private slots:
    void initTestCase()
    {
        // Comes first, as the camera lookups below need the loaded site.
        QVERIFY(Tessarel::Simulation::LoadSite(DisplaySiteJson()));
        for (int iCamera : {kCamera, kEagleCamera, kThermalCamera})
            UseSmallPictures(SiteCamera(iCamera));
        // The media is copied, changed in one field and written back, so its other values stay as
        // they were.
        calyxdesk::Simulation::CameraMedia thermal = SiteCamera(kThermalCamera)->Media();
        thermal.bThermal = true;
        SiteCamera(kThermalCamera)->SetMedia(thermal);
        Tessarel::Simulation::SetWidgetsShown(false);
        // Without a valid directory the snapshot tests would have no place for their files.
        QVERIFY(m_snapshots.isValid());
    }

    void init()
    {
        // Runs ahead of the settings below, so that the snapshot directory and the recordings are
        // made after the reset and not before it.
        Retrova::Simulation::Reset();
        Retrova::Simulation::SetSnapshotDirectory(m_snapshots.path().toStdString());
        Tessarel::Simulation::GrantAllRights();
        Tessarel::Simulation::ClearRecords();
        Tessarel::Simulation::ClearEmails();
        // emailSnapshot returns early in its refused row with its check still installed; this
        // removes it for the next test.
        Tessarel::Simulation::SetPictureRecordCheck(nullptr);
        // Clears a tip left by an earlier row. The rows that expect no tip compare the last text
        // with an empty string and would otherwise read the old one.
        CalyxGUIToolkit::CToolTip::HideText();
        // Two recordings, 0 to 600 s and 1200 to 1800 s, with a gap between. The tests start at
        // 30, 200 or 300 s in the first and use 1500 s for the second; menuActions relies on the
        // outer ends, 0 and 1800 s.
        const std::vector<RecordSegment> recordings{{kT0, kT0 + 600000, 0}, {kT0 + 1200000, kT0 + 1800000, 0}};
        for (int iCamera : {kCamera, kEagleCamera, kThermalCamera})
            Retrova::Simulation::SetRecordings(iCamera, recordings);
        m_pBench = std::make_unique<CDisplayBench>(AllMenuIds());
    }

    void cleanup()
    {
        // The bench goes before the thermometry source, so no playback of this window is left when
        // the source is taken away.
        m_pBench.reset();
        Retrova::Simulation::SetThermometrySource(nullptr);
    }

    // The menu as the alarm preview dialog builds it, before and while playing.
    void alarmDialogMenu()
    {
        // Replaces the bench from init, which has the full menu, with one that has only the
        // dialog's entries.
        m_pBench = std::make_unique<CDisplayBench>(AlarmDialogIds());
        CPlaybackMenuManager& menu = Bench().menu;
        QList<int> ids;
        // Counts the entries between separators. A separator opens a new group only if the current
        // one has entries, so leading or doubled separators add nothing; a trailing one leaves a 0
        // that is removed below.
        QList<int> groups{0};
        for (QAction* pAction : menu.actions()) {
            if (pAction->isSeparator()) {
                if (groups.last() != 0)
                    groups << 0;
                continue;
            }
            ids << M::ActionIdOf(pAction);
            ++groups.last();
        }
        groups.removeAll(0);
        QCOMPARE(ids, AlarmDialogIds());
        QCOMPARE(groups, QList<int>({7, 3, 1}));
        for (int iId : AlarmDialogIds()) {
            // Before any playback the pause entry is the only hidden one, and preview is the only
            // entry that can be used.
            QCOMPARE(menu.IsActionVisible(iId), iId != M::PauseAction);
            QCOMPARE(menu.IsActionEnabled(iId), iId == M::PreviewAction);
        }
        QCOMPARE(menu.GetAction(M::DigitalZoomAction)->text(), QStringLiteral("Open Digital Zoom"));
        QCOMPARE(menu.GetAction(M::RecordAction)->text(), QStringLiteral("Start Recording"));
        QCOMPARE(menu.GetAction(M::SoundAction)->text(), QStringLiteral("Open Sound"));

        QTemporaryDir clips;
        Retrova::Simulation::SetClipDirectory(clips.path().toStdString());
        QVERIFY(Bench().Play(kCamera, kT0s + 30));
        Bench().Trigger(M::RecordAction);
        // The recording state is checked at once, while the entry's text may follow later and is
        // polled.
        QVERIFY(Controller()->IsClips());
        QTRY_COMPARE(menu.GetAction(M::RecordAction)->text(), QStringLiteral("Stop Recording"));
        Bench().Trigger(M::RecordAction);
        // Stopping, unlike starting, is polled as well: the clip need not be closed when Trigger
        // returns.
        QTRY_VERIFY(!Controller()->IsClips());
        QTRY_COMPARE(menu.GetAction(M::RecordAction)->text(), QStringLiteral("Start Recording"));
    }

    // Each entry in each play state: the state the library is left in and where a new start began.
    void menuActions_data()
    {
        // The state column holds the names that Enter understands, the expected column the texts
        // that Describe builds.
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("start"); // "-1", "osd" or "same" (no new start)
        // From a stop there is no current position to go on from, so the start time is -1 and the
        // direction decides which end of the recordings comes first.
        QTest::newRow("reverse from stop") << "stopped" << 1 << "reverse" << "-1";
        QTest::newRow("reverse while forward") << "forward" << 1 << "reverse" << "osd";
        QTest::newRow("reverse while forward paused") << "paused" << 1 << "reverse" << "osd";
        // A paused or faster playback in the wanted direction goes on without a new start; only
        // the " paused" or " speed 1" has to vanish from its description. Changing direction
        // always needs a new start at the current time.
        QTest::newRow("reverse resumes") << "reverse paused" << 1 << "reverse" << "same";
        QTest::newRow("reverse back to normal") << "reverse fast" << 1 << "reverse" << "same";
        QTest::newRow("forward from stop") << "stopped" << 2 << "forward" << "-1";
        QTest::newRow("forward while reverse") << "reverse" << 2 << "forward" << "osd";
        QTest::newRow("forward while transcoding") << "convert" << 2 << "forward" << "osd";
        QTest::newRow("forward resumes") << "paused" << 2 << "forward" << "same";
        QTest::newRow("forward back to normal") << "fast" << 2 << "forward" << "same";
        QTest::newRow("pause") << "forward" << 3 << "forward paused" << "same";
        QTest::newRow("pause again resumes") << "paused" << 3 << "forward" << "same";
        QTest::newRow("stop") << "forward" << 4 << "stopped" << "same";
        QTest::newRow("fast") << "forward" << 5 << "forward speed 1" << "same";
        QTest::newRow("slow") << "forward" << 6 << "forward speed -1" << "same";
        QTest::newRow("reverse single frame") << "forward" << 7 << "forward frame" << "same";
        QTest::newRow("single frame") << "forward" << 8 << "forward frame" << "same";
        QTest::newRow("convert play") << "forward" << 14 << "convert" << "osd";
        // The display window has to leave these ids alone: the playback keeps running forward and
        // no new start is made.
        for (int iId : {10, 18, 23, 25, 26, 28})
            QTest::newRow(qPrintable(QStringLiteral("id %1 is the tile's").arg(iId)))
                << "forward" << iId << "forward" << "same";
    }
    void menuActions()
    {
        QFETCH(QString, state);
        QFETCH(int, id);
        QFETCH(QString, expected);
        QFETCH(QString, start);
        QVERIFY2(Enter(state), qPrintable(state));
        CInstantPlaybackController* pController = Controller();
        // Taken after Enter and before the trigger, so it holds the start that a "same" row must
        // still find afterwards.
        const int64_t i64Before = Retrova::Simulation::LastStartParam(Bench().Playback()).i64StartTime;
        const int64_t i64Osd = pController->GetOSDTime();
        // Values other than the 1, 2, 3 that Enter uses for its own convert play, so a match
        // further down can come only from this trigger.
        PlaybackMenuParam param;
        param.iResolution = 4;
        param.iBitRate = 5;
        param.iFrameRate = 6;
        Bench().Trigger(id, param);
        QTRY_VERIFY_WITH_TIMEOUT(!pController->IsAbortToPlayback(), kWaitMs);
        QTRY_COMPARE(Describe(pController), expected);
        const Retrova::PlaybackParam last = Retrova::Simulation::LastStartParam(Bench().Playback());
        if (start == QLatin1String("-1")) {
            // The start parameter alone does not show where the library began, so the first frames
            // are checked too: within 5 s of 0 when forward, of 1800 s when in reverse.
            QCOMPARE(last.i64StartTime, int64_t(-1));
            // From the first recording's beginning, or back from the last one's end.
            const int64_t i64From = expected == QLatin1String("reverse") ? kT0 + 1800000 : kT0;
            QTRY_VERIFY_WITH_TIMEOUT(std::abs(Retrova::Simulation::LastFrameTimeMs(Bench().Playback()) - i64From) < 5000,
                                     kWaitMs);
        } else if (start == QLatin1String("osd")) {
            // The playback runs on between reading the time and the trigger, so the start may be
            // one second later than i64Osd, but not earlier.
            QVERIFY2(last.i64StartTime >= i64Osd && last.i64StartTime <= i64Osd + 1,
                     qPrintable(QStringLiteral("%1 from %2").arg(last.i64StartTime).arg(i64Osd)));
        } else {
            QCOMPARE(last.i64StartTime, i64Before);
        }
        if (id == M::ConvertPlayMenu) {
            QCOMPARE(last.iResolution, 4);
            QCOMPARE(last.iBitRate, 5);
            QCOMPARE(last.iFrameRate, 6);
        }
        // Going back from a converted play must also drop the transcoding flag; the direction
        // alone would not show that.
        if (expected == QLatin1String("forward") && state == QLatin1String("convert"))
            QCOMPARE(last.byTranscode, uint8_t(0));
    }

    // Digital zoom, the temperature display and sound switch on and off from the menu.
    void toggles_data()
    {
        QTest::addColumn<int>("id");
        QTest::newRow("digital zoom") << int(M::DigitalZoomAction);
        QTest::newRow("temperature display") << int(M::TemperatureDisplayAction);
        QTest::newRow("sound") << int(M::SoundAction);
    }
    void toggles()
    {
        QFETCH(int, id);
        QVERIFY(Bench().Play(kCamera, kT0s + 30));
        CInstantPlaybackController* pController = Controller();
        // Digital zoom is a drawing mode of the window, the other two are states of the
        // controller, so each is asked where it is kept.
        const auto state = [&] {
            switch (id) {
            case M::DigitalZoomAction:
                return Bench().window->IsDrawOpened(kDigitalZoom);
            case M::TemperatureDisplayAction:
                return pController->IsTemperatureDisplay();
            default:
                return pController->IsOpenSound();
            }
        };
        // Index 0 is the text while the function is off, index 1 while it is on: the entry names
        // what the next click will do.
        const QMap<int, QStringList> texts{
            {M::DigitalZoomAction, {"Open Digital Zoom", "Close Digital Zoom"}},
            {M::TemperatureDisplayAction, {"Enable Temperature Display", "Disable Temperature Display"}},
            {M::SoundAction, {"Open Sound", "Close Sound"}}};
        QVERIFY(!state());
        // Two triggers in a row, on and then off. The state has to change within the call; the
        // menu text may follow a little later.
        for (bool bOn : {true, false}) {
            Bench().Trigger(id);
            QCOMPARE(state(), bOn);
            QTRY_COMPARE(Bench().menu.GetAction(id)->text(), texts.value(id).at(bOn ? 1 : 0));
        }
    }

    // The snapshot's notice comes once, from the controller.
    void snapshotNoticeOnce()
    {
        QVERIFY(Bench().Play(kCamera, kT0s + 30));
        Bench().Trigger(M::SnapshotAction);
        // The notice's text is the path of the saved file, so it can be compared with the
        // controller's last path and looked up on disk.
        const QStringList notices = NoticeTexts(NoticeKind::Snapshot);
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices.first(), QString::fromLocal8Bit(Controller()->GetLastSnapshotPath().c_str()));
        QVERIFY(QFileInfo(notices.first()).isFile());
    }

    // A snapshot of the limit's size is mailed with its camera and time; one byte more is refused.
    void emailSnapshot_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("recorded"); // the host's picture records know the file
        QTest::addColumn<bool>("sent");
        // The limit itself is allowed: 5242880 bytes are mailed, 5242881 are refused with a
        // notice.
        QTest::newRow("at the limit") << kEmailLimit << true << true;
        QTest::newRow("one byte over") << kEmailLimit + 1 << true << false;
        // Being unknown does not stop the mail; it only turns the creation time in the body into
        // "Unknown".
        QTest::newRow("picture unknown to the host") << qint64(1000) << false << true;
    }
    void emailSnapshot()
    {
        QFETCH(qint64, size);
        QFETCH(bool, recorded);
        QFETCH(bool, sent);
        // Ties the rows to the window's real limit, so a changed constant fails here with a clear
        // cause.
        QCOMPARE(CalyxPlayWindow::CBasePlaybackDisplayWnd::kMaxEmailAttachmentBytes, kEmailLimit);
        QVERIFY(Bench().Play(kCamera, kT0s + 30));
        Tessarel::Simulation::SetEmailConfigured(true);
        // The file as the host finds it: of the row's size.
        Tessarel::Simulation::SetPictureRecordCheck([size, recorded](const QString& strPath) {
            QFile file(strPath);
            return file.resize(size) && recorded;
        });
        // Has to exist before the trigger: the mail dialog is modal and would block inside Trigger
        // without someone to press OK.
        CModalAnswerer answerer([](Tessarel::CSendEmailDlg* pMail) { pMail->GetOKBtn()->click(); });
        Bench().Trigger(M::EmailSnapshotAction);
        const QString strNotice = QStringLiteral("The size of file(s) should be less than 5M.");
        QCOMPARE(NoticeTexts(NoticeKind::RightBottom).count(strNotice), sent ? 0 : 1);
        const QList<Tessarel::Simulation::SentEmail> mails = Tessarel::Simulation::SentEmails();
        QCOMPARE(mails.size(), sent ? 1 : 0);
        // For a refused file not even the dialog may open, so the answerer must have had nothing
        // to do.
        QCOMPARE(answerer.Answered(), sent ? 1 : 0);
        if (!sent)
            return;
        const QString strPath = QString::fromLocal8Bit(Controller()->GetLastSnapshotPath().c_str());
        QCOMPARE(mails.first().attachments, QStringList{strPath});
        QCOMPARE(mails.first().strSubject, QStringLiteral("Email Snapshot"));
        // Removed before the lookup, which has to find the picture and its time in the "unknown"
        // row as well.
        Tessarel::Simulation::SetPictureRecordCheck(nullptr);
        calyxdesk::PictureFileStruct picture;
        QVERIFY(CPublicClientController::Instance()->FindPictureFileByPath(strPath, picture));
        const QString strTime = recorded ? QDateTime::fromSecsSinceEpoch(picture.tCreateTime)
                                               .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                                         : QStringLiteral("Unknown");
        QCOMPARE(mails.first().strBody, QStringLiteral("Camera Name: Dock\nCreate Time: ") + strTime);
    }

    // Quick and custom tags land in the recorder at the playback's time; the custom dialog
    // leaves the pause state as it found it.
    void tags_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("paused");
        QTest::addColumn<QString>("name");
        // A quick tag asks for nothing and is stored with an empty name.
        QTest::newRow("quick tag") << int(M::QuickAddTagAction) << false << QString();
        QTest::newRow("custom tag while playing") << int(M::CustomAddTagAction) << false << "parcel";
        QTest::newRow("custom tag while paused") << int(M::CustomAddTagAction) << true << "van";
    }
    void tags()
    {
        QFETCH(int, id);
        QFETCH(bool, paused);
        QFETCH(QString, name);
        QVERIFY(Bench().Play(kCamera, kT0s + 30));
        // The tag entries need the bound label search, and that in turn needs the playback's
        // files, hence this order after Play.
        QVERIFY(BindLabels());
        CInstantPlaybackController* pController = Controller();
        if (paused)
            QVERIFY(pController->Pause(true));
        QString strDialogTime;
        bool bPausedInDialog = false;
        // Runs while the modal dialog blocks Trigger, the only moment when the pause during the
        // dialog can be seen. The results are kept in locals and checked afterwards.
        CModalAnswerer answerer([&](CalyxGUIToolkit::CTagEditDialog* pDialog) {
            bPausedInDialog = pController->IsPause();
            QCOMPARE(pDialog->windowTitle(), QStringLiteral("Add Custom Tag"));
            strDialogTime = pDialog->GetTagTime();
            pDialog->SetInputText(name);
            pDialog->GetOKBtn()->click();
        });
        // Read before the trigger as the reference for the quick tag; the tag may differ by one
        // second because the playback goes on.
        const int64_t i64Osd = pController->GetOSDTime();
        Bench().Trigger(id);
        const std::vector<calyxdesk::Simulation::RecordTag> tags = Retrova::Simulation::Tags(kCamera);
        QCOMPARE(int(tags.size()), 1);
        QCOMPARE(QString::fromStdString(tags.front().strName), name);
        if (id == M::CustomAddTagAction) {
            QCOMPARE(answerer.Answered(), 1);
            // The dialog holds the playback still in both custom rows, also in the one that was
            // playing before.
            QVERIFY(bPausedInDialog);
            // The tag is stored in milliseconds and the dialog shows whole seconds, so both are
            // compared in the dialog's format.
            QCOMPARE(QDateTime::fromMSecsSinceEpoch(tags.front().i64TimeMs).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                     strDialogTime);
        } else {
            QVERIFY(std::abs(tags.front().i64TimeMs / 1000 - i64Osd) <= 1);
        }
        // Playing rows must play again and the paused row must stay paused.
        QCOMPARE(pController->IsPause(), paused);
    }

    // The tag dialog is made once, centred on the window's screen, and hidden when its entry is disabled.
    void editTagDialog()
    {
        QVERIFY(Bench().Play(kCamera, kT0s + 30));
        QVERIFY(BindLabels());
        CTestWindow* pWindow = Bench().window;
        Bench().Trigger(M::EditTagAction);
        QList<CalyxPlayWindow::CPlaybackEditTag*> dialogs = pWindow->findChildren<CalyxPlayWindow::CPlaybackEditTag*>();
        QCOMPARE(dialogs.size(), 1);
        CalyxPlayWindow::CPlaybackEditTag* pDialog = dialogs.first();
        QVERIFY(pDialog->isVisible());
        QVERIFY(pDialog->isModal());
        const QRect rcScreen = pWindow->screen()->geometry();
        // Half of the free space on each side plus the screen's own origin, which is not zero on a
        // second monitor. With a screen 1920 wide and a dialog 400 wide, x is 760 plus the origin.
        const QPoint ptCentred((rcScreen.width() - pDialog->width()) / 2 + rcScreen.x(),
                               (rcScreen.height() - pDialog->height()) / 2 + rcScreen.y());
        QCOMPARE(pDialog->pos(), ptCentred);
        // Moved away and hidden, so the second trigger has to show the same dialog again and also
        // centre it anew.
        pDialog->move(ptCentred + QPoint(40, 40));
        pDialog->hide();
        Bench().Trigger(M::EditTagAction);
        QCOMPARE(pWindow->findChildren<CalyxPlayWindow::CPlaybackEditTag*>().size(), 1);
        QVERIFY(pDialog->isVisible());
        QCOMPARE(pDialog->pos(), ptCentred);
        // The dialog's locating seeks the playback.
        emit pDialog->SignalSetPlaybackTime(time_t(kT0s + 1500));
        // Playback began at 30 s, so a frame at or past 1500 s can be reached in this time only by
        // the seek.
        QTRY_VERIFY_WITH_TIMEOUT(Retrova::Simulation::LastFrameTimeMs(Bench().Playback()) >= (kT0s + 1500) * 1000,
                                 kWaitMs);
        // A change that leaves the entry enabled keeps it; disabling it hides the dialog.
        Bench().menu.GetAction(M::EditTagAction)->setEnabled(true);
        // Emits the action's changed signal with the entry still enabled, so a window that hid the
        // dialog on any change would fail here.
        Bench().menu.GetAction(M::EditTagAction)->setText(QStringLiteral("Edit"));
        QVERIFY(pDialog->isVisible());
        Bench().menu.SetActionEnabled(M::EditTagAction, false);
        QVERIFY(!pDialog->isVisible());
    }

    // The panoramic entry sends the eagle-eye switch on, then off.
    void panoramicView()
    {
        QVERIFY(Bench().Play(kEagleCamera, kT0s + 30));
        CTestWindow* pWindow = Bench().window;
        Bench().Trigger(M::PanoramicAction);
        int iCommand = 0;
        // The second argument receives the command number; the switch-off check below leaves it
        // out and compares only the record.
        QCOMPARE(Retrova::Simulation::LastEagleEyeSwitch(Bench().Playback(), &iCommand), SwitchRecord(1));
        QCOMPARE(iCommand, 1177);
        QVERIFY(pWindow->IsEagleEyeOpened());
        QCOMPARE(Bench().menu.GetAction(M::PanoramicAction)->text(), QStringLiteral("Original View"));
        // A press in the view starts a drag, the release ends it.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(100, 50), pWindow->mapToGlobal(QPoint(100, 50)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pWindow, &press);
        QVERIFY(pWindow->IsEagleDragging());
        // 50 pixels to the right of the press. The drag has to end on the release, wherever that
        // happens.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(150, 50), pWindow->mapToGlobal(QPoint(150, 50)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(pWindow, &release);
        QVERIFY(!pWindow->IsEagleDragging());
        Bench().Trigger(M::PanoramicAction);
        QCOMPARE(Retrova::Simulation::LastEagleEyeSwitch(Bench().Playback()), SwitchRecord(0));
        QVERIFY(!pWindow->IsEagleEyeOpened());
    }

    // In single-frame mode only a turn towards the user steps, and never with the digital zoom open.
    void wheelSingleFrame_data()
    {
        QTest::addColumn<int>("delta");
        QTest::addColumn<bool>("zoom");
        QTest::addColumn<int>("steps");
        // The steps column counts only what the tested turn does; the control step that follows it
        // is added in the test.
        QTest::newRow("towards the user") << -120 << false << 1;
        QTest::newRow("away from the user") << 120 << false << 0;
        QTest::newRow("towards, digital zoom open") << -120 << true << 0;
    }
    void wheelSingleFrame()
    {
        QFETCH(int, delta);
        QFETCH(bool, zoom);
        QFETCH(int, steps);
        QVERIFY(Bench().Play(kCamera, kT0s + 200));
        // Enters single-frame mode first, as the wheel's stepping is tested in that mode.
        Bench().Trigger(M::PlaySingleFrameAction);
        QVERIFY(Controller()->IsFrame());
        Retrova::CBasePlayback* pPlayback = Bench().Playback();
        // Waits until the picture on screen is the last frame the library gave out, so no frame is
        // still on its way when the position is taken. The check above 0 rules out the -1 of a
        // missing picture or stamp.
        QTRY_VERIFY_WITH_TIMEOUT(Bench().Shown() > 0 && Bench().Shown() == Retrova::Simulation::LastFrameTimeMs(pPlayback),
                                 kWaitMs);
        const int64_t i64Before = Bench().Shown();
        if (zoom)
            Bench().window->OpenDraw(kDigitalZoom);
        Bench().Wheel(delta);
        // Closed again before the control step, which an open zoom would swallow.
        if (zoom)
            Bench().window->CloseDraw(kDigitalZoom);
        // One more step that must come: the picture then stands (steps + 1) frames on.
        Bench().Wheel(-120);
        // Proves that nothing happened without waiting for nothing. With steps 0 the picture must
        // stand one frame on; had the first turn stepped wrongly, it would be two. With steps 1 it
        // is two frames on.
        const int64_t i64Expected = i64Before + (steps + 1) * kFrameMs;
        QTRY_COMPARE_WITH_TIMEOUT(Bench().Shown(), i64Expected, kWaitMs);
        QCOMPARE(Retrova::Simulation::LastFrameTimeMs(pPlayback), i64Expected);
    }

    // A press reads the temperature of the rule under it, with the unit's sign.
    void temperatureTip_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QPolygon>("rule"); // thousandths of the picture
        QTest::addColumn<int>("unit");
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QString>("tip");
        // The single characters for degrees Celsius and degrees Fahrenheit, not a degree sign
        // followed by a letter. They belong to units 0 and 1; unit 2 shows a plain K.
        const QString c(QChar(0x2103));
        const QString f(QChar(0x2109));
        // (500, 500) lies at pixel (160, 90). A press 2 pixels off in each direction still hits
        // it; the row with x 170, 10 pixels off, does not.
        QTest::newRow("point rule") << 3 << QPolygon({QPoint(500, 500)}) << 0 << QPoint(162, 88)
                                    << QStringLiteral("Current Temperature:36.5") + c;
        // Only the sign changes with the unit: the value stays 36.5 and is not converted.
        QTest::newRow("point rule, Fahrenheit") << 3 << QPolygon({QPoint(500, 500)}) << 1 << QPoint(160, 90)
                                                << QStringLiteral("Current Temperature:36.5") + f;
        QTest::newRow("point rule, press beside it") << 3 << QPolygon({QPoint(500, 500)}) << 0 << QPoint(170, 90)
                                                     << QString();
        // On screen this runs from (64, 90) to (256, 90). Presses 2 and 3 pixels away from it hit,
        // 7 pixels away misses, and (70, 87) tests the part close to its left end.
        const QPolygon kLine(QVector<QPoint>{QPoint(200, 500), QPoint(800, 500)});
        // One arg() call fills all three %1 places with the sign.
        const QString strLine = QStringLiteral("Average Temperature:36.5%1\nMaximum Temperature:40%1\n"
                                               "Minimum Temperature:20%1")
                                    .arg(c);
        QTest::newRow("line rule, on its middle") << 2 << kLine << 0
                                                  << QPoint(160, 92) << strLine;
        QTest::newRow("line rule, near its end") << 2 << kLine << 0
                                                 << QPoint(70, 87) << strLine;
        QTest::newRow("line rule, off the band") << 2 << kLine << 0
                                                 << QPoint(160, 97) << QString();
        // The triangle has its corners at (40, 22), (280, 22) and (280, 157). At x 250 it reaches
        // from y 22 down to about 140, so (250, 60) is well inside. Only an area adds the
        // difference line.
        QTest::newRow("area rule") << 1 << QPolygon({QPoint(125, 125), QPoint(875, 125), QPoint(875, 875)}) << 2
                                   << QPoint(250, 60)
                                   << QStringLiteral("Average Temperature:36.5K\nMaximum Temperature:40K\n"
                                                     "Minimum Temperature:20K\nTemperature Difference:20K");
    }
    void temperatureTip()
    {
        QFETCH(int, kind);
        QFETCH(QPolygon, rule);
        QFETCH(int, unit);
        QFETCH(QPoint, press);
        QFETCH(QString, tip);
        CThermometryBlockBuilder block;
        // The values are chosen so that the tips tell them apart: 20 is the minimum, 40 the
        // maximum, 36.5 the average or the point's own reading.
        block.Unit(unit).RuleCount(1).RuleKind(0, kind).Temperatures(0, 20.f, 40.f, 36.5f, 20.f);
        block.PointCount(0, rule.size());
        for (int i = 0; i < rule.size(); ++i)
            block.Point(0, i, rule.at(i).x(), rule.at(i).y());
        const std::vector<uint8_t> bytes = block.Bytes();
        // The lambda keeps its own copy of the bytes and returns the same block for each request,
        // whatever the camera or time.
        Retrova::Simulation::SetThermometrySource([bytes](int, int, int64_t) { return bytes; });
        QVERIFY(Bench().Play(kThermalCamera, kT0s + 30));
        Bench().Trigger(M::TemperatureDisplayAction);
        QVERIFY(Controller()->IsTemperatureDisplay());
        // The outlines follow the window's size, 320 x 180 (the rows use points exact in float).
        QPolygon expected;
        // Integer division drops fractions: 125 thousandths of the height are 22.5 and become 22.
        for (const QPoint& pt : rule)
            expected << QPoint(pt.x() * 320 / 1000, pt.y() * 180 / 1000);
        // The press must wait for the outlines, since before they arrive there is no rule to hit.
        // value(0) gives an empty polygon until then.
        QTRY_COMPARE_WITH_TIMEOUT(Controller()->GetThermometricData().value(0), expected, kWaitMs);
        // Rows that expect no tip compare with an empty string, which works because init has
        // cleared the last text.
        Bench().Press(press);
        QCOMPARE(CalyxGUIToolkit::CToolTip::LastText(), tip);
    }

    // Without the temperature display, or with no picture size yet, a press shows nothing.
    void temperatureTipNotShown_data()
    {
        QTest::addColumn<bool>("display");
        QTest::addColumn<QSize>("size");
        QTest::newRow("display off") << false << QSize(320, 180);
        QTest::newRow("no picture size") << true << QSize(0, 0);
    }
    void temperatureTipNotShown()
    {
        QFETCH(bool, display);
        QFETCH(QSize, size);
        CThermometryBlockBuilder block;
        // The rule sits at the centre, exactly where the press lands, so only the row's condition
        // can keep the tip away.
        block.RuleCount(1).RuleKind(0, 3).Temperatures(0, 20.f, 40.f, 36.5f, 20.f).PointCount(0, 1).Point(0, 0, 500,
                                                                                                            500);
        const std::vector<uint8_t> bytes = block.Bytes();
        Retrova::Simulation::SetThermometrySource([bytes](int, int, int64_t) { return bytes; });
        QVERIFY(Bench().Play(kThermalCamera, kT0s + 30));
        // Switched on in both rows, so the rule data really arrives; the row's own setting is
        // applied afterwards. Otherwise "display off" might pass simply for lack of data.
        Controller()->SetTemperatureDisplay(true);
        QTRY_VERIFY_WITH_TIMEOUT(!Controller()->GetThermometricData().isEmpty(), kWaitMs);
        Controller()->SetTemperatureDisplay(display);
        // Set after the data has come in, so a missing tip is due to the size and not to missing
        // rules.
        Bench().window->SetPictureSize(size.width(), size.height());
        CalyxGUIToolkit::CToolTip::HideText();
        Bench().Press(QPoint(160, 90));
        QCOMPARE(CalyxGUIToolkit::CToolTip::LastText(), QString());
    }
};

// The test class is declared in a .cpp with Q_OBJECT, so its generated meta-object code has to be
// included below, after the complete class.
QTEST_MAIN(TestBasePlaybackDisplayWnd)
#include "tst_BasePlaybackDisplayWnd.moc"
