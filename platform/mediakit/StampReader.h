#pragma once

#include "FrameStamp.h"

#include <QImage>

#include <vector>

namespace MediaKit {

// Finds every frame stamp in an image: a single picture, a scaled-down tile or a
// screenshot holding several tiles. Only stamps whose checksum holds are returned;
// a view row whose own checksum fails leaves the stamp without a view.
class CStampReader
{
public:
    // Ignore reads as a reader that knows only the first two rows would: no view.
    enum class ViewRow { Read, Ignore };

    static std::vector<StampInfo> Read(const QImage& image, ViewRow viewRow = ViewRow::Read);
};

} // namespace MediaKit
