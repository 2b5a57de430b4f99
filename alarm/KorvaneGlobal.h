#pragma once

#include <string>

namespace KorvanePlugin {

// Tag of every diagnostic line the module writes.
constexpr const char* kLogTag = "Korvane";

// The host's device category of alarm hosts: their regions are the zones,
// their cameras play live.
constexpr int kAlarmHostCategory = 101;

// The module's database: the name the host checks and imports, and the file name.
extern const std::string kDatabaseName;

} // namespace KorvanePlugin
