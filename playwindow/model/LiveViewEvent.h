/*
 * Carries a preview notification's code, camera id, text and error as values of its own. It is
 * declared to Qt as a meta type, so it can travel inside a QVariant or as a queued signal
 * argument.
 */
#pragma once

#include <QEvent>
#include <QMetaType>

#include <string>

namespace Lumivue {
struct PreviewNotifyInfo;
}

namespace CalyxPlayWindow {

// One notification of the preview library about a live view, copied for the GUI thread.
class CLiveViewEvent : public QEvent
{
public:
    CLiveViewEvent();
    explicit CLiveViewEvent(const Lumivue::PreviewNotifyInfo* pInfo);
    CLiveViewEvent(const CLiveViewEvent& other);
    CLiveViewEvent& operator=(const CLiveViewEvent& other);
    ~CLiveViewEvent() override;

    int GetType() const { return m_iType; }
    int GetCameraID() const { return m_iCameraID; }
    std::string GetText() const { return m_strText; }
    int GetErrorModule() const { return m_iErrorModule; }
    int GetErrorCode() const { return m_iErrorCode; }

private:
    // Unlike the download records, an empty one starts at type 1, not 0.
    int m_iType = 1;
    int m_iCameraID = -1;
    std::string m_strText;
    int m_iErrorModule = 0;
    int m_iErrorCode = 0;
};

} // namespace CalyxPlayWindow

Q_DECLARE_METATYPE(CalyxPlayWindow::CLiveViewEvent)
