/*
 * Checks how rows are filtered, sorted and cut into pages, first on the filter proxy alone, then
 * in the tree view and last in the navigator widget around it. The view writes a key such as
 * "Page002" into the rows that pass its filter, in sorted order, and shows a page by filtering on
 * that key. New rows, another filter, sort column or page size therefore mean new keys, and
 * SignalPageReset reports the row and page totals. The navigator turns those totals into labels,
 * button states and a bounded jump.
 */
#include "ui/History/FilterProxyModelEx.h"
#include "ui/History/FilterTreeViewEx.h"
#include "ui/History/MutiPageWidget.h"

#include <calyxguitoolkit/ComboBox.h>
#include <calyxguitoolkit/ItemDataRole.h>
#include <calyxguitoolkit/TreeViewModel.h>

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

using namespace KorvanePlugin;
using CalyxGUIToolkit::CTreeViewItem;
using CalyxGUIToolkit::CTreeViewModel;

namespace {

// The tests read and write the key in column 0 of a row.
constexpr int kPageKeyRole = CalyxGUIToolkit::PageKeyRole;

// Rows "r000", "r001" ... in column 0; column 1 holds "code<i % 4>", column 2
// the row number backwards, so that sorting by it reverses the rows.
QList<CTreeViewItem*> Rows(int iCount, int iFirst = 0)
{
    // iFirst keeps a later batch distinct from an earlier one: Rows(4, 100) gives "r100" to "r103"
    // with "code0" to "code3".
    QList<CTreeViewItem*> items;
    for (int i = iFirst; i < iFirst + iCount; ++i) {
        auto* pItem = new CTreeViewItem(3);
        // The fixed width makes text order equal number order; unpadded, "r10" would sort before
        // "r2".
        pItem->SetText(0, QStringLiteral("r%1").arg(i, 3, 10, QLatin1Char('0')));
        pItem->SetText(1, QStringLiteral("code%1").arg(i % 4));
        // Row 0 gives "0900" and row 24 "0876". The reversed order holds for row numbers up to
        // 900; past that the value turns negative and text order no longer follows it.
        pItem->SetText(2, QStringLiteral("%1").arg(900 - i, 4, 10, QLatin1Char('0')));
        items << pItem;
    }
    return items;
}

// Reads what a model exposes after its own filtering and sorting: given the filter proxy it
// returns the rows of all pages, given the view's model those of the page shown.
QStringList ViewColumn(const QAbstractItemModel* pModel, int iColumn = 0)
{
    QStringList texts;
    for (int iRow = 0; iRow < pModel->rowCount(); ++iRow)
        texts << pModel->index(iRow, iColumn).data().toString();
    return texts;
}

// A view over a model of three columns, shown at a size.
struct CViewFixture
{
    // Declared before the view, so it is destroyed after it and the view never outlives its model.
    CTreeViewModel model;
    CFilterTreeViewEx view;
    CViewFixture()
    {
        model.insertColumns(0, 3);
        view.SetModel(&model);
        view.resize(600, 400);
        view.show();
        // Adaptive page sizes come from the view's real height, so the window has to be on screen
        // before a test measures it.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
    }
};

} // namespace

class TestPagedView : public QObject
{
    Q_OBJECT

private slots:
    void proxyFilters_data();
    void proxyFilters();
    void emptyModelIsOnePage();
    void pagesAreKeyedInOrder();
    void rowWithoutKeyPassesThePageFilter();
    void adaptiveRowsFollowTheHeight();
    void sortColumnRekeysThePages();
    void specialSortRole();
    void patternFilterAppliesToLaterRowsAndSurvivesResize();
    void mapsViewIndexesToTheModel();
    void iconPathsBecomeIcons();

    void navigatorWithoutRows();
    void navigatorPagesThroughRows();
    void navigatorJump_data();
    void navigatorJump();
    void navigatorAdaptiveChoice();
};

void TestPagedView::proxyFilters_data()
{
    QTest::addColumn<QString>("strKind");
    QTest::addColumn<QStringList>("expected");
    // r004 has no key and therefore passes along with the two rows of page 2.
    QTest::newRow("page key") << "key" << QStringList{"r001", "r003", "r004"};
    QTest::newRow("pattern on one column") << "pattern" << QStringList{"r001", "r003"};
    // The third column holds "xaby" in r002 and "xABy" in r003. Only the first matches "ab", so
    // the keyword is case-sensitive.
    QTest::newRow("keyword in any column") << "keyword" << QStringList{"r002"};
    QTest::newRow("empty keyword") << "emptyKeyword" << QStringList{"r000", "r001", "r002", "r003", "r004"};
    // The first list is a range from r001 to r003, so r002 passes without being named. The second
    // list asks for code1 or code2 in column 1, which drops r003 with its code3. A row must
    // satisfy both lists.
    QTest::newRow("column lists") << "lists" << QStringList{"r001", "r002"};
    // A list that is present but empty lets no row through, whereas having no lists at all, as in
    // the next case, lets every row through.
    QTest::newRow("empty range list") << "emptyRange" << QStringList{};
    QTest::newRow("no lists") << "noLists" << QStringList{"r000", "r001", "r002", "r003", "r004"};
    // Re-applying evaluates the rows again with the filter last set; it must not fall back to an
    // unfiltered state.
    QTest::newRow("pattern kept by a re-application") << "reapplyPattern" << QStringList{"r001", "r003"};
}

void TestPagedView::proxyFilters()
{
    QFETCH(QString, strKind);
    QFETCH(QStringList, expected);
    CTreeViewModel model;
    model.insertColumns(0, 3);
    model.insertRows(0, Rows(5));
    // Keys: r001 and r003 on page 2, r000 and r002 on page 1, r004 none.
    model.setData(model.index(0, 0), QStringLiteral("Page001"), kPageKeyRole);
    model.setData(model.index(1, 0), QStringLiteral("Page002"), kPageKeyRole);
    model.setData(model.index(2, 0), QStringLiteral("Page001"), kPageKeyRole);
    model.setData(model.index(3, 0), QStringLiteral("Page002"), kPageKeyRole);
    model.setData(model.index(2, 2), QStringLiteral("xaby"));
    model.setData(model.index(3, 2), QStringLiteral("xABy"));

    CFilterProxyModelEx proxy;
    // Fails the test if the proxy breaks the item model contract. It is attached before the source
    // model is set, so that change is watched as well.
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    proxy.setSourceModel(&model);
    if (strKind == "key")
        proxy.SetKeyFilter(QStringLiteral("Page002"));
    else if (strKind == "pattern")
        proxy.SetColumnFilter(QRegExp(QStringLiteral("Nothing|code1|code3")), 1, Qt::DisplayRole);
    else if (strKind == "keyword")
        proxy.SetKeywordFilter(QStringLiteral("ab"), Qt::DisplayRole, -1);
    else if (strKind == "emptyKeyword")
        proxy.SetKeywordFilter(QString(), Qt::DisplayRole, -1);
    else if (strKind == "lists")
        proxy.SetColumnLists({{QStringLiteral("r001"), QStringLiteral("r003")},
                              {QStringLiteral("code1"), QStringLiteral("code2")}});
    else if (strKind == "emptyRange")
        proxy.SetColumnLists({QStringList()});
    else if (strKind == "noLists")
        proxy.SetColumnLists({});
    else if (strKind == "reapplyPattern") {
        proxy.SetColumnFilter(QRegExp(QStringLiteral("code1|code3")), 1, Qt::DisplayRole);
        proxy.ReapplyFilter();
    }
    QCOMPARE(ViewColumn(&proxy), expected);
}

// SignalPageReset carries the row count and the page count. Zero rows still make one page, so a
// display of "page x of y" has no page 0 to deal with.
void TestPagedView::emptyModelIsOnePage()
{
    CViewFixture fixture;
    QSignalSpy reset(&fixture.view, &CFilterTreeViewEx::SignalPageReset);
    fixture.view.RefreshPages();
    QCOMPARE(reset.count(), 1);
    QCOMPARE(reset.at(0).at(0).toInt(), 0);
    QCOMPARE(reset.at(0).at(1).toInt(), 1);
    QCOMPARE(fixture.view.GetPageCount(), 1);
}

void TestPagedView::pagesAreKeyedInOrder()
{
    CViewFixture fixture;
    fixture.view.SetItemsPerPage(100);
    // Created after the page size is chosen, so it counts the reset caused by SetItems() alone.
    QSignalSpy reset(&fixture.view, &CFilterTreeViewEx::SignalPageReset);
    fixture.view.SetItems(Rows(250));
    QCOMPARE(reset.count(), 1);
    QCOMPARE(reset.at(0).at(0).toInt(), 250);
    // 250 rows at 100 a page are two full pages and one of 50; the count is rounded up.
    QCOMPARE(reset.at(0).at(1).toInt(), 3);
    QCOMPARE(fixture.view.GetPageCount(), 3);

    const CFilterProxyModelEx* pFilter = fixture.view.GetFilterProxy();
    // The filter proxy holds the rows of all pages and lies below the page filter. Rows are
    // filtered and sorted there first, and the page is cut from that result.
    QCOMPARE(pFilter->rowCount(), 250);
    for (int i = 0; i < 250; ++i) {
        const QString strExpected = i < 100 ? "Page001" : i < 200 ? "Page002" : "Page003";
        QCOMPARE(pFilter->index(i, 0).data(kPageKeyRole).toString(), strExpected);
    }
    // The view shows the first page; another page only changes the key.
    QCOMPARE(fixture.view.model()->rowCount(), 100);
    QCOMPARE(fixture.view.model()->index(0, 0).data().toString(), QStringLiteral("r000"));
    fixture.view.ShowPage(3);
    QCOMPARE(fixture.view.model()->rowCount(), 50);
    QCOMPARE(fixture.view.model()->index(0, 0).data().toString(), QStringLiteral("r200"));
    // The number is padded to three digits but not cut, so a fourth digit lengthens the key.
    QCOMPARE(CFilterTreeViewEx::PageKey(1000), QStringLiteral("Page1000"));
}

void TestPagedView::rowWithoutKeyPassesThePageFilter()
{
    CViewFixture fixture;
    // With two rows a page, r000 and r001 get the first key, r002 and r003 the second.
    fixture.view.SetItemsPerPage(2);
    fixture.view.SetItems(Rows(4));
    fixture.view.ShowPage(2);
    QCOMPARE(ViewColumn(fixture.view.model()), (QStringList{"r002", "r003"}));
    // A row added behind the view's back has no key: it shows on every page.
    fixture.model.insertRows(4, Rows(1, 9));
    // ShowPage() selects a key and assigns none, so r009 is still without one here and on page 2.
    fixture.view.ShowPage(1);
    QVERIFY(ViewColumn(fixture.view.model()).contains(QStringLiteral("r009")));
    fixture.view.ShowPage(2);
    QVERIFY(ViewColumn(fixture.view.model()).contains(QStringLiteral("r009")));
}

// The page size is adaptive unless a test sets one, so it follows the resizes below until
// SetItemsPerPage() fixes it.
void TestPagedView::adaptiveRowsFollowTheHeight()
{
    CViewFixture fixture;
    fixture.view.SetItems(Rows(300));
    const int iRowHeight = fixture.view.GetRowHeight();
    QVERIFY(iRowHeight > 0);
    // The height that is not available to rows: header and horizontal scroll bar, with 2 pixels
    // added to each. It has to match what the view subtracts, or the exact limits below shift.
    const int iChrome = fixture.view.header()->sizeHint().height() + 2 +
                        fixture.view.horizontalScrollBar()->sizeHint().height() + 2;

    // Space for exactly 10 rows gives 9 a page, a little more gives 10.
    fixture.view.resize(600, iChrome + 10 * iRowHeight);
    // The counts fit (space - 1) / row height: ten row heights less one pixel hold 9 whole rows,
    // and one more pixel makes it 10.
    QCOMPARE(fixture.view.GetItemsPerPage(), 9);
    // 33 pages of 9 hold 297 rows, and the remaining 3 need a 34th.
    QCOMPARE(fixture.view.GetPageCount(), 34);
    fixture.view.resize(600, iChrome + 10 * iRowHeight + 1);
    QCOMPARE(fixture.view.GetItemsPerPage(), 10);
    // A view too small for one row still has one a page.
    fixture.view.resize(600, 5);
    // The lower bound of one row keeps the page count finite when the height leaves no room at
    // all.
    QCOMPARE(fixture.view.GetItemsPerPage(), 1);
    QCOMPARE(fixture.view.GetPageCount(), 300);

    // A fixed choice does not follow the height.
    fixture.view.SetItemsPerPage(100);
    // An adaptive view would now show 3 rows a page, so a count still at 100 proves that the
    // choice is fixed.
    fixture.view.resize(600, iChrome + 3 * iRowHeight + 1);
    QCOMPARE(fixture.view.GetItemsPerPage(), 100);
    QVERIFY(!fixture.view.IsAdaptive());
}

void TestPagedView::sortColumnRekeysThePages()
{
    CViewFixture fixture;
    fixture.view.SetItemsPerPage(10);
    fixture.view.SetItems(Rows(25));
    QCOMPARE(ViewColumn(fixture.view.model()).first(), QStringLiteral("r000"));

    QSignalSpy reset(&fixture.view, &CFilterTreeViewEx::SignalPageReset);
    // Moving the sort indicator is enough to make the view sort and key its rows again, and it
    // must do so in a single reset. Column 2 of r024 is "0876", the smallest of the 25 values, so
    // that row moves to the front and r000 with "0900" to the end.
    fixture.view.header()->setSortIndicator(2, Qt::AscendingOrder); // column 2 runs backwards
    QCOMPARE(reset.count(), 1);
    QCOMPARE(fixture.view.GetSortColumn(), 2);
    const CFilterProxyModelEx* pFilter = fixture.view.GetFilterProxy();
    QCOMPARE(pFilter->index(0, 0).data().toString(), QStringLiteral("r024"));
    QCOMPARE(pFilter->index(0, 0).data(kPageKeyRole).toString(), QStringLiteral("Page001"));
    QCOMPARE(pFilter->index(24, 0).data().toString(), QStringLiteral("r000"));
    // Keys follow the sorted position, not the model row: positions 0 to 9 are page 1, 10 to 19
    // page 2 and 20 to 24 page 3.
    QCOMPARE(pFilter->index(24, 0).data(kPageKeyRole).toString(), QStringLiteral("Page003"));
    QCOMPARE(ViewColumn(fixture.view.model()).first(), QStringLiteral("r024"));
    QCOMPARE(ViewColumn(fixture.view.model()).size(), 10);

    fixture.view.header()->setSortIndicator(2, Qt::DescendingOrder);
    QCOMPARE(ViewColumn(fixture.view.model()).first(), QStringLiteral("r000"));
}

// By text the order would be r000 to r003. By the numbers stored under the role, r001 has 1, r003
// has 2, r000 has 3 and r002 has 4, which is the order expected below.
void TestPagedView::specialSortRole()
{
    CViewFixture fixture;
    QList<CTreeViewItem*> items = Rows(4);
    // Column 0 sorts by a number of its own, not by its text.
    const int kRanks[] = {3, 1, 4, 2};
    for (int i = 0; i < 4; ++i)
        items[i]->SetData(0, Qt::UserRole, kRanks[i]);
    fixture.view.SetSortRoleColumn(0, Qt::UserRole);
    fixture.view.SetItemsPerPage(100);
    fixture.view.SetItems(items);
    // Sorting by another column first makes the step back to column 0 a real change, whatever the
    // header's indicator was at the start.
    fixture.view.header()->setSortIndicator(1, Qt::AscendingOrder);
    fixture.view.header()->setSortIndicator(0, Qt::AscendingOrder);
    QCOMPARE(ViewColumn(fixture.view.model()), (QStringList{"r001", "r003", "r000", "r002"}));
}

void TestPagedView::patternFilterAppliesToLaterRowsAndSurvivesResize()
{
    CViewFixture fixture;
    fixture.view.SetItemsPerPage(100);
    fixture.view.SetItems(Rows(8));
    QSignalSpy reset(&fixture.view, &CFilterTreeViewEx::SignalPageReset);
    fixture.view.SetColumnFilter(QRegExp(QStringLiteral("code1")), 1, Qt::DisplayRole);
    // Of rows 0 to 7 only 1 and 5 have code1 (i % 4 = 1), and the total reported counts matching
    // rows, not the rows in the model.
    QCOMPARE(reset.last().at(0).toInt(), 2);
    QCOMPARE(ViewColumn(fixture.view.model()), (QStringList{"r001", "r005"}));

    // SetItems() adds to the rows already present: r001 and r005 stay and r101 joins them, as 101
    // % 4 = 1. The pattern set earlier applies to the new rows too.
    fixture.view.SetItems(Rows(4, 100)); // r101 matches
    QCOMPARE(ViewColumn(fixture.view.model()), (QStringList{"r001", "r005", "r101"}));

    fixture.view.resize(640, 450);
    // The model now has 12 rows; RowCount() gives the 3 that pass the pattern, also after the
    // resize.
    QCOMPARE(fixture.view.RowCount(), 3);
    QCOMPARE(ViewColumn(fixture.view.model()), (QStringList{"r001", "r005", "r101"}));
}

// An index of the view passes through the page filter and the sorting filter before it means a
// model row. Ascending order on column 2 lists r011 down to r000, page 2 starts at position 5, and
// its second row is position 6, r005. The model keeps insertion order, so the view row number
// alone would point to a different item.
void TestPagedView::mapsViewIndexesToTheModel()
{
    CViewFixture fixture;
    fixture.view.SetItemsPerPage(5);
    fixture.view.SetItems(Rows(12));
    fixture.view.header()->setSortIndicator(2, Qt::AscendingOrder);
    fixture.view.ShowPage(2);
    const QModelIndex miView = fixture.view.model()->index(1, 1);
    const QModelIndex miSource = fixture.view.MapToSourceIndex(miView);
    QVERIFY(miSource.isValid());
    QCOMPARE(miSource.model(), &fixture.model);
    QCOMPARE(miSource.column(), 1);
    QCOMPARE(fixture.model.index(miSource.row(), 0).data().toString(), miView.sibling(1, 0).data().toString());
    QVERIFY(!fixture.view.MapToSourceIndex(QModelIndex()).isValid());
    QVERIFY(!fixture.view.MapToSourceIndex(fixture.model.index(0, 0)).isValid()); // not a view index
}

void TestPagedView::iconPathsBecomeIcons()
{
    CViewFixture fixture;
    QList<CTreeViewItem*> items = Rows(2);
    // An item can bring a resource path instead of an image: with the flag set, the pixmap is
    // found under OperationIcon1Role once the items are in. The first item has neither flag nor
    // path and stays without an icon.
    items[1]->SetData(2, CalyxGUIToolkit::IconPathFlagRole, true);
    items[1]->SetData(2, CalyxGUIToolkit::IconPathRole,
                      QStringLiteral(":/CalyxDesk/Korvane/Images/Korvane/Process.png"));
    fixture.view.SetItems(items);
    QVERIFY(!fixture.model.index(0, 2).data(CalyxGUIToolkit::OperationIcon1Role).isValid());
    const QPixmap icon = fixture.model.index(1, 2).data(CalyxGUIToolkit::OperationIcon1Role).value<QPixmap>();
    QVERIFY(!icon.isNull());
}

void TestPagedView::navigatorWithoutRows()
{
    CMutiPageWidget navigator;
    CTreeViewModel model;
    model.insertColumns(0, 3);
    navigator.SetModel(&model);
    navigator.GetTreeView()->RefreshPages();
    QCOMPARE(navigator.findChild<QLabel*>("pSumLabel")->text(), QStringLiteral("0"));
    QCOMPARE(navigator.findChild<QLabel*>("pPageLabel")->text(), QStringLiteral("1/1"));
    // With a single page there is nowhere to go, so all four buttons are off. QVERIFY2 prints the
    // name of the button that fails.
    for (const char* pszButton : {"pHomePageBtn", "pPreviousBtn", "pNextBtn", "pLastPageBtn"})
        QVERIFY2(!navigator.findChild<QPushButton*>(pszButton)->isEnabled(), pszButton);
}

void TestPagedView::navigatorPagesThroughRows()
{
    CMutiPageWidget navigator;
    CTreeViewModel model;
    model.insertColumns(0, 3);
    navigator.SetModel(&model);
    // Watches the model the view displays during the paging below, where rows appear and vanish
    // with each change of key.
    QAbstractItemModelTester tester(navigator.GetTreeView()->model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    navigator.SetItems(Rows(450));
    auto* pCombo = navigator.GetPageComboBox();
    QCOMPARE(pCombo->count(), 5);
    QCOMPARE(pCombo->currentText(), QStringLiteral("Adaptive"));
    // The choices carry their page size as item data, so the entry is found by value and not by
    // text or position. 450 rows at 200 a page make pages of 200, 200 and 50.
    pCombo->setCurrentIndex(pCombo->findData(200));

    auto* pPage = navigator.findChild<QLabel*>("pPageLabel");
    auto* pHome = navigator.findChild<QPushButton*>("pHomePageBtn");
    auto* pPrevious = navigator.findChild<QPushButton*>("pPreviousBtn");
    auto* pNext = navigator.findChild<QPushButton*>("pNextBtn");
    auto* pLast = navigator.findChild<QPushButton*>("pLastPageBtn");
    QCOMPARE(navigator.findChild<QLabel*>("pSumLabel")->text(), QStringLiteral("450"));
    QCOMPARE(pPage->text(), QStringLiteral("1/3"));
    QVERIFY(!pHome->isEnabled() && !pPrevious->isEnabled());
    QVERIFY(pNext->isEnabled() && pLast->isEnabled());
    QCOMPARE(navigator.GetTreeView()->model()->rowCount(), 200);

    pNext->click();
    QCOMPARE(pPage->text(), QStringLiteral("2/3"));
    QVERIFY(pHome->isEnabled() && pPrevious->isEnabled() && pNext->isEnabled() && pLast->isEnabled());
    QCOMPARE(navigator.GetTreeView()->model()->index(0, 0).data().toString(), QStringLiteral("r200"));

    pLast->click();
    QCOMPARE(pPage->text(), QStringLiteral("3/3"));
    QVERIFY(pHome->isEnabled() && pPrevious->isEnabled());
    QVERIFY(!pNext->isEnabled() && !pLast->isEnabled());
    QCOMPARE(navigator.GetTreeView()->model()->rowCount(), 50);

    pPrevious->click();
    QCOMPARE(pPage->text(), QStringLiteral("2/3"));
    pHome->click();
    QCOMPARE(pPage->text(), QStringLiteral("1/3"));

    // A refresh (here a new choice) returns to page 1.
    pLast->click();
    // 450 rows at 100 a page give 5 pages. Staying on page 3 would be possible, but a new page
    // size starts again at page 1.
    pCombo->setCurrentIndex(pCombo->findData(100));
    QCOMPARE(pPage->text(), QStringLiteral("1/5"));
}

// Blank input is ignored, and numbers outside 1 to 3 are moved to the nearest page: 9 becomes 3
// and 0 becomes 1. iChanges counts the page-changed signals; a jump that ends on the page already
// shown sends none.
void TestPagedView::navigatorJump_data()
{
    QTest::addColumn<QString>("strTyped");
    QTest::addColumn<QString>("strPage");
    QTest::addColumn<int>("iChanges");
    QTest::newRow("empty") << "" << "1/3" << 0;
    QTest::newRow("blank") << "   " << "1/3" << 0;
    QTest::newRow("the current page") << "1" << "1/3" << 0;
    QTest::newRow("another page") << "2" << "2/3" << 1;
    QTest::newRow("past the last page") << "9" << "3/3" << 1;
    QTest::newRow("page 0") << "0" << "1/3" << 0;
}

void TestPagedView::navigatorJump()
{
    QFETCH(QString, strTyped);
    QFETCH(QString, strPage);
    QFETCH(int, iChanges);
    CMutiPageWidget navigator;
    CTreeViewModel model;
    model.insertColumns(0, 3);
    navigator.SetModel(&model);
    navigator.SetItems(Rows(450));
    navigator.SetItemsPerPage(200);

    // Created after the rows and the page size are set, so that the jump is the only thing it can
    // count.
    QSignalSpy changed(&navigator, &CMutiPageWidget::SignalPageChanged);
    auto* pEdit = navigator.findChild<QLineEdit*>("pPageEdit");
    pEdit->setValidator(nullptr); // the jump itself must bound what a validator lets through
    pEdit->setText(strTyped);
    navigator.findChild<QPushButton*>("pJumpBtn")->click();
    QCOMPARE(navigator.findChild<QLabel*>("pPageLabel")->text(), strPage);
    QCOMPARE(changed.count(), iChanges);
    // A page number left out of range would select a key that no row has and leave the view empty.
    QVERIFY(navigator.GetTreeView()->model()->rowCount() > 0);
}

void TestPagedView::navigatorAdaptiveChoice()
{
    CMutiPageWidget navigator;
    CTreeViewModel model;
    model.insertColumns(0, 3);
    navigator.SetModel(&model);
    navigator.resize(700, 500);
    navigator.show();
    QVERIFY(QTest::qWaitForWindowExposed(&navigator));
    navigator.SetItems(Rows(450));
    auto* pCombo = navigator.GetPageComboBox();
    // A fixed size is chosen first because the combo box reports a change only when its index
    // really changes; index 0, the adaptive entry, may be the current one already.
    pCombo->setCurrentIndex(pCombo->findData(500));
    QCOMPARE(navigator.GetItemsPerPage(), 500);
    pCombo->setCurrentIndex(0);
    CFilterTreeViewEx* pView = navigator.GetTreeView();
    QVERIFY(pView->IsAdaptive());
    const int iItems = navigator.GetItemsPerPage();
    // Anything between 1 and 450 is accepted, since the exact number depends on the font and the
    // style of the machine.
    QVERIFY(iItems > 1 && iItems < 450);
    // Every row of a page fits in the view without scrolling.
    QVERIFY(iItems * pView->GetRowHeight() <= pView->viewport()->height());
    // Rounds the page count up. With 14 rows a page, (450 - 1) / 14 + 1 = 33: 32 full pages hold
    // 448 rows and the last one 2.
    QCOMPARE(navigator.findChild<QLabel*>("pPageLabel")->text(),
             QStringLiteral("1/%1").arg((450 - 1) / iItems + 1));
}

// The cases create widgets, which need the application object this macro sets up. The moc output
// is included after it because the test class is defined in a source file, not in a header.
QTEST_MAIN(TestPagedView)
#include "tst_PagedView.moc"
