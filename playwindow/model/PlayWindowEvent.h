#pragma once

#include "PlayWindowEventType.h"

#include <QEvent>
#include <QMetaType>

namespace CalyxPlayWindow {

// What every play-window event record shares: the common event type, the program's type
// of the notification, its error, and one meta-type registration per record so queued
// connections can copy it. TRecord is the record itself, declared with Q_DECLARE_METATYPE;
// it registers under that declared name.
template <typename TRecord>
class CPlayWindowEvent : public QEvent
{
public:
    int GetType() const { return m_iType; }
    int GetErrorModule() const { return m_iErrorModule; }
    int GetErrorCode() const { return m_iErrorCode; }

protected:
    explicit CPlayWindowEvent(int iType = 0)
        : QEvent(kPlayWindowEventType)
        , m_iType(iType)
    {
        static const int s_id = qRegisterMetaType<TRecord>();
        Q_UNUSED(s_id)
    }
    CPlayWindowEvent(const CPlayWindowEvent& other) = default;
    CPlayWindowEvent& operator=(const CPlayWindowEvent& other) = default;
    ~CPlayWindowEvent() override = default;

    // Takes the program's type and the error every library notification carries.
    template <typename TInfo>
    void CopyCommon(int iType, const TInfo& info)
    {
        m_iType = iType;
        m_iErrorModule = info.iErrorModule;
        m_iErrorCode = info.iErrorCode;
    }

private:
    int m_iType;
    int m_iErrorModule = 0;
    int m_iErrorCode = 0;
};

} // namespace CalyxPlayWindow
