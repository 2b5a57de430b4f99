/*
 * Searches one camera's recordings and, once the search reports success, starts playback from the
 * files it found. StartInstantPlayback only stores the play time and launches the search;
 * OnSearchFileSucc later does the rest and reads that stored time. Failure and interruption share
 * one slot, and a flag mutes the search's signals while the controller itself is clearing it.
 */
#include "InstantPlaybackController.h"

#include "SearchCameraFileController.h"

#include <ui/Playback/PlaybackMenuManager.h>

#include <calyxdesk/ICamera.h>

namespace CalyxPlayWindow {

namespace {
constexpr int kParamKindInstant = 0;
} // namespace

CInstantPlaybackController::CInstantPlaybackController(CPlaybackMenuManager* pMenu, QObject* pDisplayWnd)
    : CBaseCameraWithSearchController(pDisplayWnd)
{
    auto* pSearch = new CSearchCameraFileController(this);
    SetSearchCameraFileController(pSearch);
    connect(pSearch, &CAbstractSearchFileController::SignalSearchFileFailed, this,
            &CInstantPlaybackController::OnSearchFileFailed);
    connect(pSearch, &CAbstractSearchFileController::SignalSearchFileInterrupt, this,
            &CInstantPlaybackController::OnSearchFileFailed);
    connect(pSearch, &CAbstractSearchFileController::SignalSearchFileSucc, this,
            &CInstantPlaybackController::OnSearchFileSucc);
    connect(pSearch, &CAbstractSearchFileController::SignalSkyletPlay, this,
            &CInstantPlaybackController::OnCameraSkyletPlay);
    SetPlaybackMenu(pMenu);
}

CInstantPlaybackController::~CInstantPlaybackController()
{
    // Virtual calls in a destructor stop at this class, so the Close() reached from here is the
    // one below, even for a derived object.
    StopInstantPlayback();
}

CSearchCameraFileController* CInstantPlaybackController::GetSearchController() const
{
    // Null both when no search is set and when the one set through the inherited setter is of
    // another class, hence the checks in the callers.
    return qobject_cast<CSearchCameraFileController*>(GetSearchCameraFileController());
}

bool CInstantPlaybackController::StartInstantPlayback(QObject* pOwnerWnd, calyxdesk::ICamera* pCamera,
                                                      int64_t i64Start, int64_t i64End, int64_t i64PlayTime)
{
    // Stored before the search starts, because OnSearchFileSucc reads it whenever the result
    // arrives.
    m_i64PlayTime = i64PlayTime;
    SetPlaybackWnd(pOwnerWnd);
    return StopAndSearch(pCamera, i64Start, i64End, pOwnerWnd);
}

bool CInstantPlaybackController::StopAndSearch(calyxdesk::ICamera* pCamera, int64_t i64Start, int64_t i64End,
                                               QObject* pOwnerWnd)
{
    // The old playback and search are dropped before the new search begins, so the old results
    // cannot mix with the new ones.
    StopPlayback();
    Close();
    CSearchCameraFileController* pSearch = GetSearchController();
    if (!pSearch) {
        emit SignalSearchCameraFileFailed();
        return false;
    }
    if (pCamera)
        GetAbility().InitAbility(pCamera->GetCameraStruct(), pOwnerWnd);
    return pSearch->SearchInstantPlaybackFiles(pCamera, i64Start, i64End);
}

void CInstantPlaybackController::Close()
{
    if (CSearchCameraFileController* pSearch = GetSearchController()) {
        // The mute works because the slots are called directly, inside ClearSearch(). A queued
        // signal would arrive after the flag is reset and be reported.
        m_bClearingSearch = true;
        pSearch->ClearSearch();
        m_bClearingSearch = false;
    }
    CBaseCameraPlaybackController::Close();
}

void CInstantPlaybackController::StopInstantPlayback()
{
    StopPlayback();
    Close();
    // An empty session means there is nothing to free. Emptying it below lets this run twice, as
    // when the destructor follows an explicit stop.
    if (GetSkyletSession().empty())
        return;
    if (CSearchCameraFileController* pSearch = GetSearchController())
        pSearch->FreeSession();
    SetSkyletSession(std::string());
}

void CInstantPlaybackController::GetFiles(std::vector<Retrova::CPlaybackFile*>& files)
{
    if (CSearchCameraFileController* pSearch = GetSearchController())
        pSearch->GetFiles(files);
}

bool CInstantPlaybackController::SetPlaybackTime(int64_t i64Time)
{
    return CBaseCameraPlaybackController::SetPlaybackTime(i64Time);
}

bool CInstantPlaybackController::IsSearching() const
{
    CSearchCameraFileController* pSearch = GetSearchController();
    return pSearch && pSearch->IsSearching();
}

void CInstantPlaybackController::OnSearchFileFailed()
{
    // Clearing interrupts a running search: the tile asked for what replaces it.
    if (!m_bClearingSearch)
        emit SignalSearchCameraFileFailed();
}

void CInstantPlaybackController::OnSearchFileSucc()
{
    if (m_bClearingSearch)
        return; // the outcome of the search being dropped
    CSearchCameraFileController* pSearch = GetSearchController();
    std::vector<Retrova::CPlaybackFile*> files;
    if (pSearch)
        pSearch->GetFiles(files);
    calyxdesk::ICamera* pCamera = pSearch ? pSearch->GetCamera() : nullptr;
    if (!pCamera)
        return;
    const bool bParams = SetPlaybackParams(pCamera, files, kParamKindInstant);
    if (!bParams)
        emit SignalSignalStartPlaybackFailed();
    // The search did succeed even if the parameters were refused, so in that case listeners get
    // the start failure first and then this signal.
    emit SignalSearchFileSucc();
    // Kept before the start is tried, so StopInstantPlayback can free the session even when
    // playback fails to start.
    if (pSearch)
        SetSkyletSession(pSearch->GetSkyletSession());
    // Without the parameters a start cannot run: its failure was reported just now.
    if (bParams && !StartSequencePlayback(m_i64PlayTime))
        emit SignalSignalStartPlaybackFailed();
}

void CInstantPlaybackController::OnCameraSkyletPlay(int iType, int iErrorModule, int iErrorCode)
{
    SkyletPlayCallback(iType, iErrorModule, iErrorCode);
}

} // namespace CalyxPlayWindow
