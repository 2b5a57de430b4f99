#pragma once
// What the play-window tile tests share: a camera source over the host's site that
// also holds made-up cameras, live-state events, the host's notices, a live start.

#include <controller/LiveView/LiveViewControllerPlugin.h>
#include <model/LiveViewEvent.h>
#include <ui/StreamPlayWindow.h>

#include <calyxdesk/Simulation.h>
#include <lumivue/LumivueTypes.h>
#include <tessarel/PublicClientController.h>
#include <tessarel/Simulation.h>

#include <QSignalSpy>
#include <QStringList>

#include <map>
#include <memory>

namespace TileTest {

// The host's cameras, and cameras the test makes up.
class CTestCameras : public CalyxPlayWindow::CLiveViewControllerPlugin
{
public:
    calyxdesk::ICamera* GetCameraByID(int iCameraID) override
    {
        const auto it = m_extra.find(iCameraID);
        if (it != m_extra.end())
            return it->second.get();
        return CPublicClientController::Instance()->GetICameraByID(iCameraID);
    }
    calyxdesk::Simulation::CSimCamera* Add(const calyxdesk::CameraStruct& record)
    {
        auto& pCamera = m_extra[record.iCameraID];
        pCamera = std::make_unique<calyxdesk::Simulation::CSimCamera>(record);
        return pCamera.get();
    }
    void Clear() { m_extra.clear(); }

private:
    std::map<int, std::unique_ptr<calyxdesk::Simulation::CSimCamera>> m_extra;
};

inline CalyxPlayWindow::CLiveViewEvent Event(int iCode, int iCameraID, int iModule = 0, int iError = 0)
{
    Lumivue::PreviewNotifyInfo info;
    info.iCode = iCode;
    info.iCameraID = iCameraID;
    info.iErrorModule = iModule;
    info.iErrorCode = iError;
    return CalyxPlayWindow::CLiveViewEvent(&info);
}

inline QStringList NoticeTexts(Tessarel::Simulation::NoticeKind kind)
{
    QStringList texts;
    for (const Tessarel::Simulation::Notice& notice : Tessarel::Simulation::Notices())
        if (notice.kind == kind)
            texts << notice.strText;
    return texts;
}

// Starts the camera on the tile; true once the tile has had the started state.
inline bool StartLive(CalyxPlayWindow::CStreamPlayWindow* pTile, int iCameraID)
{
    using CalyxPlayWindow::CLiveViewEvent;
    using CalyxPlayWindow::CStreamPlayWindow;
    QSignalSpy spy(pTile, &CStreamPlayWindow::SignalUpdateLiveViewState);
    pTile->StartLiveView(iCameraID, CStreamPlayWindow::kLiveStreamCode);
    auto started = [&] {
        for (const QList<QVariant>& args : spy)
            if (args.at(0).value<CLiveViewEvent>().GetType() == Lumivue::PREVIEW_STARTED)
                return true;
        return false;
    };
    for (int i = 0; i < 100 && !started(); ++i)
        spy.wait(100);
    return started() && pTile->IsLiveViewStreaming();
}

} // namespace TileTest
