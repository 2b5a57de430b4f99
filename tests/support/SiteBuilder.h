#pragma once
// A simulated site for the host stand-in, written a few lines at a call:
//
//   CSiteBuilder site;
//   site.AlarmHost("1234", "{HOST-1}", 4)
//       .Camera(1, "Gate", 101).OnDevice("{NVR-1}", 1).LinkedTo("1234", 2)
//       .Camera(2, "Dome", 101).OnDevice("{NVR-1}", 2).Size(320, 180).Ptz();
//   QVERIFY(site.Load());
//
// The camera calls after Camera() describe the camera added last. Only what is said
// goes into the text; the rest keeps the site reader's defaults.

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <string>
#include <vector>

class CSiteBuilder
{
public:
    // Leaves the camera's category to the reader's default.
    static constexpr int kDefaultCategory = -1;

    // The operator's granted rights; without this call every right is granted.
    CSiteBuilder& Rights(const std::vector<int>& rights);
    CSiteBuilder& AccessControl(bool bOn);
    CSiteBuilder& AlarmHost(const std::string& strAccount, const std::string& strGUID, int iZones,
                            const std::string& strName = std::string(), const std::string& strAddress = std::string());

    CSiteBuilder& Camera(int iCameraID, const std::string& strName = std::string(), int iCategory = kDefaultCategory);
    CSiteBuilder& OnDevice(const std::string& strGUID, int iChannel);
    CSiteBuilder& DeviceName(const std::string& strName);
    CSiteBuilder& DeviceType(int iType);
    CSiteBuilder& Channel(int iChannel);
    CSiteBuilder& Size(int iWidth, int iHeight);
    CSiteBuilder& Fps(int iFps);
    CSiteBuilder& Ptz(bool bPtz = true);
    CSiteBuilder& Thermal(bool bThermal = true);
    CSiteBuilder& Stamp(bool bStamp = true);
    CSiteBuilder& Url(const std::string& strUrl);
    // Times are UTC, yyyy-MM-ddThh:mm:ss; a type of -1 leaves the reader's default.
    CSiteBuilder& Recording(const std::string& strBegin, const std::string& strEnd, int iType = -1);
    // An empty recording list: the camera has recorded nothing, instead of the default week.
    CSiteBuilder& NoRecordings();
    CSiteBuilder& Tag(const std::string& strTime, const std::string& strName);
    CSiteBuilder& LinkedTo(const std::string& strAccount, int iRegion);

    // The site as the host reads it.
    QByteArray Json() const;
    // Replaces the simulated site; false with the reader's reason in *pError.
    bool Load(QString* pError = nullptr) const;

private:
    QJsonObject& Last();
    void Append(const char* pszKey, const QJsonObject& entry);

    QJsonObject m_root;
    std::vector<QJsonObject> m_hosts;
    std::vector<QJsonObject> m_cameras;
};
