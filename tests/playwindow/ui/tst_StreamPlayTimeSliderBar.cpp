// The time slider of a playback tile over the recorder stand-in: the found
// recordings in their type colours, the bar's modes, and seeking by real clicks,
// read back from the stamps of the frames the tile paints next, playing and
// paused, inside a recording, in a gap and outside every recording.

#include <controller/Playback/BaseCameraPlaybackController.h>
#include <controller/Playback/ParsePlaybackFile.h>
#include <ui/Playback/InstantPlaybackDisplayWnd.h>
#include <ui/Playback/PlaybackMenuManager.h>
#include <ui/StreamPlayStateBarSupportTimeSlider.h>
#include <ui/StreamPlayToolBar.h>
#include <ui/StreamPlayWindow.h>

#include "SiteBuilder.h"
#include "TileTestSupport.h"

#include <calyxguitoolkit/MultiTimeSlider.h>
#include <lumivue/Simulation.h>
#include <tessarel/PublicClientController.h>
#include <tessarel/Simulation.h>

#include <QApplication>
#include <QDateTime>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <vector>

using namespace CalyxPlayWindow;
using CalyxGUIToolkit::CMultiTimeSlider;
namespace HostSim = Tessarel::Simulation;
namespace PreviewSim = Lumivue::Simulation;

namespace {

constexpr int kCamera = 1;
constexpr int kEmptyCamera = 2;
constexpr int kFps = 25;
constexpr int64_t kFrameMs = 1000 / kFps;
constexpr int64_t kSecondMs = 1000;
constexpr int kWaitMs = 10000;
// The recordings lie around this many seconds before now, whole minutes.
constexpr int64_t kAlarmAgo = 3 * 3600;
// Recording 1 schedule, a gap, recording 2 [A+20, A+600) motion.
constexpr int64_t kFirstBegin = -600;
constexpr int64_t kFirstEnd = -20;
constexpr int64_t kSecondBegin = 20;
constexpr int64_t kSecondEnd = 600;
constexpr int kScheduleType = 0;
constexpr int kMotionType = 1;
// 30 minutes over the slider's width.
constexpr int kThirtyMinuteSpan = 7;
// A jump of the picture's time larger than this is a seek, not playing on.
constexpr int64_t kJumpMs = 1500;

const QList<int> kAlarmDialogItems = {4, 7, 8, 9, 10, 11, 13, 14, 16};
const QList<int> kAlarmDialogPlaybackIds = {2, 3, 4, 5, 6, 8, 9, 11, 12, 13, 17, 19, 20, 22, 24, 28};

int64_t Alarm()
{
    static const int64_t s_i64Alarm = (QDateTime::currentSecsSinceEpoch() - kAlarmAgo) / 60 * 60;
    return s_i64Alarm;
}

std::string Utc(int64_t i64Offset)
{
    return QDateTime::fromSecsSinceEpoch(Alarm() + i64Offset, Qt::UTC)
        .toString(QStringLiteral("yyyy-MM-ddThh:mm:ss"))
        .toStdString();
}

CSiteBuilder Site()
{
    CSiteBuilder site;
    site.Camera(kCamera, "Gate", 102).OnDevice("{dev-1}", 1).Size(320, 180).Fps(kFps)
        .Recording(Utc(kFirstBegin), Utc(kFirstEnd), kScheduleType)
        .Recording(Utc(kSecondBegin), Utc(kSecondEnd), kMotionType)
        .Camera(kEmptyCamera, "Shed", 102).OnDevice("{dev-1}", 2).Size(320, 180).NoRecordings();
    return site;
}

QColor TypeColour(int iRecordType)
{
    CParsePlaybackFile::TimeSegment segment;
    CParsePlaybackFile::GetTypeColor(iRecordType, segment);
    return segment.brush.color();
}

// Whether a column of the band shows the colour.
bool ColumnShows(const QImage& image, const QRect& band, int iX, const QColor& colour)
{
    for (int y = band.top(); y <= band.bottom(); ++y)
        if (image.pixelColor(iX, y).rgb() == colour.rgb())
            return true;
    return false;
}

// The owner's playback window, in seconds since 1970.
class CPlaybackWindowTimes : public CLiveViewPlaybackPlugin
{
public:
    int64_t GetStartTime() override { return Alarm() - 300; }
    int64_t GetEndTime() override { return Alarm() + 300; }
    int64_t GetPlayTime() override { return Alarm() - 200; }
};

// The stamps of the camera's frames the tile shows after each paint, in order,
// each once: read from the pictures right after they were painted.
class CPaintedStamps
{
public:
    CPaintedStamps(QWidget* pTile, int iCameraID) : m_pTile(pTile), m_iCameraID(iCameraID)
    {
        PreviewSim::SetFramePaintedHook([this](const PreviewSim::FramePainted&) {
            QTimer::singleShot(0, m_pTile, [this] { Read(); });
        });
    }
    ~CPaintedStamps() { PreviewSim::SetFramePaintedHook(nullptr); }

    void Clear() { m_stamps.clear(); }
    const std::vector<int64_t>& Stamps() const { return m_stamps; }

private:
    void Read()
    {
        for (const MediaKit::StampInfo& stamp : TileTest::VideoStamps(m_pTile))
            if (stamp.iCameraID == m_iCameraID && (m_stamps.empty() || m_stamps.back() != stamp.i64Ms))
                m_stamps.push_back(stamp.i64Ms);
    }

    QWidget* m_pTile = nullptr;
    int m_iCameraID = -1;
    std::vector<int64_t> m_stamps;
};

} // namespace

class TestStreamPlayTimeSliderBar : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void sliderShowsTheRecordingsInTheirColours();
    void clickSeeks_data();
    void clickSeeks();
    void pressOnTheSliderSelectsTheTile();
    void clickWithoutRecordingsSaysWhy();
    void backToLiveHidesTheSlider();
    void reconfigurationKeepsThePlaybackSide();

private:
    bool PlayBack(int iCameraID);
    CMultiTimeSlider* Slider() const { return m_pTile->TimeSliderBar()->TimeSlider(); }
    CBaseCameraPlaybackController* Controller() const;
    // Hovers the tile as the pointer would, which shows the bar.
    void Hover();

    CPlaybackWindowTimes m_times;
    TileTest::CTestCameras m_cameras;
    std::unique_ptr<QWidget> m_pHolder;
    CStreamPlayWindow* m_pTile = nullptr;
};

void TestStreamPlayTimeSliderBar::initTestCase()
{
    HostSim::SetWidgetsShown(false);
    QString strError;
    QVERIFY2(Site().Load(&strError), qPrintable(strError));
}

void TestStreamPlayTimeSliderBar::init()
{
    HostSim::GrantAllRights();
    HostSim::ClearRecords();
    HostSim::SetShowPlayWindowToolbar(true);
    m_pHolder = std::make_unique<QWidget>();
    m_pHolder->resize(340, 200);
    m_pTile = new CStreamPlayWindow(kAlarmDialogItems, kAlarmDialogPlaybackIds, &m_cameras, &m_times,
                                    m_pHolder.get(), 1, 1);
    m_pTile->setGeometry(0, 0, 320, 180);
    m_pHolder->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pHolder.get()));
}

void TestStreamPlayTimeSliderBar::cleanup()
{
    PreviewSim::SetFramePaintedHook(nullptr);
    if (m_pTile)
        m_pTile->StopLiveView();
    m_pHolder.reset();
    m_pTile = nullptr;
}

bool TestStreamPlayTimeSliderBar::PlayBack(int iCameraID)
{
    m_pTile->StartInstantPlayback(m_cameras.GetCameraByID(iCameraID), 0);
    return QTest::qWaitFor([&] { return m_pTile->IsPlaybackCurrent(); }, kWaitMs);
}

CBaseCameraPlaybackController* TestStreamPlayTimeSliderBar::Controller() const
{
    return qobject_cast<CBaseCameraPlaybackController*>(m_pTile->PlaybackWindow()->GetPlaybackController());
}

void TestStreamPlayTimeSliderBar::Hover()
{
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(m_pTile, &enter);
}

void TestStreamPlayTimeSliderBar::sliderShowsTheRecordingsInTheirColours()
{
    QCOMPARE(m_pTile->TimeSliderBar()->GetMode(), int(CStreamPlayStateBarSupportTimeSlider::LiveMode));
    QVERIFY(PlayBack(kCamera));
    QTRY_COMPARE_WITH_TIMEOUT(Slider()->GetTimes(CStreamPlayStateBarSupportTimeSlider::kTrack).size(), 2, kWaitMs);
    QCOMPARE(m_pTile->TimeSliderBar()->GetMode(), int(CStreamPlayStateBarSupportTimeSlider::PlaybackMode));
    // The first play time places the scale on it, 24 hours wide.
    QTRY_VERIFY_WITH_TIMEOUT(Slider()->HasPlayTime(CStreamPlayStateBarSupportTimeSlider::kTrack), kWaitMs);
    QCOMPARE(Slider()->GetSpanType(), int(CStreamPlayStateBarSupportTimeSlider::kSpanType));
    Hover();
    QVERIFY(m_pTile->TimeSliderBar()->isVisible());
    QVERIFY(Slider()->isVisible());
    QCOMPARE(m_pTile->TimeSliderBar()->height(), CStreamPlayStateBarSupportTimeSlider::kPlaybackToolBarHeight);
    QCOMPARE(Slider()->height(), Slider()->GetHintHeight());
    // The slider lies inside the tile, over the tool bar.
    QVERIFY(m_pTile->isAncestorOf(Slider()));
    QVERIFY(Slider()->geometry().bottom() < m_pTile->TimeSliderBar()->ToolBar()->geometry().top());

    QVERIFY(Slider()->SetSpanType(kThirtyMinuteSpan));
    Slider()->SetCurrentTime(time_t(Alarm()));
    const QImage image = Slider()->grab().toImage();
    const QRect band = Slider()->BandRect();
    const QColor schedule = TypeColour(kScheduleType);
    const QColor motion = TypeColour(kMotionType);
    QVERIFY(schedule.rgb() != motion.rgb());
    struct Probe
    {
        int64_t i64Offset;
        QColor shown;
        QColor notShown;
    };
    const Probe probes[] = {
        {-400, schedule, motion},
        {-100, schedule, motion},
        {0, QColor(), schedule},
        {100, motion, schedule},
        {500, motion, schedule},
        {800, QColor(), motion},
    };
    for (const Probe& probe : probes) {
        const int iX = Slider()->XOfMs((Alarm() + probe.i64Offset) * kSecondMs);
        QVERIFY2(iX > 0 && iX < Slider()->width() - 1, qPrintable(QString::number(probe.i64Offset)));
        if (probe.shown.isValid())
            QVERIFY2(ColumnShows(image, band, iX, probe.shown), qPrintable(QString::number(probe.i64Offset)));
        QVERIFY2(!ColumnShows(image, band, iX, probe.notShown), qPrintable(QString::number(probe.i64Offset)));
    }
}

void TestStreamPlayTimeSliderBar::clickSeeks_data()
{
    QTest::addColumn<bool>("paused");
    QTest::addColumn<int>("clickAt");     // seconds from the alarm
    QTest::addColumn<int>("expectFrom");  // the first frame after the click, seconds from the alarm;
    QTest::addColumn<int>("expectTo");    // -1 for "the clicked second"
    for (bool bPaused : {false, true}) {
        const char* pState = bPaused ? "paused" : "playing";
        QTest::addRow("%s, inside the second recording", pState) << bPaused << 200 << -1 << -1;
        QTest::addRow("%s, inside the first recording", pState) << bPaused << -450 << -1 << -1;
        // Into the gap: the nearer recording's nearest recorded second.
        QTest::addRow("%s, gap near the second", pState) << bPaused << 14 << int(kSecondBegin) << int(kSecondBegin);
        QTest::addRow("%s, gap near the first", pState) << bPaused << -14 << int(kFirstEnd - 1) << int(kFirstEnd);
        QTest::addRow("%s, before every recording", pState) << bPaused << -800 << int(kFirstBegin)
                                                            << int(kFirstBegin);
        QTest::addRow("%s, after every recording", pState) << bPaused << 800 << int(kSecondEnd - 1)
                                                           << int(kSecondEnd);
    }
}

void TestStreamPlayTimeSliderBar::clickSeeks()
{
    QFETCH(bool, paused);
    QFETCH(int, clickAt);
    QFETCH(int, expectFrom);
    QFETCH(int, expectTo);
    QVERIFY(PlayBack(kCamera));
    QTRY_VERIFY_WITH_TIMEOUT(Slider()->HasPlayTime(CStreamPlayStateBarSupportTimeSlider::kTrack), kWaitMs);
    Hover();
    QVERIFY(Slider()->isVisible());
    QVERIFY(Slider()->SetSpanType(kThirtyMinuteSpan));
    Slider()->SetCurrentTime(time_t(Alarm()));

    CPaintedStamps painted(m_pTile, kCamera);
    const std::optional<MediaKit::StampInfo> playing =
        TileTest::ShownVideoStampAfter(m_pTile, kCamera, (Alarm() - 201) * kSecondMs);
    QVERIFY(playing);
    if (paused) {
        QVERIFY(Controller()->Pause(true));
        QTRY_VERIFY(Controller()->IsPause());
    }
    QTest::qWait(100); // let the frames of the old position settle, so the jump is the click's
    const std::optional<MediaKit::StampInfo> before = TileTest::ShownVideoStampAfter(m_pTile, kCamera, 0);
    QVERIFY(before);

    const int iX = Slider()->XOfMs((Alarm() + clickAt) * kSecondMs);
    QVERIFY(iX > 0 && iX < Slider()->width() - 1);
    const QPoint at(iX, Slider()->BandRect().center().y());
    QSignalSpy clicked(Slider(), &CMultiTimeSlider::SignalMouseClick);
    painted.Clear();
    QTest::mouseClick(Slider(), Qt::LeftButton, {}, at);
    QCOMPARE(clicked.count(), 1);
    const time_t tmClicked = clicked.at(0).at(0).value<time_t>();
    QCOMPARE(int64_t(tmClicked), Slider()->TimeAtMs(iX) / kSecondMs);

    int64_t i64FromMs = int64_t(tmClicked) * kSecondMs;
    int64_t i64ToMs = i64FromMs + kFrameMs;
    if (expectFrom != -1) {
        i64FromMs = (Alarm() + expectFrom) * kSecondMs;
        i64ToMs = (Alarm() + expectTo) * kSecondMs + kFrameMs;
    }
    // The first frame painted that is no longer where the picture stood.
    auto jumped = [&]() -> std::optional<int64_t> {
        for (int64_t i64Ms : painted.Stamps())
            if (std::abs(i64Ms - before->i64Ms) > kJumpMs)
                return i64Ms;
        return std::nullopt;
    };
    QTRY_VERIFY_WITH_TIMEOUT(jumped().has_value(), kWaitMs);
    const int64_t i64Shown = *jumped();
    QVERIFY2(i64Shown >= i64FromMs - kFrameMs && i64Shown <= i64ToMs,
             qPrintable(QStringLiteral("shown %1 ms from the alarm, expected %2 to %3")
                            .arg(i64Shown - Alarm() * kSecondMs)
                            .arg(i64FromMs - Alarm() * kSecondMs)
                            .arg(i64ToMs - Alarm() * kSecondMs)));
    // The seek is not queued behind the old position: only the frames already on their way are
    // painted before it (a few under a sanitizer's slower build; the benchmark times the seek).
    constexpr int kMaxOldFrames = 3;
    int iOld = 0;
    for (int64_t i64Ms : painted.Stamps()) {
        if (i64Ms == i64Shown)
            break;
        ++iOld;
    }
    QVERIFY2(iOld <= kMaxOldFrames, qPrintable(QString::number(iOld)));
    if (paused) {
        // No play pressed: the picture holds the new frame and the playback stays paused.
        QVERIFY(Controller()->IsPause());
        QTest::qWait(300);
        const std::optional<MediaKit::StampInfo> held = TileTest::ShownVideoStampAfter(m_pTile, kCamera, 0);
        QVERIFY(held);
        QCOMPARE(held->i64Ms, i64Shown);
    }
    // The play head follows to the new time.
    QTRY_VERIFY_WITH_TIMEOUT(std::abs(int64_t(Slider()->GetPlayTime(CStreamPlayStateBarSupportTimeSlider::kTrack)) *
                                          kSecondMs -
                                      i64Shown) <= 2 * kSecondMs,
                             kWaitMs);
    QVERIFY(HostSim::Notices().isEmpty());
}

void TestStreamPlayTimeSliderBar::pressOnTheSliderSelectsTheTile()
{
    QVERIFY(PlayBack(kCamera));
    QTRY_VERIFY_WITH_TIMEOUT(Slider()->HasPlayTime(CStreamPlayStateBarSupportTimeSlider::kTrack), kWaitMs);
    Hover();
    QSignalSpy selected(m_pTile, &CStreamPlayWindow::SignalPlayWindowSelected);
    QSignalSpy clicked(Slider(), &CMultiTimeSlider::SignalMouseClick);
    QTest::mouseClick(Slider(), Qt::LeftButton, {}, Slider()->BandRect().center());
    QVERIFY(!selected.isEmpty());
    QCOMPARE(clicked.count(), 1);
}

void TestStreamPlayTimeSliderBar::clickWithoutRecordingsSaysWhy()
{
    QVERIFY(PlayBack(kCamera));
    QTRY_VERIFY_WITH_TIMEOUT(Slider()->HasPlayTime(CStreamPlayStateBarSupportTimeSlider::kTrack), kWaitMs);
    HostSim::ClearRecords();
    // The slider's recordings are gone (a new search found none): the click says so.
    Slider()->ClearTime(CStreamPlayStateBarSupportTimeSlider::kTrack);
    m_pTile->TimeSliderBar()->OnTimeSliderClicked(time_t(Alarm()));
    QTRY_COMPARE(TileTest::NoticeTexts(HostSim::NoticeKind::RightBottom).size(), 1);
    // A stopped playback cannot be positioned either.
    HostSim::ClearRecords();
    Controller()->StopPlayback();
    m_pTile->TimeSliderBar()->OnTimeSliderClicked(time_t(Alarm()));
    QTRY_COMPARE(TileTest::NoticeTexts(HostSim::NoticeKind::RightBottom).size(), 1);
}

void TestStreamPlayTimeSliderBar::backToLiveHidesTheSlider()
{
    QVERIFY(PlayBack(kCamera));
    QTRY_COMPARE_WITH_TIMEOUT(m_pTile->TimeSliderBar()->GetMode(),
                              int(CStreamPlayStateBarSupportTimeSlider::PlaybackMode), kWaitMs);
    QSignalSpy height(m_pTile->TimeSliderBar(), &CStreamPlayStateBarSupportTimeSlider::SignalChangedToolBarHeight);
    m_pTile->TimeSliderBar()->SetMode(CStreamPlayStateBarSupportTimeSlider::LiveMode, false);
    QCOMPARE(height.count(), 1);
    QCOMPARE(height.at(0).at(0).toInt(), CStreamPlayStateBarSupportTimeSlider::kLiveToolBarHeight);
    QVERIFY(Slider()->isHidden());
    QCOMPARE(m_pTile->TimeSliderBar()->ToolBar()->GetMode(), int(CStreamPlayToolBar::LiveMode));
}

// The host changes its tool bar during a playback with sync playback: the bar stays in
// playback with the reverse-play buttons the playback's abilities gave it.
void TestStreamPlayTimeSliderBar::reconfigurationKeepsThePlaybackSide()
{
    QVERIFY(PlayBack(kCamera));
    QTRY_COMPARE_WITH_TIMEOUT(m_pTile->TimeSliderBar()->GetMode(),
                              int(CStreamPlayStateBarSupportTimeSlider::PlaybackMode), kWaitMs);
    m_pTile->TimeSliderBar()->SetMode(CStreamPlayStateBarSupportTimeSlider::PlaybackMode, true);
    ToolbarStruct config;
    config.flags[9] = 0; // no recording button
    CPublicClientController::Instance()->SetToolbarConfig(config);
    QCOMPARE(m_pTile->TimeSliderBar()->GetMode(), int(CStreamPlayStateBarSupportTimeSlider::PlaybackMode));
    QVERIFY(m_pTile->TimeSliderBar()->IsSyncPlayback());
    QVERIFY(Slider()->isVisibleTo(m_pTile->TimeSliderBar()));
    QCOMPARE(m_pTile->TimeSliderBar()->ToolBar()->GetPlaybackButton(CPlaybackMenuManager::RecordAction), nullptr);
    CPublicClientController::Instance()->SetToolbarConfig(ToolbarStruct());
}

QTEST_MAIN(TestStreamPlayTimeSliderBar)
#include "tst_StreamPlayTimeSliderBar.moc"
