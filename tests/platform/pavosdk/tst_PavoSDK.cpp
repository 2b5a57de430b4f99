// The device SDK stand-in: buffers and layouts, state that the next query reads,
// per-thread errors, the journal, the thermometry stream thread, PTZ motion.

#include <pavosdk/PavoSDK.h>
#include <pavosdk/Simulation.h>

#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

namespace Sim = PavoSDK::Simulation;

// QVariant carries each data-table cell, so the vector type has to be declared to Qt's meta-type
// system before addColumn and QFETCH can use it for the args column.
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// init() sets this login up afresh before each test. Tests that need a differently equipped device
// take other ids (8, 42, 43), so this one keeps its full equipment for the rest of the test.
constexpr int kLogin = 7;
constexpr int kChannel = 1;
// Not zero, so that a call which merely clears memory also lowers the count of fill bytes.
constexpr uint8_t kFill = 0xAB;

// A device with the optional features switched on, so a refusal seen on kLogin comes from the
// arguments under test and not from a missing feature. Tests that need one feature off take this
// setup and change that single field.
Sim::DeviceSetup FullDevice()
{
    Sim::DeviceSetup setup;
    setup.bThermal = true;
    setup.bZeroChannel = true;
    setup.bEagleEye = true;
    setup.bFishEye = true;
    setup.byFishEyeMount = 1;
    setup.bAlarmHost = true;
    // Streams run in real time. At 10 ms a period, waiting for five batches takes about 50 ms,
    // well inside the timeout of QTRY_VERIFY.
    setup.iThermometryPeriodMs = 10;
    // Two accepted rules fill the channel, so the third write in ruleLimitAndRuleDeletion reaches
    // the limit.
    setup.iMaxManualRules = 2;
    return setup;
}

// Builds the condition record shared by stream starts and rule deletion. Streams pass rule 0 and
// receive the records of both rules on the channel, while deletion names one rule. dwSize has to
// be filled in, as in the other SDK records here.
PAVO_MANUAL_THERMOMETRY_COND Condition(int iChannel, uint8_t byRule = 0)
{
    PAVO_MANUAL_THERMOMETRY_COND cond{};
    cond.dwSize = sizeof(cond);
    cond.dwChannel = static_cast<uint32_t>(iChannel);
    cond.byRuleID = byRule;
    return cond;
}

// Sends one rule record with its exact size, with the channel as the condition buffer. Both
// buffers point at this function's own parameters, so they live just as long as the call. On
// failure the reason is read with PAVO_GetLastError on the same thread.
bool WriteRule(int iLogin, uint32_t dwChannel, PAVO_EX_MANUAL_THERMOMETRY record)
{
    PAVO_STD_CONFIG config{};
    config.lpCondBuffer = &dwChannel;
    config.dwCondSize = sizeof(dwChannel);
    config.lpInBuffer = &record;
    config.dwInSize = sizeof(record);
    return PAVO_SetSTDConfig(iLogin, PAVO_SET_MANUAL_THERMOMETRY, &config);
}

// An enabled point rule at the given picture position. The rule id stays 0 and the device hands
// out the number: the first rule written to a channel comes back as 1, the next as 2.
PAVO_EX_MANUAL_THERMOMETRY PointRule(float fX, float fY)
{
    PAVO_EX_MANUAL_THERMOMETRY record{};
    record.dwSize = sizeof(record);
    record.byEnable = 1;
    record.struPoint = {fX, fY};
    return record;
}

// Counts the records a stream delivers, and any that come after its stop returned.
struct StreamProbe
{
    // The counters are atomic because the callback changes them on the stream's thread while the
    // test thread polls them.
    std::atomic<int> records{0};
    std::atomic<int> batchEnds{0};
    // Set by the test after the stop call has returned, not before: a callback still running
    // during the stop is allowed and must not count as late.
    std::atomic<bool> stopped{false};
    std::atomic<int> lateCalls{0};
    // A negative value means there is nothing to stop. The test stores a handle here to have the
    // callback close its own stream.
    std::atomic<int32_t> handleToStop{-1};
    // The first record waits for handleToStop: the handle is known only once
    // the start call has returned.
    std::atomic<bool> stopOnFirst{false};

    // Static, because the SDK takes a plain function pointer. The probe travels as the user
    // pointer and therefore has to outlive its stream.
    static void Callback(uint32_t, void* pBuffer, uint32_t dwLength, void* pUser)
    {
        auto* probe = static_cast<StreamProbe*>(pUser);
        // The exchange clears the flag, so just one call waits. Without the wait, more records
        // could arrive before the handle is stored, and the test's count of exactly one record
        // would not hold.
        if (probe->stopOnFirst.exchange(false)) {
            while (probe->handleToStop < 0)
                std::this_thread::yield();
        }
        if (probe->stopped)
            ++probe->lateCalls;
        // Counted before the stop below, so the record that closes the stream is included in the
        // total.
        ++probe->records;
        // The length is compared before the buffer is read as a record: queued batches can hold
        // buffers of any length, such as the 10-byte and the empty one in
        // streamDeliversBatchesUntilStopReturns. Those still count as records but not as the end
        // of a batch.
        if (pBuffer && dwLength == sizeof(PAVO_EX_MANUAL_THERMOMETRY)
            && static_cast<const PAVO_EX_MANUAL_THERMOMETRY*>(pBuffer)->byDataType == 2)
            ++probe->batchEnds;
        // Taking the handle out and leaving -1 in one step means that a stored handle is stopped
        // once, even if further records come in.
        const int32_t lHandle = probe->handleToStop.exchange(-1);
        if (lHandle >= 0)
            PAVO_StopRemoteConfig(lHandle);
    }
};

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills the table for the test of
// the same name, which then runs once per row, while init() and cleanupTestCase() are called by
// the framework itself.
class TestPavoSDK : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and again before each data row. Tests rely on that fresh
    // start: they expect exact journal lengths, rule ids counted from 1 and preset numbers that
    // are still free.
    void init()
    {
        Sim::Reset();
        // Real time is the default because the stream tests wait for actual periods. Motion tests
        // switch to the manual clock themselves.
        Sim::SetManualClock(false);
        Sim::ConfigureDevice(kLogin, FullDevice());
    }
    void cleanupTestCase() { Sim::Reset(); }

    void getConfigRefusesShortBuffers_data();
    void getConfigRefusesShortBuffers();
    void commandsChangeWhatTheNextQueryReads();
    void devicesSpringUpWithDefaults();
    void injectedErrorIsTheLastErrorOfItsThreadOnly();
    void ruleLimitAndRuleDeletion();
    void streamDeliversBatchesUntilStopReturns();
    void streamCanBeStoppedFromItsCallback();
    void streamClosedWhileItOpens();
    void streamRefusals();
    void continuousMovesIntegrateOverTime();
    void presetsPatrolsAndPatterns();
    void presetNamesAndPatrolRecord();
    void previewStreamCommandsBecomeSdkCalls();
    void cloudPresetSavesTakeFreeNumbers();
    void streamCommandsOfTheCodeTable_data();
    void streamCommandsOfTheCodeTable();
    void movesRunAtTheirSpeed_data();
    void movesRunAtTheirSpeed();
    void menuPresetOnDevicesWithoutTheMenuCommand_data();
    void menuPresetOnDevicesWithoutTheMenuCommand();
    void autoPanStopLeavesPatrolsRunning();
};

// One row per query that fills a structure. The sizes come from sizeof, so the rows follow the
// header. Channel -1 is used for queries about the device as a whole.
void TestPavoSDK::getConfigRefusesShortBuffers_data()
{
    QTest::addColumn<uint32_t>("command");
    QTest::addColumn<int>("channel");
    QTest::addColumn<uint32_t>("size");
    QTest::newRow("device time") << PAVO_GET_TIMECFG << -1 << uint32_t(sizeof(PAVO_TIME));
    QTest::newRow("alarm-host outputs") << PAVO_GET_ALARMHOST_OUTPUT_STATUS << -1
                                        << uint32_t(sizeof(PAVO_ALARMHOST_OUTPUT_STATUS));
    QTest::newRow("zero-channel zoom") << PAVO_GET_ZERO_ZOOMCFG << kChannel << uint32_t(sizeof(PAVO_ZERO_ZOOMCFG));
    QTest::newRow("eagle eye") << PAVO_EAGLE_EYE_SWITCH << kChannel << uint32_t(sizeof(PAVO_EAGLE_EYE_PARAM));
    QTest::newRow("fish-eye mount") << PAVO_GET_FISHEYE_CFG << kChannel << uint32_t(sizeof(PAVO_FISHEYE_CFG));
}

// Each row makes the same query twice, first one byte short and then at the exact size, and then
// checks that the journal kept both calls.
void TestPavoSDK::getConfigRefusesShortBuffers()
{
    QFETCH(uint32_t, command);
    QFETCH(int, channel);
    QFETCH(uint32_t, size);

    // One byte short: refused, and not one byte of the buffer is written.
    std::vector<uint8_t> buffer(size + 16, kFill);
    uint32_t dwReturned = 0;
    QVERIFY(!PAVO_GetDVRConfig(kLogin, command, channel, buffer.data(), size - 1, &dwReturned));
    // Read directly after the refused call, because the next SDK call on this thread replaces the
    // value; the successful query below sets it back to PAVO_NOERROR.
    QCOMPARE(PAVO_GetLastError(), PAVO_ERROR_BUFFER_TOO_SMALL);
    QCOMPARE(std::count(buffer.begin(), buffer.end(), kFill), static_cast<long>(buffer.size()));
    QCOMPARE(dwReturned, 0u);

    // The exact size: filled up to the structure's end, nothing past it.
    QVERIFY(PAVO_GetDVRConfig(kLogin, command, channel, buffer.data(), size, &dwReturned));
    QCOMPARE(PAVO_GetLastError(), PAVO_NOERROR);
    QCOMPARE(dwReturned, size);
    // Counting starts behind the structure, so an answer that happens to contain the fill value
    // does not disturb the result.
    QCOMPARE(std::count(buffer.begin() + size, buffer.end(), kFill), 16L);

    // Refused calls are journaled too: entry 0 is the short query with its error and no output,
    // entry 1 the accepted one with the bytes it returned.
    const auto journal = Sim::Journal("PAVO_GetDVRConfig");
    QCOMPARE(journal.size(), size_t(2));
    QCOMPARE(journal[0].dwCommand, command);
    QCOMPARE(journal[0].dwError, PAVO_ERROR_BUFFER_TOO_SMALL);
    QVERIFY(journal[0].output.empty());
    QVERIFY(journal[1].bSuccess);
    QCOMPARE(journal[1].output.size(), size_t(size));
}

// Each block writes a setting through the SDK and reads it back through a separate query or a
// simulation getter, so the value must have passed through the device's state.
void TestPavoSDK::commandsChangeWhatTheNextQueryReads()
{
    // Alarm-host outputs.
    PAVO_ALARMHOST_OUTPUT_STATUS status{};
    status.dwSize = sizeof(status);
    QVERIFY(PAVO_GetDVRConfig(kLogin, PAVO_GET_ALARMHOST_OUTPUT_STATUS, -1, &status, sizeof(status), nullptr));
    QCOMPARE(status.bySirenStatus, uint8_t(0));
    QCOMPARE(status.byElectricLockStatus, uint8_t(0));
    // The arguments are the output type, its number and then 1 for on or 0 for off.
    QVERIFY(PAVO_AlarmHostAssistantControl(kLogin, PAVO_ALARMHOST_SIREN, 1, 1));
    QVERIFY(PAVO_GetDVRConfig(kLogin, PAVO_GET_ALARMHOST_OUTPUT_STATUS, -1, &status, sizeof(status), nullptr));
    QCOMPARE(status.bySirenStatus, uint8_t(1));
    QCOMPARE(status.byElectricLockStatus, uint8_t(0));
    // The lock goes on while the siren goes off, so the next query must show both changed in
    // opposite directions. An implementation sharing one flag between the outputs would fail here.
    QVERIFY(PAVO_AlarmHostAssistantControl(kLogin, PAVO_ALARMHOST_ELECTRIC_LOCK, 1, 1));
    QVERIFY(PAVO_AlarmHostAssistantControl(kLogin, PAVO_ALARMHOST_SIREN, 1, 0));
    QVERIFY(PAVO_GetDVRConfig(kLogin, PAVO_GET_ALARMHOST_OUTPUT_STATUS, -1, &status, sizeof(status), nullptr));
    QCOMPARE(status.bySirenStatus, uint8_t(0));
    QCOMPARE(status.byElectricLockStatus, uint8_t(1));
    QVERIFY(!PAVO_AlarmHostAssistantControl(kLogin, PAVO_ALARMHOST_SIREN, 2, 1)); // one siren only
    QCOMPARE(PAVO_GetLastError(), PAVO_ERROR_PARAMETER);

    // Zero-channel zoom: a write keeps the read-only byte the device owns.
    PAVO_ZERO_ZOOMCFG zoom{};
    QVERIFY(PAVO_GetDVRConfig(kLogin, PAVO_GET_ZERO_ZOOMCFG, kChannel, &zoom, sizeof(zoom), nullptr));
    QCOMPARE(zoom.dwSize, uint32_t(sizeof(zoom)));
    QCOMPARE(zoom.byState, uint8_t(0));
    zoom.fX = 0.25f;
    zoom.fY = 0.75f;
    zoom.byState = 1;
    // The device ignores this byte on a write: 9 is sent and 0 is read back below, while the
    // position and the state are taken over.
    zoom.byPreviewFree = 9;
    QVERIFY(PAVO_SetDVRConfig(kLogin, PAVO_SET_ZERO_ZOOMCFG, kChannel, &zoom, sizeof(zoom)));
    // A second, zeroed structure receives the answer, so the values compared cannot be left over
    // from the one that was sent.
    PAVO_ZERO_ZOOMCFG read{};
    QVERIFY(PAVO_GetDVRConfig(kLogin, PAVO_GET_ZERO_ZOOMCFG, kChannel, &read, sizeof(read), nullptr));
    QCOMPARE(read.fX, 0.25f);
    QCOMPARE(read.fY, 0.75f);
    QCOMPARE(read.byState, uint8_t(1));
    QCOMPARE(read.byPreviewFree, uint8_t(0));

    // Eagle-eye switch.
    PAVO_EAGLE_EYE_PARAM eagle{};
    eagle.byEnable = 1;
    eagle.iParam[1] = 1;
    eagle.iParam[3] = 1;
    // The same command code serves both directions: the table of getConfigRefusesShortBuffers
    // reads the structure with it, and here it writes.
    QVERIFY(PAVO_SetDVRConfig(kLogin, PAVO_EAGLE_EYE_SWITCH, kChannel, &eagle, sizeof(eagle)));
    QVERIFY(Sim::IsEagleEyeOn(kLogin, kChannel));
    eagle.byEnable = 0;
    QVERIFY(PAVO_SetDVRConfig(kLogin, PAVO_EAGLE_EYE_SWITCH, kChannel, &eagle, sizeof(eagle)));
    QVERIFY(!Sim::IsEagleEyeOn(kLogin, kChannel));

    // Fish-eye mount byte at offset 5.
    uint8_t fishEye[sizeof(PAVO_FISHEYE_CFG)] = {};
    // Read into plain bytes rather than the structure, so the check depends on the offset itself
    // and not on how the compiler lays out the members. The expected 1 is byFishEyeMount from
    // FullDevice().
    QVERIFY(PAVO_GetDVRConfig(kLogin, PAVO_GET_FISHEYE_CFG, kChannel, fishEye, sizeof(fishEye), nullptr));
    QCOMPARE(fishEye[5], uint8_t(1));

    // Device time: a device a day ahead answers tomorrow's date.
    Sim::SetDeviceTimeOffset(kLogin, 86400);
    PAVO_TIME time{};
    QVERIFY(PAVO_GetDVRConfig(kLogin, PAVO_GET_TIMECFG, -1, &time, sizeof(time), nullptr));
    const QDate tomorrow = QDate::currentDate().addDays(1);
    const QDate answered(int(time.dwYear), int(time.dwMonth), int(time.dwDay));
    QVERIFY2(answered == tomorrow || answered == tomorrow.addDays(1), qPrintable(answered.toString()));
}

// Covers which logins and channels reach a device: an unconfigured id, a negative id, and an id
// whose channel range is limited.
void TestPavoSDK::devicesSpringUpWithDefaults()
{
    // A login id never configured answers with the default device: PTZ, no thermometry.
    QVERIFY(PAVO_PTZPreset(42, 3, PAVO_PTZ_SET_PRESET, 1));
    QVERIFY(Sim::IsPresetSet(42, 3, 1));
    const PAVO_MANUAL_THERMOMETRY_COND cond = Condition(3);
    StreamProbe probe;
    // A failed start returns -1. Valid handles are zero or higher, which is what the other stream
    // tests check.
    QCOMPARE(PAVO_StartRemoteConfig(42, PAVO_GET_MANUAL_THERMOMETRY, &cond, sizeof(cond), &StreamProbe::Callback, &probe), -1);
    QCOMPARE(PAVO_GetLastError(), PAVO_ERROR_NOT_SUPPORTED);

    // A negative login id reaches no device.
    PAVO_TIME time{};
    QVERIFY(!PAVO_GetDVRConfig(-1, PAVO_GET_TIMECFG, -1, &time, sizeof(time), nullptr));
    QCOMPARE(PAVO_GetLastError(), PAVO_ERROR_NOT_LOGGED_IN);
    // The structure was zeroed beforehand and the refused query leaves it so.
    QCOMPARE(time.dwYear, 0u);

    // A configured channel range refuses channels outside it.
    Sim::DeviceSetup setup;
    // Two channels starting at 1 are channels 1 and 2, so the light command passes on 2 and is
    // refused on 3.
    setup.iStartChannel = 1;
    setup.iChannelCount = 2;
    Sim::ConfigureDevice(43, setup);
    QVERIFY(PAVO_PTZControlWithSpeed(43, 2, PAVO_PTZ_LIGHT, 0, 4));
    QVERIFY(!PAVO_PTZControlWithSpeed(43, 3, PAVO_PTZ_LIGHT, 0, 4));
    QCOMPARE(PAVO_GetLastError(), PAVO_ERROR_CHANNEL);
}

// The last error belongs to the calling thread. Three threads run strictly one after the other,
// each joined before the next starts, so the outcome does not depend on scheduling.
void TestPavoSDK::injectedErrorIsTheLastErrorOfItsThreadOnly()
{
    PAVO_TIME mainTime{};
    // A successful call first, so this thread's last error is known to be PAVO_NOERROR before
    // another thread fails.
    QVERIFY(PAVO_GetDVRConfig(kLogin, PAVO_GET_TIMECFG, -1, &mainTime, sizeof(mainTime), nullptr));
    // Matches one function and one command, and the final 1 lets it fail a single call. The time
    // query in the next thread has a different name and command, so it does not use the injection
    // up.
    Sim::InjectError(kLogin, "PAVO_SetSTDConfig", PAVO_SET_MANUAL_THERMOMETRY, PAVO_ERROR_STREAM_KEY, 1);

    // 99 is a starting value none of the checks expect, so a thread that never stored its result
    // would be noticed.
    uint32_t dwOtherBefore = 99;
    uint32_t dwOtherAfter = 99;
    bool bFailed = false;
    uint32_t dwFailed = 0;
    std::thread other([&] {
        PAVO_TIME time{};
        PAVO_GetDVRConfig(kLogin, PAVO_GET_TIMECFG, -1, &time, sizeof(time), nullptr);
        dwOtherBefore = PAVO_GetLastError();
    });
    other.join();
    // The error has to be fetched inside the thread that failed; after the join nobody else can
    // read it.
    std::thread failing([&] {
        bFailed = !WriteRule(kLogin, kChannel, PointRule(0.5f, 0.5f));
        dwFailed = PAVO_GetLastError();
    });
    failing.join();
    std::thread after([&] { dwOtherAfter = PAVO_GetLastError(); });
    after.join();

    // The checks wait until all threads are joined. A failing QVERIFY returns from the function at
    // once, and destroying a std::thread that is still joinable terminates the program.
    QVERIFY(bFailed);
    QCOMPARE(dwFailed, PAVO_ERROR_STREAM_KEY);
    QCOMPARE(dwOtherBefore, PAVO_NOERROR);
    QCOMPARE(dwOtherAfter, PAVO_NOERROR);     // a fresh thread starts clean
    QCOMPARE(PAVO_GetLastError(), PAVO_NOERROR);
    QVERIFY(Sim::GetManualThermometryRules(kLogin, kChannel).empty()); // nothing reached the rules

    // Used up: the same call now goes through.
    QVERIFY(WriteRule(kLogin, kChannel, PointRule(0.5f, 0.5f)));
    QCOMPARE(Sim::GetManualThermometryRules(kLogin, kChannel).size(), size_t(1));
}

// Fills the channel to its limit of two rules, then removes them by the two available routes, with
// refused calls in between that must leave the rules as they were.
void TestPavoSDK::ruleLimitAndRuleDeletion()
{
    QVERIFY(WriteRule(kLogin, kChannel, PointRule(0.1f, 0.2f)));
    PAVO_EX_MANUAL_THERMOMETRY region{};
    region.dwSize = sizeof(region);
    region.byEnable = 1;
    // Type 1 makes the record a region described by dwPointNum corners. PointRule leaves the type
    // at 0 and uses struPoint.
    region.byRuleCalibType = 1;
    region.dwPointNum = 4;
    region.struRegionPoint[0] = {0.1f, 0.1f};
    region.struRegionPoint[1] = {0.5f, 0.1f};
    region.struRegionPoint[2] = {0.5f, 0.5f};
    region.struRegionPoint[3] = {0.1f, 0.5f};
    QVERIFY(WriteRule(kLogin, kChannel, region));
    QVERIFY(!WriteRule(kLogin, kChannel, PointRule(0.3f, 0.3f)));
    QCOMPARE(PAVO_GetLastError(), PAVO_ERROR_RULE_LIMIT);

    auto rules = Sim::GetManualThermometryRules(kLogin, kChannel);
    QCOMPARE(rules.size(), size_t(2));
    // Both records were sent with rule id 0 and channel 0: the device numbered them 1 and 2 and
    // took the channel from the condition buffer.
    QCOMPARE(rules[0].byRuleID, uint8_t(1));
    QCOMPARE(rules[1].byRuleID, uint8_t(2));
    QCOMPARE(rules[1].dwChannel, uint32_t(kChannel));

    // A region of eleven points is more than the record holds.
    region.dwPointNum = 11;
    QVERIFY(!WriteRule(kLogin, kChannel, region));
    QCOMPARE(PAVO_GetLastError(), PAVO_ERROR_PARAMETER);

    // Deletion by the control command, and by the rule record sent back disabled.
    PAVO_MANUAL_THERMOMETRY_COND cond = Condition(kChannel, 1);
    PAVO_STD_CONTROL control{};
    control.lpCondBuffer = &cond;
    // One byte short is refused and rule 1 stays, which the successful deletion right after it
    // proves.
    control.dwCondSize = sizeof(cond) - 1;
    QVERIFY(!PAVO_STDControl(kLogin, PAVO_DEL_MANUAL_THERMOMETRY, &control));
    QCOMPARE(PAVO_GetLastError(), PAVO_ERROR_BUFFER_TOO_SMALL);
    control.dwCondSize = sizeof(cond);
    QVERIFY(PAVO_STDControl(kLogin, PAVO_DEL_MANUAL_THERMOMETRY, &control));
    QVERIFY(!PAVO_STDControl(kLogin, PAVO_DEL_MANUAL_THERMOMETRY, &control)); // already gone
    rules = Sim::GetManualThermometryRules(kLogin, kChannel);
    QCOMPARE(rules.size(), size_t(1));
    // With rule 1 gone, the remaining record is rule 2. It keeps its id, so writing it back with
    // byEnable 0 addresses that rule and removes it instead of adding another.
    PAVO_EX_MANUAL_THERMOMETRY back = rules[0];
    back.byEnable = 0;
    QVERIFY(WriteRule(kLogin, kChannel, back));
    QVERIFY(Sim::GetManualThermometryRules(kLogin, kChannel).empty());

    // A rule record shorter than its layout never reaches the device.
    Sim::ClearJournal();
    PAVO_EX_MANUAL_THERMOMETRY record = PointRule(0.5f, 0.5f);
    uint32_t dwChannel = kChannel;
    // Put together by hand because WriteRule passes the full record size and cannot send a short
    // one.
    PAVO_STD_CONFIG config{};
    config.lpCondBuffer = &dwChannel;
    config.dwCondSize = sizeof(dwChannel);
    config.lpInBuffer = &record;
    config.dwInSize = sizeof(record) - 1;
    QVERIFY(!PAVO_SetSTDConfig(kLogin, PAVO_SET_MANUAL_THERMOMETRY, &config));
    QCOMPARE(PAVO_GetLastError(), PAVO_ERROR_BUFFER_TOO_SMALL);
    QVERIFY(Sim::GetManualThermometryRules(kLogin, kChannel).empty());
    QCOMPARE(Sim::Journal().size(), size_t(1));
}

// Follows three streams in turn: one that is stopped and must then stay silent, one that gives it
// time to misbehave, and one that starts with a queued batch.
void TestPavoSDK::streamDeliversBatchesUntilStopReturns()
{
    QVERIFY(WriteRule(kLogin, kChannel, PointRule(0.5f, 0.5f)));
    QVERIFY(WriteRule(kLogin, kChannel, PointRule(0.2f, 0.4f)));

    const PAVO_MANUAL_THERMOMETRY_COND cond = Condition(kChannel);
    StreamProbe first;
    const int32_t lFirst = PAVO_StartRemoteConfig(kLogin, PAVO_GET_MANUAL_THERMOMETRY, &cond, sizeof(cond),
                                                  &StreamProbe::Callback, &first);
    QVERIFY(lFirst >= 0);
    QCOMPARE(Sim::OpenStreamCount(), 1);
    // The macro polls the counter while events are processed and gives up after its timeout, so
    // the test does not depend on how quickly the stream thread gets going.
    QTRY_VERIFY(first.batchEnds >= 3);
    // That is 5, one below the six records of three full batches of two. It is a lower bound
    // because the stream keeps delivering while the counters are read.
    QVERIFY(first.records >= 2 * 3 - 1); // two records a batch
    QVERIFY(PAVO_StopRemoteConfig(lFirst));
    // From here on a callback into this probe counts as late. The probe stays alive to the end of
    // the test, so such a call would still find valid memory.
    first.stopped = true;
    QCOMPARE(Sim::OpenStreamCount(), 0);
    // A handle works once; stopping it again is refused with the order error.
    QVERIFY(!PAVO_StopRemoteConfig(lFirst));
    QCOMPARE(PAVO_GetLastError(), PAVO_ERROR_ORDER);

    // Let another stream run several periods: the stopped one stays silent.
    StreamProbe second;
    const int32_t lSecond = PAVO_StartRemoteConfig(kLogin, PAVO_GET_MANUAL_THERMOMETRY, &cond, sizeof(cond),
                                                   &StreamProbe::Callback, &second);
    // The new handle must differ from the old one, so a leftover copy of the first cannot close
    // the second stream.
    QVERIFY(lSecond >= 0 && lSecond != lFirst);
    QTRY_VERIFY(second.batchEnds >= 5);
    QVERIFY(PAVO_StopRemoteConfig(lSecond));
    QCOMPARE(first.lateCalls.load(), 0);

    // A queued batch goes out as it stands, whatever its length.
    StreamProbe third;
    // Queued before the start, so it goes out ahead of the device's own records. Neither buffer
    // has the size of a record, so the batch end awaited below has to come from the device's own
    // batch.
    Sim::QueueThermometryBatch(kLogin, kChannel, {std::vector<uint8_t>(10, 0), {}});
    const int32_t lThird = PAVO_StartRemoteConfig(kLogin, PAVO_GET_MANUAL_THERMOMETRY, &cond, sizeof(cond),
                                                  &StreamProbe::Callback, &third);
    QTRY_VERIFY(third.batchEnds >= 1);
    QVERIFY(third.records >= 3); // the two odd buffers, then the device's own batch
    QVERIFY(PAVO_StopRemoteConfig(lThird));
}

// Stops a stream from within its own callback, which has to work without the stream thread waiting
// for itself. No rule is written here, so batches are expected even on a channel without rules.
void TestPavoSDK::streamCanBeStoppedFromItsCallback()
{
    const PAVO_MANUAL_THERMOMETRY_COND cond = Condition(kChannel);
    StreamProbe probe;
    // Has to be set before the start, because the first record may arrive before the start call
    // has returned its handle.
    probe.stopOnFirst = true;
    const int32_t lHandle = PAVO_StartRemoteConfig(kLogin, PAVO_GET_MANUAL_THERMOMETRY, &cond, sizeof(cond),
                                                   &StreamProbe::Callback, &probe);
    QVERIFY(lHandle >= 0);
    // This store releases the callback that is spinning in the probe; the callback then counts its
    // record and closes the stream.
    probe.handleToStop = lHandle;
    QTRY_COMPARE(Sim::OpenStreamCount(), 0);
    // Exactly one record: the first call closed the stream, and no second one may follow. The
    // number is compared again after another stream has run three batches.
    const int iRecords = probe.records;
    QCOMPARE(iRecords, 1);

    // Another stream's batches pass; the stopped one adds none.
    StreamProbe other;
    const int32_t lOther = PAVO_StartRemoteConfig(kLogin, PAVO_GET_MANUAL_THERMOMETRY, &cond, sizeof(cond),
                                                  &StreamProbe::Callback, &other);
    QTRY_VERIFY(other.batchEnds >= 3);
    QVERIFY(PAVO_StopRemoteConfig(lOther));
    QCOMPARE(probe.records.load(), iRecords);
}

void TestPavoSDK::streamClosedWhileItOpens()
{
    // Another thread closes each handle as soon as it exists, racing the open.
    const PAVO_MANUAL_THERMOMETRY_COND cond = Condition(kChannel);
    constexpr int kStreams = 50;
    StreamProbe probe;
    // Opened and closed just to learn the current handle number. The closer below relies on
    // handles counting up by one, so with lFirst = 1 it would work through 2 to 51.
    const int32_t lFirst = PAVO_StartRemoteConfig(kLogin, PAVO_GET_MANUAL_THERMOMETRY, &cond, sizeof(cond),
                                                  &StreamProbe::Callback, &probe);
    QVERIFY(lFirst >= 0);
    QVERIFY(PAVO_StopRemoteConfig(lFirst));
    std::atomic<bool> bOpenFailed{false};
    std::atomic<int> iClosed{0};
    // The closer asks for each coming handle until the stop succeeds, which may happen while the
    // start call is still running in the main thread. It also watches bOpenFailed, since it would
    // otherwise spin forever on a handle that is never opened.
    std::thread closer([&] {
        for (int32_t lHandle = lFirst + 1; lHandle <= lFirst + kStreams && !bOpenFailed; ++lHandle) {
            while (!PAVO_StopRemoteConfig(lHandle) && !bOpenFailed)
                std::this_thread::yield();
            ++iClosed;
        }
    });
    for (int i = 0; i < kStreams && !bOpenFailed; ++i) {
        if (PAVO_StartRemoteConfig(kLogin, PAVO_GET_MANUAL_THERMOMETRY, &cond, sizeof(cond), &StreamProbe::Callback,
                                   &probe) < 0)
            bOpenFailed = true;
    }
    // Joined before any check, because a failing QVERIFY would leave the function with the thread
    // still running.
    closer.join();
    // After a failed open some streams may still be running and hold a pointer to the local probe,
    // so they are closed before the QVERIFY below can return.
    if (bOpenFailed)
        Sim::Reset(); // no stream outlives the probe
    QVERIFY(!bOpenFailed);
    QCOMPARE(iClosed.load(), kStreams);
    QCOMPARE(Sim::OpenStreamCount(), 0);
}

// Each start differs from a valid one in a single point, so its error code can be tied to that
// cause. The injected error comes last and cannot stand in for one of the real refusals.
void TestPavoSDK::streamRefusals()
{
    PAVO_MANUAL_THERMOMETRY_COND cond = Condition(kChannel);
    StreamProbe probe;
    QCOMPARE(PAVO_StartRemoteConfig(kLogin, PAVO_GET_MANUAL_THERMOMETRY, &cond, sizeof(cond) - 1,
                                    &StreamProbe::Callback, &probe), -1);
    QCOMPARE(PAVO_GetLastError(), PAVO_ERROR_BUFFER_TOO_SMALL);
    QCOMPARE(PAVO_StartRemoteConfig(kLogin, PAVO_GET_MANUAL_THERMOMETRY, &cond, sizeof(cond), nullptr, &probe), -1);
    QCOMPARE(PAVO_GetLastError(), PAVO_ERROR_PARAMETER);
    QCOMPARE(PAVO_StartRemoteConfig(kLogin, PAVO_SET_MANUAL_THERMOMETRY, &cond, sizeof(cond),
                                    &StreamProbe::Callback, &probe), -1);
    QCOMPARE(PAVO_GetLastError(), PAVO_ERROR_NOT_SUPPORTED);
    Sim::InjectError(kLogin, "PAVO_StartRemoteConfig", Sim::kAnyCommand, PAVO_ERROR_STREAM_KEY);
    QCOMPARE(PAVO_StartRemoteConfig(kLogin, PAVO_GET_MANUAL_THERMOMETRY, &cond, sizeof(cond),
                                    &StreamProbe::Callback, &probe), -1);
    QCOMPARE(PAVO_GetLastError(), PAVO_ERROR_STREAM_KEY);
    // A refused start must leave nothing behind: no stream is open and the probe was never called.
    QCOMPARE(Sim::OpenStreamCount(), 0);
    QCOMPARE(probe.records.load(), 0);
}

void TestPavoSDK::continuousMovesIntegrateOverTime()
{
    // With the manual clock, time passes only through AdvanceClock, so positions can be compared
    // with exact figures.
    Sim::SetManualClock(true);
    Sim::SetPtzPosition(kLogin, kChannel, Sim::PtzPosition());
    // The argument after the command is the stop flag, 0 to start and 1 to stop; the last one is
    // the speed. A move continues until the matching stop.
    QVERIFY(PAVO_PTZControlWithSpeed(kLogin, kChannel, PAVO_PTZ_PAN_RIGHT, 0, 4));
    Sim::AdvanceClock(2000);
    QVERIFY(PAVO_PTZControlWithSpeed(kLogin, kChannel, PAVO_PTZ_PAN_RIGHT, 1, 4));
    Sim::AdvanceClock(5000); // stopped: no further motion
    Sim::PtzPosition pos = Sim::GetPtzPosition(kLogin, kChannel);
    // Speed 4 gives 24 degrees a second, and two seconds of it make 48. The five seconds after the
    // stop add nothing.
    QCOMPARE(pos.fPan, 48.f); // 6 degrees a second per speed step
    QCOMPARE(pos.fTilt, 0.f);

    // Diagonal down-left, pan wraps below 0; tilt stops at its lower end.
    QVERIFY(PAVO_PTZControlWithSpeed(kLogin, kChannel, PAVO_PTZ_DOWN_LEFT, 0, 7));
    Sim::AdvanceClock(3000);
    pos = Sim::GetPtzPosition(kLogin, kChannel);
    // Speed 7 is 42 degrees a second, 126 in three seconds: 48 - 126 = -78, which wraps to 282.
    // Tilt would reach -126 by the same sum and is held at -90.
    QCOMPARE(pos.fPan, 48.f - 126.f + 360.f);
    QCOMPARE(pos.fTilt, -90.f);
    QVERIFY(PAVO_PTZControlWithSpeed(kLogin, kChannel, PAVO_PTZ_DOWN_LEFT, 1, 7));

    // Zoom, clamped speed; auxiliaries switch on and off.
    QVERIFY(PAVO_PTZControlWithSpeed(kLogin, kChannel, PAVO_PTZ_ZOOM_IN, 0, 100));
    Sim::AdvanceClock(1000);
    QVERIFY(PAVO_PTZControlWithSpeed(kLogin, kChannel, PAVO_PTZ_ZOOM_IN, 1, 100));
    // Speed 100 is treated as 7, the highest step. Zoom starts at 1 and gains 3.5 in the one
    // second, half a unit per speed step.
    QCOMPARE(Sim::GetPtzPosition(kLogin, kChannel).fZoom, 1.f + 3.5f);
    QVERIFY(PAVO_PTZControlWithSpeed(kLogin, kChannel, PAVO_PTZ_LIGHT, 0, 4));
    QVERIFY(PAVO_PTZControlWithSpeed(kLogin, kChannel, PAVO_PTZ_WIPER, 0, 4));
    QVERIFY(PAVO_PTZControlWithSpeed(kLogin, kChannel, PAVO_PTZ_WIPER, 1, 4));
    Sim::PtzAuxiliaries aux = Sim::GetPtzAuxiliaries(kLogin, kChannel);
    QVERIFY(aux.bLight);
    QVERIFY(!aux.bWiper);

    // Auto pan runs until its stop.
    const float fPan = Sim::GetPtzPosition(kLogin, kChannel).fPan;
    QVERIFY(PAVO_PTZControlWithSpeed(kLogin, kChannel, PAVO_PTZ_AUTO_PAN, 0, 2));
    Sim::AdvanceClock(10000);
    QVERIFY(Sim::GetPtzAuxiliaries(kLogin, kChannel).bAutoPan);
    QVERIFY(PAVO_PTZControlWithSpeed(kLogin, kChannel, PAVO_PTZ_AUTO_PAN, 1, 2));
    // Ten seconds of auto pan at speed 2 turn the head by 60 degrees, here from 282 to 342. The
    // fmod keeps the expected value below 360 if the starting pan is ever changed.
    QCOMPARE(Sim::GetPtzPosition(kLogin, kChannel).fPan, std::fmod(fPan + 60.f, 360.f));
    QVERIFY(!Sim::GetPtzAuxiliaries(kLogin, kChannel).bAutoPan);

    // De-icing on a device without the power supply for it.
    Sim::DeviceSetup setup = FullDevice();
    setup.bDeicingPowerOk = false;
    Sim::ConfigureDevice(8, setup);
    QVERIFY(!PAVO_SetManualDeicing(8, kChannel, true));
    QCOMPARE(PAVO_GetLastError(), PAVO_ERROR_DEICING_POWER);
    QVERIFY(PAVO_SetManualDeicing(kLogin, kChannel, true));
    uint32_t dwStatus = 0;
    QVERIFY(PAVO_GetManualDeicing(kLogin, kChannel, &dwStatus));
    QCOMPARE(dwStatus, 1u);
}

// Works on one head under the manual clock: save and recall of presets, a patrol over two of them,
// a recorded pattern, and positioning by a frame drawn in the picture.
void TestPavoSDK::presetsPatrolsAndPatterns()
{
    Sim::SetManualClock(true);
    // A default position is pan 0, tilt 0, zoom 1. Saving a preset stores where the head is, so
    // the position is set before each save: preset 1 at pan 0, preset 2 at pan 40.
    Sim::PtzPosition home;
    Sim::SetPtzPosition(kLogin, kChannel, home);
    QVERIFY(PAVO_PTZPreset(kLogin, kChannel, PAVO_PTZ_SET_PRESET, 1));
    Sim::PtzPosition east;
    east.fPan = 40.f;
    Sim::SetPtzPosition(kLogin, kChannel, east);
    QVERIFY(PAVO_PTZPreset(kLogin, kChannel, PAVO_PTZ_SET_PRESET, 2));
    QVERIFY(!PAVO_PTZPreset(kLogin, kChannel, PAVO_PTZ_GOTO_PRESET, 3)); // never saved
    QVERIFY(!PAVO_PTZPreset(kLogin, kChannel, PAVO_PTZ_SET_PRESET, 301));
    QVERIFY(PAVO_PTZPreset(kLogin, kChannel, PAVO_PTZ_GOTO_PRESET, 1));
    QCOMPARE(Sim::GetPtzPosition(kLogin, kChannel).fPan, 0.f);

    // Patrol route 1: preset 2 (dwell 3 s, speed 10: 40 degrees in 1 s), then preset 1.
    QVERIFY(PAVO_PTZCruise(kLogin, kChannel, PAVO_PTZ_FILL_PRE_SEQ, 1, 1, 2));
    QVERIFY(PAVO_PTZCruise(kLogin, kChannel, PAVO_PTZ_SET_SEQ_DWELL, 1, 1, 3));
    QVERIFY(PAVO_PTZCruise(kLogin, kChannel, PAVO_PTZ_SET_SEQ_SPEED, 1, 1, 10));
    QVERIFY(PAVO_PTZCruise(kLogin, kChannel, PAVO_PTZ_FILL_PRE_SEQ, 1, 2, 1));
    QVERIFY(PAVO_PTZCruise(kLogin, kChannel, PAVO_PTZ_SET_SEQ_DWELL, 1, 2, 2));
    QVERIFY(PAVO_PTZCruise(kLogin, kChannel, PAVO_PTZ_SET_SEQ_SPEED, 1, 2, 10));
    QVERIFY(!PAVO_PTZCruise(kLogin, kChannel, PAVO_PTZ_RUN_SEQ, 2, 0, 0)); // empty route
    QVERIFY(PAVO_PTZCruise(kLogin, kChannel, PAVO_PTZ_RUN_SEQ, 1, 0, 0));
    QVERIFY(Sim::GetPtzAuxiliaries(kLogin, kChannel).bPatrolRunning);
    // The patrol starts from pan 0. After 0.5 s at 40 degrees a second it is at 20; it arrives at
    // 1 s and dwells until 4 s.
    Sim::AdvanceClock(500);
    QCOMPARE(Sim::GetPtzPosition(kLogin, kChannel).fPan, 20.f); // half-way
    Sim::AdvanceClock(2000);
    QCOMPARE(Sim::GetPtzPosition(kLogin, kChannel).fPan, 40.f); // dwelling
    // Now 4.5 s after the start, so half a second into the way back: 40 - 20 = 20.
    Sim::AdvanceClock(2000);                                    // dwell over, half-way back
    QCOMPARE(Sim::GetPtzPosition(kLogin, kChannel).fPan, 20.f);
    QVERIFY(PAVO_PTZCruise(kLogin, kChannel, PAVO_PTZ_STOP_SEQ, 1, 0, 0));
    QVERIFY(!Sim::GetPtzAuxiliaries(kLogin, kChannel).bPatrolRunning);

    // A pattern: 1 s right at speed 5, 1 s still; replayed from where it began.
    Sim::SetPtzPosition(kLogin, kChannel, home);
    // Recording takes in the moves and pauses between start and stop, here 30 degrees in one
    // second and then one second at rest, so one run lasts 2000 ms.
    QVERIFY(PAVO_PTZTrackEx(kLogin, kChannel, PAVO_PTZ_STA_MEM_CRUISE, 3));
    QCOMPARE(Sim::GetPtzAuxiliaries(kLogin, kChannel).iPatternRecording, 3);
    QVERIFY(PAVO_PTZControlWithSpeed(kLogin, kChannel, PAVO_PTZ_PAN_RIGHT, 0, 5));
    Sim::AdvanceClock(1000);
    QVERIFY(PAVO_PTZControlWithSpeed(kLogin, kChannel, PAVO_PTZ_PAN_RIGHT, 1, 5));
    Sim::AdvanceClock(1000);
    QVERIFY(PAVO_PTZTrackEx(kLogin, kChannel, PAVO_PTZ_STO_MEM_CRUISE, 3));
    QCOMPARE(Sim::GetPtzPosition(kLogin, kChannel).fPan, 30.f);
    QVERIFY(PAVO_PTZTrackEx(kLogin, kChannel, PAVO_PTZ_RUN_CRUISE, 3));
    // Starting the replay puts the head back where the recording began, before any time has
    // passed.
    QCOMPARE(Sim::GetPtzPosition(kLogin, kChannel).fPan, 0.f);
    Sim::AdvanceClock(500);
    QCOMPARE(Sim::GetPtzPosition(kLogin, kChannel).fPan, 15.f);
    // With the 500 ms above, 22250 ms have passed since the start. The 1500 finish the first run,
    // ten more runs follow, and 250 ms remain: 30 degrees a second for a quarter of a second is
    // 7.5.
    Sim::AdvanceClock(1500 + 2000 * 10 + 250); // ten whole runs later, a quarter into the next
    QCOMPARE(Sim::GetPtzPosition(kLogin, kChannel).fPan, 7.5f);
    // The call without a pattern number stops whichever pattern is running.
    QVERIFY(PAVO_PTZTrack(kLogin, kChannel, PAVO_PTZ_STOP_CRUISE));
    QVERIFY(!Sim::GetPtzAuxiliaries(kLogin, kChannel).bPatternRunning);
    QVERIFY(PAVO_PTZTrackEx(kLogin, kChannel, PAVO_PTZ_DELETE_CRUISE, 3));
    QVERIFY(!PAVO_PTZTrackEx(kLogin, kChannel, PAVO_PTZ_RUN_CRUISE, 3));

    // 3D positioning: the centre of the right half, zoomed twice.
    Sim::SetPtzPosition(kLogin, kChannel, home);
    // The frame spans x 128 to 255 and y 64 to 191. Its centre is at 191.5 and 127.5, three
    // quarters across and half-way down, and it covers half the picture each way, hence a zoom of
    // about 2. Ranges are compared because whole-number corners do not hit those fractions
    // exactly.
    const PAVO_POINT_FRAME frame{128, 64, 255, 191, 0};
    QVERIFY(PAVO_PTZSelZoomIn(kLogin, kChannel, &frame));
    const Sim::PtzPosition zoomed = Sim::GetPtzPosition(kLogin, kChannel);
    QVERIFY(zoomed.fPan > 14.f && zoomed.fPan < 16.f);
    QVERIFY(zoomed.fZoom > 1.9f && zoomed.fZoom < 2.1f);
    // Frame coordinates end at 255, so a right edge of 256 is refused.
    const PAVO_POINT_FRAME outside{0, 0, 256, 10, 0};
    QVERIFY(!PAVO_PTZSelZoomIn(kLogin, kChannel, &outside));
}

void TestPavoSDK::presetNamesAndPatrolRecord()
{
    std::vector<PAVO_PRESET_NAME> names(300);
    // The caller sets dwSize in each of the 300 records; a single wrong one makes the whole query
    // fail, as shown further down.
    for (auto& record : names) {
        std::memset(&record, 0, sizeof(record));
        record.dwSize = sizeof(record);
    }
    PAVO_PRESET_NAME gate = names[0];
    gate.wPresetNum = 5;
    // Copies four letters without a terminator. The field was zeroed before, so the name still
    // ends there.
    std::memcpy(gate.byName, "Gate", 4);
    PAVO_PRESET_NAME longName = names[0];
    // Preset 256 is written as 0 in this record. The read-back checks the same rule the other way
    // round: names[255] carries the number 0.
    longName.wPresetNum = 0; // preset 256
    // All 32 bytes are used, so whoever reads the name has to stop at the field's length and not
    // look for a terminator.
    std::memset(longName.byName, 'x', sizeof(longName.byName)); // no terminator
    Sim::PtzPosition named;
    named.fPan = 40.f;
    named.fTilt = -12.f;
    Sim::SetPtzPosition(kLogin, kChannel, named);
    QVERIFY(!Sim::IsPresetSet(kLogin, kChannel, 5));
    QVERIFY(PAVO_SetPresetName(kLogin, kChannel, &gate, 1));
    QVERIFY(PAVO_SetPresetName(kLogin, kChannel, &longName, 1));
    QCOMPARE(Sim::GetPresetName(kLogin, kChannel, 5), std::string("Gate"));
    QCOMPARE(Sim::GetPresetName(kLogin, kChannel, 256), std::string(32, 'x'));
    // Naming a preset sets it where the camera looks.
    QVERIFY(Sim::IsPresetSet(kLogin, kChannel, 5));
    // The head is moved away first; otherwise the recall below would succeed without moving
    // anything.
    Sim::SetPtzPosition(kLogin, kChannel, Sim::PtzPosition());
    QVERIFY(PAVO_PTZPreset(kLogin, kChannel, PAVO_PTZ_GOTO_PRESET, 5));
    QCOMPARE(Sim::GetPtzPosition(kLogin, kChannel).fPan, named.fPan);
    QCOMPARE(Sim::GetPtzPosition(kLogin, kChannel).fTilt, named.fTilt);

    QVERIFY(PAVO_GetPresetName(kLogin, kChannel, names.data(), 300));
    // Records come back in preset order, so preset n is at index n - 1.
    QCOMPARE(names[4].wPresetNum, uint16_t(5));
    QCOMPARE(QByteArray(names[4].byName), QByteArray("Gate"));
    QCOMPARE(names[255].wPresetNum, uint16_t(0));
    QCOMPARE(names[299].wPresetNum, uint16_t(300));
    names[7].dwSize = 0;
    QVERIFY(!PAVO_GetPresetName(kLogin, kChannel, names.data(), 300));
    QCOMPARE(PAVO_GetLastError(), PAVO_ERROR_PARAMETER);

    // The patrol record: points where they were set, preset 256 as 0 with its flag.
    QVERIFY(PAVO_PTZCruise(kLogin, kChannel, PAVO_PTZ_FILL_PRE_SEQ, 4, 1, 7));
    QVERIFY(PAVO_PTZCruise(kLogin, kChannel, PAVO_PTZ_SET_SEQ_DWELL, 4, 1, 9));
    QVERIFY(PAVO_PTZCruise(kLogin, kChannel, PAVO_PTZ_SET_SEQ_SPEED, 4, 1, 30));
    // Points 2 to 4 are left unset, so the record must keep a point at its own index instead of
    // closing the gaps.
    QVERIFY(PAVO_PTZCruise(kLogin, kChannel, PAVO_PTZ_FILL_PRE_SEQ, 4, 5, 256));
    QVERIFY(!PAVO_PTZCruise(kLogin, kChannel, PAVO_PTZ_SET_SEQ_SPEED, 4, 5, 41));
    PAVO_CRUISEPOINT_V50 route{};
    QVERIFY(PAVO_GetPTZCruise(kLogin, kChannel, 4, &route));
    // Viewed as raw bytes to pin the layout: a 4-byte size, then points of 12 bytes each. Point n
    // starts at 4 + (n - 1) * 12, so point 5 starts at 52 and its flag is at 57.
    const auto* bytes = reinterpret_cast<const uint8_t*>(&route);
    QCOMPARE(route.dwSize, uint32_t(3140));
    QCOMPARE(bytes[4], uint8_t(7));      // point 1: preset
    QCOMPARE(bytes[4 + 2], uint8_t(9));  // dwell
    QCOMPARE(bytes[4 + 4], uint8_t(30)); // speed
    QCOMPARE(bytes[4 + 4 * 12], uint8_t(0));      // point 5: preset 0 ...
    QCOMPARE(bytes[4 + 4 * 12 + 5], uint8_t(1));  // ... standing for 256
    QCOMPARE(bytes[4 + 1 * 12], uint8_t(0));      // point 2 empty
    // Clearing a point empties its place in the record; the preset number reads 0 again.
    QVERIFY(PAVO_PTZCruise(kLogin, kChannel, PAVO_PTZ_CLE_PRE_SEQ, 4, 1, 1));
    QVERIFY(PAVO_GetPTZCruise(kLogin, kChannel, 4, &route));
    QCOMPARE(route.struCruisePoint[0].wPresetNo, uint16_t(0));
    QVERIFY(!PAVO_GetPTZCruise(kLogin, kChannel, 33, &route));
}

// RunPtzCommand takes a command name with a list of integers and turns them into an SDK call. The
// journal and the head's state show which call was made and with what effect.
void TestPavoSDK::previewStreamCommandsBecomeSdkCalls()
{
    Sim::SetManualClock(true);
    QVERIFY(Sim::RunPtzCommand(kLogin, kChannel, "Control", {PAVO_PTZ_TILT_DOWN, 0, 5}, nullptr));
    Sim::AdvanceClock(1000);
    QVERIFY(Sim::RunPtzCommand(kLogin, kChannel, "Control", {PAVO_PTZ_TILT_DOWN, 1, 5}, nullptr));
    // One second at speed 5 is 30 degrees, downwards and therefore negative.
    QCOMPARE(Sim::GetPtzPosition(kLogin, kChannel).fTilt, -30.f);

    // A cloud save: the device hands back the first free number.
    QVERIFY(Sim::RunPtzCommand(kLogin, kChannel, "Preset", {PAVO_PTZ_SET_PRESET, 1}, nullptr));
    unsigned int uPreset = 0;
    // The 0 leaves the choice to the device, which writes the number it took to the output
    // pointer. Preset 1 was saved just before, so it is 2.
    QVERIFY(Sim::RunPtzCommand(kLogin, kChannel, "PresetSkylet", {PAVO_PTZ_SET_PRESET, 0}, &uPreset));
    QCOMPARE(uPreset, 2u);
    QVERIFY(Sim::IsPresetSet(kLogin, kChannel, 2));

    QVERIFY(Sim::RunPtzCommand(kLogin, kChannel, "Cruise", {PAVO_PTZ_FILL_PRE_SEQ, 2, 1, 2}, nullptr));
    PAVO_CRUISEPOINT_V50 route{};
    // What the output pointer refers to depends on the command: a preset number for the save
    // above, a whole route record here.
    QVERIFY(Sim::RunPtzCommand(kLogin, kChannel, "GetCruise", {2, 1}, &route));
    QCOMPARE(route.struCruisePoint[0].wPresetNo, uint16_t(2));

    // Refusals come back with the device's error.
    QVERIFY(!Sim::RunPtzCommand(kLogin, kChannel, "Preset", {PAVO_PTZ_GOTO_PRESET, 299}, nullptr));
    QCOMPARE(PAVO_GetLastError(), PAVO_ERROR_PARAMETER);
    QVERIFY(!Sim::RunPtzCommand(kLogin, kChannel, "SelZoomIn", {}, nullptr));
    // The command is looked up by exactly this spelling, so the string must not be corrected here
    // alone.
    QVERIFY(Sim::RunPtzCommand(kLogin, kChannel, "OneTouchCurise", {1}, nullptr));
    QVERIFY(!Sim::RunPtzCommand(kLogin, kChannel, "NoSuchCommand", {1}, nullptr));
    QCOMPARE(PAVO_GetLastError(), PAVO_ERROR_NOT_SUPPORTED);
    // Three entries: the save of preset 1, the cloud save, and the refused move to 299. The cloud
    // save thus reaches the SDK as one ordinary preset call.
    QCOMPARE(Sim::Journal("PAVO_PTZPreset").size(), size_t(3));
}

void TestPavoSDK::cloudPresetSavesTakeFreeNumbers()
{
    // Two streams saving at once each get numbers of their own.
    constexpr int kSavesEach = 100;
    // Failed saves are just left out of the list, because the test macros are kept on the main
    // thread; the lengths are checked after the join.
    const auto save = [](std::vector<unsigned int>& numbers) {
        for (int i = 0; i < kSavesEach; ++i) {
            unsigned int uPreset = 0;
            if (Sim::RunPtzCommand(kLogin, kChannel, "PresetSkylet", {PAVO_PTZ_SET_PRESET, 0}, &uPreset))
                numbers.push_back(uPreset);
        }
    };
    std::vector<unsigned int> mine;
    std::vector<unsigned int> theirs;
    // std::ref is needed because std::thread copies its arguments, and the results would otherwise
    // end up in a copy.
    std::thread other(save, std::ref(theirs));
    save(mine);
    other.join();
    QCOMPARE(int(mine.size()), kSavesEach);
    QCOMPARE(int(theirs.size()), kSavesEach);
    std::vector<unsigned int> all = mine;
    all.insert(all.end(), theirs.begin(), theirs.end());
    std::sort(all.begin(), all.end());
    // Once sorted, equal numbers would be neighbours, so finding no equal pair means no number was
    // handed out twice.
    QVERIFY(std::adjacent_find(all.begin(), all.end()) == all.end());
    // 200 different numbers starting from 1 with 200 as the largest leave no gaps, so each save
    // took the lowest number that was free.
    QCOMPARE(all.back(), unsigned(2 * kSavesEach));

    // The rest, then none is free: the save fails and the last preset keeps its place.
    Sim::PtzPosition saved;
    saved.fPan = 40.f;
    Sim::SetPtzPosition(kLogin, kChannel, saved);
    // Just one thread saves now, so the order is fixed: 201, 202 and on to PAVO_MAX_PRESET, each
    // at pan 40.
    for (unsigned int uExpected = 2 * kSavesEach + 1; uExpected <= PAVO_MAX_PRESET; ++uExpected) {
        unsigned int uPreset = 0;
        QVERIFY(Sim::RunPtzCommand(kLogin, kChannel, "PresetSkylet", {PAVO_PTZ_SET_PRESET, 0}, &uPreset));
        QCOMPARE(uPreset, uExpected);
    }
    Sim::PtzPosition moved;
    moved.fPan = 200.f;
    // The head stands somewhere else for the save that must fail. If that save overwrote the last
    // preset, the recall below would end at 200 instead of 40.
    Sim::SetPtzPosition(kLogin, kChannel, moved);
    unsigned int uPreset = 0;
    QVERIFY(!Sim::RunPtzCommand(kLogin, kChannel, "PresetSkylet", {PAVO_PTZ_SET_PRESET, 0}, &uPreset));
    QCOMPARE(PAVO_GetLastError(), PAVO_ERROR_PARAMETER);
    QCOMPARE(uPreset, 0u);
    QVERIFY(Sim::RunPtzCommand(kLogin, kChannel, "Preset", {PAVO_PTZ_GOTO_PRESET, int(PAVO_MAX_PRESET)}, nullptr));
    QCOMPARE(Sim::GetPtzPosition(kLogin, kChannel).fPan, saved.fPan);
}

namespace {

// One call to RunPtzCommand as data: the command name and its integer arguments.
struct StreamCommand
{
    std::string strName;
    std::vector<int> args;
};

// Presets 1 and 2, patrol route 1 over both, pattern 1 recorded: what the
// commands of the table act on.
void PrepareHead()
{
    Sim::SetManualClock(true);
    // The order matters: preset 1 is saved before the pan and preset 2 after it, so they lie 15
    // degrees apart (speed 5 for half a second). The pattern then contains a short tilt upwards.
    const std::vector<StreamCommand> setup = {
        {"Preset", {PAVO_PTZ_SET_PRESET, 1}},
        {"Control", {PAVO_PTZ_PAN_RIGHT, 0, 5}},
        {"Control", {PAVO_PTZ_PAN_RIGHT, 1, 5}},
        {"Preset", {PAVO_PTZ_SET_PRESET, 2}},
        {"Cruise", {PAVO_PTZ_FILL_PRE_SEQ, 1, 1, 1}},
        {"Cruise", {PAVO_PTZ_FILL_PRE_SEQ, 1, 2, 2}},
        {"TrackEx", {PAVO_PTZ_STA_MEM_CRUISE, 1}},
        {"Control", {PAVO_PTZ_TILT_UP, 0, 2}},
        {"Control", {PAVO_PTZ_TILT_UP, 1, 2}},
        {"TrackEx", {PAVO_PTZ_STO_MEM_CRUISE, 1}},
    };
    for (const StreamCommand& command : setup) {
        QVERIFY2(Sim::RunPtzCommand(kLogin, kChannel, command.strName, command.args, nullptr),
                 command.strName.c_str());
        // This step gives the moves their duration. Without it each stop would follow its start at
        // the same instant, and both presets would share one position.
        Sim::AdvanceClock(500);
    }
}

} // namespace

// Each row is one command sent to a head prepared by PrepareHead(), with the error it should give.
// Whether a preset, route or pattern counts as existing depends on what that function set up.
void TestPavoSDK::streamCommandsOfTheCodeTable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<std::vector<int>>("args");
    QTest::addColumn<uint32_t>("error"); // 0: accepted
    const uint32_t ok = PAVO_NOERROR;
    const auto row = [](const char* pTag, const char* pName, std::vector<int> args, uint32_t dwError) {
        QTest::newRow(pTag) << QString::fromLatin1(pName) << args << dwError;
    };
    row("light on", "Control", {PAVO_PTZ_LIGHT, 0, 4}, ok);
    row("wiper off", "Control", {PAVO_PTZ_WIPER, 1, 4}, ok);
    // The loop relies on the lens codes being consecutive. Each row's tag carries the code, so a
    // failure names the one concerned.
    for (int iCode = PAVO_PTZ_ZOOM_IN; iCode <= int(PAVO_PTZ_IRIS_CLOSE); ++iCode)
        row(qPrintable(QStringLiteral("lens %1").arg(iCode)), "Control", {iCode, 0, 3}, ok);
    for (int iCode = PAVO_PTZ_TILT_UP; iCode <= int(PAVO_PTZ_DOWN_RIGHT); ++iCode)
        row(qPrintable(QStringLiteral("move %1").arg(iCode)), "Control", {iCode, 0, 7}, ok);
    row("auto pan", "Control", {PAVO_PTZ_AUTO_PAN, 0, 4}, ok);
    row("menu, speed -1", "Control", {PAVO_PTZ_MENU, 0, -1}, ok);
    row("unknown control code", "Control", {99, 0, 4}, PAVO_ERROR_PARAMETER);
    row("save preset", "Preset", {PAVO_PTZ_SET_PRESET, 7}, ok);
    row("clear preset", "Preset", {PAVO_PTZ_CLE_PRESET, 2}, ok);
    row("go to preset", "Preset", {PAVO_PTZ_GOTO_PRESET, 2}, ok);
    // PrepareHead() saves presets 1 and 2 and no others, so 3 is within the range but empty.
    row("go to an unsaved preset", "Preset", {PAVO_PTZ_GOTO_PRESET, 3}, PAVO_ERROR_PARAMETER);
    row("preset 0", "Preset", {PAVO_PTZ_GOTO_PRESET, 0}, PAVO_ERROR_PARAMETER);
    row("cloud go to preset", "PresetSkylet", {PAVO_PTZ_GOTO_PRESET, 1}, ok);
    row("cloud clear preset", "PresetSkylet", {PAVO_PTZ_CLE_PRESET, 1}, ok);
    row("patrol point preset", "Cruise", {PAVO_PTZ_FILL_PRE_SEQ, 1, 3, 2}, ok);
    row("patrol point dwell", "Cruise", {PAVO_PTZ_SET_SEQ_DWELL, 1, 1, 5}, ok);
    row("patrol point speed", "Cruise", {PAVO_PTZ_SET_SEQ_SPEED, 1, 1, 20}, ok);
    row("patrol point clear", "Cruise", {PAVO_PTZ_CLE_PRE_SEQ, 1, 1, 1}, ok);
    row("patrol run", "Cruise", {PAVO_PTZ_RUN_SEQ, 1, 0, 0}, ok);
    row("patrol stop", "Cruise", {PAVO_PTZ_STOP_SEQ, 1, 0, 0}, ok);
    row("patrol run, empty route", "Cruise", {PAVO_PTZ_RUN_SEQ, 2, 0, 0}, PAVO_ERROR_PARAMETER);
    row("patrol edit begin", "Cruise", {PAVO_PTZ_SEQ_EDIT_BEGIN, 1, 3, 2}, ok);
    row("patrol edit end", "Cruise", {PAVO_PTZ_SEQ_EDIT_END, 1, 3, 2}, ok);
    row("patrol route 33", "Cruise", {PAVO_PTZ_RUN_SEQ, 33, 0, 0}, PAVO_ERROR_PARAMETER);
    // Without a number the command acts on the current pattern, which is pattern 1 after the
    // recording in PrepareHead().
    row("pattern run current", "Track", {PAVO_PTZ_RUN_CRUISE}, ok);
    row("pattern stop", "Track", {PAVO_PTZ_STOP_CRUISE}, ok);
    // Starting a recording needs a pattern number, which this form of the command does not carry;
    // the TrackEx row below supplies one and is accepted.
    row("pattern record start", "Track", {PAVO_PTZ_STA_MEM_CRUISE}, PAVO_ERROR_PARAMETER);
    row("pattern record", "TrackEx", {PAVO_PTZ_STA_MEM_CRUISE, 2}, ok);
    // No recording is under way at this point, and the stop is accepted all the same.
    row("pattern record stop", "TrackEx", {PAVO_PTZ_STO_MEM_CRUISE, 2}, ok);
    row("pattern run", "TrackEx", {PAVO_PTZ_RUN_CRUISE, 1}, ok);
    row("pattern run, never recorded", "TrackEx", {PAVO_PTZ_RUN_CRUISE, 4}, PAVO_ERROR_PARAMETER);
    row("pattern delete", "TrackEx", {PAVO_PTZ_DELETE_CRUISE, 1}, ok);
    row("pattern delete all", "TrackEx", {PAVO_PTZ_DELETE_ALL_CRUISE, 1}, ok);
    row("pattern 0", "TrackEx", {PAVO_PTZ_RUN_CRUISE, 0}, PAVO_ERROR_PARAMETER);
    row("de-icing on", "SetManualDeicingStatus", {1}, ok);
}

void TestPavoSDK::streamCommandsOfTheCodeTable()
{
    QFETCH(QString, name);
    QFETCH(std::vector<int>, args);
    QFETCH(uint32_t, error);
    // init() has just given this row a fresh device, so the rows cannot influence each other:
    // deleting a pattern in one does not matter to the next.
    PrepareHead();
    const bool bOk = Sim::RunPtzCommand(kLogin, kChannel, name.toStdString(), args, nullptr);
    QCOMPARE(bOk, error == PAVO_NOERROR);
    if (!bOk)
        QCOMPARE(PAVO_GetLastError(), error);
    // Every stream command is one journaled SDK call with the code it was given.
    const std::vector<Sim::JournalEntry> journal = Sim::Journal();
    QVERIFY(!journal.empty());
    QCOMPARE(journal.back().bSuccess, bOk);
    // For de-icing the first argument is the on/off value and not a command code, so there is
    // nothing to compare.
    if (name != QLatin1String("SetManualDeicingStatus"))
        QCOMPARE(journal.back().dwCommand, uint32_t(args[0]));
}

// Six degrees a second per step, for steps 1 to 7. Speeds outside that range are moved to the
// nearer end rather than refused.
void TestPavoSDK::movesRunAtTheirSpeed_data()
{
    QTest::addColumn<int>("speed");
    QTest::addColumn<float>("degreesPerSecond");
    QTest::newRow("slowest") << 1 << 6.f;
    QTest::newRow("middle") << 4 << 24.f;
    QTest::newRow("fastest") << 7 << 42.f;
    QTest::newRow("0 runs as 1") << 0 << 6.f;
    QTest::newRow("12 runs as 7") << 12 << 42.f;
}

void TestPavoSDK::movesRunAtTheirSpeed()
{
    QFETCH(int, speed);
    QFETCH(float, degreesPerSecond);
    Sim::SetManualClock(true);
    Sim::SetPtzPosition(kLogin, kChannel, Sim::PtzPosition());
    // A diagonal move drives pan and tilt at the full speed each, so one call checks both axes.
    QVERIFY(Sim::RunPtzCommand(kLogin, kChannel, "Control", {PAVO_PTZ_UP_RIGHT, 0, speed}, nullptr));
    Sim::AdvanceClock(1500);
    const Sim::PtzPosition held = Sim::GetPtzPosition(kLogin, kChannel);
    QCOMPARE(held.fPan, 1.5f * degreesPerSecond);
    // The fastest row gives 1.5 * 42 = 63 degrees, so the upper end of 90 is not reached by the
    // present rows; the minimum covers faster ones.
    QCOMPARE(held.fTilt, std::min(1.5f * degreesPerSecond, 90.f));
    QVERIFY(Sim::RunPtzCommand(kLogin, kChannel, "Control", {PAVO_PTZ_UP_RIGHT, 1, speed}, nullptr));
    Sim::AdvanceClock(3000);
    const Sim::PtzPosition stopped = Sim::GetPtzPosition(kLogin, kChannel);
    QCOMPARE(stopped.fPan, held.fPan);
    QCOMPARE(stopped.fTilt, held.fTilt);
}

// Preset 95 has two meanings. On a device without the menu command it opens the menu and the head
// stays at 50, saved or not. On a device with that command it is an ordinary preset: recalled to
// 10 if saved, refused if not.
void TestPavoSDK::menuPresetOnDevicesWithoutTheMenuCommand_data()
{
    QTest::addColumn<bool>("menuCommand");
    QTest::addColumn<bool>("preset95Saved");
    QTest::addColumn<bool>("gotoOk");
    QTest::addColumn<bool>("menuOpen");
    QTest::addColumn<float>("pan"); // after the call
    QTest::newRow("no menu command") << false << false << true << true << 50.f;
    QTest::newRow("no menu command, 95 saved") << false << true << true << true << 50.f;
    QTest::newRow("menu command, 95 saved") << true << true << true << false << 10.f;
    QTest::newRow("menu command, 95 unsaved") << true << false << false << false << 50.f;
}

void TestPavoSDK::menuPresetOnDevicesWithoutTheMenuCommand()
{
    QFETCH(bool, menuCommand);
    QFETCH(bool, preset95Saved);
    QFETCH(bool, gotoOk);
    QFETCH(bool, menuOpen);
    QFETCH(float, pan);
    Sim::DeviceSetup setup = FullDevice();
    setup.bOsdMenuCommand = menuCommand;
    // Configures the login again on top of what init() did, so this row's setting is the one in
    // force.
    Sim::ConfigureDevice(kLogin, setup);
    Sim::PtzPosition position;
    position.fPan = 10.f;
    Sim::SetPtzPosition(kLogin, kChannel, position);
    if (preset95Saved)
        QVERIFY(PAVO_PTZPreset(kLogin, kChannel, PAVO_PTZ_SET_PRESET, 95));
    // The head leaves the place where preset 95 was saved, so the final pan tells a recall (10)
    // from a menu opening (50).
    position.fPan = 50.f;
    Sim::SetPtzPosition(kLogin, kChannel, position);
    QCOMPARE(PAVO_PTZPreset(kLogin, kChannel, PAVO_PTZ_GOTO_PRESET, 95), gotoOk);
    QCOMPARE(Sim::GetPtzAuxiliaries(kLogin, kChannel).bMenuOpen, menuOpen);
    QCOMPARE(Sim::GetPtzPosition(kLogin, kChannel).fPan, pan);
    // The menu command itself is accepted just where the setup has it, which confirms the setting
    // the row is about.
    QCOMPARE(PAVO_PTZControlWithSpeed(kLogin, kChannel, PAVO_PTZ_MENU, 0, 0), menuCommand);
}

void TestPavoSDK::autoPanStopLeavesPatrolsRunning()
{
    PrepareHead();
    QVERIFY(PAVO_PTZCruise(kLogin, kChannel, PAVO_PTZ_RUN_SEQ, 1, 0, 0));
    // No auto pan is running yet. The stop still reports success and must not end the patrol,
    // although both drive the same head.
    QVERIFY(PAVO_PTZControlWithSpeed(kLogin, kChannel, PAVO_PTZ_AUTO_PAN, 1, 4));
    QVERIFY(Sim::GetPtzAuxiliaries(kLogin, kChannel).bPatrolRunning);
    // A start replaces the patrol; its stop ends the auto pan.
    QVERIFY(PAVO_PTZControlWithSpeed(kLogin, kChannel, PAVO_PTZ_AUTO_PAN, 0, 4));
    QVERIFY(!Sim::GetPtzAuxiliaries(kLogin, kChannel).bPatrolRunning);
    QVERIFY(PAVO_PTZControlWithSpeed(kLogin, kChannel, PAVO_PTZ_AUTO_PAN, 1, 4));
    // Read after the stop and compared two seconds later: the head stays put, so the auto pan has
    // ended and the patrol it replaced does not start up again.
    const float fPan = Sim::GetPtzPosition(kLogin, kChannel).fPan;
    Sim::AdvanceClock(2000);
    QVERIFY(!Sim::GetPtzAuxiliaries(kLogin, kChannel).bAutoPan);
    QCOMPARE(Sim::GetPtzPosition(kLogin, kChannel).fPan, fPan);
}

// Supplies main() with a QCoreApplication and no GUI, which gives the QTRY macros the event
// processing they need without a display.
QTEST_GUILESS_MAIN(TestPavoSDK)
#include "tst_PavoSDK.moc"
