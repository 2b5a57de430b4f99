#pragma once

#include "BaseSearchFile.h"
#include "SearchCameraRecordFilesParam.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Retrova {

// Searches the recorded files of one camera.
class CSearchFileCamera : public CBaseSearchFile
{
public:
    CSearchFileCamera();
    ~CSearchFileCamera() override;

    // False (with the last error) when the search cannot start; else the outcome follows.
    bool SearchRecordFiles(const SearchCameraRecordFilesParam& param);

    // Bytes recorded in [start, end] (seconds) by the files of the last search.
    uint64_t CalculateTotalSizeByTime(int64_t i64Start, int64_t i64End) const;

    // The cloud-service session of the last search; empty for other devices.
    std::string GetSkyletSession() const;
    void FreeSession();

private:
    // The files in begin order and, for each, the latest end of it and those
    // before: the files of a range are found by two binary searches.
    void UpdateEndIndexLocked() const;

    mutable std::vector<int64_t> m_latestEndMs;
    mutable uint64_t m_u64IndexGeneration = ~uint64_t(0);
    mutable bool m_bIndexed = false; // false: files not in begin order, each is looked at

    mutable std::mutex m_sessionMutex;
    std::string m_strSession;
};

} // namespace Retrova
