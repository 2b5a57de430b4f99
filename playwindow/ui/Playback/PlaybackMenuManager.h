#pragma once

#include "BasePlayWndMenu.h"
#include "PlaybackMenuParam.h"

#include <QDateTime>
#include <QList>
#include <QPointer>

namespace CalyxGUIToolkit {
class CAction;
}

namespace Featrix {
class RecordAbility;
}

namespace CalyxPlayWindow {

class CStreamPlayWindow;
class CConvertPlaybackMenuWidget;

// The context menu of a tile in playback. The owner picks the entries by
// id; every choice goes out as one record carrying the entry's id.
class CPlaybackMenuManager : public CBasePlayWndMenu
{
    Q_OBJECT
public:
    enum PlaybackActionId {
        NoAction = 0,
        ReversePlayAction = 1,
        SequencePlayAction = 2,
        PauseAction = 3,
        StopAction = 4,
        FastAction = 5,
        SlowAction = 6,
        ReverseSingleFrameAction = 7,
        PlaySingleFrameAction = 8,
        DigitalZoomAction = 9,
        TagControlMenu = 10,
        QuickAddTagAction = 11,
        CustomAddTagAction = 12,
        EditTagAction = 13,
        ConvertPlayMenu = 14,
        TemperatureDisplayAction = 15,
        PrecisePositionMenu = 16,
        SnapshotAction = 17,
        OtherSnapshotMenu = 18,
        PrintSnapshotAction = 19,
        EmailSnapshotAction = 20,
        CustomSnapshotAction = 21,
        RecordAction = 22,
        DownloadAction = 23,
        SoundAction = 24,
        SwitchChannelAction = 25,
        FishEyeExpansionAction = 26,
        PanoramicAction = 27,
        PreviewAction = 28,
    };
    Q_ENUM(PlaybackActionId)

    static constexpr int kFirstActionId = ReversePlayAction;
    static constexpr int kLastActionId = PreviewAction;
    // The pair-data key under which each entry keeps its id.
    static constexpr int kActionIdKey = 256;

    explicit CPlaybackMenuManager(CStreamPlayWindow* pParent);
    ~CPlaybackMenuManager() override;

    void InitMenu(const QList<int>& listActionIds);

    CalyxGUIToolkit::CAction* FindAction(int iId, const QWidget* pContainer) const;
    CalyxGUIToolkit::CAction* GetAction(int iId) const;
    bool IsActionEnabled(int iId) const;
    bool IsActionVisible(int iId) const;
    QAction* SetActionEnabled(int iId, bool bEnabled);
    void SetActionVisible(int iId, bool bVisible);
    void SetAllActionVisible(bool bVisible);

    void SetDigitalZoomState(bool bOpened) override;
    QAction* SetTemperatureDisplayState(bool bShown);
    void SetRecordState(bool bRecording);
    void SetSoundState(bool bOpened);
    void SetPanoramicState(bool bPanoramic);

    void SetExtraAction(QAction* pAction);
    void SetConvertAbility(const Featrix::RecordAbility& ability);

    // The id an entry keeps, or NoAction.
    static int ActionIdOf(const QAction* pAction);

signals:
    void SignalPlaybackMenuTriggered(const CalyxPlayWindow::PlaybackMenuParam& struPlaybackMenuParam);

public slots:
    void OnPopupMenu();

private slots:
    void OnActionTriggered(QAction* pAct);
    void OnPrecisePosition(const QDateTime& dtPrecisePosition);
    void OnStartConvertPlayback(int iResolution, int iBitRate, int iFrameRate);

private:
    CalyxGUIToolkit::CAction* NewAction(int iId, QMenu* pTo);
    void BuildPlainGroup(const QList<int>& listActionIds, std::initializer_list<int> ids);
    void BuildTagMenu();
    void BuildConvertMenu();
    void BuildPositionGroup(const QList<int>& listActionIds);
    void Relabel(int iId, const char* pText, const char* pIcon, bool bToolTip);

    QPointer<QAction> m_pExtraAction;
    QPointer<CConvertPlaybackMenuWidget> m_pConvertWidget;
};

} // namespace CalyxPlayWindow
