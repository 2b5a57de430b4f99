/*
 * Drives the current-alarm page from outside: alarms are emitted through the live test support,
 * then the cases read the page's model, its filtering proxy, its four check boxes and the
 * database. One database and one statement recorder serve the whole run, so log rows and
 * subscriptions outlive a case, while simulation records, the preview flag and recorded statements
 * are reset before it. Cases that look up a log row by time therefore pick alarm times of their
 * own. Modal dialogs are operated by a zero timer armed before the call that opens them.
 */
#include <LiveTestSupport.h>

#include "PluginStateHolder.h"
#include "ui/AlarmHostPreview.h"
#include "ui/AlarmSubscribeDlg.h"
#include "ui/CurrentAlarmShowModel.h"
#include "ui/CurrentAlarmShowWidget.h"

#include <calyxguitoolkit/TableDelegate.h>
#include <calyxguitoolkit/TableView.h>
#include <ui/StreamPlayWindow.h>
#include <tabulon/Simulation.h>
#include <tessarel/Simulation.h>

#include <QApplication>
#include <QDesktopWidget>
#include <QCheckBox>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTimer>
#include <QtTest>

#include <cstdlib>
#include <ctime>

using namespace KorvanePlugin;
using namespace CalyxGUIToolkit;
using LiveTest::Alarm;
using M = CCurrentAlarmShowModel;
namespace Sim = Tessarel::Simulation;

namespace {

// 2023-10-29 in Berlin: 02:30 comes twice, first in summer time, then in winter time.
constexpr int64_t kFirst0230 = 1698539400;  // 00:30 UTC, CEST
// 3600 seconds after kFirst0230, yet the local text is the same. Only the epoch value tells the
// two alarms apart.
constexpr int64_t kSecond0230 = 1698543000; // 01:30 UTC, CET

// The default region 2 is the zone that has no trigger camera in the preview cases. Most cases
// never look at the zone, so they leave it alone.
Alarm CodeAt(const char* pszCode, int64_t i64Time, unsigned int uRegion = 2)
{
    Alarm alarm;
    alarm.strCode = pszCode;
    alarm.i64Time = i64Time;
    alarm.uRegion = uRegion;
    return alarm;
}

// Reads through the proxy, so the list holds the filtered rows from top to bottom, newest alarm
// first when the times differ. Rows the filter hides are missing here though the source model
// still has them.
QStringList VisibleCodes(const CCurrentAlarmShowWidget& page)
{
    QStringList codes;
    const QSortFilterProxyModel* pProxy = page.GetProxyModel();
    for (int i = 0; i < pProxy->rowCount(); ++i)
        codes << pProxy->index(i, M::ColumnCIDCode).data().toString();
    return codes;
}

// Check boxes are numbered from 1, in the order Alarm, Exception, Recover, Operation. Index 0 of
// the returned list is therefore box 1.
QStringList BoxTexts(const CCurrentAlarmShowWidget& page)
{
    QStringList texts;
    for (int i = 1; i <= 4; ++i)
        texts << page.GetCheckBox(i)->text();
    return texts;
}

// Counts processed log rows of one exact second. The text is built in UTC because local text would
// be ambiguous: kFirst0230 becomes 00:30:00 and kSecond0230 becomes 01:30:00, while both read
// 02:30:00 in Berlin. The result is a count, so a time used by two cases would give 2.
int64_t ProcessedAt(int64_t i64Time)
{
    const QString strTime = QDateTime::fromSecsSinceEpoch(i64Time, Qt::UTC).toString("yyyy-MM-dd hh:mm:ss");
    return LiveTest::LoggedRows("IsProcessed = 1 AND OccurTime = '" + strTime.toStdString() + "'");
}

// Counts recorded statements that begin with the update of the process log. Searching backwards
// from position 0 can match only at the start, so a statement that merely contains the words
// further on is not counted.
int UpdateStatements(const Tabulon::Simulation::StatementRecorder& recorder)
{
    int iCount = 0;
    for (const std::string& sql : recorder.Statements())
        iCount += sql.rfind("UPDATE ProcessAlarmLog", 0) == 0 ? 1 : 0;
    return iCount;
}

// Where each preview dialog is when it is shown.
class CPreviewShowRecorder : public QObject
{
public:
    // The filter sits on the application because the dialog does not exist yet when recording
    // starts; a filter on the dialog could be set only after its first show.
    CPreviewShowRecorder() { qApp->installEventFilter(this); }
    ~CPreviewShowRecorder() override { qApp->removeEventFilter(this); }

    QVector<QRect> m_vecShown;

protected:
    // An application filter runs before the watched object handles the event, so the geometry
    // stored is the one the dialog has as it appears, before later code could move it. Returning
    // false lets the event go on to its receiver, so recording changes nothing.
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Show) {
            if (auto* pPreview = qobject_cast<CAlarmHostPreview*>(pWatched))
                m_vecShown.append(pPreview->geometry());
        }
        return false;
    }
};

} // namespace

// Qt Test runs initTestCase once, then init before each case and again before each data row, and
// cleanupTestCase at the end. A slot ending in _data fills the table for the slot of the same
// name.
class TestCurrentAlarmShowWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void formAndColumns();
    void checkBoxesCountListedRows();
    void filterFollowsTheBoxes_data();
    void filterFollowsTheBoxes();
    void processingUsesTheExactAlarmTime();
    void processIconClickedInTheView();
    void batchIsProcessedBottomUp();
    void iconsActOnlyInTheOperationColumn_data();
    void iconsActOnlyInTheOperationColumn();
    void previewChecksRegionAndCameras_data();
    void previewChecksRegionAndCameras();
    void previewOpensOneCentredDialogAndReusesIt();
    void subscriptionDialogOKSavesAndFilters();
    void subscriptionDialogCancelChangesNothing();

private:
    KorvaneTest::CAlarmDbFixture m_db;
    // Declared after the database fixture, so it is destroyed first.
    std::unique_ptr<Tabulon::Simulation::StatementRecorder> m_pRecorder;
};

void TestCurrentAlarmShowWidget::initTestCase()
{
    // The recorder exists before the live environment starts. Whatever it collects during the
    // start is dropped by the first init.
    m_pRecorder = std::make_unique<Tabulon::Simulation::StatementRecorder>();
    QVERIFY(LiveTest::Start(m_db));
}

void TestCurrentAlarmShowWidget::cleanupTestCase()
{
    LiveTest::Stop();
}

// Brings back the state that cases change or count: notices and frame requests are emptied, and
// the preview flag returns to 1 after cases that set 0 or 7. Log rows and subscriptions are not
// reset here.
void TestCurrentAlarmShowWidget::init()
{
    Sim::ClearRecords();
    PluginStateHolder::Instance()->SetLinkPreviewFlag(1);
    // The worker round comes before the recorder is cleared, so statements that run during it are
    // not counted against the coming case.
    QVERIFY(KorvaneTest::RunOnWorker());
    m_pRecorder->Clear();
}

void TestCurrentAlarmShowWidget::formAndColumns()
{
    CCurrentAlarmShowWidget page;
    // Before the first alarm the boxes show bare names; the count in brackets appears once alarms
    // are listed.
    QCOMPARE(BoxTexts(page), (QStringList{"Alarm", "Exception", "Recover", "Operation"}));
    for (int i = 1; i <= 4; ++i)
        QVERIFY(page.GetCheckBox(i)->isChecked());
    QVERIFY(page.GetCheckBox(1)->styleSheet().contains(":/CalyxDesk/Korvane/Images/Korvane/Alarm_Sel_Hover.png"));
    QVERIFY(page.GetCheckBox(4)->styleSheet().contains("Operation_Unselected.png"));
    QCOMPARE(page.findChild<QPushButton*>("m_pBtnConfig")->text(), QStringLiteral("Config"));
    QCOMPARE(page.findChild<QPushButton*>("m_pBtnBatch")->text(), QStringLiteral("Batch"));

    CTableView* pView = page.GetView();
    QCOMPARE(pView->model(), page.GetProxyModel());
    // Indexed by column number. The entries of the two hidden columns and of the last one are not
    // compared, but they must stay so that the others keep their index.
    const int widths[] = {50, 130, 100, 100, 70, 120, 90, 60, 160, 220, 90};
    for (int i = 0; i < M::ColumnCount; ++i) {
        // Both columns stay in the model and the proxy, so code can still read them by column
        // number; only the view hides them.
        const bool bHidden = i == M::ColumnDeviceIP || i == M::ColumnEventType;
        QCOMPARE(pView->isColumnHidden(i), bHidden);
        if (!bHidden && i != M::ColumnCount - 1) // the last section stretches
            QCOMPARE(pView->columnWidth(i), widths[i]);
    }
    auto* pDelegate = qobject_cast<CTableDelegate*>(pView->itemDelegate());
    QVERIFY(pDelegate != nullptr);
    QCOMPARE(pDelegate->GetIconSpacing(), 10);
    QCOMPARE(pView->selectionMode(), QAbstractItemView::ExtendedSelection);
}

void TestCurrentAlarmShowWidget::checkBoxesCountListedRows()
{
    // The page must exist before the alarms are emitted, since the model is filled by what arrives
    // while it lives.
    CCurrentAlarmShowWidget page;
    for (const char* pszCode : {"1103", "1110", "1301", "3110", "1401", "1408", "9999"})
        LiveTest::Emit(CodeAt(pszCode, LiveTest::kT0));
    // The source model takes all seven alarms, including the two that belong to no box. The
    // counters add up to 2 + 1 + 1 + 1 = 5, which is also the number of rows the proxy lets
    // through.
    QCOMPARE(page.GetModel()->rowCount(), 7);
    QCOMPARE(BoxTexts(page), (QStringList{"Alarm(2)", "Exception(1)", "Recover(1)", "Operation(1)"}));
    // Category 0 occupies the model, is never shown and never counted.
    QCOMPARE(page.GetProxyModel()->rowCount(), 5);
    QVERIFY(!VisibleCodes(page).contains("1408"));
    QVERIFY(!VisibleCodes(page).contains("9999"));
}

// The expected lists are in view order, newest first. The alarms go out as 1103, 1408, 1301, 3110,
// 1401 with rising times, so the list reads backwards; 1408 is in no row because no box covers it.
void TestCurrentAlarmShowWidget::filterFollowsTheBoxes_data()
{
    QTest::addColumn<QList<bool>>("checked"); // Alarm, Exception, Recover, Operation
    QTest::addColumn<QStringList>("visible");
    QTest::newRow("all") << QList<bool>{true, true, true, true} << QStringList{"1401", "3110", "1301", "1103"};
    QTest::newRow("none") << QList<bool>{false, false, false, false} << QStringList{};
    QTest::newRow("only alarm") << QList<bool>{true, false, false, false} << QStringList{"1103"};
    QTest::newRow("exception and operation") << QList<bool>{false, true, false, true} << QStringList{"1401", "1301"};
}

void TestCurrentAlarmShowWidget::filterFollowsTheBoxes()
{
    QFETCH(QList<bool>, checked);
    QFETCH(QStringList, visible);
    CCurrentAlarmShowWidget page;
    // Each alarm gets a later second than the one before, which makes the sort order certain.
    int64_t t = LiveTest::kT0;
    for (const char* pszCode : {"1103", "1408", "1301", "3110", "1401"})
        LiveTest::Emit(CodeAt(pszCode, ++t));
    // Everything off first, then the wanted boxes on: both directions count.
    for (int i = 1; i <= 4; ++i)
        page.GetCheckBox(i)->setChecked(false);
    // With every box off nothing may remain. This also proves that the rows expected next come
    // from switching boxes on and are not left over from the start.
    QCOMPARE(page.GetProxyModel()->rowCount(), 0);
    for (int i = 1; i <= 4; ++i)
        page.GetCheckBox(i)->setChecked(checked.at(i - 1));
    QCOMPARE(VisibleCodes(page), visible);
    // A later alarm follows the same filter.
    LiveTest::Emit(CodeAt("1110", ++t));
    // 1110 belongs to the first box, so it must show exactly when Alarm is checked. In the row
    // with exception and operation it has to stay hidden.
    QCOMPARE(VisibleCodes(page).contains("1110"), checked.at(0));
}

// Processing must find the log row by the stored epoch second and not by the displayed time. Two
// alarms an hour apart share one local text, and each has to be processed alone.
void TestCurrentAlarmShowWidget::processingUsesTheExactAlarmTime()
{
    CCurrentAlarmShowWidget page;
    LiveTest::Emit(CodeAt("1103", kFirst0230));
    LiveTest::Emit(CodeAt("1103", kSecond0230));
    M* pModel = page.GetModel();
    // One display text for two moments.
    QCOMPARE(pModel->index(0, M::ColumnAlarmTime).data().toString(), QStringLiteral("2023-10-29 02:30:00"));
    // Equal texts are the premise of this case. If the process ran in a zone without the clock
    // change, the texts would differ and the case would prove nothing.
    QCOMPARE(pModel->index(1, M::ColumnAlarmTime).data().toString(), QStringLiteral("2023-10-29 02:30:00"));
    QCOMPARE(page.GetCheckBox(1)->text(), QStringLiteral("Alarm(2)"));

    // Row 1 is the earlier alarm (summer time).
    page.ProcessAlarmRow(pModel->index(1, 0));
    // The log row of the summer alarm is marked and the winter one is untouched. ProcessAlarmRow
    // takes an index of the source model, whereas OnClickAction takes one of the proxy.
    QCOMPARE(ProcessedAt(kFirst0230), int64_t(1));
    QCOMPARE(ProcessedAt(kSecond0230), int64_t(0));
    // One processed row costs one update statement; the recorder was cleared in init and emitting
    // the alarms adds none of this kind.
    QCOMPARE(UpdateStatements(*m_pRecorder), 1);
    QCOMPARE(pModel->rowCount(), 1);
    // The display role gives only the ambiguous text. ValueRole carries the epoch seconds, which
    // show that the row still listed is the later alarm.
    QCOMPARE(pModel->index(0, M::ColumnAlarmTime).data(M::ValueRole).toLongLong(), kSecond0230);
    QCOMPARE(page.GetCheckBox(1)->text(), QStringLiteral("Alarm(1)"));
    // Whichever moment a text parse would pick, one of the two steps tells.
    page.ProcessAlarmRow(pModel->index(0, 0));
    QCOMPARE(ProcessedAt(kSecond0230), int64_t(1));
    // A counter that has been in use goes down to (0); it does not return to the bare name of a
    // new page.
    QCOMPARE(page.GetCheckBox(1)->text(), QStringLiteral("Alarm(0)"));

    // Category 0 rows change no counter.
    LiveTest::Emit(CodeAt("1408", LiveTest::kT0));
    // Taken after the 1408 alarm has arrived, so the comparison covers only what processing does
    // to the texts.
    const QStringList before = BoxTexts(page);
    page.ProcessAlarmRow(pModel->index(0, 0));
    QCOMPARE(BoxTexts(page), before);
    // The row leaves the model like any other, although the proxy never showed it.
    QCOMPARE(pModel->rowCount(), 0);
}

// Goes the whole way from a mouse click through the delegate and the proxy to the database, where
// other cases call the page's methods directly.
void TestCurrentAlarmShowWidget::processIconClickedInTheView()
{
    CCurrentAlarmShowWidget page;
    // The fixed widths checked in formAndColumns add up to 1100 before the last column, hidden
    // ones included. At 1200 every column therefore starts inside the view and the icon can be hit
    // without scrolling.
    page.resize(1200, 400);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // 60 seconds after kT0 is a time no other case uses, so the count of processed rows below can
    // be exactly 1.
    LiveTest::Emit(CodeAt("1110", LiveTest::kT0 + 60));
    CTableView* pView = page.GetView();
    const QModelIndex cell = page.GetProxyModel()->index(0, M::ColumnOperation);
    auto* pDelegate = qobject_cast<CTableDelegate*>(pView->itemDelegate());
    // The process icon is the first rectangle. visualRect works in viewport coordinates, which is
    // why the click goes to the viewport and not to the view itself.
    const QRect rcProcess = pDelegate->OperationIconRects(pView->visualRect(cell), cell).at(0);
    QVERIFY(!rcProcess.isNull());
    QTest::mouseClick(pView->viewport(), Qt::LeftButton, Qt::NoModifier, rcProcess.center());
    QCOMPARE(page.GetModel()->rowCount(), 0);
    QCOMPARE(ProcessedAt(LiveTest::kT0 + 60), int64_t(1));
    QCOMPARE(page.GetCheckBox(1)->text(), QStringLiteral("Alarm(0)"));
}

// Removing a row moves up those below it. Working from the bottom keeps the remaining row numbers
// valid: after row 4 goes, rows 2 and 1 are still where they were. From the top, removing row 1
// would turn row 2 into 1 and row 4 into 3.
void TestCurrentAlarmShowWidget::batchIsProcessedBottomUp()
{
    CCurrentAlarmShowWidget page;
    for (int i = 0; i < 6; ++i)
        LiveTest::Emit(CodeAt("1301", LiveTest::kT0 + 100 + i));
    CTableView* pView = page.GetView();
    QItemSelection selection;
    // The rows are selected out of order on purpose, neither rising nor falling, so the order of
    // removal cannot simply follow the selection.
    for (int iRow : {4, 1, 2})
        selection.select(page.GetProxyModel()->index(iRow, 0), page.GetProxyModel()->index(iRow, M::ColumnCount - 1));
    pView->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    // The signal carries parent, first row and last row. Argument 1, read below, is the first row
    // removed.
    QSignalSpy removed(page.GetModel(), &QAbstractItemModel::rowsAboutToBeRemoved);
    m_pRecorder->Clear();

    QTest::mouseClick(page.findChild<QPushButton*>("m_pBtnBatch"), Qt::LeftButton);

    // Three separate removals of one row each; neighbouring rows 1 and 2 are not merged into one
    // signal.
    QCOMPARE(removed.count(), 3);
    QCOMPARE(removed.at(0).at(1).toInt(), 4);
    QCOMPARE(removed.at(1).at(1).toInt(), 2);
    QCOMPARE(removed.at(2).at(1).toInt(), 1);
    QCOMPARE(page.GetCheckBox(2)->text(), QStringLiteral("Exception(3)"));
    // Lets the worker take its turn before its statements are counted.
    QVERIFY(KorvaneTest::RunOnWorker());
    QCOMPARE(UpdateStatements(*m_pRecorder), 3);
    // Rows 1, 2, 4 were the alarms at +104, +103, +101 (newest first).
    for (int i = 0; i < 6; ++i)
        QCOMPARE(ProcessedAt(LiveTest::kT0 + 100 + i), int64_t(i == 1 || i == 3 || i == 4 ? 1 : 0));
}

// Icon 1 processes the alarm, icon 2 previews and icon 3 opens the map. A region of uint(-1) means
// the alarm has no zone: it can still be processed, but map and preview then do nothing.
void TestCurrentAlarmShowWidget::iconsActOnlyInTheOperationColumn_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("role");
    QTest::addColumn<uint>("region");
    QTest::addColumn<bool>("processed");
    QTest::addColumn<bool>("map");
    QTest::newRow("process") << int(M::ColumnOperation) << int(OperationIcon1Role) << 1u << true << false;
    QTest::newRow("map") << int(M::ColumnOperation) << int(OperationIcon3Role) << 1u << false << true;
    QTest::newRow("process in the type column") << int(M::ColumnType) << int(OperationIcon1Role) << 1u << false << false;
    QTest::newRow("map in the zone column") << int(M::ColumnZone) << int(OperationIcon3Role) << 1u << false << false;
    QTest::newRow("no zone: process") << int(M::ColumnOperation) << int(OperationIcon1Role) << uint(-1) << true << false;
    QTest::newRow("no zone: map") << int(M::ColumnOperation) << int(OperationIcon3Role) << uint(-1) << false << false;
    QTest::newRow("no zone: preview") << int(M::ColumnOperation) << int(OperationIcon2Role) << uint(-1) << false
                                      << false;
}

void TestCurrentAlarmShowWidget::iconsActOnlyInTheOperationColumn()
{
    QFETCH(int, column);
    QFETCH(int, role);
    QFETCH(uint, region);
    QFETCH(bool, processed);
    QFETCH(bool, map);
    // Static, because the function runs again for each data row. The seven rows use kT0 + 201 to
    // kT0 + 207, so a row processed earlier is never counted again.
    static int64_t s_i64Time = LiveTest::kT0 + 200; // a log row of its own per case
    const int64_t i64Time = ++s_i64Time;
    CCurrentAlarmShowWidget page;
    LiveTest::Emit(CodeAt("1110", i64Time, region));
    page.OnClickAction(page.GetProxyModel()->index(0, column), static_cast<CItemDataRole>(role));
    QCOMPARE(page.GetModel()->rowCount(), processed ? 0 : 1);
    QCOMPARE(ProcessedAt(i64Time), int64_t(processed ? 1 : 0));
    const QList<Sim::FrameRequest> frames = Sim::FrameRequests();
    // A map click sends exactly one frame request; any other click must send none.
    QCOMPARE(frames.size(), map ? 1 : 0);
    if (map) {
        QCOMPARE(frames.at(0).strFrom, QStringLiteral("KorvanePlugin"));
        QCOMPARE(frames.at(0).strPlugin, QStringLiteral("AtlasorPlugin"));
        QCOMPARE(frames.at(0).strFrame, QStringLiteral("AtlasorPlugin"));
        QCOMPARE(frames.at(0).strGUID, std::string(LiveTest::kHostGUID));
        QCOMPARE(frames.at(0).iZone, int(region));
        QVERIFY(!frames.at(0).bFlag);
    }
    // Nothing here may raise a notice, not even the preview of an alarm without a zone, which is
    // ignored silently.
    QVERIFY(Sim::Notices().isEmpty());
    // An index of no model maps to nothing.
    page.OnClickAction(QModelIndex(), OperationIcon1Role);
}

void TestCurrentAlarmShowWidget::previewChecksRegionAndCameras_data()
{
    QTest::addColumn<int>("flag");
    QTest::addColumn<uint>("region");
    QTest::addColumn<QString>("notice"); // empty: none
    // With the preview off the zones that would give a notice give none: the
    // flag alone decides.
    QTest::newRow("preview off, zone without cameras") << 0 << 2u << "";
    // Zone 9 would give the missing-region notice with the preview on, so silence here shows that
    // the flag is tested before the zone is looked up.
    QTest::newRow("preview off, zone the host does not have") << 0 << 9u << "";
    QTest::newRow("preview on as any value but 0")
        << 7 << 2u << "It has not config the trigger camera!Please config the trigger camera in the Event Management!";
    QTest::newRow("zone with a camera") << 1 << 1u << "";
    QTest::newRow("zone without cameras")
        << 1 << 2u << "It has not config the trigger camera!Please config the trigger camera in the Event Management!";
    QTest::newRow("zone the host does not have") << 1 << 9u << "No region found in groups.";
}

void TestCurrentAlarmShowWidget::previewChecksRegionAndCameras()
{
    QFETCH(int, flag);
    QFETCH(uint, region);
    QFETCH(QString, notice);
    // Set before the click; init puts it back to 1 for the next row.
    PluginStateHolder::Instance()->SetLinkPreviewFlag(flag);
    CCurrentAlarmShowWidget page;
    LiveTest::Emit(CodeAt("1110", LiveTest::kT0, region));
    page.OnClickAction(page.GetProxyModel()->index(0, M::ColumnOperation), OperationIcon2Role);
    const QList<Sim::Notice> notices = Sim::Notices();
    QCOMPARE(notices.size(), notice.isEmpty() ? 0 : 1);
    if (!notice.isEmpty()) {
        QCOMPARE(notices.at(0).kind, Sim::NoticeKind::RightBottom);
        QCOMPARE(notices.at(0).strText, notice);
        QCOMPARE(notices.at(0).pParent.data(), &page);
    }
    QCOMPARE(page.GetModel()->rowCount(), 1); // a preview processes nothing
    // Of the six rows only the zone with a camera meets both conditions. In the others the page
    // must not even have created a dialog.
    const bool bOpens = flag != 0 && notice.isEmpty();
    QCOMPARE(page.PreviewDialog() != nullptr, bOpens);
    if (bOpens)
        QVERIFY(page.PreviewDialog()->isVisible());
}

void TestCurrentAlarmShowWidget::previewOpensOneCentredDialogAndReusesIt()
{
    PluginStateHolder::Instance()->SetLinkPreviewFlag(1);
    CCurrentAlarmShowWidget page;
    LiveTest::Emit(CodeAt("1110", LiveTest::kT0, 1));
    const QModelIndex miIcon = page.GetProxyModel()->index(0, M::ColumnOperation);
    // Must exist before the first click, or the first show would be missed.
    CPreviewShowRecorder shows;
    page.OnClickAction(miIcon, OperationIcon2Role);
    CAlarmHostPreview* pPreview = page.PreviewDialog();
    QVERIFY(pPreview);
    // Shown once, already at its size and place: it does not jump.
    QCOMPARE(shows.m_vecShown.size(), 1);
    QCOMPARE(shows.m_vecShown.at(0), pPreview->geometry());
    QCOMPARE(pPreview->parent(), &page);
    QVERIFY(pPreview->isVisible());
    QCOMPARE(pPreview->size(), QSize(CAlarmHostPreview::kNormalWidth, CAlarmHostPreview::kNormalHeight));
    const QRect rcScreen = QApplication::desktop()->screenGeometry(&page);
    // Halving forgives a rounding difference of one pixel when both values fall into the same
    // pair: 958 and 959 both give 479.
    QCOMPARE(pPreview->geometry().center().x() / 2, rcScreen.center().x() / 2);
    QCOMPARE(pPreview->geometry().center().y() / 2, rcScreen.center().y() / 2);
    QCOMPARE(pPreview->GetStartTime(), LiveTest::kT0);
    // The preview covers five seconds from the alarm, and its play time is the start.
    QCOMPARE(pPreview->GetEndTime(), LiveTest::kT0 + 5);
    QCOMPARE(pPreview->GetPlayTime(), LiveTest::kT0);
    QCOMPARE(pPreview->TileCameraID(0), 1);
    // The stream starts some time after the click, so this polls for up to ten seconds and goes on
    // as soon as the picture is live.
    QTRY_VERIFY_WITH_TIMEOUT(pPreview->Tile(0)->IsLiveViewStreaming(), 10000);

    pPreview->close();
    // Checked without waiting: closing has to stop the panes before it returns.
    QVERIFY(!pPreview->IsAnyPaneRunning());
    page.OnClickAction(miIcon, OperationIcon2Role);
    // Closing only hides the dialog. The same object is shown again, so the page never gathers a
    // second one.
    QCOMPARE(page.PreviewDialog(), pPreview);
    QCOMPARE(page.findChildren<CAlarmHostPreview*>().size(), 1);
    QVERIFY(pPreview->isVisible());
    QCOMPARE(shows.m_vecShown.size(), 2);
    QCOMPARE(shows.m_vecShown.at(1), pPreview->geometry());
    QTRY_VERIFY_WITH_TIMEOUT(pPreview->Tile(0)->IsLiveViewStreaming(), 10000);
}

void TestCurrentAlarmShowWidget::subscriptionDialogOKSavesAndFilters()
{
    CCurrentAlarmShowWidget page;
    LiveTest::Emit(CodeAt("1103", LiveTest::kT0));
    QString strTitle;
    // Opening the dialog blocks until it is closed, so the clicks must be queued beforehand. The
    // timer fires inside the dialog's own event loop, where it is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* pDlg = qobject_cast<CAlarmSubscribeDlg*>(QApplication::activeModalWidget());
        QVERIFY(pDlg != nullptr);
        strTitle = pDlg->GetTitle();
        QStandardItemModel* pAlarms = pDlg->GetTabModel(CIDReportFilter::CategoryAlarm);
        // The item data at this role holds the numeric code. It is checked first so that the box
        // being cleared surely belongs to 1103.
        QCOMPARE(pAlarms->item(0)->data(Qt::UserRole + 1).toInt(), 1103);
        pAlarms->item(0)->setCheckState(Qt::Unchecked);
        QTest::mouseClick(pDlg->GetOKBtn(), Qt::LeftButton);
    });
    QVERIFY(KorvaneTest::RunOnWorker());
    // Cleared right before the dialog opens, so the statements compared afterwards are those of
    // this save alone.
    m_pRecorder->Clear();
    page.OnConfigBtnClicked();
    QCOMPARE(strTitle, QStringLiteral("Subscribe"));

    // Saved: one update inside the save's transaction.
    const std::vector<std::string> sql = m_pRecorder->Statements();
    // Changing one box gives one update, not one for each code in the lists.
    QCOMPARE(KorvaneTest::StatementShape(sql), std::string("B U C"));
    QCOMPARE(KorvaneTest::CAlarmDbFixture::QueryInt("SELECT OrderStatus FROM AlarmSubscription WHERE CIDCode = '1103'"),
             int64_t(0));
    QCOMPARE(KorvaneTest::CAlarmDbFixture::QueryInt("SELECT OrderStatus FROM AlarmSubscription WHERE CIDCode = '1110'"),
             int64_t(1));
    // Listed rows stay; new alarms of the code are logged, not listed.
    const int64_t iLogged = LiveTest::LoggedRows();
    LiveTest::Emit(CodeAt("1103", LiveTest::kT0 + 1));
    QCOMPARE(LiveTest::LoggedRows(), iLogged + 1);
    QCOMPARE(page.GetModel()->rowCount(), 1);

    // A new page loads the saved choice.
    CCurrentAlarmShowWidget second;
    const auto& items = second.GetSubscriptionItems();
    const auto it = std::find_if(items.begin(), items.end(), [](const AlarmSubscriptionItem& i) { return i.m_iCIDCode == 1103; });
    QVERIFY(it != items.end());
    QVERIFY(!it->m_bSubscribed);
    // The saved choice must reach both the item list and the model's filter; the list alone would
    // not keep the code out of the table.
    QVERIFY(second.GetModel()->IsFilteredCIDCode("1103"));

    // Back to subscribed for the other cases.
    QTimer::singleShot(0, [] {
        auto* pDlg = qobject_cast<CAlarmSubscribeDlg*>(QApplication::activeModalWidget());
        QVERIFY(pDlg != nullptr);
        pDlg->GetTabModel(CIDReportFilter::CategoryAlarm)->item(0)->setCheckState(Qt::Checked);
        pDlg->OnOKBtnClicked();
    });
    // Subscriptions live in the database and init does not restore them, so an unsubscribed 1103
    // would be filtered out of every page created later.
    second.OnConfigBtnClicked();
    QCOMPARE(KorvaneTest::CAlarmDbFixture::QueryInt("SELECT OrderStatus FROM AlarmSubscription WHERE CIDCode = '1103'"),
             int64_t(1));
}

void TestCurrentAlarmShowWidget::subscriptionDialogCancelChangesNothing()
{
    CCurrentAlarmShowWidget page;
    // Held by value, so it keeps the old state whatever the page does to its own list.
    const QVector<AlarmSubscriptionItem> before = page.GetSubscriptionItems();
    QTimer::singleShot(0, [] {
        auto* pDlg = qobject_cast<CAlarmSubscribeDlg*>(QApplication::activeModalWidget());
        QVERIFY(pDlg != nullptr);
        pDlg->GetTabModel(CIDReportFilter::CategoryRecover)->item(3)->setCheckState(Qt::Unchecked);
        QTest::mouseClick(pDlg->GetCancelBtn(), Qt::LeftButton);
    });
    QVERIFY(KorvaneTest::RunOnWorker());
    m_pRecorder->Clear();
    page.OnConfigBtnClicked();
    // Cancel must not touch the database at all, not even with an empty transaction.
    QVERIFY(m_pRecorder->Statements().empty());
    QCOMPARE(page.GetSubscriptionItems().size(), before.size());
    for (int i = 0; i < before.size(); ++i)
        QCOMPARE(page.GetSubscriptionItems().at(i).m_bSubscribed, before.at(i).m_bSubscribed);
    LiveTest::Emit(CodeAt("3123", LiveTest::kT0)); // the fourth Recover code
    // The code unchecked and then cancelled is still listed, so the running filter was left alone
    // as well.
    QCOMPARE(page.GetModel()->rowCount(), 1);
}

// Written by hand because the time zone has to be set before the application object and any local
// time conversion.
int main(int argc, char** argv)
{
    // The daylight-saving case needs a zone whose clocks go back.
    qputenv("TZ", "Europe/Berlin");
    // Makes the C library read the changed variable.
    tzset();
    QApplication app(argc, argv);
    TestCurrentAlarmShowWidget test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_CurrentAlarmShowWidget.moc"
