#pragma once
// Records the players share with their callers.

#include <cstdint>
#include <string>
#include <vector>

#include <gdi/Gdi.h>

#include <QMetaType>

namespace Sonivar {

struct SharpPoint
{
    int x = 0;
    int y = 0;
};

// One overlay shape the player draws over the video.
struct Sharp
{
    enum Kind { Rectangle = 1, FilledDot = 3, Text = 7, Cross = 9 };

    int iType = 0;                  // Kind
    unsigned char byFill = 0;       // 1: filled
    int iColor = 0x00FFFFFF;        // COLORREF 0x00BBGGRR
    std::vector<SharpPoint> vcPoints; // window pixels
    std::string strText;            // local 8-bit
    int iTextFlag = 0;              // 1: strText is drawn
};

// The temperature read-out of one thermometry rule (32 bytes).
struct TemperatureData
{
    float fMaxTemperature = 0.f;
    float fMinTemperature = 0.f;
    float fAverageTemperature = 0.f;
    float fDifferenceTemperature = 0.f;
    float fCurrentTemperature = 0.f;
    int iUnit = 0;                  // 0 Celsius, 1 Fahrenheit, 2 Kelvin
    bool bFlag = false;
    int iRuleType = 0;              // 3 point, 2 line, other area
};
static_assert(sizeof(TemperatureData) == 32, "the read-out record is 32 bytes");

// The file a notification concerns.
struct VideoFileInfo
{
    std::string strFileName;        // local 8-bit
    std::string strFilePath;        // local 8-bit
    int64_t i64StartTime = -1;      // seconds since 1970
    int64_t i64EndTime = -1;
    uint64_t u64FileSize = 0;
};

// The picture's pan, tilt and zoom as the stream reports them.
struct PTZInfo
{
    float fPan = 0.f;
    float fTilt = 0.f;
    float fZoom = 1.f;
};

// Extra data the player finds in the stream (the thermometry block).
constexpr int kAdditionDataThermometry = 1;
struct AdditionDataInfo
{
    int iDataType = 0;
    const unsigned char* pData = nullptr;
    unsigned int uDataLen = 0;
};

// Fish-eye view transform: turns, an unused value and the zoom step.
struct KESTOSRTransformElement
{
    float fHorizontal = 0.f;
    float fVertical = 0.f;
    float fReserved = 0.f;
    float fZoom = 0.f;
};

} // namespace Sonivar

struct tagKESTOSRTransformParam
{
    Sonivar::KESTOSRTransformElement* pElement = nullptr;
    int iReserved = 0;
};

namespace Sonivar {

// Called on the player's thread for every frame, after the scene and before the frame is shown.
typedef void (*DrawFun)(int iPort, HDC hDc, void* pUser);
// Called on the player's thread with the extra data of a frame.
typedef void (*AdditionDataFun)(int iPort, AdditionDataInfo* pInfo, void* pUser);

} // namespace Sonivar

Q_DECLARE_METATYPE(Sonivar::Sharp)
Q_DECLARE_METATYPE(Sonivar::VideoFileInfo)
