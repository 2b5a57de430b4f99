#pragma once

#include <cstdint>
#include <string>

namespace calyxdesk {

// The host's record of a picture file it keeps (snapshots, clip pictures).
struct PictureFileStruct
{
    std::string strPath;      // local 8-bit
    int64_t tCreateTime = 0;  // seconds since 1970
    int64_t i64Size = 0;      // bytes
};

} // namespace calyxdesk
