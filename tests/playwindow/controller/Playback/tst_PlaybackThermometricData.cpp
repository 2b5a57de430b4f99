// The thermometry block of a recording: outlines, read-outs, refused lengths, and the
// blocks a thermal camera's playback delivers on its own thread.

#include <controller/Playback/PlaybackThermometricData.h>
#include <thermometry/ThermometryBlockBuilder.h>

#include <SiteBuilder.h>
#include <calyxdesk/Simulation.h>
#include <pavosdk/Simulation.h>
#include <retrova/PlaybackCamera.h>
#include <retrova/PlaybackFile.h>
#include <retrova/Simulation.h>
#include <tessarel/Simulation.h>

#include <QWidget>
#include <QtTest>

#include <atomic>
#include <thread>

using namespace CalyxPlayWindow;
using Builder = CThermometryBlockBuilder;
// Lets a Builder travel in a QVariant, which addColumn and QFETCH need for the "block" columns.
Q_DECLARE_METATYPE(Builder)

namespace {

// The next number, kCamera + 1, is the camera without thermometry that initTestCase() sets up and
// onlyThermalCamerasDeliver() plays.
constexpr int kCamera = 61;
// In milliseconds and a whole second, so the division by 1000 in PlaybackRun::Start() loses
// nothing.
constexpr int64_t kT0 = 1700000000000LL;

// What the playback controller does with a delivery: the block with its own length.
struct Receiver
{
    // Borrowed: the data object has to live until the callback is unregistered.
    CPlaybackThermometricData* pData = nullptr;
    std::atomic<int> iCalls{0};
    // Set at the start of a delivery and cleared at its end. If it is false right after
    // unregistering, no delivery was cut in half.
    std::atomic<bool> bRunning{false};
    std::atomic<bool> bOnCaller{false};
    // The thread that creates the Receiver, here the test's own; deliveries are compared with it
    // to show they come from another one.
    std::thread::id caller = std::this_thread::get_id();
};

// Runs on the playback's thread, hence the atomics in Receiver. The test reads the data object's
// results only after it has unregistered this callback.
void OnThermometricData(int /*iPort*/, Sonivar::AdditionDataInfo* pInfo, void* pUser)
{
    auto* pReceiver = static_cast<Receiver*>(pUser);
    pReceiver->bRunning = true;
    if (std::this_thread::get_id() == pReceiver->caller)
        pReceiver->bOnCaller = true;
    // The length goes on unchecked, so it is UpdateData() alone that takes or refuses the block.
    pReceiver->pData->UpdateData(pInfo->pData, static_cast<int>(pInfo->uDataLen));
    // Makes it likely that an unregister call falls into a running delivery, so one that did not
    // wait would leave bRunning set.
    std::this_thread::sleep_for(std::chrono::milliseconds(2)); // a call that takes a while
    // Counted after the update: a test that sees three calls knows that three blocks have been
    // worked through.
    ++pReceiver->iCalls;
    pReceiver->bRunning = false;
}

// Hands a block over on the calling thread and returns the outlines signalled for it. The signal
// has to come within UpdateData(), since the count is read straight afterwards without running the
// event loop.
QMap<int, QPolygon> Deliver(CPlaybackThermometricData& data, const Builder& block, int iLength = Builder::kSize)
{
    QSignalSpy spy(&data, &CPlaybackThermometricData::SignalRealPlaybackRect);
    data.UpdateData(block.Data(), iLength);
    // An empty map is a valid answer, a block without outlines, so a missing or doubled signal
    // needs a result of its own that no expected value equals.
    if (spy.count() != 1)
        return {{-1, QPolygon()}}; // no signal: a key no rule has
    return spy.at(0).at(0).value<QMap<int, QPolygon>>();
}

// Takes the block by value, so a caller can build several variants from one base. Points are in
// thousandths of the picture: (200, 200) becomes (200, 100) at a size of 1000 x 500.
Builder Triangle(Builder block, int iRule)
{
    return block.PointCount(iRule, 3).Point(iRule, 0, 100, 100).Point(iRule, 1, 200, 100).Point(iRule, 2, 200, 200);
}

} // namespace

// The first tests hand blocks built by Builder straight to a CPlaybackThermometricData and check
// both ways out: the outlines in its signal and the values from GetRuleText(). The last three
// register OnThermometricData() with a playback, wait for some calls, unregister, and only then
// look at the results. The simulation's thermometry source is global, so a test that replaces it
// also resets it.
class TestPlaybackThermometricData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void outlines_data();
    void outlines();
    void zeroSizeKeepsPoints();
    void pointCountsAreClamped();
    void lengths_data();
    void lengths();
    void readouts_data();
    void readouts();
    void thermalPlaybackDeliversTheDeviceBlock();
    void wrongLengthFromThePlaybackIsRefused();
    void onlyThermalCamerasDeliver();
};

void TestPlaybackThermometricData::initTestCase()
{
    CSiteBuilder site;
    // Both cameras sit on one device, but only the first is marked thermal; the second exists to
    // show that no block comes for it.
    site.Camera(kCamera, "Kiln", 101).OnDevice("{K}", 1).Thermal().Camera(62, "Yard", 101).OnDevice("{K}", 2);
    QVERIFY(site.Load());
}

void TestPlaybackThermometricData::outlines_data()
{
    QTest::addColumn<Builder>("block");
    QTest::addColumn<QList<int>>("rules");
    const Builder three = Triangle(Triangle(Triangle(Builder(), 0), 1), 2);
    // Three rules have a triangle, but a count of 2 ends the list after rules 0 and 1.
    QTest::newRow("rule count 2") << Builder(three).RuleCount(2) << QList<int>{0, 1};
    // A count of 0 means no limit here, not an empty list.
    QTest::newRow("rule count 0 passes all") << Builder(three).RuleCount(0) << QList<int>{0, 1, 2};
    Builder sparse = Triangle(Triangle(Builder(), 4), 20);
    // Rule 0 has points, but all at (0, 0). It must neither appear as an outline nor use up the
    // rule count.
    sparse.PointCount(0, 2).Point(0, 0, 0, 0).Point(0, 1, 0, 0);
    // With a count of 1, rule 4 is still found although four entries lie before it: the count is
    // of rules with an outline, not of entries looked at.
    QTest::newRow("(0, 0) rules are not counted") << Builder(sparse).RuleCount(1) << QList<int>{4};
    QTest::newRow("last rule") << Builder(sparse).RuleCount(2) << QList<int>{4, 20};
    // Still one signal, with an empty map; without a signal Deliver() would return the key -1 and
    // the row would fail.
    QTest::newRow("no outline at all") << Builder().RuleCount(3) << QList<int>{};
}

void TestPlaybackThermometricData::outlines()
{
    QFETCH(Builder, block);
    QFETCH(QList<int>, rules);
    CPlaybackThermometricData data;
    data.SetSize(1000, 500);
    const QMap<int, QPolygon> outlines = Deliver(data, block);
    // QMap returns its keys in ascending order, so the expected rules have to be listed that way.
    QCOMPARE(outlines.keys(), rules);
    for (int r : rules)
        QCOMPARE(outlines.value(r), QPolygon({QPoint(100, 50), QPoint(200, 50), QPoint(200, 100)}));
}

void TestPlaybackThermometricData::zeroSizeKeepsPoints()
{
    CPlaybackThermometricData data;
    // No SetSize() comes before this, so each point scales to (0, 0). The triangle must still be
    // reported with its three points, not be taken for an unset rule like the (0, 0) points inside
    // a block.
    const QMap<int, QPolygon> outlines = Deliver(data, Triangle(Builder(), 3));
    QCOMPARE(outlines.keys(), QList<int>{3});
    QCOMPARE(outlines.value(3), QPolygon({QPoint(0, 0), QPoint(0, 0), QPoint(0, 0)}));
}

void TestPlaybackThermometricData::pointCountsAreClamped()
{
    // A count past the entry would read the next rule's fields as points.
    Builder block;
    block.PointCount(0, 1000);
    for (int i = 0; i < 20; ++i)
        block.Point(0, i, 125 * (i + 1), 125 * (i + 1)); // eighths: exact in float
    // A negative count has to mean no points, so rule 1 stays out of the result although its first
    // point is set.
    block.PointCount(1, -5).Point(1, 0, 500, 500);
    CPlaybackThermometricData data;
    data.SetSize(1000, 1000);
    const QMap<int, QPolygon> outlines = Deliver(data, block);
    QCOMPARE(outlines.keys(), QList<int>{0});
    // 16 of the 1000 announced points are taken. The last one is i = 15, at 125 * 16 = 2000, which
    // a size of 1000 leaves as 2000: points outside the picture are not cut back to its edge.
    QCOMPARE(outlines.value(0).size(), 16);
    QCOMPARE(outlines.value(0).last(), QPoint(2000, 2000));
}

void TestPlaybackThermometricData::lengths_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("taken");
    QTest::newRow("whole block") << Builder::kSize << true;
    QTest::newRow("empty") << 0 << false;
    QTest::newRow("one byte short") << Builder::kSize - 1 << false;
    QTest::newRow("half") << Builder::kSize / 2 << false;
    // Longer buffers are refused as well, although a whole block stands at their start: the length
    // has to match exactly.
    QTest::newRow("one byte over") << Builder::kSize + 1 << false;
    QTest::newRow("twice") << 2 * Builder::kSize << false;
    QTest::newRow("negative") << -1 << false;
}

void TestPlaybackThermometricData::lengths()
{
    QFETCH(int, length);
    QFETCH(bool, taken);
    // The buffer is as long as it says, so a wrong length is the only fault.
    std::vector<uint8_t> bytes(size_t(std::max(length, 1)), 0);
    Builder block = Triangle(Builder(), 0).RuleKind(0, 3).Temperatures(0, 0.f, 0.f, 36.6f, 0.f);
    // Copies what fits: the whole block for kSize + 1, leaving one zero byte behind it, and
    // nothing for 0 or -1.
    std::copy(block.Bytes().begin(), block.Bytes().begin() + std::min<int>(std::max(length, 0), Builder::kSize),
              bytes.begin());

    CPlaybackThermometricData data;
    data.SetSize(1000, 1000);
    // A value to lose: after a refused block the read-out has to be empty, not still at these 20
    // degrees.
    Deliver(data, Builder().RuleKind(0, 3).Temperatures(0, 0.f, 0.f, 20.f, 0.f)); // an earlier block
    QCOMPARE(data.GetRuleText(0).fCurrentTemperature, 20.f);

    QSignalSpy spy(&data, &CPlaybackThermometricData::SignalRealPlaybackRect);
    data.UpdateData(bytes.data(), length);
    // A refused block is silent: no signal, not even one with an empty map.
    QCOMPARE(spy.count(), taken ? 1 : 0);
    const Sonivar::TemperatureData readout = data.GetRuleText(0);
    // bFlag set means no values. A refusal also clears the temperature and the rule type, so
    // nothing of the earlier block remains.
    QCOMPARE(readout.bFlag, !taken);
    QCOMPARE(readout.fCurrentTemperature, taken ? 36.6f : 0.f);
    QCOMPARE(readout.iRuleType, taken ? 3 : 0);

    // A whole block afterwards is taken again.
    Deliver(data, block);
    QVERIFY(!data.GetRuleText(0).bFlag);
    QVERIFY(data.Reset());
    QVERIFY(!data.GetRuleText(0).bFlag); // Reset keeps the block
}

void TestPlaybackThermometricData::readouts_data()
{
    QTest::addColumn<Builder>("block");
    QTest::addColumn<bool>("noValues");
    QTest::addColumn<QList<float>>("values"); // max, min, average, difference, current
    QTest::addColumn<int>("kind");

    // Temperatures() takes minimum, maximum, average, difference. A point (kind 3) shows only its
    // current value, read from the average and rounded to one decimal: 36.64 gives 36.6, and the
    // other three arguments are ignored.
    QTest::newRow("point") << Builder().RuleKind(2, 3).Temperatures(2, 1.f, 2.f, 36.64f, 4.f) << false
                           << QList<float>{0.f, 0.f, 0.f, 0.f, 36.6f} << 3;
    // An average of exactly 0 counts as no value for a point, even with the minimum and maximum
    // set.
    QTest::newRow("point exactly 0") << Builder().RuleKind(2, 3).Temperatures(2, 5.f, 6.f, 0.f, 0.f) << true
                                     << QList<float>{0.f, 0.f, 0.f, 0.f, 0.f} << 3;
    // Whether there is a value is decided before rounding: 0.04 shows as 0.0, yet bFlag stays
    // false.
    QTest::newRow("point 0.04") << Builder().RuleKind(2, 3).Temperatures(2, 0.f, 0.f, 0.04f, 0.f) << false
                                << QList<float>{0.f, 0.f, 0.f, 0.f, 0.f} << 3;
    // A region (kind 1) shows four values, each rounded: 20.04 becomes 20.0 and 48.56 becomes
    // 48.6.
    QTest::newRow("region") << Builder().RuleKind(2, 1).Temperatures(2, 20.04f, 48.56f, 30.24f, 28.5f) << false
                            << QList<float>{48.6f, 20.f, 30.2f, 28.5f, 0.f} << 1;
    // For a region one value other than 0 is enough, and the difference counts among them.
    QTest::newRow("region with only a difference")
        << Builder().RuleKind(2, 1).Temperatures(2, 0.f, 0.f, 0.f, 3.f) << false
        << QList<float>{0.f, 0.f, 0.f, 3.f, 0.f} << 1;
    QTest::newRow("region all 0") << Builder().RuleKind(2, 1) << true << QList<float>{0.f, 0.f, 0.f, 0.f, 0.f} << 1;
    // A line (kind 2) reports no difference: the 8 in the block comes out as 0.
    QTest::newRow("line leaves the difference") << Builder().RuleKind(2, 2).Temperatures(2, 1.f, 9.f, 5.f, 8.f)
                                                << false << QList<float>{9.f, 1.f, 5.f, 0.f, 0.f} << 2;
    // Since a line does not use its difference, a block with nothing else in it has no values.
    QTest::newRow("line with only a difference") << Builder().RuleKind(2, 2).Temperatures(2, 0.f, 0.f, 0.f, 8.f)
                                                 << true << QList<float>{0.f, 0.f, 0.f, 0.f, 0.f} << 2;
}

void TestPlaybackThermometricData::readouts()
{
    QFETCH(Builder, block);
    QFETCH(bool, noValues);
    QFETCH(QList<float>, values);
    QFETCH(int, kind);
    // Set in every row, to show that the unit is passed on even where there are no values.
    block.Unit(2);
    CPlaybackThermometricData data;
    Deliver(data, block);
    // Rule 2 rather than 0, so a read-out that ignored the rule's number would be noticed.
    const Sonivar::TemperatureData readout = data.GetRuleText(2);
    QCOMPARE(readout.bFlag, noValues);
    QCOMPARE(readout.iRuleType, kind);
    QCOMPARE(readout.iUnit, 2);
    QCOMPARE(readout.fMaxTemperature, values[0]);
    QCOMPARE(readout.fMinTemperature, values[1]);
    QCOMPARE(readout.fAverageTemperature, values[2]);
    QCOMPARE(readout.fDifferenceTemperature, values[3]);
    QCOMPARE(readout.fCurrentTemperature, values[4]);
}

// A playback of ten recorded minutes in a window of its own. The constructor only prepares it, so
// a test can register its callback before Start() and miss no block.
class PlaybackRun
{
public:
    explicit PlaybackRun(int iCameraID)
    {
        m_window.resize(320, 180);
        m_window.show();
        m_pCamera = Tessarel::Simulation::FindCamera(iCameraID);
        Retrova::RecordFileInfo info;
        info.iCameraID = iCameraID;
        info.i64BeginMs = kT0;
        info.i64EndMs = kT0 + 600000;
        Retrova::CDVRContinuousFile file(info);
        // An unknown camera leaves m_bReady false, and Start() then returns false instead of
        // playing.
        m_bReady = m_pCamera && m_playback.SetParams(m_window.winId(), m_pCamera, {&file});
    }

    bool Start()
    {
        Retrova::PlaybackParam param;
        // The start time is in seconds, while the recording's limits above are in milliseconds.
        param.i64StartTime = kT0 / 1000;
        return m_bReady && m_playback.StartSequencePlayback(param);
    }

    Retrova::CPlaybackCamera& Playback() { return m_playback; }
    // Needs a camera that was found; unlike Start(), it does not look at m_bReady.
    calyxdesk::CameraStruct Record() const { return m_pCamera->GetCameraStruct(); }

private:
    QWidget m_window;
    calyxdesk::Simulation::CSimCamera* m_pCamera = nullptr;
    bool m_bReady = false;
    // Declared last and so destroyed first, while the window it draws into still exists.
    Retrova::CPlaybackCamera m_playback;
};

void TestPlaybackThermometricData::thermalPlaybackDeliversTheDeviceBlock()
{
    namespace Sim = PavoSDK::Simulation;
    PlaybackRun run(kCamera);
    const calyxdesk::CameraStruct record = run.Record();
    Sim::DeviceSetup setup;
    setup.bThermal = true;
    setup.byThermometryUnit = 1;
    // Login and channel come from the camera's own record, so the rules end up on the device that
    // this playback asks about.
    Sim::ConfigureDevice(record.iLoginID, setup);
    Sim::ThermometryRule region;
    region.fMin = 20.04f;
    region.fMax = 48.56f;
    region.fAverage = 30.24f;
    region.fDiff = 28.5f;
    region.points = {{100, 100}, {400, 100}, {400, 400}};
    Sim::ThermometryRule point;
    point.iKind = 3;
    // A point carries its single temperature in the average; it comes out as the current
    // temperature further down.
    point.fAverage = 36.64f;
    point.points = {{500, 250}};
    // The position in the list becomes the rule number: the region is rule 0, the point rule 1.
    Sim::SetThermometryRules(record.iLoginID, record.iChannelNo, {region, point});
    // Ignores the time asked for and returns the device's present block, so each delivery carries
    // the two rules set above.
    Retrova::Simulation::SetThermometrySource(
        [](int iLogin, int iChannel, int64_t) { return Sim::GetThermometryBlock(iLogin, iChannel); });

    CPlaybackThermometricData data;
    data.SetSize(1000, 500);
    // The data object and the receiver are declared after the run and so end before it; the
    // callback has to be unregistered before they do.
    Receiver receiver;
    receiver.pData = &data;
    QSignalSpy spy(&data, &CPlaybackThermometricData::SignalRealPlaybackRect);
    QVERIFY(run.Playback().ReisterPlaybackThermometricDataFun(run.Playback().GetPort(), &OnThermometricData,
                                                              &receiver));
    QVERIFY(run.Start());
    QTRY_VERIFY(receiver.iCalls >= 3);
    // No delivery may run on the test's thread, not even while playback is being started.
    QVERIFY(!receiver.bOnCaller);

    // Unregistering returns only when no call runs, and none comes after.
    QVERIFY(run.Playback().ReisterPlaybackThermometricDataFun(run.Playback().GetPort(), nullptr, nullptr));
    QVERIFY(!receiver.bRunning);
    const int iCalls = receiver.iCalls;
    // The library keeps its own count. Together with iCalls it shows that the library stopped
    // calling, not merely that calls no longer reached the receiver.
    const uint64_t uLibraryCalls = Retrova::Simulation::ThermometryCallbacks(&run.Playback());
    QTest::qWait(200); // the absence of calls can only be seen over some frames
    QCOMPARE(receiver.iCalls.load(), iCalls);
    QCOMPARE(Retrova::Simulation::ThermometryCallbacks(&run.Playback()), uLibraryCalls);

    // The spy records on the thread that emits, so it is read only now that no delivery can run.
    QVERIFY(spy.count() >= 1);
    const auto outlines = spy.last().at(0).value<QMap<int, QPolygon>>();
    QCOMPARE(outlines.keys(), (QList<int>{0, 1}));
    QCOMPARE(outlines.value(0), QPolygon({QPoint(100, 50), QPoint(400, 50), QPoint(400, 200)}));
    // (500, 250) in thousandths at a size of 1000 x 500 is (500, 125); a rule of a single point is
    // still an outline.
    QCOMPARE(outlines.value(1), QPolygon({QPoint(500, 125)}));
    const Sonivar::TemperatureData regionText = data.GetRuleText(0);
    QVERIFY(!regionText.bFlag);
    QCOMPARE(regionText.iUnit, 1);
    QCOMPARE(regionText.fMaxTemperature, 48.6f);
    QCOMPARE(regionText.fMinTemperature, 20.f);
    QCOMPARE(regionText.fAverageTemperature, 30.2f);
    QCOMPARE(regionText.fDifferenceTemperature, 28.5f);
    QCOMPARE(data.GetRuleText(1).fCurrentTemperature, 36.6f);
    QVERIFY(run.Playback().StopPlayback());
    // The thermometry source outlives the playback; left in place, it would also feed the tests
    // that follow.
    Retrova::Simulation::Reset();
    Sim::Reset();
}

void TestPlaybackThermometricData::wrongLengthFromThePlaybackIsRefused()
{
    std::atomic<int> iAsked{0};
    Retrova::Simulation::SetThermometrySource([&iAsked](int, int, int64_t) {
        ++iAsked;
        std::vector<uint8_t> block = Triangle(Builder(), 0).RuleKind(0, 3).Temperatures(0, 0, 0, 36.6f, 0).Bytes();
        // iAsked was raised just before, so the first block (1, odd) is 4 bytes short, the second
        // 4 bytes too long, and so on in turn.
        block.resize(iAsked % 2 ? Builder::kSize - 4 : Builder::kSize + 4); // short, then oversized
        return block;
    });
    PlaybackRun run(kCamera);
    CPlaybackThermometricData data;
    data.SetSize(1000, 1000);
    Receiver receiver;
    receiver.pData = &data;
    QSignalSpy spy(&data, &CPlaybackThermometricData::SignalRealPlaybackRect);
    QVERIFY(run.Playback().ReisterPlaybackThermometricDataFun(run.Playback().GetPort(), &OnThermometricData,
                                                              &receiver));
    QVERIFY(run.Start());
    // Four calls, so that blocks of both wrong lengths have come by.
    QTRY_VERIFY(receiver.iCalls >= 4);
    QVERIFY(run.Playback().ReisterPlaybackThermometricDataFun(run.Playback().GetPort(), nullptr, nullptr));
    QCOMPARE(spy.count(), 0);
    // Says that no values are held, as after a refusal of a block handed over directly.
    QVERIFY(data.GetRuleText(0).bFlag);
    QVERIFY(run.Playback().StopPlayback());
    // The source refers to the local iAsked, so it has to be dropped after the playback stops and
    // before this function returns.
    Retrova::Simulation::Reset();
}

void TestPlaybackThermometricData::onlyThermalCamerasDeliver()
{
    // The built-in source is the block the live thermal camera sends.
    PlaybackRun thermal(kCamera);
    PlaybackRun plain(kCamera + 1);
    CPlaybackThermometricData thermalData;
    CPlaybackThermometricData plainData;
    // Each camera gets its own data and receiver; with shared ones, a call for the plain camera
    // could not be told from one for the thermal camera.
    Receiver thermalReceiver;
    thermalReceiver.pData = &thermalData;
    Receiver plainReceiver;
    plainReceiver.pData = &plainData;
    QVERIFY(thermal.Playback().ReisterPlaybackThermometricDataFun(thermal.Playback().GetPort(), &OnThermometricData,
                                                                  &thermalReceiver));
    QVERIFY(plain.Playback().ReisterPlaybackThermometricDataFun(plain.Playback().GetPort(), &OnThermometricData,
                                                                &plainReceiver));
    QVERIFY(thermal.Start());
    QVERIFY(plain.Start());
    QTRY_VERIFY(thermalReceiver.iCalls >= 2);
    QVERIFY(thermal.Playback().ReisterPlaybackThermometricDataFun(thermal.Playback().GetPort(), nullptr, nullptr));
    const Sonivar::TemperatureData region = thermalData.GetRuleText(0);
    QVERIFY(!region.bFlag);
    QCOMPARE(region.iRuleType, 1);
    QVERIFY(region.fMaxTemperature >= 48.5f && region.fMaxTemperature <= 49.5f);
    QVERIFY(plain.Playback().ReisterPlaybackThermometricDataFun(plain.Playback().GetPort(), nullptr, nullptr));
    // Read after unregistering, so the count is final.
    QCOMPARE(plainReceiver.iCalls.load(), 0);
    // Proves that the plain camera did play; without frames shown, its zero calls would mean
    // nothing.
    QVERIFY(Retrova::Simulation::FramesShown(&plain.Playback()) > 0);
}

QTEST_MAIN(TestPlaybackThermometricData)
#include "tst_PlaybackThermometricData.moc"
