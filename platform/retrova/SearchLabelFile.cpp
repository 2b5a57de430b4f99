/*
 * Presents a camera's tags as files of zero length that can be searched and edited. A search
 * collects tags from CRecorder for the time ranges of given files and remembers the camera, which
 * InsertLabelFile needs, so a search has to come first. Edits go to the recorder and then to the
 * result list, which keeps the two in step. Callers address tags by their index in that list, and
 * inserting or deleting shifts the indexes behind it.
 */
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
    // Copies the times out now, so the search does not depend on the caller's file objects staying
    // alive. Null entries are skipped, and if all are null the search simply finds nothing.
    std::vector<std::pair<int64_t, int64_t>> ranges;
    for (const CPlaybackFile* pFile : files) {
        if (pFile)
            ranges.emplace_back(pFile->GetFileBegTimeMs(), pFile->GetFileEndTimeMs());
    }
    const calyxdesk::CameraStruct camera = pCamera->GetCameraStruct();
    {
        std::lock_guard<std::mutex> lock(m_cameraMutex);
        m_iCameraID = camera.iCameraID;
    }
    const int iCameraID = camera.iCameraID;
    return StartSearch(camera, [iCameraID, ranges, strName](std::vector<std::unique_ptr<CPlaybackFile>>& found,
                                                            const std::function<bool()>& interrupted) {
        std::vector<RecordTag> tags;
        for (const auto& range : ranges) {
            if (interrupted())
                return false;
            for (const RecordTag& tag : CRecorder::Instance().Tags(iCameraID, range.first, range.second, strName)) {
                // Ranges include both ends, so a tag at 10:00 is found twice when one file ends
                // and the next begins at 10:00. Tags equal in time and name are therefore listed
                // once.
                const bool bKnown = std::any_of(tags.begin(), tags.end(), [&](const RecordTag& t) {
                    return t.i64TimeMs == tag.i64TimeMs && t.strName == tag.strName;
                });
                if (!bKnown)
                    tags.push_back(tag);
            }
        }
        // The files may come in any order, and InsertLabelFile needs a list sorted by time.
        std::stable_sort(tags.begin(), tags.end(),
                         [](const RecordTag& a, const RecordTag& b) { return a.i64TimeMs < b.i64TimeMs; });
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
