#pragma once
// What the simulation's PTZ streams need of the SDK beyond its public calls.

#include <cstdint>

namespace PavoSDK {
namespace details {

// A cloud device's preset save (PAVO_PTZPreset with preset 0): the device picks
// the lowest free number under one lock and writes it to dwPreset.
bool PTZSaveAtFreePreset(int lUserID, int32_t lChannel, uint32_t& dwPreset);
// Sets this thread's PAVO_GetLastError; false.
bool Refuse(uint32_t dwError);

} // namespace details
} // namespace PavoSDK
