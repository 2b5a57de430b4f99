/*
 * Builds a play window's context menu from a list of action ids and turns the operator's clicks
 * into signals that carry an id. CreateMenu makes the sub menus first and the main menu last,
 * because the main menu takes in a sub menu's parent entry only if that sub menu exists. Most
 * entries live in m_actions, indexed by id, which the builders fill, the setters relabel and the
 * slots search to learn who sent a signal. A setter called before its entry exists has no effect
 * and is not remembered, so states are set after CreateMenu.
 */
#include "LiveViewMenuMgr.h"

#include <calyxguitoolkit/Action.h>
#include <calyxguitoolkit/Menu.h>

#include <QCoreApplication>
#include <QIcon>
#include <QWidget>

#include <initializer_list>

namespace {

using CalyxGUIToolkit::CAction;
using CalyxGUIToolkit::CMenu;

// Has to equal the context written in the QT_TRANSLATE_NOOP marks, or Tr looks the texts up in the
// wrong place and returns them untranslated.
const char* const kContext = "CLiveViewMenuMgr";

// Macros, not constants, so that the compiler joins each path with the literal after it. They end
// with the tables, which is why the builders further down spell out whole paths.
#define TB ":/CalyxDesk/Toolbar/Images/Public/Control/Toolbar/"
#define ICON ":/CalyxDesk/Icon/Images/Public/Icon/"
#define MENU ":/CalyxDesk/Menu/Images/System/Menu/"
#define DOOR ":/CalyxDesk/AccessController/Images/AccessController/AccessController/Icon/"
#define HELP ":/Calyx-Desk/Images/AlarmForHelp/"
#define VOLUME ":/CalyxGUIToolkit/Volume/Images/Volume/"

// One row of a menu table. What iId counts depends on the table: an action id in kEntries, an
// array index in kManualThermometrySpecs, a type value in kManualThermometryTypes.
struct EntrySpec
{
    int iId;
    // Source text only; Tr translates it when the entry is made or relabelled, since a static
    // table is filled before a translator can be installed.
    const char* pText;
    const char* pIcon;   // null: none
    // Read for kEntries alone, by NewAction(int); the other tables carry it unused. Entries that
    // start with false stay grey until SetActionEnabled is called.
    bool bEnabled;
};

// Every entry that carries an id, as it is created.
const EntrySpec kEntries[] = {
    {1, QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Open Elec"), HELP "btn-alarmbox-on.png", true},
    {2, QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Open Siren"), HELP "btn-alarmlight-on.png", true},
    {3, QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Stop Preview"), TB "StopSmall.png", false},
    {4, QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Snapshot"), TB "SnapshotSmall.png", false},
    {6, QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Custom Snapshot"), nullptr, true},
    {7, QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Print Snapshot"), nullptr, true},
    {8, QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Email Snapshot"), nullptr, true},
    {9, QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Start Recording"), TB "Record.png", false},
    {10, QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Open Window PTZ Control"), TB "PTZ.png", false},
    {11, QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Open Zoom"), TB "EZoom.png", false},
    {12, QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Enable Track"), ICON "Search.png", false},
    {13, QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Playback"), TB "Switch.png", true},
    {14, QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Start Talking"), TB "Speech.png", false},
    {15, QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Start IP Talking"), TB "Speech.png", false},
    {16, QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Open Sound"), VOLUME "CloseSound.png", false},
    {17, QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Camera State"), TB "StreamState.png", false},
    {18, QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Config"), TB "RemoteConfigure.png", false},
    {19, QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "VCA Configuration"), TB "VCAConfigure.png", false},
    {20, QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Synchronize Time"), MENU "Synchronization.png", false},
    {21, QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "FishEye Expansion"), ICON "FishEyeExpansion.png", true},
    {22, QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Start Ball Linkage"), TB "StartBallLinkage.png", true},
    {24, QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Unlock Door"), MENU "LockUser.png", true},
    {25, QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Unlock Door"), MENU "LockUser.png", true},
    {29, QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Panoramic View"), ICON "EagleExpand.png", true},
    {30, QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Manual Thermometry"), TB "ManualThermometry.png", true},
    {31, QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Enabled Manual Thermometry"), TB "ManualThermometry.png", true},
    {32, QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Enable Temperature Display"), ":/CalyxDesk/MainView/Images/MainView/temperature.png", true},
    {33, QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Linkage Access Point"), ICON "LinkDoor.png", true},
    {34, QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Door Action"), nullptr, true},
    {35, QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Open Door"), DOOR "door_open_sml.png", true},
    {36, QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Close Door"), DOOR "door_closed_sml.png", true},
    {37, QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Remain Open"), DOOR "normally_open_sml.png", true},
    {38, QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Remain Closed"), DOOR "normally_closed_sml.png", true},
    {39, QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Basic"), nullptr, true},
    {40, QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Advanced"), nullptr, true},
};

struct PlaybackSpec
{
    const char* pText;
    int iSeconds;
};

// The position ties a row to m_playbackActions, so the table needs at least kPlaybackEntries rows.
// A click on the third entry, "3min", is reported as 180 seconds.
const PlaybackSpec kPlaybackSpecs[] = {
    {QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "30s"), 30},   {QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "1min"), 60},
    {QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "3min"), 180}, {QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "5min"), 300},
    {QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "8min"), 480}, {QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "10min"), 600},
};

// Indexed by the number of the fire entry. The null slot stands before the first entry and
// BuildFireMenu starts after it.
const char* const kFireTexts[] = {
    nullptr,
    QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Show Fire Region"),
    QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Show Max. Temperature Info"),
    QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Show Max. Temperature Region"),
    QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Show Fire Target"),
};

// iId is also the slot in m_manualThermometryActions, which the slot function searches to name the
// entry clicked.
const EntrySpec kManualThermometrySpecs[] = {
    {1, QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Cancel"), TB "CancelSingle.png", true},
    {2, QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "PointThermoemtry"), TB "PointSelect.png", true},
    {3, QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "RegionThermometry"), TB "RegionSelect.png", true},
};

// The texts a setter switches between; the first for true.
struct ToggleSpec
{
    const char* pOnText;
    // With a null icon Relabel leaves the icon that the entry already has.
    const char* pOnIcon;
    const char* pOffText;
    const char* pOffIcon;
};

// The text names what the next click does, so a running recording shows "Stop Recording".
const ToggleSpec kRecordToggle = {QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Stop Recording"), TB "Recording.png",
                                  QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Start Recording"), TB "Record.png"};
// Here text and icon point opposite ways: the text names the next step, the icon shows the present
// state.
const ToggleSpec kSoundToggle = {QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Close Sound"), VOLUME "OpenSound.png",
                                 QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Open Sound"), VOLUME "CloseSound.png"};
const ToggleSpec kTalkToggle = {QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Stop Talking"), TB "Talking.png",
                                QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Start Talking"), TB "Speech.png"};
const ToggleSpec kIPTalkToggle = {QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Stop IP Talking"), TB "Talking.png",
                                  QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Start IP Talking"), TB "Speech.png"};
const ToggleSpec kBallLinkageToggle = {QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Stop Ball Linkage"),
                                       TB "StopBallLinkage.png",
                                       QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Start Ball Linkage"),
                                       TB "StartBallLinkage.png"};
const ToggleSpec kEagleToggle = {QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Original View"), ICON "Eagle.png",
                                 QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Panoramic View"), ICON "EagleExpand.png"};
const ToggleSpec kTemperatureToggle = {QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Disable Temperature Display"), nullptr,
                                       QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Enable Temperature Display"), nullptr};
const ToggleSpec kManualTemperatureToggle = {
    QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Disable Manual Temperature Display"), nullptr,
    QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Enable Manual Temperature Display"), nullptr};
const ToggleSpec kTrackToggle = {QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Enable Track"), nullptr,
                                 QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Disable Track"), nullptr};
const ToggleSpec kElecToggle = {QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Close Elec"), HELP "btn-alarmbox-close.png",
                                QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Open Elec"), HELP "btn-alarmbox-on.png"};
const ToggleSpec kSirenToggle = {QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Close Siren"), HELP "btn-alarmlight-close.png",
                                 QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Open Siren"), HELP "btn-alarmlight-on.png"};
const ToggleSpec kPreviewToggle = {QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Stop Preview"), TB "StopSmall.png",
                                   QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Start Preview"), TB "PlaySmall.png"};

// Looks that SetManualThermometryType puts on the parent entry of the sub menu, not on the entries
// inside it. Row 0 brings back the icon the entry was created with.
const EntrySpec kManualThermometryTypes[] = {
    {0, QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Manual Thermomrtry"), TB "ManualThermometry.png", true},
    {1, QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Cancel"), TB "CancelSingle.png", true},
    {2, QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Point"), TB "PointSelect.png", true},
    {3, QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Region"), TB "RegionSelect.png", true},
};

#undef TB
#undef ICON
#undef MENU
#undef DOOR
#undef HELP
#undef VOLUME

// Main-menu groups, each followed by a separator when it produced an entry.
const int kGroupElecSiren[] = {1, 2};
const int kGroupPreview[] = {3};
const int kGroupTalk[] = {14, 15, 16};
// The order here is the order in the menu, not that of the ids: 32 and 31 come before 21.
const int kGroupConfig[] = {17, 18, 19, 20, 32, 31, 21, 22, 29, 33};
// Only these ids earn the separator after the configuration group; the remaining ids of
// kGroupConfig do not.
const int kConfigSeparatorIds[] = {17, 18, 19, 20, 32, 31};

// Searches row by row because the ids have gaps and cannot serve as an index. An id without a row,
// such as 5, gives null.
const EntrySpec* FindEntry(int iId)
{
    for (const EntrySpec& entry : kEntries)
        if (entry.iId == iId)
            return &entry;
    return nullptr;
}

QString Tr(const char* pText)
{
    return QCoreApplication::translate(kContext, pText);
}

// Taking the array by reference lets the compiler work out N, so the loop follows the table when
// rows are added.
template <size_t N>
bool ContainsAny(const QList<int>& list, const int (&ids)[N])
{
    for (int iId : ids)
        if (list.contains(iId))
            return true;
    return false;
}

} // namespace

CLiveViewMenuMgr::CLiveViewMenuMgr(QWidget* pPlayWindow) : QObject(pPlayWindow), m_pPlayWindow(pPlayWindow)
{
    // Registered by name so that these enums can also travel through queued connections.
    qRegisterMetaType<CLiveViewMenuMgr::LiveViewActionType>("CLiveViewMenuMgr::LiveViewActionType");
    qRegisterMetaType<CLiveViewMenuMgr::CheckActionType>("CLiveViewMenuMgr::CheckActionType");
    qRegisterMetaType<CLiveViewMenuMgr::ManualThermomrtryActionType>("CLiveViewMenuMgr::ManualThermomrtryActionType");
}

// Deletes none of the menus and actions: they are handed the play window when created, not this
// object.
CLiveViewMenuMgr::~CLiveViewMenuMgr() = default;

// BuildFireMenu reads the type once, while building its sub menu, so it has to be set before the
// first CreateMenu that lists FireInfoMenu.
void CLiveViewMenuMgr::SetWindowType(int iWindowType)
{
    m_iWindowType = iWindowType;
}

// Makes an entry that no table knows yet. The caller has to store the pointer and connect it, or a
// click cannot be traced back to an id.
CAction* CLiveViewMenuMgr::NewAction(const QString& strText, const QString& strIcon)
{
    CAction* pAction = new CAction(strText, m_pPlayWindow);
    if (!strIcon.isEmpty())
        pAction->setIcon(QIcon(strIcon));
    return pAction;
}

// Returns the entry of this id and creates it on first use, so a builder need not care whether
// another one was there before. It makes no connection; each caller picks the slot that suits the
// entry.
CAction* CLiveViewMenuMgr::NewAction(int iId)
{
    if (m_actions[iId])
        return m_actions[iId];
    const EntrySpec* pSpec = FindEntry(iId);
    // The id needs a row in kEntries unless its slot is already filled; text, icon and enabled
    // state all come from that row.
    Q_ASSERT(pSpec);
    CAction* pAction = NewAction(Tr(pSpec->pText), pSpec->pIcon ? QString::fromLatin1(pSpec->pIcon) : QString());
    pAction->setEnabled(pSpec->bEnabled);
    m_actions[iId] = pAction;
    return pAction;
}

CMenu* CLiveViewMenuMgr::NewMenu()
{
    return new CMenu(m_pPlayWindow);
}

// The durations have no ids of their own. They share OnActionTriggered with the ordinary entries,
// and that slot tells them apart by their place in m_playbackActions.
void CLiveViewMenuMgr::BuildPlaybackMenu()
{
    m_pPlaybackMenu = NewMenu();
    for (int i = 0; i < kPlaybackEntries; ++i) {
        CAction* pAction = NewAction(Tr(kPlaybackSpecs[i].pText), QString());
        m_playbackActions[i] = pAction;
        m_pPlaybackMenu->addAction(pAction);
        connect(pAction, &QAction::triggered, this, &CLiveViewMenuMgr::OnActionTriggered);
    }
    // The parent entry gets a menu but no connection; only the durations inside it report a click.
    NewAction(InstantPlaybackAction)->setMenu(m_pPlaybackMenu);
}

// These entries stay out of m_actions and have their own slot and signal, so their small numbers
// cannot be mistaken for action ids.
void CLiveViewMenuMgr::BuildManualThermometryMenu()
{
    m_pManualThermometryMenu = NewMenu();
    for (const EntrySpec& spec : kManualThermometrySpecs) {
        CAction* pAction = NewAction(Tr(spec.pText), QString::fromLatin1(spec.pIcon));
        m_manualThermometryActions[spec.iId] = pAction;
        m_pManualThermometryMenu->addAction(pAction);
        connect(pAction, &QAction::triggered, this, &CLiveViewMenuMgr::OnManualThermometryActionTriggered);
    }
    NewAction(ManualThermometryAction)->setMenu(m_pManualThermometryMenu);
}

void CLiveViewMenuMgr::BuildFireMenu()
{
    m_pFireMenu = NewMenu();
    for (int i = ShowFireRegionAction; i <= ShowFireTargetAction; ++i) {
        // The maximum temperature entry exists for window type 1 alone. For other types its slot
        // stays null, and code that walks m_fireActions has to allow for that.
        if (i == ShowMaxTemperatureInfoAction && m_iWindowType != 1)
            continue;
        CAction* pAction = NewAction(Tr(kFireTexts[i]), QString());
        // Makes triggered carry the new check state, which OnCheckActionTriggered passes on.
        pAction->setCheckable(true);
        m_fireActions[i] = pAction;
        m_pFireMenu->addAction(pAction);
        connect(pAction, &QAction::triggered, this, &CLiveViewMenuMgr::OnCheckActionTriggered);
    }
    // Kept in a member of its own and not in m_actions, so GetAction has nothing to return for
    // FireInfoMenu.
    m_pFireInfoAction = NewAction(Tr(QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Fire Info")),
                                  QStringLiteral(":/CalyxDesk/Icon/Images/Public/Icon/fireinfo.png"));
    m_pFireInfoAction->setMenu(m_pFireMenu);
}

void CLiveViewMenuMgr::BuildSnapshotMenu()
{
    m_pSnapshotMenu = NewMenu();
    // Listed in menu order, which is not the order of the ids. Each entry reports its own id
    // through OnActionTriggered.
    for (int iId : {PrintSnapshotAction, EmailSnapshotAction, CustomSnapshotAction}) {
        CAction* pAction = NewAction(iId);
        m_pSnapshotMenu->addAction(pAction);
        connect(pAction, &QAction::triggered, this, &CLiveViewMenuMgr::OnActionTriggered);
    }
    m_pOtherSnapshotAction =
        NewAction(Tr(QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Other Snapshot")),
                  QStringLiteral(":/CalyxDesk/Toolbar/Images/Public/Control/Toolbar/SnapshotCustom.png"));
    m_pOtherSnapshotAction->setMenu(m_pSnapshotMenu);
}

void CLiveViewMenuMgr::BuildDoorMenu()
{
    m_pDoorMenu = NewMenu();
    // Relies on the door ids being consecutive, each with a row in kEntries; OnDoorActionTriggered
    // walks the same range.
    for (int iId = OpenDoorAction; iId <= RemainClosedAction; ++iId) {
        CAction* pAction = NewAction(iId);
        m_pDoorMenu->addAction(pAction);
        connect(pAction, &QAction::triggered, this, &CLiveViewMenuMgr::OnDoorActionTriggered);
    }
    NewAction(DoorActionMenu)->setMenu(m_pDoorMenu);
}

void CLiveViewMenuMgr::BuildLockMenu()
{
    m_pLockMenu = NewMenu();
    const char* const kIcons[] = {":/CalyxDesk/Menu/Images/System/Menu/LockUser.png",
                                  ":/CalyxDesk/Menu/Images/System/Menu/AcsLockUser.png"};
    for (int i = 0; i < 2; ++i) {
        // The two lock ids have to follow each other: i = 0 makes "Lock1" under Lock1Action, i = 1
        // makes "Lock2" under the next id.
        const int iId = Lock1Action + i;
        // The word and the lock's number, without a blank.
        CAction* pAction = NewAction(Tr(QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Lock")) + QString::number(i + 1),
                                     QString::fromLatin1(kIcons[i]));
        // Stored by hand because the text is put together here and not read from kEntries. IdOf
        // finds the entry through this slot.
        m_actions[iId] = pAction;
        m_pLockMenu->addAction(pAction);
        connect(pAction, &QAction::triggered, this, &CLiveViewMenuMgr::OnActionTriggered);
    }
    NewAction(LockMenuAction)->setMenu(m_pLockMenu);
}

// Can be called again with another list. The flags follow the newest list and sub menus still
// lacking are built, but an existing main menu keeps the entries it was first given.
void CLiveViewMenuMgr::CreateMenu(const QList<int>& listActionIds)
{
    // An empty list destroys nothing; it only keeps ShowMenu from opening the menu until a list
    // with ids arrives.
    if (listActionIds.isEmpty()) {
        m_bMenuEmpty = true;
        return;
    }
    m_bMenuEmpty = false;
    // These two flags, not the mere existence of the sub menus, decide what the getters return, as
    // a sub menu outlives the list that asked for it.
    m_bInstantPlayback = listActionIds.contains(InstantPlaybackAction);
    m_bManualThermometry = listActionIds.contains(ManualThermometryAction);

    if (m_bInstantPlayback && !m_pPlaybackMenu)
        BuildPlaybackMenu();
    if (m_bManualThermometry && !m_pManualThermometryMenu)
        BuildManualThermometryMenu();
    if (listActionIds.contains(FireInfoMenu) && !m_pFireMenu)
        BuildFireMenu();
    if (listActionIds.contains(OtherSnapshotMenu) && !m_pSnapshotMenu)
        BuildSnapshotMenu();
    if (listActionIds.contains(DoorActionMenu) && !m_pDoorMenu)
        BuildDoorMenu();
    if (listActionIds.contains(LockMenuAction) && !m_pLockMenu)
        BuildLockMenu();
    // Has to come last: the parent entries it adds are created by the builders above.
    if (!m_pMainMenu)
        BuildMainMenu(listActionIds);
}

// Adds the entries group by group in a fixed order, whatever the order of the list. The helpers
// return whether they added something, so that an empty group leaves no stray separator.
void CLiveViewMenuMgr::BuildMainMenu(const QList<int>& listActionIds)
{
    m_pMainMenu = NewMenu();
    auto addOrdinary = [&](int iId) {
        if (!listActionIds.contains(iId))
            return false;
        CAction* pAction = NewAction(iId);
        // These two report toggled, which also fires when code changes the check mark; the other
        // entries report only real clicks.
        if (iId == ElecAction || iId == SirenAction) {
            pAction->setCheckable(true);
            connect(pAction, &QAction::toggled, this, &CLiveViewMenuMgr::OnActionToggled);
        } else {
            connect(pAction, &QAction::triggered, this, &CLiveViewMenuMgr::OnActionTriggered);
        }
        // The channel menu starts empty; SetVoiceChannels fills it or takes it off the entry.
        if (iId == TalkAction) {
            m_pTalkChannelMenu = NewMenu();
            pAction->setMenu(m_pTalkChannelMenu);
        }
        m_pMainMenu->addAction(pAction);
        return true;
    };
    // Takes null for a sub menu that was not built, which lets the calls below go without a check
    // of their own.
    auto addParent = [&](QAction* pAction) {
        if (!pAction)
            return false;
        m_pMainMenu->addAction(pAction);
        return true;
    };
    auto addGroup = [&](const auto& ids) {
        bool bAny = false;
        // The |= in the loop evaluates every call. A short-circuiting || would stop adding entries
        // after the first hit.
        for (int iId : ids)
            bAny |= addOrdinary(iId);
        return bAny;
    };

    if (addGroup(kGroupElecSiren))
        m_pMainMenu->addSeparator();
    if (addGroup(kGroupPreview))
        m_pMainMenu->addSeparator();

    // Snapshot, recording, view control and playback form one group, so a single flag is carried
    // through to one separator.
    bool bAny = addOrdinary(SnapshotAction);
    bAny |= addParent(m_pOtherSnapshotAction);
    for (int iId : {RecordAction, WindowPTZAction, EZoomAction, TrackAction})
        bAny |= addOrdinary(iId);
    // The sub menu is tested first, because the parent entry is wanted only with something to
    // open.
    bAny |= addParent(m_pPlaybackMenu ? m_actions[InstantPlaybackAction].data() : nullptr);
    bAny |= addParent(m_pFireInfoAction);
    bAny |= addParent(m_pManualThermometryMenu ? m_actions[ManualThermometryAction].data() : nullptr);
    if (bAny)
        m_pMainMenu->addSeparator();

    if (addGroup(kGroupTalk))
        m_pMainMenu->addSeparator();
    // The result is dropped on purpose: a list holding only id 33 adds its entry here but gets no
    // separator after it.
    addGroup(kGroupConfig);
    if (ContainsAny(listActionIds, kConfigSeparatorIds))
        m_pMainMenu->addSeparator();

    // An extra action set before the menu existed finds its place here; one set later is appended
    // at the end by SetExtraAction.
    if (m_pExtraAction)
        m_pMainMenu->addAction(m_pExtraAction);
    addOrdinary(UnlockDoorAction);
    addParent(m_pLockMenu ? m_actions[LockMenuAction].data() : nullptr);
    addParent(m_pDoorMenu ? m_actions[DoorActionMenu].data() : nullptr);
}

// The range check protects the array index, and the ids named beside it have no entry in the
// table. For a valid id the result is still null when the list never asked for the entry.
QAction* CLiveViewMenuMgr::GetAction(int iId) const
{
    if (iId < kFirstActionId || iId > kLastActionId || iId == OtherSnapshotMenu || iId == UnusedAction ||
        iId == FireInfoMenu)
        return nullptr;
    // Counts as absent until its sub menu has been built, so no caller changes a parent entry that
    // opens nothing.
    if (iId == InstantPlaybackAction && !m_pPlaybackMenu)
        return nullptr;
    if (iId == ManualThermometryAction && !m_pManualThermometryMenu)
        return nullptr;
    return m_actions[iId];
}

void CLiveViewMenuMgr::SetActionEnabled(int iId, bool bEnabled)
{
    if (QAction* pAction = GetAction(iId))
        pAction->setEnabled(bEnabled);
}

void CLiveViewMenuMgr::SetActionVisible(int iId, bool bVisible)
{
    if (QAction* pAction = GetAction(iId))
        pAction->setVisible(bVisible);
}

void CLiveViewMenuMgr::ShowMenu(const QPoint& point)
{
    if (!m_pMainMenu || m_bMenuEmpty)
        return;
    // Sent before exec, which does not return until the menu closes; a directly connected receiver
    // can still update the entries in time.
    if (m_actions[TrackAction] && m_actions[TrackAction]->isVisible())
        emit SignalMenuShow();
    m_pMainMenu->exec(point);
}

// The open state lives in the data of the action, written by SetEZoomState and SetWindowPTZState.
// An entry whose data was never set counts as closed.
bool CLiveViewMenuMgr::IsActionOpened(int iId) const
{
    if (iId != WindowPTZAction && iId != EZoomAction)
        return false;
    const QAction* pAction = GetAction(iId);
    return pAction && pAction->data().toBool();
}

// Null once the newest list leaves playback out, even though the menu itself still exists.
CMenu* CLiveViewMenuMgr::GetPlaybackMenu() const
{
    return m_bInstantPlayback ? m_pPlaybackMenu.data() : nullptr;
}

CMenu* CLiveViewMenuMgr::GetManualThermometryMenu() const
{
    return m_bManualThermometry ? m_pManualThermometryMenu.data() : nullptr;
}

bool CLiveViewMenuMgr::GetManualTemperatureDisplayState() const
{
    return m_bManualTemperatureDisplay;
}

void CLiveViewMenuMgr::SetFireInfoChecked(bool bChecked)
{
    // All three entries must exist, or nothing changes. The maximum temperature entry is not asked
    // for, since only window type 1 has it.
    if (!m_fireActions[ShowFireRegionAction] || !m_fireActions[ShowMaxTemperatureRegionAction] ||
        !m_fireActions[ShowFireTargetAction])
        return;
    // setChecked reports through toggled, which nothing listens to: no signal.
    for (const QPointer<CAction>& pAction : m_fireActions)
        if (pAction)
            pAction->setChecked(bChecked);
}

// Puts the entry above the first CAction; a plain QAction, such as a standard separator, fails the
// cast and is passed over. If Elec already leads the menu, Siren lands above it. Without a
// CAction, pBefore stays null and insertAction appends. The caller has to make sure that the main
// menu exists.
void CLiveViewMenuMgr::InsertBeforeFirstToolkitAction(QAction* pAction)
{
    QAction* pBefore = nullptr;
    for (QAction* pCandidate : m_pMainMenu->actions()) {
        if (qobject_cast<CAction*>(pCandidate)) {
            pBefore = pCandidate;
            break;
        }
    }
    m_pMainMenu->insertAction(pBefore, pAction);
}

// Puts back an entry that RemoveElecAction took out; it creates none. An entry already in the menu
// is left where it is.
void CLiveViewMenuMgr::InsertElecAction()
{
    CAction* pAction = m_actions[ElecAction];
    if (m_pMainMenu && pAction && !m_pMainMenu->actions().contains(pAction))
        InsertBeforeFirstToolkitAction(pAction);
}

void CLiveViewMenuMgr::InsertSirenAction()
{
    CAction* pAction = m_actions[SirenAction];
    if (m_pMainMenu && pAction && !m_pMainMenu->actions().contains(pAction))
        InsertBeforeFirstToolkitAction(pAction);
}

// removeAction only takes the entry out of the menu. The action lives on in its slot with text and
// check state, ready to be inserted again.
void CLiveViewMenuMgr::RemoveElecAction()
{
    if (m_pMainMenu && m_actions[ElecAction])
        m_pMainMenu->removeAction(m_actions[ElecAction]);
}

void CLiveViewMenuMgr::RemoveSirenAction()
{
    if (m_pMainMenu && m_actions[SirenAction])
        m_pMainMenu->removeAction(m_actions[SirenAction]);
}

// A real change fires toggled, so this call ends in SignalLiveViewActionToggled just as a click
// does. Setting the state it already has sends nothing.
void CLiveViewMenuMgr::SetElecChecked(bool bChecked)
{
    if (m_actions[ElecAction])
        m_actions[ElecAction]->setChecked(bChecked);
}

void CLiveViewMenuMgr::SetSirenChecked(bool bChecked)
{
    if (m_actions[SirenAction])
        m_actions[SirenAction]->setChecked(bChecked);
}

// Swaps the one foreign entry of the menu; null just removes it. The old action is not deleted
// here, and its clicks are not reported by OnActionTriggered.
void CLiveViewMenuMgr::SetExtraAction(QAction* pAction)
{
    if (m_pMainMenu && m_pExtraAction)
        m_pMainMenu->removeAction(m_pExtraAction);
    m_pExtraAction = pAction;
    if (m_pMainMenu && pAction)
        m_pMainMenu->addAction(pAction);
}

void CLiveViewMenuMgr::SetPlaybackText(const QString& strText)
{
    if (QAction* pAction = GetAction(InstantPlaybackAction))
        pAction->setText(strText);
}

void CLiveViewMenuMgr::SetCameraStateText(const QString& strText)
{
    if (m_actions[CameraStateAction])
        m_actions[CameraStateAction]->setText(strText);
}

void CLiveViewMenuMgr::SetVoiceChannels(unsigned int uChannels)
{
    CAction* pTalk = m_actions[TalkAction];
    // An unchanged count keeps the present entries.
    if (!pTalk || !m_pTalkChannelMenu || uChannels == m_uVoiceChannels)
        return;
    m_pTalkChannelMenu->clear();
    // Later, not now: a channel entry may be the one reporting this change.
    for (const QPointer<CAction>& pAction : m_channelActions)
        if (pAction)
            pAction->deleteLater();
    // Emptied so that positions start at 0 again; OnActionTriggered derives the channel number
    // from them.
    m_channelActions.clear();
    m_uVoiceChannels = uChannels;
    // With fewer than two channels there is nothing to choose: the talk entry loses its sub menu,
    // becomes a plain entry again and reports channel 1.
    if (uChannels < 2) {
        pTalk->setMenu(nullptr);
        return;
    }
    // Labels count from 1 and the list from 0, so "channel3" sits at index 2.
    for (unsigned int i = 1; i <= uChannels; ++i) {
        CAction* pAction = NewAction(Tr(QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "channel")) + QString::number(i), QString());
        connect(pAction, &QAction::triggered, this, &CLiveViewMenuMgr::OnActionTriggered);
        m_pTalkChannelMenu->addAction(pAction);
        m_channelActions.append(pAction);
    }
    // Needed again after a change from one channel to several, as the branch above had detached
    // the menu.
    pTalk->setMenu(m_pTalkChannelMenu);
}

// Switches the configuration entry between a plain entry and the parent of Basic and Advanced.
void CLiveViewMenuMgr::SetConfigSubMenu(bool bShow)
{
    CAction* pConfig = m_actions[RemoteConfigAction];
    // Cut in both cases: as a parent the entry must not report itself, and as a plain entry it is
    // connected again below, which leaves one connection however often this is called.
    if (pConfig)
        disconnect(pConfig, &QAction::triggered, this, &CLiveViewMenuMgr::OnActionTriggered);
    if (!bShow) {
        if (pConfig)
            pConfig->setMenu(nullptr);
        // The pointer clears itself when the menu is deleted, so a later call with true builds a
        // new one. The Basic and Advanced actions stay in m_actions.
        delete m_pConfigMenu.data();
        if (pConfig)
            connect(pConfig, &QAction::triggered, this, &CLiveViewMenuMgr::OnActionTriggered);
        return;
    }
    if (!m_pConfigMenu)
        m_pConfigMenu = NewMenu();
    // Connected only on creation, or a second call would make each click report twice. Adding an
    // action that the menu already holds does not double it.
    for (int iId : {BasicConfigAction, AdvancedConfigAction}) {
        if (!m_actions[iId])
            connect(NewAction(iId), &QAction::triggered, this, &CLiveViewMenuMgr::OnActionTriggered);
        m_pConfigMenu->addAction(m_actions[iId]);
    }
    if (pConfig)
        pConfig->setMenu(m_pConfigMenu);
}

// pText has to be a marked source text, not a translated one. If the entry does not exist the
// change is lost, and an entry created later starts with the look in kEntries.
void CLiveViewMenuMgr::Relabel(int iId, const char* pText, const char* pIcon)
{
    CAction* pAction = m_actions[iId];
    if (!pAction)
        return;
    pAction->setText(Tr(pText));
    if (pIcon)
        pAction->setIcon(QIcon(QString::fromLatin1(pIcon)));
}

namespace {
// Picks the half of a toggle.
inline const char* TextOf(const ToggleSpec& spec, bool b) { return b ? spec.pOnText : spec.pOffText; }
inline const char* IconOf(const ToggleSpec& spec, bool b) { return b ? spec.pOnIcon : spec.pOffIcon; }
} // namespace

void CLiveViewMenuMgr::SetEZoomState(bool bOpened)
{
    // setData below needs the entry itself, so the guard inside Relabel is not enough.
    if (!m_actions[EZoomAction])
        return;
    Relabel(EZoomAction, bOpened ? QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Close Zoom")
                                 : QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Open Zoom"));
    m_actions[EZoomAction]->setData(bOpened);
}

void CLiveViewMenuMgr::SetWindowPTZState(bool bOpened)
{
    if (!m_actions[WindowPTZAction])
        return;
    Relabel(WindowPTZAction, bOpened ? QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Close Window PTZ Control")
                                     : QT_TRANSLATE_NOOP("CLiveViewMenuMgr", "Open Window PTZ Control"));
    m_actions[WindowPTZAction]->setData(bOpened);
}

// This setter and the similar ones below change only the look of an entry. They keep no state and
// send no signal.
void CLiveViewMenuMgr::SetRecordState(bool b) { Relabel(RecordAction, TextOf(kRecordToggle, b), IconOf(kRecordToggle, b)); }
void CLiveViewMenuMgr::SetSoundState(bool b) { Relabel(SoundAction, TextOf(kSoundToggle, b), IconOf(kSoundToggle, b)); }
void CLiveViewMenuMgr::SetTalkState(bool b) { Relabel(TalkAction, TextOf(kTalkToggle, b), IconOf(kTalkToggle, b)); }
void CLiveViewMenuMgr::SetIPTalkState(bool b) { Relabel(IPTalkAction, TextOf(kIPTalkToggle, b), IconOf(kIPTalkToggle, b)); }

void CLiveViewMenuMgr::SetBallLinkageState(bool b)
{
    Relabel(BallLinkageAction, TextOf(kBallLinkageToggle, b), IconOf(kBallLinkageToggle, b));
}

void CLiveViewMenuMgr::SetEagleViewState(bool b) { Relabel(EagleViewAction, TextOf(kEagleToggle, b), IconOf(kEagleToggle, b)); }
void CLiveViewMenuMgr::SetTemperatureDisplayState(bool b) { Relabel(TemperatureDisplayAction, TextOf(kTemperatureToggle, b)); }

void CLiveViewMenuMgr::SetManualTemperatureDisplayState(bool b)
{
    // Without the entry the flag stays as it was too, so GetManualTemperatureDisplayState matches
    // the text on show.
    if (!m_actions[ManualTemperatureDisplayAction])
        return;
    Relabel(ManualTemperatureDisplayAction, TextOf(kManualTemperatureToggle, b));
    m_bManualTemperatureDisplay = b;
}

void CLiveViewMenuMgr::SetTrackState(bool b) { Relabel(TrackAction, TextOf(kTrackToggle, b)); }
// Text and icon only; the check mark is separate and belongs to SetElecChecked.
void CLiveViewMenuMgr::SetElecState(bool b) { Relabel(ElecAction, TextOf(kElecToggle, b), IconOf(kElecToggle, b)); }
void CLiveViewMenuMgr::SetSirenState(bool b) { Relabel(SirenAction, TextOf(kSirenToggle, b), IconOf(kSirenToggle, b)); }
void CLiveViewMenuMgr::SetPreviewState(bool b) { Relabel(PreviewAction, TextOf(kPreviewToggle, b), IconOf(kPreviewToggle, b)); }

// Type 2, for example, gives the parent entry the text "Point" and its icon. A type without a row
// changes nothing.
void CLiveViewMenuMgr::SetManualThermometryType(int iType)
{
    for (const EntrySpec& spec : kManualThermometryTypes)
        if (spec.iId == iType)
            Relabel(ManualThermometryAction, spec.pText, spec.pIcon);
}

// The slot is tested first, so a null pAction cannot match an empty one. Duration and channel
// entries are not in m_actions and yield NoAction.
int CLiveViewMenuMgr::IdOf(const QObject* pAction) const
{
    for (int iId = kFirstActionId; iId <= kLastActionId; ++iId)
        if (m_actions[iId] && m_actions[iId] == pAction)
            return iId;
    return NoAction;
}

// Serves ordinary, duration, lock and channel entries alike. It starts with the id from m_actions,
// then lets the two side lists override it.
void CLiveViewMenuMgr::OnActionTriggered()
{
    CAction* pAction = qobject_cast<CAction*>(sender());
    if (!pAction || pAction == m_pExtraAction)
        return;
    int iId = IdOf(pAction);
    // Stays -1 for everything but a duration: "5min" sends InstantPlaybackAction, 300 and channel
    // 1.
    int iRelayTime = -1;
    if (m_bInstantPlayback) {
        for (int i = 0; i < kPlaybackEntries; ++i) {
            if (m_playbackActions[i] == pAction) {
                iId = InstantPlaybackAction;
                iRelayTime = kPlaybackSpecs[i].iSeconds;
            }
        }
    }
    uint uVoiceChannel = 1;
    // Channel entries exist only from two channels up. The third one sends TalkAction, -1 and
    // channel 3.
    if (m_uVoiceChannels >= 2) {
        const int iIndex = m_channelActions.indexOf(pAction);
        if (iIndex >= 0) {
            iId = TalkAction;
            uVoiceChannel = uint(iIndex + 1);
        }
    }
    emit SignalLiveViewActionTriggered(LiveViewActionType(iId), iRelayTime, uVoiceChannel);
}

void CLiveViewMenuMgr::OnActionToggled(bool bToggle)
{
    const QObject* pSender = sender();
    // The sender is tested for null first, since an entry that was never created is null as well
    // and would compare equal.
    const int iId = pSender && pSender == m_actions[ElecAction]    ? ElecAction
                    : pSender && pSender == m_actions[SirenAction] ? SirenAction
                                                                   : NoAction;
    emit SignalLiveViewActionToggled(LiveViewActionType(iId), bToggle);
}

void CLiveViewMenuMgr::OnCheckActionTriggered(bool bChecked)
{
    int iType = NoCheckAction;
    // Empty slots are harmless here because the sender has been checked. If none matches,
    // NoCheckAction is sent.
    for (int i = ShowFireRegionAction; i <= ShowFireTargetAction; ++i)
        if (sender() && m_fireActions[i] == sender())
            iType = i;
    emit SignalLiveViewCheckActionTriggered(CheckActionType(iType), bChecked);
}

void CLiveViewMenuMgr::OnManualThermometryActionTriggered(bool bChecked)
{
    int iType = NoManualThermometryAction;
    // Runs over the ids 1 to 3 of kManualThermometrySpecs, the slots that
    // BuildManualThermometryMenu filled.
    for (int i = ManualThermometryCancelAction; i <= ManualThermometryRegionAction; ++i)
        if (sender() && m_manualThermometryActions[i] == sender())
            iType = i;
    emit SignalLiveManualThermometryCheckActionTriggered(ManualThermomrtryActionType(iType), bChecked);
}

// Door entries have ids in m_actions like the ordinary ones but report through a signal of their
// own, without relay time or channel.
void CLiveViewMenuMgr::OnDoorActionTriggered()
{
    int iId = NoAction;
    for (int i = OpenDoorAction; i <= RemainClosedAction; ++i)
        if (sender() && m_actions[i] == sender())
            iId = i;
    emit SignalDoorActionTriggered(LiveViewActionType(iId));
}
