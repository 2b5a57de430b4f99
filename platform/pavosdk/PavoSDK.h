#pragma once
// The device network SDK: configuration, control and remote-configuration
// streams of devices reached through a login id.
//
// Every call sets the calling thread's last error (0 on success). A buffer
// shorter than the structure of its command is refused with
// PAVO_ERROR_BUFFER_TOO_SMALL; nothing is read or written past the length given.

#include <cstddef>
#include <cstdint>

// ---- error codes -------------------------------------------------------------

constexpr uint32_t PAVO_NOERROR = 0;
constexpr uint32_t PAVO_ERROR_CHANNEL = 4;             // no such channel
constexpr uint32_t PAVO_ERROR_NOT_LOGGED_IN = 7;       // negative login id
constexpr uint32_t PAVO_ERROR_ORDER = 12;              // unknown or closed handle
constexpr uint32_t PAVO_ERROR_PARAMETER = 17;          // argument out of range, null pointer
constexpr uint32_t PAVO_ERROR_NOT_SUPPORTED = 23;      // the device lacks the function
constexpr uint32_t PAVO_ERROR_BUFFER_TOO_SMALL = 43;
constexpr uint32_t PAVO_ERROR_STREAM_KEY = 1111;       // the stream key does not match
constexpr uint32_t PAVO_ERROR_DEICING_POWER = 3001;    // heater needs another power supply
constexpr uint32_t PAVO_ERROR_DEICING_FAILED = 3003;
constexpr uint32_t PAVO_ERROR_RULE_LIMIT = 3006;       // no room for another rule

// ---- command numbers -----------------------------------------------------------

constexpr uint32_t PAVO_GET_TIMECFG = 118;
constexpr uint32_t PAVO_SET_TIMECFG = 119;
constexpr uint32_t PAVO_GET_ZERO_ZOOMCFG = 1107;
constexpr uint32_t PAVO_SET_ZERO_ZOOMCFG = 1106;
constexpr uint32_t PAVO_EAGLE_EYE_SWITCH = 1177;
constexpr uint32_t PAVO_GET_ALARMHOST_OUTPUT_STATUS = 1191;
constexpr uint32_t PAVO_GET_FISHEYE_CFG = 3211;
constexpr uint32_t PAVO_GET_MANUAL_THERMOMETRY = 6706;   // remote-configuration stream
constexpr uint32_t PAVO_SET_MANUAL_THERMOMETRY = 6708;
constexpr uint32_t PAVO_DEL_MANUAL_THERMOMETRY = 6778;

// PAVO_AlarmHostAssistantControl types.
constexpr uint32_t PAVO_ALARMHOST_ELECTRIC_LOCK = 1;
constexpr uint32_t PAVO_ALARMHOST_SIREN = 4;

// PTZ command codes.
constexpr uint32_t PAVO_PTZ_LIGHT = 2;
constexpr uint32_t PAVO_PTZ_WIPER = 3;
constexpr uint32_t PAVO_PTZ_HEATER = 5;
constexpr uint32_t PAVO_PTZ_SET_PRESET = 8;
constexpr uint32_t PAVO_PTZ_CLE_PRESET = 9;
constexpr uint32_t PAVO_PTZ_ZOOM_IN = 11;
constexpr uint32_t PAVO_PTZ_ZOOM_OUT = 12;
constexpr uint32_t PAVO_PTZ_FOCUS_NEAR = 13;
constexpr uint32_t PAVO_PTZ_FOCUS_FAR = 14;
constexpr uint32_t PAVO_PTZ_IRIS_OPEN = 15;
constexpr uint32_t PAVO_PTZ_IRIS_CLOSE = 16;
constexpr uint32_t PAVO_PTZ_TILT_UP = 21;
constexpr uint32_t PAVO_PTZ_TILT_DOWN = 22;
constexpr uint32_t PAVO_PTZ_PAN_LEFT = 23;
constexpr uint32_t PAVO_PTZ_PAN_RIGHT = 24;
constexpr uint32_t PAVO_PTZ_UP_LEFT = 25;
constexpr uint32_t PAVO_PTZ_UP_RIGHT = 26;
constexpr uint32_t PAVO_PTZ_DOWN_LEFT = 27;
constexpr uint32_t PAVO_PTZ_DOWN_RIGHT = 28;
constexpr uint32_t PAVO_PTZ_AUTO_PAN = 29;
constexpr uint32_t PAVO_PTZ_FILL_PRE_SEQ = 30;   // patrol point's preset
constexpr uint32_t PAVO_PTZ_SET_SEQ_DWELL = 31;
constexpr uint32_t PAVO_PTZ_SET_SEQ_SPEED = 32;
constexpr uint32_t PAVO_PTZ_CLE_PRE_SEQ = 33;
constexpr uint32_t PAVO_PTZ_STA_MEM_CRUISE = 34; // start recording a pattern
constexpr uint32_t PAVO_PTZ_STO_MEM_CRUISE = 35; // stop recording
constexpr uint32_t PAVO_PTZ_RUN_CRUISE = 36;     // run a pattern
constexpr uint32_t PAVO_PTZ_RUN_SEQ = 37;        // run a patrol route
constexpr uint32_t PAVO_PTZ_STOP_SEQ = 38;
constexpr uint32_t PAVO_PTZ_GOTO_PRESET = 39;
constexpr uint32_t PAVO_PTZ_SEQ_EDIT_BEGIN = 41;
constexpr uint32_t PAVO_PTZ_SEQ_EDIT_END = 42;
constexpr uint32_t PAVO_PTZ_STOP_CRUISE = 44;    // stop the running pattern
constexpr uint32_t PAVO_PTZ_DELETE_CRUISE = 45;
constexpr uint32_t PAVO_PTZ_DELETE_ALL_CRUISE = 46;
constexpr uint32_t PAVO_PTZ_MENU = 56;

constexpr uint32_t PAVO_MAX_PRESET = 300;
constexpr uint32_t PAVO_MAX_CRUISE_ROUTE = 32;
constexpr uint32_t PAVO_MAX_CRUISE_POINT = 256;
constexpr uint32_t PAVO_MAX_PATTERN = 32;
constexpr int PAVO_MANUAL_REGION_POINTS = 10;

// Data kind given to a remote-configuration callback with a record.
constexpr uint32_t PAVO_CALLBACK_TYPE_DATA = 2;

// ---- structures ----------------------------------------------------------------

#pragma pack(push, 4)

struct PAVO_TIME
{
    uint32_t dwYear;
    uint32_t dwMonth;
    uint32_t dwDay;
    uint32_t dwHour;
    uint32_t dwMinute;
    uint32_t dwSecond;
};
static_assert(sizeof(PAVO_TIME) == 24, "device time record");

struct PAVO_ALARMHOST_OUTPUT_STATUS
{
    uint32_t dwSize;
    uint8_t bySirenStatus;        // 0 off, 1 on
    uint8_t byElectricLockStatus; // 0 off, 1 on
    uint8_t byRes[98];
};
static_assert(sizeof(PAVO_ALARMHOST_OUTPUT_STATUS) == 104, "alarm-host output status");

struct PAVO_ZERO_ZOOMCFG
{
    uint32_t dwSize;
    float fX;
    float fY;
    uint8_t byState;      // 1 zoomed in
    uint8_t byPreviewFree; // 0 the zoom may change
    uint8_t byRes[62];
};
static_assert(sizeof(PAVO_ZERO_ZOOMCFG) == 76, "zero-channel zoom");

struct PAVO_EAGLE_EYE_PARAM
{
    uint8_t byEnable;
    uint8_t byRes[3];
    int32_t iParam[4];
};
static_assert(sizeof(PAVO_EAGLE_EYE_PARAM) == 20, "eagle-eye switch");

struct PAVO_FISHEYE_CFG
{
    uint32_t dwSize;
    uint8_t byRes1;
    uint8_t byMountType; // 0 ceiling, 1 wall, 2 desk
    uint8_t byRes[62];
};
static_assert(sizeof(PAVO_FISHEYE_CFG) == 68, "fish-eye configuration");

struct PAVO_THERMOMETRY_POINT
{
    float fX;
    float fY;
};

struct PAVO_EX_MANUAL_THERMOMETRY
{
    uint32_t dwSize;           // 1240
    uint32_t dwChannel;
    uint8_t byRes1[8];
    uint8_t byThermometryUnit; // 0 Celsius, 1 Fahrenheit, 2 kelvin
    uint8_t byDataType;        // 2: last record of a batch
    uint8_t byRes2[6];
    uint8_t byRuleID;          // 0: no rule
    uint8_t byEnable;          // 1 written, 0 deleted
    uint8_t byRes3[34];
    uint8_t byRuleCalibType;   // 0 point, 1 region, 2 line
    uint8_t byRes4[3];
    float fPointTemperature;
    PAVO_THERMOMETRY_POINT struPoint;
    uint8_t byRes5[20];
    float fMaxTemperature;
    float fMinTemperature;
    float fAverageTemperature;
    float fTemperatureDiff;
    uint32_t dwPointNum;
    PAVO_THERMOMETRY_POINT struRegionPoint[PAVO_MANUAL_REGION_POINTS];
    uint8_t byRes6[1044];
};
static_assert(sizeof(PAVO_EX_MANUAL_THERMOMETRY) == 1240, "manual thermometry record");
static_assert(offsetof(PAVO_EX_MANUAL_THERMOMETRY, byThermometryUnit) == 16, "layout");
static_assert(offsetof(PAVO_EX_MANUAL_THERMOMETRY, byDataType) == 17, "layout");
static_assert(offsetof(PAVO_EX_MANUAL_THERMOMETRY, byRuleID) == 24, "layout");
static_assert(offsetof(PAVO_EX_MANUAL_THERMOMETRY, byEnable) == 25, "layout");
static_assert(offsetof(PAVO_EX_MANUAL_THERMOMETRY, byRuleCalibType) == 60, "layout");
static_assert(offsetof(PAVO_EX_MANUAL_THERMOMETRY, fPointTemperature) == 64, "layout");
static_assert(offsetof(PAVO_EX_MANUAL_THERMOMETRY, struPoint) == 68, "layout");
static_assert(offsetof(PAVO_EX_MANUAL_THERMOMETRY, fMaxTemperature) == 96, "layout");
static_assert(offsetof(PAVO_EX_MANUAL_THERMOMETRY, dwPointNum) == 112, "layout");
static_assert(offsetof(PAVO_EX_MANUAL_THERMOMETRY, struRegionPoint) == 116, "layout");

// Condition of the manual-thermometry stream and of a rule deletion.
struct PAVO_MANUAL_THERMOMETRY_COND
{
    uint32_t dwSize; // 72
    uint32_t dwChannel;
    uint8_t byRuleID;
    uint8_t byRes[63];
};
static_assert(sizeof(PAVO_MANUAL_THERMOMETRY_COND) == 72, "thermometry condition");

struct PAVO_PRESET_NAME
{
    uint32_t dwSize;     // 104
    uint16_t wPresetNum; // 0 stands for preset 256
    uint8_t byRes1[2];
    char byName[32];     // 8-bit, zero-terminated when shorter
    uint8_t byRes[64];
};
static_assert(sizeof(PAVO_PRESET_NAME) == 104, "preset name record");
static_assert(offsetof(PAVO_PRESET_NAME, byName) == 8, "layout");

struct PAVO_CRUISEPOINT_PARAM
{
    uint16_t wPresetNo;           // 0 with bySupport256PresetNo 1: preset 256
    uint16_t wDwell;              // seconds
    uint8_t bySpeed;
    uint8_t bySupport256PresetNo;
    uint8_t byRes[6];
};
static_assert(sizeof(PAVO_CRUISEPOINT_PARAM) == 12, "patrol point");

struct PAVO_CRUISEPOINT_V50
{
    uint32_t dwSize;
    PAVO_CRUISEPOINT_PARAM struCruisePoint[PAVO_MAX_CRUISE_POINT];
    uint8_t byRes[64];
};
static_assert(sizeof(PAVO_CRUISEPOINT_V50) == 3140, "patrol route record");

// A rectangle on the picture in 0..255 of its width and height.
struct PAVO_POINT_FRAME
{
    int32_t xTop;
    int32_t yTop;
    int32_t xBottom;
    int32_t yBottom;
    int32_t bCounter;
};
static_assert(sizeof(PAVO_POINT_FRAME) == 20, "3D positioning frame");

#pragma pack(pop)

// Standard configuration and control records: buffers by pointer, natural alignment.
struct PAVO_STD_CONFIG
{
    void* lpCondBuffer;
    uint32_t dwCondSize;
    void* lpInBuffer;
    uint32_t dwInSize;
    void* lpOutBuffer;
    uint32_t dwOutSize;
    void* lpStatusBuffer;
    uint32_t dwStatusSize;
    uint8_t byRes[32];
};

struct PAVO_STD_CONTROL
{
    void* lpCondBuffer;
    uint32_t dwCondSize;
    void* lpStatusBuffer;
    uint32_t dwStatusSize;
    uint8_t byRes[32];
};

// ---- calls -----------------------------------------------------------------------

using PAVO_REMOTECONFIG_CALLBACK = void (*)(uint32_t dwType, void* lpBuffer, uint32_t dwBufLen, void* pUserData);

uint32_t PAVO_GetLastError();

// Commands 118, 1107, 1191, 3211, 1177. lpBytesReturned may be null.
bool PAVO_GetDVRConfig(int lUserID, uint32_t dwCommand, int32_t lChannel, void* lpOutBuffer,
                       uint32_t dwOutBufferSize, uint32_t* lpBytesReturned);
// Commands 119, 1106, 1177.
bool PAVO_SetDVRConfig(int lUserID, uint32_t dwCommand, int32_t lChannel, const void* lpInBuffer,
                       uint32_t dwInBufferSize);

// Output dwNumber (1-based) of type dwType: dwCmdParam 1 on, 0 off.
bool PAVO_AlarmHostAssistantControl(int lUserID, uint32_t dwType, uint32_t dwNumber, uint32_t dwCmdParam);

// Command 6706: the callback runs on the SDK's own thread; -1 on failure.
int32_t PAVO_StartRemoteConfig(int lUserID, uint32_t dwCommand, const void* lpInBuffer, uint32_t dwInBufferLen,
                               PAVO_REMOTECONFIG_CALLBACK cbStateCallback, void* pUserData);
// Returns once no callback of the handle runs or can still arrive.
bool PAVO_StopRemoteConfig(int32_t lHandle);

// Command 6708.
bool PAVO_SetSTDConfig(int lUserID, uint32_t dwCommand, PAVO_STD_CONFIG* lpConfigParam);
// Command 6778.
bool PAVO_STDControl(int lUserID, uint32_t dwCommand, PAVO_STD_CONTROL* lpControlParam);

// PTZ. Continuous commands (zoom, focus, iris, moves, auto pan) run from a
// start (dwStop 0) to their stop (dwStop 1); speed 1..7 (out of range: clamped).
bool PAVO_PTZControlWithSpeed(int lUserID, int32_t lChannel, uint32_t dwPTZCommand, uint32_t dwStop,
                              uint32_t dwSpeed);
bool PAVO_PTZPreset(int lUserID, int32_t lChannel, uint32_t dwPTZPresetCmd, uint32_t dwPresetIndex);
bool PAVO_PTZCruise(int lUserID, int32_t lChannel, uint32_t dwPTZCruiseCmd, uint8_t byCruiseRoute,
                    uint8_t byCruisePoint, uint16_t wInput);
// Commands 44 (stop) and 36 (run the last recorded pattern).
bool PAVO_PTZTrack(int lUserID, int32_t lChannel, uint32_t dwPTZTrackCmd);
// Commands 34, 35, 36, 45, 46 on pattern dwPatternID (1-based).
bool PAVO_PTZTrackEx(int lUserID, int32_t lChannel, uint32_t dwPTZTrackCmd, uint32_t dwPatternID);
bool PAVO_PTZSelZoomIn(int lUserID, int32_t lChannel, const PAVO_POINT_FRAME* pStruPointFrame);
// Route 1..32; the record is filled with the route's points.
bool PAVO_GetPTZCruise(int lUserID, int32_t lChannel, int32_t lCruiseRoute, PAVO_CRUISEPOINT_V50* lpCruiseRet);
// Records of preset 1..dwCount; each record's dwSize must be 104.
bool PAVO_GetPresetName(int lUserID, int32_t lChannel, PAVO_PRESET_NAME* lpPresetName, uint32_t dwCount);
// Names each record's preset and sets it at the current position.
bool PAVO_SetPresetName(int lUserID, int32_t lChannel, const PAVO_PRESET_NAME* lpPresetName, uint32_t dwCount);
bool PAVO_FocusOnePush(int lUserID, int32_t lChannel);
bool PAVO_ResetLens(int lUserID, int32_t lChannel);
// *lpStatus: 1 heating, 0 off.
bool PAVO_GetManualDeicing(int lUserID, int32_t lChannel, uint32_t* lpStatus);
bool PAVO_SetManualDeicing(int lUserID, int32_t lChannel, bool bOn);
