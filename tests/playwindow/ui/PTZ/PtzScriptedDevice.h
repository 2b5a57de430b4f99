#pragma once
// What the PTZ tests share: a device behind the preview library's PTZ streams that
// answers every command and refuses the ones a test names, with the device error it
// names; cameras made up for the test; the host's error boxes and PTZ log entries.

#include <calyxdesk/CameraStruct.h>
#include <calyxdesk/Simulation.h>
#include <corvel/LastError.h>
#include <lumivue/Simulation.h>
#include <tessarel/Simulation.h>

#include <QStringList>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace PtzTest {

constexpr int kDeviceModule = 1;
constexpr int kDeviceOperationFailed = 29;   // "The device operation failed."
constexpr int kPtzControlLog = 300;

// Installed for its lifetime; clears the journal and the host's records on both ends.
class CScriptedDevice
{
public:
    CScriptedDevice()
    {
        Lumivue::Simulation::ClearPtzCalls();
        Tessarel::Simulation::ClearRecords();
        Lumivue::Simulation::SetPtzCommandSink([this](const Lumivue::Simulation::PtzCommand& command) {
            return Answer(command);
        });
    }
    ~CScriptedDevice()
    {
        Lumivue::Simulation::SetPtzCommandSink(nullptr);
        Lumivue::Simulation::ClearPtzCalls();
    }
    CScriptedDevice(const CScriptedDevice&) = delete;
    CScriptedDevice& operator=(const CScriptedDevice&) = delete;

    // Refuses the operation (every one when strName is "*"); with iFirstArg >= 0 only
    // the calls whose first number is iFirstArg. iTimes < 0: always.
    void Refuse(const std::string& strName, int iFirstArg = -1, int iCode = kDeviceOperationFailed, int iTimes = -1)
    {
        m_refusals[{strName, iFirstArg}] = {iCode, iTimes};
    }
    // Value the device writes into the int record of a query ("GetManualDeicingStatus", ...).
    void SetQueryValue(const std::string& strName, int iValue) { m_queryValues[strName] = iValue; }

private:
    bool Answer(const Lumivue::Simulation::PtzCommand& command)
    {
        const int iFirst = command.args.empty() ? -1 : command.args.front();
        for (const auto& key : {std::make_pair(command.strName, iFirst), std::make_pair(command.strName, -1),
                                std::make_pair(std::string("*"), -1)}) {
            auto it = m_refusals.find(key);
            if (it == m_refusals.end() || it->second.second == 0)
                continue;
            if (it->second.second > 0)
                --it->second.second;
            Corvel::SetLastError(kDeviceModule, it->second.first);
            return false;
        }
        auto value = m_queryValues.find(command.strName);
        if (value != m_queryValues.end() && command.pRecord)
            *static_cast<int*>(command.pRecord) = value->second;
        return true;
    }

    std::map<std::pair<std::string, int>, std::pair<int, int>> m_refusals;
    std::map<std::string, int> m_queryValues;
};

inline calyxdesk::CameraStruct CameraRecord(int iCameraID, int iChannel = 1, int iCategory = 101, int iType = 0,
                                            const std::string& strName = "Gate")
{
    calyxdesk::CameraStruct record;
    record.iCameraID = iCameraID;
    record.iLoginID = 40 + iCameraID;
    record.iChannelNo = iChannel;
    record.iDeviceCategory = iCategory;
    record.iDeviceType = iType;
    record.strCameraName = strName;
    return record;
}

// A camera whose host object keeps no PTZ state.
class CCameraWithoutPTZState : public calyxdesk::Simulation::CSimCamera
{
public:
    using CSimCamera::CSimCamera;
    calyxdesk::ICameraPTZState* GetPTZState() override { return nullptr; }
};

// The stream commands that reached the device, as "Control(21,0,4)".
inline QStringList SentCalls()
{
    QStringList calls;
    for (const Lumivue::Simulation::PtzCall& call : Lumivue::Simulation::PtzCalls())
        calls << QString::fromStdString(call.strCall);
    return calls;
}

inline int PtzLogCount()
{
    int iCount = 0;
    for (const Tessarel::Simulation::OperationLog& log : Tessarel::Simulation::OperationLogs())
        iCount += log.strKind == QLatin1String("LiveView") && log.iCode == kPtzControlLog ? 1 : 0;
    return iCount;
}

inline QList<Tessarel::Simulation::Notice> ErrorBoxes()
{
    QList<Tessarel::Simulation::Notice> boxes;
    for (const Tessarel::Simulation::Notice& notice : Tessarel::Simulation::Notices()) {
        if (notice.kind == Tessarel::Simulation::NoticeKind::ErrorBox)
            boxes << notice;
    }
    return boxes;
}

} // namespace PtzTest
