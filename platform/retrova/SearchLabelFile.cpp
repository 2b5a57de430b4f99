#include "SearchLabelFile.h"

#include "Errors.h"
#include "Injection.h"
#include "PlaybackFile.h"
#include "Recorder.h"

#include <calyxdesk/ICamera.h>

#include <algorithm>

namespace Retrova {

namespace {

using calyxdesk::Simulation::RecordTag;

RecordFileInfo TagInfo(int iCameraID, const RecordTag& tag)
{
    RecordFileInfo info;
    info.iCameraID = iCameraID;
    info.i64BeginMs = tag.i64TimeMs;
    info.i64EndMs = tag.i64TimeMs;
    info.strName = tag.strName;
    return info;
}

constexpr size_t kRangesPerPage = 50;

// The reverse of TagInfo: gives back the time and name by which the recorder finds a tag.
RecordTag TagOf(const CPlaybackFile& file)
{
    return RecordTag{file.GetFileBegTimeMs(), file.GetFileName()};
}

} // namespace

CSearchLabelFile::CSearchLabelFile() = default;
CSearchLabelFile::~CSearchLabelFile() = default;

bool CSearchLabelFile::SearchLabelFiles(calyxdesk::ICamera* pCamera, const std::vector<CPlaybackFile*>& files,
                                        const std::string& strName)
{
    if (Injection::TakeCallFailure(this))
        return false;
    if (!pCamera || pCamera->GetCameraID() == -1 || files.empty())
        return Fail(ERROR_INVALID_PARAM);
    std::vector<std::pair<int64_t, int64_t>> ranges;
    for (const CPlaybackFile* pFile : files) {
        if (pFile)
            ranges.emplace_back(pFile->GetFileBegTimeMs(), pFile->GetFileEndTimeMs());
    }
    // Overlapping or touching files are one range, so each tag is looked up once.
    std::sort(ranges.begin(), ranges.end());
    std::vector<std::pair<int64_t, int64_t>> merged;
    for (const auto& range : ranges) {
        if (!merged.empty() && range.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, range.second);
        else
            merged.push_back(range);
    }
    const calyxdesk::CameraStruct camera = pCamera->GetCameraStruct();
    {
        std::lock_guard<std::mutex> lock(m_cameraMutex);
        m_iCameraID = camera.iCameraID;
    }
    const int iCameraID = camera.iCameraID;
    return StartSearch(camera, [iCameraID, merged, strName](std::vector<std::unique_ptr<CPlaybackFile>>& found,
                                                            const std::function<bool()>& interrupted) {
        // One device answer per page of ranges.
        std::vector<RecordTag> tags;
        for (size_t page = 0; page < merged.size(); page += kRangesPerPage) {
            if (interrupted())
                return false;
            const size_t end = std::min(merged.size(), page + kRangesPerPage);
            const std::vector<std::pair<int64_t, int64_t>> pageRanges(merged.begin() + long(page),
                                                                      merged.begin() + long(end));
            for (RecordTag& tag : CRecorder::Instance().TagsInRanges(iCameraID, pageRanges, strName))
                tags.push_back(std::move(tag));
        }
        for (const RecordTag& tag : tags)
            found.emplace_back(new CLabelFile(TagInfo(iCameraID, tag)));
        return true;
    });
}

int CSearchLabelFile::InsertLabelFile(int64_t i64Time, int iStreamHandle, const std::string& strName)
{
    if (Injection::TakeCallFailure(this))
        return -1;
    // Copied out so that m_cameraMutex is not held during the calls below.
    int iCameraID = -1;
    {
        std::lock_guard<std::mutex> lock(m_cameraMutex);
        iCameraID = m_iCameraID;
    }
    if (iCameraID == -1 || iStreamHandle < 0 || IsSearching()) {
        Fail(iCameraID == -1 ? ERROR_NOT_ENABLED : IsSearching() ? ERROR_BUSY : ERROR_INVALID_PARAM);
        return -1;
    }
    const RecordTag tag{i64Time * 1000, strName};
    CRecorder::Instance().InsertTag(iCameraID, tag);
    std::lock_guard<std::mutex> lock(FilesMutex());
    auto& files = FilesLocked();
    // Goes after tags of the same time, as in the recorder. With tags at 10, 20, 20 and 30, a new
    // one at 20 gets index 3.
    const auto at = std::upper_bound(files.begin(), files.end(), tag.i64TimeMs,
                                     [](int64_t t, const std::unique_ptr<CPlaybackFile>& pFile) {
                                         return t < pFile->GetFileBegTimeMs();
                                     });
    const auto inserted = files.emplace(at, new CLabelFile(TagInfo(iCameraID, tag)));
    return int(inserted - files.begin());
}

bool CSearchLabelFile::DeleteLabelFiles(unsigned int uIndex)
{
    if (Injection::TakeCallFailure(this))
        return false;
    // Held from the bounds check to the erase, so uIndex keeps meaning the same tag. The
    // recorder's mutex is taken inside this one; taking them in the opposite order elsewhere could
    // deadlock.
    std::lock_guard<std::mutex> lock(FilesMutex());
    auto& files = FilesLocked();
    if (IsSearching() || uIndex >= files.size())
        return Fail(ERROR_INVALID_PARAM);
    const CPlaybackFile& file = *files[uIndex];
    // The recorder goes first: if it no longer has the tag, the list entry stays as it was.
    if (!CRecorder::Instance().DeleteTag(file.GetCameraID(), TagOf(file)))
        return Fail(ERROR_NO_RECORD);
    files.erase(files.begin() + uIndex);
    return true;
}

bool CSearchLabelFile::ModifyLabelFile(unsigned int uIndex, const std::string& strName)
{
    if (Injection::TakeCallFailure(this))
        return false;
    std::lock_guard<std::mutex> lock(FilesMutex());
    auto& files = FilesLocked();
    if (IsSearching() || uIndex >= files.size() || strName.empty())
        return Fail(ERROR_INVALID_PARAM);
    const CPlaybackFile& file = *files[uIndex];
    // TagOf still carries the old name here, which the recorder needs to find the tag.
    if (!CRecorder::Instance().RenameTag(file.GetCameraID(), TagOf(file), strName))
        return Fail(ERROR_NO_RECORD);
    // The details are copied before reset destroys the old object, so pointers to that file are
    // invalid afterwards. The time is unchanged and the index stays the same.
    RecordFileInfo info = file.Info();
    info.strName = strName;
    files[uIndex].reset(new CLabelFile(info));
    return true;
}

} // namespace Retrova
