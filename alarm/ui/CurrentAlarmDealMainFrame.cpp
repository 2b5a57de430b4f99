/*
 * Builds the page with its two tabs and answers the host's questions about titles, icons and the
 * widget to embed. The constructor fills in tab texts and icons and then applies the permission
 * once; UpdatePermission can be called again later and sets the enabled state of the whole page
 * from the answer each time.
 */
#include "CurrentAlarmDealMainFrame.h"
#include "ui_CurrentAlarmDealMainFrame.h"

#include "AlarmRowCommon.h"

#include <tessarel/PublicClientController.h>

namespace KorvanePlugin {

namespace {
constexpr int kAlarmHostRight = 420;
constexpr int kSilent = 0;
} // namespace

CCurrentAlarmDealMainFrame::CCurrentAlarmDealMainFrame(QWidget* pParent)
    : QWidget(pParent), m_pUi(new Ui::CCurrentAlarmDealMainFrame)
{
    m_pUi->setupUi(this);

    const QString tabTexts[] = {tr("Korvane"), tr("History")};
    const QString tabIcons[] = {AlarmRowCommon::IconPath(QStringLiteral("Korvane")),
                                AlarmRowCommon::IconPath(QStringLiteral("HistoryAlarm"))};
    // The index ties text, icon and tab together: tab 0 of the form gets the first entries, tab 1
    // the history ones. Reordering the tabs in the form means reordering both arrays.
    for (int i = 0; i < 2; ++i) {
        m_pUi->tabWidget->setTabText(i, tabTexts[i]);
        m_pUi->tabWidget->setTabToolTip(i, tabTexts[i]);
        m_pUi->tabWidget->setTabIcon(i, QIcon(tabIcons[i]));
    }
    UpdatePermission();
}

// Defined here, where the Ui class is complete, because the unique_ptr needs the full type to
// delete it.
CCurrentAlarmDealMainFrame::~CCurrentAlarmDealMainFrame() = default;

QString CCurrentAlarmDealMainFrame::GetWidgetKey() { return QStringLiteral("KorvanePlugin"); }
QString CCurrentAlarmDealMainFrame::GetControlPanelTitle() { return tr("Current Korvane"); }

QString CCurrentAlarmDealMainFrame::GetDescription()
{
    return tr("Real-time process CID alarm by alarm host,and search processing alarm info.");
}

QPixmap CCurrentAlarmDealMainFrame::GetControlPanelIcon()
{
    return QPixmap(QStringLiteral(":/CalyxDesk/ControlPanel/Images/ControlPanel/CurrentKorvane.png"));
}

QString CCurrentAlarmDealMainFrame::GetNavigateTitle() { return tr("Current Korvane"); }

QPixmap CCurrentAlarmDealMainFrame::GetNavigateIcon()
{
    return QPixmap(QStringLiteral(":/CalyxDesk/Navigate/Images/Public/Component/Navigate/CurrentKorvane.png"));
}

QString CCurrentAlarmDealMainFrame::GetMenuTitle() { return tr("Current Korvane"); }

QPixmap CCurrentAlarmDealMainFrame::GetMenuIcon()
{
    return QPixmap(QStringLiteral(":/CalyxDesk/Menu/Images/System/Menu/CurrentKorvane.png"));
}

QWidget* CCurrentAlarmDealMainFrame::GetWidget() { return this; }

void CCurrentAlarmDealMainFrame::UpdatePermission()
{
    // Disabling the page disables its child widgets too, so both tabs follow this one check.
    setEnabled(CPublicClientController::Instance()->CheckAlarmHostOperRight(kAlarmHostRight, 2, this, kSilent));
}

} // namespace KorvanePlugin
