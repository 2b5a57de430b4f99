#pragma once

#include <calyxdesk/AlarmType.h>

#include <QMetaType>
#include <QString>

namespace CalyxPlayWindow {

// One active alarm of a channel as the play windows show it.
struct AlarmParam
{
    calyxdesk::Alarm::AlarmType enumAlarmType = static_cast<calyxdesk::Alarm::AlarmType>(3);
    QString strAlarmName;
};

} // namespace CalyxPlayWindow

Q_DECLARE_METATYPE(CalyxPlayWindow::AlarmParam)
