/*
 * Expands script steps one at a time into a queue of small actions and runs the queue from a
 * single-shot timer, so the event loop turns between actions. An action looks its widget up
 * afresh, checks that an operator could use it and sends the events; Settle then drains what they
 * posted. When an action blocks in a nested loop, OnNestedLoop marks it detached and schedules the
 * next one, so RunAction calls can be stacked, with m_pActive at the innermost. A context menu is
 * chosen apart from this, by Menu, eventFilter and WalkMenu through m_menu. The first error, or
 * the end of the steps, leads to Finish.
 */
#include "ScriptRunner.h"

#include "Screenshot.h"
#include "WidgetPath.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <QtTest/qtestkeyboard.h>
#include <QtTest/qtestspontaneevent.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kFullPercent = 100.0;
constexpr int kMaxPopupsToClose = 16; // nested sub-menus are never this deep
const QChar kMenuLevelSeparator = QLatin1Char('>');

QString ButtonName(Qt::MouseButton button)
{
    return button == Qt::RightButton ? QStringLiteral("right") : QStringLiteral("left");
}

// Messages need a name even for the empty path, which stands for the main window.
QString PathName(const QString& strPath)
{
    return strPath.isEmpty() ? QLatin1String(CWidgetPath::kMainWindow) : strPath;
}

// Pixel values pass through unchecked and may lie outside the widget; percentages are rounded and
// clamped. With an extent of 200, 50% gives 100 and 100% gives 200, clamped to 199. An extent of 0
// gives 0.
int PixelOf(const ScriptCoordinate& coordinate, int iExtent)
{
    if (!coordinate.bPercent)
        return static_cast<int>(coordinate.dValue);
    // 100% is the last pixel, not the one past it.
    return std::clamp(static_cast<int>(std::lround(coordinate.dValue * iExtent / kFullPercent)), 0,
                      std::max(0, iExtent - 1));
}

QPoint LocalPoint(const QWidget* pWidget, const std::optional<ScriptPoint>& point)
{
    if (!point) // the middle, as 50% 50% gives it
        return {pWidget->width() / 2, pWidget->height() / 2};
    return {PixelOf(point->x, pWidget->width()), PixelOf(point->y, pWidget->height())};
}

// Whether the modal widget keeps input from pWindow, as the application's modality rules have it.
bool BlockedBy(const QWidget* pWindow, const QWidget* pModal)
{
    for (const QWidget* pOwner = pWindow; pOwner; pOwner = pOwner->parentWidget())
        if (pOwner == pModal)
            return false; // the modal dialog itself, or a window it owns
    // A modal that is not window-modal keeps input from everything it does not own.
    if (pModal->windowModality() != Qt::WindowModal)
        return true;
    // A window-modal dialog blocks just the windows its parent chain passes through; an unrelated
    // top-level window stays usable.
    for (const QWidget* pOwner = pModal->parentWidget(); pOwner; pOwner = pOwner->parentWidget())
        if (pOwner->window() == pWindow)
            return true;
    return false;
}

// An item's text as the operator reads it: no mnemonic marks, no shortcut after a tab.
QString ReadableText(const QString& strText)
{
    QString strReadable;
    const QString strLabel = strText.section(QLatin1Char('\t'), 0, 0);
    // The character after a mark is copied unseen, so "&Open" gives "Open" and "A && B" gives "A &
    // B". A lone mark at the very end is kept.
    for (int i = 0; i < strLabel.size(); ++i) {
        if (strLabel[i] == QLatin1Char('&') && i + 1 < strLabel.size())
            ++i;
        strReadable += strLabel[i];
    }
    return strReadable;
}

// The first match in menu order wins, by readable or raw text. Disabled items are returned too, so
// that WalkMenu can report them as disabled rather than missing.
QAction* FindItem(const QMenu* pMenu, const QString& strText)
{
    for (QAction* pAction : pMenu->actions())
        if (!pAction->isSeparator() && pAction->isVisible()
            && (ReadableText(pAction->text()) == strText || pAction->text() == strText))
            return pAction;
    return nullptr;
}

// Closing the innermost popup makes the one below it active, so the loop works outwards. The limit
// ends it when a popup refuses to close.
void CloseMenus()
{
    for (int i = 0; i < kMaxPopupsToClose && QApplication::activePopupWidget(); ++i)
        QApplication::activePopupWidget()->close();
}

// Sends the press alone, marked as coming from the window system. A menu acts on the press and may
// be gone afterwards, so no release follows.
void SendKey(QWidget* pReceiver, int iKey)
{
    QKeyEvent press(QEvent::KeyPress, iKey, Qt::NoModifier);
    QSpontaneKeyEvent::setSpontaneous(&press);
    QApplication::sendEvent(pReceiver, &press);
}

} // namespace

// m_steps is not changed after this, which m_pStep and the closures made by Expand rely on: they
// hold a pointer and references into it.
CScriptRunner::CScriptRunner(std::vector<ScriptStep> steps, QWidget* pMainWindow, QObject* pParent)
    : QObject(pParent), m_steps(std::move(steps)), m_pMainWindow(pMainWindow)
{
    // One shot runs one action; ScheduleNext has to start the timer again for the next.
    m_next.setSingleShot(true);
    // A wait holds for at least its time: a held button is not let go early.
    m_next.setTimerType(Qt::PreciseTimer);
    connect(&m_next, &QTimer::timeout, this, &CScriptRunner::RunAction);
    m_clock.start();
}

CScriptRunner::~CScriptRunner()
{
    // Finish has already taken the filter off when the script is not running.
    if (m_bRunning)
        qApp->removeEventFilter(this);
}

// A call while the script runs does nothing. With no steps ScheduleNext finishes at once, so
// SignalFinished is emitted before Start returns and has to be connected earlier.
void CScriptRunner::Start()
{
    if (m_bRunning)
        return;
    m_bRunning = true;
    // A filter on the application sees the events of the other objects too, which is how
    // eventFilter notices a menu that nobody handed to the runner.
    qApp->installEventFilter(this);
    // An exec'd loop waits for more events: a step opened a nested loop (a modal
    // dialog, a context menu); the script goes on inside it.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &CScriptRunner::OnNestedLoop, Qt::UniqueConnection);
    ScheduleNext();
}

// Takes effect once per run. The flag is cleared before the signal goes out, so RunAction calls
// still waiting in outer loops find the script over and schedule nothing more.
void CScriptRunner::Finish(const QString& strError)
{
    if (!m_bRunning)
        return;
    m_bRunning = false;
    m_next.stop();
    qApp->removeEventFilter(this);
    disconnect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
               &CScriptRunner::OnNestedLoop);
    emit SignalFinished(strError);
}

void CScriptRunner::ScheduleNext()
{
    // A step is expanded only when the actions of the one before are used up, so m_pStep is the
    // step the queued actions belong to.
    if (m_actions.empty()) {
        if (m_iNextStep == m_steps.size()) {
            Finish(QString());
            return;
        }
        m_pStep = &m_steps[m_iNextStep++];
        for (Action& action : Expand(*m_pStep))
            m_actions.push_back(std::move(action));
    }
    // The delay passes before the action, not after it. Expand has to yield at least one action
    // for a step, as front() is read without another check.
    m_next.start(m_actions.front().iDelayMs);
}

void CScriptRunner::RunAction()
{
    if (!m_bRunning || m_actions.empty())
        return;
    // Taken off the queue before it runs: a nested loop inside run() may call ScheduleNext and
    // RunAction again, and these must find only the actions that remain.
    Action action = std::move(m_actions.front());
    m_actions.pop_front();
    // Read now, because m_pStep may point at a later step by the time an action that opened a
    // nested loop returns.
    const int iLine = m_pStep->iLine;
    // The record lives on this call's stack. m_pActive points at it while the action runs and goes
    // back to the outer record afterwards, so nested calls unwind in order.
    Flight flight;
    Flight* pOuter = m_pActive;
    m_pActive = &flight;
    QString strError;
    bool bOk = action.run(strError);
    // Once detached, the actions run inside the nested loop have done their own settling.
    if (bOk && !flight.bDetached)
        Settle();
    m_pActive = pOuter;
    // The script may have finished or failed inside the nested loop; the result of this action
    // then no longer counts.
    if (!m_bRunning)
        return;
    // An action that fails after it was detached still ends the script, under its own line number.
    if (!bOk) {
        Finish(COperatorScript::Failure(iLine, strError));
        return;
    }
    // Detached: the script went on inside the nested loop this action opened.
    if (!flight.bDetached)
        ScheduleNext();
}

void CScriptRunner::OnNestedLoop()
{
    // Without an active action the outer loop is just idle between timer shots. An action already
    // detached has its successor scheduled, and a second call would schedule twice.
    if (!m_bRunning || !m_pActive || m_pActive->bDetached)
        return;
    // A context menu waits for its item first.
    if (m_menu.bActive && !m_menu.bDone)
        return;
    // Example: the release of a click opens a dialog with exec(). Its loop runs out of events, the
    // click is marked detached and the next step runs in the dialog. When the dialog closes,
    // RunAction for the click returns without scheduling.
    m_pActive->bDetached = true;
    ScheduleNext();
}

bool CScriptRunner::Detached() const
{
    return m_pActive && m_pActive->bDetached;
}

void CScriptRunner::Settle()
{
    // Posted events, and what they post in turn, until nothing is left; deferred
    // deletes too, which a loop run from inside a step would not deliver.
    QElapsedTimer budget;
    // The budget keeps a widget that posts events without end from holding up the script.
    budget.start();
    QAbstractEventDispatcher* pDispatcher = QAbstractEventDispatcher::instance();
    // Runs at least once. It stops on Detached too, since an event handled here can itself open a
    // nested loop that carries the script on.
    do {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } while (pDispatcher->processEvents(QEventLoop::AllEvents) && !Detached()
             && budget.elapsed() < kSettleBudgetMs);
}

// Only builds closures; widgets are looked up when each action runs, so a step can use a widget
// that an earlier one created. The step is captured by reference and must be an element of
// m_steps, not a temporary.
std::vector<CScriptRunner::Action> CScriptRunner::Expand(const ScriptStep& step)
{
    using Kind = ScriptStep::Kind;
    std::vector<Action> actions;
    auto add = [&](int iDelayMs, std::function<bool(QString&)> run) {
        actions.push_back({iDelayMs, std::move(run)});
    };
    // Makes an action for one button event at the step's point, which has to lie inside the
    // widget.
    auto mouse = [this, &step](QEvent::Type type, Qt::MouseButton button) {
        return [this, &step, type, button](QString& strError) {
            Target target;
            return ResolveMouse(step, step.point, true, target, strError) && Button(target, type, button, strError);
        };
    };
    switch (step.kind) {
    case Kind::Wait:
        // The waiting is done by the delay; the action itself does nothing.
        add(step.iNumber, [](QString&) { return true; });
        break;
    case Kind::Press:
        add(0, mouse(QEvent::MouseButtonPress, step.button));
        break;
    case Kind::Release:
        add(0, mouse(QEvent::MouseButtonRelease, step.button));
        break;
    // The order Qt gives for a real double click: the second press arrives as a
    // MouseButtonDblClick, and both presses have their release.
    case Kind::DoubleClick:
        add(0, mouse(QEvent::MouseButtonPress, step.button));
        add(0, mouse(QEvent::MouseButtonRelease, step.button));
        add(0, mouse(QEvent::MouseButtonDblClick, step.button));
        add(0, mouse(QEvent::MouseButtonRelease, step.button));
        break;
    case Kind::Click:
        // Each its own action: a press that opens a nested loop gets its release inside it.
        add(0, mouse(QEvent::MouseButtonPress, step.button));
        add(0, mouse(QEvent::MouseButtonRelease, step.button));
        break;
    case Kind::Move:
        // The point may lie outside the widget, and a move is sent even when the pointer is
        // already there.
        add(0, [this, &step](QString& strError) {
            Target target;
            return ResolveMouse(step, step.point, false, target, strError) && PointerTo(target, true, strError);
        });
        break;
    case Kind::Drag: {
        // A drag of 500 ms makes 25 moves, 20 ms apart. One of 50 ms would make 2, is raised to 4,
        // and they come 12 ms apart; the remainder of the division is dropped.
        const int iMoves = std::max(kDragMinMoves, step.iNumber / kDragMoveMs);
        const int iIntervalMs = step.iNumber / iMoves;
        add(0, mouse(QEvent::MouseButtonPress, Qt::LeftButton));
        for (int i = 1; i <= iMoves; ++i) {
            add(iIntervalMs, [this, &step, i, iMoves](QString& strError) {
                Target target;
                if (!ResolveMouse(step, step.point, true, target, strError))
                    return false;
                const QPoint ptEnd = LocalPoint(target.pWidget, step.end);
                // The start is resolved afresh for each move, so the offset is counted from the
                // start and not from the last position. From x 10 to x 110 in 4 moves, the first
                // is at 10 + 100 * 1 / 4 = 35 and the last exactly at 110.
                target.ptLocal += (ptEnd - target.ptLocal) * i / iMoves;
                return PointerTo(target, false, strError);
            });
        }
        // The release may fall outside the widget, so a drag can end beyond its edge.
        add(0, [this, &step](QString& strError) {
            Target target;
            return ResolveMouse(step, step.end, false, target, strError)
                   && Button(target, QEvent::MouseButtonRelease, Qt::LeftButton, strError);
        });
        break;
    }
    case Kind::Wheel:
        add(0, [this, &step](QString& strError) { return Wheel(step, strError); });
        break;
    case Kind::Key:
    case Kind::Type:
        add(0, [this, &step](QString& strError) { return Keys(step, strError); });
        break;
    case Kind::Menu:
        add(0, [this, &step](QString& strError) { return Menu(step, strError); });
        break;
    case Kind::Screenshot:
        add(0, [this, &step](QString& strError) { return Screenshot(step, strError); });
        break;
    case Kind::OpenPreview:
        add(0, [this, &step](QString& strError) {
            // The handler is optional; a step that needs it fails when none was set.
            if (m_preview)
                return m_preview(step.iNumber, strError);
            strError = QStringLiteral("open-preview is not available");
            return false;
        });
        break;
    case Kind::PtzPanel:
        add(0, [this, &step](QString& strError) {
            if (!m_ptzPanel) {
                strError = QStringLiteral("ptz-panel is not available");
                return false;
            }
            // A null panel leaves the handler's reason in strError. A panel that came back but is
            // not visible counts as a failure as well.
            QWidget* pPanel = m_ptzPanel(step.iNumber, strError);
            if (pPanel && !pPanel->isVisible()) {
                strError = QStringLiteral("the PTZ panel of camera %1 is not shown").arg(step.iNumber);
                return false;
            }
            return pPanel != nullptr;
        });
        break;
    }
    return actions;
}

// Turns a step the operator could not perform into an error. Visibility and enabling take the
// ancestors into account, so a child of a hidden or disabled parent is refused too.
bool CScriptRunner::Usable(QWidget* pWidget, const QString& strPath, QString& strError) const
{
    if (!pWidget->isVisible()) {
        strError = QStringLiteral("%1 is hidden").arg(PathName(strPath));
        return false;
    }
    if (!pWidget->isEnabled()) {
        strError = QStringLiteral("%1 is disabled").arg(PathName(strPath));
        return false;
    }
    QWidget* pModal = QApplication::activeModalWidget();
    if (pModal && BlockedBy(pWidget->window(), pModal)) {
        strError = QStringLiteral("%1 is behind the modal dialog %2")
                       .arg(PathName(strPath),
                            pModal->objectName().isEmpty() ? QLatin1String(pModal->metaObject()->className())
                                                           : pModal->objectName());
        return false;
    }
    return true;
}

QWidget* CScriptRunner::FindWidget(const QString& strPath, QString& strError) const
{
    // The main window is held by a QPointer, so it reads as null after its deletion.
    if (strPath.isEmpty()) {
        if (!m_pMainWindow)
            strError = QStringLiteral("no main window");
        return m_pMainWindow;
    }
    return CWidgetPath::Find(strPath, m_pMainWindow, strError);
}

// Fills target only for a usable widget. With bInside, a point off the widget is an error: in one
// 200 wide, x 199 is inside and x 200 is not.
bool CScriptRunner::ResolveMouse(const ScriptStep& step, const std::optional<ScriptPoint>& point, bool bInside,
                                 Target& target, QString& strError) const
{
    QWidget* pWidget = FindWidget(step.strWidget, strError);
    if (!pWidget || !Usable(pWidget, step.strWidget, strError))
        return false;
    target.pWidget = pWidget;
    target.ptLocal = LocalPoint(pWidget, point);
    if (bInside && !pWidget->rect().contains(target.ptLocal)) {
        strError = QStringLiteral("%1,%2 is outside %3 (%4x%5)")
                       .arg(target.ptLocal.x())
                       .arg(target.ptLocal.y())
                       .arg(PathName(step.strWidget))
                       .arg(pWidget->width())
                       .arg(pWidget->height());
        return false;
    }
    return true;
}

// Brings the pointer to the target and records the window and global point that SendWindowMouse
// and Wheel read, so it has to come before them.
bool CScriptRunner::PointerTo(const Target& target, bool bAlwaysMove, QString& strError)
{
    if (!target.pWidget) {
        strError = QStringLiteral("the widget went away");
        return false;
    }
    QWidget* pWindow = target.pWidget->window();
    // A window has no handle until its native window is created, and the events are sent to that
    // handle.
    QWindow* pHandle = pWindow->windowHandle();
    if (!pHandle) {
        strError = QStringLiteral("the widget's window is not shown");
        return false;
    }
    const QPoint ptWindow = target.pWidget->mapTo(pWindow, target.ptLocal);
    const QPoint ptGlobal = target.pWidget->mapToGlobal(target.ptLocal);
    if (m_pPointerWindow != pWindow) {
        // The pointer leaves the window it was over and enters this one.
        if (m_pPointerWindow && m_pPointerWindow->windowHandle()) {
            QEvent leave(QEvent::Leave);
            QSpontaneKeyEvent::setSpontaneous(&leave);
            QApplication::sendEvent(m_pPointerWindow->windowHandle(), &leave);
        }
        // Recorded before the enter event is sent, as handling that event can run other code.
        m_pPointerWindow = pWindow;
        QEnterEvent enter(ptWindow, ptWindow, ptGlobal);
        QSpontaneKeyEvent::setSpontaneous(&enter);
        QApplication::sendEvent(pHandle, &enter);
        // A window just entered gets a move as well, even when the global point has not changed.
        bAlwaysMove = true;
    }
    // The release of a click at the same point therefore sends no extra move between press and
    // release.
    if (!bAlwaysMove && ptGlobal == m_ptPointerGlobal)
        return true;
    m_ptPointerGlobal = ptGlobal;
    SendWindowMouse(QEvent::MouseMove, Qt::NoButton);
    return true;
}

// Delivers synchronously, so a nested loop may run before this returns. With the pointer's window
// gone, nothing is sent and m_buttons stays as it was.
void CScriptRunner::SendWindowMouse(QEvent::Type type, Qt::MouseButton button)
{
    if (!m_pPointerWindow || !m_pPointerWindow->windowHandle())
        return;
    // Updated before the event is built: Qt's buttons() includes the button on its press and no
    // longer has it on its release.
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        m_buttons |= button;
    else if (type == QEvent::MouseButtonRelease)
        m_buttons &= ~button;
    // Worked out from the global point each time, so it stays right when the window has moved
    // since the last event.
    const QPointF ptWindow = m_pPointerWindow->mapFromGlobal(m_ptPointerGlobal);
    QMouseEvent event(type, ptWindow, ptWindow, m_ptPointerGlobal, button, m_buttons, Qt::NoModifier);
    event.setTimestamp(static_cast<ulong>(m_clock.elapsed()));
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::sendEvent(m_pPointerWindow->windowHandle(), &event);
}

bool CScriptRunner::Button(const Target& target, QEvent::Type type, Qt::MouseButton button, QString& strError)
{
    // Presses and releases have to pair up across steps: a click after a press step without its
    // release fails, as the left button is still held. A double-click event is not checked.
    const bool bHeld = m_buttons.testFlag(button);
    if (type == QEvent::MouseButtonPress && bHeld) {
        strError = QStringLiteral("the %1 button is already held").arg(ButtonName(button));
        return false;
    }
    if (type == QEvent::MouseButtonRelease && !bHeld) {
        strError = QStringLiteral("the %1 button is not held").arg(ButtonName(button));
        return false;
    }
    if (!PointerTo(target, false, strError))
        return false;
    SendWindowMouse(type, button);
    return true;
}

bool CScriptRunner::Wheel(const ScriptStep& step, QString& strError)
{
    Target target;
    if (!ResolveMouse(step, step.point, true, target, strError) || !PointerTo(target, false, strError))
        return false;
    const QPointF ptWindow = m_pPointerWindow->mapFromGlobal(m_ptPointerGlobal);
    // The step's number is the vertical angle delta, which Qt counts in eighths of a degree: 120
    // is one notch of a common wheel. Buttons held by earlier steps are passed along.
    QWheelEvent event(ptWindow, m_ptPointerGlobal, QPoint(), QPoint(0, step.iNumber), m_buttons, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    event.setTimestamp(static_cast<ulong>(m_clock.elapsed()));
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::sendEvent(m_pPointerWindow->windowHandle(), &event);
    return true;
}

bool CScriptRunner::Keys(const ScriptStep& step, QString& strError)
{
    // A key may close and delete the widget, so the pointer is checked again after each event.
    QPointer<QWidget> pWidget = FindWidget(step.strWidget, strError);
    if (!pWidget || !Usable(pWidget, step.strWidget, strError))
        return false;
    // The keyboard goes where the operator put the focus.
    if (pWidget->focusPolicy() != Qt::NoFocus) {
        // A widget that takes no focus gets its keys directly, and the focus stays where it was.
        pWidget->window()->activateWindow();
        pWidget->setFocus(Qt::OtherFocusReason);
    }
    if (step.kind == ScriptStep::Kind::Type) {
        for (const QChar ch : step.strText) {
            const QChar upper = ch.toUpper();
            // Qt's key codes for Latin-1 characters are their upper-case values, so 'a' becomes
            // 0x41, Key_A. Beyond that range the key is unknown and the text alone carries the
            // character.
            const Qt::Key key = upper.unicode() <= 0xff ? static_cast<Qt::Key>(upper.unicode()) : Qt::Key_unknown;
            QTest::sendKeyEvent(QTest::Press, pWidget, key, QString(ch), Qt::NoModifier);
            // After a nested loop the script is already further on, so neither the release nor the
            // remaining characters are sent. This counts as success.
            if (!pWidget || Detached())
                return true;
            QTest::sendKeyEvent(QTest::Release, pWidget, key, QString(ch), Qt::NoModifier);
            if (!pWidget || Detached())
                return true;
        }
        return true;
    }
    // A sequence can hold several chords, sent in turn: "Ctrl+K, Ctrl+C" gives two. Each is split
    // into its key and its modifiers.
    const QKeySequence sequence = QKeySequence::fromString(step.strText, QKeySequence::PortableText);
    for (int i = 0; i < sequence.count(); ++i) {
        const auto key = static_cast<Qt::Key>(sequence[i] & ~Qt::KeyboardModifierMask);
        const auto modifiers = static_cast<Qt::KeyboardModifiers>(sequence[i] & Qt::KeyboardModifierMask);
        QTest::keyPress(pWidget, key, modifiers);
        if (!pWidget || Detached())
            return true;
        QTest::keyRelease(pWidget, key, modifiers);
        if (!pWidget || Detached())
            return true;
    }
    return true;
}

bool CScriptRunner::Menu(const ScriptStep& step, QString& strError)
{
    Target target;
    if (!ResolveMouse(step, step.point, true, target, strError))
        return false;
    // Armed before the press, because the menu may open and run its loop inside Button. Qt asks
    // for a context menu on the press or on the release, depending on the platform.
    m_menu = MenuWalk();
    m_menu.levels = step.strText.split(kMenuLevelSeparator);
    m_menu.bActive = true;
    m_menu.bAwaiting = true;
    if (!Button(target, QEvent::MouseButtonPress, Qt::RightButton, strError)) {
        m_menu = MenuWalk();
        return false;
    }
    // The item was chosen and opened a nested loop in which later steps ran; m_menu may be theirs
    // by now and is left alone.
    if (Detached())
        return true;
    // WalkMenu has already let go of the button if the menu ran its loop during the press.
    if (m_buttons.testFlag(Qt::RightButton))
        SendWindowMouse(QEvent::MouseButtonRelease, Qt::RightButton);
    // A menu shown with popup() rather than exec() comes up from the events.
    Settle();
    if (Detached())
        return true;
    // Copied and reset before it is judged, so that a menu shown later is not taken for the one
    // this step waited for.
    const MenuWalk walk = m_menu;
    m_menu = MenuWalk();
    // Still awaiting means no menu was shown; not done means one was shown but went away before
    // WalkMenu finished.
    if (walk.bAwaiting) {
        CloseMenus();
        strError = QStringLiteral("no context menu opened on %1 at %2,%3")
                       .arg(PathName(step.strWidget))
                       .arg(target.ptLocal.x())
                       .arg(target.ptLocal.y());
        return false;
    }
    if (!walk.bDone) {
        CloseMenus();
        strError = QStringLiteral("the context menu of %1 closed before its item was chosen")
                       .arg(PathName(step.strWidget));
        return false;
    }
    strError = walk.strError;
    return walk.strError.isEmpty();
}

bool CScriptRunner::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // Takes the first menu window shown while a menu step waits. Clearing bAwaiting keeps its
    // sub-menus from starting walks of their own. The event itself is passed on.
    if (m_menu.bAwaiting && pEvent->type() == QEvent::Show) {
        auto* pMenu = qobject_cast<QMenu*>(pWatched);
        if (pMenu && pMenu->isWindow()) {
            m_menu.bAwaiting = false;
            // Chosen from the menu's own loop once it is up.
            QPointer<QMenu> pShown(pMenu);
            QTimer::singleShot(0, this, [this, pShown] {
                if (pShown)
                    WalkMenu(pShown);
            });
        }
    }
    return QObject::eventFilter(pWatched, pEvent);
}

void CScriptRunner::WalkMenu(QMenu* pMenu)
{
    // The timer may fire after Menu has given up and reset the walk.
    if (!m_menu.bActive || m_menu.bDone)
        return;
    // The error is kept in m_menu for Menu to read once the menu's loop has returned. Closing the
    // menus is what ends that loop.
    auto fail = [this](const QString& strError) {
        m_menu.strError = strError;
        m_menu.bDone = true;
        CloseMenus();
    };
    // The right button comes up over the menu, as the operator lets go of it.
    if (m_buttons.testFlag(Qt::RightButton))
        SendWindowMouse(QEvent::MouseButtonRelease, Qt::RightButton);
    QPointer<QMenu> pLevel(pMenu);
    // For "View>Zoom>Fit" the first two levels must open sub-menus and the last must not. Each
    // level is checked in full before a key is sent.
    for (int i = 0; i < m_menu.levels.size(); ++i) {
        const QString& strItem = m_menu.levels[i];
        if (!pLevel || !pLevel->isVisible()) {
            fail(QStringLiteral("the menu closed before '%1'").arg(strItem));
            return;
        }
        QAction* pItem = FindItem(pLevel, strItem);
        if (!pItem) {
            fail(QStringLiteral("no menu item '%1'").arg(strItem));
            return;
        }
        if (!pItem->isEnabled()) {
            fail(QStringLiteral("menu item '%1' is disabled").arg(strItem));
            return;
        }
        const bool bLast = i + 1 == m_menu.levels.size();
        if (bLast && pItem->menu()) {
            fail(QStringLiteral("menu item '%1' opens a sub-menu").arg(strItem));
            return;
        }
        if (!bLast && !pItem->menu()) {
            fail(QStringLiteral("menu item '%1' has no sub-menu").arg(strItem));
            return;
        }
        // Return acts on the highlighted item, so the highlight has to be set first.
        pLevel->setActiveAction(pItem);
        if (bLast) {
            // From here a modal dialog the item opens is the script's to answer.
            m_menu.bDone = true;
            SendKey(pLevel, Qt::Key_Return);
            return;
        }
        QMenu* pSub = pItem->menu();
        // Highlighting may have opened the sub-menu already; Return is sent only if it has not.
        if (!pSub->isVisible())
            SendKey(pLevel, Qt::Key_Return);
        pLevel = pSub;
    }
}

// Checks visibility but not the rest of Usable, so a disabled widget or one behind a modal dialog
// can still be captured.
bool CScriptRunner::Screenshot(const ScriptStep& step, QString& strError) const
{
    const QString strWidget = step.strWidget;
    QWidget* pWidget = FindWidget(strWidget, strError);
    if (!pWidget)
        return false;
    if (!pWidget->isVisible()) {
        strError = QStringLiteral("%1 is hidden").arg(PathName(strWidget));
        return false;
    }
    return WriteScreenshot(pWidget, step.strText, strError);
}
