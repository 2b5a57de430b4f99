/*
 * Lays out widgets from both ends of a bar and moves those that do not fit into a separate frame
 * above it. AddWidgets only records them; LayoutAll measures, chooses and places, on a resize, on
 * a direct call, or through ScheduleLayout after a widget was shown or hidden. m_sides holds the
 * full membership, while m_extendWidgets holds what the last layout put into the frame. One event
 * filter serves both the widgets and the frame.
 */
#include "PlayWndToolBar.h"

#include <QCursor>
#include <QEvent>
#include <QTimer>
#include <QToolButton>

namespace CalyxGUIToolkit {

namespace {

constexpr int kExtendButtonWidth = 16;
constexpr int kExtendButtonHeight = 25;

bool Contains(const QList<QPointer<QWidget>>& list, const QObject* pObject)
{
    for (const QPointer<QWidget>& pWidget : list)
        if (pWidget == pObject)
            return true;
    return false;
}

// The bar and the extension area can have different parents, so both are compared with the pointer
// in screen coordinates.
QRect GlobalRect(const QWidget* pWidget)
{
    return QRect(pWidget->mapToGlobal(QPoint(0, 0)), pWidget->size());
}

} // namespace

CPlayWndToolBar::CPlayWndToolBar(QWidget* pParent) : QFrame(pParent)
{
    setObjectName(QStringLiteral("CPlayWndToolBar"));
    m_pExtendButton = new QToolButton(this);
    m_pExtendButton->setObjectName(QStringLiteral("m_pBtnToolBarExtend"));
    m_pExtendButton->setArrowType(Qt::UpArrow);
    m_pExtendButton->setAutoRaise(true);
    m_pExtendButton->setFixedSize(kExtendButtonWidth, kExtendButtonHeight);
    m_pExtendButton->hide();
    connect(m_pExtendButton, &QToolButton::clicked, this, &CPlayWndToolBar::OnExtendClicked);
}

// If the window has already destroyed the area, the QPointer is null and the delete does nothing.
// Otherwise the widgets inside go with it as its children.
CPlayWndToolBar::~CPlayWndToolBar()
{
    // The area lives in the window, not in the bar; the widgets in it are the bar's.
    delete m_pExtendArea.data();
}

void CPlayWndToolBar::AddWidgets(int iSide, const QList<QWidget*>& listWidgets)
{
    if (iSide < 0 || iSide >= kSideCount)
        return;
    for (QWidget* pWidget : listWidgets) {
        if (!pWidget)
            continue;
        // A widget now in the extension area has that area as its parent; it stays there until
        // LayoutAll decides again.
        if (pWidget->parentWidget() != this && !Contains(m_extendWidgets, pWidget))
            MoveTo(pWidget, this);
        pWidget->installEventFilter(this);
        m_sides[iSide].append(pWidget);
    }
}

// The event filter stays installed on the widgets, but eventFilter acts on a show or hide only for
// widgets still on a side.
void CPlayWndToolBar::DeleteWidgets()
{
    // Nothing stays stranded in the extension area.
    for (const QPointer<QWidget>& pWidget : qAsConst(m_extendWidgets))
        if (pWidget)
            MoveTo(pWidget, this);
    m_extendWidgets.clear();
    for (QList<QPointer<QWidget>>& side : m_sides)
        side.clear();
}

QList<QWidget*> CPlayWndToolBar::GetWidgets(int iSide) const
{
    QList<QWidget*> list;
    if (iSide < 0 || iSide >= kSideCount)
        return list;
    for (const QPointer<QWidget>& pWidget : m_sides[iSide])
        if (pWidget)
            list << pWidget.data();
    return list;
}

QList<QWidget*> CPlayWndToolBar::GetExtendWidgets() const
{
    QList<QWidget*> list;
    for (const QPointer<QWidget>& pWidget : m_extendWidgets)
        if (pWidget)
            list << pWidget.data();
    return list;
}

void CPlayWndToolBar::LayoutAll()
{
    // MoveTo shows widgets during a layout, which reaches eventFilter. While m_bLayingOut is set,
    // neither a nested call nor ScheduleLayout starts another layout.
    if (m_bLayingOut)
        return;
    m_bLayingOut = true;
    m_bLayoutPending = false;

    // Tests isHidden() rather than isVisible(): a widget in a closed extension area or an unshown
    // bar is not visible, yet must still get its place.
    auto shown = [](const QList<QPointer<QWidget>>& side) {
        QList<QWidget*> list;
        for (const QPointer<QWidget>& pWidget : side)
            if (pWidget && !pWidget->isHidden())
                list << pWidget.data();
        return list;
    };
    const QList<QWidget*> left = shown(m_sides[LeftSide]);
    const QList<QWidget*> right = shown(m_sides[RightSide]);

    int iTotal = 0;
    for (const QList<QWidget*>* pSide : {&left, &right})
        for (QWidget* pWidget : *pSide)
            iTotal += pWidget->width() + (iTotal ? kSpacing : 0);
    // With a bar of 100 pixels, 96 are available. Three widgets of 30 need 30 + 32 + 32 = 94 and
    // fit. Four need 126, so the extend button takes 18 and leaves 78, enough for two widgets (62)
    // but not three (94).
    int iAvailable = width() - 2 * kMargin;
    const bool bOverflow = iTotal > iAvailable;
    if (bOverflow)
        iAvailable -= kExtendButtonWidth + kSpacing;

    // Side 1 keeps its place at the right edge first; then side 0 from the left.
    int iUsed = 0;
    // Each success adds to iUsed, which both sides share, so the order of the calls decides who
    // gets the room.
    auto fits = [&](QWidget* pWidget) {
        const int iNeed = pWidget->width() + (iUsed ? kSpacing : 0);
        if (iUsed + iNeed > iAvailable)
            return false;
        iUsed += iNeed;
        return true;
    };
    QList<QWidget*> keepRight;
    QList<QWidget*> extendRight;
    for (int i = right.size() - 1; i >= 0; --i) {
        // After the first widget that does not fit, the rest of the side goes to the extension
        // too, even a narrower one, so the order is kept. Testing isEmpty() first keeps fits()
        // from reserving room for them.
        if (extendRight.isEmpty() && fits(right.at(i)))
            keepRight.prepend(right.at(i));
        else
            extendRight.prepend(right.at(i));
    }
    QList<QWidget*> keepLeft;
    QList<QWidget*> extend;
    for (QWidget* pWidget : left) {
        if (extend.isEmpty() && fits(pWidget))
            keepLeft << pWidget;
        else
            extend << pWidget;
    }
    extend << extendRight;

    auto centred = [this](QWidget* pWidget) { return qMax(0, (height() - pWidget->height()) / 2); };
    int x = kMargin;
    for (QWidget* pWidget : qAsConst(keepLeft)) {
        MoveTo(pWidget, this);
        pWidget->move(x, centred(pWidget));
        x += pWidget->width() + kSpacing;
    }
    // Side 1 is placed backwards from the right edge, after the extend button has taken the
    // outermost place.
    x = width() - kMargin;
    if (bOverflow) {
        x -= kExtendButtonWidth;
        m_pExtendButton->move(x, centred(m_pExtendButton));
        m_pExtendButton->show();
        m_pExtendButton->raise();
        x -= kSpacing;
    } else {
        m_pExtendButton->hide();
    }
    for (int i = keepRight.size() - 1; i >= 0; --i) {
        QWidget* pWidget = keepRight.at(i);
        MoveTo(pWidget, this);
        x -= pWidget->width();
        pWidget->move(x, centred(pWidget));
        x -= kSpacing;
    }

    m_extendWidgets.clear();
    if (!extend.isEmpty()) {
        EnsureExtendArea();
        int iExtendX = kMargin;
        int iExtendHeight = 0;
        for (QWidget* pWidget : qAsConst(extend)) {
            MoveTo(pWidget, m_pExtendArea);
            pWidget->move(iExtendX, kMargin);
            iExtendX += pWidget->width() + kSpacing;
            iExtendHeight = qMax(iExtendHeight, pWidget->height());
            m_extendWidgets << pWidget;
        }
        // iExtendX stands one spacing past the last widget, which the right margin replaces. Two
        // widgets of 30 by 20 take it from 2 to 34 to 66, giving an area of 66 by 24.
        m_pExtendArea->resize(iExtendX - kSpacing + kMargin, iExtendHeight + 2 * kMargin);
        if (m_pExtendArea->isVisible())
            PlaceExtendArea();
    } else {
        HideExtend();
    }
    m_bLayingOut = false;
}

void CPlayWndToolBar::ShowExtend()
{
    if (m_extendWidgets.isEmpty() || !m_pExtendArea)
        return;
    // Placed on each showing, because a layout does not move the area while it is hidden.
    PlaceExtendArea();
    m_pExtendArea->show();
    m_pExtendArea->raise();
}

void CPlayWndToolBar::HideExtend()
{
    if (m_pExtendArea)
        m_pExtendArea->hide();
}

bool CPlayWndToolBar::IsExtendVisible() const
{
    return m_pExtendArea && m_pExtendArea->isVisible();
}

bool CPlayWndToolBar::IsMouseEnterExtend() const
{
    return IsExtendVisible() && GlobalRect(m_pExtendArea).contains(QCursor::pos());
}

bool CPlayWndToolBar::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    switch (pEvent->type()) {
    // These two follow a widget's own show() or hide(); plain Show and Hide would also come when
    // the whole bar appears or disappears.
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        // A widget shown or hidden by its action changes what fits.
        if (Contains(m_sides[LeftSide], pWatched) || Contains(m_sides[RightSide], pWatched))
            ScheduleLayout();
        break;
    case QEvent::Leave:
        // Moving from the area onto the bar keeps the area open, so the extend button can still be
        // reached to close it.
        if (pWatched == m_pExtendArea && !GlobalRect(this).contains(QCursor::pos())) {
            HideExtend();
            emit SignalExtendLeft();
        }
        break;
    default:
        break;
    }
    return QFrame::eventFilter(pWatched, pEvent);
}

void CPlayWndToolBar::resizeEvent(QResizeEvent* pEvent)
{
    QFrame::resizeEvent(pEvent);
    LayoutAll();
}

void CPlayWndToolBar::hideEvent(QHideEvent* pEvent)
{
    // The area is not a child of the bar, so it would stay on screen without this.
    HideExtend();
    QFrame::hideEvent(pEvent);
}

void CPlayWndToolBar::OnExtendClicked()
{
    if (IsExtendVisible())
        HideExtend();
    else
        ShowExtend();
}

void CPlayWndToolBar::ScheduleLayout()
{
    if (m_bLayingOut || m_bLayoutPending)
        return;
    m_bLayoutPending = true;
    // The zero timer runs once control is back in the event loop, so several widgets switched
    // together cost one layout. With the bar as context, nothing is called after its destruction.
    QTimer::singleShot(0, this, &CPlayWndToolBar::LayoutAll);
}

void CPlayWndToolBar::EnsureExtendArea()
{
    // The bar may have moved into another window since the area was made.
    QWidget* pWindow = window();
    if (!m_pExtendArea) {
        // A bar that is itself the window gives the area no parent, as a child would be clipped to
        // the bar.
        m_pExtendArea = new QFrame(pWindow == this ? nullptr : pWindow);
        m_pExtendArea->setObjectName(QStringLiteral("m_pToolBarExtendArea"));
        m_pExtendArea->setAutoFillBackground(true);
        m_pExtendArea->installEventFilter(this);
        m_pExtendArea->hide();
    } else if (pWindow != this && m_pExtendArea->parentWidget() != pWindow) {
        m_pExtendArea->setParent(pWindow);
        m_pExtendArea->hide();
    }
}

void CPlayWndToolBar::PlaceExtendArea()
{
    QWidget* pHolder = m_pExtendArea->parentWidget();
    const QPoint buttonTopRight = m_pExtendButton->mapToGlobal(QPoint(m_pExtendButton->width(), 0));
    // The area's bottom right corner meets the button's top right corner: with that at (500, 300),
    // an area of 66 by 24 starts at (434, 276).
    QPoint topLeft(buttonTopRight.x() - m_pExtendArea->width(), buttonTopRight.y() - m_pExtendArea->height());
    if (pHolder)
        topLeft = pHolder->mapFromGlobal(topLeft);
    m_pExtendArea->move(qMax(0, topLeft.x()), qMax(0, topLeft.y()));
}

// setParent puts the widget at (0, 0) of its new parent, so callers must position it after this
// call, not before.
void CPlayWndToolBar::MoveTo(QWidget* pWidget, QWidget* pParent)
{
    if (pWidget->parentWidget() == pParent)
        return;
    // A new parent hides the widget; it keeps the state it had.
    const bool bShown = !pWidget->isHidden();
    pWidget->setParent(pParent);
    if (bShown)
        pWidget->show();
}

} // namespace CalyxGUIToolkit
