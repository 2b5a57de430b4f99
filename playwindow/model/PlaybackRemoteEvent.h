/*
 * Carries one playback notification, or a bare type the program supplies itself, as a copyable
 * value. Type and error live in the base class; the camera, file and two general values are added
 * here. Apart from the file-info flag, the fields cannot be changed one by one after construction.
 */
#pragma once

#include "PlayWindowEvent.h"

#include <calyxdesk/CameraStruct.h>
#include <sonivar/PlayerTypes.h>

#include <QMetaType>

#include <cstdint>
#include <string>

namespace Retrova {
struct PlaybackNotifyInfo;
}

namespace CalyxPlayWindow {

// One notification of the playback library, copied for the GUI thread.
class CPlaybackRemoteEvent : public CPlayWindowEvent<CPlaybackRemoteEvent>
{
public:
    CPlaybackRemoteEvent();
    // Takes a type in the program's own numbering and stores it untranslated; the other fields
    // keep their defaults.
    explicit CPlaybackRemoteEvent(int iType);
    explicit CPlaybackRemoteEvent(const Retrova::PlaybackNotifyInfo* pInfo);

    // The program's code for a library code; 0 for codes it does not know.
    static int TranslateLibraryCode(int iLibraryCode);

    bool IsPlayFlag() const { return m_bPlayFlag; }
    calyxdesk::CameraStruct GetCameraInfo() const { return m_camera; }
    // The first value holds the notification's port and the second its file index; both are -1
    // when no notification was given.
    int GetValue1() const { return m_iValue1; }
    int GetValue2() const { return m_iValue2; }
    std::string GetFileName() const { return m_fileInfo.strFileName; }
    std::string GetFilePath() const { return m_fileInfo.strFilePath; }
    int64_t GetFileStartTime() const { return m_fileInfo.i64StartTime; }
    int64_t GetFileEndTime() const { return m_fileInfo.i64EndTime; }
    bool GetFileInfoFlag() const { return m_bFileInfoFlag; }
    void SetFileInfoFlag(bool bFlag) { m_bFileInfoFlag = bFlag; }

private:
    bool m_bPlayFlag = false;
    calyxdesk::CameraStruct m_camera;
    int m_iValue1 = -1;
    int m_iValue2 = -1;
    Sonivar::VideoFileInfo m_fileInfo;
    // Not taken from the notification: it stays false until a holder of the record sets it, and
    // copies carry it along.
    bool m_bFileInfoFlag = false;
};

} // namespace CalyxPlayWindow

Q_DECLARE_METATYPE(CalyxPlayWindow::CPlaybackRemoteEvent)
