#pragma once
// The playback's diagnostic log lines.

#include <corvel/Log.h>

#include <QLoggingCategory>

namespace CalyxPlayWindow {
constexpr char kPlaybackLogTag[] = "Playback";
// Traces every few hundred milliseconds while playing: off unless QT_LOGGING_RULES asks for them.
Q_DECLARE_LOGGING_CATEGORY(lcPlaybackTrace)
}

#define PLAYBACK_LOG_ERROR(message) \
    ::Corvel::details::CLog::Error(::CalyxPlayWindow::kPlaybackLogTag, (message), LOG4CXX_LOCATION)
