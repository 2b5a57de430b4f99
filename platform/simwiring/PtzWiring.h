#pragma once
// Joins the preview stand-in's PTZ to the device stand-in's: a tile shows where the
// simulated device of its camera looks, whoever moved it, and the preview library's
// PTZ streams command that device.

#include <mediakit/PtzView.h>

namespace SimWiring {

// Gives every camera of the loaded site a device on its login id (with PTZ when the
// site says "ptz"), then points the preview library's view source and command sink
// at the devices. Called again after another site is loaded, it configures anew.
void WirePtzToDevices();
// The preview library keeps its own PTZ state again; the devices stay as they are.
void UnwirePtzFromDevices();

// The device's PTZ position of (login id, channel) as a view, pan in -180..180.
// Thread-safe and quick: the previews call it once per frame.
MediaKit::PtzView DeviceView(int iLoginID, int iChannel);

} // namespace SimWiring
