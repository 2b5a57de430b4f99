#pragma once

#include "BaseCameraWithSearchController.h"

#include <cstdint>
#include <vector>

namespace calyxdesk {
class ICamera;
}

namespace Retrova {
class CPlaybackFile;
}

namespace CalyxPlayWindow {

class CPlaybackMenuManager;
class CSearchCameraFileController;

// Plays back one camera's recordings around a moment inside a tile: searches the
// recordings of a time range, hands them to the library and starts forward playback
// at the play time. GUI thread only.
class CInstantPlaybackController : public CBaseCameraWithSearchController
{
    Q_OBJECT
public:
    CInstantPlaybackController(CPlaybackMenuManager* pMenu, QObject* pDisplayWnd);
    ~CInstantPlaybackController() override;

    // False when the search did not start; a failure the search reported is already signalled.
    bool StartInstantPlayback(QObject* pOwnerWnd, calyxdesk::ICamera* pCamera, int64_t i64Start, int64_t i64End,
                              int64_t i64PlayTime);
    bool StopAndSearch(calyxdesk::ICamera* pCamera, int64_t i64Start, int64_t i64End, QObject* pOwnerWnd);
    void StopInstantPlayback();

    using CBaseCameraWithSearchController::Close;
    void Close() override;

    void GetFiles(std::vector<Retrova::CPlaybackFile*>& files);
    bool SetPlaybackTime(int64_t i64Time);
    bool IsSearching() const;
    int64_t GetPlayTime() const { return m_i64PlayTime; }
    CSearchCameraFileController* GetSearchController() const;

signals:
    void SignalSearchCameraFileFailed();
    void SignalSignalStartPlaybackFailed();
    void SignalSearchLabelFileComplete();
    void SignalInsertLabelFile(uint uIndex);
    void SignalDeleteLabelFile(uint uIndex);
    void SignalSearchFileSucc();

public slots:
    void OnSearchFileSucc();
    void OnCameraSkyletPlay(int iType, int iErrorModule, int iErrorCode);

private slots:
    void OnSearchFileFailed();

private:
    int64_t m_i64PlayTime = 0;
    // Set while the controller drops its own search: that search's outcome is not reported.
    bool m_bClearingSearch = false;
};

} // namespace CalyxPlayWindow
