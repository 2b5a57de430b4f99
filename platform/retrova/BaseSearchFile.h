#pragma once

#include "ObserverableWrap.h"
#include "SearchObserver.h"

#include <calyxdesk/CameraStruct.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Retrova {

class CPlaybackFile;
class CWorkerThread;

// A search on a camera's device. Results come in pages on the object's own
// thread; the outcome reaches the observers as one notification.
class CBaseSearchFile : public CObserverableWrap<CSearchObserver>
{
public:
    CBaseSearchFile();
    ~CBaseSearchFile() override;

    // Stops a running search; its interrupted notification (or the outcome of one that
    // was just finishing) has arrived when this returns.
    void InterruptSearch();
    bool IsSearching() const;

    // The files of the last finished search (owned by this object); false while searching.
    bool GetFiles(std::vector<CPlaybackFile*>& files) const;
    void ClearFiles();

protected:
    using Collect = std::function<bool(std::vector<std::unique_ptr<CPlaybackFile>>& files,
                                       const std::function<bool()>& interrupted)>;
    // Starts the search on the worker: collect pages until done or interrupted.
    bool StartSearch(const calyxdesk::CameraStruct& camera, Collect collect);
    void Notify(int iState, const calyxdesk::CameraStruct& camera, int iErrorModule = 0, int iErrorCode = 0);
    // Any access that may change the files counts as a change.
    std::vector<std::unique_ptr<CPlaybackFile>>& FilesLocked()
    {
        ++m_u64FilesGeneration;
        return m_files;
    }
    const std::vector<std::unique_ptr<CPlaybackFile>>& FilesLocked() const { return m_files; }
    // Changes with every change of the files, for what is derived from them.
    uint64_t FilesGenerationLocked() const { return m_u64FilesGeneration; }
    std::mutex& FilesMutex() const { return m_filesMutex; }

private:
    friend struct SimulationAccess;

    mutable std::mutex m_filesMutex;
    std::vector<std::unique_ptr<CPlaybackFile>> m_files;
    uint64_t m_u64FilesGeneration = 0;
    std::atomic<bool> m_bSearching{false};
    std::atomic<bool> m_bInterrupt{false};
    std::unique_ptr<CWorkerThread> m_worker; // last: joined first
};

} // namespace Retrova
