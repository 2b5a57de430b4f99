/*
 * Turns a request for one camera's recordings into a list of playback files. SearchRecordFiles
 * checks the request, renews the session id and hands StartSearch a function that reads CRecorder
 * and fills the list. The size calculation then works on that list under FilesMutex, while the
 * session id has its own mutex.
 */
#include "SearchFileCamera.h"

#include "Errors.h"
#include "Injection.h"
#include "PlaybackFile.h"
#include "Recorder.h"

#include <calyxdesk/ICamera.h>
#include <corvel/GuidUtil.h>

#include <algorithm>

namespace Retrova {

namespace {

constexpr size_t kPageSize = 50;     // files the device returns per answer
constexpr int kSkyletCategory = 100; // cloud-service device

// The caller owns the result.
CPlaybackFile* MakeFile(const RecordFileInfo& info, int iDeviceCategory)
{
    if (iDeviceCategory == kSkyletCategory)
        return new CSkyletFile(info);
    return new CDVRContinuousFile(info);
}

} // namespace

CSearchFileCamera::CSearchFileCamera() = default;
CSearchFileCamera::~CSearchFileCamera() = default;

bool CSearchFileCamera::SearchRecordFiles(const SearchCameraRecordFilesParam& param)
{
    // Comes before the argument checks, so a queued failure is used up even by an invalid request.
    if (Injection::TakeCallFailure(this))
        return false;
    if (!param.pCamera || param.pCamera->GetCameraID() == -1 || param.i64EndTime < param.i64StartTime)
        return Fail(ERROR_INVALID_PARAM);
    const calyxdesk::CameraStruct camera = param.pCamera->GetCameraStruct();
    {
        std::lock_guard<std::mutex> lock(m_sessionMutex);
        // Replaced before the search starts, so the former session is gone even if StartSearch
        // refuses.
        m_strSession = camera.iDeviceCategory == kSkyletCategory ? Corvel::GuidUtil::CreateGuid() : std::string();
    }
    const int iCameraID = camera.iCameraID;
    const int iCategory = camera.iDeviceCategory;
    const SearchCameraRecordFilesParam request = param;
    // Everything is captured by value and the camera pointer is not used inside, so the function
    // needs nothing from the caller's scope.
    return StartSearch(camera, [iCameraID, iCategory, request](std::vector<std::unique_ptr<CPlaybackFile>>& files,
                                                                const std::function<bool()>& interrupted) {
        // Seconds become an inclusive millisecond range: 100 to 100 asks for 100000 to 100999.
        const std::vector<RecordFileInfo> found = CRecorder::Instance().Files(
            iCameraID, request.i64StartTime * 1000, request.i64EndTime * 1000 + 999, request.iFileType);
        // The recorder has already returned everything; paging sets how often an interruption is
        // noticed. With 120 files it is checked before files 0, 50 and 100, and once at the end.
        for (size_t page = 0; page < found.size(); page += kPageSize) {
            if (interrupted())
                return false;
            const size_t end = std::min(found.size(), page + kPageSize);
            for (size_t i = page; i < end; ++i) {
                const RecordFileInfo& info = found[i];
                if (request.iLockType != 255 && int(info.bLocked) != request.iLockType)
                    continue;
                files.emplace_back(MakeFile(info, iCategory));
            }
        }
        return !interrupted();
    });
}

uint64_t CSearchFileCamera::CalculateTotalSizeByTime(int64_t i64Start, int64_t i64End) const
{
    const int64_t startMs = i64Start * 1000;
    const int64_t endMs = i64End * 1000 + 999;
    uint64_t u64Total = 0;
    std::lock_guard<std::mutex> lock(FilesMutex());
    for (const auto& pFile : FilesLocked()) {
        const int64_t from = std::max(startMs, pFile->GetFileBegTimeMs());
        const int64_t to = std::min(endMs, pFile->GetFileEndTimeMs());
        const int64_t length = pFile->GetFileEndTimeMs() - pFile->GetFileBegTimeMs();
        if (to <= from || length <= 0)
            continue;
        // Takes the share of the file that lies in the range, assuming an even bit rate. For
        // 5,120,000 bytes over seconds 100 to 110, asking for 105 to 107 covers 2999 of 10000 ms
        // and gives 1,535,488. Doubles avoid overflow in the product.
        u64Total += uint64_t(double(pFile->GetFileSize()) * double(to - from) / double(length));
    }
    return u64Total;
}

std::string CSearchFileCamera::GetSkyletSession() const
{
    std::lock_guard<std::mutex> lock(m_sessionMutex);
    return m_strSession;
}

void CSearchFileCamera::FreeSession()
{
    std::lock_guard<std::mutex> lock(m_sessionMutex);
    m_strSession.clear();
}

} // namespace Retrova
