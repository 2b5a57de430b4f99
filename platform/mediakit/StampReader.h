#pragma once

#include "FrameStamp.h"

#include <QImage>

#include <vector>

namespace MediaKit {

// Finds every frame stamp in an image: a single picture, a scaled-down tile or a
// screenshot holding several tiles. Only stamps whose checksum holds are returned.
class CStampReader
{
public:
    static std::vector<StampInfo> Read(const QImage& image);
};

} // namespace MediaKit
