#pragma once
// The simulated site behind the controller's look-ups (library-internal).

#include "Simulation.h"

#include <calyxdesk/Simulation.h>

#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace Tessarel {

class CSite
{
public:
    static CSite& Instance();

    std::mutex m_mutex;
    std::vector<Simulation::AlarmHostSetup> m_alarmHosts;
    std::map<std::string, std::unique_ptr<calyxdesk::Simulation::CSimDevice>> m_devices; // by GUID
    std::map<int, std::unique_ptr<calyxdesk::Simulation::CSimCamera>> m_cameras;          // by id
    std::map<std::pair<std::string, int>, std::unique_ptr<calyxdesk::Simulation::CSimRegion>> m_regions;
    bool m_bAllRights = true;
    bool m_bAccessControl = false;
    std::set<int> m_grantedRights;

    QList<Simulation::RightRequest> m_rightRequests;
    QList<Simulation::Notice> m_notices;
    QList<Simulation::OperationLog> m_operationLogs;
    QList<Simulation::FrameRequest> m_frameRequests;
    QList<Simulation::VoiceTalkCall> m_voiceTalkCalls;
    bool m_bWidgetsShown = true;
    int m_iForcedDiskSpace = -1;

    void Clear();

    // The look-ups; the caller holds m_mutex. Null when unknown.
    calyxdesk::Simulation::CSimCamera* Camera(int iCameraID) const;
    calyxdesk::Simulation::CSimDevice* Device(const std::string& strGUID) const;
    calyxdesk::Simulation::CSimDevice* DeviceByID(int iDeviceID, int iCategory) const;
    // A region of the device, when the device is of that category.
    calyxdesk::Simulation::CSimRegion* Region(const std::string& strGUID, int iCategory, int iRegionNo) const;

    // Runs f(site) under the site's lock and returns its result.
    template <typename F>
    static auto Locked(F f)
    {
        CSite& site = Instance();
        std::lock_guard<std::mutex> lock(site.m_mutex);
        return f(site);
    }
};

} // namespace Tessarel
