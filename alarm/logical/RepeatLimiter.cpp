#include "RepeatLimiter.h"

#include <corvel/TimeUtil.h>

namespace KorvanePlugin {

bool CRepeatLimiter::Pass(int64_t& i64HeldBack)
{
    const int64_t i64Now = Corvel::TimeUtil::Now();
    std::lock_guard<std::mutex> lock(m_mutex);
    // A clock set back starts a new interval rather than silencing reports.
    if (m_i64LastReport != INT64_MIN && i64Now >= m_i64LastReport && i64Now - m_i64LastReport < m_i64Interval) {
        ++m_i64HeldBack;
        return false;
    }
    m_i64LastReport = i64Now;
    i64HeldBack = m_i64HeldBack;
    m_i64HeldBack = 0;
    return true;
}

int64_t CRepeatLimiter::TakeHeldBack()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const int64_t i64HeldBack = m_i64HeldBack;
    m_i64HeldBack = 0;
    return i64HeldBack;
}

} // namespace KorvanePlugin
