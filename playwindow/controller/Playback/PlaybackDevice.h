#pragma once
// What the playback classes read alike from a camera record.

#include <calyxdesk/CameraStruct.h>

namespace CalyxPlayWindow {

constexpr int kNoCamera = -1;
constexpr int kNoLogin = -1;
constexpr int kCloudDeviceCategory = 100;
constexpr int kNoSyncKindWord = 2;

inline bool IsCloudDevice(const calyxdesk::CameraStruct& record)
{
    return record.iDeviceCategory == kCloudDeviceCategory;
}

// A kind word of 2 marks a camera without synchronous and reverse playback.
inline bool SupportsSyncPlayback(const calyxdesk::CameraStruct& record)
{
    return record.iKindWord != kNoSyncKindWord;
}

} // namespace CalyxPlayWindow
