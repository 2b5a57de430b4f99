#include "LiveViewEvent.h"

#include <lumivue/LumivueTypes.h>

namespace CalyxPlayWindow {

// A record made without a notification reads as a stopped view.
CLiveViewEvent::CLiveViewEvent()
    : CPlayWindowEvent(Lumivue::PREVIEW_STOPPED)
{
}

CLiveViewEvent::CLiveViewEvent(const Lumivue::PreviewNotifyInfo* pInfo)
    : CLiveViewEvent()
{
    if (!pInfo)
        return;
    CopyCommon(pInfo->iCode, *pInfo);
    m_iCameraID = pInfo->iCameraID;
    m_strText = pInfo->strText;
}

} // namespace CalyxPlayWindow
