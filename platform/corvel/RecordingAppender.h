#pragma once
// Internal to the library: the log4cxx appender behind Simulation::LogRecorder.

#include "Simulation.h"

#include <log4cxx/appenderskeleton.h>

#include <mutex>
#include <vector>

namespace Corvel {
namespace details {

// Never created from a configuration file, so it keeps the skeleton's class
// registration instead of declaring its own.
class CRecordingAppender : public log4cxx::AppenderSkeleton
{
public:
    CRecordingAppender() = default;

    void close() override {}
    bool requiresLayout() const override { return false; }

    std::vector<Simulation::LogEntry> Entries() const;
    void Clear();

protected:
    void append(const log4cxx::spi::LoggingEventPtr& event, log4cxx::helpers::Pool& pool) override;

private:
    mutable std::mutex m_entriesMutex;
    std::vector<Simulation::LogEntry> m_entries;
};

} // namespace details
} // namespace Corvel
