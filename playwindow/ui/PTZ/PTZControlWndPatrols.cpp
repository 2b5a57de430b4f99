// The "Pattern" and "Patrol" tabs: patterns recorded, run and deleted by id; the
// points of a patrol route shown, added, changed and removed; routes run and stopped.

#include "PTZControlWnd.h"
#include "ui_PTZAddPatrolPath.h"
#include "ui_PTZControlWnd.h"

#include "PTZControl.h"

#include <calyxguitoolkit/BaseDialogWithBottom.h>
#include <calyxguitoolkit/TableWidget.h>
#include <calyxguitoolkit/WarningDlg.h>
#include <lumivue/FishEyePTZCtrlStream.h>
#include <pavosdk/PavoSDK.h>
#include <tessarel/InformationMgr.h>

#include <QApplication>
#include <QDesktopWidget>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidgetItem>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

enum PatrolColumn { kColumnButton = 0, kColumnNumber, kColumnName, kColumnDwell, kColumnSpeed, kPatrolColumns };
constexpr int kPatrolColumnWidths[kPatrolColumns] = {20, 20, 70, 40, 40};
constexpr int kPresetRole = Qt::UserRole;
const char* const kRemoveIcon = ":/CalyxDesk/Icon/Images/Public/Icon/Remove.png";
const char* const kAddIcon = ":/CalyxDesk/Icon/Images/Public/Icon/Add.png";

constexpr int kRoutes = 16;
constexpr int kReducedRoutes = 32;
constexpr int kMaxRoute = 255;              // the route goes out as one byte
constexpr int kMaxPatternIds = 256;         // a device's id range fills the combo up to this many
constexpr int kDefaultPointLimit = 32;
constexpr int kRecordPoints = int(PAVO_MAX_CRUISE_POINT);
constexpr int kPreset256 = 256;
constexpr int kDefaultDwell = 2;
constexpr int kDefaultSpeed = 30;
constexpr int kDialogWidth = 300;
constexpr int kDialogHeight = 225;
constexpr int kDialogGap = 2;
constexpr int kClearPointValue = 1;
constexpr int kDeleteAllPatterns = 1;
// Presets a patrol does not offer when the device names none.
constexpr int kReservedRanges[][2] = {{33, 44}, {92, 105}};

const char* const kDeleteOption = "delete";
const char* const kDeleteAllOption = "deleteAll";

QTableWidgetItem* MakeItem(const QString& strText = QString())
{
    auto* pItem = new QTableWidgetItem(strText);
    pItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return pItem;
}

QString CellText(const QTableWidget* pTable, int iRow, int iColumn)
{
    const QTableWidgetItem* pItem = pTable->item(iRow, iColumn);
    return pItem ? pItem->text() : QString();
}

// One shown patrol point.
struct PatrolRow
{
    int iPreset = 0;       // the device's preset number, or the fish-eye preset id
    QString strName;
    int iDwell = 0;
    int iSpeed = 0;
};

PatrolRow ReadRow(const QTableWidget* pTable, int iRow)
{
    PatrolRow row;
    if (const QTableWidgetItem* pItem = pTable->item(iRow, kColumnNumber))
        row.iPreset = pItem->data(kPresetRole).toInt();
    row.strName = CellText(pTable, iRow, kColumnName);
    QString strDwell = CellText(pTable, iRow, kColumnDwell);
    strDwell.chop(1); // the "s"
    row.iDwell = strDwell.toInt();
    row.iSpeed = CellText(pTable, iRow, kColumnSpeed).toInt();
    return row;
}

void SetPointRow(QTableWidget* pTable, int iRow, int iNumber, const PatrolRow& row)
{
    pTable->setItem(iRow, kColumnButton, MakeItem());
    pTable->item(iRow, kColumnButton)->setIcon(QIcon(kRemoveIcon));
    QTableWidgetItem* pNumber = MakeItem(QString::asprintf("%d", iNumber));
    pNumber->setData(kPresetRole, row.iPreset);
    pTable->setItem(iRow, kColumnNumber, pNumber);
    pTable->setItem(iRow, kColumnName, MakeItem(row.strName));
    pTable->setItem(iRow, kColumnDwell, MakeItem(QString::number(row.iDwell) + QLatin1Char('s')));
    pTable->setItem(iRow, kColumnSpeed, MakeItem(QString::asprintf("%d", row.iSpeed)));
}

void AppendAddRow(QTableWidget* pTable)
{
    const int iRow = pTable->rowCount();
    pTable->setRowCount(iRow + 1);
    pTable->setItem(iRow, kColumnButton, MakeItem());
    pTable->item(iRow, kColumnButton)->setIcon(QIcon(kAddIcon));
}

int PointRows(const QTableWidget* pTable)
{
    return std::max(pTable->rowCount() - 1, 0);
}

bool IsReservedByDefault(int iPreset)
{
    for (const auto& range : kReservedRanges) {
        if (iPreset >= range[0] && iPreset <= range[1])
            return true;
    }
    return false;
}

} // namespace

namespace CalyxPlayWindow {

// ---- patterns ------------------------------------------------------------------

int CPTZControlWnd::PatternId() const
{
    return m_pUi->combPatternID->currentData().toInt();
}

void CPTZControlWnd::UpdatePatternControls()
{
    auto* pCombo = m_pUi->combPatternID;
    pCombo->clear();
    pCombo->addItem(QStringLiteral("1"), 1);
    pCombo->setCurrentIndex(0);
    if (m_patternAbility.id.bPresent && m_patternAbility.id.min <= m_patternAbility.id.max) {
        pCombo->clear();
        const int iLast = int(std::min<long long>(m_patternAbility.id.max,
                                                  (long long)m_patternAbility.id.min + kMaxPatternIds - 1));
        for (int iID = m_patternAbility.id.min; iID <= iLast; ++iID)
            pCombo->addItem(QString::number(iID), iID);
    }
    m_pUi->btnClearCurrentPattern->hide();
    m_pUi->btnClearAllPattern->hide();
    if (m_patternAbility.deleteOptions.bPresent) {
        for (const std::string& strOption : m_patternAbility.deleteOptions.value) {
            if (strOption == kDeleteOption)
                m_pUi->btnClearCurrentPattern->show();
            else if (strOption == kDeleteAllOption)
                m_pUi->btnClearAllPattern->show();
        }
    }
}

void CPTZControlWnd::UpdatePatternButtons()
{
    const bool bRecording = m_pPTZControl->IsPatternRecording();
    const bool bRunning = m_pPTZControl->IsPatternRunning();
    m_pUi->m_pBtnPatternEnd->setEnabled(true);
    m_pUi->m_pBtnPatternStart->setEnabled(!bRecording && !bRunning);
    m_pUi->combPatternID->setEnabled(!bRecording);
    m_pUi->btnClearCurrentPattern->setEnabled(!bRecording);
    m_pUi->btnClearAllPattern->setEnabled(!bRecording);
    m_pUi->m_pBtnPatternRun->setEnabled(!bRecording && !bRunning);
    m_pUi->m_pBtnPatternStop->setEnabled(!bRecording && bRunning);
}

bool CPTZControlWnd::StopPatternRecording()
{
    const bool bStopped = m_pPTZControl->PTZTrackEx(CPTZControl::PTZ_PATTERN_RECORD_STOP, PatternId());
    if (bStopped)
        m_pPTZControl->SetPatternRecording(false);
    UpdatePatternButtons();
    return bStopped;
}

void CPTZControlWnd::OnClickBtnPatternStart()
{
    if (!m_bFishEye && !IsCameraValid())
        return;
    StopRunningActions(true, true, true, false);
    if (m_pPTZControl->PTZTrackEx(CPTZControl::PTZ_PATTERN_RECORD_START, PatternId()))
        m_pPTZControl->SetPatternRecording(true);
    UpdatePatternButtons();
}

void CPTZControlWnd::OnClickBtnPatternEnd()
{
    if (!m_bFishEye && !IsCameraValid())
        return;
    StopPatternRecording();
}

void CPTZControlWnd::OnClickBtnPatternRun()
{
    if (!m_bFishEye && !IsCameraValid())
        return;
    if (m_pPTZControl->IsPatternRecording()) {
        Tessarel::CInformationMgr::Instance()->ShowMessageInfo(tr("Information"), tr("Please stop recording pattern!"), this);
        return;
    }
    StopPatternRecording();
    StopRunningActions(true, false, true, false);
    if (m_pPTZControl->PTZTrackEx(CPTZControl::PTZ_PATTERN_RUN, PatternId()))
        m_pPTZControl->SetPatternRunning(true);
    UpdatePatternButtons();
}

void CPTZControlWnd::OnStopRunPattern()
{
    if (!m_bFishEye && !IsCameraValid())
        return;
    if (m_pPTZControl->PTZTrack(CPTZControl::PTZ_PATTERN_STOP))
        m_pPTZControl->SetPatternRunning(false);
    UpdatePatternButtons();
}

void CPTZControlWnd::ClearCurrentPattern()
{
    DeletePatterns(CPTZControl::PTZ_PATTERN_DELETE, PatternId());
}

void CPTZControlWnd::ClearAllPattern()
{
    DeletePatterns(CPTZControl::PTZ_PATTERN_DELETE_ALL, kDeleteAllPatterns);
}

void CPTZControlWnd::DeletePatterns(unsigned uCommand, int iPattern)
{
    if (!m_bFishEye && !IsCameraValid())
        return;
    if (CalyxGUIToolkit::CWarningDlg::CheckMessageInfo(tr("Information"), tr("Are you sure want to delete?"),
                                                       QString(), this)
        != CalyxGUIToolkit::CWarningDlg::Confirmed)
        return;
    if (m_pPTZControl->PTZTrackEx(uCommand, iPattern))
        m_pPTZControl->SetPatternRunning(false);
    UpdatePatternButtons();
}

// ---- patrol routes and table -----------------------------------------------------

void CPTZControlWnd::InitPatrolTable()
{
    auto* pCombo = m_pUi->m_pComboPatrol;
    pCombo->clear();
    const int iRoutes = m_bReduced ? kReducedRoutes : kRoutes;
    for (int iRoute = 1; iRoute <= iRoutes; ++iRoute)
        pCombo->addItem(tr("Track") + QLatin1Char(' ') + QString::number(iRoute));
    QTableWidget* pTable = m_pUi->m_pTreeViewPatrol;
    pTable->setRowCount(0);
    pTable->setColumnCount(kPatrolColumns);
    for (int iColumn = 0; iColumn < kPatrolColumns; ++iColumn)
        pTable->setColumnWidth(iColumn, kPatrolColumnWidths[iColumn]);
    pTable->horizontalHeader()->hide();
    AppendAddRow(pTable);
}

void CPTZControlWnd::UpdatePatrolRouteCombo()
{
    auto* pCombo = m_pUi->m_pComboPatrol;
    disconnect(pCombo, nullptr, this, nullptr);
    pCombo->clear();
    const auto& route = m_patrolAbility.route;
    if (route.bPresent && route.min >= 1 && route.min <= route.max) {
        for (int iRoute = route.min; iRoute <= std::min(route.max, kMaxRoute); ++iRoute)
            pCombo->addItem(tr("Track") + QLatin1Char(' ') + QString::number(iRoute), iRoute);
    } else {
        for (int iRoute = 1; iRoute <= kRoutes; ++iRoute)
            pCombo->addItem(tr("Track") + QLatin1Char(' ') + QString::number(iRoute));
    }
    connect(pCombo, qOverload<int>(&QComboBox::currentIndexChanged), this, &CPTZControlWnd::OnChangePatrolRoute);
}

unsigned char CPTZControlWnd::PatrolRoute() const
{
    const auto* pCombo = m_pUi->m_pComboPatrol;
    // The device's own route numbers when it gave a range, else the position.
    const QVariant data = pCombo->currentData();
    const int iRoute = data.isValid() ? data.toInt() : pCombo->currentIndex() + 1;
    return static_cast<unsigned char>(std::max(1, std::min(iRoute, kMaxRoute)));
}

void CPTZControlWnd::OnChangePatrolRoute(int /*iIndex*/)
{
    if (m_bFishEye || IsCameraValid())
        UpdatePatrolTable();
}

void CPTZControlWnd::OnTabChanged(int iTabIndex)
{
    if (m_pUi->m_pTabWidget->widget(iTabIndex) == m_pUi->m_pTabCruise)
        UpdatePatrolTable();
}

QString CPTZControlWnd::PatrolPresetName(int iPreset) const
{
    // A preset the table has no row for is named as the camera knows it.
    const QTableWidget* pPresets = m_pUi->m_pTreeViewPreset;
    const int iRow = iPreset - 1;
    if (iRow >= 0 && iRow < pPresets->rowCount()) {
        if (const QTableWidgetItem* pItem = pPresets->item(iRow, 1))
            return pItem->text();
    }
    return PresetDisplayName(iPreset, false);
}

bool CPTZControlWnd::UpdatePatrolTable()
{
    if (!m_bFishEye && !IsCameraValid())
        return false;
    QTableWidget* pTable = m_pUi->m_pTreeViewPatrol;
    pTable->setRowCount(0);
    bool bRead = false;
    if (m_bReduced) {
        std::vector<Lumivue::FishEyeCruisePathInfo> paths;
        const int iRoute = m_pUi->m_pComboPatrol->currentIndex();
        if (m_pPTZControl->GetAllCruisePaths(paths)) {
            auto it = std::find_if(paths.begin(), paths.end(),
                                   [&](const Lumivue::FishEyeCruisePathInfo& p) { return p.iPathID == iRoute; });
            if (it != paths.end()) {
                bRead = true;
                for (const Lumivue::FishEyeCruisePointInfo& point : it->vcPoints) {
                    if (point.byDwell == 0 && point.bySpeed == 0)
                        break;
                    PatrolRow row;
                    row.iPreset = point.stPreset.iPresetID;
                    row.strName = m_bFishEye ? PresetDisplayName(row.iPreset + 1, true) : PatrolPresetName(row.iPreset + 1);
                    row.iDwell = point.byDwell;
                    row.iSpeed = point.bySpeed;
                    const int iRow = pTable->rowCount();
                    pTable->setRowCount(iRow + 1);
                    SetPointRow(pTable, iRow, iRow + 1, row);
                }
            }
        }
    } else {
        PAVO_CRUISEPOINT_V50 record;
        std::memset(&record, 0, sizeof(record));
        if (m_pPTZControl->GetPTZPatrol(PatrolRoute(), record, 1)) {
            bRead = true;
            m_bPatrolPointsLimitKnown = m_patrolAbility.maxPoint.bPresent;
            const int iPoints = m_bPatrolPointsLimitKnown
                                    ? std::max(0, std::min(m_patrolAbility.maxPoint.value, kRecordPoints))
                                    : kDefaultPointLimit;
            for (int iPoint = 0; iPoint < iPoints; ++iPoint) {
                const PAVO_CRUISEPOINT_PARAM& point = record.struCruisePoint[iPoint];
                int iPreset = point.wPresetNo;
                if (iPreset == 0 && point.bySupport256PresetNo == 1)
                    iPreset = kPreset256;
                if (iPreset == 0)
                    continue;
                PatrolRow row;
                row.iPreset = iPreset;
                row.strName = PatrolPresetName(iPreset);
                row.iDwell = point.wDwell;
                row.iSpeed = point.bySpeed;
                const int iRow = pTable->rowCount();
                pTable->setRowCount(iRow + 1);
                SetPointRow(pTable, iRow, iRow + 1, row);
            }
        }
    }
    AppendAddRow(pTable);
    pTable->selectRow(0);
    pTable->viewport()->update();
    return bRead;
}

void CPTZControlWnd::OnPatrolTableClicked(const QModelIndex& miIndex)
{
    if (!m_bFishEye && !IsCameraValid())
        return;
    QTableWidget* pTable = m_pUi->m_pTreeViewPatrol;
    if (!pTable->isEnabled() || !miIndex.isValid() || miIndex.column() != kColumnButton)
        return;
    if (miIndex.row() == pTable->rowCount() - 1)
        AddPatrolPoint(miIndex);
    else
        RemovePatrolPoint(miIndex);
}

void CPTZControlWnd::OnDoubleClickedPatrol(const QModelIndex& miIndex)
{
    QTableWidget* pTable = m_pUi->m_pTreeViewPatrol;
    if (miIndex.isValid() && miIndex.row() >= 0 && miIndex.row() < pTable->rowCount() - 1)
        ModifyPatrolPoint(miIndex);
}

void CPTZControlWnd::OnClickBtnPatrolEdit()
{
    QTableWidget* pTable = m_pUi->m_pTreeViewPatrol;
    const int iRow = pTable->currentRow();
    if (iRow >= 0 && iRow < pTable->rowCount() - 1)
        ModifyPatrolPoint(pTable->model()->index(iRow, kColumnNumber));
}

// ---- patrol points -------------------------------------------------------------

std::unique_ptr<CalyxGUIToolkit::CBaseDialogWithBottom> CPTZControlWnd::MakePatrolPointDialog(const QString& strTitle)
{
    auto pDialog = std::make_unique<CalyxGUIToolkit::CBaseDialogWithBottom>(this);
    pDialog->setFixedSize(kDialogWidth, kDialogHeight);
    pDialog->SetCloseButtonVisible(true);
    m_pPatrolPointUi->setupUi(pDialog->GetSetupWidget());
    pDialog->SetTitle(strTitle);
    PlaceDialogBeside(this, pDialog.get());
    FillPatrolPointDialog();
    return pDialog;
}

// Runs the dialog until it ends otherwise than with OK or holds a dwell and a speed.
bool CPTZControlWnd::RunPatrolPointDialog(CalyxGUIToolkit::CBaseDialogWithBottom* pDialog, PatrolPoint& point)
{
    // The boxes are read as OK finds them: leaving a box puts its last value back.
    QString strDwell;
    QString strSpeed;
    QPushButton* pOK = pDialog->GetOKBtn();
    disconnect(pOK, &QPushButton::clicked, pDialog, &QDialog::accept);
    connect(pOK, &QPushButton::clicked, pDialog, [&, pDialog] {
        strDwell = m_pPatrolPointUi->m_pEditTime->text();
        strSpeed = m_pPatrolPointUi->m_pEditSpeed->text();
        ReadPatrolPointDialog(point.strName, point.iPreset, point.iDwell, point.iSpeed);
        pDialog->accept();
    });
    while (pDialog->exec() == QDialog::Accepted) {
        if (strDwell.isEmpty()) {
            Tessarel::CInformationMgr::Instance()->ShowInformationAtScreenRightBottom(tr("Time can't be empty."), this);
            continue;
        }
        if (strSpeed.isEmpty()) {
            Tessarel::CInformationMgr::Instance()->ShowInformationAtScreenRightBottom(tr("Speed can't be empty."), this);
            continue;
        }
        return point.iPreset >= (m_bFishEye ? 0 : 1);
    }
    return false;
}

const Lumivue::FishEyePresetInfo* CPTZControlWnd::FindFishEyePreset(int iPresetID) const
{
    auto it = std::find_if(m_vcFishEyePresets.begin(), m_vcFishEyePresets.end(),
                           [&](const Lumivue::FishEyePresetInfo& p) { return p.iPresetID == iPresetID; });
    return it == m_vcFishEyePresets.end() ? nullptr : &*it;
}

bool CPTZControlWnd::WritePatrolPoint(int iRow, const PatrolPoint& point, bool bBracket)
{
    if (m_bFishEye) {
        const Lumivue::FishEyePresetInfo* pPreset = FindFishEyePreset(point.iPreset);
        const int iRoute = m_pUi->m_pComboPatrol->currentIndex();
        const std::unique_ptr<Lumivue::CFishEyePTZCtrlStream> pStore = FishEyeStore();
        return pPreset && pStore->AddPresetToCruise(iRoute, iRow, *pPreset)
               && pStore->SetCruisePtDwell(iRoute, iRow, point.iDwell)
               && pStore->SetCruisePtSpeed(iRoute, iRow, point.iSpeed);
    }
    const unsigned char byRoute = PatrolRoute();
    const auto byPoint = static_cast<unsigned char>(iRow + 1);
    const auto wPreset = static_cast<unsigned short>(point.iPreset);
    if (bBracket && !m_pPTZControl->PTZCruise(CPTZControl::PTZ_PATROL_POINT_BEGIN, byRoute, byPoint, wPreset))
        return false;
    const bool bWritten =
        m_pPTZControl->PTZCruise(CPTZControl::PTZ_PATROL_SET_PRESET, byRoute, byPoint, wPreset)
        && m_pPTZControl->PTZCruise(CPTZControl::PTZ_PATROL_SET_DWELL, byRoute, byPoint, static_cast<unsigned short>(point.iDwell))
        && m_pPTZControl->PTZCruise(CPTZControl::PTZ_PATROL_SET_SPEED, byRoute, byPoint, static_cast<unsigned short>(point.iSpeed));
    return bWritten
           && (!bBracket || m_pPTZControl->PTZCruise(CPTZControl::PTZ_PATROL_POINT_END, byRoute, byPoint, wPreset));
}

bool CPTZControlWnd::ClearPatrolPoint(int iRow)
{
    if (m_bFishEye)
        return FishEyeStore()->RemovePresetFromCurisePt(m_pUi->m_pComboPatrol->currentIndex(), iRow);
    return m_pPTZControl->PTZCruise(CPTZControl::PTZ_PATROL_CLEAR_POINT, PatrolRoute(),
                                    static_cast<unsigned char>(iRow + 1), kClearPointValue);
}

void CPTZControlWnd::AddPatrolPoint(const QModelIndex& miIndex)
{
    if (!m_bFishEye && !IsCameraValid())
        return;
    if (m_bCloudDevice) {
        Tessarel::CInformationMgr::Instance()->ShowInformationAtScreenRightBottom(tr("Device is not support."), this);
        return;
    }
    QTableWidget* pTable = m_pUi->m_pTreeViewPatrol;
    m_bPatrolPointsLimitKnown = m_patrolAbility.maxPoint.bPresent;
    const int iLimit = m_bPatrolPointsLimitKnown ? m_patrolAbility.maxPoint.value : kDefaultPointLimit;
    if (PointRows(pTable) >= std::min(iLimit, kRecordPoints)) {
        Tessarel::CInformationMgr::Instance()->ShowInformationAtScreenRightBottom(
            tr("The total patrol path number has already achieved maximum."), this);
        return;
    }
    std::unique_ptr<CalyxGUIToolkit::CBaseDialogWithBottom> pDialog = MakePatrolPointDialog(tr("Add patrol point"));
    m_pPatrolPointUi->m_pEditTime->setValue(m_patrolAbility.defaultDwell.bPresent ? m_patrolAbility.defaultDwell.value
                                                                                  : kDefaultDwell);
    m_pPatrolPointUi->m_pEditSpeed->setValue(m_patrolAbility.defaultSpeed.bPresent ? m_patrolAbility.defaultSpeed.value
                                                                                   : kDefaultSpeed);
    m_pPatrolPointUi->m_pEditTime->setFocus();
    PatrolPoint point;
    if (!RunPatrolPointDialog(pDialog.get(), point))
        return;
    const int iRow = miIndex.row();
    if (!WritePatrolPoint(iRow, point, true)) {
        // What a failed step left of the new point goes, so the route stays as the table shows it.
        ClearPatrolPoint(iRow);
        return;
    }
    PatrolRow row;
    row.iPreset = point.iPreset;
    row.strName = point.strName;
    row.iDwell = point.iDwell;
    row.iSpeed = point.iSpeed;
    SetPointRow(pTable, iRow, iRow + 1, row);
    AppendAddRow(pTable);
}

void CPTZControlWnd::ModifyPatrolPoint(const QModelIndex& miIndex)
{
    QTableWidget* pTable = m_pUi->m_pTreeViewPatrol;
    const int iRow = miIndex.row();
    if (iRow < 0 || iRow >= PointRows(pTable))
        return;
    const PatrolRow shown = ReadRow(pTable, iRow);
    std::unique_ptr<CalyxGUIToolkit::CBaseDialogWithBottom> pDialog = MakePatrolPointDialog(tr("Modify patrol point"));
    m_pPatrolPointUi->m_pComboPreset->setCurrentIndex(
        m_pPatrolPointUi->m_pComboPreset->findText(shown.strName, Qt::MatchExactly | Qt::MatchCaseSensitive));
    m_pPatrolPointUi->m_pEditTime->setValue(shown.iDwell);
    m_pPatrolPointUi->m_pEditSpeed->setValue(shown.iSpeed);
    PatrolPoint point;
    if (!RunPatrolPointDialog(pDialog.get(), point))
        return;
    if (!WritePatrolPoint(iRow, point, false))
        return;
    PatrolRow row;
    row.iPreset = point.iPreset;
    row.strName = point.strName;
    row.iDwell = point.iDwell;
    row.iSpeed = point.iSpeed;
    SetPointRow(pTable, iRow, iRow + 1, row);
}

void CPTZControlWnd::RemovePatrolPoint(const QModelIndex& miIndex)
{
    if (!m_bFishEye && !IsCameraValid())
        return;
    QTableWidget* pTable = m_pUi->m_pTreeViewPatrol;
    const int iRow = miIndex.row();
    const int iPoints = PointRows(pTable);
    if (!pTable->isEnabled() || iRow < 0 || iRow >= iPoints)
        return;
    // Each following point is written one place earlier before its own place is
    // touched, and the last place is cleared only after them all: a failure at any
    // step leaves every remaining point on the device, and the table is read back.
    for (int iTarget = iRow; iTarget < iPoints - 1; ++iTarget) {
        const PatrolRow next = ReadRow(pTable, iTarget + 1);
        PatrolPoint point;
        point.strName = next.strName;
        point.iPreset = next.iPreset;
        point.iDwell = next.iDwell;
        point.iSpeed = next.iSpeed;
        if (!WritePatrolPoint(iTarget, point, true)) {
            UpdatePatrolTable();
            return;
        }
    }
    if (!ClearPatrolPoint(iPoints - 1)) {
        UpdatePatrolTable();
        return;
    }
    pTable->removeRow(iRow);
    for (int i = iRow; i < PointRows(pTable); ++i) {
        if (QTableWidgetItem* pItem = pTable->item(i, kColumnNumber))
            pItem->setText(QString::asprintf("%d", i + 1));
    }
    if (QTableWidgetItem* pItem = pTable->item(pTable->rowCount() - 1, kColumnButton))
        pItem->setIcon(QIcon(kAddIcon));
}

void CPTZControlWnd::FillPatrolPointDialog()
{
    auto* pCombo = m_pPatrolPointUi->m_pComboPreset;
    pCombo->clear();
    const QTableWidget* pPresets = m_pUi->m_pTreeViewPreset;
    if (m_bFishEye) {
        for (int iRow = 0; iRow < pPresets->rowCount(); ++iRow) {
            const QTableWidgetItem* pNumber = pPresets->item(iRow, 0);
            const QTableWidgetItem* pName = pPresets->item(iRow, 1);
            pCombo->addItem(pName ? pName->text() : QString(), (pNumber ? pNumber->text().toInt() : 0) - 1);
        }
    } else {
        const int iPresets = ShownPresetRows();
        const bool bDeviceNames = m_presetAbility.bSupportName && m_bNamesFromDevice;
        for (int iPreset = 1; iPreset <= iPresets; ++iPreset) {
            const bool bReserved =
                m_presetAbility.reserved.bPresent
                    ? std::find(m_presetAbility.reserved.value.begin(), m_presetAbility.reserved.value.end(), iPreset)
                          != m_presetAbility.reserved.value.end()
                    : IsReservedByDefault(iPreset);
            if (bReserved)
                continue;
            QString strName;
            if (bDeviceNames && iPreset - 1 < kPresetNameRecordCount) {
                // The record names its own preset; number 0 stands for 256.
                const int iNamed = m_pPresetNames[size_t(iPreset - 1)].wPresetNum;
                strName = PatrolPresetName(iNamed == 0 ? kPreset256 : iNamed);
            } else {
                strName = PresetDisplayName(iPreset, false);
            }
            pCombo->addItem(strName, iPreset);
        }
    }
    m_pPatrolPointUi->label_3->setVisible(!m_bFishEye);
    m_pPatrolPointUi->m_pEditSpeed->setVisible(!m_bFishEye);
    if (m_patrolAbility.dwell.bPresent) {
        m_pPatrolPointUi->m_pEditTime->setRange(m_patrolAbility.dwell.min, m_patrolAbility.dwell.max);
        m_pPatrolPointUi->m_pEditTime->setToolTip(
            QString::asprintf("%d-%d", m_patrolAbility.dwell.min, m_patrolAbility.dwell.max));
    }
    if (m_patrolAbility.speed.bPresent) {
        m_pPatrolPointUi->m_pEditSpeed->setRange(m_patrolAbility.speed.min, m_patrolAbility.speed.max);
        m_pPatrolPointUi->m_pEditSpeed->setToolTip(
            QString::asprintf("%d-%d", m_patrolAbility.speed.min, m_patrolAbility.speed.max));
    }
    m_pPatrolPointUi->m_pEditTime->setFocus();
}

void CPTZControlWnd::ReadPatrolPointDialog(QString& strPresetName, int& iPreset, int& iDwell, int& iSpeed) const
{
    strPresetName = m_pPatrolPointUi->m_pComboPreset->currentText();
    const QVariant data = m_pPatrolPointUi->m_pComboPreset->currentData();
    iPreset = data.isValid() ? data.toInt() : -1;
    iDwell = m_pPatrolPointUi->m_pEditTime->value();
    iSpeed = m_pPatrolPointUi->m_pEditSpeed->value();
    if (m_pPatrolPointUi->m_pEditTime->text().isEmpty()) {
        iDwell = iSpeed = iPreset = -1;
    } else if (m_pPatrolPointUi->m_pEditSpeed->text().isEmpty()) {
        iSpeed = iPreset = -1;
    }
}

void CPTZControlWnd::PlaceDialogBeside(QWidget* pPanel, QWidget* pDialog)
{
    const QRect screen = QApplication::desktop()->screenGeometry(pPanel);
    const QPoint topLeft = pPanel->mapToGlobal(QPoint(0, 0));
    const int iPanelRight = topLeft.x() + pPanel->width();
    const int iX = screen.right() - iPanelRight < pDialog->width() + kDialogGap
                       ? topLeft.x() - pDialog->width() - kDialogGap
                       : iPanelRight + kDialogGap;
    pDialog->move(pDialog->mapFromGlobal(QPoint(iX, topLeft.y())));
}

bool CPTZControlWnd::GetFishEyeCruisePoints(Lumivue::FishEyeCruisePathInfo& path) const
{
    const QTableWidget* pTable = m_pUi->m_pTreeViewPatrol;
    path.iPathID = m_pUi->m_pComboPatrol->currentIndex();
    path.vcPoints.clear();
    for (int iRow = 0; iRow < PointRows(pTable); ++iRow) {
        const PatrolRow row = ReadRow(pTable, iRow);
        const Lumivue::FishEyePresetInfo* pPreset = FindFishEyePreset(row.iPreset);
        if (!pPreset)
            return false;
        Lumivue::FishEyeCruisePointInfo point;
        point.stPreset = *pPreset;
        point.byDwell = static_cast<unsigned char>(row.iDwell);
        point.bySpeed = static_cast<unsigned char>(row.iSpeed);
        path.vcPoints.push_back(point);
    }
    return true;
}

// ---- patrol run and stop -------------------------------------------------------

void CPTZControlWnd::OnClickBtnPatrolRun()
{
    if (m_bFishEye) {
        emit SignalRunPratrol();
        return;
    }
    if (!IsCameraValid())
        return;
    StopRunningActions(true, true, false, false);
    if (m_pPTZControl->PTZCruise(CPTZControl::PTZ_PATROL_RUN, PatrolRoute(), 0, 0)) {
        m_pPTZControl->SetPatrolRunning(true);
        UpdatePatrolButtons();
    }
    emit SignalRunPratrol();
}

void CPTZControlWnd::OnClickBtnPatrolStop()
{
    if (m_bFishEye) {
        emit SinalStopPratrol();
        return;
    }
    if (!IsCameraValid())
        return;
    // A refused stop leaves the patrol running, and the buttons say so.
    if (m_pPTZControl->PTZCruise(CPTZControl::PTZ_PATROL_STOP, PatrolRoute(), 0, 0))
        m_pPTZControl->SetPatrolRunning(false);
    UpdatePatrolButtons();
    emit SinalStopPratrol();
}

void CPTZControlWnd::UpdatePatrolButtons()
{
    const bool bRunning = m_pPTZControl->IsPatrolRunning();
    m_pUi->m_pBtnPatrolRun->setEnabled(!bRunning);
    m_pUi->m_pBtnPatrolStop->setEnabled(bRunning);
}

} // namespace CalyxPlayWindow
