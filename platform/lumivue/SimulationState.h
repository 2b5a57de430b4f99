#pragma once
// The library's side of its control surface: settings and records shared by its objects.

#include "Simulation.h"

namespace Lumivue {
namespace SimulationState {

Simulation::PtzCommandSink PtzSink();
void RecordPtzCall(const Simulation::PtzCall& call);
int StallTimeoutMs();
void ReconnectBackoffMs(int& iFirstMs, int& iMaxMs);
bool FilePacing();
std::function<void(const Simulation::FramePainted&)> FramePaintedHook();

} // namespace SimulationState
} // namespace Lumivue
