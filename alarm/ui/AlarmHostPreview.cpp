/*
 * Shows the cameras linked to an alarm in a dialog of tiles, live for alarm-host cameras and as
 * instant playback for the others. A caller sets the time window and the camera ids, then calls
 * StartPanes, which starts one tile per id for as many ids as there are tiles. The tiles share two
 * plugin objects, one that looks up cameras and one that holds the time window. The id stored per
 * tile links starting to stopping: StartPane writes it, and StopPane sets it back to -1 when the
 * dialog closes or hides or when the camera leaves the host's group model.
 */
#include "AlarmHostPreview.h"
#include "AlarmHostLiveViewPlugin.h"
#include "KorvaneGlobal.h"
#include "ui_AlarmHostPreview.h"

#include <ui/PTZ/PTZControlWnd.h>
#include <ui/PTZ/PlayWindowsPtzMgr.h>
#include <ui/StreamPlayWindow.h>

#include <calyxdesk/ICamera.h>
#include <calyxguitoolkit/ToolButton.h>
#include <calyxguitoolkit/WidgetSizeFactory.h>
#include <tessarel/LogicModel.h>
#include <tessarel/PublicClientController.h>

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVector>

namespace KorvanePlugin {

namespace {
constexpr int kLiveStreamSetting = 1;
constexpr int kInstantPlaybackSecondsBack = 30;
constexpr int kTileUnusedArg = 1;
constexpr int kTileWindowIndex = 1;

const QList<int> kToolbarItems{4, 7, 8, 9, 10, 11, 13, 14, 16};
const QList<int> kPlaybackMenuIds{2, 3, 4, 5, 6, 8, 9, 11, 12, 13, 17, 19, 20, 22, 24, 28};

// In a Qt style sheet "--" stands for the "::" of a C++ namespace. SetMaximizeStyle puts the icon
// path in place of %1.
const char kButtonBase[] =
    "CalyxGUIToolkit--CToolButton{min-width:24px;max-width:24px;min-height:23px;max-height:23px;"
    "border:none;image:url(%1);}"
    "CalyxGUIToolkit--CToolButton:hover{"
    "border-image:url(:/CalyxDesk/Dialog/Images/Public/Control/Dialog/DialogBtnHover.png);}";
const char kMaximizeIcon[] = ":/CalyxDesk/Dialog/Images/Public/Control/Dialog/FullScreen.png";
const char kRestoreIcon[] = ":/CalyxDesk/Dialog/Images/Public/Control/Dialog/Normal.png";
} // namespace

CAlarmHostPreview::CAlarmHostPreview(QWidget* pParent)
    : CBaseDialog(pParent)
    , m_pUi(std::make_unique<Ui::DlgAlarmHostPreview>())
{
    SetCloseButtonVisible(true);
    SetTitle(tr("Preview"));
    // The form names the widget it is set up on, so operators and scripts find the tiles under it.
    GetSetupWidget()->setObjectName(QString());
    m_pUi->setupUi(GetSetupWidget());

    // Both plugins must exist before the tiles, which receive them as raw pointers. One object
    // serves all tiles, so a time set once holds for each of them.
    m_pLivePlugin = std::make_unique<CAlarmHostLiveViewPlugin>();
    m_pPlaybackPlugin = std::make_unique<CAlarmHostLiveViewPlaybackPlugin>();

    for (int i = 0; i < kTileCount; ++i) {
        auto* pTile = new CalyxPlayWindow::CStreamPlayWindow(kToolbarItems, kPlaybackMenuIds, m_pLivePlugin.get(),
                                                             m_pPlaybackPlugin.get(), m_pUi->m_pPreviewFrame,
                                                             kTileUnusedArg, kTileWindowIndex);
        pTile->SetShowCloseButton(false);
        pTile->SetShowSelectedFrame(false);
        pTile->SetDragEnabled(false);
        m_arrTiles[size_t(i)] = pTile;
    }
    m_pPtzPanel = new CalyxPlayWindow::CPTZControlWnd(this, false, false, false);
    m_pPtzPanel->hide();
    m_pPtzLink = new CalyxPlayWindow::CPlayWindowsPtzMgr(this);
    m_pPtzLink->SetPTZControlWnd(m_pPtzPanel);
    QVector<CalyxPlayWindow::CStreamPlayWindow*> vecTiles;
    for (CalyxPlayWindow::CStreamPlayWindow* pTile : m_arrTiles)
        vecTiles.append(pTile);
    m_pPtzLink->SetPlayWindows(vecTiles);

    SetTitleDoubleClickEnable(true);

    // SetMaximizeStyle dereferences this button, so it has to be created before the first call
    // below.
    m_pSizeBtn = new CalyxGUIToolkit::CToolButton(this);
    m_pSizeBtn->setFocusPolicy(Qt::ClickFocus);
    m_pSizeBtn->setIconSize(QSize(24, 23));
    m_pSizeBtn->setAutoRaise(true);
    AddTitleWidget(m_pSizeBtn);
    SetMaximizeStyle(true);
    connect(m_pSizeBtn, &QToolButton::clicked, this, &CAlarmHostPreview::OnMaxNormalSwitch);
    m_pGroupModel = CPublicClientController::Instance()->GetEncodeGroupMgrModel();
    if (m_pGroupModel)
        connect(m_pGroupModel.data(), &QAbstractItemModel::rowsAboutToBeRemoved, this,
                &CAlarmHostPreview::OnGroupRowsAboutToBeRemoved);
}

CAlarmHostPreview::~CAlarmHostPreview()
{
    // The plugins are members and die before the base class deletes its child widgets. Each tile
    // therefore stops its live view while the plugins still exist and then drops its pointers to
    // them.
    for (CalyxPlayWindow::CStreamPlayWindow* pTile : m_arrTiles) {
        if (pTile->Controller() && pTile->Controller()->IsPreview())
            pTile->StopLiveView();
        pTile->ClearPlugins();
    }
}

void CAlarmHostPreview::SetStartTime(int64_t i64Time)
{
    m_pPlaybackPlugin->SetStartTime(i64Time);
}

void CAlarmHostPreview::SetEndTime(int64_t i64Time)
{
    m_pPlaybackPlugin->SetEndTime(i64Time);
}

// The value lasts until StartPanes runs with a non-empty camera list, which overwrites it with the
// start time.
void CAlarmHostPreview::SetPlayTime(int64_t i64Time)
{
    m_pPlaybackPlugin->SetPlayTime(i64Time);
}

int64_t CAlarmHostPreview::GetStartTime() const
{
    return m_pPlaybackPlugin->GetStartTime();
}

int64_t CAlarmHostPreview::GetEndTime() const
{
    return m_pPlaybackPlugin->GetEndTime();
}

int64_t CAlarmHostPreview::GetPlayTime() const
{
    return m_pPlaybackPlugin->GetPlayTime();
}

// Stores the ids and arranges the tiles without starting any; StartPanes does that. An empty list
// gets the same single-tile layout as one id.
void CAlarmHostPreview::SetCameras(const std::vector<int>& vecCameraID)
{
    m_vecCameraID = vecCameraID;
    // QWidget::setLayout does not replace an existing layout, so the old one goes first. Deleting
    // a layout leaves its widgets alive, and the tiles can be placed again.
    delete m_pUi->m_pPreviewFrame->layout();
    auto* pLayout = new QGridLayout;
    pLayout->setContentsMargins(0, 0, 0, 0);
    if (vecCameraID.size() <= 1) {
        pLayout->addWidget(m_arrTiles[0], 0, 0);
        for (int i = 1; i < kTileCount; ++i)
            m_arrTiles[size_t(i)]->hide();
    } else {
        pLayout->setSpacing(kGridSpacing);
        for (int i = 0; i < kTileCount; ++i) {
            // Two columns, filled row by row: tile 3 goes to row 1, column 1.
            pLayout->addWidget(m_arrTiles[size_t(i)], i / 2, i % 2);
            m_arrTiles[size_t(i)]->show();
        }
    }
    m_pUi->m_pPreviewFrame->setLayout(pLayout);
    m_arrTiles[0]->show();
}

void CAlarmHostPreview::ShowNormalSize()
{
    // The size factory does not know the base dialog's own maximised state.
    if (IsMaximize())
        Maximize(false);
    CalyxGUIToolkit::CWidgetSizeFactory::ShowNormal(this, QSize(kNormalWidth, kNormalHeight));
    SetMaximizeStyle(true);
}

void CAlarmHostPreview::ShowMaximized()
{
    Maximize(true);
    SetMaximizeStyle(false);
}

// Needs SetCameras and SetStartTime to have run for the current alarm, since it reads both the
// stored ids and the start time.
void CAlarmHostPreview::StartPanes()
{
    if (m_vecCameraID.empty())
        return;
    // The panes play back from the start time.
    m_pPlaybackPlugin->SetPlayTime(m_pPlaybackPlugin->GetStartTime());
    // Only the first ids have a tile; the rest are not shown.
    const int iCount = std::min<int>(int(m_vecCameraID.size()), kTileCount);
    for (int i = 0; i < iCount; ++i)
        StartPane(m_vecCameraID[size_t(i)], i);
}

void CAlarmHostPreview::StartPane(int iCameraID, int iTile)
{
    if (iTile < 0 || iTile >= kTileCount)
        return;
    // Stored before the camera is looked up, so an id without a camera still counts as the tile's
    // id until StopPane clears it. An id of -1 marks the tile as unassigned.
    m_arrTileCameraID[size_t(iTile)] = iCameraID;
    CalyxPlayWindow::CStreamPlayWindow* pTile = m_arrTiles[size_t(iTile)];
    if (iCameraID == -1)
        return;
    calyxdesk::ICamera* pCamera = CPublicClientController::Instance()->GetICameraByID(iCameraID);
    if (!pCamera)
        return;
    // A reused tile still plays the last alarm's camera, live or recorded: it
    // stops first, so the tile shows the camera its id names.
    if (pCamera->GetDeviceCategory() == kAlarmHostCategory) {
        // Live at the setting the preview asks for; the camera keeps its own afterwards.
        const int iSetting = pCamera->GetStreamSetting();
        // The setting belongs to the shared camera object, so it is changed only around the start
        // call and put back right after it.
        pCamera->SetStreamSetting(kLiveStreamSetting);
        pTile->StopLiveView();
        pTile->StartLiveView(iCameraID, CalyxPlayWindow::CStreamPlayWindow::kLiveStreamCode);
        pCamera->SetStreamSetting(iSetting);
    } else {
        pTile->StopLiveView();
        pTile->StartInstantPlayback(pCamera, kInstantPlaybackSecondsBack);
    }
}

CalyxPlayWindow::CStreamPlayWindow* CAlarmHostPreview::Tile(int iTile) const
{
    return iTile >= 0 && iTile < kTileCount ? m_arrTiles[size_t(iTile)] : nullptr;
}

int CAlarmHostPreview::TileCameraID(int iTile) const
{
    return iTile >= 0 && iTile < kTileCount ? m_arrTileCameraID[size_t(iTile)] : -1;
}

bool CAlarmHostPreview::IsAnyPaneRunning() const
{
    for (CalyxPlayWindow::CStreamPlayWindow* pTile : m_arrTiles) {
        if (pTile->Controller() && pTile->Controller()->IsPreview())
            return true;
    }
    return false;
}

QWidget* CAlarmHostPreview::PreviewFrame() const
{
    return m_pUi->m_pPreviewFrame;
}

void CAlarmHostPreview::OnMaxNormalSwitch()
{
    if (IsMaximize())
        ShowNormalSize();
    else
        ShowMaximized();
}

void CAlarmHostPreview::resizeEvent(QResizeEvent* pEvent)
{
    const QSize& size = pEvent->size();
    const QSize& oldSize = pEvent->oldSize();
    if (!size.isValid() || !oldSize.isValid())
        return;
    // The restore icon appears only when both sides grew: 800x600 to 1000x700 gives it, while
    // 1000x600 keeps the maximise icon.
    SetMaximizeStyle(!(size.width() > oldSize.width() && size.height() > oldSize.height()));
    CBaseDialog::resizeEvent(pEvent);
}

void CAlarmHostPreview::closeEvent(QCloseEvent* pEvent)
{
    StopPanes();
    CBaseDialog::closeEvent(pEvent);
}

void CAlarmHostPreview::hideEvent(QHideEvent* pEvent)
{
    // The title bar's close button only hides the dialog: nothing may go on playing unseen.
    if (!pEvent->spontaneous())
        StopPanes();
    CBaseDialog::hideEvent(pEvent);
}

// Runs before the rows go, while their indexes and data can still be read. Both ends are included:
// 2 to 4 means three rows.
void CAlarmHostPreview::OnGroupRowsAboutToBeRemoved(const QModelIndex& miParent, int iFirst, int iLast)
{
    if (!m_pGroupModel)
        return;
    // Every removed row counts, and a removed group takes its cameras with it.
    for (int iRow = iFirst; iRow <= iLast; ++iRow)
        ForgetRemovedCameras(m_pGroupModel->index(iRow, 0, miParent));
}

// Handles the row itself, then recurses into its children, so a group at any depth gives up all
// its cameras.
void CAlarmHostPreview::ForgetRemovedCameras(const QModelIndex& miRow)
{
    if (!miRow.isValid())
        return;
    bool bOk = false;
    const unsigned int uID = miRow.data(Tessarel::CLogicModel::CameraIDRole).toUInt(&bOk);
    const int iCameraID = bOk ? int(uID) : -1;
    // A row without a camera id, such as a plain group, gives -1. Unassigned tiles hold -1 too, so
    // without this test such a row would match them.
    if (iCameraID != -1) {
        for (int i = 0; i < kTileCount; ++i) {
            if (m_arrTileCameraID[size_t(i)] == iCameraID)
                StopPane(i);
        }
        // The panel goes with its camera, whether or not a tile shows it.
        const calyxdesk::ICamera* pBound = m_pPtzPanel->GetCamera();
        // Unbinds the panel so that it does not keep a pointer to a camera that is being removed.
        if (pBound && pBound->GetCameraID() == iCameraID)
            m_pPtzPanel->SetCamera(nullptr, std::string());
    }
    const QAbstractItemModel* pModel = miRow.model();
    for (int iChild = 0; iChild < pModel->rowCount(miRow); ++iChild)
        ForgetRemovedCameras(pModel->index(iChild, 0, miRow));
}

void CAlarmHostPreview::StopPanes()
{
    for (int i = 0; i < kTileCount; ++i)
        StopPane(i);
}

void CAlarmHostPreview::StopPane(int iTile)
{
    // Live or in instant playback: a stopped pane plays nothing.
    CalyxPlayWindow::CStreamPlayWindow* pTile = m_arrTiles[size_t(iTile)];
    // The stored id is a reason of its own to stop: it covers a tile that was given a camera but
    // reports neither live view nor playback.
    if ((pTile->Controller() && pTile->Controller()->IsPreview()) || pTile->HasInstantPlayback()
        || m_arrTileCameraID[size_t(iTile)] != -1)
        pTile->StopLiveView();
    m_arrTileCameraID[size_t(iTile)] = -1;
}

// The flag names the icon to offer, not the window's state: true in normal size, where a click
// maximises.
void CAlarmHostPreview::SetMaximizeStyle(bool bMaximizeIcon)
{
    m_pSizeBtn->setStyleSheet(QString::fromLatin1(kButtonBase)
                                  .arg(QString::fromLatin1(bMaximizeIcon ? kMaximizeIcon : kRestoreIcon)));
}

} // namespace KorvanePlugin
