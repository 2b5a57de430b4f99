#pragma once
// The PTZ control's diagnostic log lines.

#include <corvel/Log.h>

namespace CalyxPlayWindow {
constexpr char kPTZLogTag[] = "PTZControl";
}

#define PTZ_LOG_ERROR(message) \
    ::Corvel::details::CLog::Error(::CalyxPlayWindow::kPTZLogTag, (message), LOG4CXX_LOCATION)
