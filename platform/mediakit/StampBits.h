#pragma once
// What the stamp writer and its reader share: the bit layout and the sync cells.

#include <cstdint>
#include <vector>

namespace MediaKit {
namespace FrameStamp {
namespace details {

std::vector<bool> Bits(int iCameraID, int64_t i64Ms);
bool Decode(const std::vector<bool>& bits, int& iCameraID, int64_t& i64Ms);
bool IsSyncCellWhite(int iRow, int iCell);

} // namespace details
} // namespace FrameStamp
} // namespace MediaKit
