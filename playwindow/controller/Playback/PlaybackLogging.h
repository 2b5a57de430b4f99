#pragma once
// The playback's diagnostic log lines.

#include <corvel/Log.h>

namespace CalyxPlayWindow {
constexpr char kPlaybackLogTag[] = "Playback";
}

#define PLAYBACK_LOG_ERROR(message) \
    ::Corvel::details::CLog::Error(::CalyxPlayWindow::kPlaybackLogTag, (message), LOG4CXX_LOCATION)
