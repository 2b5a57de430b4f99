#pragma once
// The machine-readable stamp along a picture's top edge: the instant and the
// camera as two rows of black and white cells. It reads in a picture shown as
// small as 160x90, scaled smoothly or to the nearest pixel, stretched to any
// aspect, beside other pictures with thin borders (a grid's screenshot) and after
// JPEG at quality 75; the reader fits the cell grid to the whole row, so cells of
// 3 to 5 px whose widths the scaling rounds still line up.
//
// A frame rendered from a PTZ view carries a third row on the same cell grid,
// without sync cells of its own: cell 0 is always white (so the black cell above
// it ends row 1 visibly even to a reader that knows only two rows), cells 1..31
// hold the view as one number (pan, tilt and zoom in tenths, mixed radix) and
// cells 32..43 a CRC-12 over the first rows' 72 bits and the view's 31. A frame
// without a view keeps the two rows only.

#include "PtzView.h"

#include <QImage>
#include <QRect>

#include <cstdint>

namespace MediaKit {

struct StampInfo
{
    QRect rect;          // the picture the stamp belongs to, in image coordinates
    int iCameraID = -1;
    int64_t i64Ms = 0;   // milliseconds since 1970
    bool bHasView = false;
    PtzView view;        // in tenths of a degree and of a magnification, when bHasView
};

namespace FrameStamp {

constexpr int kCellsPerRow = 44;     // across the picture's full width
constexpr int kSyncCells = 4;        // at each end of a row
constexpr int kDataCellsPerRow = kCellsPerRow - 2 * kSyncCells;
constexpr int kRows = 2;             // camera and time
constexpr int kViewRows = 1;         // below them, when the frame has a view
constexpr int kRowFraction = 32;     // a row is 1/32 of the picture's height
constexpr int kMsBits = 42;
constexpr int kCameraBits = 14;
constexpr int kCrcBits = 16;
constexpr int kMaxCameraID = (1 << kCameraBits) - 1;

// The view row: its guard cell, then the view, then its own checksum.
constexpr int kViewGuardCell = 0;
constexpr int kViewBits = 31;
constexpr int kViewCrcBits = 12;
static_assert(1 + kViewBits + kViewCrcBits == kCellsPerRow, "the view row fills the cell grid");
constexpr int kPanSteps = 3600;      // 0.0 .. 359.9
constexpr int kMaxTiltTenths = 900;  // -90.0 .. 90.0
constexpr int kMinZoomTenths = 10;   // 1.0 .. 32.0
constexpr int kMaxZoomTenths = 320;

// Height of the stamp band of a picture of the given height, with or without the view row.
int BandHeight(int iPictureHeight, bool bWithView = false);

// Draws the stamp over the top of the picture that fills `picture` in `image`.
// Camera ids outside 0..kMaxCameraID are stored modulo 2^kCameraBits.
void Draw(QImage& image, const QRect& picture, int iCameraID, int64_t i64Ms);
// The same with the view the picture was rendered from, in a third row: pan wrapped
// to 0..359.9, tilt clamped to -90..90, zoom to 1..32, each to a tenth; what is not
// finite is stored as the renderer takes it (pan and tilt 0, zoom 1).
void Draw(QImage& image, const QRect& picture, int iCameraID, int64_t i64Ms, const PtzView& view);

uint16_t Crc16(const uint8_t* pData, int iLength);

} // namespace FrameStamp
} // namespace MediaKit
