#pragma once

#include <vector>

namespace calyxdesk {

// What a zone is linked to, by linkage kind (400: trigger cameras).
struct RegionLinkageInfo
{
    int iKind = 0;
    int iCount = 0;
    std::vector<int> vecCameraID;
    int iReserved = -1;
};

class IRegion
{
public:
    virtual ~IRegion() = default;
    virtual void GetLinkageInfo(RegionLinkageInfo& info, int iKind) = 0;
};

} // namespace calyxdesk
