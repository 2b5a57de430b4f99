#pragma once

#include <string>

namespace calyxdesk {

// The host's camera record; event records copy it whole.
struct CameraStruct
{
    int iLoginID = -1;          // device-SDK login, -1 none
    int iDeviceCategory = 0;    // 100 cloud device, 101 encoding device
    int iKindWord = 0;          // 2: no synchronous or reverse playback
    int iDeviceType = 0;
    int iCameraID = -1;
    std::string strCameraName;  // local 8-bit
    int iAccessKind = 0;        // 4: stream-key camera
    int iChannelNo = 0;
    int iMainSearchStreamType = 0; // stream of the record-file search: 1 sub, else main
    int iSubSearchStreamType = 0;  // stream of the instant-playback search: 1 sub, else main
    bool bStreamKey = false;
    std::string strLinkedDeviceKey;
    std::string strChannelGUID;
    std::string strDeviceGUID;
};

} // namespace calyxdesk
