#pragma once

#include <QBrush>
#include <QDateTime>

#include <cstdint>

namespace CalyxGUIToolkit {

// What the time sliders draw.
struct struTimeSliderData
{
    // One span of the slider (one found file): its times, the brush it is
    // drawn with (none until a caller colours it) and the caller's type code.
    struct TimeSegmentParam
    {
        QDateTime dtBeginTime;
        QDateTime dtEndTime;
        QBrush brush;
        int32_t iType = 0;
    };
};

} // namespace CalyxGUIToolkit
