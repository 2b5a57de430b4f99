/*
 * Turns a library download notification into a self-contained event record. The constructor
 * registers the type with Qt, then copies the fields one by one, passing the code through
 * TranslateDownloadCode so that unknown codes arrive as type 0.
 */
#include "EventDownloadEvent.h"

#include "PlayWindowEventType.h"

#include <retrova/NotifyInfo.h>

namespace CalyxPlayWindow {

namespace {

void RegisterType()
{
    // The function-local static runs the registration once per process, however many events are
    // built.
    static const int s_id = qRegisterMetaType<CEventDownloadEvent>("CalyxPlayWindow::CEventDownloadEvent");
    Q_UNUSED(s_id)
}

} // namespace

CEventDownloadEvent::CEventDownloadEvent()
    : QEvent(kPlayWindowEventType)
{
    RegisterType();
}

CEventDownloadEvent::CEventDownloadEvent(const Retrova::EventDownloadNotifyInfo* pInfo)
    : QEvent(kPlayWindowEventType)
{
    RegisterType();
    // A null pointer leaves the member defaults, such as type 0 and index -1.
    if (!pInfo)
        return;
    m_iType = TranslateDownloadCode(pInfo->iCode);
    m_camera = pInfo->camera;
    m_iIndex = pInfo->iIndex;
    m_iProgress = pInfo->iProgress;
    m_iTotal = pInfo->iTotal;
    m_iSpeed = pInfo->iSpeed;
    m_strFilePath = pInfo->strFilePath;
    m_i64BeginTime = pInfo->i64BeginTime;
    m_i64EndTime = pInfo->i64EndTime;
    // The event name stays empty: the receiver names the download itself.
    m_iErrorModule = pInfo->iErrorModule;
    m_iErrorCode = pInfo->iErrorCode;
}

CEventDownloadEvent::CEventDownloadEvent(const CEventDownloadEvent& other) = default;
CEventDownloadEvent& CEventDownloadEvent::operator=(const CEventDownloadEvent& other) = default;
CEventDownloadEvent::~CEventDownloadEvent() = default;

} // namespace CalyxPlayWindow
