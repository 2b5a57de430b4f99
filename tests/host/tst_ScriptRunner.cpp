// Operator scripts run against a small window: which widget gets the events,
// where, and what an operator could not do.

#include "OperatorScript.h"
#include "ScriptRunner.h"

#include <ModalAnswer.h>

#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QWheelEvent>
#include <QtTest>

#include <memory>

namespace {

// Runs script text against a small real window and checks which widget received which event, or
// which error ended the script. Each test row gets a new Window, whose recorders append to one
// shared log in order of arrival. Run parses the text, starts a CScriptRunner and spins the event
// loop until SignalFinished, returning the error or an empty string. Menus and dialogs opened by a
// step block in their own exec(), so the answers to them must come while that call is still on the
// stack.
constexpr int kScriptTimeoutMs = 20000;
// Length of the wait between press and release. The button's state is sampled at half of it, 150
// ms, well inside the hold.
constexpr int kHoldMs = 300;

// A widget that notes the input events it gets.
class CRecorder : public QWidget
{
public:
    struct Entry
    {
        QString strWidget;
        QEvent::Type type;
        // In the receiver's own coordinates, not those of the widget the script named. Enter and
        // leave entries keep a null point, and iDelta is 0 except for wheel entries.
        QPoint pt;
        int iDelta = 0;
    };

    // The log is held by reference and must outlive the recorder.
    CRecorder(const QString& strName, std::vector<Entry>& log, QWidget* pParent)
        : QWidget(pParent), m_log(log)
    {
        setObjectName(strName);
    }

protected:
    bool event(QEvent* pEvent) override
    {
        switch (pEvent->type()) {
        case QEvent::Enter:
        case QEvent::Leave:
            m_log.push_back({objectName(), pEvent->type(), {}, 0});
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            // Taken here, so that none goes on to the parent.
            m_log.push_back({objectName(), pEvent->type(), static_cast<QMouseEvent*>(pEvent)->pos(), 0});
            return true;
        case QEvent::Wheel: {
            auto* pWheel = static_cast<QWheelEvent*>(pEvent);
            m_log.push_back({objectName(), pEvent->type(), pWheel->position().toPoint(), pWheel->angleDelta().y()});
            // Taken like the mouse buttons: an ignored wheel event would be passed on to the
            // parent, and a turn over Corner would be noted for Pad as well.
            return true;
        }
        default:
            break;
        }
        // Enter and leave events still get the normal handling after being noted. Context menu
        // events also pass through here, which is how they reach contextMenuEvent in CMenuPad.
        return QWidget::event(pEvent);
    }

private:
    std::vector<Entry>& m_log;
};

// A pad whose context menu has an item, a disabled one and a sub-menu.
class CMenuPad : public CRecorder
{
public:
    using CRecorder::CRecorder;
    QString strChosen; // what exec() returned
    int iShown = 0;

protected:
    // exec() blocks until the menu closes, so strChosen is set after the script has picked an item
    // or the menu was dismissed. iShown is raised before that and counts menus that opened,
    // whatever came of them.
    void contextMenuEvent(QContextMenuEvent* pEvent) override
    {
        QMenu menu(this);
        // The '&' marks a mnemonic, and the tab in the Snapshot item separates its shortcut.
        // Scripts name items without either, while strChosen keeps the full text.
        menu.addAction(QStringLiteral("&Open"));
        menu.addAction(QStringLiteral("Disabled item"))->setEnabled(false);
        menu.addSeparator();
        QMenu* pTools = menu.addMenu(QStringLiteral("Tools"));
        pTools->addAction(QStringLiteral("Snapshot\tCtrl+S"));
        ++iShown;
        QAction* pChosen = menu.exec(pEvent->globalPos());
        // The text is copied while the menu, which owns the actions, still exists. A null action
        // means the menu closed without a choice.
        strChosen = pChosen ? pChosen->text() : QStringLiteral("(none)");
    }
};

// The window: a button to hold, refused ones, a pad with a child in its
// lower right corner, two line edits, and a button that opens a modal dialog.
struct Window
{
    // Declared before window so that it is destroyed after it: the recorders are children of
    // window and refer to this log until they are gone.
    std::vector<CRecorder::Entry> log;
    QWidget window;
    QPushButton* pHold = nullptr;
    CMenuPad* pPad = nullptr;
    CRecorder* pCorner = nullptr;
    QLineEdit* pFirstEdit = nullptr;
    QLineEdit* pSecondEdit = nullptr;
    // -1 means that the dialog has not returned; QDialog itself gives 0 for rejected and 1 for
    // accepted.
    int iDialogResult = -1;

    Window()
    {
        window.setObjectName(QStringLiteral("Panel"));
        window.resize(320, 260);
        pHold = new QPushButton(QStringLiteral("Hold"), &window);
        pHold->setObjectName(QStringLiteral("Hold"));
        pHold->setGeometry(10, 10, 100, 30);
        auto* pOff = new QPushButton(QStringLiteral("Off"), &window);
        pOff->setObjectName(QStringLiteral("Off"));
        pOff->setGeometry(120, 10, 60, 30);
        pOff->setEnabled(false);
        auto* pGone = new QPushButton(QStringLiteral("Gone"), &window);
        pGone->setObjectName(QStringLiteral("Gone"));
        // Hidden explicitly, since window.show() would otherwise show it along with the other
        // children.
        pGone->hide();
        pPad = new CMenuPad(QStringLiteral("Pad"), log, &window);
        pPad->setGeometry(10, 50, 200, 100);
        pCorner = new CRecorder(QStringLiteral("Corner"), log, pPad);
        // Corner covers x 150 to 199 and y 60 to 99 of the 200x100 pad, which leaves the pad's
        // centre 100,50 free and puts the pad's last pixel inside Corner.
        pCorner->setGeometry(150, 60, 50, 40);
        // Neither edit has an object name, so scripts reach them by class, as QLineEdit#2 for the
        // second.
        pFirstEdit = new QLineEdit(&window);
        pFirstEdit->setGeometry(10, 160, 140, 24);
        pSecondEdit = new QLineEdit(&window);
        pSecondEdit->setGeometry(160, 160, 140, 24);
        auto* pAsk = new QPushButton(QStringLiteral("Ask"), &window);
        pAsk->setObjectName(QStringLiteral("Modal"));
        pAsk->setGeometry(10, 200, 100, 30);
        // The clicked signal does not return until the dialog closes. Steps that answer the dialog
        // therefore have to run inside its exec().
        QObject::connect(pAsk, &QPushButton::clicked, &window, [this] {
            QDialog dialog(&window);
            dialog.setObjectName(QStringLiteral("AskDialog"));
            auto* pYes = new QPushButton(QStringLiteral("Yes"), &dialog);
            pYes->setObjectName(QStringLiteral("Yes"));
            pYes->setGeometry(10, 10, 80, 30);
            QObject::connect(pYes, &QPushButton::clicked, &dialog, &QDialog::accept);
            iDialogResult = dialog.exec();
        });
        window.show();
    }
};

// Runs the script; the error it ended with ("" when every step ran).
QString Run(Window& w, const QString& strScript, CScriptRunner::PtzPanelHandler ptz = {})
{
    std::vector<ScriptStep> steps;
    QString strError;
    // A parse error comes back the same way as a run error, so a test compares one string for
    // both.
    if (!COperatorScript::Parse(strScript, steps, strError))
        return strError;
    CScriptRunner runner(std::move(steps), &w.window);
    runner.SetPtzPanelHandler(std::move(ptz));
    // Connected before Start(), so that the end of the script is recorded whenever it comes.
    QSignalSpy finished(&runner, &CScriptRunner::SignalFinished);
    // A dialog a failed script left open would keep its loop, and this wait, running.
    QObject::connect(&runner, &CScriptRunner::SignalFinished, &runner, [] {
        if (QWidget* pModal = QApplication::activeModalWidget())
            ModalAnswer::Dismiss(pModal);
    });
    runner.Start();
    // wait() counts signals emitted while it waits, so the runner has to finish after Start() has
    // returned. The limit covers the whole script, and on a timeout the spy is empty and must not
    // be read.
    if (!finished.wait(kScriptTimeoutMs))
        return QStringLiteral("the script did not finish");
    return finished.first().first().toString();
}

// Keeps the order of arrival, so index 0 is the first event of that type.
std::vector<CRecorder::Entry> OfType(const std::vector<CRecorder::Entry>& log, QEvent::Type type)
{
    std::vector<CRecorder::Entry> entries;
    for (const CRecorder::Entry& entry : log)
        if (entry.type == type)
            entries.push_back(entry);
    return entries;
}

} // namespace

class TestScriptRunner : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each data row. Waiting for the window to be exposed ensures that it is on screen
    // before the script looks for visible widgets.
    void init() { m_pWindow = std::make_unique<Window>(); QVERIFY(QTest::qWaitForWindowExposed(&m_pWindow->window)); }
    void cleanup() { m_pWindow.reset(); }

    void pressedButtonIsHeldUntilReleased()
    {
        Window& w = *m_pWindow;
        QElapsedTimer held;
        qint64 i64HeldMs = -1;
        int iClicked = 0;
        bool bDownWhileHeld = false;
        // The clock starts at the press itself, so the time measured is the hold alone, without
        // the start of the script.
        connect(w.pHold, &QPushButton::pressed, this, [&] {
            held.start();
            QTimer::singleShot(kHoldMs / 2, this, [&] { bDownWhileHeld = w.pHold->isDown(); });
        });
        connect(w.pHold, &QPushButton::released, this, [&] { i64HeldMs = held.elapsed(); });
        connect(w.pHold, &QPushButton::clicked, this, [&] { ++iClicked; });
        QCOMPARE(Run(w, QStringLiteral("press main/Hold\nwait %1\nrelease main/Hold").arg(kHoldMs)), QString());
        QVERIFY(bDownWhileHeld);
        QVERIFY2(i64HeldMs >= kHoldMs, qPrintable(QString::number(i64HeldMs)));
        QCOMPARE(iClicked, 1);
        QVERIFY(!w.pHold->isDown());
    }

    void eventGoesToTheDeepestWidgetUnderThePoint_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("receiver");
        QTest::addColumn<QPoint>("at");

        QTest::newRow("pixels on the pad") << "click main/Pad 20 30" << "Pad" << QPoint(20, 30);
        // Corner starts at 150,60 in the pad, so 160,70 arrives there as 10,10.
        QTest::newRow("pixels over its child") << "click main/Pad 160 70" << "Corner" << QPoint(10, 10);
        QTest::newRow("centre by per cent") << "click main/Pad 50% 50%" << "Pad" << QPoint(100, 50);
        // 100% of a 200x100 pad means pixel 199,99, not 200,100, which would lie outside. Less
        // Corner's offset 150,60 that is 49,39.
        QTest::newRow("100% is the last pixel, in the child") << "click Panel/Pad 100% 100%" << "Corner" << QPoint(49, 39);
        QTest::newRow("no point: the centre") << "click main/Corner" << "Corner" << QPoint(25, 20);
        // Pad is no window of its own; as the first step of a path it still leads to the window
        // that holds it.
        QTest::newRow("a window known by a form inside it") << "click Pad/Corner" << "Corner" << QPoint(25, 20);
    }

    void eventGoesToTheDeepestWidgetUnderThePoint()
    {
        QFETCH(QString, script);
        QFETCH(QString, receiver);
        QFETCH(QPoint, at);
        QCOMPARE(Run(*m_pWindow, script), QString());
        const auto presses = OfType(m_pWindow->log, QEvent::MouseButtonPress);
        const auto releases = OfType(m_pWindow->log, QEvent::MouseButtonRelease);
        // Exactly one press and one release: a second entry would mean that the event had also
        // reached the parent.
        QCOMPARE(presses.size(), size_t(1));
        QCOMPARE(releases.size(), size_t(1));
        QCOMPARE(presses[0].strWidget, receiver);
        QCOMPARE(presses[0].pt, at);
        QCOMPARE(releases[0].strWidget, receiver);
    }

    void doubleClickAndWheelReachTheWidget()
    {
        Window& w = *m_pWindow;
        // The wheel point 155,65 on the pad is 5,5 inside Corner, so the child receives the turn
        // although the script names the pad.
        QCOMPARE(Run(w, QStringLiteral("double-click main/Corner 5 6\nwheel main/Pad -240 155 65")), QString());
        const auto doubles = OfType(w.log, QEvent::MouseButtonDblClick);
        QCOMPARE(doubles.size(), size_t(1));
        QCOMPARE(doubles[0].strWidget, QStringLiteral("Corner"));
        QCOMPARE(doubles[0].pt, QPoint(5, 6));
        // A double-click is an ordinary press followed by the double-click event, so one plain
        // press is expected too.
        QCOMPARE(OfType(w.log, QEvent::MouseButtonPress).size(), size_t(1));
        const auto wheels = OfType(w.log, QEvent::Wheel);
        QVERIFY(!wheels.empty());
        QCOMPARE(wheels[0].strWidget, QStringLiteral("Corner"));
        QCOMPARE(wheels[0].iDelta, -240);
    }

    void movingEntersAndLeavesAsAPointerDoes()
    {
        Window& w = *m_pWindow;
        QCOMPARE(Run(w, QStringLiteral("move main/Pad/Corner 5 5\nmove main/Hold 50% 50%")), QString());
        QVERIFY(w.pHold->underMouse());
        QVERIFY(!w.pCorner->underMouse());
        QStringList crossings;
        for (const CRecorder::Entry& entry : w.log)
            if (entry.type == QEvent::Enter || entry.type == QEvent::Leave)
                crossings << (entry.type == QEvent::Enter ? QStringLiteral("enter ") : QStringLiteral("leave "))
                                 + entry.strWidget;
        // The parent is entered before its child and left after it. Hold is no recorder and adds
        // nothing here; underMouse() above shows that the pointer arrived there.
        QCOMPARE(crossings, (QStringList{QStringLiteral("enter Pad"), QStringLiteral("enter Corner"),
                                         QStringLiteral("leave Corner"), QStringLiteral("leave Pad")}));
    }

    void contextMenuItemsAreChosenByText_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("item, mnemonic not typed") << "menu main/Pad Open" << "&Open";
        QTest::newRow("through a sub-menu, at a point") << "menu main/Pad 20 20 Tools>Snapshot" << "Snapshot\tCtrl+S";
    }

    void contextMenuItemsAreChosenByText()
    {
        QFETCH(QString, script);
        QFETCH(QString, chosen);
        // The added click on Hold shows that the script goes on once the menu has closed; a menu
        // still open would be in its way.
        QCOMPARE(Run(*m_pWindow, script + QStringLiteral("\nclick main/Hold")), QString());
        QCOMPARE(m_pWindow->pPad->iShown, 1);
        QCOMPARE(m_pWindow->pPad->strChosen, chosen);
        QVERIFY(!QApplication::activePopupWidget());
    }

    void typedTextGoesToTheNthMatch()
    {
        Window& w = *m_pWindow;
        // Home and Shift+End select "Hello, you" and Backspace deletes it, so just the text typed
        // last remains. The comma is plain text for type but separates the keys for key.
        QCOMPARE(Run(w, QStringLiteral("type main/QLineEdit#2 Hello, you\nkey main/QLineEdit#2 Home, Shift+End, Backspace\n"
                                       "type main/QLineEdit#2 again")),
                 QString());
        QCOMPARE(w.pSecondEdit->text(), QStringLiteral("again"));
        QVERIFY(w.pFirstEdit->text().isEmpty());
    }

    void modalDialogIsAnsweredByTheNextSteps()
    {
        Window& w = *m_pWindow;
        // The screenshot and the click on Yes run while the dialog is open. The final click on
        // Hold succeeds only if the dialog no longer blocks the window.
        QCOMPARE(Run(w, QStringLiteral("click main/Modal\nscreenshot %1 AskDialog\nclick AskDialog/Yes\nclick main/Hold")
                            .arg(m_dir.filePath(QStringLiteral("ask.png")))),
                 QString());
        QCOMPARE(w.iDialogResult, int(QDialog::Accepted));
        QCOMPARE(QImage(m_dir.filePath(QStringLiteral("ask.png"))).isNull(), false);
    }

    void stepsAnOperatorCouldNotTakeStopTheScript_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("error");

        QTest::newRow("disabled") << "click main/Off" << "main/Off is disabled";
        QTest::newRow("hidden") << "press main/Gone" << "main/Gone is hidden";
        QTest::newRow("no such widget") << "click main/Nowhere" << "no widget Nowhere in main";
        QTest::newRow("no third match") << "click main/QLineEdit#3" << "no widget QLineEdit#3 in main";
        QTest::newRow("no such window") << "click Elsewhere/Hold" << "no window Elsewhere";
        // The pad is 200 wide, so its x runs from 0 to 199 and 200 is the first pixel outside.
        QTest::newRow("outside the widget") << "click main/Pad 200 10" << "200,10 is outside main/Pad (200x100)";
        QTest::newRow("release of a button not held") << "release main/Hold" << "the left button is not held";
        QTest::newRow("missing menu item") << "menu main/Pad Close" << "no menu item 'Close'";
        QTest::newRow("disabled menu item") << "menu main/Pad Disabled item" << "menu item 'Disabled item' is disabled";
        QTest::newRow("sub-menu named as the item") << "menu main/Pad Tools" << "menu item 'Tools' opens a sub-menu";
        // No point was given, so the error names the centre of the 100x30 button, which is 50,15.
        QTest::newRow("no context menu") << "menu main/Hold Open" << "no context menu opened on main/Hold at 50,15";
        QTest::newRow("behind a modal dialog") << "click main/Modal\nclick main/Hold"
                                               << "main/Hold is behind the modal dialog AskDialog";
        QTest::newRow("no PTZ panels") << "ptz-panel 3" << "ptz-panel is not available";
    }

    void stepsAnOperatorCouldNotTakeStopTheScript()
    {
        QFETCH(QString, step);
        QFETCH(QString, error);
        Window& w = *m_pWindow;
        int iClicked = 0;
        connect(w.pHold, &QPushButton::clicked, this, [&] { ++iClicked; });
        const int iLine = 2 + step.count(QLatin1Char('\n'));
        QCOMPARE(Run(w, QStringLiteral("wait 0\n") + step + QStringLiteral("\nclick main/Hold")),
                 COperatorScript::Failure(iLine, error));
        QCOMPARE(iClicked, 0); // nothing after the failing step ran
        // A failed script must leave nothing open: a stray menu or dialog would block the tests
        // that follow.
        QVERIFY(!QApplication::activePopupWidget());
        QVERIFY(!QApplication::activeModalWidget());
    }

    void ptzPanelStepShowsWhatTheHandlerGives()
    {
        Window& w = *m_pWindow;
        int iAsked = -1;
        QWidget panel;
        // The handler names and shows the panel, and the next step finds it as a window by that
        // name. The panel lives in this function, so it outlasts the run.
        const QString strError = Run(w, QStringLiteral("ptz-panel 4\nclick PtzPanel"), [&](int iCamera, QString&) {
            iAsked = iCamera;
            panel.setObjectName(QStringLiteral("PtzPanel"));
            panel.show();
            return &panel;
        });
        QCOMPARE(iAsked, 4);
        QCOMPARE(strError, QString());
        // A null panel fails the step, and the handler's reason becomes the error text behind the
        // line number.
        QCOMPARE(Run(w, QStringLiteral("ptz-panel 5"), [](int, QString& strWhy) {
                     strWhy = QStringLiteral("camera 5 has no PTZ");
                     return nullptr;
                 }),
                 QStringLiteral("script:1: camera 5 has no PTZ"));
    }

private:
    std::unique_ptr<Window> m_pWindow;
    // Shared by all tests of the class and removed with its files when the test object is
    // destroyed.
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestScriptRunner)
#include "tst_ScriptRunner.moc"
