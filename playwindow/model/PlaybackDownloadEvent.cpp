/*
 * Copies a playback download notification into a record of its own. The default and the
 * notification constructor both register the type with Qt first, so Qt knows the type before a
 * record can be handed to it.
 */
#include "PlaybackDownloadEvent.h"

#include "PlayWindowEventType.h"

#include <retrova/NotifyInfo.h>

namespace CalyxPlayWindow {

namespace {

void RegisterType()
{
    static const int s_id = qRegisterMetaType<CPlaybackDownloadEvent>("CalyxPlayWindow::CPlaybackDownloadEvent");
    Q_UNUSED(s_id)
}

} // namespace

CPlaybackDownloadEvent::CPlaybackDownloadEvent()
    : QEvent(kPlayWindowEventType)
{
    RegisterType();
}

CPlaybackDownloadEvent::CPlaybackDownloadEvent(const Retrova::PlaybackDownloadNotifyInfo* pInfo)
    : QEvent(kPlayWindowEventType)
{
    RegisterType();
    if (!pInfo)
        return;
    // For example, library code 3 stays 3, while 9 becomes 0, the same value a record without a
    // notification has.
    m_iType = TranslateDownloadCode(pInfo->iCode);
    m_camera = pInfo->camera;
    m_iIndex = pInfo->iIndex;
    m_iProgress = pInfo->iProgress;
    // The task name stays empty: the receiver keeps its own.
    m_strFilePath = pInfo->strFilePath;
    m_i64BeginTime = pInfo->i64BeginTime;
    m_i64EndTime = pInfo->i64EndTime;
    m_strFileName = pInfo->strFileName;
    m_strDeviceName = pInfo->strDeviceName;
    m_iErrorModule = pInfo->iErrorModule;
    m_iErrorCode = pInfo->iErrorCode;
}

// Copies skip the registration, which the constructor of the source has already done.
CPlaybackDownloadEvent::CPlaybackDownloadEvent(const CPlaybackDownloadEvent& other) = default;
CPlaybackDownloadEvent& CPlaybackDownloadEvent::operator=(const CPlaybackDownloadEvent& other) = default;
CPlaybackDownloadEvent::~CPlaybackDownloadEvent() = default;

} // namespace CalyxPlayWindow
