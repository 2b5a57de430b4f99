/*
 * Turns file-search notifications into event records, renumbering the library state on the way.
 * Type 0 stands for an unknown state and is also what a record without a notification has.
 */
#include "SearchFileEvent.h"

#include "PlayWindowEventType.h"

#include <retrova/NotifyInfo.h>

namespace CalyxPlayWindow {

namespace {

void RegisterType()
{
    static const int s_id = qRegisterMetaType<CSearchFileEvent>("CalyxPlayWindow::CSearchFileEvent");
    Q_UNUSED(s_id)
}

} // namespace

CSearchFileEvent::CSearchFileEvent()
    : QEvent(kPlayWindowEventType)
{
    RegisterType();
}

CSearchFileEvent::CSearchFileEvent(const Retrova::SearchNotifyInfo* pInfo)
    : QEvent(kPlayWindowEventType)
{
    RegisterType();
    if (!pInfo)
        return;
    m_iType = TranslateLibraryState(pInfo->iState);
    m_camera = pInfo->camera;
    m_iErrorModule = pInfo->iErrorModule;
    m_iErrorCode = pInfo->iErrorCode;
}

CSearchFileEvent::CSearchFileEvent(const CSearchFileEvent& other) = default;
CSearchFileEvent& CSearchFileEvent::operator=(const CSearchFileEvent& other) = default;
CSearchFileEvent::~CSearchFileEvent() = default;

int CSearchFileEvent::TranslateLibraryState(int iLibraryState)
{
    // States 0 to 3 move up by one because 0 means unknown here. States 12 to 14 become 5 to 7,
    // and the gap between them, such as 4 or 11, gives 0.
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
