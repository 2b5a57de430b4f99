#pragma once

#include "PlayWindowEvent.h"

#include <QMetaType>

#include <string>

namespace Lumivue {
struct PreviewNotifyInfo;
}

namespace CalyxPlayWindow {

// One notification of the preview library about a live view, copied for the GUI thread.
class CLiveViewEvent : public CPlayWindowEvent<CLiveViewEvent>
{
public:
    CLiveViewEvent();
    explicit CLiveViewEvent(const Lumivue::PreviewNotifyInfo* pInfo);

    int GetCameraID() const { return m_iCameraID; }
    std::string GetText() const { return m_strText; }

private:
    int m_iCameraID = -1;
    std::string m_strText;
};

} // namespace CalyxPlayWindow

Q_DECLARE_METATYPE(CalyxPlayWindow::CLiveViewEvent)
