// Manual thermometry: what reaches the device, what its records turn into,
// the clamps on its counts, and a stop after which no callback comes.

#include <thermometry/LiveManualThermometryData.h>
#include <thermometry/ManualThermometryRecordBuilder.h>

#include <calyxdesk/Simulation.h>
#include <corvel/LastError.h>
#include <pavosdk/Simulation.h>

#include <QtTest>

#include <atomic>
#include <cstring>
#include <memory>

namespace Sim = PavoSDK::Simulation;
using Record = CManualThermometryRecordBuilder;
using Rules = QMap<int, CLiveManualThermometryData::LiveManualStruct>;
using Batch = std::vector<PAVO_EX_MANUAL_THERMOMETRY>;

namespace {

// Ties the simulated device to the camera record: both must carry the same login, or the camera
// would address a device that was not configured.
constexpr int kLogin = 11;
// Not zero, so that a channel left unset in a request is noticed at offset 4.
constexpr int kChannel = 3;

calyxdesk::CameraStruct CameraRecord(int iLogin)
{
    calyxdesk::CameraStruct record;
    record.iLoginID = iLogin;
    record.iChannelNo = kChannel;
    record.iCameraID = 1;
    record.strCameraName = "Thermal";
    return record;
}

// Turns the simulated device into one that measures. Call it before StartReceiveData; with the
// default device the start fails, as failedStartStoresTheSdkError shows. The short period keeps
// the waits for batches brief, and the default limit of two rules is what makes a third one fail.
void ConfigureThermal(int iLogin, int iMaxRules = 2)
{
    Sim::DeviceSetup setup;
    setup.bThermal = true;
    setup.iMaxManualRules = iMaxRules;
    setup.iThermometryPeriodMs = 10;
    Sim::ConfigureDevice(iLogin, setup);
}

// Reads a field at a byte offset by copying, so alignment does not matter. A field that does not
// fit gives zero: four bytes at offset 70 of 72 would end at 74. A zero can thus mean "missing",
// so the tests check the length of the input before relying on its fields.
template <typename T>
T FieldAt(const std::vector<uint8_t>& bytes, size_t offset)
{
    T value{};
    if (offset + sizeof(T) <= bytes.size())
        std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

// Calls the data callback directly on the test's thread, with no device or stream. Signals caused
// by the record have therefore reached a QSignalSpy by the time this returns.
void Feed(CLiveManualThermometryData& data, const Record& record)
{
    data.OnManualThermometryData(record.Bytes().data(), static_cast<int>(record.Bytes().size()));
}

// Copies a full structure out of the builder's bytes, so the builder must hold at least that many.
// The result serves as the key for GetManualRuleTemperature.
PAVO_EX_MANUAL_THERMOMETRY ToRecord(const Record& record)
{
    PAVO_EX_MANUAL_THERMOMETRY out;
    std::memcpy(&out, record.Bytes().data(), sizeof(out));
    return out;
}

// Counts the data signals an object emits on the SDK's thread.
struct DataCounter
{
    // Atomic because the SDK's thread raises it while the test's thread reads it.
    std::atomic<int> batches{0};
    QMetaObject::Connection connection;

    // The direct connection counts inside the emitting call, without an event loop. A queued one
    // would count later on the test's thread and could not show what had happened by the time a
    // stop returned.
    explicit DataCounter(CLiveManualThermometryData& data)
    {
        connection = QObject::connect(&data, &CLiveManualThermometryData::SignalManualThermometryData, &data,
                                      [this](const Batch&) { ++batches; }, Qt::DirectConnection);
    }
};

} // namespace

// Uses two ways in. Tests with a simulated camera go through the whole path: requests are read
// back from the simulator's journal, and measurements come in on another thread. Tests that use
// Feed hand records straight to the object, which allows exact control over batches, lengths and
// counts.
class TestLiveManualThermometryData : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test. The tests compare totals of journal entries and open streams, so
    // leftovers from an earlier test would make them fail.
    void init()
    {
        Sim::Reset();
        Corvel::ClearLastError();
    }
    void cleanupTestCase() { Sim::Reset(); }

    void refusalsSendNothing();
    void failedStartStoresTheSdkError();
    void rulesReachTheDeviceAndComeBackMeasured();
    void deletionCancelsFirstThenAsksTheDevice();
    void stopReturnsOnlyWhenNoCallbackCanCome();
    void recordsBecomeOutlinesAndBatches();
    void aCutOffBatchIsDropped_data();
    void aCutOffBatchIsDropped();
    void regionCountsAreClamped_data();
    void regionCountsAreClamped();
    void deviceCountsThroughTheStream();
    void badRecordsMeanNoData();
    void temperatureOfARule();
};

void TestLiveManualThermometryData::refusalsSendNothing()
{
    ConfigureThermal(kLogin);
    calyxdesk::Simulation::CSimCamera camera(CameraRecord(kLogin));
    CLiveManualThermometryData data;

    data.SetSize(100, 100);
    // Size and camera are valid here, so the missing stream is the one reason left for the
    // refusal.
    QVERIFY(!data.SetManualRule(10, 10, 0, 0, CLiveManualThermometryData::kDrawPoint, &camera)); // not receiving
    QVERIFY(!data.SetManualRule(10, 10, 0, 0, CLiveManualThermometryData::kDrawPoint, nullptr));
    QVERIFY(data.StartReceiveData(&camera));
    data.SetSize(0, 100);
    // Points are sent as fractions of the window size, so a width of zero leaves nothing to divide
    // by.
    QVERIFY(!data.SetManualRule(10, 10, 0, 0, CLiveManualThermometryData::kDrawPoint, &camera)); // no width
    data.SetSize(100, 100);
    QVERIFY(!data.SetManualRule(10, 10, 50, 50, 7, &camera)); // a kind without points
    QVERIFY(!data.DeleteManualRule(nullptr, 1));
    QVERIFY(!data.StartReceiveData(nullptr));
    // The empty journals show that each refusal came before a request was sent, not as an answer
    // from the device.
    QVERIFY(Sim::Journal("PAVO_SetSTDConfig").empty());
    QVERIFY(Sim::Journal("PAVO_STDControl").empty());

    QVERIFY(data.StopReceiveData());
    // A second stop has no stream to close and reports false.
    QVERIFY(!data.StopReceiveData());
    QVERIFY(!data.IsReceiving());
}

void TestLiveManualThermometryData::failedStartStoresTheSdkError()
{
    calyxdesk::Simulation::CSimCamera camera(CameraRecord(kLogin)); // default device: no thermometry
    CLiveManualThermometryData data;
    QVERIFY(!data.StartReceiveData(&camera));
    QVERIFY(!data.IsReceiving());
    QCOMPARE(data.GetLastErrorCode(), int(PAVO_ERROR_NOT_SUPPORTED));
    int iModule = 0;
    int iCode = 0;
    // The error is kept in two places, in the object and in the shared last error, where module 1
    // goes with the SDK's code. Both must be set.
    Corvel::GetLastError(iModule, iCode);
    QCOMPARE(iModule, 1);
    QCOMPARE(iCode, int(PAVO_ERROR_NOT_SUPPORTED));
    QVERIFY(!data.StopReceiveData()); // no handle was kept
    QCOMPARE(Sim::OpenStreamCount(), 0);
}

void TestLiveManualThermometryData::rulesReachTheDeviceAndComeBackMeasured()
{
    ConfigureThermal(kLogin);
    calyxdesk::Simulation::CSimCamera camera(CameraRecord(kLogin));
    CLiveManualThermometryData data;
    // Width and height differ so that exchanged axes give wrong fractions.
    data.SetSize(200, 100);
    QList<Rules> outlines;
    QList<Batch> batches;
    QObject receiver; // queued calls still pending go with it
    // The receiver object lives on this thread, so signals from the SDK's thread are queued to it.
    // The lists are then filled by the event loop and need no lock.
    connect(&data, &CLiveManualThermometryData::SignalManualThermometryRect, &receiver,
            [&outlines](const Rules& rules) { outlines.append(rules); });
    connect(&data, &CLiveManualThermometryData::SignalManualThermometryData, &receiver,
            [&batches](const Batch& batch) { batches.append(batch); });
    QVERIFY(data.StartReceiveData(&camera));
    QVERIFY(data.IsReceiving());

    // The stream's condition: size 72, the channel at 4.
    const auto start = Sim::Journal("PAVO_StartRemoteConfig");
    QCOMPARE(start.size(), size_t(1));
    QCOMPARE(start[0].dwCommand, 6706u);
    QCOMPARE(start[0].input.size(), size_t(72));
    QCOMPARE(FieldAt<uint32_t>(start[0].input, 0), 72u);
    QCOMPARE(FieldAt<uint32_t>(start[0].input, 4), uint32_t(kChannel));

    QVERIFY(data.SetManualRule(50, 30, 0, 0, CLiveManualThermometryData::kDrawPoint, &camera));
    // The last two numbers are the opposite corner, not a width and height: 100 of 200 gives 0.5
    // below, where a width would end at 120 and give 0.6.
    QVERIFY(data.SetManualRule(20, 10, 100, 50, CLiveManualThermometryData::kDrawRegion, &camera));
    const auto writes = Sim::Journal("PAVO_SetSTDConfig");
    QCOMPARE(writes.size(), size_t(2));
    const std::vector<uint8_t>& point = writes[0].input;
    QCOMPARE(writes[0].dwCommand, 6708u);
    QCOMPARE(writes[0].lChannel, kChannel);
    // The second parameter equals the length of the input, which is also its first field.
    QCOMPARE(writes[0].params, (std::vector<int64_t>{4, 1240}));
    QCOMPARE(point.size(), size_t(1240));
    QCOMPARE(FieldAt<uint32_t>(point, 0), 1240u);
    QCOMPARE(FieldAt<uint32_t>(point, 4), uint32_t(kChannel));
    QCOMPARE(FieldAt<uint8_t>(point, 25), uint8_t(1));
    QCOMPARE(FieldAt<uint8_t>(point, 60), uint8_t(0));
    // Pixels over window size: 50 / 200 = 0.25 and 30 / 100 = 0.3.
    QCOMPARE(FieldAt<float>(point, 68), 0.25f);
    QCOMPARE(FieldAt<float>(point, 72), 0.3f);
    const std::vector<uint8_t>& region = writes[1].input;
    // Offset 60 holds the rule kind: 1 for the region, 0 for the point above.
    QCOMPARE(FieldAt<uint8_t>(region, 60), uint8_t(1));
    QCOMPARE(FieldAt<uint32_t>(region, 112), 4u);
    // Two given corners become four points, x before y, going round from the first: (20, 10),
    // (100, 10), (100, 50), (20, 50) as fractions. Eight floats follow the count at offset 112.
    const float corners[8] = {0.1f, 0.1f, 0.5f, 0.1f, 0.5f, 0.5f, 0.1f, 0.5f};
    for (int i = 0; i < 8; ++i)
        QCOMPARE(FieldAt<float>(region, 116 + 4 * size_t(i)), corners[i]);

    // The device holds two rules: a third is refused with its rule limit.
    QVERIFY(!data.SetManualRule(10, 10, 0, 0, CLiveManualThermometryData::kDrawPoint, &camera));
    QCOMPARE(data.GetLastErrorCode(), int(PAVO_ERROR_RULE_LIMIT));
    int iModule = 0;
    int iCode = 0;
    Corvel::GetLastError(iModule, iCode);
    QCOMPARE(iModule, 1);
    QCOMPARE(iCode, int(PAVO_ERROR_RULE_LIMIT));

    // Their measurements arrive on the SDK's thread, in window pixels.
    QTRY_VERIFY(!batches.isEmpty() && batches.last().size() == 2);
    QTRY_VERIFY(!outlines.isEmpty());
    const Rules rules = outlines.last();
    QCOMPARE(rules.keys(), (QList<int>{1, 2}));
    // The way back reverses the division: 0.25 * 200 = 50 and 0.3 * 100 = 30. The rule ids come
    // from the device, since SetManualRule takes none.
    QCOMPARE(rules.value(1).polygon, QPolygon({QPoint(50, 30)}));
    QCOMPARE(rules.value(2).polygon, QPolygon({QPoint(20, 10), QPoint(100, 10), QPoint(100, 50), QPoint(20, 50)}));
    QCOMPARE(rules.value(2).struManualThermometry.byRuleID, uint8_t(2));

    const CLiveManualThermometryData::ManualTemperature temperature =
        data.GetManualRuleTemperature(rules.value(1).struManualThermometry);
    QVERIFY(!temperature.bInvalid);
    QCOMPARE(temperature.iRuleKind, 0);
    // With the point at (0.25, 0.3) this is 20 + 2.5 + 1.5 = 24.
    QCOMPARE(temperature.fPointTemperature, 24.f); // the device's field: 20 + 10 x + 5 y
    QVERIFY(data.StopReceiveData());
}

void TestLiveManualThermometryData::deletionCancelsFirstThenAsksTheDevice()
{
    ConfigureThermal(kLogin);
    calyxdesk::Simulation::CSimCamera camera(CameraRecord(kLogin));
    CLiveManualThermometryData data;
    data.SetSize(100, 100);
    QVERIFY(data.StartReceiveData(&camera));
    QVERIFY(data.SetManualRule(10, 10, 0, 0, CLiveManualThermometryData::kDrawPoint, &camera));
    QVERIFY(data.SetManualRule(20, 20, 0, 0, CLiveManualThermometryData::kDrawPoint, &camera));

    QList<QPair<int, size_t>> cancels; // rule id, device deletions seen at that moment
    QObject receiver; // queued calls still pending go with it
    // Deletion happens on this thread, so the lambda runs inside DeleteManualRule. The journal
    // size it records is the one at the moment of the signal.
    connect(&data, &CLiveManualThermometryData::SignalManualThermometryCancelID, &receiver,
            [&cancels](int iRule) { cancels.append({iRule, Sim::Journal("PAVO_STDControl").size()}); });
    QVERIFY(data.DeleteManualRule(&camera, 1));
    // A size of 0 in the pair proves that the cancel came before the request to the device.
    QCOMPARE(cancels, (QList<QPair<int, size_t>>{{1, 0}}));
    const auto deletions = Sim::Journal("PAVO_STDControl");
    QCOMPARE(deletions.size(), size_t(1));
    QCOMPARE(deletions[0].dwCommand, 6778u);
    QCOMPARE(deletions[0].input.size(), size_t(72));
    QCOMPARE(FieldAt<uint32_t>(deletions[0].input, 0), 72u);
    QCOMPARE(FieldAt<uint32_t>(deletions[0].input, 4), uint32_t(kChannel));
    // The rule id is a single byte at offset 8, which is why larger ids have to be refused
    // beforehand.
    QCOMPARE(FieldAt<uint8_t>(deletions[0].input, 8), uint8_t(1));
    const auto rules = Sim::GetManualThermometryRules(kLogin, kChannel);
    QCOMPARE(rules.size(), size_t(1));
    QCOMPARE(rules[0].byRuleID, uint8_t(2));

    // An id wider than the device's byte never reaches it (257 would delete rule 1).
    QVERIFY(!data.DeleteManualRule(&camera, 257));
    // Cut to a byte, -1 would become 255. Neither call may emit a cancel, so the count below stays
    // at one.
    QVERIFY(!data.DeleteManualRule(&camera, -1));
    QCOMPARE(cancels.size(), 1);
    QCOMPARE(Sim::Journal("PAVO_STDControl").size(), size_t(1));

    // A refused deletion: false, the device's error kept; the cancel went out regardless.
    Sim::InjectError(kLogin, "PAVO_STDControl", 6778, PAVO_ERROR_PARAMETER, 1);
    QVERIFY(!data.DeleteManualRule(&camera, 2));
    QCOMPARE(data.GetLastErrorCode(), int(PAVO_ERROR_PARAMETER));
    QCOMPARE(cancels.size(), 2);
    // The device still holds rule 2 although its cancel was announced. Whoever handles the cancel
    // cannot take it as proof of a deletion.
    QCOMPARE(Sim::GetManualThermometryRules(kLogin, kChannel).size(), size_t(1));
}

void TestLiveManualThermometryData::stopReturnsOnlyWhenNoCallbackCanCome()
{
    ConfigureThermal(kLogin);
    calyxdesk::Simulation::CSimCamera camera(CameraRecord(kLogin));

    auto first = std::make_unique<CLiveManualThermometryData>();
    DataCounter firstCount(*first);
    QVERIFY(first->StartReceiveData(&camera));
    // Several batches first, so that the stop meets a stream that is really delivering.
    QTRY_VERIFY(firstCount.batches >= 3);
    QVERIFY(first->StopReceiveData());
    // Read after the stop has returned; from here on the number must not change.
    const int iAtStop = firstCount.batches;
    QCOMPARE(Sim::OpenStreamCount(), 0);
    QObject::disconnect(firstCount.connection);
    first.reset(); // safe at once: nothing can call it any more

    CLiveManualThermometryData second;
    DataCounter secondCount(second);
    QVERIFY(second.StartReceiveData(&camera));
    QVERIFY(second.StartReceiveData(&camera)); // a restart closes the open stream first
    QCOMPARE(Sim::OpenStreamCount(), 1);
    // Batches for the second object give the stream time to run before the first count is looked
    // at again.
    QTRY_VERIFY(secondCount.batches >= 5);
    QVERIFY(second.StopReceiveData());
    QCOMPARE(firstCount.batches.load(), iAtStop);

    // Destroying a receiving object closes its stream.
    {
        CLiveManualThermometryData third;
        DataCounter thirdCount(third);
        QVERIFY(third.StartReceiveData(&camera));
        QTRY_VERIFY(thirdCount.batches >= 1);
    }
    QCOMPARE(Sim::OpenStreamCount(), 0);
}

void TestLiveManualThermometryData::recordsBecomeOutlinesAndBatches()
{
    CLiveManualThermometryData data;
    data.SetSize(1000, 500);
    QSignalSpy rects(&data, &CLiveManualThermometryData::SignalManualThermometryRect);
    QSignalSpy batches(&data, &CLiveManualThermometryData::SignalManualThermometryData);

    // Records gather until one is marked as the last of its batch. Until then no signal goes out,
    // hence the count of zero further down.
    Feed(data, Record().RuleID(3).Kind(0).Point(0.5f, 0.5f).PointTemperature(30.f));
    // The middle point at (0, 0) counts as unset: three points are declared, two remain in the
    // outline.
    Feed(data, Record().RuleID(4).Kind(1).RegionCount(3).RegionPoint(0, 0.1f, 0.2f).RegionPoint(1, 0.f, 0.f)
                   .RegionPoint(2, 0.3f, 0.4f));
    Feed(data, Record().RuleID(5).Kind(2).RegionCount(2).RegionPoint(0, 0.2f, 0.2f).RegionPoint(1, 0.4f, 0.4f));
    Feed(data, Record().RuleID(7).Kind(1).RegionCount(2)); // only (0, 0): no outline
    QCOMPARE(rects.count(), 0);
    // An unknown kind has no outline but still belongs to the batch and can close it.
    Feed(data, Record().RuleID(6).Kind(9).LastOfBatch());
    QCOMPARE(rects.count(), 1);
    QCOMPARE(batches.count(), 1);
    const Rules rules = rects.at(0).at(0).value<Rules>();
    QCOMPARE(rules.keys(), (QList<int>{3, 4, 5}));
    QCOMPARE(rules.value(3).polygon, QPolygon({QPoint(500, 250)}));
    QCOMPARE(rules.value(4).polygon, QPolygon(QVector<QPoint>{QPoint(100, 100), QPoint(300, 200)}));
    QCOMPARE(rules.value(5).polygon, QPolygon(QVector<QPoint>{QPoint(200, 100), QPoint(400, 200)}));
    const Batch batch = batches.at(0).at(0).value<Batch>();
    // Five records against three outlines: rules 6 and 7 are measured data without anything to
    // draw.
    QCOMPARE(batch.size(), size_t(5));
    QCOMPARE(batch.back().byRuleID, uint8_t(6));

    // The next batch starts with an empty map; a point at (0, 0) is dropped whole.
    Feed(data, Record().RuleID(8).Kind(0).Point(0.f, 0.f).LastOfBatch());
    QCOMPARE(rects.count(), 1);
    Feed(data, Record().RuleID(3).Kind(0).Point(0.1f, 0.1f).LastOfBatch());
    QCOMPARE(rects.count(), 2);
    QCOMPARE(rects.at(1).at(0).value<Rules>().keys(), QList<int>{3});
    // A single record: rule 8 was not carried over into this batch.
    QCOMPARE(batches.at(1).at(0).value<Batch>().size(), size_t(1));

    // Rule id 0: the last batch is emptied and announced empty.
    Feed(data, Record().RuleID(0).LastOfBatch());
    QCOMPARE(batches.count(), 3);
    QVERIFY(batches.at(2).at(0).value<Batch>().empty());
    QCOMPARE(rects.count(), 2);
    // The stored batch is now empty, so a rule that matched before finds nothing. No match is
    // reported as zeros with bInvalid false; the flag is kept for unusable records.
    const CLiveManualThermometryData::ManualTemperature none =
        data.GetManualRuleTemperature(ToRecord(Record().RuleID(3).Kind(0).Point(0.1f, 0.1f)));
    QVERIFY(!none.bInvalid);
    QCOMPARE(none.fPointTemperature, 0.f);
}

void TestLiveManualThermometryData::aCutOffBatchIsDropped_data()
{
    QTest::addColumn<bool>("byClear"); // else by a record with rule id 0
    QTest::newRow("rules cleared at a stop") << true;
    QTest::newRow("device reports no rule") << false;
}

// Feeds two records of a batch that never gets its last one, cuts it off in one of two ways, and
// then sends a complete batch. Nothing of the first two may turn up in it.
void TestLiveManualThermometryData::aCutOffBatchIsDropped()
{
    QFETCH(bool, byClear);
    CLiveManualThermometryData data;
    data.SetSize(100, 100);
    QSignalSpy rects(&data, &CLiveManualThermometryData::SignalManualThermometryRect);
    QSignalSpy batches(&data, &CLiveManualThermometryData::SignalManualThermometryData);
    const Record gone = Record().RuleID(3).Kind(0).Point(0.5f, 0.5f).PointTemperature(30.f);
    Feed(data, gone);
    Feed(data, Record().RuleID(4).Kind(1).RegionCount(3).RegionPoint(0, 0.1f, 0.1f).RegionPoint(1, 0.2f, 0.1f)
                   .RegionPoint(2, 0.2f, 0.2f));
    if (byClear)
        QVERIFY(data.ClearRules());
    else
        Feed(data, Record().RuleID(0));
    // Taken after the cut, so a signal sent by the cut itself is not counted as the new batch.
    const int iBatches = batches.count();

    Feed(data, Record().RuleID(5).Kind(0).Point(0.2f, 0.2f).LastOfBatch());
    QCOMPARE(rects.count(), 1);
    QCOMPARE(rects.at(0).at(0).value<Rules>().keys(), QList<int>{5});
    QCOMPARE(batches.count(), iBatches + 1);
    const Batch batch = batches.last().at(0).value<Batch>();
    QCOMPARE(batch.size(), size_t(1));
    QCOMPARE(batch.front().byRuleID, uint8_t(5));
    // The temperature of the cut-off record was 30, so a zero shows that it cannot be looked up
    // either.
    QCOMPARE(data.GetManualRuleTemperature(ToRecord(gone)).fPointTemperature, 0.f);
}

void TestLiveManualThermometryData::regionCountsAreClamped_data()
{
    QTest::addColumn<uint32_t>("count");
    QTest::addColumn<int>("points");
    QTest::newRow("ten") << 10u << 10;
    // The first count beyond the ten points a record has room for.
    QTest::newRow("eleven") << 11u << 10;
    // Read as a signed number this would be -1 and slip past a check for "more than ten".
    QTest::newRow("huge") << 0xFFFFFFFFu << 10;
    // Without points there is still one outline signal; the polygon in it is empty.
    QTest::newRow("zero") << 0u << 0;
}

void TestLiveManualThermometryData::regionCountsAreClamped()
{
    QFETCH(uint32_t, count);
    QFETCH(int, points);
    Record record;
    record.RuleID(1).Kind(1).RegionCount(count).LastOfBatch();
    for (int i = 0; i < 12; ++i) // two more than the record's points, in its reserved bytes
        record.RegionPoint(i, (i + 1) / 32.f, (i + 1) / 64.f);
    CLiveManualThermometryData data;
    data.SetSize(1024, 1024);
    QSignalSpy rects(&data, &CLiveManualThermometryData::SignalManualThermometryRect);
    Feed(data, record);
    QCOMPARE(rects.count(), 1);
    const QPolygon polygon = rects.at(0).at(0).value<Rules>().value(1).polygon;
    QCOMPARE(polygon.size(), points);
    // The steps are binary fractions, so the pixels are exact. The tenth point is 10 / 32 * 1024 =
    // 320 and 10 / 64 * 1024 = 160; reading an eleventh would end at (352, 176).
    if (points)
        QCOMPARE(polygon.last(), QPoint(320, 160));
}

void TestLiveManualThermometryData::deviceCountsThroughTheStream()
{
    ConfigureThermal(kLogin);
    calyxdesk::Simulation::CSimCamera camera(CameraRecord(kLogin));
    Record record;
    record.RuleID(9).Kind(2).RegionCount(0xFFFFFFFFu).LastOfBatch();
    for (int i = 0; i < 10; ++i)
        record.RegionPoint(i, 0.1f, 0.05f * (i + 1));
    // The seven-byte record comes first: a record of the wrong length must not keep the next one
    // in the batch from being handled.
    Sim::QueueThermometryBatch(kLogin, kChannel, {std::vector<uint8_t>(7, 1), record.Bytes()});

    CLiveManualThermometryData data;
    data.SetSize(100, 100);
    QList<Rules> outlines;
    QObject receiver; // queued calls still pending go with it
    connect(&data, &CLiveManualThermometryData::SignalManualThermometryRect, &receiver,
            [&outlines](const Rules& rules) { outlines.append(rules); });
    QVERIFY(data.StartReceiveData(&camera));
    QTRY_VERIFY(!outlines.isEmpty());
    QVERIFY(data.StopReceiveData());
    QCOMPARE(outlines.first().keys(), QList<int>{9});
    QCOMPARE(outlines.first().value(9).polygon.size(), 10);
    // The tenth point is (0.1, 0.5), so (10, 50) in a window of 100 by 100.
    QCOMPARE(outlines.first().value(9).polygon.last(), QPoint(10, 50));
}

void TestLiveManualThermometryData::badRecordsMeanNoData()
{
    CLiveManualThermometryData data;
    QSignalSpy batches(&data, &CLiveManualThermometryData::SignalManualThermometryData);
    // The readout is rounded to one decimal: 31.04 becomes 31.0.
    const Record good = Record().RuleID(2).Kind(0).Point(0.5f, 0.5f).PointTemperature(31.04f).LastOfBatch();
    Feed(data, good);
    QCOMPARE(batches.count(), 1);
    QCOMPARE(data.GetManualRuleTemperature(ToRecord(good)).fPointTemperature, 31.f);

    // One byte longer than a record, so that the length 1241 below describes memory that exists.
    const std::vector<uint8_t> longer = [&good] {
        std::vector<uint8_t> bytes = good.Bytes();
        bytes.push_back(0);
        return bytes;
    }();
    // One byte too few, one too many, none, and a negative length. Only exactly 1240 is accepted.
    for (const int iLength : {1239, 1241, 0, -1}) {
        const int iBatches = batches.count();
        data.OnManualThermometryData(longer.data(), iLength);
        QCOMPARE(batches.count(), iBatches);
        const CLiveManualThermometryData::ManualTemperature readout = data.GetManualRuleTemperature(ToRecord(good));
        // A bad record makes every readout invalid, even for a rule that was measured before.
        QVERIFY(readout.bInvalid);
        QCOMPARE(readout.fPointTemperature, 0.f);
        // One good record lifts the invalid state, so each length starts from a valid one.
        Feed(data, good);
        QVERIFY(!data.GetManualRuleTemperature(ToRecord(good)).bInvalid);
    }
    // The length is right here; the missing data alone must lead to the invalid state.
    data.OnManualThermometryData(nullptr, 1240);
    QVERIFY(data.GetManualRuleTemperature(ToRecord(good)).bInvalid);
}

void TestLiveManualThermometryData::temperatureOfARule()
{
    CLiveManualThermometryData data;
    const Record point = Record().Unit(1).RuleID(1).Kind(0).Point(0.2f, 0.3f).PointTemperature(98.64f);
    const Record region = Record().Unit(1).RuleID(2).Kind(1).RegionCount(3).Values(40.26f, 10.04f, 25.16f, 30.22f)
                              .RegionPoint(0, 0.1f, 0.1f).RegionPoint(1, 0.2f, 0.1f).RegionPoint(2, 0.2f, 0.2f);
    const Record line = Record().RuleID(3).Kind(2).RegionCount(2).Values(5.f, 1.f, 3.f, 4.f)
                            .RegionPoint(0, 0.4f, 0.4f).RegionPoint(1, 0.6f, 0.6f).LastOfBatch();
    // The last record fed, the line, closes the batch. Readouts are looked up in a finished batch,
    // so all three must be in before the first question.
    Feed(data, point);
    Feed(data, region);
    Feed(data, line);

    CLiveManualThermometryData::ManualTemperature t = data.GetManualRuleTemperature(ToRecord(point));
    QCOMPARE(t.iUnit, 1);
    QCOMPARE(t.iRuleKind, 0);
    QCOMPARE(t.fPointTemperature, 98.6f);
    // A point fills just its own temperature; the values for an area stay at zero.
    QCOMPARE(t.fMaxTemperature, 0.f);

    // Geometry within 1e-5 matches; rule ids play no part.
    Record moved = Record().RuleID(9).Kind(0).Point(0.2f + 5e-6f, 0.3f - 5e-6f);
    QCOMPARE(data.GetManualRuleTemperature(ToRecord(moved)).fPointTemperature, 98.6f);
    // The shift is now 5e-5, five times the tolerance, and in one coordinate only. That is enough
    // to lose the match.
    moved.Point(0.2f + 5e-5f, 0.3f);
    QCOMPARE(data.GetManualRuleTemperature(ToRecord(moved)).fPointTemperature, 0.f);

    t = data.GetManualRuleTemperature(ToRecord(region));
    QCOMPARE(t.iRuleKind, 1);
    QCOMPARE(t.fMaxTemperature, 40.3f);
    QCOMPARE(t.fMinTemperature, 10.f);
    QCOMPARE(t.fAverageTemperature, 25.2f);
    // Rounded from the record's own 30.22. Subtracting the rounded extremes, 40.3 - 10.0, would
    // give 30.3 instead.
    QCOMPARE(t.fTemperatureDiff, 30.2f);
    QCOMPARE(t.fPointTemperature, 0.f);

    // A region with another point count does not match.
    Record fewer = region;
    // The two remaining points equal those of the region, so the count alone decides.
    fewer.RegionCount(2);
    t = data.GetManualRuleTemperature(ToRecord(fewer));
    QVERIFY(!t.bInvalid);
    QCOMPARE(t.fMaxTemperature, 0.f);

    // Line rules never match.
    t = data.GetManualRuleTemperature(ToRecord(line));
    QVERIFY(!t.bInvalid);
    // The line's kind is 2, so the 0 here is the untouched default of an empty result, not a kind
    // that was read.
    QCOMPARE(t.iRuleKind, 0);
    QCOMPARE(t.fAverageTemperature, 0.f);
}

QTEST_GUILESS_MAIN(TestLiveManualThermometryData)
#include "tst_LiveManualThermometryData.moc"
