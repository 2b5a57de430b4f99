#include "PlaybackMenuManager.h"

#include "ConvertPlaybackMenuWidget.h"
#include "PrecisePositionMenuWidget.h"

#include <calyxguitoolkit/Action.h>
#include <calyxguitoolkit/Menu.h>
#include <featrix/RecordAbility.h>
#include <ui/StreamPlayWindow.h>

#include <QCursor>
#include <QIcon>

namespace CalyxPlayWindow {

namespace {

using CalyxGUIToolkit::CAction;

#define TB ":/CalyxDesk/Toolbar/Images/Public/Control/Toolbar/"
#define ICON ":/CalyxDesk/Icon/Images/Public/Icon/"
#define VOLUME ":/CalyxGUIToolkit/Volume/Images/Volume/"
#define TR_NOOP(text) QT_TRANSLATE_NOOP("CalyxPlayWindow::CPlaybackMenuManager", text)

enum class Built {
    Disabled,
    Enabled,
    Hidden,     // disabled and hidden
};

struct EntryDef
{
    int iId;
    const char* pText;   // null: labelled by its state setter
    const char* pIcon;   // null: none
    Built built;
};

const EntryDef kEntries[] = {
    {1, TR_NOOP("Reverse Play"), TB "ReversePlaySmall.png", Built::Disabled},
    {2, TR_NOOP("Sequence Play"), TB "PlaySmall.png", Built::Disabled},
    {3, TR_NOOP("Pause"), TB "PauseSmall.png", Built::Hidden},
    {4, TR_NOOP("Stop"), TB "StopSmall.png", Built::Disabled},
    {5, TR_NOOP("Fast"), TB "PlayFast.png", Built::Disabled},
    {6, TR_NOOP("Slow"), TB "PlaySlow.png", Built::Disabled},
    {7, TR_NOOP("Reverse Single Frame"), TB "ReverseFrame.png", Built::Disabled},
    {8, TR_NOOP("Play Single Frame"), TB "ForwardPlay.png", Built::Disabled},
    {9, nullptr, nullptr, Built::Disabled},
    {10, TR_NOOP("Tag Control"), TB "ShowTagToolBar.png", Built::Disabled},
    {11, TR_NOOP("Quick Add Tag"), TB "QuickAddTag.png", Built::Disabled},
    {12, TR_NOOP("Custom Add Tag"), TB "CustomAddTag.png", Built::Disabled},
    {13, TR_NOOP("Edit Tag"), TB "See.png", Built::Disabled},
    {14, TR_NOOP("Convert Play"), TB "ConvertPlay.png", Built::Disabled},
    {15, TR_NOOP("Enable Temperature Display"), ":/CalyxDesk/MainView/Images/MainView/temperature.png", Built::Enabled},
    {16, TR_NOOP("Precise Position"), TB "PrecisePosition.png", Built::Disabled},
    {17, TR_NOOP("Snapshot"), TB "SnapshotSmall.png", Built::Disabled},
    {18, TR_NOOP("Other Snapshot"), TB "SnapshotCustom.png", Built::Disabled},
    {19, TR_NOOP("Print Snapshot"), nullptr, Built::Disabled},
    {20, TR_NOOP("Email Snapshot"), nullptr, Built::Disabled},
    {21, TR_NOOP("Custom Snapshot"), nullptr, Built::Disabled},
    {22, nullptr, nullptr, Built::Disabled},
    {23, TR_NOOP("Download"), TB "Download.png", Built::Disabled},
    {24, nullptr, nullptr, Built::Disabled},
    {25, TR_NOOP("Switch Channel"), TB "SwitchChannel.png", Built::Disabled},
    {26, TR_NOOP("FishEye Expansion"), ICON "FishEyeExpansion.png", Built::Disabled},
    {27, TR_NOOP("Panoramic View"), ICON "EagleExpand.png", Built::Disabled},
    {28, TR_NOOP("Preview"), TB "Switch.png", Built::Enabled},
};

const char* const kDigitalZoomIcon = TB "EZoom.png";

// A setter's text and icon, the first pair for true; a null icon leaves it.
struct ToggleDef
{
    const char* pOnText;
    const char* pOnIcon;
    const char* pOffText;
    const char* pOffIcon;
};

const ToggleDef kDigitalZoomToggle = {TR_NOOP("Close Digital Zoom"), nullptr, TR_NOOP("Open Digital Zoom"), nullptr};
const ToggleDef kTemperatureToggle = {TR_NOOP("Disable Temperature Display"), nullptr,
                                       TR_NOOP("Enable Temperature Display"), nullptr};
const ToggleDef kRecordToggle = {TR_NOOP("Stop Recording"), TB "Recording.png", TR_NOOP("Start Recording"),
                                  TB "Record.png"};
const ToggleDef kSoundToggle = {TR_NOOP("Close Sound"), VOLUME "OpenSound.png", TR_NOOP("Open Sound"),
                                 VOLUME "CloseSound.png"};
const ToggleDef kPanoramicToggle = {TR_NOOP("Original View"), ICON "Eagle.png", TR_NOOP("Panoramic View"),
                                     ICON "EagleExpand.png"};

#undef TB
#undef ICON
#undef VOLUME
#undef TR_NOOP

const EntryDef* FindEntry(int iId)
{
    for (const EntryDef& entry : kEntries)
        if (entry.iId == iId)
            return &entry;
    return nullptr;
}

} // namespace

CPlaybackMenuManager::CPlaybackMenuManager(CStreamPlayWindow* pParent)
    : CBasePlayWndMenu(pParent)
{
    RegisterPlaybackMenuParam();
    connect(this, &QMenu::triggered, this, &CPlaybackMenuManager::OnActionTriggered);
}

CPlaybackMenuManager::~CPlaybackMenuManager() = default;

CAction* CPlaybackMenuManager::NewAction(int iId, QMenu* pTo)
{
    const EntryDef* pDef = FindEntry(iId);
    Q_ASSERT(pDef);
    CAction* pAction = nullptr;
    if (!pDef->pText)
        pAction = new CAction(this);
    else if (pDef->pIcon)
        pAction = new CAction(QIcon(QString::fromLatin1(pDef->pIcon)), tr(pDef->pText), this);
    else
        pAction = new CAction(tr(pDef->pText), this);
    pAction->setEnabled(pDef->built == Built::Enabled);
    if (pDef->built == Built::Hidden)
        pAction->setVisible(false);
    pAction->InsertPairData(QVariant(kActionIdKey), QVariant(iId));
    pTo->addAction(pAction);
    return pAction;
}

void CPlaybackMenuManager::BuildPlainGroup(const QList<int>& listActionIds, std::initializer_list<int> ids)
{
    for (int iId : ids) {
        if (!listActionIds.contains(iId))
            continue;
        CAction* pAction = NewAction(iId, this);
        if (iId == DigitalZoomAction) {
            SetDigitalZoomState(false);
            pAction->setIcon(QIcon(QString::fromLatin1(kDigitalZoomIcon)));
        } else if (iId == TemperatureDisplayAction) {
            pAction->setText(tr(FindEntry(iId)->pText));
            pAction->setToolTip(pAction->text());
        }
    }
    AddSeparator();
}

void CPlaybackMenuManager::BuildTagMenu()
{
    CAction* pAction = NewAction(TagControlMenu, this);
    auto* pMenu = new CalyxGUIToolkit::CMenu(this);
    // The three tag entries come with their parent, listed or not.
    for (int iId : {QuickAddTagAction, CustomAddTagAction, EditTagAction})
        NewAction(iId, pMenu);
    pAction->setMenu(pMenu);
}

void CPlaybackMenuManager::BuildConvertMenu()
{
    CAction* pAction = NewAction(ConvertPlayMenu, this);
    m_pConvertWidget = new CConvertPlaybackMenuWidget(this);
    pAction->setMenu(m_pConvertWidget);
    connect(m_pConvertWidget, &CConvertPlaybackMenuWidget::SignalStartConvertPlayback, this,
            &CPlaybackMenuManager::OnStartConvertPlayback);
}

void CPlaybackMenuManager::BuildPositionGroup(const QList<int>& listActionIds)
{
    for (int iId : {PrecisePositionMenu, SnapshotAction, OtherSnapshotMenu, RecordAction, DownloadAction,
                    SoundAction, SwitchChannelAction}) {
        if (!listActionIds.contains(iId))
            continue;
        CAction* pAction = NewAction(iId, this);
        if (iId == PrecisePositionMenu) {
            auto* pWidget = new CPrecisePositionMenuWidget(this);
            pAction->setMenu(pWidget);
            connect(pWidget, &CPrecisePositionMenuWidget::SignalDateChanged, this,
                    &CPlaybackMenuManager::OnPrecisePosition);
        } else if (iId == OtherSnapshotMenu) {
            auto* pMenu = new CalyxGUIToolkit::CMenu(this);
            for (int iSubId : {PrintSnapshotAction, EmailSnapshotAction, CustomSnapshotAction})
                NewAction(iSubId, pMenu);
            pAction->setMenu(pMenu);
        } else if (iId == RecordAction) {
            SetRecordState(false);
        } else if (iId == SoundAction) {
            SetSoundState(false);
        }
    }
    AddSeparator();
}

void CPlaybackMenuManager::InitMenu(const QList<int>& listActionIds)
{
    BuildPlainGroup(listActionIds, {ReversePlayAction, SequencePlayAction, PauseAction, StopAction, FastAction,
                                    SlowAction, PlaySingleFrameAction, ReverseSingleFrameAction, DigitalZoomAction,
                                    TemperatureDisplayAction});
    if (listActionIds.contains(TagControlMenu))
        BuildTagMenu();
    AddSeparator();
    if (listActionIds.contains(ConvertPlayMenu))
        BuildConvertMenu();
    AddSeparator();
    BuildPositionGroup(listActionIds);
    BuildPlainGroup(listActionIds, {FishEyeExpansionAction});
    BuildPlainGroup(listActionIds, {PanoramicAction});
    // The last entry has no separator after it.
    if (listActionIds.contains(PreviewAction))
        NewAction(PreviewAction, this);
}

int CPlaybackMenuManager::ActionIdOf(const QAction* pAction)
{
    const auto* pToolkitAction = qobject_cast<const CAction*>(pAction);
    if (!pToolkitAction)
        return NoAction;
    const QVariant value = pToolkitAction->GetPairData(QVariant(kActionIdKey));
    if (!value.isValid())
        return NoAction;
    bool bOk = false;
    const uint uId = value.toUInt(&bOk);
    if (!bOk || uId < uint(kFirstActionId) || uId > uint(kLastActionId))
        return NoAction;
    return int(uId);
}

CAction* CPlaybackMenuManager::FindAction(int iId, const QWidget* pContainer) const
{
    if (!pContainer || iId < kFirstActionId || iId > kLastActionId)
        return nullptr;
    for (QAction* pAction : pContainer->actions()) {
        auto* pToolkitAction = qobject_cast<CAction*>(pAction);
        if (!pToolkitAction)
            continue;
        if (ActionIdOf(pToolkitAction) == iId)
            return pToolkitAction;
        if (pToolkitAction->menu()) {
            if (CAction* pFound = FindAction(iId, pToolkitAction->menu()))
                return pFound;
        }
    }
    return nullptr;
}

CAction* CPlaybackMenuManager::GetAction(int iId) const
{
    return FindAction(iId, this);
}

bool CPlaybackMenuManager::IsActionEnabled(int iId) const
{
    const CAction* pAction = GetAction(iId);
    return pAction && pAction->isEnabled();
}

bool CPlaybackMenuManager::IsActionVisible(int iId) const
{
    const CAction* pAction = GetAction(iId);
    return pAction && pAction->isVisible();
}

QAction* CPlaybackMenuManager::SetActionEnabled(int iId, bool bEnabled)
{
    CAction* pAction = GetAction(iId);
    if (pAction)
        pAction->setEnabled(bEnabled);
    return pAction;
}

void CPlaybackMenuManager::SetActionVisible(int iId, bool bVisible)
{
    if (CAction* pAction = GetAction(iId))
        pAction->setVisible(bVisible);
}

void CPlaybackMenuManager::SetAllActionVisible(bool bVisible)
{
    for (QAction* pAction : actions()) {
        if (ActionIdOf(pAction) != NoAction)
            pAction->setVisible(bVisible);
    }
}

void CPlaybackMenuManager::Relabel(int iId, const char* pText, const char* pIcon, bool bToolTip)
{
    CAction* pAction = GetAction(iId);
    if (!pAction)
        return;
    pAction->setText(tr(pText));
    if (pIcon)
        pAction->setIcon(QIcon(QString::fromLatin1(pIcon)));
    if (bToolTip)
        pAction->setToolTip(pAction->text());
}

void CPlaybackMenuManager::SetDigitalZoomState(bool bOpened)
{
    Relabel(DigitalZoomAction, bOpened ? kDigitalZoomToggle.pOnText : kDigitalZoomToggle.pOffText, nullptr, true);
}

QAction* CPlaybackMenuManager::SetTemperatureDisplayState(bool bShown)
{
    Relabel(TemperatureDisplayAction, bShown ? kTemperatureToggle.pOnText : kTemperatureToggle.pOffText, nullptr,
            true);
    return GetAction(TemperatureDisplayAction);
}

void CPlaybackMenuManager::SetRecordState(bool bRecording)
{
    Relabel(RecordAction, bRecording ? kRecordToggle.pOnText : kRecordToggle.pOffText,
            bRecording ? kRecordToggle.pOnIcon : kRecordToggle.pOffIcon, true);
}

void CPlaybackMenuManager::SetSoundState(bool bOpened)
{
    Relabel(SoundAction, bOpened ? kSoundToggle.pOnText : kSoundToggle.pOffText,
            bOpened ? kSoundToggle.pOnIcon : kSoundToggle.pOffIcon, true);
}

void CPlaybackMenuManager::SetPanoramicState(bool bPanoramic)
{
    Relabel(PanoramicAction, bPanoramic ? kPanoramicToggle.pOnText : kPanoramicToggle.pOffText,
            bPanoramic ? kPanoramicToggle.pOnIcon : kPanoramicToggle.pOffIcon, false);
}

void CPlaybackMenuManager::SetExtraAction(QAction* pAction)
{
    if (m_pExtraAction)
        removeAction(m_pExtraAction);
    m_pExtraAction = pAction;
    AddSeparator();
    if (pAction)
        addAction(pAction);
}

void CPlaybackMenuManager::SetConvertAbility(const Featrix::RecordAbility& ability)
{
    if (m_pConvertWidget && ability.bConvertPlayback)
        m_pConvertWidget->SetConvertAbility(ability.convertResolutions);
}

void CPlaybackMenuManager::OnPopupMenu()
{
    Exec(QCursor::pos());
}

void CPlaybackMenuManager::OnActionTriggered(QAction* pAct)
{
    // The outside action belongs to whoever handed it in.
    if (!pAct || pAct == m_pExtraAction)
        return;
    const int iId = ActionIdOf(pAct);
    if (iId == NoAction)
        return;
    PlaybackMenuParam param;
    param.iActionId = iId;
    emit SignalPlaybackMenuTriggered(param);
}

void CPlaybackMenuManager::OnPrecisePosition(const QDateTime& dtPrecisePosition)
{
    PlaybackMenuParam param;
    param.iActionId = PrecisePositionMenu;
    param.dtDateTime = dtPrecisePosition;
    emit SignalPlaybackMenuTriggered(param);
}

void CPlaybackMenuManager::OnStartConvertPlayback(int iResolution, int iBitRate, int iFrameRate)
{
    // The whole menu closes before the transcoding starts.
    if (m_pConvertWidget)
        m_pConvertWidget->hide();
    hide();
    PlaybackMenuParam param;
    param.iActionId = ConvertPlayMenu;
    param.iResolution = iResolution;
    param.iBitRate = iBitRate;
    param.iFrameRate = iFrameRate;
    emit SignalPlaybackMenuTriggered(param);
}

} // namespace CalyxPlayWindow
