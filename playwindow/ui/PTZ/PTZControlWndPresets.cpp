// The "Preset" tab: the camera's presets listed, called, saved, renamed and cleared.

#include "PTZControlWnd.h"
#include "ui_PTZControlWnd.h"

#include "InputPresetInfoDlg.h"
#include "PTZControl.h"
#include "PTZControlWndMgr.h"

#include <calyxguitoolkit/TableWidget.h>
#include <calyxguitoolkit/ToolTip.h>
#include <calyxguitoolkit/WarningDlg.h>
#include <lumivue/FishEyePTZCtrlStream.h>
#include <pavosdk/PavoSDK.h>
#include <tessarel/InformationMgr.h>

#include <QHeaderView>
#include <QTableWidgetItem>

#include <algorithm>
#include <cstring>

namespace {

constexpr int kColumnNumber = 0;
constexpr int kColumnName = 1;
constexpr int kNumberColumnWidth = 30;
// Rows whose names a rename is compared with.
constexpr int kDuplicateRowsCloud = 300;
constexpr int kDuplicateRows = 256;

QString PresetNumberText(int iNumber)
{
    return QString::asprintf("%02d", iNumber);
}

QTableWidgetItem* MakeItem(const QString& strText)
{
    auto* pItem = new QTableWidgetItem(strText);
    pItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return pItem;
}

void SetPresetRow(QTableWidget* pTable, int iRow, int iNumber, const QString& strName)
{
    pTable->setItem(iRow, kColumnNumber, MakeItem(PresetNumberText(iNumber)));
    pTable->setItem(iRow, kColumnName, MakeItem(strName));
}

void SetPresetName(QTableWidget* pTable, int iRow, const QString& strName)
{
    if (iRow < 0 || iRow >= pTable->rowCount())
        return;
    if (QTableWidgetItem* pItem = pTable->item(iRow, kColumnName))
        pItem->setText(strName);
    else
        pTable->setItem(iRow, kColumnName, MakeItem(strName));
}

QString NameCell(const QTableWidget* pTable, int iRow)
{
    const QTableWidgetItem* pItem = pTable->item(iRow, kColumnName);
    return pItem ? pItem->text() : QString();
}

// Whether a row other than iOwnRow among the first iRows carries the name.
bool NameTaken(const QTableWidget* pTable, const QString& strName, int iRows, int iOwnRow)
{
    const int iLast = std::min(iRows, pTable->rowCount());
    for (int iRow = 0; iRow < iLast; ++iRow) {
        if (iRow != iOwnRow && NameCell(pTable, iRow) == strName)
            return true;
    }
    return false;
}

int SelectedRow(const QTableWidget* pTable)
{
    const int iRow = pTable->currentRow();
    return iRow >= 0 && iRow < pTable->rowCount() ? iRow : -1;
}

PAVO_PRESET_NAME EmptyNameRecord(int iPreset)
{
    PAVO_PRESET_NAME record;
    std::memset(&record, 0, sizeof(record));
    record.dwSize = sizeof(record);
    record.wPresetNum = static_cast<uint16_t>(iPreset);
    return record;
}

} // namespace

namespace CalyxPlayWindow {

std::unique_ptr<Lumivue::CFishEyePTZCtrlStream> CPTZControlWnd::FishEyeStore() const
{
    auto pStore = std::make_unique<Lumivue::CFishEyePTZCtrlStream>();
    pStore->SetStream(m_pPTZControl->GetCamera());
    return pStore;
}

int CPTZControlWnd::ShownPresetRows() const
{
    if (m_bCloudDevice)
        return kCloudPresetRows;
    // The name records bound the rows whatever count the device gives.
    return int(std::min<unsigned>(m_uPresetRows, kPresetNameRecordCount));
}

bool CPTZControlWnd::ReadPresetNames()
{
    const int iCount = std::min<int>(int(std::min<unsigned>(m_uPresetRows, kPresetNameRecordCount)),
                                     kPresetNameRecordCount);
    return iCount > 0 && m_pPTZControl->GetPresetName(m_pPresetNames.get(), iCount);
}

void CPTZControlWnd::InitPresetTable()
{
    QTableWidget* pTable = m_pUi->m_pTreeViewPreset;
    pTable->setColumnCount(2);
    pTable->setHorizontalHeaderLabels({tr("No."), tr("Name")});
    pTable->horizontalHeader()->hide();
    pTable->setRowCount(int(kDefaultPresetRows));
    for (int iRow = 0; iRow < int(kDefaultPresetRows); ++iRow)
        SetPresetRow(pTable, iRow, iRow + 1, PresetDisplayName(iRow + 1, true));
    pTable->setColumnWidth(kColumnNumber, kNumberColumnWidth);
    pTable->selectRow(0);
}

void CPTZControlWnd::OnUpdateTable()
{
    if (!m_bFishEye && !IsCameraValid())
        return;
    if (m_presetAbility.bValid) {
        if (m_presetAbility.count.bPresent)
            m_uPresetRows = unsigned(std::max(m_presetAbility.count.value, 0));
        // Only names the device answered with count as read from it.
        m_bNamesFromDevice = m_presetAbility.bSupportName && ReadPresetNames();
    } else {
        m_uPresetRows = kDefaultPresetRows;
        m_bNamesFromDevice = false;
    }
    QTableWidget* pTable = m_pUi->m_pTreeViewPreset;
    pTable->setRowCount(0);
    if (m_bFishEye) {
        m_pUi->m_pTabPreset->setEnabled(true);
        m_vcFishEyePresets.clear();
        FishEyeStore()->GetAllPresets(m_vcFishEyePresets);
        if (m_vcFishEyePresets.empty())
            return;
        pTable->setRowCount(int(m_vcFishEyePresets.size()));
        for (int iRow = 0; iRow < int(m_vcFishEyePresets.size()); ++iRow) {
            const int iNumber = m_vcFishEyePresets[size_t(iRow)].iPresetID + 1;
            SetPresetRow(pTable, iRow, iNumber, PresetDisplayName(iNumber, true));
        }
        pTable->selectRow(0);
        return;
    }
    const int iRows = ShownPresetRows();
    pTable->setRowCount(iRows);
    for (int iRow = 0; iRow < iRows; ++iRow) {
        const QString strName = m_bNamesFromDevice && iRow < kPresetNameRecordCount
                                    ? CPTZControl::PresetRecordName(m_pPresetNames[size_t(iRow)])
                                    : PresetDisplayName(iRow + 1, false);
        SetPresetRow(pTable, iRow, iRow + 1, strName);
    }
}

void CPTZControlWnd::OnSetTablesDefault()
{
    if (m_bFishEye)
        return;
    QTableWidget* pTable = m_pUi->m_pTreeViewPreset;
    const int iRows = std::min(int(kDefaultPresetRows), pTable->rowCount());
    for (int iRow = 0; iRow < iRows; ++iRow)
        SetPresetName(pTable, iRow, PresetDisplayName(iRow + 1, true));
    pTable->selectRow(0);
    if (m_pUi->m_pTreeViewPatrol->rowCount() > 0)
        m_pUi->m_pTreeViewPatrol->setRowCount(0);
}

QString CPTZControlWnd::PresetDisplayName(int iPreset, bool bDefault) const
{
    if (!bDefault) {
        const QString strStored = m_pPTZControl->GetCameraPresetName(iPreset);
        if (!strStored.isEmpty())
            return strStored;
    }
    return tr("Preset") + QLatin1Char(' ') + QString::number(iPreset);
}

bool CPTZControlWnd::CallPreset(int iPreset)
{
    if (m_bFishEye) {
        emit SignalCallPreset(iPreset - 1);
        return true;
    }
    StopRunningActions(true, true, true, false);
    if (m_bCloudDevice) {
        unsigned int uPreset = unsigned(iPreset);
        return m_pPTZControl->PTZPresetSkylet(CPTZControl::PTZ_PRESET_GOTO, uPreset);
    }
    return m_pPTZControl->PTZPreset(CPTZControl::PTZ_PRESET_GOTO, unsigned(iPreset));
}

void CPTZControlWnd::OnClickBtnPresetRun()
{
    const int iRow = SelectedRow(m_pUi->m_pTreeViewPreset);
    if (iRow >= 0 && (m_bFishEye || IsCameraValid()))
        CallPreset(iRow + 1);
}

void CPTZControlWnd::OnDoubleClickedPreset(const QModelIndex& miIndex)
{
    if (miIndex.isValid() && miIndex.row() < m_pUi->m_pTreeViewPreset->rowCount() && (m_bFishEye || IsCameraValid()))
        CallPreset(miIndex.row() + 1);
}

void CPTZControlWnd::OnClickBtnPresetAdd()
{
    if (!m_bFishEye && !IsCameraValid())
        return;
    CInputPresetInfoDlg dialog(this, false);
    PlaceDialogBeside(this, &dialog);
    dialog.SetTitle(tr("Add Preset"));
    connect(&dialog, &CInputPresetInfoDlg::ClickedOKSig, this, &CPTZControlWnd::OnAddPreset);
    connect(this, &CPTZControlWnd::ClosePresetDlg, &dialog, &QDialog::accept);
    dialog.exec();
}

void CPTZControlWnd::OnAddPreset(QString strPresetName, int /*iPresert*/, QPoint Editpoint)
{
    QTableWidget* pTable = m_pUi->m_pTreeViewPreset;
    if (NameTaken(pTable, strPresetName, kCloudPresetRows, -1)) {
        CalyxGUIToolkit::CToolTip::ShowText(Editpoint, tr("This preset name already exist."));
        return;
    }
    unsigned int uPreset = 0;
    if (m_pPTZControl->PTZPresetSkylet(CPTZControl::PTZ_PRESET_SET, uPreset)) {
        m_pPTZControl->SetCameraPresetName(strPresetName, int(uPreset));
        SetPresetName(pTable, int(uPreset) - 1, strPresetName);
        Tessarel::CInformationMgr::Instance()->ShowInfoAtRightBottomANDAddEvent(
            tr("Index") + QString::number(uPreset) + QLatin1Char(' ') + tr("Add success."), this);
    }
    emit ClosePresetDlg();
}

void CPTZControlWnd::OnClickBtnPresetEdit()
{
    if (!m_bFishEye && !IsCameraValid())
        return;
    const int iRow = SelectedRow(m_pUi->m_pTreeViewPreset);
    if (!m_bFishEye && iRow < 0)
        return;
    CInputPresetInfoDlg dialog(this, m_bFishEye);
    PlaceDialogBeside(this, &dialog);
    if (m_bFishEye) {
        dialog.SetTitle(tr("Add Preset"));
    } else {
        const bool bNamed = !m_pPTZControl->GetCameraPresetName(iRow + 1).isEmpty() || m_bCloudDevice;
        dialog.SetTitle(bNamed ? tr("Modify Preset") : tr("Add Preset"));
        if (m_presetAbility.bSupportName && m_presetAbility.iMaxNameLength != 0)
            dialog.SetNameLimit(m_presetAbility.iMaxNameLength);
        dialog.SetNameText(NameCell(m_pUi->m_pTreeViewPreset, iRow));
    }
    connect(&dialog, &CInputPresetInfoDlg::ClickedOKSig, this, &CPTZControlWnd::OnSavePresetData);
    connect(this, &CPTZControlWnd::ClosePresetDlg, &dialog, &QDialog::accept);
    dialog.exec();
}

void CPTZControlWnd::OnSavePresetData(QString strPresetName, int iPreset, QPoint Editpoint)
{
    if (m_bFishEye) {
        emit SignalSetPreset(iPreset);
        emit ClosePresetDlg();
        return;
    }
    QTableWidget* pTable = m_pUi->m_pTreeViewPreset;
    const int iRow = SelectedRow(pTable);
    if (iRow < 0)
        return;
    if (NameTaken(pTable, strPresetName, m_bCloudDevice ? kDuplicateRowsCloud : kDuplicateRows, iRow)) {
        CalyxGUIToolkit::CToolTip::ShowText(Editpoint, tr("This preset name already exist."));
        return;
    }
    const int iNumber = iRow + 1;
    if (m_bCloudDevice) {
        m_pPTZControl->SetCameraPresetName(strPresetName, iNumber);
        SetPresetName(pTable, iRow, strPresetName);
        emit ClosePresetDlg();
        return;
    }
    bool bSaved = false;
    if (m_presetAbility.bSupportName) {
        PAVO_PRESET_NAME record = EmptyNameRecord(iNumber);
        CPTZControl::SetPresetRecordName(record, strPresetName);
        bSaved = m_pPTZControl->SetPresetName(&record, 1);
        if (bSaved && iRow < kPresetNameRecordCount)
            m_pPresetNames[size_t(iRow)] = record;
    } else {
        bSaved = m_pPTZControl->PTZPreset(CPTZControl::PTZ_PRESET_SET, unsigned(iNumber));
    }
    if (bSaved) {
        m_pPTZControl->SetCameraPresetName(strPresetName, iNumber);
        SetPresetName(pTable, iRow, strPresetName);
        StopRunningActions(true, true, true, false);
        CPTZControlWndMgr::Instance()->UpdateSameCameraWnd(this, ItemPresetName, iNumber);
    }
    emit ClosePresetDlg();
}

void CPTZControlWnd::OnClickBtnPresetRemove()
{
    if (!m_bFishEye && !IsCameraValid())
        return;
    QTableWidget* pTable = m_pUi->m_pTreeViewPreset;
    const int iRow = SelectedRow(pTable);
    if (iRow < 0)
        return;
    if (CalyxGUIToolkit::CWarningDlg::CheckMessageInfo(tr("Information"), tr("Are you sure want to delete?"),
                                                       QString(), this)
        != CalyxGUIToolkit::CWarningDlg::Confirmed)
        return;
    if (m_bFishEye) {
        if (iRow >= int(m_vcFishEyePresets.size()))
            return;
        if (FishEyeStore()->RemovePreset(m_vcFishEyePresets[size_t(iRow)])) {
            pTable->removeRow(iRow);
            m_vcFishEyePresets.erase(m_vcFishEyePresets.begin() + iRow);
        }
        return;
    }
    StopRunningActions(true, true, true, false);
    const int iNumber = iRow + 1;
    bool bCleared = false;
    if (m_bCloudDevice) {
        unsigned int uPreset = unsigned(iNumber);
        bCleared = m_pPTZControl->PTZPresetSkylet(CPTZControl::PTZ_PRESET_CLEAR, uPreset);
    } else {
        bCleared = m_pPTZControl->PTZPreset(CPTZControl::PTZ_PRESET_CLEAR, unsigned(iNumber));
    }
    if (!bCleared) {
        Tessarel::CInformationMgr::Instance()->ShowInfoAtRightBottomANDAddEvent(
            tr("Delete preset failed: ") + NameCell(pTable, iRow), this);
        return;
    }
    m_pPTZControl->SetCameraPresetName(QString(), iNumber);
    const QString strDefault = PresetDisplayName(iNumber, true);
    SetPresetName(pTable, iRow, strDefault);
    if (m_presetAbility.bSupportName && !m_bCloudDevice && iRow < kPresetNameRecordCount)
        CPTZControl::SetPresetRecordName(m_pPresetNames[size_t(iRow)], strDefault);
    CPTZControlWndMgr::Instance()->UpdateSameCameraWnd(this, ItemPresetName, iNumber);
    Tessarel::CInformationMgr::Instance()->ShowInformationAtScreenRightBottom(tr("Delete preset success."), this, false, false,
                                                                   false);
}

void CPTZControlWnd::RefreshPresetRow(int iPreset)
{
    if (!m_bFishEye && !IsCameraValid())
        return;
    const int iRow = iPreset - 1;
    QString strName;
    if (m_presetAbility.bSupportName && iRow >= 0 && iRow < kPresetNameRecordCount && ReadPresetNames())
        strName = CPTZControl::PresetRecordName(m_pPresetNames[size_t(iRow)]);
    else
        strName = PresetDisplayName(iPreset, false);
    SetPresetName(m_pUi->m_pTreeViewPreset, iRow, strName);
    if (m_pUi->m_pTabWidget->currentWidget() == m_pUi->m_pTabCruise)
        UpdatePatrolTable();
}

void CPTZControlWnd::AddFishEyePreset(const Lumivue::FishEyePresetInfo& info)
{
    if (!FishEyeStore()->AddPreset(info)) {
        Tessarel::CInformationMgr::Instance()->ShowInformationAtScreenRightBottom(
            tr("Preset") + QString::number(info.iPresetID + 1) + QLatin1Char(' ') + tr("Saving failed."), this);
        return;
    }
    QTableWidget* pTable = m_pUi->m_pTreeViewPreset;
    const int iKnown = std::min(int(m_vcFishEyePresets.size()), pTable->rowCount());
    for (int i = 0; i < iKnown; ++i) {
        if (m_vcFishEyePresets[size_t(i)].iPresetID == info.iPresetID) {
            m_vcFishEyePresets[size_t(i)] = info;
            return;
        }
    }
    const int iRow = pTable->rowCount();
    pTable->setRowCount(iRow + 1);
    SetPresetRow(pTable, iRow, info.iPresetID + 1, PresetDisplayName(info.iPresetID + 1, true));
    m_vcFishEyePresets.push_back(info);
}

} // namespace CalyxPlayWindow
