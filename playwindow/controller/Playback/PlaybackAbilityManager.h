#pragma once

#include <calyxdesk/CameraStruct.h>
#include <calyxguitoolkit/UiSingleton.h>

#include <QList>

namespace Retrova {
class CBasePlayback;
}

namespace CalyxPlayWindow {

// The client plays at most one reverse playback at a time; this keeps the ones running.
// GUI thread only, apart from its creation.
class CPlaybackAbilityManager : public CalyxGUIToolkit::CUiSingleton<CPlaybackAbilityManager>
{
public:
    static CPlaybackAbilityManager* Instance();
    ~CPlaybackAbilityManager() override;

    void AddReversePlayback(Retrova::CBasePlayback* pPlayback);
    bool HasReversePlayback() const;
    bool RemoveReversePlayback(Retrova::CBasePlayback* pPlayback);

    bool IsSupportSyncPlayback(const calyxdesk::CameraStruct& record) const;
    // Whether the camera's channel is an eagle-eye channel; false when the device cannot say.
    bool GetChannelInfoAbility(const calyxdesk::CameraStruct& record) const;

private:
    CPlaybackAbilityManager();

    QList<Retrova::CBasePlayback*> m_reversePlaybacks;
};

} // namespace CalyxPlayWindow
