#include "StreamPlayToolBar.h"
#include "LiveViewMenuMgr.h"
#include "Playback/PlaybackMenuManager.h"

#include <calyxguitoolkit/Action.h>
#include <calyxguitoolkit/Menu.h>

#include <QEvent>
#include <QMetaEnum>
#include <QToolButton>

#include <algorithm>
#include <iterator>

using CalyxGUIToolkit::CAction;
using CalyxPlayWindow::CPlaybackMenuManager;
using CalyxPlayWindow::ToolbarStruct;

namespace {

using Live = CLiveViewMenuMgr;
using Playback = CPlaybackMenuManager;

// Configuration code -> live-view action id (codes 0 to 7).
constexpr int kLiveActionOfCode[] = {Live::PreviewAction,   Live::SnapshotAction, Live::RecordAction,
                                     Live::WindowPTZAction, Live::TalkAction,     Live::EZoomAction,
                                     Live::InstantPlaybackAction, Live::RemoteConfigAction};
// Configuration code -> playback menu id (codes 8 to 11).
constexpr int kFirstPlaybackCode = CStreamPlayToolBar::kLivePositions;
constexpr int kPlaybackActionOfCode[] = {Playback::SnapshotAction, Playback::RecordAction, Playback::DigitalZoomAction,
                                         Playback::DownloadAction};
constexpr int kLiveRecordCode = 2;
constexpr int kPlaybackRecordCode = 9;

// The intercom and door buttons, in the order they stand on side 0.
constexpr int kFixedLiveActions[] = {Live::UnlockDoorAction, Live::Lock1Action,      Live::Lock2Action,
                                     Live::OpenDoorAction,   Live::CloseDoorAction,  Live::RemainOpenAction,
                                     Live::RemainClosedAction};
// The playback controls, in the order they are made.
constexpr int kFixedPlaybackActions[] = {Playback::ReversePlayAction, Playback::SequencePlayAction,
                                         Playback::PauseAction,       Playback::StopAction,
                                         Playback::FastAction,        Playback::SlowAction,
                                         Playback::PlaySingleFrameAction, Playback::ReverseSingleFrameAction,
                                         Playback::PreviewAction};
// Side 0 in playback mode; the reverse ones only with sync playback.
constexpr int kPlaybackControlOrder[] = {Playback::ReversePlayAction, Playback::SequencePlayAction,
                                         Playback::PauseAction,       Playback::StopAction,
                                         Playback::SlowAction,        Playback::FastAction,
                                         Playback::PlaySingleFrameAction, Playback::ReverseSingleFrameAction};

bool NeedsSyncPlayback(int iId)
{
    return iId == Playback::ReversePlayAction || iId == Playback::ReverseSingleFrameAction;
}

template <class Enum>
QString ButtonName(const char* pPrefix, int iId)
{
    const char* pKey = QMetaEnum::fromType<Enum>().valueToKey(iId);
    return QLatin1String(pPrefix) + (pKey ? QLatin1String(pKey) : QString::number(iId));
}

template <class Map>
auto Find(const Map& map, int iId) -> decltype(map.begin()->second.data())
{
    const auto it = map.find(iId);
    return it == map.end() ? nullptr : it->second.data();
}

} // namespace

CStreamPlayToolBar::CStreamPlayToolBar(CLiveViewMenuMgr* pMenuMgr, CPlaybackMenuManager* pPlaybackMenuMgr,
                                       QWidget* pParent)
    : CPlayWndToolBar(pParent), m_pMenuMgr(pMenuMgr), m_pPlaybackMenuMgr(pPlaybackMenuMgr)
{
    BuildLiveButtons();
    BuildPlaybackButtons();
}

CStreamPlayToolBar::~CStreamPlayToolBar() = default;

int CStreamPlayToolBar::LiveActionOfCode(int iCode)
{
    if (iCode < 0 || iCode >= int(std::size(kLiveActionOfCode)))
        return 0;
    return kLiveActionOfCode[iCode];
}

int CStreamPlayToolBar::PlaybackActionOfCode(int iCode)
{
    const int i = iCode - kFirstPlaybackCode;
    if (i < 0 || i >= int(std::size(kPlaybackActionOfCode)))
        return 0;
    return kPlaybackActionOfCode[i];
}

CAction* CStreamPlayToolBar::LiveAction(int iId) const
{
    return m_pMenuMgr ? qobject_cast<CAction*>(m_pMenuMgr->GetAction(iId)) : nullptr;
}

CAction* CStreamPlayToolBar::PlaybackAction(int iId) const
{
    return m_pPlaybackMenuMgr ? m_pPlaybackMenuMgr->GetAction(iId) : nullptr;
}

QToolButton* CStreamPlayToolBar::GetLiveButton(int iActionId) const
{
    return Find(m_liveButtons, iActionId);
}

QToolButton* CStreamPlayToolBar::GetPlaybackButton(int iActionId) const
{
    return Find(m_playbackButtons, iActionId);
}

QToolButton* CStreamPlayToolBar::NewButton(CAction* pAction, const QString& strName)
{
    auto* pButton = new QToolButton(this);
    pButton->setObjectName(strName);
    pButton->setMinimumSize(kButtonSize, kButtonSize);
    pButton->setMaximumSize(kButtonSize, kButtonSize);
    pAction->SetLinkButton(pButton);
    pButton->installEventFilter(this);
    return pButton;
}

void CStreamPlayToolBar::AddButton(ButtonMap& buttons, ActionMap& actions, int iId, CAction* pAction,
                                   const QString& strName)
{
    buttons[iId] = NewButton(pAction, strName);
    actions[iId] = pAction;
}

void CStreamPlayToolBar::DropButton(ButtonMap& buttons, ActionMap& actions, int iId)
{
    const auto it = buttons.find(iId);
    if (it == buttons.end())
        return;
    QPointer<QToolButton> pButton = it->second;
    CAction* pAction = Find(actions, iId);
    buttons.erase(it);
    actions.erase(iId);
    if (!pButton)
        return;
    if (pAction && pAction->GetLinkButton() == pButton)
        pAction->SetLinkButton(nullptr);
    // The button may be the one being pressed or hovered right now (the
    // host can change the configuration from its click): it goes once
    // control is back in the event loop, and the sides only hold it guarded.
    pButton->hide();
    pButton->deleteLater();
}

void CStreamPlayToolBar::BuildLiveButtons()
{
    if (!m_pMenuMgr)
        return;
    for (int iPosition = 0; iPosition < kLivePositions; ++iPosition) {
        const int iId = LiveActionOfCode(m_struConfig.order[iPosition]);
        if (!iId)
            continue;
        if (!m_struConfig.flags[iPosition]) {
            DropButton(m_liveButtons, m_liveActions, iId);
            continue;
        }
        if (GetLiveButton(iId))
            continue;
        CAction* pAction = LiveAction(iId);
        if (!pAction)
            continue;
        AddButton(m_liveButtons, m_liveActions, iId, pAction, ButtonName<Live::LiveViewActionType>("m_pBtnLive", iId));
        if (iId == Live::InstantPlaybackAction) {
            m_pPlaybackMenu = m_pMenuMgr->GetPlaybackMenu();
            connect(GetLiveButton(iId), &QToolButton::clicked, this, &CStreamPlayToolBar::OnShowPlaybackRelayMenu);
        }
    }

    if (!GetLiveButton(Live::ManualThermometryAction)) {
        if (CAction* pAction = LiveAction(Live::ManualThermometryAction)) {
            AddButton(m_liveButtons, m_liveActions, Live::ManualThermometryAction, pAction,
                      ButtonName<Live::LiveViewActionType>("m_pBtnLive", Live::ManualThermometryAction));
            m_pManualThermometryMenu = m_pMenuMgr->GetManualThermometryMenu();
            connect(GetLiveButton(Live::ManualThermometryAction), &QToolButton::clicked, this,
                    &CStreamPlayToolBar::OnShowManualThermometryMenu);
            pAction->setVisible(false);
        }
    }

    for (int iId : kFixedLiveActions) {
        if (GetLiveButton(iId))
            continue;
        CAction* pAction = LiveAction(iId);
        if (!pAction)
            continue;
        AddButton(m_liveButtons, m_liveActions, iId, pAction, ButtonName<Live::LiveViewActionType>("m_pBtnLive", iId));
        // Runs after the action's own sync of the button, so the flag has the last word.
        connect(pAction, &QAction::changed, this, &CStreamPlayToolBar::ApplyButtonFlags);
    }
}

void CStreamPlayToolBar::BuildPlaybackButtons()
{
    if (!m_pPlaybackMenuMgr)
        return;
    for (int iId : kFixedPlaybackActions) {
        if (GetPlaybackButton(iId))
            continue;
        if (CAction* pAction = PlaybackAction(iId))
            AddButton(m_playbackButtons, m_playbackActions, iId, pAction,
                      ButtonName<Playback::PlaybackActionId>("m_pBtnPlayback", iId));
    }
    for (int iPosition = kLivePositions; iPosition < ToolbarStruct::kButtonCount; ++iPosition) {
        const int iId = PlaybackActionOfCode(m_struConfig.order[iPosition]);
        if (!iId)
            continue;
        if (!m_struConfig.flags[iPosition]) {
            DropButton(m_playbackButtons, m_playbackActions, iId);
            continue;
        }
        if (GetPlaybackButton(iId))
            continue;
        if (CAction* pAction = PlaybackAction(iId))
            AddButton(m_playbackButtons, m_playbackActions, iId, pAction,
                      ButtonName<Playback::PlaybackActionId>("m_pBtnPlayback", iId));
    }
}

void CStreamPlayToolBar::SetToolbarConfig(const ToolbarStruct& struConfig)
{
    m_struConfig = struConfig;
    BuildLiveButtons();
    BuildPlaybackButtons();
}

void CStreamPlayToolBar::SetMode(int iMode, bool bSyncPlayback)
{
    if (iMode != m_iMode)
        HideExtend();

    QList<QWidget*> first;
    QList<QWidget*> second;
    auto append = [](QList<QWidget*>& side, QWidget* pWidget) {
        if (pWidget && !side.contains(pWidget))
            side << pWidget;
    };
    for (const ActionMap* pActions : {&m_liveActions, &m_playbackActions})
        for (const auto& entry : *pActions)
            if (entry.second)
                entry.second->setVisible(false);

    if (iMode == PlaybackMode) {
        for (int iId : kPlaybackControlOrder) {
            if (NeedsSyncPlayback(iId) && !bSyncPlayback)
                continue;
            CAction* pAction = Find(m_playbackActions, iId);
            QToolButton* pButton = GetPlaybackButton(iId);
            if (!pButton || !pAction)
                continue;
            pAction->setVisible(true);
            append(first, pButton);
        }
        for (int iPosition = kLivePositions; iPosition < ToolbarStruct::kButtonCount; ++iPosition) {
            const int iId = PlaybackActionOfCode(m_struConfig.order[iPosition]);
            if (!iId)
                continue;
            if (m_struConfig.flags[iPosition])
                append(second, GetPlaybackButton(iId));
            if (CAction* pAction = PlaybackAction(iId))
                pAction->setVisible(true);
        }
        CAction* pPreview = Find(m_playbackActions, Playback::PreviewAction);
        if (QToolButton* pButton = GetPlaybackButton(Playback::PreviewAction); pButton && pPreview) {
            pPreview->setVisible(true);
            append(second, pButton);
        }
    } else {
        for (int iId : kFixedLiveActions) {
            CAction* pAction = Find(m_liveActions, iId);
            QToolButton* pButton = GetLiveButton(iId);
            if (!pButton || !pAction)
                continue;
            pAction->setVisible(true);
            pButton->setVisible(ButtonFlag(iId));
            append(first, pButton);
        }
        for (int iPosition = 0; iPosition < kLivePositions; ++iPosition) {
            const int iId = LiveActionOfCode(m_struConfig.order[iPosition]);
            if (!iId)
                continue;
            if (m_struConfig.flags[iPosition])
                append(second, GetLiveButton(iId));
            if (CAction* pAction = LiveAction(iId))
                pAction->setVisible(true);
        }
        if (QToolButton* pButton = GetLiveButton(Live::ManualThermometryAction)) {
            append(second, pButton);
            if (CAction* pAction = Find(m_liveActions, Live::ManualThermometryAction))
                pAction->setVisible(m_bManualThermometry);
        }
    }

    DeleteWidgets();
    AddWidgets(LeftSide, first);
    AddWidgets(RightSide, second);
    LayoutAll();
    m_iMode = iMode;
    m_bSyncPlayback = bSyncPlayback;
}

bool CStreamPlayToolBar::ButtonFlag(int iLiveActionId) const
{
    switch (iLiveActionId) {
    case Live::UnlockDoorAction:
        return m_bUnlockButton;
    case Live::Lock1Action:
    case Live::Lock2Action:
        return m_bLockButtons;
    case Live::OpenDoorAction:
    case Live::CloseDoorAction:
    case Live::RemainOpenAction:
    case Live::RemainClosedAction:
        return m_bDoorButtons;
    default:
        return true;
    }
}

void CStreamPlayToolBar::ApplyButtonFlags()
{
    // A flag only hides: a button whose action is hidden (playback mode) stays hidden.
    for (int iId : kFixedLiveActions) {
        QToolButton* pButton = GetLiveButton(iId);
        CAction* pAction = Find(m_liveActions, iId);
        if (pButton && pAction)
            pButton->setVisible(pAction->isVisible() && ButtonFlag(iId));
    }
}

void CStreamPlayToolBar::SetDoorButtonsVisible(bool bVisible)
{
    m_bDoorButtons = bVisible;
    ApplyButtonFlags();
}

void CStreamPlayToolBar::SetLockButtonsVisible(bool bVisible)
{
    m_bLockButtons = bVisible;
    ApplyButtonFlags();
}

void CStreamPlayToolBar::SetUnlockButtonVisible(bool bVisible)
{
    m_bUnlockButton = bVisible;
    ApplyButtonFlags();
}

void CStreamPlayToolBar::SetManualThermometryButtonVisible(bool bVisible)
{
    m_bManualThermometry = bVisible;
}

void CStreamPlayToolBar::SetRecordButtonVisible(bool bVisible)
{
    QToolButton* pButton = nullptr;
    CAction* pAction = nullptr;
    if (m_iMode == PlaybackMode) {
        const int iId = PlaybackActionOfCode(kPlaybackRecordCode);
        pButton = GetPlaybackButton(iId);
        pAction = Find(m_playbackActions, iId);
    } else {
        const int iId = LiveActionOfCode(kLiveRecordCode);
        pButton = GetLiveButton(iId);
        pAction = Find(m_liveActions, iId);
    }
    // A hidden action keeps its button hidden: the button follows the action.
    if (pButton)
        pButton->setVisible(bVisible && (!pAction || pAction->isVisible()));
}

void CStreamPlayToolBar::ShowMenuUnder(const QPointer<QToolButton>& pButton,
                                       const QPointer<CalyxGUIToolkit::CMenu>& pMenu)
{
    if (!pButton || !pMenu)
        return;
    pMenu->exec(pButton->mapToGlobal(QPoint(0, pButton->height() + 1)));
}

void CStreamPlayToolBar::OnShowPlaybackRelayMenu()
{
    ShowMenuUnder(GetLiveButton(Live::InstantPlaybackAction), m_pPlaybackMenu);
}

void CStreamPlayToolBar::OnShowManualThermometryMenu()
{
    ShowMenuUnder(GetLiveButton(Live::ManualThermometryAction), m_pManualThermometryMenu);
}

bool CStreamPlayToolBar::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::MouseButtonPress) {
        for (const ButtonMap* pButtons : {&m_liveButtons, &m_playbackButtons}) {
            const bool bOurs = std::any_of(pButtons->begin(), pButtons->end(),
                                           [pWatched](const auto& entry) { return entry.second == pWatched; });
            if (bOurs) {
                emit SignalToolButtonPressed();
                break;
            }
        }
    }
    return CPlayWndToolBar::eventFilter(pWatched, pEvent);
}
