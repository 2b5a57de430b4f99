/*
 * Checks how a frameless dialog closes, carries its title bar and switches between normal and
 * maximized size. The tests drive real mouse clicks on buttons found by object name, then read the
 * dialog's result, its signals and its geometry. Most dialogs are shown before they are clicked or
 * measured, because visibility and layout mean nothing earlier. CReceiver counts the calls that
 * ReConnect redirects away from the default accept and reject.
 */
#include <calyxguitoolkit/BaseDialogWithBottom.h>

#include <QLabel>
#include <QScreen>
#include <QToolButton>
#include <QtTest>

using namespace CalyxGUIToolkit;

namespace {

// Stands in for a subclass that takes over the buttons.
class CReceiver : public QObject
{
public:
    void OnOK() { ++iOK; }
    void OnCancel() { ++iCancel; }
    int iOK = 0;
    int iCancel = 0;
};

// Finds the button by object name among the title bar's children. Callers use the result
// unchecked, so pszName must match an existing QToolButton.
QToolButton* TitleButton(const CBaseDialog& dlg, const char* pszName)
{
    return dlg.GetTitleBar()->findChild<QToolButton*>(QLatin1String(pszName));
}

} // namespace

class TestBaseDialog : public QObject
{
    Q_OBJECT

private slots:
    void buttonsAcceptAndRejectByDefault_data();
    void buttonsAcceptAndRejectByDefault();
    void reConnectReplacesTheDefaults();
    void titleBarCarriesTitleAndWidgets();
    void maximizeAndBackRestoresGeometry();
    void titleDoubleClickTogglesOnlyWhenEnabled();
};

void TestBaseDialog::buttonsAcceptAndRejectByDefault_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    QTest::newRow("OK") << "m_pOKBtn" << int(QDialog::Accepted);
    QTest::newRow("Cancel") << "m_pCancelBtn" << int(QDialog::Rejected);
    QTest::newRow("close") << "m_pCloseBtn" << int(QDialog::Rejected);
}

void TestBaseDialog::buttonsAcceptAndRejectByDefault()
{
    QFETCH(QString, button);
    QFETCH(int, result);
    CBaseDialogWithBottom dlg;
    // A new QDialog already has result 0, which equals Rejected; -1 matches neither outcome, so
    // the final comparison proves that the click set the result.
    dlg.setResult(-1);
    QSignalSpy finished(&dlg, &QDialog::finished);
    dlg.show();
    // Searching from the dialog for the base class QAbstractButton covers the bottom buttons and
    // the title bar's close button alike.
    auto* pButton = dlg.findChild<QAbstractButton*>(button);
    QVERIFY(pButton != nullptr);
    QVERIFY(pButton->isVisible());
    QTest::mouseClick(pButton, Qt::LeftButton);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(dlg.result(), result);
}

void TestBaseDialog::reConnectReplacesTheDefaults()
{
    CBaseDialogWithBottom dlg;
    CReceiver receiver;
    dlg.SetOKBtnText(QStringLiteral("Yes"));
    dlg.SetCancelBtnText(QStringLiteral("No"));
    dlg.ReConnect(&receiver, &CReceiver::OnOK, &CReceiver::OnCancel);
    dlg.show();
    QSignalSpy finished(&dlg, &QDialog::finished);
    QCOMPARE(dlg.GetOKBtn()->text(), QStringLiteral("Yes"));
    QCOMPARE(dlg.GetCancelBtn()->text(), QStringLiteral("No"));
    // Two clicks on OK and one on Cancel give unequal counts, so swapped slots would show up as 1
    // and 2.
    QTest::mouseClick(dlg.GetOKBtn(), Qt::LeftButton);
    QTest::mouseClick(dlg.GetCancelBtn(), Qt::LeftButton);
    QTest::mouseClick(dlg.GetOKBtn(), Qt::LeftButton);
    QCOMPARE(receiver.iOK, 2);
    QCOMPARE(receiver.iCancel, 1);
    // Neither finished nor hidden: ReConnect has to remove the default connections, not add the
    // new ones beside them.
    QCOMPARE(finished.count(), 0);
    QVERIFY(dlg.isVisible());
    // The close button keeps rejecting.
    QTest::mouseClick(TitleButton(dlg, "m_pCloseBtn"), Qt::LeftButton);
    QCOMPARE(finished.count(), 1);
}

void TestBaseDialog::titleBarCarriesTitleAndWidgets()
{
    CBaseDialog dlg;
    QVERIFY(dlg.windowFlags() & Qt::FramelessWindowHint);
    dlg.SetTitle(QStringLiteral("Subscribe"));
    QCOMPARE(dlg.GetTitle(), QStringLiteral("Subscribe"));
    QCOMPARE(dlg.GetTitleBar()->findChild<QLabel*>(QStringLiteral("m_pTitleLabel"))->text(), QStringLiteral("Subscribe"));

    // Created without a parent; AddTitleWidget puts it under the title bar, which then deletes it
    // as its child.
    auto* pExtra = new QLabel(QStringLiteral("extra"));
    dlg.AddTitleWidget(pExtra);
    QCOMPARE(pExtra->parentWidget(), dlg.GetTitleBar());
    dlg.SetCloseButtonVisible(false);
    dlg.show();
    QVERIFY(pExtra->isVisible());
    QVERIFY(!TitleButton(dlg, "m_pCloseBtn")->isVisible());
    // The set-up widget sits below the title bar.
    QVERIFY(dlg.GetSetupWidget()->geometry().top() >= dlg.GetTitleBar()->geometry().bottom());
}

void TestBaseDialog::maximizeAndBackRestoresGeometry()
{
    CBaseDialog dlg;
    // A fixed size pins both minimum and maximum, so Maximize has to get past these limits to fill
    // the screen and still come back to 300 by 200.
    dlg.setFixedSize(300, 200);
    dlg.move(40, 50);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // Read only after the window is exposed, since the window system may adjust the position asked
    // for by move().
    const QRect rcNormal = dlg.geometry();
    QSignalSpy spy(&dlg, &CBaseDialog::SignalMaximizeChanged);

    dlg.Maximize(true);
    QVERIFY(dlg.IsMaximize());
    // Retried because a window system may apply a new geometry some time after the call.
    QTRY_COMPARE(dlg.geometry(), dlg.screen()->availableGeometry());
    dlg.Maximize(true); // no change, no signal
    dlg.Maximize(false);
    QVERIFY(!dlg.IsMaximize());
    QTRY_COMPARE(dlg.geometry(), rcNormal);
    // Three calls but two changes of state: the repeated Maximize(true) must stay silent.
    QCOMPARE(spy.count(), 2);
}

void TestBaseDialog::titleDoubleClickTogglesOnlyWhenEnabled()
{
    CBaseDialog dlg;
    dlg.resize(300, 200);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // Taken after the window is exposed, when the layout has given the title bar its final height.
    const QPoint pt(5, dlg.GetTitleBar()->height() / 2);
    // Double-click maximizing is off by default, so this one must change nothing.
    QTest::mouseDClick(dlg.GetTitleBar(), Qt::LeftButton, Qt::NoModifier, pt);
    QVERIFY(!dlg.IsMaximize());
    dlg.SetTitleDoubleClickEnable(true);
    QTest::mouseDClick(dlg.GetTitleBar(), Qt::LeftButton, Qt::NoModifier, pt);
    QVERIFY(dlg.IsMaximize());
    QTest::mouseDClick(dlg.GetTitleBar(), Qt::LeftButton, Qt::NoModifier, pt);
    QVERIFY(!dlg.IsMaximize());
}

QTEST_MAIN(TestBaseDialog)
#include "tst_BaseDialog.moc"
