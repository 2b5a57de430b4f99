/*
 * Builds live view records from the preview library's notifications. The library's code becomes
 * the type unchanged, with no translation step, and the camera id, text and error fields are
 * copied beside it.
 */
#include "LiveViewEvent.h"

#include "PlayWindowEventType.h"

#include <lumivue/LumivueTypes.h>

namespace CalyxPlayWindow {

namespace {

void RegisterType()
{
    static const int s_id = qRegisterMetaType<CLiveViewEvent>("CalyxPlayWindow::CLiveViewEvent");
    Q_UNUSED(s_id)
}

} // namespace

CLiveViewEvent::CLiveViewEvent()
    : QEvent(kPlayWindowEventType)
{
    RegisterType();
}

CLiveViewEvent::CLiveViewEvent(const Lumivue::PreviewNotifyInfo* pInfo)
    : QEvent(kPlayWindowEventType)
{
    RegisterType();
    // Without a notification the type stays 1 and the camera id -1.
    if (!pInfo)
        return;
    m_iType = pInfo->iCode;
    m_iCameraID = pInfo->iCameraID;
    m_strText = pInfo->strText;
    m_iErrorModule = pInfo->iErrorModule;
    m_iErrorCode = pInfo->iErrorCode;
}

CLiveViewEvent::CLiveViewEvent(const CLiveViewEvent& other) = default;
CLiveViewEvent& CLiveViewEvent::operator=(const CLiveViewEvent& other) = default;
CLiveViewEvent::~CLiveViewEvent() = default;

} // namespace CalyxPlayWindow
