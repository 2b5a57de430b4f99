#pragma once
// The base library's diagnostic logger, over log4cxx.
// Every call names a short fixed tag (the logger's name) and its source location:
//   Corvel::details::CLog::Info("Korvane", "text", LOG4CXX_LOCATION);

#include <log4cxx/spi/location/locationinfo.h>

#include <string>

namespace Corvel {
namespace details {

class CLog
{
public:
    static void Info(const char* tag, const std::string& message, const log4cxx::spi::LocationInfo& location);
    static void Error(const char* tag, const std::string& message, const log4cxx::spi::LocationInfo& location);
    static void Fatal(const char* tag, const std::string& message, const log4cxx::spi::LocationInfo& location);

    // Gives log4cxx a console appender on stderr when nothing configured it yet;
    // runs once per process, every log call goes through it first.
    static void EnsureConfigured();
};

} // namespace details
} // namespace Corvel
