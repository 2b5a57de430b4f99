#pragma once
// The ability records the queries fill. A "present" flag says that the
// device's document gave the value; without it the value is the default.

#include <string>
#include <vector>

namespace Featrix {

template <typename T>
struct PresentValue
{
    bool bPresent = false;
    T value{};
};

template <typename T>
struct PresentRange
{
    bool bPresent = false;
    T min{};
    T max{};
};

// The option and attribute lists of one capability element, as the caller's
// option element holds them.
struct OptionValues
{
    bool valid = false;
    std::vector<std::string> opt;
    std::vector<std::string> attri;
};

struct Preset
{
    bool bValid = false;                    // the device has a preset ability
    PresentValue<int> count;
    bool bSupportName = false;
    int iMaxNameLength = 0;                 // 0: no limit given
    PresentValue<std::vector<int>> reserved; // preset numbers not offered for patrols
};

struct Patrol
{
    bool bValid = false;
    PresentRange<int> route;
    PresentValue<int> maxPoint;
    PresentRange<int> dwell;                // seconds
    PresentValue<int> defaultDwell;
    PresentRange<int> speed;
    PresentValue<int> defaultSpeed;
};

struct Pattern
{
    bool bValid = false;
    PresentValue<std::vector<std::string>> deleteOptions;   // "delete", "deleteAll"
    PresentRange<int> id;
};

struct Track
{
    bool bValid = false;
    bool bSupportTrack = false;
};

struct ObjectFeature
{
    bool bSupport = false;
    std::vector<std::string> types;
};

struct HumanFeature
{
    bool bSupport = false;
    std::vector<std::string> attributes;
    ObjectFeature objectFeature;
};

// One transcoding resolution a device offers for converted playback.
struct VideoResolutionEntryOfPlayConvert
{
    int iResolution = 0;
    std::string strResolutionName;          // 8-bit text
    std::vector<int> frameRates;
    bool bBitrateList = false;              // bitrates given as a list, else as a range
    std::vector<int> bitrates;
    int iMinBitrate = 0;
    int iMaxBitrate = 0;
    int iDefaultBitrate = 0;
};

// The stream-key check sent to a device: a random text and its digest.
struct CheckInfoCfg
{
    explicit CheckInfoCfg(const std::string& strXml = std::string());
    std::string strRandom;
    std::string strCheck;
};

struct ResponseStatus
{
    explicit ResponseStatus(const std::string& strXml = std::string());
    int iStatusCode = 0;                    // 1 OK
    std::string strStatus;
};

} // namespace Featrix
