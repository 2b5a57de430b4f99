/*
 * Copies a library download notification into a record that owns its data, so it can outlive the
 * callback's structure. The notification's code passes through TranslateDownloadCode first, which
 * turns unknown codes into 0.
 */
#include "EventDownloadEvent.h"

#include "PlayWindowEventType.h"

#include <retrova/NotifyInfo.h>

namespace CalyxPlayWindow {

CEventDownloadEvent::CEventDownloadEvent() = default;

CEventDownloadEvent::CEventDownloadEvent(const Retrova::EventDownloadNotifyInfo* pInfo)
    : CEventDownloadEvent()
{
    // A null notification leaves the defaults: type 0, index -1 and both times -1.
    if (!pInfo)
        return;
    CopyCommon(TranslateDownloadCode(pInfo->iCode), *pInfo);
    m_camera = pInfo->camera;
    m_iIndex = pInfo->iIndex;
    m_iProgress = pInfo->iProgress;
    m_iTotal = pInfo->iTotal;
    m_iSpeed = pInfo->iSpeed;
    m_strFilePath = pInfo->strFilePath;
    m_i64BeginTime = pInfo->i64BeginTime;
    m_i64EndTime = pInfo->i64EndTime;
    // The event name stays empty: the receiver names the download itself.
}

} // namespace CalyxPlayWindow
