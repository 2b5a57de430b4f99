/*
 * Drives the alarm history page through its own buttons and slots against a temporary database of
 * generated rows. CPage wraps a shown page and finds rows through its filter and paging layers;
 * the tests search a time range, act on rows and compare the model, labels and notices with the
 * log table. Updates reach the log through a worker, so the table is polled while the page is
 * checked at once. The statement recorder lives for the whole run, whereas the database, notices
 * and preview flag are renewed before each test and data row.
 */
#include <HistoryLogFixture.h>
#include <SiteBuilder.h>

#include "PluginStateHolder.h"
#include "KorvaneUI.h"
#include "logical/CIDReportFilter.h"
#include "logical/Log/KorvaneLog.h"
#include "ui/AlarmSubscribeDlg.h"
#include "ui/History/CIDAlarmHistoryWidget.h"
#include "ui/History/FilterProxyModelEx.h"
#include "ui/History/FilterTreeViewEx.h"
#include "ui/History/LogSearchRowBuilder.h"
#include "ui/History/MutiPageWidget.h"

#include <calyxdesk/IAbstractWidget.h>
#include <calyxguitoolkit/ChaseDialog.h>
#include <calyxguitoolkit/ItemDataRole.h>
#include <calyxguitoolkit/TreeViewModel.h>
#include <corvel/Simulation.h>
#include <tabulon/Simulation.h>
#include <tessarel/Simulation.h>

#include <QApplication>
#include <QColor>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace KorvanePlugin;
using KorvaneTest::CHistoryLogFixture;
using Tessarel::Simulation::Notices;

namespace {

// The library clock sits a day after the rows, so the start-up purge keeps them.
constexpr int64_t kT0 = 1700000000;
const char* const kHostGUID = "{HOST-1}";

QString LastNotice()
{
    const QList<Tessarel::Simulation::Notice> notices = Notices();
    return notices.isEmpty() ? QString() : notices.last().strText;
}

QStringList NoticeTexts()
{
    QStringList texts;
    for (const Tessarel::Simulation::Notice& notice : Notices())
        texts << notice.strText;
    return texts;
}

// Counts recorded statements that begin with the given text; rfind with position 0 tests only the
// start of the string. The count covers everything since the recorder was last cleared.
int UpdateCount(const Tabulon::Simulation::StatementRecorder& recorder)
{
    int iCount = 0;
    for (const std::string& strSql : recorder.Statements())
        iCount += strSql.rfind("UPDATE ProcessAlarmLog", 0) == 0 ? 1 : 0;
    return iCount;
}

// Returns 1 or 0 for the first row with this time and -1 if there is none, so a compare with 0
// also proves that the row exists. Rows generated one second apart make the time a unique key.
int ProcessedInLog(int64_t i64Time)
{
    for (const ProcessAlarmLogRecord& record : CHistoryLogFixture::ReadAll()) {
        if (record.m_i64OccurTime == i64Time)
            return record.m_bIsProcessed ? 1 : 0;
    }
    return -1;
}

// The page and the widgets the tests drive.
struct CPage
{
    // Must stay the first member: the pointers below are initialised from it in declaration order.
    // They belong to the page and are not deleted here.
    CCIDAlarmHistoryWidget page;
    CMutiPageWidget* pNavigator = page.GetNavigator();
    CFilterTreeViewEx* pView = pNavigator->GetTreeView();
    CalyxGUIToolkit::CTreeViewModel* pModel = page.GetModel();

    CPage()
    {
        // A fixed size, since the number of rows on a page follows from the height of the view.
        page.resize(1000, 600);
        page.show();
    }
    template <typename T>
    T* Child(const char* pszName) const
    {
        return page.findChild<T*>(QString::fromLatin1(pszName));
    }
    void SetRange(const QDateTime& start, const QDateTime& end)
    {
        Child<QDateTimeEdit>("pStartTime")->setDateTime(start);
        Child<QDateTimeEdit>("pEndTime")->setDateTime(end);
    }
    // Clicks Search; returns once the loading dialog is gone.
    void Search(int64_t i64Start, int64_t i64End)
    {
        // Both ends of the range count: kT0 to kT0 + 9 finds 10 rows one second apart, and kT0 to
        // kT0 finds the row at kT0.
        SetRange(QDateTime::fromSecsSinceEpoch(i64Start), QDateTime::fromSecsSinceEpoch(i64End));
        Child<QPushButton>("pSearchBtn")->click();
    }
    QString Text(const char* pszLabel) const { return Child<QLabel>(pszLabel)->text(); }
    bool FilterBarShown() const
    {
        // isVisibleTo asks whether each widget would show if the page did, so the answer does not
        // hang on the window itself. All three have to be visible for true.
        return Child<QWidget>("pFilterBtn")->isVisibleTo(&page) && Child<QWidget>("pBatchBtn")->isVisibleTo(&page) &&
               Child<QWidget>("pline")->isVisibleTo(&page);
    }
    // The view index of a model row, after showing its page.
    QModelIndex ViewIndex(int iModelRow, int iColumn)
    {
        // A model row reaches the screen through two layers, the filter proxy and then the page
        // model. With 15 items per page, filter row 37 is on page 37 / 15 + 1 = 3, and the search
        // goes on among the rows of that page. A row that is filtered out gives an invalid index.
        // The call leaves the view on the page it turned to.
        const QAbstractItemModel* pFilter = pView->GetFilterProxy();
        for (int i = 0; i < pFilter->rowCount(); ++i) {
            if (pView->GetFilterProxy()->mapToSource(pFilter->index(i, 0)).row() != iModelRow)
                continue;
            pView->ShowPage(i / pView->GetItemsPerPage() + 1);
            const QAbstractItemModel* pPage = pView->model();
            for (int j = 0; j < pPage->rowCount(); ++j) {
                if (pView->MapToSourceIndex(pPage->index(j, 0)).row() == iModelRow)
                    return pPage->index(j, iColumn);
            }
        }
        return QModelIndex();
    }
    int ModelRowOfTime(int64_t i64Time) const
    {
        // Goes by the time stored under TimeRole and not by the displayed text, so it still finds
        // a row whose text was changed. Returns a model row, which sorting and filtering in the
        // view do not move, or -1.
        for (int iRow = 0; iRow < pModel->rowCount(); ++iRow) {
            if (pModel->index(iRow, 1).data(CLogSearchRowBuilder::TimeRole).toLongLong() == i64Time)
                return iRow;
        }
        return -1;
    }
    bool RowGreyed(int iRow) const
    {
        // A processed row must be grey in every column and also say so in column 8; one cell in
        // another colour is enough for false.
        for (int iColumn = 0; iColumn < pModel->columnCount(); ++iColumn) {
            if (pModel->index(iRow, iColumn).data(Qt::ForegroundRole).value<QColor>() != QColor(134, 134, 134, 255))
                return false;
        }
        return pModel->index(iRow, 8).data().toString() == QStringLiteral("Processed");
    }
};

// Answers the next modal dialog with fn once it is up.
template <typename Fn>
void WhenModal(Fn fn)
{
    // Call this before the action that opens the dialog. The opening call blocks in the dialog's
    // event loop, and the zero timer fires from within that loop. What fn captures by reference
    // must therefore live until the opening call returns.
    QTimer::singleShot(0, [fn] {
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        fn(QApplication::activeModalWidget());
    });
}

} // namespace

class TestCIDAlarmHistoryWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void timeChecks_data();
    void timeChecks();
    void startsWithTheTableAndNoFilterBar();
    void emptySearchResetsTheNavigator();
    void moreThanTheLimitShowsTheLimitAndTheNotice();
    void processOneRowFromItsIcon();
    void processSelectionOneUpdatePerRow();
    void cidFilter_data();
    void cidFilter();
    void sortByTypeUsesTheCategory();
    void rowWithoutZoneOffersOnlyProcess();
    void previewChecks_data();
    void previewChecks();
    void mapShowsTheZone();
    void cancelStopsTheSearch();
    void screenshotOfSeveralPages();

private:
    // The recorder is made once and only cleared between tests; the fixture is replaced for each
    // test and data row.
    std::unique_ptr<Tabulon::Simulation::StatementRecorder> m_pRecorder;
    std::unique_ptr<CHistoryLogFixture> m_pFixture;
};

void TestCIDAlarmHistoryWidget::initTestCase()
{
    Corvel::Simulation::SetClock(kT0 + 86400);
    Tessarel::Simulation::SetWidgetsShown(false);
    QString strError;
    CSiteBuilder site;
    // previewChecks relies on this layout: zone 2 has a camera, zone 3 has none and zone 12 does
    // not exist on the device.
    site.AlarmHost("1234", kHostGUID, 8, "Panel", "192.0.2.1")
        .Camera(7, "Gate", 101).OnDevice("{CAM-DEV}", 1).DeviceName("NVR").LinkedTo("1234", 2);
    QVERIFY2(site.Load(&strError), qPrintable(strError));
    m_pRecorder.reset(new Tabulon::Simulation::StatementRecorder);
    // The log service opens the database at once: give it one.
    m_pFixture.reset(new CHistoryLogFixture);
    QVERIFY(m_pFixture->IsValid());
    CKorvaneLog::Init();
}

void TestCIDAlarmHistoryWidget::cleanupTestCase()
{
    // The log service stops while its database still exists; only then is the directory given up.
    CKorvaneLog::Uninit();
    m_pFixture.reset();
    Corvel::Simulation::ResetClock();
}

void TestCIDAlarmHistoryWidget::init()
{
    // Dropped before the new one is made. A single reset(new ...) would build the new fixture
    // first and destroy the old one afterwards, with the module already pointed at the new
    // database.
    m_pFixture.reset();
    m_pFixture.reset(new CHistoryLogFixture);
    QVERIFY(m_pFixture->IsValid());
    Tessarel::Simulation::ClearRecords();
    // previewChecks leaves other values here, so the flag is put back for every test.
    PluginStateHolder::Instance()->SetLinkPreviewFlag(1);
    // Last, so that statements run while making the database do not count.
    m_pRecorder->Clear();
}

void TestCIDAlarmHistoryWidget::timeChecks_data()
{
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<QString>("strNotice");
    const QDateTime dtStart(QDate(2018, 1, 31), QTime(0, 0, 0));
    QTest::newRow("start one second after end")
        << dtStart.addSecs(1) << dtStart << "The start time should be earlier than  end time.";
    // Equal times pass the check. The "No matched result found." notice proves that the search
    // really ran and found nothing in the empty log.
    QTest::newRow("start equal to end") << dtStart << dtStart << "No matched result found.";
    QTest::newRow("exactly one month, clamped to 28 February")
        << dtStart << QDateTime(QDate(2018, 2, 28), QTime(0, 0, 0)) << "No matched result found.";
    // A month after 31 January 2018 is 28 February, 00:00:00. That moment is still accepted, and
    // one second later is refused.
    QTest::newRow("one second more than a month")
        << dtStart << QDateTime(QDate(2018, 2, 28), QTime(0, 0, 1))
        << "Only support the log query within one month period.";
}

void TestCIDAlarmHistoryWidget::timeChecks()
{
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(QString, strNotice);
    CPage page;
    page.SetRange(start, end);
    page.Child<QPushButton>("pSearchBtn")->click();
    // Compares the whole list: a refused range must give its own notice and not a second one from
    // a search that ran anyway.
    QCOMPARE(NoticeTexts(), QStringList{strNotice});
    QVERIFY(page.page.findChildren<CalyxGUIToolkit::CChaseDialog*>().isEmpty());
}

void TestCIDAlarmHistoryWidget::startsWithTheTableAndNoFilterBar()
{
    CPage page;
    QVERIFY(!page.FilterBarShown());
    QCOMPARE(page.pModel->columnCount(), 10);
    const QStringList headers{"Type", "Time", "Device Name", "CID Code", "User",
                              "Zone", "Partition", "Description", "Process", "Operation"};
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(page.pModel->headerData(i, Qt::Horizontal).toString(), headers.at(i));
        // 0x81 is Qt::AlignLeft (0x01) together with Qt::AlignVCenter (0x80).
        QCOMPARE(page.pModel->headerData(i, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), 0x81);
    }
    // The given widths, or more where the page's font needs it: a time is never cut.
    const int kWidths[][2] = {{0, 50}, {1, 130}, {3, 70}, {4, 120}, {5, 90}, {6, 60}, {7, 160}};
    for (const auto& width : kWidths)
        QVERIFY(page.pView->columnWidth(width[0]) >= width[1]);
    // The User and Description columns keep exactly their given widths; the loop above would also
    // accept wider ones.
    QCOMPARE(page.pView->columnWidth(4), 120);
    QCOMPARE(page.pView->columnWidth(7), 160);
    QVERIFY(page.pView->columnWidth(1) >
            page.pView->fontMetrics().horizontalAdvance(QStringLiteral("2023-11-14 22:33:20")));
    QCOMPARE(page.pView->selectionMode(), QAbstractItemView::ExtendedSelection);
    // Section 1 is the Time column, so the rows are sorted by time from the start.
    QCOMPARE(page.pView->header()->sortIndicatorSection(), 1);
    QCOMPARE(page.Text("pSumLabel"), QStringLiteral("0"));
    // Without any rows the navigator still counts one page.
    QCOMPARE(page.Text("pPageLabel"), QStringLiteral("1/1"));
    // Every catalogued code is chosen at first, and no pattern narrows the rows.
    QCOMPARE(page.page.GetCIDItems().size(), int(CatalogueCodes().size()));
    QVERIFY(std::all_of(page.page.GetCIDItems().begin(), page.page.GetCIDItems().end(),
                        [](const AlarmSubscriptionItem& item) { return item.m_bSubscribed && !item.m_bChanged; }));
    QVERIFY(page.page.GetCIDPattern().isEmpty());
}

void TestCIDAlarmHistoryWidget::emptySearchResetsTheNavigator()
{
    QVERIFY(CHistoryLogFixture::InsertGeneratedRows(5, kT0));
    CPage page;
    page.Search(kT0, kT0 + 10);
    QCOMPARE(page.pModel->rowCount(), 5);
    QCOMPARE(page.Text("pSumLabel"), QStringLiteral("5"));
    QVERIFY(page.FilterBarShown()); // a search that found rows keeps the bar, however fast it was

    // The rows end at kT0 + 4, so this range is empty. The page must clear what the first search
    // left behind: rows, sum, page label and filter bar.
    page.Search(kT0 + 100, kT0 + 200);
    QCOMPARE(LastNotice(), QStringLiteral("No matched result found."));
    QCOMPARE(page.pModel->rowCount(), 0);
    QCOMPARE(page.Text("pSumLabel"), QStringLiteral("0"));
    QCOMPARE(page.Text("pPageLabel"), QStringLiteral("1/1"));
    for (const char* pszButton : {"pHomePageBtn", "pPreviousBtn", "pNextBtn", "pLastPageBtn"})
        QVERIFY2(!page.Child<QPushButton>(pszButton)->isEnabled(), pszButton);
    QVERIFY(!page.FilterBarShown());
    QVERIFY(page.page.findChildren<CalyxGUIToolkit::CChaseDialog*>().isEmpty());
}

void TestCIDAlarmHistoryWidget::moreThanTheLimitShowsTheLimitAndTheNotice()
{
    // One row more than the 100000 the page takes, and the range below covers them all, so exactly
    // one row is cut off.
    QVERIFY(CHistoryLogFixture::InsertGeneratedRows(100001, kT0));
    CPage page;
    page.Search(kT0, kT0 + 100001);
    QCOMPARE(page.pModel->rowCount(), 100000);
    QCOMPARE(page.Text("pSumLabel"), QStringLiteral("100000"));
    QCOMPARE(NoticeTexts(), QStringList{"Log Num out of Max."});
    QVERIFY(page.pView->model()->rowCount() > 0);
}

void TestCIDAlarmHistoryWidget::processOneRowFromItsIcon()
{
    QVERIFY(CHistoryLogFixture::InsertGeneratedRows(4, kT0)); // row 0 is processed already
    CPage page;
    page.Search(kT0, kT0 + 10);
    const int iRow = page.ModelRowOfTime(kT0 + 1);
    QVERIFY(iRow >= 0);
    QVERIFY(!page.RowGreyed(iRow));
    // The shown time is not read back: a wrong text still finds the row.
    page.pModel->setData(page.pModel->index(iRow, 1), QStringLiteral("1999-01-01 00:00:00"));
    // From here on only statements caused by the click are counted.
    m_pRecorder->Clear();

    page.page.OnClickAction(page.ViewIndex(iRow, 9), CalyxGUIToolkit::OperationIcon1Role);
    // The page greys the row at once, without waiting for the log; the update in the table follows
    // from the worker and is polled for.
    QVERIFY(page.RowGreyed(iRow));
    QTRY_COMPARE(ProcessedInLog(kT0 + 1), 1);
    QCOMPARE(UpdateCount(*m_pRecorder), 1);
    // 0 and not -1: the neighbouring row is there and was left alone.
    QCOMPARE(ProcessedInLog(kT0 + 2), 0);

    // A click on the icon's role in another column does nothing.
    page.page.OnClickAction(page.ViewIndex(page.ModelRowOfTime(kT0 + 2), 0), CalyxGUIToolkit::OperationIcon1Role);
    QVERIFY(!page.RowGreyed(page.ModelRowOfTime(kT0 + 2)));
}

void TestCIDAlarmHistoryWidget::processSelectionOneUpdatePerRow()
{
    QVERIFY(CHistoryLogFixture::InsertGeneratedRows(6, kT0));
    CPage page;
    page.Search(kT0, kT0 + 10);
    m_pRecorder->Clear();
    QItemSelectionModel* pSelection = page.pView->selectionModel();
    // The times leave a gap at kT0 + 3, so the selection is not one continuous block.
    const QList<int64_t> times{kT0 + 1, kT0 + 2, kT0 + 4};
    for (const int64_t i64Time : times)
        pSelection->select(page.ViewIndex(page.ModelRowOfTime(i64Time), 0),
                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The button handles the rows selected in the view. Each of the three has to get its own
    // UPDATE, and the unselected row at kT0 + 5 none.
    page.Child<QPushButton>("pBatchBtn")->click();

    for (const int64_t i64Time : times)
        QVERIFY(page.RowGreyed(page.ModelRowOfTime(i64Time)));
    QVERIFY(!page.RowGreyed(page.ModelRowOfTime(kT0 + 5)));
    for (const int64_t i64Time : times)
        QTRY_COMPARE(ProcessedInLog(i64Time), 1);
    QCOMPARE(UpdateCount(*m_pRecorder), 3);
    QCOMPARE(ProcessedInLog(kT0 + 5), 0);
}

void TestCIDAlarmHistoryWidget::cidFilter_data()
{
    QTest::addColumn<bool>("bChooseAll");
    QTest::addColumn<int>("iRows");
    // Of 16 generated rows, 2 carry a code outside the catalogue.
    QTest::newRow("all codes") << true << 14;
    // An empty choice hides every row; it does not mean that the filter is off.
    QTest::newRow("no code") << false << 0;
}

void TestCIDAlarmHistoryWidget::cidFilter()
{
    QFETCH(bool, bChooseAll);
    QFETCH(int, iRows);
    QVERIFY(CHistoryLogFixture::InsertGeneratedRows(16, kT0));
    CPage page;
    page.Search(kT0, kT0 + 20);
    QCOMPARE(page.Text("pSumLabel"), QStringLiteral("16"));

    QString strTitle;
    WhenModal([&](QWidget* pModal) {
        auto* pDialog = qobject_cast<CAlarmSubscribeDlg*>(pModal);
        QVERIFY(pDialog != nullptr);
        strTitle = pDialog->GetTitle();
        // Categories 1 to 4 have a tab each, with the check box in column 0. Every item is set
        // explicitly, so the outcome does not depend on what was checked before.
        for (int iCategory = 1; iCategory <= 4; ++iCategory) {
            QStandardItemModel* pTab = pDialog->GetTabModel(iCategory);
            for (int iRow = 0; iRow < pTab->rowCount(); ++iRow)
                pTab->item(iRow, 0)->setCheckState(bChooseAll ? Qt::Checked : Qt::Unchecked);
        }
        pDialog->GetOKBtn()->click();
    });
    // Returns only after the handler above has pressed OK, so strTitle is filled and the filter
    // applied by the next line.
    page.Child<QPushButton>("pFilterBtn")->click();
    QCOMPARE(strTitle, QStringLiteral("Filter"));
    QCOMPARE(page.page.GetChosenCodes().size(), bChooseAll ? int(CatalogueCodes().size()) : 0);
    // RowCount covers all pages of the filtered view, while the row count of the view's model is
    // that of the shown page.
    QCOMPARE(page.pView->RowCount(), iRows);
    QCOMPARE(page.Text("pSumLabel"), QString::number(iRows));
    QCOMPARE(page.pModel->rowCount(), 16); // hidden, not removed
    // Column 3 holds the CID code. No code without a category may be left on the shown page.
    for (int i = 0; i < page.pView->model()->rowCount(); ++i)
        QVERIFY(GetCIDAlarmCategory(page.pView->model()->index(i, 3).data().toString().toInt()) != 0);

    // A resize keeps the filter, and so does the next search.
    page.page.resize(900, 500);
    QCOMPARE(page.pView->RowCount(), iRows);
    page.Search(kT0, kT0 + 20);
    QCOMPARE(page.pView->RowCount(), iRows);
}

void TestCIDAlarmHistoryWidget::sortByTypeUsesTheCategory()
{
    QVERIFY(CHistoryLogFixture::InsertGeneratedRows(16, kT0));
    CPage page;
    page.Search(kT0, kT0 + 20);
    page.pView->header()->setSortIndicator(0, Qt::AscendingOrder);
    const QAbstractItemModel* pFilter = page.pView->GetFilterProxy();
    QCOMPARE(pFilter->rowCount(), 16);
    // Neighbours may be equal, since 16 rows share only a few categories.
    for (int i = 1; i < pFilter->rowCount(); ++i)
        QVERIFY(pFilter->index(i - 1, 0).data(Qt::UserRole).toInt() <= pFilter->index(i, 0).data(Qt::UserRole).toInt());
    // By number: Alarm (1) before Exception (2), though "Alarm" < "Exception" < ... would differ for others.
    QCOMPARE(pFilter->index(0, 0).data(Qt::UserRole).toInt(), 0);
    // The first and last rows show that the data runs from 0, for codes without a category, up to
    // 4.
    QCOMPARE(pFilter->index(15, 0).data(Qt::UserRole).toInt(), 4);
    page.pView->header()->setSortIndicator(0, Qt::DescendingOrder);
    // Read from the page model this time, so the new order must have reached the shown page and
    // not just the filter proxy.
    QCOMPARE(page.pView->model()->index(0, 0).data(Qt::UserRole).toInt(), 4);
}

void TestCIDAlarmHistoryWidget::rowWithoutZoneOffersOnlyProcess()
{
    QVERIFY(CHistoryLogFixture::InsertGeneratedRows(20, kT0)); // row 19 has no zone and is not processed
    CPage page;
    page.Search(kT0, kT0 + 20);
    const int iRow = page.ModelRowOfTime(kT0 + 19);
    QCOMPARE(page.pModel->index(iRow, 5).data().toString(), QStringLiteral("-"));
    const QModelIndex miOperation = page.pModel->index(iRow, 9);
    // Icon 1 processes the row, icon 2 opens the preview and icon 3 the map. The last two need a
    // zone, so this row must not offer them.
    QVERIFY(miOperation.data(CalyxGUIToolkit::OperationIcon1Role).isValid());
    QVERIFY(!miOperation.data(CalyxGUIToolkit::OperationIcon2Role).isValid());
    QVERIFY(!miOperation.data(CalyxGUIToolkit::OperationIcon3Role).isValid());

    Tessarel::Simulation::ClearRecords();
    // Calls the slot with roles the row does not offer. It has to check the row itself: no notice,
    // no request for the map and no change to the row.
    page.page.OnClickAction(page.ViewIndex(iRow, 9), CalyxGUIToolkit::OperationIcon2Role);
    page.page.OnClickAction(page.ViewIndex(iRow, 9), CalyxGUIToolkit::OperationIcon3Role);
    QVERIFY(Notices().isEmpty());
    QVERIFY(Tessarel::Simulation::FrameRequests().isEmpty());
    QVERIFY(!page.RowGreyed(iRow));
}

void TestCIDAlarmHistoryWidget::previewChecks_data()
{
    QTest::addColumn<int>("iFlag");
    QTest::addColumn<QString>("strGUID");
    QTest::addColumn<int>("iZone");
    QTest::addColumn<QStringList>("notices");
    // With the preview off the rows that would give a notice give none: the
    // flag alone decides.
    QTest::newRow("preview off, unknown device") << 0 << "{OTHER}" << 2 << QStringList{};
    QTest::newRow("preview off, zone without a camera") << 0 << kHostGUID << 3 << QStringList{};
    QTest::newRow("preview on as any value but 0") << 7 << "{OTHER}" << 2 << QStringList{"No region found in groups."};
    QTest::newRow("unknown device") << 1 << "{OTHER}" << 2 << QStringList{"No region found in groups."};
    QTest::newRow("zone the device lacks") << 1 << kHostGUID << 12 << QStringList{"No region found in groups."};
    // The two adjacent literals join into one string, so a single notice is expected here, not
    // two.
    QTest::newRow("zone without a camera")
        << 1 << kHostGUID << 3
        << QStringList{"It has not config the trigger camera!"
                       "Please config the trigger camera in the Event Management!"};
    QTest::newRow("zone with a camera") << 1 << kHostGUID << 2 << QStringList{};
}

void TestCIDAlarmHistoryWidget::previewChecks()
{
    QFETCH(int, iFlag);
    QFETCH(QString, strGUID);
    QFETCH(int, iZone);
    QFETCH(QStringList, notices);
    QVERIFY(CHistoryLogFixture::Insert(ProcessAlarmLogRecord(-1, kT0, strGUID.toStdString(), "192.0.2.1", "Panel",
                                                             "1103", 1, "", iZone, 0, 1, 1, false)));
    CPage page;
    page.Search(kT0, kT0);
    // Drops whatever the search recorded, so the list compared below comes from the click alone.
    Tessarel::Simulation::ClearRecords();
    PluginStateHolder::Instance()->SetLinkPreviewFlag(iFlag);
    page.page.OnClickAction(page.ViewIndex(0, 9), CalyxGUIToolkit::OperationIcon2Role);
    QCOMPARE(NoticeTexts(), notices);
    // A preview does not mark the alarm as processed, whether it succeeds or not.
    QVERIFY(!page.RowGreyed(0));
}

void TestCIDAlarmHistoryWidget::mapShowsTheZone()
{
    // Zone 5 has no camera in the test site, which the map does not need.
    QVERIFY(CHistoryLogFixture::Insert(
        ProcessAlarmLogRecord(-1, kT0, kHostGUID, "192.0.2.1", "Panel", "1103", 1, "", 5, 0, 1, 1, false)));
    CPage page;
    page.Search(kT0, kT0);
    Tessarel::Simulation::ClearRecords();
    page.page.OnClickAction(page.ViewIndex(0, 9), CalyxGUIToolkit::OperationIcon3Role);
    const QList<Tessarel::Simulation::FrameRequest> requests = Tessarel::Simulation::FrameRequests();
    // One click makes exactly one request. It carries the device GUID and the zone number of the
    // row, 5, without any shift.
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.at(0).strFrom, QStringLiteral("KorvanePlugin"));
    QCOMPARE(requests.at(0).strPlugin, QStringLiteral("AtlasorPlugin"));
    QCOMPARE(requests.at(0).strFrame, QStringLiteral("AtlasorPlugin"));
    QCOMPARE(requests.at(0).strGUID, std::string(kHostGUID));
    QCOMPARE(requests.at(0).iZone, 5);
    QCOMPARE(requests.at(0).bFlag, false);
}

void TestCIDAlarmHistoryWidget::cancelStopsTheSearch()
{
    // A log this large keeps the search running long enough for its dialog to come up and be
    // cancelled.
    QVERIFY(CHistoryLogFixture::InsertGeneratedRows(100001, kT0));
    CPage page;
    // Starts as false, so the test also fails if the dialog never appeared.
    bool bCancelable = false;
    WhenModal([&](QWidget* pModal) {
        auto* pDialog = qobject_cast<CalyxGUIToolkit::CChaseDialog*>(pModal);
        QVERIFY(pDialog != nullptr);
        bCancelable = pDialog->IsCancelable();
        QCOMPARE(pDialog->GetText(), QStringLiteral("Processing..."));
        pDialog->findChild<QPushButton*>("m_pCancelBtn")->click();
    });
    page.Search(kT0, kT0 + 100001);
    QVERIFY(bCancelable);
    QVERIFY(page.page.findChildren<CalyxGUIToolkit::CChaseDialog*>().isEmpty());
    // The stopped search still reports: the rows it built, or that it found none.
    QTRY_VERIFY(page.pModel->rowCount() > 0 || LastNotice() == QStringLiteral("No matched result found."));
    // The cancel can land at any point of the search, so any number of rows up to the limit is
    // accepted; the sum label must agree with whatever was built.
    QVERIFY(page.pModel->rowCount() <= 100000);
    QCOMPARE(page.Text("pSumLabel"), QString::number(page.pModel->rowCount()));

    // The page is free again: the next search runs.
    page.Search(kT0, kT0 + 9);
    QCOMPARE(page.pModel->rowCount(), 10);
}

void TestCIDAlarmHistoryWidget::screenshotOfSeveralPages()
{
    // The module's frame as the host shows it, with its style sheet, on the History tab.
    QVERIFY(CHistoryLogFixture::InsertGeneratedRows(450, kT0, 60));
    // Inside a window of its own, as the host puts it (which also polishes it
    // again with its final sheet). The window goes last.
    QWidget window;
    CKorvaneUI ui;
    QWidget* pFrame = ui.GetAbstractWidget()->GetWidget();
    auto* pLayout = new QVBoxLayout(&window);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(pFrame);
    window.resize(1280, 720);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Tab 1 is the History tab.
    pFrame->findChild<QTabWidget*>()->setCurrentIndex(1);
    auto* pPage = pFrame->findChild<CCIDAlarmHistoryWidget*>();
    QVERIFY(pPage != nullptr);
    pPage->findChild<QDateTimeEdit*>("pStartTime")->setDateTime(QDateTime::fromSecsSinceEpoch(kT0));
    // The last row is at kT0 + 449 * 60, so the range takes in all 450.
    pPage->findChild<QDateTimeEdit*>("pEndTime")->setDateTime(QDateTime::fromSecsSinceEpoch(kT0 + 450 * 60));
    pPage->findChild<QPushButton*>("pSearchBtn")->click();
    // Lets pending events run before the sizes of the view are measured.
    QCoreApplication::processEvents();

    CMutiPageWidget* pNavigator = pPage->GetNavigator();
    QCOMPARE(pNavigator->GetTotal(), 450);
    // There must be more than one page, or the Next button below would have nowhere to go.
    QVERIFY(pNavigator->GetPageCount() > 1);
    CFilterTreeViewEx* pView = pNavigator->GetTreeView();
    // Adaptive paging: a page fills the view without a scroll bar.
    QVERIFY(pView->model()->rowCount() * pView->GetRowHeight() <= pView->viewport()->height());
    QVERIFY(!pView->verticalScrollBar()->isVisible());
    pNavigator->findChild<QPushButton*>("pNextBtn")->click();
    QCOMPARE(pNavigator->GetCurrentPage(), 2);

    // The picture is written only when the variable names a directory; otherwise the test ends
    // with the layout checks.
    const QString strDir = qEnvironmentVariable("KORVANE_SCREENSHOT_DIR");
    if (!strDir.isEmpty())
        QVERIFY(window.grab().save(QDir(strDir).filePath(QStringLiteral("history-search.png")), "PNG"));
    // Adding the frame to the layout made it a child of the window. It is taken out again so that
    // it has one owner when both objects are destroyed.
    pLayout->removeWidget(pFrame);
    pFrame->setParent(nullptr); // the UI object deletes it
}

QTEST_MAIN(TestCIDAlarmHistoryWidget)
#include "tst_CIDAlarmHistoryWidget.moc"
