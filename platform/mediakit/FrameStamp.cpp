/*
 * Turns a camera id, a time and an optional view into rows of cells, paints them and turns sampled
 * cells back into values. Both Draw overloads end in DrawStamp, which takes the 72 bits from
 * details::Bits, puts sync cells around them and, given a view, adds the row from
 * details::ViewCells. Decode and DecodeView are the inverse; they work on cells already read as
 * bits and never look at a picture. DecodeView needs the stamp bits its row was drawn with, since
 * the row's checksum covers them.
 */
#include "FrameStamp.h"
#include "StampBits.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace MediaKit {
namespace FrameStamp {

namespace {

// Row 0 opens with white-black-white-black and closes with black-white-black-white;
// row 1 is the inverse, so that the edge between the rows is visible in every sync cell.
bool SyncCellIsWhite(int iRow, int iCell)
{
    // Cells 40..43 become positions 0..3, like the left end; only the starting colour differs.
    const int iPos = iCell < kSyncCells ? iCell : iCell - (kCellsPerRow - kSyncCells);
    const bool bStartWhite = iCell < kSyncCells;
    bool bWhite = (iPos % 2 == 0) == bStartWhite;
    return iRow == 0 ? bWhite : !bWhite;
}

constexpr double kTenth = 10.0;
constexpr double kFullTurn = 360.0;
constexpr int kTiltSteps = 2 * kMaxTiltTenths + 1;
constexpr int kZoomSteps = kMaxZoomTenths - kMinZoomTenths + 1;
// 3600 * 1801 * 311 = 2,016,399,600, just under 2^31 = 2,147,483,648: little room is left for a
// wider range or a finer step.
constexpr uint32_t kViewValues = uint32_t(kPanSteps) * kTiltSteps * kZoomSteps;
static_assert(kViewValues <= (uint32_t(1) << kViewBits), "the view fits its bits");
constexpr uint16_t kCrc12Polynomial = 0x80F;

struct Tenths
{
    int iPan = 0;
    int iTilt = 0;
    int iZoom = kMinZoomTenths;
};

// Fields that are not finite keep the defaults above. fmod keeps the sign, so a pan of -10 becomes
// -10, then 350, then 3500 tenths. Tilt and zoom are clamped before rounding, which keeps
// ViewCells' digits within their radix: a zoom of 40 is stored as 320.
Tenths ToTenths(const PtzView& view)
{
    Tenths tenths;
    if (std::isfinite(view.dPan)) {
        double dPan = std::fmod(view.dPan, kFullTurn);
        if (dPan < 0)
            dPan += kFullTurn;
        // 359.96 rounds to a full turn, which is 0.
        tenths.iPan = static_cast<int>(std::lround(dPan * kTenth)) % kPanSteps;
    }
    if (std::isfinite(view.dTilt))
        tenths.iTilt = static_cast<int>(
            std::lround(std::clamp(view.dTilt, -kMaxTiltTenths / kTenth, kMaxTiltTenths / kTenth) * kTenth));
    if (std::isfinite(view.dZoom))
        tenths.iZoom = static_cast<int>(
            std::lround(std::clamp(view.dZoom, kMinZoomTenths / kTenth, kMaxZoomTenths / kTenth) * kTenth));
    return tenths;
}

PtzView FromTenths(const Tenths& tenths)
{
    return PtzView{tenths.iPan / kTenth, tenths.iTilt / kTenth, tenths.iZoom / kTenth};
}

// Over the first rows' bits and the view's, so a view row left under another stamp does not read.
uint16_t Crc12(const std::vector<bool>& stampBits, uint32_t uView)
{
    // A 12-bit register, most significant bit first; ViewCells and DecodeView both come through
    // here, so the order of feeding stays the same on both sides.
    uint16_t crc = 0xFFF;
    auto feed = [&crc](bool bBit) {
        const bool bTop = (crc >> 11) & 1;
        crc = static_cast<uint16_t>((crc << 1) & 0xFFF);
        if (bTop != bBit)
            crc ^= kCrc12Polynomial & 0xFFF;
    };
    for (bool bBit : stampBits)
        feed(bBit);
    for (int b = kViewBits - 1; b >= 0; --b)
        feed((uView >> b) & 1);
    return crc;
}

void FillRow(QPainter& painter, const QRect& picture, int iRow, const std::vector<bool>& cells)
{
    const int64_t W = picture.width();
    const int64_t H = picture.height();
    // Edges come from the running product, not from a rounded cell size, so neighbours share an
    // edge and the last cell ends at the picture's. At a width of 160 the first cells span 0..3,
    // 3..7 and 7..10.
    const int y0 = picture.y() + static_cast<int>(iRow * H / kRowFraction);
    const int y1 = picture.y() + static_cast<int>((iRow + 1) * H / kRowFraction);
    for (int iCell = 0; iCell < kCellsPerRow; ++iCell) {
        const int x0 = picture.x() + static_cast<int>(iCell * W / kCellsPerRow);
        const int x1 = picture.x() + static_cast<int>((iCell + 1) * W / kCellsPerRow);
        painter.fillRect(x0, y0, x1 - x0, y1 - y0, cells[iCell] ? Qt::white : Qt::black);
    }
}

void DrawStamp(QImage& image, const QRect& picture, int iCameraID, int64_t i64Ms, const PtzView* pView)
{
    // Below 44x32 some cells would be less than a pixel wide or high; such a picture stays
    // unstamped.
    if (picture.width() < kCellsPerRow || picture.height() < kRowFraction)
        return;
    const std::vector<bool> bits = details::Bits(iCameraID, i64Ms);
    QPainter painter(&image);
    for (int iRow = 0; iRow < kRows; ++iRow) {
        std::vector<bool> cells(kCellsPerRow);
        for (int iCell = 0; iCell < kCellsPerRow; ++iCell) {
            // Cells 4..39 carry data: row 0 takes bits 0..35, row 1 bits 36..71.
            if (iCell < kSyncCells || iCell >= kCellsPerRow - kSyncCells)
                cells[iCell] = SyncCellIsWhite(iRow, iCell);
            else
                cells[iCell] = bits[iRow * kDataCellsPerRow + iCell - kSyncCells];
        }
        FillRow(painter, picture, iRow, cells);
    }
    if (pView)
        FillRow(painter, picture, kRows, details::ViewCells(bits, *pView));
}

} // namespace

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

// Multiplies before dividing, as FillRow does, so this is the lower edge of the last row: at
// height 90 it is 5 without the view and 8 with it.
int BandHeight(int iPictureHeight, bool bWithView)
{
    return (kRows + (bWithView ? kViewRows : 0)) * iPictureHeight / kRowFraction;
}

namespace details {

// The 72 stamp bits, most significant first: ms, camera, checksum.
std::vector<bool> Bits(int iCameraID, int64_t i64Ms)
{
    // The masks keep each value in its own field: camera 16384 is stored as 0 and -1 as 16383,
    // without spilling into the time.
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

// Rebuilds the seven payload bytes in the order Bits used and compares checksums. The outputs are
// written only on success.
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

std::vector<bool> ViewCells(const std::vector<bool>& stampBits, const PtzView& view)
{
    const Tenths tenths = ToTenths(view);
    // Pan is the highest digit, zoom the lowest. Pan 0, tilt 0 and zoom 1 give (0 * 1801 + 900) *
    // 311 + 0 = 279,900; the offsets make every digit start at 0.
    const uint32_t uView = (uint32_t(tenths.iPan) * kTiltSteps + uint32_t(tenths.iTilt + kMaxTiltTenths)) * kZoomSteps
                           + uint32_t(tenths.iZoom - kMinZoomTenths);
    const uint16_t crc = Crc12(stampBits, uView);
    std::vector<bool> cells;
    cells.reserve(kCellsPerRow);
    static_assert(kViewGuardCell == 0, "the guard opens the row");
    cells.push_back(true);
    for (int b = kViewBits - 1; b >= 0; --b)
        cells.push_back((uView >> b) & 1);
    for (int b = kViewCrcBits - 1; b >= 0; --b)
        cells.push_back((crc >> b) & 1);
    return cells;
}

bool DecodeView(const std::vector<bool>& stampBits, const std::vector<bool>& cells, PtzView& view)
{
    if (cells.size() != kCellsPerRow || !cells[kViewGuardCell])
        return false;
    uint32_t uView = 0;
    for (int b = 0; b < kViewBits; ++b)
        uView = (uView << 1) | (cells[1 + b] ? 1 : 0);
    uint16_t crc = 0;
    for (int b = 0; b < kViewCrcBits; ++b)
        crc = static_cast<uint16_t>((crc << 1) | (cells[1 + kViewBits + b] ? 1 : 0));
    // 31 bits can hold numbers beyond the last view; without the range check those would decode to
    // a pan of 360 degrees or more.
    if (uView >= kViewValues || Crc12(stampBits, uView) != crc)
        return false;
    Tenths tenths;
    // Digits come off in reverse order, zoom first: 279,900 leaves 0 for zoom, then 900 for tilt,
    // which is 0 degrees, and 0 for pan.
    tenths.iZoom = static_cast<int>(uView % kZoomSteps) + kMinZoomTenths;
    uView /= kZoomSteps;
    tenths.iTilt = static_cast<int>(uView % kTiltSteps) - kMaxTiltTenths;
    tenths.iPan = static_cast<int>(uView / kTiltSteps);
    view = FromTenths(tenths);
    return true;
}

} // namespace details

void Draw(QImage& image, const QRect& picture, int iCameraID, int64_t i64Ms)
{
    DrawStamp(image, picture, iCameraID, i64Ms, nullptr);
}

void Draw(QImage& image, const QRect& picture, int iCameraID, int64_t i64Ms, const PtzView& view)
{
    DrawStamp(image, picture, iCameraID, i64Ms, &view);
}

} // namespace FrameStamp
} // namespace MediaKit
