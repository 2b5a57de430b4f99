/*
 * Brings up the site, the database and the log service for live tests, and sends alarms through
 * the simulated host. Emit turns an Alarm into event data and hands it over; LoggedRows first
 * waits for the log worker, then counts the stored rows.
 */
#include "LiveTestSupport.h"

#include "logical/Log/KorvaneLog.h"

#include <tessarel/Simulation.h>

namespace LiveTest {

namespace {

// Zone 2 (region 1) of the host has a camera; the others have none.
const char kSite[] = R"({
  "alarmHosts": [ { "account": "1234", "guid": "{HOST-1}", "name": "Warehouse Panel",
                    "address": "192.0.2.11", "zones": 4 } ],
  "cameras": [ { "id": 1, "name": "Bay", "deviceCategory": 101, "deviceGuid": "{NVR-1}",
                 "deviceName": "NVR", "channel": 1, "links": [ { "alarmHost": "1234", "region": 1 } ] } ] })";

} // namespace

// The log service starts last, once its database is open; after a failed step it is not started.
bool Start(KorvaneTest::CAlarmDbFixture& db)
{
    if (!Tessarel::Simulation::LoadSite(QByteArray(kSite)))
        return false;
    Tessarel::Simulation::SetWidgetsShown(false);
    if (!db.Create())
        return false;
    KorvanePlugin::CKorvaneLog::Init();
    return true;
}

void Stop()
{
    KorvanePlugin::CKorvaneLog::Uninit();
}

// The fixed device fields repeat the panel in kSite, so change them together.
Tessarel::ClientAlarmEventData Alarm::Data() const
{
    Tessarel::ClientAlarmEventData data;
    data.bFirstCIDAlarmStatus = true;
    data.iAlarmType = 1600;
    data.bPulse = true;
    data.tPulseTime = i64Time;
    data.strDeviceGUID = kHostGUID;
    data.strAddress = "192.0.2.11";
    data.strDeviceName = "Warehouse Panel";
    data.strCIDCode = strCode;
    data.uUserType = uUserType;
    data.strUserName = strUserName;
    data.uRegionNo = uRegion;
    data.uSubSysNo = uSubSys;
    data.strChannelGUID = strChannel;
    return data;
}

void Emit(const Alarm& alarm)
{
    Tessarel::Simulation::EmitClientAlarm(alarm.Data());
}

int64_t LoggedRows(const std::string& strWhere)
{
    // The empty task is a barrier: tasks queued earlier are done by then. -1 means a timeout here
    // or a failed query below.
    if (!KorvaneTest::RunOnWorker())
        return -1;
    return KorvaneTest::CAlarmDbFixture::QueryInt("SELECT count(*) FROM ProcessAlarmLog WHERE " + strWhere);
}

} // namespace LiveTest
