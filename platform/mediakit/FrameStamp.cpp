/*
 * Packs an instant and a camera id into 72 checked bits and paints them as two rows of black and
 * white cells. Bits builds the sequence and Draw lays it out between the fixed sync cells at both
 * ends of each row. Decode reverses Bits and uses Crc16 to reject misread cells. No state is kept
 * between calls, so both directions depend only on the same field widths and bit order.
 */
#include "FrameStamp.h"
#include "StampBits.h"

#include <QPainter>

namespace MediaKit {
namespace FrameStamp {

namespace {

// Row 0 opens with white-black-white-black and closes with black-white-black-white;
// row 1 is the inverse, so that the edge between the rows is visible in every sync cell.
bool SyncCellIsWhite(int iRow, int iCell)
{
    // The right-hand cells 40 to 43 map to positions 0 to 3. iCell must be a sync cell; Draw tests
    // this before it calls.
    const int iPos = iCell < kSyncCells ? iCell : iCell - (kCellsPerRow - kSyncCells);
    const bool bStartWhite = iCell < kSyncCells;
    bool bWhite = (iPos % 2 == 0) == bStartWhite;
    return iRow == 0 ? bWhite : !bWhite;
}

} // namespace

// Works from the most significant bit down, starting at 0xFFFF, which is also the result for zero
// bytes.
uint16_t Crc16(const uint8_t* pData, int iLength)
{
    uint16_t crc = 0xFFFF;
    for (int i = 0; i < iLength; ++i) {
        crc ^= static_cast<uint16_t>(pData[i]) << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021) : static_cast<uint16_t>(crc << 1);
    }
    return crc;
}

// Multiplies before dividing, so the result equals the lower edge of Draw's second row: height 90
// gives 180 / 32 = 5.
int BandHeight(int iPictureHeight)
{
    return kRows * iPictureHeight / kRowFraction;
}

namespace details {

// The 72 stamp bits, most significant first: ms, camera, checksum.
std::vector<bool> Bits(int iCameraID, int64_t i64Ms)
{
    // The time takes bits 55 to 14 and the camera bits 13 to 0. The camera mask keeps a large id
    // out of the time: 16385 is stored as 1.
    const uint64_t payload = ((static_cast<uint64_t>(i64Ms) & ((uint64_t(1) << kMsBits) - 1)) << kCameraBits)
                             | (static_cast<uint64_t>(iCameraID) & kMaxCameraID);
    constexpr int kPayloadBits = kMsBits + kCameraBits;
    uint8_t bytes[kPayloadBits / 8];
    for (int i = 0; i < kPayloadBits / 8; ++i)
        bytes[i] = static_cast<uint8_t>(payload >> (kPayloadBits - 8 * (i + 1)));
    const uint16_t crc = Crc16(bytes, kPayloadBits / 8);
    std::vector<bool> bits;
    bits.reserve(kPayloadBits + kCrcBits);
    for (int b = kPayloadBits - 1; b >= 0; --b)
        bits.push_back((payload >> b) & 1);
    for (int b = kCrcBits - 1; b >= 0; --b)
        bits.push_back((crc >> b) & 1);
    return bits;
}

// The outputs are written only when both the bit count and the checksum match.
bool Decode(const std::vector<bool>& bits, int& iCameraID, int64_t& i64Ms)
{
    constexpr int kPayloadBits = kMsBits + kCameraBits;
    if (bits.size() != kPayloadBits + kCrcBits)
        return false;
    uint64_t payload = 0;
    for (int b = 0; b < kPayloadBits; ++b)
        payload = (payload << 1) | (bits[b] ? 1 : 0);
    uint16_t crc = 0;
    for (int b = 0; b < kCrcBits; ++b)
        crc = static_cast<uint16_t>((crc << 1) | (bits[kPayloadBits + b] ? 1 : 0));
    // The checksum covers the bytes in the order Bits used, highest first; another order would
    // give a different value.
    uint8_t bytes[kPayloadBits / 8];
    for (int i = 0; i < kPayloadBits / 8; ++i)
        bytes[i] = static_cast<uint8_t>(payload >> (kPayloadBits - 8 * (i + 1)));
    if (Crc16(bytes, kPayloadBits / 8) != crc)
        return false;
    iCameraID = static_cast<int>(payload & kMaxCameraID);
    i64Ms = static_cast<int64_t>(payload >> kCameraBits);
    return true;
}

bool IsSyncCellWhite(int iRow, int iCell)
{
    return SyncCellIsWhite(iRow, iCell);
}

} // namespace details

void Draw(QImage& image, const QRect& picture, int iCameraID, int64_t i64Ms)
{
    // Below 44 by 32 pixels a cell or a row could round to nothing.
    if (picture.width() < kCellsPerRow || picture.height() < kRowFraction)
        return;
    const std::vector<bool> bits = details::Bits(iCameraID, i64Ms);
    const int64_t W = picture.width();
    const int64_t H = picture.height();
    QPainter painter(&image);
    for (int iRow = 0; iRow < kRows; ++iRow) {
        const int y0 = picture.y() + static_cast<int>(iRow * H / kRowFraction);
        const int y1 = picture.y() + static_cast<int>((iRow + 1) * H / kRowFraction);
        for (int iCell = 0; iCell < kCellsPerRow; ++iCell) {
            // A cell's right edge is computed like the next one's left edge, so rounding leaves no
            // gaps: at width 160 the first two cells span 0 to 3 and 3 to 7.
            const int x0 = picture.x() + static_cast<int>(iCell * W / kCellsPerRow);
            const int x1 = picture.x() + static_cast<int>((iCell + 1) * W / kCellsPerRow);
            bool bWhite;
            // Row 1 goes on where row 0 ended: its cell 4 takes bit 36 and its cell 39 the last
            // one, bit 71.
            if (iCell < kSyncCells || iCell >= kCellsPerRow - kSyncCells)
                bWhite = SyncCellIsWhite(iRow, iCell);
            else
                bWhite = bits[iRow * kDataCellsPerRow + iCell - kSyncCells];
            painter.fillRect(x0, y0, x1 - x0, y1 - y0, bWhite ? Qt::white : Qt::black);
        }
    }
}

} // namespace FrameStamp
} // namespace MediaKit
