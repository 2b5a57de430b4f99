#include "LiveViewEvent.h"

#include "PlayWindowEventType.h"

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

CLiveViewEvent::CLiveViewEvent(int iType, int iCameraID, const std::string& strText, int iErrorModule,
                               int iErrorCode)
    : QEvent(kPlayWindowEventType)
    , m_iType(iType)
    , m_iCameraID(iCameraID)
    , m_strText(strText)
    , m_iErrorModule(iErrorModule)
    , m_iErrorCode(iErrorCode)
{
    RegisterType();
}

CLiveViewEvent::CLiveViewEvent(const CLiveViewEvent& other) = default;
CLiveViewEvent& CLiveViewEvent::operator=(const CLiveViewEvent& other) = default;
CLiveViewEvent::~CLiveViewEvent() = default;

} // namespace CalyxPlayWindow
