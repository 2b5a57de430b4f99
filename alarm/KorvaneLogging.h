#pragma once
// The module's diagnostic lines: the module's tag and the caller's location.
//   KORVANE_LOG_ERROR("Log db failed to start a transaction");

#include "KorvaneGlobal.h"

#include <corvel/Log.h>

#define KORVANE_LOG_INFO(message) \
    ::Corvel::details::CLog::Info(::KorvanePlugin::kLogTag, (message), LOG4CXX_LOCATION)
#define KORVANE_LOG_ERROR(message) \
    ::Corvel::details::CLog::Error(::KorvanePlugin::kLogTag, (message), LOG4CXX_LOCATION)
#define KORVANE_LOG_FATAL(message) \
    ::Corvel::details::CLog::Fatal(::KorvanePlugin::kLogTag, (message), LOG4CXX_LOCATION)
