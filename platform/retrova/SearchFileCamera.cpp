#include "SearchFileCamera.h"

#include "Errors.h"
#include "Injection.h"
#include "PlaybackFile.h"
#include "Recorder.h"

#include <calyxdesk/ICamera.h>
#include <corvel/GuidUtil.h>

#include <algorithm>
#include <cstdint>
#include <limits>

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

void CSearchFileCamera::UpdateEndIndexLocked() const
{
    if (m_u64IndexGeneration == FilesGenerationLocked())
        return;
    const auto& files = FilesLocked();
    m_u64IndexGeneration = FilesGenerationLocked();
    m_latestEndMs.clear();
    m_latestEndMs.reserve(files.size());
    m_bIndexed = true;
    int64_t i64Latest = std::numeric_limits<int64_t>::min();
    for (size_t i = 0; i < files.size(); ++i) {
        if (i > 0 && files[i]->GetFileBegTimeMs() < files[i - 1]->GetFileBegTimeMs())
            m_bIndexed = false;
        i64Latest = std::max(i64Latest, files[i]->GetFileEndTimeMs());
        m_latestEndMs.push_back(i64Latest);
    }
}

uint64_t CSearchFileCamera::CalculateTotalSizeByTime(int64_t i64Start, int64_t i64End) const
{
    const int64_t startMs = i64Start * 1000;
    const int64_t endMs = i64End * 1000 + 999;
    uint64_t u64Total = 0;
    std::lock_guard<std::mutex> lock(FilesMutex());
    const auto& files = FilesLocked();
    UpdateEndIndexLocked();
    size_t first = 0;
    size_t last = files.size();
    if (m_bIndexed) {
        // Before first every file ends by the start; from last on every file begins after the end.
        first = size_t(std::upper_bound(m_latestEndMs.begin(), m_latestEndMs.end(), startMs) - m_latestEndMs.begin());
        last = size_t(std::upper_bound(files.begin(), files.end(), endMs,
                                       [](int64_t t, const std::unique_ptr<CPlaybackFile>& pFile) {
                                           return t < pFile->GetFileBegTimeMs();
                                       }) -
                      files.begin());
    }
    for (size_t i = first; i < last; ++i) {
        const CPlaybackFile& file = *files[i];
        const int64_t from = std::max(startMs, file.GetFileBegTimeMs());
        const int64_t to = std::min(endMs, file.GetFileEndTimeMs());
        const int64_t length = file.GetFileEndTimeMs() - file.GetFileBegTimeMs();
        if (to <= from || length <= 0)
            continue;
        u64Total += uint64_t(double(file.GetFileSize()) * double(to - from) / double(length));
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
