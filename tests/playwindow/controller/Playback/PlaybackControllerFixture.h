/*
 * Wires a playback controller to a window and a menu, and gives tests short ways to feed it and
 * read the results. A test makes the cameras of SiteJson available, builds a CPlaybackBench and
 * calls SetFiles, which turns record segments into playback files and hands them to the
 * controller. Effects are read from the menu flags, from the event types kept by
 * CRecordingDelegate, and from the notices and operation logs of the simulation. Those last two
 * are not held by the bench, so they are not tied to one bench's lifetime.
 */
#pragma once
// A camera playback controller over the real playback library: its window, a playback
// menu with every entry, record files of a site camera, and what reached the host.

#include <controller/Playback/AbstractCameraPlaybackDelegate.h>
#include <controller/Playback/BaseCameraWithSearchController.h>
#include <model/PlaybackRemoteEvent.h>
#include <ui/Playback/PlaybackMenuManager.h>

#include <calyxdesk/Simulation.h>
#include <calyxguitoolkit/Action.h>
#include <retrova/PlaybackCamera.h>
#include <retrova/PlaybackFile.h>
#include <retrova/Simulation.h>
#include <tessarel/Simulation.h>

#include <QList>
#include <QMutex>
#include <QPointer>
#include <QWidget>
#include <QtTest>

#include <memory>
#include <vector>

namespace PlaybackControllerTest {

using CalyxPlayWindow::CBaseCameraPlaybackController;
using CalyxPlayWindow::CPlaybackMenuManager;
using calyxdesk::Simulation::RecordSegment;

constexpr int kCamera = 21;
constexpr int kEagleCamera = 22; // an eagle-eye device (type 47)
// Divides evenly by the 40 ms frame length (42500000000 frames), so kT0 plus n * kFrameMs is again
// on the grid.
constexpr int64_t kT0 = 1700000000000LL; // ms, on the 25 fps frame grid
constexpr int kFps = 25;
// Integer division that is exact for 25 fps, giving 40 ms. A rate such as 30 would be cut to 33 ms
// and drift off the grid.
constexpr int64_t kFrameMs = 1000 / kFps;
constexpr int kWaitMs = 10000;

// The IDs 21 and 22 and the device type 47 are written out here and must be changed together with
// kCamera and kEagleCamera.
inline const char* SiteJson()
{
    return R"({ "cameras": [ { "id": 21, "name": "Dock", "deviceCategory": 102, "deviceGuid": "{D}",
                              "channel": 1 },
                            { "id": 22, "name": "Roof", "deviceCategory": 102, "deviceGuid": "{E}",
                              "channel": 1, "deviceType": 47 } ] })";
}

// Receives what the controller hands on, in order.
class CRecordingDelegate : public CalyxPlayWindow::CAbstractCameraPlaybackDelegate
{
    Q_OBJECT
public:
    using CAbstractCameraPlaybackDelegate::CAbstractCameraPlaybackDelegate;
    void HandlePlaybackEvent(const CalyxPlayWindow::CPlaybackRemoteEvent& event) override
    {
        m_kinds << event.GetType();
    }
    // Only the type of each event is kept, in order of arrival; its contents are not available
    // afterwards.
    QList<int> m_kinds;
};

inline QList<int> AllMenuIds()
{
    QList<int> ids;
    for (int i = CPlaybackMenuManager::kFirstActionId; i <= CPlaybackMenuManager::kLastActionId; ++i)
        ids << i;
    return ids;
}

// Makes one file per segment, in the same order. The caller owns the files and must keep them
// alive while raw pointers to them are in use.
inline std::vector<std::unique_ptr<Retrova::CPlaybackFile>> MakeFiles(const std::vector<RecordSegment>& segments,
                                                                     int iCameraID)
{
    std::vector<std::unique_ptr<Retrova::CPlaybackFile>> files;
    for (const RecordSegment& s : segments) {
        Retrova::RecordFileInfo info;
        info.iCameraID = iCameraID;
        info.i64BeginMs = s.i64BeginMs;
        info.i64EndMs = s.i64EndMs;
        info.iRecordType = s.iRecordType;
        files.emplace_back(new Retrova::CDVRContinuousFile(info));
    }
    return files;
}

// One display window with its controller and menu.
struct CPlaybackBench
{
    CPlaybackBench()
    {
        // The display window sits inside a tile, as in the client: the library's picture
        // surface stacks over it, so switching the window's updates off keeps the video.
        top = std::make_unique<QWidget>();
        top->resize(320, 180);
        window = new QWidget(top.get());
        window->setGeometry(0, 0, 320, 180);
        top->show();
        // The window is the parent, so it deletes the controller; the bench must not delete it
        // itself.
        controller = new CalyxPlayWindow::CBaseCameraWithSearchController(window);
        menu = std::make_unique<CPlaybackMenuManager>(nullptr);
        menu->InitMenu(AllMenuIds());
        CalyxPlayWindow::CPlaybackAbility::PlayAbility ability;
        ability.bSupportSync = true;
        controller->GetAbility().SetPlayAbility(ability);
        controller->SetPlaybackWnd(window);
        controller->SetPlaybackMenu(menu.get());
    }
    ~CPlaybackBench()
    {
        // Members would otherwise be destroyed in reverse order, the menu first, while the
        // controller still holds the raw pointer it got from SetPlaybackMenu. Resetting top first
        // ends the controller before its menu.
        top.reset(); // the window and the controller with it
        menu.reset();
    }

    // A null camera is passed on as null, while its files carry the ID of kCamera, so a test can
    // try that case with otherwise ordinary files. The files are destroyed on return, so the
    // pointers are valid only during SetPlaybackParams.
    bool SetFiles(calyxdesk::ICamera* pCamera, const std::vector<RecordSegment>& segments)
    {
        const auto owned = MakeFiles(segments, pCamera ? pCamera->GetCameraID() : kCamera);
        std::vector<Retrova::CPlaybackFile*> files;
        for (const auto& p : owned)
            files.push_back(p.get());
        return controller->SetPlaybackParams(pCamera, files, 0);
    }

    Retrova::CBasePlayback* Playback() const { return controller->GetPlayback(); }

    // The menu entry's enabled and visible flags.
    bool Enabled(int iId) const { return menu->IsActionEnabled(iId); }
    bool Visible(int iId) const { return menu->IsActionVisible(iId); }
    // Expects an ID that is in the menu, since the action is used without a null check. The bench
    // creates the entries from kFirstActionId to kLastActionId.
    QString Text(int iId) const { return menu->GetAction(iId)->text(); }

    std::unique_ptr<QWidget> top;
    QWidget* window = nullptr;
    // Becomes null by itself when the window deletes the controller, so a test can check whether
    // it is still there.
    QPointer<CalyxPlayWindow::CBaseCameraWithSearchController> controller;
    std::unique_ptr<CPlaybackMenuManager> menu;
};

inline calyxdesk::Simulation::CSimCamera* SiteCamera(int iCameraID = kCamera)
{
    return Tessarel::Simulation::FindCamera(iCameraID);
}

// The size equals the bench's 320 by 180 window, and the rate gives frames of kFrameMs.
inline void UseSmallPictures(calyxdesk::Simulation::CSimCamera* pCamera)
{
    calyxdesk::Simulation::CameraMedia media;
    media.iWidth = 320;
    media.iHeight = 180;
    media.iFps = kFps;
    pCamera->SetMedia(media);
}

// Keeps the order in which the simulation lists the notices, so a test can compare sequences as
// well as contents.
inline QStringList NoticeTexts(Tessarel::Simulation::NoticeKind kind)
{
    QStringList texts;
    for (const Tessarel::Simulation::Notice& notice : Tessarel::Simulation::Notices()) {
        if (notice.kind == kind)
            texts << notice.strText;
    }
    return texts;
}

inline QStringList AllNoticeTexts()
{
    QStringList texts;
    for (const Tessarel::Simulation::Notice& notice : Tessarel::Simulation::Notices())
        texts << notice.strText;
    return texts;
}

// Operation-log codes of a kind ("Playback", "Snapshot", "Video").
inline QList<int> LogCodes(const QString& strKind)
{
    QList<int> codes;
    for (const Tessarel::Simulation::OperationLog& log : Tessarel::Simulation::OperationLogs()) {
        if (log.strKind == strKind)
            codes << log.iCode;
    }
    return codes;
}

// Matches on kind and code together, so an entry of another kind with the same code is left out.
// No match gives an empty list.
inline QStringList LogDetails(const QString& strKind, int iCode)
{
    QStringList details;
    for (const Tessarel::Simulation::OperationLog& log : Tessarel::Simulation::OperationLogs()) {
        if (log.strKind == strKind && log.iCode == iCode)
            details << log.strDetail;
    }
    return details;
}

} // namespace PlaybackControllerTest
