#include "PlaybackAbilityManager.h"

#include "PlaybackDevice.h"

#include <featrix/ChannelInfoAbility.h>

#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <memory>
#include <string>

namespace CalyxPlayWindow {

CPlaybackAbilityManager::CPlaybackAbilityManager() = default;
CPlaybackAbilityManager::~CPlaybackAbilityManager() = default;

CPlaybackAbilityManager* CPlaybackAbilityManager::Instance()
{
    static std::unique_ptr<CPlaybackAbilityManager> s_pOwner;
    static std::atomic<CPlaybackAbilityManager*> s_pInstance{nullptr};
    static QMutex s_mutex;
    CPlaybackAbilityManager* pInstance = s_pInstance.load(std::memory_order_acquire);
    if (!pInstance) {
        QMutexLocker lock(&s_mutex);
        pInstance = s_pInstance.load(std::memory_order_relaxed);
        if (!pInstance) {
            s_pOwner.reset(new CPlaybackAbilityManager);
            pInstance = s_pOwner.get();
            s_pInstance.store(pInstance, std::memory_order_release);
        }
    }
    return pInstance;
}

void CPlaybackAbilityManager::AddReversePlayback(Retrova::CBasePlayback* pPlayback)
{
    if (!m_reversePlaybacks.contains(pPlayback))
        m_reversePlaybacks.append(pPlayback);
}

bool CPlaybackAbilityManager::HasReversePlayback() const
{
    return !m_reversePlaybacks.isEmpty();
}

bool CPlaybackAbilityManager::RemoveReversePlayback(Retrova::CBasePlayback* pPlayback)
{
    return m_reversePlaybacks.removeOne(pPlayback);
}

bool CPlaybackAbilityManager::IsSupportSyncPlayback(const calyxdesk::CameraStruct& record) const
{
    return SupportsSyncPlayback(record);
}

bool CPlaybackAbilityManager::GetChannelInfoAbility(const calyxdesk::CameraStruct& record) const
{
    // A cloud-service device has no device login to ask.
    if (IsCloudDevice(record))
        return false;
    Featrix::ChannelInfoAbility ability{std::string()};
    int iError = 0;
    if (!Featrix::ChannelInfoAbility::GetChannelInfoAbility(ability, iError, record.iLoginID, record.iChannelNo,
                                                           std::string()))
        return false;
    return ability.bEagleEye;
}

} // namespace CalyxPlayWindow
