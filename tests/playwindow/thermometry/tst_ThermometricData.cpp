// The player's thermometry block: rule outlines, read-outs, the clamps on
// device counts, short blocks, and a reader that never sees half a block.

#include <thermometry/ThermometricData.h>
#include <thermometry/ThermometryBlockBuilder.h>

#include <pavosdk/Simulation.h>

#include <QtTest>

#include <atomic>
#include <climits>
#include <thread>

using Builder = CThermometryBlockBuilder;
// Makes Builder storable in a QVariant, which addColumn<Builder> and QFETCH need; without it the
// data-driven tests do not compile.
Q_DECLARE_METATYPE(Builder)

namespace {

// Delivers one block and returns the outlines its signal carried. A count of signals other than
// one gives a map with the key -1, so a missing or doubled signal can't pass for a delivered block
// without outlines.
QMap<int, QPolygon> Deliver(CThermometricData& data, const Builder& block, int iLength = Builder::kSize)
{
    // The spy has to exist before the call: the signal is sent while OnThermometricData runs, and
    // a spy made later would count nothing.
    QSignalSpy spy(&data, &CThermometricData::SignalRealRect);
    data.OnThermometricData(block.Data(), iLength);
    if (spy.count() != 1)
        return {{-1, QPolygon()}}; // no signal: a key no rule has
    return spy.at(0).at(0).value<QMap<int, QPolygon>>();
}

// Takes the builder by value, so the caller's block changes only when the result is assigned back.
// The points are in thousandths of the picture: (200, 100) is 20 % across and 10 % down.
Builder WithTriangle(Builder block, int iRule)
{
    return block.PointCount(iRule, 3).Point(iRule, 0, 100, 100).Point(iRule, 1, 200, 100).Point(iRule, 2, 200, 200);
}

} // namespace

// Feeds raw blocks, from the builder or from the simulated device, to CThermometricData and checks
// its two outputs: the outlines sent with SignalRealRect, keyed by rule, and the read-outs fetched
// with GetRuleTemperature. The outlines depend on SetSize having been called; the read-outs do
// not.
class TestThermometricData : public QObject
{
    Q_OBJECT

private slots:
    void outlines_data();
    void outlines();
    void pointCountsAreClampedToTheRuleEntry_data();
    void pointCountsAreClampedToTheRuleEntry();
    void shortAndEmptyBlocksMeanNoData();
    void readouts_data();
    void readouts();
    void readerNeverSeesHalfABlock();
    void deviceBlockReadsBack();
};

// The rule count limits how many outlines are found, not which indexes are looked at, and 0 means
// no limit.
void TestThermometricData::outlines_data()
{
    QTest::addColumn<Builder>("block");
    QTest::addColumn<QList<int>>("rules");

    Builder three;
    three = WithTriangle(WithTriangle(WithTriangle(three, 0), 1), 2);
    // Builder(three) is a copy, so the rule count set for this row does not carry over into the
    // next one.
    QTest::newRow("rule count 2 stops after two outlines") << Builder(three).RuleCount(2) << QList<int>{0, 1};
    QTest::newRow("rule count 0 passes all rules") << Builder(three).RuleCount(0) << QList<int>{0, 1, 2};

    Builder sparse;
    sparse = WithTriangle(WithTriangle(sparse, 5), 20);
    sparse.PointCount(0, 2).Point(0, 0, 0, 0).Point(0, 1, 0, 0); // only (0, 0): no outline, not counted
    // Rule 0 has two points, both at the origin, and is passed over. Rule 5 is then the first
    // outline, uses up the count of 1, and rule 20 is not reached.
    QTest::newRow("empty outlines do not count") << Builder(sparse).RuleCount(1) << QList<int>{5};
    QTest::newRow("last rule") << Builder(sparse).RuleCount(0) << QList<int>{5, 20};
}

void TestThermometricData::outlines()
{
    QFETCH(Builder, block);
    QFETCH(QList<int>, rules);
    CThermometricData data;
    // Width and height differ so that swapped axes would show: y 100 becomes 100 / 1000 * 500 =
    // 50, while x 100 stays 100.
    data.SetSize(1000, 500);
    const QMap<int, QPolygon> outlines = Deliver(data, block);
    // QMap returns its keys in ascending order, so the expected lists must be sorted too.
    QCOMPARE(outlines.keys(), rules);
    for (int r : rules)
        QCOMPARE(outlines.value(r), QPolygon({QPoint(100, 50), QPoint(200, 50), QPoint(200, 100)}));
}

void TestThermometricData::pointCountsAreClampedToTheRuleEntry_data()
{
    QTest::addColumn<int>("rule");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("points");
    // The size is read with value(), which gives an empty polygon for a missing key, so this row
    // accepts both no entry and an entry without points.
    QTest::newRow("negative") << 3 << -5 << 0;
    QTest::newRow("sixteen") << 3 << 16 << 16;
    QTest::newRow("seventeen") << 3 << 17 << 16;
    // Rules 0 and 20 are the two ends of the table. After rule 20 there is no further entry, so an
    // unclamped count would read beyond the block.
    QTest::newRow("huge, first rule") << 0 << INT_MAX << 16;
    QTest::newRow("huge, last rule") << 20 << INT_MAX << 16;
}

void TestThermometricData::pointCountsAreClampedToTheRuleEntry()
{
    QFETCH(int, rule);
    QFETCH(int, count);
    QFETCH(int, points);
    Builder block;
    block.PointCount(rule, count);
    const int iWritten = rule == 20 ? 16 : 17; // the 17th point runs into the next entry
    // Each point's coordinates tell its index: the 16th is (160, 320) and the 17th (170, 340). The
    // check on the last point therefore proves where the reading stopped, not just how many points
    // came out.
    for (int i = 0; i < iWritten; ++i)
        block.Point(rule, i, 10 * (i + 1), 20 * (i + 1));
    CThermometricData data;
    data.SetSize(1000, 1000);
    const QMap<int, QPolygon> outlines = Deliver(data, block);
    QCOMPARE(outlines.value(rule).size(), points);
    // Thousandths become a float fraction first, as the device means them.
    if (points)
        QCOMPARE(outlines.value(rule).last(), QPoint(int(1000.0 * (10 * points / 1000.f)), int(1000.0 * (20 * points / 1000.f))));
}

void TestThermometricData::shortAndEmptyBlocksMeanNoData()
{
    Builder block;
    // Unit, kind and temperature are all non-zero so that clearing them is visible later. A rule
    // of kind 3 takes its point temperature from the third value, the average.
    block.Unit(1).RuleKind(0, 3).Temperatures(0, 0.f, 0.f, 36.6f, 0.f);
    block = WithTriangle(block, 0);
    CThermometricData data;
    data.SetSize(100, 100);
    QCOMPARE(Deliver(data, block).keys(), QList<int>{0});
    QVERIFY(!data.GetRuleTemperature(0).bInvalid);

    // kSize - 1 is the longest block that must still be refused, and -1 must count as short rather
    // than turn into a huge unsigned length.
    for (const int iLength : {0, 1, Builder::kSize - 1, -1}) {
        QSignalSpy spy(&data, &CThermometricData::SignalRealRect);
        data.OnThermometricData(block.Data(), iLength);
        QCOMPARE(spy.count(), 0);
        // A short block clears what the last whole block left behind, the unit included, and it
        // does so without a signal.
        for (int r = 0; r < 21; ++r) {
            const CThermometricData::RuleTemperature readout = data.GetRuleTemperature(r);
            QVERIFY(readout.bInvalid);
            QCOMPARE(readout.iUnit, 0);
            QCOMPARE(readout.iRuleKind, 0);
        }
        // Also restores valid read-outs, so the next length again starts with something to clear.
        QCOMPARE(Deliver(data, block).keys(), QList<int>{0}); // a whole block again
    }

    // A null block changes nothing; an index past the rules is invalid.
    QSignalSpy spy(&data, &CThermometricData::SignalRealRect);
    // Unlike a short block, a null one leaves the earlier read-outs in place, so 36.6 from the
    // last delivery is still there.
    data.OnThermometricData(nullptr, Builder::kSize);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(data.GetRuleTemperature(0).fPointTemperature, 36.6f);
    QVERIFY(data.GetRuleTemperature(21).bInvalid);
    QVERIFY(data.GetRuleTemperature(-1).bInvalid);
}

// The kind decides which values count: 1 reads all four, 2 leaves out the difference, and 3 reads
// the average alone and reports it as the point temperature. Results are rounded to one decimal.
void TestThermometricData::readouts_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVector<float>>("values"); // min, max, average, diff in the block
    QTest::addColumn<QVector<float>>("readout"); // max, min, average, diff, point
    QTest::addColumn<bool>("invalid");

    using V = QVector<float>;
    QTest::newRow("point 0.00001 is no value") << 3 << V{0, 0, 0.00001f, 0} << V{0, 0, 0, 0, 0} << true;
    QTest::newRow("point 0.05 reads 0.1") << 3 << V{0, 0, 0.05f, 0} << V{0, 0, 0, 0, 0.1f} << false;
    QTest::newRow("point ignores the others") << 3 << V{5, 9, -12.34f, 1} << V{0, 0, 0, 0, -12.3f} << false;
    // Minimum and maximum change places between the two columns: 20.04 goes in first and comes out
    // second as 20.0, while 31.26 comes out first as 31.3.
    QTest::newRow("region") << 1 << V{20.04f, 31.26f, 25.56f, 11.21f} << V{31.3f, 20.0f, 25.6f, 11.2f, 0} << false;
    QTest::newRow("region with only a difference") << 1 << V{0, 0, 0, 2.f} << V{0, 0, 0, 2.f, 0} << false;
    QTest::newRow("region all zero") << 1 << V{0, 0, 0.000001f, 0} << V{0, 0, 0, 0, 0} << true;
    QTest::newRow("line, no difference") << 2 << V{20.f, 30.f, 25.f, 7.f} << V{30.f, 20.f, 25.f, 0, 0} << false;
    // The same input is valid for a region. A line ignores its difference, so nothing is left to
    // report and the read-out is invalid.
    QTest::newRow("line with only a difference") << 2 << V{0, 0, 0, 7.f} << V{0, 0, 0, 0, 0} << true;
}

void TestThermometricData::readouts()
{
    QFETCH(int, kind);
    QFETCH(QVector<float>, values);
    QFETCH(QVector<float>, readout);
    QFETCH(bool, invalid);
    constexpr int kRule = 7;
    Builder block;
    block.Unit(2).RuleKind(kRule, kind).Temperatures(kRule, values[0], values[1], values[2], values[3]);
    CThermometricData data;
    data.OnThermometricData(block.Data(), Builder::kSize);
    const CThermometricData::RuleTemperature result = data.GetRuleTemperature(kRule);
    QCOMPARE(result.bInvalid, invalid);
    // Unit and kind are expected on the invalid rows too: a rule without a value in a whole block
    // keeps them, whereas a short block resets both to 0.
    QCOMPARE(result.iUnit, 2);
    QCOMPARE(result.iRuleKind, kind);
    // QCOMPARE allows floats a small relative error, which covers the rounding to one decimal, but
    // an expected 0 must be exactly 0.
    QCOMPARE(result.fMaxTemperature, readout[0]);
    QCOMPARE(result.fMinTemperature, readout[1]);
    QCOMPARE(result.fAverageTemperature, readout[2]);
    QCOMPARE(result.fTemperatureDiff, readout[3]);
    QCOMPARE(result.fPointTemperature, readout[4]);
}

void TestThermometricData::readerNeverSeesHalfABlock()
{
    // Two blocks whose rules all carry one value: any read-out mixing them is torn.
    Builder cold;
    Builder warm;
    for (int r = 0; r < 21; ++r) {
        // Kind 1 is used because it reports all the values, which lets one read-out be compared
        // with itself.
        cold.RuleKind(r, 1).Temperatures(r, 10.f, 10.f, 10.f, 10.f);
        warm.RuleKind(r, 1).Temperatures(r, 20.f, 20.f, 20.f, 20.f);
    }
    // The triangle is in the cold block alone, so the received maps tell which block each signal
    // came from.
    cold = WithTriangle(cold, 4);
    CThermometricData data;
    data.SetSize(640, 480);
    QList<QMap<int, QPolygon>> received;
    QObject receiver; // queued calls still pending go with it
    // The receiver lives in the test's thread and the signal is sent from the player's, so Qt
    // queues each call. The list is then touched by one thread only and needs no lock.
    connect(&data, &CThermometricData::SignalRealRect, &receiver,
            [&received](const QMap<int, QPolygon>& mapRects) { received.append(mapRects); });

    std::atomic<bool> stop{false};
    std::atomic<int> delivered{0};
    // From here until join() no QCOMPARE or QVERIFY may run: a failing one returns at once, and
    // destroying a thread that is still joinable ends the program. Torn reads are counted instead
    // and checked afterwards.
    std::thread player([&] {
        while (!stop) {
            // An even count sends the cold block, so the first delivery is cold and the second
            // warm.
            data.OnThermometricData((delivered % 2 ? warm : cold).Data(), Builder::kSize);
            ++delivered;
        }
    });
    int iTorn = 0;
    int iReads = 0;
    // The limit on reads ends the loop even if the player's thread makes little progress.
    while (delivered < 2000 && iReads < 1000000) {
        const CThermometricData::RuleTemperature readout = data.GetRuleTemperature(iReads % 21);
        // A read-out with maximum 20 and minimum 10, for example, has taken values from both
        // blocks.
        if (readout.fMaxTemperature != readout.fMinTemperature || readout.fMinTemperature != readout.fTemperatureDiff)
            ++iTorn;
        ++iReads;
    }
    // The flag is tested between deliveries, so one under way is finished and counted before
    // join() returns, and the counter is final after it.
    stop = true;
    player.join();
    QCOMPARE(iTorn, 0);
    // Signals from the player's thread reach this thread queued, with their map.
    QTRY_COMPARE(received.size(), delivered.load());
    QCOMPARE(received.at(0).keys(), QList<int>{4});
    // A whole block without outlines still sends its signal, with an empty map.
    QVERIFY(received.at(1).isEmpty());
}

void TestThermometricData::deviceBlockReadsBack()
{
    namespace Sim = PavoSDK::Simulation;
    // The simulator's state lives outside this object, so it is cleared before the test as well as
    // at its end.
    Sim::Reset();
    Sim::DeviceSetup setup;
    setup.bThermal = true;
    setup.byThermometryUnit = 1;
    Sim::ConfigureDevice(5, setup);
    Sim::ThermometryRule region;
    region.fMin = 18.f;
    region.fMax = 42.f;
    region.fAverage = 30.f;
    region.fDiff = 24.f;
    region.points = {{100, 100}, {500, 100}, {500, 500}};
    Sim::ThermometryRule point;
    point.iKind = 3;
    // A point's temperature travels in the average field; 36.64 comes back as 36.6.
    point.fAverage = 36.64f;
    point.points = {{250, 750}};
    Sim::ThermometryRule overfull; // a device count past what the entry holds
    overfull.iKind = 2;
    overfull.fMax = 1.f;
    // The count claims 40 while 20 points are given; 16 are expected back, the most one entry
    // holds.
    overfull.iPointCount = 40;
    for (int i = 1; i <= 20; ++i)
        overfull.points.push_back({8 * i, 8 * i});
    Sim::SetThermometryRules(5, 1, {region, point, overfull});
    const std::vector<uint8_t> block = Sim::GetThermometryBlock(5, 1);
    // Checked before delivery because a block that is too short would clear the read-outs and send
    // no signal, hiding the real cause.
    QCOMPARE(block.size(), size_t(8540));

    CThermometricData data;
    data.SetSize(1000, 1000);
    QSignalSpy spy(&data, &CThermometricData::SignalRealRect);
    data.OnThermometricData(block.data(), int(block.size()));
    QCOMPARE(spy.count(), 1);
    const auto outlines = spy.at(0).at(0).value<QMap<int, QPolygon>>();
    QCOMPARE(outlines.keys(), (QList<int>{0, 1, 2}));
    QCOMPARE(outlines.value(1), QPolygon({QPoint(250, 750)}));
    QCOMPARE(outlines.value(2).size(), 16);
    const CThermometricData::RuleTemperature readout = data.GetRuleTemperature(1);
    QCOMPARE(readout.iUnit, 1);
    QCOMPARE(readout.iRuleKind, 3);
    QCOMPARE(readout.fPointTemperature, 36.6f);
    // The region leaves iKind at its default. Its difference can come back as 24 because that
    // default is neither 2 nor 3, which would report 0.
    QCOMPARE(data.GetRuleTemperature(0).fTemperatureDiff, 24.f);
    QVERIFY(Sim::GetThermometryBlock(6, 1).empty()); // no thermometry
    Sim::Reset();
}

// No widgets are involved, so a core application is enough; its event loop is still needed to
// deliver the queued signals.
QTEST_GUILESS_MAIN(TestThermometricData)
#include "tst_ThermometricData.moc"
