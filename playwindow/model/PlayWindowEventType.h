#pragma once

#include <QEvent>

namespace CalyxPlayWindow {

// The common type of the play-window event records; they are never posted.
constexpr QEvent::Type kPlayWindowEventType = QEvent::User;

// Library download codes 1 to 6 keep their value, any other becomes 0.
int TranslateDownloadCode(int iLibraryCode);

} // namespace CalyxPlayWindow
