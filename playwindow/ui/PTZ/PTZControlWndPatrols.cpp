// The panel's "Pattern" and "Patrol" tabs.
#include "PTZControlWnd.h"

namespace CalyxPlayWindow {

void CPTZControlWnd::UpdatePatternControls()
{
}

void CPTZControlWnd::UpdatePatternButtons()
{
}

void CPTZControlWnd::InitPatrolTable()
{
}

void CPTZControlWnd::UpdatePatrolRouteCombo()
{
}

bool CPTZControlWnd::UpdatePatrolTable()
{
    return false;
}

void CPTZControlWnd::AddPatrolPoint(const QModelIndex& /*miIndex*/)
{
}

void CPTZControlWnd::RemovePatrolPoint(const QModelIndex& /*miIndex*/)
{
}

void CPTZControlWnd::ModifyPatrolPoint(const QModelIndex& /*miIndex*/)
{
}

void CPTZControlWnd::FillPatrolPointDialog()
{
}

void CPTZControlWnd::ReadPatrolPointDialog(QString& strPresetName, int& iPreset, int& iDwell, int& iSpeed) const
{
    strPresetName.clear();
    iPreset = -1;
    iDwell = -1;
    iSpeed = -1;
}

void CPTZControlWnd::PlaceDialogBeside(QWidget* /*pPanel*/, QWidget* /*pDialog*/)
{
}

void CPTZControlWnd::UpdatePatrolButtons()
{
}

bool CPTZControlWnd::GetFishEyeCruisePoints(Lumivue::FishEyeCruisePathInfo& /*path*/) const
{
    return false;
}

void CPTZControlWnd::OnTabChanged(int /*iTabIndex*/)
{
}

void CPTZControlWnd::OnClickBtnPatternStart()
{
}

void CPTZControlWnd::OnClickBtnPatternEnd()
{
}

void CPTZControlWnd::OnClickBtnPatternRun()
{
}

void CPTZControlWnd::OnStopRunPattern()
{
}

void CPTZControlWnd::OnClickBtnPatrolRun()
{
}

void CPTZControlWnd::OnClickBtnPatrolStop()
{
}

void CPTZControlWnd::OnPatrolTableClicked(const QModelIndex& /*miIndex*/)
{
}

void CPTZControlWnd::OnDoubleClickedPatrol(const QModelIndex& /*miIndex*/)
{
}

void CPTZControlWnd::OnClickBtnPatrolEdit()
{
}

void CPTZControlWnd::OnChangePatrolRoute(int /*iIndex*/)
{
}

void CPTZControlWnd::ClearCurrentPattern()
{
}

void CPTZControlWnd::ClearAllPattern()
{
}

} // namespace CalyxPlayWindow
