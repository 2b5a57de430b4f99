#pragma once
// Plain types of the preview library's interface.

#include <gdi/Gdi.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Lumivue {

// Live-view state codes of the preview notification.
enum PreviewNotifyCode {
    PREVIEW_STARTED = 0,
    PREVIEW_STOPPED = 1,
    PREVIEW_RECORD_STARTED = 2,
    PREVIEW_RECORD_STATE = 3,
    PREVIEW_RECORD_FILE_FINISHED = 4,
    PREVIEW_RECORD_DISK_FULL = 5,
    PREVIEW_RECONNECTED = 6,
    PREVIEW_RECONNECTING = 7,
    PREVIEW_CONNECTING = 8,
    PREVIEW_SOUND_OPENED = 9,
    PREVIEW_SOUND_CLOSED = 10,
    PREVIEW_PICTURE_SHOWN = 12,
    PREVIEW_STREAM_ENCRYPTED = 13,
    PREVIEW_VOICE_TALK_EXCEPTION = 15,
    PREVIEW_PTZ_EXCEPTION = 16,
    PREVIEW_PTZ_CONTROL_FAILED = 17,
    PREVIEW_SKYLET_MESSAGE_1 = 18,
    PREVIEW_SKYLET_MESSAGE_2 = 19,
    PREVIEW_RESTART = 21,
};

// Error modules the library reports with its errors.
enum PreviewErrorModule {
    PREVIEW_MODULE_NONE = 0,
    PREVIEW_MODULE_DEVICE = 1,    // the device SDK
    PREVIEW_MODULE_PREVIEW = 2,   // this library
    PREVIEW_MODULE_STREAM = 3,    // the stream source (network, decoder)
};

// Error codes of PREVIEW_MODULE_PREVIEW and PREVIEW_MODULE_STREAM.
enum PreviewErrorCode {
    PREVIEW_ERROR_NONE = 0,
    PREVIEW_ERROR_NO_CAMERA = 1,
    PREVIEW_ERROR_NOT_PREVIEWING = 2,
    PREVIEW_ERROR_NO_WINDOW = 3,
    PREVIEW_ERROR_NOT_SUPPORTED = 4,
    PREVIEW_ERROR_NO_PICTURE = 5,
    PREVIEW_ERROR_FILE = 6,
    PREVIEW_ERROR_STREAM_OPEN = 10,        // the source did not open, for another reason
    PREVIEW_ERROR_STREAM_LOST = 11,        // reading failed, for another reason
    PREVIEW_ERROR_STREAM_ENDED = 12,       // the source closed the stream
    PREVIEW_ERROR_STREAM_REFUSED = 13,     // the camera refused the connection
    PREVIEW_ERROR_STREAM_NO_DATA = 14,     // no answer or no data in time
    PREVIEW_ERROR_STREAM_DENIED = 15,      // the camera refused the credentials
    PREVIEW_ERROR_STREAM_NOT_FOUND = 16,   // no stream at the address
    PREVIEW_ERROR_STREAM_UNREACHABLE = 17, // no route to the camera
};

// One notification of a preview object, delivered on the object's thread.
struct PreviewNotifyInfo
{
    int iCode = PREVIEW_STOPPED;
    int iCameraID = -1;
    std::string strText;
    int iErrorModule = 0;
    int iErrorCode = 0;
};

// Drawing callback: the player's port, a device context over the frame, the user value.
typedef void (*DrawFun)(int iPort, HDC hDC, void* pUser);

constexpr unsigned int kThermometricDataLength = 8540;

// The thermometry data the player attaches to a thermal camera's frame.
struct ThermometricDataInfo
{
    unsigned char* pData = nullptr;   // kThermometricDataLength bytes
    unsigned int uLength = 0;
};
typedef void (*ThermometricDataFun)(int iPort, ThermometricDataInfo* pInfo, void* pUser);

// An overlay shape drawn over the picture, in window pixels.
struct RegionShape
{
    enum Kind { Rectangle = 1, FilledDot = 3, Text = 7, Cross = 9 };
    int iType = 0;
    bool bFill = false;
    unsigned int uColor = 0x00FFFFFF;     // COLORREF 0x00BBGGRR
    std::vector<std::pair<int, int>> points;
    std::string strText;                  // local 8-bit
    bool bText = false;
};

// The player's shape records (kind, fill, colour, points, text, text flag) as overlay shapes.
template <typename Shapes>
std::vector<RegionShape> ToRegionShapes(const Shapes& shapes)
{
    std::vector<RegionShape> converted;
    converted.reserve(shapes.size());
    for (const auto& shape : shapes) {
        RegionShape region;
        region.iType = shape.iType;
        region.bFill = shape.byFill != 0;
        region.uColor = static_cast<unsigned int>(shape.iColor);
        for (const auto& point : shape.vcPoints)
            region.points.emplace_back(point.x, point.y);
        region.strText = shape.strText;
        region.bText = shape.iTextFlag != 0;
        converted.push_back(std::move(region));
    }
    return converted;
}

// The temperature at a point of a thermal camera's picture.
struct TemperatureReading
{
    float fMax = 0.f;
    float fMin = 0.f;
    float fAverage = 0.f;
    float fDifference = 0.f;
    float fCurrent = 0.f;
    int iUnit = 0;          // 0 Celsius, 1 Fahrenheit, 2 kelvin
    bool bPresent = false;  // false: no value at that point (not a thermal camera)
    int iRuleType = 0;      // 3 point, 2 line, other region
};

// Eagle-eye (fish-eye) parameter type that enters or leaves the panoramic view.
constexpr int kEagleEyePanoramicParam = 1177;

// A fish-eye view's preset and patrol store.
struct FishEyePresetInfo
{
    int iPresetID = 0;      // 0-based
    float fX = 0.f;         // centre of the soft view, fractions of the picture
    float fY = 0.f;
    float fZoom = 1.f;
};
static_assert(sizeof(FishEyePresetInfo) == 16, "fish-eye preset record");

// One point of a fish-eye patrol: a preset, then its dwell (seconds) and speed.
struct FishEyeCruisePointInfo
{
    FishEyePresetInfo stPreset;
    unsigned char byDwell = 0;
    unsigned char bySpeed = 0;
};
static_assert(sizeof(FishEyeCruisePointInfo) == 20, "fish-eye patrol point");
static_assert(offsetof(FishEyeCruisePointInfo, byDwell) == 16, "layout");
static_assert(offsetof(FishEyeCruisePointInfo, bySpeed) == 17, "layout");

// A patrol route (0-based id) and its points in order; a point with dwell and speed 0 is unset.
struct FishEyeCruisePathInfo
{
    int iPathID = 0;
    std::vector<FishEyeCruisePointInfo> vcPoints;
};

} // namespace Lumivue
