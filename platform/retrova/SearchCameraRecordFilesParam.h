/*
 * Carries the criteria of one record-file search as a plain value that can be copied into the
 * search.
 */
#pragma once

#include <cstdint>
#include <string>

namespace calyxdesk {
class ICamera;
}

namespace Retrova {

// A record-file search request.
struct SearchCameraRecordFilesParam
{
    // Declaring this constructor removes the default one, so callers pass every field and must
    // themselves give 255 where they want all types or lock states.
    SearchCameraRecordFilesParam(calyxdesk::ICamera* pCamera, int64_t i64StartTime, int64_t i64EndTime,
                                 int iStreamType, int iFileType, int iLockType, int iATMInfoType,
                                 const std::string& strCardNumber, int iTradeType, unsigned int uEventMask,
                                 bool bSmartSearch)
        : pCamera(pCamera)
        , i64StartTime(i64StartTime)
        , i64EndTime(i64EndTime)
        , iStreamType(iStreamType)
        , iFileType(iFileType)
        , iLockType(iLockType)
        , iATMInfoType(iATMInfoType)
        , strCardNumber(strCardNumber)
        , iTradeType(iTradeType)
        , uEventMask(uEventMask)
        , bSmartSearch(bSmartSearch)
    {
    }

    // Not owned; copies of the request share the same camera.
    calyxdesk::ICamera* pCamera = nullptr;
    int64_t i64StartTime = 0;   // seconds since 1970
    // Inclusive: the search extends it by 999 ms to cover the whole last second.
    int64_t i64EndTime = 0;
    int iStreamType = 0;        // 0 main, 1 sub
    int iFileType = 255;        // record type, 255 all
    int iLockType = 255;        // 0 unlocked, 1 locked, 255 all
    int iATMInfoType = 0;
    std::string strCardNumber;  // local 8-bit, empty: any
    int iTradeType = 0;
    unsigned int uEventMask = 0xFFFFFFFFu;
    bool bSmartSearch = false;
};

} // namespace Retrova
