#pragma once
// Control surface of the base library for tests and korvane-host.
// Module code never includes this header.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvel {
namespace Simulation {

// Directory GetCurExeDirUtf8 reports (a '/' is appended when missing);
// an empty text returns to the executable's own directory.
void SetCurExeDir(const std::string& dir);

// Fixes the library clock at t (seconds since 1970); ResetClock returns to the system clock.
void SetClock(int64_t t);
void AdvanceClock(int64_t seconds);
void ResetClock();

struct LogEntry
{
    std::string level; // "INFO", "ERROR", "FATAL"
    std::string tag;
    std::string message;
    std::string file;
    int line = 0;
};

// Records every log call made through CLog while alive (one at a time).
class LogRecorder
{
public:
    LogRecorder();
    ~LogRecorder();
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    std::vector<LogEntry> Entries() const;
    std::vector<LogEntry> Entries(const std::string& level) const;
    void Clear();

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};

} // namespace Simulation
} // namespace Corvel
