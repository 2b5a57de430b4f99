#include "RecordingAppender.h"

#include <log4cxx/spi/loggingevent.h>

namespace Corvel {
namespace details {

void CRecordingAppender::append(const log4cxx::spi::LoggingEventPtr& event, log4cxx::helpers::Pool&)
{
    Simulation::LogEntry entry;
    event->getLevel()->toString(entry.level);
    entry.tag = event->getLoggerName();
    entry.message = event->getMessage();
    const log4cxx::spi::LocationInfo& location = event->getLocationInformation();
    entry.file = location.getFileName() ? location.getFileName() : "";
    entry.line = location.getLineNumber();

    std::lock_guard<std::mutex> lock(m_entriesMutex);
    m_entries.push_back(std::move(entry));
}

std::vector<Simulation::LogEntry> CRecordingAppender::Entries() const
{
    std::lock_guard<std::mutex> lock(m_entriesMutex);
    return m_entries;
}

void CRecordingAppender::Clear()
{
    std::lock_guard<std::mutex> lock(m_entriesMutex);
    m_entries.clear();
}

} // namespace details
} // namespace Corvel
