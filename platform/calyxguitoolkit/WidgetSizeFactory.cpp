/*
 * Restores a window to its normal state, then sizes, centres and shows it. The screen is sought in
 * order from the window itself, its parent's position and the primary screen.
 */
#include "WidgetSizeFactory.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace CalyxGUIToolkit {

void CWidgetSizeFactory::ShowNormal(QWidget* pWidget, const QSize& size)
{
    if (pWidget == nullptr)
        return;
    pWidget->setWindowState(pWidget->windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));

    QScreen* pScreen = nullptr;
    // The window handle is null until the native window exists, so a dialog not yet shown usually
    // falls through to its parent's screen.
    if (pWidget->windowHandle() != nullptr)
        pScreen = pWidget->windowHandle()->screen();
    if (pScreen == nullptr && pWidget->parentWidget() != nullptr)
        pScreen = QGuiApplication::screenAt(pWidget->parentWidget()->mapToGlobal(QPoint(0, 0)));
    if (pScreen == nullptr)
        pScreen = QGuiApplication::primaryScreen();

    QSize target = size;
    if (pScreen != nullptr) {
        const QRect rcAvailable = pScreen->availableGeometry();
        target = target.boundedTo(rcAvailable.size());
        pWidget->resize(target);
        // With 1920 pixels available from left edge 1920, an 800 wide window goes to 1920 + 560 =
        // 2480.
        pWidget->move(rcAvailable.left() + (rcAvailable.width() - target.width()) / 2,
                      rcAvailable.top() + (rcAvailable.height() - target.height()) / 2);
    } else {
        pWidget->resize(target);
    }
    pWidget->showNormal();
}

} // namespace CalyxGUIToolkit
