/*
 * Tracks which alarms are active on which channel and answers queries for a camera. Each incoming
 * event is matched to a rule by its type, which decides whether it is recorded and where its
 * channel key comes from. A start stores an entry, an end removes it, and a signal then reports
 * the change. Queries build the same kind of key from the camera, so an alarm is found only when
 * both channel GUID and plugin id match.
 */
#include "StreamPlayWindowAlarmListener.h"

#include <calyxdesk/ICamera.h>
#include <tessarel/ClientAlarmEventPool.h>
#include <tessarel/PublicClientController.h>

#include <array>
#include <unordered_map>

namespace CalyxPlayWindow {

namespace {

using calyxdesk::Alarm::AlarmType;

constexpr unsigned int kNoCamera = static_cast<unsigned int>(-1);

// How an alarm type is recorded: where its key comes from, and whether
// GetCameraAlarms reports it.
enum class Rule {
    None,          // not recorded
    LinkedCamera,  // key from the event's linked camera, reported
    Event,         // key from the event, reported
    EventUnlisted, // key from the event, not reported
    EventTypeOnly, // key from the event, type kept alone, not reported
};

// Both ends are included; a single type is written twice, as in {6, 6}.
struct TypeRange
{
    int iFirst;
    int iLast;
};

// Built once, on first use. Ranges are expanded to one entry per type, so {100004, 100018} makes
// 15 entries and a lookup is a single find. Were a type listed twice, the later rule would win.
const std::unordered_map<int, Rule>& Rules()
{
    static const std::unordered_map<int, Rule> s_rules = [] {
        std::unordered_map<int, Rule> rules;
        auto add = [&rules](std::initializer_list<TypeRange> ranges, Rule rule) {
            for (const TypeRange& range : ranges)
                for (int iType = range.iFirst; iType <= range.iLast; ++iType)
                    rules[iType] = rule;
        };
        add({{0, 0}, {802, 803}}, Rule::LinkedCamera);
        add({{2, 3}, {6, 6}, {801, 801}, {901, 901}, {904, 904}, {1001, 1001}, {1101, 1102}, {1201, 1203},
             {100001, 100001}, {100004, 100018}, {100020, 100025}, {100029, 100038}, {100041, 100042},
             {100101, 100104}, {100201, 100202}, {100301, 100303}, {100401, 100407}, {100409, 100411}},
            Rule::Event);
        add({{1103, 1110}, {100039, 100039}, {100106, 100109}, {100111, 100113}, {100501, 100502},
             {100507, 100509}},
            Rule::EventUnlisted);
        add({{18, 18}, {100040, 100040}, {100110, 100110}, {100503, 100506}, {100700, 100700}, {100801, 100803},
             {100901, 100902}},
            Rule::EventTypeOnly);
        return rules;
    }();
    return s_rules;
}

Rule RuleOf(int iType)
{
    const auto it = Rules().find(iType);
    return it == Rules().end() ? Rule::None : it->second;
}

// Accepted but never recorded.
bool IsAcceptedWithoutRule(int iType)
{
    return iType == 100002 || iType == 100003;
}

// The order in which GetCameraAlarms reports a camera's alarms.
constexpr std::array<int, 68> kReportOrder = {
    3,      2,      6,      0,      801,    802,    803,    1201,   1202,   1203,   1101,   1001,
    901,    904,    1102,   100005, 100006, 100007, 100008, 100009, 100010, 100011, 100012, 100013,
    100014, 100015, 100016, 100017, 100018, 100020, 100021, 100022, 100023, 100024, 100041, 100042,
    100025, 100029, 100030, 100031, 100032, 100033, 100034, 100035, 100036, 100037, 100038, 100201,
    100202, 100301, 100302, 100303, 100401, 100402, 100403, 100404, 100405, 100406, 100407, 100409,
    100410, 100411, 100001, 100004, 100101, 100102, 100104, 100103};

} // namespace

CStreamPlayWindowAlarmListener::CStreamPlayWindowAlarmListener() : QObject(nullptr)
{
    qRegisterMetaType<AlarmParam>("CalyxPlayWindow::AlarmParam");
    // The signal's strings, for queued receivers and spies: one type, two names.
    QMetaType::registerTypedef("calyxdesk::StrGUID", qRegisterMetaType<std::string>("std::string"));
    qRegisterMetaType<calyxdesk::Alarm::AlarmType>("calyxdesk::Alarm::AlarmType");
    connect(CPublicClientController::Instance(), &CPublicClientController::SignalClientAlarmEvent, this,
            &CStreamPlayWindowAlarmListener::OnClientAlarmEvent);
}

CStreamPlayWindowAlarmListener::~CStreamPlayWindowAlarmListener() = default;

bool CStreamPlayWindowAlarmListener::IsAcceptedAlarmType(const calyxdesk::Alarm::AlarmType& enumAlarmType) const
{
    // 100002 and 100003 pass here, yet OnClientAlarmEvent drops them because their rule is None.
    return RuleOf(enumAlarmType) != Rule::None || IsAcceptedWithoutRule(enumAlarmType);
}

bool CStreamPlayWindowAlarmListener::IsIgnoredAlarmType(calyxdesk::Alarm::AlarmType enumAlarmType)
{
    return !IsAcceptedAlarmType(enumAlarmType);
}

// The camera must not be null; callers check that first.
AlarmChannelKey CStreamPlayWindowAlarmListener::KeyOfCamera(calyxdesk::ICamera* pCamera)
{
    return {pCamera->GetChannelGUID(), pCamera->GetPluginID()};
}

void CStreamPlayWindowAlarmListener::OnClientAlarmEvent(QObject* pEvent)
{
    // The cast gives null for a null pointer and for an object of another class, so both are
    // dropped below. Pulses are dropped there too, before they can touch the map or reach the
    // signal.
    const auto* pAlarm = qobject_cast<const Tessarel::CClientAlarmEventPool*>(pEvent);
    if (pAlarm == nullptr || pAlarm->GetCameraID() == kNoCamera || pAlarm->IsAlarmPulse())
        return;
    const auto enumType = static_cast<AlarmType>(pAlarm->GetAlarmType());
    // Ignored types have no rule, and the accepted ones without a rule are never recorded.
    const Rule rule = RuleOf(enumType);
    if (rule == Rule::None)
        return;
    const QString strName = pAlarm->GetAlarmName();

    AlarmChannelKey key;
    // The alarm is filed under the linked camera's channel instead of the event's own, so a query
    // for that camera finds it. With no link, an unknown camera or an empty channel GUID, nothing
    // is stored and no signal is sent.
    if (rule == Rule::LinkedCamera) {
        const unsigned int uLinkCamera = pAlarm->GetLinkCameraID();
        if (uLinkCamera == kNoCamera)
            return;
        calyxdesk::ICamera* pCamera =
            CPublicClientController::Instance()->GetICameraByID(static_cast<int>(uLinkCamera));
        if (pCamera == nullptr)
            return;
        key = KeyOfCamera(pCamera);
        if (key.first.empty())
            return;
    } else {
        key = {pAlarm->GetChannelGUID(), pAlarm->GetPluginID()};
    }

    std::map<AlarmChannelKey, AlarmParam>& mapChannels = m_mapAlarms[enumType];
    // One entry is kept per type and channel: a repeated start overwrites it, so a single end
    // clears it however many starts came before. An end without a start erases nothing.
    if (pAlarm->IsAlarmStart())
        mapChannels[key] = AlarmParam{enumType, rule == Rule::EventTypeOnly ? QString() : strName};
    else
        mapChannels.erase(key);

    // Sent after the map has changed, so a directly connected receiver that queries this object
    // sees the new state. It carries the name even where the stored entry leaves it empty, and
    // repeated starts are reported too.
    emit SignalUpdateAlarmState(key.first, key.second, enumType, pAlarm->IsAlarmStart(), strName);
}

bool CStreamPlayWindowAlarmListener::GetCameraAlarms(calyxdesk::ICamera* pCamera, QList<QVariant>& listAlarms)
{
    // Cleared before the checks, so a failed call leaves no old entries behind. True with an empty
    // list means the camera has no reported alarm.
    listAlarms.clear();
    if (pCamera == nullptr || pCamera->GetCameraID() == -1)
        return false;
    const AlarmChannelKey key = KeyOfCamera(pCamera);
    // The list holds exactly the types whose rule is LinkedCamera or Event. A new reported type
    // needs both a range in Rules and a place in this order, or it is recorded without being
    // listed here.
    for (int iType : kReportOrder) {
        const auto itType = m_mapAlarms.find(iType);
        if (itType == m_mapAlarms.end())
            continue;
        const auto itChannel = itType->second.find(key);
        if (itChannel != itType->second.end())
            listAlarms.append(QVariant::fromValue(itChannel->second));
    }
    return true;
}

bool CStreamPlayWindowAlarmListener::HasCameraAlarm(calyxdesk::ICamera* pCamera,
                                                    calyxdesk::Alarm::AlarmType enumAlarmType) const
{
    if (pCamera == nullptr || pCamera->GetCameraID() == -1)
        return false;
    // Looks up any recorded type, including those GetCameraAlarms leaves out.
    const auto itType = m_mapAlarms.find(enumAlarmType);
    return itType != m_mapAlarms.end() && itType->second.count(KeyOfCamera(pCamera)) > 0;
}

} // namespace CalyxPlayWindow
