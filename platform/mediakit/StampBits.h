#pragma once
// What the stamp writer and its reader share: the bit layout and the sync cells.

#include "PtzView.h"

#include <cstdint>
#include <vector>

namespace MediaKit {
namespace FrameStamp {
namespace details {

// The 72 bits of the first two rows' data cells.
std::vector<bool> Bits(int iCameraID, int64_t i64Ms);
bool Decode(const std::vector<bool>& bits, int& iCameraID, int64_t& i64Ms);
bool IsSyncCellWhite(int iRow, int iCell);

// The 44 cells of the view row, white = true, for the stamp whose first rows hold `stampBits`.
std::vector<bool> ViewCells(const std::vector<bool>& stampBits, const PtzView& view);
// The view from the view row's cells, when its guard cell and checksum hold.
bool DecodeView(const std::vector<bool>& stampBits, const std::vector<bool>& cells, PtzView& view);

} // namespace details
} // namespace FrameStamp
} // namespace MediaKit
