/*
 * Builds notices that close themselves and stacks them upwards from the bottom right corner of a
 * screen. Each constructor reads the shared list of earlier notices to find its place and then
 * joins it, while OpenPopups drops the entries of deleted ones. The list has no lock, so it
 * belongs to the GUI thread like the widgets in it.
 */
#include "NoticePopup.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace Tessarel {

namespace {
QList<QPointer<CNoticePopup>>& Popups()
{
    static QList<QPointer<CNoticePopup>> popups;
    return popups;
}
constexpr int kMargin = 12;
} // namespace

CNoticePopup::CNoticePopup(const QString& strText, QWidget* pAnchor, int iLifeMs)
    : QLabel(strText, nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("NoticePopup"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWordWrap(true);
    setMargin(10);
    setMinimumWidth(260);
    setMaximumWidth(420);
    setStyleSheet(QStringLiteral("QLabel#NoticePopup { background: #2b3340; color: #f0f0f0;"
                                 " border: 1px solid #5b6b80; font-size: 13px; }"));
    // The size must be settled first, as the position below is worked out from width() and
    // height().
    adjustSize();

    QScreen* pScreen = pAnchor && pAnchor->window()->windowHandle()
                           ? pAnchor->window()->windowHandle()->screen()
                           : QGuiApplication::primaryScreen();
    if (pScreen) {
        // Stack above the notices already open.
        int bottom = pScreen->availableGeometry().bottom() - kMargin;
        // With the area's bottom at 1040, a first notice 40 high gets y = 1028 - 40 = 988, and the
        // next one ends at 988 - 12 = 976.
        for (const auto& p : Popups()) {
            if (p)
                bottom = qMin(bottom, p->geometry().top() - kMargin);
        }
        const QRect area = pScreen->availableGeometry();
        move(area.right() - width() - kMargin, bottom - height());
    }
    Popups().append(this);
    QTimer::singleShot(iLifeMs, this, &QWidget::close);
}

QList<CNoticePopup*> CNoticePopup::OpenPopups()
{
    QList<CNoticePopup*> open;
    for (const auto& p : Popups()) {
        if (p)
            open.append(p);
    }
    Popups().clear();
    for (CNoticePopup* p : open)
        Popups().append(p);
    return open;
}

} // namespace Tessarel
