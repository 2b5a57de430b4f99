/*
 * Steps the library's camera cycle from a repeating timer or on a manual request. A start steps
 * once immediately and arms the timer, a successful manual step restarts the countdown, and a
 * pause halts the timer while the cycle itself stays started.
 */
#include "PreviewCycleWrapper.h"

#include <QTimer>

namespace CalyxPlayWindow {

namespace {
constexpr int kMsPerSecond = 1000;
}

CPreviewCycleWrapper::CPreviewCycleWrapper()
    : m_pTimer(new QTimer(this))
{
    connect(m_pTimer, &QTimer::timeout, this, &CPreviewCycleWrapper::OnTimer);
}

CPreviewCycleWrapper::~CPreviewCycleWrapper() = default;

int CPreviewCycleWrapper::PeriodMs() const
{
    return static_cast<int>(m_cycle.GetCycleTime()) * kMsPerSecond;
}

void CPreviewCycleWrapper::OnTimer()
{
    m_cycle.NextCycle();
}

bool CPreviewCycleWrapper::StartCycle()
{
    if (!m_cycle.StartCycle())
        return false;
    m_pTimer->start(PeriodMs());
    // StopCycle leaves the pause flag as it was, so a new start has to clear it.
    m_bPaused = false;
    m_cycle.NextCycle();
    return true;
}

bool CPreviewCycleWrapper::StopCycle()
{
    const bool bOk = m_cycle.StopCycle();
    // Stops even when the library refuses, so no timeout steps the cycle afterwards.
    m_pTimer->stop();
    return bOk;
}

bool CPreviewCycleWrapper::NextCycle()
{
    const bool bOk = m_cycle.NextCycle();
    // A manual step starts the countdown again.
    if (bOk && !m_bPaused)
        m_pTimer->start(PeriodMs());
    return bOk;
}

bool CPreviewCycleWrapper::PrevCycle()
{
    const bool bOk = m_cycle.PrevCycle();
    if (bOk && !m_bPaused)
        m_pTimer->start(PeriodMs());
    return bOk;
}

bool CPreviewCycleWrapper::SetPause(bool bPause)
{
    if (!m_cycle.IsCycle())
        return false;
    // Asking for the current state again succeeds without restarting the countdown.
    if (m_bPaused == bPause)
        return true;
    m_bPaused = bPause;
    // Resuming waits a full period; the time left at the pause is not kept.
    if (bPause)
        m_pTimer->stop();
    else
        m_pTimer->start(PeriodMs());
    return true;
}

bool CPreviewCycleWrapper::IsTimerActive() const
{
    return m_pTimer->isActive();
}

int CPreviewCycleWrapper::TimerInterval() const
{
    return m_pTimer->interval();
}

} // namespace CalyxPlayWindow
