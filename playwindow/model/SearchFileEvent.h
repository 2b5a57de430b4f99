#pragma once

#include <calyxdesk/CameraStruct.h>

#include <QEvent>
#include <QMetaType>

namespace Retrova {
struct SearchNotifyInfo;
}

namespace CalyxPlayWindow {

// One notification of the file-search library, copied for the GUI thread.
class CSearchFileEvent : public QEvent
{
public:
    CSearchFileEvent();
    explicit CSearchFileEvent(const Retrova::SearchNotifyInfo* pInfo);
    CSearchFileEvent(const CSearchFileEvent& other);
    CSearchFileEvent& operator=(const CSearchFileEvent& other);
    ~CSearchFileEvent() override;

    // The program's type for a library state; 0 for states it does not know.
    static int TranslateLibraryState(int iLibraryState);

    int GetType() const { return m_iType; }
    calyxdesk::CameraStruct GetCameraInfo() const { return m_camera; }
    int GetErrorModule() const { return m_iErrorModule; }
    int GetErrorCode() const { return m_iErrorCode; }

private:
    int m_iType = 0;
    calyxdesk::CameraStruct m_camera;
    int m_iErrorModule = 0;
    int m_iErrorCode = 0;
};

} // namespace CalyxPlayWindow

Q_DECLARE_METATYPE(CalyxPlayWindow::CSearchFileEvent)
