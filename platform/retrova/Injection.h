#pragma once
// What a test asked of the library objects (failures, delays, places); see Simulation.h.

#include <cstdint>
#include <string>
#include <vector>

namespace Retrova {
namespace Injection {

// True (with the error stored as the thread's last error) when the object's
// next call was asked to fail.
bool TakeCallFailure(const void* pObject);

struct SearchFailure
{
    bool bAtOnce = false; // refuse the call; else the search fails later
    int iModule = 0;
    int iCode = 0;
};
bool TakeSearchFailure(int iCameraID, SearchFailure& failure);

int SearchPageDelayMs();

// The thermometry block a thermal camera's recording carries with the frame.
std::vector<uint8_t> ThermometryBlock(int iLoginID, int iChannel, int64_t i64FrameMs);

} // namespace Injection
} // namespace Retrova

namespace Retrova {
namespace Injection {

// Where snapshots and clips are written.
std::string SnapshotDirectory();
std::string ClipDirectory();

} // namespace Injection
} // namespace Retrova
