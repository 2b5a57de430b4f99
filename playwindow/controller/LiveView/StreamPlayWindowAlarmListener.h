#pragma once

#include "AlarmParam.h"

#include <calyxdesk/AlarmType.h>
#include <corvel/Singleton.h>

#include <QList>
#include <QObject>
#include <QVariant>

#include <map>
#include <string>
#include <utility>

namespace calyxdesk {
class ICamera;
}

namespace CalyxPlayWindow {

// The alarms of a channel are kept under (channel GUID, plug-in id).
using AlarmChannelKey = std::pair<calyxdesk::StrGUID, std::string>;

// Follows the host's client alarms for every play window: per alarm type, the
// channels with an active alarm, and a signal at each start and end.
// Lives on the GUI thread; made by the first play window.
class CStreamPlayWindowAlarmListener : public QObject,
                                       public Corvel::CSingleton<CStreamPlayWindowAlarmListener>,
                                       public Corvel::CNoncopyable
{
    Q_OBJECT
    friend class Corvel::CSingleton<CStreamPlayWindowAlarmListener>;

public:
    ~CStreamPlayWindowAlarmListener() override;

    // The active alarms of the camera that GetCameraAlarms reports, as
    // QVariants holding AlarmParam; false (and the list empty) for a null
    // camera or one without an id.
    bool GetCameraAlarms(calyxdesk::ICamera* pCamera, QList<QVariant>& listAlarms);
    bool HasCameraAlarm(calyxdesk::ICamera* pCamera, calyxdesk::Alarm::AlarmType enumAlarmType) const;
    bool IsAcceptedAlarmType(const calyxdesk::Alarm::AlarmType& enumAlarmType) const;
    bool IsIgnoredAlarmType(calyxdesk::Alarm::AlarmType enumAlarmType);

public slots:
    void OnClientAlarmEvent(QObject* pEvent);

signals:
    void SignalUpdateAlarmState(calyxdesk::StrGUID guidAlarmChannel, std::string strAlarmPID,
                                calyxdesk::Alarm::AlarmType enumAlarmType, bool bStart,
                                const QString& strAlarmName);

private:
    CStreamPlayWindowAlarmListener();

    static AlarmChannelKey KeyOfCamera(calyxdesk::ICamera* pCamera);

    // Per recorded alarm type, its active channels.
    std::map<int, std::map<AlarmChannelKey, AlarmParam>> m_mapAlarms;
};

} // namespace CalyxPlayWindow
