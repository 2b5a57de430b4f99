/*
 * Carries the state of one recording download as a self-contained value that queued connections
 * can copy. Type and error sit in the base class; the fields here describe the camera, the
 * progress, the file and the time span, and have no setters.
 */
#pragma once

#include "PlayWindowEvent.h"

#include <calyxdesk/CameraStruct.h>

#include <QMetaType>

#include <cstdint>
#include <string>

namespace Retrova {
struct PlaybackDownloadNotifyInfo;
}

namespace CalyxPlayWindow {

// One download notification of a played-back recording, copied for the GUI thread.
class CPlaybackDownloadEvent : public CPlayWindowEvent<CPlaybackDownloadEvent>
{
public:
    CPlaybackDownloadEvent();
    explicit CPlaybackDownloadEvent(const Retrova::PlaybackDownloadNotifyInfo* pInfo);

    calyxdesk::CameraStruct GetCameraInfo() const { return m_camera; }
    int GetIndex() const { return m_iIndex; }
    int GetProgress() const { return m_iProgress; }
    std::string GetTaskName() const { return m_strTaskName; }
    std::string GetFilePath() const { return m_strFilePath; }
    int64_t GetBeginTime() const { return m_i64BeginTime; }
    int64_t GetEndTime() const { return m_i64EndTime; }
    std::string GetFileName() const { return m_strFileName; }
    std::string GetDeviceName() const { return m_strDeviceName; }

private:
    calyxdesk::CameraStruct m_camera;
    int m_iIndex = -1;
    // Starts at -1, so a record without a notification can be told from a download that stands at
    // 0.
    int m_iProgress = -1;
    // Not filled from the notification, so GetTaskName returns an empty text.
    std::string m_strTaskName;
    std::string m_strFilePath;
    int64_t m_i64BeginTime = -1;
    int64_t m_i64EndTime = -1;
    std::string m_strFileName;
    std::string m_strDeviceName;
};

} // namespace CalyxPlayWindow

// Has to stand at global scope after the complete class, and before the base constructor that
// registers the type is instantiated.
Q_DECLARE_METATYPE(CalyxPlayWindow::CPlaybackDownloadEvent)
