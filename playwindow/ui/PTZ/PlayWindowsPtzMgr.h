#pragma once
// One PTZ panel shared by a group of play windows: every window gets the panel
// for its on-screen PTZ, and the panel steers the camera of the window selected
// last, while that window shows live video and the user may operate PTZ on it.

#include <model/LiveViewEvent.h>

#include <QObject>
#include <QPointer>
#include <QVector>

namespace CalyxPlayWindow {

class CPTZControlWnd;
class CStreamPlayWindow;

class CPlayWindowsPtzMgr : public QObject
{
    Q_OBJECT
public:
    // The host's PTZ-operation right, asked silently.
    static constexpr int kPtzOperRight = 2;
    static constexpr int kRightWaySilent = 0;

    explicit CPlayWindowsPtzMgr(QObject* pParent = nullptr);
    ~CPlayWindowsPtzMgr() override;

    void SetPTZControlWnd(CPTZControlWnd* pPanel);
    void SetPlayWindows(const QVector<CStreamPlayWindow*>& vecWindows);
    void ClearPlayWindows();
    // Points the panel at the window's live camera (or at none) and sets what it may do.
    void UpdatePTZControlWnd(CStreamPlayWindow* pWindow, bool bBind, int iRightWay);

    CStreamPlayWindow* ActiveWindow() const { return m_pActiveWindow; }
    CPTZControlWnd* PTZControlWnd() const { return m_pPanel; }

public slots:
    void OnUpdateActiveState();
    void OnUpdateLiveViewState(CalyxPlayWindow::CLiveViewEvent eventLiveView);

private:
    // Whether the user may operate PTZ on the window's camera; a window not streaming may not.
    static bool MayOperatePtz(CStreamPlayWindow* pWindow, int iCameraID, const QString& strName, int iRightWay);

    bool IsInGroup(const CStreamPlayWindow* pWindow) const;

    // Not owned: the dialog that made this link owns the windows and the panel.
    QPointer<CStreamPlayWindow> m_pActiveWindow;
    QPointer<CPTZControlWnd> m_pPanel;
    QVector<QPointer<CStreamPlayWindow>> m_vecWindows;
};

} // namespace CalyxPlayWindow
