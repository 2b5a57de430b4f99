#include "SiteBuilder.h"

#include <tessarel/Simulation.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QtGlobal>

namespace {

QString Text(const std::string& str)
{
    return QString::fromStdString(str);
}

} // namespace

CSiteBuilder& CSiteBuilder::Rights(const std::vector<int>& rights)
{
    QJsonArray list;
    for (int iRight : rights)
        list.append(iRight);
    m_root.insert(QStringLiteral("rights"), list);
    return *this;
}

CSiteBuilder& CSiteBuilder::AccessControl(bool bOn)
{
    m_root.insert(QStringLiteral("accessControl"), bOn);
    return *this;
}

CSiteBuilder& CSiteBuilder::AlarmHost(const std::string& strAccount, const std::string& strGUID, int iZones,
                                      const std::string& strName, const std::string& strAddress)
{
    QJsonObject host{{QStringLiteral("account"), Text(strAccount)},
                     {QStringLiteral("guid"), Text(strGUID)},
                     {QStringLiteral("zones"), iZones}};
    if (!strName.empty())
        host.insert(QStringLiteral("name"), Text(strName));
    if (!strAddress.empty())
        host.insert(QStringLiteral("address"), Text(strAddress));
    m_hosts.push_back(host);
    return *this;
}

CSiteBuilder& CSiteBuilder::Camera(int iCameraID, const std::string& strName, int iCategory)
{
    QJsonObject camera{{QStringLiteral("id"), iCameraID}};
    if (!strName.empty())
        camera.insert(QStringLiteral("name"), Text(strName));
    if (iCategory != kDefaultCategory)
        camera.insert(QStringLiteral("deviceCategory"), iCategory);
    m_cameras.push_back(camera);
    return *this;
}

CSiteBuilder& CSiteBuilder::OnDevice(const std::string& strGUID, int iChannel)
{
    Last().insert(QStringLiteral("deviceGuid"), Text(strGUID));
    return Channel(iChannel);
}

CSiteBuilder& CSiteBuilder::DeviceName(const std::string& strName)
{
    Last().insert(QStringLiteral("deviceName"), Text(strName));
    return *this;
}

CSiteBuilder& CSiteBuilder::DeviceType(int iType)
{
    Last().insert(QStringLiteral("deviceType"), iType);
    return *this;
}

CSiteBuilder& CSiteBuilder::Channel(int iChannel)
{
    Last().insert(QStringLiteral("channel"), iChannel);
    return *this;
}

CSiteBuilder& CSiteBuilder::Size(int iWidth, int iHeight)
{
    Last().insert(QStringLiteral("width"), iWidth);
    Last().insert(QStringLiteral("height"), iHeight);
    return *this;
}

CSiteBuilder& CSiteBuilder::Fps(int iFps)
{
    Last().insert(QStringLiteral("fps"), iFps);
    return *this;
}

CSiteBuilder& CSiteBuilder::Ptz(bool bPtz)
{
    Last().insert(QStringLiteral("ptz"), bPtz);
    return *this;
}

CSiteBuilder& CSiteBuilder::Thermal(bool bThermal)
{
    Last().insert(QStringLiteral("thermal"), bThermal);
    return *this;
}

CSiteBuilder& CSiteBuilder::Stamp(bool bStamp)
{
    Last().insert(QStringLiteral("stamp"), bStamp);
    return *this;
}

CSiteBuilder& CSiteBuilder::Url(const std::string& strUrl)
{
    Last().insert(QStringLiteral("url"), Text(strUrl));
    return *this;
}

CSiteBuilder& CSiteBuilder::Recording(const std::string& strBegin, const std::string& strEnd, int iType)
{
    QJsonObject segment{{QStringLiteral("begin"), Text(strBegin)}, {QStringLiteral("end"), Text(strEnd)}};
    if (iType >= 0)
        segment.insert(QStringLiteral("type"), iType);
    Append("recordings", segment);
    return *this;
}

CSiteBuilder& CSiteBuilder::NoRecordings()
{
    Last().insert(QStringLiteral("recordings"), QJsonArray());
    return *this;
}

CSiteBuilder& CSiteBuilder::Tag(const std::string& strTime, const std::string& strName)
{
    Append("tags", QJsonObject{{QStringLiteral("time"), Text(strTime)}, {QStringLiteral("name"), Text(strName)}});
    return *this;
}

CSiteBuilder& CSiteBuilder::LinkedTo(const std::string& strAccount, int iRegion)
{
    Append("links", QJsonObject{{QStringLiteral("alarmHost"), Text(strAccount)}, {QStringLiteral("region"), iRegion}});
    return *this;
}

QByteArray CSiteBuilder::Json() const
{
    QJsonObject root = m_root;
    QJsonArray hosts;
    for (const QJsonObject& host : m_hosts)
        hosts.append(host);
    QJsonArray cameras;
    for (const QJsonObject& camera : m_cameras)
        cameras.append(camera);
    if (!hosts.isEmpty())
        root.insert(QStringLiteral("alarmHosts"), hosts);
    if (!cameras.isEmpty())
        root.insert(QStringLiteral("cameras"), cameras);
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

bool CSiteBuilder::Load(QString* pError) const
{
    return Tessarel::Simulation::LoadSite(Json(), pError);
}

QJsonObject& CSiteBuilder::Last()
{
    // A camera call before any Camera() is a mistake in the test itself.
    if (m_cameras.empty())
        qFatal("CSiteBuilder: a camera setting before the first Camera()");
    return m_cameras.back();
}

void CSiteBuilder::Append(const char* pszKey, const QJsonObject& entry)
{
    QJsonObject& camera = Last();
    const QString strKey = QLatin1String(pszKey);
    QJsonArray list = camera.value(strKey).toArray();
    list.append(entry);
    camera.insert(strKey, list);
}
