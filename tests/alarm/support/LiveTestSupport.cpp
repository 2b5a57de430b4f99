/*
 * Prepares the site, database and log worker for the live-list tests, turns an Alarm into the
 * host's event and counts the rows that reach the log. Start must return true before Emit or
 * LoggedRows is used, and Stop ends the log service it began.
 */
#include "LiveTestSupport.h"

#include "logical/Log/KorvaneLog.h"

#include <SiteBuilder.h>
#include <tessarel/Simulation.h>

namespace LiveTest {

bool Start(KorvaneTest::CAlarmDbFixture& db)
{
    // Zone 2 (region 1) of the host has a camera; the others have none.
    CSiteBuilder site;
    site.AlarmHost("1234", kHostGUID, 4, "Warehouse Panel", "192.0.2.11")
        .Camera(1, "Bay", 101).OnDevice("{NVR-1}", 1).DeviceName("NVR").LinkedTo("1234", 1);
    if (!site.Load())
        return false;
    Tessarel::Simulation::SetWidgetsShown(false);
    if (!db.Create())
        return false;
    // Comes last because the log service opens the database as soon as it starts.
    KorvanePlugin::CKorvaneLog::Init();
    return true;
}

void Stop()
{
    KorvanePlugin::CKorvaneLog::Uninit();
}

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
    // Rows are written on the worker, so its queue is drained before counting. A result of -1
    // means a failure here or in the query, never an empty log.
    if (!KorvaneTest::RunOnWorker())
        return -1;
    return KorvaneTest::CAlarmDbFixture::QueryInt("SELECT count(*) FROM ProcessAlarmLog WHERE " + strWhere);
}

} // namespace LiveTest
