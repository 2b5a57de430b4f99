#include "Site.h"
#include "PublicClientController.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>

namespace Tessarel {

CSite& CSite::Instance()
{
    static CSite site;
    return site;
}

void CSite::Clear()
{
    m_alarmHosts.clear();
    m_regions.clear();
    m_cameras.clear();
    m_devices.clear();
    m_bAllRights = true;
    m_grantedRights.clear();
}

namespace Simulation {

namespace {
using calyxdesk::Simulation::CSimCamera;
using calyxdesk::Simulation::CSimDevice;
using calyxdesk::Simulation::CSimRegion;
using calyxdesk::Simulation::DeviceSetup;

std::string Text(const QJsonObject& o, const char* key)
{
    return o.value(QLatin1String(key)).toString().toStdString();
}

bool Fail(QString* pError, const QString& strReason)
{
    if (pError)
        *pError = strReason;
    return false;
}
} // namespace

bool LoadSite(const QByteArray& json, QString* pError)
{
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    CSite& site = CSite::Instance();
    std::lock_guard<std::mutex> lock(site.m_mutex);
    site.Clear();
    if (!doc.isObject())
        return Fail(pError, QStringLiteral("site: %1 at offset %2").arg(parseError.errorString()).arg(parseError.offset));
    const QJsonObject root = doc.object();

    if (root.contains(QLatin1String("rights"))) {
        site.m_bAllRights = false;
        for (const QJsonValue& v : root.value(QLatin1String("rights")).toArray())
            site.m_grantedRights.insert(v.toInt());
    }

    std::map<std::string, std::string> guidByAccount;
    for (const QJsonValue& v : root.value(QLatin1String("alarmHosts")).toArray()) {
        const QJsonObject o = v.toObject();
        AlarmHostSetup host{Text(o, "account"), Text(o, "guid"), Text(o, "name"), Text(o, "address"),
                            o.value(QLatin1String("zones")).toInt()};
        if (host.strGUID.empty() || host.iZoneCount < 0 || site.m_devices.count(host.strGUID)) {
            site.Clear();
            return Fail(pError, QStringLiteral("site: alarm host without a unique guid or with a bad zone count"));
        }
        DeviceSetup setup;
        setup.strGUID = host.strGUID;
        setup.strName = host.strName;
        setup.strAddress = host.strAddress;
        setup.iCategory = 101;
        site.m_devices[host.strGUID] = std::make_unique<CSimDevice>(setup);
        guidByAccount[host.strAccount] = host.strGUID;
        for (int region = 0; region < host.iZoneCount; ++region)
            site.m_regions[{host.strGUID, region}] = std::make_unique<CSimRegion>(host.strGUID, region, std::vector<int>());
        site.m_alarmHosts.push_back(host);
    }

    std::map<std::pair<std::string, int>, std::vector<int>> links;
    for (const QJsonValue& v : root.value(QLatin1String("cameras")).toArray()) {
        const QJsonObject o = v.toObject();
        calyxdesk::CameraStruct record;
        record.iCameraID = o.value(QLatin1String("id")).toInt(-1);
        record.strCameraName = Text(o, "name");
        record.iDeviceCategory = o.value(QLatin1String("deviceCategory")).toInt(101);
        record.iDeviceType = o.value(QLatin1String("deviceType")).toInt();
        record.iChannelNo = o.value(QLatin1String("channel")).toInt(1);
        record.strDeviceGUID = Text(o, "deviceGuid");
        record.strChannelGUID = record.strDeviceGUID + "#" + std::to_string(record.iChannelNo);
        record.iLoginID = record.iCameraID;
        if (record.iCameraID < 0 || site.m_cameras.count(record.iCameraID)) {
            site.Clear();
            return Fail(pError, QStringLiteral("site: camera without a unique id"));
        }
        if (!record.strDeviceGUID.empty() && !site.m_devices.count(record.strDeviceGUID)) {
            DeviceSetup setup;
            setup.strGUID = record.strDeviceGUID;
            setup.strName = Text(o, "deviceName");
            setup.iCategory = record.iDeviceCategory;
            setup.iDeviceType = record.iDeviceType;
            site.m_devices[setup.strGUID] = std::make_unique<CSimDevice>(setup);
        }
        for (const QJsonValue& l : o.value(QLatin1String("links")).toArray()) {
            const QJsonObject link = l.toObject();
            const auto host = guidByAccount.find(Text(link, "alarmHost"));
            if (host == guidByAccount.end()) {
                site.Clear();
                return Fail(pError, QStringLiteral("site: camera %1 links an unknown alarm host").arg(record.iCameraID));
            }
            links[{host->second, link.value(QLatin1String("region")).toInt()}].push_back(record.iCameraID);
        }
        site.m_cameras[record.iCameraID] = std::make_unique<CSimCamera>(record);
    }
    for (auto& [key, cameras] : links) {
        auto region = site.m_regions.find(key);
        if (region == site.m_regions.end()) {
            site.Clear();
            return Fail(pError, QStringLiteral("site: a camera links a zone its alarm host does not have"));
        }
        region->second = std::make_unique<CSimRegion>(key.first, key.second, cameras);
    }
    return true;
}

bool LoadSiteFile(const QString& strPath, QString* pError)
{
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(pError, QStringLiteral("site: cannot read %1: %2").arg(strPath, file.errorString()));
    return LoadSite(file.readAll(), pError);
}

void ClearSite()
{
    CSite& site = CSite::Instance();
    std::lock_guard<std::mutex> lock(site.m_mutex);
    site.Clear();
}

std::vector<AlarmHostSetup> AlarmHosts()
{
    return CSite::Locked([](CSite& site) { return site.m_alarmHosts; });
}

bool FindAlarmHostByAccount(const std::string& strAccount, AlarmHostSetup& host)
{
    CSite& site = CSite::Instance();
    std::lock_guard<std::mutex> lock(site.m_mutex);
    for (const AlarmHostSetup& candidate : site.m_alarmHosts) {
        if (candidate.strAccount == strAccount) {
            host = candidate;
            return true;
        }
    }
    return false;
}

std::vector<int> CameraIDs()
{
    CSite& site = CSite::Instance();
    std::lock_guard<std::mutex> lock(site.m_mutex);
    std::vector<int> ids;
    for (const auto& entry : site.m_cameras)
        ids.push_back(entry.first);
    return ids;
}

calyxdesk::Simulation::CSimCamera* FindCamera(int iCameraID)
{
    return CSite::Locked([iCameraID](CSite& site) -> calyxdesk::Simulation::CSimCamera* {
        auto it = site.m_cameras.find(iCameraID);
        return it == site.m_cameras.end() ? nullptr : it->second.get();
    });
}

CSimDevice* FindDevice(const std::string& strGUID)
{
    CSite& site = CSite::Instance();
    std::lock_guard<std::mutex> lock(site.m_mutex);
    auto it = site.m_devices.find(strGUID);
    return it == site.m_devices.end() ? nullptr : it->second.get();
}

void SetRightGranted(int iRight, bool bGranted)
{
    CSite& site = CSite::Instance();
    std::lock_guard<std::mutex> lock(site.m_mutex);
    if (site.m_bAllRights) {
        // Leave "everything granted" for an explicit list of the usual rights.
        site.m_bAllRights = false;
        site.m_grantedRights = {1, 2, 3, 4, 7, 8, 9, 10, 200, 420};
    }
    if (bGranted)
        site.m_grantedRights.insert(iRight);
    else
        site.m_grantedRights.erase(iRight);
}

void GrantAllRights()
{
    CSite& site = CSite::Instance();
    std::lock_guard<std::mutex> lock(site.m_mutex);
    site.m_bAllRights = true;
    site.m_grantedRights.clear();
}

QList<RightRequest> RightRequests()
{
    return CSite::Locked([](CSite& site) { return site.m_rightRequests; });
}

void RecordNotice(const Notice& notice)
{
    CSite::Locked([&](CSite& site) { site.m_notices.append(notice); });
}

QList<Notice> Notices()
{
    return CSite::Locked([](CSite& site) { return site.m_notices; });
}

void RecordOperationLog(const OperationLog& log)
{
    CSite::Locked([&](CSite& site) { site.m_operationLogs.append(log); });
}

QList<OperationLog> OperationLogs()
{
    return CSite::Locked([](CSite& site) { return site.m_operationLogs; });
}

void RecordFrameRequest(const FrameRequest& request)
{
    CSite::Locked([&](CSite& site) { site.m_frameRequests.append(request); });
}

QList<FrameRequest> FrameRequests()
{
    return CSite::Locked([](CSite& site) { return site.m_frameRequests; });
}

void ClearRecords()
{
    CSite& site = CSite::Instance();
    std::lock_guard<std::mutex> lock(site.m_mutex);
    site.m_rightRequests.clear();
    site.m_notices.clear();
    site.m_operationLogs.clear();
    site.m_frameRequests.clear();
}

void SetWidgetsShown(bool bShown)
{
    CSite::Locked([&](CSite& site) { site.m_bWidgetsShown = bShown; });
}

bool WidgetsShown()
{
    return CSite::Locked([](CSite& site) { return site.m_bWidgetsShown; });
}

void SetForcedDiskSpace(int iState)
{
    CSite::Locked([&](CSite& site) { site.m_iForcedDiskSpace = iState; });
}

int ForcedDiskSpace()
{
    return CSite::Locked([](CSite& site) { return site.m_iForcedDiskSpace; });
}

void EmitClientAlarm(const ClientAlarmEventData& data)
{
    CPublicClientController* pController = CPublicClientController::Instance();
    if (QThread::currentThread() == pController->thread()) {
        CClientAlarmEventPool event(data);
        emit pController->SignalClientAlarmEvent(&event);
        return;
    }
    // Queued receivers run later on the controller's thread; the deletion is
    // queued behind them there.
    auto* pEvent = new CClientAlarmEventPool(data);
    pEvent->moveToThread(pController->thread());
    emit pController->SignalClientAlarmEvent(pEvent);
    pEvent->deleteLater();
}

} // namespace Simulation
} // namespace Tessarel
