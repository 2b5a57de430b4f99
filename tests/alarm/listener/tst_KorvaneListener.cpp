/*
 * Feeds simulated host alarm events to the listener singleton and checks what its signal hands on.
 * CIDAlarm builds a baseline event that passes the listener's filter; a test changes a few fields,
 * emits it and reads the copies a CReceiver took during the emission. The listener and the
 * simulated device are shared by all tests, so init puts the device state back and receivers live
 * only inside a test. The live count of the event class has to return to 0, which shows that each
 * event was freed exactly once.
 */
#include "KorvaneGlobal.h"
#include "listener/CIDAlarmInfoEvent.h"
#include "listener/CIDAlarmInfoEventTesting.h"
#include "listener/KorvaneListener.h"

#include <SiteBuilder.h>
#include <calyxdesk/Simulation.h>
#include <corvel/Simulation.h>
#include <tessarel/PublicClientController.h>
#include <tessarel/Simulation.h>

#include <QThread>
#include <QtTest>

#include <thread>

using namespace KorvanePlugin;
namespace Sim = Tessarel::Simulation;

namespace {

// The first three fields set are the ones the filter test varies, so all three must hold for an
// alarm to pass. Region 2 stands for zone 3, because regions count from 0.
Tessarel::ClientAlarmEventData CIDAlarm(const std::string& strCode = "1103")
{
    Tessarel::ClientAlarmEventData data;
    data.bFirstCIDAlarmStatus = true;
    data.iAlarmType = 1600;
    data.bPulse = true;
    data.tPulseTime = 1700000000;
    data.strDeviceGUID = "{HOST-1}";
    data.strAddress = "192.0.2.11";
    data.strDeviceName = "Panel";
    data.strCIDCode = strCode;
    data.uUserType = 2;
    data.strUserName = "installer";
    data.strRegionGUID = "{ZONE-3}";
    data.uRegionNo = 2;
    data.uSubSysNo = 1;
    data.strChannelGUID = "17";
    return data;
}

// What a receiver sees of each event during the emission.
struct Seen
{
    // Kept only to compare identities. The event is freed once the emission is over, so this
    // pointer must not be followed afterwards; whatever a test needs is copied into the other
    // fields.
    QObject* pEvent = nullptr;
    CIDAlarmRecord record;
    AlarmLinkageRecord linkage;
    std::string strCIDCode;
    Qt::HANDLE thread = nullptr;
};

// Copies what it needs while the event is still alive. Passing this as the connection's context
// ends the connection with the receiver, so a receiver from one test cannot be called during the
// next.
class CReceiver : public QObject
{
public:
    CReceiver()
    {
        connect(CKorvaneListener::Instance(), &CKorvaneListener::SignalAlarmInfoEvent, this, [this](QObject* p) {
            Seen seen;
            seen.pEvent = p;
            seen.thread = QThread::currentThreadId();
            // A null or foreign object fails the cast but is still appended with default fields,
            // so the size of lstSeen counts emissions and not just well-typed events.
            if (auto* pEvent = qobject_cast<CCIDAlarmInfoEvent*>(p)) {
                seen.record = pEvent->GetAlarmRecord();
                seen.linkage = pEvent->GetLinkageRecord();
                seen.strCIDCode = pEvent->GetCIDCode();
                iLiveDuringCall = CCIDAlarmInfoEvent::LiveCount();
            }
            lstSeen << seen;
        });
    }
    QList<Seen> lstSeen;
    // Stays -1 until an event of the expected type arrives; each later event overwrites it, so it
    // describes the last one.
    int iLiveDuringCall = -1;
};

} // namespace

class TestKorvaneListener : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void onlyFirstCIDPulsesOfType1600Pass_data();
    void onlyFirstCIDPulsesOfType1600Pass();
    void recordCarriesTheEventFields_data();
    void recordCarriesTheEventFields();
    void linkageFollowsTheDevice_data();
    void linkageFollowsTheDevice();
    void everyEventIsFreedOnceWhateverTheReceivers();
    void allocationFailureDropsOneAlarmWithAnErrorLine();
    void alarmFromAnotherThreadArrivesOnTheGuiThread();
    void urlSignalIsRelayed();
};

void TestKorvaneListener::initTestCase()
{
    // The site must be loaded before alarms are emitted, since the linkage tests look up {HOST-1}
    // in it. The listener is then fetched on the main thread, before any test starts a thread of
    // its own.
    QVERIFY(CSiteBuilder().AlarmHost("1234", "{HOST-1}", 4, "Panel", "192.0.2.11").Load());
    CKorvaneListener::Instance();
}

void TestKorvaneListener::init()
{
    // Runs before every data row. The "device not usable" row leaves the state at -1, which would
    // otherwise unlink the device for whatever runs next.
    if (auto* pDevice = Sim::FindDevice("{HOST-1}"))
        pDevice->SetState(0);
}

void TestKorvaneListener::onlyFirstCIDPulsesOfType1600Pass_data()
{
    QTest::addColumn<bool>("firstCID");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("pulse");
    QTest::addColumn<bool>("passes");
    // The first row meets all three conditions, the next three each break one, and the last breaks
    // two.
    QTest::newRow("CID pulse") << true << 1600 << true << true;
    QTest::newRow("not a pulse") << true << 1600 << false << false;
    QTest::newRow("not the first CID status") << false << 1600 << true << false;
    QTest::newRow("other type") << true << 1601 << true << false;
    QTest::newRow("other type, not first") << false << 100 << true << false;
}

void TestKorvaneListener::onlyFirstCIDPulsesOfType1600Pass()
{
    QFETCH(bool, firstCID);
    QFETCH(int, type);
    QFETCH(bool, pulse);
    QFETCH(bool, passes);
    CReceiver receiver;
    Tessarel::ClientAlarmEventData data = CIDAlarm();
    data.bFirstCIDAlarmStatus = firstCID;
    data.iAlarmType = type;
    data.bPulse = pulse;
    Sim::EmitClientAlarm(data);
    // Read straight after the emission without running an event loop: on the same thread the
    // listener must deliver synchronously.
    QCOMPARE(receiver.lstSeen.size(), passes ? 1 : 0);

    // An object that is not a host alarm event is ignored.
    QObject stranger;
    emit CPublicClientController::Instance()->SignalClientAlarmEvent(&stranger);
    emit CPublicClientController::Instance()->SignalClientAlarmEvent(nullptr);
    QCOMPARE(receiver.lstSeen.size(), passes ? 1 : 0);
}

void TestKorvaneListener::recordCarriesTheEventFields_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<uint>("region");
    QTest::addColumn<uint>("subSys");
    QTest::addColumn<int>("category");
    QTest::newRow("alarm code, zone 3, P1") << "1103" << 2u << 1u << int(CIDReportFilter::CategoryAlarm);
    QTest::newRow("recover code") << "3110" << 0u << 0u << int(CIDReportFilter::CategoryRecover);
    QTest::newRow("named, uncategorised") << "1408" << 2u << 1u << 0;
    // A code that is not a number gets category 0, as an uncategorised one does, and its text must
    // still arrive unchanged.
    QTest::newRow("not a number") << "12ab" << 2u << 1u << 0;
    // uint(-1), that is 4294967295, marks a missing zone or partition and has to pass through as
    // it is, not turn into 0.
    QTest::newRow("no zone, no partition") << "1401" << uint(-1) << uint(-1) << int(CIDReportFilter::CategoryOperation);
}

void TestKorvaneListener::recordCarriesTheEventFields()
{
    QFETCH(QString, code);
    QFETCH(uint, region);
    QFETCH(uint, subSys);
    QFETCH(int, category);
    CReceiver receiver;
    Tessarel::ClientAlarmEventData data = CIDAlarm(code.toStdString());
    data.uRegionNo = region;
    data.uSubSysNo = subSys;
    Sim::EmitClientAlarm(data);
    QCOMPARE(receiver.lstSeen.size(), 1);
    const CIDAlarmRecord& r = receiver.lstSeen.at(0).record;
    QCOMPARE(r.m_i64PulseTime, int64_t(1700000000));
    QCOMPARE(r.m_strDeviceGUID, std::string("{HOST-1}"));
    QCOMPARE(r.m_strAddress, QStringLiteral("192.0.2.11"));
    QCOMPARE(r.m_strDeviceName, QStringLiteral("Panel"));
    QCOMPARE(r.m_strCIDCode, code);
    QCOMPARE(r.m_uUserType, 2u);
    QCOMPARE(r.m_strUserName, QStringLiteral("installer"));
    QCOMPARE(r.m_strRegionGUID, std::string("{ZONE-3}"));
    QCOMPARE(r.m_uRegionNo, region);
    QCOMPARE(r.m_uSubSysNo, subSys);
    QCOMPARE(r.m_strChannelGUID, std::string("17"));
    QCOMPARE(int(r.m_eCategory), category);
    QVERIFY(!r.m_bProcessed);
    QCOMPARE(receiver.lstSeen.at(0).strCIDCode, code.toStdString());
}

void TestKorvaneListener::linkageFollowsTheDevice_data()
{
    QTest::addColumn<QString>("guid");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("linked");   // first bool
    QTest::addColumn<bool>("allFlags"); // the four flags
    QTest::addColumn<int>("filledWith"); // event type the device was asked with, -1 none
    QTest::newRow("known device, CID code") << "{HOST-1}" << 0 << "1103" << true << true << -1;
    // Without a code the device itself is asked for its linkage. The record is then linked, but
    // the four flags are not all set.
    QTest::newRow("known device, empty code") << "{HOST-1}" << 0 << "" << true << false << 16;
    QTest::newRow("device not usable") << "{HOST-1}" << -1 << "1103" << false << false << -1;
    QTest::newRow("unknown device") << "{NOPE}" << 0 << "1103" << false << false << -1;
    QTest::newRow("no device GUID") << "" << 0 << "1103" << false << false << -1;
}

void TestKorvaneListener::linkageFollowsTheDevice()
{
    QFETCH(QString, guid);
    QFETCH(int, state);
    QFETCH(QString, code);
    QFETCH(bool, linked);
    QFETCH(bool, allFlags);
    QFETCH(int, filledWith);
    calyxdesk::Simulation::CSimDevice* pDevice = Sim::FindDevice("{HOST-1}");
    QVERIFY(pDevice != nullptr);
    pDevice->SetState(state);
    // The device remembers the last event type it was asked with. Rows that expect no question
    // therefore compare with the value from before the emission, which may be one left by an
    // earlier row.
    const int iFillsBefore = pDevice->LastLinkageEventType();

    CReceiver receiver;
    Tessarel::ClientAlarmEventData data = CIDAlarm(code.toStdString());
    data.strDeviceGUID = guid.toStdString();
    Sim::EmitClientAlarm(data);
    QCOMPARE(receiver.lstSeen.size(), 1); // the alarm passes whatever the device
    const AlarmLinkageRecord& l = receiver.lstSeen.at(0).linkage;
    QCOMPARE(l.bLinkage, linked);
    // Compares the four flags as one conjunction: true needs all of them, while false only says
    // that at least one is off.
    QCOMPARE(l.bShowVideo && l.bPopupMap && l.bSound && l.bMail, allFlags);
    QCOMPARE(l.iLinkCameraID, -1);
    QCOMPARE(l.iLinkOutput, -1);
    QVERIFY(!l.bUpload);
    if (filledWith >= 0)
        QCOMPARE(pDevice->LastLinkageEventType(), filledWith);
    else
        QCOMPARE(pDevice->LastLinkageEventType(), iFillsBefore);
}

void TestKorvaneListener::everyEventIsFreedOnceWhateverTheReceivers()
{
    QCOMPARE(CCIDAlarmInfoEvent::LiveCount(), 0);
    {
        CReceiver first;
        CReceiver second;
        Sim::EmitClientAlarm(CIDAlarm("1103"));
        Sim::EmitClientAlarm(CIDAlarm("1110"));
        QCOMPARE(first.lstSeen.size(), 2);
        QCOMPARE(second.lstSeen.size(), 2);
        // Both receivers saw the same live event; two alarms are two events.
        QCOMPARE(first.lstSeen.at(0).pEvent, second.lstSeen.at(0).pEvent);
        // The value comes from the second alarm. 1 means that the event of the first alarm was
        // gone before the second one was delivered.
        QCOMPARE(first.iLiveDuringCall, 1);
        QCOMPARE(second.lstSeen.at(1).record.m_strCIDCode, QStringLiteral("1110"));
        // A destructor run twice would take the count below zero.
        QCOMPARE(CCIDAlarmInfoEvent::LiveCount(), 0);
    }
    // No receiver at all: still freed.
    Sim::EmitClientAlarm(CIDAlarm());
    QCOMPARE(CCIDAlarmInfoEvent::LiveCount(), 0);
}

void TestKorvaneListener::allocationFailureDropsOneAlarmWithAnErrorLine()
{
    Corvel::Simulation::LogRecorder log;
    CReceiver receiver;
    // Arms a single failure: alarm 1103 is lost, while 1110 further down must get through.
    Testing::FailNextEventAllocations(1);
    Sim::EmitClientAlarm(CIDAlarm("1103")); // must not throw out of the slot
    QCOMPARE(receiver.lstSeen.size(), 0);
    const auto errors = log.Entries("ERROR");
    QCOMPARE(int(errors.size()), 1);
    QCOMPARE(errors.front().tag, std::string(kLogTag));
    QVERIFY2(errors.front().message.find("bad allocation") != std::string::npos, errors.front().message.c_str());

    Sim::EmitClientAlarm(CIDAlarm("1110"));
    QCOMPARE(receiver.lstSeen.size(), 1);
    QCOMPARE(receiver.lstSeen.at(0).record.m_strCIDCode, QStringLiteral("1110"));
    QCOMPARE(CCIDAlarmInfoEvent::LiveCount(), 0);
}

void TestKorvaneListener::alarmFromAnotherThreadArrivesOnTheGuiThread()
{
    CReceiver receiver;
    std::thread host([] {
        for (int i = 0; i < 5; ++i)
            Sim::EmitClientAlarm(CIDAlarm(std::to_string(1100 + i)));
    });
    // After the join all five alarms are emitted but may still be queued for this thread. The
    // retrying compare below runs the event loop that delivers them.
    host.join();
    QTRY_COMPARE(receiver.lstSeen.size(), 5);
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(receiver.lstSeen.at(i).thread, QThread::currentThreadId());
        // Emission order is kept across the threads: entry 3 must carry 1103.
        QCOMPARE(receiver.lstSeen.at(i).record.m_strCIDCode, QString::number(1100 + i));
    }
    // Retried because the last event may be freed only after its receivers have returned.
    QTRY_COMPARE(CCIDAlarmInfoEvent::LiveCount(), 0);
}

void TestKorvaneListener::urlSignalIsRelayed()
{
    QSignalSpy spy(CKorvaneListener::Instance(), &CKorvaneListener::SignalClientAlarmEventUrl);
    // The three numbers differ, so arguments swapped on the way would show.
    emit CPublicClientController::Instance()->SignalClientAlarmEventUrl(7, 8, 9, QStringLiteral("rtsp://x"),
                                                                        time_t(1700000000));
    QCOMPARE(spy.count(), 1);
    const QList<QVariant> args = spy.at(0);
    QCOMPARE(args.at(0).toUInt(), 7u);
    QCOMPARE(args.at(2).toUInt(), 9u);
    QCOMPARE(args.at(3).toString(), QStringLiteral("rtsp://x"));
    QCOMPARE(args.at(4).value<time_t>(), time_t(1700000000));
}

// The test class is declared in a .cpp file, so the generated moc code has to be included after
// it.
QTEST_MAIN(TestKorvaneListener)
#include "tst_KorvaneListener.moc"
