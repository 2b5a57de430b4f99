#pragma once

#include "OperatorScript.h"

#include <QElapsedTimer>
#include <QObject>
#include <QEvent>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>
#include <vector>

class QMenu;
class QWidget;

// Runs an operator script against the application's windows as an operator
// would: mouse, wheel and key events go through the windows (so the widget
// under the point gets them, with hover, grabs, modality and event filters as
// for real input). Steps run from the event loop; each one's events are
// handled before the next. A step that blocks in a nested event loop (a
// modal dialog, a context menu) lets the script go on inside that loop.
class CScriptRunner : public QObject
{
    Q_OBJECT
public:
    // Shows the PTZ panel of a camera; null with the reason when it cannot.
    using PtzPanelHandler = std::function<QWidget*(int iCameraID, QString& strError)>;
    // Opens the preview of a live-list row; false with the reason when it cannot.
    using PreviewHandler = std::function<bool(int iRow, QString& strError)>;

    static constexpr int kDragMoveMs = 20;    // a drag's pointer moves this often
    static constexpr int kDragMinMoves = 4;   // and at least this many times, past the drag distance
    static constexpr int kSettleBudgetMs = 2000; // handling a step's events stops after this long

    CScriptRunner(std::vector<ScriptStep> steps, QWidget* pMainWindow, QObject* pParent = nullptr);
    ~CScriptRunner() override;

    void SetPtzPanelHandler(PtzPanelHandler handler) { m_ptzPanel = std::move(handler); }
    void SetPreviewHandler(PreviewHandler handler) { m_preview = std::move(handler); }

    // Runs the steps from the event loop; SignalFinished tells the end.
    void Start();
    bool IsRunning() const { return m_bRunning; }

signals:
    // Empty: every step ran; else "script:LINE: reason" of the step that failed.
    void SignalFinished(const QString& strError);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    // One delivery of a step; a step is one or more of them.
    struct Action
    {
        int iDelayMs = 0; // event-loop time before it
        std::function<bool(QString& strError)> run;
    };
    // An action being delivered; detached once the script went on in a nested loop it opened.
    struct Flight
    {
        bool bDetached = false;
    };
    // Where a step's pointer goes.
    struct Target
    {
        QPointer<QWidget> pWidget;
        QPoint ptLocal;
    };
    // The context menu a menu step waits for.
    struct MenuWalk
    {
        QStringList levels;
        bool bActive = false;   // a menu step runs
        bool bAwaiting = false; // no menu opened yet
        bool bDone = false;
        QString strError;
    };

    void ScheduleNext();
    void RunAction();
    void OnNestedLoop();
    bool Detached() const; // the running action's step went on in a nested loop
    void Settle();
    void Finish(const QString& strError);
    std::vector<Action> Expand(const ScriptStep& step);

    QWidget* FindWidget(const QString& strPath, QString& strError) const; // empty path: the main window
    bool Usable(QWidget* pWidget, const QString& strPath, QString& strError) const;
    bool ResolveMouse(const ScriptStep& step, const std::optional<ScriptPoint>& point, bool bInside, Target& target,
                      QString& strError) const;

    bool PointerTo(const Target& target, bool bAlwaysMove, QString& strError);
    void SendWindowMouse(QEvent::Type type, Qt::MouseButton button); // at the pointer
    bool Button(const Target& target, QEvent::Type type, Qt::MouseButton button, QString& strError);
    bool Wheel(const ScriptStep& step, QString& strError);
    bool Keys(const ScriptStep& step, QString& strError);
    bool Menu(const ScriptStep& step, QString& strError);
    void WalkMenu(QMenu* pMenu);
    bool Screenshot(const ScriptStep& step, QString& strError) const;

    std::vector<ScriptStep> m_steps;
    QPointer<QWidget> m_pMainWindow;
    PtzPanelHandler m_ptzPanel;
    PreviewHandler m_preview;

    size_t m_iNextStep = 0;
    const ScriptStep* m_pStep = nullptr;
    std::deque<Action> m_actions;
    QTimer m_next;
    Flight* m_pActive = nullptr; // the action being delivered, innermost first
    bool m_bRunning = false;

    QElapsedTimer m_clock; // event timestamps
    QPointer<QWidget> m_pPointerWindow;
    QPoint m_ptPointerGlobal;
    Qt::MouseButtons m_buttons = Qt::NoButton;
    MenuWalk m_menu;
};
