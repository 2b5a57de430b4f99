// The panel's "Preset" tab.
#include "PTZControlWnd.h"

namespace CalyxPlayWindow {

void CPTZControlWnd::InitPresetTable()
{
}

bool CPTZControlWnd::CallPreset(int /*iPreset*/)
{
    return false;
}

QString CPTZControlWnd::PresetDisplayName(int /*iPreset*/, bool /*bDefault*/) const
{
    return QString();
}

void CPTZControlWnd::AddFishEyePreset(const Lumivue::FishEyePresetInfo& /*info*/)
{
}

void CPTZControlWnd::RefreshPresetRow(int /*iPreset*/)
{
}

void CPTZControlWnd::OnUpdateTable()
{
}

void CPTZControlWnd::OnSetTablesDefault()
{
}

void CPTZControlWnd::OnClickBtnPresetEdit()
{
}

void CPTZControlWnd::OnClickBtnPresetRemove()
{
}

void CPTZControlWnd::OnClickBtnPresetRun()
{
}

void CPTZControlWnd::OnClickBtnPresetAdd()
{
}

void CPTZControlWnd::OnAddPreset(QString /*strPresetName*/, int /*iPresert*/, QPoint /*Editpoint*/)
{
}

void CPTZControlWnd::OnDoubleClickedPreset(const QModelIndex& /*miIndex*/)
{
}

void CPTZControlWnd::OnSavePresetData(QString /*strPresetName*/, int /*iPreset*/, QPoint /*Editpoint*/)
{
}

} // namespace CalyxPlayWindow
