/*
 * Blocks the caller in a nested event loop until a single-shot timer quits it.
 */
#include "Wait.h"

#include <QEventLoop>
#include <QTimer>

namespace CalyxGUIToolkit {

void qWait(int iMs)
{
    QEventLoop loop;
    QTimer::singleShot(iMs, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace CalyxGUIToolkit
