#pragma once

#include <cstdint>
#include <string>

namespace calyxdesk {

// A channel's GUID as the host keeps it.
using StrGUID = std::string;

namespace Alarm {

// The host's alarm type numbers (1600: a Contact ID report).
enum AlarmType : int32_t {};

} // namespace Alarm
} // namespace calyxdesk
