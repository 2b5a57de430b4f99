#pragma once

#include <cstdint>
#include <mutex>

namespace KorvanePlugin {

// Lets a repeated report through at most once per interval of the library
// clock and counts what it held back, so that a fault hit thousands of times a
// second costs one log line per interval instead of one per occurrence.
class CRepeatLimiter
{
public:
    explicit CRepeatLimiter(int64_t i64IntervalSeconds) : m_i64Interval(i64IntervalSeconds) {}

    // true when this occurrence is to be reported now; iHeldBack is then the
    // number of occurrences held back since the last report.
    bool Pass(int64_t& i64HeldBack);

    // Occurrences held back and not reported yet (cleared).
    int64_t TakeHeldBack();

private:
    std::mutex m_mutex;
    const int64_t m_i64Interval;
    int64_t m_i64LastReport = INT64_MIN;
    int64_t m_i64HeldBack = 0;
};

} // namespace KorvanePlugin
