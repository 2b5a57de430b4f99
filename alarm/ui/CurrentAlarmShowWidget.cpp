/*
 * Joins the live alarm model to its table, category check boxes and buttons. The model sits behind
 * a sort and filter proxy, so an index from the view is a proxy index and must be mapped to the
 * source before its row is processed. Check boxes only change the proxy's pattern, while
 * subscriptions change which new alarms the model accepts. The count beside each category follows
 * the model's signals for added and evicted rows, and ProcessAlarmRow lowers it by hand for the
 * rows it removes.
 */
#include "CurrentAlarmShowWidget.h"
#include "AlarmLink.h"
#include "AlarmRowCommon.h"

#include "ui_CurrentAlarmShowWidget.h"

#include "logical/Database/AlarmSubscriptionTable.h"
#include "logical/Database/ProcessAlarmLogRecord.h"
#include "logical/Log/KorvaneLog.h"
#include "ui/CurrentAlarmShowModel.h"
#include "ui/AlarmSubscribeDlg.h"

#include <calyxguitoolkit/SortIndexByRow.h>
#include <calyxguitoolkit/TableDelegate.h>

#include <QEvent>
#include <QHeaderView>
#include <QSortFilterProxyModel>

#include <algorithm>
#include <vector>

namespace KorvanePlugin {

namespace {

using Model = CCurrentAlarmShowModel;

// Where the live list keeps a row's values.
const AlarmRowCommon::RowColumns kRowColumns = [] {
    AlarmRowCommon::RowColumns columns;
    columns.iTime = Model::ColumnAlarmTime;
    // One cell gives both: the address under the display role and the GUID under ValueRole.
    columns.iGUID = Model::ColumnDeviceIP;
    columns.iAddress = Model::ColumnDeviceIP;
    columns.iDeviceName = Model::ColumnDeviceName;
    columns.iCIDCode = Model::ColumnCIDCode;
    columns.iUser = Model::ColumnUser;
    columns.iZone = Model::ColumnZone;
    columns.iPartition = Model::ColumnPartition;
    columns.iCategory = Model::ColumnEventType;
    columns.iTimeRole = Model::ValueRole;
    columns.iGUIDRole = Model::ValueRole;
    columns.iNumberRole = Model::NumberRole;
    columns.iUserNameRole = Model::UserNameRole;
    columns.iCategoryRole = Model::CategoryRole;
    return columns;
}();
// One width per column in enum order, hidden columns included so the positions still match. The
// value for the description gives way to the stretch mode set in SetColumnWidth.
const int kColumnWidths[Model::ColumnCount] = {50, 130, 100, 100, 70, 120, 90, 60, 160, 220, 90};

QString CheckBoxStyle(const QString& strName)
{
    const QString strDir = AlarmRowCommon::IconFolder();
    // %1 is the icon folder and %2 the category name, so "Alarm" uses Alarm_Selected.png and its
    // three variants. Both are filled by one arg() call, so a percent sign in either is not
    // expanded again.
    return QStringLiteral("QCheckBox::indicator:checked {image: url(%1%2_Selected.png);}"
                          "QCheckBox::indicator:unchecked {image: url(%1%2_Unselected.png);}"
                          "QCheckBox::indicator:checked:hover {image: url(%1%2_Sel_Hover.png);}"
                          "QCheckBox::indicator:unchecked:hover {image: url(%1%2_Unsel_Hover.png);}")
        .arg(strDir, strName);
}

} // namespace

CCurrentAlarmShowWidget::CCurrentAlarmShowWidget(QWidget* pParent)
    : QWidget(pParent), m_pUi(new Ui::CCurrentAlarmShowWidget)
{
    m_pUi->setupUi(this);
    // The order matters: the table setup hands m_vecItems to the model, and the connections below
    // need m_pModel to exist.
    InitCIDFilter();
    InitAlarmTableView();
    InitStyle();

    connect(m_pUi->m_pBtnConfig, &QPushButton::clicked, this, &CCurrentAlarmShowWidget::OnConfigBtnClicked);
    connect(m_pUi->m_pBtnBatch, &QPushButton::clicked, this, &CCurrentAlarmShowWidget::OnBatchProcessBtnClicked);
    for (int iCategory = 1; iCategory <= kCategoryCount; ++iCategory)
        connect(GetCheckBox(iCategory), &QCheckBox::stateChanged, this, &CCurrentAlarmShowWidget::OnStateChanged);
    connect(m_pUi->m_pAlarmView, &CalyxGUIToolkit::CTableView::SignalClicked, this,
            &CCurrentAlarmShowWidget::OnClickAction);
    connect(m_pModel, &CCurrentAlarmShowModel::SignalAddFilterCount, this, &CCurrentAlarmShowWidget::OnAddFilterCount);
    connect(m_pModel, &CCurrentAlarmShowModel::SignalRemoveFilterCount, this,
            &CCurrentAlarmShowWidget::OnRemoveFilterCount);

    for (int iCategory = 1; iCategory <= kCategoryCount; ++iCategory)
        GetCheckBox(iCategory)->setChecked(true);
    OnStateChanged(Qt::Checked); // boxes that start checked do not signal

    m_pDelegate = new CalyxGUIToolkit::CTableDelegate(m_pUi->m_pAlarmView);
    m_pDelegate->SetIconSpacing(10);
    m_pUi->m_pAlarmView->setItemDelegate(m_pDelegate);
}

CCurrentAlarmShowWidget::~CCurrentAlarmShowWidget()
{
    delete m_pUi;
}

CalyxGUIToolkit::CTableView* CCurrentAlarmShowWidget::GetView() const
{
    return m_pUi->m_pAlarmView;
}

QCheckBox* CCurrentAlarmShowWidget::GetCheckBox(int iCategory) const
{
    switch (iCategory) {
    case CIDReportFilter::CategoryAlarm:
        return m_pUi->m_pAlarmChBox;
    case CIDReportFilter::CategoryException:
        return m_pUi->m_pExceptionChBox;
    case CIDReportFilter::CategoryRecover:
        return m_pUi->m_pRecoverChBox;
    case CIDReportFilter::CategoryOperation:
        return m_pUi->m_pOperationChBox;
    default:
        return nullptr;
    }
}

int CCurrentAlarmShowWidget::GetFilterCount(int iCategory) const
{
    return (iCategory >= 1 && iCategory <= kCategoryCount) ? m_arrCounts[iCategory - 1] : 0;
}

void CCurrentAlarmShowWidget::InitCIDFilter()
{
    // Load works on a std::vector copy, and only the subscribed flags are taken back, by position.
    // This relies on Load keeping the order of the items and not shortening the vector.
    m_vecItems = BuildSubscriptionItems();
    std::vector<AlarmSubscriptionItem> items(m_vecItems.begin(), m_vecItems.end());
    AlarmSubscriptionTable::Load(items);
    for (int i = 0; i < m_vecItems.size(); ++i)
        m_vecItems[i].m_bSubscribed = items[static_cast<size_t>(i)].m_bSubscribed;
}

void CCurrentAlarmShowWidget::InitAlarmTableView()
{
    CalyxGUIToolkit::CTableView* pView = m_pUi->m_pAlarmView;
    pView->setSortingEnabled(true);
    pView->setAutoScroll(true);
    pView->setContextMenuPolicy(Qt::CustomContextMenu);
    m_pModel = new CCurrentAlarmShowModel(this);
    pView->setSelectionMode(QAbstractItemView::ExtendedSelection);

    m_pProxyModel = new QSortFilterProxyModel(this);
    m_pProxyModel->setDynamicSortFilter(false);
    m_pProxyModel->setSourceModel(m_pModel);
    // Column 0 answers the sort and filter role with the category key, such as Filter01, which
    // OnStateChanged matches. The other columns play no part in filtering.
    m_pProxyModel->setFilterKeyColumn(0);
    m_pProxyModel->setFilterRole(CalyxGUIToolkit::SortFilterRole);
    pView->sortByColumn(Model::ColumnAlarmTime, pView->header()->sortIndicatorOrder());
    m_pProxyModel->setSortRole(CalyxGUIToolkit::SortFilterRole);
    SetColumnWidth();
    m_pModel->UpdateFilterCIDCode(m_vecItems);
}

void CCurrentAlarmShowWidget::SetColumnWidth()
{
    CalyxGUIToolkit::CTableView* pView = m_pUi->m_pAlarmView;
    // Column widths, hidden flags and the stretch mode apply to sections that exist only once the
    // model is set, so this line has to come first.
    pView->setModel(m_pProxyModel);
    for (int iColumn = 0; iColumn < Model::ColumnCount; ++iColumn)
        pView->setColumnWidth(iColumn, kColumnWidths[iColumn]);
    // Hidden, but still read: these two columns carry the GUID, address and category for the click
    // and process actions.
    pView->setColumnHidden(Model::ColumnDeviceIP, true);
    pView->setColumnHidden(Model::ColumnEventType, true);
    // The description takes what the window leaves, so the operation icons
    // stay in sight without scrolling.
    QHeaderView* pHeader = pView->header();
    pHeader->setStretchLastSection(false);
    pHeader->setMinimumSectionSize(40);
    pHeader->setSectionResizeMode(Model::ColumnEventDescription, QHeaderView::Stretch);
}

void CCurrentAlarmShowWidget::FitColumnsToTexts()
{
    // The widths above suit the host's own font; where the sheet's font is
    // wider, a column grows until its title, and a full time, fit.
    CalyxGUIToolkit::CTableView* pView = m_pUi->m_pAlarmView;
    const QFontMetrics fmHeader(pView->header()->font());
    const int iCellMargins = 16;
    for (int iColumn = 0; iColumn < Model::ColumnCount; ++iColumn) {
        if (iColumn == Model::ColumnEventDescription || pView->isColumnHidden(iColumn))
            continue;
        // The width only ever grows: a column of 50 whose title takes 48 needs 48 + 16 = 64 and is
        // set to 64, while one of 130 that needs 110 stays.
        int iNeed =
            fmHeader.horizontalAdvance(m_pModel->headerData(iColumn, Qt::Horizontal).toString()) + iCellMargins;
        if (iColumn == Model::ColumnAlarmTime)
            iNeed = qMax(iNeed, pView->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00 00:00:00")) +
                                    iCellMargins);
        if (pView->columnWidth(iColumn) < iNeed)
            pView->setColumnWidth(iColumn, iNeed);
    }
}

void CCurrentAlarmShowWidget::showEvent(QShowEvent* pEvent)
{
    QWidget::showEvent(pEvent);
    // Done once, at the first show, so widths the user drags later are kept. ensurePolished comes
    // before the measuring since it applies the style sheet, and with it the font to be measured.
    if (!m_bColumnsFitted) {
        m_bColumnsFitted = true;
        ensurePolished();
        m_pUi->m_pAlarmView->ensurePolished();
        FitColumnsToTexts();
        FixCounterWidths();
    }
}

void CCurrentAlarmShowWidget::changeEvent(QEvent* pEvent)
{
    QWidget::changeEvent(pEvent);
    // Before the first show there is nothing to redo, as showEvent measures then. Only the
    // counters are refitted; the column widths stay as they are.
    if (m_bColumnsFitted && (pEvent->type() == QEvent::FontChange || pEvent->type() == QEvent::StyleChange))
        FixCounterWidths();
}

void CCurrentAlarmShowWidget::FixCounterWidths()
{
    // Each box is as wide as its name with the largest count the list can
    // hold. A box of fixed size keeps a new count from asking the layouts up
    // to the main frame again, which would repaint the whole page, list and
    // all, for every alarm.
    const int iDigits = QString::number(Model::kMaxRows).size();
    for (int iCategory = 1; iCategory <= kCategoryCount; ++iCategory) {
        QCheckBox* pBox = GetCheckBox(iCategory);
        const QString strText = pBox->text();
        pBox->setMinimumSize(0, 0);
        pBox->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        QSize size;
        // kMaxRows is 1000, so four equal digits are tried, from "(0000)" to "(9999)"; in a
        // proportional font the widest digit is not known beforehand. The size keeps the largest
        // hint of the ten.
        for (char cDigit = '0'; cDigit <= '9'; ++cDigit) {
            pBox->setText(tr(AlarmRowCommon::CategoryName(iCategory)) +
                          QStringLiteral("(%1)").arg(QString(iDigits, QLatin1Char(cDigit))));
            size = size.expandedTo(pBox->sizeHint());
        }
        pBox->setText(strText);
        pBox->setFixedSize(size);
    }
}

void CCurrentAlarmShowWidget::InitStyle()
{
    m_pUi->m_pBtnConfig->setIcon(QIcon(AlarmRowCommon::IconPath(QStringLiteral("SubCript"))));
    m_pUi->m_pBtnBatch->setIcon(QIcon(AlarmRowCommon::IconPath(QStringLiteral("Process"))));
    for (int iCategory = 1; iCategory <= kCategoryCount; ++iCategory)
        GetCheckBox(iCategory)->setStyleSheet(CheckBoxStyle(QLatin1String(AlarmRowCommon::CategoryName(iCategory))));
}

void CCurrentAlarmShowWidget::OnStateChanged(int /*iState*/)
{
    // The first alternative matches no key: with no box checked no row shows,
    // and category 0 (Filter00) never does.
    QString strPattern = QStringLiteral("Filter All Alarm.");
    // With Alarm and Recover checked the pattern is "Filter All Alarm.|Filter01|Filter03". The
    // keys come from the same function the model uses, so the two cannot drift apart.
    for (int iCategory = 1; iCategory <= kCategoryCount; ++iCategory)
        if (GetCheckBox(iCategory)->isChecked())
            strPattern += QLatin1Char('|') + CCurrentAlarmShowModel::CategoryFilterKey(iCategory);
    m_regCategory.setPattern(strPattern);
    m_pProxyModel->setFilterRegExp(m_regCategory);
}

void CCurrentAlarmShowWidget::ChangeFilterCount(int iCategory, int iDelta)
{
    if (iCategory < 1 || iCategory > kCategoryCount)
        return;
    // The count covers all rows of the category in the model, whether or not its box is checked.
    int& iCount = m_arrCounts[iCategory - 1];
    iCount += iDelta;
    GetCheckBox(iCategory)->setText(tr(AlarmRowCommon::CategoryName(iCategory)) + QStringLiteral("(%1)").arg(iCount));
}

void CCurrentAlarmShowWidget::OnAddFilterCount(const CIDReportFilter::AlarmCategory eCategory)
{
    ChangeFilterCount(eCategory, 1);
}

void CCurrentAlarmShowWidget::OnRemoveFilterCount(const CIDReportFilter::AlarmCategory eCategory)
{
    ChangeFilterCount(eCategory, -1);
}

void CCurrentAlarmShowWidget::OnClickAction(const QModelIndex& miIndex, CalyxGUIToolkit::CItemDataRole enumType)
{
    const QModelIndex miSource = m_pProxyModel->mapToSource(miIndex);
    if (!miSource.isValid() || miSource.column() != Model::ColumnOperation)
        return;
    // Copied out by value, so preview and map do not depend on the row. The lambdas capture by
    // reference and must therefore run before this method returns.
    const AlarmRowCommon::LinkTarget target = AlarmRowCommon::LinkTargetOf(miSource, kRowColumns);
    AlarmLink::OnOperationIcon(
        enumType, target.iZone, [&] { ProcessAlarmRow(miSource); },
        [&] { AlarmLink::Preview(this, m_pPreview, target); }, [&] { AlarmLink::ShowMap(target); });
}

void CCurrentAlarmShowWidget::ProcessAlarmRow(const QModelIndex& miSource)
{
    // A proxy index passed by mistake is refused here, since its row number could mean another
    // alarm in the source.
    if (!miSource.isValid() || miSource.model() != m_pModel)
        return;
    // The record is read first because removeRow below makes the index stale. removeRow sends no
    // count signal, so the counter is lowered here by calling the slot directly.
    const ProcessAlarmLogRecord record = AlarmRowCommon::ProcessedRecord(miSource, kRowColumns);
    CKorvaneLog::UpdateProcessStatus({record}, true);
    OnRemoveFilterCount(static_cast<CIDReportFilter::AlarmCategory>(record.m_iCIDEventType));
    m_pModel->removeRow(miSource.row());
}

void CCurrentAlarmShowWidget::OnBatchProcessBtnClicked()
{
    // selectedRows lists a row only if it is selected in all its columns; column 0 merely gives
    // one index per row.
    QModelIndexList lstSelected = m_pUi->m_pAlarmView->selectionModel()->selectedRows(0);
    std::sort(lstSelected.begin(), lstSelected.end(), CalyxGUIToolkit::SortIndexByRow);
    // Bottom-up, so rows still to come keep their positions; persistent
    // indexes guard against any other reordering.
    QList<QPersistentModelIndex> lstRows;
    for (const QModelIndex& miIndex : lstSelected)
        lstRows << QPersistentModelIndex(miIndex);
    for (int i = lstRows.size() - 1; i >= 0; --i) {
        const QModelIndex miSource = m_pProxyModel->mapToSource(lstRows.at(i));
        // A persistent index whose row has gone is invalid, maps to an invalid source index and is
        // skipped.
        if (miSource.isValid())
            ProcessAlarmRow(miSource);
    }
}

void CCurrentAlarmShowWidget::LinkPreview(const QModelIndex& miSource)
{
    AlarmLink::Preview(this, m_pPreview, AlarmRowCommon::LinkTargetOf(miSource, kRowColumns));
}

void CCurrentAlarmShowWidget::AlarmLinkPreview(const std::string& strDeviceGUID, int iZone, int64_t i64AlarmTime)
{
    AlarmLink::Preview(this, m_pPreview, {strDeviceGUID, iZone, i64AlarmTime});
}

void CCurrentAlarmShowWidget::LinkMap(const QModelIndex& miSource)
{
    AlarmLink::ShowMap(AlarmRowCommon::LinkTargetOf(miSource, kRowColumns));
}

void CCurrentAlarmShowWidget::ShowAlarmMap(const std::string& strDeviceGUID, int iZone)
{
    // The alarm time is left at its default of 0.
    AlarmLink::ShowMap({strDeviceGUID, iZone});
}

void CCurrentAlarmShowWidget::OnConfigBtnClicked()
{
    // The dialog edits its own copy, so cancelling leaves m_vecItems, the model and the table as
    // they were. After OK all three follow: the list kept here, the model's filter for new alarms
    // and the stored flags. Rows already listed remain.
    CAlarmSubscribeDlg dlg(this);
    dlg.SetTitle(tr("Subscribe"));
    dlg.SetItems(m_vecItems);
    if (dlg.exec() != QDialog::Accepted)
        return;
    m_vecItems = dlg.GetItems();
    m_pModel->UpdateFilterCIDCode(m_vecItems);
    AlarmSubscriptionTable::Save(std::vector<AlarmSubscriptionItem>(m_vecItems.begin(), m_vecItems.end()));
}

} // namespace KorvanePlugin
