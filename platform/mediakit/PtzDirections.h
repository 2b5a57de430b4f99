#pragma once
// Which way each continuous PTZ command turns the view. The preview stand-in and the
// device stand-in both read this table, so "up" means the same on every road: pan
// grows to the right, tilt grows upwards, zoom grows inwards. Header only, so the
// device stand-in can use it without the media library.

#include <cmath>

namespace MediaKit {

namespace PtzCode {
constexpr int kZoomIn = 11;
constexpr int kZoomOut = 12;
constexpr int kUp = 21;
constexpr int kDown = 22;
constexpr int kLeft = 23;
constexpr int kRight = 24;
constexpr int kUpLeft = 25;
constexpr int kUpRight = 26;
constexpr int kDownLeft = 27;
constexpr int kDownRight = 28;
} // namespace PtzCode

// Signs of a command's motion: -1, 0 or 1 per axis.
struct PtzDirection
{
    int iPan = 0;   // 1: to the right
    int iTilt = 0;  // 1: upwards
    int iZoom = 0;  // 1: in

    constexpr bool operator==(const PtzDirection& other) const
    {
        return iPan == other.iPan && iTilt == other.iTilt && iZoom == other.iZoom;
    }
};

struct PtzDirectionEntry
{
    int iCommand;
    PtzDirection direction;
};

constexpr PtzDirectionEntry kPtzDirections[] = {
    {PtzCode::kZoomIn, {0, 0, 1}},     {PtzCode::kZoomOut, {0, 0, -1}},
    {PtzCode::kUp, {0, 1, 0}},         {PtzCode::kDown, {0, -1, 0}},
    {PtzCode::kLeft, {-1, 0, 0}},      {PtzCode::kRight, {1, 0, 0}},
    {PtzCode::kUpLeft, {-1, 1, 0}},    {PtzCode::kUpRight, {1, 1, 0}},
    {PtzCode::kDownLeft, {-1, -1, 0}}, {PtzCode::kDownRight, {1, -1, 0}},
};

// True (and its direction) for a move or zoom command of the table.
constexpr bool FindPtzDirection(int iCommand, PtzDirection& direction)
{
    for (const PtzDirectionEntry& entry : kPtzDirections) {
        if (entry.iCommand == iCommand) {
            direction = entry.direction;
            return true;
        }
    }
    return false;
}

constexpr bool IsPtzMove(int iCommand)
{
    PtzDirection direction;
    return FindPtzDirection(iCommand, direction);
}

// The shortest signed turn from one pan to another, in degrees: -180 (exclusive) to 180.
template <typename T>
T PanDifference(T from, T to)
{
    T delta = std::fmod(to - from, T(360));
    if (delta > T(180))
        delta -= T(360);
    if (delta <= T(-180))
        delta += T(360);
    return delta;
}

} // namespace MediaKit
