#pragma once

#include "BaseSearchFile.h"
#include "SearchCameraRecordFilesParam.h"

#include <cstdint>
#include <string>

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
    mutable std::mutex m_sessionMutex;
    std::string m_strSession;
};

} // namespace Retrova
