#pragma once

namespace PavoSDK {
namespace details {

// The devices' clock in seconds: steady time, or a manual time for tests.
class CSimClock
{
public:
    static double Now();
    static void SetManual(bool bManual);
    static void Advance(double dSeconds);
};

} // namespace details
} // namespace PavoSDK
