#pragma once
// The machine-readable stamp along a picture's top edge: the instant and the
// camera as two rows of black and white cells. It reads in a picture shown as
// small as 160x90, scaled smoothly or to the nearest pixel, stretched to any
// aspect, beside other pictures with thin borders (a grid's screenshot) and after
// JPEG at quality 75; the reader fits the cell grid to the whole row, so cells of
// 3 to 5 px whose widths the scaling rounds still line up.

#include <QImage>
#include <QRect>

#include <cstdint>
#include <vector>

namespace MediaKit {

struct StampInfo
{
    QRect rect;          // the picture the stamp belongs to, in image coordinates
    int iCameraID = -1;
    int64_t i64Ms = 0;   // milliseconds since 1970
};

namespace FrameStamp {

constexpr int kCellsPerRow = 44;     // across the picture's full width
constexpr int kSyncCells = 4;        // at each end of a row
constexpr int kDataCellsPerRow = kCellsPerRow - 2 * kSyncCells;
constexpr int kRows = 2;
constexpr int kRowFraction = 32;     // a row is 1/32 of the picture's height
constexpr int kMsBits = 42;
constexpr int kCameraBits = 14;
constexpr int kCrcBits = 16;
constexpr int kMaxCameraID = (1 << kCameraBits) - 1;

// Height of the stamp band of a picture of the given height.
int BandHeight(int iPictureHeight);

// Draws the stamp over the top of the picture that fills `picture` in `image`.
// Camera ids outside 0..kMaxCameraID are stored modulo 2^kCameraBits.
void Draw(QImage& image, const QRect& picture, int iCameraID, int64_t i64Ms);

uint16_t Crc16(const uint8_t* pData, int iLength);

} // namespace FrameStamp
} // namespace MediaKit
