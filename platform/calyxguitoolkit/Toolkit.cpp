#include "Toolkit.h"

#include <QGuiApplication>
#include <QScreen>

namespace CalyxGUIToolkit {

bool IsContainD3DDLL()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && QGuiApplication::primaryScreen();
}

} // namespace CalyxGUIToolkit
