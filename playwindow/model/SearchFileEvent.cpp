/*
 * Builds search records from library notifications, translating the state and copying the camera.
 */
#include "SearchFileEvent.h"

#include <retrova/NotifyInfo.h>

namespace CalyxPlayWindow {

CSearchFileEvent::CSearchFileEvent() = default;

CSearchFileEvent::CSearchFileEvent(const Retrova::SearchNotifyInfo* pInfo)
    : CSearchFileEvent()
{
    if (!pInfo)
        return;
    CopyCommon(TranslateLibraryState(pInfo->iState), *pInfo);
    m_camera = pInfo->camera;
}

int CSearchFileEvent::TranslateLibraryState(int iLibraryState)
{
    // States 0 to 3 move up by one, which keeps 0 free for unknown states; 12 to 14 continue at 5,
    // so state 4, for example, gives 0.
    switch (iLibraryState) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 3;
    case 3: return 4;
    case 12: return 5;
    case 13: return 6;
    case 14: return 7;
    default: return 0;
    }
}

} // namespace CalyxPlayWindow
