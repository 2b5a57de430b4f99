/*
 * Supplies log calls with one shared tag and, being macros expanded in place, with the source
 * location of the caller.
 */
#pragma once
// The live view's diagnostic log lines.

#include <corvel/Log.h>

namespace CalyxPlayWindow {
constexpr char kLiveViewLogTag[] = "PlayWindow";
}

#define LIVEVIEW_LOG_INFO(message) \
    ::Corvel::details::CLog::Info(::CalyxPlayWindow::kLiveViewLogTag, (message), LOG4CXX_LOCATION)
#define LIVEVIEW_LOG_ERROR(message) \
    ::Corvel::details::CLog::Error(::CalyxPlayWindow::kLiveViewLogTag, (message), LOG4CXX_LOCATION)
