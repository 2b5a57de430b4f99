#include "Simulation.h"

#include "Log.h"
#include "RecordingAppender.h"

#include <log4cxx/logger.h>

// SetCurExeDir lives in FileUtil.cpp and the clock calls in TimeUtil.cpp,
// beside the state they change.

namespace Corvel {
namespace Simulation {

struct LogRecorder::Impl
{
    std::shared_ptr<details::CRecordingAppender> appender;
};

LogRecorder::LogRecorder() : m_pImpl(std::make_unique<Impl>())
{
    // Configure first, so the recorder is not taken for a configuration
    // and the console output stays.
    details::CLog::EnsureConfigured();
    m_pImpl->appender = std::make_shared<details::CRecordingAppender>();
    m_pImpl->appender->setName(LOG4CXX_STR("CorvelLogRecorder"));
    log4cxx::Logger::getRootLogger()->addAppender(m_pImpl->appender);
}

LogRecorder::~LogRecorder()
{
    log4cxx::Logger::getRootLogger()->removeAppender(m_pImpl->appender);
}

std::vector<LogEntry> LogRecorder::Entries() const
{
    return m_pImpl->appender->Entries();
}

std::vector<LogEntry> LogRecorder::Entries(const std::string& level) const
{
    std::vector<LogEntry> matching;
    for (LogEntry& entry : m_pImpl->appender->Entries()) {
        if (entry.level == level)
            matching.push_back(std::move(entry));
    }
    return matching;
}

void LogRecorder::Clear()
{
    m_pImpl->appender->Clear();
}

} // namespace Simulation
} // namespace Corvel
