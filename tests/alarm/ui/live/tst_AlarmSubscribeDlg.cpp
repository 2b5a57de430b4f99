/*
 * Drives the alarm subscription dialog as a user would and checks what it hands back. Each test
 * builds subscription items, gives them to a fresh dialog with SetItems, ticks rows in the tab
 * models or clicks real buttons, then reads GetItems. Rows are found by the event code stored on
 * them, and tab models are addressed by category, which is the tab index plus one. The tests share
 * no state, so they can run in any order.
 */
#include "ui/AlarmSubscribeDlg.h"

#include <calyxguitoolkit/CheckHeaderView.h>
#include <calyxguitoolkit/ItemDataRole.h>
#include <calyxguitoolkit/TableView.h>

#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

using namespace KorvanePlugin;

namespace {

// Must equal the role under which the dialog stores the event code on its rows; otherwise RowOf
// finds nothing.
constexpr int kCodeRole = Qt::UserRole + 1;

// Sets the flag on every item, so the result does not depend on the defaults
// BuildSubscriptionItems gives: listed codes are off, all others on.
QVector<AlarmSubscriptionItem> Items(std::initializer_list<int> unsubscribed = {})
{
    QVector<AlarmSubscriptionItem> items = BuildSubscriptionItems();
    for (AlarmSubscriptionItem& item : items)
        item.m_bSubscribed = std::find(unsubscribed.begin(), unsubscribed.end(), item.m_iCIDCode) == unsubscribed.end();
    return items;
}

// Linear search of one tab. Callers use the result unchecked, so the code must be in the catalogue
// and belong to the category passed in.
QStandardItem* RowOf(const CAlarmSubscribeDlg& dlg, int iCategory, int iCode)
{
    QStandardItemModel* pModel = dlg.GetTabModel(iCategory);
    for (int i = 0; i < pModel->rowCount(); ++i)
        if (pModel->item(i)->data(kCodeRole).toInt() == iCode)
            return pModel->item(i);
    return nullptr;
}

// Codes whose items came back changed, and those now unsubscribed.
void Summarise(const QVector<AlarmSubscriptionItem>& items, QList<int>& changed, QList<int>& unsubscribed)
{
    // Appends in item order without clearing, so callers pass empty lists and write expected
    // values in catalogue order.
    for (const AlarmSubscriptionItem& item : items) {
        if (item.m_bChanged)
            changed << item.m_iCIDCode;
        if (!item.m_bSubscribed)
            unsubscribed << item.m_iCIDCode;
    }
}

} // namespace

class TestAlarmSubscribeDlg : public QObject
{
    Q_OBJECT

private slots:
    void tabsListTheCatalogueInOrder();
    void okReturnsTheChangedFlags_data();
    void okReturnsTheChangedFlags();
    void headerAllUnticksTheTab();
    void cancelLeavesTheItems();
    void titleIsTheCallersChoice();
};

void TestAlarmSubscribeDlg::tabsListTheCatalogueInOrder()
{
    CAlarmSubscribeDlg dlg;
    auto* pTabs = dlg.findChild<QTabWidget*>("m_pTabWidget");
    QVERIFY(pTabs != nullptr);
    const QStringList names{"Alarm", "Exception", "Recover", "Operation"};
    QCOMPARE(pTabs->count(), 4);
    QCOMPARE(pTabs->currentIndex(), 0);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(pTabs->tabText(i), names.at(i));
        QCOMPARE(pTabs->tabToolTip(i), names.at(i));
        QCOMPARE(dlg.GetTabModel(i + 1)->rowCount(), 0); // empty before SetItems
    }
    // The size is checked before show(), while no window system has had a chance to adjust it.
    QCOMPARE(dlg.size(), QSize(500, 400));

    const QVector<AlarmSubscriptionItem> items = Items({1110, 3975});
    dlg.SetItems(items);
    dlg.SetItems(items); // again: no duplicates
    // Next expected row per category. Five slots let categories 1 to 4 index directly, leaving
    // slot 0 spare.
    int iNext[5] = {};
    for (const AlarmSubscriptionItem& item : items) {
        QStandardItemModel* pModel = dlg.GetTabModel(item.m_eCategory);
        QStandardItem* pRow = pModel->item(iNext[item.m_eCategory]++);
        QCOMPARE(pRow->data(kCodeRole).toInt(), item.m_iCIDCode);
        QCOMPARE(pRow->text(), CIDEventText(item.m_iCIDCode));
        QCOMPARE(pRow->checkState(), item.m_bSubscribed ? Qt::Checked : Qt::Unchecked);
        QVERIFY(pRow->isCheckable());
        QVERIFY(!pRow->isEditable());
    }
    // The loop above only proves that the first rows match. These totals catch extra ones: a
    // second SetItems that appended would give 38 Alarm rows instead of 19.
    const int counts[] = {19, 47, 53, 40};
    for (int i = 0; i < 4; ++i) {
        QStandardItemModel* pModel = dlg.GetTabModel(i + 1);
        QCOMPARE(pModel->rowCount(), counts[i]);
        QCOMPARE(pModel->headerData(0, Qt::Horizontal).toString(), QStringLiteral("All"));
        // The header box is expected to be checked even on the Alarm tab, where 1110 is unticked.
        QCOMPARE(pModel->headerData(0, Qt::Horizontal, Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(pModel->headerData(0, Qt::Horizontal, CalyxGUIToolkit::HeaderCheckRole).toInt(), 1);
        // 129 is Qt::AlignLeft (1) plus Qt::AlignVCenter (128).
        QCOMPARE(pModel->headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), 129);
    }
}

void TestAlarmSubscribeDlg::okReturnsTheChangedFlags_data()
{
    QTest::addColumn<QList<int>>("given");     // unsubscribed when handed over
    QTest::addColumn<QList<int>>("untick");
    QTest::addColumn<QList<int>>("tick");
    QTest::addColumn<QList<int>>("changed");
    QTest::addColumn<QList<int>>("unsubscribed");
    QTest::newRow("no change") << QList<int>{} << QList<int>{} << QList<int>{} << QList<int>{} << QList<int>{};
    QTest::newRow("untick one exception") << QList<int>{} << QList<int>{1382} << QList<int>{} << QList<int>{1382}
                                          << QList<int>{1382};
    // 1103 starts off and stays off, so it is unsubscribed but not changed. 3133 goes from off to
    // on, so it is changed only. 1110 and 1306 go from on to off and appear in both lists.
    QTest::newRow("tick one back, untick two")
        << QList<int>{1103, 3133} << QList<int>{1110, 1306} << QList<int>{3133} << QList<int>{1110, 3133, 1306}
        << QList<int>{1103, 1110, 1306};
    QTest::newRow("untick and tick again is no change") << QList<int>{} << QList<int>{1401} << QList<int>{1401}
                                                        << QList<int>{} << QList<int>{};
}

void TestAlarmSubscribeDlg::okReturnsTheChangedFlags()
{
    QFETCH(QList<int>, given);
    QFETCH(QList<int>, untick);
    QFETCH(QList<int>, tick);
    QFETCH(QList<int>, changed);
    QFETCH(QList<int>, unsubscribed);

    QVector<AlarmSubscriptionItem> items = Items();
    for (AlarmSubscriptionItem& item : items)
        item.m_bSubscribed = !given.contains(item.m_iCIDCode);
    CAlarmSubscribeDlg dlg;
    dlg.SetItems(items);
    // Unticking runs before ticking, which lets the last data row switch 1401 off and on again and
    // end with no change.
    for (int iCode : untick)
        RowOf(dlg, GetCIDAlarmCategory(iCode), iCode)->setCheckState(Qt::Unchecked);
    for (int iCode : tick)
        RowOf(dlg, GetCIDAlarmCategory(iCode), iCode)->setCheckState(Qt::Checked);
    // show() does not block as exec() would, so the click and the checks follow directly.
    dlg.show();
    QTest::mouseClick(dlg.GetOKBtn(), Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QList<int> lstChanged;
    QList<int> lstUnsubscribed;
    Summarise(dlg.GetItems(), lstChanged, lstUnsubscribed);
    QCOMPARE(lstChanged, changed);
    QCOMPARE(lstUnsubscribed, unsubscribed);
}

void TestAlarmSubscribeDlg::headerAllUnticksTheTab()
{
    CAlarmSubscribeDlg dlg;
    dlg.SetItems(Items());
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    CalyxGUIToolkit::CTableView* pView = dlg.GetTabView(CIDReportFilter::CategoryAlarm);
    QStyleOptionButton opt;
    // Only the width of the indicator is used, to aim at the middle of the header's check box: a
    // box 14 pixels wide is clicked at x = 6 + 7 = 13.
    const QRect rcBox = pView->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, pView->header());
    // A header view is a scroll area and takes its mouse input through the viewport, so the click
    // goes there.
    QTest::mouseClick(pView->header()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(6 + rcBox.width() / 2, pView->header()->height() / 2));
    QTest::mouseClick(dlg.GetOKBtn(), Qt::LeftButton);
    QList<int> lstChanged;
    QList<int> lstUnsubscribed;
    Summarise(dlg.GetItems(), lstChanged, lstUnsubscribed);
    QCOMPARE(lstChanged.size(), 19);
    // All items began subscribed, so every unticked one is also a changed one. The loop below
    // shows that the other tabs were left alone.
    QCOMPARE(lstUnsubscribed, lstChanged);
    for (int iCode : lstChanged)
        QCOMPARE(int(GetCIDAlarmCategory(iCode)), int(CIDReportFilter::CategoryAlarm));
}

void TestAlarmSubscribeDlg::cancelLeavesTheItems()
{
    const QVector<AlarmSubscriptionItem> items = Items({1103});
    CAlarmSubscribeDlg dlg;
    dlg.SetItems(items);
    RowOf(dlg, 1, 1103)->setCheckState(Qt::Checked);
    RowOf(dlg, 2, 1121)->setCheckState(Qt::Unchecked);
    // exec() blocks, so the click is queued first and fires once the dialog's own event loop runs.
    QTimer::singleShot(0, &dlg, [&dlg] { QTest::mouseClick(dlg.GetCancelBtn(), Qt::LeftButton); });
    QCOMPARE(dlg.exec(), int(QDialog::Rejected));
    const QVector<AlarmSubscriptionItem> after = dlg.GetItems();
    QCOMPARE(after.size(), items.size());
    // Neither the tick on 1103 nor the untick on 1121 may reach the returned items.
    for (int i = 0; i < items.size(); ++i) {
        QCOMPARE(after.at(i).m_bSubscribed, items.at(i).m_bSubscribed);
        QCOMPARE(after.at(i).m_bChanged, false);
    }
}

void TestAlarmSubscribeDlg::titleIsTheCallersChoice()
{
    CAlarmSubscribeDlg dlg;
    QCOMPARE(dlg.GetTitle(), QStringLiteral("Alarm Subcription"));
    QCOMPARE(dlg.GetOKBtn()->text(), QStringLiteral("OK"));
    QCOMPARE(dlg.GetCancelBtn()->text(), QStringLiteral("Cancel"));
    dlg.SetTitle(QStringLiteral("Filter"));
    QCOMPARE(dlg.GetTitle(), QStringLiteral("Filter"));
}

// The moc include that follows is needed because a Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestAlarmSubscribeDlg)
#include "tst_AlarmSubscribeDlg.moc"
