/*
 * Keeps one process-wide time in seconds that follows the steady clock until manual mode freezes
 * it; from then on only Advance moves it. A single mutex guards the mode and the manual value.
 */
#include "SimClock.h"

#include <chrono>
#include <mutex>

namespace PavoSDK {
namespace details {

namespace {

struct ClockState
{
    std::mutex mutex;
    bool bManual = false;
    double dManual = 0.0;
};

ClockState& State()
{
    static ClockState state;
    return state;
}

double SteadySeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

double CSimClock::Now()
{
    ClockState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.bManual ? state.dManual : SteadySeconds();
}

void CSimClock::SetManual(bool bManual)
{
    ClockState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    // Seeds only on the switch into manual mode, so time carries on without a jump and a repeated
    // call keeps what was advanced.
    if (bManual && !state.bManual)
        state.dManual = SteadySeconds();
    state.bManual = bManual;
}

void CSimClock::Advance(double dSeconds)
{
    ClockState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.bManual && dSeconds > 0)
        state.dManual += dSeconds;
}

} // namespace details
} // namespace PavoSDK
