#pragma once

#include "BaseSearchFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace calyxdesk {
class ICamera;
}

namespace Retrova {

// Searches, inserts, renames and deletes the tags of one camera's recordings.
class CSearchLabelFile : public CBaseSearchFile
{
public:
    CSearchLabelFile();
    ~CSearchLabelFile() override;

    // Tags inside the given files whose name contains strName (empty: every tag).
    bool SearchLabelFiles(calyxdesk::ICamera* pCamera, const std::vector<CPlaybackFile*>& files,
                          const std::string& strName);

    // A new tag at the time (seconds) for the camera of the last search: its index, or -1.
    int InsertLabelFile(int64_t i64Time, int iStreamHandle, const std::string& strName);
    bool DeleteLabelFiles(unsigned int uIndex);
    bool ModifyLabelFile(unsigned int uIndex, const std::string& strName);

private:
    std::mutex m_cameraMutex;
    int m_iCameraID = -1;
};

} // namespace Retrova
