/*
 * Turns Contact ID messages into client alarm events and emits them from two independent timers.
 * LoadReplay prepares a file's events ahead of time, and StartReplay sends them one a tick,
 * stamping each as it goes out. StartRandom draws messages from the site's hosts and the code
 * catalogue and measures what it owes against a clock instead of counting ticks, so late ticks are
 * made up for. Both roads build their events in ToEventData.
 */
#include "AlarmSource.h"

#include "logical/CIDReportFilter.h"

#include <corvel/TimeUtil.h>
#include <tessarel/Simulation.h>

#include <QTextStream>

namespace {

constexpr int kCIDAlarmType = 1600;
constexpr unsigned int kNone = static_cast<unsigned int>(-1);
constexpr unsigned int kPanelUserType = 3; // the panel reports as the system
// GUI time one generator tick may take; what it owes beyond waits for the
// next tick, so timers and the page's own events still get their turn.
constexpr qint64 kTickBudgetNs = 10 * 1000 * 1000;
// A backlog of more than this many milliseconds of alarms: the rate is out of reach.
constexpr int64_t kBehindMs = 250;

} // namespace

CAlarmSource::CAlarmSource(QObject* pParent) : QObject(pParent), m_rng(std::random_device{}())
{
    connect(&m_replayTimer, &QTimer::timeout, this, &CAlarmSource::OnReplayTick);
    connect(&m_randomTimer, &QTimer::timeout, this, &CAlarmSource::OnRandomTick);
}

bool CAlarmSource::LoadReplay(const QString& strPath, QTextStream& errors, QString& strError)
{
    QVector<ContactIdMessage> messages;
    if (!CContactIdReader::ReadFile(strPath, messages, errors, strError))
        return false;
    // Reached only after the file was read, so a failed load keeps the earlier replay.
    m_vecReplay.clear();
    m_vecReplay.reserve(static_cast<size_t>(messages.size()));
    Tessarel::Simulation::AlarmHostSetup host;
    for (const ContactIdMessage& message : messages) {
        if (!Tessarel::Simulation::FindAlarmHostByAccount(message.strAccount.toStdString(), host)) {
            errors << strPath << ':' << message.iLine << ": account " << message.strAccount
                   << " is no alarm host of the site: " << CContactIdReader::Compose(message) << '\n';
            continue;
        }
        m_vecReplay.push_back(ToEventData(host, message, 0));
    }
    errors.flush();
    return true;
}

Tessarel::ClientAlarmEventData CAlarmSource::ToEventData(const Tessarel::Simulation::AlarmHostSetup& host,
                                                         const ContactIdMessage& message, int64_t tPulse)
{
    Tessarel::ClientAlarmEventData data;
    data.bFirstCIDAlarmStatus = true;
    data.iAlarmType = kCIDAlarmType;
    data.bPulse = true;
    data.tPulseTime = tPulse;
    data.strDeviceGUID = host.strGUID;
    data.strAddress = host.strAddress;
    data.strDeviceName = host.strName;
    data.strCIDCode = message.CIDCode().toStdString();
    data.uUserType = kPanelUserType;
    // Regions count from 0 and zones from 1: zone 1 is region 0, and zone 0, meaning none, becomes
    // kNone, the largest unsigned value.
    data.uRegionNo = message.iZone == 0 ? kNone : static_cast<unsigned int>(message.iZone - 1);
    data.uSubSysNo = static_cast<unsigned int>(message.iGroup);
    return data;
}

void CAlarmSource::StartReplay(int iIntervalMs)
{
    m_iNextReplay = 0;
    m_iReplaySent = 0;
    m_replayTimer.start(qMax(0, iIntervalMs));
}

void CAlarmSource::OnReplayTick()
{
    if (m_iNextReplay < ReplayCount()) {
        Tessarel::ClientAlarmEventData& data = m_vecReplay[static_cast<size_t>(m_iNextReplay++)];
        data.tPulseTime = Corvel::TimeUtil::Now();
        Tessarel::Simulation::EmitClientAlarm(data);
        ++m_iReplaySent;
    }
    // Not an else: the end is signalled in the tick that sent the last event, and an empty replay
    // ends on its first tick. The timer is stopped before the signal, so a slot may start the
    // replay again.
    if (m_iNextReplay >= ReplayCount()) {
        m_replayTimer.stop();
        emit SignalReplayFinished();
    }
}

void CAlarmSource::StartRandom(int iPerSecond)
{
    if (iPerSecond <= 0)
        return;
    m_vecHosts = Tessarel::Simulation::AlarmHosts();
    if (m_vecHosts.empty())
        return;
    m_iPerSecond = iPerSecond;
    m_i64RandomSent = 0;
    m_bBehindReported = false;
    m_randomClock.start();
    // Up to 100 ticks a second; each sends what the rate owes by then.
    m_randomTimer.start(qMax(10, 1000 / iPerSecond));
}

void CAlarmSource::OnRandomTick()
{
    const std::vector<int>& codes = KorvanePlugin::CatalogueCodes();
    // With an empty list the size() - 1 used to pick an index below would wrap round.
    if (m_vecHosts.empty() || codes.empty())
        return;
    // Due since the start, not since the last tick: 300 a second after 1500 ms makes 450.
    const int64_t i64Due = m_randomClock.elapsed() * m_iPerSecond / 1000;
    QElapsedTimer budget;
    budget.start();
    // The budget is checked before each alarm, so one slow alarm can overrun it. What is left
    // stays owed, as only sent alarms are counted.
    for (; m_i64RandomSent < i64Due && budget.nsecsElapsed() < kTickBudgetNs; ++m_i64RandomSent) {
        const auto& host = m_vecHosts[std::uniform_int_distribution<size_t>(0, m_vecHosts.size() - 1)(m_rng)];
        const int iCode = codes[std::uniform_int_distribution<size_t>(0, codes.size() - 1)(m_rng)];
        ContactIdMessage message;
        message.iQualifier = iCode / 1000;
        message.iEventCode = iCode % 1000;
        message.iGroup = std::uniform_int_distribution<int>(1, 4)(m_rng);
        message.iZone = host.iZoneCount > 0 ? std::uniform_int_distribution<int>(1, host.iZoneCount)(m_rng) : 0;
        Tessarel::Simulation::EmitClientAlarm(ToEventData(host, message, Corvel::TimeUtil::Now()));
    }
    // Compared in alarms times 1000 to avoid a rounding division: at 200 a second the backlog must
    // pass 50 alarms.
    if (!m_bBehindReported && (i64Due - m_i64RandomSent) * 1000 > kBehindMs * m_iPerSecond) {
        m_bBehindReported = true;
        emit SignalFallingBehind(static_cast<int>(m_i64RandomSent * 1000 / qMax<qint64>(1, m_randomClock.elapsed())));
    }
}

int64_t CAlarmSource::RandomBehind() const
{
    if (m_iPerSecond <= 0 || !m_randomClock.isValid())
        return 0;
    // Reads the clock anew, so the figure can grow between two ticks.
    return qMax<int64_t>(0, m_randomClock.elapsed() * m_iPerSecond / 1000 - m_i64RandomSent);
}
