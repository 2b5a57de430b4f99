#pragma once
// The PTZ position the streams keep per (login id, channel) while no device
// source is wired: continuous moves, zoom and presets.

#include <mediakit/PtzView.h>

#include <cstdint>

namespace Lumivue {
namespace PtzState {

MediaKit::PtzView View(int iLoginID, int iChannel);
void SetView(int iLoginID, int iChannel, const MediaKit::PtzView& view);
// A move or zoom command (21-28, 11, 12) starts or stops; false for other commands.
bool Move(int iLoginID, int iChannel, int iCommand, bool bStop, int iSpeed);
// Preset 8 (save), 9 (clear), 39 (go to); false for other commands or a missing preset.
bool Preset(int iLoginID, int iChannel, int iCommand, int iPreset);
void Reset();

} // namespace PtzState
} // namespace Lumivue
