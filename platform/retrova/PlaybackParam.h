#pragma once

#include <cstddef>
#include <cstdint>

namespace Retrova {

// The fish-eye expansion state of a camera: view on, then the accumulated turns and zoom.
struct EagleEyeParam
{
    int iViewOn = 0;
    float fX = 0.f;
    float fY = 0.f;
    float fZoom = 0.f;
};
static_assert(sizeof(EagleEyeParam) == 16, "the eagle-eye parameters are 16 bytes");

// A start request: forward, reverse or transcoded playback.
struct PlaybackParam
{
    int64_t i64StartTime = -1;     // seconds since 1970; -1 from the first (reverse: last) recording
    uint8_t bySync = 0;            // part of a synchronous group
    uint8_t byTranscode = 0;       // transcoded playback at the codes below
    int32_t iResolution = -1;
    int32_t iBitRate = -1;
    int32_t iFrameRate = -1;
    int32_t iStreamKind = -1;      // 0 main, 1 sub, 2 third; -1 the camera's own
    uint8_t byEagleEyeChannel = 0;
    EagleEyeParam eagleEye;
};
static_assert(offsetof(PlaybackParam, bySync) == 8 && offsetof(PlaybackParam, byTranscode) == 9
                  && offsetof(PlaybackParam, iResolution) == 12 && offsetof(PlaybackParam, iBitRate) == 16
                  && offsetof(PlaybackParam, iFrameRate) == 20 && offsetof(PlaybackParam, iStreamKind) == 24
                  && offsetof(PlaybackParam, byEagleEyeChannel) == 28 && offsetof(PlaybackParam, eagleEye) == 32,
              "the start request keeps its layout");

} // namespace Retrova
