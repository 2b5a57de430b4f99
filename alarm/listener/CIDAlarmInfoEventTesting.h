#pragma once
// Test control of the alarm-event pool. Module code never includes this header.

namespace KorvanePlugin {
namespace Testing {

// The next iCount event allocations fail as an exhausted pool does.
void FailNextEventAllocations(int iCount);

} // namespace Testing
} // namespace KorvanePlugin
