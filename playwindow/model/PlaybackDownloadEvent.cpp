/*
 * Fills a download record from the playback library's notification, copying each value so that the
 * record no longer depends on the library's structure. Codes are translated to the program's own
 * before they are stored.
 */
#include "PlaybackDownloadEvent.h"

#include "PlayWindowEventType.h"

#include <retrova/NotifyInfo.h>

namespace CalyxPlayWindow {

CPlaybackDownloadEvent::CPlaybackDownloadEvent() = default;

CPlaybackDownloadEvent::CPlaybackDownloadEvent(const Retrova::PlaybackDownloadNotifyInfo* pInfo)
    : CPlaybackDownloadEvent()
{
    // Without a notification the record keeps its defaults: type 0, and -1 for index, progress and
    // times.
    if (!pInfo)
        return;
    CopyCommon(TranslateDownloadCode(pInfo->iCode), *pInfo);
    m_camera = pInfo->camera;
    m_iIndex = pInfo->iIndex;
    m_iProgress = pInfo->iProgress;
    // The task name stays empty: the receiver keeps its own.
    m_strFilePath = pInfo->strFilePath;
    m_i64BeginTime = pInfo->i64BeginTime;
    m_i64EndTime = pInfo->i64EndTime;
    m_strFileName = pInfo->strFileName;
    m_strDeviceName = pInfo->strDeviceName;
}

} // namespace CalyxPlayWindow
