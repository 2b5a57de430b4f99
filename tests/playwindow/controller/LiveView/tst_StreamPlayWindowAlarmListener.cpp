// The play windows' alarm listener: which types it takes, how it keys and
// keeps active alarms, what it signals and what it reports for a camera.

#include <controller/LiveView/StreamPlayWindowAlarmListener.h>

#include <calyxdesk/ICamera.h>
#include <calyxdesk/Simulation.h>
#include <tessarel/Simulation.h>

#include "SiteBuilder.h"
#include "StdStringTest.h"

#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <set>

using CalyxPlayWindow::AlarmParam;
using CalyxPlayWindow::CStreamPlayWindowAlarmListener;
using calyxdesk::Alarm::AlarmType;
namespace Sim = Tessarel::Simulation;

// Lets AlarmType travel inside a QVariant, which QSignalSpy relies on to record the third signal
// argument and which value<AlarmType>() needs to read it back.
Q_DECLARE_METATYPE(calyxdesk::Alarm::AlarmType)

namespace {

// As an unsigned int this is 4294967295, the value an ID of -1 takes once stored unsigned. The
// ignored-event rows use it both for a missing camera and for a missing linked camera.
constexpr unsigned int kNone = static_cast<unsigned int>(-1);

// A camera with the two values the listener keys on.
class CKeyCamera : public calyxdesk::Simulation::CSimCamera
{
public:
    // The record has no field set for the plugin ID, so it is added once the base camera exists.
    // Record() is static because it runs before the base class is constructed.
    CKeyCamera(int iID, const std::string& strGUID, const std::string& strPID) : CSimCamera(Record(iID, strGUID))
    {
        SetPluginID(strPID);
    }

private:
    static calyxdesk::CameraStruct Record(int iID, const std::string& strGUID)
    {
        calyxdesk::CameraStruct record;
        record.iCameraID = iID;
        record.strCameraName = "Key camera";
        record.strChannelGUID = strGUID;
        record.iChannelNo = 1;
        record.iDeviceCategory = 101;
        return record;
    }
};

// Builds an event that passes the camera ID check: 7 is simply not -1. It matches none of the
// cameras built in these tests (11 to 19), which shows that entries are found by channel GUID and
// plugin ID, not by camera ID. The linked camera and the pulse flag keep their defaults unless a
// test sets them afterwards.
Tessarel::ClientAlarmEventData Alarm(int iType, const std::string& strGUID, const std::string& strPID, bool bStart,
                                     const QString& strName = QString())
{
    Tessarel::ClientAlarmEventData data;
    data.iAlarmType = iType;
    data.strChannelGUID = strGUID;
    data.strPluginID = strPID;
    data.bAlarmStart = bStart;
    data.strAlarmName = strName;
    data.uCameraID = 7;
    return data;
}

CStreamPlayWindowAlarmListener* Listener()
{
    return CStreamPlayWindowAlarmListener::Instance();
}

QList<int> TypesOf(const QList<QVariant>& alarms)
{
    QList<int> types;
    for (const QVariant& alarm : alarms)
        types << alarm.value<AlarmParam>().enumAlarmType;
    return types;
}

// Drops the return value, so a rejected camera and a camera without alarms both give an empty list
// here. getCameraAlarms_invalidCamera calls the listener directly to tell the two apart.
QList<QVariant> AlarmsOf(calyxdesk::ICamera* pCamera)
{
    QList<QVariant> alarms;
    Listener()->GetCameraAlarms(pCamera, alarms);
    return alarms;
}

// The accepted types, written out from the host's list.
std::set<int> AcceptedTypes()
{
    std::set<int> types;
    // Both ends of a range count: {801, 803} adds 801, 802 and 803, and {6, 6} adds only 6. Gaps
    // matter as much as the ranges, for example 100019 and 100105 are left out on purpose and must
    // be refused.
    const std::vector<std::pair<int, int>> ranges = {
        {0, 0},           {2, 3},           {6, 6},           {18, 18},         {801, 803},
        {901, 901},       {904, 904},       {1001, 1001},     {1101, 1110},     {1201, 1203},
        {100001, 100018}, {100020, 100025}, {100029, 100042}, {100101, 100104}, {100106, 100113},
        {100201, 100202}, {100301, 100303}, {100401, 100407}, {100409, 100411}, {100501, 100509},
        {100700, 100700}, {100801, 100803}, {100901, 100902}};
    for (const auto& range : ranges)
        for (int iType = range.first; iType <= range.second; ++iType)
            types.insert(iType);
    return types;
}

} // namespace

class TestStreamPlayWindowAlarmListener : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void instance_isOneObject();
    void acceptedTypes();
    void ignoredEvents_data();
    void ignoredEvents();
    void endWithoutStart_stillSignals();
    void repeatedStart_keepsOneEntryWithTheLaterName();
    void twoTypes_reportedInTheHostOrder();
    void unlistedTypes_signalledButNotReported_data();
    void unlistedTypes_signalledButNotReported();
    void linkedCameraTypes_keyFromTheLinkedCamera();
    void emptyChannelGUID_isAKey();
    void keys_compareBothMembers();
    void getCameraAlarms_invalidCamera();
    void fromAnotherThread_arrivesOnTheGuiThread();
};

// Both cameras get the same plugin ID, so only the channel GUID tells them apart; the
// linked-camera test depends on that. The listener is also fetched here on the main thread, before
// another test asks for it from a worker thread.
void TestStreamPlayWindowAlarmListener::initTestCase()
{
    CSiteBuilder site;
    site.Camera(1, "Gate").OnDevice("{dev-1}", 1).Camera(2, "Yard").OnDevice("{dev-1}", 2);
    QVERIFY(site.Load());
    Sim::FindCamera(1)->SetPluginID("pid-A");
    Sim::FindCamera(2)->SetPluginID("pid-A");
    QVERIFY(Listener() != nullptr);
}

void TestStreamPlayWindowAlarmListener::instance_isOneObject()
{
    CStreamPlayWindowAlarmListener* pFirst = Listener();
    CStreamPlayWindowAlarmListener* pOther = nullptr;
    // The worker writes pOther through a reference to this stack frame. Waiting for the thread to
    // finish is what makes reading pOther afterwards valid.
    QThread* pThread = QThread::create([&pOther] { pOther = CStreamPlayWindowAlarmListener::Instance(); });
    pThread->start();
    QVERIFY(pThread->wait(10000));
    delete pThread;
    QCOMPARE(pOther, pFirst);
    // The thread affinity matters as well as the address, because Qt delivers queued calls to an
    // object on the thread it lives in.
    QCOMPARE(pFirst->thread(), QThread::currentThread());
}

void TestStreamPlayWindowAlarmListener::acceptedTypes()
{
    const std::set<int> accepted = AcceptedTypes();
    // Guards the table itself: the 23 ranges add up to 104 types, so a mistyped bound shows up
    // here before the listener is compared with it.
    QCOMPARE(accepted.size(), size_t(104));
    // Starts below zero and runs past the last small range (1201 to 1203), so negative values,
    // gaps and neighbours are checked too. The second loop does the same around the large ranges,
    // from 99990 to 100999.
    for (int iType = -5; iType < 2000; ++iType) {
        const AlarmType enumType = static_cast<AlarmType>(iType);
        QVERIFY2(Listener()->IsAcceptedAlarmType(enumType) == (accepted.count(iType) > 0),
                 qPrintable(QString::number(iType)));
        QCOMPARE(Listener()->IsIgnoredAlarmType(enumType), !Listener()->IsAcceptedAlarmType(enumType));
    }
    for (int iType = 99990; iType < 101000; ++iType)
        QVERIFY2(Listener()->IsAcceptedAlarmType(static_cast<AlarmType>(iType)) == (accepted.count(iType) > 0),
                 qPrintable(QString::number(iType)));
}

void TestStreamPlayWindowAlarmListener::ignoredEvents_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<unsigned int>("cameraID");
    QTest::addColumn<bool>("pulse");
    QTest::addColumn<unsigned int>("linkCamera");

    // Each row breaks one condition and keeps the others acceptable where it can. Type 2 is
    // signalled in other tests, so in the first two rows only the camera ID or the pulse flag can
    // be the cause.
    QTest::newRow("camera id -1") << 2 << kNone << false << kNone;
    QTest::newRow("pulse") << 2 << 7u << true << kNone;
    QTest::newRow("Contact ID report") << 1600 << 7u << false << kNone;
    QTest::newRow("type outside the list") << 17 << 7u << false << kNone;
    // 100002 is in the accepted list, yet the event must still be dropped. Passing
    // IsAcceptedAlarmType is therefore necessary but not sufficient for a signal.
    QTest::newRow("accepted, no recording rule") << 100002 << 7u << false << kNone;
    QTest::newRow("linked-camera type, no linked camera") << 0 << 7u << false << kNone;
    // The site loaded in initTestCase has only cameras 1 and 2, so 999 cannot be resolved to a
    // key.
    QTest::newRow("linked-camera type, unknown camera") << 802 << 7u << false << 999u;
}

void TestStreamPlayWindowAlarmListener::ignoredEvents()
{
    QFETCH(int, type);
    QFETCH(unsigned int, cameraID);
    QFETCH(bool, pulse);
    QFETCH(unsigned int, linkCamera);

    QSignalSpy spy(Listener(), &CStreamPlayWindowAlarmListener::SignalUpdateAlarmState);
    // Uses the key of site camera 1, so an entry made by mistake would be visible through that
    // camera in the checks below.
    Tessarel::ClientAlarmEventData data = Alarm(type, "{dev-1}#1", "pid-A", true, QStringLiteral("Ignored"));
    data.uCameraID = cameraID;
    data.bPulse = pulse;
    data.uLinkCameraID = linkCamera;
    Sim::EmitClientAlarm(data);
    QCOMPARE(spy.count(), 0);
    QVERIFY(!Listener()->HasCameraAlarm(Sim::FindCamera(1), static_cast<AlarmType>(type)));
    // Looks for the name rather than for an empty list, so the check fails only on an entry left
    // by this event.
    for (const QVariant& alarm : AlarmsOf(Sim::FindCamera(1)))
        QVERIFY(alarm.value<AlarmParam>().strAlarmName != QStringLiteral("Ignored"));
}

void TestStreamPlayWindowAlarmListener::endWithoutStart_stillSignals()
{
    QSignalSpy spy(Listener(), &CStreamPlayWindowAlarmListener::SignalUpdateAlarmState);
    // No start was ever sent for this key, so there is nothing to remove, but the end is still
    // passed on. The arguments are, in order, channel GUID, plugin ID, type, start flag and name.
    Sim::EmitClientAlarm(Alarm(6, "{never}", "pid-X", false, QStringLiteral("Video loss")));
    QCOMPARE(spy.count(), 1);
    const QList<QVariant> args = spy.first();
    QCOMPARE(args.at(0).value<std::string>(), std::string("{never}"));
    QCOMPARE(args.at(1).value<std::string>(), std::string("pid-X"));
    QCOMPARE(int(args.at(2).value<AlarmType>()), 6);
    QCOMPARE(args.at(3).toBool(), false);
    QCOMPARE(args.at(4).toString(), QStringLiteral("Video loss"));
}

void TestStreamPlayWindowAlarmListener::repeatedStart_keepsOneEntryWithTheLaterName()
{
    CKeyCamera camera(11, "{dev-2}#1", "pid-B");
    QSignalSpy spy(Listener(), &CStreamPlayWindowAlarmListener::SignalUpdateAlarmState);
    Sim::EmitClientAlarm(Alarm(3, "{dev-2}#1", "pid-B", true, QStringLiteral("Motion 1")));
    Sim::EmitClientAlarm(Alarm(3, "{dev-2}#1", "pid-B", true, QStringLiteral("Motion 2")));
    // The count is read without running the event loop: an event emitted on the GUI thread is
    // expected to be signalled before EmitClientAlarm returns.
    QCOMPARE(spy.count(), 2);
    QList<QVariant> alarms = AlarmsOf(&camera);
    QCOMPARE(alarms.size(), 1);
    QCOMPARE(int(alarms.first().value<AlarmParam>().enumAlarmType), 3);
    QCOMPARE(alarms.first().value<AlarmParam>().strAlarmName, QStringLiteral("Motion 2"));
    QVERIFY(Listener()->HasCameraAlarm(&camera, static_cast<AlarmType>(3)));

    // One end clears the alarm although two starts came in, so starts are not counted.
    Sim::EmitClientAlarm(Alarm(3, "{dev-2}#1", "pid-B", false, QStringLiteral("Motion 2")));
    QCOMPARE(spy.count(), 3);
    QVERIFY(!spy.last().at(3).toBool());
    QVERIFY(AlarmsOf(&camera).isEmpty());
    QVERIFY(!Listener()->HasCameraAlarm(&camera, static_cast<AlarmType>(3)));
}

void TestStreamPlayWindowAlarmListener::twoTypes_reportedInTheHostOrder()
{
    CKeyCamera camera(12, "{dev-3}#1", "pid-C");
    // The start order is deliberately neither numeric nor the expected one. The expected result
    // begins 3, 2, 1201 and puts 100001 after 100041, so neither sorting by number nor keeping
    // arrival order would pass.
    const QList<int> started = {100103, 100005, 1201, 3, 100041, 0 /* never, not linked */, 100001, 2};
    // Each alarm is named after its type number, so a name attached to the wrong type is caught
    // below.
    for (int iType : started)
        Sim::EmitClientAlarm(Alarm(iType, "{dev-3}#1", "pid-C", true, QString::number(iType)));
    // Type 0 keys on a linked camera, so the event itself makes no entry.
    QCOMPARE(TypesOf(AlarmsOf(&camera)), (QList<int>{3, 2, 1201, 100005, 100041, 100001, 100103}));
    for (const QVariant& alarm : AlarmsOf(&camera))
        QCOMPARE(alarm.value<AlarmParam>().strAlarmName,
                 QString::number(alarm.value<AlarmParam>().enumAlarmType));

    // Removing one type must leave the order of the other six unchanged. Those six stay active in
    // the shared listener, which is why each test here works with its own key.
    Sim::EmitClientAlarm(Alarm(1201, "{dev-3}#1", "pid-C", false));
    QCOMPARE(TypesOf(AlarmsOf(&camera)), (QList<int>{3, 2, 100005, 100041, 100001, 100103}));
}

void TestStreamPlayWindowAlarmListener::unlistedTypes_signalledButNotReported_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("1103") << 1103;
    QTest::newRow("100509") << 100509;
    QTest::newRow("18, type only") << 18;
    QTest::newRow("100902, type only") << 100902;
}

void TestStreamPlayWindowAlarmListener::unlistedTypes_signalledButNotReported()
{
    QFETCH(int, type);
    CKeyCamera camera(13, "{dev-4}#1", "pid-D");
    QSignalSpy spy(Listener(), &CStreamPlayWindowAlarmListener::SignalUpdateAlarmState);
    Sim::EmitClientAlarm(Alarm(type, "{dev-4}#1", "pid-D", true, QStringLiteral("Unlisted")));
    QCOMPARE(spy.count(), 1);
    QVERIFY(spy.first().at(3).toBool());
    QCOMPARE(spy.first().at(4).toString(), QStringLiteral("Unlisted"));
    // The entry is kept and HasCameraAlarm finds it, while GetCameraAlarms leaves it out. The two
    // queries may therefore disagree for the same camera.
    QVERIFY(Listener()->HasCameraAlarm(&camera, static_cast<AlarmType>(type)));
    QVERIFY(AlarmsOf(&camera).isEmpty());
    // The end carries no name, unlike the start, so the entry has to be found by key and type
    // alone.
    Sim::EmitClientAlarm(Alarm(type, "{dev-4}#1", "pid-D", false));
    QVERIFY(!Listener()->HasCameraAlarm(&camera, static_cast<AlarmType>(type)));
}

void TestStreamPlayWindowAlarmListener::linkedCameraTypes_keyFromTheLinkedCamera()
{
    calyxdesk::ICamera* pGate = Sim::FindCamera(1);
    QSignalSpy spy(Listener(), &CStreamPlayWindowAlarmListener::SignalUpdateAlarmState);
    // The event's own channel is ignored for these types.
    Tessarel::ClientAlarmEventData data = Alarm(802, "{elsewhere}", "pid-Z", true, QStringLiteral("Linked"));
    // Camera 1 supplies the key, so {elsewhere} and pid-Z must not appear in the signal. Camera 2
    // shares the plugin ID pid-A and must still report nothing.
    data.uLinkCameraID = 1;
    Sim::EmitClientAlarm(data);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().at(0).value<std::string>(), std::string("{dev-1}#1"));
    QCOMPARE(spy.first().at(1).value<std::string>(), std::string("pid-A"));
    QCOMPARE(TypesOf(AlarmsOf(pGate)), QList<int>{802});
    QVERIFY(AlarmsOf(Sim::FindCamera(2)).isEmpty());

    // The same event is sent again with only the start flag changed. The linked camera has to stay
    // set, because the end finds its key through it as well.
    data.bAlarmStart = false;
    Sim::EmitClientAlarm(data);
    QVERIFY(AlarmsOf(pGate).isEmpty());
}

void TestStreamPlayWindowAlarmListener::emptyChannelGUID_isAKey()
{
    CKeyCamera camera(14, "", "pid-E");
    QSignalSpy spy(Listener(), &CStreamPlayWindowAlarmListener::SignalUpdateAlarmState);
    Sim::EmitClientAlarm(Alarm(2, "", "pid-E", true));
    QCOMPARE(spy.count(), 1);
    QVERIFY(spy.first().at(0).value<std::string>().empty());
    QCOMPARE(TypesOf(AlarmsOf(&camera)), QList<int>{2});
    Sim::EmitClientAlarm(Alarm(2, "", "pid-E", false));
    QVERIFY(AlarmsOf(&camera).isEmpty());
}

// Each of the first two cameras differs from the event in one member only, so matching on a single
// member would make one of them report the alarm.
void TestStreamPlayWindowAlarmListener::keys_compareBothMembers()
{
    CKeyCamera sameGUIDOtherPID(15, "{dev-5}#1", "pid-other");
    CKeyCamera otherGUIDSamePID(16, "{dev-5}#2", "pid-F");
    CKeyCamera exact(17, "{dev-5}#1", "pid-F");
    Sim::EmitClientAlarm(Alarm(901, "{dev-5}#1", "pid-F", true));
    QCOMPARE(TypesOf(AlarmsOf(&exact)), QList<int>{901});
    QVERIFY(AlarmsOf(&sameGUIDOtherPID).isEmpty());
    QVERIFY(AlarmsOf(&otherGUIDSamePID).isEmpty());
    Sim::EmitClientAlarm(Alarm(901, "{dev-5}#1", "pid-F", false));
}

void TestStreamPlayWindowAlarmListener::getCameraAlarms_invalidCamera()
{
    CKeyCamera noID(-1, "{dev-6}#1", "pid-G");
    // Starts an alarm under the exact key of noID, so the refusals below come from its ID of -1
    // and not from a lack of alarms.
    Sim::EmitClientAlarm(Alarm(3, "{dev-6}#1", "pid-G", true));
    // The list is filled beforehand to show that it is emptied even when the call returns false;
    // callers never see old entries.
    QList<QVariant> alarms = {QVariant(1), QVariant(2)};
    QVERIFY(!Listener()->GetCameraAlarms(nullptr, alarms));
    QVERIFY(alarms.isEmpty());
    alarms = {QVariant(1)};
    QVERIFY(!Listener()->GetCameraAlarms(&noID, alarms));
    QVERIFY(alarms.isEmpty());
    QVERIFY(!Listener()->HasCameraAlarm(nullptr, static_cast<AlarmType>(3)));
    QVERIFY(!Listener()->HasCameraAlarm(&noID, static_cast<AlarmType>(3)));

    // A camera without alarms: true and an empty list.
    CKeyCamera quiet(18, "{dev-6}#9", "pid-G");
    alarms = {QVariant(1)};
    QVERIFY(Listener()->GetCameraAlarms(&quiet, alarms));
    QVERIFY(alarms.isEmpty());
    Sim::EmitClientAlarm(Alarm(3, "{dev-6}#1", "pid-G", false));
}

void TestStreamPlayWindowAlarmListener::fromAnotherThread_arrivesOnTheGuiThread()
{
    CKeyCamera camera(19, "{dev-7}#1", "pid-H");
    QThread* pReceiverThread = nullptr;
    QMetaObject::Connection connection =
        connect(Listener(), &CStreamPlayWindowAlarmListener::SignalUpdateAlarmState, this,
                [&pReceiverThread] { pReceiverThread = QThread::currentThread(); }, Qt::DirectConnection);
    QSignalSpy spy(Listener(), &CStreamPlayWindowAlarmListener::SignalUpdateAlarmState);
    QThread* pSender = QThread::create([] { Sim::EmitClientAlarm(Alarm(100010, "{dev-7}#1", "pid-H", true)); });
    pSender->start();
    QVERIFY(pSender->wait(10000));
    delete pSender;
    // Waiting for the sender blocks this thread, so the event loop has to run before the alarm can
    // arrive; QTRY_COMPARE does that. The lambda was connected before the spy, so pReceiverThread
    // is set by the time the count reaches 1.
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(pReceiverThread, QThread::currentThread());
    QCOMPARE(TypesOf(AlarmsOf(&camera)), QList<int>{100010});
    // The lambda holds a reference to a local variable, so it must be disconnected before this
    // function returns.
    disconnect(connection);
}

// Supplies main() and the application object. The .moc include after it is needed because a class
// with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestStreamPlayWindowAlarmListener)
#include "tst_StreamPlayWindowAlarmListener.moc"
