#pragma once
// The notification records the playback and search objects hand to their observers.
// They live on the notifying thread's stack for the length of the call.

#include <calyxdesk/CameraStruct.h>
#include <sonivar/PlayerTypes.h>

#include <cstdint>
#include <string>

namespace Retrova {

// Codes of a playback notification.
enum PlaybackNotifyCode {
    PLAYBACK_OPENING = 1,
    PLAYBACK_PLAYING = 2,
    PLAYBACK_REOPENING = 3,
    PLAYBACK_SWITCH_FILE = 4,
    PLAYBACK_STOPPED = 5,
    PLAYBACK_END = 6,
    PLAYBACK_FAILED = 7,
    PLAYBACK_PAUSED = 8,
    PLAYBACK_SYNC_PAUSED = 9,
    PLAYBACK_RESUMED = 10,
    PLAYBACK_SPEED_CHANGED = 11,
    PLAYBACK_SINGLE_FRAME = 12,
    PLAYBACK_NORMAL = 13,
    PLAYBACK_BUFFERING = 14,
    PLAYBACK_BUFFERED = 15,
    PLAYBACK_SNAPSHOT = 16,
    PLAYBACK_CLIP_STARTED = 17,
    PLAYBACK_CLIP_STOPPED = 18,
    PLAYBACK_CLIP_FINISHED = 19,
    PLAYBACK_CLIP_SPLIT = 20,
    PLAYBACK_CLIP_FAILED = 21,
    PLAYBACK_CLIP_WRITE_FAILED = 22,
    PLAYBACK_SOUND_OPENED = 23,
    PLAYBACK_SOUND_CLOSED = 24,
    PLAYBACK_VOLUME_CHANGED = 25,
    PLAYBACK_PICTURE_SIZE = 26,
    PLAYBACK_ENCRYPTED = 27,
    PLAYBACK_STREAM_RESUMED = 28,
    PLAYBACK_STREAM_KEY = 29,
};

struct PlaybackNotifyInfo
{
    int iCode = 0;                  // PlaybackNotifyCode
    int iPort = -1;                 // the play port
    calyxdesk::CameraStruct camera;
    bool bSync = false;             // part of a synchronous group
    bool bReverse = false;          // the play flag: reverse playback
    Sonivar::VideoFileInfo fileInfo;
    int iFileIndex = -1;            // index of the file concerned in the play list
    int iErrorModule = 0;
    int iErrorCode = 0;
};

// States of a search notification.
enum SearchNotifyState {
    SEARCH_STARTED = 0,
    SEARCH_INTERRUPTED = 1,
    SEARCH_FAILED = 2,
    SEARCH_SUCCEEDED = 3,
    SEARCH_SKYLET_ERROR = 12,
    SEARCH_SKYLET_NOTICE_1 = 13,
    SEARCH_SKYLET_NOTICE_2 = 14,
};

struct SearchNotifyInfo
{
    int iState = 0;                 // SearchNotifyState
    calyxdesk::CameraStruct camera;
    int iErrorModule = 0;
    int iErrorCode = 0;
};

// Download notifications (codes 1 started, 2 progress, 3 finished, 4 failed, 5 stopped, 6 disk full).
struct EventDownloadNotifyInfo
{
    int iCode = 0;
    calyxdesk::CameraStruct camera;
    int iIndex = -1;
    int iProgress = 0;
    int iTotal = 0;
    int iSpeed = 0;
    std::string strFilePath;
    int64_t i64BeginTime = -1;
    int64_t i64EndTime = -1;
    std::string strEventName;
    int iErrorModule = 0;
    int iErrorCode = 0;
};

struct PlaybackDownloadNotifyInfo
{
    int iCode = 0;
    calyxdesk::CameraStruct camera;
    int iIndex = -1;
    int iProgress = -1;
    std::string strTaskName;
    std::string strFilePath;
    int64_t i64BeginTime = -1;
    int64_t i64EndTime = -1;
    std::string strFileName;
    std::string strDeviceName;
    int iErrorModule = 0;
    int iErrorCode = 0;
};

} // namespace Retrova
