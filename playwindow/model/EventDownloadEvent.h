/*
 * Carries the state of one event-recording download from the library's notification to the GUI
 * side as a self-contained value. The base class holds the type and error, this class the camera,
 * progress, file and time span; after construction the fields can only be read.
 */
#pragma once

#include "PlayWindowEvent.h"

#include <calyxdesk/CameraStruct.h>

#include <QMetaType>

#include <cstdint>
#include <string>

namespace Retrova {
struct EventDownloadNotifyInfo;
}

namespace CalyxPlayWindow {

// One download notification of an event's recording, copied for the GUI thread.
class CEventDownloadEvent : public CPlayWindowEvent<CEventDownloadEvent>
{
public:
    CEventDownloadEvent();
    explicit CEventDownloadEvent(const Retrova::EventDownloadNotifyInfo* pInfo);

    calyxdesk::CameraStruct GetCameraInfo() const { return m_camera; }
    int GetIndex() const { return m_iIndex; }
    int GetProgress() const { return m_iProgress; }
    int GetTotal() const { return m_iTotal; }
    int GetSpeed() const { return m_iSpeed; }
    std::string GetFilePath() const { return m_strFilePath; }
    int64_t GetBeginTime() const { return m_i64BeginTime; }
    int64_t GetEndTime() const { return m_i64EndTime; }
    std::string GetEventName() const { return m_strEventName; }

private:
    calyxdesk::CameraStruct m_camera;
    // Index and times start at -1, so a record built without a notification differs from one about
    // index 0.
    int m_iIndex = -1;
    int m_iProgress = 0;
    int m_iTotal = 0;
    int m_iSpeed = 0;
    std::string m_strFilePath;
    int64_t m_i64BeginTime = -1;
    int64_t m_i64EndTime = -1;
    std::string m_strEventName;
};

} // namespace CalyxPlayWindow

// Needed by the base constructor's qRegisterMetaType; the constructors are defined out of line, so
// that call is instantiated after this declaration.
Q_DECLARE_METATYPE(CalyxPlayWindow::CEventDownloadEvent)
