#pragma once

#include "PlaybackPermission.h"

#include <model/SearchFileEvent.h>

#include <retrova/SearchObserver.h>

#include <QObject>

#include <cstdint>
#include <vector>

class QWidget;

namespace Retrova {
class CPlaybackFile;
}

namespace CalyxPlayWindow {

// A search of a camera's device through the playback library. The library
// notifies on its own thread; the notification is copied and handled here on
// the GUI thread.
class CAbstractSearchFileController : public QObject, public Retrova::CSearchObserver
{
    Q_OBJECT
public:
    // The controller's numbering of a search notification.
    enum SearchEventKind {
        kSearchStarted = 1,
        kSearchInterrupted = 2,
        kSearchFailed = 3,
        kSearchSucceeded = 4,
        kSkyletPlayError = 5,
        kSkyletPlayNotice1 = 6,
        kSkyletPlayNotice2 = 7,
    };
    // The first argument of SignalSkyletPlay.
    enum SkyletPlayType { kSkyletError = 0, kSkyletNotice1 = 1, kSkyletNotice2 = 2 };

    explicit CAbstractSearchFileController(QObject* pParent = nullptr);
    ~CAbstractSearchFileController() override;

    virtual void InterruptSearch() = 0;
    virtual void ClearFiles() = 0;
    // The files of the last finished search (owned by the library object); false and
    // empty while a search runs.
    virtual bool GetFiles(std::vector<Retrova::CPlaybackFile*>& files) = 0;
    Q_INVOKABLE virtual void ClearSearch() = 0;
    // Bytes recorded in [start, end] (seconds) by the files found.
    virtual uint64_t CalculateTotalSizeByTime(int64_t i64Start, int64_t i64End) = 0;
    virtual QString GetFailedText() = 0;

    bool IsSearching() const { return m_bSearching; }

    // Library thread: copies the notification and hands it to the GUI thread.
    void OnSearchNotify(const Retrova::SearchNotifyInfo* pInfo) override;

signals:
    void SignalAboutToClearSearch();
    void SignalClearSearch();
    void SignalSearchFileStart();
    void SignalSearchFileFailed();
    void SignalSearchFileSucc();
    void SignalSearchFileInterrupt();
    void SignalSearchFileComplete();
    void SignalSkyletPlay(int iType, int iErrorModule, int iErrorCode);
    void SignalSearchFileEvent(const CalyxPlayWindow::CSearchFileEvent& eventSearchFile);

public slots:
    void OnSearchFileEvent(const CalyxPlayWindow::CSearchFileEvent& eventSearchFile);

protected:
    void SetSearching(bool bSearching) { m_bSearching = bSearching; }

    // The operator's playback right on the camera; the host shows its refusal.
    bool CheckPlaybackRight(const calyxdesk::CameraStruct& record) const;
    // A search the library refused at once: one error box with the host's last
    // error, then one whole cycle of start, failed, complete.
    void ReportRefusedSearch(const QString& strCameraName);
    // Runs the notifications already queued for this controller (an interrupted
    // search's), so that none of them lands in the next search.
    void DeliverQueuedNotifications();
    // The window the controller's boxes belong to.
    QWidget* TopLevelWindow() const;

private:
    CPlaybackPermission m_permission;
    bool m_bSearching = false;
};

} // namespace CalyxPlayWindow
