/*
 * Holds the simulated site in one process-wide object and fills it from JSON text. LoadSite first
 * empties the encoding-group model, then ReadSite takes the site's mutex, clears the site and lets
 * a CSiteReader write straight into it; a fault clears the half-filled site again and hands the
 * reason back. The reader works in a fixed order, rights, alarm hosts, cameras, then linked
 * regions, since a camera's links are resolved against the hosts already read. The functions after
 * it work on the same object under the same mutex: lookups, rights switches, test settings, and
 * lists that record what reached the host. EmitClientAlarm stands apart and touches only the
 * controller.
 */
#include "Site.h"
#include "PublicClientController.h"

#include <corvel/UrlMask.h>

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tessarel {

// A function-local static: built on the first call, with the language guaranteeing a single
// construction even when threads race for it.
CSite& CSite::Instance()
{
    static CSite site;
    return site;
}

// Takes no lock itself, so the caller must hold m_mutex, as ReadSite and ClearSite do. Only the
// site and its rights are reset: recorded notices, logs and requests, the widget switch and the
// forced disk space survive a new site and have ClearRecords or their own setters.
void CSite::Clear()
{
    m_alarmHosts.clear();
    m_regions.clear();
    m_cameras.clear();
    m_devices.clear();
    // The default for a site without a "rights" field: everything is granted until the reader or
    // SetRightGranted says otherwise.
    m_bAllRights = true;
    m_bAccessControl = false;
    m_grantedRights.clear();
}

// Does not lock; FindCamera wraps it in the lock. The site keeps ownership of what is returned,
// and an unknown id gives null.
calyxdesk::Simulation::CSimCamera* CSite::Camera(int iCameraID) const
{
    auto it = m_cameras.find(iCameraID);
    return it == m_cameras.end() ? nullptr : it->second.get();
}

calyxdesk::Simulation::CSimDevice* CSite::Device(const std::string& strGUID) const
{
    auto it = m_devices.find(strGUID);
    return it == m_devices.end() ? nullptr : it->second.get();
}

// The map is keyed by GUID, so an id needs a scan. Id and category must both match, and the first
// match wins.
calyxdesk::Simulation::CSimDevice* CSite::DeviceByID(int iDeviceID, int iCategory) const
{
    for (const auto& entry : m_devices) {
        const auto& setup = entry.second->Setup();
        if (setup.iDeviceID == iDeviceID && setup.iCategory == iCategory)
            return entry.second.get();
    }
    return nullptr;
}

// The device is checked before the region: an unknown GUID, or a device of another category, gives
// null even when a region with that key exists. Region numbers start at 0, so a host with 16 zones
// answers for 0 to 15.
calyxdesk::Simulation::CSimRegion* CSite::Region(const std::string& strGUID, int iCategory, int iRegionNo) const
{
    const calyxdesk::Simulation::CSimDevice* pDevice = Device(strGUID);
    if (!pDevice || pDevice->Setup().iCategory != iCategory)
        return nullptr;
    auto it = m_regions.find({strGUID, iRegionNo});
    return it == m_regions.end() ? nullptr : it->second.get();
}

namespace Simulation {

namespace {
using calyxdesk::Simulation::CameraMedia;
using calyxdesk::Simulation::CSimCamera;
using calyxdesk::Simulation::CSimDevice;
using calyxdesk::Simulation::CSimRegion;
using calyxdesk::Simulation::DeviceSetup;
using calyxdesk::Simulation::RecordSegment;
using calyxdesk::Simulation::RecordTag;

// What a site may hold; a value past these is taken for a mistake in the file.
constexpr int kMaxRights = 1000;
constexpr int kMaxAlarmHosts = 1000;
constexpr int kMaxZones = 999; // a Contact ID zone has three digits
constexpr int kMaxCameras = 10000;
constexpr int kMaxLinks = 1000; // per camera
constexpr int kMaxChannel = 9999;
constexpr int kMaxCode = 999999; // rights, device categories and types
constexpr int kMinWidth = 16;
constexpr int kMaxWidth = 7680;
constexpr int kMinHeight = 16;
constexpr int kMaxHeight = 4320;
constexpr int kMinFps = 1;
constexpr int kMaxFps = 120;
constexpr int kMaxUrlLength = 4096;
constexpr int kMaxRecordings = 10000; // per camera
constexpr int kMaxTags = 1000;        // per camera
constexpr int kRecordTypes = 3;       // 0 schedule, 1 motion, 2 alarm
// Given to the device made for an alarm host, and also the category of a camera whose entry has no
// "deviceCategory".
constexpr int kHostCategory = 101;
constexpr int kShownLength = 40; // of a bad value in a message
constexpr int kAccountDigits = 4; // a Contact ID report's account field

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kTimeFormat = QStringLiteral("HH:mm:ss");

// A value as the file has it, cut when long.
QString Shown(const QJsonValue& value)
{
    // A JSON document holds only an array or an object at its top, so a bare value is wrapped in a
    // one-element array and the brackets are cut off again: the text abc becomes ["abc"] and is
    // shown as "abc", quotes included.
    QString strText = QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
    strText = strText.mid(1, strText.size() - 2);
    // The dots come on top of the limit, so a long value is shown as 40 characters plus three.
    if (strText.size() > kShownLength)
        strText = strText.left(kShownLength) + QStringLiteral("...");
    return strText;
}

// Reads one site into CSite, field by field; the first fault names the
// field's path ("cameras[2].links[0].region") and the value found.
class CSiteReader
{
public:
    // Keeps a reference to the site and writes into it without locking; the caller holds the mutex
    // for the reader's whole life and passes in a cleared site.
    explicit CSiteReader(CSite& site) : m_site(site) {}
    bool Read(const QJsonObject& root);
    QString Error() const { return m_strError; }

private:
    bool ReadAlarmHost(const QJsonObject& o, const QString& strPath);
    bool ReadCamera(const QJsonObject& o, const QString& strPath);
    bool ReadMedia(const QJsonObject& o, const QString& strPath, CameraMedia& media);

    // Returns false so that a check can report and leave in one statement. Callers stop at the
    // first false, which is why the message kept is that of the first fault.
    bool Fail(const QString& strPath, const QString& strWhat)
    {
        m_strError = QStringLiteral("site: %1 %2").arg(strPath, strWhat);
        return false;
    }
    bool Int(const QJsonValue& value, const QString& strPath, int iMin, int iMax, int& iOut);
    bool Int(const QJsonObject& o, const QString& strPath, const char* pszKey, int iMin, int iMax, int& iOut);
    bool Text(const QJsonObject& o, const QString& strPath, const char* pszKey, bool bRequired, std::string& strOut);
    bool Flag(const QJsonObject& o, const QString& strPath, const char* pszKey, bool& bOut);
    bool Time(const QJsonObject& o, const QString& strPath, const char* pszKey, int64_t& i64OutMs);
    bool List(const QJsonObject& o, const QString& strPath, const char* pszKey, int iMax, QJsonArray& out);
    bool Object(const QJsonValue& value, const QString& strPath, QJsonObject& out);

    // Joins a field to its parent: "cameras[2]" and "id" give "cameras[2].id". Fields of the root
    // object have an empty parent path and get no leading dot.
    static QString Path(const QString& strPath, const char* pszKey)
    {
        return strPath.isEmpty() ? QLatin1String(pszKey) : strPath + QLatin1Char('.') + QLatin1String(pszKey);
    }
    static QString Item(const QString& strPath, int i) { return QStringLiteral("%1[%2]").arg(strPath).arg(i); }

    CSite& m_site;
    QString m_strError;
    // An index rather than a pointer, because m_alarmHosts can move its elements while hosts are
    // still being added.
    std::map<std::string, size_t> m_hostByAccount; // index in m_alarmHosts
    std::map<std::string, QString> m_hostGUIDs;    // the path that gave each
    std::map<int, QString> m_cameraIDs;
    // Camera ids by host GUID and region number, gathered over the whole camera list. Read turns
    // them into regions once the last camera is in.
    std::map<std::pair<std::string, int>, std::vector<int>> m_links;
};

// Checks one value that must be present; iOut is written only on success.
bool CSiteReader::Int(const QJsonValue& value, const QString& strPath, int iMin, int iMax, int& iOut)
{
    if (!value.isDouble())
        return Fail(strPath, QStringLiteral("is %1, not a whole number").arg(Shown(value)));
    const double d = value.toDouble();
    // JSON has a single number type, so wholeness is tested on the double: 25.0 passes as 25,
    // while 25.5 is refused.
    if (d != std::floor(d))
        return Fail(strPath, QStringLiteral("is %1, not a whole number").arg(Shown(value)));
    // Compared as doubles before the cast, since casting a double that does not fit an int is
    // undefined behaviour.
    if (d < iMin || d > iMax)
        return Fail(strPath, QStringLiteral("is %1, out of range %2..%3").arg(Shown(value)).arg(iMin).arg(iMax));
    iOut = static_cast<int>(d);
    return true;
}

// An absent field is no fault and leaves iOut alone, so the value the caller put there is the
// default. An explicit null counts as present and is refused as not a whole number.
bool CSiteReader::Int(const QJsonObject& o, const QString& strPath, const char* pszKey, int iMin, int iMax, int& iOut)
{
    const QJsonValue value = o.value(QLatin1String(pszKey));
    return value.isUndefined() || Int(value, Path(strPath, pszKey), iMin, iMax, iOut);
}

// A required text must be present and not empty. An optional one may be either, and when absent it
// leaves strOut as it was.
bool CSiteReader::Text(const QJsonObject& o, const QString& strPath, const char* pszKey, bool bRequired,
                       std::string& strOut)
{
    const QJsonValue value = o.value(QLatin1String(pszKey));
    if (value.isUndefined())
        return !bRequired || Fail(Path(strPath, pszKey), QStringLiteral("is missing"));
    if (!value.isString())
        return Fail(Path(strPath, pszKey), QStringLiteral("is %1, not a text").arg(Shown(value)));
    if (bRequired && value.toString().isEmpty())
        return Fail(Path(strPath, pszKey), QStringLiteral("is empty"));
    strOut = value.toString().toStdString();
    return true;
}

bool CSiteReader::Flag(const QJsonObject& o, const QString& strPath, const char* pszKey, bool& bOut)
{
    const QJsonValue value = o.value(QLatin1String(pszKey));
    if (value.isUndefined())
        return true;
    if (!value.isBool())
        return Fail(Path(strPath, pszKey), QStringLiteral("is %1, not true or false").arg(Shown(value)));
    bOut = value.toBool();
    return true;
}

// Unlike the number and flag readers, this one treats an absent field as a fault. The result is
// milliseconds since 1970 in UTC: 1970-01-01T00:00:01 gives 1000.
bool CSiteReader::Time(const QJsonObject& o, const QString& strPath, const char* pszKey, int64_t& i64OutMs)
{
    const QJsonValue value = o.value(QLatin1String(pszKey));
    const QString strField = Path(strPath, pszKey);
    if (value.isUndefined())
        return Fail(strField, QStringLiteral("is missing"));
    static const QRegularExpression form(QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})T(\\d{2}:\\d{2}:\\d{2})Z?$"));
    const QRegularExpressionMatch match = form.match(value.toString());
    // Date and time apart: read as local time first, a UTC time in a
    // daylight-saving gap would not exist.
    const QDateTime time(QDate::fromString(match.captured(1), kDateFormat),
                         QTime::fromString(match.captured(2), kTimeFormat), Qt::UTC);
    // The pattern checks only the shape, so 2026-02-30T08:00:00 matches it and is caught by
    // isValid. A value that is no string is read as empty text above and ends here too.
    if (!value.isString() || !match.hasMatch() || !time.isValid())
        return Fail(strField, QStringLiteral("is %1, not a UTC time yyyy-MM-ddThh:mm:ss").arg(Shown(value)));
    i64OutMs = time.toMSecsSinceEpoch();
    if (i64OutMs < 0)
        return Fail(strField, QStringLiteral("is %1, before 1970").arg(Shown(value)));
    return true;
}

// An absent list leaves out untouched; callers pass an empty array, so their loops then run zero
// times. A list of exactly iMax entries is still accepted.
bool CSiteReader::List(const QJsonObject& o, const QString& strPath, const char* pszKey, int iMax, QJsonArray& out)
{
    const QJsonValue value = o.value(QLatin1String(pszKey));
    if (value.isUndefined())
        return true;
    if (!value.isArray())
        return Fail(Path(strPath, pszKey), QStringLiteral("is %1, not a list").arg(Shown(value)));
    out = value.toArray();
    if (out.size() > iMax)
        return Fail(Path(strPath, pszKey), QStringLiteral("has %1 entries, more than %2").arg(out.size()).arg(iMax));
    return true;
}

bool CSiteReader::Object(const QJsonValue& value, const QString& strPath, QJsonObject& out)
{
    if (!value.isObject())
        return Fail(strPath, QStringLiteral("is %1, not an object").arg(Shown(value)));
    out = value.toObject();
    return true;
}

// Fills the site in dependency order: a camera's link names a host by account and is checked
// against that host's zones, so the hosts must be complete before the first camera. On false the
// site is left partly filled, and ReadSite clears it.
bool CSiteReader::Read(const QJsonObject& root)
{
    if (!Flag(root, QString(), "accessControl", m_site.m_bAccessControl))
        return false;
    // Presence matters here, not only content: an empty "rights" list switches off the grant of
    // everything and grants nothing, while an absent one leaves everything granted.
    if (root.contains(QLatin1String("rights"))) {
        QJsonArray rights;
        if (!List(root, QString(), "rights", kMaxRights, rights))
            return false;
        m_site.m_bAllRights = false;
        for (int i = 0; i < rights.size(); ++i) {
            int iRight = 0;
            if (!Int(rights.at(i), Item(QStringLiteral("rights"), i), 0, kMaxCode, iRight))
                return false;
            m_site.m_grantedRights.insert(iRight);
        }
    }

    QJsonArray hosts;
    if (!List(root, QString(), "alarmHosts", kMaxAlarmHosts, hosts))
        return false;
    for (int i = 0; i < hosts.size(); ++i) {
        const QString strPath = Item(QStringLiteral("alarmHosts"), i);
        QJsonObject o;
        if (!Object(hosts.at(i), strPath, o) || !ReadAlarmHost(o, strPath))
            return false;
    }

    QJsonArray cameras;
    if (!List(root, QString(), "cameras", kMaxCameras, cameras))
        return false;
    for (int i = 0; i < cameras.size(); ++i) {
        const QString strPath = Item(QStringLiteral("cameras"), i);
        QJsonObject o;
        if (!Object(cameras.at(i), strPath, o) || !ReadCamera(o, strPath))
            return false;
    }
    // Every link was checked against its host's zones as it was read.
    for (auto& [key, ids] : m_links)
        m_site.m_regions[key] = std::make_unique<CSimRegion>(key.first, key.second, ids);
    return true;
}

// Finishes its checks before it touches the site. An accepted host becomes an entry in
// m_alarmHosts, a device under its GUID, and one region per zone.
bool CSiteReader::ReadAlarmHost(const QJsonObject& o, const QString& strPath)
{
    AlarmHostSetup host;
    if (!Text(o, strPath, "account", true, host.strAccount) || !Text(o, strPath, "guid", true, host.strGUID) ||
        !Text(o, strPath, "name", false, host.strName) || !Text(o, strPath, "address", false, host.strAddress) ||
        !Int(o, strPath, "zones", 0, kMaxZones, host.iZoneCount))
        return false;
    // Reports name their host by this field; an account no report can carry would never match.
    const bool bAccountDigits =
        host.strAccount.size() == kAccountDigits &&
        std::all_of(host.strAccount.begin(), host.strAccount.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!bAccountDigits)
        return Fail(Path(strPath, "account"), QStringLiteral("is %1, not %2 digits 0-9")
                                                  .arg(Shown(o.value(QLatin1String("account"))))
                                                  .arg(kAccountDigits));
    const auto account = m_hostByAccount.find(host.strAccount);
    if (account != m_hostByAccount.end())
        return Fail(Path(strPath, "account"), QStringLiteral("\"%1\" is already the account of alarmHosts[%2]")
                                                  .arg(QString::fromStdString(host.strAccount))
                                                  .arg(account->second));
    // Devices and regions are keyed by the host's GUID, so a second host with the same one would
    // overwrite those of the first.
    const auto guid = m_hostGUIDs.find(host.strGUID);
    if (guid != m_hostGUIDs.end())
        return Fail(Path(strPath, "guid"), QStringLiteral("\"%1\" is already the guid of %2")
                                               .arg(QString::fromStdString(host.strGUID), guid->second));
    DeviceSetup setup;
    setup.strGUID = host.strGUID;
    setup.strName = host.strName;
    setup.strAddress = host.strAddress;
    setup.iCategory = kHostCategory;
    m_site.m_devices[host.strGUID] = std::make_unique<CSimDevice>(setup);
    // Regions start without cameras. Read later replaces the linked ones with regions built from
    // the gathered camera ids, and the others stay as made here.
    for (int region = 0; region < host.iZoneCount; ++region)
        m_site.m_regions[{host.strGUID, region}] = std::make_unique<CSimRegion>(host.strGUID, region, std::vector<int>());
    // Must run before the push_back below: the size at this point is the index the new host will
    // get, 0 for the first.
    m_hostByAccount[host.strAccount] = m_site.m_alarmHosts.size();
    m_hostGUIDs[host.strGUID] = strPath;
    m_site.m_alarmHosts.push_back(host);
    return true;
}

// Reads a camera with its media and links, then adds it to the site, along with its device if that
// is new. Its links go into m_links only, as a region may collect further cameras from later
// entries.
bool CSiteReader::ReadCamera(const QJsonObject& o, const QString& strPath)
{
    calyxdesk::CameraStruct record;
    // Asked for separately because Int lets an absent field pass, which would leave the camera
    // with a default id.
    if (!o.contains(QLatin1String("id")))
        return Fail(Path(strPath, "id"), QStringLiteral("is missing"));
    // These defaults have to be set before the reads below, which overwrite them only when the
    // fields are present.
    record.iDeviceCategory = kHostCategory;
    record.iChannelNo = 1;
    std::string strDeviceName;
    if (!Int(o, strPath, "id", 0, std::numeric_limits<int>::max(), record.iCameraID) ||
        !Text(o, strPath, "name", false, record.strCameraName) ||
        !Int(o, strPath, "deviceCategory", 0, kMaxCode, record.iDeviceCategory) ||
        !Int(o, strPath, "deviceType", 0, kMaxCode, record.iDeviceType) ||
        !Int(o, strPath, "channel", 0, kMaxChannel, record.iChannelNo) ||
        !Text(o, strPath, "deviceGuid", false, record.strDeviceGUID) ||
        !Text(o, strPath, "deviceName", false, strDeviceName))
        return false;
    const auto known = m_cameraIDs.find(record.iCameraID);
    if (known != m_cameraIDs.end())
        return Fail(Path(strPath, "id"), QStringLiteral("%1 is already the id of %2").arg(record.iCameraID).arg(known->second));
    // Device GUID and channel joined, so that channel 3 of device {A} becomes {A}#3. Cameras
    // without a device GUID on the same channel share a text such as #1.
    record.strChannelGUID = record.strDeviceGUID + "#" + std::to_string(record.iChannelNo);
    // The login id is the camera id, so logins are as unique as the camera ids checked above.
    record.iLoginID = record.iCameraID;

    CameraMedia media;
    if (!ReadMedia(o, strPath, media))
        return false;

    QJsonArray links;
    if (!List(o, strPath, "links", kMaxLinks, links))
        return false;
    // Lives for one camera only: the same camera may not link a region twice, but different
    // cameras may link the same region.
    std::set<std::pair<std::string, int>> linked;
    for (int i = 0; i < links.size(); ++i) {
        const QString strLink = Item(Path(strPath, "links"), i);
        QJsonObject link;
        std::string strAccount;
        if (!Object(links.at(i), strLink, link) || !Text(link, strLink, "alarmHost", true, strAccount))
            return false;
        const auto host = m_hostByAccount.find(strAccount);
        if (host == m_hostByAccount.end())
            return Fail(Path(strLink, "alarmHost"), QStringLiteral("\"%1\" is no alarm host's account")
                                                        .arg(QString::fromStdString(strAccount)));
        // The reference stays valid because no hosts are added once cameras are being read.
        const AlarmHostSetup& setup = m_site.m_alarmHosts.at(host->second);
        if (!link.contains(QLatin1String("region")))
            return Fail(Path(strLink, "region"), QStringLiteral("is missing"));
        // Without this check the range below would be 0..-1, and the message would refuse the
        // number without saying that the host has no zones at all.
        if (setup.iZoneCount == 0)
            return Fail(Path(strLink, "region"), QStringLiteral("links alarm host %1, which has no zones")
                                                     .arg(QString::fromStdString(strAccount)));
        int iRegion = 0;
        // The last region is one below the zone count: a host with 16 zones accepts 0 to 15.
        if (!Int(link, strLink, "region", 0, setup.iZoneCount - 1, iRegion))
            return false;
        if (!linked.insert({setup.strGUID, iRegion}).second)
            return Fail(strLink, QStringLiteral("repeats the link to region %1 of alarm host %2")
                                     .arg(iRegion)
                                     .arg(QString::fromStdString(strAccount)));
        m_links[{setup.strGUID, iRegion}].push_back(record.iCameraID);
    }

    // Cameras may share a device. The first camera that names it sets its name, category and type;
    // what later cameras say of these stays with their own records. A GUID that belongs to an
    // alarm host keeps the host's device.
    if (!record.strDeviceGUID.empty() && !m_site.m_devices.count(record.strDeviceGUID)) {
        DeviceSetup setup;
        setup.strGUID = record.strDeviceGUID;
        setup.strName = strDeviceName;
        setup.iCategory = record.iDeviceCategory;
        setup.iDeviceType = record.iDeviceType;
        m_site.m_devices[setup.strGUID] = std::make_unique<CSimDevice>(setup);
    }
    // The device answers thermometry per channel, as each of its cameras is set up.
    if (!record.strDeviceGUID.empty())
        m_site.m_devices.at(record.strDeviceGUID)->SetChannelThermometry(record.iChannelNo, media.bThermal);
    auto pCamera = std::make_unique<CSimCamera>(record);
    pCamera->SetMedia(media);
    m_site.m_cameras[record.iCameraID] = std::move(pCamera);
    m_cameraIDs[record.iCameraID] = strPath;
    return true;
}

// Fields that are absent keep the defaults of CameraMedia. Recordings and tags are appended in
// file order; neither sorting nor overlap is checked.
bool CSiteReader::ReadMedia(const QJsonObject& o, const QString& strPath, CameraMedia& media)
{
    if (!Int(o, strPath, "width", kMinWidth, kMaxWidth, media.iWidth) ||
        !Int(o, strPath, "height", kMinHeight, kMaxHeight, media.iHeight) ||
        !Int(o, strPath, "fps", kMinFps, kMaxFps, media.iFps) || !Text(o, strPath, "url", false, media.strUrl) ||
        !Flag(o, strPath, "ptz", media.bPtz) || !Flag(o, strPath, "thermal", media.bThermal) ||
        !Flag(o, strPath, "stamp", media.bStamp))
        return false;
    const QString strUrl = QString::fromStdString(media.strUrl);
    const auto control = std::find_if(strUrl.begin(), strUrl.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
    // The message shows the address through UrlForDisplay, not as the file has it, so that a
    // password in it does not end up in the error text. The length is counted after the conversion
    // to QString, in UTF-16 units.
    if (control != strUrl.end() || strUrl.size() > kMaxUrlLength)
        return Fail(Path(strPath, "url"), QStringLiteral("%1 holds a control character or has more than %2 characters")
                                              .arg(Shown(UrlForDisplay(media.strUrl)))
                                              .arg(kMaxUrlLength));

    QJsonArray recordings;
    if (!List(o, strPath, "recordings", kMaxRecordings, recordings))
        return false;
    // Tells an empty list from an absent one, which the array alone cannot: an empty list means a
    // camera with no recordings, an absent one leaves them to the recorder's default.
    media.bRecordingsGiven = o.contains(QLatin1String("recordings"));
    for (int i = 0; i < recordings.size(); ++i) {
        const QString strItem = Item(Path(strPath, "recordings"), i);
        QJsonObject segment;
        RecordSegment record;
        if (!Object(recordings.at(i), strItem, segment) || !Time(segment, strItem, "begin", record.i64BeginMs) ||
            !Time(segment, strItem, "end", record.i64EndMs) ||
            !Int(segment, strItem, "type", 0, kRecordTypes - 1, record.iRecordType))
            return false;
        // A segment must have a length: one that begins and ends at 08:00:00 is refused, like one
        // that ends earlier.
        if (record.i64EndMs <= record.i64BeginMs)
            return Fail(Path(strItem, "end"), QStringLiteral("%1 is not after its begin %2")
                                                  .arg(Shown(segment.value(QLatin1String("end"))),
                                                       Shown(segment.value(QLatin1String("begin")))));
        media.recordings.push_back(record);
    }

    QJsonArray tags;
    if (!List(o, strPath, "tags", kMaxTags, tags))
        return false;
    for (int i = 0; i < tags.size(); ++i) {
        const QString strItem = Item(Path(strPath, "tags"), i);
        QJsonObject tag;
        RecordTag record;
        if (!Object(tags.at(i), strItem, tag) || !Time(tag, strItem, "time", record.i64TimeMs) ||
            !Text(tag, strItem, "name", true, record.strName))
            return false;
        media.tags.push_back(record);
    }
    return true;
}

// For the public loaders, whose callers may pass null when they do not want the reason.
bool Fail(QString* pError, const QString& strReason)
{
    if (pError)
        *pError = strReason;
    return false;
}

// Replaces the site under its lock; false with the reason for a malformed text.
bool ReadSite(const QByteArray& json, QString& strError)
{
    // The text is parsed before the lock is taken, so other threads wait only while the site
    // itself is rebuilt.
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    CSite& site = CSite::Instance();
    // Held until the function returns, so other threads see the old site or the finished new one,
    // not a state in between. std::mutex is not recursive: nothing called from the reader may use
    // a function that locks the site, such as FindCamera.
    std::lock_guard<std::mutex> lock(site.m_mutex);
    // Comes before the parse result is looked at, so a malformed text leaves an empty site and not
    // the previous one.
    site.Clear();
    if (parseError.error != QJsonParseError::NoError) {
        strError = QStringLiteral("site: %1 at offset %2").arg(parseError.errorString()).arg(parseError.offset);
        return false;
    }
    if (!doc.isObject()) {
        strError = QStringLiteral("site: the text is a list, not an object");
        return false;
    }
    CSiteReader reader(site);
    if (!reader.Read(doc.object())) {
        // The reader has written whatever came before the fault, for example the hosts ahead of a
        // bad camera; this removes it.
        site.Clear();
        strError = reader.Error();
        return false;
    }
    return true;
}
} // namespace

QString UrlForDisplay(const std::string& strUrl)
{
    return QString::fromStdString(Corvel::MaskUrlPassword(strUrl));
}

bool LoadSite(const QByteArray& json, QString* pError)
{
    // The host's models let go of the old cameras before they are deleted.
    EmptyEncodeGroups();
    QString strError;
    if (!ReadSite(json, strError))
        return Fail(pError, strError);
    // Runs after ReadSite has released the lock, and only for a site that was read in full; after
    // a fault the model stays empty.
    FillEncodeGroups();
    return true;
}

// A file that cannot be opened is reported before LoadSite is called, so the current site and the
// group model stay as they are. Once the file is open, a fault in its text empties the site.
bool LoadSiteFile(const QString& strPath, QString* pError)
{
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(pError, QStringLiteral("site: cannot read %1: %2").arg(strPath, file.errorString()));
    return LoadSite(file.readAll(), pError);
}

// Keeps the order of LoadSite: the model drops its rows first, then the cameras are deleted under
// the lock.
void ClearSite()
{
    EmptyEncodeGroups();
    CSite& site = CSite::Instance();
    std::lock_guard<std::mutex> lock(site.m_mutex);
    site.Clear();
}

// Returns a copy made under the lock, so the caller can go through it while another thread loads a
// site.
std::vector<AlarmHostSetup> AlarmHosts()
{
    return CSite::Locked([](CSite& site) { return site.m_alarmHosts; });
}

// Compares the whole account text. host is written only on a match and keeps its content
// otherwise.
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

// The lock covers the lookup only. The camera belongs to the site, so the pointer is good until
// the next LoadSite or ClearSite; callers that may overlap with a load on another thread use
// FindCameraByLogin, which copies.
calyxdesk::Simulation::CSimCamera* FindCamera(int iCameraID)
{
    return CSite::Locked([iCameraID](CSite& site) { return site.Camera(iCameraID); });
}

CSimDevice* FindDevice(const std::string& strGUID)
{
    return CSite::Locked([&strGUID](CSite& site) { return site.Device(strGUID); });
}

bool FindCameraByLogin(int iLoginID, LoginCamera& camera)
{
    return CSite::Locked([iLoginID, &camera](CSite& site) {
        for (const auto& entry : site.m_cameras) {
            const CSimCamera& candidate = *entry.second;
            if (candidate.GetLoginID() != iLoginID)
                continue;
            const CameraMedia media = candidate.Media();
            // Filled by position, so the order must follow the members of LoginCamera: id, device
            // type, PTZ, thermal. Reordering that struct could swap the two flags without a
            // compile error.
            camera = {entry.first, candidate.GetDeviceType(), media.bPtz, media.bThermal};
            return true;
        }
        return false;
    });
}

// The first call after everything was granted also switches to the explicit list, whichever way
// bGranted points. Withdrawing 420 then leaves the other nine listed rights, and a right outside
// the list, such as 5, is no longer granted either.
void SetRightGranted(int iRight, bool bGranted)
{
    CSite& site = CSite::Instance();
    std::lock_guard<std::mutex> lock(site.m_mutex);
    if (site.m_bAllRights) {
        // Leave "everything granted" for an explicit list of the usual rights.
        site.m_bAllRights = false;
        // Needed because the set holds nothing useful while everything is granted; starting from
        // an empty one, withdrawing a single right would withdraw them all.
        site.m_grantedRights = {1, 2, 3, 4, 7, 8, 9, 10, 200, 420};
    }
    if (bGranted)
        site.m_grantedRights.insert(iRight);
    else
        site.m_grantedRights.erase(iRight);
}

// Also empties the explicit list, so rights granted one by one earlier do not come back when
// SetRightGranted next leaves this state.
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

// Appends under the lock, so notices may come from any thread; they pile up until ClearRecords,
// also across a change of site.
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

void RecordVoiceTalkCall(const VoiceTalkCall& call)
{
    CSite::Locked([&](CSite& site) { site.m_voiceTalkCalls.append(call); });
}

QList<VoiceTalkCall> VoiceTalkCalls()
{
    return CSite::Locked([](CSite& site) { return site.m_voiceTalkCalls; });
}

// Empties the five lists under one lock, so a record from another thread lands either before the
// whole clearing or after it. Rights, site and settings are not touched.
void ClearRecords()
{
    CSite& site = CSite::Instance();
    std::lock_guard<std::mutex> lock(site.m_mutex);
    site.m_rightRequests.clear();
    site.m_notices.clear();
    site.m_operationLogs.clear();
    site.m_frameRequests.clear();
    site.m_voiceTalkCalls.clear();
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
    // On the controller's own thread, directly connected receivers have finished when emit
    // returns, so the event can live on the stack. They must not keep the pointer.
    if (QThread::currentThread() == pController->thread()) {
        CClientAlarmEventPool event(data);
        emit pController->SignalClientAlarmEvent(&event);
        return;
    }
    // Queued receivers run later on the controller's thread; the deletion is
    // queued behind them there.
    auto* pEvent = new CClientAlarmEventPool(data);
    // Has to be called here, on the thread that created the event, as Qt lets an object only be
    // pushed away from its current thread. It also makes deleteLater post to the controller's
    // thread, whose event loop then does the deletion.
    pEvent->moveToThread(pController->thread());
    emit pController->SignalClientAlarmEvent(pEvent);
    // Must stay after the emit: events posted to one thread are handled in order, so receivers
    // queued there get the event before it is deleted. From here on this thread must not use
    // pEvent.
    pEvent->deleteLater();
}

} // namespace Simulation
} // namespace Tessarel
