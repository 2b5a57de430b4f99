#pragma once

namespace MediaKit {

// Where a camera looks: pan and tilt in degrees, zoom as a magnification (1 = widest).
struct PtzView
{
    double dPan = 0.0;
    double dTilt = 0.0;
    double dZoom = 1.0;

    bool operator==(const PtzView& other) const
    {
        return dPan == other.dPan && dTilt == other.dTilt && dZoom == other.dZoom;
    }
    bool operator!=(const PtzView& other) const { return !(*this == other); }
};

} // namespace MediaKit
