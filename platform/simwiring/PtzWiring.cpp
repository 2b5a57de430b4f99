/*
 * Connects the preview library's PTZ callbacks to simulated devices. Commands go in through a sink
 * that runs them on a device, and positions come back through a view source that reads the same
 * device, both addressed by login id and channel. Wiring configures the devices before it installs
 * the callbacks, so neither callback is put in place ahead of that setup.
 */
#include "PtzWiring.h"

#include <calyxdesk/Simulation.h>
#include <corvel/LastError.h>
#include <lumivue/LumivueTypes.h>
#include <lumivue/Simulation.h>
#include <pavosdk/PavoSDK.h>
#include <pavosdk/Simulation.h>
#include <tessarel/Simulation.h>

#include <map>

namespace SimWiring {

namespace {

constexpr double kHalfTurn = 180.0;
constexpr double kFullTurn = 360.0;

// One device per login id; a login shared by several cameras has PTZ when any has it.
void ConfigureSiteDevices()
{
    std::map<int, bool> ptzByLogin;
    for (int iCameraID : Tessarel::Simulation::CameraIDs()) {
        const calyxdesk::Simulation::CSimCamera* pCamera = Tessarel::Simulation::FindCamera(iCameraID);
        // A camera that cannot be found or has a negative login id adds no entry, so no device is
        // configured for it.
        if (!pCamera || pCamera->GetLoginID() < 0)
            continue;
        // A new login starts at false and a true is never cleared: cameras with false, true, false
        // on one login give true.
        ptzByLogin[pCamera->GetLoginID()] |= pCamera->Media().bPtz;
    }
    for (const auto& entry : ptzByLogin) {
        PavoSDK::Simulation::DeviceSetup setup;
        setup.bPtz = entry.second;
        PavoSDK::Simulation::ConfigureDevice(entry.first, setup);
    }
}

bool RunOnDevice(const Lumivue::Simulation::PtzCommand& command)
{
    if (PavoSDK::Simulation::RunPtzCommand(command.iLoginID, command.iChannel, command.strName, command.args,
                                           command.pRecord))
        return true;
    // The streams and the host read a failure from the base library's store.
    Corvel::SetLastError(Lumivue::PREVIEW_MODULE_DEVICE, static_cast<int>(PAVO_GetLastError()));
    return false;
}

} // namespace

MediaKit::PtzView DeviceView(int iLoginID, int iChannel)
{
    const PavoSDK::Simulation::PtzPosition position = PavoSDK::Simulation::GetPtzPosition(iLoginID, iChannel);
    MediaKit::PtzView view;
    // Pan above 180 moves to the negative side: 270 becomes -90, while 180 itself stays 180.
    view.dPan = position.fPan > kHalfTurn ? position.fPan - kFullTurn : position.fPan;
    view.dTilt = position.fTilt;
    view.dZoom = position.fZoom;
    return view;
}

void WirePtzToDevices()
{
    ConfigureSiteDevices();
    Lumivue::Simulation::SetPtzViewSource(&DeviceView);
    Lumivue::Simulation::SetPtzCommandSink(&RunOnDevice);
}

void UnwirePtzFromDevices()
{
    Lumivue::Simulation::SetPtzViewSource({});
    Lumivue::Simulation::SetPtzCommandSink({});
}

} // namespace SimWiring
