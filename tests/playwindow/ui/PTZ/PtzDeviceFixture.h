#pragma once
// What the preset and patrol tests share: cameras on simulated devices whose PTZ
// commands reach the device stand-in, their abilities, the calls sent, the device's
// patrol routes and preset names, and answers a test rewrites like a faulty device.

#include <calyxdesk/Simulation.h>
#include <featrix/Simulation.h>
#include <lumivue/FishEyeSimulation.h>
#include <lumivue/Simulation.h>
#include <pavosdk/PavoSDK.h>
#include <pavosdk/Simulation.h>
#include <tessarel/Simulation.h>

#include <QStringList>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace PtzTest {

constexpr int kEncodingDevice = 101;
constexpr int kCloudDevice = 100;
// The model whose documents the tests replace.
const char* const kModel = "ptz-dome";

// One patrol point as the device holds it.
struct DevicePoint
{
    int iPreset = 0;
    int iDwell = 0;
    int iSpeed = 0;
    bool operator==(const DevicePoint& other) const
    {
        return iPreset == other.iPreset && iDwell == other.iDwell && iSpeed == other.iSpeed;
    }
};

class CPtzDevices
{
public:
    // Runs a device answer through the test before the module reads it.
    using AnswerRewrite = std::function<void(const Lumivue::Simulation::PtzCommand& command)>;

    CPtzDevices()
    {
        Reset();
        Lumivue::Simulation::SetPtzCommandSink([this](const Lumivue::Simulation::PtzCommand& command) {
            const bool bOk = PavoSDK::Simulation::RunPtzCommand(command.iLoginID, command.iChannel, command.strName,
                                                               command.args, command.pRecord);
            if (bOk && m_rewrite)
                m_rewrite(command);
            return bOk;
        });
    }
    ~CPtzDevices()
    {
        Lumivue::Simulation::SetPtzCommandSink(nullptr);
        Reset();
    }
    CPtzDevices(const CPtzDevices&) = delete;
    CPtzDevices& operator=(const CPtzDevices&) = delete;

    void Reset()
    {
        m_rewrite = nullptr;
        PavoSDK::Simulation::Reset();
        Featrix::Simulation::Reset();
        Lumivue::Simulation::ClearPtzCalls();
        Lumivue::Simulation::ResetFishEyeStores();
        Tessarel::Simulation::ClearRecords();
        Tessarel::Simulation::SetWidgetsShown(false);
    }

    // A camera of its own device (login id = camera id), channel 1.
    calyxdesk::Simulation::CSimCamera* AddCamera(int iCameraID, int iCategory = kEncodingDevice)
    {
        calyxdesk::CameraStruct record;
        record.iCameraID = iCameraID;
        record.iLoginID = iCameraID;
        record.iChannelNo = 1;
        record.iDeviceCategory = iCategory;
        record.strCameraName = "Camera " + std::to_string(iCameraID);
        record.strDeviceGUID = "{PTZ-" + std::to_string(iCameraID) + "}";
        record.strChannelGUID = record.strDeviceGUID + "#1";
        auto& pCamera = m_cameras[iCameraID];
        pCamera = std::make_unique<calyxdesk::Simulation::CSimCamera>(record);
        Featrix::Simulation::SetDeviceModel(iCameraID, kModel);
        return pCamera.get();
    }

    // The PTZ ability document every test camera answers.
    static void SetPtzAbility(const std::string& strXml)
    {
        Featrix::Simulation::SetModelDocument(kModel, "PTZAbility", strXml);
    }

    void SetAnswerRewrite(AnswerRewrite rewrite) { m_rewrite = std::move(rewrite); }

    // The stream calls sent so far whose text starts with strPrefix ("Cruise(", "Preset(", ...).
    static QStringList Calls(const std::string& strPrefix = std::string())
    {
        QStringList calls;
        for (const Lumivue::Simulation::PtzCall& call : Lumivue::Simulation::PtzCalls())
            if (call.strCall.compare(0, strPrefix.size(), strPrefix) == 0)
                calls << QString::fromStdString(call.strCall);
        return calls;
    }
    static void ClearCalls() { Lumivue::Simulation::ClearPtzCalls(); }

    // The set points of a route on the device, by position (1-based).
    static std::map<int, DevicePoint> Route(int iLoginID, int iRoute)
    {
        PAVO_CRUISEPOINT_V50 record;
        std::memset(&record, 0, sizeof(record));
        std::map<int, DevicePoint> points;
        if (!PAVO_GetPTZCruise(iLoginID, 1, iRoute, &record))
            return points;
        for (int i = 0; i < int(PAVO_MAX_CRUISE_POINT); ++i) {
            const PAVO_CRUISEPOINT_PARAM& point = record.struCruisePoint[i];
            const int iPreset = point.wPresetNo == 0 && point.bySupport256PresetNo ? 256 : point.wPresetNo;
            if (iPreset != 0 || point.wDwell != 0 || point.bySpeed != 0)
                points[i + 1] = DevicePoint{iPreset, point.wDwell, point.bySpeed};
        }
        return points;
    }

    // Sets a point on the device directly, as another client would.
    static void SetRoutePoint(int iLoginID, int iRoute, int iPoint, const DevicePoint& point)
    {
        PAVO_PTZCruise(iLoginID, 1, PAVO_PTZ_FILL_PRE_SEQ, uint8_t(iRoute), uint8_t(iPoint), uint16_t(point.iPreset));
        PAVO_PTZCruise(iLoginID, 1, PAVO_PTZ_SET_SEQ_DWELL, uint8_t(iRoute), uint8_t(iPoint), uint16_t(point.iDwell));
        PAVO_PTZCruise(iLoginID, 1, PAVO_PTZ_SET_SEQ_SPEED, uint8_t(iRoute), uint8_t(iPoint), uint16_t(point.iSpeed));
    }

    static QStringList NoticeTexts()
    {
        QStringList texts;
        for (const Tessarel::Simulation::Notice& notice : Tessarel::Simulation::Notices())
            texts << notice.strText;
        return texts;
    }

private:
    std::map<int, std::unique_ptr<calyxdesk::Simulation::CSimCamera>> m_cameras;
    AnswerRewrite m_rewrite;
};

} // namespace PtzTest
