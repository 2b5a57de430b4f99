// The toolkit's actions: pair data and the linked button.

#include <calyxguitoolkit/Action.h>
#include <calyxguitoolkit/Menu.h>

#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using CalyxGUIToolkit::CAction;

class TestMenuToolkit : public QObject
{
    Q_OBJECT

private slots:
    void pairData();
    void linkedButtonFollowsTheAction();
    void linkedButtonTriggersTheAction();
};

// Keys are matched by value, not by object: the look-up with a fresh QVariant(256) finds what was
// stored under key, and 257 finds nothing.
void TestMenuToolkit::pairData()
{
    CAction action(QStringLiteral("Snapshot"), nullptr);
    const QVariant key(256);
    QVERIFY(!action.GetPairData(key).isValid());
    action.InsertPairData(key, QVariant(17u));
    action.InsertPairData(QVariant(QStringLiteral("name")), QVariant(QStringLiteral("x")));
    QCOMPARE(action.GetPairData(QVariant(256)).toUInt(), 17u);
    action.InsertPairData(key, QVariant(18u));   // replaces
    QCOMPARE(action.GetPairData(key).toUInt(), 18u);
    QVERIFY(!action.GetPairData(QVariant(257)).isValid());
    QVERIFY(action.HasPairData(QVariant(QStringLiteral("name"))));
    QVERIFY(action.RemovePairData(key));
    // The second removal returns false because the first one already took the entry.
    QVERIFY(!action.RemovePairData(key));
    QVERIFY(!action.HasPairData(key));
    // The "name" entry is still present here, so the check below shows that clearing drops what
    // single removals left.
    action.ClearPairData();
    QVERIFY(!action.HasPairData(QVariant(QStringLiteral("name"))));
}

void TestMenuToolkit::linkedButtonFollowsTheAction()
{
    QWidget window;
    CAction action(QStringLiteral("Record"), &window);
    QToolButton button(&window);
    // Disabled before linking, so the first checks show that linking copies the action's present
    // state and does not wait for its next change.
    action.setEnabled(false);
    action.SetLinkButton(&button);
    QCOMPARE(action.GetLinkButton(), &button);
    QVERIFY(!button.isEnabled());
    QCOMPARE(button.toolTip(), QStringLiteral("Record"));
    action.setEnabled(true);
    action.setText(QStringLiteral("Stop"));
    action.setCheckable(true);
    action.setChecked(true);
    QVERIFY(button.isEnabled());
    QCOMPARE(button.toolTip(), QStringLiteral("Stop"));
    QVERIFY(button.isCheckable());
    QVERIFY(button.isChecked());
    action.setVisible(false);
    // The window is never shown, so isVisible() would be false either way; isHidden() tells
    // whether the button itself was hidden.
    QVERIFY(button.isHidden());

    action.setVisible(true);
    QVERIFY(!button.isHidden());
    action.SetLinkButton(nullptr);
    action.setEnabled(false);
    QVERIFY(button.isEnabled());   // unlinked: left alone
}

void TestMenuToolkit::linkedButtonTriggersTheAction()
{
    QWidget window;
    CAction action(QStringLiteral("Siren"), &window);
    action.setCheckable(true);
    QToolButton button(&window);
    action.SetLinkButton(&button);
    QSignalSpy triggered(&action, &QAction::triggered);
    QSignalSpy toggled(&action, &QAction::toggled);
    // The button was never made checkable by hand; that comes from the link. One click must give
    // one triggered and one toggled, so button and action must not answer each other with a second
    // toggle.
    button.click();
    QCOMPARE(triggered.count(), 1);
    QCOMPARE(toggled.count(), 1);
    QVERIFY(action.isChecked());
    QVERIFY(button.isChecked());
    button.click();
    QVERIFY(!action.isChecked());
    QVERIFY(!button.isChecked());
    QCOMPARE(triggered.count(), 2);

    // A disabled action ignores its button.
    action.setEnabled(false);
    // Needed because the link disabled the button along with the action, and click() does nothing
    // on a disabled button. Enabling it by hand lets the click reach the link.
    button.setEnabled(true);
    button.click();
    QCOMPARE(triggered.count(), 2);
    QVERIFY(!button.isChecked());   // the click's own toggle is taken back
}

QTEST_MAIN(TestMenuToolkit)
#include "tst_MenuToolkit.moc"
