/*
 * Runs the alarm history page around one search object and one tree model. A search checks the
 * time range, empties the table and starts the search object, then waits in a modal dialog; the
 * object's signals arrive in that dialog's event loop, fill or clear the table, and close the
 * dialog through SignalStopChase. The filter turns the chosen CID codes into one regular
 * expression on the code column. Icon clicks and batch processing map view indexes to source
 * indexes and meet in ProcessLogRows(), which marks the row and updates the log.
 */
#include "CIDAlarmHistoryWidget.h"
#include "ui/AlarmLink.h"
#include "ui/AlarmRowCommon.h"

#include "ClientLogSearchObject.h"
#include "FilterTreeViewEx.h"
#include "LogSearchRowBuilder.h"
#include "MutiPageWidget.h"
#include "ui_CIDAlarmHistoryWidget.h"

#include "logical/CIDReportFilter.h"
#include "logical/Database/ProcessAlarmLogRecord.h"
#include "logical/Log/KorvaneLog.h"
#include "ui/AlarmSubscribeDlg.h"

#include <calyxguitoolkit/ChaseDialog.h>
#include <calyxguitoolkit/TableDelegate.h>
#include <calyxguitoolkit/TreeViewModel.h>
#include <tessarel/InformationMgr.h>

#include <QColor>
#include <QDateTime>
#include <QHeaderView>
#include <QItemSelectionModel>

#include <algorithm>

#include <vector>

namespace KorvanePlugin {

namespace {

using Row = CLogSearchRowBuilder;

// The sum of Qt::AlignLeft (0x01) and Qt::AlignVCenter (0x80).
constexpr int kHeaderAlignment = 0x81; // left, vertically centred

const char* const kLoadingMovie = ":/CalyxDesk/Dialog/Images/Public/Control/Dialog/Loading.gif";

// Indexed by column number, so the order must follow the Row columns. The macro only marks the
// texts for translation; tr() looks them up later, and finds them only if the context here equals
// the full class name.
const char* const kHeaders[Row::ColumnCount] = {
    QT_TRANSLATE_NOOP("KorvanePlugin::CCIDAlarmHistoryWidget", "Type"),
    QT_TRANSLATE_NOOP("KorvanePlugin::CCIDAlarmHistoryWidget", "Time"),
    QT_TRANSLATE_NOOP("KorvanePlugin::CCIDAlarmHistoryWidget", "Device Name"),
    QT_TRANSLATE_NOOP("KorvanePlugin::CCIDAlarmHistoryWidget", "CID Code"),
    QT_TRANSLATE_NOOP("KorvanePlugin::CCIDAlarmHistoryWidget", "User"),
    QT_TRANSLATE_NOOP("KorvanePlugin::CCIDAlarmHistoryWidget", "Zone"),
    QT_TRANSLATE_NOOP("KorvanePlugin::CCIDAlarmHistoryWidget", "Partition"),
    QT_TRANSLATE_NOOP("KorvanePlugin::CCIDAlarmHistoryWidget", "Description"),
    QT_TRANSLATE_NOOP("KorvanePlugin::CCIDAlarmHistoryWidget", "Process"),
    QT_TRANSLATE_NOOP("KorvanePlugin::CCIDAlarmHistoryWidget", "Operation"),
};

// Widths of the columns that have one; the others keep the view's default.
const std::pair<int, int> kColumnWidths[] = {
    {Row::ColumnType, 50}, {Row::ColumnTime, 130},      {Row::ColumnCIDCode, 70},       {Row::ColumnUser, 120},
    {Row::ColumnZone, 90}, {Row::ColumnPartition, 60}, {Row::ColumnDescription, 160},
};

// Where the history table keeps a row's values (no address, no category).
const AlarmRowCommon::RowColumns kRowColumns = [] {
    // The GUID and the device name share one cell and differ by role, so iGUID and iDeviceName are
    // equal on purpose.
    AlarmRowCommon::RowColumns columns;
    columns.iTime = Row::ColumnTime;
    columns.iGUID = Row::ColumnDeviceName;
    columns.iDeviceName = Row::ColumnDeviceName;
    columns.iCIDCode = Row::ColumnCIDCode;
    columns.iUser = Row::ColumnUser;
    columns.iZone = Row::ColumnZone;
    columns.iPartition = Row::ColumnPartition;
    columns.iTimeRole = Row::TimeRole;
    columns.iGUIDRole = Row::GUIDRole;
    columns.iNumberRole = Row::NumberRole;
    columns.iUserNameRole = Row::UserNameRole;
    return columns;
}();

} // namespace

// setupUi() comes first because the rest works on the form's widgets. It also connects the
// on_..._clicked slots by object name, so renaming one of those slots alone cuts off its button
// without a compile error.
CCIDAlarmHistoryWidget::CCIDAlarmHistoryWidget(QWidget* pParent)
    : QFrame(pParent), m_pUi(new Ui::CCIDAlarmHistoryWidget)
{
    m_pUi->setupUi(this);
    // The range starts as today, the form giving the end its 23:59:59.
    const QDate today = QDate::currentDate();
    m_pUi->pStartTime->setDateTime(QDateTime(today, QTime(0, 0, 0)));
    m_pUi->pEndTime->setDate(today);
    SetFilterBarVisible(false);

    InitCIDFilter();

    if (m_pSearchObject == nullptr)
        m_pSearchObject = new CClientLogSearchObject(this);
    // Automatic connections: a signal emitted on another thread is queued, so these slots, which
    // touch widgets, run on the page's thread.
    connect(m_pSearchObject, &CClientLogSearchObject::SignalOver, this, &CCIDAlarmHistoryWidget::OnProcessClientLog);
    connect(m_pSearchObject, &CClientLogSearchObject::SignalSearchError, this,
            &CCIDAlarmHistoryWidget::OnSetErrorMsgToView);

    InitTreeHeader();

    CFilterTreeViewEx* pView = m_pUi->pKorvaneLogWidget->GetTreeView();
    pView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pDelegate = new CalyxGUIToolkit::CTableDelegate(pView);
    m_pDelegate->SetIconSpacing(10);
    pView->setItemDelegate(m_pDelegate);
    pView->SetSortRoleColumn(Row::ColumnType, Row::CategoryRole);
    // Starts on the time column in whatever direction the header's indicator already has.
    pView->sortByColumn(Row::ColumnTime, pView->header()->sortIndicatorOrder());

    connect(m_pUi->pKorvaneLogWidget, &CMutiPageWidget::SignalClicked, this, &CCIDAlarmHistoryWidget::OnClickAction);
}

// Defaulted here and not in the header, because the unique_ptr needs the complete form class to
// delete it, and the header only declares that class.
CCIDAlarmHistoryWidget::~CCIDAlarmHistoryWidget() = default;

CMutiPageWidget* CCIDAlarmHistoryWidget::GetNavigator() const
{
    return m_pUi->pKorvaneLogWidget;
}

// Sets the items only. m_vecChosenCodes stays empty and no pattern is applied, so before the first
// accepted filter an empty code list does not mean that every row is hidden.
void CCIDAlarmHistoryWidget::InitCIDFilter()
{
    // Every code marked: all rows show until the operator uses the filter.
    m_vecCIDItems = BuildSubscriptionItems();
}

// Call it once: the model is created only when absent, but the columns are inserted on each call.
void CCIDAlarmHistoryWidget::InitTreeHeader()
{
    if (m_pModel == nullptr)
        m_pModel = new CalyxGUIToolkit::CTreeViewModel(this);
    m_pModel->insertColumns(0, Row::ColumnCount);
    for (int iColumn = 0; iColumn < Row::ColumnCount; ++iColumn) {
        m_pModel->setHeaderData(iColumn, Qt::Horizontal, tr(kHeaders[iColumn]), Qt::DisplayRole);
        m_pModel->setHeaderData(iColumn, Qt::Horizontal, kHeaderAlignment, Qt::TextAlignmentRole);
    }
    m_pUi->pKorvaneLogWidget->SetModel(m_pModel);
    // Comes after SetModel(), since a header without sections ignores a width.
    FitColumnWidths();
    m_pUi->pFilterBtn->setIcon(QIcon(AlarmRowCommon::IconPath(QStringLiteral("Filter"))));
    m_pUi->pBatchBtn->setIcon(QIcon(AlarmRowCommon::IconPath(QStringLiteral("Process"))));
}

void CCIDAlarmHistoryWidget::FitColumnWidths()
{
    // The widths are the least each column gets: with the page's font the
    // time and some captions need a little more, and cut texts hide the seconds.
    constexpr int kMargins = 16; // the cell's and the caption's padding
    CFilterTreeViewEx* pView = m_pUi->pKorvaneLogWidget->GetTreeView();
    const QFontMetrics captions = pView->header()->fontMetrics();
    for (const auto& [iColumn, iWidth] : kColumnWidths) {
        // For example, Partition has a least width of 60: a caption 50 pixels wide needs 50 + 16 =
        // 66 and widens the column, while one of 40 needs 56 and leaves it at 60.
        int iFit = std::max(iWidth, captions.horizontalAdvance(tr(kHeaders[iColumn])) + kMargins);
        // The time cells are drawn in the view's font, not the header's, so they are measured
        // separately with a sample as long as a full date and time.
        if (iColumn == Row::ColumnTime)
            iFit = std::max(iFit,
                            pView->fontMetrics().horizontalAdvance(QStringLiteral("8888-88-88 88:88:88")) + kMargins);
        pView->setColumnWidth(iColumn, iFit);
    }
}

// Text widths depend on font and style, so both changes measure again. This also resets a listed
// column that the user has resized.
void CCIDAlarmHistoryWidget::changeEvent(QEvent* pEvent)
{
    QFrame::changeEvent(pEvent);
    if (pEvent->type() == QEvent::StyleChange || pEvent->type() == QEvent::FontChange)
        FitColumnWidths();
}

void CCIDAlarmHistoryWidget::SetFilterBarVisible(bool bVisible)
{
    m_pUi->pline->setVisible(bVisible);
    m_pUi->pFilterBtn->setVisible(bVisible);
    m_pUi->pBatchBtn->setVisible(bVisible);
}

void CCIDAlarmHistoryWidget::Notice(const QString& strText)
{
    Tessarel::CInformationMgr::Instance()->ShowInformationAtScreenRightBottom(strText, this, false, false, false);
}

// Rejects a bad range before anything is cleared, so the rows of the last search stay on screen
// then. Equal start and end times pass.
void CCIDAlarmHistoryWidget::on_pSearchBtn_clicked()
{
    const QDateTime dtStart = m_pUi->pStartTime->dateTime();
    const QDateTime dtEnd = m_pUi->pEndTime->dateTime();
    if (dtStart > dtEnd) {
        Notice(QObject::tr("The start time should be earlier than  end time."));
        return;
    }
    // Qt's month arithmetic clamps to the month's last day (31 January + 1 month = 28 February).
    if (dtStart.addMonths(1) < dtEnd) {
        // From 1 March 00:00:00 the limit is 1 April 00:00:00: an end of 31 March 23:59:59 passes,
        // 1 April 23:59:59 does not.
        Notice(QObject::tr("Only support the log query within one month period."));
        return;
    }
    if (m_pSearchObject == nullptr)
        return;

    // Made per search and deleted after it; a guarded pointer, because the
    // page (its parent) may be destroyed while the dialog runs.
    QPointer<CalyxGUIToolkit::CChaseDialog> pDialog =
        new CalyxGUIToolkit::CChaseDialog(this, QString::fromLatin1(kLoadingMovie), tr("Processing..."), true);
    // Both connections go when the dialog is deleted, so repeated searches do not pile them up.
    // They are made before Search() so that they are in place when the search reports.
    connect(pDialog, &CalyxGUIToolkit::CChaseDialog::SignalCancel, this, &CCIDAlarmHistoryWidget::OnMemoryNotEnough);
    connect(this, &CCIDAlarmHistoryWidget::SignalStopChase, pDialog,
            &CalyxGUIToolkit::CChaseDialog::OnImmediatelyStopChase);

    const int64_t i64Start = dtStart.toSecsSinceEpoch();
    const int64_t i64End = dtEnd.toSecsSinceEpoch();

    // The navigator goes back to "0" and "1/1" with the rows, so that a search
    // that finds nothing leaves no stale count over an empty table.
    m_lstResults.clear();
    m_pUi->pKorvaneLogWidget->Clear();

    if (m_pSearchObject->Search(i64Start, i64End, std::vector<int>())) {
        // Must come before exec(): OnSetErrorMsgToView() hides the bar while the dialog runs, and
        // showing it afterwards would undo that.
        SetFilterBarVisible(true);
        // Blocks in a nested event loop, where the search's signals are delivered, until
        // SignalStopChase or a cancel ends it.
        pDialog->exec();
    }
    // Also reached when Search() returned false and the dialog was not run. If the page went
    // during exec(), the guarded pointer is null and the delete does nothing; no member may be
    // used from here on.
    delete pDialog;
}

// Takes the rows over from the search object, hands them to the table, and only then closes the
// dialog. After a cancel the dialog may be gone already, and the signal then has no receiver.
void CCIDAlarmHistoryWidget::OnProcessClientLog(bool bOutofMax)
{
    if (m_pSearchObject != nullptr)
        m_pSearchObject->TakeResults(m_lstResults);
    m_pUi->pKorvaneLogWidget->SetItems(m_lstResults);
    m_lstResults.clear(); // the model owns the rows now
    emit SignalStopChase();
    // The rows that were found stay listed; the notice only adds that there were too many.
    if (bOutofMax)
        Notice(tr("Log Num out of Max."));
}

void CCIDAlarmHistoryWidget::OnSetErrorMsgToView()
{
    m_pUi->pKorvaneLogWidget->Clear();
    Notice(tr("No matched result found."));
    SetFilterBarVisible(false);
    emit SignalStopChase();
}

void CCIDAlarmHistoryWidget::OnMemoryNotEnough()
{
    // The stopped search still reports: its rows so far arrive afterwards.
    if (m_pSearchObject != nullptr)
        m_pSearchObject->Stop();
    // Closes the dialog at once, without waiting for the search to wind down.
    emit SignalStopChase();
}

void CCIDAlarmHistoryWidget::on_pFilterBtn_clicked()
{
    QPointer<CAlarmSubscribeDlg> pDialog = new CAlarmSubscribeDlg(this);
    pDialog->SetTitle(tr("Filter"));
    // The dialog gets the current marks, so it opens with the last accepted choice.
    pDialog->SetItems(m_vecCIDItems);
    const int iResult = pDialog->exec();
    if (pDialog == nullptr)
        return; // went with the page
    if (iResult == QDialog::Accepted) {
        // The order matters: the codes are built from the items, and the pattern from the codes.
        // Any result but Accepted leaves all three as they were.
        m_vecCIDItems = pDialog->GetItems();
        SetCIDFilter();
        ApplyCIDFilter();
    }
    delete pDialog;
}

void CCIDAlarmHistoryWidget::SetCIDFilter()
{
    m_vecChosenCodes.clear();
    for (const AlarmSubscriptionItem& item : qAsConst(m_vecCIDItems)) {
        if (item.m_bSubscribed)
            m_vecChosenCodes.append(QString::number(item.m_iCIDCode));
    }
}

void CCIDAlarmHistoryWidget::ApplyCIDFilter()
{
    // The first alternative matches no code, so choosing none hides every row.
    QString strPattern = QStringLiteral("Filter All Alarm.");
    // Choosing 1130 and 1401 gives "Filter All Alarm.|1130|1401", which lets a row through if its
    // code matches one of the numbers.
    for (const QString& strCode : qAsConst(m_vecChosenCodes))
        strPattern += QLatin1Char('|') + strCode;
    m_regCIDPattern = QRegExp(strPattern);
    m_pUi->pKorvaneLogWidget->SetColumnFilter(m_regCIDPattern, Row::ColumnCIDCode, Qt::DisplayRole);
}

// Replaces the pattern but leaves the items and chosen codes alone, so GetChosenCodes() may not
// describe the filter in force. The next accepted filter dialog overwrites this pattern.
void CCIDAlarmHistoryWidget::SetCIDPattern(const QString& strPattern)
{
    m_regCIDPattern = QRegExp(strPattern);
    m_pUi->pKorvaneLogWidget->SetColumnFilter(m_regCIDPattern, Row::ColumnCIDCode, Qt::DisplayRole);
}

void CCIDAlarmHistoryWidget::on_pBatchBtn_clicked()
{
    CFilterTreeViewEx* pView = m_pUi->pKorvaneLogWidget->GetTreeView();
    // Gives one index for each fully selected row, in the view's coordinates. With nothing
    // selected the loop starts at -1 and does not run.
    const QModelIndexList lstSelected = pView->selectionModel()->selectedRows(0);
    // One update per row, from the last selected to the first.
    for (int i = lstSelected.size() - 1; i >= 0; --i) {
        // ProcessLogRows() ignores an index of any other model, so without this mapping no row
        // would be processed.
        const QModelIndex miSource = pView->MapToSourceIndex(lstSelected.at(i));
        if (miSource.isValid())
            ProcessLogRows(miSource);
    }
}

void CCIDAlarmHistoryWidget::OnClickAction(const QModelIndex& miIndex, CalyxGUIToolkit::CItemDataRole enumRole)
{
    const QModelIndex miSource = m_pUi->pKorvaneLogWidget->GetTreeView()->MapToSourceIndex(miIndex);
    if (!miSource.isValid() || miSource.column() != Row::ColumnOperation)
        return;
    const AlarmRowCommon::LinkTarget target = AlarmRowCommon::LinkTargetOf(miSource, kRowColumns);
    // The lambdas refer to miSource and target, which are locals, so they may be called only while
    // this call lasts and must not be stored.
    AlarmLink::OnOperationIcon(
        enumRole, target.iZone, [&] { ProcessLogRows(miSource); },
        [&] { AlarmLink::Preview(this, m_pPreview, target); }, [&] { AlarmLink::ShowMap(target); });
}

// Changes the table only; the log is updated by ProcessLogRows(). An index that is invalid or from
// another model is ignored.
void CCIDAlarmHistoryWidget::SetRowProcessed(const QModelIndex& miSource)
{
    if (!miSource.isValid() || miSource.model() != m_pModel)
        return;
    const int iRow = miSource.row();
    m_pModel->setData(m_pModel->index(iRow, Row::ColumnProcess), tr("Processed"), Qt::DisplayRole);
    const QColor grey(134, 134, 134, 255);
    // The colour is stored cell by cell, so each column needs its own write for the whole row to
    // turn grey.
    for (int iColumn = 0; iColumn < m_pModel->columnCount(); ++iColumn)
        m_pModel->setData(m_pModel->index(iRow, iColumn), grey, Qt::ForegroundRole);
}

void CCIDAlarmHistoryWidget::ProcessLogRows(const QModelIndex& miSource)
{
    if (!miSource.isValid() || miSource.model() != m_pModel)
        return;
    SetRowProcessed(miSource);
    // Built from the values the row holds in the table, found through kRowColumns, and not from
    // the search's own record.
    const ProcessAlarmLogRecord record = AlarmRowCommon::ProcessedRecord(miSource, kRowColumns);
    // A list of one record, so a batch of 200 rows makes 200 calls.
    CKorvaneLog::UpdateProcessStatus({record}, true);
}

void CCIDAlarmHistoryWidget::LinkPreview(const QModelIndex& miSource)
{
    AlarmLink::Preview(this, m_pPreview, AlarmRowCommon::LinkTargetOf(miSource, kRowColumns));
}

// For callers that have the alarm's values but no table row. It passes the same m_pPreview as
// LinkPreview(), so both share one dialog.
void CCIDAlarmHistoryWidget::AlarmLinkPreview(const std::string& strDeviceGUID, int iZone, int64_t i64AlarmTime)
{
    AlarmLink::Preview(this, m_pPreview, {strDeviceGUID, iZone, i64AlarmTime});
}

void CCIDAlarmHistoryWidget::LinkMap(const QModelIndex& miSource)
{
    AlarmLink::ShowMap(AlarmRowCommon::LinkTargetOf(miSource, kRowColumns));
}

void CCIDAlarmHistoryWidget::ShowAlarmMap(const std::string& strDeviceGUID, int iZone)
{
    // No alarm time is given here, so the target's third value keeps its default.
    AlarmLink::ShowMap({strDeviceGUID, iZone});
}

} // namespace KorvanePlugin
