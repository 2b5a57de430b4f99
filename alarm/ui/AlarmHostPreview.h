#pragma once

#include <calyxguitoolkit/BaseDialog.h>

#include <QPointer>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QModelIndex;

namespace Ui {
class DlgAlarmHostPreview;
}

namespace Tessarel {
class CLogicModel;
}

namespace CalyxGUIToolkit {
class CToolButton;
}

namespace CalyxPlayWindow {
class CPlayWindowsPtzMgr;
class CPTZControlWnd;
class CStreamPlayWindow;
}

namespace KorvanePlugin {

class CAlarmHostLiveViewPlugin;
class CAlarmHostLiveViewPlaybackPlugin;

// The non-modal dialog that shows the cameras linked to an alarm's zone, one
// camera a tile: cameras of alarm-host devices live, others as an instant
// playback from 30 s before the alarm to 5 s after it. The opening page keeps one and reuses it:
// set the times, then SetCameras, ShowNormalSize, StartPanes.
class CAlarmHostPreview : public CalyxGUIToolkit::CBaseDialog
{
    Q_OBJECT
public:
    static constexpr int kTileCount = 4;
    static constexpr int kGridSpacing = 6;
    static constexpr int kNormalWidth = 453;
    static constexpr int kNormalHeight = 460;

    explicit CAlarmHostPreview(QWidget* pParent = nullptr);
    ~CAlarmHostPreview() override;

    // The alarm's window, kept by the playback adapter the tiles read it from.
    void SetStartTime(int64_t i64Time);
    void SetEndTime(int64_t i64Time);
    void SetPlayTime(int64_t i64Time);
    int64_t GetStartTime() const;
    int64_t GetEndTime() const;
    int64_t GetPlayTime() const;

    void SetCameras(const std::vector<int>& vecCameraID);
    void ShowNormalSize();
    void ShowMaximized();
    void StartPanes();
    void StartPane(int iCameraID, int iTile);

    CalyxPlayWindow::CStreamPlayWindow* Tile(int iTile) const;
    int TileCameraID(int iTile) const;
    // Whether any tile shows live video.
    bool IsAnyPaneRunning() const;
    QWidget* PreviewFrame() const;
    CalyxPlayWindow::CPTZControlWnd* PtzPanel() const { return m_pPtzPanel; }
    CalyxPlayWindow::CPlayWindowsPtzMgr* PtzLink() const { return m_pPtzLink; }
    CAlarmHostLiveViewPlaybackPlugin* PlaybackPlugin() const { return m_pPlaybackPlugin.get(); }

public slots:
    void OnMaxNormalSwitch();
    void OnGroupRowsAboutToBeRemoved(const QModelIndex& miParent, int iFirst, int iLast);

protected:
    void resizeEvent(QResizeEvent* pEvent) override;
    void closeEvent(QCloseEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;

private:
    void StopPanes();
    void StopPane(int iTile);
    void ForgetRemovedCameras(const QModelIndex& miRow);
    void SetMaximizeStyle(bool bMaximizeIcon);

    std::unique_ptr<Ui::DlgAlarmHostPreview> m_pUi;
    std::unique_ptr<CAlarmHostLiveViewPlugin> m_pLivePlugin;
    std::unique_ptr<CAlarmHostLiveViewPlaybackPlugin> m_pPlaybackPlugin;
    std::array<CalyxPlayWindow::CStreamPlayWindow*, kTileCount> m_arrTiles{};
    std::array<int, kTileCount> m_arrTileCameraID{{-1, -1, -1, -1}};
    std::vector<int> m_vecCameraID;
    CalyxGUIToolkit::CToolButton* m_pSizeBtn = nullptr;
    // Hidden: the tiles' on-screen PTZ commands the camera through it.
    CalyxPlayWindow::CPTZControlWnd* m_pPtzPanel = nullptr;
    // Binds the panel to the tile selected last.
    CalyxPlayWindow::CPlayWindowsPtzMgr* m_pPtzLink = nullptr;
    QPointer<Tessarel::CLogicModel> m_pGroupModel;
};

} // namespace KorvanePlugin
