/*
 * Shows one checkable list per alarm category and writes the ticks back into the dialog's own item
 * vector. The constructor builds the four models once; SetItems stores the items and refills the
 * rows, and the OK slot matches each row to its items by category and CID code. Until OK is
 * pressed the ticks live only in the models, so GetItems returns what SetItems gave.
 */
#include "AlarmSubscribeDlg.h"

#include "ui_AlarmSubscribeDlg.h"

#include "AlarmRowCommon.h"

#include <calyxguitoolkit/ItemDataRole.h>

#include <QStandardItemModel>

namespace KorvanePlugin {

namespace {

constexpr int kCodeRole = Qt::UserRole + 1; // 257
constexpr int kHeaderAlignment = Qt::AlignLeft | Qt::AlignVCenter;

// Category 1 is tab 0 and category 4 is tab 3; anything else gives -1, which callers must test
// before indexing m_arrModels.
int TabOfCategory(int iCategory)
{
    return (iCategory >= CIDReportFilter::CategoryAlarm && iCategory <= CIDReportFilter::CategoryOperation)
               ? iCategory - 1
               : -1;
}

} // namespace

CAlarmSubscribeDlg::CAlarmSubscribeDlg(QWidget* pParent)
    : CalyxGUIToolkit::CBaseDialogWithBottom(pParent), m_pUi(new Ui::CAlarmSubscribeDlg)
{
    // The form must exist before InitTabModels, which attaches a model to each of its views.
    m_pUi->setupUi(GetSetupWidget());
    setFixedSize(500, 400);
    SetTitle(tr("Alarm Subcription"));
    SetCloseButtonVisible(true);
    SetOKBtnText(tr("OK"));
    SetCancelBtnText(tr("Cancel"));
    ReConnect(this, &CAlarmSubscribeDlg::OnOKBtnClicked, &CAlarmSubscribeDlg::OnCancelBtnClicked);
    InitTabModels();
}

CAlarmSubscribeDlg::~CAlarmSubscribeDlg()
{
    delete m_pUi;
}

CalyxGUIToolkit::CTableView* CAlarmSubscribeDlg::GetTabView(int iCategory) const
{
    switch (TabOfCategory(iCategory)) {
    case 0:
        return m_pUi->m_pViewAlarmType;
    case 1:
        return m_pUi->m_pViewExceptionType;
    case 2:
        return m_pUi->m_pViewRecoverType;
    case 3:
        return m_pUi->m_pViewOperationType;
    default:
        return nullptr;
    }
}

QStandardItemModel* CAlarmSubscribeDlg::GetTabModel(int iCategory) const
{
    const int iTab = TabOfCategory(iCategory);
    return iTab < 0 ? nullptr : m_arrModels[iTab];
}

void CAlarmSubscribeDlg::InitTabModels()
{
    for (int iTab = 0; iTab < kTabCount; ++iTab) {
        // The dialog is the parent and frees the model; the view does not take ownership in
        // setModel.
        auto* pModel = new QStandardItemModel(0, 1, this);
        pModel->setHeaderData(0, Qt::Horizontal, tr("All"));
        pModel->setHeaderData(0, Qt::Horizontal, Qt::Checked, Qt::CheckStateRole);
        pModel->setHeaderData(0, Qt::Horizontal, 1, CalyxGUIToolkit::HeaderCheckRole);
        pModel->setHeaderData(0, Qt::Horizontal, kHeaderAlignment, Qt::TextAlignmentRole);
        m_arrModels[iTab] = pModel;
        CalyxGUIToolkit::CTableView* pView = GetTabView(iTab + 1);
        pView->setModel(pModel);
        pView->setColumnWidth(0, 300);
        // Ticks in the tab's category colour; the dark sheet leaves plain boxes
        // nearly invisible.
        pView->setStyleSheet(QStringLiteral("QTreeView::indicator:checked {image: url(%1%2_Selected.png);}"
                                            "QTreeView::indicator:unchecked {image: url(%1%2_Unselected.png);}")
                                 .arg(AlarmRowCommon::IconFolder(),
                                      QLatin1String(AlarmRowCommon::CategoryName(iTab + 1))));
    }
}

void CAlarmSubscribeDlg::SetItems(const QVector<AlarmSubscriptionItem>& items)
{
    m_vecItems = items;
    FillTabs();
}

QVector<AlarmSubscriptionItem> CAlarmSubscribeDlg::GetItems() const
{
    return m_vecItems;
}

void CAlarmSubscribeDlg::FillTabs()
{
    // setRowCount(0) drops the rows but keeps the column and its header data, which clear() would
    // lose.
    for (QStandardItemModel* pModel : m_arrModels)
        pModel->setRowCount(0);
    for (const AlarmSubscriptionItem& item : m_vecItems) {
        // Items outside categories 1 to 4 get no row, yet stay in m_vecItems and come back from
        // GetItems untouched.
        const int iTab = TabOfCategory(item.m_eCategory);
        if (iTab < 0)
            continue;
        auto* pRow = new QStandardItem(CIDEventText(item.m_iCIDCode));
        pRow->setEditable(false);
        pRow->setCheckable(true);
        // The row shows the event text, so the code itself travels in kCodeRole for the OK slot to
        // match on.
        pRow->setData(item.m_iCIDCode, kCodeRole);
        pRow->setCheckState(item.m_bSubscribed ? Qt::Checked : Qt::Unchecked);
        m_arrModels[iTab]->appendRow(pRow);
    }
}

void CAlarmSubscribeDlg::OnOKBtnClicked()
{
    for (int iTab = 0; iTab < kTabCount; ++iTab) {
        const auto eCategory = static_cast<CIDReportFilter::AlarmCategory>(iTab + 1);
        const QStandardItemModel* pModel = m_arrModels[iTab];
        for (int iRow = 0; iRow < pModel->rowCount(); ++iRow) {
            const QStandardItem* pRow = pModel->item(iRow, 0);
            const int iCode = pRow->data(kCodeRole).toInt();
            const bool bChecked = pRow->checkState() == Qt::Checked;
            for (AlarmSubscriptionItem& item : m_vecItems) {
                if (item.m_eCategory == eCategory && item.m_iCIDCode == iCode) {
                    // Compare before overwriting: an item that was subscribed and is now unticked
                    // gets changed true, then subscribed false. With the two lines swapped the
                    // values would always be equal and changed always false.
                    item.m_bChanged = bChecked != item.m_bSubscribed;
                    item.m_bSubscribed = bChecked;
                }
            }
        }
    }
    accept();
}

void CAlarmSubscribeDlg::OnCancelBtnClicked()
{
    reject();
}

} // namespace KorvanePlugin
