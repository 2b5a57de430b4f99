#pragma once
// Shared by the live-list tests: a site with one alarm host, the module's
// database in a temporary directory with the log worker running, and alarms
// emitted as the host emits them.

#include "AlarmDbFixture.h"

#include <tessarel/ClientAlarmEventPool.h>

#include <QString>

#include <cstdint>
#include <string>

namespace LiveTest {

constexpr const char* kHostGUID = "{HOST-1}";
constexpr int64_t kT0 = 1700000000;

// Site, database and log service; false if any part failed.
bool Start(KorvaneTest::CAlarmDbFixture& db);
void Stop();

struct Alarm
{
    std::string strCode = "1103";
    int64_t i64Time = kT0;
    unsigned int uRegion = 2;  // zone 3
    unsigned int uSubSys = 1;
    unsigned int uUserType = 1;
    std::string strUserName = "keypad";
    std::string strChannel = "0";

    Tessarel::ClientAlarmEventData Data() const;
};

// Through the host controller's signal, on this thread.
void Emit(const Alarm& alarm);

// Rows of the alarm log matching the SQL condition, once the worker has run
// everything queued before the call.
int64_t LoggedRows(const std::string& strWhere = "1");

} // namespace LiveTest
