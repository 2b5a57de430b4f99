#include "BaseSearchFile.h"

#include "Errors.h"
#include "Injection.h"
#include "PlaybackFile.h"
#include "WorkerThread.h"

#include <chrono>
#include <thread>

namespace Retrova {

CBaseSearchFile::CBaseSearchFile()
    : m_worker(std::make_unique<CWorkerThread>())
{
}

CBaseSearchFile::~CBaseSearchFile()
{
    // Set before the worker goes, so a running job can stop early; the job uses members, which
    // must still exist then.
    m_bInterrupt = true;
    m_worker.reset();
}

void CBaseSearchFile::InterruptSearch()
{
    if (m_bSearching)
        m_bInterrupt = true;
    // A search that has just finished may still be delivering its outcome: it too
    // has arrived when this returns.
    m_worker->Drain();
}

bool CBaseSearchFile::IsSearching() const
{
    return m_bSearching;
}

bool CBaseSearchFile::GetFiles(std::vector<CPlaybackFile*>& files) const
{
    files.clear();
    if (m_bSearching)
        return false;
    std::lock_guard<std::mutex> lock(m_filesMutex);
    // The pointers are borrowed and dangle after ClearFiles or the next accepted StartSearch.
    for (const auto& pFile : m_files)
        files.push_back(pFile.get());
    return true;
}

void CBaseSearchFile::ClearFiles()
{
    std::lock_guard<std::mutex> lock(m_filesMutex);
    m_files.clear();
    ++m_u64FilesGeneration;
}

bool CBaseSearchFile::StartSearch(const calyxdesk::CameraStruct& camera, Collect collect)
{
    if (m_bSearching)
        return Fail(ERROR_BUSY);
    Injection::SearchFailure failure;
    const bool bInjected = Injection::TakeSearchFailure(camera.iCameraID, failure);
    if (bInjected && failure.bAtOnce)
        return Fail(failure.iCode, failure.iModule);
    ClearFiles();
    m_bInterrupt = false;
    m_bSearching = true;
    m_worker->Post([this, camera, collect, bInjected, failure] {
        Notify(SEARCH_STARTED, camera);
        std::vector<std::unique_ptr<CPlaybackFile>> files;
        const auto interrupted = [this] {
            const int iDelayMs = Injection::SearchPageDelayMs();
            if (iDelayMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(iDelayMs));
            return m_bInterrupt.load();
        };
        const bool bDone = !bInjected && collect(files, interrupted);
        int iState = SEARCH_SUCCEEDED;
        if (bInjected)
            iState = SEARCH_FAILED;
        else if (!bDone || m_bInterrupt)
            iState = SEARCH_INTERRUPTED;
        if (iState == SEARCH_SUCCEEDED) {
            std::lock_guard<std::mutex> lock(m_filesMutex);
            m_files = std::move(files);
            ++m_u64FilesGeneration;
        }
        m_bSearching = false;
        Notify(iState, camera, bInjected ? failure.iModule : 0, bInjected ? failure.iCode : 0);
    });
    return true;
}

void CBaseSearchFile::Notify(int iState, const calyxdesk::CameraStruct& camera, int iErrorModule, int iErrorCode)
{
    SearchNotifyInfo info;
    info.iState = iState;
    info.camera = camera;
    info.iErrorModule = iErrorModule;
    info.iErrorCode = iErrorCode;
    NotifyObservers([&](CSearchObserver* pObserver) { pObserver->OnSearchNotify(&info); });
}

} // namespace Retrova
