#pragma once

namespace calyxdesk {

// What a device links to one of its alarms; filled by the device.
struct AlarmLinkageRecord
{
    bool bLinkage = false;
    int iLinkCameraID = -1;
    bool bShowVideo = false;
    bool bPopupMap = false;
    bool bSound = false;
    bool bMail = false;
    int iLinkOutput = -1;
    bool bUpload = false;
};

} // namespace calyxdesk
