/*
 * Keeps a library cycle, a timer and a pause flag in step. Calls about the queue, cameras and
 * streams go straight to the cycle, while start, stop, steps and pause also act on the timer. The
 * timer's period is taken from the cycle time whenever it is started, so that time must be set
 * before StartCycle.
 */
#pragma once
// The preview library's camera cycle with the clock that steps it. GUI thread only.

#include <lumivue/PreviewStreamCycle.h>

#include <QObject>

class QTimer;

namespace CalyxPlayWindow {

class CPreviewCycleWrapper : public QObject
{
    Q_OBJECT
public:
    CPreviewCycleWrapper();
    ~CPreviewCycleWrapper() override;

    bool StartCycle();
    bool StopCycle();
    bool NextCycle();
    bool PrevCycle();
    bool SetPause(bool bPause);
    // Can stay true after a paused cycle is stopped; read it together with IsCycle.
    bool IsPause() const { return m_bPaused; }

    bool IsCycle() const { return m_cycle.IsCycle(); }
    void Clear() { m_cycle.Clear(); }
    unsigned int GetCycleTime() const { return m_cycle.GetCycleTime(); }
    // Leaves a running timer alone: the new period counts from the next start, unpaused manual
    // step or resume.
    void SetCycleTime(unsigned int uSeconds) { m_cycle.SetCycleTime(uSeconds); }
    std::vector<Lumivue::CCycleCamera> GetICameraQue() const { return m_cycle.GetICameraQue(); }
    bool InsertCamera(calyxdesk::ICamera* pCamera, int iPosition) { return m_cycle.InsertCamera(pCamera, iPosition); }
    bool RemoveCamera(calyxdesk::ICamera* pCamera) { return m_cycle.RemoveCamera(pCamera); }
    bool IsInICameraQue(calyxdesk::ICamera* pCamera) const { return m_cycle.IsInICameraQue(pCamera); }
    bool SetParams(const std::vector<WId>& windows, const std::vector<int>& streamTypes,
                   const std::vector<Lumivue::CPreviewICamera*>& previews,
                   const std::vector<calyxdesk::ICamera*>& cameras, unsigned int uCycleTime)
    {
        return m_cycle.SetParams(windows, streamTypes, previews, cameras, uCycleTime);
    }
    bool SetStreamTypes(const std::vector<int>& streamTypes) { return m_cycle.SetStreamTypes(streamTypes); }
    // The timer keeps running, so the next timeout still steps the cycle unless it is paused.
    bool TemporaryPreview(calyxdesk::ICamera* pCamera, WId hWnd, int iStreamType)
    {
        return m_cycle.TemporaryPreview(pCamera, hWnd, iStreamType);
    }

    bool IsTimerActive() const;
    int TimerInterval() const;
    int CurrentIndex() const { return m_cycle.CurrentIndex(); }

private slots:
    void OnTimer();

private:
    int PeriodMs() const;

    // Child of this object, which deletes it.
    QTimer* m_pTimer = nullptr;
    Lumivue::CPreviewStreamCycle m_cycle;
    bool m_bPaused = false;
};

} // namespace CalyxPlayWindow
