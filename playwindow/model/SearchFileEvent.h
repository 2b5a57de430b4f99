#pragma once

#include "PlayWindowEvent.h"

#include <calyxdesk/CameraStruct.h>

#include <QMetaType>

namespace Retrova {
struct SearchNotifyInfo;
}

namespace CalyxPlayWindow {

// One notification of the file-search library, copied for the GUI thread.
class CSearchFileEvent : public CPlayWindowEvent<CSearchFileEvent>
{
public:
    CSearchFileEvent();
    explicit CSearchFileEvent(const Retrova::SearchNotifyInfo* pInfo);

    // The program's type for a library state; 0 for states it does not know.
    static int TranslateLibraryState(int iLibraryState);

    calyxdesk::CameraStruct GetCameraInfo() const { return m_camera; }

private:
    calyxdesk::CameraStruct m_camera;
};

} // namespace CalyxPlayWindow

Q_DECLARE_METATYPE(CalyxPlayWindow::CSearchFileEvent)
